// Replacing files in one piece: a save that fails at any step (a full disk, a file size limit, a
// folder that cannot be written) says so and leaves the old file and no temporary file behind.
#include "platform/FileFaults.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "support_main/AsOtherUser.h"

#include <gtest/gtest.h>

#include <QFileDevice>
#include <QFileInfo>

using namespace planora;
using filefaults::SaveCase;

namespace {

int Code(bool written) { return written ? 0 : 3; }

int SaveIni(const QString& path, int keys)
{
    IniFile ini(path);
    for (int i = 0; i < keys; ++i)
        ini.WriteString(QStringLiteral("Optionen"), QStringLiteral("Wert%1").arg(i), QStringLiteral("ä%1").arg(i));
    return Code(ini.UpdateFile());
}

std::vector<SaveCase> Writers()
{
    return {
        {"bytes", [](const QString& p) { return Code(WriteFileSafely(p, "old")); },
         [](const QString& p) { return Code(WriteFileSafely(p, QByteArray(20000, 'n'))); }, 3},
        {"ini file", [](const QString& p) { return SaveIni(p, 1); }, [](const QString& p) { return SaveIni(p, 500); }, 3},
    };
}

} // namespace

TEST(SafeFileTest, FileSizeLimitKeepsTheOldFile)
{
    for (const SaveCase& c : Writers())
        filefaults::ExpectSizeLimitKeepsOldFile(c);
}

TEST(SafeFileTest, FullDiskKeepsTheOldFile)
{
    for (const SaveCase& c : Writers())
        if (!filefaults::ExpectFullDiskKeepsOldFile(c))
            GTEST_SKIP() << "a tmpfs can be mounted only by root";
}

TEST(SafeFileTest, WritesWholeFilesAndRefusesWhatCannotBeAFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(WriteFileSafely(path, "eins"));
    ASSERT_TRUE(WriteFileSafely(path, QByteArray()));
    EXPECT_TRUE(filefaults::ReadAll(path).isEmpty());
    ASSERT_TRUE(WriteFileSafely(path, "zwei"));
    EXPECT_EQ(filefaults::ReadAll(path), QByteArray("zwei"));
    EXPECT_FALSE(WriteFileSafely(QString(), "x"));
    EXPECT_FALSE(WriteFileSafely(dir.path(), "x"));   // a folder
    EXPECT_FALSE(WriteFileSafely(dir.filePath(QStringLiteral("fehlt/b.txt")), "x"));
    // A folder that may not be written (root may write anyway).
    if (geteuid() != 0) {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(WriteFileSafely(path, "drei"));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(filefaults::ReadAll(path), QByteArray("zwei"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.txt")});
}

// What stands in the way of a save is told apart: the file there, or the folder that must take the
// temporary file and the rename.
TEST(SafeFileTest, WriteBarNamesTheFileOrItsFolder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(WriteFileSafely(file, "eins"));
    const QString readOnly = dir.filePath(QStringLiteral("nur-lesen.txt"));
    ASSERT_TRUE(WriteFileSafely(readOnly, "zwei"));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const struct {
        QString path;
        WriteBar bar;
    } cases[] = {
        {dir.filePath(QStringLiteral("neu.txt")), WriteBar::None},
        {file, WriteBar::None},
        {readOnly, WriteBar::File},
        {dir.path(), WriteBar::File},                              // a folder is no file
        {QString(), WriteBar::File},
        {dir.filePath(QStringLiteral("fehlt/b.txt")), WriteBar::Folder},
        {file + QStringLiteral("/b.txt"), WriteBar::Folder},        // its "folder" is a file
    };
    for (const auto& c : cases)
        EXPECT_EQ(WriteBarOf(c.path), c.bar) << c.path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("neu.txt"))));   // the check writes nothing
}

// A disk that is full is told apart from any other failure: at the write to the device (a
// device that is always full stands in for a disk) and in the whole save onto a full tmpfs.
TEST(SafeFileTest, AFullDiskIsNamedAsTheReason)
{
    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(WriteAllTo(full, QByteArray(100, 'x')), WriteFault::DiskFull);
    filefaults::TinyDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "a tmpfs can be mounted only by root";
    const QString path = disk.Path(QStringLiteral("saved"));
    ASSERT_EQ(WriteFileTellingWhy(path, "old"), WriteFault::None);
    disk.FillUp();
    EXPECT_EQ(WriteFileTellingWhy(path, QByteArray(20000, 'n')), WriteFault::DiskFull);
    EXPECT_EQ(filefaults::ReadAll(path), QByteArray("old"));
    EXPECT_EQ(disk.Files(), QStringList{QStringLiteral("saved")});
}

namespace {

// The answers of one who may not write a folder nor replace another user's file in a sticky one,
// in one exit code: what stands in the way of each, and why a write over the other's file failed.
int AnswerOf(WriteBar locked, WriteBar others, WriteFault overOthers)
{
    return 100 + 16 * int(locked) + 4 * int(others) + int(overOthers);
}

} // namespace

// A writable file in an existing folder that may not be written, and a writable file of another
// user in a folder with the sticky bit (as /tmp is): each names what stands in the way, and a
// write over the other user's file says why it failed and leaves it whole. Seen by the user nobody
// when the test runs as root, in a folder that user can reach.
TEST(SafeFileTest, AFolderThatKeepsTheFileIsNamedAsTheReason)
{
    if (const QByteArray asked = qgetenv("PLANORA_SAFEFILE_AS_OTHER_USER"); !asked.isEmpty()) {
        const QStringList files = QFile::decodeName(asked).split(QLatin1Char('|'));
        for (const QString& f : files)
            if (!QFileInfo(f).isFile())
                std::_Exit(12);   // out of reach: no answer about the folders
        std::_Exit(AnswerOf(WriteBarOf(files[0]), WriteBarOf(files[1]), WriteFileTellingWhy(files[1], "neu")));
    }
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const std::unique_ptr<QTemporaryDir> dir = planora::test::FolderOthersReach();
    ASSERT_TRUE(dir);
    constexpr auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                              QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    constexpr auto listed = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                            QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QString lockedDir = dir->filePath(QStringLiteral("gesperrt")), stickyDir = dir->filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(lockedDir) && QDir().mkdir(stickyDir));
    ASSERT_TRUE(QFile::setPermissions(lockedDir, listed));
    ASSERT_EQ(::chmod(QFile::encodeName(stickyDir).constData(), 01777), 0);
    const QString locked = lockedDir + QStringLiteral("/a.geo"), others = stickyDir + QStringLiteral("/b.geo");
    for (const QString& f : {locked, others}) {
        ASSERT_TRUE(WriteFileSafely(f, "data"));
        ASSERT_TRUE(QFile::setPermissions(f, everyone));
        EXPECT_EQ(WriteBarOf(f), WriteBar::None);   // the owner may replace both
    }
    const int answer = planora::test::RunAsNobody("PLANORA_SAFEFILE_AS_OTHER_USER", locked + QLatin1Char('|') + others,
                                                  "SafeFileTest.AFolderThatKeepsTheFileIsNamedAsTheReason");
    EXPECT_EQ(answer, AnswerOf(WriteBar::Folder, WriteBar::OthersFile, WriteFault::NotReplaceable))
        << "12: nobody cannot reach the files; else 100 + 16 * the locked folder's bar + 4 * the sticky one's "
           "+ the write's fault";
    EXPECT_EQ(filefaults::ReadAll(others), QByteArray("data"));
    EXPECT_EQ(QDir(stickyDir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("b.geo")});
}
