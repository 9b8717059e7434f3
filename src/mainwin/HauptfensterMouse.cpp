// The main window's mouse: presses, moves, releases and double clicks on the drawing area drive
// dragging, moving the drawing, the selection rectangle, number stepping, text dragging, rubber
// bands, the inputs of commands, the context menus and the flashback.
#include "constructions/GDoubleIntersection.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/FunkTableWin.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/ConstructionCommands.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/shared/Icons.h"
#include "mainwin/Picking.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/Messages.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "platform/PopupMenu.h"
#include "model/GTermObj.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "math/MathBasics.h"
#include "platform/DebugLog.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

// These bits are powers of two so that one int can hold a mix of keys and buttons: a left press
// with Ctrl held gives 4 + 8 = 12. ShiftStateOf builds the value, and the handlers keep it in
// m_lastShiftState and test single bits of it.
constexpr int ShiftBit = 1;
constexpr int AltBit = 2;
constexpr int CtrlBit = 4;
constexpr int LeftBit = 8;
constexpr int RightBit = 16;
constexpr int MiddleBit = 32;
constexpr int DoubleBit = 64;
constexpr int SelRectMinMove = 10;        // pixels in both directions before a rectangle shows
// The comparison is strict, so an end 3 pixels across and 4 down (9 + 16 = 25) is still too near;
// the mouse must be more than 5 pixels from the start.
constexpr int RubberBandMinDist2 = 25;    // squared pixels
constexpr int PickerOffset = 6;
constexpr double NumberButtonHit = -1.5;  // a number object's last distance below: a step button
constexpr TColor RubberBandGrey = 0x00808080;

enum TMouseText : int {
    MT_Redraw = 23900,
    MT_BlinkBaseObjects,
    MT_ChangeCoordSys,
    MT_ZoomIn,
    MT_ZoomReset,
    MT_ZoomOut,
    MT_LineNotMade,
    MT_CircleNotMade,
    MT_Flashback,
};

constexpr ResourceText mouseTexts[] = {
    {MT_Redraw, u"Neu zeichnen"},
    {MT_BlinkBaseObjects, u"Basisobjekte blinken lassen"},
    {MT_ChangeCoordSys, u"Koordinatensystem ändern..."},
    {MT_ZoomIn, u"Zeichnung vergrößern"},
    {MT_ZoomReset, u"Zeichnung zurücksetzen (auf 1:1)"},
    {MT_ZoomOut, u"Zeichnung verkleinern"},
    {MT_LineNotMade, u"Die Gerade konnte nicht erzeugt werden.\r\nSie müssen die Gerade mit der gedrückten linken "
                     u"Maustaste aufziehen."},
    {MT_CircleNotMade, u"Der Kreis konnte nicht erzeugt werden.\r\nSie müssen den Kreis mit der gedrückten linken "
                       u"Maustaste aufziehen."},
    {MT_Flashback, u"Rückblende : "},
};

// The number object that the timer steps while the mouse is held on its button (a checked
// handle: the object is looked up at every step).
class TNumberObjStepper : public TGeoTimerNumber {
public:
    explicit TNumberObjStepper(THauptfenster& window) : m_window(window) {}
    // The stepped object's number, written by StartNumberStepping before the timer gets this
    // stepper.
    int Num = 0;
    // Resolves Num again on each call and returns false when there is no drawing, the object is
    // gone or it is no number object, so an object erased while the button is held is not touched.
    bool AdjustValue() override
    {
        TGeoObjListe* drawing = m_window.Drawing();
        TGeoObj* GO = drawing ? drawing->GetValidObj(Num) : nullptr;
        return GO && GO->IsA<TGNumberObj>() && static_cast<TGNumberObj*>(GO)->AdjustValue();
    }

private:
    THauptfenster& m_window;
};

// The square is enough for comparing with a limit and saves the root; RubberBandStep takes the
// root itself where it needs a radius.
[[nodiscard]] int Dist2(QPoint a, QPoint b)
{
    const int dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// Puts the hits, in their order, into the list type that FirstTwoOfSameKind takes. The list holds
// the same plain pointers, so it is only good as long as they are.
[[nodiscard]] TObjPtrList AsPtrList(const std::vector<TGeoObj*>& objects)
{
    TObjPtrList list(true);
    for (TGeoObj* GO : objects)
        list.Add(GO);
    return list;
}

// Shows a context menu of the engine as a real menu; a click calls the item's handler.
void ExecPopupMenu(const TContextMenuItems& menu, QPoint at, QWidget* parent)
{
    QMenu popup(parent);
    for (const TPopupMenuItem& item : menu) {
        if (item.caption == QStringLiteral("-")) {
            popup.addSeparator();
            continue;
        }
        // Caption and tag both go into the action, because they are what finds the item again
        // after the menu has closed.
        QAction* action = popup.addAction(item.caption);
        action->setData(item.tag);
    }
    // This call blocks until the menu closes and gives null when it is dismissed; then no handler
    // runs.
    QAction* chosen = popup.exec(at);
    if (!chosen)
        return;
    // The action is traced back to its item by caption and tag together. The first match with a
    // handler wins, so two items of one menu must differ in at least one of the two.
    for (const TPopupMenuItem& item : menu)
        if (item.caption == chosen->text() && item.tag == chosen->data().toInt() && item.onClick) {
            item.onClick(item.tag);
            return;
        }
}

} // namespace

