/*
 * Runs GET requests for the origin of one page and hands each result to a callback. Add records a
 * request in m_fetches under a new id and Start sends it; the reply's signals carry only that id
 * and look the entry up again, so a signal for an ended fetch finds nothing. A redirect goes back
 * through Start under the same id, and Finish takes the entry out before it runs the callback.
 * SetPage has to come first, since requests are checked against m_page.
 */
#include "viewer/host/HostFetcher.h"

#include "viewer/host/HostUrls.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace planora {

QString HostCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/planora/planorax3");
}

THostFetcher::THostFetcher(QObject* parent, THostFetchLimits limits)
    : QObject(parent), m_limits(limits), m_net(new QNetworkAccessManager(this))
{
    // Redirects are followed here, one by one, so that each target is checked first.
    m_net->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

THostFetcher::~THostFetcher()
{
    // m_net is a child object and outlives the members, so its replies must be disconnected while
    // m_fetches still exists.
    for (TFetch& f : m_fetches)
        Abort(f);
}

// The callbacks of the dropped fetches are destroyed without being called, unlike in Finish.
// m_nextId goes on counting.
void THostFetcher::SetPage(const QUrl& webPage)
{
    for (TFetch& f : m_fetches)
        Abort(f);
    m_fetches.clear();
    m_page = webPage;
    m_pageBytes = 0;
}

bool THostFetcher::MayFetch(const QUrl& url) const { return IsWebUrl(url) && SameOrigin(m_page, url); }

quint64 THostFetcher::Fetch(const QUrl& url, qint64 limit, Done done) { return Add(url, limit, true, std::move(done)); }

quint64 THostFetcher::Add(const QUrl& url, qint64 limit, bool pageBudget, Done done)
{
    // An empty callback is refused here because Finish calls it without a check. 0 can mean
    // "refused" because m_nextId starts at 1.
    if (!MayFetch(url) || !done)
        return 0;
    const quint64 id = m_nextId++;
    TFetch& f = m_fetches[id];
    f.url = url;
    f.limit = limit;
    f.pageBudget = pageBudget;
    f.done = std::move(done);
    // The entry must be filled in by now, as Start reads its URL through the id.
    Start(id);
    return id;
}

quint64 THostFetcher::Download(const QUrl& url, std::function<void(const QString& path)> done)
{
    const quint64 id = Add(url, m_limits.drawing, false, [done = std::move(done)](const THostFetchResult& r) {
        QString path;
        if (r.ok && QDir().mkpath(HostCacheFolder())) {
            QTemporaryFile file(HostCacheFolder() + QStringLiteral("/download-XXXXXX"));
            // The file object is destroyed before done gets the path, and would otherwise take the
            // file with it.
            file.setAutoRemove(false);
            if (file.open()) {
                // After a short write or a failed flush the file is removed and path stays empty,
                // so done never gets a partial drawing.
                const bool written = file.write(r.data) == r.data.size() && file.flush();
                file.close();
                if (written)
                    path = file.fileName();
                else
                    file.remove();
            }
        }
        done(path);
    });
    // Ids are never used again: the deadline of a fetch that has ended finds nothing.
    if (id != 0)
        QTimer::singleShot(m_limits.drawingDeadlineMs, this, [this, id] { Finish(id, false); });
    return id;
}

void THostFetcher::Cancel(quint64 id)
{
    // An id that has already ended, or 0, is not in the table and is ignored.
    auto it = m_fetches.find(id);
    if (it == m_fetches.end())
        return;
    Abort(*it);
    m_fetches.erase(it);
}

void THostFetcher::Abort(TFetch& f)
{
    if (!f.reply)
        return;
    // The signals go first: abort() emits finished at once, which would lead back into OnFinished.
    // The reply is deleted later because this can run inside one of its own signals.
    f.reply->disconnect(this);
    f.reply->abort();
    f.reply->deleteLater();
    f.reply = nullptr;
}

void THostFetcher::Start(quint64 id)
{
    TFetch& f = m_fetches[id];
    QNetworkRequest request(f.url);
    request.setTransferTimeout(m_limits.timeoutMs);
    // Stored cookies are not sent and received ones are not saved.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = m_net->get(request);
    f.reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, id] {
        auto it = m_fetches.find(id);
        if (it == m_fetches.end() || !it->reply)
            return;
        // A declared length over the limit ends the fetch before its body is read. A length equal
        // to the limit passes, and without the header OnReadyRead does the counting.
        const QVariant length = it->reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > it->limit)
            Finish(id, false);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, id] { OnReadyRead(id); });
    connect(reply, &QNetworkReply::finished, this, [this, id] { OnFinished(id); });
}

void THostFetcher::OnReadyRead(quint64 id)
{
    auto it = m_fetches.find(id);
    if (it == m_fetches.end() || !it->reply)
        return;
    if (!it->reply->isOpen())
        return;
    const QByteArray chunk = it->reply->readAll();
    it->data += chunk;
    // The sum covers all budgeted fetches since SetPage, including failed ones and the bodies of
    // redirects, and never goes down. With the defaults, four resources of 8 MiB reach exactly 32
    // MiB and pass; one more byte fails the fetch that read it.
    if (it->pageBudget)
        m_pageBytes += chunk.size();
    if (it->data.size() > it->limit || (it->pageBudget && m_pageBytes > m_limits.perPage))
        Finish(id, false);
}

void THostFetcher::OnFinished(quint64 id)
{
    auto it = m_fetches.find(id);
    if (it == m_fetches.end() || !it->reply)
        return;
    QNetworkReply* reply = it->reply;
    // This takes in the last bytes and may end the fetch over a limit, which erases the entry.
    // Hence the second lookup; the reply itself is still alive, since Abort only schedules its
    // deletion.
    OnReadyRead(id);
    it = m_fetches.find(id);
    if (it == m_fetches.end())
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray location = reply->rawHeader("Location");
    // A 3xx answer without a Location header falls through and fails the 2xx test below.
    if (status >= 300 && status < 400 && !location.isEmpty()) {
        // Location may be relative: "../b.css" received for /a/c/x.css gives /a/b.css.
        const QUrl next = it->url.resolved(QUrl::fromEncoded(location));
        reply->deleteLater();
        it->reply = nullptr;
        // The count is raised before the test: with a limit of 5 the fifth redirect is followed
        // and the sixth fails.
        if (++it->redirects > m_limits.redirects || !MayFetch(next)) {
            Finish(id, false);
            return;
        }
        it->url = next;
        it->data.clear();
        Start(id);
        return;
    }
    // Without an HTTP answer the status attribute is missing and reads as 0, which fails too.
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    Finish(id, ok, reply->header(QNetworkRequest::ContentTypeHeader).toByteArray());
}

// Ends a fetch and runs its callback. The callback is moved out and the entry erased first, so the
// callback may itself call Fetch, Cancel or SetPage, and a second Finish for the id does nothing.
// On failure the result carries no data.
void THostFetcher::Finish(quint64 id, bool ok, const QByteArray& mime)
{
    auto it = m_fetches.find(id);
    if (it == m_fetches.end())
        return;
    Abort(*it);
    THostFetchResult r;
    r.ok = ok;
    r.url = it->url;
    r.mimeType = mime;
    if (ok)
        r.data = std::move(it->data);
    Done done = std::move(it->done);
    m_fetches.erase(it);
    done(r);
}

} // namespace planora
