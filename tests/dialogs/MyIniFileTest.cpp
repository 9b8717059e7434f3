// The settings object over the two INI files, in temporary folders. The files of a first start
// are compared byte for byte with golden files (the program folder and version stand there as
// @PROGDIR@ and @VERSION@).
#include "support_main/TestPaths.h"
#include "dialogs/MyIniFile.h"

#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "support/RecentFiles.h"
#include "support_main/Golden.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace planora {
namespace {

// A file that cannot be opened yields the same empty array as an empty file, so a missing INI
// shows up later as a golden mismatch and not as an open error.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The gtest assertion returns from this helper only, so a test that calls it runs on after a
// failed open. QFile creates no folders: the parent folder must exist beforehand. The bytes are
// flushed when f goes out of scope, so the file is complete once the call returns.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each test gets its own temporary folder with a program folder and the path of a user data folder
// in it. Settings() and the start font are shared by the whole process, so the fixture resets the
// settings before and after each test; otherwise values loaded by one test would reach the next.
class MyIniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        // The reference leads to the shared start font itself, which the options read and change
        // (DefFontSize ends up in it). A fixed family and size keep the results from depending on
        // the font of the machine.
        QFont& font = DefStartFont();
        font = QFont(QStringLiteral("Arial"));
        font.setPointSize(12);
        ASSERT_TRUE(m_tmp.isValid());
        // Only the program folder is made here. The user data folder is left out on purpose of the
        // setup: a first start has to produce the user INI even though its folder does not exist
        // yet.
        QDir(m_tmp.path()).mkpath(QStringLiteral("prog"));
        m_places.ProgramDir = m_tmp.path() + QStringLiteral("/prog");
        m_places.ProgramFile = m_places.ProgramDir + QStringLiteral("/planora");
        m_places.UserDataDir = m_tmp.path() + QStringLiteral("/config/Planora");
        m_places.ProgramVersion = TFileVersion{3, 8, 0, 0};
    }
    void TearDown() override { ResetSettings(); }

    [[nodiscard]] QString GlobalPath() const { return m_places.GlobalIniPath(); }
    // This is the place of the user INI as long as UserOptFileInExeDir is off. With that setting
    // on, the file lies in the program folder instead, as the rights test checks.
    [[nodiscard]] QString UserPath() const { return m_places.UserDataDir + QStringLiteral("/wqx_user.ini"); }

    // The file's bytes with the folder and version of this run replaced by placeholders.
    [[nodiscard]] QByteArray Normalised(const QString& path) const
    {
        QByteArray bytes = ReadAll(path);
        bytes.replace(m_places.ProgramDir.toUtf8(), "@PROGDIR@");
        // The key is part of the search text, so the same digits anywhere else in the file stay as
        // they are and would show up as a difference.
        bytes.replace("Version=3.8.0.0", "Version=@VERSION@");
        return bytes;
    }

    void ExpectGolden(const QString& path, const char* goldenName) const
    {
        planora::test::ExpectGoldenText(QString::fromLatin1(goldenName), Normalised(path));
    }

    QTemporaryDir m_tmp;
    TMyIniPlaces m_places;
};

TEST_F(MyIniFileTest, FirstStartWritesBothFilesWithTheStartValues)
{
    {
        // The object lives in its own block so that it is gone before the files are compared;
        // anything it writes up to its destruction is part of the comparison.
        TMyIniFile ini(GlobalPath(), m_places);
        EXPECT_TRUE(ini.IsUpTodate());
        EXPECT_TRUE(Settings().GlobalIniWritable);
        ASSERT_NE(ini.PrivatIF(), nullptr);
        EXPECT_EQ(ini.UserIniPath(), UserPath());
    }
    ExpectGolden(GlobalPath(), "ini_global_first_start.ini");
    ExpectGolden(UserPath(), "ini_user_first_start.ini");

    // Read back, the standard section gives the start values again.
    const GlobalSettings start;
    // Three settings are moved off their start values first, so the checks below can hold only if
    // the second object really read them from the file. Negating PolygonAutoFill gives a differing
    // value whatever its start value is.
    Settings().DistEps = 0.5;
    Settings().DefLengthUnit = QStringLiteral("m");
    Settings().PolygonAutoFill = !start.PolygonAutoFill;
    TMyIniFile again(GlobalPath(), m_places);
    EXPECT_DOUBLE_EQ(Settings().DistEps, start.DistEps);
    // The angle tolerance stands in the INI in degrees and is held in radians. Converting there
    // and back can change the last bits, hence a tolerance in place of the comparison used for
    // DistEps.
    EXPECT_NEAR(Settings().AngleEps, start.AngleEps, 1e-15);
    EXPECT_EQ(Settings().PolygonAutoFill, start.PolygonAutoFill);
    EXPECT_EQ(Settings().DefLengthUnit, QStringLiteral(" cm "));
    EXPECT_EQ(Settings().DefLocLineStatus, start.DefLocLineStatus);
}

