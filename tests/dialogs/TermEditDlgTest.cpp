// The term-edit dialog: it shows a term object's term and options, its OK applies them to the
// object, and hiding it recomputes the object's descendants and ends the command.
#include "TermFormTestHost.h"

#include "dialogs/TermEditDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace termformtest {
namespace {

// Runs the term-edit dialog against a test host that records resets, repaints and the active
// command. Open enters the edit command, names the object to edit and shows the dialog, which
// loads its fields from that object. The tests then change the fields and press OK or Cancel, and
// check the object, its descendant and the host's counters.
class TermEditDlgTest : public TermFormTest {
protected:
    void SetUp() override
    {
        TermFormTest::SetUp();
        dlg = std::make_unique<TTermEditDlg>(host, nullptr);
    }
    void TearDown() override
    {
        // The dialog was built on the host, so it goes before the base fixture is taken down.
        dlg.reset();
        TermFormTest::TearDown();
    }
    void Open(TGTermObj* T)
    {
        host.Enter(CMD_EDIT_TERM);
        // The object has to be set before show(), since showing is when the dialog takes over the
        // term and options.
        host.popupObj = T;
        dlg->show();
    }
    // The name is the button's Qt object name, not its caption.
    void Click(const char* button) { dlg->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

    std::unique_ptr<TTermEditDlg> dlg;
};

TEST_F(TermEditDlgTest, ShowTakesTheTermObjectsTermAndOptions)
{
    TGTermObj* T = Term(QStringLiteral("2*3"));
    T->WriteShowTerm(true);
    T->WriteDeciDigits(6);
    T->WriteComment(QStringLiteral("Hallo"));
    T->WriteOutFormat(tofPiMultiple);
    Open(T);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Termobjekt T1 editieren"));
    EXPECT_EQ(dlg->EditedObj(), T);
    EXPECT_EQ(dlg->EditTerm->LineText(0), QStringLiteral("2*3"));
    // The whole term starts selected, so typing replaces it.
    EXPECT_EQ(dlg->EditTerm->SelPlainText().join(QString()), QStringLiteral("2*3"));
    EXPECT_TRUE(dlg->CB_ShowTerm->isChecked());
    EXPECT_FALSE(dlg->CB_ShowName->isChecked());
    EXPECT_TRUE(dlg->CB_ShowComment->isChecked());
    EXPECT_TRUE(dlg->EditComment->isEnabled());
    EXPECT_EQ(dlg->EditComment->text(), QStringLiteral("Hallo"));
    EXPECT_EQ(dlg->SE_Decimals->value(), 6);
    EXPECT_EQ(dlg->SelectedFormat(), tofPiMultiple);
    // While the dialog is open the input collection picks term objects, and the interrupted
    // command's row is kept in Old_IL_Line.
    EXPECT_EQ(host.start.IL_Line, host.table.GetTermPickCmdRow());
    EXPECT_EQ(dlg->Old_IL_Line, host.table.FindRow(CMD_EDIT_TERM));
}

TEST_F(TermEditDlgTest, OkAppliesTermAndOptionsAndAnUncheckedCommentIsDropped)
{
    TGPoint* A = Pt(2, 1, QStringLiteral("A"));
    TGTermObj* T = Term(QStringLiteral("2"));
    // U refers to T by its automatic name T1, which makes it T's descendant.
    TGTermObj* U = Term(QStringLiteral("T1+1"));
    T->WriteComment(QStringLiteral("alt"));
    Open(T);
    dlg->EditTerm->SetPlainText(QStringLiteral("x(A) * 10"));
    dlg->CB_ShowName->setChecked(true);
    dlg->CB_ShowComment->click();   // off: the comment edit is disabled and its text not kept
    EXPECT_FALSE(dlg->EditComment->isEnabled());
    dlg->SE_Decimals->setValue(3);
    Click("OkButton");

    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(host.active, nullptr);
    EXPECT_TRUE(T->Parent.Contains(A));
    EXPECT_TRUE(T->ShowName());
    EXPECT_EQ(T->DeciDigits(), 3);
    EXPECT_TRUE(T->Comment().isEmpty());
    // A lies at x = 2, so T becomes 2 * 10 = 20 and U, as T1+1, becomes 21.
    EXPECT_DOUBLE_EQ(T->Value(), 20.0);
    // The descendant follows, the command ends and the drawing is repainted.
    EXPECT_DOUBLE_EQ(U->Value(), 21.0);
    EXPECT_EQ(host.resets, 1);
    EXPECT_GE(host.repaints, 1);
}

TEST_F(TermEditDlgTest, RefusedTermBeepsAndKeepsTheDialog)
{
    TGTermObj* T = Term(QStringLiteral("2"));
    Open(T);
    // A summand is missing after the plus, so OK reports the error and leaves the object's old
    // term in force.
    dlg->EditTerm->SetPlainText(QStringLiteral("2+"));
    ui.ExpectMessage(ModalResult::OK);
    Click("OkButton");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(ui.BeepCount(), 1);
    EXPECT_DOUBLE_EQ(T->Value(), 2.0);
    // Cancel only hides; the hide ends the command.
    Click("CancelButton");
    EXPECT_FALSE(dlg->isVisible());
    // Exactly one reset after both clicks: the refused OK did not end the command, only the hide
    // did.
    EXPECT_EQ(host.resets, 1);
    EXPECT_DOUBLE_EQ(T->Value(), 2.0);
}

} // namespace
} // namespace termformtest
