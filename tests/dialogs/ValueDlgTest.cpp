// The value dialog: its show sets the links and the pick row, OK leaves the term in
// LastValueWStr and hands the command back by the main window's mode, Cancel ends the command.
#include "TermFormTestHost.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/ValueDlg.h"

#include <QPushButton>

namespace termformtest {
namespace {

// Each test enters a command on a simulated host, shows the value dialog for it and presses a
// button. It then reads what the dialog left behind: the active dialog, the pick row, the text in
// values[0], the hints and the messages recorded by the window. Open enters the command before
// show, because the dialog keeps the row it finds then and replaces it with the pick row. OK
// either sends one message or goes on with picking points, depending on the command.
class ValueDlgTest : public ValueDlgFixture {
protected:
    void Open(int cmd, const QString& text)
    {
        host.Enter(cmd);
        dlg->Prepare(DialogText(DT_RadiusTitle), text, cmd);
        dlg->show();
    }
    // The argument is the button's object name, not its caption.
    void Click(const char* button) { dlg->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
};

TEST_F(ValueDlgTest, ShowTakesOverThePickingAndSelectsTheText)
{
    Open(CMD_RADIUS_CIRCLE, QStringLiteral("2,5"));
    EXPECT_EQ(host.active, dlg.get());
    // The saved row is the command's own, while IL_Line already stands on the pick row, so the
    // save must come before the switch.
    EXPECT_EQ(dlg->Old_IL_Line, host.table.FindRow(CMD_RADIUS_CIRCLE));
    EXPECT_EQ(host.start.IL_Line, host.table.GetTermPickCmdRow());
    EXPECT_EQ(dlg->Edit1->SelPlainText().join(QString()), QStringLiteral("2,5"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral(" Kreisradius : "));
    EXPECT_EQ(dlg->HelpContext, CMD_RADIUS_CIRCLE);
    EXPECT_EQ(dlg->Edit1->DefaultFont().Size, 12);
    EXPECT_EQ(dlg->Edit1->DefaultFont().Name, list->StartFont.Name);
}

TEST_F(ValueDlgTest, OkHandsTheTermToTheCommandOfTheMode)
{
    Pt(1, 2, QStringLiteral("A"));
    struct Expected {
        unsigned msg;
        MsgParam wParam;
        MsgParam lParam;
    };
    struct Case {
        int cmd;
        const char16_t* text;
        Expected sent;
    };
    // The creating commands are answered with MSG_GEO_COMMAND, the CMD_EDIT ones with
    // MSG_OBJ_COMMAND and OC_RESULT_READY. For CMD_TERM_OBJECT the lParam is 0 with the constant 2
    // and 1 with x(A) + 1, which needs point A from above.
    const Case cases[] = {
        {CMD_INSERT_SEGMENT, u"3", {MSG_GEO_COMMAND, CMD_INSERT_SEGMENT, 0}},
        {CMD_TERM_OBJECT, u"2", {MSG_GEO_COMMAND, CMD_TERM_OBJECT, 0}},
        {CMD_TERM_OBJECT, u"x(A) + 1", {MSG_GEO_COMMAND, CMD_TERM_OBJECT, 1}},
        {CMD_FUNCTION_GRAPH, u"x*x", {MSG_GEO_COMMAND, CMD_FUNCTION_GRAPH, 0}},
        {CMD_EDIT_RADIUS, u"4", {MSG_OBJ_COMMAND, CMD_EDIT_RADIUS, OC_RESULT_READY}},
        {CMD_EDIT_FUNCTION, u"x", {MSG_OBJ_COMMAND, CMD_EDIT_FUNCTION, OC_RESULT_READY}},
        {CMD_EDIT_X_COORD, u"1", {MSG_OBJ_COMMAND, CMD_EDIT_X_COORD, OC_RESULT_READY}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString() + " in " + std::to_string(c.cmd));
        host.window.Clear();
        Open(c.cmd, text);
        Click("OkButton");
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(host.active, nullptr);
        // The term is stored without blanks: "x(A) + 1" arrives as "x(A)+1".
        EXPECT_EQ(host.values[0], QString(text).remove(QLatin1Char(' ')));
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0], (RecordingHostWindow::Message{c.sent.msg, c.sent.wParam, c.sent.lParam, false}));
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ValueDlgTest, AngleCommandsGoOnWithThreeOrTwoPoints)
{
    Pt(1, 2, QStringLiteral("A"));
    struct Case {
        int cmd;
        const char16_t* text;
        int count;
        int hint;
    };
    // The positive constant 30° goes on with three points; -30° and the term that depends on A go
    // on with two.
    const Case cases[] = {
        {CMD_ANGLE_LINE, u"30°", 3, 28},  {CMD_ANGLE_RAY, u"30°", 3, 28}, {CMD_ANGLE_LINE, u"-30°", 2, 44},
        {CMD_ANGLE_LINE, u"x(A)*10°", 2, 44}, {CMD_RADIUS_CIRCLE, u"2.5", 1, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cmd) + " " + QString::fromUtf16(c.text).toStdString());
        host.hints.clear();
        Open(c.cmd, QString::fromUtf16(c.text));
        Click("OkButton");
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(host.start.IL_Line, host.table.FindRow(c.cmd));
        EXPECT_EQ(host.start.ExpectedCount, c.count);
        EXPECT_EQ(host.start.ExpectedType, CG_POINT);
        EXPECT_EQ(host.hints, std::vector<int>{c.hint});
        EXPECT_EQ(host.values[0], QString::fromUtf16(c.text));
    }
    // The messages are not cleared between the cases, so this one check covers every run of the
    // loop.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ValueDlgTest, RefusedTermKeepsTheDialogOpen)
{
    Open(CMD_INSERT_SEGMENT, QStringLiteral("3+"));
    // The answer is set up before the click, because the message comes up while the click is
    // handled.
    ui.ExpectMessage(ModalResult::OK);
    Click("OkButton");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(host.active, dlg.get());
    EXPECT_TRUE(host.values[0].isEmpty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ValueDlgTest, CancelEndsTheCommand)
{
    // The old value makes the later check for an empty text show that it was really removed.
    host.values[0] = QStringLiteral("old");
    Open(CMD_RADIUS_CIRCLE, QStringLiteral("2"));
    Click("CancelButton");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(host.active, nullptr);
    EXPECT_FALSE(host.autoRepeat);
    EXPECT_TRUE(host.values[0].isEmpty());
    EXPECT_EQ(host.resets, 1);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
} // namespace termformtest
