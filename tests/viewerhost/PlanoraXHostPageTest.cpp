// The page host with the real viewer library: a page written by the editor's page writer, served by
// a server in the test (or read as a file), gets a control over its object element; the control's
// site gives the real page URL, navigates only after its call returned and downloads through the
// host; scrolling moves the control, the viewport clips it, the codebase is never fetched. One
// case per group: each starts the web engine once.
#include "support_main/AsOtherUser.h"
#include "support_main/TestPaths.h"
#include "HostTestServer.h"
#include "support_main/HangLimit.h"

#include "files/FileIO.h"
#include "files/HtmlPage.h"
#include "mainwin/shared/EngineStartup.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "model/GComment.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "support/GlobVars.h"
#include "viewer/host/HostWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <unistd.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <string_view>
#include <sys/inotify.h>
#include <sys/stat.h>

using namespace hosttest;
using namespace planora;

namespace {

constexpr int kPageLines = 40;   // text above the object, so that the page scrolls

// Another user of this machine, for a start of the host that is not root's.
struct TOtherUser {
    uid_t uid;
    gid_t gid;
};
std::optional<TOtherUser> OtherUser(const char* name)
{
    const passwd* pw = getpwnam(name);
    if (!pw)
        return std::nullopt;
    return TOtherUser{pw->pw_uid, pw->pw_gid};
}

// The first folder on the way to path (path itself excluded) that user may not pass through; empty
// when every one lets the user in.
QString FolderClosedTo(const TOtherUser& user, const QString& path)
{
    for (QDir d = QFileInfo(path).absoluteDir();; ) {
        struct stat st {};
        const QByteArray name = QFile::encodeName(d.absolutePath());
        if (stat(name.constData(), &st) != 0)
            return d.absolutePath();
        const mode_t pass = st.st_uid == user.uid ? S_IXUSR : st.st_gid == user.gid ? S_IXGRP : S_IXOTH;
        if ((st.st_mode & pass) == 0)
            return d.absolutePath();
        if (d.isRoot() || !d.cdUp())
            return {};
    }
}

// A copy of the host program with the viewer folder beside it, in folder, readable by everyone: the
// build's own may lie in a folder that another user cannot enter. The host needs no library of the
// build (it loads the viewer from beside itself). Empty when a copy fails.
QString HostCopyIn(const QString& folder)
{
    const QFileInfo host(planora::test::HostProgram());
    const QString viewer = folder + QStringLiteral("/Viewer");
    if (!QDir().mkpath(viewer))
        return {};
    const QString copy = folder + QLatin1Char('/') + host.fileName();
    if (!QFile::copy(host.absoluteFilePath(), copy))
        return {};
    const QDir built(host.absolutePath() + QStringLiteral("/Viewer"));
    for (const QString& file : built.entryList(QDir::Files))
        if (!QFile::copy(built.filePath(file), viewer + QLatin1Char('/') + file))
            return {};
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther;
    const auto run = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString& entry : built.entryList(QDir::Files))
        QFile::setPermissions(viewer + QLatin1Char('/') + entry, open);
    if (!QFile::setPermissions(folder, open | run) || !QFile::setPermissions(viewer, open | run) ||
        !QFile::setPermissions(copy, open | run))
        return {};
    return copy;
}

// Answers the control's and the host's questions while it lives (with Yes, or with the role given)
// and keeps their texts (each asks in a modal box of its own, inside the event that leads to it).
struct TAnswerQuestions {
    explicit TAnswerQuestions(QMessageBox::ButtonRole answer = QMessageBox::YesRole)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            asked << box->text();
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == answer) {
                    b->click();
                    return;
                }
        });
        timer.start();
    }
    QTimer timer;
    QStringList asked;
};

// Takes the web addresses the host hands to the desktop's browser, in the browser's place.
class TBrowserStandIn : public QObject {
    Q_OBJECT
public:
    TBrowserStandIn()
    {
        for (const QString& scheme : Schemes())
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    ~TBrowserStandIn() override
    {
        for (const QString& scheme : Schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public Q_SLOTS:
    void Open(const QUrl& url) { opened << url; }

private:
    static QStringList Schemes() { return {QStringLiteral("http"), QStringLiteral("https")}; }
};

class PlanoraXHostPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        InitEngine();
        InitGlobVars();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.Start());
        WriteDrawing(QStringLiteral("aufgabe1"));
        WriteDrawing(QStringLiteral("aufgabe2"));
        WritePage(QStringLiteral("aufgabe1"), QStringLiteral("aufgabe2"));
        WritePage(QStringLiteral("aufgabe2"), QStringLiteral("aufgabe1"));
    }
    void TearDown() override { ResetSettings(); }

