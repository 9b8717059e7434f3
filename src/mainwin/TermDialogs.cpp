/*
 * Runs the commands that need a typed value or term. StartCommand switches the window's mode and
 * opens the matching dialog; the result comes back as a window message through HandleMessage, with
 * the texts in LastValueWStr and a length in TPt. The handlers then create or change the object,
 * repaint where they edited one, and return to drag mode. Most dialogs are modeless, so objects
 * are found again by number when the result arrives. Once m_closing is set, the drawing, hints,
 * repaints and the mode reset are cut off from the dialogs.
 */
#include "mainwin/TermDialogs.h"

#include "dialogs/CoordDlg.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/LengthDlg.h"
#include "dialogs/TermEditDlg.h"
#include "dialogs/ValueDlg.h"
#include "dialogs/ViewerTermTexts.h"
#include "mainwin/ConstructionCommands.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/MainMenu.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/Messages.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"
#include "support/TextHelpers.h"

#include <QAction>

#include <algorithm>
#include <iterator>

namespace planora {

namespace {

// The Hint values go to ShowMyHint, the Help values to a dialog as its help context. HintAngleTerm
// also serves the term-edit dialog, which has no hint of its own here.
constexpr int HintRadiusTerm = 23;
constexpr int HintSegmentLength = 25;
constexpr int HintFixedSegment = 26;
constexpr int HintAngleTerm = 27;
constexpr int HintCoordTerms = 38;
constexpr int HintTermObject = 62;
constexpr int HintFunctionTerm = 81;
constexpr int HelpCoordDialog = 42;
constexpr int HelpRadiusDialog = 129;
constexpr int HelpAngleDialog = 139;
constexpr QChar DegreeSign(0x00B0);

// The commands of the menu and the tool buttons that ask for their value first.
constexpr int dialogCommands[] = {CMD_ANGLE_RAY,     CMD_INSERT_SEGMENT, CMD_COORD_POINT, CMD_FIXED_SEGMENT,
                                  CMD_RADIUS_CIRCLE, CMD_ANGLE_LINE,     CMD_TERM_OBJECT, CMD_FUNCTION_GRAPH};

} // namespace

TTermDialogs::TTermDialogs(THauptfenster& window) : m_window(window)
{
    RegisterDialogTexts();
    // In the window's start-up order.
    m_wertEingabe = std::make_unique<TWertEingabeDlg>(*this, &window);
    m_konstEingabe = std::make_unique<TKonstEingabeDlg>(*this, &window);
    m_koordEingabe = std::make_unique<TKoordEingabeDlg>(*this, &window);
    m_termEdit = std::make_unique<TTermEditDlg>(*this, &window);
    // exec() runs its own event loop, so paints and window messages are still handled before it
    // returns. Callers must not rely on an object pointer they took before the call.
    RunLengthDialog = [](TKonstEingabeDlg& dialog) { return dialog.exec() == QDialog::Accepted; };
    // Uses the window's menu, button table and tool pages, so all three must exist before this
    // object is constructed.
    EnableDialogCommands();
}

TTermDialogs::~TTermDialogs()
{
    // The dialogs go before the window's modes and drawing: hiding them now changes nothing there.
    m_closing = true;
    // With no active dialog left, TermDialogWaiting() is false while the dialogs are torn down one
    // by one.
    m_active = nullptr;
    m_termEdit.reset();
    m_koordEingabe.reset();
    m_wertEingabe.reset();
    m_konstEingabe.reset();
}

void TTermDialogs::EnableDialogCommands()
{
    // The menu table marks these commands as not built; they are, through the dialogs here.
    for (int cmd : dialogCommands) {
        if (QAction* action = m_window.Menu().ActionOf(cmd))
            action->setEnabled(true);
        // A command may lack a menu entry or a button, so each is checked on its own.
        // SetButtonEnabled uses the button as an array index, which is why None must not reach it.
        const TSpBtn btn = m_window.SpBtnDataList().GetSpeedBtnFromCommand(cmd);
        if (btn != TSpBtn::None)
            m_window.ToolPages().SetButtonEnabled(btn, true);
    }
}

// --- the window's side of the protocol ---

bool TTermDialogs::TermDialogWaiting() const { return m_active != nullptr; }

void TTermDialogs::AddObjToTerm(TGeoObj& obj)
{
    if (m_active)
        m_active->AddObj2Term(obj);
}

void TTermDialogs::Focus()
{
    if (!m_active)
        return;
    m_active->raise();
    m_active->activateWindow();
    if (m_active->HasActiveField())
        m_active->ActiveField().setFocus();
}

// m_active is cleared before hide(), so whatever the hiding sets off already finds no waiting
// dialog.
void TTermDialogs::CloseActiveTermWin()
{
    TTermForm* form = m_active;
    m_active = nullptr;
    if (form)
        form->hide();
}

// show() returns at once, unlike the modal RunLengthDialog: the user can go on clicking objects in
// the drawing while the dialog is open.
void TTermDialogs::ShowModeless(TTermForm& dialog)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

// The mode is switched first, and a refusal leaves the dialog untouched. The command number is
// passed to Prepare where EditTermValueCommand passes one of the Help constants.
void TTermDialogs::OpenValueDialog(int cmd, TSpBtn sender, int hintId, const QString& caption, const QString& text)
{
    if (!m_window.Mode().SetNewModus(cmd, sender, true, true))
        return;
    ShowMyHint(hintId);
    m_wertEingabe->Prepare(caption, text, cmd);
    ShowModeless(*m_wertEingabe);
}

// True means that cmd is one of the dialog commands, not that a dialog is open: a refused mode
// change and a cancelled length dialog answer true as well.
bool TTermDialogs::StartCommand(int cmd, TSpBtn sender)
{
    const bool opensDialog = std::find(std::begin(dialogCommands), std::end(dialogCommands), cmd) != std::end(dialogCommands);
    if (!opensDialog)
        return false;
    // The command's own button while its dialog waits only brings the dialog back.
    if (cmd == Modus() && m_active) {
        Focus();
        return true;
    }
    switch (cmd) {
    case CMD_COORD_POINT:
        // Asked before SetTerms, because the same dialog may still be open for CMD_EDIT_COORDS; a
        // refusal must not wipe the terms typed there.
        if (!m_window.Mode().MayLeaveActCommand(cmd))
            return true;
        m_koordEingabe->HelpContext = HelpCoordDialog;
        m_koordEingabe->SetTerms(QString(), QString());
        if (!m_window.Mode().SetNewModus(cmd, sender, true, true))
            return true;
        ShowMyHint(HintCoordTerms);
        ShowModeless(*m_koordEingabe);
        return true;
    case CMD_RADIUS_CIRCLE:
        OpenValueDialog(cmd, sender, HintRadiusTerm, DialogText(DT_RadiusTitle), FloatToStrTrim(2.5, 2));
        return true;
    case CMD_ANGLE_LINE:
    case CMD_ANGLE_RAY:
        OpenValueDialog(cmd, sender, HintAngleTerm, DialogText(DT_AngleTitle), FloatToStrTrim(35.0, 1) + DegreeSign);
        return true;
    case CMD_INSERT_SEGMENT:
        OpenValueDialog(cmd, sender, HintSegmentLength, DialogText(DT_SegmentLengthTitle), FloatToStrTrim(3.0, 1));
        return true;
    case CMD_FIXED_SEGMENT:
        StartFixedSegment(sender);
        return true;
    case CMD_FUNCTION_GRAPH:
        OpenValueDialog(cmd, sender, HintFunctionTerm, ViewerTermText(VT_FunctionTitle), QString());
        return true;
    case CMD_TERM_OBJECT:
        OpenValueDialog(cmd, sender, HintTermObject, ViewerTermText(VT_TermTitle), QString());
        return true;
    // Each entry of dialogCommands has its case above. An entry added to the table alone would end
    // here, although EnableDialogCommands had already enabled its menu item and button.
    default:
        return false;
    }
}

// The length dialog is modal, so the value is known when the call returns and no result message
// follows. After OK the mode stays on for picking the inputs.
void TTermDialogs::StartFixedSegment(TSpBtn sender)
{
    TCommandMode& mode = m_window.Mode();
    if (!mode.SetNewModus(CMD_FIXED_SEGMENT, sender, true, true))
        return;
    if (RunLengthDialog(*m_konstEingabe)) {
        ShowMyHint(HintFixedSegment);
        return;
    }
    // The mode was entered before the dialog ran, so a cancel has to undo it here: no auto-repeat,
    // no hint, back to drag mode.
    mode.SetAutoRepeat(false);
    ShowMyHint(0);
    mode.Reset2DragMode();
}

// Construction results come as MSG_GEO_COMMAND, context commands as MSG_OBJ_COMMAND. Coordinates,
// radius and angle pass through twice: with OC_START the dialog opens on the present terms, with
// another lParam the new text is written to the object. False leaves the message to the caller.
bool TTermDialogs::HandleMessage(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    if (msg == MSG_GEO_COMMAND) {
        switch (wParam) {
        case CMD_INSERT_SEGMENT:
            // The length is known: the command now collects its point and two lines.
            m_window.Mode().EnterPlainMode(CMD_INSERT_SEGMENT);
            // OpenValueDialog already set this mode when it asked for the length; this second
            // start runs with the value in hand and without a tool button.
            m_window.Mode().SetNewModus(CMD_INSERT_SEGMENT, TSpBtn::None, true, true);
            return true;
        case CMD_COORD_POINT:
            m_window.Mode().EnterPlainMode(CMD_COORD_POINT);
            CreateCoordPoint();
            return true;
        case CMD_TERM_OBJECT:
        case CMD_FUNCTION_GRAPH:
            m_window.Mode().EnterPlainMode(int(wParam));
            return ExecuteTermResult(m_window.Executor(), int(wParam), lParam);
        default:
            return false;
        }
    }
    if (msg == MSG_OBJ_COMMAND) {
        switch (wParam) {
        case CMD_EDIT_COORDS:
            return EditCoordsCommand(lParam);
        case CMD_EDIT_RADIUS:
        case CMD_EDIT_ANGLE:
            return EditTermValueCommand(int(wParam), lParam);
        case CMD_EDIT_SEGMENT_LENGTH:
            // Only the start is answered, since EditSegmentLengthCommand opens the dialog and
            // applies its result in one call.
            return lParam == OC_START && EditSegmentLengthCommand();
        case CMD_EDIT_TERM:
            return lParam == OC_START && EditTermCommand();
        default:
            return false;
        }
    }
    return false;
}

void TTermDialogs::CreateCoordPoint()
{
    TGeoObjListe* drawing = HostDrawing();
    if (!drawing) {
        Reset2DragMode();
        return;
    }
    auto point = std::make_unique<TGXPoint>();
    // Index 0 is the x term and index 1 the y term, the same order as in SetTerms and
    // SetNewCoords.
    point->Init(drawing, LastValueWStr(0), LastValueWStr(1), true);
    point->SetMyBrushStyle(bsClear);
    int code = 0;
    m_window.Executor().InsertKeepCode(std::move(point), code);
    // The mode ends before the error is reported, so a message appears with the command already
    // over. ReportError is also called when code is still 0.
    Reset2DragMode();
    m_window.Executor().ReportError(code);
}

// Handles both passes. At the start a missing point answers false and leaves the message to
// others; for a result it answers true and still repaints and ends the mode.
bool TTermDialogs::EditCoordsCommand(MsgParam lParam)
{
    auto* point = dynamic_cast<TGXPoint*>(ActPopupObj());
    if (lParam == OC_START) {
        // Another point (on a function graph) edits its x coordinate in the value dialog.
        if (!point)
            return false;
        m_window.Mode().EnterPlainMode(CMD_EDIT_COORDS);
        m_koordEingabe->HelpContext = HelpCoordDialog;
        m_koordEingabe->SetTerms(point->XTerm().Source(), point->YTerm().Source());
        m_window.Mode().SetNewModus(CMD_EDIT_COORDS, TSpBtn::None, true, false);
        ShowModeless(*m_koordEingabe);
        return true;
    }
    // The point may have gone while the dialog was open.
    if (point) {
        point->SetNewCoords(LastValueWStr(0), LastValueWStr(1));
        // Not null here: ActPopupObj() returns an object only when there is a drawing.
        TGeoObjListe* drawing = HostDrawing();
        // The new terms may refer to other objects than the old ones, so the objects are sorted
        // before the descendants are updated.
        drawing->SortObjects();
        drawing->UpdateAllDescendentsOf(point);
    }
    RepaintDrawing();
    Reset2DragMode();
    return true;
}

bool TTermDialogs::EditTermValueCommand(int cmd, MsgParam lParam)
{
    TGeoObj* GO = ActPopupObj();
    // Each cast is tied to its own command, so at most one of the two pointers is set. Past the
    // check below exactly one is, which is why testing circle alone decides the later branches.
    auto* circle = cmd == CMD_EDIT_RADIUS ? dynamic_cast<TGXCircle*>(GO) : nullptr;
    auto* line = cmd == CMD_EDIT_ANGLE ? dynamic_cast<TGXLine*>(GO) : nullptr;
    // Without its object (gone meanwhile) the window's context handler logs and ends the command.
    if (!circle && !line)
        return false;
    if (lParam == OC_START) {
        m_window.Mode().EnterPlainMode(cmd);
        if (circle)
            m_wertEingabe->Prepare(DialogText(DT_RadiusTitle), circle->RTerm().Source(), HelpRadiusDialog);
        else
            m_wertEingabe->Prepare(DialogText(DT_AngleTitle), line->WTerm().Source(), HelpAngleDialog);
        m_window.Mode().SetNewModus(cmd, TSpBtn::None, true, false);
        ShowMyHint(circle ? HintRadiusTerm : HintAngleTerm);
        ShowModeless(*m_wertEingabe);
        return true;
    }
    // Second pass: the dialog has left its term in element 0, and the object was looked up afresh
    // at the top of this call.
    if (circle)
        circle->SetNewRadius(LastValueWStr(0));
    else
        line->SetNewAngle(LastValueWStr(0));
    TGeoObjListe* drawing = HostDrawing();
    drawing->SortObjects();
    drawing->UpdateAllDescendentsOf(GO);
    RepaintDrawing();
    Reset2DragMode();
    return true;
}

bool TTermDialogs::EditSegmentLengthCommand()
{
    auto* segment = dynamic_cast<TGFixLine*>(ActPopupObj());
    if (!segment)
        return false;
    m_window.Mode().EnterPlainMode(CMD_EDIT_SEGMENT_LENGTH);
    // TPt() refers to the executor's FixLength and carries the value both ways: the present length
    // goes in, and after OK the new one is read from the same place.
    TPt() = segment->MyLength;
    // The number stays usable if the segment is deleted while the dialog runs; the pointer would
    // dangle.
    const int segmentNum = segment->GeoNum();
    if (RunLengthDialog(*m_konstEingabe)) {
        // The dialog let messages run: the segment is looked up again.
        TGeoObjListe* drawing = HostDrawing();
        segment = drawing ? dynamic_cast<TGFixLine*>(drawing->GetObj(segmentNum)) : nullptr;
        // Both ends are needed for the choice below: if Parent[0] is exactly a TGPoint, Parent[1]
        // is dragged, otherwise Parent[0]. A segment that has gone is skipped, and the command
        // still ends normally.
        if (segment && segment->Parent.Count() >= 2) {
            segment->MyLength = TPt();
            // The end that may move is dragged onto its own place, so that it lands at the new
            // distance.
            TGeoObj* end = segment->Parent[0]->IsExactly<TGPoint>() ? segment->Parent[1] : segment->Parent[0];
            // The list is filled, used and reset within these lines, so no drag is pending when
            // drag mode returns.
            drawing->FillDragList(end);
            drawing->DragObjects(end->scrx, end->scry, false);
            drawing->ResetDragList(true);
            drawing->UpdateAllDescendentsOf(end);
        }
    }
    RepaintDrawing();
    Reset2DragMode();
    return true;
}

// Only opens the dialog: HandleMessage answers no later message for CMD_EDIT_TERM, so no result is
// applied here.
bool TTermDialogs::EditTermCommand()
{
    if (!dynamic_cast<TGTermObj*>(ActPopupObj()))
        return false;
    m_window.Mode().EnterPlainMode(CMD_EDIT_TERM);
    ShowMyHint(HintAngleTerm);
    // The command number doubles as the help context.
    m_termEdit->HelpContext = CMD_EDIT_TERM;
    m_window.Mode().SetNewModus(CMD_EDIT_TERM, TSpBtn::None, true, false);
    ShowModeless(*m_termEdit);
    return true;
}

// --- TTermFormHost ---

TGeoObjListe* TTermDialogs::HostDrawing() { return m_closing ? nullptr : m_window.Drawing(); }

int TTermDialogs::Modus() const { return m_window.Mode().Modus(); }

// Looks the object up by its number on each call instead of keeping a pointer, so a result message
// notices a deletion. Null while closing, without a drawing, and for numbers below 1.
TGeoObj* TTermDialogs::ActPopupObj()
{
    TGeoObjListe* drawing = HostDrawing();
    const int num = m_window.Mode().ActPopupObjNum;
    // An object deleted meanwhile (kept behind the valid part for undo) is not edited.
    return drawing && num > 0 ? drawing->GetValidObj(num) : nullptr;
}

TObjPtrList& TTermDialogs::Start() { return m_window.Mode().Start; }

const TCommandTable& TTermDialogs::CommandTable() { return m_window.Mode().CommandTable(); }

// Element 0 lives in the executor; 1 to 5 map to m_moreValues[0] to [4]. Any other index reads as
// an empty string, and SetLastValueWStr ignores it.
QString TTermDialogs::LastValueWStr(int index) const
{
    if (index == 0)
        return m_window.Executor().LastValueWStr;
    return index > 0 && index <= int(m_moreValues.size()) ? m_moreValues[std::size_t(index - 1)] : QString();
}

void TTermDialogs::SetLastValueWStr(int index, const QString& text)
{
    if (index == 0)
        m_window.Executor().LastValueWStr = text;
    else if (index > 0 && index <= int(m_moreValues.size()))
        m_moreValues[std::size_t(index - 1)] = text;
}

void TTermDialogs::ShowMyHint(int hintId)
{
    if (!m_closing)
        m_window.ShowMyHint(hintId);
}

void TTermDialogs::SetAutoRepeat(bool on) { m_window.Mode().SetAutoRepeat(on); }

void TTermDialogs::Reset2DragMode()
{
    if (!m_closing)
        m_window.Mode().Reset2DragMode();
}

void TTermDialogs::RepaintDrawing()
{
    if (!m_closing)
        m_window.RepaintDrawing();
}

// A reference, so that a write through it changes the executor's value directly.
double& TTermDialogs::TPt() { return m_window.Executor().FixLength; }

HostWindow* TTermDialogs::MainWindowHandle() { return m_window.HostHandle(); }

} // namespace planora
