#include "viewer/PlanoraXLoad.h"

#include "files/FileIO.h"
#include "mainwin/shared/CommonTexts.h"
#include "platform/NumberText.h"
#include "platform/DebugLog.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "support/URLRoutines.h"
#include "viewer/PlanoraX.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

namespace planora {

namespace {

// The address of the product's web site, as the editor's update hint names it.
constexpr int ST_LOOK_FOR_UPDATE = 64991;

constexpr ResourceText kTexts[] = {
    {PX_NoData, u"Keine Daten gefunden!"},
    {PX_NotLoaded, u"Die Datei \"%s\"\r\nkonnte nicht geladen werden."},
    {PX_UnknownFormat, u"Die Datei \"%s\"\r\nhat ein unbekanntes Format.\r\n\nMöglicherweise wurde sie mit einer neueren "
                       u"Version von\r\nTARVIK Planora erzeugt. Schauen Sie doch einfach mal unter\r\n"},
    {PX_UnknownFormatEnd, u" nach, ob es dort nicht ein Update für\r\ndie derzeit auf Ihrem Rechner installierte Version gibt!"},
    {PX_MapMenu, u"Objekt abbilden mit..."},
    {PX_BigLogo, u"Großes Logo anzeigen"},
    {PX_SmallLogo, u"Logo verkleinern"},
    {PX_WillLoad, u"(wird zur Laufzeit eine Zeichnung aus der Datei"},
    {PX_WillLoadEnd, u" laden.)"},
    {PX_NoDrawing, u"(Noch keine Zeichnung gewählt!)"},
    {PX_SaveFailed, u"Die Datei \"%s\"\r\nkonnte nicht gespeichert werden."},
};

int PortOf(const QUrl& u)
{
    const QString s = u.scheme().toLower();
    return u.port(s == u"https" ? 443 : s == u"http" ? 80 : -1);
}

bool IsWebScheme(const QString& scheme)
{
    const QString s = scheme.toLower();
    return s == u"http" || s == u"https";
}

QString WebSiteAddress()
{
    static const QRegularExpression address(QStringLiteral("https?://[^\\s)]+"));
    const QRegularExpressionMatch m = address.match(ResStr(ST_LOOK_FOR_UPDATE));
    return m.hasMatch() ? m.captured(0) : QString();
}

} // namespace

void RegisterPlanoraXTexts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ResourceStrings::RegisterDefaults(kTexts);
    RegisterCommonTexts();
}

QString ViewerCacheFolder()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/planora/planorax3");
    QDir().mkpath(dir);
    return dir;
}

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && PortOf(a) == PortOf(b);
}

TDataSource ClassifyDataFile(const QString& name, const QString& pageUrl)
{
    TDataSource r;
    if (name.isEmpty())
        return r;
    const QUrl page(pageUrl);
    const bool onWebPage = !pageUrl.isEmpty() && IsWebScheme(page.scheme());
    const bool onFilePage = !pageUrl.isEmpty() && page.scheme().compare(u"file", Qt::CaseInsensitive) == 0;
    const QUrl url(name);
    const QString scheme = url.scheme().toLower();
    // One letter before the colon is a drive, not a scheme.
    if (scheme.isEmpty() || scheme.size() == 1) {
        r.kind = onWebPage ? TDataSourceKind::Refused : TDataSourceKind::Local;
        r.localPath = name;
        return r;
    }
    if (scheme == u"file") {
        r.kind = onWebPage || !url.isValid() ? TDataSourceKind::Refused : TDataSourceKind::Local;
        r.localPath = url.toLocalFile();
        return r;
    }
    if (IsWebScheme(scheme) && url.isValid() && !url.host().isEmpty() && !onFilePage &&
        (!onWebPage || SameOrigin(url, page))) {
        r.kind = TDataSourceKind::Web;
        r.url = url;
        return r;
    }
    r.kind = TDataSourceKind::Refused;
    return r;
}

