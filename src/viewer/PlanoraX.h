#pragma once
// The viewer control: one drawing shown in a host page or container. Its automation members are Qt
// properties (reached by name, as late binding does), its events are signals that fire only while
// a sink is connected. Loading, the display, the menus and the tool bar plug into this frame.
#include "platform/Color.h"
#include "platform/HostMessages.h"
#include "mainwin/shared/GeoTimer.h"
#include "viewer/CmdExecuter.h"
#include "viewer/PlanoraXDisplay.h"
#include "viewer/PlanoraXLoad.h"
#include "viewer/ViewerWindows.h"

#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QToolButton;

namespace planora {

// The page around the control (all optional).
struct TPlanoraXSite {
    std::function<QString()> pageUrl;
    std::function<void(const QString& url, const QString& target)> navigate;
    // Starts a download of url; done gets the local file ("" on failure), possibly after the
    // control is gone (the caller guards). False: not started.
    std::function<bool(const QString& url, std::function<void(const QString&)> done)> download;
    // Ends the download the control started last; done is not called for it afterwards. Empty:
    // the download runs on and the control ignores (and removes) what it delivers.
    std::function<void()> cancelDownload;
};



// The connected event sink of a host; the control calls it through its signals.
class TPlanoraXEventSink {
public:
    virtual ~TPlanoraXEventSink() = default;
};

// The items of the main menu, held by pointer (the mapping sub-menu moves the later ones down).
struct TPlanoraXMainMenu {
    QAction* Zurcksetzen1 = nullptr;
    QAction* Speichern1 = nullptr;
    QAction* Objektlschen1 = nullptr;
    QAction* LetzteLschungwiderrufen1 = nullptr;
    QAction* AlleObjekteAnzeigen1 = nullptr;
    QAction* Zeichnungvergrern1 = nullptr;
    QAction* Zeichnungverkleinern1 = nullptr;
    QAction* LogoZeigen1 = nullptr;
    QAction* About = nullptr;
};

// The context commands the viewer offers.
[[nodiscard]] bool IsViewerContextCmd(int cmd);
// Fills the tool buttons from a drawing's tool string; the animation button (null without a
// forward-animation command), which each control keeps for itself.
QToolButton* SetupViewerToolBar(const std::vector<QToolButton*>& buttons, const QString& cmdString);
// Gives the animation button an image and a command; nothing without one.
void SetAnimButtonState(QToolButton* button, int imageIndex, int command);

class TPlanoraX : public QFrame, public HostMessageHandler, public TCmdExecuterHost, public TGeoTimerDrawing {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Get_Visible WRITE Set_Visible)
    Q_PROPERTY(bool AutoScroll READ Get_AutoScroll WRITE Set_AutoScroll)
    Q_PROPERTY(bool AutoSize READ Get_AutoSize WRITE Set_AutoSize)
    Q_PROPERTY(int AxBorderStyle READ Get_AxBorderStyle WRITE Set_AxBorderStyle)
    Q_PROPERTY(QString Caption READ Get_Caption WRITE Set_Caption)
    Q_PROPERTY(uint Color READ Get_Color WRITE Set_Color)
    Q_PROPERTY(QFont Font READ Get_Font WRITE Set_Font)
    Q_PROPERTY(bool KeyPreview READ Get_KeyPreview WRITE Set_KeyPreview)
    Q_PROPERTY(int PixelsPerInch READ Get_PixelsPerInch WRITE Set_PixelsPerInch)
    Q_PROPERTY(int PrintScale READ Get_PrintScale WRITE Set_PrintScale)
    Q_PROPERTY(bool Scaled READ Get_Scaled WRITE Set_Scaled)
    Q_PROPERTY(bool Active READ Get_Active)
    Q_PROPERTY(bool DropTarget READ Get_DropTarget WRITE Set_DropTarget)
    Q_PROPERTY(QString HelpFile READ Get_HelpFile WRITE Set_HelpFile)
    Q_PROPERTY(bool DoubleBuffered READ Get_DoubleBuffered WRITE Set_DoubleBuffered)
    Q_PROPERTY(int VisibleDockClientCount READ Get_VisibleDockClientCount)
    Q_PROPERTY(bool Enabled READ Get_Enabled WRITE Set_Enabled)
    Q_PROPERTY(short Cursor READ Get_Cursor WRITE Set_Cursor)
    Q_PROPERTY(QString DataFile READ Get_DataFile WRITE Set_DataFile)

public:
    explicit TPlanoraX(QWidget* parent = nullptr, TPlanoraXSite site = {});
    ~TPlanoraX() override;

