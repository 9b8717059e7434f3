/*
 * Lets the web view load only what the host allows and answers its host-scheme requests from the
 * fetcher. THostWebPage decides on each navigation and remembers the shown page, the interceptor
 * judges every request against that page, and the scheme handler turns the URL back into its web
 * form and fetches it. The fetcher checks against a page of its own, so its SetPage must have run
 * for the new page before the first job arrives, or that job is denied.
 */
#include "viewer/host/HostWebEngine.h"

#include "viewer/host/HostFetcher.h"

#include <QBuffer>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <utility>

namespace planora {

namespace {

THostResource ResourceOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame: return THostResource::Page;
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet: return THostResource::StyleSheet;
    case QWebEngineUrlRequestInfo::ResourceTypeImage: return THostResource::Image;
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource: return THostResource::Font;
    // Scripts, sub-frames and script requests, among others, end up here, and AllowHostRequest
    // refuses them.
    default: return THostResource::Other;
    }
}

QByteArray MimeTypeOf(const THostFetchResult& r)
{
    // Parameters are cut off: "text/html; charset=utf-8" gives "text/html". Without a header the
    // type is worked out from file name and content.
    QByteArray mime = r.mimeType.split(';').value(0).trimmed();
    if (mime.isEmpty())
        mime = QMimeDatabase().mimeTypeForFileNameAndData(r.url.path(), r.data).name().toLatin1();
    return mime;
}

} // namespace

THostWebPage::THostWebPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

void THostWebPage::OpenPage(const QUrl& viewUrl)
{
    // This must be set before load(), which asks acceptNavigationRequest; there only a URL equal
    // to m_shown passes without a click.
    m_shown = viewUrl;
    m_refused = false;
    if (PageStarting)
        PageStarting(viewUrl);
    load(viewUrl);
}

bool THostWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Frames are refused silently: no signal, and m_refused stays as it was.
    if (!isMainFrame)
        return false;
    if (url == m_shown && type != NavigationTypeLinkClicked)
        return true;   // the host's own load, a reload
    // Past this test come only clicked links that load in place. A refused click is reported with
    // LinkLeaves; any other move to a new URL, such as one by a form or through the history, with
    // LinkRefused.
    if (type != NavigationTypeLinkClicked || !LinkLoadsInPlace(ToWebUrl(m_shown), ToWebUrl(url))) {
        m_refused = true;
        if (type == NavigationTypeLinkClicked)
            Q_EMIT LinkLeaves(ToWebUrl(url));
        else
            Q_EMIT LinkRefused(ToWebUrl(url));
        return false;
    }
    m_shown = url;
    m_refused = false;
    if (PageStarting)
        PageStarting(url);
    return true;
}

// Reading the mark clears it, so each refusal is seen once.
bool THostWebPage::TakeRefused() { return std::exchange(m_refused, false); }

// Without a page to return, a link that asks for a new window opens nothing.
QWebEnginePage* THostWebPage::createWindow(WebWindowType) { return nullptr; }

THostRequestInterceptor::THostRequestInterceptor(const THostWebPage& page, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), m_page(page)
{
}

void THostRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const THostResource kind = ResourceOf(info.resourceType());
    const bool allowed = info.requestMethod() == "GET" && AllowHostRequest(kind, info.requestUrl(), m_page.ShownPage());
    info.block(!allowed);
}

THostSchemeHandler::THostSchemeHandler(THostFetcher& fetcher, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), m_fetcher(fetcher)
{
}

void THostSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QUrl url = ToWebUrl(job->requestUrl());
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Fragments are left out on both sides, so a page opened as /a.html#top still gets the page's
    // limit rather than that of a resource.
    const bool isPage = url.adjusted(QUrl::RemoveFragment) == m_fetcher.Page().adjusted(QUrl::RemoveFragment);
    const qint64 limit = isPage ? m_fetcher.Limits().page : m_fetcher.Limits().resource;
    // The web engine may destroy the job while the fetch runs; the guard is then null and the
    // result is dropped.
    QPointer<QWebEngineUrlRequestJob> guard(job);
    const quint64 id = m_fetcher.Fetch(url, limit, [guard](const THostFetchResult& r) {
        if (!guard)
            return;
        if (!r.ok) {
            guard->fail(QWebEngineUrlRequestJob::RequestFailed);
            return;
        }
        // The reply is read after this callback has returned, so the buffer belongs to the job and
        // goes with it.
        auto* body = new QBuffer(guard);
        body->setData(r.data);
        guard->reply(MimeTypeOf(r), body);
    });
    // A refused fetch never runs its callback, so the job has to be failed here or it would stay
    // unanswered.
    if (id == 0) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // A request Chromium gives up ends its fetch.
    connect(job, &QObject::destroyed, &m_fetcher, [fetcher = &m_fetcher, id] { fetcher->Cancel(id); });
}

} // namespace planora
