#pragma once
// The command executor: when a command has all its inputs, ExecuteCommand creates its result
// (mostly one new object whose parents are the inputs) inside one frame: the input check, the
// dispatch to the command families, the German report of the insertion result and the return
// to drag mode. It reaches the window only through TCommandExecutorHost, so it runs without
// widgets in tests.
#include "mainwin/CommandMode.h"

#include <QPointF>
#include <QString>

#include <cstdint>

#include <memory>
#include <vector>

namespace planora {

class TGeoObj;
class TGComment;
class TGeoObjListe;

// The drawing style that the style buttons show and new style commands apply.
struct TCurrentStyle {
    int PointShape = 0;             // 0-9
    int LineStyle = 0;              // 0-5
    std::uint32_t Colour = 0;       // 0x00BBGGRR, black
    int FillPattern = 2;            // 0-8
    std::uint32_t FillColour = 255; // red
};

// Ids of the executor's German texts (ExecutorTexts.cpp).
enum TExecutorText : int {
    EX_NotAvailable = 23100,
    EX_ObjectExists,
    EX_HiddenObjectShown,
    EX_WrongObjectType,
    EX_ManyLinesCross,
    EX_BindTooClose,
    EX_BindFixedSegment,
    EX_ReleaseTangentPoint,
    EX_MergeCircular,
    EX_UnfixLoop,
};
[[nodiscard]] QString ExecutorText(TExecutorText id);

// What the executor needs of the main window.
class TCommandExecutorHost {
public:
    virtual ~TCommandExecutorHost() = default;
    // The current drawing; null before the first one exists.
    [[nodiscard]] virtual TGeoObjListe* ExecDrawing() = 0;
    // The last mouse position in the drawing area, in pixels (Last_XM, Last_YM).
    [[nodiscard]] virtual int LastXM() const = 0;
    [[nodiscard]] virtual int LastYM() const = 0;
    [[nodiscard]] virtual bool TimerRunning() const = 0;
    virtual void ExecResetTimer() = 0;
    virtual void ExecShowHint(int hintId) = 0;
    virtual void ExecInvalidateDrawing() = 0;
    virtual void ExecRepaintDrawing() = 0;
    virtual void ExecRefreshAnimationButtons() = 0;
    // A term dialog waits for object clicks (ActiveTermWin set).
    [[nodiscard]] virtual bool TermDialogWaiting() const = 0;
    // The object is added to the waiting dialog's term (AddObj2Term).
    virtual void AddObjToTermDialog(TGeoObj& obj) = 0;
    virtual void FocusTermDialog() = 0;
    // The drawing area's pen mode: not-XOR while a rubber band is drawn, else copy.
    virtual void SetXorPenMode(bool on) = 0;

    // --- what the editing commands need (a host without them names and styles nothing) ---
    // The name dialog for obj, modal.
    virtual void ExecNameObject(TGeoObj& /*obj*/) {}
    // The text editor for a text box, modal.
    virtual void ExecEditTextBox(TGComment& /*box*/) {}
    // Alt was held at the last mouse press (the style command then takes the object's style).
    [[nodiscard]] virtual bool ExecAltHeld() const { return false; }
    [[nodiscard]] virtual TCurrentStyle ExecCurrentStyle() const { return {}; }
    // The object's style becomes the current style, and the style command starts again.
    virtual void ExecTakeStyleFromObj(TGeoObj& /*obj*/) {}
    // After an erase: the buttons and menus that depend on what the drawing holds.
    virtual void ExecRefreshAfterErase() {}

    // --- what the macro and check commands need ---
    // The macro being recorded or run (the drawing's macro index, -1 none) and its step.
    [[nodiscard]] virtual int ExecMacroNum() const { return -1; }
    [[nodiscard]] virtual int ExecMacroStep() const { return 0; }
    virtual void ExecSetMacroStep(int /*step*/) {}
    // The check's result window, modal; linkOffered: its option to open the linked drawing is
    // available. True when the user asked for that drawing.
    virtual bool ExecCheckResultWindow(bool /*success*/, bool /*linkOffered*/) { return false; }
    // A drawing named by a link of the current drawing is opened (its link text as written).
    virtual void ExecOpenLinkedDrawing(const QString& /*link*/) {}

    // --- what the construction families need ---
    // The timer lets the picked inputs blink (the next input of a step-by-step command).
    virtual void ExecStartObjBlinking() {}
    // A free fill colour and pattern become the current ones; the style page shows them.
    virtual void ExecSetCurrentFill(std::uint32_t /*colour*/, int /*pattern*/) {}
    // Text index of the last dialog's answers (0 is LastValueWStr).
    [[nodiscard]] virtual QString ExecValueText(int /*index*/) const { return {}; }
    // The Riemann-sum dialog opens modeless with its count field at count.
    virtual void ExecOpenRiemannDialog(const QString& /*count*/) {}
    // The mapping menus and the mapping tool button follow the drawing's mappings.
    virtual void ExecRefreshMappingMenus() {}
    // An open value table follows the drawing's graphs.
    virtual void ExecUpdateValueTable() {}
    // A new locus (158) or envelope (235) waits for its recording drag (RecordTraceClick,
    // RecordEnvelopClick), or, while several are collected, the next generator is asked for.
    virtual void ExecArmRecording(int /*cmd*/) {}
    virtual void ExecCollectNextGenerator() {}
    // --- the affine-map assistant's pages ---
    // The input page shows its next instruction.
    virtual void ExecAdvanceAffinePage() {}
    // The input page closes; answers the name of its kind of map.
    [[nodiscard]] virtual QString ExecCloseAffinePage() { return {}; }
    // Whether the image point will stay on the help line: 0 keep it, 1 a new point bound to the
    // line, 2 abandon.
    virtual int ExecAskImagePoint(const QString& /*point*/, const QString& /*line*/) { return 2; }
    // The result page: true when the new mapping is to be applied at once.
    virtual bool ExecAffineSuccessPage(const QString& /*kindName*/) { return false; }
    // The failure page: true when the invalid mapping is to be kept all the same.
    virtual bool ExecAffineFailurePage(const QString& /*kindName*/) { return false; }
    virtual void ExecAffineExistsPage(const QString& /*kindName*/) {}
};

// The start of a rubber-band line or circle (commands 126, 127), in pixels.
struct TRubberBand {
    QPointF Start;
    QPointF LastEnd;
    double LastRadius = 0.0;
};

class TCommandExecutor {
public:
    TCommandExecutor(TCommandExecutorHost& host, TCommandMode& mode);