void RegisterMouseTexts()
{
    // The flag is shared by the whole process: ConnectMouse calls this for its window, but the
    // texts are registered the first time only.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(mouseTexts);
}

// Packs Qt's modifiers and buttons into the bit set above. For a release Qt leaves the released
// button out of the buttons, so the state passed to FormMouseUp no longer has the bit of the
// button that went up.
int ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick)
{
    int state = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        state |= ShiftBit;
    if (modifiers.testFlag(Qt::AltModifier))
        state |= AltBit;
    if (modifiers.testFlag(Qt::ControlModifier))
        state |= CtrlBit;
    if (buttons.testFlag(Qt::LeftButton))
        state |= LeftBit;
    if (buttons.testFlag(Qt::RightButton))
        state |= RightBit;
    if (buttons.testFlag(Qt::MiddleButton))
        state |= MiddleBit;
    if (doubleClick)
        state |= DoubleBit;
    return state;
}

void THauptfenster::ConnectMouse()
{
    RegisterMouseTexts();
    m_numberStepper = std::make_unique<TNumberObjStepper>(*this);
    // Handlers run through this wrapper, which turns a PlanoraError into a message. It is a local,
    // so the callbacks below copy it; a reference to it would dangle once ConnectMouse returns.
    const auto guarded = [this](const std::function<void()>& handler) {
        // No exception leaves a Qt event handler: it is shown and the window goes on.
        try {
            handler();
        } catch (const PlanoraError& error) {
            Ui().ShowError(error.message());
        }
    };
    // Qt reports fractional positions; they are rounded to whole pixels, which the hit tests and
    // the drawing steps work with.
    const auto pos = [](QMouseEvent* e) { return e->position().toPoint(); };
    m_paintBox->OnMouseDown = [=, this](QMouseEvent* e) {
        guarded([&] { FormMouseDown(e->button(), ShiftStateOf(e->modifiers(), e->buttons()), pos(e).x(), pos(e).y()); });
    };
    m_paintBox->OnMouseMove = [=, this](QMouseEvent* e) {
        guarded([&] { FormMouseMove(ShiftStateOf(e->modifiers(), e->buttons()), pos(e).x(), pos(e).y()); });
    };
    m_paintBox->OnMouseUp = [=, this](QMouseEvent* e) {
        guarded([&] { FormMouseUp(e->button(), ShiftStateOf(e->modifiers(), e->buttons()), pos(e).x(), pos(e).y()); });
    };
    m_paintBox->OnDoubleClick = [=, this](QMouseEvent* e) {
        // FormDblClick takes no arguments, so the state is stored beforehand. The position it
        // works with is m_lastXM and m_lastYM, left by the last press or move.
        m_lastShiftState = ShiftStateOf(e->modifiers(), e->buttons(), true);
        guarded([&] { FormDblClick(); });
    };
}

// The object is kept by number and looked up at each use. The result is null without a drawing or
// when the number has no valid object, so callers must test it.
TGeoObj* THauptfenster::LastSelectedObj() const
{
    return m_drawing ? m_drawing->GetValidObj(m_mode.LastSelectedObjNum) : nullptr;
}

QPoint THauptfenster::ScreenPointOf(int x, int y) const { return m_paintBox->mapToGlobal(QPoint(x, y)); }

// Run at the start of the mouse handlers and of UpdateCursor, since commands between two events
// may have removed objects that the last hit test found.
void THauptfenster::ForgetVanishedHits()
{
    if (!LastSelectedObj())
        m_mode.LastSelectedObjNum = 0;
    // The hits are plain pointers of the last hit test: objects that left the drawing since then
    // (undo, deletion, a merge) are dropped before anything looks at them.
    std::erase_if(m_mode.Selected, [this](const TGeoObj* GO) { return !m_drawing || !m_drawing->IsValidMember(GO); });
}

// --- hit tests and inputs ---

TGeoObj* THauptfenster::FindObjectsAt(int x, int y, int kind)
{
    // Without a drawing the old hits must go too, or later code would follow pointers into objects
    // that no longer belong to a drawing.
    if (!m_drawing) {
        m_mode.Selected.clear();
        return nullptr;
    }
    // While a command with a mode above 1 runs, the kind asked for by the caller is replaced by
    // the one its next input needs. That is why the press and move handlers can pass CG_DRAGGABLE
    // in such a mode.
    if (m_mode.Modus() > 1)
        kind = m_mode.Start.ExpectedType;
    TGeoObj* popup = m_drawing->GetValidObj(m_mode.ActPopupObjNum);
    // Only a term object is left out of the hits this way; a popup object of another type can
    // still be found.
    const TGeoObj* excluded = popup && popup->IsA<TGTermObj>() ? popup : nullptr;
    return planora::FindObjectsAt(*m_drawing, x, y, kind, excluded, m_mode.Selected);
}

