// Hit testing in the editor window: one mouse move (hit test plus cursor and highlight) over a
// drawing of 2,000 objects, per object; and the drag frame of a 1,000-object drawing (update,
// repaint and blit) as a multiple of the repaint alone.
#include "BenchScene.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

using namespace planora;

namespace {

std::unique_ptr<THauptfenster> g_window;
QTemporaryDir* g_dir = nullptr;

// A window whose drawing holds pairs of free points joined by segments (count objects in all).
THauptfenster& WindowWith(int count)
{
    g_window.reset();
    TMainWindowSetup setup;
    setup.Places.ProgramDir = g_dir->path();
    setup.Places.ProgramFile = g_dir->path() + QStringLiteral("/planora");
    setup.Places.UserDataDir = g_dir->path() + QStringLiteral("/config");
    g_window = std::make_unique<THauptfenster>(setup);
    g_window->resize(1000, 800);
    g_window->show();
    QApplication::processEvents();
    TGeoObjListe* D = g_window->Drawing();
    GlobalRandom().Seed(7);
    for (int i = 0; i + 3 <= count; i += 3) {
        auto a = std::make_unique<TGPoint>();
        a->InitAtWorld(D, GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        auto b = std::make_unique<TGPoint>();
        b->InitAtWorld(D, GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        TGeoObj* A = D->InsertObject(std::move(a));
        TGeoObj* B = D->InsertObject(std::move(b));
        auto s = std::make_unique<TGShortLine>();
        s->Init(D, A, B, true);
        D->InsertObject(std::move(s));
    }
    D->UpdateAllObjects();
    return *g_window;
}

void BM_MouseMove2000(benchmark::State& state)
{
    THauptfenster& w = WindowWith(2000);
    const int objects = w.Drawing()->LastValidObjIndex + 1;
    int x = 100;
    for (auto _ : state) {
        x = x >= 900 ? 100 : x + 7;
        w.FormMouseMove(0, x, 400);
    }
    state.counters["per_object_ns"] =
        benchmark::Counter(double(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Repaint1000(benchmark::State& state)
{
    THauptfenster& w = WindowWith(1000);
    for (auto _ : state)
        w.Drawing()->DrawFirstObjects(w.Drawing()->LastValidObjIndex, true);
}

void BM_DragFrame1000(benchmark::State& state)
{
    THauptfenster& w = WindowWith(1000);
    TGeoObjListe* D = w.Drawing();
    TGeoObj* P = D->Items(5);
    int px = 0, py = 0;
    D->GetWinCoords(P->X, P->Y, px, py);
    w.FormMouseMove(0, px, py);
    w.FormMouseDown(Qt::LeftButton, 8, px, py);
    const double x = P->X;
    w.FormMouseMove(8, px + 5, py + 5);
    if (!Premise(state, P->X != x, "the pressed point follows the mouse")) {
        w.FormMouseUp(Qt::LeftButton, 0, px, py);
        return;
    }
    int dy = 0;
    for (auto _ : state) {
        dy = (dy + 1) % 40;
        w.FormMouseMove(8, px + dy, py + dy);   // drag step, repaint of the drawing
        w.PaintBox1().repaint();                // the blit to the screen
    }
    w.FormMouseUp(Qt::LeftButton, 0, px, py);
}

} // namespace

BENCHMARK(BM_Repaint1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFrame1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MouseMove2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    QTemporaryDir dir;
    g_dir = &dir;
    BenchReport report("BM_Repaint1000");
    app.Run(report);
    report.PrintRatios();
    // The floor of a drag frame: the repaint of the drawing it cannot leave out.
    report.Ratio("drag frame, 1,000 objects / one repaint of them", "BM_DragFrame1000", {"BM_Repaint1000"});
    g_window.reset();
    return report.Finish();
}
