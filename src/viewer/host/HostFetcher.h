#pragma once
// The host's one way to the network: everything the page and the control need is fetched here on
// Qt Network, never by Chromium. Only the shown page's scheme, host and port are fetched (redirects
// too, at most five), each transfer is capped and timed out, and a page with everything it loads
// stays within its budget. Downloads for the control go into a temporary file in the viewer's
// cache folder; the control removes the file once it has read it.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace planora {

struct THostFetchLimits {
    qint64 page = 4ll << 20;         // the page itself
    qint64 resource = 8ll << 20;     // a style sheet, picture or font
    qint64 perPage = 32ll << 20;     // the page and everything it loads
    qint64 drawing = 64ll << 20;     // a drawing the control downloads
    int redirects = 5;
    int timeoutMs = 30000;           // a transfer that stalls this long fails
    int drawingDeadlineMs = 120000;  // a drawing's download not done by then fails, however it trickles
};

struct THostFetchResult {
    bool ok = false;
    QByteArray data;
    QByteArray mimeType;
    QUrl url;                        // the URL the data came from (after redirects)
};

// The folder the control's downloads go into: $XDG_CACHE_HOME/planora/planorax3.
[[nodiscard]] QString HostCacheFolder();

class THostFetcher : public QObject {
    Q_OBJECT
public:
    explicit THostFetcher(QObject* parent = nullptr, THostFetchLimits limits = {});
    ~THostFetcher() override;

    // The page whose origin may be fetched from (its web URL; an empty URL allows nothing); a new
    // page starts a new budget and cancels what the old one still fetched.
    void SetPage(const QUrl& webPage);
    [[nodiscard]] const QUrl& Page() const noexcept { return m_page; }
    [[nodiscard]] const THostFetchLimits& Limits() const noexcept { return m_limits; }

    using Done = std::function<void(const THostFetchResult&)>;
    // Fetches url (a web URL) into memory, at most limit bytes; done runs later, exactly once,
    // unless the fetch is cancelled. Returns the fetch's id (0: refused, done does not run).
    quint64 Fetch(const QUrl& url, qint64 limit, Done done);
    // Fetches url into a new file in HostCacheFolder(); done gets its path, or "" on failure (also
    // when the download is not done within its deadline).
    quint64 Download(const QUrl& url, std::function<void(const QString& path)> done);
    // Stops a fetch; its done never runs.
    void Cancel(quint64 id);
    [[nodiscard]] int Running() const { return int(m_fetches.size()); }

private:
    struct TFetch {
        QUrl url;
        qint64 limit = 0;
        int redirects = 0;
        bool pageBudget = true;          // counts to the page's budget (the control's drawings do not)
        QByteArray data;
        QPointer<QNetworkReply> reply;
        Done done;
    };

    bool MayFetch(const QUrl& url) const;
    quint64 Add(const QUrl& url, qint64 limit, bool pageBudget, Done done);
    void Start(quint64 id);
    void OnReadyRead(quint64 id);
    void OnFinished(quint64 id);
    void Finish(quint64 id, bool ok, const QByteArray& mime = {});
    void Abort(TFetch& f);

    THostFetchLimits m_limits;
    QNetworkAccessManager* m_net;
    QUrl m_page;
    qint64 m_pageBytes = 0;
    quint64 m_nextId = 1;
    QHash<quint64, TFetch> m_fetches;
};

} // namespace planora
