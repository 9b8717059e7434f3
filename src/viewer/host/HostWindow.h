#pragma once
// The host's window: a web view that shows a page as a browser does (page scripts, plugins and
// downloads off, an off-the-record profile, nothing from Chromium to the network) with a viewer
// control laid over each of the page's viewer object elements, or one control without a page. The
// menu bar offers the control's property page and about box; the status bar tells what became of a
// link. The window's title is the page's. A link that leaves the page's site goes to the desktop's
// browser: a link of the page after a question, one of a control as it comes (the control asked).
#include "viewer/host/HostControls.h"
#include "viewer/host/HostFetcher.h"
#include "viewer/host/HostScan.h"

#include <QMainWindow>
#include <memory>
#include <vector>

class QAction;
class QDialog;
class QWebEngineProfile;
class QWebEngineView;

namespace planora {

class THostWebPage;

// A framed window kept on the screen's available area: the frame (margins the frame adds to the
// client size) moved in so far that it lies within available, and the client made smaller when
// the frame is larger than available.
struct THostFramePlace {
    QPoint frameTopLeft;
    QSize clientSize;
};
[[nodiscard]] THostFramePlace KeptOnAvailable(const QRect& frame, const QSize& margins, const QRect& available);

class THostWindow : public QMainWindow {
    Q_OBJECT
public:
    // libraryPath: the viewer library to load (ViewerLibraryFor).
    THostWindow(const QString& libraryPath, THostFetchLimits limits = {}, QWidget* parent = nullptr);
    ~THostWindow() override;

    // Shows an http, https or file page; false (and the reason in the status bar) for another URL.
    bool OpenPage(const QUrl& url);
    // Shows one control without a page, its DataFile set to file.
    bool OpenDataFile(const QString& file);

    // The real URL of the shown page (http, https or file; empty without a page).
    [[nodiscard]] QUrl PageUrl() const;
    [[nodiscard]] QWebEngineView* View() const noexcept { return m_view; }
    [[nodiscard]] const std::vector<std::unique_ptr<THostControl>>& Controls() const noexcept { return m_controls; }
    [[nodiscard]] THostFetcher& Fetcher() noexcept { return m_fetcher; }
    [[nodiscard]] QAction* PropertiesAction() const noexcept { return m_properties; }
    [[nodiscard]] QAction* AboutAction() const noexcept { return m_about; }
    [[nodiscard]] QString StatusText() const;

    // Opens the first control's property page in a dialog (OK writes it to the control).
    QDialog* ShowProperties();
    void ShowAbout();

Q_SIGNALS:
    // The controls of a shown page exist (after each load and scan).
    void ControlsPlaced();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void SetUpProfile();
    void PageStarting(const QUrl& viewUrl);
    void Scan(bool create);
    void TakeScan(const THostScan& scan, bool create);
    void PlaceControls();
    // The window widened, within the screen, so far that the page needs no horizontal scroll bar.
    void FitWidthToPage();
    // Once the window manager has framed the window, and after it widened: the frame on the screen.
    void KeepFrameOnScreen();
    void RaiseControls();
    void ClearControls();
    void NavigateFromControl(const QUrl& url);
    void PageLinkLeaves(const QUrl& url);
    bool AskToLeave(const QUrl& url);
    void OpenInBrowser(const QUrl& url);
    void ShowStatus(const QString& text);
    void UpdateActions();
    [[nodiscard]] THostSiteServices Services(bool withPage);
    bool EnsureLibrary();

    QString m_libraryPath;
    THostFetcher m_fetcher;
    TViewerLibrary m_library;
    QWebEngineProfile* m_profile = nullptr;
    THostWebPage* m_page = nullptr;
    QWebEngineView* m_view = nullptr;
    QWidget* m_sheet = nullptr;   // the control's parent without a page
    QAction* m_properties = nullptr;
    QAction* m_about = nullptr;
    std::vector<std::unique_ptr<THostControl>> m_controls;
    QList<QRectF> m_boxes;
    QSizeF m_viewport;
    int m_generation = 0;
    bool m_widthFitted = false;   // the window was sized to the page shown
    bool m_framePlaced = false;   // the first frame was kept on the screen
};

} // namespace planora
