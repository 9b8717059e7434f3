// The main window's term dialogs: the commands that ask for their value first open them from the
// menu and the tool buttons, object clicks go into the waiting dialog, their results come back as
// window messages (the angle and radius commands go on collecting points, the inserted segment
// enters its command, the coordinate point is created), and the context commands that edit
// coordinates, a segment's length and a term object.
#include "MainWinTestEnv.h"

#include "dialogs/CoordDlg.h"
#include "dialogs/LengthDlg.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/ValueDlg.h"
#include "mainwin/HelpPages.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/Messages.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"
#include "support/TextHelpers.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace mainwintest {
namespace {

// Drives the main window's term dialogs as a user would: a command or context message opens a
// dialog, the test fills its fields and presses a button, then checks the mode, the hint and the
// drawing. The value, coordinate and term dialogs stay open while the test goes on, so they are
// filled after the command. The length dialog is modal, so its answer has to be queued before the
// command.
class TermDialogsTest : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        Start();
    }
    TTermDialogs& Dialogs() { return window->TermDialogs(); }
    TGeoObjListe& Drawing() { return *window->Drawing(); }
    // The button is looked up by its object name, so the name passed must be one that the dialog
    // has.
    static void Click(QWidget& dialog, const char* button)
    {
        dialog.findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    // A free point, named when a name is given (terms refer to it by name).
    TGPoint* Pt(double x, double y, const QString& name = QString())
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&Drawing(), x, y, true);
        if (!name.isEmpty())
            P->PatchName(name);
        // The drawing takes the point over; the returned pointer is only borrowed and must not be
        // deleted by a test.
        return static_cast<TGPoint*>(Drawing().InsertObject(std::move(P)));
    }
    TGXPoint* CoordPt(const QString& x, const QString& y)
    {
        return static_cast<TGXPoint*>(Drawing().InsertObject(NewGeoObj<TGXPoint>(&Drawing(), x, y, true)));
    }
    // Sends straight to the window's host handle and hands back the handler's result, so a test
    // can check the effects right after the call.
    MsgResult Send(unsigned msg, MsgParam wParam, MsgParam lParam)
    {
        return window->HostHandle()->send(msg, wParam, lParam);
    }
    // The modal length dialog gets its text and OK (or Cancel) once its loop runs.
    void AnswerLengthDialog(const QString& text, bool ok)
    {
        TKonstEingabeDlg& dlg = Dialogs().KonstEingabe();
        // Queued with a zero delay, so it runs only when an event loop does. It must be called
        // before the command, which does not return until the dialog is closed. The text is
        // captured by value because this method has long returned by then.
        QTimer::singleShot(0, &dlg, [&dlg, text, ok] {
            seenLengthText = dlg.Edit1->text();
            dlg.Edit1->setText(text);
            ok ? dlg.OkClick() : dlg.reject();
            // If OK did not accept the text, the dialog is still open; closing it here ends the
            // modal loop, so the test fails on its checks and does not hang.
            if (dlg.isVisible())
                dlg.reject();
        });
    }
    // What the field held before the answer replaced it, that is, the value the dialog offered.
    static inline QString seenLengthText;
};

TEST_F(TermDialogsTest, AngleLineAsksForTheAngleThenCollectsThreeOrTwoPoints)
{
    THauptfenster& w = *window;
    Pt(1, 1, QStringLiteral("A"));
    struct Case {
        const char16_t* text;
        int count;
        int hint;
    };
    // The kind of angle decides how many points follow. The plain 30° needs three points and shows
    // hint 28; the term with x(A) needs two and shows hint 44. A lies at (1, 1), so that term is
    // 1*10° = 10°, and A must exist before the term is entered.
    for (const Case& c : {Case{u"30°", 3, 28}, Case{u"x(A)*10°", 2, 44}}) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        ASSERT_TRUE(w.Menu().ActionOf(CMD_ANGLE_LINE)->isEnabled());
        w.RunMenuCommand(CMD_ANGLE_LINE);
        TWertEingabeDlg& dlg = Dialogs().WertEingabe();
        ASSERT_TRUE(dlg.isVisible());
        // The command is already the current mode while its dialog waits; until OK it expects a
        // number and not a point.
        EXPECT_EQ(w.Mode().Modus(), CMD_ANGLE_LINE);
        EXPECT_EQ(w.LastHintTextNum(), 27);
        EXPECT_TRUE(w.TermDialogWaiting());
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral(" Winkelgröße : "));
        EXPECT_EQ(dlg.Edit1->LineText(0), FloatToStrTrim(35.0, 1) + QChar(0x00B0));
        EXPECT_EQ(dlg.HelpContext, CMD_ANGLE_LINE);
        EXPECT_EQ(w.Mode().Start.ExpectedType, CG_NUMBER_VALUE);

        dlg.Edit1->SetPlainText(QString::fromUtf16(c.text));
        Click(dlg, "OkButton");
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_FALSE(w.TermDialogWaiting());
        // The executor keeps the term as text and not its value: the second case stays x(A)*10°
        // and does not become 10°.
        EXPECT_EQ(w.Executor().LastValueWStr, QString::fromUtf16(c.text).remove(QLatin1Char(' ')));
        EXPECT_EQ(w.Mode().Modus(), CMD_ANGLE_LINE);
        // After OK the start data point at the command's own row in the command table, and from
        // here on points are collected.
        EXPECT_EQ(w.Mode().Start.IL_Line, w.Mode().CommandTable().FindRow(CMD_ANGLE_LINE));
        EXPECT_EQ(w.Mode().Start.ExpectedCount, c.count);
        EXPECT_EQ(w.Mode().Start.ExpectedType, CG_POINT);
        EXPECT_EQ(w.LastHintTextNum(), c.hint);
        // Ends the half-finished command, so that the next case opens the dialog afresh.
        w.EscapePressed();
    }
}

