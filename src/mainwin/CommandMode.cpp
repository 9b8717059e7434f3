/*
 * Moves the editor between drag mode and the one command that is running. SetNewModus asks
 * MayLeaveActCommand, which ends the old command through Reset2DragMode, and then fills Start from
 * the command's table row so that inputs can be collected. Reset2DragMode undoes what the ended
 * command left behind, lets CleanUpAfter do the work specific to that command, and may start the
 * same tool again for auto-repeat. FModus, FPrevModus, FAutoRepeat and FLastSpeedButton carry the
 * state between these steps, so the order in which they are written matters. QuerySaveChanges
 * stands apart and decides whether the drawing may be discarded.
 */
#include "mainwin/CommandMode.h"
#include "mainwin/shared/CommonTexts.h"

#include "model/GeoObjListe.h"
#include "model/MacroAccess.h"
#include "platform/ResourceStrings.h"
#include "platform/ScopedChange.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <algorithm>

namespace planora {

namespace {

constexpr int TxtLeavePolygon = 23001;
constexpr int TxtLeaveMacroRecording = 23002;
constexpr int TxtLeaveMacroRun = 23003;
constexpr int TxtFlashbackEnds = 23004;
constexpr int TxtLeaveLocus = 23005;
constexpr int TxtLeaveCommand = 23006;
constexpr int TxtReallyLeave = 23007;
constexpr int TxtHideCoordSysAgain = 23008;
constexpr int TxtSaveChanges = 23009;

// The leave warnings are sentences to which AskLeave appends TxtReallyLeave; that text therefore
// begins with its own line break. TxtFlashbackEnds is shown alone, as information without a
// question.
constexpr ResourceText modeTexts[] = {
    {TxtLeavePolygon, u"Dieser Befehl würde die laufende Polygon-Erstellung abbrechen."},
    {TxtLeaveMacroRecording, u"Dieser Befehl würde die laufende Makro-Aufzeichnung abbrechen."},
    {TxtLeaveMacroRun, u"Dieser Befehl würde die laufende Makro-Ausführung abbrechen."},
    {TxtFlashbackEnds, u"Die laufende Rückblende wird abgebrochen."},
    {TxtLeaveLocus, u"Dieser Befehl würde die laufende Ortslinien-Aufzeichnung abbrechen."},
    {TxtLeaveCommand, u"Dieses Kommando würde die Ausführung des laufenden Befehls abbrechen."},
    {TxtReallyLeave, u"\r\nWollen Sie das wirklich ?"},
    {TxtHideCoordSysAgain,
     u"Das Koordinatensystem war zuvor unsichtbar gewesen.\r\nSoll es nun wieder verborgen werden?"},
    {TxtSaveChanges, u"Die aktuelle Zeichnung wurde möglicherweise\r\ngeändert, ist aber noch nicht "
                     u"gespeichert.\r\n\nWollen Sie sie jetzt abspeichern?"},
};

// Objects 0 to 4 count as the coordinate system here: the affine clean-up stops freeing at this
// index, and a drawing that ends at it holds no objects worth saving.
constexpr int LastCoordSysIndex = 4;

// Commands whose end only needs a repaint.
constexpr TCmdSet RepaintAfterCmds{{59, 59},   {91, 91},   {119, 119}, {125, 125},
                                   {206, 207}, {245, 246}};

// Blinking of the picked inputs helps only where several inputs are collected.
bool BlinksPickedInputs(int cmd, int expectedCount)
{
    // The named commands blink whatever input count their table row gives.
    return expectedCount >= 2 || cmd == CMD_POLYGON || cmd == CMD_RUN_MACRO || cmd == CMD_CONIC_5P ||
           cmd == CMD_PARABOLA_TANGENTS;
}

} // namespace

void RegisterCommandModeTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(modeTexts);
}

// Both references are kept, so the host and the button table must outlive this object.
TCommandMode::TCommandMode(TCommandModeHost& host, const TSpBtnDataList& buttons)
    : m_host(host), m_buttons(buttons)
{
    RegisterCommandModeTexts();
}

