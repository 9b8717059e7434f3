/*
 * Tests the program-wide helpers: text tables and their replacement by a language module, zoom
 * shortcuts, version numbers, viewer detection and a wait that continues from the event loop.
 * Cases that need files write them into a temporary folder and pass the paths in. Results are
 * often read back through Settings() or the text tables, which are shared by the whole process.
 * The fixture therefore initialises this state before each test and resets language and settings
 * afterwards.
 */
#include "support/GlobVars.h"

#include "platform/Errors.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/TextHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace planora;

namespace {

// Creates missing parent folders first, so callers can name files in folders that do not exist
// yet. The file is closed when f goes out of scope, so the bytes are written out before the caller
// reads them. A failed open ends only this helper; the calling test runs on, marked as failed.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// All three values are filled in by one arg call, so a percent sign in a path is not taken for
// another placeholder. They are inserted without JSON escaping and must not contain quotes or
// backslashes.
QByteArray Manifest(const QString& clsid, const QString& path, const QString& version)
{
    return QStringLiteral("{\"clsid\": \"%1\", \"path\": \"%2\", \"version\": \"%3\"}")
        .arg(clsid, path, version)
        .toUtf8();
}

class GlobVarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        InitGlobVars();
    }
    void TearDown() override
    {
        // The language texts and the settings are separate stores; clearing only one would let a
        // loaded language show up in a later test.
        ResourceStrings::ClearLanguage();
        ResetSettings();
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // GoogleTest builds a new fixture for each test, so each one starts with its own empty folder,
    // deleted with its contents when the fixture is destroyed.
    QTemporaryDir dir;
};

} // namespace

TEST_F(GlobVarsTest, TextTablesReadTheResourceStrings)
{
    EXPECT_EQ(StartMsgTexts(8), QStringLiteral("TARVIK Planora - [ "));
    EXPECT_EQ(MsgTexts(159), QString());  // not registered yet: empty, not an error
    // The index 159 above is the last valid one; 160 and negative indices throw instead of giving
    // an empty text.
    EXPECT_THROW((void)MsgTexts(160), EConsistencyError);
    EXPECT_THROW((void)HintTexts(-1), EConsistencyError);

    constexpr TextTableDefault beyond[] = {{40, u"x"}};
    EXPECT_THROW(RegisterTextTableDefaults(TextTable::FileMsg, beyond), EConsistencyError);
    constexpr TextTableDefault objInfo[] = {{10, u"?  ist der Winkel  ( ? ; ? ; ? )"}};
    RegisterTextTableDefaults(TextTable::ObjInfo, objInfo);
    EXPECT_EQ(ObjInfoTexts(10), QStringLiteral("?  ist der Winkel  ( ? ; ? ; ? )"));
}

TEST_F(GlobVarsTest, LanguageModuleReplacesTheTableTexts)
{
    // A module lies beside the program, named after it with the language code as extension. Its
    // lines map a numeric table id to a text, whose trailing blank must survive.
    const QString program = Path(QStringLiteral("planora"));
    WriteFile(program + QStringLiteral(".ENG"),
              QByteArray::number(TextTableId(TextTable::StartMsg, 8)) + "=Planora Geometry - [ \n");

    // No module file, an empty code and a code containing a path are all refused, and a refusal
    // leaves both the language code and the texts as they were.
    EXPECT_FALSE(LoadLanguageModuleFor(program, QStringLiteral("FRA")));
    EXPECT_FALSE(LoadLanguageModuleFor(program, QString()));
    EXPECT_FALSE(LoadLanguageModuleFor(program, QStringLiteral("../ENG")));
    EXPECT_EQ(Settings().LanguageCode, QStringLiteral("DEU"));
    EXPECT_EQ(StartMsgTexts(8), QStringLiteral("TARVIK Planora - [ "));

    // The lower-case code still finds the file ending in .ENG and is stored in upper case.
    ASSERT_TRUE(LoadLanguageModuleFor(program, QStringLiteral("eng")));
    EXPECT_EQ(Settings().LanguageCode, QStringLiteral("ENG"));
    EXPECT_EQ(StartMsgTexts(8), QStringLiteral("Planora Geometry - [ "));
    QString title;
    // The title is the start text without its " - [ " tail.
    GetProgramTitle(title);
    EXPECT_EQ(title, QStringLiteral("Planora Geometry"));
}

