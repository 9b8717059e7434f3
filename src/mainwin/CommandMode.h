#pragma once
// The editor's command modes: the window is always in drag mode (command 0) or in one command
// that collects inputs from the drawing. TCommandMode enters a command from the command table
// (SetNewModus), decides whether a half-done command may be abandoned (MayLeaveActCommand), and
// ends every command with its clean-up and auto-repeat (Reset2DragMode). It holds the mode state
// and reaches the window only through TCommandModeHost, so it runs without widgets in tests.
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "model/ObjPtrList.h"

#include <vector>

namespace planora {

class TGeoObj;
class TGeoObjListe;

// What the modes need of the main window.
class TCommandModeHost {
public:
    virtual ~TCommandModeHost() = default;
    // The current drawing; null before the first one exists.
    [[nodiscard]] virtual TGeoObjListe* ModeDrawing() = 0;
    virtual void ShowMyHint(int hintId) = 0;
    // Brings the command's tool page to front (without ending the command).
    virtual void SelectToolPageOf(int cmd) = 0;
    virtual void SetButtonDown(TSpBtn btn, bool down) = 0;
    virtual void ReleaseAllButtons() = 0;
    // Starts the command of a tool button as a plain click of the user would (auto-repeat).
    virtual void ClickToolButton(TSpBtn btn) = 0;
    [[nodiscard]] virtual bool ShiftHeld() const = 0;
    virtual void StartObjBlinking() = 0;
    virtual void ResetTimer() = 0;
    // Invalidate: repaint later; Repaint: paint the drawing at once.
    virtual void InvalidateDrawing() = 0;
    virtual void RepaintDrawing() = 0;
    virtual void InvalidateStatusBar() = 0;
    virtual void RestoreDefaultCursor() = 0;
    // The selection rectangle's overlay is removed.
    virtual void DiscardSelRect() = 0;
    // A waiting term dialog is hidden and forgotten.
    virtual void CloseActiveTermWin() = 0;
    // Locus recording was abandoned: unfinished loci are freed, the floating OK button hidden.
    virtual void AbandonLocusRecording() = 0;
    // A macro being recorded was abandoned: the unfinished last macro is removed from the
    // drawing's macro list.
    virtual void DropUnfinishedMacro() = 0;
    // The save command (the caller reads the dirty flag afterwards).
    virtual void RunSaveCommand() = 0;
    // The rows that follow the drawing (the check's variables, a macro's next start object) are
    // rewritten before cmd is entered.
    virtual void PrepareCommandRow(int /*cmd*/) {}
    // A command was entered (its inputs are about to be collected).
    virtual void CommandEntered(int /*cmd*/) {}
};

class TCommandMode {
public:
    // Modes that have no table row (their numbers are the command table's).
    static constexpr int ModeTextDragged = CMD_TEXT_DRAGGED;
    static constexpr int ModeSelRect = CMD_SELECT_RECT;
    static constexpr int ModeNumberStepped = CMD_ADJUST_NUMBER;
    static constexpr int ModePolygonFinished = CMD_INPUT_COMPLETE;
    static constexpr int ModeAffineFinished = CMD_AFFINE_COMPLETE;
    static constexpr int SelRectDrawn = 3;

    TCommandMode(TCommandModeHost& host, const TSpBtnDataList& buttons);

    // Enters cmd; senderButton is the tool button that started it (None for a menu item or no
    // sender). False when the running command may not be left or cmd has no table row.
    bool SetNewModus(int cmd, TSpBtn senderButton, bool selectToolPage, bool askFirst);
    [[nodiscard]] bool MayLeaveActCommand(int cmd);
    // Ends the running command. A call made while one runs (from a message box of a clean-up)
    // returns at once.
    void Reset2DragMode();
    // True when the current drawing may be discarded (asks to save a changed one).
    [[nodiscard]] bool QuerySaveChanges();

    // Modes entered without the table (blinking base objects, moving the drawing, ...).
    void EnterPlainMode(int mode) { FModus = mode; }
    // A finished input (256, 265) that remembers the command that finished it, so that the
    // repeat keys start that command again.
    void EnterFinishedMode(int mode, int byCmd)
    {
        FModus = mode;
        FFinishedBy = byCmd;
    }
    // Locus or envelope recording is armed: drag mode, with cmd as the previous command.
    void ArmRecording(int cmd)
    {
        FPrevModus = cmd;
        FModus = CMD_DRAG_MODE;
    }

    [[nodiscard]] int Modus() const noexcept { return FModus; }
    [[nodiscard]] int PrevModus() const noexcept { return FPrevModus; }
    [[nodiscard]] bool AutoRepeat() const noexcept { return FAutoRepeat; }
    void SetAutoRepeat(bool on) noexcept { FAutoRepeat = on; }
    [[nodiscard]] TSpBtn LastSpeedButton() const noexcept { return FLastSpeedButton; }
    void SetLastSpeedButton(TSpBtn btn) noexcept { FLastSpeedButton = btn; }
    [[nodiscard]] TCommandTable& CommandTable() noexcept { return FTable; }

    // Inputs picked so far, and the objects under the mouse. The same object may come twice:
    // the executor's input check refuses it where it matters, and the polygon closes on a repeat.
    TObjPtrList Start{true};
    std::vector<TGeoObj*> Selected;
    // Object chosen ahead of a command and the object of the open context menu (checked
    // handles: object numbers, 0 for none).
    int PreselectedObjNum = 0;
    int ActPopupObjNum = 0;
    int LastSelectedObjNum = 0;
    int Last2Show = -1;
    int LastLVOIndex = 0;
    int LastMappingNum = 0;
    // The affine-map assistant's step (kind x 10 + step), -1 once the user abandoned it.
    int AffinMapSubVers = 0;
    // Images made with the current mapping get trace lines (FLastAutoTrace).
    bool LastAutoTrace = false;
    // The locus tool was started with Alt: the new loci stay static traces.
    bool LocusAltStart = false;
    bool CoSysWasInvisible = false;
    int FSelStatus = 0;
    // Above 0 while a macro is recorded or run.
    int MacroState = 0;
    // The macro list ends with a macro that is still being recorded.
    bool MacroUnfinished = false;
    // An X or Y key was released since the last rescale by Ctrl+X or Ctrl+Y (true at start, so
    // the first press works).
    bool ZoomKeyActive = true;

private:
    void CleanUpAfter(int endedCmd, TGeoObjListe* drawing);
    void AskToHideCoordSys(TGeoObjListe* drawing);
    [[nodiscard]] bool AskLeave(const QString& question);
    void PressLastSpeedButton();

    TCommandModeHost& m_host;
    const TSpBtnDataList& m_buttons;
    TCommandTable FTable;
    int FModus = 0;
    int FPrevModus = 0;
    bool FAutoRepeat = false;
    TSpBtn FLastSpeedButton = TSpBtn::None;
    bool m_resetting = false;
    int FFinishedBy = CMD_POLYGON;
};

// Registers the German texts of the modes (idempotent).
void RegisterCommandModeTexts();

} // namespace planora
