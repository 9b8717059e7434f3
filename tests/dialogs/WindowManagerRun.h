#pragma once
// A child run of the test binary on a test X server with openbox: for the tests where frames, the
// window manager's placement and its title bars count. Every wait is for the event it needs (the
// server's display, the window manager running, the child's end); the limits only guard a hang.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

namespace planora {

inline constexpr int kWindowManagerHangLimitMs = 30000;

// Why no test X server with openbox can run here, empty when it can. ./dev installs both, so a
// missing one is a broken set-up: the tests fail with this reason instead of skipping.
inline QString WindowManagerMissing()
{
    for (const char* program : {"/usr/bin/Xvfb", "/usr/bin/openbox"})
        if (!QFileInfo::exists(QLatin1String(program)))
            return QStringLiteral("%1 is missing (./dev setup installs xvfb and openbox)").arg(QLatin1String(program));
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
        const QRect frame = w.frameGeometry();
        const bool framed = frame != w.geometry() && frame != before;
        same = framed && frame == last ? same + 1 : 0;
        last = frame;
        if (same >= kSamePolls)
            return frame;
    }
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
        output = QString::fromLocal8Bit(child.readAllStandardOutput());
    }
    wm.kill();
    server.kill();
    wm.waitForFinished();
    server.waitForFinished();
    return output;
}

} // namespace planora
