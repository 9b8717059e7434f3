// The options dialog in the real main window offscreen: opened by command 20's menu item, its
// controls set through their widgets, the settings and the per-user INI checked afterwards.
#include "OptionsDlgTestEnv.h"

#include "dialogs/MyIniFile.h"
#include "model/GeoObjListe.h"
#include "platform/IniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>
#include <numbers>

namespace mainwintest {
namespace {

using C = TOptionsDlg::Controls;

// Clicks the button as a user would, so the handlers attached to it run. A failed assertion leaves
// this function but not its caller, so the settings check that follows fails too.
void Press(QButtonGroup* group, int id)
{
    ASSERT_NE(group->button(id), nullptr) << id;
    group->button(id)->click();
}

// The commands a configuration's data name.
std::set<int> CommandsOf(const QString& data)
{
    // A set makes the comparison independent of order and repeats. Leading zeros do not matter:
    // "102 042" gives 42 and 102.
    std::set<int> ids;
    ApplyMenuCfgData(data, [&](int cmd) { ids.insert(cmd); });
    return ids;
}

using OptionsDlg = OptionsWinTest;

// One row ties a widget to both places it has to reach. The setter works on the open dialog, the
// predicate looks at the settings afterwards, and the INI value is compared as text, so the number
// format is part of the check.
struct PageCase {
    const char* what;
    int page;
    std::function<void(const C&)> set;
    std::function<bool(const GlobalSettings&)> applied;
    const char16_t* iniKey;   // in "USER" after saving
    const char16_t* iniValue;
};

// Several values are chosen for what happens between widget and file. "8,6" is rounded to 9. "2,5"
// is typed with a comma and stored with a point. The angle is typed and stored in degrees but kept
// in radians. The unit keeps its blanks in memory but reads back as "mm". The standard curve
// status is 2 + 1 + 32768 = 32771. The recent files count has no field to test here, so its
// predicate is true and the INI text alone decides.
const PageCase pageCases[] = {
    {"start mode", 0, [](const C& c) { Press(c.StartMode, 1); }, [](const GlobalSettings& s) { return s.StartWindowMode == 1; }, u"StartFenster", u"1"},
    {"coordinate system", 0, [](const C& c) { Press(c.CoordSysType, 2); }, [](const GlobalSettings& s) { return s.CoordSysType == 2; }, u"Koordsystem_Typ", u"2"},
    {"point size", 1, [](const C& c) { c.PointRadius->setValue(7); }, [](const GlobalSettings& s) { return s.PointRadius == 7; }, u"Punktgröße", u"7"},
    {"frame measures", 1, [](const C& c) { c.FrameMeasures->click(); }, [](const GlobalSettings& s) { return s.FrameMeasures; }, u"MaßeUmrahmen", u"1"},
    {"base point shape", 1,
     [](const C& c) {
         // One menu serves the point style buttons, so the button is clicked before the entry is
         // chosen. The position in the menu is the style number: entry 5 gives style 5.
         c.PointStyle[0]->click();
         c.PointStyleMenu->actions().at(5)->trigger();
     },
     [](const GlobalSettings& s) { return s.DefBasePointStyle == 5; }, u"DefBasePointStyle", u"5"},
    {"line style", 1,
     [](const C& c) {
         // As with the point shapes, button first and entry second; entry 3 gives line style 3.
         c.NormalLineStyle->click();
         c.LineStyleMenu->actions().at(3)->trigger();
     },
     [](const GlobalSettings& s) { return s.DefNormalLineStyle == 3; }, u"DefNormalLineStyle", u"3"},
    {"length decimals", 2, [](const C& c) { c.LengthDecimals->setValue(5); }, [](const GlobalSettings& s) { return s.LengthDecimals == 5; }, u"LängenDezimalen", u"5"},
    {"length unit", 2, [](const C& c) { c.LengthUnit->setText(QStringLiteral(" mm ")); }, [](const GlobalSettings& s) { return s.DefLengthUnit == QStringLiteral(" mm "); }, u"Längeneinheit", u"mm"},
    {"riemann intervals", 2, [](const C& c) { c.MaxRiemannIntervals->setValue(1000); }, [](const GlobalSettings& s) { return s.MaxRiemannIntervals == 1000; }, u"MaxRiemannIntervalCount", u"1000"},
    {"catch distance", 3, [](const C& c) { c.CatchDistance->setText(QStringLiteral("8,6")); }, [](const GlobalSettings& s) { return s.CatchDistance == 9; }, u"Fangbereich", u"9"},
    {"zoom factor", 3, [](const C& c) { c.ZoomFactor->setText(QStringLiteral("2,5")); }, [](const GlobalSettings& s) { return s.ZoomFactor == 2.5; }, u"Zoomfaktor", u"2.5"},
    {"angle accuracy", 3, [](const C& c) { c.AngleEps->setText(QStringLiteral("0.25")); }, [](const GlobalSettings& s) { return std::abs(s.AngleEps - 0.25 * std::numbers::pi / 180) < 1e-15; }, u"Winkelgenauigkeit", u"0.25"},
    {"xml format", 3, [](const C& c) { Press(c.XmlFormat, 3); }, [](const GlobalSettings& s) { return s.XMLOutputFormat == 3; }, u"XMLOutputFormat", u"3"},
    {"fat cursors", 3, [](const C& c) { c.UseFatCursors->click(); }, [](const GlobalSettings& s) { return s.UseFatCursors; }, u"Use_Fat_Cursors", u"1"},
    {"recent files", 4, [](const C& c) { c.LRUCount->setText(QStringLiteral("6")); }, [](const GlobalSettings&) { return true; }, u"LRUCount", u"6"},
    {"font size", 5, [](const C& c) { c.FontSize->setValue(20); }, [](const GlobalSettings&) { return DefStartFont().pointSize() == 20; }, u"DefFontSize", u"20"},
    {"line equations", 5, [](const C& c) { Press(c.LineEquationType, 1); }, [](const GlobalSettings& s) { return s.LineEquationType == 1; }, u"GeradenGleichungsTyp", u"1"},
    {"hatched print", 6, [](const C& c) { c.HatchedFillPrn->click(); }, [](const GlobalSettings& s) { return s.HatchedFillPrn; }, u"HatchedFill_Prn", u"1"},
    {"clipboard scale", 6, [](const C& c) { c.ClipboardScaleX->setText(QStringLiteral("2")); }, [](const GlobalSettings& s) { return s.ClipboardScaleX == 2.0; }, u"SkalFaktorX_Clipboard", u"2"},
    {"export dpi", 6, [](const C& c) { c.ExportDpi->setCurrentIndex(3); }, [](const GlobalSettings& s) { return s.ExportBitmapDpi == 400; }, u"ExportBitmap_dpi", u"400"},
    {"trace moves", 7, [](const C& c) { c.AutoTrace[2]->click(); }, [](const GlobalSettings& s) { return !s.AutoTraceTranslations; }, u"AutoSpurenBeiVerschiebungen", u"0"},
    {"locus distance", 8, [](const C& c) { c.LocusPointDist->setText(QStringLiteral("12")); }, [](const GlobalSettings& s) { return s.LocusPointDist == 12.0; }, u"OL_Punktabstand", u"12"},
    {"standard curves", 8, [](const C& c) { c.LocLinesToStdCurves->click(); }, [](const GlobalSettings& s) { return s.DefLocLineStatus == 2 + 1 + 32768; }, u"DefLocLineStatus", u"32771"},
    {"envelope lines", 8, [](const C& c) { c.EnvShowLines->click(); }, [](const GlobalSettings& s) { return s.EnvShowLines; }, u"EnvShowLines", u"1"},
};

// All rows are set in one dialog and saved once, so a page that overwrites the values of another
// shows up as well. The checks run after the dialog has ended, row by row, and name the failing
// row.
TEST_F(OptionsDlg, EveryPageReachesTheSettingsAndTheUserIni)
{
    StartScripted();
    Next<TOptionsDlg>([](TOptionsDlg& dlg) {
        const C& c = dlg.Widgets();
        EXPECT_EQ(c.Pages->count(), 9);
        for (const PageCase& pc : pageCases) {
            c.Pages->setCurrentIndex(pc.page);
            // The help number follows the page shown: 1221 for page 0 up to 1229 for page 8.
            EXPECT_EQ(dlg.HelpContext(), 1221 + pc.page);
            pc.set(c);
        }
        // Apply is not clicked, so saving alone has to bring the widget values into the settings
        // as well as the file.
        c.SaveUser->trigger();
    });
    ui.ExpectMessage(ModalResult::OK);
    OpenOptions();
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Die aktuellen Einstellungen wurden erfolgreich gespeichert.")});
    const GlobalSettings& set = Settings();
    // Opened after saving, so that the values come from the file and not from the dialog.
    const IniFile user(UserIniPath());
    for (const PageCase& pc : pageCases) {
        EXPECT_TRUE(pc.applied(set)) << pc.what;
        EXPECT_EQ(user.ReadString(QStringLiteral("USER"), QString::fromUtf16(pc.iniKey), QString()),
                  QString::fromUtf16(pc.iniValue))
            << pc.what;
    }
    // The window and the drawing took theirs.
    EXPECT_TRUE(window->UseFatCursors());
    // Changing the settings is not enough for a drawing that is already open, because it holds its
    // own copies of these values.
    EXPECT_EQ(window->Drawing()->NewLocLineStatus(), 32771);
    EXPECT_EQ(window->Drawing()->StartFont.Size, 20);
    EXPECT_EQ(window->Drawing()->LengthUnit, QStringLiteral(" mm "));
}

// The edit field is given as a pointer to a member because the controls do not exist until the
// dialog opens; the script then looks it up in the open dialog.
struct EditCase {
    const char* what;
    QLineEdit* C::*edit;
    int page;
    const char16_t* text;
    bool accepted;
};

TEST_F(OptionsDlg, RangesAreCheckedBeforeAnythingIsApplied)
{
    // The limits themselves are accepted: an angle of 0.00001 passes and 0.000009 does not, a zoom
    // factor of 10 passes and 10,01 does not. Comma and point both serve as the decimal sign.
    const EditCase cases[] = {
        {"angle lower bound", &C::AngleEps, 3, u"0.00001", true},
        {"angle below", &C::AngleEps, 3, u"0.000009", false},
        {"zoom upper bound", &C::ZoomFactor, 3, u"10", true},
        {"zoom above", &C::ZoomFactor, 3, u"10,01", false},
        {"distance accuracy", &C::DistEps, 3, u"1E-13", false},
        {"not a number", &C::CatchDistance, 3, u"fünf", false},
        {"recent files", &C::LRUCount, 4, u"10", false},
        {"clipboard aspect", &C::ClipboardYXAspect, 6, u"0.1", true},
        {"locus distance", &C::LocusPointDist, 8, u"0,5", false},
    };
    StartScripted();
    for (const EditCase& ec : cases) {
        // The point radius is the witness. It is valid in each case, so whether it changes shows
        // if the whole input was applied or refused.
        const int radius = Settings().PointRadius;
        Next<TOptionsDlg>([&](TOptionsDlg& dlg) {
            const C& c = dlg.Widgets();
            // The cases have their fields on page 3 or later, so starting from page 0 makes the
            // jump to the faulty field visible.
            c.Pages->setCurrentIndex(0);
            // The new value has to differ from the one in force, or an accepted change could not
            // be seen: 9 becomes 8, anything else becomes 9.
            c.PointRadius->setValue(radius == 9 ? 8 : 9);   // an earlier page's change
            (c.*ec.edit)->setText(QString::fromUtf16(ec.text));
            c.Apply->click();
            // After a refusal the dialog stays open and its result is still the initial Rejected,
            // so the page can be checked in the same script.
            EXPECT_EQ(dlg.result(), ec.accepted ? QDialog::Accepted : QDialog::Rejected) << ec.what;
            if (!ec.accepted) {
                EXPECT_EQ(c.Pages->currentIndex(), ec.page) << ec.what;
            }
        });
        // The message is expected just for refused input; the count taken below makes sure that
        // exactly one is added.
        if (!ec.accepted)
            ui.ExpectMessage(ModalResult::OK);
        const std::size_t before = ui.Messages().size();
        OpenOptions();
        if (ec.accepted) {
            EXPECT_NE(Settings().PointRadius, radius) << ec.what;
        } else {
            EXPECT_EQ(Settings().PointRadius, radius) << ec.what;
            ASSERT_EQ(ui.Messages().size(), before + 1) << ec.what;
            EXPECT_EQ(ui.Messages().back().text, QStringLiteral("Ein Eingabefeld enthält falsche Daten.")) << ec.what;
        }
    }
    // The first case set this value. It is still in force at the end, so none of the later cases,
    // accepted or refused, has disturbed it.
    EXPECT_DOUBLE_EQ(Settings().AngleEps, 0.00001 * std::numbers::pi / 180);
}

// The fields show rounded text. If OK read each field back, 12.5 would turn into 13 without the
// user touching it, so an unedited field has to leave its setting alone.
TEST_F(OptionsDlg, OkWithoutEditsChangesNoOption)
{
    StartScripted();
    GlobalSettings& set = Settings();
    set.LocusPointDist = 12.5;      // shown with two digits: "13"
    set.DistEps = 1.2345e-9;        // "1,2E-9"
    set.AngleEps = 0.123456789012345 * std::numbers::pi / 180;
    set.ZoomFactor = 1.23456789012345;
    // This has to be a copy: set refers to the live settings, and comparing these with themselves
    // would prove nothing.
    const GlobalSettings before = set;
    Next<TOptionsDlg>([](TOptionsDlg& dlg) {
        EXPECT_EQ(dlg.Widgets().LocusPointDist->text(), QStringLiteral("13"));
        dlg.Widgets().Apply->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    });
    OpenOptions();
    // Compared exactly on purpose, since even a change in the last digit would mean that a value
    // went through its text.
    EXPECT_EQ(set.LocusPointDist, before.LocusPointDist);
    EXPECT_EQ(set.DistEps, before.DistEps);
    EXPECT_EQ(set.AngleEps, before.AngleEps);
    EXPECT_EQ(set.ZoomFactor, before.ZoomFactor);
    EXPECT_EQ(set.ClipboardScaleX, before.ClipboardScaleX);
    EXPECT_EQ(set.DefLocLineStatus, before.DefLocLineStatus);
}

TEST_F(OptionsDlg, FontSizeScreenResolutionAndTheStandardCurveBitAfterARestart)
{
    StartScripted();
    // 72 is above the largest size the spin box takes, so the box shows 60. Saving then makes 60
    // the size in force.
    DefStartFont().setPointSize(72);
    // Pixels per centimetre times 2.54 gives dots per inch: 37.8 gives 96.01, rounded to 96.
    const int screenDpi = int(std::lround(Settings().ScreenPixPerCmX * 2.54));
    Next<TOptionsDlg>([&](TOptionsDlg& dlg) {
        const C& c = dlg.Widgets();
        EXPECT_EQ(c.FontSize->value(), 60);
        EXPECT_EQ(c.ExportDpi->itemText(0), QString::number(screenDpi) + QStringLiteral(" [Screen]"));
        // Entry 0 stands for the screen, but what is stored is its actual number and not the
        // index.
        c.ExportDpi->setCurrentIndex(0);
        c.LocLinesToStdCurves->click();
        c.SaveUser->trigger();
    });
    ui.ExpectMessage(ModalResult::OK);
    OpenOptions();
    EXPECT_EQ(DefStartFont().pointSize(), 60);
    EXPECT_EQ(Settings().ExportBitmapDpi, screenDpi);

    // Ends the first window with an OnTerminate that does nothing, so that the test can go on and
    // start a second one.
    window->OnTerminate = [] {};
    window.reset();
    // Without this reset the values would still be in memory, and the second start would not prove
    // that they came from the file.
    ResetSettings();
    StartScripted();
    // The standard curve bit is 32768, and a status at or above it has the bit set.
    EXPECT_GE(Settings().DefLocLineStatus, 32768);
    Next<TOptionsDlg>([](TOptionsDlg& dlg) {
        EXPECT_TRUE(dlg.Widgets().LocLinesToStdCurves->isChecked());
        // The stored resolution has to be recognised as that of the screen again, which brings
        // back entry 0.
        EXPECT_EQ(dlg.Widgets().ExportDpi->currentIndex(), 0);
    });
    OpenOptions();
}

TEST_F(OptionsDlg, CompassAndStraightedgeDisablesExactlyItsCommandsAndStandardGivesThemBack)
{
    StartScripted();
    // The state before the choice is the basis for both comparisons: what the preset may leave
    // enabled, and what has to return afterwards.
    const std::set<int> items = EnabledItems();
    const std::set<int> buttons = EnabledButtonCommands();
    const std::set<int> cfg = CommandsOf(window->IniFile()->LoadMenuConfigData(QStringLiteral("P01")));
    ASSERT_FALSE(cfg.empty());
    // Each call goes through a complete dialog: find the row of the key, select it, apply. The key
    // is captured by value.
    auto choose = [&](const QString& key) {
        Next<TOptionsDlg>([key](TOptionsDlg& dlg) {
            const int row = RowOfKey(dlg, key);
            ASSERT_GE(row, 0);
            dlg.Widgets().MenuCfgList->setCurrentRow(row);
            dlg.Widgets().Apply->click();
        });
        OpenOptions();
    };
    choose(QStringLiteral("P01"));
    EXPECT_EQ(MenuCfgKey(), QStringLiteral("P01"));
    // A configuration lists what it takes away, so the expected set is what was enabled before
    // without the commands listed. Comparing whole sets also catches a command disabled by
    // mistake.
    std::set<int> expectedItems;
    for (int id : items)
        if (!cfg.count(id))
            expectedItems.insert(id);
    std::set<int> expectedButtons;
    for (int id : buttons)
        if (!cfg.count(id))
            expectedButtons.insert(id);
    EXPECT_EQ(EnabledItems(), expectedItems);
    EXPECT_EQ(EnabledButtonCommands(), expectedButtons);
    // Without this check a preset naming no command of the window would pass the comparison above.
    EXPECT_NE(EnabledItems(), items);   // the preset names commands the window has

    // The empty key chooses the standard entry, which has to enable everything again that P01 had
    // disabled.
    choose(QString());
    EXPECT_EQ(MenuCfgKey(), QString());
    EXPECT_EQ(EnabledItems(), items);
    EXPECT_EQ(EnabledButtonCommands(), buttons);
}

TEST_F(OptionsDlg, ActiveConfigurationIsAppliedAtStartAndBadDataAreReported)
{
    {
        StartScripted();
        // 99999999999 does not fit into a 32-bit int, while its neighbours are valid commands.
        // This shows whether the parts around the bad number are used.
        ASSERT_TRUE(window->IniFile()->ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("kaputt"),
                                                         QStringLiteral("102 99999999999 103"), true));
        SetMenuCfgKey(QStringLiteral("P41"));
        // The key is saved with the user options, so the next start finds this configuration as
        // the active one.
        ASSERT_TRUE(window->IniFile()->SaveOptions(QStringLiteral("USER")));
        window->OnTerminate = [] {};
        window.reset();
    }
    ResetSettings();
    // The report comes while the window starts, so the answer has to be queued before
    // StartScripted.
    ui.ExpectMessage(ModalResult::OK);
    StartScripted();
    EXPECT_EQ(MessageTexts().last(), QStringLiteral("Formatfehler in den Daten der Menü-Konfiguration!"));
    // Refused whole: nothing of it is applied, not even what stands before the bad number.
    EXPECT_TRUE(window->Menu().ActionOf(102)->isEnabled());
    EXPECT_TRUE(window->Menu().ActionOf(103)->isEnabled());
}

// The right is a pointer to a member so that one loop can switch it in the settings and compare
// the dialog with it.
struct RightCase {
    const char* what;
    bool GlobalSettings::*right;
    std::function<bool(const C&)> shows;   // what the right opens, checked with and without it
};

TEST_F(OptionsDlg, EachRightEnablesWhatItAllows)
{
    const RightCase cases[] = {
        {"save options", &GlobalSettings::CanSaveOptions,
         [](const C& c) { return c.SaveUser->isEnabled() && c.LoadUser->isEnabled(); }},
        {"global ini", &GlobalSettings::GlobalIniWritable,
         [](const C& c) { return c.NetOptions->isEnabled() && c.SaveAsStandard->isEnabled(); }},
        {"choose menu", &GlobalSettings::CanChooseMenu,
         [](const C& c) { return !c.MenuCfgPanel->isHidden() && c.MenuCfgList->isEnabled(); }},
        {"edit menus", &GlobalSettings::CanEditMenues, [](const C& c) { return c.NewCfg->isEnabled(); }},
    };
    StartScripted();
    for (const RightCase& rc : cases) {
        // Both values are tried, so a widget that is enabled or disabled whatever the right says
        // fails one of the two rounds. A new dialog is opened for each value. The round with true
        // comes last, which leaves the right granted for the following cases.
        for (bool on : {false, true}) {
            Settings().*rc.right = on;
            Next<TOptionsDlg>([&](TOptionsDlg& dlg) { EXPECT_EQ(rc.shows(dlg.Widgets()), on) << rc.what; });
            OpenOptions();
        }
    }
    // The menu item itself needs the right to change options or the administrator.
    Settings().CanEditOptions = false;
    Settings().GlobalIniWritable = false;
    // The menu is brought up to date by this call, so it has to follow each change of the rights.
    window->EnableAllCommands();
    EXPECT_FALSE(window->Menu().ActionOf(20)->isEnabled());
    // One of the two rights is enough: options may still not be changed, but the writable global
    // INI alone enables the item.
    Settings().GlobalIniWritable = true;
    window->EnableAllCommands();
    EXPECT_TRUE(window->Menu().ActionOf(20)->isEnabled());
}

TEST_F(OptionsDlg, WithoutTheMenuChoiceTheConfigurationStays)
{
    StartScripted();
    SetMenuCfgKey(QStringLiteral("P02"));
    Settings().CanChooseMenu = false;
    Next<TOptionsDlg>([](TOptionsDlg& dlg) {
        EXPECT_TRUE(dlg.Widgets().MenuCfgPanel->isHidden());
        // Row 0 is the standard entry, so taking the list into account on Apply would clear the
        // key P02.
        dlg.Widgets().MenuCfgList->setCurrentRow(0);   // not reachable by the user; ignored
        dlg.Widgets().Apply->click();
    });
    OpenOptions();
    EXPECT_EQ(MenuCfgKey(), QStringLiteral("P02"));
}

// Global configurations can be neither edited nor deleted here. Private ones can be edited, but
// just the highest key can be deleted, so the private numbers stay without gaps.
TEST_F(OptionsDlg, OnlyTheLastPrivateConfigurationCanBeDeleted)
{
    StartScripted();
    TMyIniFile& ini = *window->IniFile();
    ASSERT_TRUE(ini.ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("a"), QStringLiteral("102 "), true));
    ASSERT_TRUE(ini.ReplaceMenuConfig(QStringLiteral("P42"), QStringLiteral("b"), QStringLiteral("103 "), true));
    Next<TOptionsDlg>([&](TOptionsDlg& dlg) {
        const C& c = dlg.Widgets();
        struct Row {
            QString key;
            bool edit;
            bool del;
        };
        // P41 comes before P42 here, so the delete button has to be switched on and then off again
        // as the selection moves; the last row is the standard entry.
        for (const Row& r : {Row{QStringLiteral("P01"), false, false}, Row{QStringLiteral("P41"), true, false},
                             Row{QStringLiteral("P42"), true, true}, Row{QString(), false, false}}) {
            c.MenuCfgList->setCurrentRow(RowOfKey(dlg, r.key));
            EXPECT_EQ(c.EditCfg->isEnabled(), r.edit) << r.key.toStdString();
            EXPECT_EQ(c.DeleteCfg->isEnabled(), r.del) << r.key.toStdString();
        }
        c.MenuCfgList->setCurrentRow(RowOfKey(dlg, QStringLiteral("P42")));
        c.DeleteCfg->click();
        // RowOfKey gives -1 for a key that is not in the list.
        EXPECT_EQ(RowOfKey(dlg, QStringLiteral("P42")), -1);
        EXPECT_EQ(c.MenuCfgList->currentRow(), 0);
    });
    OpenOptions();
    // The deletion reaches the INI at once and is not tied to Apply, which this script never
    // clicks. P41 has to be left untouched.
    EXPECT_EQ(ini.LoadMenuConfigName(QStringLiteral("P42")), QString());
    EXPECT_EQ(ini.LoadMenuConfigName(QStringLiteral("P41")), QStringLiteral("a"));
}

