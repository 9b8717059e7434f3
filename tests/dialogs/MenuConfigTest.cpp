// Menu configurations of the settings object: keys, the stored lines, moving between the two
// files, writes that fail, and the parser of the data. Both INI files lie in temporary folders.
#include "support_main/TestPaths.h"
#include "dialogs/MyIniFile.h"

#include "platform/Settings.h"
#include "support/GlobVars.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace planora {
namespace {

// A file that cannot be opened reads as empty, so a comparison of two results cannot tell a
// missing file from an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Codes first..last as configuration data ("041 042 ... ").
QString Codes(int first, int last)
{
    QString data;
    // Codes are padded to three digits and each is followed by a blank, so 41 to 43 gives "041 042
    // 043 ". The trailing blank stays, which is why the tests trim this text before they compare
    // it with loaded data.
    for (int c = first; c <= last; ++c)
        data += QStringLiteral("%1 ").arg(c, 3, 10, QLatin1Char('0'));
    return data;
}

// Gives each test its own program folder and user folder below one temporary directory. Settings
// are reset before and after, so a configuration key or a write flag set by one test does not
// reach the next.
class MenuConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        ASSERT_TRUE(m_tmp.isValid());
        // The program folder is created here, whereas the user folder is only named. OpenRepro,
        // which writes there before any settings object exists, has to create it itself.
        QDir(m_tmp.path()).mkpath(QStringLiteral("prog"));
        m_places.ProgramDir = m_tmp.path() + QStringLiteral("/prog");
        m_places.ProgramFile = m_places.ProgramDir + QStringLiteral("/planora");
        m_places.UserDataDir = m_tmp.path() + QStringLiteral("/config/Planora");
        m_places.ProgramVersion = TFileVersion{3, 8, 0, 0};
    }
    void TearDown() override { ResetSettings(); }

    // Each call builds a new object over the same two paths, so a test can close one and see what
    // the next reads back from disk.
    std::unique_ptr<TMyIniFile> Open() { return std::make_unique<TMyIniFile>(m_places.GlobalIniPath(), m_places); }
    [[nodiscard]] QString UserPath() const { return m_places.UserDataDir + QStringLiteral("/wqx_user.ini"); }

    QTemporaryDir m_tmp;
    TMyIniPlaces m_places;
};

TEST_F(MenuConfig, NewPrivateKeysCountUpFromP41AndNeedAUserFile)
{
    {
        // The inner block ends this object before the settings are reset and the places change
        // below.
        auto ini = Open();
        EXPECT_EQ(ini->GetNewKeyStr(true), QStringLiteral("P41"));
        ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("a"), QStringLiteral("041 "), true));
        EXPECT_EQ(ini->GetNewKeyStr(true), QStringLiteral("P42"));
        // The presets take P01..P04.
        EXPECT_EQ(ini->GetNewKeyStr(false), QStringLiteral("P05"));
    }
    ResetSettings();
    // Without a user folder there is no private file: PrivatIF is null, no private key can be
    // offered and a private write is refused.
    m_places.UserDataDir.clear();
    auto none = Open();
    ASSERT_EQ(none->PrivatIF(), nullptr);
    EXPECT_EQ(none->GetNewKeyStr(true), QString());
    EXPECT_FALSE(none->SaveMenuConfigName(QStringLiteral("P41"), QStringLiteral("a"), true));
}