QString SaveFolderFor(const QString& name, const QString& pageUrl)
{
    const TDataSource source = ClassifyDataFile(name, pageUrl);
    QString local = source.kind == TDataSourceKind::Local ? source.localPath : QString();
    if (local.isEmpty() && QUrl(pageUrl).isLocalFile())
        local = QUrl(pageUrl).toLocalFile();
    if (local.isEmpty())
        return {};
    const QFileInfo file(local);
    return file.absoluteDir().exists() ? file.absolutePath() : QString();
}

QString LoadErrorText(int errCode, const QString& dataFileName)
{
    const auto withName = [&](int id) { return Format(ResStr(id), {dataFileName}); };
    switch (errCode) {
    case 0: return {};
    case 1: return CommonText(CT_LoadNoResize);
    case 2: return withName(PX_NotLoaded);
    case 4: return withName(PX_UnknownFormat) + WebSiteAddress() + ResStr(PX_UnknownFormatEnd);
    case 8: return withName(CT_LoadNotFound);
    default: return withName(CT_LoadBadHeader);
    }
}

// --- the library's own download ---------------------------------------------------------------

TViewerDownload::TViewerDownload(QObject* parent, int deadlineMs)
    : QObject(parent), m_net(new QNetworkAccessManager(this)), m_deadlineMs(deadlineMs), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        m_failed = true;
        m_reply->abort();   // Finished reports the failure
    });
}

TViewerDownload::~TViewerDownload() { Cancel(); }

bool TViewerDownload::Start(const QUrl& url, Done done)
{
    Cancel();
    if (!IsWebScheme(url.scheme()) || url.host().isEmpty())
        return false;
    m_file = std::make_unique<QTemporaryFile>(ViewerCacheFolder() + QStringLiteral("/XXXXXX.geo"));
    if (!m_file->open()) {
        m_file.reset();
        return false;
    }
    m_origin = url;
    m_received = 0;
    m_redirects = 0;
    m_failed = false;
    m_done = std::move(done);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxDownloadRedirects);
    request.setTransferTimeout(DownloadTransferTimeout);
    m_reply = m_net->get(request);
    m_deadline->start(m_deadlineMs);
    connect(m_reply, &QNetworkReply::readyRead, this, &TViewerDownload::ReadSome);
    connect(m_reply, &QNetworkReply::finished, this, &TViewerDownload::Finished);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
        // Only within the origin of the address; every other target ends the download.
        if (++m_redirects > MaxDownloadRedirects || !SameOrigin(m_reply->url().resolved(target), m_origin)) {
            m_failed = true;
            m_reply->abort();
            return;
        }
        Q_EMIT m_reply->redirectAllowed();
    });
    return true;
}

void TViewerDownload::ReadSome()
{
    if (!m_reply || m_failed)
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    if (m_received > MaxDrawingBytes || m_file->write(chunk) != chunk.size()) {
        m_failed = true;
        m_reply->abort();
    }
}

void TViewerDownload::Finished()
{
    if (!m_reply)
        return;
    ReadSome();
    const bool ok = !m_failed && m_reply->error() == QNetworkReply::NoError &&
                    m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2 &&
                    m_file->flush();
    QString path;
    if (ok) {
        m_file->setAutoRemove(false);
        path = m_file->fileName();
        m_file->close();
    }
    Done done = std::move(m_done);
    Drop();
    if (done)
        done(path);
}

void TViewerDownload::Drop()
{
    m_deadline->stop();
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_file.reset();   // removes a partial or refused file
    m_done = nullptr;
}

void TViewerDownload::Cancel() { Drop(); }

// --- the control's load ------------------------------------------------------------------------

namespace {
// LoadLocalFile's answer when the user stopped the read.
constexpr int FetchStopped = -5;
} // namespace