TEST_F(OptionsDlg, ReloadingTheStandardSettingsChangesTheVariablesAtOnce)
{
    StartScripted();
    Settings().PointRadius = 9;
    Next<TOptionsDlg>([](TOptionsDlg& dlg) {
        EXPECT_EQ(dlg.Widgets().PointRadius->value(), 9);
        dlg.Widgets().LoadStandard->trigger();
        // The field changes from 9 to 4 while the dialog is still open, so it has been refilled
        // from the reset settings.
        EXPECT_EQ(dlg.Widgets().PointRadius->value(), 4);
    });
    ui.ExpectMessage(ModalResult::OK);
    OpenOptions();
    // Apply was not clicked, so the reset has to last even when the dialog is left without it.
    EXPECT_EQ(Settings().PointRadius, 4);
    EXPECT_EQ(MessageTexts().last(),
              QStringLiteral("Die Einstellungen für die Objektdarstellung wurden auf ihre Standardwerte zurückgesetzt."));
}

TEST_F(OptionsDlg, LocusCurveChoiceMovesTheStyleAndKeepsWhatWasTyped)
{
    StartScripted();
    Settings().DefLocLineStyle = 1;
    Next<TOptionsDlg>([](TOptionsDlg& dlg) {
        const C& c = dlg.Widgets();
        // Typed but not applied yet. The next click changes other widgets, and this text has to
        // survive that.
        c.ZoomFactor->setText(QStringLiteral("3"));
        ASSERT_TRUE(c.LocLinesAsCurves->isChecked());
        c.LocLinesAsCurves->click();   // point series, thick
        EXPECT_EQ(c.ZoomFactor->text(), QStringLiteral("3"));
        c.Apply->click();
    });
    OpenOptions();
    // Switching from a curve to a series of points turns line style 1 into 3.
    EXPECT_EQ(Settings().DefLocLineStyle, 3);
    EXPECT_EQ(Settings().ZoomFactor, 3.0);
    // Bit 2 of the status stands for the curve: with it cleared, 2 + 1 leaves 1.
    EXPECT_EQ(Settings().DefLocLineStatus & 2, 0);   // not shown as a curve
}