TEST_F(MenuConfig, DataLinesHoldTenCodesAndReadBackJoined)
{
    auto ini = Open();
    // Eleven codes are one more than a line holds. 041 to 050 fill P4101, and 051 goes alone into
    // P4102; a line's name is the key followed by a two-digit line number.
    const QString data = Codes(41, 51);
    ASSERT_TRUE(ini->SaveMenuConfigName(QStringLiteral("P41"), QStringLiteral("Elf"), true));
    ASSERT_TRUE(ini->SaveMenuConfigData(QStringLiteral("P41"), data, true));
    const QByteArray text = ReadAll(UserPath());
    // The section header is part of the expected text, so P4101 must be the first entry of the
    // section and P4102 must follow it directly.
    const QByteArray expected = "[PROFILE]\nP4101=" + Codes(41, 50).trimmed().toUtf8() + "\nP4102=051\n";
    EXPECT_TRUE(text.contains(expected)) << text.toStdString();
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P41")), data.trimmed());

    // A shorter replacement leaves no line of the longer one behind.
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("Eins"), QStringLiteral("047 "), true));
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P41")), QStringLiteral("047"));
    // A second IniFile on the same path is asked instead of ini, so the check does not depend on
    // what ini holds in memory.
    EXPECT_FALSE(IniFile(UserPath()).ValueExists(QStringLiteral("PROFILE"), QStringLiteral("P4102")));
    ASSERT_TRUE(ini->KillMenuConfig(QStringLiteral("P41")));
    EXPECT_EQ(ini->LoadMenuConfigName(QStringLiteral("P41")), QString());
    // Either outcome passes: the section may be gone with its last entry, or remain without P4101.
    EXPECT_FALSE(IniFile(UserPath()).SectionExists(QStringLiteral("PROFILE")) &&
                 IniFile(UserPath()).ValueExists(QStringLiteral("PROFILE"), QStringLiteral("P4101")));
}

TEST(MenuConfigData, DigitRunsAreTheDisabledCommands)
{
    struct Case {
        const char16_t* data;
        std::vector<int> commands;
        bool ok;
    };
    // Anything that is not a digit separates, so the doubled comma yields no empty command and the
    // "x" splits 042 from 047. Padding is not required, as "7" shows, and text without digits is a
    // valid configuration that disables nothing.
    const Case cases[] = {
        {u" ;041,,042x047", {41, 42, 47}, true},
        {u"041 042 047 ", {41, 42, 47}, true},
        {u"", {}, true},
        {u"abc;", {}, true},
        {u"7", {7}, true},
        // A run no integer holds refuses the whole configuration: nothing of it is applied.
        {u"041 99999999999999 042", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        // The callback records each command it is given. In the last case 041 comes before the
        // oversized run, yet nothing may be recorded, so the whole text has to be checked before
        // the first call.
        const bool ok = ApplyMenuCfgData(QString::fromUtf16(c.data), [&](int cmd) { got.push_back(cmd); });
        EXPECT_EQ(ok, c.ok) << QString::fromUtf16(c.data).toStdString();
        EXPECT_EQ(got, c.commands) << QString::fromUtf16(c.data).toStdString();
    }
}

TEST_F(MenuConfig, PrivateConfigurationMovedToTheGlobalListTakesTheFirstFreeKey)
{
    auto ini = Open();
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("Meine"), QStringLiteral("041 042 "), true));
    // Makes the configuration the current one, so the test can see the current key follow it to
    // P05 and later back to P41.
    SetMenuCfgKey(QStringLiteral("P41"));
    ASSERT_TRUE(ini->ShiftToGlobalMenuList(QStringLiteral("P41")));
    EXPECT_EQ(MenuCfgKey(), QStringLiteral("P05"));
    QStringList keys;
    ASSERT_TRUE(ini->LoadMenuConfigKeys(true, keys));
    // The private list is empty now: the configuration was moved, not copied.
    EXPECT_TRUE(keys.isEmpty());
    ASSERT_TRUE(ini->LoadMenuConfigKeys(false, keys));
    EXPECT_EQ(keys.last(), QStringLiteral("P05"));
    EXPECT_EQ(ini->LoadMenuConfigName(QStringLiteral("P05")), QStringLiteral("Meine"));
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P05")), QStringLiteral("041 042"));

    // And back: a global one becomes P41 again; a key the target has is refused.
    ASSERT_TRUE(ini->ShiftToPrivatMenuList(QStringLiteral("P05")));
    // P41 is free again because the first move emptied the private list, so it is the first
    // private key on offer.
    EXPECT_EQ(MenuCfgKey(), QStringLiteral("P41"));
    EXPECT_FALSE(ini->ShiftToPrivatMenuList(QStringLiteral("P41")));
    // A configuration without data is not moved.
    ASSERT_TRUE(ini->SaveMenuConfigName(QStringLiteral("P42"), QStringLiteral("leer"), true));
    EXPECT_FALSE(ini->ShiftToGlobalMenuList(QStringLiteral("P42")));
}