// A first start reads no INI file, yet holds the units as every later start reads them from it
// (a blank at each end), so a distance reads "4 cm" in the first run as in every other.
TEST_F(MyIniFileTest, UnitsAreHeldAlikeInTheFirstRunAndInLaterOnes)
{
    const auto units = [] {
        return QStringList{Settings().DefLengthUnit, Settings().DefAngleUnit, Settings().DefAreaUnit};
    };
    { TMyIniFile first(GlobalPath(), m_places); }
    const QStringList firstRun = units();
    EXPECT_EQ(firstRun, (QStringList{QStringLiteral(" cm "), QStringLiteral(" \u00B0 "), QStringLiteral(" cm\u00B2 ")}));
    // Without the reset the units of the first run would still be in memory, and the second run
    // would pass without reading anything.
    ResetSettings();
    { TMyIniFile later(GlobalPath(), m_places); }
    EXPECT_EQ(units(), firstRun);
    // TrimUnit must leave a unit that already has its one blank at each end unchanged, so applying
    // it again on each load adds no further blanks.
    for (const QString& unit : firstRun)
        EXPECT_EQ(TrimUnit(unit), unit);
}

// A key missing from the user section is treated in one of three ways, depending on the key: a
// fixed value is taken (the colour), the current setting stays (orientation, zoom) or a default of
// its own applies (smart point, dpi). The end of the test sets this against the standard section.
TEST_F(MyIniFileTest, UserRulesDifferFromTheStandardSection)
{
    TMyIniFile ini(GlobalPath(), m_places);
    ASSERT_NE(ini.PrivatIF(), nullptr);
    GlobalSettings& set = Settings();

    // arrange runs just before the load and sets up a state the load must change or must keep;
    // holds runs after it. The lambdas refer to the shared settings, so they see the loaded
    // values. Keys are UTF-16 because some contain umlauts.
    struct Case {
        const char16_t* key;
        const char16_t* value;   // nullptr: the key is missing
        std::function<void()> arrange;
        std::function<bool()> holds;
        const char* what;
    };
    // The cases run in order on the same settings, and some rely on that. The first Profilnummer
    // case takes away CanChooseMenu, and its holds gives the right back before the next case
    // expects the 12 to be read. The colour 12632256 is 0xC0C0C0, and "2,346" gives 2.346, rounded
    // to 2.35.
    const Case cases[] = {
        {u"Koordsystem_Col", nullptr, [&] { set.CoordSysColour = 1; },
         [&] { return set.CoordSysColour == 12632256u; }, "missing colour: silver"},
        {u"Winkelorientierung", u"0", [&] { set.OrientedAngles = true; },
         [&] { return !set.OrientedAngles; }, "orientation 0 switches it off"},
        {u"Winkelorientierung", nullptr, [&] { set.OrientedAngles = true; },
         [&] { return set.OrientedAngles; }, "missing orientation keeps it"},
        {u"RechterWinkelPunkt", u"-1", [&] { set.RightAngleDot = true; },
         [&] { return set.RightAngleDot; }, "negative right-angle dot changes nothing"},
        {u"Smart_PointCmd", nullptr, [&] { set.SmartPointCmd = true; },
         [&] { return !set.SmartPointCmd; }, "missing smart point: its own default 0"},
        {u"GefüllteWinkel", nullptr, [&] { set.FilledAngles = false; },
         [&] { return !set.FilledAngles; }, "missing filled angles: current"},
        {u"XMLOutputFormat", u"7", [&] { set.XMLOutputFormat = 0; },
         [&] { return set.XMLOutputFormat == 2; }, "unknown output form reads as 2"},
        {u"XMLOutputFormat", u"0", [&] {}, [&] { return set.XMLOutputFormat == 1; }, "INI 0 is form 1"},
        {u"ZoomFaktor", u"2,346", [&] {}, [&] { return std::abs(set.ZoomFactor - 2.35) < 1e-12; },
         "comma accepted, two decimals"},
        {u"ZoomFaktor", nullptr, [&] { set.ZoomFactor = 3.0; }, [&] { return set.ZoomFactor == 3.0; },
         "missing zoom keeps it"},
        {u"Winkelgenauigkeit", u"1", [&] {},
         [&] { return std::abs(set.AngleEps - std::numbers::pi / 180.0) < 1e-15; }, "degrees to radians"},
        {u"Längeneinheit", u"  mm ", [&] {}, [&] { return set.DefLengthUnit == QStringLiteral(" mm "); },
         "unit held with one blank each side"},
        {u"ExportBitmap_dpi", nullptr, [&] { set.ExportBitmapDpi = 300; },
         [&] { return set.ExportBitmapDpi == 0; }, "missing dpi: its own default"},
        {u"Profilnummer", u"12", [&] { set.CanChooseMenu = false; set.MenuProfileNumber = 3; },
         [&] { set.CanChooseMenu = true; return set.MenuProfileNumber == 3; }, "profile needs the right"},
        {u"Profilnummer", u"12", [&] { set.MenuProfileNumber = 3; },
         [&] { return set.MenuProfileNumber == 12; }, "profile read with the right"},
    };
    for (const Case& c : cases) {
        IniFile& user = *ini.PrivatIF();
        // Emptying the section keeps the key of the previous case from being read again, which
        // matters most where the key is meant to be missing.
        user.EraseSection(QStringLiteral("USER"));
        // This unrelated entry makes sure the section exists even when the case adds no key, so
        // what is tested is a missing key and not a missing section.
        user.WriteString(QStringLiteral("USER"), QStringLiteral("Fangbereich"), QStringLiteral("5"));
        if (c.value)
            user.WriteString(QStringLiteral("USER"), QString::fromUtf16(c.key), QString::fromUtf16(c.value));
        c.arrange();
        // The section is called "user" here although it was written as "USER": the name is matched
        // without regard to case.
        EXPECT_TRUE(ini.LoadOptions(QStringLiteral("user"))) << c.what;
        EXPECT_TRUE(c.holds()) << c.what;
    }

    // The standard section's own defaults for the same missing keys.
    ini.GlobalIF().EraseSection(QStringLiteral("STANDARD"));
    // Both values differ from what is expected, so they show the contrast with the user section:
    // the missing colour becomes 8421504 (0x808080, grey) and not silver, and missing orientation
    // switches the angles on and does not keep the current false.
    set.CoordSysColour = 1;
    set.OrientedAngles = false;
    EXPECT_TRUE(ini.LoadOptions(QStringLiteral("STANDARD")));
    EXPECT_EQ(set.CoordSysColour, 8421504u);
    EXPECT_TRUE(set.OrientedAngles);
    EXPECT_EQ(set.CoordSysType, 1);
}

