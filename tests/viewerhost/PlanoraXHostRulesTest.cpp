// The page host's rules as pure functions: the schemes Chromium sees, origins, which requests and
// links pass, the viewer's class identifier, the program's arguments, which library is loaded,
// where a control goes on a scrolled page, how the page scan's answer is read, and which start
// cannot show a page.
#include "support/GlobVars.h"
#include "viewer/host/HostScan.h"
#include "viewer/host/HostStart.h"
#include "viewer/host/HostUrls.h"
#include "viewer/host/HostWindow.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace planora;

namespace {

// The text is read as Latin-1, so table rows stay in plain ASCII. QUrl lowers the scheme and the
// host name while parsing, which is why a row written with "HTTPS" or "Example.org" can be
// compared with its lower-case counterpart.
QUrl U(const char* s) { return QUrl(QString::fromLatin1(s)); }

} // namespace

// HostStartProblem answers with an empty text when the start may go on and with a message
// otherwise. A message needs three things at once: the user is root, the disabling variable is not
// set, and the flags do not switch the sandbox off.
TEST(PlanoraXHost, AStartAsRootWithTheSandboxOnIsToldWithWhatToSet)
{
    struct Case {
        bool root;
        bool disableSet;
        const char* flags;
        bool told;
    };
    // The last two rows pin how the flags are searched: "--no-sandbox" counts among other
    // switches, but "--no-sandboxing" is a different switch, so a plain substring search would
    // wrongly keep silent there.
    const Case cases[] = {
        {false, false, "", false},
        {true, false, "", true},
        {true, false, "--proxy-server=127.0.0.1:9 --disable-gpu", true},
        {true, true, "", false},
        {true, false, "--disable-gpu --no-sandbox", false},
        {true, false, "--no-sandboxing", true},
    };
    for (const Case& c : cases) {
        const QString told = HostStartProblem(c.root, c.disableSet, c.flags);
        EXPECT_EQ(!told.isEmpty(), c.told) << c.root << ' ' << c.disableSet << ' ' << c.flags;
        // The message must name both the cause and the variable to set, since it is all the user
        // gets in place of a page.
        if (c.told) {
            EXPECT_TRUE(told.contains(QLatin1String("root")));
            EXPECT_TRUE(told.contains(QLatin1String("QTWEBENGINE_DISABLE_SANDBOX=1")));
        }
    }
}

// ToHostUrl puts "planorax-" before http and https and leaves host, port, path, query and fragment
// alone. URLs of other schemes, and an http URL without a host, come back unchanged.
TEST(PlanoraXHost, WebUrlsTravelUnderTheHostSchemesAndBack)
{
    struct Case { const char* web; const char* host; };
    const Case cases[] = {
        {"http://127.0.0.1:8080/kurs/seite.html", "planorax-http://127.0.0.1:8080/kurs/seite.html"},
        {"HTTPS://example.org/a.html?x=1#t", "planorax-https://example.org/a.html?x=1#t"},
        {"file:///tmp/seite.html", "file:///tmp/seite.html"},   // file pages load as they are
        {"ftp://example.org/a.html", "ftp://example.org/a.html"},
        {"http:seite.html", "http:seite.html"},                 // no host: not a web page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHostUrl(U(c.web)), U(c.host)) << c.web;
        // The way back is checked only for web URLs, as the other rows were never renamed.
        // adjusted(QUrl::None) strips nothing, so query and fragment must survive the round trip
        // too.
        if (IsWebUrl(U(c.web))) {
            EXPECT_EQ(ToWebUrl(U(c.host)), U(c.web).adjusted(QUrl::None)) << c.web;
        }
    }
}

TEST(PlanoraXHost, ChromiumGetsAProxyThatDoesNotAnswerBesideTheGivenFlags)
{
    const QByteArray own = "--proxy-server=127.0.0.1:9 --proxy-bypass-list=<-loopback>";
    // With no flags given there must be no leading blank. Given flags are trimmed and come first,
    // joined to the host's own by a single space.
    EXPECT_EQ(HostChromiumFlags({}), own);
    EXPECT_EQ(HostChromiumFlags(" --disable-gpu "), "--disable-gpu " + own);
}