TEST_F(MenuConfig, GlobalKeysStopAtP40)
{
    auto ini = Open();
    // The presets hold P01 to P04, so filling from 5 up to the last global number leaves no gap,
    // and the request for a new global key gets an empty string.
    for (int n = 5; n <= LastGlobalMenuCfgNum; ++n)
        ASSERT_TRUE(ini->ReplaceMenuConfig(ProfileKeyFromNum(n), QStringLiteral("g"), QStringLiteral("041 "), false));
    EXPECT_EQ(ini->GetNewKeyStr(false), QString());
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("p"), QStringLiteral("042 "), true));
    // A 41st global configuration would be "P41", which the private one shadows.
    EXPECT_FALSE(ini->ShiftToGlobalMenuList(QStringLiteral("P41")));
    // The refused move must leave its source readable and, as the next check shows, no name entry
    // in the global file.
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P41")), QStringLiteral("042"));
    EXPECT_FALSE(IniFile(m_places.GlobalIniPath()).ValueExists(QStringLiteral("PROFILNAMEN"), QStringLiteral("P41")));
}

TEST_F(MenuConfig, UnwritableGlobalIniRefusesEveryWrite)
{
    auto ini = Open();
    // What the write test at start answers for a file this user cannot write.
    Settings().GlobalIniWritable = false;
    // Taken after Open, because opening may itself write to the file. The comparison at the end
    // then covers just the refused calls.
    const QByteArray before = ReadAll(m_places.GlobalIniPath());
    const QString p01 = QStringLiteral("P01");
    // The flag concerns the global file alone, so a private configuration can still be stored. It
    // also gives the later move to the global list a valid source.
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("p"), QStringLiteral("042 "), true));
    EXPECT_FALSE(ini->SaveMenuConfigName(p01, QStringLiteral("x"), false));
    EXPECT_FALSE(ini->SaveMenuConfigData(p01, QStringLiteral("041 "), false));
    EXPECT_FALSE(ini->ReplaceMenuConfig(p01, QStringLiteral("x"), QStringLiteral("041 "), false));
    EXPECT_FALSE(ini->KillMenuConfig(p01));
    EXPECT_FALSE(ini->ShiftToGlobalMenuList(QStringLiteral("P41")));
    // A move also removes its source, so taking P01 out of the global list needs a writable global
    // file as well.
    EXPECT_FALSE(ini->ShiftToPrivatMenuList(p01));
    EXPECT_FALSE(ini->SaveStandardMenuIndex(2));
    EXPECT_FALSE(ini->SavePresetMenuConfigs());
    // -1 marks an index that is not available, as opposed to 0, which a writable file without a
    // stored index gives.
    EXPECT_EQ(ini->LoadStandardMenuIndex(), -1);
    EXPECT_EQ(ReadAll(m_places.GlobalIniPath()), before);
    EXPECT_EQ(ini->LoadMenuConfigName(p01), QStringLiteral("Nur Zirkel und Lineal"));
    // P05 is the key the refused move would have taken, so it must not exist in memory either.
    EXPECT_EQ(ini->LoadMenuConfigName(QStringLiteral("P05")), QString());
}

TEST_F(MenuConfig, FailedWriteKeepsTheOldConfiguration)
{
    auto ini = Open();
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("alt"), Codes(41, 51), true));
    // The folder gives way to a plain file: no write can reach the per-user INI any more.
    ASSERT_TRUE(QDir(m_places.UserDataDir).removeRecursively());
    QFile blocker(m_places.UserDataDir);
    // Opening for writing creates a plain file under the folder's former name, so no path below it
    // can be opened or created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("neu"), QStringLiteral("047 "), true));
    EXPECT_FALSE(ini->KillMenuConfig(QStringLiteral("P41")));
    // Memory keeps what the file held: the old configuration is still what is read.
    EXPECT_EQ(ini->LoadMenuConfigName(QStringLiteral("P41")), QStringLiteral("alt"));
    // The old data spans two lines, P4101 and P4102, so this also shows that neither was dropped
    // from memory by the failed replacement or deletion.
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P41")), Codes(41, 51).trimmed());
}