// Offers the hits of the last hit test to the running command as its next input. The work is done
// by the free function of the same name, which may put a picker on the screen; the picker's place
// is 6 pixels right of and below the mouse, so that it does not cover the spot.
void THauptfenster::AcceptSelectedInput()
{
    if (!m_drawing)
        return;
    const TInputPick pick{*m_drawing, TPoint{m_lastXM, m_lastYM},
                          ScreenPointOf(m_lastXM + PickerOffset, m_lastYM + PickerOffset), TimerRunning()};
    if (!planora::AcceptSelectedInput(m_mode, pick) && m_mode.Selected.empty())
        UpdateCursor();
}

// Chooses the cursor from the mode, the hits and the keys held, and brings the highlighting of
// candidates up to date. It relies on m_lastShiftState, m_lastXM and m_lastYM, so handlers store
// these before calling it.
void THauptfenster::UpdateCursor()
{
    if (Ui().IsBusy() || !m_drawing)
        return;
    ForgetVanishedHits();
    TGeoObj* last = LastSelectedObj();
    const bool smart = Settings().SmartPointCmd;
    const int id = CursorForMode(m_mode.Modus(), m_mode.Selected, last, m_lastShiftState, smart,
                                 TPoint{m_lastXM, m_lastYM});
    // Cursors are drawn pictures: a new one only when the choice changed.
    if (id != m_cursorId || !m_cursorSet) {
        m_cursorId = id;
        m_cursorSet = true;
        // An id outside the range from crHand to crSizeWE has no picture of its own and shows the
        // plain arrow.
        const bool known = id >= crHand && id <= crSizeWE;
        m_paintBox->setCursor(known ? EditorCursor(TCursorId(id), m_useFatCursors) : QCursor(Qt::ArrowCursor));
    }
    // The drawing is painted again only when the highlighting reports a change, which keeps
    // ordinary mouse moves cheap.
    if (UpdateCandidateHighlight(*m_drawing, m_mode.Modus(), m_mode.Selected, last, smart))
        m_drawing->DrawFirstObjects(m_drawing->LastValidObjIndex, true);
}

// --- press ---

void THauptfenster::FormMouseDown(Qt::MouseButton button, int shiftState, int x, int y)
{
    // FormDblClick sets this flag to have one press ignored. It is cleared here at once, so the
    // press after that counts again.
    if (m_doubleClicked) {
        m_doubleClicked = false;
        return;
    }
    if (!m_drawing)
        return;
    // Position, button and state are stored before anything else runs, because the cursor, the
    // input picking and the number stepping read them from the members rather than as arguments.
    m_lastXM = x;
    m_lastYM = y;
    m_lastMouseButton = button;
    m_lastShiftState = shiftState;
    ForgetVanishedHits();
    UpdateCursor();
    if (button == Qt::LeftButton)
        LeftMouseDown(x, y);
    else if (button == Qt::RightButton)
        RightMouseDown(x, y);
    // The press may have changed the mode or the hits, so the cursor chosen before it can be out
    // of date.
    UpdateCursor();
}

// Works in stages: a finished selection rectangle is removed, the object under the mouse is found,
// the press gets its meaning in drag mode, and then the mode that is active by now is started.
void THauptfenster::LeftMouseDown(int x, int y)
{
    if (m_mode.FSelStatus == TCommandMode::SelRectDrawn) {
        DiscardSelRect();
        m_mode.FSelStatus = 0;
    }
    m_drawing->ResetDragList(m_mode.Modus() != CMD_GROUP_MEMBERS);
    // Shift turns the press into moving the drawing. The hits and the selected object are dropped,
    // so that no object is taken for the one being dragged.
    if (m_mode.Modus() == CMD_DRAG_MODE && (m_lastShiftState & ShiftBit) != 0) {
        m_mode.SetNewModus(CMD_MOVE_DRAWING, TSpBtn::None, true, true);
        m_mode.Selected.clear();
        m_mode.LastSelectedObjNum = 0;
        UpdateCursor();
    } else {
        TGeoObj* GO = FindObjectsAt(x, y, CG_DRAGGABLE);
        m_mode.LastSelectedObjNum = GO ? GO->GeoNum() : 0;
    }
    if (m_mode.Modus() == CMD_DRAG_MODE && PreselectionLetsPressGoOn(x, y))
        StartDragModeAction(x, y);
    // This is no else branch: StartDragModeAction may just have entered a mode such as
    // ModeSelRect, and the same press has to set up its starting values.
    if (m_mode.Modus() > 0)
        StartEnteredMode(x, y);
}

// Returns false when the press was spent on choosing between objects of the same kind. The first
// press shows the picker and remembers the choice; the next one finds that object among its hits
// and goes on with it.
bool THauptfenster::PreselectionLetsPressGoOn(int x, int y)
{
    std::vector<TGeoObj*>& selected = m_mode.Selected;
    TGeoObj* preselected = m_drawing->GetValidObj(m_mode.PreselectedObjNum);
    // The choice is good for one press: it is cleared even if the object is not among the hits
    // this time.
    m_mode.PreselectedObjNum = 0;
    if (preselected && std::find(selected.begin(), selected.end(), preselected) != selected.end()) {
        // The hit test of this press has already put its own first choice here, so the remembered
        // object must replace it.
        m_mode.LastSelectedObjNum = preselected->GeoNum();
        return true;
    }
    if (!FirstTwoOfSameKind(AsPtrList(selected)))
        return true;
    // Which of the equal kinds is meant: the choice is remembered, the next press drags it.
    m_mode.LastSelectedObjNum = 0;
    const int chosen = PickAmongHits(selected, ScreenPointOf(x + PickerOffset, y + PickerOffset));
    // A negative result means nothing was picked; no choice is remembered and the next press on
    // this spot asks again.
    if (chosen >= 0) {
        std::swap(selected[0], selected[std::size_t(chosen)]);
        m_mode.PreselectedObjNum = selected[0]->GeoNum();
    }
    ShowMyHint(0);
    return false;
}

