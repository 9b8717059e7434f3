/*
 * Runs the debug log against real files in a temporary folder and reads back what it wrote. Each
 * test places what it needs on disk, starts the log with a chosen command line, writes lines
 * through the free functions and compares the file's contents. The log is one state for the whole
 * process, so it has to be closed before another start and before the folder goes away. Covered
 * are the switches that turn the log on, the header and line forms, user text in formats, links at
 * the log's path and the choice of folder.
 */
#include "platform/DebugLog.h"
#include "support/DebugLogSetup.h"

#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace planora;

namespace {

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(ModuleDir());
        QDir().mkpath(LogDir());
    }
    void TearDown() override
    {
        // Runs before the member dir is destroyed, so the log is closed by the time its folder is
        // deleted.
        CloseDebugLog();
        ResetSettings();
    }

    QString ModuleDir() const { return dir.filePath(QStringLiteral("prog")); }
    QString LogDir() const { return dir.filePath(QStringLiteral("logs")); }
    QString LogFile() const { return LogDir() + QStringLiteral("/debug.txt"); }

    // The program path is passed twice, on its own and as argument 0, as in a real command line.
    // LogDir() is the single candidate folder, so the file's place is known in advance.
    void Start(const QStringList& extraArgs)
    {
        const QString program = ModuleDir() + QStringLiteral("/planora");
        InitDebugLog({program, QStringList{program} + extraArgs, {LogDir()}});
    }

    QStringList LogLines() const
    {
        QFile f(LogFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Text that ends in a newline splits into one empty entry too many: "a\nb\n" gives "a",
        // "b" and "". An empty file ends up as an empty list.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The lines written after the header (which ends with the first rule of "=").
    QStringList BodyLines() const
    {
        const QStringList lines = LogLines();
        // Closing the log writes the same rule again, so the search takes the first match. Without
        // a rule the header is incomplete and the body counts as empty.
        const int end = int(lines.indexOf(QString(79, QLatin1Char('='))));
        return end < 0 ? QStringList() : lines.mid(end + 1);
    }

    // A failed ASSERT here leaves only this helper; the calling test goes on.
    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DebugLogTest, OffTouchesNoFile)
{
    WriteFile(LogFile(), "old run\n");
    Start({QStringLiteral("drawing.geo")});
    EXPECT_FALSE(DebugLogOn());
    DebugLog("value %d", 3);
    WriteLogLine(QStringLiteral("text"));
    EXPECT_EQ(LogLines(), QStringList{QStringLiteral("old run")});
    // Hidden files are counted too, so a stray temporary file would show. The one entry is
    // debug.txt itself.
    EXPECT_EQ(QDir(LogDir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(DebugLogFile(), QString());
}

TEST_F(DebugLogTest, SwitchesAndMarkerFile)
{
    // One dash or slash is accepted, in either case; a double dash or the bare word is not.
    struct Case { const char* arg; bool on; };
    const Case cases[] = {{"-DEBUG", true}, {"/debug", true}, {"-Debug", true}, {"--debug", false}, {"debug", false}};
    for (const Case& c : cases) {
        Start({QStringLiteral("a.geo"), QString::fromUtf8(c.arg)});
        EXPECT_EQ(DebugLogOn(), c.on) << c.arg;
        CloseDebugLog();
    }

    QDir().mkpath(ModuleDir() + QStringLiteral("/debug.debug"));  // a folder is no marker
    Start({});
    EXPECT_FALSE(DebugLogOn());
    // The folder must go first, since a file of the same name cannot be created beside it.
    QDir().rmdir(ModuleDir() + QStringLiteral("/debug.debug"));
    WriteFile(ModuleDir() + QStringLiteral("/debug.debug"), "");
    Start({});
    EXPECT_TRUE(DebugLogOn());
    EXPECT_EQ(ModuleName(), QStringLiteral("planora"));
    // Inside the fixture the plain name finds the member function, so the leading :: is needed to
    // reach the program's own.
    EXPECT_EQ(QDir::cleanPath(ModuleDir()), ::planora::ModuleDir());
}

TEST_F(DebugLogTest, NewPrivateFileWithHeaderAndLineForms)
{
    WriteFile(LogFile(), "old run\n");
    Start({QStringLiteral("a.geo"), QStringLiteral("-debug")});
    ASSERT_TRUE(DebugLogOn());
    EXPECT_EQ(DebugLogFile(), LogFile());
    EXPECT_EQ(QFileInfo(LogFile()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    const QStringList header = LogLines();
    ASSERT_FALSE(header.isEmpty());
    EXPECT_FALSE(header.contains(QStringLiteral("old run")));
    EXPECT_EQ(header[0], QStringLiteral("Filename:             ") + LogFile());
    EXPECT_TRUE(header.contains(QStringLiteral("Cmdline Param(s) =  a.geo | -debug")));
    EXPECT_TRUE(header.contains(QStringLiteral("_DebugDir =         ") + LogDir()));
    EXPECT_TRUE(header.contains(QString(79, QLatin1Char('-'))));

    // A leading "!" or "-" is dropped and suppresses the time, a lone "-" becomes a rule of 79
    // dashes, and other text gets the time and three blanks in front.
    DebugLog("!x");
    DebugLog("-");
    DebugLog("-abc");
    DebugLog("hello");
    const QStringList body = BodyLines();
    ASSERT_EQ(body.size(), 4);
    EXPECT_EQ(body[0], QStringLiteral("x"));
    EXPECT_EQ(body[1], QString(79, QLatin1Char('-')));
    EXPECT_EQ(body[2], QStringLiteral("abc"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d   hello$")).match(body[3]).hasMatch()) << body[3].toStdString();

    CloseDebugLog();
    EXPECT_EQ(LogLines().last(), QString(79, QLatin1Char('=')));
    EXPECT_FALSE(DebugLogOn());
}

TEST_F(DebugLogTest, UserTextIsNeverAFormat)
{
    Start({QStringLiteral("-debug")});
    ASSERT_TRUE(DebugLogOn());
    // The argument holds format signs itself; they must arrive as plain text and not be expanded
    // again.
    DebugLog("!%s read %d", QStringLiteral("%d%s%n"), 3);
    DebugLog("!100% done");                 // no arguments: the text as it is
    DebugLog("!%d objects", QStringLiteral("x"));  // mismatch: marked, no exception
    const QStringList body = BodyLines();
    ASSERT_EQ(body.size(), 3);
    EXPECT_EQ(body[0], QStringLiteral("%d%s%n read 3"));
    EXPECT_EQ(body[1], QStringLiteral("100% done"));
    EXPECT_TRUE(body[2].startsWith(QStringLiteral("%d objects"))) << body[2].toStdString();
}

TEST_F(DebugLogTest, NeverWritesThroughALink)
{
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    WriteFile(victim, "keep\n");
    ASSERT_TRUE(QFile::link(victim, LogFile()));  // planted before the start
    Start({QStringLiteral("-debug")});
    ASSERT_TRUE(DebugLogOn());
    EXPECT_FALSE(QFileInfo(LogFile()).isSymLink());

    QFile::remove(LogFile());                     // planted while the log runs
    ASSERT_TRUE(QFile::link(victim, LogFile()));
    DebugLog("secret");
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One check at the end covers both links: neither the header nor the later line reached the
    // target.
    EXPECT_EQ(f.readAll(), QByteArray("keep\n"));
}

TEST_F(DebugLogTest, ChooseDebugDirTakesTheFirstUsableFolder)
{
    const QString file = dir.filePath(QStringLiteral("plain"));
    WriteFile(file, "");
    // Empty, missing and plain-file entries are passed over until a real folder comes.
    EXPECT_EQ(ChooseDebugDir({QString(), dir.filePath(QStringLiteral("missing")), file, LogDir()}), LogDir());
    EXPECT_EQ(ChooseDebugDir({file}), QString());

    // Without a usable folder the log stays off, whatever was asked.
    const QString program = ModuleDir() + QStringLiteral("/planora");
    InitDebugLog({program, {program, QStringLiteral("-debug")}, {file}});
    EXPECT_FALSE(DebugLogOn());
}
