// The viewer-command picker and the tag chooser: what a command string checks, the limit of twelve,
// clearing, and the choice between replacing a tag and adding one.
#include "dialogs/HtmlExportCommands.h"
#include "dialogs/SelectXCmdForm.h"
#include "dialogs/TagSelectDlg.h"
#include "HtmlExportTestHost.h"
#include "files/HtmlPageTexts.h"
#include "files/ToolbarData.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>

namespace htmlexporttest {
namespace {

// Drives the viewer-command picker and the tag chooser through their own widgets, without a modal
// loop, and then checks how a confirmed pick reaches the drawing. The picker turns a command
// string into checked rows when it is built and turns the checked rows back into a string through
// GetCommands, so the tests change check states and read both sides. The last test swaps the
// picker for a callback and looks at the stored string, the changed mark and the warning.
std::vector<int> CheckedRows(const TSelectXCmdForm& form)
{
    std::vector<int> rows;
    for (int row = 0; row < form.CmdListBox->count(); ++row)
        if (form.CmdListBox->item(row)->checkState() == Qt::Checked)
            rows.push_back(row);
    return rows;
}

// Counts by the enabled flag alone, whatever the check state, because at the limit the picker
// disables the unchecked rows and leaves the checked ones usable.
int EnabledCount(const TSelectXCmdForm& form)
{
    int n = 0;
    for (int row = 0; row < form.CmdListBox->count(); ++row)
        n += (form.CmdListBox->item(row)->flags() & Qt::ItemIsEnabled) ? 1 : 0;
    return n;
}

TEST(SelectXCmdForm, CommandStringChecksItsKnownCommands)
{
    struct Case {
        const char* name;
        const char* cmdStr;
        std::vector<int> rows;
    };
    // The string is read as two-character codes in either letter case: "D779" checks row 30 (D7)
    // and row 0 (79), and GetCommands gives them back in row order and upper case as "79D7". The
    // code "7F" matches no row, so nothing is checked and the string comes back empty.
    for (const Case& c : {Case{"TwoCommands", "D779", {0, 30}}, Case{"LowerCase", "79d7", {0, 30}},
                          Case{"Unknown", "7F", {}}}) {
        SCOPED_TRACE(c.name);
        TSelectXCmdForm form(nullptr, QString::fromLatin1(c.cmdStr));
        EXPECT_EQ(form.windowTitle(), HtmlPageText(HT_PickerCaption));
        EXPECT_EQ(form.CmdListBox->count(), ToolbarDataCount);
        EXPECT_EQ(CheckedRows(form), c.rows);
        EXPECT_EQ(form.GetCommands(), c.rows.empty() ? QString() : QStringLiteral("79D7"));
    }
}

TEST(SelectXCmdForm, ThirteenCommandsCheckTwelveAndTheRestIsDisabledUntilOneIsUnchecked)
{
    // Rows 0 to 12 are set, one more than the picker takes: rows 0 to 11 end up checked and row 12
    // is left out.
    std::array<bool, ToolbarDataCount> rows{};
    for (int i = 0; i < 13; ++i)
        rows[size_t(i)] = true;
    TSelectXCmdForm form(nullptr, ViewerCommandString(rows));
    ASSERT_EQ(CheckedRows(form).size(), 12u);
    EXPECT_EQ(form.CmdListBox->item(12)->checkState(), Qt::Unchecked);
    EXPECT_EQ(EnabledCount(form), 12);
    // Unchecking row 3 leaves eleven, which opens every row again; checking row 40 makes twelve,
    // and that row must stay enabled so that it can be unchecked.
    form.CmdListBox->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(EnabledCount(form), ToolbarDataCount);
    form.CmdListBox->item(40)->setCheckState(Qt::Checked);
    EXPECT_EQ(EnabledCount(form), 12);
    EXPECT_TRUE(form.CmdListBox->item(40)->flags() & Qt::ItemIsEnabled);

    form.BtnDelSel->click();    // "Auswahl löschen"
    EXPECT_EQ(form.BtnDelSel->text(), QStringLiteral("Auswahl löschen"));
    EXPECT_TRUE(CheckedRows(form).empty());
    EXPECT_EQ(EnabledCount(form), ToolbarDataCount);
    EXPECT_EQ(form.GetCommands(), QString());
}

TEST(SelectXCmdForm, PickingRowsThirtyThenZeroGivesTableOrder)
{
    TSelectXCmdForm form(nullptr, QString());
    form.CmdListBox->item(30)->setCheckState(Qt::Checked);
    form.CmdListBox->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(form.GetCommands(), QStringLiteral("79D7"));
}

TEST(TagSelectDlg, ReplaceIsCheckedOnlyWithASelectedEntry)
{
    const QStringList files{"a.geo", "b.geo"};
    TTagSelectDlg preselected(nullptr, files, 1);
    EXPECT_TRUE(preselected.RadioButton1->isChecked());
    EXPECT_EQ(preselected.ChosenIndex(), 1);

    TTagSelectDlg none(nullptr, files, -1);
    EXPECT_TRUE(none.RadioButton2->isChecked());
    EXPECT_EQ(none.ChosenIndex(), -1);
    none.show();
    // The click goes to the viewport because visualItemRect gives viewport coordinates, and the
    // dialog is shown first so that the list is laid out. Choosing an entry must itself switch
    // from adding to replacing.
    QTest::mouseClick(none.ListBox1->viewport(), Qt::LeftButton, {},
                      none.ListBox1->visualItemRect(none.ListBox1->item(0)).center());
    EXPECT_TRUE(none.RadioButton1->isChecked());
    EXPECT_EQ(none.ChosenIndex(), 0);
}

TEST_F(HtmlExportTest, ViewerCommandsChoiceMarksChangesAndWarnsWhenMoreAreChosen)
{
    struct Case {
        const char* name;
        const char* before;
        const char* picked;
        bool confirmed;
        bool changed;
        bool warns;
    };
    for (const Case& c : {Case{"More", "79", "79D7", true, true, true}, Case{"Fewer", "79D7", "79", true, true, false},
                          Case{"Same", "79", "79", true, false, false},
                          Case{"Cancelled", "79", "79D7", false, false, false}}) {
        SCOPED_TRACE(c.name);
        list->CmdString = QString::fromLatin1(c.before);
        host.changed = false;
        ui.Reset();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        if (c.warns)
            ui.ExpectMessage(ModalResult::OK);
        // The callback plays the picker: it gets the current string by reference and returns
        // whether the user confirmed. In the "Cancelled" case it writes "79D7" and returns false,
        // so the list must still hold "79".
        RunViewerCommandsChoice(host, nullptr, [&](QString& s) {
            EXPECT_EQ(s, QString::fromLatin1(c.before));
            s = QString::fromLatin1(c.picked);
            return c.confirmed;
        });
        // A confirmed but equal string is no change, and the warning comes only when the choice
        // grows, as from "79" to "79D7".
        EXPECT_EQ(host.changed, c.changed);
        EXPECT_EQ(list->CmdString, QString::fromLatin1(c.changed ? c.picked : c.before));
        EXPECT_EQ(ui.Messages().size(), c.warns ? 1u : 0u);
    }
}

} // namespace
} // namespace htmlexporttest
