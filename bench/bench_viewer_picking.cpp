// The viewer's hit test against the editor's over the same drawing of 2,000 objects, in one run:
// GetMousedObject as a multiple of FindObjectsAt (the baseline).
#include "BenchScene.h"
#include "mainwin/Picking.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/Random.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "viewer/CmdExecuter.h"

#include <QApplication>

#include <algorithm>
#include <memory>

using namespace planora;

namespace {

// Each benchmark builds its own list through DrawingWith, which reseeds the generator with the
// same number, so both hit tests search equal points and segments. Before timing, each checks that
// the place of object 5 gives a hit, then sweeps x along the row y = 400 in the same sequence. One
// calls FindObjectsAt on the list itself, the other hands the list to a TCmdExecuter and asks
// that.
class BenchHost : public TCmdExecuterHost {
public:
    bool Closing() const override { return false; }
};

// Points to a canvas local to main, which outlives the lists because they are local to the
// benchmark functions.
TRecordingCanvas* g_canvas = nullptr;

// Pairs of free points joined by segments, count objects in all.
std::unique_ptr<TGeoObjListe> DrawingWith(int count)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, g_canvas, TRect{0, 0, 1000, 800});
    D->InitCoordSys(500, 400, TRect{0, 0, 1000, 800}, 0, true);
    GlobalRandom().Seed(7);
    // For a count of 2000, i ends at 1995: 666 passes, 1,998 inserted objects.
    for (int i = 0; i + 3 <= count; i += 3) {
        auto a = std::make_unique<TGPoint>();
        a->InitAtWorld(D.get(), GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        auto b = std::make_unique<TGPoint>();
        b->InitAtWorld(D.get(), GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        TGeoObj* A = D->InsertObject(std::move(a));
        TGeoObj* B = D->InsertObject(std::move(b));
        auto s = std::make_unique<TGShortLine>();
        s->Init(D.get(), A, B, true);
        D->InsertObject(std::move(s));
    }
    D->UpdateAllObjects();
    return D;
}

void BM_EditorFindObjectsAt2000(benchmark::State& state)
{
    auto D = DrawingWith(2000);
    std::vector<TGeoObj*> selected;
    const TGeoObj* P = D->Items(5);
    int px = 0, py = 0;
    // The hit tests take window pixels, so the point's world position is converted first.
    D->GetWinCoords(P->X, P->Y, px, py);
    FindObjectsAt(*D, px, py, CG_ANY, nullptr, selected);
    if (!Premise(state, std::find(selected.begin(), selected.end(), P) != selected.end(), "a point is hit at its place"))
        return;
    int x = 100;
    for (auto _ : state) {
        // x climbs by 7 from 100 to 905, then returns to 100, a cycle of 116 places that keeps the
        // test from repeating a single spot.
        x = x >= 900 ? 100 : x + 7;
        benchmark::DoNotOptimize(FindObjectsAt(*D, x, 400, CG_ANY, nullptr, selected));
    }
}

void BM_ViewerGetMousedObject2000(benchmark::State& state)
{
    // Declared before ex, which is given a reference to it, so the host is destroyed last.
    BenchHost host;
    TCmdExecuter ex(host, nullptr);
    auto D = DrawingWith(2000);
    const TGeoObj* P = D->Items(5);
    int px = 0, py = 0;
    D->GetWinCoords(P->X, P->Y, px, py);
    // D is empty after this move, which is why the pixel position was worked out above.
    ex.SetGeoListe(std::move(D));
    // Any object will do here, whereas the editor's premise looks for P itself among the hits.
    if (!Premise(state, ex.GetMousedObject(px, py, CG_ANY) != nullptr, "an object is hit at a point's place"))
        return;
    int x = 100;
    for (auto _ : state) {
        x = x >= 900 ? 100 : x + 7;
        benchmark::DoNotOptimize(ex.GetMousedObject(x, 400, CG_ANY));
    }
}

} // namespace

BENCHMARK(BM_EditorFindObjectsAt2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewerGetMousedObject2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TRecordingCanvas canvas(TRect{0, 0, 1000, 800});
    // Must precede app.Run, since DrawingWith passes this pointer to each list it makes.
    g_canvas = &canvas;
    // The name has to match the registered function, as the ratio below looks its times up by the
    // same text.
    BenchReport report("BM_EditorFindObjectsAt2000");
    app.Run(report);
    report.PrintRatios();
    // The floor: the editor's hit test over the same drawing.
    report.Ratio("viewer's hit test / the editor's, 2,000 objects", "BM_ViewerGetMousedObject2000",
                 {"BM_EditorFindObjectsAt2000"});
    return report.Finish();
}