TEST(PlanoraXHost, OriginsAreSchemeHostAndPort)
{
    struct Case { const char* a; const char* b; bool same; };
    // A missing port stands for the scheme's default, 80 or 443, and this holds for the planorax-
    // schemes as well. The scheme is compared as written, so planorax-http and http differ even
    // for one server: both URLs must be in the same form, host or web, before they are compared.
    const Case cases[] = {
        {"http://127.0.0.1:8080/a.html", "http://127.0.0.1:8080/sub/b.css", true},
        {"http://Example.org/a.html", "http://example.org:80/b.png", true},
        {"planorax-https://example.org/a.html", "planorax-https://example.org:443/b.png", true},
        {"http://127.0.0.1:8080/a.html", "http://127.0.0.1:8081/a.html", false},
        {"http://127.0.0.1/a.html", "https://127.0.0.1/a.html", false},
        {"http://example.org/a.html", "http://www.example.org/a.html", false},
        {"planorax-http://example.org/a.html", "http://example.org/a.html", false},
        {"file:///tmp/a.html", "file:///tmp/b.html", false},   // a file has no origin to share
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameOrigin(U(c.a), U(c.b)), c.same) << c.a << " " << c.b;
}

// AllowHostRequest decides by the kind of resource, the requested URL and the page that asks. Kind
// Other is refused even within the page's own origin, so a kind that nobody has thought of stays
// out by default.
TEST(PlanoraXHost, OnlyPagesStylesImagesAndFontsOfTheOriginLoad)
{
    using K = THostResource;
    struct Case { K kind; const char* url; const char* page; bool allowed; };
    // Both URLs are given as Chromium sees them, after ToHostUrl. A plain http URL is refused for
    // that reason alone, even when server and port match the page's.
    const char* web = "planorax-http://127.0.0.1:8080/kurs/seite.html";
    // Local pages need a rule of their own, because SameOrigin is false for two file URLs. A file
    // page may load a file image, but no stylesheet from a web server, and a web page may not load
    // files.
    const char* file = "file:///tmp/kurs/seite.html";
    const Case cases[] = {
        {K::Page, "planorax-http://127.0.0.1:8080/kurs/b.html", web, true},
        {K::Page, "file:///tmp/kurs/b.html", file, true},
        {K::Page, "http://127.0.0.1:8080/kurs/b.html", web, false},   // Chromium never reaches the network
        {K::Page, "data:text/html,x", web, false},
        {K::StyleSheet, "planorax-http://127.0.0.1:8080/s.css", web, true},
        {K::Image, "planorax-http://127.0.0.1:8080/p.png", web, true},
        {K::Font, "planorax-http://127.0.0.1:8080/f.woff", web, true},
        {K::Image, "planorax-http://127.0.0.1:9090/p.png", web, false},
        {K::Image, "planorax-https://127.0.0.1:8080/p.png", web, false},
        {K::Image, "file:///etc/p.png", web, false},
        {K::Image, "data:image/png;base64,AA", web, false},
        {K::Other, "planorax-http://127.0.0.1:8080/planorax3.cab", web, false},   // object, script, frame ...
        {K::Image, "file:///tmp/kurs/p.png", file, true},
        {K::StyleSheet, "planorax-http://127.0.0.1:8080/s.css", file, false},
        {K::Other, "file:///tmp/kurs/x.js", file, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllowHostRequest(c.kind, U(c.url), U(c.page)), c.allowed) << c.url << " on " << c.page;
}

TEST(PlanoraXHost, LinksLoadInPlaceWithinTheOriginOrAsLocalPages)
{
    struct Case { const char* from; const char* to; bool inPlace; };
    // These URLs are in web form, not in the host's schemes. From a web page the origin decides
    // and the folder does not matter. From a file page the target must be a file whose ending
    // marks a page, in any case: AUFGABE2.HTM passes, while a .geo file or a program without an
    // ending does not.
    const Case cases[] = {
        {"http://127.0.0.1:8080/kurs/seite.html", "http://127.0.0.1:8080/kurs/aufgabe2.html", true},
        {"http://127.0.0.1:8080/kurs/seite.html", "http://127.0.0.1:8080/teil2/aufgabe3.html", true},
        {"http://127.0.0.1:8080/kurs/seite.html", "http://127.0.0.1:9090/kurs/aufgabe2.html", false},
        {"http://127.0.0.1:8080/kurs/seite.html", "https://127.0.0.1:8080/kurs/aufgabe2.html", false},
        {"http://127.0.0.1:8080/kurs/seite.html", "file:///tmp/aufgabe2.html", false},
        {"file:///tmp/kurs/seite.html", "file:///tmp/teil2/aufgabe3.html", true},
        {"file:///tmp/kurs/seite.html", "file:///tmp/kurs/AUFGABE2.HTM", true},
        {"file:///tmp/kurs/seite.html", "file:///tmp/kurs/aufgabe2.geo", false},
        {"file:///tmp/kurs/seite.html", "file:///usr/bin/sh", false},
        {"file:///tmp/kurs/seite.html", "http://127.0.0.1:8080/aufgabe2.html", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkLoadsInPlace(U(c.from), U(c.to)), c.inPlace) << c.from << " -> " << c.to;
}

TEST(PlanoraXHost, ViewerClassIdInAnyCaseWithOrWithoutBraces)
{
    // fromUtf16 without a length reads up to the terminating zero, so ViewerClassId has to be a
    // zero-terminated UTF-16 string.
    const QString id = QString::fromUtf16(ViewerClassId);
    // Drops the first and the last character, which takes for granted that the constant is written
    // with its braces. Without them this would cut digits off, and the row with the bare form
    // would no longer match.
    const QString bare = id.mid(1, id.size() - 2);
    struct Case { QString text; bool viewer; };
    // The "clsid:" prefix is required and may be in any case. Blanks around the text and after the
    // colon are ignored. Braces come as a pair or not at all: an opening one alone is refused.
    const Case cases[] = {
        {QStringLiteral("clsid:") + id, true},
        {QStringLiteral("CLSID:") + bare.toLower(), true},
        {QStringLiteral("  clsid: ") + id.toLower() + QStringLiteral(" "), true},
        {id, false},
        {QStringLiteral("clsid:{") + bare, false},
        {QStringLiteral("clsid:{00000000-0000-0000-0000-000000000000}"), false},
        {QStringLiteral("java:") + id, false},
        {QString(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsViewerClassId(c.text), c.viewer) << c.text.toStdString();
}

TEST(PlanoraXHost, ArgumentsNameAPageOrADataFile)
{
    struct Case { QStringList args; QString page; QString dataFile; bool error; };
    const Case cases[] = {
        {{QStringLiteral("http://127.0.0.1:8080/a.html")}, QStringLiteral("http://127.0.0.1:8080/a.html"), {}, false},
        {{QStringLiteral("file:///tmp/a.html")}, QStringLiteral("file:///tmp/a.html"), {}, false},
        {{QStringLiteral("kurs/a.html")}, QStringLiteral("file:///work/kurs/a.html"), {}, false},
        {{QStringLiteral("--data-file"), QStringLiteral("d.geo")}, {}, QStringLiteral("/work/d.geo"), false},
        {{QStringLiteral("--data-file"), QStringLiteral("http://127.0.0.1/d.geo")}, {},
         QStringLiteral("http://127.0.0.1/d.geo"), false},
        {{}, {}, {}, true},
        {{QStringLiteral("--data-file")}, {}, {}, true},
        {{QStringLiteral("a.html"), QStringLiteral("b.html")}, {}, {}, true},
        {{QStringLiteral("javascript:alert(1)")}, {}, {}, true},
        {{QStringLiteral("ftp://example.org/a.html")}, {}, {}, true},
    };
    for (const Case& c : cases) {
        const THostArgs a = ParseHostArgs(c.args, QStringLiteral("/work"));
        EXPECT_EQ(!a.error.isEmpty(), c.error) << c.args.join(u' ').toStdString();
        // In the error rows page and data file are expected empty too, so a caller never finds a
        // half-filled result beside an error.
        EXPECT_EQ(a.page, c.page.isEmpty() ? QUrl() : QUrl(c.page)) << c.args.join(u' ').toStdString();
        EXPECT_EQ(a.dataFile, c.dataFile) << c.args.join(u' ').toStdString();
    }
}

// The files are created from the least preferred place to the most preferred, and each new one
// must take over the answer. Keep that order when adding a place: were the registered file made
// first, it would win every time and the later checks would prove nothing.
TEST(PlanoraXHost, LibraryComesFromTheRegistrationElseBesideTheHost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    // Makes the folders and an empty file, which is closed when f goes out of scope. An empty file
    // is enough because ViewerLibraryFor only chooses a path and loads nothing.
    auto touch = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly);
    };
    const QString registered = root + QStringLiteral("/reg/libplanorax3.so");
    const QString host = root + QStringLiteral("/prefix/bin");
    ASSERT_TRUE(QDir().mkpath(host));
    // The registered path is already passed in here, but no file stands behind it. A registration
    // whose library is gone must therefore be passed over, not returned.
    EXPECT_EQ(ViewerLibraryFor(registered, host), QString());   // nothing there yet
    ASSERT_TRUE(touch(root + QStringLiteral("/prefix/lib/libplanorax3.so")));
    // The expected path runs straight through prefix/lib, so the answer must not contain
    // "bin/../lib".
    EXPECT_EQ(ViewerLibraryFor(registered, host), root + QStringLiteral("/prefix/lib/libplanorax3.so"));
    ASSERT_TRUE(touch(host + QStringLiteral("/Viewer/libplanorax3.so")));
    EXPECT_EQ(ViewerLibraryFor(registered, host), host + QStringLiteral("/Viewer/libplanorax3.so"));
    ASSERT_TRUE(touch(host + QStringLiteral("/libplanorax3.so")));
    EXPECT_EQ(ViewerLibraryFor(registered, host), host + QStringLiteral("/libplanorax3.so"));
    ASSERT_TRUE(touch(registered));
    EXPECT_EQ(ViewerLibraryFor(registered, host), registered);
}

TEST(PlanoraXHost, ControlFollowsScrollAndIsClippedToTheViewport)
{
    // box is the control's place on the whole page, geometry its place in the viewport, and seen
    // the part left visible, counted from the control's own top left corner. An empty seen means
    // the control is hidden.
    struct Case { QRectF box; QPointF scroll; double zoom; QRect geometry; QRect seen; };
    const QSizeF port(600, 400);
    // With the scroll at 650 the top lies at 500 - 650 = -150, so the mask starts 150 down and
    // keeps 300 - 150 = 150 rows. At x 400 only 600 - 400 = 200 columns remain. Zoom 2 turns x
    // 20.4 into 40.8, which is rounded to 41, not cut to 40.
    const Case cases[] = {
        {{20, 500, 450, 300}, {0, 0}, 1.0, {20, 500, 450, 300}, {}},                        // below the fold
        {{20, 500, 450, 300}, {0, 300}, 1.0, {20, 200, 450, 300}, {0, 0, 450, 200}},        // half in view
        {{20, 500, 450, 300}, {0, 450}, 1.0, {20, 50, 450, 300}, {0, 0, 450, 300}},
        {{20, 500, 450, 300}, {0, 650}, 1.0, {20, -150, 450, 300}, {0, 150, 450, 150}},     // top scrolled off
        {{400, 10, 450, 300}, {0, 0}, 1.0, {400, 10, 450, 300}, {0, 0, 200, 300}},          // right edge cut
        {{20.4, 10.6, 100, 50}, {0, 0.2}, 2.0, {41, 21, 200, 100}, {0, 0, 200, 100}},
        {{20, 500, 450, 300}, {0, 900}, 1.0, {20, -400, 450, 300}, {}},                      // above the viewport
    };
    for (const Case& c : cases) {
        const THostPlacement p = PlaceHostControl(c.box, c.scroll, c.zoom, port);
        EXPECT_EQ(p.geometry, c.geometry) << c.scroll.y();
        EXPECT_EQ(p.visible, !c.seen.isEmpty()) << c.scroll.y();
        // The mask is compared only for a visible control; what it holds for a hidden one is left
        // open.
        if (p.visible) {
            EXPECT_EQ(p.mask, QRegion(c.seen)) << c.scroll.y();
        }
    }
}

TEST(PlanoraXHost, ScanAnswerKeepsTheViewersObjectsWithTheirParams)
{
    const QString id = QString::fromUtf16(ViewerClassId);
    // The first object has the identifier in braces, the last has it bare and in lower case, and
    // the one between belongs to another class and must be dropped. The entry ["broken"] has a
    // name but no value, so it is left out while its neighbours stay in order.
    const QString answer = QStringLiteral(
        R"({"vw": 585, "vh": 400, "objects": [
             {"classid": "clsid:%1", "x": 8, "y": 700.5, "w": 450, "h": 300,
              "params": [["DataFile", "sub/aufgabe1.geo"], ["ShowLogo", "0"], ["broken"]]},
             {"classid": "clsid:{00000000-0000-0000-0000-000000000000}", "x": 0, "y": 0, "w": 5, "h": 5, "params": []},
             {"classid": "CLSID:%2", "x": 8, "y": 1100, "w": 200, "h": 100, "params": []}]})")
                               .arg(id, id.mid(1, id.size() - 2).toLower());
    const THostScan scan = ParseHostScan(answer);
    EXPECT_EQ(scan.viewport, QSizeF(585, 400));
    // ASSERT rather than EXPECT, because the lines below index into the list and would read past
    // its end if an object were missing.
    ASSERT_EQ(scan.objects.size(), 2);
    EXPECT_EQ(scan.objects[0].box, QRectF(8, 700.5, 450, 300));
    const QList<std::pair<QString, QString>> params{{QStringLiteral("DataFile"), QStringLiteral("sub/aufgabe1.geo")},
                                                     {QStringLiteral("ShowLogo"), QStringLiteral("0")}};
    EXPECT_EQ(scan.objects[0].params, params);
    EXPECT_EQ(scan.objects[1].box, QRectF(8, 1100, 200, 100));
    // An answer that is empty, not JSON, not an object at the top, or whose "objects" is no list
    // gives no objects instead of failing.
    for (const char* broken : {"", "[]", "{\"objects\": 5}", "not json"})
        EXPECT_TRUE(ParseHostScan(QString::fromLatin1(broken)).objects.isEmpty()) << broken;
}