    // Two points, the segment between them and a text box with a link to the other drawing, in a
    // 400 x 300 window; the window positions of the points, the segment's middle and the link.
    void WriteDrawing(const QString& name)
    {
        TRecordingCanvas canvas{TRect{0, 0, 400, 300}};
        TGeoObjListe D(nullptr, &canvas, TRect{0, 0, 400, 300});
        D.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, false);
        auto point = [&](double x, double y) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(&D, x, y, true);
            return D.InsertObject(std::move(P));
        };
        TGeoObj* A = point(-3.0, -1.0);
        TGeoObj* B = point(3.0, 1.0);
        D.InsertObject(NewGeoObj<TGShortLine>(&D, A, B, true));
        auto* box = static_cast<TGComment*>(D.InsertObject(NewGeoObj<TGComment>(&D, 0, TPoint{20, 30})));
        box->WriteHTMLText(QStringLiteral("<a href=\"aufgabe2.geo\">Weiter zur Aufgabe 2</a>"));
        box->UpdateParams();
        for (int y = box->OutRect.Top; y < box->OutRect.Bottom && link.isNull(); ++y)
            for (int x = box->OutRect.Left; x < box->OutRect.Right && link.isNull(); ++x)
                if (box->GetLinkTagFromWinPos({x, y}) == 1)
                    link = QPoint(x + 2, y + 2);
        auto window = [&](double x, double y) {
            int wx = 0, wy = 0;
            D.GetWinCoords(x, y, wx, wy);
            return QPoint(wx, wy);
        };
        pointA = window(-3.0, -1.0);
        middle = window(0.0, 0.0);
        ASSERT_EQ(WriteGeoFile(Path(name + QStringLiteral(".geo")), D, nullptr, false, 0,
                               QDateTime(QDate(2026, 1, 2), QTime(3, 4))), wgWritten);
    }
    // The page of the drawing name: two links above the text (the next page, another origin), then
    // enough lines that the page scrolls, then the object element.
    void WritePage(const QString& name, const QString& next)
    {
        THtmlPageSettings s;
        s.GEOFilePath = Path(name + QStringLiteral(".geo"));
        s.HTMLFilePath = Path(name + QStringLiteral(".html"));
        s.ViewerPath = QStringLiteral("planorax3.cab");
        s.Width = 400;
        s.Height = 300;
        QStringList lines{QStringLiteral("<a id=\"weiter\" href=\"%1.html\">weiter</a> "
                                         "<a id=\"fremd\" href=\"http://127.0.0.2:1/fremd.html\">fremd</a> "
                                         "<a id=\"anker\" href=\"#ende\">anker</a>")
                              .arg(next),
                          // what the page may load (the same origin's picture and style sheet) and what
                          // it may not (a frame, a script, a picture by plain http)
                          QStringLiteral("<img src=\"bild.png\"><link rel=\"stylesheet\" href=\"stil.css\">"
                                         "<iframe src=\"rahmen.html\"></iframe><script src=\"skript.js\"></script>"
                                         "<audio src=\"ton.ogg\" preload=\"auto\"></audio>"
                                         "<link rel=\"prefetch\" href=\"vorab.html\"><img src=\"%1\">")
                              .arg(server.Url(QStringLiteral("/direkt.png")).toString())};
        for (int i = 1; i <= kPageLines; ++i)
            lines << QStringLiteral("Zeile %1 der Aufgabe").arg(i);
        s.PreText = lines.join(QStringLiteral("\r\n"));
        ASSERT_EQ(WriteControlHTMLPage(s.HTMLFilePath, s, false), 0);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    QByteArray Read(const QString& name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void ServeAll()
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
        for (const char* name : {"/bild.png", "/direkt.png"})
            server.Serve(QLatin1String(name), {200, png, "image/png"});
        server.Serve(QStringLiteral("/stil.css"), {200, "body { margin: 8px; }", "text/css"});
        server.Serve(QStringLiteral("/rahmen.html"), {200, "<p>Rahmen</p>", "text/html"});
        server.Serve(QStringLiteral("/ton.ogg"), {200, "OggS", "audio/ogg"});
        server.Serve(QStringLiteral("/vorab.html"), {200, "<p>vorab</p>", "text/html"});
        server.Serve(QStringLiteral("/skript.js"), {200, "document.title = 'x';", "text/javascript"});
        server.Serve(QStringLiteral("/gross.html"), {200, QByteArray(5 << 20, 'x'), "text/html"});
        for (const char* name : {"aufgabe1.html", "aufgabe2.html"})
            server.Serve(QStringLiteral("/") + QLatin1String(name), {200, Read(QLatin1String(name)), "text/html"});
        for (const char* name : {"aufgabe1.geo", "aufgabe2.geo"})
            server.Serve(QStringLiteral("/") + QLatin1String(name), {200, Read(QLatin1String(name)), "application/octet-stream"});
    }

    std::unique_ptr<THostWindow> NewWindow()
    {
        auto w = std::make_unique<THostWindow>(planora::test::ViewerLibrary());
        w->resize(700, 500);
        w->show();
        return w;
    }
    // Opens url and waits until its controls stand.
    bool Open(THostWindow& w, const QUrl& url)
    {
        bool placed = false;
        const auto c = QObject::connect(&w, &THostWindow::ControlsPlaced, [&] { placed = true; });
        const bool opened = w.OpenPage(url);
        const bool ok = opened && WaitFor([&] { return placed; });
        QObject::disconnect(c);
        return ok;
    }
    // An element's box in the view, asked of the page independently of the host's scan.
    QRect ElementBox(THostWindow& w, const QString& element)
    {
        std::optional<QString> answer;
        w.View()->page()->runJavaScript(
            QStringLiteral("(function(){var r=%1.getBoundingClientRect();"
                           "return [r.left,r.top,r.width,r.height].join(' ');})()").arg(element),
            QWebEngineScript::ApplicationWorld, [&](const QVariant& v) { answer = v.toString(); });
        if (!WaitFor([&] { return answer.has_value(); }))
            return {};
        const QStringList n = answer->split(u' ');
        const double zoom = w.View()->page()->zoomFactor();
        return QRect(qRound(n.value(0).toDouble() * zoom), qRound(n.value(1).toDouble() * zoom),
                     qRound(n.value(2).toDouble() * zoom), qRound(n.value(3).toDouble() * zoom));
    }
    QRect ObjectBox(THostWindow& w) { return ElementBox(w, QStringLiteral("document.getElementsByTagName('object')[0]")); }
    // Clicks the page's link of that id: within the origin the next page loads in place, another
    // origin is refused with a status text.
    bool ClickLink(THostWindow& w, const char* id)
    {
        const QRect r = ElementBox(w, QStringLiteral("document.getElementById('%1')").arg(QLatin1String(id)));
        if (r.isEmpty())
            return false;
        QTest::mouseClick(w.View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, r.center());
        return true;
    }
    // Clicks the page's link "fremd" (another origin) and answers the host's question; the browser
    // then holds opened addresses.
    void ClickLinkAndAnswer(THostWindow& w, const TBrowserStandIn& browser, QMessageBox::ButtonRole answer,
                            qsizetype opened)
    {
        const QString fremd = QStringLiteral("http://127.0.0.2:1/fremd.html");
        TAnswerQuestions answers(answer);
        ASSERT_TRUE(ClickLink(w, "fremd"));
        ASSERT_TRUE(WaitFor([&] { return !answers.asked.isEmpty(); }));
        EXPECT_TRUE(answers.asked.front().contains(fremd)) << answers.asked.front().toStdString();
        EXPECT_TRUE(WaitFor([&] { return w.StatusText().contains(QLatin1String("fremd.html")); }));
        EXPECT_EQ(browser.opened.size(), opened);
        if (answer == QMessageBox::YesRole && !browser.opened.isEmpty()) {
            EXPECT_EQ(browser.opened.back(), QUrl(fremd));
        }
    }
    bool WaitPlaced(THostWindow& w)
    {
        bool placed = false;
        const auto c = QObject::connect(&w, &THostWindow::ControlsPlaced, [&] { placed = true; });
        const bool ok = WaitFor([&] { return placed; });
        QObject::disconnect(c);
        return ok;
    }
    // The window as shown, kept in the build folder for people to look at.
    // Chromium's frames come in after the scroll: the picture is taken once no new one came for a while.
    static void SaveShot(QWidget& w, const char* name)
    {
        QImage shot = w.grab().toImage();
        for (int frames = 0; frames < 20 && WaitFor([&] { return w.grab().toImage() != shot; }, 500); ++frames)
            shot = w.grab().toImage();
        shot.save(QDir::current().filePath(QLatin1String(name)));
    }
    static PXSite SiteOf(const THostControl& c) { return c.Site(); }
    static QString CacheFiles() { return QDir(HostCacheFolder()).entryList(QDir::Files).join(u' '); }

    QTemporaryDir dir;
    THostTestServer server;
    QPoint pointA, middle, link;
};

