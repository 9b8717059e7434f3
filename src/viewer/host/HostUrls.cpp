/*
 * Decides from URLs what may be shown, loaded or followed, and prepares the schemes, flags,
 * arguments and library path the host starts with. A web page has two forms, http or https outside
 * the web view and a host scheme inside it, and ToHostUrl and ToWebUrl change between them.
 * SameOrigin compares the schemes as they stand, so both URLs must be in the same form:
 * AllowHostRequest works on the inner form, LinkLoadsInPlace on the outer one.
 */
#include "viewer/host/HostUrls.h"

#include "support/GlobVars.h"
#include "viewer/host/HostTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QWebEngineUrlScheme>

namespace planora {

namespace {

QString WebSchemeOf(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    if (s == QLatin1String(HostHttpScheme))
        return QStringLiteral("http");
    if (s == QLatin1String(HostHttpsScheme))
        return QStringLiteral("https");
    return s;
}

int DefaultPort(const QString& webScheme)
{
    if (webScheme == QLatin1String("http"))
        return 80;
    if (webScheme == QLatin1String("https"))
        return 443;
    // -1 is what QUrl itself reports for a missing port.
    return -1;
}

QUrl WithScheme(const QUrl& url, const QString& scheme)
{
    QUrl r = url;
    r.setScheme(scheme);
    return r;
}

bool IsFileUrl(const QUrl& url) { return url.isLocalFile(); }

bool IsLocalHtmlPage(const QUrl& url)
{
    if (!IsFileUrl(url))
        return false;
    // Only the last suffix counts, in any case: "a.b.HTM" is a page, "a.html.txt" is not.
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

void RegisterScheme(const char* name, int port)
{
    QWebEngineUrlScheme scheme(name);
    // With this syntax host and port are part of the origin, as they are for http.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
    scheme.setDefaultPort(port);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

void RegisterHostSchemes()
{
    RegisterScheme(HostHttpScheme, 80);
    RegisterScheme(HostHttpsScheme, 443);
}

QByteArray HostChromiumFlags(const QByteArray& given)
{
    const QByteArray own = "--proxy-server=127.0.0.1:9 --proxy-bypass-list=<-loopback>";
    // The host's flags come last because Chromium takes the last value of a switch given twice, so
    // a proxy in the given flags does not win.
    return given.trimmed().isEmpty() ? own : given.trimmed() + ' ' + own;
}

bool IsWebUrl(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (s == QLatin1String("http") || s == QLatin1String("https"));
}

bool IsHostScheme(const QUrl& url)
{
    const QString s = url.scheme().toLower();
    return s == QLatin1String(HostHttpScheme) || s == QLatin1String(HostHttpsScheme);
}

QUrl ToHostUrl(const QUrl& url)
{
    if (!IsWebUrl(url))
        return url;
    return WithScheme(url, url.scheme().toLower() == QLatin1String("http") ? QString::fromLatin1(HostHttpScheme)
                                                                         : QString::fromLatin1(HostHttpsScheme));
}

// Only the scheme changes; a port stays as written, or absent.
QUrl ToWebUrl(const QUrl& url) { return IsHostScheme(url) ? WithScheme(url, WebSchemeOf(url)) : url; }

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    // File URLs normally have no host and so never share an origin here; AllowHostRequest and
    // LinkLoadsInPlace treat them before they get this far. An empty host in b fails the
    // comparison below.
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    const QString scheme = a.scheme().toLower();
    // The default port of a serves for b too, since the schemes must be equal anyway. An http URL
    // without a port and one with port 80 both give 80 and match.
    const int port = DefaultPort(WebSchemeOf(a));
    return scheme == b.scheme().toLower() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(port) == b.port(port);
}

bool AllowHostRequest(THostResource kind, const QUrl& url, const QUrl& page)
{
    // A page is not compared with the one shown; whether a link may replace it is for
    // LinkLoadsInPlace to decide.
    if (kind == THostResource::Page)
        return IsHostScheme(url) || IsFileUrl(url);
    if (kind == THostResource::Other)
        return false;
    if (IsFileUrl(page))
        return IsFileUrl(url);
    // SameOrigin demands equal schemes, so url is under a host scheme here as well.
    return IsHostScheme(page) && SameOrigin(page, url);
}

bool LinkLoadsInPlace(const QUrl& current, const QUrl& target)
{
    if (IsFileUrl(current))
        return IsLocalHtmlPage(target);
    return IsWebUrl(current) && IsWebUrl(target) && SameOrigin(current, target);
}

bool IsViewerClassId(const QString& classId)
{
    QString t = classId.trimmed();
    if (!t.startsWith(QLatin1String("clsid:"), Qt::CaseInsensitive))
        return false;
    // 6 is the length of "clsid:". Blanks after the colon are dropped too.
    t = t.mid(6).trimmed();
    QString id = QString::fromUtf16(ViewerClassId);   // "{...}"
    id = id.mid(1, id.size() - 2);
    // Braces are taken off only as a pair; a single one stays and makes the comparison fail.
    if (t.startsWith(u'{') && t.endsWith(u'}'))
        t = t.mid(1, t.size() - 2);
    return t.compare(id, Qt::CaseInsensitive) == 0;
}

THostArgs ParseHostArgs(const QStringList& args, const QString& workingDir)
{
    THostArgs r;
    if (args.size() == 2 && args[0] == QLatin1String("--data-file") && !args[1].isEmpty()) {
        r.dataFile = args[1];
        const QUrl asUrl(args[1]);
        // Web and file URLs are kept as given. Anything else is a path, made absolute against
        // workingDir; an absolute path stays the same.
        if (!IsWebUrl(asUrl) && !asUrl.isLocalFile())
            r.dataFile = QDir(workingDir).absoluteFilePath(args[1]);
        return r;
    }
    if (args.size() != 1 || args[0].isEmpty() || args[0].startsWith(QLatin1String("--"))) {
        r.error = HostText(HX_Usage);
        return r;
    }
    const QUrl url(args[0]);
    // Text without a scheme, such as "plan.html", becomes a path under workingDir, and whether the
    // file exists is not checked. An http address without a host is no web URL and ends up refused
    // for its scheme.
    if (IsWebUrl(url) || url.isLocalFile())
        r.page = url;
    else if (url.scheme().size() > 1)   // a scheme the host does not show (a drive letter is no scheme)
        r.error = HostText(HX_SchemeRefused, args[0]);
    else
        r.page = QUrl::fromLocalFile(QDir(workingDir).absoluteFilePath(args[0]));
    return r;
}

QString ViewerLibraryFor(const QString& registeredPath, const QString& hostDir)
{
    // A registered path whose file has gone does not end the search; the places near the host are
    // tried next.
    if (!registeredPath.isEmpty() && QFileInfo(registeredPath).isFile())
        return registeredPath;
    const QString name = QStringLiteral("libplanorax3.so");
    const QString candidates[] = {hostDir + QLatin1Char('/') + name, LocalViewerFile(hostDir),
                                  hostDir + QStringLiteral("/../lib/") + name};
    for (const QString& candidate : candidates) {
        const QFileInfo f(candidate);
        if (f.isFile())
            return f.absoluteFilePath();
    }
    return {};
}

} // namespace planora