TEST_F(MenuConfig, RefreshedGlobalIniHoldsThePresetsAgain)
{
    {
        // One preset is altered and another deleted, so the refresh has to both overwrite and
        // restore. The block closes this object before the file is edited from outside.
        auto ini = Open();
        ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P01"), QStringLiteral("geändert"), QStringLiteral("102 "), false));
        ASSERT_TRUE(ini->KillMenuConfig(QStringLiteral("P02")));
    }
    IniFile global(m_places.GlobalIniPath());
    global.WriteString(QStringLiteral("Lizenz"), QStringLiteral("Version"), QStringLiteral("3.7.0.0"));
    ASSERT_TRUE(global.UpdateFile());
    ResetSettings();
    auto ini = Open();
    EXPECT_EQ(ini->LoadMenuConfigName(QStringLiteral("P01")), QStringLiteral("Nur Zirkel und Lineal"));
    EXPECT_EQ(ini->LoadMenuConfigName(QStringLiteral("P02")), QStringLiteral("Nur affine Objekte"));
    const QString p01 = ini->LoadMenuConfigData(QStringLiteral("P01"));
    EXPECT_TRUE(p01.startsWith(QStringLiteral("041 042 047"))) << p01.toStdString();
    EXPECT_TRUE(p01.endsWith(QStringLiteral("034 035"))) << p01.toStdString();
    // 102 was the whole content of the altered P01, so its absence shows that the preset replaced
    // the data and was not added to it.
    EXPECT_FALSE(p01.contains(QStringLiteral("102")));
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P04")),
              QStringLiteral("221 222 223 224 225 226 227 228 034 035"));
}

TEST_F(MenuConfig, ListWithGapsAndEmptyNamesMapsEachEntryToItsKey)
{
    auto ini = Open();
    // Sets up each kind of entry: P02 is missing, P03 and P42 have empty names and must not be
    // listed, and P9 has a one-digit key that sorts before P10 by number although it would come
    // after it as text.
    ASSERT_TRUE(ini->KillMenuConfig(QStringLiteral("P02")));
    ASSERT_TRUE(ini->SaveMenuConfigName(QStringLiteral("P03"), QString(), false));
    ASSERT_TRUE(ini->SaveMenuConfigName(QStringLiteral("P10"), QStringLiteral("zehn"), false));
    ASSERT_TRUE(ini->SaveMenuConfigName(QStringLiteral("P43"), QStringLiteral("drei"), true));
    ASSERT_TRUE(ini->SaveMenuConfigName(QStringLiteral("P42"), QString(), true));
    ASSERT_TRUE(ini->SaveMenuConfigName(QStringLiteral("P9"), QStringLiteral("neun"), false));
    SetMenuCfgKey(QStringLiteral("P43"));
    std::vector<TMenuCfgEntry> list;
    int selected = -1;
    int globalCount = -1;
    ASSERT_TRUE(ini->LoadMenuConfigNames(list, selected, globalCount));
    const std::vector<TMenuCfgEntry> expected = {
        {QStringLiteral("Standard  ( Alle Befehle verfügbar )"), QString()},
        {QStringLiteral("Nur Zirkel und Lineal"), QStringLiteral("P01")},
        {QStringLiteral("Keine Kegelschnitte"), QStringLiteral("P04")},
        {QStringLiteral("neun"), QStringLiteral("P9")},
        {QStringLiteral("zehn"), QStringLiteral("P10")},
        {QStringLiteral("drei"), QStringLiteral("P43")},
    };
    EXPECT_EQ(list, expected);
    // The count includes the standard entry: that one plus P01, P04, P9 and P10 makes 5. It is
    // therefore also the index of the first private entry, here P43, which is the selected one.
    EXPECT_EQ(globalCount, 5);
    EXPECT_EQ(selected, 5);
    SetMenuCfgKey(QStringLiteral("P03"));   // listed nowhere: the standard entry
    ASSERT_TRUE(ini->LoadMenuConfigNames(list, selected, globalCount));
    EXPECT_EQ(selected, 0);
}

TEST_F(MenuConfig, StandardIndexIsStoredInTheStandardSection)
{
    auto ini = Open();
    // With nothing stored yet the index is 0, the standard entry.
    EXPECT_EQ(ini->LoadStandardMenuIndex(), 0);
    ASSERT_TRUE(ini->SaveStandardMenuIndex(4));
    EXPECT_EQ(ini->LoadStandardMenuIndex(), 4);
    EXPECT_EQ(IniFile(m_places.GlobalIniPath()).ReadInteger(QStringLiteral("STANDARD"), QStringLiteral("Profilnummer"), 0), 4);
}

