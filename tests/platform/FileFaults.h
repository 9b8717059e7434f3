#pragma once
// File-system faults for the writer tests: a file size limit that any user can set (writes beyond
// it fail as on a full disk) and a tiny tmpfs filled up, which only root can mount.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace filefaults {

// While it lives, no file of this process can grow beyond bytes (the signal that would end the
// process is ignored, so the write fails with EFBIG instead).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

// A 64 KiB tmpfs in a temporary folder, unmounted when it goes; Mounted() is false when this
// process may not mount (not root, or no such right in this container).
class TinyDisk {
public:
    TinyDisk()
    {
        m_ok = m_dir.isValid() && geteuid() == 0 &&
               mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~TinyDisk()
    {
        if (m_ok)
            umount(QFile::encodeName(m_dir.path()).constData());
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    [[nodiscard]] bool Mounted() const { return m_ok; }
    [[nodiscard]] QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Takes every free block with a filler file.
    void FillUp() const
    {
        QFile filler(Path(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
    }
    // The names in the folder besides the filler (a failed save leaves no temporary file).
    [[nodiscard]] QStringList Files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("filler"));
        return names;
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A writer under test: writeOld and writeNew put two different contents at path and return the
// writer's result; failCode is its result for a file that could not be written, fullDiskCode the
// one for a full disk (where the writer tells it apart). The new content must be larger than the old.
struct SaveCase {
    const char* what;
    std::function<int(const QString&)> writeOld;
    std::function<int(const QString&)> writeNew;
    int failCode;
    int fullDiskCode = failCode;
};

// The failed save leaves the old bytes and no other file in the folder.
inline void ExpectOldFileKept(const SaveCase& c, const QString& path, const QByteArray& old, const QStringList& files)
{
    EXPECT_EQ(ReadAll(path), old) << c.what;
    EXPECT_EQ(files, QStringList{QStringLiteral("saved")}) << c.what;
}

// Saving beyond a file size limit of the old file's size.
inline void ExpectSizeLimitKeepsOldFile(const SaveCase& c)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved"));
    ASSERT_EQ(c.writeOld(path), 0) << c.what;
    const QByteArray old = ReadAll(path);
    ASSERT_FALSE(old.isEmpty()) << c.what;
    int code = 0;
    {
        FileSizeLimit limit(static_cast<rlim_t>(old.size()));
        code = c.writeNew(path);
    }
    EXPECT_EQ(code, c.failCode) << c.what;
    ExpectOldFileKept(c, path, old, QDir(dir.path()).entryList(QDir::Files | QDir::Hidden));
}

// Saving onto a full tmpfs; false when no tmpfs could be mounted.
inline bool ExpectFullDiskKeepsOldFile(const SaveCase& c)
{
    TinyDisk disk;
    if (!disk.Mounted())
        return false;
    const QString path = disk.Path(QStringLiteral("saved"));
    EXPECT_EQ(c.writeOld(path), 0) << c.what;
    const QByteArray old = ReadAll(path);
    disk.FillUp();
    EXPECT_EQ(c.writeNew(path), c.fullDiskCode) << c.what;
    ExpectOldFileKept(c, path, old, disk.Files());
    return true;
}

} // namespace filefaults
