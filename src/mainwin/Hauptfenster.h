#pragma once
// THauptfenster: the editor's main window. It owns the current drawing (bound to the drawing
// area), the settings object, the recent-file list, the timer, the tool-button table and the
// command modes; it shows the tool pages, the style buttons, the menu and the three-panel status
// bar, opens a file named on the command line at the first paint, checks the settings at the
// first idle moment and stores them when it closes.
#include "dialogs/MakHelp.h"
#include "dialogs/MyIniFile.h"
#include "mainwin/DialogWindows.h"
#include "mainwin/CommandExecutor.h"
#include "mainwin/CommandMode.h"
#include "mainwin/MacroExportOffer.h"
#include "mainwin/MainMenu.h"
#include "mainwin/shared/GeoTimer.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "platform/Color.h"
#include "platform/HostMessages.h"
#include "platform/Rect.h"
#include "platform/UiService.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QLabel;
class QMenu;

namespace planora {

class TDrawingArea;
class TLRUList;
class TGeoObj;
class TGeoObjListe;
class TGroupIconPanel;
class TObjNameDlg;
class TOptionsDlg;
class TOptionsWiring;
class TToolPages;
class TTermDialogs;
class TEditDialogs;
class TGComment;
class TFunkTableWin;
class TFunkTableHost;
class TConstrTextWin;
class TAniParamsWin;
class TDialogOpeners;
class TWertEingabeDlg;
class THTMLDataForm;
class THTMLPlanoraJDataForm;
class THTMLPlanoraXDataForm;
class THtmlExportHost;
// The model's context-menu item (model/PopupMenu.h; that header is not included here because the
// support library's menu helpers use the same menu name for another type).
struct TValTabData;
struct TPopupMenuItem;
using TContextMenuItems = std::vector<TPopupMenuItem>;

// What the window is started with; tests give their own places and arguments.
struct TMainWindowSetup {
    QStringList Arguments;          // the command line without the program name
    TMyIniPlaces Places = TMyIniPlaces::Default();
    // The printers offered (default: the system's) and the file printed to when there is none.
    std::optional<QStringList> Printers;
    QString PrintFile;
};

class THauptfenster : public QMainWindow,
                      public HostMessageHandler,
                      public TCommandModeHost,
                      public TCommandExecutorHost,
                      public TGeoTimerDrawing,
                      public TMakHelpHost {
public:
    // Runs the whole creation (settings, drawing, timer, tool pages, menus, the first empty
    // drawing). When the global settings file can be neither found nor created, StartFailed()
    // is true and the window must not be shown.
    explicit THauptfenster(const TMainWindowSetup& setup = {});
    ~THauptfenster() override;

    [[nodiscard]] bool StartFailed() const noexcept { return m_startFailed; }

    // --- state the tests and the other parts read ---
    [[nodiscard]] TGeoObjListe* Drawing() const noexcept { return m_drawing.get(); }
    [[nodiscard]] TMyIniFile* IniFile() const noexcept { return m_iniFile.get(); }
    [[nodiscard]] TGeoTimer* GeoTimer() const noexcept { return m_timer; }
    [[nodiscard]] TCommandMode& Mode() noexcept { return m_mode; }
    [[nodiscard]] TCommandExecutor& Executor() noexcept { return m_executor; }
    // The term dialogs (value, coordinate, term-edit and length dialogs) and ActiveTermWin.
    [[nodiscard]] TTermDialogs& TermDialogs() noexcept { return *m_termDialogs; }
    // The range, point-step and text-box dialogs.
    [[nodiscard]] TEditDialogs& EditDialogs() noexcept { return *m_editDialogs; }
    // The Riemann-sum, mapping, affine-assistant and group dialogs and their openers.
    [[nodiscard]] TDialogOpeners& DialogOpeners() noexcept { return *m_dialogOpeners; }
    [[nodiscard]] TSpBtnDataList& SpBtnDataList() noexcept { return m_spBtnDataList; }
    [[nodiscard]] TToolPages& ToolPages() const noexcept { return *m_toolPages; }
    [[nodiscard]] TDrawingArea& PaintBox1() const noexcept { return *m_paintBox; }
    [[nodiscard]] const TBuiltMenu& Menu() const noexcept { return m_menu; }
    [[nodiscard]] QStringList RecentFiles() const;
    [[nodiscard]] const QString& ActGeoFileName() const noexcept { return m_actGeoFileName; }
    [[nodiscard]] const QString& AutoLoadStr() const noexcept { return m_autoLoadStr; }
    [[nodiscard]] const QString& LangPath() const noexcept { return m_langPath; }
    [[nodiscard]] bool FirstPaintPending() const noexcept { return m_firstPaintPending; }
    [[nodiscard]] bool TerminateRequested() const noexcept { return m_terminateRequested; }
    [[nodiscard]] bool FirstIdleDone() const noexcept { return m_firstIdleDone; }
    [[nodiscard]] int LastHintTextNum() const noexcept { return m_lastHintTextNum; }
    [[nodiscard]] QString StatusText(int panel) const;
    [[nodiscard]] TCurrentStyle& CurrentStyle() noexcept { return m_style; }
    [[nodiscard]] bool UseFatCursors() const noexcept { return m_useFatCursors; }
    void ApplyFatCursors(bool value);
    // How the close offer and the export write macro index of the drawing to a file; true on
    // success (default: the macro file writer; tests replace it).
    MacroFileWriter WriteMacroFile;

    // --- macros (HauptfensterMacros.cpp) ---
    // Rebuilds the macro entries of the menu and the macro button from the drawing's list.
    void RefreshMakroMenu();
    // Runs macro index (a macro's menu item), or with -1 the macro the macro button runs.
    void SB_RunMakroClick(int index);
    // The recording states: 1 start objects, 2 target objects, 3 finishing.
    void SetNewMakroMode(int NMM);
    // The macro to work on: the only one, the one picked from several, or -1.
    [[nodiscard]] int ChooseMakro();
    void NeuesMakroerstellen1Click();
    void Makrobeschreibungeditieren1Click();
    void VorhandenesMakrolschen1Click();
    void Makroladen1Click();
    void Makrospeichern1Click();
    // Ctrl+M: the last macro's step list as temporary text in the drawing.
    void ShowLastMakroSteps();
    // The floating done button of a recording: its caption and whether it is shown; its click
    // moves the recording on (the button itself is wired to these).
    [[nodiscard]] const QString& OkayButtonCaption() const noexcept { return m_okayCaption; }
    [[nodiscard]] bool OkayButtonShown() const noexcept { return m_okayShown; }
    void OkayButtonClick();
    // The macro button's state: shown and enabled, the macro it runs (-1 none), its hint.
    [[nodiscard]] int ActionButtonTag() const noexcept { return m_actionTag; }
    [[nodiscard]] QString ActionButtonHint() const;
    // The description dialog: name and description in and out; true for OK (set by the macro
    // windows; tests script it). Without one the values are taken as they are.
    std::function<bool(QString& name, QString& help)> RunMakHelpDialog;
    // The macro being recorded or run, and the step asked for.
    int MakroNum = 0;
    int MaCmdNum = 0;

    // --- form events, reachable for tests (the event loop calls them otherwise) ---
    void FormPaint();
    void FirstIdle();
    void FormIdle();
    // The window's close command; true when the window may close (FormCloseQuery).
    [[nodiscard]] bool FormCloseQuery();
    // The animation loop calls this when it has ended: a close asked for meanwhile runs now.
    void AnimationLoopEnded();
    // Ends the application at an idle moment without the close path (default: quit the loop).
    std::function<void()> OnTerminate = [] { QCoreApplication::quit(); };

    // --- mouse and keys (HauptfensterMouse.cpp, HauptfensterKeys.cpp) ---
    // The drawing area's events; shiftState holds Shift 1, Alt 2, Ctrl 4, left 8, right 16,
    // middle 32, double click 64 (ShiftStateOf).
    void FormMouseDown(Qt::MouseButton button, int shiftState, int x, int y);
    void FormMouseMove(int shiftState, int x, int y);
    void FormMouseUp(Qt::MouseButton button, int shiftState, int x, int y);
    void FormDblClick();
    // The form's keys (also called by the mouse handlers: a right click acts as Esc, a click
    // in the flashback as Enter). keypad: the key comes from the numeric keypad.
    void FormKeyDown(int key, int shiftState, bool keypad = false);
    void FormKeyUp(int key, int shiftState);
    // Shift, Alt and Ctrl as they are now, for a command that starts from a menu or a button.
    void TakeKeysOfCommandStart();
    // Fills Mode().Selected with the hits at the pixel that fit the running command's next input
    // (or kind in drag mode and for the context menu) and returns the best one.
    TGeoObj* FindObjectsAt(int x, int y, int kind);
    // Takes the next input of the running command from the hits (or a new free point).
    void AcceptSelectedInput();
    // A click's input for the running command: taken, and the command run once it has them all.
    void PickCommandInput();
    // The cursor and the candidate highlight for the mode and the mouse.
    void UpdateCursor();
    // The cursor chosen last: an id of Icons.h, 0 for the arrow.
    [[nodiscard]] int CursorId() const noexcept { return m_cursorId; }
    [[nodiscard]] TGeoObj* LastSelectedObj() const;
    // The selection rectangle (normalised once finished) and its state (Mode().FSelStatus).
    [[nodiscard]] const QRect& SelRect() const noexcept { return m_selRect; }
    // The next press belongs to a double click (and is ignored).
    [[nodiscard]] bool DoubleClicked() const noexcept { return m_doubleClicked; }
    // The drawing's own context menu (rebuilt on every right click on empty space).
    [[nodiscard]] TContextMenuItems DrawingContextMenu();
    // Shows a context menu at a screen point; replaceable (tests record the menu instead).
    std::function<void(const TContextMenuItems& menu, QPoint at)> OnPopupMenu;
    // The drawing area's pixel as a screen point.
    [[nodiscard]] QPoint ScreenPointOf(int x, int y) const;

    // --- commands ---
    void ToolButtonClick(TSpBtn btn, bool alt);
    void MenuItemClick(int index);
    // Runs the menu item of a command id (as a click on it would).
    void RunMenuCommand(int cmd);
    void EscapePressed();
    // Ctrl+X, Ctrl+Y: the horizontal or vertical scale times the zoom factor (enlarge) or divided.
    void RescaleAxisKey(bool horizontal, bool enlarge);
    void Neu1Click();
    void Laden1Click();
    void Speichern1Click();
    // drawingOnly: the dialog offers the drawing's own formats alone (Save of a drawing without a
    // file, and so the save question); the picture filters are for the menu's Save as.
    void Speichernunter1Click(bool drawingOnly = false);
    void Ende1Click();
    void DoLoadGeoFile(const QString& fileName);
    // The writer's code (0 = written).
    int DoSaveGeoFile(const QString& fileName);
    // The visible drawing area as a PNG image (the preview of an Intergeo archive).
    [[nodiscard]] QByteArray DrawingPreviewPng() const;
    // Window objects beyond what this screen can show are reported (and moved inside).
    void FitObjectsIntoWindow();
    // A drawing file read into a fresh drawing for the window: the reader's code, kReadStopped
    // when the user stopped it.
    int ReadForWindow(const QString& fileName, const QString& ext, std::unique_ptr<TGeoObjListe>& loaded,
                      std::unique_ptr<TValTabData>& valTab, QString& readerMessage);
    void ShowMyHint(int hintId) override;
    void ShowMousePos(int x, int y);
    void ShowToolPageOf(int cmd);
    void RefreshAnimationButtons();
    void RefreshCheckButtons();
    void RefreshSetsquareButtons();
    // Menu configurations: every menu item and tool button of the command is disabled (the
    // settings dialog never while the global settings file is writable); EnableAllCommands
    // gives back every command the program has.
    void DisableCommand(int cmd);
    void EnableAllCommands();
    void TabSet1Click(int tab);
    [[nodiscard]] bool TabSet1Change(int newTab);
    void ChangeLineStyle(int style);
    void ChangePointShape(int shape);
    void ChangeFillPattern(int pattern);
    void ChooseColour(bool fill);
    // The object's drawing tools become the current style; the style command (or the fill
    // command for an area) starts.
    void TakeStyleFromObj(TGeoObj& GO);
    // The undo and redo buttons show whether there is a step to undo or a deletion to take back;
    // they are never left pressed.
    void RefreshUndoButtons();
    // Shows the popup of a style button at a screen point and answers the chosen item (its
    // position is the style value), or -1; replaceable (tests choose instead).
    std::function<int(TSpBtn button, QPoint at)> OnStyleMenu;

    // --- context commands and the editing commands (HauptfensterObjCommands.cpp) ---
    // MSG_OBJ_COMMAND: the command of a context-menu item on the object whose menu was opened
    // (ActPopupObjNum), or a dialog's result for it (lParam OC_RESULT_READY). A command whose
    // object has gone meanwhile is logged and ignored.
    void WMObjCommand(int cmd, MsgParam lParam);
    // --- the check's and the text boxes' links (CheckCommands.cpp) ---
    // A drawing named by a link of the current drawing (resolved beside its file) replaces it.
    void OpenLinkedDrawing(const QString& link);
    // A text box's link: asked for and opened as the link policy allows.
    void FollowLink(const QString& address);
    // Opens a web page in the browser (tests may replace it).
    std::function<void(const QString& url)> OpenWebPage;
    // --- the options dialog (HauptfensterOptions.cpp) ---
    // Created once with the window's dialogs; command 20 shows it.
    [[nodiscard]] TOptionsDlg& OptionsDlg();
    void SettingsCommand();
    // The options item is enabled by the rights to edit options or to write the global INI.
    void RefreshSettingsItem();
    // Shows a dialog of the options family modally and answers its result (tests script it).
    std::function<int(QDialog&)> RunModalDialog;

    // The name dialog, created with the window's dialogs and kept.
    [[nodiscard]] TObjNameDlg& NameEdit();
    // Runs the name dialog modally; true when it closed with OK (tests may replace it).
    std::function<bool(TObjNameDlg&)> RunNameDialog;

    // --- tool windows (HauptfensterToolWindows.cpp): value table, check configuration,
    // construction text, animation parameters ---
    // The value table, while the current drawing carries one.
    [[nodiscard]] TFunkTableWin* FunkTabelle() const noexcept { return m_funkTabelle; }
    // Context command 277: the table is set to the graph, or made for it, and shown.
    void ValueTableCommand(TGeoObj& GO);
    // Code 278: the table is closed and forgotten.
    void CloseValueTable();
    // The entry the graph commands call after graphs were created, edited or erased.
    void UpdateValueTable();
    // Commands 92, 212 and 1351.
    void ToolWindowCommand(int cmd);
    void KonstruktionsText1Click();
    void SB_AniOptionsClick();
    void CorrectnessCheckClick();
    [[nodiscard]] TConstrTextWin& ConstrTextWin();
    [[nodiscard]] TAniParamsWin& AniParamsWin();
    // Runs a tool window modally and answers its result (tests may replace it).
    std::function<int(QDialog&)> RunToolDialog;
    // --- the window's own commands (HauptfensterWindowCmds.cpp): flashback 151, picture 91,
    // check 30, viewer commands 1352; the animation (HauptfensterAnimation.cpp): 213 to 216;
    // groups (HauptfensterGroups.cpp): "Neue Gruppe einrichten" 94 ---
    void WindowCommand(int cmd, TSpBtn sender);
    void Rckblende1Click();
    void ImportPictureClick();
    void SB_CheckSolutionClick();
    void ViewerCommandsClick();
    // The viewer-command picker over the drawing's command string; true on OK, the choice then in
    // cmdStr (default: the modal picker; tests script it).
    std::function<bool(QString& cmdStr)> RunViewerCommandsPicker;
    // 213: the animated object jumps to its first (SB_AniFastBK) or last value.
    void SB_AniFastFDBKClick(TSpBtn sender);
    // 214, 215: the animation runs as steps posted to the event loop until the mode changes.
    void SB_AnimateClick(int cmd);
    void SB_AniStopMouseDown();
    void SB_AniStopClick();
    // A posted animation step is pending or running.
    [[nodiscard]] bool AnimationLoopActive() const noexcept { return m_aniLoopActive; }
    // The group submenu: the drawing's groups in list order, then "Neue Gruppe einrichten".
    void RefreshGroupMenu();
    void NeueGruppeClick();
    // A group's menu item: its group opens in the group window.
    void AlteGruppeClick(const QAction& item);
    // MSG_GROUP_DIALOG from the group window (code 6 add members, 1 closed, 2 cancelled).
    void WMGroupEdit(MsgParam code);
    // The window's part of MSG_GROUP_DIALOG and MSG_GEO_COMMAND (94, 113, the group-menu bit of 259);
    // true when the message needs nothing more.
    bool HandleWindowMessage(unsigned msg, MsgParam wParam, MsgParam lParam);
    // --- construction commands (HauptfensterConstructions.cpp) ---
    // Opens the Riemann-sum dialog modeless with its count field at count; its OK leaves the
    // count and the sum type ("0" upper, "1" lower) as texts 0 and 1 of LastValueWStr and sends
    // command 234 (replaceable until the dialog exists; tests answer it).
    std::function<void(const QString& count)> OpenRiemannDialog;
    // Runs the vertex-count dialog of the regular polygon modally; true on OK, the count then in
    // LastValueWStr (tests may replace it).
    std::function<bool(TWertEingabeDlg&)> RunVertexCountDialog;
    // The floating OK button shown with a caption while several generators are collected, and
    // hidden again (replaceable until the button exists).
    std::function<void(const QString& caption)> ShowOkayButton;
    std::function<void()> HideOkayButton;
    // The construction commands with a start of their own (33, 78, 158, 235).
    void RunConstructionCommand(int cmd, TSpBtn sender, bool alt);
    // The OK button's end of collecting generators: the recording is armed.
    void RecordTraceClick();
    void RecordEnvelopClick();
    // The mapping menus (the popup of SB_MapObj, "Objekt abbilden mit..." and the matrix
    // submenu) list the drawing's mappings; SB_MapObj and each submenu are enabled exactly when
    // they have items.
    void RefreshMappingMenus();
    [[nodiscard]] QMenu* MappingsMenu() const;
    // The mapping with that object number becomes the current one and maps the next object (58),
    // or its matrix is edited (96).
    void AbbildungaufObjAnwenden1Click(int mappingNum);
    void AbbildungEditieren1Click(int mappingNum);
    // Opens the mapping edit dialog for the current mapping (replaceable until it exists).
    std::function<void(int mappingNum)> OpenMappingEditDialog;
    // MSG_GEO_COMMAND results of the construction commands; false for another code.
    bool HandleConstructionMessage(MsgParam wParam, MsgParam lParam);
    // The affine-map assistant: the kind page, then its input page collects the inputs (57); the
    // matrix page's result continues the command.
    void StartAffineAssistant();
    void ContinueAffineAssistant();

    // --- TCommandModeHost ---
    TGeoObjListe* ModeDrawing() override { return m_drawing.get(); }
    void SelectToolPageOf(int cmd) override;
    void SetButtonDown(TSpBtn btn, bool down) override;
    void ReleaseAllButtons() override;
    void ClickToolButton(TSpBtn btn) override;
    [[nodiscard]] bool ShiftHeld() const override;
    void StartObjBlinking() override;
    void ResetTimer() override;
    void InvalidateDrawing() override;
    void RepaintDrawing() override;
    void InvalidateStatusBar() override;
    void RestoreDefaultCursor() override;
    void DiscardSelRect() override;
    void CloseActiveTermWin() override;
    void AbandonLocusRecording() override;
    void DropUnfinishedMacro() override;
    void RunSaveCommand() override { Speichern1Click(); }
    void CommandEntered(int cmd) override;
    void PrepareCommandRow(int cmd) override;

    // --- TCommandExecutorHost (HauptfensterExecHost.cpp; the term-dialog calls forward to
    // TermDialogs()) ---
    TGeoObjListe* ExecDrawing() override { return m_drawing.get(); }
    [[nodiscard]] int LastXM() const override { return m_lastXM; }
    [[nodiscard]] int LastYM() const override { return m_lastYM; }
    [[nodiscard]] bool TimerRunning() const override;
    void ExecResetTimer() override { ResetTimer(); }
    void ExecShowHint(int hintId) override { ShowMyHint(hintId); }
    void ExecInvalidateDrawing() override { InvalidateDrawing(); }
    void ExecRepaintDrawing() override { RepaintDrawing(); }
    void ExecRefreshAnimationButtons() override { RefreshAnimationButtons(); }
    [[nodiscard]] bool TermDialogWaiting() const override;
    void AddObjToTermDialog(TGeoObj& obj) override;
    void FocusTermDialog() override;
    void SetXorPenMode(bool on) override;
    void ExecNameObject(TGeoObj& obj) override;
    void ExecEditTextBox(TGComment& box) override;
    [[nodiscard]] bool ExecAltHeld() const override;
    [[nodiscard]] TCurrentStyle ExecCurrentStyle() const override { return m_style; }
    void ExecTakeStyleFromObj(TGeoObj& obj) override { TakeStyleFromObj(obj); }
    void ExecRefreshAfterErase() override;
    void ExecStartObjBlinking() override { StartObjBlinking(); }
    void ExecSetCurrentFill(std::uint32_t colour, int pattern) override;
    [[nodiscard]] QString ExecValueText(int index) const override;
    void ExecOpenRiemannDialog(const QString& count) override;
    void ExecUpdateValueTable() override { UpdateValueTable(); }
    void ExecArmRecording(int cmd) override;
    void ExecCollectNextGenerator() override;
    void ExecAdvanceAffinePage() override;
    [[nodiscard]] QString ExecCloseAffinePage() override;
    int ExecAskImagePoint(const QString& point, const QString& line) override;
    bool ExecAffineSuccessPage(const QString& kindName) override;
    bool ExecAffineFailurePage(const QString& kindName) override;
    void ExecAffineExistsPage(const QString& kindName) override;
    [[nodiscard]] int ExecMacroNum() const override { return MakroNum; }
    [[nodiscard]] int ExecMacroStep() const override { return MaCmdNum; }
    void ExecSetMacroStep(int step) override { MaCmdNum = step; }
    bool ExecCheckResultWindow(bool success, bool linkOffered) override;
    void ExecOpenLinkedDrawing(const QString& link) override;

    // --- HostMessageHandler ---
    MsgResult HandleHostMessage(unsigned msg, MsgParam wParam, MsgParam lParam) override;
    [[nodiscard]] HostWindow* HostHandle() const noexcept { return m_host.get(); }

    // --- TGeoTimerDrawing (forwarded to the current drawing) ---
    void ToggleBlinkingObjs() override;
    void StartBaseObjBlinking() override;
    void EndBlinkingMode() override;
    void SetShowingCRText(bool showing) override;
    void Repaint() override { RepaintDrawing(); }
    void PaintWithBackground() override { RepaintDrawing(); }

    // --- the small windows (HauptfensterDialogs.cpp) ---
    [[nodiscard]] const TDialogWindows& Windows() const noexcept { return m_windows; }
    // The commands of the small windows: printer options, print preview, coordinate system, the
    // file properties (copyright note) and about.
    void RunDialogCommand(int cmd);
    void Druckeroptionen1Click();
    void DruckbildVorschau1Click();
    void CoordSystemClick();
    // --- output commands (HauptfensterExport.cpp) ---
    // The HTML page exports: the viewer-control page (39) and the applet page (38).
    void HTMLPlanoraXExportClick();
    void HTMLPlanoraJExportClick();
    // Prints on the printer of the printer settings; a job that cannot begin is reported.
    void SB_FilePrintClick();
    // The area (or the drawn selection's inside) as picture and metafile on the clipboard.
    void Kopieren1Click();
    // The set square on or off (1353).
    void SetsquareClick();
    // A drawing file dropped on the drawing area.
    void LoadOLEDroppedFile(const QString& fileName);
    // The rectangle a picture export takes: the inside of a drawn selection, else the drawing area.
    [[nodiscard]] TRect ExportOutputRect() const;
    // Called with each HTML page dialog before it runs (tests fill and answer it).
    std::function<void(THTMLDataForm&)> PrepareHtmlDialog;
    // The page dialog of the applet page or of the viewer-control page, made once at start-up.
    [[nodiscard]] THTMLDataForm& HtmlPageDialog(bool applet) const;
    // Shows a modal window and answers its result (tests may replace it to act on the window).
    std::function<int(QDialog&)> RunModal;
    // --- TMakHelpHost (the macro windows and the done button) ---
    [[nodiscard]] int MakLocusRecState() const override;
    [[nodiscard]] int MakMacroState() const override;
    void MakRecordTraceClick() override;
    void MakSetNewMakroMode(int state) override;
    void MakFormKeyDown(int key, int shiftState) override { FormKeyDown(key, shiftState); }
    [[nodiscard]] QString MakCurrentMacroName() const override;
    [[nodiscard]] QString MakCurrentMacroHelpText() const override;
    [[nodiscard]] QPoint MakWindowTopLeft() const override { return frameGeometry().topLeft(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A point of the window (its own coordinates) lies on the drawing area.
    [[nodiscard]] bool OverDrawingArea(QPoint windowPos) const;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TEditDialogs;
    void TakeActivation();   // the back buffer as the window's activation asks, painted when active
    // creation steps
    void CreateOptionsDialog();
    void CreateWidgets();
    void CreateStatusBar();
    void CreateMenu();
    // Esc reaches the window also while the menu bar keeps the keyboard after a menu chosen by keys.
    void WatchMenuBarEscape();
    void SetUpToolButtons();
    [[nodiscard]] bool ButtonAvailable(TSpBtn btn);
    void PlaceWindow();
    void BindDrawing();
    // Another drawing takes the place of the current one: the objects remembered by the modes
    // (numbers of the old drawing, hits under the mouse) mean nothing in it.
    void ForgetRememberedObjects();
    void UpdateCaption();
    void InitGroupList();
    // closing
    void CloseOtherWindows();
    void FormClose();
    void ScheduleIdle();
    // drawing area
    void PaintBox1Paint();
    void FormResize();
    // mouse (HauptfensterMouse.cpp)
    void ConnectMouse();
    // Forgets the last selected object and the hits that are no longer in the drawing.
    void ForgetVanishedHits();
    void LeftMouseDown(int x, int y);
    void RightMouseDown(int x, int y);
    // Drag mode: the preselection step of a press; false when the press ends there.
    bool PreselectionLetsPressGoOn(int x, int y);
    // Drag mode: what the pressed object starts (selection rectangle, number stepping, text).
    void StartDragModeAction(int x, int y);
    void StartEnteredMode(int x, int y);
    void DragStep(int x, int y);
    void SelectionRectStep(int x, int y);
    void RubberBandStep(int x, int y);
    void FinishRubberBand(int x, int y);
    void FinishDragMode();
    void DblClickInDragMode(TGeoObj& GO);
    void NameByDoubleClick(TGeoObj* target);
    void FlashbackStep();
    void PopupObjectMenu(int x, int y);
    // XOR previews on the screen canvas (drawn twice they vanish).
    void XorSelRect(QPoint a, QPoint b);
    void XorRubberBand(QPoint end, double radius);
    void StartNumberStepping(TGeoObj& number);
    // keys (HauptfensterKeys.cpp)
    void AnimationKey(int key);
    void RepeatPreviousCommand();
    // commands
    void RunAction(TMenuAction action, int cmd, TSpBtn sender, bool alt);
    void HideShowCommand(TSpBtn sender, bool alt);
    void ShowAllHiddenCommand();
    void ZoomCommand(double factor);
    void ZoomResetCommand();
    void AreaUnderCurveCommand(TSpBtn sender, bool alt);
    void RiemannCommand(TSpBtn sender);
    void ShowHelpOfCurrent();
    void UndoLastStep();
    void RedoLastDeletion();
    [[nodiscard]] int GetActHelpContext() const;
    void UpdateStyleButtons();
    // A style chosen from a popup: applied to the context menu's object while its context
    // command runs, else the command that applies the style to clicked objects starts.
    void ApplyStyleChoice(int contextCmd, int modeCmd, TSpBtn sender,
                          const std::function<void(TGeoObj&, TColor)>& apply);
    void PaintColourButton(TSpBtn btn, std::uint32_t colour);
    void PopupStyleMenu(TSpBtn btn);
    // The style popup of btn at a screen point; the chosen value goes to the current style.
    void PopupStyleMenuAt(TSpBtn btn, QPoint at);
    // Context commands (HauptfensterObjCommands.cpp).
    // The context commands of loci, graphs, Riemann sums, pictures and envelopes, and the value
    // dialogs they open (ContextCommands.cpp); false for another command.
    bool DerivedContextCommand(int cmd, TGeoObj& GO, MsgParam lParam);
    void StandardCurveCommand(TGeoObj& GO);
    void OpenObjValueDialog(int cmd, int hintId, const QString& caption, const QString& text, int helpContext,
                            bool askFirst);
    void EditPointOnGraphX(TGeoObj& GO);
    // A construction file replaces the drawing (after asking to save it); a missing one may be
    // searched for.
    void OpenConstructionFile(const QString& path);
    void ContextCommandOn(int cmd, TGeoObj& GO);
    void RunCommandOn(int cmd, TGeoObj& GO);
    void StartCommandWith(int cmd, TGeoObj& GO, int hintId);
    void ChooseObjColour(TGeoObj& GO);
    void ChangeDragStrategy(int from, int to);
    void SetTracePoint(TGeoObj& GO);
    // Delete in drag mode: the object under the mouse is erased, or the erase command waits.
    void EraseByKey();
    void ReportSaveError(int code, const QString& fileName);
    friend class TWindowHtmlHost;
    void HtmlPageExport(bool applet);
    // Save as of a picture or metafile (by the lower-case extension); 4 for an unknown type.
    int SaveAsPicture(const QString& fileName, const QString& lowerExt);
    // Whether Save as writes a picture or metafile for this lower-case extension.
    [[nodiscard]] static bool IsPictureType(const QString& lowerExt);
    // The coordinate-system command's check of a group ruling the system's visibility; false stops.
    [[nodiscard]] bool CoordSysGroupCheck();
    void CreateRecentList();
    void RebuildRecentMenu();
    void AddRecentFile(const QString& path);
    void LoadLRUFile(const QString& path);
    [[nodiscard]] QString FolderOfActFile() const;
    void StatusBar1Resize();
    // Panel 1 shows text (with the two leading blanks of every prompt).
    void ShowStatusText(const QString& text);
    // The objects that the last updates' work budget cut, named once in the status line; when none
    // was cut, a notice still shown there gives way to the hint again.
    void TellCutObjects();
    // After a picture, a copy or a print: the objects its budget cut, in a warning.
    void TellOutputCut();
    void ShowGroupName(int groupIndex);
    void HideGroupName(int groupIndex);
    // The value table is released (a new or loaded drawing), or made from a file's saved state.
    void DropValueTable();
    void RestoreValueTable(const TValTabData* data);
    [[nodiscard]] std::unique_ptr<TValTabData> ValueTableState() const;

    bool m_startFailed = false;
    std::unique_ptr<QtHostWindow> m_host;
    std::unique_ptr<TGeoObjListe> m_drawing;
    std::unique_ptr<TMyIniFile> m_iniFile;
    std::unique_ptr<TOptionsWiring> m_options;
    // Shared so that this header needs no complete type (the support library's menu helpers and
    // the model's context menus name different types alike).
    std::shared_ptr<TLRUList> m_lruList;
    TGeoTimer* m_timer = nullptr;
    TSpBtnDataList m_spBtnDataList;
    TCommandMode m_mode;
    TCommandExecutor m_executor;
    std::unique_ptr<TTermDialogs> m_termDialogs;
    std::unique_ptr<TEditDialogs> m_editDialogs;
    std::unique_ptr<TDialogOpeners> m_dialogOpeners;
    // The last mouse position in the drawing area (pixels) and the last shift state (Shift 1,
    // Alt 2, Ctrl 4, left 8, right 16, middle 32, double click 64).
    int m_lastXM = 0;
    int m_lastYM = 0;
    int m_lastShiftState = 0;
    QPointer<QMenu> m_mappingsMenu;
    void SetUpMappingMenus();
    void PopupMappingsMenu();
    TDrawingArea* m_paintBox = nullptr;
    TToolPages* m_toolPages = nullptr;
    QLabel* m_panelPos = nullptr;
    QLabel* m_panelHint = nullptr;
    TGroupIconPanel* m_panelGroups = nullptr;
    TObjNameDlg* m_nameEdit = nullptr;
    TBuiltMenu m_menu;
    std::vector<QAction*> m_recentActions;
    TCurrentStyle m_style;
    FileDialogRequest m_loadGeoFile;
    FileDialogRequest m_saveGeoFile;
    QString m_programFile;
    QString m_globalIniPath;
    QString m_actGeoFileName;
    QString m_autoLoadStr;
    QString m_langPath;
    QString m_helpFile;
    QPoint m_affAssPos;
    QPoint m_lastMouse;
    Qt::MouseButton m_lastMouseButton = Qt::NoButton;
    // The next press belongs to a double click and is ignored.
    bool m_doubleClicked = false;
    QRect m_selRect;
    QPoint m_selFirst;
    QPoint m_selSecond;
    // The rectangle's XOR picture is on the screen; m_keepSelRect: leaving the mode keeps it.
    bool m_selShown = false;
    bool m_keepSelRect = false;
    bool m_cursorSet = false;
    // The rubber band's preview is on the screen (so the next step erases it first).
    bool m_rubberBandShown = false;
    int m_cursorId = 0;
    // The number object stepped by the timer while the mouse is held on its button.
    std::unique_ptr<TGeoTimerNumber> m_numberStepper;
    int m_lastHintTextNum = 0;
    bool m_cutNoticeShown = false;   // the status line shows what an update's budget cut
    // macros
    QString m_okayCaption;
    bool m_okayShown = false;
    int m_actionTag = -1;
    std::vector<QAction*> m_macroActions;   // the separator and one item per macro
    void SetActionButton(int index);
    void AppendMakroMenuItem(int index);
    // Closing: every macro recorded and never exported is offered for export.
    void OfferMacroExportsOnClose();
    bool WriteMakroToFile(const QString& fileName, int index);
    bool m_firstPaintPending = true;
    bool m_activationPending = false;   // an activation change waits for running work to end
    bool m_terminateRequested = false;
    bool m_firstIdleDone = false;
    bool m_idleScheduled = false;
    bool m_backInvalid = false;
    bool m_spacePressed = false;
    bool m_useFatCursors = false;
    bool m_closeAfterAnimation = false;
    bool m_closed = false;
    // the window's own commands
    void ConnectAnimationStop();
    // Advances Last2Show to the next visible object with an info text and answers that text (empty
    // once the last valid object was passed).
    QString AdvanceFlashback();
    void ShowFlashbackText(const QString& text);
    void PostAnimationStep();
    void AnimationStep();
    void EndAnimationLoop();
    void NameLastSelectedObj();
    FileDialogRequest m_openPicture;
    std::vector<QAction*> m_groupActions;
    bool m_aniLoopActive = false;
    TDialogWindows m_windows;
    // The child dialogs in the window's start-up order: those before the menu configuration is
    // realised, and those after the recent files were loaded.
    void CreateFirstChildDialogs();
    void CreateFurtherChildDialogs(const TMainWindowSetup& setup);
    void CreateHtmlDialogs();
    // The floating done button shown with caption (macro and locus recording), or hidden.
    void ShowOkayButtonWith(const QString& caption);
    void HideOkayButtonNow();
    // The later dialogs take the places of the replaceable runners that waited for them.
    void ConnectDialogRunners();
    TFunkTableWin* m_funkTabelle = nullptr;
    std::unique_ptr<TFunkTableHost> m_funkTableHost;
    TConstrTextWin* m_constrTextWin = nullptr;
    TAniParamsWin* m_aniParamsWin = nullptr;
    // The page dialogs' view of the window, declared before the dialogs so that it outlives them.
    std::unique_ptr<THtmlExportHost> m_htmlHost;
    std::unique_ptr<THTMLPlanoraXDataForm> m_htmlXDlg;
    std::unique_ptr<THTMLPlanoraJDataForm> m_htmlJDlg;
};

// The shift state of a mouse or key event (Shift 1, Alt 2, Ctrl 4, left 8, right 16, middle 32,
// double click 64).
// Registers the German texts of the mouse handlers (idempotent).
void RegisterMouseTexts();

[[nodiscard]] int ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons, bool doubleClick = false);

// The extension (with its dot) of a file-dialog filter's entry index (from 1), else defaultExt.
[[nodiscard]] QString FilterExtension(const QString& filter, int index, const QString& defaultExt);

} // namespace planora
