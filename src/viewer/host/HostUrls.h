#pragma once
// What the page host allows, as pure functions over URLs: the two schemes under which Chromium sees
// http and https pages (so that every request comes back to the host's own fetcher), origins, which
// requests of a page may load, which links load in place, and whether an object element is the
// viewer's.
#include <QString>
#include <QUrl>

namespace planora {

// The schemes that stand for http and https inside the web view.
inline constexpr char HostHttpScheme[] = "planorax-http";
inline constexpr char HostHttpsScheme[] = "planorax-https";

// Registers both schemes with the web engine; must run before the application object exists.
void RegisterHostSchemes();

// Chromium's flags with the host's own added: a proxy that does not answer, for loopback too, so
// that nothing Chromium would open itself (a preconnect, say) leaves the process.
[[nodiscard]] QByteArray HostChromiumFlags(const QByteArray& given);

// An http or https URL under its host scheme (any case of the scheme); any other URL unchanged.
[[nodiscard]] QUrl ToHostUrl(const QUrl& url);
// A host-scheme URL as the http or https URL it stands for; any other URL unchanged.
[[nodiscard]] QUrl ToWebUrl(const QUrl& url);
[[nodiscard]] bool IsHostScheme(const QUrl& url);
[[nodiscard]] bool IsWebUrl(const QUrl& url);   // http or https with a host

// Same scheme, host (any case) and port (the scheme's default port when none is given).
[[nodiscard]] bool SameOrigin(const QUrl& a, const QUrl& b);

// The kinds of request the host tells apart; everything else is Other.
enum class THostResource { Page, StyleSheet, Image, Font, Other };

// Whether a request of kind for url may load while page is shown (both as the web view sees them:
// a host-scheme or a file URL). Pages load under the host schemes or as file URLs; style sheets,
// images and fonts only from the page's own origin under its scheme, or as files for a file page.
[[nodiscard]] bool AllowHostRequest(THostResource kind, const QUrl& url, const QUrl& page);

// Whether a link from the page current (http, https or file URL) to target loads in place: a web
// page's own origin, or a local .html page for a file page.
[[nodiscard]] bool LinkLoadsInPlace(const QUrl& current, const QUrl& target);

// The classid attribute of the viewer's object element: "clsid:" and the class identifier, in any
// case, with or without braces, blanks around it ignored.
[[nodiscard]] bool IsViewerClassId(const QString& classId);

// What the program was asked to show: a page (an http/https URL, a file URL or a local path) or a
// drawing without a page (--data-file FILE). An empty error means the arguments are usable.
struct THostArgs {
    QUrl page;
    QString dataFile;
    QString error;
};
[[nodiscard]] THostArgs ParseHostArgs(const QStringList& args, const QString& workingDir);

// The viewer library to load: the registered one when it exists, else the first one beside the
// host (its folder, its "Viewer" folder, then "../lib"); empty when there is none.
[[nodiscard]] QString ViewerLibraryFor(const QString& registeredPath, const QString& hostDir);

} // namespace planora