// The hand-edited files of the reports: the global INI and the user's, whose "Path" names the
// program folder. P41 holds a hundred lines (or one line of a thousand codes), P42 one line.
class MenuConfigOverflow : public MenuConfig {
protected:
    // Prepares both files from a fixture folder and only then opens them, since the settings
    // object has to find the finished files.
    std::unique_ptr<TMyIniFile> OpenRepro(const char* folder)
    {
        const QString from = planora::test::FixturesDir() + QStringLiteral("/repro/") + QString::fromLatin1(folder);
        EXPECT_TRUE(QDir().mkpath(m_places.UserDataDir));
        EXPECT_TRUE(QFile::copy(from + QStringLiteral("/planora.ini"), m_places.GlobalIniPath()));
        IniFile user(from + QStringLiteral("/user/wqx_user.ini"));
        user.WriteString(QStringLiteral("Lizenz"), QStringLiteral("Path"), m_places.ProgramDir + QLatin1Char('/'));
        // The fixture is read under its own name and then given the test's path, so UpdateFile
        // writes the changed copy and leaves the fixture untouched.
        user.SetFileName(UserPath());
        EXPECT_TRUE(user.UpdateFile());
        // QFile::copy carries over the permissions of its source, so a read-only fixture would
        // otherwise give a global INI that refuses writes.
        QFile::setPermissions(m_places.GlobalIniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return Open();
    }
};

TEST_F(MenuConfigOverflow, MovingALongConfigurationLeavesTheOthersAlone)
{
    auto ini = OpenRepro("menu-config-line-overflow-shift");
    ASSERT_EQ(ini->LoadMenuConfigData(QStringLiteral("P07")), QStringLiteral("221 222"));
    const QString p41 = ini->LoadMenuConfigData(QStringLiteral("P41"));
    // A thousand codes need more lines than a configuration's line names can tell apart.
    EXPECT_FALSE(ini->ShiftToGlobalMenuList(QStringLiteral("P41")));
    const IniFile global(m_places.GlobalIniPath());
    EXPECT_EQ(global.ReadString(QStringLiteral("PROFILE"), QStringLiteral("P0701"), QString()), QStringLiteral("221 222"));
    // P0601 would be the first data line of key P06. Its absence shows that the refused move did
    // not leave a partial copy behind.
    EXPECT_FALSE(global.ValueExists(QStringLiteral("PROFILE"), QStringLiteral("P0601")));
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P07")), QStringLiteral("221 222"));
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P41")), p41);
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P42")), QStringLiteral("106"));
}

TEST_F(MenuConfigOverflow, ReplacingAConfigurationOfAHundredLinesKeepsTheNextOne)
{
    auto ini = OpenRepro("menu-config-line-overflow-kill");
    // The hundredth line "P4200" cannot be told from one of P42; reading stops before it.
    const QString p41 = ini->LoadMenuConfigData(QStringLiteral("P41"));
    EXPECT_EQ(p41.count(QStringLiteral("102 103")), 99) << p41.toStdString();
    EXPECT_FALSE(p41.contains(QStringLiteral("106")));
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("Kurz"), QStringLiteral("047 "), true));
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P41")), QStringLiteral("047"));
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P42")), QStringLiteral("106"));
    ASSERT_TRUE(ini->KillMenuConfig(QStringLiteral("P41")));
    // Read from disk: deleting P41 must not take the first line of its neighbour with it.
    EXPECT_EQ(IniFile(UserPath()).ReadString(QStringLiteral("PROFILE"), QStringLiteral("P4201"), QString()),
              QStringLiteral("106"));
}