bool TCommandMode::SetNewModus(int cmd, TSpBtn senderButton, bool selectToolPage, bool askFirst)
{
    PreselectedObjNum = 0;
    // A picture whose frame was shown for dragging is fixed again by whatever comes next.
    if (TGeoObjListe* drawing = m_host.ModeDrawing())
        drawing->LockAllImages();
    // A refusal leaves the running command in place, but the preselection is already cleared and
    // the images are already locked.
    if (askFirst && !MayLeaveActCommand(cmd))
        return false;
    const int row = FTable.FindRow(cmd);
    if (row < 0) {
        Ui().ShowError(CommonText(CT_UnknownCommand));
        return false;
    }
    if (TGeoObjListe* drawing = m_host.ModeDrawing())
        Last2Show = drawing->LastValidObjIndex;
    // While the tool page and button change, Modus() reads as drag mode, so host code called from
    // here sees no running command.
    FModus = CMD_DRAG_MODE;
    if (selectToolPage) {
        m_host.SelectToolPageOf(cmd);
        FLastSpeedButton = m_buttons.GetSpeedBtnFromCommand(cmd);
        PressLastSpeedButton();
    }
    FModus = cmd;
    // Auto-repeat survives when the command just ended is entered again, which is how a repeat
    // started by Reset2DragMode keeps itself going. Otherwise it takes Shift, a tool button and a
    // repeatable command to switch it on.
    FAutoRepeat = (FAutoRepeat && cmd == FPrevModus) ||
                  (senderButton != TSpBtn::None && m_host.ShiftHeld() && AutoRepeatCmds.Contains(cmd));
    if (FSelStatus == SelRectDrawn)
        m_host.DiscardSelRect();
    FSelStatus = 0;
    // This must come before the row is read, because the host may rewrite the row's inputs to suit
    // the drawing.
    m_host.PrepareCommandRow(cmd);
    const TCmdRow& r = FTable.Row(row);
    m_host.ShowMyHint(r.HintId);
    Selected.clear();
    Start.Clear();
    Start.ExpectedCount = ExpectedInputCount(r);
    Start.IL_Line = row;
    Start.IL_Row = 1;
    Start.ExpectedType = r.Input[0];
    if (BlinksPickedInputs(cmd, Start.ExpectedCount))
        m_host.StartObjBlinking();
    m_host.CommandEntered(cmd);
    return true;
}

bool TCommandMode::AskLeave(const QString& question)
{
    return Ui().MessageDlg(question + ResStr(TxtReallyLeave), MsgDlgType::Warning, MbYesNo) ==
           ModalResult::Yes;
}

bool TCommandMode::MayLeaveActCommand(int cmd)
{
    // Choosing the running command again needs no question and no reset; SetNewModus simply clears
    // its inputs and starts it over.
    if (cmd == FModus)
        return true;
    int current = FModus;
    // Locus recording runs in drag mode, so FModus alone would not reveal that there is something
    // to abandon.
    if (current == 0 && Settings().LocusRecState > 0)
        current = CMD_LOCUS;
    bool answer = true;
    switch (current) {
    case 0:
    case CMD_EDIT_STYLE:
    case CMD_BIND_POINT:
        break;
    case CMD_GROUP_MEMBERS:
        answer = false;
        break;
    case CMD_POLYGON:
        answer = AskLeave(ResStr(TxtLeavePolygon));
        break;
    case CMD_NEW_MACRO:
        answer = AskLeave(ResStr(TxtLeaveMacroRecording));
        break;
    case CMD_RUN_MACRO:
        answer = AskLeave(ResStr(TxtLeaveMacroRun));
        break;
    case CMD_FLASHBACK:
        Ui().ShowInfo(ResStr(TxtFlashbackEnds), CMD_FLASHBACK);
        break;
    case CMD_LOCUS:
        answer = AskLeave(ResStr(TxtLeaveLocus));
        break;
    case CMD_EDIT_GROUP:
        // Group editing gives way to the member command alone; any other command is refused
        // without a question.
        answer = cmd == CMD_GROUP_MEMBERS;
        break;
    default:
        // With no input picked yet nothing is lost, so the question is skipped.
        answer = Start.IsEmpty() || AskLeave(ResStr(TxtLeaveCommand));
        break;
    }
    m_host.ReleaseAllButtons();
    if (answer) {
        // A command that is abandoned for another one does not restart itself.
        if (FModus != CMD_DRAG_MODE)
            FAutoRepeat = false;
        // Auto-repeat has to be off before this call, or the reset would restart the abandoned
        // tool. The reset also clears FLastSpeedButton, so the new command's button is stored
        // afterwards.
        Reset2DragMode();
        FLastSpeedButton = m_buttons.GetSpeedBtnFromCommand(cmd);
    } else {
        FLastSpeedButton = m_buttons.GetSpeedBtnFromCommand(FModus);
    }
    PressLastSpeedButton();
    return answer;
}

