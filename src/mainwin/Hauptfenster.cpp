// The main window's creation, its first paint and idle moments, the private messages and the
// services it gives the command modes and the timer.
#include "mainwin/Hauptfenster.h"

#include "dialogs/FunkTableWin.h"
#include "dialogs/HtmlDataForm.h"
#include "dialogs/HtmlExportHost.h"
#include "dialogs/QtUiService.h"
#include "dialogs/ScreenPlacement.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/GroupIconPanel.h"
#include "mainwin/shared/Icons.h"
#include "mainwin/MainWinTexts.h"
#include "mainwin/MenuHelpKey.h"
#include "mainwin/OptionsWiring.h"
#include "mainwin/Picking.h"
#include "mainwin/StartupArgs.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/EditDialogs.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoConstants.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/LongWork.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/DebugLog.h"
#include "support/GlobVars.h"
#include "support/FileHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int DesignClientWidth = 906;
constexpr int DesignClientHeight = 604;
constexpr int DesignLeft = 360;
constexpr int DesignTop = 66;
constexpr int MousePanelWidth = 120;
constexpr int AffAssOffsetX = 452;
constexpr int AffAssOffsetY = 45;

// One dropped construction file, or empty (exactly one local .geo or .geox file is accepted).
QString DroppedGeoFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().front().isLocalFile())
        return {};
    // The whole name: a path cut short would open another file or none.
    const QString name = data->urls().front().toLocalFile();
    const QString ext = UpperFileExt(name);
    return ext == QStringLiteral(".GEO") || ext == QStringLiteral(".GEOX") ? name : QString();
}

// A dropped file is opened, never taken: the source is told "copy" whatever it proposed, so that
// no file manager moves or deletes the user's file. A source that cannot copy is refused.
bool AcceptAsCopy(QDropEvent& event)
{
    if (!event.possibleActions().testFlag(Qt::CopyAction)) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

} // namespace

THauptfenster::THauptfenster(const TMainWindowSetup& setup)
    : m_mode(*this, m_spBtnDataList), m_executor(*this, m_mode)
{
    RegisterMainWinTexts();
    WriteMacroFile = [this](const QString& fileName, int index) { return WriteMakroToFile(fileName, index); };
    RegisterCommandModeTexts();
    RegisterCommandExecutorTexts();
    DebugLog("Internal module initializations done successfully");
    GlobalSettings& set = Settings();
    m_host = std::make_unique<QtHostWindow>(*this);
    CreateWidgets();
    DefStartFont() = m_paintBox->font();
    set.ScreenPixPerCmX = m_paintBox->logicalDpiX() / 2.54;
    set.ScreenPixPerCmY = m_paintBox->logicalDpiY() / 2.54;
    set.PixPerCmX = set.ScreenPixPerCmX;
    set.PixPerCmY = set.ScreenPixPerCmY;
    set.DrawingProgVersion = QString::fromUtf16(CurrentFileHeader).mid(7, 3);

    // Paths from the program's file.
    m_programFile = setup.Places.ProgramFile;
    m_globalIniPath = setup.Places.GlobalIniPath();
    if (!QFileInfo::exists(m_globalIniPath))
        set.GlobalIniWritable = true;
    const QFileInfo program(m_programFile);
    const QString programBase = program.absolutePath() + QLatin1Char('/') + program.completeBaseName();
    m_langPath = programBase + QStringLiteral(".DEU");
    m_helpFile = QDir(ShippedHelpFolder(setup.Places.ProgramDir)).filePath(QStringLiteral("index.html"));
    if (!QFileInfo::exists(m_helpFile)) {
        Ui().ShowInfo(Format(MainWinText(MW_HelpFileMissing), {m_helpFile}));
        DebugLog("Error: Help file \"%s\" not found!", m_helpFile);
    }
    m_actGeoFileName = MainWinText(MW_NoName) + QStringLiteral(".GEO");
    const QString joined = JoinFileArguments(setup.Arguments);
    m_autoLoadStr = joined.isEmpty() ? QString() : QFileInfo(joined).absoluteFilePath();
    DebugLog("  CHM Path = %s", m_helpFile);

    m_drawing = std::make_unique<TGeoObjListe>(m_host.get(), &m_paintBox->Canvas(), m_paintBox->ClientRect());
    BindDrawing();
    CreateRecentList();
    m_timer = TGeoTimer::GeoCreate(this, this, m_host.get());

    TMyIniHooks hooks;
    hooks.WindowBounds = [this] { return geometry(); };
    m_iniFile = std::make_unique<TMyIniFile>(m_globalIniPath, setup.Places, std::move(hooks));
    m_iniFile->SetRecentList(m_lruList.get());
    if (!QFileInfo::exists(m_globalIniPath)) {
        Ui().ShowError(Format(MainWinText(MW_GlobalIniNotWritable), {m_globalIniPath}));
        m_startFailed = true;
        return;
    }

    SetUpToolButtons();
    ConnectAnimationStop();
    setAcceptDrops(true);
    m_toolPages->ShowPage(0);
    DebugLog("Creating child forms.....");
    CreateFirstChildDialogs();
    RefreshSettingsItem();
    // The configuration in force at start, on top of all commands (the term dialogs enabled theirs).
    OptionsDlg().RealizeActualMenuCfg();
    if (set.CanSaveOptions || set.GlobalIniWritable) {
        m_iniFile->LoadLRUList(*m_lruList);
        if (const QStringList recent = RecentFiles(); !recent.isEmpty())
            m_loadGeoFile.initialDir = m_saveGeoFile.initialDir = QFileInfo(recent.front()).absolutePath();
    }
    CreateFurtherChildDialogs(setup);
    PlaceWindow();
    Neu1Click();
    UpdateCaption();
    ShowMyHint(0);
    UpdateStyleButtons();
    ApplyFatCursors(set.UseFatCursors);
    DebugLog("MainWin created successfully");
    DebugLog("-");
}