    // Runs the current command (Modus) on the inputs in Mode().Start.
    void ExecuteCommand();
    // Shows the report of an insertion or file result code (fileName for 201-204); after any
    // code other than 0 the drawing area is invalidated.
    void ReportError(int code, const QString& fileName = {});

    // --- state shared with the dialogs and the mouse handlers ---
    // The texts a term dialog left for the command that waits for them.
    QString LastValueWStr;
    // The length (cm) of the next segment of fixed length (command 128).
    double FixLength = 3.0;
    // -1, or 58 when the new mapping is to be applied at once.
    int FollowUpCommand = -1;
    TRubberBand RubberBand;
    // The drawing's last valid index when the current command started (objects behind it were
    // made during the command, e.g. free points of clicks on empty space).
    int LastValidIndexAtStart = -1;

    // --- what the command families use ---
    [[nodiscard]] TCommandExecutorHost& Host() noexcept { return m_host; }
    [[nodiscard]] TCommandMode& Mode() noexcept { return m_mode; }
    // The drawing; the executor never runs without one.
    [[nodiscard]] TGeoObjListe& Drawing();
    // Input i (0-based) of Mode().Start, or null.
    [[nodiscard]] TGeoObj* Input(int i) const;
    [[nodiscard]] int InputCount() const;
    // The execution's error code (0 = none); families set it for their refusals.
    int ErrorCode = 0;
    // Inserts a new object (the drawing may merge it with an equal one and sets ErrorCode to
    // its insertion code); returns the object that now stands in the drawing, or null.
    TGeoObj* Insert(std::unique_ptr<TGeoObj> obj);
    // The same, with the insertion code returned instead of stored.
    TGeoObj* InsertKeepCode(std::unique_ptr<TGeoObj> obj, int& code);
    // A new object of a class known only by its name (the class registry), with the inputs as
    // its parents in the given order; null when no such class is registered.
    [[nodiscard]] std::unique_ptr<TGeoObj> CreateByClassName(const QString& className,
                                                             const std::vector<TGeoObj*>& parents);
    // Shows the information that the command is not available yet.
    void ReportNotAvailable();

private:
    [[nodiscard]] int CheckInputs(int cmd) const;
    // The last input repeats an earlier one: said, taken back, and the next one awaited.
    void TakeBackRepeatedInput();
    void Dispatch(int cmd);
    bool ExecuteSingleConstructor(int cmd);
    bool FeedTermDialog(int cmd);
    void AfterExecution(int cmd);

    TCommandExecutorHost& m_host;
    TCommandMode& m_mode;
};

// The command families: each answers true when it handled cmd.
bool ExecutePointCommand(TCommandExecutor& ex, int cmd);
bool ExecuteLineCircleCommand(TCommandExecutor& ex, int cmd);
// Hide or show, name, erase, restyle, bind and release text boxes (ObjCommands.cpp).
bool ExecuteObjCommand(TCommandExecutor& ex, int cmd);
// Term, group-membership and macro commands (EditCommands.cpp).
bool ExecuteEditCommand(TCommandExecutor& ex, int cmd);
// The correctness check of an exercise (CheckCommands.cpp).
bool ExecuteCheckCommand(TCommandExecutor& ex, int cmd);
// Registers the German texts of those commands (idempotent).
void RegisterEditCommandTexts();
// Before a macro run asks for its next start object: step moves on past the macro's bound steps
// to its next start step, whose object's class decides the input kind of command 145's row.
void PrepareRunMacroRow(TCommandTable& table, TGeoObjListe& drawing, int macroNum, int& step);
// What the prompt for the start object of a macro's step says: the how-manieth start object of
// the macro it is (its bound steps not counted) and, for a polygon, the number of its vertices.
struct TMacroStartPrompt {
    int ordinal = 1;
    int vertexCount = 0;
};
[[nodiscard]] TMacroStartPrompt MacroStartPromptOf(TGeoObjListe& drawing, int macroNum, int step);
// A text box released from what it was bound to: it stops being a child of each parent.
void DetachFromAllParents(TGeoObj& GO);
// Registers the German texts of the editing commands (idempotent).
void RegisterObjCommandTexts();
// Registers the German texts of the line and circle commands (idempotent).
void RegisterLineCircleCommandTexts();

// Registers the German texts of the executor and its families (idempotent).
void RegisterCommandExecutorTexts();

} // namespace planora