// Decides what a press in drag mode starts. For an object that is merely dragged no mode is
// entered; the drag list filled here is what DragStep checks at later moves.
void THauptfenster::StartDragModeAction(int x, int y)
{
    TGeoObj* GO = LastSelectedObj();
    m_drawing->WriteLastMousePos(TPoint{x, y});
    if (GO) {
        // The object remembers where it was grabbed (number objects: which part).
        double lx = 0.0, ly = 0.0;
        m_drawing->GetLogCoords(x, y, lx, ly);
        // The returned distance is not used; the call matters because it refreshes LastDist, which
        // the number test below reads.
        GO->Dist(lx, ly);
    }
    m_drawing->FillDragList(GO);
    GlobalSettings& set = Settings();
    // The order of the branches counts. A waiting locus recording (state 3) comes before the tests
    // for numbers, comments and texts, so a grabbed object of these types is then recorded while
    // dragged instead of entering its own mode.
    if (!GO) {
        m_mode.EnterPlainMode(TCommandMode::ModeSelRect);
    } else if (set.LocusRecState == 3) {
        set.LocusRecState = 4;
    } else if (GO->IsA<TGNumberObj>() && GO->LastDist < NumberButtonHit) {
        m_mode.EnterPlainMode(TCommandMode::ModeNumberStepped);
    } else if (GO->IsA<TGComment>()) {
        auto* box = static_cast<TGComment*>(GO);
        // Tag 0 is the box outside its links and starts a text drag. Expanding and collapsing
        // happen on the press itself; other links do nothing here, since DblClickInDragMode
        // follows them.
        const int tag = box->GetLinkTagFromWinPos(TPoint{x, y});
        if (tag == 0) {
            m_mode.EnterPlainMode(TCommandMode::ModeTextDragged);
        } else if (tag == LinkTagExpand || tag == LinkTagCollapse) {
            tag == LinkTagExpand ? box->Expand() : box->Collapse();
            RepaintDrawing();
        }
    } else if (GO->IsA<TGTextObj>()) {
        m_mode.EnterPlainMode(TCommandMode::ModeTextDragged);
    }
}

// Sets up the active mode for this press. Modes without a case of their own are commands waiting
// for inputs and go to PickCommandInput.
void THauptfenster::StartEnteredMode(int x, int y)
{
    const int mode = m_mode.Modus();
    if (mode == CMD_LOCUS && (m_lastShiftState & ShiftBit) != 0)
        Settings().LocusRecState = 2;
    switch (mode) {
    case TCommandMode::ModeTextDragged:
        if (TGeoObj* GO = LastSelectedObj(); GO && GO->IsA<TGTextObj>())
            static_cast<TGTextObj*>(GO)->InitMoving(x, y);
        return;
    case TCommandMode::ModeSelRect:
        // Status 1 means pressed but nothing painted yet; SelectionRectStep raises it to 2 with
        // the first visible rectangle, and FormMouseUp ends it as SelRectDrawn or 0.
        m_mode.FSelStatus = 1;
        m_selFirst = m_selSecond = QPoint(x, y);
        return;
    case CMD_BLINK_BASE_OBJECTS:
    case CMD_MOVE_DRAWING:
        return;
    case TCommandMode::ModeNumberStepped:
        if (TGeoObj* GO = LastSelectedObj())
            StartNumberStepping(*GO);
        return;
    case CMD_INTERSECTION:
        // The shortcut needs exactly two hits and no input so far. With three objects under the
        // mouse, or one already chosen, the inputs are picked one by one.
        if (m_mode.Start.IsEmpty() && m_mode.Selected.size() == 2 && Settings().SmartPointCmd) {
            // Both objects under the mouse are the inputs at once.
            m_mode.Start.Add(m_mode.Selected[0]);
            m_mode.Start.Add(m_mode.Selected[1]);
            m_executor.ExecuteCommand();
            return;
        }
        PickCommandInput();
        return;
    case CMD_FLASHBACK:
        // A click during the flashback has the same effect as the Return key.
        FormKeyDown(Qt::Key_Return, m_lastShiftState);
        return;
    case CMD_ANI_BACKWARD:
    case CMD_ANI_FORWARD:
        m_mode.Reset2DragMode();
        return;
    default:
        PickCommandInput();
        return;
    }
}

