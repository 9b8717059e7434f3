#pragma once
// The road from the control's DataFile to a local file it can read: which names are fetched from
// the web, which are read in place and which are refused, the library's own downloader (used when
// the site offers none) and the bounded retries after a failed fetch. Everything fetched lands in
// a temporary file of the viewer's cache folder and is removed after reading.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;
class QTimer;

namespace planora {

// The largest drawing the control fetches or reads.
inline constexpr qint64 MaxDrawingBytes = qint64(64) * 1024 * 1024;
// The delays of the attempts after a failed fetch; then the control gives up until a new name.
inline constexpr std::array<int, 3> LoadRetryDelays{250, 1000, 4000};
inline constexpr int MaxDownloadRedirects = 5;
// A transfer that stalls this long fails; the clock starts again with every byte.
inline constexpr int DownloadTransferTimeout = 30000;
// A drawing's download that has not ended by then fails, however steadily it trickles; the
// retries after a failed fetch follow.
inline constexpr int DownloadDeadline = 120000;

// Where downloads go: $XDG_CACHE_HOME/planora/planorax3 (made when missing).
[[nodiscard]] QString ViewerCacheFolder();

enum class TDataSourceKind {
    None,      // empty name
    Web,       // http or https: downloaded
    Local,     // read in place and kept
    Refused,   // not loaded, no retry
};

struct TDataSource {
    TDataSourceKind kind = TDataSourceKind::None;
    QUrl url;           // Web
    QString localPath;  // Local
};

// Scheme, host and port (the default port of the scheme when none is given) agree.
[[nodiscard]] bool SameOrigin(const QUrl& a, const QUrl& b);

// Classifies a DataFile name for a control on the page pageUrl (empty outside a page). Schemes in
// any case; no scheme (or a drive letter) is a local path. On a web page only the page's origin
// is fetched and no local file is read; on a file page no web address is fetched.
[[nodiscard]] TDataSource ClassifyDataFile(const QString& name, const QString& pageUrl);

// The folder the first "Zeichnung speichern unter..." starts in: that of the drawing read in place
// (beside its page), else that of a page on this computer; empty (the dialog's own) otherwise.
[[nodiscard]] QString SaveFolderFor(const QString& name, const QString& pageUrl);

// The library's own download of one address into a temporary file of the cache folder, at most
// MaxDrawingBytes, redirects only within the origin of the address, at most MaxDownloadRedirects,
// ended after deadlineMs at the latest. done gets the file's path, or "" on failure (the partial
// file is removed). Destroying the object or Cancel ends the transfer without calling done.
class TViewerDownload : public QObject {
public:
    using Done = std::function<void(const QString& path)>;
    explicit TViewerDownload(QObject* parent = nullptr, int deadlineMs = DownloadDeadline);
    ~TViewerDownload() override;

    // False when the transfer could not start (done is not called then).
    bool Start(const QUrl& url, Done done);
    void Cancel();
    [[nodiscard]] bool Running() const { return m_reply != nullptr; }
    // For the transfers started from now on.
    void SetDeadline(int ms) { m_deadlineMs = ms; }

private:
    void ReadSome();
    void Finished();
    void Drop();

    QNetworkAccessManager* m_net = nullptr;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    QUrl m_origin;
    qint64 m_received = 0;
    int m_redirects = 0;
    bool m_failed = false;
    int m_deadlineMs = DownloadDeadline;
    QTimer* m_deadline = nullptr;
    Done m_done;
};

// Registers the viewer's German texts (idempotent).
void RegisterPlanoraXTexts();

// Text ids of the viewer control.
enum TPlanoraXText : int {
    PX_NoData = 25350,
    PX_NotLoaded = 25352,
    PX_UnknownFormat = 25354,
    PX_UnknownFormatEnd = 25355,
    PX_MapMenu = 25357,
    PX_BigLogo = 25358,
    PX_SmallLogo = 25359,
    PX_WillLoad = 25361,
    PX_WillLoadEnd = 25362,
    PX_NoDrawing = 25363,
    PX_SaveFailed = 25364,
};

// The error text of a reader result code, formatted with the name (empty for 0).
[[nodiscard]] QString LoadErrorText(int errCode, const QString& dataFileName);

} // namespace planora