THauptfenster::~THauptfenster()
{
    // No late event may reach the drawing while the widgets go.
    if (m_paintBox) {
        m_paintBox->OnPaint = nullptr;
        m_paintBox->OnResize = nullptr;
        m_paintBox->OnMouseDown = m_paintBox->OnMouseMove = m_paintBox->OnMouseUp = nullptr;
        m_paintBox->OnDoubleClick = nullptr;
        m_paintBox->SetDrawing(nullptr);
    }
    if (m_timer)
        m_timer->stop();
    delete m_funkTabelle;
}

void THauptfenster::CreateWidgets()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolPages = new TToolPages(m_spBtnDataList, central);
    layout->addWidget(m_toolPages);
    m_paintBox = new TDrawingArea(central);
    layout->addWidget(m_paintBox, 1);
    setCentralWidget(central);
    m_paintBox->OnPaint = [this] {
        if (m_firstPaintPending)
            QMetaObject::invokeMethod(this, [this] {
                if (!DeferWhileLongWork(this, [this] { FormPaint(); }))
                    FormPaint();
            }, Qt::QueuedConnection);
    };
    m_paintBox->OnResize = [this](int, int) { FormResize(); };
    ConnectMouse();
    m_toolPages->OnButtonClicked = [this](TSpBtn btn, bool alt) { ToolButtonClick(btn, alt); };
    m_toolPages->OnTabChanging = [this](int tab) { return TabSet1Change(tab); };
    m_toolPages->OnTabClicked = [this](int tab) { TabSet1Click(tab); };
    CreateStatusBar();
    CreateMenu();
    resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
}

void THauptfenster::CreateStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    // Before the first mouse move the panel reads " 0,00 : 0,00" (in the process's number format).
    const QString zero = FloatToStrF(0.0, FloatFormat::Fixed, 10, 2);
    m_panelPos = new QLabel(QLatin1Char(' ') + zero + QStringLiteral(" : ") + zero, bar);
    m_panelPos->setFixedWidth(MousePanelWidth);
    m_panelHint = new QLabel(bar);
    m_panelHint->setTextFormat(Qt::PlainText);
    // The line cuts a long text (a deep file path, many names): it never widens the window.
    m_panelHint->setSizePolicy(QSizePolicy::Ignored, m_panelHint->sizePolicy().verticalPolicy());
    m_panelGroups = new TGroupIconPanel(bar);
    m_panelGroups->OnHover = [this](int index) {
        if (index >= 0 && m_timer)
            m_timer->InitShowGroupName(index);
    };
    m_panelGroups->OnClick = [this](int index) {
        auto* groups = m_drawing ? dynamic_cast<TGeoGroupList*>(m_drawing->GroupList.get()) : nullptr;
        if (!groups || index < 0 || index >= groups->Count())
            return;
        groups->ToggleGroupVis(index);
        m_drawing->UpdateGroupVisibility();
        RepaintDrawing();
        m_panelGroups->update();
    };
    bar->addWidget(m_panelPos);
    bar->addWidget(m_panelHint, 1);
    bar->addPermanentWidget(m_panelGroups);
    setStatusBar(bar);
}

