#pragma once
// A child run of the test binary on a test X server with openbox: for the tests where frames, the
// window manager's placement and its title bars count. Every wait is for the event it needs (the
// server's display, the window manager running, a window framed or given back, the child's end);
// the limits only guard a hang.
#include "support_main/HangLimit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace planora {

inline constexpr int kWindowManagerHangLimitMs = 10000;

// Why no test X server with openbox can run here, empty when it can. ./dev installs both, so a
// missing one is a broken set-up: the tests fail with this reason instead of skipping.
inline QString WindowManagerMissing()
{
    for (const char* program : {"/usr/bin/Xvfb", "/usr/bin/openbox"})
        if (!QFileInfo::exists(QLatin1String(program)))
            return QStringLiteral("%1 is missing (./dev setup installs xvfb and openbox)").arg(QLatin1String(program));
    return {};
}

// The frame the window manager put around w, as the X server holds it: the window below the root
// that holds w. Qt's frameGeometry can keep the margins it read before the window was framed, so
// the frame is measured here. An invalid rectangle while w stands on the root itself (unframed) or
// without an X server.
inline QRect WindowManagerFrame(const QWidget& w)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || !w.testAttribute(Qt::WA_WState_Created))
        return {};
    xcb_connection_t* c = x11->connection();
    const auto own = static_cast<xcb_window_t>(w.winId());
    xcb_window_t window = own;
    for (int level = 0; level < 16; ++level) {   // window managers nest a frame a few levels deep
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!tree)
            return {};
        if (tree->parent != tree->root) {
            window = tree->parent;
            continue;
        }
        if (window == own)
            return {};
        const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> g(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        if (!g)
            return {};
        return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
    }
    return {};
}

// The frame's geometry once the window manager has framed the window, the frame stands elsewhere
// than before (when given) and it has stopped moving (the same in several polls in a row); an
// invalid rectangle when it never did.
inline QRect SettledFrame(const QWidget& w, const QRect& before = {})
{
    constexpr int kSamePolls = 5;
    QElapsedTimer limit;
    limit.start();
    QRect last;
    int same = 0;
    while (limit.elapsed() < kWindowManagerHangLimitMs) {
        QTest::qWait(20);
        const QRect frame = WindowManagerFrame(w);
        const bool framed = frame.isValid() && frame != before;
        same = framed && frame == last ? same + 1 : 0;
        last = frame;
        if (same >= kSamePolls)
            return frame;
    }
    return {};
}

// Hides the window and waits until the window manager has taken its frame away: a window shown
// again before that can stay without a frame. False when that never came.
inline bool HiddenAndReleased(QWidget& w)
{
    w.hide();
    return QTest::qWaitFor([&w] { return !WindowManagerFrame(w).isValid(); }, kWindowManagerHangLimitMs);
}

// The title bar of a framed window as the screen shows it: the frame's top, down to the window.
inline QImage TitleBar(const QWidget& w)
{
    const QRect frame = WindowManagerFrame(w);
    return w.screen()
        ->grabWindow(0, frame.x(), frame.y(), frame.width(), w.geometry().top() - frame.top())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Whether the title bar shows every glyph of the title as in the probe's title bar at some place
// along it (a cut title has an ellipsis in place of some): the glyphs are the pixels of probe that
// differ from withoutTitle, the same probe's title bar with another title.
inline bool ShowsGlyphs(const QImage& bar, const QImage& probe, const QImage& withoutTitle)
{
    QList<QPoint> glyph;
    int left = probe.width();
    int right = -1;
    for (int y = 0; y < probe.height(); ++y)
        for (int x = 0; x < probe.width(); ++x)
            if (probe.pixel(x, y) != withoutTitle.pixel(x, y)) {
                glyph.append(QPoint(x, y));
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (glyph.isEmpty() || bar.height() != probe.height())
        return false;
    for (int dx = -left; dx + right < bar.width(); ++dx)
        if (std::all_of(glyph.cbegin(), glyph.cend(),
                        [&](const QPoint& p) { return bar.pixel(p.x() + dx, p.y()) == probe.pixel(p); }))
            return true;
    return false;
}

// Why the window manager does not show the whole title of the framed window w, made active; empty
// when it does. Measured on the screen: a probe window of the same kind, owner and title, as wide as the
// screen allows, shows the title's glyphs, which w's title bar must show unchanged.
inline QString TitleCut(QWidget& w)
{
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w, kWindowManagerHangLimitMs))
        return QStringLiteral("the window never became active");
    const QImage bar = TitleBar(w);
    QWidget probe(w.parentWidget(), w.windowFlags());
    probe.setWindowTitle(w.windowTitle());
    probe.resize(w.screen()->availableGeometry().width() - 2 * (WindowManagerFrame(w).width() - w.width()), 40);
    probe.show();
    if (!QTest::qWaitForWindowActive(&probe, kWindowManagerHangLimitMs) || !SettledFrame(probe).isValid())
        return QStringLiteral("the probe was never framed and active");
    const QImage titled = TitleBar(probe);
    probe.setWindowTitle(QStringLiteral("."));
    QImage other;
    if (!QTest::qWaitFor([&] { return (other = TitleBar(probe)) != titled; }, kWindowManagerHangLimitMs))
        return QStringLiteral("the probe's title bar never took another title");
    if (!ShowsGlyphs(bar, titled, other))
        return QStringLiteral("a title bar of %1 x %2 cuts the title").arg(bar.width()).arg(bar.height());
    return {};
}

// Runs the disabled test childTest of this binary with childVariable set, on a screen of the size,
// and gives its standard output (empty when the server or the window manager did not start).
inline QString RunUnderWindowManager(QSize screen, const QString& childTest, const char* childVariable)
{
    constexpr int limit = kWindowManagerHangLimitMs;
    QTemporaryDir dir;
    QProcess server;
    server.start(QStringLiteral("/usr/bin/Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height())});
    if (!dir.isValid() || !server.waitForReadyRead(limit))
        return {};
    const QString display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // Openbox runs its start-up command once it manages the screen: the file it touches says so.
    const QString running = dir.filePath(QStringLiteral("openbox-running"));
    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.start(QStringLiteral("/usr/bin/openbox"),
             {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("/usr/bin/touch ") + running});
    QString output;
    if (wm.waitForStarted(limit) && QTest::qWaitFor([&running] { return QFileInfo::exists(running); }, limit)) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + childTest, QStringLiteral("--gtest_also_run_disabled_tests")});
        child.waitForFinished(4 * limit);
        // The child's messages after its output, for a failure's report.
        output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
    }
    wm.kill();
    server.kill();
    wm.waitForFinished();
    server.waitForFinished();
    return output;
}

} // namespace planora