// Whether the control shows something other than its white ground around p.
bool PaintedAround(QWidget& control, QPoint p)
{
    const QImage image = control.grab().toImage();
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && qGray(image.pixel(q)) < 200)
                return true;
        }
    return false;
}

// The widget of the control that takes the mouse at p (in the control's coordinates), and p in it.
std::pair<QWidget*, QPoint> MouseTarget(QWidget& control, QPoint p)
{
    QWidget* area = control.childAt(p);
    if (!area)
        return {&control, p};
    return {area, area->mapFrom(&control, p)};
}

void SendMouse(QWidget& area, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(at), area.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&area, &e);
}

} // namespace

TEST_F(PlanoraXHostPage, WebPageGetsAControlOverItsObjectThatFollowsTheScroll)
{
    ServeAll();
    auto w = NewWindow();
    const QUrl page = server.Url(QStringLiteral("/aufgabe1.html"));
    ASSERT_TRUE(Open(*w, page));
    ASSERT_EQ(w->Controls().size(), 1u);
    const THostControl& control = *w->Controls().front();
    QWidget* widget = control.Widget();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->parentWidget(), w->View());
    EXPECT_TRUE(w->PropertiesAction()->isEnabled());

    // Over the object's box; the page is taller than the view and the box starts below it.
    const QRect box = ObjectBox(*w);
    EXPECT_EQ(widget->geometry(), box);
    EXPECT_EQ(box.size(), QSize(400, 300));
    ASSERT_GT(box.top(), w->View()->height());
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(control.GetText("DataFile").endsWith(QLatin1String("aufgabe1.geo")));

    // Wheel turns scroll the page until the box is half in view; the control moves along, clipped
    // to the viewport and above the render widget.
    QWidget* render = w->View()->focusProxy();
    ASSERT_TRUE(render);
    const int wanted = w->View()->height() - 150;
    QRect scrolled = box;
    for (int turn = 0; turn < 20 && scrolled.top() > wanted; ++turn) {
        const QPointF at(200, 100);
        const double before = w->View()->page()->scrollPosition().y();
        QWheelEvent wheel(at, render->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(render, &wheel);
        ASSERT_TRUE(WaitFor([&] { return w->View()->page()->scrollPosition().y() > before; })) << turn;
        scrolled = ObjectBox(*w);
    }
    ASSERT_LE(scrolled.top(), wanted);
    ASSERT_GT(scrolled.top(), 0);
    EXPECT_TRUE(WaitFor([&] { return widget->geometry() == scrolled; }));
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->mask().boundingRect(), QRect(0, 0, 400, w->View()->height() - scrolled.top()));
    const QObjectList siblings = w->View()->children();
    EXPECT_GT(siblings.indexOf(widget), siblings.indexOf(render));
    SaveShot(*w, "host_web_page.png");

    // The site: the real page URL, downloads through the host into the cache folder.
    PXSite site = SiteOf(control);
    ASSERT_TRUE(site.pageUrl);
    EXPECT_EQ(QUrl(QString::fromUtf8(site.pageUrl(site.context))), page);
    ASSERT_TRUE(site.download);
    struct Done { std::optional<QString> path; } done;
    auto answer = [](void* context, const char* path) { static_cast<Done*>(context)->path = QString::fromUtf8(path); };
    ASSERT_EQ(site.download(site.context, server.Url(QStringLiteral("/aufgabe2.geo")).toEncoded().constData(), answer,
                            &done), 1);
    ASSERT_TRUE(WaitFor([&] { return done.path.has_value(); }));
    EXPECT_TRUE(done.path->startsWith(HostCacheFolder()));
    EXPECT_EQ(QFile(*done.path).size(), Read(QStringLiteral("aufgabe2.geo")).size());
    EXPECT_EQ(site.download(site.context, "http://127.0.0.2:1/aufgabe2.geo", answer, &done), 0);
    // A download the control cancels never answers and leaves no file.
    server.Serve(QStringLiteral("/langsam.geo"), {200, {}, "text/html", {}, -1, true});
    Done cancelled;
    ASSERT_EQ(site.download(site.context, server.Url(QStringLiteral("/langsam.geo")).toEncoded().constData(), answer,
                            &cancelled), 1);
    ASSERT_TRUE(WaitFor([&] { return server.Requests().contains(QStringLiteral("/langsam.geo")); }));
    ASSERT_TRUE(site.cancelDownload);
    site.cancelDownload(site.context, &cancelled);
    EXPECT_EQ(w->Fetcher().Running(), 0);

    // The window has the page's title.
    EXPECT_TRUE(WaitFor([&] { return w->windowTitle().contains(QLatin1String("aufgabe1.html")); }));
    EXPECT_EQ(w->windowTitle(), w->View()->page()->title());

    // Another origin goes to the desktop's browser (the control has asked) and the page stays; the
    // own origin loads in place, but only after the call.
    TBrowserStandIn browser;
    site.navigate(site.context, "http://127.0.0.2:1/anders.html", "");
    EXPECT_TRUE(WaitFor([&] { return !browser.opened.isEmpty(); }));
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.2:1/anders.html"))});
    EXPECT_TRUE(w->StatusText().contains(QLatin1String("anders.html")));
    EXPECT_EQ(w->PageUrl(), page);
    const QUrl next = server.Url(QStringLiteral("/aufgabe2.html"));
    site.navigate(site.context, next.toEncoded().constData(), "");
    EXPECT_EQ(w->PageUrl(), page);   // still inside the control's call
    bool placed = false;
    QObject::connect(w.get(), &THostWindow::ControlsPlaced, [&] { placed = true; });
    ASSERT_TRUE(WaitFor([&] { return placed; }));
    EXPECT_EQ(w->PageUrl(), next);
    ASSERT_EQ(w->Controls().size(), 1u);
    EXPECT_TRUE(w->Controls().front()->GetText("DataFile").endsWith(QLatin1String("aufgabe2.geo")));

    // The old control went with its page, and its download file with it.
    EXPECT_FALSE(QFile::exists(*done.path));
    EXPECT_FALSE(cancelled.path.has_value());

    // The page's own links: another origin after a question that shows it, in the desktop's
    // browser (No keeps it shut, with a status text); the own one in place.
    ClickLinkAndAnswer(*w, browser, QMessageBox::NoRole, 1);
    ClickLinkAndAnswer(*w, browser, QMessageBox::YesRole, 2);
    EXPECT_EQ(w->PageUrl(), next);
    ASSERT_TRUE(ClickLink(*w, "weiter"));
    ASSERT_TRUE(WaitPlaced(*w));
    EXPECT_EQ(w->PageUrl(), page);
    ASSERT_EQ(w->Controls().size(), 1u);

    // A place on the same page keeps the page and its control.
    const THostControl* same = w->Controls().front().get();
    const qsizetype requests = server.Requests().size();
    ASSERT_TRUE(ClickLink(*w, "anker"));
    EXPECT_TRUE(WaitFor([&] { return w->View()->page()->url().fragment() == QLatin1String("ende"); }));
    ASSERT_EQ(w->Controls().size(), 1u);
    EXPECT_EQ(w->Controls().front().get(), same);
    EXPECT_EQ(server.Requests().size(), requests);

    // A wider window centres the object anew; the control follows.
    const QRect narrow = ObjectBox(*w);
    w->resize(900, 500);
    EXPECT_TRUE(WaitFor([&] { return ObjectBox(*w).left() > narrow.left(); }));
    EXPECT_TRUE(WaitFor([&] { return w->Controls().front()->Widget()->geometry() == ObjectBox(*w); }));

    // A page above its cap is not shown.
    w->OpenPage(server.Url(QStringLiteral("/gross.html")));
    EXPECT_TRUE(WaitFor([&] { return w->StatusText().contains(QLatin1String("gross.html")); }));
    EXPECT_TRUE(w->Controls().empty());

    w.reset();
    EXPECT_EQ(CacheFiles(), QString());
    const QStringList seen = server.Requests();
    EXPECT_TRUE(seen.contains(QStringLiteral("/bild.png")));
    EXPECT_TRUE(seen.contains(QStringLiteral("/stil.css")));
    for (const char* never : {"/planorax3.cab", "/fremd.html", "/rahmen.html", "/skript.js", "/direkt.png", "/ton.ogg",
                              "/vorab.html"})
        EXPECT_FALSE(seen.contains(QLatin1String(never))) << never;
}

