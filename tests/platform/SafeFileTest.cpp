// Replacing files in one piece: a save that fails at any step (a full disk, a file size limit, a
// folder that cannot be written) says so and leaves the old file and no temporary file behind.
#include "platform/FileFaults.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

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
