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
#include <QString>
#include <QSize>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class QWidget;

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
    // The widget the executor's modal dialogs belong to (null: none).
    [[nodiscard]] virtual QWidget* DialogOwner() const { return nullptr; }
    // The drawing area's client size in pixels.
    [[nodiscard]] virtual QSize DrawAreaSize() const { return {}; }
    // The canvas a loaded drawing paints on (the drawing area's).
    [[nodiscard]] virtual TCanvas* DrawCanvas() { return nullptr; }
    // A line for the status line of the window the control sits in, where it has one.
    virtual void ShowStatusText(const QString& /*text*/) {}
};

// The answer of a value or coordinate dialog: accepted with valid terms, the first line of each
// term field, and whether the first one is a constant.
struct TTermDialogAnswer {
    bool Ok = false;
    QString Term;
    QString Term2;
    bool Constant = false;
    bool UnsignedConstant = false;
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

class TGComment;
class TGTransformation;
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

// The drawing as the timer sees it: looked up at every tick, so a reload or a closed control
// leaves the timer nothing to touch.
class TExecTimerDrawing : public TGeoTimerDrawing {
public:
    explicit TExecTimerDrawing(TCmdExecuter& ex) : m_ex(ex) {}
    void ToggleBlinkingObjs() override;
    void StartBaseObjBlinking() override;
    void EndBlinkingMode() override;
    void SetShowingCRText(bool showing) override;
    void Repaint() override;
    void PaintWithBackground() override { Repaint(); }

private:
    TCmdExecuter& m_ex;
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
    [[nodiscard]] TCmdExecuterHost& Host() const noexcept { return FHost; }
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
    [[nodiscard]] QString TermBuf() const { return FTermBuf; }
    // The value a tool button asked before any input (the radius of 129, the angle of 139); an
    // unsigned constant angle asks for the angle line's third input, the side it opens to.
    void SetTermBuf(const QString& term, bool isUSC);
    // The value dialogs of the tool buttons 129 and 139, centred on the drawing area; false when
    // cancelled.
    bool ReadCirclesRadius();
    bool ReadLinesAngle();
    [[nodiscard]] int MacroNumber() const noexcept { return MakNum; }

    // --- the commands' routines ---
    // The context menu's style and locus switches (61 to 64, 69, 70, 72).
    int ApplyContextCommand(int cmd);
    int MakeTermObject();
    int EditTerm();
    int EditNumberRange();
    int EditObjectTerm(int x, int y);
    int MakeLineByAngle();
    // A plain angle opens towards O: FTermBuf changes its sign where (P - S) x (O - S) and the
    // angle's value disagree.
    void AdjustAngleTermSign(const TGeoObj& P, const TGeoObj& S, const TGeoObj& O);
    int MakeCircleByRadius();
    int MakeFunctionGraph();
    int MakeComment();
    int MakeStandardCurve();
    // Records a locus (158) or an envelope (235) of in0 by the next drag.
    int MakeRecordedCurve(bool envelope);
    void ToggleHidden(TGeoObj* O);
    void EraseObject(TGeoObj* O);
    void BindPoint(TGeoObj* P, TGeoObj* L);
    void ReleasePoint(TGeoObj* P);
    void EditObjectName(TGeoObj* O);
    void EditTextObject(TGeoObj* T);
    // Maps O by the mapping of the type over D and M (type 0: LastMapping); its images through
    // the routines the editor shares (TMappedImages: points, lines, circles, polygons, curves,
    // pictures), traced when asked.
    int MakeMappedObj(int type, TGeoObj* O, TGeoObj* D, TGeoObj* M, bool trace);
    TGTransformation* NewMapping(int type, TGeoObj* D, TGeoObj* M);
    int MakePolygon();
    int MakeIntersections(TGeoObj* A, TGeoObj* B);
    void CheckExercise();
    // Mode 214 or 215 was set: the source's drag list, then the first step.
    void StartAnimation(int mode);
    // One step; the next comes by a posted MSG_VIEWER_ANIMATE.
    void RunAnimation();
    void StopAnimation();
    void StartMakro(int n);
    void RunMakro();
    int ExecuteMakroInput();

    // --- the modal windows (tests replace them; the defaults show the viewer's dialogs) ---
    // The value dialog, or the coordinate dialog for mode 67, at pos on the screen.
    std::function<TTermDialogAnswer(int mode, TGeoObj* edited, QPoint pos)> RunValueDialog;
    // The term-edit dialog (it changes the term object itself).
    std::function<void(TGeoObj* edited, QPoint pos)> RunTermEditDialog;
    std::function<void(TGeoObj* number)> RunRangeDialog;
    // The name dialog, attributes disabled, centred on the screen point.
    std::function<void(TGeoObj* obj, QPoint centre)> RunNameDialog;
    // The text editor for box (null: a new one) at the screen point; answers the box left when it
    // closed (null when the text was emptied).
    std::function<TGComment*(TGComment* box, QPoint at)> RunTextWin;
    // The check's result window; answers whether the offered link was chosen.
    std::function<bool(bool success, bool linkOffered)> RunResultWin;

    // The choice window: the names in order, its top-left corner on the screen; the chosen index
    // or -1. Tests replace it; the default shows TSelectWin modally.
    std::function<int(const QStringList& names, QPoint at)> RunSelectWin;

private:
    void AddInput(int kind) { InpList.emplace_back(kind, TObjHandle{}); }
    bool TakeObject(TGeoObj* GO);
    void AddCheckInputs();
    void DragModeDown(Qt::KeyboardModifiers shift, int x, int y);
    void ForgetObjects();
    void InstallDefaultRunners();
    [[nodiscard]] QPoint CentredDialogPos() const;
    [[nodiscard]] QPoint ToolDialogPos() const;
    [[nodiscard]] QPoint ScreenOf(int x, int y) const { return FHost.DrawAreaToScreen(QPoint(x, y)); }
    TGeoObj* InsertNew(std::unique_ptr<TGeoObj> obj, int& code);
    void ClosePolygonOrGoOn();
    void LogAnimationError(const char* what);
    // After a drag or an animation step: the objects its work budget cut, in the status line.
    void TellCutObjects();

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
    TExecTimerDrawing FTimerDrawing{*this};
    TObjHandle FLastMapping;
    // The drawing an animation was started on: a new one stops the chain.
    std::uint64_t FAnimationGeneration = 0;
};

} // namespace planora