TEST_F(TermDialogsTest, RayAtAnAngleAsksForItsAngleAsTheLineDoes)
{
    THauptfenster& w = *window;
    EXPECT_TRUE(Dialogs().StartCommand(CMD_ANGLE_RAY));
    EXPECT_EQ(w.Mode().Modus(), CMD_ANGLE_RAY);
    EXPECT_TRUE(Dialogs().WertEingabe().isVisible());
    EXPECT_EQ(Dialogs().WertEingabe().HelpContext, CMD_ANGLE_RAY);
    // A command without a value dialog is left to the menu.
    EXPECT_FALSE(Dialogs().StartCommand(CMD_SEGMENT));
    // Refusing the segment command leaves the waiting ray command as the current mode.
    EXPECT_EQ(w.Mode().Modus(), CMD_ANGLE_RAY);
}

// F1 in every dialog a command opens for its term shows a page that leads to the list of what a
// term may use.
TEST_F(TermDialogsTest, HelpOfEachTermDialogLeadsToTheTermFunctions)
{
    THauptfenster& w = *window;
    const std::vector<THelpTopic> topics = HelpTopics();
    const QString link = QStringLiteral("href=\"%1.html\"").arg(HelpTermFunctionsContext);
    for (int cmd : {CMD_ANGLE_RAY, CMD_INSERT_SEGMENT, CMD_COORD_POINT, CMD_RADIUS_CIRCLE, CMD_ANGLE_LINE,
                    CMD_TERM_OBJECT, CMD_FUNCTION_GRAPH}) {
        SCOPED_TRACE(cmd);
        ASSERT_TRUE(Dialogs().StartCommand(cmd));
        // The base class pointer lets the same checks run on value, coordinate and term dialogs
        // alike.
        TTermForm* dialog = Dialogs().ActiveTermWin();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->isVisible());
        // Counted before the key press, so that exactly one new call can be put down to F1.
        const std::size_t before = ui.Calls().size();
        // The event goes directly to the dialog, so the test does not depend on which window has
        // the focus.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(dialog, &f1);
        ASSERT_EQ(ui.Calls().size(), before + 1);
        const auto& call = ui.Calls().back();
        ASSERT_EQ(call.kind, ScriptedUiService::CallKind::Help);
        // The page is found by the context that the dialog really asked for, so a dialog with a
        // number that has no topic fails here.
        const auto topic = std::find_if(topics.begin(), topics.end(),
                                        [&](const THelpTopic& t) { return t.Context == call.helpContext; });
        ASSERT_NE(topic, topics.end()) << call.helpContext;
        EXPECT_TRUE(HelpTopicPage(*topic, topics).contains(link)) << call.helpContext;
        // Closes the dialog, so that the next command in the list starts with none waiting.
        w.EscapePressed();
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(TermDialogsTest, ObjectClickGoesIntoTheWaitingDialogAndEscClosesIt)
{
    THauptfenster& w = *window;
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    w.RunMenuCommand(CMD_RADIUS_CIRCLE);
    TWertEingabeDlg& dlg = Dialogs().WertEingabe();
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.Edit1->LineText(0), FloatToStrTrim(2.5, 2));
    EXPECT_EQ(w.LastHintTextNum(), 23);
    // The executor hands the clicked object over as the waiting dialog's input.
    dlg.Edit1->WriteActCursorPos(QPoint(0, 0));
    dlg.Edit1->Paste(QStringLiteral("y()"));
    dlg.Edit1->WriteActCursorPos(QPoint(2, 0));
    w.AddObjToTermDialog(*A);
    w.FocusTermDialog();
    EXPECT_TRUE(dlg.Edit1->LineText(0).startsWith(QStringLiteral("y(A)")));
    EXPECT_EQ(dlg.Edit1->ActCursorPos(), QPoint(3, 0));

    w.EscapePressed();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(w.TermDialogWaiting());
    // Mode 0 means that no command is running.
    EXPECT_EQ(w.Mode().Modus(), 0);
}