TEST_F(MyIniFileTest, MalformedValueTakesItsDefaultAndReadingGoesOn)
{
    TMyIniFile ini(GlobalPath(), m_places);
    IniFile& user = *ini.PrivatIF();
    user.WriteString(QStringLiteral("USER"), QStringLiteral("Fangbereich"), QStringLiteral("x5"));
    user.WriteString(QStringLiteral("USER"), QStringLiteral("Distanzgenauigkeit"), QStringLiteral("1e-4x"));
    user.WriteString(QStringLiteral("USER"), QStringLiteral("LängenDezimalen"), QStringLiteral("5"));
    user.WriteString(QStringLiteral("USER"), QStringLiteral("DruckerRandbreite"), QStringLiteral("2.5"));
    // For these two keys the default is the value currently held. The odd values 9 and 0.25 make
    // visible that the malformed texts "x5" and "1e-4x" were dropped whole, with no leading digits
    // such as the 1e-4 taken over.
    Settings().CatchDistance = 9;
    Settings().DistEps = 0.25;
    EXPECT_FALSE(ini.LoadOptions(QStringLiteral("USER")));   // not clean, but read through
    EXPECT_EQ(Settings().CatchDistance, 9);
    EXPECT_EQ(Settings().DistEps, 0.25);
    // These two keys were written after the malformed ones and must still arrive, so a bad value
    // costs only its own key.
    EXPECT_EQ(Settings().LengthDecimals, 5);
    EXPECT_EQ(Settings().PrinterBorderWidth, 2.5);
}

TEST_F(MyIniFileTest, LocusStatusFromTheOlderKeysAndWrittenAsOneKey)
{
    TMyIniFile ini(GlobalPath(), m_places);
    IniFile& user = *ini.PrivatIF();
    user.WriteString(QStringLiteral("USER"), QStringLiteral("DefLocLineStyle"), QStringLiteral("3"));
    user.WriteString(QStringLiteral("USER"), QStringLiteral("OLDynamic"), QStringLiteral("0"));
    user.WriteString(QStringLiteral("USER"), QStringLiteral("OLStandard"), QStringLiteral("1"));
    ASSERT_TRUE(ini.LoadOptions(QStringLiteral("USER")));
    // 32768 is the single bit 0x8000, which here goes with curves turned into standard ones and
    // not dynamic. The line style 3 leaves nothing in the low bits; otherwise the result would be
    // 32771.
    EXPECT_EQ(Settings().DefLocLineStatus, 32768);
    EXPECT_FALSE(Settings().LocLinesDynamic);
    EXPECT_TRUE(Settings().LocLinesToStdCurves);

    ASSERT_TRUE(ini.SaveOptions(QStringLiteral("USER")));
    // A new IniFile reads the saved file from disk, so the checks do not depend on what the
    // settings object holds in memory. The default -1 tells a missing key from a stored one.
    const IniFile onDisk(UserPath());
    EXPECT_EQ(onDisk.ReadInteger(QStringLiteral("USER"), QStringLiteral("DefLocLineStatus"), -1), 32768);
    EXPECT_FALSE(onDisk.ValueExists(QStringLiteral("USER"), QStringLiteral("OLDynamic")));
    EXPECT_FALSE(onDisk.ValueExists(QStringLiteral("USER"), QStringLiteral("OLStandard")));
}