void TCommandMode::PressLastSpeedButton()
{
    if (FLastSpeedButton != TSpBtn::None)
        m_host.SetButtonDown(FLastSpeedButton, true);
}

void TCommandMode::Reset2DragMode()
{
    if (m_resetting)
        return;
    // The flag stays set through the clean-up and the auto-repeat, so a command started from there
    // cannot begin a second reset inside this one.
    const TScopedSet resetting(m_resetting, true);
    GlobalSettings& set = Settings();
    m_host.ReleaseAllButtons();
    if (FModus == CMD_DRAG_MODE && set.LocusRecState == 0)
        return;
    m_host.ResetTimer();
    // A command started without a button, such as from a menu, gets its button looked up while
    // FModus still names it.
    if (FLastSpeedButton == TSpBtn::None)
        FLastSpeedButton = m_buttons.GetSpeedBtnFromCommand(FModus);
    TGeoObjListe* drawing = m_host.ModeDrawing();
    if (set.LocusRecState > 0) {
        m_host.AbandonLocusRecording();
        set.LocusRecState = 0;
    }
    if (MacroState > 0) {
        if (MacroUnfinished)
            m_host.DropUnfinishedMacro();
        MacroUnfinished = false;
        MacroState = 0;
    }
    if (drawing) {
        drawing->EraseMakMarks();
        if (drawing->ActCanvas())
            drawing->ActCanvas()->SetRasterOp(TRasterOp::Copy);
    }
    m_host.CloseActiveTermWin();
    if (FSelStatus == SelRectDrawn || FModus == ModeSelRect)
        m_host.DiscardSelRect();
    FSelStatus = 0;
    FPrevModus = FModus;
    // Drag mode is set before the clean-up, so that any other value found afterwards means a
    // command was entered in the meantime.
    FModus = CMD_DRAG_MODE;
    ActPopupObjNum = 0;
    CleanUpAfter(FPrevModus, drawing);
    // A command entered from a message box of the clean-up keeps its prompt and buttons.
    if (FModus != CMD_DRAG_MODE)
        return;
    m_host.ShowMyHint(0);
    m_host.RestoreDefaultCursor();
    if (FLastSpeedButton != TSpBtn::None) {
        const int repeatCmd = m_buttons.GetCommandFromSpeedBtn(FLastSpeedButton);
        if (FAutoRepeat && AutoRepeatCmds.Contains(repeatCmd)) {
            m_host.SetButtonDown(FLastSpeedButton, true);
            if (repeatCmd >= CMD_REFLECT_AXIS && repeatCmd <= CMD_REPEAT_MAPPING) {
                // Map a further object with the same mapping.
                FPrevModus = CMD_REPEAT_MAPPING;
                SetNewModus(CMD_REPEAT_MAPPING, TSpBtn::None, false, false);
            } else {
                m_host.ClickToolButton(FLastSpeedButton);
            }
            LastSelectedObjNum = 0;
            return;
        }
        FLastSpeedButton = TSpBtn::None;
    }
    FAutoRepeat = false;
    LastSelectedObjNum = 0;
}

