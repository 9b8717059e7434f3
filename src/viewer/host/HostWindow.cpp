/*
 * Loads a page in a web view and lays control widgets over the boxes that a script finds in it. A
 * starting page drops the old controls; once it has loaded, a scan is sent whose answer comes
 * later and creates, places and raises the new ones. Scrolling only places them again, while a
 * resize or a changed content size scans anew. m_generation ties a scan to its page, and
 * m_controls and m_boxes belong together by index. The window can also show one control on a plain
 * sheet, without boxes.
 */
#include "viewer/host/HostWindow.h"

#include "platform/PlatformTexts.h"
#include "viewer/host/HostTexts.h"
#include "viewer/host/HostWebEngine.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>

namespace planora {

THostWindow::THostWindow(const QString& libraryPath, THostFetchLimits limits, QWidget* parent)
    : QMainWindow(parent), m_libraryPath(libraryPath), m_fetcher(nullptr, limits)
{
    // The profile comes first, because the page, the interceptor and the scheme handler are all
    // built on it.
    SetUpProfile();
    m_page = new THostWebPage(m_profile, nullptr);
    // Hooked up before any page can be opened, so that the first load too passes through
    // PageStarting.
    m_page->PageStarting = [this](const QUrl& viewUrl) { PageStarting(viewUrl); };
    m_profile->setUrlRequestInterceptor(new THostRequestInterceptor(*m_page, m_profile));
    m_view = new QWebEngineView;
    m_view->setPage(m_page);
    m_view->installEventFilter(this);
    m_sheet = new QWidget;
    auto* sheetLayout = new QVBoxLayout(m_sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    auto* stack = new QStackedWidget;
    stack->addWidget(m_view);
    stack->addWidget(m_sheet);
    setCentralWidget(stack);

    m_properties = menuBar()->addAction(HostText(HX_Properties), this, [this] { ShowProperties(); });
    m_about = menuBar()->addAction(HostText(HX_About), this, [this] { ShowAbout(); });
    statusBar();
    UpdateActions();

    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // A refused link ends its load too; the page stays and its status text with it.
        if (!ok && !m_page->TakeRefused())
            ShowStatus(HostText(HX_PageFailed, PageUrl().toDisplayString()));
        Scan(ok);
    });
    connect(m_page, &QWebEnginePage::scrollPositionChanged, this, [this] { PlaceControls(); });
    // New content size means a new layout: the boxes are read again, but no controls are created.
    connect(m_page, &QWebEnginePage::contentsSizeChanged, this, [this] { Scan(false); });
    // Asked after Chromium's navigation call has returned: no modal loop inside it.
    connect(m_page, &THostWebPage::LinkLeaves, this, [this](const QUrl& url) { PageLinkLeaves(url); },
            Qt::QueuedConnection);
    connect(m_page, &THostWebPage::LinkRefused, this,
            [this](const QUrl& url) { ShowStatus(HostText(HX_LinkRefused, url.toDisplayString())); });
    connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString& title) { setWindowTitle(title); });
}

THostWindow::~THostWindow()
{
    // Deleting the page can still deliver the answer of a pending script. The window's QPointer is
    // not yet cleared then, so the raised generation is what makes Scan's callback drop it.
    ++m_generation;
    // The controls' widgets are children of m_view or m_sheet, so the controls go before the view
    // is deleted.
    ClearControls();
    // The page goes before its profile.
    delete m_view;
    delete m_page;
    // Takes the scheme handler with it, which holds a reference to m_fetcher; as a member, the
    // fetcher outlives this body.
    delete m_profile;
}

void THostWindow::SetUpProfile()
{
    m_profile = new QWebEngineProfile;   // no storage name: off the record
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* s = m_profile->settings();
    // This stops the scripts of the page's own world only. Scan runs its script in the application
    // world, which still works.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });
    auto* handler = new THostSchemeHandler(m_fetcher, m_profile);
    m_profile->installUrlSchemeHandler(HostHttpScheme, handler);
    m_profile->installUrlSchemeHandler(HostHttpsScheme, handler);
}

