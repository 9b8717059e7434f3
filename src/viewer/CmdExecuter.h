#pragma once
// The viewer control's command engine: it owns the drawing and the control's timer, collects a
// command's inputs from clicks by the command table, drags in drag mode, keeps the cursor in step
// and hands complete commands to ExecuteCommand. Widget-free: it reaches the control through its
// host window (messages) and TCmdExecuterHost; its modal windows run through replaceable runners.
// Every object it remembers beyond one call is a checked handle, so an erase or a reload leaves
// nothing dangling.
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/GeoTimer.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"

#include <QObject>
#include <QPoint>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace planora {

// What the executor needs of the control that holds it.
class TCmdExecuterHost {
public:
    virtual ~TCmdExecuterHost() = default;
    // The control is being destroyed: no redraw, no further animation step.
    [[nodiscard]] virtual bool Closing() const = 0;
    // The screen point of a point in the drawing area.
    [[nodiscard]] virtual QPoint DrawAreaToScreen(QPoint p) const { return p; }
    virtual void ReleaseToolButtons() {}
    // 0 the arrow, 1 to 5 the editor's cursors crHand to crPliers.
    virtual void SetDrawCursor(int /*cursorId*/) {}
    virtual void RepaintDrawing() {}
    virtual void InvalidateDrawing() {}
    // The canvas a loaded drawing paints on (the drawing area's).
    [[nodiscard]] virtual TCanvas* DrawCanvas() { return nullptr; }
};

// An object remembered across calls: its number in the drawing it was taken from. Resolved
// through the executor, it is null once the object left the valid part or the drawing changed.
struct TObjHandle {
    int num = 0;
    std::uint64_t generation = 0;
};

class TInpObj {
public:
    TInpObj(int iExpType, TObjHandle iSelObj) : exp_type(iExpType), sel_obj(iSelObj) {}
    int exp_type;
    TObjHandle sel_obj;   // none while missing
};

class TCmdExecuter;
// A command of the viewer: runs on the collected inputs, answers the insertion result.
struct TViewerCommand {
    int cmd;
    int (*run)(TCmdExecuter& ex, int x, int y);
};
// The viewer's commands; a mode without an entry executes nothing.
[[nodiscard]] std::span<const TViewerCommand> ViewerCommands();

// After these the executor does not return to drag mode by itself.
[[nodiscard]] bool IsViewerKeepModeCmd(int cmd);
// The only command in which several candidates under the mouse open the choice window.
inline constexpr int ViewerPickDialogCmd = 152;

class TCmdExecuter;
// The number object the timer steps while the mouse is held on it, looked up at every step.
class TExecNumberStepper : public TGeoTimerNumber {
public:
    explicit TExecNumberStepper(const TCmdExecuter& ex) : m_ex(ex) {}
    bool AdjustValue() override;
    TObjHandle number;

private:
    const TCmdExecuter& m_ex;
};

class TCmdExecuter : public QObject {
public:
    // The timer is bound to winHandle (the control's messages) and starts without a drawing.
    TCmdExecuter(TCmdExecuterHost& host, HostWindow* winHandle);
    ~TCmdExecuter() override;

    [[nodiscard]] int Modus() const noexcept { return FModus; }
    void SetModus(int M);
    [[nodiscard]] TGeoTimer& GeoTimer() { return *FGeoTimer; }
    [[nodiscard]] TGeoObjListe* GeoListe() const noexcept { return FGeoListe.get(); }
    // The drawing becomes the executor's (the previous one is freed); every handle lapses.
    void SetGeoListe(std::unique_ptr<TGeoObjListe> drawing);
    void FreeGeoListe();
    // --- loading (the file named by LocalFileName) ---
    // Reads the file into a new drawing for the window rectangle Rect; the reader's code (a code
    // of 1 or above leaves no drawing). A drawing with an owner number shows its notice.
    int LoadGeoFile(const TRect& Rect);
    // Fits a freshly read drawing to Rect (zoom and origin kept), without a set square.
    void RealizeNewFile(const TRect& Rect);
    QString LocalFileName;

