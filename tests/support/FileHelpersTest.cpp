/*
 * Checks path, filter, write-test, per-user folder, copy and popup menu helpers against expected
 * strings and real files in temporary folders. Two small helpers put bytes on disk and read them
 * back, and an environment guard points the per-user folders into a temporary home. One test plays
 * two roles: as root it has this binary run again under another user, and the exit code of that
 * second run is the result the first one judges.
 */
#include "support/FileHelpers.h"

#include "platform/SafeFile.h"
#include "support_main/AsOtherUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <unistd.h>

using namespace planora;

namespace {

// ASSERT_TRUE leaves only this function, so after a failed open the calling test runs on. The
// bytes are on disk at return because f closes with its scope.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets an environment variable for one scope (the per-user folders come from it).
class EnvGuard {
public:
    // A null value removes the variable, while an empty but non-null one sets it to nothing.
    EnvGuard(const char* name, const QByteArray& value) : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvGuard()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* m_name;
    // No value means the variable was unset before, which the destructor must tell apart from set
    // but empty.
    std::optional<QByteArray> m_old;
};

} // namespace

TEST(FileHelpersTest, PathToFileURLPercentEncodes)
{
    struct Case { const char* path; const char* url; };
    // The # must become %23 or it would start a fragment. Input that already is a file URL keeps
    // its %20 instead of getting %2520, while a lone % in a plain path turns into %25.
    const Case cases[] = {
        {"c:\\docs\\a.geo", "file:///c:/docs/a.geo"},
        {"FILE://c:\\x", "file:///c:/x"},
        {"/tmp/a b#1.geo", "file:///tmp/a%20b%231.geo"},
        {"file:///tmp/a%20b.geo", "file:///tmp/a%20b.geo"},
        {"/tmp/\xC3\xA4%.geo", "file:///tmp/%C3%A4%25.geo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathToFileURL(QString::fromUtf8(c.path)), QString::fromUtf8(c.url)) << c.path;
}

TEST(FileHelpersTest, ExpandRelativePath)
{
    struct Case { const char* base; const char* rel; const char* expected; };
    const Case cases[] = {
        {"c:\\a\\b\\", "..\\..\\x.geo", "c:/x.geo"},
        {"c:\\a", ".\\x", "c:/a/x"},
        {"c:\\a", "..\\x", "c:/x"},
        {"c:\\", "..\\x", ""},
        {"/home/u/docs", "../x.geo", "/home/u/x.geo"},
        {"/home/u/", "./../v/x.geo", "/home/v/x.geo"},
        {"/home/u", "/x.geo", "/home/u/x.geo"},
        {"/home/u", ".hidden", "/home/u/.hidden"},
        {"", "x.geo", "x.geo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandRelativePath(QString::fromUtf8(c.base), QString::fromUtf8(c.rel)),
                  QString::fromUtf8(c.expected)) << c.base << " + " << c.rel;
}

TEST(FileHelpersTest, GetFilterExtCutsAtTheFirstSeparator)
{
    const QString two = QStringLiteral("A|*.geo|B|*.bmp");
    const QString multi = QStringLiteral("Geo-Dateien (*.geo, *.geox)|*.geo;*.geox|Bilder|*.png;*.bmp");
    const QString def = QStringLiteral(".def");
    struct Case { const QString* filter; int index; const char* expected; };
    // Entries are pairs of description and pattern counted from 1, so index 2 of two picks *.bmp.
    // Indexes 0 and 3 lie outside and give def; *.geo;*.geox is cut at the semicolon to .geo.
    const Case cases[] = {
        {&two, 1, ".geo"}, {&two, 2, ".bmp"}, {&two, 3, ".def"}, {&two, 0, ".def"},
        {&multi, 1, ".geo"}, {&multi, 2, ".png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFilterExt(*c.filter, c.index, def), QString::fromUtf8(c.expected)) << c.index;
}

TEST(FileHelpersTest, CanWriteFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("new.geo"));
    EXPECT_TRUE(CanWriteFile(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));  // the test file is gone again

    const QString existing = dir.filePath(QStringLiteral("old.geo"));
    WriteFile(existing, "data");
    EXPECT_TRUE(CanWriteFile(existing));
    QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_FALSE(CanWriteFile(existing));
    EXPECT_EQ(ReadFile(existing), QByteArray("data"));

    EXPECT_FALSE(CanWriteFile(dir.filePath(QStringLiteral("no/such/folder/x.geo"))));
    EXPECT_FALSE(CanWriteFile(dir.path()));
}

// The save writes a temporary file beside the target and renames it: a file that may be written
// in a folder that may not is no file the save can replace, and the folder is named as the reason.
// Seen by an ordinary user: when the test runs as root, this test binary runs again as user nobody
// (setpriv), in a folder that user can reach, and answers by its exit code; otherwise the folder of
// the test's own user is made read-only.
TEST(FileHelpersTest, WritableFileInAFolderThatMayNotBeWrittenCannotBeSaved)
{
    // A set variable marks the second run, which must answer before it creates a folder of its
    // own.
    const QByteArray childFile = qgetenv("PLANORA_CHECK_WRITE_AS_OTHER_USER");
    if (!childFile.isEmpty()) {
        const QString file = QFile::decodeName(childFile);
        if (!QFileInfo(file).isFile())
            std::_Exit(12);   // out of reach: no answer about the folder
        const bool refused = !CanWriteFile(file);
        // Verdict and reason travel in one number: 10 for accepted, otherwise 20 plus the value of
        // the WriteBar. The sum must stay below 256, since an exit status keeps eight bits.
        std::_Exit(refused ? 20 + int(WriteBarOf(file)) : 10);
    }
    const std::unique_ptr<QTemporaryDir> dir = planora::test::FolderOthersReach();
    ASSERT_TRUE(dir);
    const QString file = dir->filePath(QStringLiteral("fremd.geo"));
    WriteFile(file, "data");
    constexpr auto everyoneReadsAndLists = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther;
    // Everyone may write the file itself, so a refusal can only come from the folder.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(dir->path(), everyoneReadsAndLists));
    ASSERT_TRUE(CanWriteFile(file));   // the owner may write the folder

    // Root is not held back by permission bits, so taking the write bit from the folder proves
    // something only for an ordinary user.
    if (geteuid() != 0) {
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(CanWriteFile(file));
        EXPECT_EQ(WriteBarOf(file), WriteBar::Folder);
        // QTemporaryDir can delete the file only when the folder is writable again.
        QFile::setPermissions(dir->path(), everyoneReadsAndLists);
        return;
    }
    // The last argument names this very test, so it has to follow a rename for the second run to
    // reach the branch at the top.
    const int answer = planora::test::RunAsNobody("PLANORA_CHECK_WRITE_AS_OTHER_USER", file,
                                                  "FileHelpersTest.WritableFileInAFolderThatMayNotBeWrittenCannotBeSaved");
    EXPECT_EQ(answer, 20 + int(WriteBar::Folder))
        << "10: nobody may save into a folder of root; 12: nobody cannot reach the file; 21: the file was named "
           "as the reason";
    EXPECT_EQ(ReadFile(file), QByteArray("data"));
}

TEST(FileHelpersTest, PerUserFoldersComeFromTheXdgLocations)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Both guards are declared after home, so the old environment is back before the folder is
    // removed.
    EnvGuard homeGuard("HOME", QFile::encodeName(home.path()));
    EnvGuard configGuard("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("cfg"))));

    const QString temp = GetDocumentsTempFolder();
    EXPECT_EQ(temp, home.filePath(QStringLiteral("Documents/temp")));
    EXPECT_TRUE(QFileInfo(temp).isDir());

    const QString app = GetAppDataFolder(QStringLiteral("planora\\user"));
    EXPECT_EQ(app, home.filePath(QStringLiteral("cfg/planora/user")));
    EXPECT_TRUE(QFileInfo(app).isDir());
    EXPECT_EQ(GetAppDataFolder(QStringLiteral("../outside")), QString());
}

TEST(FileHelpersTest, NetworkPathsAndPrivateCopies)
{
    EXPECT_TRUE(IsNetworkPath(QStringLiteral("\\\\server\\share\\a.geo")));
    EXPECT_TRUE(IsNetworkPath(QStringLiteral("//server/share/a.geo")));
    EXPECT_FALSE(IsNetworkPath(QString()));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("help.html"));
    WriteFile(source, "new");
    if (!IsNetworkPath(source)) {  // a local file is opened where it is
        EXPECT_EQ(LocalCopyOfNetworkFile(source), source);
    }

    // A link planted under the copy's name is replaced, never written through.
    const QString folder = dir.filePath(QStringLiteral("copies"));
    QDir().mkpath(folder);
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    WriteFile(victim, "keep");
    // The link has the name the copy will get. Were it followed, victim.txt would end up holding
    // "new" instead of "keep".
    ASSERT_TRUE(QFile::link(victim, folder + QStringLiteral("/help.html")));
    const QString copy = CopyFileIntoFolder(source, folder);
    EXPECT_EQ(copy, folder + QStringLiteral("/help.html"));
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(ReadFile(copy), QByteArray("new"));
    EXPECT_EQ(ReadFile(victim), QByteArray("keep"));

    WriteFile(source, "newer");  // an older copy is replaced
    EXPECT_EQ(ReadFile(CopyFileIntoFolder(source, folder)), QByteArray("newer"));
    EXPECT_EQ(CopyFileIntoFolder(dir.filePath(QStringLiteral("missing")), folder), QString());
}

TEST(FileHelpersTest, AddPopupMenuItemAppendsAnEntry)
{
    TPopupMenu menu;
    int clickedTag = -1;
    AddPopupMenuItem(menu, QStringLiteral("Farbe..."), 61, false, [&](int tag) { clickedTag = tag; });
    AddPopupMenuItem(menu, QStringLiteral("Verstecken"), 112, true, nullptr);
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[1].caption, QStringLiteral("Verstecken"));
    EXPECT_TRUE(menu.items[1].checked);
    EXPECT_FALSE(menu.items[0].checked);
    // The second entry has no handler, so only the first may be called; clickedTag going from -1
    // to 61 shows that the handler ran with the entry's own tag.
    menu.items[0].onClick(menu.items[0].tag);
    EXPECT_EQ(clickedTag, 61);
}
