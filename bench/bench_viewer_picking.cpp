// The viewer's hit test against the editor's over the same drawing of 2,000 objects, in one run:
// GetMousedObject as a multiple of FindObjectsAt (the baseline).
#include "BenchRatio.h"
#include "mainwin/Picking.h"
#include "mainwin/shared/EngineStartup.h"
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

#include <memory>

using namespace planora;

namespace {

class BenchHost : public TCmdExecuterHost {
public:
    bool Closing() const override { return false; }
};

TRecordingCanvas* g_canvas = nullptr;

// Pairs of free points joined by segments, count objects in all.
std::unique_ptr<TGeoObjListe> DrawingWith(int count)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, g_canvas, TRect{0, 0, 1000, 800});
    D->InitCoordSys(500, 400, TRect{0, 0, 1000, 800}, 0, true);
    GlobalRandom().Seed(7);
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
    int x = 100;
    for (auto _ : state) {
        x = x >= 900 ? 100 : x + 7;
        benchmark::DoNotOptimize(FindObjectsAt(*D, x, 400, CG_ANY, nullptr, selected));
    }
}

void BM_ViewerGetMousedObject2000(benchmark::State& state)
{
    BenchHost host;
    TCmdExecuter ex(host, nullptr);
    ex.SetGeoListe(DrawingWith(2000));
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetSettings();
    Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
    Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
    InitEngine();
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TRecordingCanvas canvas(TRect{0, 0, 1000, 800});
    g_canvas = &canvas;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_EditorFindObjectsAt2000");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