TEST_F(MyIniFileTest, NewUserFileIsSeededFromTheGlobalIniNotTheCurrentFolder)
{
    {
        IniFile global(GlobalPath());
        // The version equals that of the running program, so the file does not count as older. An
        // older one would be refreshed, and that drops the USER section this test needs as its
        // source.
        global.WriteString(QStringLiteral("Lizenz"), QStringLiteral("Version"), QStringLiteral("3.8.0.0"));
        // The same key gets a different value in each possible source: 6 in the standard section,
        // 7 in the global USER section and 11 in the INI of the current folder. The value loaded
        // at the end thus names its source, and it must be 7.
        global.WriteString(QStringLiteral("STANDARD"), QStringLiteral("Fangbereich"), QStringLiteral("6"));
        global.WriteString(QStringLiteral("USER"), QStringLiteral("Fangbereich"), QStringLiteral("7"));
        global.WriteString(QStringLiteral("PROFILE"), QStringLiteral("P01"), QStringLiteral("x"));
        ASSERT_TRUE(global.UpdateFile());
    }
    const QString elsewhere = m_tmp.path() + QStringLiteral("/cwd");
    QDir().mkpath(elsewhere);
    WriteAll(elsewhere + QStringLiteral("/planora.ini"), "[USER]\nFangbereich=11\n");
    // The current folder belongs to the whole process. It is changed just for the constructor,
    // where the user INI is seeded, and put back before any check can fail.
    const QString before = QDir::currentPath();
    QDir::setCurrent(elsewhere);
    TMyIniFile ini(GlobalPath(), m_places);
    QDir::setCurrent(before);

    EXPECT_EQ(Settings().CatchDistance, 7);
    const IniFile user(UserPath());
    // Seeding does not copy the whole global INI: the standard section and the profiles stay
    // behind. The licence section gets the program folder with a closing slash as its Path, but no
    // Version.
    EXPECT_FALSE(user.SectionExists(QStringLiteral("STANDARD")));
    EXPECT_FALSE(user.SectionExists(QStringLiteral("PROFILE")));
    EXPECT_EQ(user.ReadString(QStringLiteral("Lizenz"), QStringLiteral("Path"), QString()),
              m_places.ProgramDir + QStringLiteral("/"));
    EXPECT_FALSE(user.ValueExists(QStringLiteral("Lizenz"), QStringLiteral("Version")));
}

TEST_F(MyIniFileTest, OlderGlobalIniIsRefreshedWhenWritable)
{
    int presets = 0;
    {
        IniFile global(GlobalPath());
        // The version is given here in the form of two separate keys, 3 and 7, which makes the
        // file older than 3.8. The refresh must understand this form and replace it with the
        // single Version key.
        global.WriteString(QStringLiteral("Lizenz"), QStringLiteral("VersMajor"), QStringLiteral("3"));
        global.WriteString(QStringLiteral("Lizenz"), QStringLiteral("VersMinor"), QStringLiteral("7"));
        global.WriteString(QStringLiteral("Makros"), QStringLiteral("a"), QStringLiteral("1"));
        global.WriteString(QStringLiteral("USER"), QStringLiteral("Fangbereich"), QStringLiteral("7"));
        global.WriteString(QStringLiteral("LRU-Liste"), QStringLiteral("/a.geo"), QString());
        ASSERT_TRUE(global.UpdateFile());
    }
    TMyIniHooks hooks;
    // The counter is captured by reference, so it can be read after the constructor has run. The
    // presets must be saved exactly once during the refresh.
    hooks.SavePresetMenuConfigs = [&](IniFile&) { ++presets; };
    TMyIniFile ini(GlobalPath(), m_places, hooks);
    EXPECT_TRUE(ini.IsUpTodate());
    EXPECT_EQ(presets, 1);
    const IniFile global(GlobalPath());
    EXPECT_EQ(global.ReadString(QStringLiteral("Lizenz"), QStringLiteral("Version"), QString()),
              QStringLiteral("3.8.0.0"));
    EXPECT_FALSE(global.ValueExists(QStringLiteral("Lizenz"), QStringLiteral("VersMajor")));
    // The first three sections hold user data that has no place in the refreshed global file.
    // WriteTest was not written by this test; its absence shows that no such section is left
    // behind.
    for (const char* s : {"USER", "MAKROS", "LRU-LISTE", "WriteTest"})
        EXPECT_FALSE(global.SectionExists(QString::fromLatin1(s))) << s;

    // The same version is up to date; a newer one too.
    EXPECT_FALSE(ini.IsOlderThanExe());
}

