// A dialog kept between openings opens again where it was, under a real window manager: a test X
// server with openbox, and a child run of this test binary on it (the drift of a title bar per
// opening shows only where the window system adds frames).
#include "WindowManagerRun.h"

#include "dialogs/ScreenPlacement.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

namespace planora {
namespace {

constexpr char ChildVariable[] = "PLANORA_REOPEN_PLACE_CHILD";

// The frame's top-left after the window manager has placed the window.
QPoint ShownPlace(QDialog& d)
{
    d.show();
    if (!QTest::qWaitForWindowExposed(&d, 5000))
        return {-1, -1};
    QTest::qWait(400);   // the frame arrives after the exposure
    return d.frameGeometry().topLeft();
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
        QTest::qWait(200);
    }
}

TEST(ReopenPlace, ADialogOpensAgainWhereItWasUnderAWindowManager)
{
    if (!WindowManagerAvailable())
        GTEST_SKIP() << "needs Xvfb and openbox (./dev installs them)";
    const QString output = RunUnderWindowManager(QSize(1024, 768), QStringLiteral("ReopenPlaceChild.DISABLED_OpensADialogThreeTimes"),
                                                 ChildVariable);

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