    bool Get_Visible() const { return FVisible; }
    void Set_Visible(bool v);
    bool Get_AutoScroll() const { return FAutoScroll; }
    void Set_AutoScroll(bool v) { FAutoScroll = v; }
    bool Get_AutoSize() const { return FAutoSize; }
    void Set_AutoSize(bool v);
    int Get_AxBorderStyle() const { return FAxBorderStyle; }
    void Set_AxBorderStyle(int v);
    QString Get_Caption() const { return windowTitle(); }
    void Set_Caption(const QString& v) { setWindowTitle(v); }
    uint Get_Color() const { return FColor; }
    void Set_Color(uint v);
    QFont Get_Font() const { return font(); }
    void Set_Font(const QFont& v) { setFont(v); }
    bool Get_KeyPreview() const { return FKeyPreview; }
    void Set_KeyPreview(bool v) { FKeyPreview = v; }
    int Get_PixelsPerInch() const { return FPixelsPerInch; }
    void Set_PixelsPerInch(int v) { FPixelsPerInch = v; }
    int Get_PrintScale() const { return FPrintScale; }
    void Set_PrintScale(int v) { FPrintScale = v; }
    bool Get_Scaled() const { return FScaled; }
    void Set_Scaled(bool v) { FScaled = v; }
    bool Get_Active() const { return isActiveWindow(); }
    bool Get_DropTarget() const { return FDropTarget; }
    void Set_DropTarget(bool v) { FDropTarget = v; }
    QString Get_HelpFile() const { return FHelpFile; }
    void Set_HelpFile(const QString& v) { FHelpFile = v; }
    bool Get_DoubleBuffered() const { return FDoubleBuffered; }
    void Set_DoubleBuffered(bool v) { FDoubleBuffered = v; }
    int Get_VisibleDockClientCount() const { return 0; }
    bool Get_Enabled() const { return isEnabled(); }
    void Set_Enabled(bool v) { setEnabled(v); }
    short Get_Cursor() const { return FCursor; }
    void Set_Cursor(short v);
    QString Get_DataFile() const { return DataFileName; }
    // A changed name arms the deferred load; the same name again does nothing.
    void Set_DataFile(const QString& v);

    Q_INVOKABLE void AboutBox();

    // The host's sink comes and goes (null: none); events fire only while one is connected.
    void EventSinkChanged(TPlanoraXEventSink* sink) { FEvents = sink; }
    // The property bag of the page: reads DataFile and marks the control as page-hosted.
    void LoadPropertyBag(const QList<std::pair<QString, QString>>& bag);
    void InitNew() {}

    // The deferred loads that reached the control (the timer's loading message).
    [[nodiscard]] int LoadsStarted() const noexcept { return FLoadsStarted; }
    [[nodiscard]] bool IsInsideIE() const noexcept { return InsideIE; }
    [[nodiscard]] TCmdExecuter* CommandExecuter() const noexcept { return CmdEx.get(); }
    [[nodiscard]] const QString& Title() const noexcept { return PlanoraXTitle; }
    [[nodiscard]] const QString& Version() const noexcept { return PlanoraXVersion; }
    [[nodiscard]] const TPlanoraXSite& Site() const noexcept { return FSite; }
    [[nodiscard]] HostWindow* HostWin() { return &FHostWin; }
    // The object whose context menu is open; null once it is erased or the drawing is replaced.
    [[nodiscard]] TGeoObj* MousedObject() const { return CmdEx ? CmdEx->Resolve(MousedObj) : nullptr; }
    void SetMousedObject(TGeoObj* GO) { MousedObj = CmdEx ? CmdEx->HandleOf(GO) : TObjHandle{}; }

    // Runs the about box (tests replace it).
    TModalRunner RunAboutBox = ExecRunner();

    // The key the control went on with after the last key press (after the sink).
    [[nodiscard]] char16_t LastKey() const noexcept { return FLastKey; }

    MsgResult HandleHostMessage(unsigned msg, MsgParam wParam, MsgParam lParam) override;
    [[nodiscard]] bool Closing() const override { return FClosing; }