TEST_F(MyIniFileTest, UnwritableGlobalIniStaysOutdated)
{
    WriteAll(GlobalPath(), "[Lizenz]\nVersion=2.0\n");
    // A folder where the global INI stands cannot be replaced: the rename of the save fails.
    QFile::setPermissions(m_places.ProgramDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permission bits do not hold back a privileged user, so an actual attempt to create a file
    // decides whether the folder is locked. If it is not, the test cannot set up its situation,
    // gives the write permission back and skips.
    const bool folderLocked = !QFile(m_places.ProgramDir + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    if (!folderLocked) {
        QFile::setPermissions(m_places.ProgramDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
        GTEST_SKIP() << "file permissions do not bind this user";
    }
    TMyIniFile ini(GlobalPath(), m_places);
    // The permission comes back right after the constructor, so the temporary folder can be
    // cleared even if a check fails. The folder is therefore writable again when SaveNetOptions()
    // is called, and it must still refuse: what counts is the state found at construction.
    QFile::setPermissions(m_places.ProgramDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(Settings().GlobalIniWritable);
    EXPECT_FALSE(ini.IsUpTodate());
    EXPECT_FALSE(ini.SaveNetOptions());
}

TEST_F(MyIniFileTest, FirstStartWhereTheGlobalIniCannotBeWritten)
{
    // The program folder lies below a plain file: nothing can be created there.
    WriteAll(m_tmp.path() + QStringLiteral("/blocker"), "x");
    // The places are changed before the settings object is built. GlobalPath() is worked out anew
    // on each call, so it follows the new program folder, while the user data folder stays usable.
    m_places.ProgramDir = m_tmp.path() + QStringLiteral("/blocker/prog");
    m_places.ProgramFile = m_places.ProgramDir + QStringLiteral("/planora");
    TMyIniFile ini(GlobalPath(), m_places);
    EXPECT_FALSE(Settings().GlobalIniWritable);
    EXPECT_FALSE(QFile::exists(GlobalPath()));
    EXPECT_FALSE(ini.SaveOptions(QStringLiteral("STANDARD")));
    // The user's own file still works, with nothing to seed it from.
    ASSERT_NE(ini.PrivatIF(), nullptr);
    EXPECT_TRUE(ini.SaveOptions(QStringLiteral("USER")));
    const IniFile user(UserPath());
    // With no global INI to copy from, the user file holds just these two sections, in this order.
    EXPECT_EQ(user.ReadSections(), QStringList({QStringLiteral("Lizenz"), QStringLiteral("USER")}));
}

TEST(ProfileKeys, NumbersAndKeys)
{
    // Numbers are padded to two digits and longer ones stay whole: 9 gives "P09", 123 gives
    // "P123". Zero and negative numbers give an empty key, which reads back as 0, so -3 comes back
    // as max(-3, 0) = 0.
    const struct {
        int n;
        const char* key;
    } keys[] = {{0, ""}, {-3, ""}, {1, "P01"}, {9, "P09"}, {10, "P10"}, {123, "P123"}};
    for (const auto& k : keys) {
        EXPECT_EQ(ProfileKeyFromNum(k.n), QString::fromLatin1(k.key)) << k.n;
        EXPECT_EQ(ProfileNumFromKey(QString::fromLatin1(k.key)), std::max(k.n, 0)) << k.key;
    }
    EXPECT_EQ(ProfileNumFromKey(QStringLiteral("P100")), 100);
    // A key counts only if digits alone follow the P. Trailing letters, a bare P and a sign all
    // give 0, the number of no profile.
    EXPECT_EQ(ProfileNumFromKey(QStringLiteral("P1x")), 0);
    EXPECT_EQ(ProfileNumFromKey(QStringLiteral("P")), 0);
    EXPECT_EQ(ProfileNumFromKey(QStringLiteral("P-1")), 0);
}

TEST(XmlFormatMap, IniValuesAndBack)
{
    // The INI and the program swap 0 and 1, while 2 and 3 are the same on both sides. Any other
    // number, here 7 and -1, reads as 2.
    const int fromIni[][2] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}, {7, 2}, {-1, 2}};
    for (const auto& m : fromIni)
        EXPECT_EQ(XMLFormatFromIni(m[0]), m[1]) << m[0];
    // Starting from the internal value, 0 is written as 1 and read back as 0. Unknown numbers are
    // left out, since several of them fall together on 2 and cannot be restored.
    for (int internal = 0; internal <= 3; ++internal)
        EXPECT_EQ(XMLFormatFromIni(XMLFormatToIni(internal)), internal);
}

TEST_F(MyIniFileTest, RecentFilesSurviveTheIni)
{
    // Each path has something an INI line could lose or misread: an equals sign, a difference in
    // case only, a literal "%3D" that must not turn into "=", a leading blank, a semicolon or a
    // bracket.
    const QStringList paths = {QStringLiteral("/a/b=c.geo"), QStringLiteral("/x/plain.geo"),
                               QStringLiteral("/x/Plain.geo"), QStringLiteral("/y/100%3D.geo"),
                               QStringLiteral(" lead.geo"), QStringLiteral(";semi.geo"),
                               QStringLiteral("/z/[1].geo")};
    {
        TMyIniFile ini(GlobalPath(), m_places);
        TLRUList list(10);
        // AddItem puts the new entry at the front, so adding from the last path to the first gives
        // the list the order of paths.
        for (qsizetype i = paths.size() - 1; i >= 0; --i)
            list.AddItem(paths[i]);
        ASSERT_EQ(list.Paths(), paths);
        ASSERT_TRUE(ini.SaveLRUList(list));
    }
    const IniFile onDisk(UserPath());
    EXPECT_TRUE(onDisk.ValueExists(QStringLiteral("LRU-Liste"), QStringLiteral("/x/plain.geo")))
        << "plain paths keep the stored form";
    TMyIniFile ini(GlobalPath(), m_places);
    TLRUList list(10);
    // This entry must be gone after loading: the stored list replaces the contents and is not
    // merged into them.
    list.AddItem(QStringLiteral("/old.geo"));
    ASSERT_TRUE(ini.LoadLRUList(list));
    EXPECT_EQ(list.Paths(), paths);

    // The length of the list limits what is loaded. A list of length 0 loads successfully and
    // stays empty, and one of length 2 takes the first two entries, the most recent ones.
    TLRUList off(0);
    ASSERT_TRUE(ini.LoadLRUList(off));
    EXPECT_EQ(off.Count(), 0);
    TLRUList two(2);
    ASSERT_TRUE(ini.LoadLRUList(two));
    EXPECT_EQ(two.Paths(), paths.mid(0, 2));
}

// A user INI asking for 1,000 recent files and holding as many: the count is cut to what the
// options dialog offers, and the list (and with it the menu) changes once, not per entry.
TEST_F(MyIniFileTest, AHugeRecentListIsCutToTheLongestAndReadInOneGo)
{
    { TMyIniFile first(GlobalPath(), m_places); }
    // The first start has created the user data folder, which the copy needs. Its INI has to go
    // because QFile::copy does not overwrite an existing file.
    QFile::remove(UserPath());
    ASSERT_TRUE(QFile::copy((planora::test::FixturesDir() + QStringLiteral("/repro/user-ini-1000-recent-files.ini")), UserPath()));
    TMyIniFile ini(GlobalPath(), m_places);
    EXPECT_EQ(ini.LRUCount(), kMaxLRUCount);
    TLRUList list(4);
    // Handing over the list also sets its length, here from 4 to the limit. The change counter is
    // attached only afterwards, so it counts the loading alone.
    ini.SetRecentList(&list);
    EXPECT_EQ(list.LRUCount(), kMaxLRUCount);
    int changes = 0;
    list.SetOnChanged([&] { ++changes; });
    ASSERT_TRUE(ini.LoadLRUList(list));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(list.Count(), kMaxLRUCount);
    // The entries are cut from the end: those that stand first in the file stay, in their order,
    // from none1 to none9.
    EXPECT_TRUE(list.Paths().front().endsWith(QStringLiteral("zeichnungen/none1.geo"))) << list.Paths().front().toStdString();
    EXPECT_TRUE(list.Paths().back().endsWith(QStringLiteral("zeichnungen/none9.geo")));
}

TEST(RecentFileEntries, ForeignLinesWithEqualsSign)
{
    EXPECT_EQ(RecentFilePath(QStringLiteral("/a/b"), QString()), QStringLiteral("/a/b"));
    // An INI line is split at its first equals sign, so "c:\a=b.geo=" arrives as the key "c:\a"
    // and the value "b.geo=". The path is put together again with the sign between the two and
    // without the closing one.
    EXPECT_EQ(RecentFilePath(QStringLiteral("c:\\a"), QStringLiteral("b.geo=")), QStringLiteral("c:\\a=b.geo"));
}

TEST_F(MyIniFileTest, UserColoursAndRightsRoundTrip)
{
    TMyIniFile ini(GlobalPath(), m_places);
    // The second value has 24 characters and is saved with its first 20. ColorD, which follows a
    // gap at ColorC, is not saved at all.
    ini.CustomColors() = {QStringLiteral("ColorA=FF00FF"), QStringLiteral("ColorB=123456789012345678901234"),
                          QStringLiteral("ColorD=1")};
    ASSERT_TRUE(ini.SaveUserCols());
    const IniFile user(UserPath());
    EXPECT_EQ(user.ReadSectionValues(QStringLiteral("User-Farben")),
              QStringList({QStringLiteral("ColorA=FF00FF"), QStringLiteral("ColorB=12345678901234567890")}));

    Settings().CanEditMenues = false;
    Settings().UserOptFileInExeDir = true;
    ASSERT_TRUE(ini.SaveNetOptions());
    // The reset puts the rights back to their start values, so the second object must get both
    // from the global INI. The hook runs during construction, and the user INI now lies in the
    // program folder.
    ResetSettings();
    bool optionsMenu = false;
    TMyIniHooks hooks;
    hooks.EnableOptionsMenu = [&](bool on) { optionsMenu = on; };
    TMyIniFile again(GlobalPath(), m_places, hooks);
    EXPECT_FALSE(Settings().CanEditMenues);
    EXPECT_TRUE(optionsMenu);
    EXPECT_EQ(again.UserIniPath(), m_places.ProgramDir + QStringLiteral("/wqx_user.ini"));
}

// Every number of the option sections is held to the range its dialog allows, on either side and
// in either section, whatever a hand-edited file says.
TEST_F(MyIniFileTest, NumbersOutsideTheirDialogsRangeAreHeldToIt)
{
    TMyIniFile ini(GlobalPath(), m_places);
    ASSERT_NE(ini.PrivatIF(), nullptr);
    GlobalSettings& set = Settings();
    struct Case {
        const char16_t* key;
        const char16_t* value;
        std::function<bool()> holds;
    };
    // Out-of-range values land on the nearest limit, and limits above zero keep tolerances from
    // vanishing: an angle of 0 becomes 0.00001 degrees, about 1.7e-7 radians, which is why its
    // check is as fine as 1e-18. Angles are limited in degrees, so 720 gives 10 degrees in
    // radians. The colour may be written in hexadecimal.
    const Case cases[] = {
        {u"MaxRiemannIntervalCount", u"2000000000", [&] { return set.MaxRiemannIntervals == 64000; }},
        {u"MaxRiemannIntervalCount", u"3", [&] { return set.MaxRiemannIntervals == 256; }},
        {u"Punktgröße", u"1000000000", [&] { return set.PointRadius == 10; }},
        {u"Punktgröße", u"-4", [&] { return set.PointRadius == 1; }},
        {u"Fangbereich", u"2000000000", [&] { return set.CatchDistance == 25; }},
        {u"Fangbereich", u"0", [&] { return set.CatchDistance == 1; }},
        {u"LängenDezimalen", u"300", [&] { return set.LengthDecimals == 6; }},
        {u"WinkelDezimalen", u"-1", [&] { return set.AngleDecimals == 0; }},
        {u"FlächenDezimalen", u"99", [&] { return set.AreaDecimals == 5; }},
        {u"TermStellenzahl", u"1000", [&] { return set.TermDigits == 8; }},
        {u"DefBasePointStyle", u"77", [&] { return set.DefBasePointStyle == 9; }},
        {u"DefCoordPointStyle", u"-3", [&] { return set.DefCoordPointStyle == 0; }},
        {u"DefConstrPointStyle", u"10", [&] { return set.DefConstrPointStyle == 9; }},
        {u"DefNormalLineStyle", u"6", [&] { return set.DefNormalLineStyle == 5; }},
        {u"DefLocLineStyle", u"4", [&] { return set.DefLocLineStyle == 3; }},
        {u"DruckFormat", u"12", [&] { return set.PrintFormat == 2; }},
        {u"GeradenGleichungsTyp", u"5", [&] { return set.LineEquationType == 1; }},
        {u"Koordsystem_Typ", u"-7", [&] { return set.CoordSysType == 0; }},
        {u"Koordsystem_Col", u"-1", [&] { return set.CoordSysColour == 0u; }},
        {u"Koordsystem_Col", u"0x7FFFFFFF", [&] { return set.CoordSysColour == 0xFFFFFFu; }},
        {u"ExportBitmap_dpi", u"2000000000", [&] { return set.ExportBitmapDpi == 1200; }},
        {u"ExportBitmap_dpi", u"-300", [&] { return set.ExportBitmapDpi == 0; }},
        {u"DefLocLineStatus", u"2000000000", [&] { return set.DefLocLineStatus <= 32771; }},
        {u"StartFenster", u"9", [&] { return set.StartWindowMode == 2; }},
        {u"ZoomFaktor", u"1e300", [&] { return set.ZoomFactor == 10.0; }},
        {u"ZoomFaktor", u"0", [&] { return set.ZoomFactor == 1.0; }},
        {u"Winkelgenauigkeit", u"720", [&] { return std::abs(set.AngleEps - 10 * std::numbers::pi / 180) < 1e-15; }},
        {u"Winkelgenauigkeit", u"0", [&] { return std::abs(set.AngleEps - 0.00001 * std::numbers::pi / 180) < 1e-18; }},
        {u"Distanzgenauigkeit", u"1e-300", [&] { return set.DistEps == 1e-12; }},
        {u"Distanzgenauigkeit", u"5", [&] { return set.DistEps == 1.0; }},
        {u"OL_Punktabstand", u"0.01", [&] { return set.LocusPointDist == 1.0; }},
        {u"OL_Punktabstand", u"1e9", [&] { return set.LocusPointDist == 50.0; }},
        {u"SkalFaktorX_Clipboard", u"1e9", [&] { return set.ClipboardScaleX == 10.0; }},
        {u"YXAspekt_Clipboard", u"-2", [&] { return set.ClipboardYXAspect == 0.1; }},
        {u"DruckerSkalierung", u"1000", [&] { return set.PrinterScale == 10.0; }},
        {u"DruckerRandbreite", u"-5", [&] { return set.PrinterBorderWidth == 0.0; }},
        {u"DefFontSize", u"1000000", [&] { return DefStartFont().pointSize() == 60; }},
        {u"DefFontSize", u"2", [&] { return DefStartFont().pointSize() == 6; }},
        {u"LRUCount", u"2000000000", [&] { return ini.LRUCount() == 9; }},
    };
    // The table runs twice because the sections live in different files, USER in the private INI
    // and STANDARD in the global one, and both must apply the same limits.
    for (const char* section : {"USER", "STANDARD"}) {
        IniFile& file = QString::fromLatin1(section) == QStringLiteral("USER") ? *ini.PrivatIF() : ini.GlobalIF();
        for (const Case& c : cases) {
            // Many cases expect the same limit for the same key, so without a reset a value left
            // from the previous case could pass for a loaded one.
            ResetSettings();
            file.EraseSection(QString::fromLatin1(section));
            file.WriteString(QString::fromLatin1(section), QString::fromUtf16(c.key), QString::fromUtf16(c.value));
            // A number out of range is not a malformed one: it is limited and the load still
            // reports success, unlike the "x5" of the earlier test.
            EXPECT_TRUE(ini.LoadOptions(QString::fromLatin1(section)));
            EXPECT_TRUE(c.holds()) << section << " " << QString::fromUtf16(c.key).toStdString() << "="
                                   << QString::fromUtf16(c.value).toStdString();
        }
    }

    // The remembered window is held to what a screen can take.
    ResetSettings();
    IniFile& user = *ini.PrivatIF();
    user.EraseSection(QStringLiteral("USER"));
    // The extremes of a 32-bit integer stand for the position and height. The position is limited
    // to 32767 on either side of zero, a negative width becomes 0 and the height ends at 32767.
    const char16_t* window[][2] = {{u"StartFenster", u"2"}, {u"FensterLinks", u"-2147483648"},
                                   {u"FensterOben", u"2147483647"}, {u"FensterBreite", u"-5"},
                                   {u"FensterHöhe", u"2147483647"}};
    for (const auto& kv : window)
        user.WriteString(QStringLiteral("USER"), QString::fromUtf16(kv[0]), QString::fromUtf16(kv[1]));
    ASSERT_TRUE(ini.LoadOptions(QStringLiteral("USER")));
    EXPECT_EQ(set.StartWindowLeft, -32767);
    EXPECT_EQ(set.StartWindowTop, 32767);
    EXPECT_EQ(set.StartWindowWidth, 0);
    EXPECT_EQ(set.StartWindowHeight, 32767);
}

// The hand-edited per-user files of the reports, read at start.
TEST_F(MyIniFileTest, HandEditedUserFilesAreHeldToTheDialogsRanges)
{
    { TMyIniFile first(GlobalPath(), m_places); }
    struct Case {
        const char* file;
        std::function<bool()> holds;
    };
    const GlobalSettings& set = Settings();
    const Case cases[] = {
        {"ini-riemann.ini", [&] { return set.MaxRiemannIntervals == 64000; }},
        {"ini-pointsize.ini", [&] { return set.PointRadius == 10 && set.CatchDistance == 25; }},
    };
    for (const Case& c : cases) {
        ResetSettings();
        QFile::remove(UserPath());
        ASSERT_TRUE(QFile::copy(planora::test::FixturesDir() + QStringLiteral("/repro/") + QString::fromLatin1(c.file),
                                UserPath()));
        // The copy takes over the permissions of the fixture, which may be read-only. The owner
        // needs write access so that the file behaves like a user's own INI.
        QFile::setPermissions(UserPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // No LoadOptions() call follows: the constructor itself reads the user file, so the limits
        // must already hold once the object exists.
        TMyIniFile ini(GlobalPath(), m_places);
        EXPECT_TRUE(c.holds()) << c.file;
    }
}

} // namespace
} // namespace planora