void TPlanoraX::LoadPropertyBag(const QList<std::pair<QString, QString>>& bag)
{
    const auto entry = std::find_if(bag.begin(), bag.end(), [](const auto& p) {
        return p.first.compare(QLatin1String("DataFile"), Qt::CaseInsensitive) == 0;
    });
    if (entry == bag.end()) {
        Set_DataFile(QString());
        return;
    }
    InsideIE = true;
    HTMLPageName = GetHostPageURL();
    // Only the file's name counts: it is always looked for in the page's folder.
    if (!HTMLPageName.isEmpty())
        Set_DataFile(ExtractURLPath(HTMLPageName) + ExtractURLName(entry->second));
}

QString TPlanoraX::GetHostPageURL() const { return FSite.pageUrl ? FSite.pageUrl() : QString(); }

void TPlanoraX::CancelLoad()
{
    ++FLoadGeneration;
    FRetryTimer.stop();
    if (FDownloading) {
        FLoadToken.reset();
        if (FOwnDownload && FOwnDownload->Running())
            FOwnDownload->Cancel();
        else if (FSite.cancelDownload)
            FSite.cancelDownload();
    }
    FDownloading = false;
}

void TPlanoraX::WMLoadDataFile()
{
    ++FLoadsStarted;
    if (FReading && CmdEx) {
        // A box of the reader let the timer run: this load comes after the read.
        CmdEx->GeoTimer().InitLoading();
        return;
    }
    if (DataFileName.isEmpty() || FDownloading || FClosing)
        return;
    FRetryTimer.stop();
    QPointer<TPlanoraX> self(this);
    const std::uint64_t generation = FLoadGeneration;
    try {
        const int R = FetchDataFile();
        // A name put meanwhile has its own load armed: this result is not shown.
        if (self && R != FetchPending && generation == FLoadGeneration)
            AfterFetch(R);
    } catch (const std::exception&) {
        if (!self)
            return;
        ErrorMsg = ResStr(PX_NoData);
        FDrawWin->Invalidate();
    }
}

void TPlanoraX::AfterFetch(int R)
{
    if (R == FetchStopped)
        return;   // said and shown already; no retry
    if (R < 0) {
        ErrorMsg = ResStr(PX_NoData);
        if (R == -3) {
            err_code = 8;
            ErrorMsg = LoadErrorText(8, DataFileName);
            FDrawWin->PaintNow();
        } else if (R == FetchRefused) {
            // Refused names are never tried again.
            err_code = 8;
            ErrorMsg = LoadErrorText(2, DataFileName);
            FDrawWin->Invalidate();
        } else {
            ScheduleRetry();
            FDrawWin->Invalidate();
        }
        return;
    }
    TGeoObjListe* D = CmdEx->GeoListe();
    SetShowToolbar(D && !D->CmdString.isEmpty());
    FillMacroMenu();
    if (D)
        D->WriteWindowRect(FDrawWin->ClientRect());
    ErrorMsg.clear();
    // A load ends with the paint that shows it, within the load's budget: the loads of a page's
    // other controls, waiting for this one's end, would otherwise all come before any paint.
    FDrawWin->PaintNow();
}

void TPlanoraX::ScheduleRetry()
{
    if (FRetries < int(LoadRetryDelays.size())) {
        FRetryTimer.start(LoadRetryDelays[std::size_t(FRetries++)]);
        return;
    }
    // Given up: the no-data text stays until a new name or the reset.
    err_code = 8;
}

int TPlanoraX::FetchDataFile()
{
    if (DataFileName.isEmpty() || !CmdEx)
        return -1;
    const TDataSource source = ClassifyDataFile(DataFileName, GetHostPageURL());
    switch (source.kind) {
    case TDataSourceKind::None: return -1;
    case TDataSourceKind::Refused:
        ErrorMsg = LoadErrorText(2, DataFileName);
        return FetchRefused;
    case TDataSourceKind::Local: CmdEx->LocalFileName = source.localPath; return LoadLocalFile();
    case TDataSourceKind::Web: return StartDownload(source.url) ? FetchPending : -1;
    }
    return -1;
}