TEST_F(MenuConfig, DataOfMoreThanNinetyNineLinesIsNeverWritten)
{
    auto ini = Open();
    const QString line = Codes(41, 50);   // ten codes fill one line
    QString fits;
    for (int i = 0; i < 99; ++i)
        fits += line;
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("voll"), fits, true));
    // 99 lines of ten codes at four characters each make 3960 characters, or 3959 without the last
    // blank. Comparing sizes shows that no line was lost at the upper limit.
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P41")).size(), fits.trimmed().size());
    // P42 is the neighbour whose line names a hundredth line of P41 would run into.
    ASSERT_TRUE(ini->ReplaceMenuConfig(QStringLiteral("P42"), QStringLiteral("zwei"), QStringLiteral("047 "), true));
    const QByteArray before = ReadAll(UserPath());
    EXPECT_FALSE(ini->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("zu lang"), fits + line, true));
    EXPECT_FALSE(ini->SaveMenuConfigData(QStringLiteral("P41"), fits + line, true));
    // Equal bytes mean that the name "zu lang" was not stored either; the replacement is refused
    // as a whole, before its first write.
    EXPECT_EQ(ReadAll(UserPath()), before);
    EXPECT_EQ(ini->LoadMenuConfigData(QStringLiteral("P42")), QStringLiteral("047"));
}

// Listing the configurations and finding a free key look at each entry of the file a bounded
// number of times, and compare each key with a bounded number of others (a search through all
// keys per key would compare them all, as would a look-up per key in the file): the entries
// visited and the keys compared per configuration stay put at ten times as many (sorting adds
// its logarithm).
TEST_F(MenuConfig, ListingAndFreeKeysAreLinearInTheConfigurations)
{
    // Both figures are divided by the number of configurations, so linear work gives about the
    // same values at either size.
    struct TWork {
        double entries;
        double keys;
    };
    const auto workPerConfig = [&](int n) {
        // Settings and both files are cleared first, so the second size does not start with
        // entries of the first. The short-lived Open that follows sets up the user folder again,
        // which the direct write below needs because QFile creates no folders.
        ResetSettings();
        QDir(m_places.UserDataDir).removeRecursively();
        QFile::remove(m_places.GlobalIniPath());
        { Open(); }
        QByteArray text = "[PROFILNAMEN]\n";
        for (int i = 0; i < n; ++i)
            text += "P" + QByteArray::number(FirstPrivateMenuCfgNum + i) + "=Konfiguration\n";
        text += "[PROFILE]\n";
        // Each configuration gets one data line, so the number of entries in the file grows in
        // step with n.
        for (int i = 0; i < n; ++i)
            text += "P" + QByteArray::number(FirstPrivateMenuCfgNum + i) + "01=102\n";
        QFile f(UserPath());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        auto ini = Open();
        // The tally is attached after Open, so loading the files is not counted. It is detached
        // before the function returns, because ini outlives this local and would otherwise keep a
        // pointer to it.
        TWorkTally work;
        ini->CountWorkIn(&work);
        std::vector<TMenuCfgEntry> list;
        int selected = 0;
        int globalCount = 0;
        EXPECT_TRUE(ini->LoadMenuConfigNames(list, selected, globalCount));
        // One standard entry, the four presets and the n private configurations.
        EXPECT_EQ(list.size(), std::size_t(1 + 4 + n));
        // The private keys have no gap, so the first free one follows the last: with 1000
        // configurations from P41 to P1040 it is P1041.
        EXPECT_EQ(ini->GetNewKeyStr(true), ProfileKeyFromNum(FirstPrivateMenuCfgNum + n));
        EXPECT_EQ(ini->GetNewKeyStr(false), QStringLiteral("P05"));
        ini->CountWorkIn(nullptr);
        return TWork{double(work.iniEntriesVisited) / n, double(work.menuKeysCompared) / n};
    };
    const TWork few = workPerConfig(1000);
    const TWork many = workPerConfig(10000);
    // Without these two checks a tally that counted nothing would pass, since 0 <= 1.5 * 0.
    EXPECT_GT(few.entries, 0);
    EXPECT_GT(few.keys, 0);
    EXPECT_LE(many.entries, 1.5 * few.entries)
        << few.entries << " entries visited per configuration at 1000, " << many.entries << " at 10000";
    // The factor leaves room for sorting: log2 of 10000 is about 13.3 and of 1000 about 10, a
    // ratio of 1.33. A search through all keys per key would bring the ratio to about 10.
    EXPECT_LE(many.keys, 1.5 * few.keys)
        << few.keys << " keys compared per configuration at 1000, " << many.keys << " at 10000";
}

} // namespace
} // namespace planora