TEST_F(GlobVarsTest, LanguageShortcuts)
{
    struct Case { const char* lang; bool known; QKeyCombination zoomIn; QKeyCombination zoomOut; };
    // Blanks, dots and letter case in the code do not matter. An unknown language reports false
    // and leaves both shortcuts alone.
    const Case cases[] = {
        {" eng.", true, Qt::CTRL | Qt::Key_E, Qt::CTRL | Qt::Key_D},
        {"deu", true, Qt::CTRL | Qt::Key_G, Qt::CTRL | Qt::Key_K},
        {"D E U", true, Qt::CTRL | Qt::Key_G, Qt::CTRL | Qt::Key_K},
        {"FRA", false, Qt::Key_F1, Qt::Key_F2},
    };
    for (const Case& c : cases) {
        // F1 and F2 belong to none of the known languages here, so an untouched shortcut can be
        // told from an assigned one.
        TZoomShortcuts shortcuts{QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_F2)};
        EXPECT_EQ(ApplyLanguageSettings(QString::fromUtf8(c.lang), shortcuts), c.known) << c.lang;
        EXPECT_EQ(shortcuts.zoomIn, QKeySequence(c.zoomIn)) << c.lang;
        EXPECT_EQ(shortcuts.zoomOut, QKeySequence(c.zoomOut)) << c.lang;
    }
}