bool THostWindow::OpenPage(const QUrl& url)
{
    // Anything but a web or file URL is turned down before the stack or the page is touched, so
    // the view stays as it was.
    if (!IsWebUrl(url) && !url.isLocalFile()) {
        ShowStatus(HostText(HX_SchemeRefused, url.toDisplayString()));
        return false;
    }
    static_cast<QStackedWidget*>(centralWidget())->setCurrentWidget(m_view);
    m_page->OpenPage(ToHostUrl(url));
    // True means that the load was started. A load that fails later is reported through
    // loadFinished.
    return true;
}

// Puts a single control into the sheet's layout, which sizes it. m_boxes stays empty, so
// PlaceControls, bounded by both lists, never moves this control. The result is that of setting
// DataFile; when that fails the control still stays on the sheet.
bool THostWindow::OpenDataFile(const QString& file)
{
    // An answer still under way for the page left behind must not create controls here.
    ++m_generation;
    ClearControls();
    static_cast<QStackedWidget*>(centralWidget())->setCurrentWidget(m_sheet);
    if (!EnsureLibrary())
        return false;
    auto control = std::make_unique<THostControl>(m_library, Services(false));
    if (!control->Create(m_sheet))
        return false;
    setWindowTitle(QFileInfo(file).fileName());
    m_sheet->layout()->addWidget(control->Widget());
    control->Widget()->show();
    const bool put = control->PutText("DataFile", file);
    m_controls.push_back(std::move(control));
    UpdateActions();
    return put;
}

QUrl THostWindow::PageUrl() const
{
    // ShownPage keeps the last page while the sheet is up, so the stack's current widget decides
    // whether there is a page at all.
    const QUrl shown = m_page->ShownPage();
    return static_cast<QStackedWidget*>(centralWidget())->currentWidget() == m_view ? ToWebUrl(shown) : QUrl();
}

QString THostWindow::StatusText() const { return statusBar()->currentMessage(); }

// Runs before each new page loads. Raising the generation first makes answers for the old page
// void, and clearing m_widthFitted lets the new page size the window once.
void THostWindow::PageStarting(const QUrl& viewUrl)
{
    ++m_generation;
    m_widthFitted = false;
    ClearControls();
    statusBar()->clearMessage();   // what the status said belonged to the page before
    // A file page gives the fetcher an empty URL, so the web page shown before it does not stay
    // set there.
    m_fetcher.SetPage(IsHostScheme(viewUrl) ? ToWebUrl(viewUrl) : QUrl());
}

// Asks the page for its viewer objects and returns at once; TakeScan gets the answer later. With
// create false the answer only refreshes the boxes of controls that exist.
void THostWindow::Scan(bool create)
{
    QPointer<THostWindow> self(this);
    const int generation = m_generation;
    m_page->runJavaScript(HostScanScript(), QWebEngineScript::ApplicationWorld,
                          [self, generation, create](const QVariant& answer) {
                              // By now the window may be gone or another page may have started;
                              // either way the answer is dropped.
                              if (self && self->m_generation == generation)
                                  self->TakeScan(ParseHostScan(answer.toString()), create);
                          });
}

// Creates one control for each object found, or refreshes the boxes of those that exist.
// Refreshing goes by position, so it relies on a later scan listing the objects in the same order.
void THostWindow::TakeScan(const THostScan& scan, bool create)
{
    m_viewport = scan.viewport;
    // Requiring an empty m_controls keeps a second finished load from laying a second set over the
    // first.
    if (create && m_controls.empty() && !scan.objects.isEmpty() && EnsureLibrary()) {
        for (const THostObject& object : scan.objects) {
            auto control = std::make_unique<THostControl>(m_library, Services(true));
            // Stopping at the first failure keeps the indices matched: if the third of four
            // objects fails, controls 0 and 1 stay with boxes 0 and 1. Skipping it would pair the
            // fourth control with the third box in later scans.
            if (!control->Create(m_view))
                break;
            control->LoadBag(object.params);
            m_controls.push_back(std::move(control));
            m_boxes.append(object.box);
        }
        UpdateActions();
    } else {
        for (qsizetype i = 0; i < scan.objects.size() && i < m_boxes.size(); ++i)
            m_boxes[i] = scan.objects[i].box;
    }
    FitWidthToPage();
    PlaceControls();
    RaiseControls();
    // Emitted after placing and raising, and also when the scan found no objects or the library
    // did not load.
    if (create)
        Q_EMIT ControlsPlaced();
}

