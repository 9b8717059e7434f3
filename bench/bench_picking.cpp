// Hit testing in the editor window: one mouse move (hit test plus cursor and highlight) over a
// drawing of 2,000 objects, per object; and the drag frame of a 1,000-object drawing (update,
// repaint and blit) as a multiple of the repaint alone.
#include "BenchScene.h"
#include "BenchWindow.h"
#include "mainwin/DrawingArea.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"

#include <QApplication>

#include <memory>

using namespace planora;

namespace {

std::unique_ptr<THauptfenster> g_window;
const BenchProgramFolder* g_folder = nullptr;

// A shown window whose drawing holds pairs of free points joined by segments (about count objects
// in all), or null with the benchmark ended when the window did not start.
THauptfenster* WindowWith(int count, benchmark::State& state)
{
    g_window.reset();
    g_window = g_folder->StartShown();
    if (!Premise(state, g_window != nullptr, "the window starts"))
        return nullptr;
    AddSegmentPairs(*g_window->Drawing(), count, 7);
    return g_window.get();
}

void BM_MouseMove2000(benchmark::State& state)
{
    THauptfenster* window = WindowWith(2000, state);
    if (!window)
        return;
    THauptfenster& w = *window;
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
    THauptfenster* window = WindowWith(1000, state);
    if (!window)
        return;
    THauptfenster& w = *window;
    for (auto _ : state)
        w.Drawing()->DrawFirstObjects(w.Drawing()->LastValidObjIndex, true);
}

void BM_DragFrame1000(benchmark::State& state)
{
    THauptfenster* window = WindowWith(1000, state);
    if (!window)
        return;
    THauptfenster& w = *window;
    TGeoObjListe* D = w.Drawing();
    // A free point that no other point shares its place with: a press there drags it and asks for
    // no choice between objects (its own segment under it asks none).
    TGeoObj* P = nullptr;
    int px = 0, py = 0;
    for (int i = 0; i <= D->LastValidObjIndex && P == nullptr; ++i) {
        TGeoObj* GO = D->Items(i);
        if (!GO->IsA<TGPoint>() || !GO->Parent.IsEmpty())
            continue;
        D->GetWinCoords(GO->X, GO->Y, px, py);
        const std::vector<TGeoObj*>& hits = w.Mode().Selected;
        if (w.FindObjectsAt(px, py, CG_ANY) == GO &&
            (hits.size() == 1 || (hits.size() == 2 && !hits[1]->IsA<TGPoint>())))
            P = GO;
    }
    if (!Premise(state, P != nullptr, "a free point stands apart from the other points"))
        return;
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
    const BenchProgramFolder folder;
    g_folder = &folder;
    BenchReport report("BM_Repaint1000");
    report.Premise(folder.Ready(), "the program folder with its help is made");
    app.Run(report);
    report.PrintRatios();
    // The floor of a drag frame: the repaint of the drawing it cannot leave out.
    report.Ratio("drag frame, 1,000 objects / one repaint of them", "BM_DragFrame1000", {"BM_Repaint1000"});
    g_window.reset();
    return report.Finish();
}