// The two tests follow each other because the first may complete what the second checks: with two
// inputs expected, the press that raises the count from 1 to 2 also executes the command. If the
// input is refused, the count stays and the command goes on waiting.
void THauptfenster::PickCommandInput()
{
    TObjPtrList& start = m_mode.Start;
    if (start.Count() < start.ExpectedCount)
        AcceptSelectedInput();
    if (start.Count() == start.ExpectedCount) {
        m_executor.ExecuteCommand();
        // The rubber band's preview sets its own pen mode at each step.
        m_paintBox->SetXorPenMode(false);
    }
}

void THauptfenster::StartNumberStepping(TGeoObj& number)
{
    // While a number is being stepped a second start is ignored, so Num is not changed under the
    // running timer.
    if (!m_timer || m_timer->Status() == TGeoTimer::tsNumberAdjust)
        return;
    // The cast relies on ConnectMouse having created the stepper. Num has to be written before the
    // timer receives the stepper.
    static_cast<TNumberObjStepper&>(*m_numberStepper).Num = number.GeoNum();
    if (m_timer->InitNumberAdjust(m_numberStepper.get()))
        RepaintDrawing();
}

void THauptfenster::RightMouseDown(int x, int y)
{
    const GlobalSettings& set = Settings();
    // Outside plain drag mode, or during a locus recording or a macro, the right button acts as
    // Escape and shows no menu.
    if (m_mode.Modus() != CMD_DRAG_MODE || set.LocusRecState != 0 || m_mode.MacroState != 0) {
        FormKeyDown(Qt::Key_Escape, m_lastShiftState);
        return;
    }
    // A press without a move before it finds the object under the mouse as a move would have.
    if (!LastSelectedObj()) {
        TGeoObj* GO = FindObjectsAt(x, y, CG_DRAGGABLE);
        m_mode.LastSelectedObjNum = GO ? GO->GeoNum() : 0;
    }
    if (LastSelectedObj()) {
        PopupObjectMenu(x, y);
        return;
    }
    const TContextMenuItems menu = DrawingContextMenu();
    // A handler in OnPopupMenu receives the items instead of a real menu being shown;
    // PopupObjectMenu does the same.
    if (OnPopupMenu)
        OnPopupMenu(menu, ScreenPointOf(x, y));
    else
        ExecPopupMenu(menu, ScreenPointOf(x, y), this);
}

void THauptfenster::PopupObjectMenu(int x, int y)
{
    // This search takes objects of any kind, not just draggable ones, and replaces the earlier
    // hits, so the menu can belong to another object than the one found before.
    TGeoObj* GO = FindObjectsAt(x, y, CG_ANY);
    std::vector<TGeoObj*>& selected = m_mode.Selected;
    if (FirstTwoOfSameKind(AsPtrList(selected))) {
        const int chosen = PickAmongHits(selected, ScreenPointOf(x + PickerOffset, y + PickerOffset));
        if (chosen >= 0) {
            std::swap(selected[0], selected[std::size_t(chosen)]);
            GO = selected[0];
        } else {
            // Nothing was picked: the hits are emptied, the selected number becomes 0 below and no
            // menu appears.
            selected.clear();
            GO = nullptr;
        }
    }
    m_mode.LastSelectedObjNum = GO ? GO->GeoNum() : 0;
    if (!GO)
        return;
    // WMObjCommand finds its object by this number, so it must be set before the menu can trigger
    // a command.
    m_mode.ActPopupObjNum = GO->GeoNum();
    TPopupMenu menu;
    GO->LoadContextMenuEntriesInto(menu);
    if (OnPopupMenu)
        OnPopupMenu(menu.items, ScreenPointOf(x, y));
    else
        ExecPopupMenu(menu.items, ScreenPointOf(x, y), this);
}

// Two kinds of handler are used: post queues the command as a message, which arrives after the
// menu has been dealt with, while run executes it directly. The entry for the coordinate system
// appears only if the drawing has an origin to change.
TContextMenuItems THauptfenster::DrawingContextMenu()
{
    TPopupMenu menu;
    const auto post = [this](int tag) { m_host->post(MSG_OBJ_COMMAND, tag, 0); };
    const auto run = [this](int tag) { RunMenuCommand(tag); };
    menu.Add(ResStr(MT_Redraw), CMD_REDRAW, post);
    menu.Add(ResStr(MT_BlinkBaseObjects), CMD_BLINK_BASE_OBJECTS, post);
    if (TCoordDlg::OriginOf(m_drawing.get()))
        menu.Add(ResStr(MT_ChangeCoordSys), CMD_COORD_SYSTEM, run);
    menu.Add(QStringLiteral("-"), 0, nullptr);
    menu.Add(ResStr(MT_ZoomIn), 115, run);
    menu.Add(ResStr(MT_ZoomReset), 111, run);
    menu.Add(ResStr(MT_ZoomOut), 116, run);
    return menu.items;
}

// --- move ---