    // --- inputs and candidates ---
    [[nodiscard]] int GetNextExpType() const;
    [[nodiscard]] TGeoObj* GetInputObj(int i) const;
    [[nodiscard]] int InputCount() const { return int(InpList.size()); }
    [[nodiscard]] bool CommandComplete() const;
    TGeoObj* GetMousedObject(int x, int y, int kind);
    [[nodiscard]] std::vector<TGeoObj*> Candidates() const;
    TGeoObj* SelectFromList(int x, int y);
    void ChooseSelected(int x, int y);
    void InitInputList(int Cmd);
    void ClearInpList();
    // An input list whose kinds do not come from the table (a macro's next start object).
    void SetInputKinds(const std::vector<int>& kinds);
    void TakeInput(int x, int y);
    void ProcessPopupObj(TGeoObj* O, int A);

    // --- mouse and keys (x, y in drawing-area pixels) ---
    void MouseMoveProc(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void MouseDownProc(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseUpProc(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DoubleClickProc();
    void KeyPressedProc(QChar key, Qt::KeyboardModifiers shift);
    void UpdateCursor(Qt::KeyboardModifiers shift);
    [[nodiscard]] int Cursor() const noexcept { return FCursor; }

    void Reset2DragMode();
    void Break2DragMode();
    // Runs the current command and reports its insertion result; back to drag mode unless the
    // mode stays.
    void ExecuteCommand(int x, int y);
    // The report of an insertion result: 2, 3, 4 as in the editor, above 5 the unknown error.
    void ReportInsertResult(int code);
    // A message box; mouse input waits while it is open.
    ModalResult ShowMessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0);

    // --- what the commands and the control use ---
    [[nodiscard]] TGeoObj* Selected() const { return Resolve(FSelected); }
    void SetSelected(TGeoObj* GO) { FSelected = HandleOf(GO); }
    [[nodiscard]] TGeoObj* PreSelected() const { return Resolve(FPreSelected); }
    [[nodiscard]] TGeoObj* PopupObj() const { return Resolve(FPopupObj); }
    [[nodiscard]] TGeoObj* LastMapping() const { return Resolve(FLastMapping); }
    void SetLastMapping(TGeoObj* GO) { FLastMapping = HandleOf(GO); }
    [[nodiscard]] int PopupParam() const noexcept { return FPopupParam; }
    [[nodiscard]] QPoint LastMousePos() const noexcept { return FLastMousePos; }
    [[nodiscard]] bool Waiting() const noexcept { return Wait; }
    [[nodiscard]] int NextInputIndex() const noexcept { return NextIObjIndex; }
    [[nodiscard]] int Last2ShowIndex() const noexcept { return Last2Show; }
    [[nodiscard]] bool TermIsUSC() const noexcept { return FTermIsUSC; }
    [[nodiscard]] TObjHandle HandleOf(const TGeoObj* GO) const;
    [[nodiscard]] TGeoObj* Resolve(TObjHandle h) const;
    // Called when an animation mode is set (the animation commands start it).
    std::function<void(int mode)> StartAnimation;

    // The choice window: the names in order, its top-left corner on the screen; the chosen index
    // or -1. Tests replace it; the default shows TSelectWin modally.
    std::function<int(const QStringList& names, QPoint at)> RunSelectWin;

private:
    void AddInput(int kind) { InpList.emplace_back(kind, TObjHandle{}); }
    bool TakeObject(TGeoObj* GO);
    void AddCheckInputs();
    void DragModeDown(Qt::KeyboardModifiers shift, int x, int y);
    void ForgetObjects();

    TCmdExecuterHost& FHost;
    TCommandTable FCmdTable;
    HostWindow* FWinHandle;
    int FModus = 0;
    QString FTermBuf;
    std::unique_ptr<TGeoObjListe> FGeoListe;
    std::uint64_t FGeneration = 1;
    QPoint FLastMousePos;
    TObjHandle FPreSelected;
    TObjHandle FSelected;
    bool FTermIsUSC = false;
    bool FLastAutoTrace = false;
    std::vector<TInpObj> InpList;
    std::vector<TObjHandle> SelObjList;
    TObjHandle FPopupObj;
    int FPopupParam = 0;
    int Last2Show = -1;
    int NextIObjIndex = -1;
    int MakNum = -1;
    int CmdNum = -1;
    bool Wait = false;
    int FCursor = 0;
    TGeoTimer* FGeoTimer = nullptr;   // owned through QObject parenthood
    TExecNumberStepper FNumberStepper{*this};
    TObjHandle FLastMapping;
};

} // namespace planora
