// A dialog kept between openings opens again where it was, under a real window manager: a test X
// server with openbox, and a child run of this test binary on it (the drift of a title bar per
// opening shows only where the window system adds frames). Every wait is for the event it needs
// (the window manager running, the frame, the window gone); the limits only guard a hang.
#include "WindowManagerRun.h"

#include "dialogs/ScreenPlacement.h"

#include <QDialog>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

namespace planora {
namespace {

constexpr char ChildVariable[] = "PLANORA_REOPEN_PLACE_CHILD";
constexpr int kHangLimitMs = kWindowManagerHangLimitMs;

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
        // The next opening maps the window again only once the window manager has given it back.
        ASSERT_TRUE(HiddenAndReleased(d));
    }
}

TEST(ReopenPlace, ADialogOpensAgainWhereItWasUnderAWindowManager)
{
    const QString missing = WindowManagerMissing();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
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