TEST_F(TermDialogsTest, RadiusCircleCollectsTheCentreAndCancelEndsTheCommand)
{
    THauptfenster& w = *window;
    w.RunMenuCommand(CMD_RADIUS_CIRCLE);
    TWertEingabeDlg& dlg = Dialogs().WertEingabe();
    dlg.Edit1->SetPlainText(QStringLiteral("2"));
    Click(dlg, "OkButton");
    // With the radius given, one point is left to collect, the centre.
    EXPECT_EQ(w.Mode().Start.ExpectedCount, 1);
    EXPECT_EQ(w.LastHintTextNum(), 24);
    EXPECT_EQ(w.Executor().LastValueWStr, QStringLiteral("2"));
    w.EscapePressed();

    w.RunMenuCommand(CMD_RADIUS_CIRCLE);
    // The same dialog object serves both runs, so the reference taken in the first is still good.
    // Cancel ends the command, switches its repetition off and leaves no trace of the first run's
    // text 2.
    Click(dlg, "CancelButton");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_FALSE(w.Mode().AutoRepeat());
    EXPECT_TRUE(w.Executor().LastValueWStr.isEmpty());
}

TEST_F(TermDialogsTest, InsertedSegmentEntersItsCommandWithTheLength)
{
    THauptfenster& w = *window;
    w.RunMenuCommand(CMD_INSERT_SEGMENT);
    TWertEingabeDlg& dlg = Dialogs().WertEingabe();
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(w.LastHintTextNum(), 25);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral(" Streckenlänge : "));
    dlg.Edit1->SetPlainText(QStringLiteral("4"));
    Click(dlg, "OkButton");
    EXPECT_FALSE(w.TermDialogWaiting());
    EXPECT_EQ(w.Mode().Modus(), CMD_INSERT_SEGMENT);
    // The row is read through the index in the start data, so the hint is compared with what the
    // table says and not with a fixed number.
    const TCmdRow& row = w.Mode().CommandTable().Row(w.Mode().Start.IL_Line);
    EXPECT_EQ(row.Cmd, CMD_INSERT_SEGMENT);
    EXPECT_EQ(w.Mode().Start.ExpectedCount, 3);
    EXPECT_EQ(w.Mode().Start.ExpectedType, CG_POINT);
    EXPECT_EQ(w.LastHintTextNum(), row.HintId);
    EXPECT_EQ(w.Executor().LastValueWStr, QStringLiteral("4"));
}

// The fields take terms: 2 * 1 in the second one gives Y = 2. Editing later works on the same
// point, so the count of objects grows by one over the whole test.
TEST_F(TermDialogsTest, CoordinatePointIsCreatedAndEditedThroughTheCoordinateDialog)
{
    THauptfenster& w = *window;
    const int before = Drawing().LastValidObjIndex;
    w.RunMenuCommand(CMD_COORD_POINT);
    TKoordEingabeDlg& dlg = Dialogs().KoordEingabe();
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(w.LastHintTextNum(), 38);
    EXPECT_EQ(dlg.HelpContext, CMD_COORD_POINT);
    dlg.Edit1->SetPlainText(QStringLiteral("1"));
    dlg.Edit2->SetPlainText(QStringLiteral("2 * 1"));
    Click(dlg, "OkButton");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(w.Mode().Modus(), 0);
    ASSERT_EQ(Drawing().LastValidObjIndex, before + 1);
    auto* P = dynamic_cast<TGXPoint*>(Drawing().Items(Drawing().LastValidObjIndex));
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->ShowsAlways());
    EXPECT_EQ(P->MyBrushStyle(), bsClear);
    EXPECT_DOUBLE_EQ(P->X, 1.0);
    EXPECT_DOUBLE_EQ(P->Y, 2.0);

    // The context command shows the point's terms and sets the edited ones.
    w.Mode().ActPopupObjNum = P->GeoNum();
    EXPECT_EQ(Send(MSG_OBJ_COMMAND, CMD_EDIT_COORDS, OC_START), 0);
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_COORDS);
    EXPECT_EQ(dlg.EditedObj(), P);
    EXPECT_EQ(TTermForm::GetWideTextFrom(*dlg.Edit1), QStringLiteral("1"));
    dlg.Edit2->SetPlainText(QStringLiteral("-3"));
    Click(dlg, "OkButton");
    EXPECT_EQ(w.Mode().Modus(), 0);
    // The first field was left as the dialog filled it, with the term 1, so X keeps its value
    // while Y becomes -3.
    EXPECT_DOUBLE_EQ(P->X, 1.0);
    EXPECT_DOUBLE_EQ(P->Y, -3.0);
    EXPECT_EQ(Drawing().LastValidObjIndex, before + 1);
}