void THauptfenster::CreateMenu()
{
    m_menu = BuildMainMenu(*menuBar(), [this](int index) { MenuItemClick(index); });
    WatchHelpKey(*menuBar(), m_menu, [this] { ShowHelpOfCurrent(); });
    WatchMenuBarEscape();
    SetUpMappingMenus();
}

bool THauptfenster::ButtonAvailable(TSpBtn btn)
{
    // The buttons of the style page start the style commands directly; every other button is
    // there unless the drawing's state hides it.
    switch (btn) {
    case TSpBtn::SB_EditObj:
    case TSpBtn::SB_LineStyle:
    case TSpBtn::SB_PointShape:
    case TSpBtn::SB_ObjColour:
    case TSpBtn::SB_FillArea:
    case TSpBtn::SB_FillColour:
    case TSpBtn::SB_Patterns:
    case TSpBtn::SB_CutArea:
        return m_mode.CommandTable().FindRow(m_spBtnDataList.GetCommandFromSpeedBtn(btn)) >= 0;
    case TSpBtn::SB_Action:
    case TSpBtn::SB_CheckSolution:
    case TSpBtn::SB_MapObj:
        return false;   // shown only when the drawing has a macro, a check or a mapping
    default:
        return true;
    }
}

void THauptfenster::SetUpToolButtons()
{
    for (int i = 0; i < SpBtnCount; ++i)
        m_toolPages->SetButtonEnabled(TSpBtn(i), ButtonAvailable(TSpBtn(i)));
    for (TSpBtn hidden : {TSpBtn::SB_Action, TSpBtn::SB_CheckSolution, TSpBtn::SB_MapObj})
        m_toolPages->SetButtonShown(hidden, false);
}

void THauptfenster::DisableCommand(int cmd)
{
    if (cmd == CMD_SETTINGS && Settings().GlobalIniWritable)
        return;
    for (QAction* action : m_menu.Actions)
        if (action->data().toInt() == cmd) {
            action->setEnabled(false);
            action->setProperty(ConfigDisabledProperty, true);
        }
    for (int i = 0; i < SpBtnCount; ++i)
        if (m_spBtnDataList.GetCommandFromSpeedBtn(TSpBtn(i)) == cmd)
            m_toolPages->SetButtonEnabled(TSpBtn(i), false);
}

void THauptfenster::EnableAllCommands()
{
    const auto items = MainMenuItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_menu.Actions[i]->setEnabled(true);
        m_menu.Actions[i]->setProperty(ConfigDisabledProperty, false);
    }
    SetUpToolButtons();
    RefreshCheckButtons();
    RefreshUndoButtons();
    RefreshSettingsItem();
    RefreshSetsquareButtons();
    RefreshMappingMenus();
}

void THauptfenster::PlaceWindow()
{
    const GlobalSettings& set = Settings();
    if (set.StartWindowMode == 1) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (set.StartWindowMode == 2) {
        // A place remembered on a larger or another screen is moved onto the one the window opens on.
        const QRect kept(set.StartWindowLeft, set.StartWindowTop, set.StartWindowWidth, set.StartWindowHeight);
        const QRect work = ScreenRectAt(kept.center(), true);
        const QSize size = kept.size().boundedTo(work.size());
        setGeometry(QRect(KeptOnScreen(kept.topLeft(), size, work), size));
    } else {
        move(DesignLeft, DesignTop);
    }
}

void THauptfenster::BindDrawing()
{
    m_paintBox->SetDrawing(m_drawing.get());
    InitGroupList();
    RefreshUndoButtons();
    if (m_timer)
        m_timer->Reset(this);
    StatusBar1Resize();
    RefreshMakroMenu();
    RefreshGroupMenu();
    RefreshCheckButtons();
}