// The host's window keeps its frame on the screen's available area: a window manager's place that
// leaves the foot below the screen is moved up, a frame larger than the screen made to fit.
TEST(PlanoraXHost, TheWindowsFrameIsKeptOnTheScreen)
{
    struct Case {
        const char* name;
        QRect frame;
        QPoint topLeft;
        QSize client;
    };
    const QRect available(0, 0, 1280, 1024);
    // What the frame adds to the client area, both sides together: a frame of 910 x 730 leaves a
    // client of 900 x 700.
    const QSize margins(10, 30);
    // A frame that fits is only moved and keeps its size: the foot row goes up to 1024 - 730 =
    // 294, the right one back to 1280 - 1134 = 146. One too large starts at 0, 0 and shrinks to
    // the screen, which leaves a client of 1270 x 994 after the margins.
    const Case cases[] = {
        {"inside", QRect(100, 100, 910, 730), QPoint(100, 100), QSize(900, 700)},
        {"foot below the screen", QRect(78, 339, 1134, 730), QPoint(78, 294), QSize(1124, 700)},
        {"right of the screen", QRect(400, 10, 1134, 730), QPoint(146, 10), QSize(1124, 700)},
        {"above and left", QRect(-20, -5, 910, 730), QPoint(0, 0), QSize(900, 700)},
        {"larger than the screen", QRect(50, 50, 1400, 1100), QPoint(0, 0), QSize(1270, 994)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const THostFramePlace place = KeptOnAvailable(c.frame, margins, available);
        EXPECT_EQ(place.frameTopLeft, c.topLeft);
        EXPECT_EQ(place.clientSize, c.client);
    }
}

// The windows the viewer opens without a caption of their own bear its name, never the program
// file's ("planorax-host").
TEST(PlanoraXHost, CaptionlessWindowsBearTheViewersName)
{
    // Qt falls back to the application name, by default that of the executable, when no display
    // name is set. The test sets none itself, so the name must be in place before it runs.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("PlanoraX"));
}
