#pragma once
// The web engine's side of the host: the page (links load in place or are handed on, no new windows),
// the request interceptor (only the page, style sheets, images and fonts, under the host's schemes
// or as files for a file page) and the handler of the two host schemes, which answers every
// request through the host's fetcher.
#include "viewer/host/HostUrls.h"

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

namespace planora {

class THostFetcher;

// The page as the web view sees it (host-scheme or file URL) and a hook before a new one loads.
class THostWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    THostWebPage(QWebEngineProfile* profile, QObject* parent);

    // A page the host itself opens; sets the page before Chromium asks for it.
    void OpenPage(const QUrl& viewUrl);
    [[nodiscard]] const QUrl& ShownPage() const noexcept { return m_shown; }
    // Whether a link was refused since the last call (its load ends as failed).
    bool TakeRefused();

    // Called with every page that is about to load (its view URL).
    std::function<void(const QUrl& viewUrl)> PageStarting;

Q_SIGNALS:
    // A clicked link that does not load in place (its web URL).
    void LinkLeaves(const QUrl& url);
    // Any other navigation the page starts away from its site (a redirect, a form).
    void LinkRefused(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    QUrl m_shown;
    bool m_refused = false;
};

class THostRequestInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    THostRequestInterceptor(const THostWebPage& page, QObject* parent);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    const THostWebPage& m_page;
};

class THostSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    THostSchemeHandler(THostFetcher& fetcher, QObject* parent);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    THostFetcher& m_fetcher;
};

} // namespace planora