void THostWindow::FitWidthToPage()
{
    // Once per page, when the page has laid out its controls (its size comes after the load).
    if (m_widthFitted || m_controls.empty() || m_page->contentsSize().width() <= 0)
        return;
    // Set even if nothing has to change, so that a later scan does not undo a width the user has
    // chosen.
    m_widthFitted = true;
    const double zoom = m_page->zoomFactor();
    // Page units become window pixels through the zoom: content 1000 wide in a viewport of 800 at
    // zoom 1.5 lacks 300 pixels.
    const int missing = int(std::ceil((m_page->contentsSize().width() - m_viewport.width()) * zoom));
    if (missing <= 0 || isMaximized() || isFullScreen())
        return;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    // The widest client area whose frame still fits the screen: 1920 available with a frame adding
    // 2 leaves 1918.
    const int room = shown ? shown->availableGeometry().width() - (frameGeometry().width() - width()) : width() + missing;
    // The outer max keeps a window that is already wider than the room from being narrowed here.
    resize(std::max(width(), std::min(width() + missing, room)), height());
    KeepFrameOnScreen();
}

// A frame at (100, 700) of 800 x 600 with margins 10 x 40 on an available area of 1920 x 1080 at
// the origin moves to (100, 480), with a client of 790 x 560.
THostFramePlace KeptOnAvailable(const QRect& frame, const QSize& margins, const QRect& available)
{
    // Bounding the size first keeps each upper limit below from falling under its lower one, which
    // std::clamp requires.
    const QSize size = frame.size().boundedTo(available.size());
    const int x = std::clamp(frame.x(), available.left(), available.left() + available.width() - size.width());
    const int y = std::clamp(frame.y(), available.top(), available.top() + available.height() - size.height());
    return {QPoint(x, y), size - margins};
}

void THostWindow::KeepFrameOnScreen()
{
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect frame = frameGeometry();
    if (!shown || isMaximized() || isFullScreen())
        return;
    const THostFramePlace place = KeptOnAvailable(frame, frame.size() - size(), shown->availableGeometry());
    // Size and place are set only when they differ, so a window that already fits causes no
    // further resize or move.
    if (place.clientSize != size())
        resize(place.clientSize);
    if (place.frameTopLeft != frame.topLeft())
        move(place.frameTopLeft);
}

void THostWindow::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    // The window manager chose the place, which may leave the window's foot below the screen.
    if (!m_framePlaced && isVisible() && frameGeometry().size() != size()) {
        // Set before the call, because KeepFrameOnScreen may move the window and so bring the next
        // move event.
        m_framePlaced = true;
        KeepFrameOnScreen();
    }
}

// Works from the boxes and viewport of the last scan together with the current scroll position and
// zoom, so scrolling needs no script.
void THostWindow::PlaceControls()
{
    const QPointF scroll = m_page->scrollPosition();
    const double zoom = m_page->zoomFactor();
    for (std::size_t i = 0; i < m_controls.size() && qsizetype(i) < m_boxes.size(); ++i) {
        QWidget* w = m_controls[i]->Widget();
        if (!w)
            continue;
        const THostPlacement p = PlaceHostControl(m_boxes[qsizetype(i)], scroll, zoom, m_viewport);
        w->setGeometry(p.geometry);
        w->setMask(p.mask);
        w->setVisible(p.visible);
    }
}

void THostWindow::RaiseControls()
{
    if (static_cast<QStackedWidget*>(centralWidget())->currentWidget() != m_view)
        return;
    for (const auto& c : m_controls)
        if (QWidget* w = c->Widget())
            w->raise();
}

void THostWindow::ClearControls()
{
    m_controls.clear();
    m_boxes.clear();
    UpdateActions();
}

void THostWindow::NavigateFromControl(const QUrl& url)
{
    // Three outcomes: a link that may load in place replaces the page, another web link goes to
    // the browser, and the rest, such as a file link that leaves the page, is refused.
    if (LinkLoadsInPlace(PageUrl(), url))
        OpenPage(url);
    else if (IsWebUrl(url))
        OpenInBrowser(url);   // the control has asked
    else
        ShowStatus(HostText(HX_LinkRefused, url.toDisplayString()));
}