TEST_F(TermDialogsTest, FixedSegmentAsksForItsLengthModally)
{
    THauptfenster& w = *window;
    // With no length set yet, the dialog offers 3. The answer 4,5 is read with a decimal comma and
    // becomes 4.5.
    w.Executor().FixLength = 0.0;
    AnswerLengthDialog(QStringLiteral("4,5"), true);
    w.RunMenuCommand(CMD_FIXED_SEGMENT);
    EXPECT_EQ(seenLengthText, QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(w.Executor().FixLength, 4.5);
    EXPECT_EQ(w.Mode().Modus(), CMD_FIXED_SEGMENT);
    EXPECT_EQ(w.LastHintTextNum(), 26);

    w.EscapePressed();
    // The second run offers the last length, 4.5. Cancel drops the typed 7, keeps 4.5 and ends the
    // command with no hint left.
    AnswerLengthDialog(QStringLiteral("7"), false);
    w.RunMenuCommand(CMD_FIXED_SEGMENT);
    EXPECT_EQ(seenLengthText, FloatToStr(4.5));
    EXPECT_DOUBLE_EQ(w.Executor().FixLength, 4.5);
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_EQ(w.LastHintTextNum(), 0);
}

TEST_F(TermDialogsTest, SegmentLengthIsEditedInTheLengthDialog)
{
    THauptfenster& w = *window;
    TGPoint* A = Pt(0, 0, QStringLiteral("A"));
    TGPoint* B = Pt(2, 0, QStringLiteral("B"));
    auto* S = static_cast<TGFixLine*>(Drawing().InsertObject(NewGeoObj<TGFixLine>(&Drawing(), A, B, 2.0, true)));
    S->AdjustFriendlyLinks();
    w.Mode().ActPopupObjNum = S->GeoNum();
    AnswerLengthDialog(QStringLiteral("3"), true);
    Send(MSG_OBJ_COMMAND, CMD_EDIT_SEGMENT_LENGTH, OC_START);
    EXPECT_EQ(seenLengthText, FloatToStr(2.0));
    EXPECT_DOUBLE_EQ(S->MyLength, 3.0);
    // Setting the length from 2 to 3 must also move the drawing along. The distance between the
    // ends is measured, so it does not matter which of the points gave way.
    EXPECT_NEAR(std::hypot(B->X - A->X, B->Y - A->Y), 3.0, 1e-9);
    EXPECT_EQ(w.Mode().Modus(), 0);
}

TEST_F(TermDialogsTest, TermObjectIsEditedInTheTermEditDialog)
{
    THauptfenster& w = *window;
    auto* T = static_cast<TGTermObj*>(
        Drawing().InsertObject(NewGeoObj<TGTermObj>(&Drawing(), QStringLiteral("2"), QString(), false, true)));
    w.Mode().ActPopupObjNum = T->GeoNum();
    // The call returns with the dialog still open, and the command stays the current mode until OK
    // puts the new term 7 in place of 2.
    Send(MSG_OBJ_COMMAND, CMD_EDIT_TERM, OC_START);
    TTermEditDlg& dlg = Dialogs().TermEdit();
    ASSERT_TRUE(dlg.isVisible());
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_TERM);
    EXPECT_TRUE(w.TermDialogWaiting());
    EXPECT_EQ(dlg.HelpContext, CMD_EDIT_TERM);
    // The command's own prompt is what stays in the status bar.
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  Geben Sie einen neuen Term ein oder editieren Sie den vorhandenen!"));
    EXPECT_EQ(dlg.EditTerm->LineText(0), QStringLiteral("2"));
    dlg.EditTerm->SetPlainText(QStringLiteral("7"));
    Click(dlg, "OkButton");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_DOUBLE_EQ(T->Value(), 7.0);
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_FALSE(w.TermDialogWaiting());
}

} // namespace
} // namespace mainwintest