void THauptfenster::ForgetRememberedObjects()
{
    m_mode.Selected.clear();
    m_mode.PreselectedObjNum = m_mode.ActPopupObjNum = m_mode.LastSelectedObjNum = m_mode.LastMappingNum = 0;
    m_selShown = false;
}

void THauptfenster::InitGroupList()
{
    if (!m_drawing)
        return;
    auto* groups = dynamic_cast<TGeoGroupList*>(m_drawing->GroupList.get());
    if (!groups) {
        m_drawing->GroupList = std::make_unique<TGeoGroupList>();
        groups = static_cast<TGeoGroupList*>(m_drawing->GroupList.get());
    }
    groups->Initialize(m_host.get(), [](int) {}, statusBar()->sizeHint().height(), &m_drawing->Terms());
    m_panelGroups->SetGroups(groups);
}

void THauptfenster::UpdateCaption()
{
    const QString caption = MainWinText(MW_CaptionStart) + m_actGeoFileName + MainWinText(MW_CaptionEnd);
    // The window's title is what the desktop shows for the application as well.
    setWindowTitle(caption);
}

void THauptfenster::ApplyFatCursors(bool value)
{
    m_useFatCursors = value;
    m_paintBox->setCursor(EditorCursor(crHand, m_useFatCursors));
}

// --- first paint and idle moments ---

void THauptfenster::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_paintBox->update();
}

void THauptfenster::FormPaint()
{
    if (!m_firstPaintPending)
        return;
    m_firstPaintPending = false;
    m_affAssPos = QPoint(x() + width() - AffAssOffsetX, y() + AffAssOffsetY);
    if (!m_autoLoadStr.isEmpty()) {
        const QString name = m_autoLoadStr;
        m_autoLoadStr.clear();
        if (QFileInfo(name).isFile() || QFileInfo(name).isDir())   // the reader reports a folder itself
            DoLoadGeoFile(name);
        else
            Ui().ShowError(Format(MainWinText(MW_FileArgMissing), {name}));
        ShowMyHint(0);
    }
    m_paintBox->update();
    ScheduleIdle();
}

void THauptfenster::ScheduleIdle()
{
    if (m_idleScheduled)
        return;
    m_idleScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_idleScheduled = false;
        // Long work lets events run from its progress window: idle comes after it.
        if (DeferWhileLongWork(this, [this] { ScheduleIdle(); }))
            return;
        if (m_firstIdleDone)
            FormIdle();
        else
            FirstIdle();
    });
}

void THauptfenster::FirstIdle()
{
    if (m_firstIdleDone || !isVisible())
        return;
    m_firstIdleDone = true;
    const GlobalSettings& set = Settings();
    bool failed = false;
    if (!m_iniFile->IsUpTodate()) {
        Ui().ShowError(MainWinText(MW_IniNotUpToDate));
        failed = true;
    } else if (set.LanguageCode != QStringLiteral("DEU")) {
        m_langPath = QFileInfo(m_langPath).path() + QLatin1Char('/') + QFileInfo(m_langPath).completeBaseName() +
                     QLatin1Char('.') + set.LanguageCode;
        if (!QFileInfo::exists(m_langPath)) {
            Ui().ShowError(MainWinText(MW_WrongLanguage));
            failed = true;
        }
    }
    if (failed) {
        m_terminateRequested = true;
        ScheduleIdle();
        return;
    }
    if (set.LanguageCode != QStringLiteral("DEU")) {
        LoadLanguageModuleFor(m_programFile, set.LanguageCode);
        TZoomShortcuts keys{m_menu.ActionOf(115)->shortcut(), m_menu.ActionOf(116)->shortcut()};
        if (ApplyLanguageSettings(set.LanguageCode, keys)) {
            m_menu.ActionOf(115)->setShortcut(keys.zoomIn);
            m_menu.ActionOf(116)->setShortcut(keys.zoomOut);
        }
    }
    update();
}

