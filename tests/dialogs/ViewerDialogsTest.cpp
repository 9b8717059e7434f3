// The viewer's builds of the term, range and name dialogs on a drawing without a main window:
// the value dialog's presets and captions by mode, the close query of each dialog (an angle
// constant read in degrees without a question, a term with a Greek name compiled from its plain
// text), the coordinate and term-edit dialogs filled from their objects, and windows kept on the
// screen or the work area.
#include "TermFormTestHost.h"

#include <algorithm>

#include "dialogs/CoordDlg.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/NumEdit.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/RangeEditWin.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/TextWin.h"
#include "figures/GAngle.h"
#include "model/GComment.h"
#include "model/GName.h"
#include "model/GNumber.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"
#include "support/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace termformtest {
namespace {

// Builds each dialog with its viewer set-up, directly on a drawing and without a main window, and
// checks what it shows, when it lets itself be closed and where it stands. The usual path is to
// create the dialog for a mode or an object, Show it, change an edit field and Press a button or
// close the window. The outcome is then read from FValidResult, the dialog's result and the
// messages collected by ui. A message that a step will raise has to be announced with
// ExpectMessage before that step.
class ViewerDialogs : public TermFormTest {
protected:
    static void Show(QDialog& dlg)
    {
        dlg.show();
        // Handles the events that showing has queued, so that the tests read the dialog in its
        // shown state.
        QApplication::processEvents();
    }
    static void Press(QDialog& dlg, const char* button)
    {
        auto* b = dlg.findChild<QPushButton*>(QString::fromLatin1(button));
        // A failed ASSERT leaves only this helper, not the calling test; it keeps the click below
        // from going through a null pointer.
        ASSERT_NE(b, nullptr);
        b->click();
    }
};

TEST_F(ViewerDialogs, TheValueDialogTakesItsTextAndCaptionFromTheMode)
{
    // The circle and the line carry their own terms, 3*2 and 60°, which the two edit modes below
    // must show.
    TGPoint* M = Pt(0, 0, QStringLiteral("M"));
    auto* k = static_cast<TGXCircle*>(
        list->InsertObject(NewGeoObj<TGXCircle>(list.get(), M, QStringLiteral("3*2"), true)));
    TGPoint* P = Pt(1, 0, QStringLiteral("P"));
    auto* g = static_cast<TGXLine*>(
        list->InsertObject(NewGeoObj<TGXLine>(list.get(), M, P, QStringLiteral("60°"), true)));
    // Without an edited object the preset depends on the mode: 2 for a radius, 45° for an angle,
    // otherwise an empty text. With one, its term appears as written, so the radius reads 3*2 and
    // not 6.
    struct Case {
        int mode;
        TGeoObj* edited;
        const char* text;
        const char* caption;
    } cases[] = {
        {CMD_RADIUS_CIRCLE, nullptr, "2", " Kreisradius : "},
        {CMD_ANGLE_LINE, nullptr, "45°", " Winkelgröße : "},
        {CMD_FUNCTION_GRAPH, nullptr, "", " Funktions-Term f(x) = "},
        {CMD_TERM_OBJECT, nullptr, "", " Term : "},
        {CMD_EDIT_RADIUS, k, "3*2", " Kreisradius : "},
        {CMD_EDIT_ANGLE, g, "60°", " Winkelgröße : "},
        {CMD_COORD_POINT, nullptr, "", "Wert-Eingabe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto dlg = TWertEingabeDlg::CreateWithData(nullptr, nullptr, c.edited, list.get(), QPoint(20, 20), c.mode);
        Show(*dlg);
        EXPECT_EQ(dlg->Edit1->LineText(0), QString::fromUtf8(c.text));
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(host.active, nullptr);   // no main window takes clicks for it
    }
}

TEST_F(ViewerDialogs, TheCloseQueryDecidesAndReadsAnglesInDegrees)
{
    // The name α is given before the dialog opens, since the term entered as a Symbol run further
    // down refers to it.
    Term(QStringLiteral("5"))->PatchName(QStringLiteral("α"));
    auto dlg = TWertEingabeDlg::CreateWithData(nullptr, nullptr, nullptr, list.get(), QPoint(20, 20), CMD_ANGLE_LINE);
    Show(*dlg);
    // A constant angle without the degree sign passes without a question: the viewer means degrees.
    dlg->Edit1->SetPlainText(QStringLiteral("30"));
    EXPECT_TRUE(dlg->ConstantIn(*dlg->Edit1));
    Press(*dlg, "OkButton");
    EXPECT_TRUE(dlg->FValidResult);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_TRUE(ui.Messages().empty());

    // A Greek name clicked in as a Symbol run compiles from the plain text.
    Show(*dlg);
    // The letter a in the Symbol font stands for α, so the term has to be compiled as 2 * α, which
    // is the object named above.
    dlg->Edit1->WriteHTMLTextAsString(QStringLiteral("2 * <font face=\"Symbol\">a</font>"));
    Press(*dlg, "OkButton");
    EXPECT_TRUE(dlg->FValidResult);
    EXPECT_TRUE(ui.Messages().empty());

    // Blanks only: refused, the dialog stays; Cancel closes without a result.
    Show(*dlg);
    dlg->Edit1->SetPlainText(QStringLiteral("   "));
    // Only this third entry may raise a message; the two accepted ones before it left the list
    // empty.
    ui.ExpectMessage(ModalResult::OK);
    Press(*dlg, "OkButton");
    // The same dialog object has been accepted twice by now, so a refused entry must also take
    // back the true left by the last OK.
    EXPECT_FALSE(dlg->FValidResult);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(MessageTexts().value(0), DialogText(DT_EmptyTerm));
    Press(*dlg, "CancelButton");
    EXPECT_FALSE(dlg->isVisible());
    // The result was Accepted after the earlier rounds, so Cancel has to overwrite it.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(dlg->FValidResult);
}

TEST_F(ViewerDialogs, TheWindowsCloseButtonAsksTheCloseQuery)
{
    // Closing by the window's button counts like OK: 30 is accepted and blanks are refused. With
    // the focus on Cancel the same blanks let the window close, with no message and no valid
    // result.
    const struct Case {
        const char* text;
        bool cancelFocused;
        bool closes;
        bool valid;
    } cases[] = {
        {"30", false, true, true},
        {"   ", false, false, false},
        {"   ", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto dlg = TWertEingabeDlg::CreateWithData(nullptr, nullptr, nullptr, list.get(), QPoint(20, 20),
                                                   CMD_ANGLE_LINE);
        Show(*dlg);
        // A widget has the focus only in the active window, so the dialog is activated before the
        // focus goes to Cancel.
        dlg->activateWindow();
        QApplication::processEvents();
        dlg->Edit1->SetPlainText(QString::fromUtf8(c.text));
        if (c.cancelFocused) {
            auto* cancel = dlg->findChild<QPushButton*>(QStringLiteral("CancelButton"));
            cancel->setFocus();
            ASSERT_TRUE(cancel->hasFocus());
        }
        if (!c.closes)
            ui.ExpectMessage(ModalResult::OK);
        // The messages of earlier cases stay in the list, so the check compares the growth: none
        // when the dialog closes, one when it refuses.
        const auto shown = ui.Messages().size();
        // close() returns false when the close event was ignored, which is how a refusal shows
        // here.
        EXPECT_EQ(dlg->close(), c.closes);
        EXPECT_EQ(dlg->isVisible(), !c.closes);
        EXPECT_EQ(dlg->FValidResult, c.valid);
        EXPECT_EQ(ui.Messages().size(), shown + (c.closes ? 0u : 1u));
        // While the dialog stays open nothing has been decided, so the result is compared only
        // after a real close.
        if (c.closes) {
            EXPECT_EQ(dlg->result(), c.valid ? QDialog::Accepted : QDialog::Rejected);
        }
    }
}

TEST_F(ViewerDialogs, TheCoordinateAndTermDialogsShowTheirObjectAndRefuseACircle)
{
    auto X = std::make_unique<TGXPoint>();
    // The x coordinate is entered as a sum, so the field is checked against the source of the term
    // and not against its value 3.
    X->Init(list.get(), QStringLiteral("1+2"), QStringLiteral("3"), true);
    TGeoObj* point = list->InsertObject(std::move(X));
    auto coords = TKoordEingabeDlg::CreateWithData(nullptr, nullptr, point, list.get(), QPoint(20, 20), CMD_EDIT_COORDS);
    Show(*coords);
    auto* xp = static_cast<TGXPoint*>(point);
    EXPECT_EQ(coords->Edit1->LineText(0), xp->XTerm().Source());
    EXPECT_EQ(coords->Edit2->LineText(0), xp->YTerm().Source());
    EXPECT_EQ(coords->Edit2->LineText(0), QStringLiteral("3"));
    Press(*coords, "OkButton");
    EXPECT_TRUE(coords->FValidResult);

    TGTermObj* T = Term(QStringLiteral("2"));
    // The term is hidden before the dialog is created, so the check box starts switched off and
    // one click turns it on.
    T->WriteShowTerm(false);
    T->WriteComment(QStringLiteral("Notiz"));
    auto edit = TTermEditDlg::CreateWithData(nullptr, nullptr, T, list.get(), QPoint(20, 20), CMD_EDIT_TERM);
    Show(*edit);
    EXPECT_FALSE(edit->RG_Format->isVisible());
    EXPECT_EQ(edit->EditTerm->LineText(0), QStringLiteral("2"));
    // The name and the comment are options of a shown term only.
    EXPECT_FALSE(edit->CB_ShowName->isEnabled());
    EXPECT_FALSE(edit->CB_ShowComment->isEnabled());
    EXPECT_FALSE(edit->EditComment->isEnabled());
    // Enabling follows the check box at once, without waiting for OK.
    edit->CB_ShowTerm->click();
    EXPECT_TRUE(edit->CB_ShowName->isEnabled());
    EXPECT_TRUE(edit->EditComment->isEnabled());

    // Its own name makes a circle: refused with the cursor on the name, nothing changes.
    edit->EditTerm->SetPlainText(T->Name() + QStringLiteral("+1"));
    ui.ExpectMessage(ModalResult::OK);
    Press(*edit, "OkButton");
    EXPECT_FALSE(edit->FValidResult);
    EXPECT_EQ(MessageTexts().value(0), DialogText(DT_CircularLink));
    EXPECT_EQ(ui.BeepCount(), 1);
    // The object keeps its old source, so a refused entry must not leave a half-made change
    // behind.
    EXPECT_EQ(T->Term().Source(), QStringLiteral("2"));

    // The refusal left the dialog open, so the second try goes through the same instance.
    edit->EditTerm->SetPlainText(QStringLiteral("7"));
    Press(*edit, "OkButton");
    EXPECT_TRUE(edit->FValidResult);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(T->Term().Source(), QStringLiteral("7"));
    // OK also carries over the check box clicked above, while the comment, which was not edited,
    // stays as it was.
    EXPECT_TRUE(T->ShowTerm());
    EXPECT_EQ(T->Comment(), QStringLiteral("Notiz"));
}

TEST_F(ViewerDialogs, WindowsStayOnTheScreenAndTheNameDialogOnTheWorkArea)
{
    const QRect screen = ScreenRectAt(QPoint(0, 0), false);
    // The spot lies outside on two sides, 500 pixels past the right edge and 80 above the top, so
    // both directions must be corrected. With a right edge at 1279 it asks for x = 1779, and the
    // frame still has to end at 1279.
    auto dlg = TWertEingabeDlg::CreateWithData(nullptr, nullptr, nullptr, list.get(),
                                               QPoint(screen.right() + 500, screen.top() - 80), CMD_TERM_OBJECT);
    Show(*dlg);
    const QRect frame = dlg->frameGeometry();
    EXPECT_EQ(frame.right(), screen.right());
    EXPECT_EQ(frame.top(), screen.top());

    auto* number = static_cast<TGNumberObj*>(
        list->InsertObject(NewGeoObj<TGNumberObj>(list.get(), 250, 0.0, 1.0, 5.0, true)));
    QWidget control;
    // The control sits close to the bottom right corner, so a window placed beside it without
    // correction would run off the screen.
    control.setGeometry(screen.right() - 20, screen.bottom() - 20, 10, 10);
    auto range = TRangeEditWin::CreateWithData(&control, number);
    EXPECT_EQ(range->EZO(), number);
    Show(*range);
    // Only the limits are checked, because the exact place beside the control is left open here.
    EXPECT_LE(range->frameGeometry().right(), screen.right());
    EXPECT_LE(range->frameGeometry().bottom(), screen.bottom());
    // A point is not a number object: the window is still created, but its EZO stays null.
    EXPECT_EQ(TRangeEditWin::CreateWithData(&control, Pt(1, 1))->EZO(), nullptr);

    const QRect work = ScreenRectAt(QPoint(0, 0), true);
    TObjNameDlg name(nullptr, TObjNameDlg::TBuild::Viewer);
    name.SetActObj(Pt(2, 2, QStringLiteral("Q")));
    name.DisableAttributes();
    // The spot is 300 pixels left of and above the work area, so centring fails and the dialog
    // goes 5 pixels inside its top left corner.
    name.SetPosCenteredTo(QPoint(work.left() - 300, work.top() - 300));
    EXPECT_EQ(name.pos(), work.topLeft() + QPoint(5, 5));
    name.SetPosCenteredTo(work.center());
    // In the middle there is room, so the position is the centre less half the size, rounded down:
    // a width of 301 moves it 150 pixels to the left.
    EXPECT_EQ(name.pos(), work.center() - QPoint(name.width() / 2, name.height() / 2));
    EXPECT_FALSE(name.SB_Fett->isVisible());
    EXPECT_FALSE(name.SB_Fett->isEnabled());
}

TEST_F(ViewerDialogs, TheNameDialogShowsTheCleanedLabelText)
{
    // Blanks are dropped inside and between tags, and so are tag pairs without content. In the
    // third case the font pair becomes empty only when the sub pair inside it has gone, so one
    // pass over innermost pairs would not do. A pair that still holds text keeps its attributes.
    struct Case {
        const char *label, *cleaned;
    } cases[] = {
        {"A 1", "A1"},
        {"<b>A </b><i></i>1", "<b>A</b>1"},
        {"<font face=\"Arial\" size=\"12\"><sub></sub></font>P", "P"},
        {"<font face=\"Symbol\">a</font> b", "<font face=\"Symbol\">a</font>b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanedLabelText(QString::fromUtf8(c.label)), QString::fromUtf8(c.cleaned)) << c.label;

    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    // The label exists as an object of its own only once the name is shown this way; HasNameObj
    // then hands it out.
    A->WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(A->HasNameObj(label));
    // The label reads A7 while the point is named A, so the field shows whether the text came from
    // the label.
    static_cast<TGTextObj*>(label)->GetDataFrom(QStringLiteral("<b>A </b>7"), TGName::NameRenderSize());
    TObjNameDlg dlg(nullptr, TObjNameDlg::TBuild::Viewer);
    dlg.SetActObj(A);
    dlg.FormShow();
    EXPECT_EQ(dlg.FormatEdit1->LineText(), QStringLiteral("A7"));
    // The cursor before the last character, nothing selected.
    EXPECT_EQ(dlg.FormatEdit1->textCursor().position(), 1);
    EXPECT_FALSE(dlg.FormatEdit1->textCursor().hasSelection());
    EXPECT_EQ(dlg.FormatEdit1->size(), QSize(TGName::NameEditSize.x, TGName::NameEditSize.y));
}

TEST_F(ViewerDialogs, TheNameDialogsFontIsTheLabelsFirstCharacterElseTheStartFontInSymbolForAnAngle)
{
    // The start font differs from the label's font in name and size, so the cases can tell which
    // of the two was used.
    list->StartFont.Name = QStringLiteral("DejaVu Sans");
    list->StartFont.Size = 14;
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    TGPoint* B = Pt(2, 1, QStringLiteral("B"));
    TGPoint* C = Pt(1, 2, QStringLiteral("C"));
    TGeoObj* w = list->InsertObject(NewGeoObj<TGAngle>(list.get(), B, A, C, true));
    TGPoint* L = Pt(3, 3, QStringLiteral("L"));
    L->WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(L->HasNameObj(label));
    // Only the L is bold and the 7 is not, so the expected bold style must come from the first
    // character.
    static_cast<TGTextObj*>(label)->GetDataFrom(
        QStringLiteral("<font face=\"Liberation Sans\" size=\"11\"><b>L</b>7</font>"), TGName::NameRenderSize());
    // A has no label text of its own and takes the start font whole. The angle changes only the
    // font name to Symbol and keeps the size 14.
    const struct Case {
        TGeoObj* obj;
        const char* face;
        int size;
        bool bold;
    } cases[] = {
        {A, "DejaVu Sans", 14, false},
        {w, "Symbol", 14, false},
        {L, "Liberation Sans", 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        TObjNameDlg dlg(nullptr, TObjNameDlg::TBuild::Viewer);
        dlg.SetActObj(c.obj);
        dlg.FormShow();
        EXPECT_EQ(dlg.ActualFont.Name, QString::fromUtf8(c.face));
        EXPECT_EQ(dlg.ActualFont.Size, c.size);
        // Style is a set of bits, so bold is masked out of it instead of being compared with the
        // whole value.
        EXPECT_EQ((dlg.ActualFont.Style & fsBold) != 0, c.bold);
        EXPECT_EQ(dlg.SpinEdit1->value(), c.size);
        EXPECT_EQ(dlg.SB_Fett->isChecked(), c.bold);
        // The edit shows the name itself, whatever its font.
        EXPECT_EQ(HTMLToPlainName(dlg.FormatEdit1->HtmlText()), c.obj == L ? QStringLiteral("L7") : c.obj->ReadName());
    }
}

TEST_F(ViewerDialogs, TheTextEditorMakesABoxAtItsSpotAndHasNoExtraButtons)
{
    QWidget paintBox;
    paintBox.resize(400, 300);
    paintBox.show();
    auto win = TTextWin::CreateWithData(&paintBox, list.get(), nullptr, QPoint(50, 40));
    win->WriteExtendedFuncs(true);   // the viewer never offers links or paragraphs
    Show(*win);
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Kommentartext editieren"));
    // The buttons must not exist at all, which is more than being hidden.
    EXPECT_EQ(win->BtnLink, nullptr);
    EXPECT_EQ(win->BtnSpecial, nullptr);
    // The request made before the window was shown has had no effect.
    EXPECT_FALSE(win->ExtendedFuncs());
    // Its designed size, widened to show its title whole.
    EXPECT_EQ(win->size(), QSize(std::max(TTextWin::DesignedWidth, TitleBarWidth(*win, win->windowTitle())),
                                 TTextWin::DesignedHeight));
    win->FormatEdit1->SetHTMLTextAsString(QStringLiteral("Notiz"));
    // The place of the text area is read while the window is still open, and in the paint box's
    // coordinates, as the comment's position is.
    const QPoint textArea = paintBox.mapFromGlobal(win->FormatEdit1->viewport()->mapToGlobal(QPoint(0, 0)));
    // Closing is what creates the comment: the window was opened without one, and no button is
    // pressed.
    win->close();
    TGComment* box = win->ActComment();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->HTMLText(), QStringLiteral("Notiz"));
    // The comment box starts where the text stood in the editor, not at the window's corner or at
    // the spot passed in.
    EXPECT_EQ(box->WinPos(), (TPoint{textArea.x(), textArea.y()}));
    EXPECT_TRUE(list->IsValidMember(box));
}

} // namespace
} // namespace termformtest