void THauptfenster::FormMouseMove(int shiftState, int x, int y)
{
    if (!m_drawing)
        return;
    // Only the state is stored here. The position is stored at the end, because the moving of the
    // drawing needs the previous one.
    m_lastShiftState = shiftState;
    ForgetVanishedHits();
    ShowMousePos(x, y);
    if (m_timer && m_timer->Status() == TGeoTimer::tsGroupName)
        ResetTimer();
    if ((shiftState & LeftBit) != 0) {
        switch (m_mode.Modus()) {
        case 0:
            DragStep(x, y);
            break;
        case TCommandMode::ModeTextDragged:
            if (m_mode.Selected.empty())
                m_mode.Reset2DragMode();
            else
                DragStep(x, y);
            break;
        case TCommandMode::ModeSelRect:
            SelectionRectStep(x, y);
            break;
        case CMD_MOVE_DRAWING:
            // Slides by the step since the last event: from x = 100 to x = 104 the drawing moves 4
            // pixels.
            m_drawing->Slide(x - m_lastXM, y - m_lastYM);
            RepaintDrawing();
            break;
        case CMD_DRAG_LINE:
        case CMD_DRAG_CIRCLE:
            RubberBandStep(x, y);
            break;
        default:
            break;
        }
    } else {
        if (m_mode.Modus() == CMD_DRAG_MODE && (shiftState & ShiftBit) != 0)
            m_mode.SetNewModus(CMD_MOVE_DRAWING, TSpBtn::None, true, true);
        const int before = m_mode.LastSelectedObjNum;
        TGeoObj* GO = FindObjectsAt(x, y, CG_DRAGGABLE);
        m_mode.LastSelectedObjNum = GO ? GO->GeoNum() : 0;
        // The timer starts anew only when another object, or none, comes under the mouse; small
        // moves on the same object leave it running.
        if (m_mode.Modus() == CMD_DRAG_MODE && m_mode.LastSelectedObjNum != before)
            ResetTimer();
        // Both modes live only while the left button is down. A move without it shows that the
        // button is up, so they end here even if FormMouseUp did not end them.
        if (m_mode.Modus() == TCommandMode::ModeTextDragged || m_mode.Modus() == TCommandMode::ModeNumberStepped)
            m_mode.Reset2DragMode();
    }
    m_lastXM = x;
    m_lastYM = y;
    UpdateCursor();
}

// Does one step of dragging objects or a text. For objects it does nothing with Shift held,
// without hits or when the selected object is not in the drag list; a text drag skips these tests,
// and Ctrl has no effect on it.
void THauptfenster::DragStep(int x, int y)
{
    const bool textDrag = m_mode.Modus() == TCommandMode::ModeTextDragged;
    TGeoObj* GO = LastSelectedObj();
    if (!textDrag && ((m_lastShiftState & ShiftBit) != 0 || m_mode.Selected.empty() || !m_drawing->DragList.Contains(GO)))
        return;
    // A failure inside one drag step ends the drag instead of leaving it half done for every
    // later mouse move.
    try {
        // The step and the open value table's refresh after it are one action, of one budget.
        const TermWorkScope step(&m_drawing->Terms());
        // The drag step paints what changed itself (the whole picture when double-buffered):
        // painting the drawing again here would double the frame's cost.
        m_drawing->DragObjects(x, y, !textDrag && (m_lastShiftState & CtrlBit) != 0);
        m_drawing->IsDirty = true;
        m_paintBox->update();
        // An open value table shows the graphs as they are after this step, not as they were; a
        // refresh tells what the step and it cut.
        if (!(m_funkTabelle && m_funkTabelle->isVisible() && m_funkTabelle->UpdateData()))
            TellCutObjects();
    } catch (const std::exception& error) {
        DebugLog("Dragging ended by an error: %s", QString::fromUtf8(error.what()));
        m_drawing->ResetDragList(true);
        RepaintDrawing();
    }
    // Set after a failed step as well, since objects may have moved before the error.
    m_backInvalid = true;
}

// Painting in XOR mode a second time with the same corners restores the pixels, so this method
// both shows and erases. The corners may come in any order: (50, 80) and (20, 30) give
// Rectangle(20, 30, 51, 81).
void THauptfenster::XorSelRect(QPoint a, QPoint b)
{
    TCanvas& canvas = m_paintBox->Canvas();
    m_paintBox->SetXorPenMode(true);
    canvas.SetPen(TPen{clRed, 1, psDash});
    canvas.SetBrush(TBrush{clWhite, bsClear});
    canvas.Rectangle(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()) + 1,
                     std::max(a.y(), b.y()) + 1);
    m_paintBox->SetXorPenMode(false);
}

void THauptfenster::SelectionRectStep(int x, int y)
{
    const QPoint mouse(x, y);
    if (m_mode.FSelStatus == 1) {
        // Both directions must exceed the limit: 11 by 11 pixels shows a rectangle, 40 by 10 does
        // not. Once it is visible this test no longer applies, so it may shrink below that size.
        if (std::abs(x - m_selFirst.x()) <= SelRectMinMove || std::abs(y - m_selFirst.y()) <= SelRectMinMove)
            return;
        m_mode.FSelStatus = 2;
    } else if (m_mode.FSelStatus == 2) {
        XorSelRect(m_selFirst, m_selSecond);   // erases the old one
    } else {
        return;
    }
    // The corner may change only after the old rectangle was erased with its former value.
    m_selSecond = mouse;
    XorSelRect(m_selFirst, m_selSecond);
    m_selShown = true;
}

