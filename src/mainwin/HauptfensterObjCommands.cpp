// The main window's context commands (the items of an object's context menu and of the
// drawing's own menu arrive here as MSG_OBJ_COMMAND), the window's side of the editing commands
// (the name dialog, taking an object's style, the refreshes after an erase), the undo buttons'
// state and the Delete key.
#include "dialogs/ObjNameDlg.h"
#include "mainwin/UndoneNamings.h"
#include "mainwin/EditDialogs.h"
#include "mainwin/shared/CommonTexts.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/shared/Icons.h"
#include "mainwin/Picking.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/ConstructionRoutines.h"
#include "mainwin/shared/Messages.h"
#include "figures/GArea.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GTermPoint.h"

#include <QAction>
#include <QToolButton>

namespace planora {

namespace {

constexpr int HintBlinkBaseObjects = 65;
constexpr int HintBindPoint = 76;
constexpr int HintBindTextBox = 68;
// Must have the same value as the Alt bit that ShiftStateOf sets, since ExecAltHeld tests
// m_lastShiftState with it.
constexpr int AltBit = 2;
constexpr int NormalView = 1;
constexpr int Minimised = 2;

// The commands that act on the drawing as a whole (the drawing's own context menu).
bool NeedsObject(int cmd)
{
    // Commands 5 and 6 switch the drag strategy of the whole drawing, so they work without a popup
    // object.
    return cmd != CMD_BLINK_BASE_OBJECTS && cmd != CMD_REDRAW && cmd != 5 && cmd != 6;
}

} // namespace

// --- the context handler ---

void THauptfenster::WMObjCommand(int cmd, MsgParam lParam)
{
    if (!m_drawing)
        return;
    // The message carries no pointer; the object is resolved only now, by the number stored when
    // its menu opened.
    TGeoObj* GO = m_drawing->GetValidObj(m_mode.ActPopupObjNum);
    if (!GO && NeedsObject(cmd)) {
        // The object left the drawing (undo, an erase, another drawing) while the message or its
        // dialog's result was on its way: nothing is left to act on. A command that waited for
        // this result ends; any other running command goes on.
        m_drawing->Log(QStringLiteral("Context command %1 (%2) ignored: its object %3 is gone.")
                           .arg(cmd)
                           .arg(lParam)
                           .arg(m_mode.ActPopupObjNum));
        if (m_mode.Modus() == cmd)
            m_mode.Reset2DragMode();
        return;
    }
    switch (cmd) {
    case CMD_BLINK_BASE_OBJECTS:
        m_mode.EnterPlainMode(cmd);
        ShowMyHint(HintBlinkBaseObjects);
        // The mode is left active here, unlike after a redraw, so that the blinking can go on.
        if (m_timer)
            m_timer->InitBaseObjBlinking(this);
        return;
    case CMD_REDRAW:
        m_drawing->UpdateAllObjects();
        RepaintDrawing();
        m_mode.EnterPlainMode(cmd);
        m_mode.Reset2DragMode();
        return;
    case 5:
        ChangeDragStrategy(0, 1);
        return;
    case 6:
        ChangeDragStrategy(1, 0);
        return;
    default:
        // DerivedContextCommand gets the command first; ContextCommandOn sees only what it did not
        // handle.
        if (!DerivedContextCommand(cmd, *GO, lParam))
            ContextCommandOn(cmd, *GO);
        return;
    }
}

// How a case leaves the switch matters: break goes on to Reset2DragMode at the end, while return
// is for calls that end the mode themselves or leave it running, such as the style menus and the
// binding commands.
void THauptfenster::ContextCommandOn(int cmd, TGeoObj& GO)
{
    m_mode.EnterPlainMode(cmd);
    switch (cmd) {
    case CMD_CHOOSE_COLOUR:
        ChooseObjColour(GO);
        return;
    case CMD_POINT_SHAPE_MENU:
        PopupStyleMenuAt(TSpBtn::SB_PointShape, QCursor::pos());
        return;
    case CMD_LINE_STYLE_MENU:
        PopupStyleMenuAt(TSpBtn::SB_LineStyle, QCursor::pos());
        return;
    case CMD_PATTERN_MENU:
        PopupStyleMenuAt(TSpBtn::SB_Patterns, QCursor::pos());
        return;
    case CMD_SET_TRACE_POINT:
        SetTracePoint(GO);
        break;
    case CMD_HIDE_OBJECT:
    case CMD_NAME_OBJECT:
    case CMD_RELEASE_POINT:
    case CMD_FIX_POINT:
    case CMD_UNFIX_POINT:
        RunCommandOn(cmd, GO);
        return;
    case CMD_BIND_POINT:
        StartCommandWith(cmd, GO, HintBindPoint);
        return;
    case CMD_BIND_TEXTBOX:
        StartCommandWith(cmd, GO, HintBindTextBox);
        return;
    case CMD_RELEASE_TEXTBOX:
        DetachFromAllParents(GO);
        break;
    case CMD_HIDE_DATA:
    case CMD_SHOW_DATA:
        GO.WriteShowDataInNameObj(cmd == CMD_SHOW_DATA);
        RepaintDrawing();
        break;
    case CMD_HIDE_NAME:
        GO.WriteShowNameInNameObj(false);
        RepaintDrawing();
        break;
    case CMD_NUMBER_NORMAL_VIEW:
    case CMD_NUMBER_MINIMIZED:
        GO.WriteMyShape(cmd == CMD_NUMBER_NORMAL_VIEW ? NormalView : Minimised);
        RepaintDrawing();
        break;
    case CMD_VALUE_TABLE:
        ValueTableCommand(GO);
        return;
    case CMD_EDIT_RANGE:
        m_editDialogs->EditRange(GO);
        break;
    case CMD_POINT_STEP:
        m_editDialogs->PointStep(GO);
        break;
    default:
        Ui().ShowError(CommonText(CT_UnknownCommand));
        break;
    }
    m_mode.Reset2DragMode();
}

// For commands that need no input but this object: it is added, the command runs and the mode
// ends. If the mode change is refused, nothing happens.
void THauptfenster::RunCommandOn(int cmd, TGeoObj& GO)
{
    if (!m_mode.SetNewModus(cmd, TSpBtn::None, false, false))
        return;
    m_mode.Start.Add(&GO);
    m_executor.ExecuteCommand();
    RepaintDrawing();
    m_mode.Reset2DragMode();
}

// For commands that need a further object: this one becomes the first input and the mode stays
// active for the user's next click.
void THauptfenster::StartCommandWith(int cmd, TGeoObj& GO, int hintId)
{
    if (!m_mode.SetNewModus(cmd, TSpBtn::None, true, false))
        return;
    m_mode.Start.Add(&GO);
    // Comes after the object was added, so that the next hit test looks for the kind of the second
    // input.
    AdvanceExpectedKind(m_mode);
    ShowMyHint(hintId);
}

void THauptfenster::ChooseObjColour(TGeoObj& GO)
{
    // The number is kept for the time after the dialog, when the reference GO may no longer be
    // valid.
    const int num = GO.GeoNum();
    std::uint32_t colour = GO.MyColour();
    const bool chosen = Ui().ChooseColour(colour);
    // The dialog let messages run: the object is looked up again.
    TGeoObj* obj = chosen && m_drawing ? m_drawing->GetValidObj(num) : nullptr;
    if (obj) {
        obj->WriteMyColour(colour);
        TGeoObj* label = nullptr;
        // The name label follows the colour only if the setting asks for it, the object is no
        // polygon and a label exists.
        if (Settings().AutoNameColour && !obj->IsKindOf("TGPolygon") && obj->HasNameObj(label) && label)
            label->WriteMyColour(colour);
        // An area's colour becomes the current fill colour, any other object's the current drawing
        // colour, and the matching button is repainted.
        const bool area = obj->IsA<TGArea>();
        (area ? m_style.FillColour : m_style.Colour) = colour;
        PaintColourButton(area ? TSpBtn::SB_FillColour : TSpBtn::SB_ObjColour, colour);
        m_drawing->IsDirty = true;
        RepaintDrawing();
    }
    m_mode.Reset2DragMode();
}

void THauptfenster::ChangeDragStrategy(int from, int to)
{
    m_mode.EnterPlainMode(from == 0 ? 5 : 6);
    // If the other strategy is already in force, the costly update of all objects is skipped.
    if (m_drawing->DragStrategy == from) {
        m_drawing->DragStrategy = to;
        m_drawing->UpdateAllObjects();
        RepaintDrawing();
    }
    m_mode.Reset2DragMode();
}

void THauptfenster::SetTracePoint(TGeoObj& GO)
{
    int code = 0;
    m_executor.InsertKeepCode(NewTracePoint(*m_drawing, GO), code);
    // Called with whatever code the insertion left behind, which starts as 0.
    m_executor.ReportError(code);
}

// --- the window's side of the editing commands ---

TObjNameDlg& THauptfenster::NameEdit() { return *m_nameEdit; }

void THauptfenster::ExecNameObject(TGeoObj& obj)
{
    TObjNameDlg& dialog = NameEdit();
    dialog.SetActObj(&obj);
    // A function set in RunNameDialog takes the place of the modal dialog; either way the object
    // is set beforehand and the drawing invalidated afterwards.
    if (RunNameDialog)
        RunNameDialog(dialog);
    else
        dialog.exec();
    InvalidateDrawing();
}

void THauptfenster::ExecEditTextBox(TGComment& box) { m_editDialogs->EditTextBox(box); }

bool THauptfenster::ExecAltHeld() const { return (m_lastShiftState & AltBit) != 0; }

void THauptfenster::ExecRefreshAfterErase()
{
    RefreshAnimationButtons();
    RefreshMappingMenus();
    RefreshCheckButtons();
    RefreshSetsquareButtons();
    RefreshUndoButtons();
    UpdateValueTable();
    RepaintDrawing();
}

// Makes the object's look the current style and then starts the command that applies it: filling
// for an area, style editing for anything else.
void THauptfenster::TakeStyleFromObj(TGeoObj& GO)
{
    int line = 0, point = 0, fill = 0;
    TColor colour = 0;
    GO.GetGraphTools(line, point, fill, colour);
    m_style.LineStyle = line;
    m_style.PointShape = point;
    m_style.FillPattern = fill;
    const bool area = GO.IsA<TGArea>();
    (area ? m_style.FillColour : m_style.Colour) = colour;
    UpdateStyleButtons();
    // Saved before the mode change and put back after it, so that taking a style does not alter
    // the user's repeat setting.
    const bool autoRepeat = m_mode.AutoRepeat();
    if (area)
        m_mode.SetNewModus(CMD_FILL_AREA, TSpBtn::SB_FillArea, true, true);
    else
        m_mode.SetNewModus(CMD_EDIT_STYLE, TSpBtn::SB_EditObj, true, true);
    m_mode.SetAutoRepeat(autoRepeat);
}

void THauptfenster::RefreshUndoButtons()
{
    if (!m_toolPages)
        return;
    // The value -1 stands for no drawing; the tests below also check m_drawing before they use it.
    const int last = m_drawing ? m_drawing->LastValidObjIndex : -1;
    // The coordinate system's objects are never undone; a menu configuration may have taken
    // the command away altogether.
    const auto allowed = [this](int cmd) {
        // The first action with this command decides. A command without an action in the menu
        // counts as allowed.
        for (QAction* action : m_menu.Actions)
            if (action->data().toInt() == cmd)
                return action->isEnabled();
        return true;
    };
    m_toolPages->SetButtonDown(TSpBtn::SB_Undo, false);
    m_toolPages->SetButtonDown(TSpBtn::SB_UndoUndo, false);
    // If the coordinate system has 4 objects at indices 0 to 3, undo is off while the last valid
    // index is 3 and on from 4.
    m_toolPages->SetButtonEnabled(TSpBtn::SB_Undo, allowed(CMD_UNDO) && m_drawing && last >= m_drawing->CoSysCount());
    // Undone objects stay in the list behind the last valid index: with 10 objects and a last
    // index of 7, 8 < 10 enables redo. An undone naming enables it too.
    m_toolPages->SetButtonEnabled(TSpBtn::SB_UndoUndo,
                                  allowed(CMD_REDO) && m_drawing &&
                                      (last + 1 < m_drawing->Count() || HasUndoneNaming(*this, *m_drawing)));
}

void THauptfenster::EraseByKey()
{
    if (m_mode.Modus() != CMD_DRAG_MODE || !m_drawing)
        return;
    // Fetched before the mode changes, so that a change of the selection by the new mode cannot
    // lose the object.
    TGeoObj* GO = LastSelectedObj();
    if (!GO) {
        // With no object under the mouse the key only starts the erase command, which then waits
        // for its input.
        m_mode.SetNewModus(CMD_ERASE_OBJECT, TSpBtn::None, true, true);
        return;
    }
    if (!m_mode.SetNewModus(CMD_ERASE_OBJECT, TSpBtn::None, true, true))
        return;
    m_mode.Start.Add(GO);
    m_executor.ExecuteCommand();
}

} // namespace planora