void THauptfenster::FormIdle()
{
    const int mode = m_mode.Modus();
    if (m_backInvalid) {
        const bool dragIdle = mode == CMD_DRAG_MODE && Settings().LocusRecState == 0;
        if (dragIdle || mode == TCommandMode::ModeTextDragged || mode == CMD_HIDE_OBJECT || mode == CMD_MOVE_DRAWING || mode == CMD_EDIT_STYLE) {
            PaintBox1Paint();
            m_backInvalid = false;
        }
    }
    if (m_terminateRequested) {
        m_terminateRequested = false;
        if (OnTerminate)
            OnTerminate();
    }
}

// --- the drawing area ---

void THauptfenster::PaintBox1Paint()
{
    if (!m_drawing)
        return;
    // During the flashback only the objects shown so far are drawn.
    const bool flashback = m_mode.Modus() == CMD_FLASHBACK && m_mode.Last2Show >= 0;
    m_drawing->DrawFirstObjects(flashback ? std::min(m_mode.Last2Show, m_drawing->LastValidObjIndex)
                                          : m_drawing->LastValidObjIndex,
                                true);
    m_paintBox->update();
}

void THauptfenster::FormResize()
{
    if (!m_drawing)
        return;
    m_drawing->ResetDragList(true);
    m_drawing->WriteWindowRect(m_paintBox->ClientRect());
    // Until the window shows for the first time its size is not final (a maximised start): the
    // first empty drawing keeps its origin in the middle.
    if (m_firstPaintPending && m_drawing->LastValidObjIndex <= 4 && !m_drawing->IsDirty)
        m_drawing->WriteWindowOrigin(TPoint{m_paintBox->width() / 2, m_paintBox->height() / 2});
    // The new size is a new view, computed anew: what its budget cut is named as after a change.
    RepaintDrawing();
}

// --- TCommandModeHost ---

void THauptfenster::SelectToolPageOf(int cmd)
{
    const int page = m_spBtnDataList.GetToolPageFromCommand(cmd);
    if (page >= 0 && page < m_toolPages->TabCount())
        m_toolPages->ShowPage(page);
}

void THauptfenster::SetButtonDown(TSpBtn btn, bool down) { m_toolPages->SetButtonDown(btn, down); }
void THauptfenster::ReleaseAllButtons()
{
    m_toolPages->ReleaseAllButtons();
    RefreshUndoButtons();
}
void THauptfenster::ClickToolButton(TSpBtn btn) { ToolButtonClick(btn, false); }