TEST_F(GlobVarsTest, VersionsCompareComponentByComponent)
{
    struct Case { const char* a; const char* b; bool older; };
    const Case cases[] = {
        {"3.8", "3.10", true},         {"3.8.0.0", "3.8", false},   {"", "1.0", false},
        {"1.0", "", false},            {"3.10.0.0", "4.0.0.0", true}, {"4.0", "3.10", false},
        {"3.8.1", "3.8.0.5", false},   {"3.8.0.5", "3.8.1", true},  {"3.8.0.0.9", "3.8", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOlderVersion(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.older) << c.a << " / " << c.b;

    // The packed numbers keep the order where the old packing made 3.10.0.0 equal to 4.0.0.0.
    EXPECT_LT(PackVersionNumber(ParseVersion(QStringLiteral("3.10.0.0"))),
              PackVersionNumber(ParseVersion(QStringLiteral("4.0.0.0"))));
    // A higher minor number must outweigh anything in the two lower components, even when 3.9
    // leaves them out.
    EXPECT_LT(PackVersionNumber(ParseVersion(QStringLiteral("3.8.9.9"))),
              PackVersionNumber(ParseVersion(QStringLiteral("3.9"))));
    // An empty version packs to -1, below the real versions, so plain number comparison ranks "no
    // version" lowest.
    EXPECT_EQ(PackVersionNumber(TFileVersion{}), -1);
}

TEST_F(GlobVarsTest, ProgramVersionTexts)
{
    // The third component becomes a letter, 2 giving b, and the fourth is not shown. Both 0 and 27
    // lie outside a to z and add no letter; an empty version falls back to 2.3.
    EXPECT_EQ(ProgVersionStrOf(TFileVersion{3, 8, 2, 17}), QStringLiteral("3.8b"));
    EXPECT_EQ(ProgVersionStrOf(TFileVersion{3, 8, 0, 0}), QStringLiteral("3.8"));
    EXPECT_EQ(ProgVersionStrOf(TFileVersion{3, 8, 27, 0}), QStringLiteral("3.8"));
    EXPECT_EQ(ProgVersionStrOf(TFileVersion{}), QStringLiteral("2.3"));

    const QString version = GetProgVersionStr();
    EXPECT_TRUE(GetProgVersionLine().startsWith(QStringLiteral("Version ") + version));
    // The wording follows the language code alone; no language module is loaded here.
    Settings().LanguageCode = QStringLiteral("ENG");
    EXPECT_TRUE(GetProgVersionLine().startsWith(QStringLiteral("vers. ") + version));
    EXPECT_EQ(GetFileVersionStr(QCoreApplication::applicationFilePath()), ProgramVersion().ToString());
}

TEST_F(GlobVarsTest, FileVersionsComeFromManifests)
{
    const QString plain = Path(QStringLiteral("plain.so"));
    WriteFile(plain, "x");
    EXPECT_EQ(GetFileVersionStr(plain), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(GetFileVersionNumber(plain), -1);
    EXPECT_EQ(GetFileVersionNumber(Path(QStringLiteral("missing.so"))), -1);

    const QString lib = Path(QStringLiteral("lib.so"));
    WriteFile(lib, "x");
    // The version is read from a file named like the library with .json appended, not from the
    // library itself.
    WriteFile(lib + QStringLiteral(".json"), "{\"version\": \"3.9.1.7\"}");
    EXPECT_EQ(GetFileVersionStr(lib), QStringLiteral("3.9.1.7"));
    int major = 0, minor = 0, release = 0, build = 0;
    GetFileVersionNums(lib, major, minor, release, build);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::array{major, minor, release, build}), (std::array{3, 9, 1, 7}));
}

TEST_F(GlobVarsTest, ViewerDetectionReadsTheRegistrationManifest)
{
    const QString clsid = QString::fromUtf16(ViewerClassId);
    const QString registered = Path(QStringLiteral("system/libplanorax3.so"));
    WriteFile(registered, "x");
    const QString broken = Path(QStringLiteral("a"));
    const QString otherClass = Path(QStringLiteral("b"));
    const QString relative = Path(QStringLiteral("c"));
    const QString good = Path(QStringLiteral("d"));
    WriteFile(broken + QLatin1Char('/') + ViewerManifestName(), "{ not json");
    WriteFile(otherClass + QLatin1Char('/') + ViewerManifestName(),
              Manifest(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), registered, QStringLiteral("9.0")));
    WriteFile(relative + QLatin1Char('/') + ViewerManifestName(),
              Manifest(clsid, QStringLiteral("libplanorax3.so"), QStringLiteral("9.0")));
    // The class id is written in lower case to check that matching ignores case.
    WriteFile(good + QLatin1Char('/') + ViewerManifestName(),
              Manifest(clsid.toLower(), registered, QStringLiteral("3.10.0.0")));

    // The program folder's name plays no part (the old check looked for "IE" in it).
    const QString programDir = Path(QStringLiteral("MSIE Programme"));
    const QString local = LocalViewerFile(programDir);
    EXPECT_TRUE(local.endsWith(QStringLiteral("/Viewer/libplanorax3.so")));
    WriteFile(local, "x");
    WriteFile(local + QStringLiteral(".json"), "{\"version\": \"4.0.0.0\"}");

    // The folders are searched in order; the first three are each unusable for a different reason,
    // so the search must go on to the fourth.
    GetViewerControlInfo({broken, otherClass, relative, good}, programDir);
    const GlobalSettings& s = Settings();
    EXPECT_EQ(s.RegisteredViewerPath, registered);
    EXPECT_EQ(s.LocalViewerPath, local);
    EXPECT_LT(s.RegisteredViewerVersion, s.LocalViewerVersion);

    // A second run that finds nothing must clear the earlier results, not keep them. The reference
    // s sees the new values without being fetched again.
    GetViewerControlInfo({broken}, Path(QStringLiteral("nowhere")));
    EXPECT_TRUE(s.RegisteredViewerPath.isEmpty());
    EXPECT_EQ(s.RegisteredViewerVersion, -1);
    EXPECT_TRUE(s.LocalViewerPath.isEmpty());
    EXPECT_EQ(s.LocalViewerVersion, -1);
}

TEST_F(GlobVarsTest, DetectionIsSkippedInsideTheViewer)
{
    Settings().RunningInViewer = true;
    // An arbitrary marker value: had the detection run, it would have overwritten it.
    Settings().LocalViewerVersion = 12345;
    DetectViewerControls();
    EXPECT_EQ(Settings().LocalViewerVersion, 12345);
}

TEST_F(GlobVarsTest, WaitWithMessagesContinuesFromTheEventLoop)
{
    int calls = 0;
    QObject context;
    WaitWithMessages(0, &context, [&calls] { ++calls; });
    EXPECT_EQ(calls, 0);  // no busy wait: the caller returns first
    QElapsedTimer guard;
    guard.start();
    // The time limit turns a callback that never comes into a failed check instead of an endless
    // loop.
    while (calls == 0 && guard.elapsed() < 30000)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);

    auto gone = std::make_unique<QObject>();
    WaitWithMessages(0, gone.get(), [&calls] { ++calls; });
    // Destroying the context before the event loop runs cancels the pending continuation, so the
    // count stays at 1 however many events are processed.
    gone.reset();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
}