    // --- display ---
    [[nodiscard]] TViewerDrawWin* DrawWin() const noexcept { return FDrawWin; }
    [[nodiscard]] TViewerToolBar* ToolBar1() const noexcept { return FToolBar; }
    [[nodiscard]] TViewerImage* Logo() const noexcept { return FLogo; }
    [[nodiscard]] const QImage& ImgIcon() const noexcept { return FImgIcon; }
    [[nodiscard]] const std::vector<QToolButton*>& ToolButtons() const noexcept { return FToolButtons; }
    [[nodiscard]] bool GetShowToolbar() const noexcept { return FShowToolbar; }
    void SetShowToolbar(bool Value);
    [[nodiscard]] bool GetShowLogo() const noexcept { return FShowToolbar && FShowLogo; }
    void SetShowLogo(bool Value);
    [[nodiscard]] const QString& ErrorMessage() const noexcept { return ErrorMsg; }
    [[nodiscard]] int ErrCode() const noexcept { return err_code; }
    [[nodiscard]] const QString& HTMLPage() const noexcept { return HTMLPageName; }
    [[nodiscard]] const QString& ExportFile() const noexcept { return ExportFileName; }
    // The layout (drawing area right of the tool-bar column, logo at its foot), then the drawing's
    // new size and the OnResize event. A resize of the control lays out at once and posts the rest.
    void ResizeEvent();
    void ToolButtonClick(QToolButton* button);
    [[nodiscard]] Qt::KeyboardModifiers LastShift() const noexcept { return LastShiftState; }

    // --- menus (they open with popup, so the caller goes on at once) ---
    [[nodiscard]] QMenu* MainMenu() const noexcept { return FMainMenu; }
    [[nodiscard]] const TPlanoraXMainMenu& MainMenuItems() const noexcept { return FMenuItems; }
    [[nodiscard]] QMenu* MapMenu() const noexcept { return FMapMenu; }
    [[nodiscard]] QMenu* ContextMenu() const noexcept { return FContextMenu; }
    [[nodiscard]] QMenu* ShapeMenu() const noexcept { return FShapeMenu; }
    [[nodiscard]] QMenu* LinesMenu() const noexcept { return FLinesMenu; }
    [[nodiscard]] QMenu* PatternMenu() const noexcept { return FPatternMenu; }
    [[nodiscard]] QMenu* MakrosMenu() const noexcept { return FMakrosMenu; }
    void MainMenuPopup();
    void ShowContextMenu(QPoint P);
    // Where a menu was last popped up (screen point).
    [[nodiscard]] QPoint LastPopupPoint() const noexcept { return FLastPopupPoint; }
    void FillMacroMenu();

    // --- loading ---
    // 0 loaded, -1 nothing to read, -3 the reader failed, -4 refused; FetchPending while a
    // download runs (the load goes on when it ends).
    static constexpr int FetchPending = 1;
    static constexpr int FetchRefused = -4;
    int FetchDataFile();
    int LoadLocalFile();
    [[nodiscard]] QString GetHostPageURL() const;
    [[nodiscard]] bool Downloading() const noexcept { return FDownloading; }
    // The attempts after a failed fetch (tests step it).
    [[nodiscard]] QTimer& RetryTimer() noexcept { return FRetryTimer; }
    [[nodiscard]] int RetriesMade() const noexcept { return FRetries; }
    [[nodiscard]] TViewerDownload& OwnDownload() noexcept { return *FOwnDownload; }

    // --- TCmdExecuterHost ---
    [[nodiscard]] QPoint DrawAreaToScreen(QPoint p) const override;
    void ReleaseToolButtons() override;
    void SetDrawCursor(int cursorId) override;
    void RepaintDrawing() override;
    void InvalidateDrawing() override;
    [[nodiscard]] TCanvas* DrawCanvas() override;
    [[nodiscard]] QWidget* DialogOwner() const override;
    [[nodiscard]] QSize DrawAreaSize() const override;
    // As a status tip: the page host's window shows it in its status bar.
    void ShowStatusText(const QString& text) override;