void THostWindow::PageLinkLeaves(const QUrl& url)
{
    // A URL that is not a web one is refused without a question; answering No gives the same
    // status text.
    if (IsWebUrl(url) && AskToLeave(url))
        OpenInBrowser(url);
    else
        ShowStatus(HostText(HX_LinkRefused, url.toDisplayString()));
}

bool THostWindow::AskToLeave(const QUrl& url)
{
    QMessageBox box(QMessageBox::Question, windowTitle(), HostText(HX_LinkAsk, url.toDisplayString()),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.button(QMessageBox::Yes)->setText(PlatformText(PT_BUTTON_YES));
    box.button(QMessageBox::No)->setText(PlatformText(PT_BUTTON_NO));
    // Enter, like closing the box, then keeps the user on the page.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void THostWindow::OpenInBrowser(const QUrl& url)
{
    const bool opened = QDesktopServices::openUrl(url);
    ShowStatus(HostText(opened ? HX_LinkOpened : HX_LinkNotOpened, url.toDisplayString()));
}

void THostWindow::ShowStatus(const QString& text) { statusBar()->showMessage(text); }

void THostWindow::UpdateActions()
{
    // Both actions are made in the constructor; until then there is nothing to enable.
    if (!m_properties)
        return;
    m_properties->setEnabled(!m_controls.empty());
    m_about->setEnabled(!m_controls.empty());
}

// The callbacks hold this window, which destroys its controls before it goes. They look up the
// page's URL at each call instead of keeping a copy.
THostSiteServices THostWindow::Services(bool withPage)
{
    THostSiteServices s;
    if (!withPage)
        return s;
    s.pageUrl = [this] { return PageUrl(); };
    s.navigate = [this](const QUrl& url) { NavigateFromControl(url); };
    // Only a control on a web page gets the fetcher; one on a file page has the URL and navigation
    // alone.
    if (IsWebUrl(PageUrl()))
        s.fetcher = &m_fetcher;
    return s;
}

bool THostWindow::EnsureLibrary()
{
    QString error;
    if (m_library.Load(m_libraryPath, error))
        return true;
    ShowStatus(HostText(HX_NoLibrary, error));
    return false;
}

QDialog* THostWindow::ShowProperties()
{
    if (m_controls.empty() || !m_library.PageFactory())
        return nullptr;
    auto* dialog = new QDialog(this);
    // The caller's pointer is valid only until the dialog closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(HostText(HX_Properties));
    PXPropPage* page = nullptr;
    void* widget = nullptr;
    if (!PX_SUCCEEDED(m_library.CreatePropertyPage(m_library.PageFactory(), m_controls.front()->Handle(), dialog,
                                                   &page, &widget))) {
        // The dialog was never opened, so no close will delete it.
        delete dialog;
        return nullptr;
    }
    auto* layout = new QVBoxLayout(dialog);
    if (widget)
        layout->addWidget(static_cast<QWidget*>(widget));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(PlatformText(PT_BUTTON_OK));
    buttons->button(QDialogButtonBox::Cancel)->setText(PlatformText(PT_BUTTON_CANCEL));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    TViewerLibrary* library = &m_library;
    // On OK the dialog emits accepted and then finished, so the text is written while the property
    // page still exists. Cancel leads to finished alone, and the page is destroyed unapplied.
    connect(dialog, &QDialog::accepted, dialog, [library, page] { library->ApplyPropertyPage(page); });
    connect(dialog, &QDialog::finished, dialog, [library, page] { library->DestroyPropertyPage(page); });
    // Returns at once with the dialog open, so the page and the library are used later, from the
    // two connections above.
    dialog->open();
    return dialog;
}

void THostWindow::ShowAbout()
{
    if (!m_controls.empty())
        m_controls.front()->InvokeByName("AboutBox");
}

void THostWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // A new width can reflow the page and changes the viewport, so the old boxes cannot just be
    // placed again.
    if (static_cast<QStackedWidget*>(centralWidget())->currentWidget() == m_view && !m_controls.empty())
        Scan(false);
}

bool THostWindow::eventFilter(QObject* watched, QEvent* e)
{
    // The web view may put a new render widget on top: the controls go above it again.
    if (watched == m_view && e->type() == QEvent::ChildAdded)
        QMetaObject::invokeMethod(this, [this] { RaiseControls(); }, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, e);
}

} // namespace planora
