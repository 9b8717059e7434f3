// Replacing a file in one piece, and reading one without blocking and under a cap.
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace planora {

namespace {

WriteFault FaultOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? WriteFault::DiskFull : WriteFault::Failed;
}

// Whether the sticky bit of the folder keeps this process from replacing the file at path: the
// file is another user's and so is the folder (the superuser may replace any file).
bool StickyFolderKeeps(const QString& path)
{
    struct stat file {}, folder {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0)
        return false;
    const uid_t me = ::geteuid();
    return (folder.st_mode & S_ISVTX) != 0 && me != 0 && file.st_uid != me && folder.st_uid != me;
}

} // namespace

// Unbuffered, so that a full disk shows at the write itself and not first in the flush inside
// QSaveFile::commit(), whose failure this Qt version does not stop the rename for.
WriteFault WriteAllTo(QFileDevice& f, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        errno = 0;
        const qint64 n = f.write(data, left);
        if (n <= 0)
            return FaultOf(errno);
        data += n;
        left -= n;
    }
    errno = 0;
    if (!f.flush() || f.error() != QFileDevice::NoError)
        return FaultOf(errno);
    // Some file systems report a full disk only when the data reaches it.
    return ::fsync(f.handle()) == 0 ? WriteFault::None : FaultOf(errno);
}

WriteBar WriteBarOf(const QString& path)
{
    if (path.isEmpty())
        return WriteBar::File;
    const QFileInfo target(path);
    if (target.exists()) {
        // Write bits as well: a superuser may write any file, but a read-only one is meant to stay.
        constexpr auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!target.isFile() || !target.isWritable() || !(target.permissions() & writeBits))
            return WriteBar::File;
    }
    // The new content goes to a file beside the target that then takes its name: the folder
    // must take a new file, also when the target itself may be written.
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return WriteBar::Folder;
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return WriteBar::Folder;
    return StickyFolderKeeps(path) ? WriteBar::OthersFile : WriteBar::None;
}

void IgnoreFileSizeSignal() noexcept { std::signal(SIGXFSZ, SIG_IGN); }

WriteFault WriteFileTellingWhy(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return WriteFault::Failed;
    try {
        QSaveFile f(path);   // removes its temporary file unless committed
        errno = 0;
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return FaultOf(errno);
        if (const WriteFault fault = WriteAllTo(f, bytes); fault != WriteFault::None) {
            f.cancelWriting();
            return fault;
        }
        if (f.commit())
            return WriteFault::None;
        return StickyFolderKeeps(path) ? WriteFault::NotReplaceable : WriteFault::Failed;
    } catch (const std::bad_alloc&) {
        return WriteFault::Failed;
    }
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes)
{
    return WriteFileTellingWhy(path, bytes) == WriteFault::None;
}

namespace {

// Closes the descriptor when it goes.
struct FdGuard {
    int fd;
    ~FdGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

FileRead KindOf(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return FileRead::Folder;
    return S_ISREG(st.st_mode) ? FileRead::Ok : FileRead::NotAFile;
}

// Reads to the end, but at most cap + 1 bytes, so that a file that grew beyond the cap shows.
FileRead ReadAll(int fd, qint64 sizeHint, qint64 cap, QByteArray& bytes)
{
    bytes.resize(std::min(sizeHint, cap) + 1);
    qint64 have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > cap)
                return FileRead::TooLarge;
            bytes.resize(std::min<qint64>(cap + 1, std::max<qint64>(have * 2, 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, static_cast<size_t>(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileRead::Unreadable;
        if (n == 0)
            break;
        have += n;
    }
    if (have > cap)
        return FileRead::TooLarge;
    bytes.resize(have);
    return FileRead::Ok;
}

} // namespace

FileRead ReadRegularFile(const QString& path, qint64 cap, QByteArray& bytes)
{
    bytes.clear();
    if (path.isEmpty())
        return FileRead::Missing;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // Asked before opening: opening a pipe for reading waits for a writer, a device may do
    // something on open.
    if (::stat(name.constData(), &st) != 0)
        return FileRead::Missing;
    if (const FileRead kind = KindOf(st); kind != FileRead::Ok)
        return kind;
    // Without blocking and checked again on what was opened: the name may have been replaced meanwhile.
    FdGuard f{::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0)
        return FileRead::Missing;
    if (::fstat(f.fd, &st) != 0)
        return FileRead::Unreadable;
    if (const FileRead kind = KindOf(st); kind != FileRead::Ok)
        return kind;
    if (st.st_size > cap)
        return FileRead::TooLarge;
    FileRead result = FileRead::Unreadable;
    try {
        result = ReadAll(f.fd, st.st_size, cap, bytes);
    } catch (const std::bad_alloc&) {
        result = FileRead::TooLarge;
    }
    if (result != FileRead::Ok)
        bytes.clear();
    return result;
}

} // namespace planora
