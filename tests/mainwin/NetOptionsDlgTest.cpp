// The rights dialog, reached from the options dialog of the real main window offscreen.
#include "OptionsDlgTestEnv.h"

#include "dialogs/MyIniFile.h"
#include "platform/IniFile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

namespace mainwintest {
namespace {

using N = TNetOptionsDlg::Controls;

// The rights dialog can only be reached through the options dialog, so a test hands over a script
// that runs while both are open. Expected message boxes are queued before RunNetDialog, the
// widgets are checked inside the script, and the stored results (settings and INI files) are
// checked after it returns.
class NetOptionsDlg : public OptionsWinTest {
protected:
    // Options dialog -> "Netzwerk-Optionen..." -> script; the options dialog is left with Cancel
    // unless the script closed it.
    void RunNetDialog(std::function<void(TNetOptionsDlg&)> script)
    {
        // The script for the rights dialog is queued inside the script of the options dialog,
        // before the trigger, because the trigger opens it. The script is captured by value, so
        // each handler holds its own copy.
        Next<TOptionsDlg>([this, script](TOptionsDlg& dlg) {
            Next<TNetOptionsDlg>(script);
            // A failed assertion leaves just this lambda, not the test body, so the checks after
            // RunNetDialog still run and may fail as well.
            ASSERT_TRUE(dlg.Widgets().NetOptions->isEnabled());
            dlg.Widgets().NetOptions->trigger();
        });
        OpenOptions();
    }
    static void SelectGlobalKey(TNetOptionsDlg& dlg, const QString& key)
    {
        // Row 0 is the standard entry with the empty key, so the keys sit one row below their
        // index: P01 has index 0 and row 1. An unknown key gives -1 + 1 = 0, which would silently
        // select the standard entry; the assertion below catches that.
        const int row = key.isEmpty() ? 0 : int(dlg.GlobKeyList().indexOf(key)) + 1;
        ASSERT_TRUE(key.isEmpty() || row > 0) << key.toStdString();
        dlg.Widgets().GlobalList->setCurrentRow(row);
        // setCurrentRow does not emit itemClicked, so the signal is sent by hand to reach what the
        // dialog does on a click.
        Q_EMIT dlg.Widgets().GlobalList->itemClicked(dlg.Widgets().GlobalList->item(row));
    }
    // Unlike the global list, the private one has no standard entry in front, so row 0 is the
    // first private key. The row has to exist, since item() returns null past the end.
    static void SelectPrivateRow(TNetOptionsDlg& dlg, int row)
    {
        dlg.Widgets().PrivateList->setCurrentRow(row);
        Q_EMIT dlg.Widgets().PrivateList->itemClicked(dlg.Widgets().PrivateList->item(row));
    }
};

// Box 0 is the condition for boxes 1 and 2, and box 3 needs both of these. Losing its condition
// both clears and disables a box; getting it back enables the box but leaves it unchecked.
TEST_F(NetOptionsDlg, RightsDependOnEachOther)
{
    StartScripted();
    RunNetDialog([](TNetOptionsDlg& dlg) {
        auto& r = dlg.Widgets().Rights;
        struct Step {
            int click;                     // the check box clicked
            std::array<bool, 4> checked;   // afterwards
            std::array<bool, 4> enabled;
        };
        // All steps work on the same dialog, so each row starts where the one above ended. The
        // first click takes box 0 away, and with it the other three. In the last row box 1 goes
        // off: box 3 is cleared and disabled while box 2 keeps its mark.
        const Step steps[] = {
            {0, {false, false, false, false}, {true, false, false, false}},
            {0, {true, false, false, false}, {true, true, true, false}},
            {1, {true, true, false, false}, {true, true, true, false}},
            {2, {true, true, true, false}, {true, true, true, true}},
            {3, {true, true, true, true}, {true, true, true, true}},
            {1, {true, false, true, false}, {true, true, true, false}},
        };
        for (const Step& s : steps) {
            // click() does nothing on a disabled check box, so each step has to pick one that the
            // row above left enabled.
            r[s.click]->click();
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(r[i]->isChecked(), s.checked[i]) << "after " << s.click << ", box " << i;
                EXPECT_EQ(r[i]->isEnabled(), s.enabled[i]) << "after " << s.click << ", box " << i;
            }
        }
    });
    // Without "... speichern" the rights are as they were.
    EXPECT_TRUE(Settings().CanEditMenues);
}

// One click on box 0 is enough: the dependency clears the other three, and saving has to write all
// four and not just the one that was clicked.
TEST_F(NetOptionsDlg, WithdrawingTheRightToChangeAndSavingStoresAllFourAsFalse)
{
    StartScripted();
    ui.ExpectMessage(ModalResult::OK);
    RunNetDialog([](TNetOptionsDlg& dlg) {
        dlg.Widgets().Rights[0]->click();
        dlg.Widgets().SaveRights->click();
    });
    // value(0) gives an empty string when no message came, so a missing message fails the
    // comparison instead of reading past the end of the list.
    EXPECT_EQ(MessageTexts().value(0), QStringLiteral("Die Daten wurden erfolgreich in die\r\nInitialisierungsdatei geschrieben."));
    // Opened after the dialog has ended, so that it reads what was saved. The empty default below
    // makes a missing key differ from "0".
    const IniFile global(m_places.GlobalIniPath());
    for (const char* key : {"CanEditOptions", "CanSaveOptions", "CanChooseMenu", "CanEditMenues"})
        EXPECT_EQ(global.ReadString(QStringLiteral("NET"), QString::fromLatin1(key), QString()), QStringLiteral("0")) << key;
    EXPECT_FALSE(Settings().CanEditOptions);
}

// A list position and a key number are the same as long as no key is missing. Once P02 has moved
// away, P04 is at index 2 and row 3, but the stored number has to be 4.
TEST_F(NetOptionsDlg, StandardEntryIsStoredByKeyAfterKeysMoved)
{
    StartScripted();
    ui.ExpectMessage(ModalResult::OK);
    RunNetDialog([](TNetOptionsDlg& dlg) {
        const N& c = dlg.Widgets();
        // The standard entry cannot move, and it is the standard already.
        SelectGlobalKey(dlg, QString());
        EXPECT_FALSE(c.ToPrivate->isEnabled());
        EXPECT_FALSE(c.AsStandard->isEnabled());
        SelectGlobalKey(dlg, QStringLiteral("P02"));
        ASSERT_TRUE(c.ToPrivate->isEnabled());
        c.ToPrivate->click();
        // The moved entry gets a new key, the first private one, and the global list keeps its gap
        // at P02 instead of renumbering.
        EXPECT_EQ(dlg.PrivKeyList(), QStringList{QStringLiteral("P41")});
        EXPECT_EQ(dlg.GlobKeyList(), QStringList({QStringLiteral("P01"), QStringLiteral("P03"), QStringLiteral("P04")}));
        SelectGlobalKey(dlg, QStringLiteral("P04"));   // the third entry now
        ASSERT_TRUE(c.AsStandard->isEnabled());
        c.AsStandard->click();
        // The refill selects the standard by its key; entering it again is not offered.
        EXPECT_EQ(c.GlobalList->currentRow(), int(dlg.GlobKeyList().indexOf(QStringLiteral("P04"))) + 1);
        EXPECT_FALSE(c.AsStandard->isEnabled());
    });
    // The default -1 tells a missing entry from a wrong number.
    EXPECT_EQ(IniFile(m_places.GlobalIniPath()).ReadInteger(QStringLiteral("STANDARD"), QStringLiteral("Profilnummer"), -1), 4);
    // The name has to travel with the configuration, so it is looked up under the new key.
    EXPECT_EQ(window->IniFile()->LoadMenuConfigName(QStringLiteral("P41")), QStringLiteral("Nur affine Objekte"));
}

// One configuration goes the whole way: created as P41, moved to the global list as P05, moved
// back and deleted. Each move gives it the key of its new list, so the test selects it afresh
// after each one.
TEST_F(NetOptionsDlg, PrivateConfigurationsMoveCreateAndDelete)
{
    StartScripted();
    RunNetDialog([this](TNetOptionsDlg& dlg) {
        const N& c = dlg.Widgets();
        EXPECT_FALSE(c.Edit->isEnabled());
        // The New button opens the editor as a third dialog, so its script has to be queued before
        // the click.
        Next<TEditMenuConfigWin>([](TEditMenuConfigWin& ed) {
            EXPECT_EQ(ed.Key(), QStringLiteral("P41"));
            ed.Items()[5]->setChecked(true);   // 115
            ed.SaveButton()->click();
        });
        c.New->click();
        ASSERT_EQ(dlg.PrivKeyList(), QStringList{QStringLiteral("P41")});
        // The script changed no name, so the list shows the one the editor proposed, with the key
        // in it.
        EXPECT_EQ(c.PrivateList->item(0)->text(), QStringLiteral("Neue Menükonfiguration (P41)"));
        SelectPrivateRow(dlg, 0);
        EXPECT_TRUE(c.Edit->isEnabled());
        EXPECT_TRUE(c.Delete->isEnabled());
        // A click on a disabled button has no effect, so the test stops here rather than failing
        // later at the lists.
        ASSERT_TRUE(c.ToGlobal->isEnabled());
        c.ToGlobal->click();
        EXPECT_TRUE(dlg.PrivKeyList().isEmpty());
        // P01 to P04 are taken, so the moved configuration becomes P05 at the end of the list.
        EXPECT_EQ(dlg.GlobKeyList().last(), QStringLiteral("P05"));
        SelectGlobalKey(dlg, QStringLiteral("P05"));
        c.ToPrivate->click();
        SelectPrivateRow(dlg, 0);
        c.Delete->click();
        EXPECT_TRUE(dlg.PrivKeyList().isEmpty());
        EXPECT_EQ(c.PrivateList->count(), 0);
    });
    // An empty string shows that the data are gone from the file as well, not just from the list.
    EXPECT_EQ(window->IniFile()->LoadMenuConfigData(QStringLiteral("P41")), QString());
}

TEST_F(NetOptionsDlg, NewWithoutAUserIniSaysWhy)
{
    // The directory has to be cleared before the window starts, so that it comes up without a user
    // INI; the assertion on PrivatIF below confirms this condition.
    m_places.UserDataDir.clear();
    StartScripted();
    ASSERT_EQ(window->IniFile()->PrivatIF(), nullptr);
    ui.ExpectMessage(ModalResult::OK);
    RunNetDialog([](TNetOptionsDlg& dlg) {
        dlg.Widgets().New->click();
        // No editor script is queued here: the refusal has to come before an editor opens.
        EXPECT_EQ(dlg.Widgets().PrivateList->count(), 0);
    });
    EXPECT_TRUE(MessageTexts().value(0).startsWith(QStringLiteral("Ohne eine eigene Konfigurations-Datei")));
}

TEST_F(NetOptionsDlg, FullGlobalListRefusesTheMoveWithAReason)
{
    StartScripted();
    TMyIniFile& ini = *window->IniFile();
    // Four global configurations exist from the start, so filling begins at 5 and ends at the last
    // number allowed. The last argument tells a private entry (true, as for P41) from a global one
    // (false).
    for (int n = 5; n <= LastGlobalMenuCfgNum; ++n)
        ASSERT_TRUE(ini.ReplaceMenuConfig(ProfileKeyFromNum(n), QStringLiteral("g"), QStringLiteral("102 "), false));
    ASSERT_TRUE(ini.ReplaceMenuConfig(QStringLiteral("P41"), QStringLiteral("p"), QStringLiteral("103 "), true));
    ui.ExpectMessage(ModalResult::OK);
    RunNetDialog([](TNetOptionsDlg& dlg) {
        SelectPrivateRow(dlg, 0);
        dlg.Widgets().ToGlobal->click();
        // A refused move leaves both lists as they were: P41 is not lost, and no global entry is
        // replaced.
        EXPECT_EQ(dlg.PrivKeyList(), QStringList{QStringLiteral("P41")});
        EXPECT_EQ(dlg.GlobKeyList().size(), LastGlobalMenuCfgNum);
    });
    EXPECT_TRUE(MessageTexts().value(0).startsWith(QStringLiteral("Es gibt bereits 40 globale")));
}

TEST_F(NetOptionsDlg, NewPlacementReplacesTheUserIniOnSuccess)
{
    StartScripted();
    // Read before the dialog runs, since a successful change of place replaces the path.
    const QString oldPath = window->IniFile()->UserIniPath();
    // A value other than the standard one, so that finding it in the new file proves that the
    // current settings were written there.
    Settings().PointRadius = 8;
    // Two boxes come up in this order: one for the saved rights, then one for the new file. The
    // text check below therefore looks at index 1.
    ui.ExpectMessage(ModalResult::OK);
    ui.ExpectMessage(ModalResult::OK);
    RunNetDialog([](TNetOptionsDlg& dlg) {
        dlg.Widgets().Place->button(1)->click();
        dlg.Widgets().SaveRights->click();
    });
    const QString newPath = m_places.ProgramDir + QStringLiteral("/wqx_user.ini");
    EXPECT_EQ(window->IniFile()->UserIniPath(), newPath);
    EXPECT_NE(oldPath, newPath);
    EXPECT_EQ(IniFile(newPath).ReadInteger(QStringLiteral("USER"), QStringLiteral("Punktgröße"), 0), 8);
    EXPECT_EQ(MessageTexts().value(1),
              QStringLiteral("Die neue Konfigurations-Datei für die Benutzer-Optionen\r\nwurde erfolgreich erstellt."));
    EXPECT_TRUE(Settings().UserOptFileInExeDir);
}

} // namespace
} // namespace mainwintest
