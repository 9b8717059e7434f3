// Windows the program places lie on the screen they open on: the help window centred on an owner
// near the screen's edge, a dialog reopened at a place beyond the edge, the object picker at the
// screen's corner, each moved in, and a drawing's value table saved without a place or at the
// screen's top-left corner; and the picker is wide enough for its title in the window
// manager's title bar (every glyph of it shown as the window manager draws it). Offscreen, and
// under a real window manager (a test X server of 1280 x 1024 with openbox, and a child run of this
// test binary on it), where frames and the title font count.
#include "WindowManagerRun.h"

#include "constructions/GFunktion.h"
#include "dialogs/FunkTableWin.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/QtUiService.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SelectDlg.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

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

// The window's frame: under the window manager as the X server holds it.
QRect Frame(const QWidget& w) { return UnderWindowManager() ? WindowManagerFrame(w) : w.frameGeometry(); }

// The window hidden as the user closes it: under the window manager, once its frame is gone.
bool Hidden(QWidget& w)
{
    if (UnderWindowManager())
        return HiddenAndReleased(w);
    w.hide();
    return true;
}

QString HelpFolder(const QTemporaryDir& dir)
{
    QFile index(dir.filePath(QStringLiteral("index.html")));
    if (index.open(QIODevice::WriteOnly))
        index.write("<html><head><title>Inhaltsverzeichnis</title></head><body>Inhalt</body></html>");
    return dir.path();
}

// The frames of the placed windows by name, and what went wrong on the way: a wait that never
// ended, a title the window manager cuts.
struct Placed {
    std::map<QString, QRect> frames;
    QStringList problems;
};

// A dialog shown, moved half beyond the screen's edge as the user may leave it, closed and opened
// again: its frame when it opened again.
void ReopenBeyondTheEdge(QWidget& owner, const QRect& work, Placed& placed)
{
    QDialog remembered(&owner);
    remembered.setWindowTitle(QStringLiteral("Einstellungen"));
    remembered.resize(300, 200);
    ReopenWhereItWas(remembered);
    remembered.show();
    if (!Shown(remembered)) {
        placed.problems << QStringLiteral("the dialog was never shown");
        return;
    }
    const QRect before = Frame(remembered);
    remembered.move(work.right() - 100, work.bottom() - 80);
    // The window manager takes the move in its own time; the place it keeps is the one asked.
    if (!QTest::qWaitFor([&] { return Frame(remembered) != before; }, kWindowManagerHangLimitMs)) {
        placed.problems << QStringLiteral("the move beyond the edge was never taken");
        return;
    }
    if (!Hidden(remembered)) {
        placed.problems << QStringLiteral("the closed dialog kept its frame");
        return;
    }
    remembered.show();
    if (Shown(remembered))
        placed.frames[QStringLiteral("reopened")] = Frame(remembered);
    else
        placed.problems << QStringLiteral("the dialog opened again was never shown");
}

class TTableHost : public TFunkTableHost {
public:
    explicit TTableHost(TGeoObjListe& drawing) : m_drawing(drawing) {}
    TGeoObjListe* TableDrawing() override { return &m_drawing; }
    void PostCloseValueTable() override {}

private:
    TGeoObjListe& m_drawing;
};

// A drawing's value table as reading the drawing restores it: one whose file holds no place (as
// every rectangle of zeros reads), and one saved with its client area at the screen's corner.
void OpenValueTables(QWidget& owner, Placed& placed)
{
    InitEngine();
    const TRect window(0, 0, 400, 300);
    TRecordingCanvas canvas(window);
    TGeoObjListe drawing(nullptr, &canvas, window);
    drawing.InitCoordSys(200, 150, window, 0, true);
    const TGeoObj* graph = drawing.InsertObject(NewGeoObj<TGFunktion>(&drawing, QStringLiteral("x^2")));
    TTableHost host(drawing);
    const std::pair<const char*, TRect> saved[] = {{"table", TRect()}, {"tableincorner", TRect(0, 0, 320, 380)}};
    for (const auto& [name, rect] : saved) {
        TValTabData state;
        state.vis = true;
        state.xmin = QStringLiteral("0");
        state.xmax = QStringLiteral("2");
        state.dx = QStringLiteral("1");
        state.marked = QString::number(graph->GeoNum());
        state.rect = rect;
        const std::unique_ptr<TFunkTableWin> table(TFunkTableWin::CreateWXMLD(&owner, host, drawing, state));
        table->show();
        if (Shown(*table))
            placed.frames[QString::fromLatin1(name)] = Frame(*table);
        else
            placed.problems << QStringLiteral("the value table was never shown");
        if (!Hidden(*table))
            placed.problems << QStringLiteral("the closed value table kept its frame");
    }
}