// Needs the control's load pipeline and painting: it takes its drawing from the page's folder
// through the host's download, shows it over the object's box and follows the mouse.
TEST_F(PlanoraXHostPage, WebPageShowsItsDrawingOverTheObjectAndTheMouseMovesIt)
{
    ServeAll();
    auto w = NewWindow();
    w->resize(700, 1200);   // the whole box in view
    ASSERT_TRUE(Open(*w, server.Url(QStringLiteral("/aufgabe1.html"))));
    ASSERT_EQ(w->Controls().size(), 1u);
    const THostControl& control = *w->Controls().front();
    // The drawing's name comes from the page's folder.
    EXPECT_EQ(control.GetText("DataFile"), server.Url(QStringLiteral("/aufgabe1.geo")).toString());
    QWidget& widget = *control.Widget();
    EXPECT_TRUE(WaitFor([&] { return server.Requests().contains(QStringLiteral("/aufgabe1.geo")); }));
    ASSERT_TRUE(WaitFor([&] { return PaintedAround(widget, middle); }));
    EXPECT_TRUE(WaitFor([&] { return CacheFiles().isEmpty(); }));   // read and removed
    // The page's text stands above the control, the drawing inside it.
    const QRect box = widget.geometry();
    const QImage shot = w->View()->grab().toImage();
    int textPixels = 0;
    for (int y = 0; y < box.top(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            textPixels += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(textPixels, 200);
    SaveShot(*w, "host_web_drawing.png");

    // A point dragged by the mouse.
    const auto [area, from] = MouseTarget(widget, pointA);
    const QPoint to = from + QPoint(60, 40);
    SendMouse(*area, QEvent::MouseMove, from, Qt::NoButton);   // the pointer comes over the point first
    SendMouse(*area, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(*area, QEvent::MouseMove, from + QPoint(30, 20), Qt::LeftButton);
    SendMouse(*area, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(*area, QEvent::MouseButtonRelease, to, Qt::NoButton);
    EXPECT_TRUE(WaitFor([&] {
        return PaintedAround(widget, pointA + QPoint(60, 40)) && !PaintedAround(widget, pointA);
    }));

    // The text box's link to aufgabe2.geo leads to the page aufgabe2.html of the same site, at once.
    TAnswerQuestions answers;
    ASSERT_FALSE(link.isNull());
    const auto [linkArea, at] = MouseTarget(widget, link);
    SendMouse(*linkArea, QEvent::MouseMove, at, Qt::NoButton);
    SendMouse(*linkArea, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(*linkArea, QEvent::MouseButtonRelease, at, Qt::NoButton);
    SendMouse(*linkArea, QEvent::MouseMove, at, Qt::NoButton);
    SendMouse(*linkArea, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    SendMouse(*linkArea, QEvent::MouseButtonRelease, at, Qt::NoButton);
    ASSERT_TRUE(WaitPlaced(*w));
    EXPECT_EQ(w->PageUrl(), server.Url(QStringLiteral("/aufgabe2.html")));
    EXPECT_EQ(answers.asked, QStringList());
    w.reset();
    EXPECT_EQ(CacheFiles(), QString());
}

// A page whose control is wider than the window: the window grows to the page, so that it has no
// horizontal scroll bar.
TEST_F(PlanoraXHostPage, WindowTakesTheWidthOfAWidePage)
{
    THtmlPageSettings s;
    s.GEOFilePath = Path(QStringLiteral("aufgabe1.geo"));
    s.HTMLFilePath = Path(QStringLiteral("breit.html"));
    s.ViewerPath = QStringLiteral("planorax3.cab");
    s.Width = 707;   // the window is 700 wide: the page's margins and the control do not fit
    s.Height = 200;
    ASSERT_EQ(WriteControlHTMLPage(s.HTMLFilePath, s, false), 0);
    auto w = NewWindow();
    ASSERT_TRUE(Open(*w, QUrl::fromLocalFile(s.HTMLFilePath)));
    const auto scrollsSideways = [&] {
        std::optional<bool> answer;
        w->View()->page()->runJavaScript(
            QStringLiteral("document.documentElement.scrollWidth > document.documentElement.clientWidth"),
            QWebEngineScript::ApplicationWorld, [&](const QVariant& v) { answer = v.toBool(); });
        return WaitFor([&] { return answer.has_value(); }) ? *answer : true;
    };
    EXPECT_TRUE(WaitFor([&] { return !scrollsSideways(); }));
    EXPECT_GT(w->width(), 700);
    EXPECT_LE(w->frameGeometry().width(), w->screen()->availableGeometry().width());
}

TEST_F(PlanoraXHostPage, FilePageGetsAControlAndOpensOnlyLocalPages)
{
    auto w = NewWindow();
    const QUrl page = QUrl::fromLocalFile(Path(QStringLiteral("aufgabe1.html")));
    ASSERT_TRUE(Open(*w, page));
    ASSERT_EQ(w->Controls().size(), 1u);
    const THostControl& control = *w->Controls().front();
    EXPECT_EQ(control.Widget()->geometry(), ObjectBox(*w));
    PXSite site = SiteOf(control);
    EXPECT_EQ(QUrl(QString::fromUtf8(site.pageUrl(site.context))), page);
    EXPECT_FALSE(site.download);   // a file page's drawing is read in place

    TBrowserStandIn browser;
    site.navigate(site.context, "http://127.0.0.1:1/aufgabe2.html", "");
    EXPECT_TRUE(WaitFor([&] { return !browser.opened.isEmpty(); }));
    EXPECT_EQ(w->PageUrl(), page);
    const QUrl next = QUrl::fromLocalFile(Path(QStringLiteral("aufgabe2.html")));
    bool placed = false;
    QObject::connect(w.get(), &THostWindow::ControlsPlaced, [&] { placed = true; });
    site.navigate(site.context, next.toEncoded().constData(), "");
    ASSERT_TRUE(WaitFor([&] { return placed; }));
    EXPECT_EQ(w->PageUrl(), next);

    ClickLinkAndAnswer(*w, browser, QMessageBox::YesRole, 2);
    ASSERT_TRUE(ClickLink(*w, "weiter"));
    ASSERT_TRUE(WaitPlaced(*w));
    EXPECT_EQ(w->PageUrl(), page);
}

// Needs the control's load pipeline and painting: the drawing read in place from the file page's
// folder, and the same drawing without a page (--data-file); nothing is downloaded for either.
TEST_F(PlanoraXHostPage, FilePageAndDataFileShowTheirDrawing)
{
    auto w = NewWindow();
    w->resize(700, 1200);   // the whole box in view
    ASSERT_TRUE(Open(*w, QUrl::fromLocalFile(Path(QStringLiteral("aufgabe1.html")))));
    ASSERT_EQ(w->Controls().size(), 1u);
    EXPECT_EQ(w->Controls().front()->GetText("DataFile"),
              QUrl::fromLocalFile(Path(QStringLiteral("aufgabe1.geo"))).toString());
    QWidget& shown = *w->Controls().front()->Widget();
    EXPECT_TRUE(WaitFor([&] { return shown.geometry() == ObjectBox(*w); }));
    EXPECT_TRUE(WaitFor([&] { return PaintedAround(shown, middle); }));
    SaveShot(*w, "host_file_page.png");
    ASSERT_TRUE(w->OpenDataFile(Path(QStringLiteral("aufgabe2.geo"))));
    EXPECT_TRUE(WaitFor([&] { return PaintedAround(*w->Controls().front()->Widget(), middle); }));
    SaveShot(*w, "host_data_file.png");
    EXPECT_EQ(CacheFiles(), QString());
}

// A page whose control shows a graph that calls itself without end, and the same drawing without a
// page: the control paints (the graph has no value anywhere) and the host goes on.
TEST_F(PlanoraXHostPage, AGraphCallingItselfWithoutEndPaintsAndTheHostGoesOn)
{
    for (const char* name : {"viewer-page-recursive-graph.html", "bild.geo"})
        ASSERT_TRUE(QFile::copy(planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(name),
                                Path(QLatin1String(name))));
    auto w = NewWindow();
    w->resize(700, 600);
    ASSERT_TRUE(Open(*w, QUrl::fromLocalFile(Path(QStringLiteral("viewer-page-recursive-graph.html")))));
    ASSERT_EQ(w->Controls().size(), 1u);
    QWidget& shown = *w->Controls().front()->Widget();
    EXPECT_TRUE(WaitFor([&] { return shown.geometry() == ObjectBox(*w); }));
    EXPECT_FALSE(shown.grab().isNull());
    ASSERT_TRUE(w->OpenDataFile(Path(QStringLiteral("bild.geo"))));
    EXPECT_FALSE(w->Controls().front()->Widget()->grab().isNull());
    EXPECT_TRUE(w->isVisible());
}

// A page whose control shows a term naming a distance without the measurement its file would hold,
// and the same drawing without a page: the control reads it, paints its points and term, and the
// host goes on.
TEST_F(PlanoraXHostPage, ATermWithoutItsMeasurementIsShownOnAPageAndAlone)
{
    const QString page = QStringLiteral("page-term-without-its-measurement.html");
    const QString drawing = QStringLiteral("page-term-without-its-measurement.geo");
    for (const QString& name : {page, drawing})
        ASSERT_TRUE(QFile::copy(planora::test::FixturesDir() + QStringLiteral("/repro/") + name, Path(name)));
    auto painted = [](QWidget& control) {
        const QImage image = control.grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark > 20;
    };
    auto w = NewWindow();
    w->resize(700, 600);
    ASSERT_TRUE(Open(*w, QUrl::fromLocalFile(Path(page))));
    ASSERT_EQ(w->Controls().size(), 1u);
    QWidget& shown = *w->Controls().front()->Widget();
    EXPECT_TRUE(WaitFor([&] { return shown.geometry() == ObjectBox(*w); }));
    EXPECT_TRUE(WaitFor([&] { return painted(shown); }));
    ASSERT_TRUE(w->OpenDataFile(Path(drawing)));
    EXPECT_TRUE(WaitFor([&] { return painted(*w->Controls().front()->Widget()); }));
    EXPECT_TRUE(w->isVisible());
}

// The page host reads as the editor does: a drawing whose terms do not compile opens with them
// named in the reader's box, and one with a macro or a group condition that cannot be read names
// that, never a count of objects not read.
TEST_F(PlanoraXHostPage, WhatAReadLeavesOutIsNamedInItsBox)
{
    const struct {
        const char* file;
        const char* named;
    } cases[] = {
        {"terms-that-do-not-compile-and-a-13-digit-number.geo", "T10, T11, T12"},
        {"unreadable-macro-in-a-drawing.geo", "M1"},
        {"group-condition-that-does-not-compile.geo", "\"Kaputt\""},
    };
    auto w = NewWindow();
    w->resize(700, 600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString name = QLatin1String(c.file);
        ASSERT_TRUE(QFile::copy(planora::test::FixturesDir() + QStringLiteral("/repro/") + name, Path(name)));
        TAnswerQuestions answers(QMessageBox::AcceptRole);
        ASSERT_TRUE(w->OpenDataFile(Path(name)));
        ASSERT_TRUE(WaitFor([&] { return !answers.asked.isEmpty(); }));
        ASSERT_EQ(answers.asked.size(), 1);
        EXPECT_TRUE(answers.asked[0].contains(QString::fromUtf8(c.named))) << answers.asked[0].toStdString();
        EXPECT_FALSE(answers.asked[0].contains(QStringLiteral("Objekten erfolgreich")));
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(PlanoraXHostPage, DataFileShowsAControlWithoutAPageAndItsPropertyPage)
{
    auto w = NewWindow();
    const QString file = Path(QStringLiteral("aufgabe1.geo"));
    ASSERT_TRUE(w->OpenDataFile(file));
    ASSERT_EQ(w->Controls().size(), 1u);
    const THostControl& control = *w->Controls().front();
    EXPECT_EQ(control.GetText("DataFile"), file);
    EXPECT_TRUE(control.Widget()->isVisible());
    EXPECT_EQ(w->PageUrl(), QUrl());
    EXPECT_FALSE(SiteOf(control).download);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("aufgabe1.geo"));

    // "Eigenschaften..." shows the page with its field and browse button whole, and writes the
    // field into the control on OK only.
    QDialog* dialog = w->ShowProperties();
    ASSERT_TRUE(dialog);
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), file);
    QPushButton* browse = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Durchsuchen..."))
            browse = b;
    ASSERT_TRUE(browse);
    ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
    const QImage shot = dialog->grab().toImage();
    shot.save(QDir::current().filePath(QStringLiteral("host_property_page.png")));
    for (QWidget* part : {static_cast<QWidget*>(edit), static_cast<QWidget*>(browse)}) {
        SCOPED_TRACE(part->metaObject()->className());
        EXPECT_TRUE(part->isVisible());
        EXPECT_GE(part->width(), 100);
        EXPECT_GE(part->height(), 20);
        EXPECT_EQ(part->visibleRegion().boundingRect(), part->rect());   // nothing cut off
        // The part is drawn in the dialog's picture: more than one colour in its place.
        const QRect place(part->mapTo(dialog, QPoint(0, 0)), part->size());
        ASSERT_TRUE(shot.rect().contains(place));
        QSet<QRgb> colours;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 2);
    }
    // "Durchsuchen..." opens the file dialog in German, as the editor's are.
    std::optional<QStringList> fileDialogTexts;
    QTimer::singleShot(0, [&] {
        QTimer* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            QStringList texts;
            for (QLabel* l : d->findChildren<QLabel*>())
                texts << l->text().remove(u'&');   // without the mnemonics
            for (QPushButton* b : d->findChildren<QPushButton*>())
                texts << b->text().remove(u'&');
            fileDialogTexts = texts;
            d->reject();
            poll->deleteLater();
        });
        poll->start(20);
    });
    browse->click();
    ASSERT_TRUE(WaitFor([&] { return fileDialogTexts.has_value(); }));
    for (const char* german : {"Suchen in:", "Dateiname:", "Öffnen", "Abbrechen"})
        EXPECT_TRUE(fileDialogTexts->contains(QString::fromUtf8(german))) << german << " in "
                                                                        << fileDialogTexts->join(u'|').toStdString();
    for (const char* english : {"Look in:", "File name:", "Cancel", "Open"})
        EXPECT_FALSE(fileDialogTexts->contains(QString::fromUtf8(english))) << english;

    const QString other = Path(QStringLiteral("aufgabe2.geo"));
    edit->setText(other);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(control.GetText("DataFile"), other);
    dialog = w->ShowProperties();
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit*>()->setText(file);
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(control.GetText("DataFile"), other);

    // Without the library there is no control, and the status says why.
    THostWindow without(Path(QStringLiteral("fehlt/libplanorax3.so")));
    EXPECT_FALSE(without.OpenDataFile(file));
    EXPECT_TRUE(without.Controls().empty());
    EXPECT_TRUE(without.StatusText().contains(QLatin1String("fehlt")));
    EXPECT_FALSE(without.PropertiesAction()->isEnabled());
    EXPECT_EQ(without.ShowProperties(), nullptr);
}

// As root with Chromium's sandbox on, no page could be shown: the program says so on its standard
// error and in a box (it waits there until the box is closed) instead of ending without a word.
TEST(PlanoraXHostProgram, StartedAsRootWithTheSandboxOnItSaysWhatToSet)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only a run of the tests as root can start the host as root (CI runs as root)";
    QTemporaryDir dir;
    QFile page(dir.filePath(QStringLiteral("seite.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body>Seite</body></html>");
    page.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QString());
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(planora::test::HostProgram(), {page.fileName()});
    ASSERT_TRUE(host.waitForStarted(planora::test::kHangLimitMs));
    QByteArray said;
    QElapsedTimer hang;
    hang.start();
    while (!said.contains("QTWEBENGINE_DISABLE_SANDBOX=1") && host.state() == QProcess::Running && hang.elapsed() < planora::test::kHangLimitMs) {
        host.waitForReadyRead(500);
        said += host.readAllStandardError();
    }
    EXPECT_TRUE(said.contains("root")) << said.constData();
    EXPECT_TRUE(said.contains("QTWEBENGINE_DISABLE_SANDBOX=1")) << said.constData();
    EXPECT_EQ(host.state(), QProcess::Running);   // the box waits for its OK
    host.kill();
    host.waitForFinished(planora::test::kHangLimitMs);
}

// Started by an ordinary user with the sandbox on, the host says nothing of root and shows the page:
// its web engine asks for the page's picture, which the test sees opened. As root the host runs
// as the user nobody, from a copy in a folder that user can enter (the build and the temporary
// folder may lie where that user cannot); as any other user it runs as that user, from the build.
TEST(PlanoraXHostProgram, StartedAsAUserWithTheSandboxOnItShowsThePage)
{
    std::optional<TOtherUser> user;
    if (geteuid() == 0) {
        user = OtherUser("nobody");
        if (!user)
            GTEST_SKIP() << "this machine has no user nobody to start the host as";
    }
    const std::unique_ptr<QTemporaryDir> folder =
        user ? planora::test::FolderOthersReach() : std::make_unique<QTemporaryDir>();
    ASSERT_NE(folder, nullptr) << "no folder for temporary files that the user nobody can enter";
    QTemporaryDir& dir = *folder;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    QFile page(dir.filePath(QStringLiteral("seite.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>Seite</p><img src=\"zeichen.png\"></body></html>");
    page.close();
    QImage mark(8, 8, QImage::Format_RGB32);
    mark.fill(Qt::red);
    ASSERT_TRUE(mark.save(dir.filePath(QStringLiteral("zeichen.png"))));
    if (user) {
        for (const QString& path : {dir.path(), home, page.fileName(), dir.filePath(QStringLiteral("zeichen.png"))})
            ASSERT_EQ(chown(QFile::encodeName(path).constData(), user->uid, user->gid), 0) << path.toStdString();
    }
    ASSERT_EQ(chmod(QFile::encodeName(home).constData(), 0700), 0);
    QString program = planora::test::HostProgram();
    if (user) {
        ASSERT_TRUE(FolderClosedTo(*user, dir.path()).isEmpty()) << dir.path().toStdString();
        program = HostCopyIn(dir.filePath(QStringLiteral("programm")));
        ASSERT_FALSE(program.isEmpty()) << "the host could not be copied into " << dir.path().toStdString();
        ASSERT_TRUE(FolderClosedTo(*user, program).isEmpty());
    }

    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN), 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QString());
    for (const QString& key : env.keys())
        if (key.startsWith(QLatin1String("XDG_")))
            env.remove(key);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    QProcess host;
    host.setProcessEnvironment(env);
    host.setWorkingDirectory(dir.path());
    // A group of its own, so that the web engine's helpers go with the host at the end.
    host.setChildProcessModifier([user] {
        setsid();
        if (user && (setgroups(0, nullptr) != 0 || setgid(user->gid) != 0 || setuid(user->uid) != 0))
            _exit(126);
    });
    host.start(program, {page.fileName()});
    ASSERT_TRUE(host.waitForStarted(planora::test::kHangLimitMs)) << program.toStdString();
    const auto killGroup = [&] {
        if (host.processId() > 0)
            kill(-static_cast<pid_t>(host.processId()), SIGKILL);
        host.waitForFinished(planora::test::kHangLimitMs);
        close(watch);
    };

    QByteArray said;
    bool pictureOpened = false;
    QElapsedTimer hang;
    hang.start();
    // The root message ends the wait too: the host then waits in its box.
    while (!pictureOpened && !said.contains("QTWEBENGINE_DISABLE_SANDBOX") && host.state() == QProcess::Running &&
           hang.elapsed() < planora::test::kHangLimitMs) {
        host.waitForReadyRead(200);
        said += host.readAllStandardError();
        alignas(inotify_event) char events[4096];
        for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
            for (char* at = events; at < events + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->len > 0 && std::string_view(e->name) == "zeichen.png")
                    pictureOpened = true;
                at += sizeof(inotify_event) + e->len;
            }
    }
    said += host.readAllStandardError();
    const bool exitedAt126 = host.state() != QProcess::Running && host.exitCode() == 126;
    killGroup();
    if (exitedAt126)
        GTEST_SKIP() << "the host could not become the user nobody";
    if (said.contains("No usable sandbox"))
        GTEST_SKIP() << "this machine gives a user's web engine no sandbox: " << said.constData();
    EXPECT_FALSE(said.contains("QTWEBENGINE_DISABLE_SANDBOX")) << said.constData();
    EXPECT_TRUE(pictureOpened) << "the page's picture was never asked for; the host said: " << said.constData();
}

TEST(PlanoraXHostProgram, RefusesUnusableArgumentsWithItsUsage)
{
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--data-file")},
                                    QStringList{QStringLiteral("javascript:alert(1)")}}) {
        QProcess host;
        host.setProcessChannelMode(QProcess::MergedChannels);
        host.start(planora::test::HostProgram(), args);
        ASSERT_TRUE(host.waitForFinished(planora::test::kHangLimitMs));
        EXPECT_EQ(host.exitCode(), 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(host.readAll().isEmpty());
    }
}

#include "PlanoraXHostPageTest.moc"