    // --- TGeoTimerDrawing ---
    void ToggleBlinkingObjs() override;
    void StartBaseObjBlinking() override;
    void EndBlinkingMode() override;
    void SetShowingCRText(bool showing) override;
    void Repaint() override;
    void PaintWithBackground() override;

Q_SIGNALS:
    void OnActivate();
    void OnClick();
    void OnCreate();
    void OnDblClick();
    void OnDestroy();
    void OnDeactivate();
    void OnKeyPress(qint16& key);
    void OnPaint();
    void OnResize();

protected:
    void changeEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void LayOut();
    void TakeNewSize();
    void PostNewSize();
    void InitTitleAndVersion();
    void ActiveFormCreate();
    void ActiveFormDestroy();
    void DestroyEvent();
    void WMLoadDataFile();
    void AfterFetch(int R);
    void ScheduleRetry();
    void CancelLoad();
    bool StartDownload(const QUrl& url);
    void DownloadDone(const QString& path);
    void CreateToolBar();
    void DrawWinFirstPaint();
    void DrawWinPaint();
    void PaintStatusTexts(TCanvas& C);
    void ToolBar1CustomDraw(QPainter& painter);
    void DrawWinMouseDown(QMouseEvent* e);
    void DrawWinMouseMove(QMouseEvent* e);
    void DrawWinMouseUp(QMouseEvent* e);
    void DrawWinDblClick();
    void ActiveFormKeyDown(QKeyEvent* e);
    void LogoMouseUp(QMouseEvent* e);
    void ToolBar1MouseUp(QMouseEvent* e);
    void SetModeAndBlink(int mode);
    void CreateMenus();
    QAction* AddMenuItem(QMenu* menu, const QString& caption, void (TPlanoraX::*handler)());
    void BuildMapMenu(bool CreateNew);
    void MapObjClick(QAction* item);
    void MacroMenuItemClick(QAction* item);
    void AttribMenuClick(QAction* item);
    void Zuruecksetzen1Click();
    void Speichern1Click();
    void Objektlschen1Click();
    void LetzteLschungwiderrufen1Click();
    void AlleObjekteAnzeigen1Click();
    void Zeichnungvergrern1Click();
    void Zeichnungverkleinern1Click();
    void LogoZeigen1Click();
    void AboutClick();
    void Popup(QMenu* menu, QPoint screenPoint);
    void WMPopupCommand(int cmd);
    void WMExecuteCommand(MsgParam wParam, MsgParam lParam);
    void WMAniButtons(MsgParam wParam);
    void WMAnimate(MsgParam wParam);
    void WMOpenLink(MsgParam wParam);
    [[nodiscard]] bool CRTextShowing() const;

    QtHostWindow FHostWin;
    TPlanoraXSite FSite;
    bool FVisible = true;
    bool FAutoScroll = false;
    bool FAutoSize = false;
    int FAxBorderStyle = 0;
    TColor FColor = clWhite;
    bool FKeyPreview = false;
    int FPixelsPerInch = 96;
    int FPrintScale = 1;
    bool FScaled = false;
    bool FDropTarget = false;
    QString FHelpFile;
    bool FDoubleBuffered = false;
    short FCursor = 0;

    bool Sized = false;
    bool InsideIE = false;
    bool FShowToolbar = false;
    bool FShowLogo = false;
    int err_code = 0;
    QString DataFileName;
    QString ExportFileName;
    QString HTMLPageName;
    QString PlanoraXVersion;
    QString PlanoraXTitle;
    QString ErrorMsg;
    TObjHandle MousedObj;
    Qt::KeyboardModifiers LastShiftState;
    TViewerDrawWin* FDrawWin = nullptr;
    bool FNewSizePosted = false;   // the drawing's new size waits for the event loop
    TViewerToolBar* FToolBar = nullptr;
    TViewerImage* FLogo = nullptr;
    QImage FLogoPicture;
    QImage FImgIcon;
    std::vector<QToolButton*> FToolButtons;
    QPointer<QToolButton> FAnimButton;
    QMenu* FMainMenu = nullptr;
    TPlanoraXMainMenu FMenuItems;
    QMenu* FMapMenu = nullptr;
    QMenu* FContextMenu = nullptr;
    QMenu* FShapeMenu = nullptr;
    QMenu* FLinesMenu = nullptr;
    QMenu* FPatternMenu = nullptr;
    QMenu* FMakrosMenu = nullptr;
    QPoint FLastPopupPoint;
    // Loading: a download's completion is taken only while its token lives.
    std::shared_ptr<int> FLoadToken;
    std::uint64_t FLoadGeneration = 0;
    bool FDownloading = false;
    bool FReading = false;
    int FRetries = 0;
    QTimer FRetryTimer;
    TViewerDownload* FOwnDownload = nullptr;
    std::unique_ptr<TCmdExecuter> CmdEx;
    TPlanoraXEventSink* FEvents = nullptr;
    bool FClosing = false;
    int FLoadsStarted = 0;
    char16_t FLastKey = 0;
};

// The title and version texts of a control whose registered library has this version text (empty
// when none is registered): "PlanoraX  " with major and minor appended when the text has a second
// ".", and the version "2.6.0.142" without a registration.
struct TTitleAndVersion {
    QString title;
    QString version;
};
[[nodiscard]] TTitleAndVersion TitleAndVersionOf(const QString& registeredVersion);

// The Qt cursor shape of a class-library cursor id (0 default, negative system cursors); the ids
// 1 to 5 are the editor's drawn cursors.
[[nodiscard]] QCursor ControlCursor(short id);

} // namespace planora