// Shows or erases the preview, like XorSelRect. A line uses only the end and a circle only the
// radius, but erasing needs the very values of the last painting, which the band keeps in LastEnd
// and LastRadius.
void THauptfenster::XorRubberBand(QPoint end, double radius)
{
    TCanvas& canvas = m_paintBox->Canvas();
    const QPoint start = m_executor.RubberBand.Start.toPoint();
    m_paintBox->SetXorPenMode(true);
    canvas.SetPen(TPen{RubberBandGrey, 1, psDash});
    canvas.SetBrush(TBrush{clWhite, bsClear});
    if (m_mode.Modus() == CMD_DRAG_LINE) {
        canvas.MoveTo(start.x(), start.y());
        canvas.LineTo(end.x(), end.y());
    } else {
        const int r = ClampedRound(radius);
        // The circle is given by its bounding box: centre (100, 100) and radius 30 give
        // Ellipse(70, 70, 131, 131).
        canvas.Ellipse(start.x() - r, start.y() - r, start.x() + r + 1, start.y() + r + 1);
    }
    m_paintBox->SetXorPenMode(false);
}

void THauptfenster::RubberBandStep(int x, int y)
{
    TRubberBand& band = m_executor.RubberBand;
    const QPoint start = band.Start.toPoint();
    // The old preview must go before LastEnd and LastRadius are overwritten, or its pixels would
    // stay behind.
    if (m_rubberBandShown)
        XorRubberBand(band.LastEnd.toPoint(), band.LastRadius);
    const QPoint mouse(x, y);
    // Coming back close to the start hides the preview: it has just been erased and is not painted
    // again.
    m_rubberBandShown = Dist2(mouse, start) > RubberBandMinDist2;
    band.LastEnd = mouse;
    band.LastRadius = std::sqrt(double(Dist2(mouse, start)));
    if (m_rubberBandShown)
        XorRubberBand(mouse, band.LastRadius);
}

// --- release ---

void THauptfenster::FormMouseUp(Qt::MouseButton, int shiftState, int x, int y)
{
    if (!m_drawing)
        return;
    m_lastShiftState = shiftState;
    ForgetVanishedHits();
    // The mode decides how the gesture ends, not which button was released.
    switch (m_mode.Modus()) {
    case 0:
        FinishDragMode();
        break;
    case TCommandMode::ModeTextDragged:
        if (TGeoObj* GO = LastSelectedObj(); GO && GO->IsA<TGTextObj>())
            static_cast<TGTextObj*>(GO)->SetNewRelativPos();
        m_mode.Reset2DragMode();
        break;
    case TCommandMode::ModeSelRect: {
        // Read before Reset2DragMode; it decides the recorded area, the keep flag and the final
        // status.
        const bool drawn = m_mode.FSelStatus == 2;
        // The corners are sorted for any drag direction. QRect counts both corners in: from x = 20
        // to x = 50 the width is 31.
        if (drawn)
            m_selRect = QRect(QPoint(std::min(m_selFirst.x(), m_selSecond.x()), std::min(m_selFirst.y(), m_selSecond.y())),
                              QPoint(std::max(m_selFirst.x(), m_selSecond.x()), std::max(m_selFirst.y(), m_selSecond.y())));
        m_paintBox->SetXorPenMode(false);
        // A finished rectangle stays (shown and recorded for a partial export) until the next
        // press or command, so leaving the mode must not discard it.
        m_keepSelRect = drawn;
        m_mode.Reset2DragMode();
        m_keepSelRect = false;
        m_mode.FSelStatus = drawn ? TCommandMode::SelRectDrawn : 0;
        break;
    }
    case TCommandMode::ModeNumberStepped:
    case CMD_MOVE_DRAWING:
        m_mode.Reset2DragMode();
        break;
    case CMD_DRAG_LINE:
    case CMD_DRAG_CIRCLE:
        FinishRubberBand(x, y);
        break;
    default:
        break;
    }
    UpdateCursor();
}

void THauptfenster::FinishDragMode()
{
    ResetTimer();
    m_drawing->ResetDragList(true);
    // The drag's updates only note a point owed after a lost common point; it comes now.
    InsertPendingIntersectionPoints(*m_drawing);
    // State 4 is reached only when an object was grabbed during a waiting recording. A release in
    // state 3 finishes no locus line and leaves the recording waiting.
    const bool recorded = Settings().LocusRecState == 4;
    if (recorded) {
        // The index has to be passed on before the next line sets it back to 0.
        FinishLocLines(*m_drawing, m_mode.LastLVOIndex, m_mode.LocusAltStart);
        m_mode.LastLVOIndex = 0;
        m_mode.Reset2DragMode();
    }
    // From scratch: the picture holds the objects already, and drawing them over it again would
    // darken every antialiased edge; the recorded traces, replaced unseen, go with it.
    m_drawing->Repaint();
}