bool TPlanoraX::StartDownload(const QUrl& url)
{
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> alive = token;
    auto done = [this, alive](const QString& path) {
        // A cancelled download delivers into nothing: its file goes at once.
        if (alive.expired()) {
            if (!path.isEmpty())
                QFile::remove(path);
            return;
        }
        DownloadDone(path);
    };
    FLoadToken = token;
    FDownloading = true;
    const bool started = FSite.download ? FSite.download(url.toString(QUrl::FullyEncoded), done)
                                        : FOwnDownload->Start(url, done);
    if (!started) {
        FDownloading = false;
        FLoadToken.reset();
    }
    return started;
}

void TPlanoraX::DownloadDone(const QString& path)
{
    FDownloading = false;
    FLoadToken.reset();
    QPointer<TPlanoraX> self(this);
    const std::uint64_t generation = FLoadGeneration;
    int R = -1;
    try {
        if (!path.isEmpty() && QFileInfo(path).isFile()) {
            CmdEx->LocalFileName = path;
            R = LoadLocalFile();
        }
    } catch (const std::exception&) {
        QFile::remove(path);
        if (!self)
            return;
        ErrorMsg = ResStr(PX_NoData);
        FDrawWin->Invalidate();
        return;
    }
    if (!path.isEmpty())
        QFile::remove(path);
    if (self && generation == FLoadGeneration)
        AfterFetch(R);
}

int TPlanoraX::LoadLocalFile()
{
    const QString file = CmdEx->LocalFileName;
    const QFileInfo info(file);
    if (!info.isFile()) {
        CmdEx->LocalFileName.clear();
        ErrorMsg = LoadErrorText(8, DataFileName);
        return -1;
    }
    if (info.size() > MaxDrawingBytes) {
        CmdEx->LocalFileName.clear();
        err_code = 2;
        ErrorMsg = LoadErrorText(2, DataFileName);
        return -3;
    }
    // Nothing pumps messages here; a box of the reader may, so the control checks that it is
    // still there before it goes on.
    QPointer<TPlanoraX> self(this);
    const std::uint64_t generation = FLoadGeneration;
    int code = 0;
    FReading = true;
    try {
        BusyCursor busy;
        code = CmdEx->LoadGeoFile(FDrawWin->ClientRect());
    } catch (...) {
        if (self)
            FReading = false;
        throw;
    }
    if (!self)
        return -1;
    FReading = false;
    // A name put while a box of the reader was open is loaded next.
    if (generation != FLoadGeneration)
        CmdEx->GeoTimer().InitLoading();
    if (code == kReadStopped) {
        // The user stopped it: the drawing before stays, or the area says that none was loaded.
        CmdEx->LocalFileName.clear();
        if (CmdEx->GeoListe()) {
            ErrorMsg.clear();
            Ui().ShowInfo(CommonText(CT_LoadStopped));
        } else {
            err_code = 2;   // not tried again by itself
            ErrorMsg = Format(CommonText(CT_LoadStoppedEmpty), {DataFileName});
        }
        FDrawWin->Invalidate();
        return FetchStopped;
    }
    if (code < 0) {
        // Objects were dropped, the rest is a drawing like any other.
        WriteLogLine(QStringLiteral("%1: %2 objects dropped while reading").arg(DataFileName).arg(-code));
        code = 0;
    }
    err_code = code;
    ErrorMsg = LoadErrorText(code, DataFileName);
    if (code == 0)
        CmdEx->RealizeNewFile(FDrawWin->ClientRect());
    CmdEx->LocalFileName.clear();
    FDrawWin->Invalidate();
    if (code != 0)
        return -3;
    if (TGeoObjListe* D = CmdEx->GeoListe())
        D->WriteIsDoubleBuffered(true);
    return 0;
}

} // namespace planora