// Three numbers keep the sources apart: 6 is in force, 2 is in the widget without being applied,
// and 0 is the default for a missing entry. The file has to hold 6.
TEST_F(OptionsDlg, AdministratorSavesTheSettingsInForceAsStandard)
{
    StartScripted();
    Settings().PointRadius = 6;
    Next<TOptionsDlg>([](TOptionsDlg& dlg) {
        dlg.Widgets().PointRadius->setValue(2);   // not applied: the settings in force are stored
        dlg.Widgets().SaveAsStandard->trigger();
    });
    // The confirmation comes first and is answered with Yes; the second box follows after saving.
    ui.ExpectMessage(ModalResult::Yes);
    ui.ExpectMessage(ModalResult::OK);
    OpenOptions();
    EXPECT_EQ(ui.Messages().front().type, MsgDlgType::Confirmation);
    EXPECT_EQ(IniFile(m_places.GlobalIniPath()).ReadInteger(QStringLiteral("STANDARD"), QStringLiteral("Punktgröße"), 0), 6);
    EXPECT_EQ(Settings().PointRadius, 6);
}

// --- the configuration editor ---

using EditMenuConfig = OptionsWinTest;

TEST_F(EditMenuConfig, NewConfigurationIsProposedSavedListedAndApplied)
{
    StartScripted();
    Next<TOptionsDlg>([&](TOptionsDlg& dlg) {
        Next<TEditMenuConfigWin>([](TEditMenuConfigWin& ed) {
            // The proposed name already contains the key the new configuration will get.
            EXPECT_EQ(ed.NameEdit()->text(), QStringLiteral("Neue Menükonfiguration (P41)"));
            ASSERT_EQ(ed.Items().size(), 61u);
            ed.NameEdit()->clear();
            // A refused save leaves the editor open with the result Rejected, so the same script
            // can enter a name and try again.
            ed.SaveButton()->click();   // refused: no name
            EXPECT_EQ(ed.result(), QDialog::Rejected);
            ed.NameEdit()->setText(QStringLiteral("Ohne Laden"));
            ed.Items()[0]->setChecked(true);   // 102 "Zeichnung laden"
            ed.Items()[11]->setChecked(true);  // 042
            ed.SaveButton()->click();
        });
        dlg.Widgets().NewCfg->click();
        // Back in the options dialog, the new entry has to be in the list and selected, so that
        // Apply can take it without another choice.
        const int row = RowOfKey(dlg, QStringLiteral("P41"));
        ASSERT_GE(row, 0);
        EXPECT_EQ(dlg.Widgets().MenuCfgList->item(row)->text(), QStringLiteral("Ohne Laden"));
        EXPECT_EQ(dlg.Widgets().MenuCfgList->currentRow(), row);
        dlg.Widgets().Apply->click();
    });
    ui.ExpectMessage(ModalResult::OK);
    OpenOptions();
    EXPECT_EQ(MessageTexts().first(),
              QStringLiteral("Sie haben der neuen Menükonfiguration noch keinen eindeutigen Namen gegeben."));
    // The data are numbers of three digits separated by blanks, in the order of the check boxes:
    // item 0 gives 102, item 11 gives 042.
    EXPECT_EQ(window->IniFile()->LoadMenuConfigData(QStringLiteral("P41")), QStringLiteral("102 042"));
    EXPECT_EQ(MenuCfgKey(), QStringLiteral("P41"));
    // The checked commands are those taken away. 103 was not checked and shows that the others
    // stay.
    EXPECT_FALSE(window->Menu().ActionOf(102)->isEnabled());
    EXPECT_FALSE(window->Menu().ActionOf(42)->isEnabled());
    EXPECT_TRUE(window->Menu().ActionOf(103)->isEnabled());

    // Editing shows the stored choice.
    Next<TOptionsDlg>([&](TOptionsDlg& dlg) {
        Next<TEditMenuConfigWin>([](TEditMenuConfigWin& ed) {
            EXPECT_EQ(ed.NameEdit()->text(), QStringLiteral("Ohne Laden"));
            // Checks all boxes and not just the two chosen, so a wrongly set one is found too.
            for (std::size_t i = 0; i < ed.Items().size(); ++i)
                EXPECT_EQ(ed.Items()[i]->isChecked(), i == 0 || i == 11) << i;
        });
        dlg.Widgets().MenuCfgList->setCurrentRow(RowOfKey(dlg, QStringLiteral("P41")));
        dlg.Widgets().EditCfg->click();
        // Queued after the first editor has closed, because each script serves one opening.
        Next<TEditMenuConfigWin>([](TEditMenuConfigWin& ed) {
            // The help button is found by its label, as the test uses no accessor for it. If the
            // label changed, nothing would be clicked and the count of help calls below would
            // fail.
            for (QPushButton* b : ed.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Hilfe"))
                    b->click();
        });
        dlg.Widgets().EditCfg->click();
        EXPECT_EQ(dlg.Widgets().Pages->currentIndex(), 4);
    });
    OpenOptions();
    const auto help = ui.CallsOf(ScriptedUiService::CallKind::Help);
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help.front().helpContext, 1231);
}

