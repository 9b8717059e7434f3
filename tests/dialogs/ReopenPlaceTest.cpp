// A dialog kept between openings opens again where it was, under a real window manager: a test X
// server with openbox, and a child run of this test binary on it (the drift of a title bar per
// opening shows only where the window system adds frames). Every wait is for the event it needs
// (the window manager running, the frame, the window gone); the limits only guard a hang.
#include "dialogs/ScreenPlacement.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QWindow>
#include <gtest/gtest.h>

namespace planora {
namespace {

constexpr char ChildVariable[] = "PLANORA_REOPEN_PLACE_CHILD";
constexpr int kHangLimitMs = 30000;

// The frame's geometry once the window manager has framed the window and the frame has stopped
// moving (the same in several polls in a row); an invalid rectangle when it never did.
QRect SettledFrame(const QWidget& w)
{
    constexpr int kSamePolls = 5;
    QElapsedTimer limit;
    limit.start();
    QRect last;
    int same = 0;
    while (limit.elapsed() < kHangLimitMs) {
        QTest::qWait(20);
        const QRect frame = w.frameGeometry();
        const bool framed = frame != w.geometry();
        same = framed && frame == last ? same + 1 : 0;
        last = frame;
        if (same >= kSamePolls)
            return frame;
    }
    return {};
}

// The frame's top-left after the window manager has placed the window.
QPoint ShownPlace(QDialog& d)
{
    d.show();
    if (!QTest::qWaitForWindowExposed(&d, kHangLimitMs))
        return {-1, -1};
    const QRect frame = SettledFrame(d);
    return frame.isValid() ? frame.topLeft() : QPoint(-1, -1);
}

// Started by the test below on its X server (disabled in plain runs): opens a dialog three times
// and prints its places.
TEST(ReopenPlaceChild, DISABLED_OpensADialogThreeTimes)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "run by ReopenPlace.ADialogOpensAgainWhereItWasUnderAWindowManager";
    QDialog d;
    d.setWindowTitle(QStringLiteral("Einstellungen"));
    d.resize(300, 200);
    ReopenWhereItWas(d);
    QTextStream out(stdout);
    for (int i = 0; i < 3; ++i) {
        const QPoint p = ShownPlace(d);
        out << "place " << p.x() << " " << p.y() << "\n";
        out.flush();
        d.hide();
        // The next opening maps the window again only once the window system has taken it away.
        ASSERT_TRUE(QTest::qWaitFor([&d] { return !d.windowHandle()->isExposed(); }, kHangLimitMs));
    }
}

TEST(ReopenPlace, ADialogOpensAgainWhereItWasUnderAWindowManager)
{
    ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/usr/bin/Xvfb")) && QFileInfo::exists(QStringLiteral("/usr/bin/openbox")))
        << "Xvfb or openbox is missing (./dev setup installs xvfb and openbox)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess server;
    server.start(QStringLiteral("/usr/bin/Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                   QStringLiteral("-screen"), QStringLiteral("0"),
                                                   QStringLiteral("1024x768x24")});
    ASSERT_TRUE(server.waitForReadyRead(kHangLimitMs));
    const QString display = QStringLiteral(":") + QString::fromLatin1(server.readLine()).trimmed();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    // Openbox runs its start-up command once it manages the screen: the file it touches says so.
    const QString running = dir.filePath(QStringLiteral("openbox-running"));
    QProcess wm;
    wm.setProcessEnvironment(env);
    wm.start(QStringLiteral("/usr/bin/openbox"),
             {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("/usr/bin/touch ") + running});
    ASSERT_TRUE(wm.waitForStarted(kHangLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&running] { return QFileInfo::exists(running); }, kHangLimitMs))
        << "openbox did not start";

    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ReopenPlaceChild.DISABLED_OpensADialogThreeTimes"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(4 * kHangLimitMs));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    wm.kill();
    server.kill();
    wm.waitForFinished();
    server.waitForFinished();

    QList<QPoint> places;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("place "))) {
            const QStringList v = line.split(QLatin1Char(' '));
            places.append(QPoint(v[1].toInt(), v[2].toInt()));
        }
    ASSERT_EQ(places.size(), 3) << output.toStdString();
    EXPECT_NE(places[0], QPoint(-1, -1));
    EXPECT_EQ(places[1], places[0]);
    EXPECT_EQ(places[2], places[0]);
}

} // namespace
} // namespace planora
