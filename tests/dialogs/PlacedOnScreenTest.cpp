// Windows the program places lie on the screen they open on: the help window centred on an owner
// near the screen's edge, a dialog reopened at a place beyond the edge, the object picker at the
// screen's corner, each moved in; and the picker is wide enough for its title in the window
// manager's title bar. Offscreen, and under a real window manager (a test X server of 1280 x 1024
// with openbox, and a child run of this test binary on it), where frames and the title font count.
#include "WindowManagerRun.h"

#include "dialogs/HelpWindow.h"
#include "dialogs/QtUiService.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SelectDlg.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

#include <map>

namespace planora {
namespace {

constexpr char ChildVariable[] = "PLANORA_PLACED_ON_SCREEN_CHILD";

bool UnderWindowManager() { return !qEnvironmentVariableIsEmpty(ChildVariable); }

// Waits until the window is shown and, under the window manager, framed (the frame arrives after
// the exposure) and still.
bool Shown(QWidget& w)
{
    if (!QTest::qWaitForWindowExposed(&w, kWindowManagerHangLimitMs))
        return false;
    return !UnderWindowManager() || SettledFrame(w).isValid();
}

QString HelpFolder(const QTemporaryDir& dir)
{
    QFile index(dir.filePath(QStringLiteral("index.html")));
    if (index.open(QIODevice::WriteOnly))
        index.write("<html><head><title>Inhaltsverzeichnis</title></head><body>Inhalt</body></html>");
    return dir.path();
}

// The frames of the placed windows by name, an owner standing at the lower right of the screen.
std::map<QString, QRect> PlaceWindowsNearTheEdge(QSize ownerSize)
{
    std::map<QString, QRect> frames;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Planora"));
    owner.resize(ownerSize);
    owner.move(work.right() - ownerSize.width() - 40, work.bottom() - ownerSize.height() - 60);
    owner.show();
    if (!Shown(owner))
        return frames;

    QTemporaryDir dir;
    QtUiService ui(&owner, HelpFolder(dir));
    ui.ShowHelp(HelpContentsContext);
    if (THelpWindow* help = ui.HelpWindow(); help && Shown(*help))
        frames[QStringLiteral("help")] = help->frameGeometry();

    QDialog remembered(&owner);
    remembered.setWindowTitle(QStringLiteral("Einstellungen"));
    remembered.resize(300, 200);
    ReopenWhereItWas(remembered);
    remembered.show();
    if (Shown(remembered)) {
        const QRect before = remembered.frameGeometry();
        remembered.move(work.right() - 100, work.bottom() - 80);   // the user left it half outside
        // The window manager takes the move in its own time; the place it keeps is the one asked.
        (void)QTest::qWaitFor([&] { return remembered.frameGeometry() != before; }, kWindowManagerHangLimitMs);
        remembered.hide();
        remembered.show();
        if (Shown(remembered))
            frames[QStringLiteral("reopened")] = remembered.frameGeometry();
    }

    TSelectDlg picker(&owner);
    picker.LoadObjList(work.right() - 5, work.bottom() - 5, {QStringLiteral("O"), QStringLiteral("ya")});
    picker.show();
    if (Shown(picker))
        frames[QStringLiteral("picker")] = picker.frameGeometry();
    // What openbox needs for the title: its title font (sans, 8 points, bold) and, beside the
    // label, the icon and three buttons with their spacing, about six title-bar heights.
    QFont font(QStringLiteral("Sans"), 8, QFont::Bold);
    const int titleBar = picker.geometry().top() - picker.frameGeometry().top();
    frames[QStringLiteral("pickertitle")] =
        QRect(0, 0, QFontMetrics(font).horizontalAdvance(picker.windowTitle()) + 6 * titleBar, titleBar);
    return frames;
}

void ExpectOnScreen(const std::map<QString, QRect>& frames, const QRect& work)
{
    for (const char* name : {"help", "reopened", "picker"}) {
        const auto found = frames.find(QString::fromLatin1(name));
        ASSERT_NE(found, frames.end()) << name;
        const QRect& f = found->second;
        EXPECT_TRUE(work.contains(f)) << name << " at " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height()
                                      << " outside " << work.width() << "x" << work.height();
    }
}

TEST(PlacedOnScreen, WindowsNearTheScreensEdgeAreMovedOntoIt)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The help window (640 x 520) centred on this owner would reach below the screen.
    const auto frames = PlaceWindowsNearTheEdge(QSize(work.width() / 2, work.height() / 3));
    ExpectOnScreen(frames, work);
}

// Started by the test below on its X server (disabled in plain runs): prints the frames.
TEST(PlacedOnScreenChild, DISABLED_PlacesWindowsNearTheEdge)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "run by PlacedOnScreen.UnderAWindowManager";
    QTextStream out(stdout);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    out << "frame work " << work.x() << " " << work.y() << " " << work.width() << " " << work.height() << "\n";
    for (const auto& [name, f] : PlaceWindowsNearTheEdge(QSize(640, 440)))
        out << "frame " << name << " " << f.x() << " " << f.y() << " " << f.width() << " " << f.height() << "\n";
    out.flush();
}

TEST(PlacedOnScreen, UnderAWindowManager)
{
    const QString missing = WindowManagerMissing();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    const QString output = RunUnderWindowManager(QSize(1280, 1024), QStringLiteral("PlacedOnScreenChild.DISABLED_PlacesWindowsNearTheEdge"),
                                                 ChildVariable);
    std::map<QString, QRect> frames;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("frame "))) {
            const QStringList v = line.split(QLatin1Char(' '));
            if (v.size() == 6)
                frames[v[1]] = QRect(v[2].toInt(), v[3].toInt(), v[4].toInt(), v[5].toInt());
        }
    ASSERT_TRUE(frames.contains(QStringLiteral("work"))) << output.toStdString();
    EXPECT_EQ(frames[QStringLiteral("work")], QRect(0, 0, 1280, 1024));
    ExpectOnScreen(frames, frames[QStringLiteral("work")]);
    ASSERT_TRUE(frames.contains(QStringLiteral("pickertitle"))) << output.toStdString();
    EXPECT_GT(frames[QStringLiteral("pickertitle")].height(), 0);   // framed by the window manager
    EXPECT_GE(frames[QStringLiteral("picker")].width(), frames[QStringLiteral("pickertitle")].width());
}

} // namespace
} // namespace planora