void THauptfenster::FinishRubberBand(int x, int y)
{
    TRubberBand& band = m_executor.RubberBand;
    const bool line = m_mode.Modus() == CMD_DRAG_LINE;
    if (m_rubberBandShown)
        XorRubberBand(band.LastEnd.toPoint(), band.LastRadius);
    // With the flag cleared the next drag does not try to erase a preview that is no longer there,
    // which in XOR mode would paint it.
    m_rubberBandShown = false;
    const QPoint start = band.Start.toPoint();
    // Measured from the release point rather than the last move, so the new object ends where the
    // button was let go.
    if (Dist2(QPoint(x, y), start) > RubberBandMinDist2) {
        std::unique_ptr<TGeoObj> made;
        if (line) {
            auto baseLine = std::make_unique<TGBaseLine>();
            baseLine->Init(m_drawing.get(), start.x(), start.y(), x, y, true);
            made = std::move(baseLine);
        } else {
            auto circle = std::make_unique<TGBaseCircle>();
            circle->Init(m_drawing.get(), start.x(), start.y(), x, y, true);
            made = std::move(circle);
        }
        // Ownership passes to the drawing here; made is empty afterwards.
        m_drawing->InsertObject(std::move(made));
    } else if (Ui().MessageDlg(ResStr(line ? MT_LineNotMade : MT_CircleNotMade), MsgDlgType::Error,
                               MsgDlgBtn::Cancel | MsgDlgBtn::Retry) == ModalResult::Retry) {
        return;   // the command stays for another try
    }
    m_paintBox->SetXorPenMode(false);
    m_mode.Reset2DragMode();
    InvalidateDrawing();
    RepaintDrawing();
}

// --- double click ---

void THauptfenster::FormDblClick()
{
    if (!m_drawing)
        return;
    ForgetVanishedHits();
    TObjPtrList& start = m_mode.Start;
    if (m_mode.Modus() == CMD_POLYGON && !start.IsEmpty()) {
        // The polygon closes on its first vertex; the press of this double click adds nothing.
        m_doubleClicked = true;
        // Vertices A, B, C become A, B, C, A, which completes the input without a further click on
        // A.
        start.Add(start.First());
        m_executor.ExecuteCommand();
        return;
    }
    // The first click's release may have ended a mode (and forgotten the object under the mouse).
    if (m_mode.Modus() == CMD_DRAG_MODE && !LastSelectedObj()) {
        TGeoObj* GO = FindObjectsAt(m_lastXM, m_lastYM, CG_DRAGGABLE);
        m_mode.LastSelectedObjNum = GO ? GO->GeoNum() : 0;
    }
    TGeoObj* GO = LastSelectedObj();
    if (m_mode.Modus() != CMD_DRAG_MODE || !GO) {
        // Nothing was done for this double click, so the next press must not be swallowed.
        m_doubleClicked = false;
        return;
    }
    // Quick clicks on a number's step button count as single steps; they open no dialog and
    // swallow no press.
    if (GO->IsA<TGNumberObj>() && GO->LastDist < NumberButtonHit) {
        m_doubleClicked = false;
        return;
    }
    m_doubleClicked = true;
    DblClickInDragMode(*GO);
}

void THauptfenster::DblClickInDragMode(TGeoObj& GO)
{
    if (GO.IsA<TGTermObj>()) {
        // The edit command goes by the popup object's number, as if it came from the object's
        // menu.
        m_mode.ActPopupObjNum = GO.GeoNum();
        GO.PopupItemClick(CMD_EDIT_TERM);
        return;
    }
    if (GO.IsA<TGComment>()) {
        auto& box = static_cast<TGComment&>(GO);
        const int tag = box.GetLinkTagFromWinPos(TPoint{m_lastXM, m_lastYM});
        // Outside the links only a box that is not dynamic is named. Expand and collapse tags are
        // skipped, because the press has already handled them.
        if (tag == 0 && !box.IsDynamic())
            NameByDoubleClick(&box);
        else if (tag > 0 && tag != LinkTagExpand && tag != LinkTagCollapse)
            FollowLink(box.GetLinkAddressFromTag(tag));
        return;
    }
    NameByDoubleClick(nullptr);
}

// Names the given object, or with null the nameable one under the mouse. The mode is set first,
// since FindObjectsAt takes the kind from the command's expected input once the mode is above 1.
void THauptfenster::NameByDoubleClick(TGeoObj* target)
{
    if (!m_mode.SetNewModus(CMD_NAME_OBJECT, TSpBtn::None, false, true))
        return;
    if (!target && FindObjectsAt(m_lastXM, m_lastYM, CG_NAMEABLE) && !m_mode.Selected.empty())
        target = m_mode.Selected.front();
    if (!target) {
        // With nothing to name the command ends at once instead of waiting for a click.
        m_mode.Reset2DragMode();
        return;
    }
    m_mode.Start.Add(target);
    m_executor.ExecuteCommand();
    InvalidateDrawing();
}

// --- flashback ---

void THauptfenster::FlashbackStep()
{
    const QString info = AdvanceFlashback();
    // Tested after advancing: with a last valid index of 9, a Last2Show of 10 beeps and ends the
    // flashback without drawing.
    if (m_mode.Last2Show > m_drawing->LastValidObjIndex) {
        Ui().Beep();
        m_mode.Reset2DragMode();
        return;
    }
    ShowFlashbackText(info);
    m_drawing->DrawFirstObjects(m_mode.Last2Show, true);
}

void THauptfenster::ShowFlashbackText(const QString& text)
{
    ShowStatusText(ResStr(MT_Flashback) + text);
    // Info texts are formatted (indices, symbols): shown as such, not as their tags.
    m_panelHint->setTextFormat(Qt::RichText);
}

} // namespace planora