bool THauptfenster::ShiftHeld() const
{
    return QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

void THauptfenster::StartObjBlinking()
{
    if (m_timer)
        m_timer->InitObjBlinking(this);
}

void THauptfenster::ResetTimer()
{
    if (m_timer)
        m_timer->Reset(this);
}

void THauptfenster::InvalidateDrawing()
{
    m_backInvalid = true;
    m_paintBox->update();
    ScheduleIdle();
}

void THauptfenster::RepaintDrawing()
{
    PaintBox1Paint();
    // A change repaints after its update: what that update's work budget cut is named now.
    TellCutObjects();
}

void THauptfenster::InvalidateStatusBar()
{
    statusBar()->update();
    m_panelGroups->update();
}

void THauptfenster::RestoreDefaultCursor()
{
    m_paintBox->setCursor(EditorCursor(crHand, m_useFatCursors));
}

void THauptfenster::DiscardSelRect()
{
    if (m_keepSelRect || !m_selShown)
        return;
    // A repaint takes the XOR picture away whatever was painted since.
    m_selShown = false;
    RepaintDrawing();
}

void THauptfenster::CloseActiveTermWin() { m_termDialogs->CloseActiveTermWin(); }

// --- TGeoTimerDrawing ---

void THauptfenster::ToggleBlinkingObjs()
{
    if (m_drawing)
        m_drawing->ToggleBlinkingObjs();
}

void THauptfenster::StartBaseObjBlinking()
{
    if (m_drawing)
        m_drawing->StartBaseObjBlinking(true);
}

void THauptfenster::EndBlinkingMode()
{
    if (m_drawing)
        m_drawing->EndBlinkingMode();
}

void THauptfenster::SetShowingCRText(bool showing)
{
    if (m_drawing)
        m_drawing->ShowingCRText = showing;
}

// --- messages ---

MsgResult THauptfenster::HandleHostMessage(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    if (m_termDialogs && m_termDialogs->HandleMessage(msg, wParam, lParam))
        return 0;
    if (msg == MSG_OBJ_COMMAND) {
        WMObjCommand(int(wParam), lParam);
        return 0;
    }
    if (HandleWindowMessage(msg, wParam, lParam))
        return 0;
    if (msg != MSG_GEO_COMMAND)
        return 0;
    if (HandleConstructionMessage(wParam, lParam))
        return 0;
    switch (wParam) {
    case NC_REFRESH:
        // A set of bits, each asking for its own refresh; the picture first, as an erase left it.
        if ((lParam & RF_DRAWING_ERASED) && m_drawing)
            m_drawing->FlushBackBuffer();
        if (lParam == RF_DRAWING_ERASED)
            return 0;   // only the picture
        if (lParam & RF_STATUSBAR_SIZE)
            StatusBar1Resize();
        if (lParam & RF_STATUSBAR_PAINT)
            InvalidateStatusBar();
        if (m_drawing)
            m_drawing->UpdateGroupVisibility();
        return 0;
    case NC_SHOW_GROUP_NAME:
        ShowGroupName(int(lParam));
        return 0;
    case NC_HIDE_GROUP_NAME:
        // Only the name's area is repainted; the running command goes on.
        HideGroupName(int(lParam));
        return 0;
    case CMD_CLOSE_VALUE_TABLE:
        CloseValueTable();
        return 0;
    case CMD_DRAG_MODE:
        if (lParam == LP_ANI_SOURCE_CHANGED) {
            RefreshAnimationButtons();
            m_mode.Reset2DragMode();
        } else if (m_drawing) {
            m_drawing->RescaleDrawing(1.0);
            RepaintDrawing();
        }
        return 0;
    default:
        return 0;
    }
}

void THauptfenster::ShowGroupName(int groupIndex)
{
    auto* groups = m_drawing ? dynamic_cast<TGeoGroupList*>(m_drawing->GroupList.get()) : nullptr;
    if (!groups || groupIndex < 0 || groupIndex >= groups->Count())
        return;
    // The box starts above its icon.
    const QPoint icon = m_panelGroups->mapToGlobal(QPoint(m_panelGroups->IconLeft(groupIndex), 0));
    m_paintBox->ShowGroupName(groups->Items(groupIndex)->NameBoxText(), m_paintBox->mapFromGlobal(icon).x());
}

void THauptfenster::HideGroupName(int) { m_paintBox->HideGroupName(); }

bool THauptfenster::event(QEvent* event)
{
    // No exception leaves a Qt event handler: it is shown and the window goes on.
    try {
        return QMainWindow::event(event);
    } catch (const PlanoraError& error) {
        Ui().ShowError(error.message());
        return true;
    }
}

void THauptfenster::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_drawing)
        return;
    // The progress window that takes the focus from running work must not take the canvas the
    // work draws into, nor the view it lends: the change waits for the work's end.
    if (m_activationPending)
        return;
    m_activationPending = DeferWhileLongWork(this, [this] {
        m_activationPending = false;
        TakeActivation();
    });
    if (!m_activationPending)
        TakeActivation();
}

void THauptfenster::TakeActivation()
{
    if (!m_drawing)
        return;
    // A window in the background gives its back buffer up.
    m_drawing->WriteIsDoubleBuffered(isActiveWindow() && UseDoubleBuffer);
    if (isActiveWindow())
        PaintBox1Paint();
}

void THauptfenster::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedGeoFile(event->mimeData()).isEmpty())
        AcceptAsCopy(*event);
}

bool THauptfenster::OverDrawingArea(QPoint windowPos) const
{
    return m_paintBox->rect().contains(m_paintBox->mapFrom(this, windowPos));
}

void THauptfenster::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DroppedGeoFile(event->mimeData()).isEmpty() && OverDrawingArea(event->position().toPoint()))
        AcceptAsCopy(*event);
    else
        event->ignore();
}

void THauptfenster::dropEvent(QDropEvent* event)
{
    // The drop checks the data and the place again: what the drag refused stays refused.
    const QString name = DroppedGeoFile(event->mimeData());
    if (name.isEmpty() || !OverDrawingArea(event->position().toPoint())) {
        event->ignore();
        return;
    }
    if (!AcceptAsCopy(*event))
        return;
    LoadOLEDroppedFile(name);
}

} // namespace planora