void TCommandMode::CleanUpAfter(int endedCmd, TGeoObjListe* drawing)
{
    if (!drawing)
        return;
    if (RepaintAfterCmds.Contains(endedCmd)) {
        m_host.RepaintDrawing();
        return;
    }
    switch (endedCmd) {
    case CMD_DEFINE_AFFINE_MAP:
    case ModeAffineFinished:
        // Without a mapping number, the objects added since LastLVOIndex are freed from the end.
        // With LastLVOIndex 7 and a last index of 10, objects 10, 9 and 8 go; with LastLVOIndex 2,
        // freeing still stops at 4.
        if (LastMappingNum == 0 && LastLVOIndex > 0) {
            while (drawing->LastValidObjIndex > LastLVOIndex &&
                   drawing->LastValidObjIndex > LastCoordSysIndex)
                drawing->FreeObject(drawing->Items(drawing->LastValidObjIndex));
        }
        LastLVOIndex = 0;
        m_host.RepaintDrawing();
        break;
    case CMD_GROUP_MEMBERS:
    case CMD_EDIT_GROUP:
        m_host.InvalidateStatusBar();
        m_host.RepaintDrawing();
        break;
    case CMD_HIDE_OBJECT:
        drawing->HideHiddenObjects();
        m_host.RepaintDrawing();
        break;
    case CMD_FLASHBACK:
        drawing->HideHiddenObjects();
        Last2Show = -1;
        m_host.InvalidateStatusBar();
        m_host.RepaintDrawing();
        break;
    case CMD_INTEGRAL_AREA:
    case CMD_RIEMANN_SUM:
        m_host.RepaintDrawing();
        AskToHideCoordSys(drawing);
        break;
    case ModePolygonFinished:
        // The finished mode is replaced by the command that led to it, so a repeat of that command
        // matches FPrevModus and keeps auto-repeat on.
        FPrevModus = FFinishedBy;
        FFinishedBy = CMD_POLYGON;
        drawing->DrawFirstObjects(drawing->LastValidObjIndex, false);
        break;
    default:
        break;
    }
}

void TCommandMode::AskToHideCoordSys(TGeoObjListe* drawing)
{
    if (!CoSysWasInvisible)
        return;
    // Cleared before asking, so the question comes once whatever the answer.
    CoSysWasInvisible = false;
    if (!Ui().Confirm(ResStr(TxtHideCoordSysAgain)))
        return;
    // The drawing may have been replaced while the question was open.
    drawing = m_host.ModeDrawing();
    if (!drawing)
        return;
    // At most the first three objects are hidden, fewer if CoSysCount is smaller: a count of 2
    // touches objects 0 and 1.
    for (int i = 0; i < std::min(drawing->CoSysCount(), 3); ++i)
        drawing->Items(i)->WriteShowsAlways(false);
    m_host.RepaintDrawing();
}

namespace {

// Whether a save would keep more than an empty drawing: objects behind the coordinate system, or
// what the drawing carries beside its objects (a copyright notice, macros, commands and links).
bool HoldsMoreThanTheCoordSys(const TGeoObjListe& drawing)
{
    return drawing.LastValidObjIndex > LastCoordSysIndex || !drawing.CRText.isEmpty() ||
           (drawing.MakroList && drawing.MakroList->MacroCount() > 0) || !drawing.CmdString.isEmpty() ||
           !drawing.LinkForward.isEmpty() || !drawing.LinkBack.isEmpty();
}

} // namespace

bool TCommandMode::QuerySaveChanges()
{
    TGeoObjListe* drawing = m_host.ModeDrawing();
    if (!drawing || !drawing->IsDirty || !HoldsMoreThanTheCoordSys(*drawing))
        return true;
    switch (Ui().MessageDlg(ResStr(TxtSaveChanges), MsgDlgType::Confirmation, MbYesNoCancel)) {
    case ModalResult::Yes:
        m_host.RunSaveCommand();
        drawing = m_host.ModeDrawing();
        // A save that was cancelled or failed leaves the drawing dirty, which then counts as a
        // refusal to discard it.
        return drawing && !drawing->IsDirty;
    case ModalResult::No:
        return true;
    default:
        return false;
    }
}

} // namespace planora