// The windows placed near an owner standing at the lower right of the screen.
Placed PlaceWindowsNearTheEdge(QSize ownerSize)
{
    Placed placed;
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Planora"));
    owner.resize(ownerSize);
    owner.move(work.right() - ownerSize.width() - 40, work.bottom() - ownerSize.height() - 60);
    owner.show();
    if (!Shown(owner)) {
        placed.problems << QStringLiteral("the owner was never shown");
        return placed;
    }
    placed.frames[QStringLiteral("owner")] = Frame(owner);

    QTemporaryDir dir;
    QtUiService ui(&owner, HelpFolder(dir));
    ui.ShowHelp(HelpContentsContext);
    if (THelpWindow* help = ui.HelpWindow(); help && Shown(*help))
        placed.frames[QStringLiteral("help")] = Frame(*help);
    else
        placed.problems << QStringLiteral("the help window was never shown");

    ReopenBeyondTheEdge(owner, work, placed);
    OpenValueTables(owner, placed);

    TSelectDlg picker(&owner);
    picker.LoadObjList(work.right() - 5, work.bottom() - 5, {QStringLiteral("O"), QStringLiteral("ya")});
    picker.show();
    if (!Shown(picker)) {
        placed.problems << QStringLiteral("the picker was never shown");
        return placed;
    }
    placed.frames[QStringLiteral("picker")] = Frame(picker);
    if (UnderWindowManager()) {
        // Measured in the title bar the window manager draws, with its font, icon and buttons.
        const QString cut = TitleCut(picker);
        if (cut.isEmpty())
            placed.frames[QStringLiteral("pickertitle")] = QRect(QPoint(0, 0), TitleBar(picker).size());
        else
            placed.problems << QStringLiteral("the picker's title: ") + cut;
    }
    return placed;
}

void ExpectOnScreen(const Placed& placed, const QRect& work)
{
    EXPECT_TRUE(placed.problems.isEmpty()) << placed.problems.join(QStringLiteral("; ")).toStdString();
    for (const char* name : {"help", "reopened", "picker", "table", "tableincorner"}) {
        const auto found = placed.frames.find(QString::fromLatin1(name));
        ASSERT_NE(found, placed.frames.end()) << name;
        const QRect& f = found->second;
        EXPECT_TRUE(work.contains(f)) << name << " at " << f.x() << "," << f.y() << " " << f.width() << "x" << f.height()
                                      << " outside " << work.width() << "x" << work.height();
    }
    // The table whose file gives no place stands centred on its owner, as far as the screen lets
    // it: across (there is room), and up and down unless the screen's bottom pushed it up.
    const auto owner = placed.frames.find(QStringLiteral("owner"));
    const auto table = placed.frames.find(QStringLiteral("table"));
    ASSERT_TRUE(owner != placed.frames.end() && table != placed.frames.end());
    const QPoint off = table->second.center() - owner->second.center();
    EXPECT_LE(std::abs(off.x()), 1) << "across by " << off.x();
    EXPECT_TRUE(std::abs(off.y()) <= 1 || (off.y() < 0 && table->second.bottom() == work.bottom()))
        << "up and down by " << off.y() << ", bottom " << table->second.bottom() << " of " << work.bottom();
}

TEST(PlacedOnScreen, WindowsNearTheScreensEdgeAreMovedOntoIt)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The help window (640 x 520) centred on this owner would reach below the screen.
    ExpectOnScreen(PlaceWindowsNearTheEdge(QSize(work.width() / 2, work.height() / 3)), work);
}

// Started by the test below on its X server (disabled in plain runs): prints the frames.
TEST(PlacedOnScreenChild, DISABLED_PlacesWindowsNearTheEdge)
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        GTEST_SKIP() << "run by PlacedOnScreen.UnderAWindowManager";
    QTextStream out(stdout);
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    out << "frame work " << work.x() << " " << work.y() << " " << work.width() << " " << work.height() << "\n";
    const Placed placed = PlaceWindowsNearTheEdge(QSize(640, 440));
    for (const auto& [name, f] : placed.frames)
        out << "frame " << name << " " << f.x() << " " << f.y() << " " << f.width() << " " << f.height() << "\n";
    for (const QString& problem : placed.problems)
        out << "problem " << problem << "\n";
    out.flush();
}

TEST(PlacedOnScreen, UnderAWindowManager)
{
    const QString missing = WindowManagerMissing();
    ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    const QString output = RunUnderWindowManager(QSize(1280, 1024), QStringLiteral("PlacedOnScreenChild.DISABLED_PlacesWindowsNearTheEdge"),
                                                 ChildVariable);
    SCOPED_TRACE("the child's output:\n" + output.toStdString());
    Placed placed;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const QStringList v = line.split(QLatin1Char(' '));
        if (v.size() == 6 && v[0] == QStringLiteral("frame"))
            placed.frames[v[1]] = QRect(v[2].toInt(), v[3].toInt(), v[4].toInt(), v[5].toInt());
        else if (line.startsWith(QStringLiteral("problem ")))
            placed.problems << line.mid(8);
    }
    ASSERT_TRUE(placed.frames.contains(QStringLiteral("work")));
    const QRect work = placed.frames[QStringLiteral("work")];
    EXPECT_EQ(work, QRect(0, 0, 1280, 1024));
    ExpectOnScreen(placed, work);
    // The title was measured in a title bar that the window manager drew.
    ASSERT_TRUE(placed.frames.contains(QStringLiteral("pickertitle")));
    EXPECT_GT(placed.frames[QStringLiteral("pickertitle")].height(), 0);
}

} // namespace
} // namespace planora