// --- the expert options ---

using ExpertOpt = OptionsWinTest;

TEST_F(ExpertOpt, TakeIsPossibleOnlyAfterAChange)
{
    StartScripted();
    // Both values are fixed before the dialog opens, so that the clicks below are certain to be
    // changes.
    window->Drawing()->DragStrategy = 0;
    Settings().RecursionAllowed = true;
    Next<TOptionsDlg>([&](TOptionsDlg& dlg) {
        Next<TExpertOptWin>([](TExpertOptWin& ex) {
            EXPECT_FALSE(ex.TakeButton()->isEnabled());
            ex.Recursion()->click();
            EXPECT_TRUE(ex.TakeButton()->isEnabled());
            // The second click restores the initial state, and the button goes off again. It
            // depends on a comparison with the initial values, not on whether something was
            // clicked.
            ex.Recursion()->click();
            EXPECT_FALSE(ex.TakeButton()->isEnabled());
            // Both options are changed before taking them, so the checks at the end cover one that
            // belongs to the drawing and one that belongs to the settings.
            ex.Strategy()->button(1)->click();
            ex.Recursion()->click();
            ASSERT_TRUE(ex.TakeButton()->isEnabled());
            ex.TakeButton()->click();
            EXPECT_EQ(ex.result(), QDialog::Accepted);
        });
        dlg.Widgets().ExpertOptions->click();
    });
    // The warning comes before the window opens and has to be answered with Yes, or the script for
    // the expert window would not run.
    ui.ExpectMessage(ModalResult::Yes);   // the warning
    ui.ExpectMessage(ModalResult::OK);    // the new strategy
    OpenOptions();
    EXPECT_EQ(window->Drawing()->DragStrategy, 1);
    EXPECT_FALSE(Settings().RecursionAllowed);
    EXPECT_TRUE(MessageTexts().last().contains(QStringLiteral("\"Stetige Aktualisierung\"")));
}

TEST_F(ExpertOpt, NoAfterTheWarningOpensNothing)
{
    StartScripted();
    // No script for the expert window is queued, since No has to stop before it opens.
    Next<TOptionsDlg>([](TOptionsDlg& dlg) { dlg.Widgets().ExpertOptions->click(); });
    ui.ExpectMessage(ModalResult::No);
    OpenOptions();
    EXPECT_EQ(ui.Messages().front().type, MsgDlgType::Warning);
}

} // namespace
} // namespace mainwintest
