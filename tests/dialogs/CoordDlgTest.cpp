// The coordinate dialog: object clicks go into the field that last had the focus, OK checks x
// before y and hands both terms back for a new point (42) or an edited one (67).
#include "TermFormTestHost.h"

#include "dialogs/CoordDlg.h"
#include "dialogs/DialogTexts.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

namespace termformtest {
namespace {

class CoordDlgTest : public TermFormTest {
protected:
    void SetUp() override
    {
        TermFormTest::SetUp();
        dlg = std::make_unique<TKoordEingabeDlg>(host, nullptr);
    }
    void TearDown() override
    {
        dlg.reset();
        TermFormTest::TearDown();
    }
    void Open(int cmd, const QString& x, const QString& y)
    {
        host.Enter(cmd);
        dlg->SetTerms(x, y);
        dlg->show();
    }
    // The user tabs into a field.
    static void Enter(TTermEdit& field)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(&field, &in);
    }
    void ClickOk() { dlg->findChild<QPushButton*>(QStringLiteral("OkButton"))->click(); }

    std::unique_ptr<TKoordEingabeDlg> dlg;
};

TEST_F(CoordDlgTest, ClickGoesIntoTheFieldThatHadTheFocusLast)
{
    TGPoint* A = Pt(1, 2, QStringLiteral("A"));
    Open(CMD_COORD_POINT, QString(), QStringLiteral("2*"));
    EXPECT_EQ(dlg->ActEdit, dlg->Edit1);
    EXPECT_EQ(host.start.IL_Line, host.table.GetTermPickCmdRow());

    Enter(*dlg->Edit2);
    EXPECT_EQ(dlg->ActEdit, dlg->Edit2);
    // Entering selects the line with the cursor at its end; a click replaces the selection.
    EXPECT_EQ(dlg->Edit2->SelPlainText().join(QString()), QStringLiteral("2*"));
    dlg->Edit2->RevokeActSelection();
    dlg->AddObj2Term(*A);
    EXPECT_EQ(dlg->Edit2->LineText(0), QStringLiteral("2*A"));
    EXPECT_TRUE(dlg->Edit1->LineText(0).isEmpty());

    // Activating the dialog window again does not count as entering a field.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(dlg->Edit1, &back);
    EXPECT_EQ(dlg->ActEdit, dlg->Edit2);
}

TEST_F(CoordDlgTest, OkSendsBothTermsForANewOrAnEditedPoint)
{
    Pt(1, 2, QStringLiteral("A"));
    for (int cmd : {CMD_COORD_POINT, CMD_EDIT_COORDS}) {
        SCOPED_TRACE(cmd);
        host.window.Clear();
        Open(cmd, QStringLiteral("1 + x(A)"), QStringLiteral("-2"));
        ClickOk();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(host.active, nullptr);
        EXPECT_EQ(host.values[0], QStringLiteral("1+x(A)"));
        EXPECT_EQ(host.values[1], QStringLiteral("-2"));
        const RecordingHostWindow::Message expected =
            cmd == CMD_COORD_POINT ? RecordingHostWindow::Message{MSG_GEO_COMMAND, CMD_COORD_POINT, 0, false}
                                   : RecordingHostWindow::Message{MSG_OBJ_COMMAND, CMD_EDIT_COORDS, OC_RESULT_READY, false};
        EXPECT_EQ(Sent(), std::vector<RecordingHostWindow::Message>{expected});
    }
}

TEST_F(CoordDlgTest, RefusedXLeavesYUncheckedAndTheDialogOpen)
{
    Open(CMD_COORD_POINT, QStringLiteral(" "), QStringLiteral("3+"));
    ui.ExpectMessage(ModalResult::OK);
    ClickOk();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, DialogText(DT_EmptyTerm));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(Sent().empty());

    // Now x passes and y is refused.
    dlg->Edit1->SetPlainText(QStringLiteral("1"));
    ui.ExpectMessage(ModalResult::OK);
    ClickOk();
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CoordDlgTest, PastedLineBreaksStayInOneLine)
{
    Open(CMD_COORD_POINT, QString(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n+ 2"));
    QTest::keyClick(dlg->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(dlg->Edit1->LineCount(), 1);
    EXPECT_EQ(TTermForm::GetWideTextFrom(*dlg->Edit1), QStringLiteral("1+2"));
}

} // namespace
} // namespace termformtest
