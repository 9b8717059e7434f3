// Ending a recording: five traces of 2,000 recorded samples each (midpoints of a fixed point and a
// driver on a circle of its own) become dynamic loci through FinishLocLines, with the check for
// duplicates and the standard-curve test (each is recognised as a circle and the question is
// answered No). The baseline, measured in the same run, recomputes the five dynamic loci alone.
#include "BenchRatio.h"
#include "constructions/GLocLine.h"
#include "mainwin/ConstructionCommands.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace planora;

namespace {

constexpr int kLoci = 5;
constexpr int kSamples = 2000;

struct Scene {
    QImage screen{800, 600, QImage::Format_RGB32};
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
    std::vector<TGLocLine*> loci;
    std::vector<TVector3> centres;   // x, y and radius of each locus's path
    int lastValidBefore = 0;

    Scene()
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        Settings().LocLinesToStdCurves = true;
        screen.fill(Qt::white);
        canvas = std::make_unique<TPainterCanvas>(screen);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
        list->WriteNewLocLineStatus(olsDynamic | olsSpline);
        std::vector<std::pair<TGPoint*, TGeoObj*>> pairs;
        for (int i = 0; i < kLoci; ++i) {
            const double cx = 2.0 * i - 4.0;
            auto c = std::make_unique<TGBaseCircle>();
            c->InitPtRad(list.get(), TVector3(cx, 0, 0, 1), 1.0, true);
            TGeoObj* C = list->InsertObject(std::move(c));
            TGPoint* D = Pt(cx + 1, 0);
            D->BecomesChildOf(C);
            D->UpdateParams();
            TGeoObj* M = list->InsertObject(NewGeoObj<TGMiddlePt>(list.get(), D, Pt(cx, 2), true));
            pairs.emplace_back(D, M);
            centres.emplace_back(cx, 1, 0.5, 0);
        }
        lastValidBefore = list->LastValidObjIndex;
        for (auto [D, M] : pairs) {
            auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), M)));
            list->FillDragList(D);
            L->UpdateParams();
            list->ResetDragList(true);
            loci.push_back(L);
        }
    }
    TGPoint* Pt(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    }
    // The loci as a drag left them: static traces of their recorded samples.
    void Rerecord()
    {
        for (std::size_t i = 0; i < loci.size(); ++i) {
            TGLocLine* L = loci[i];
            L->WriteIsCircle(false);
            L->WriteIsDynamic(false);
            L->points.Clear();
            const TVector3& c = centres[i];
            for (int k = 0; k < kSamples; ++k) {
                const double a = 2 * std::numbers::pi * k / kSamples;
                L->points.Add(c.X + c.Z * std::cos(a), c.Y + c.Z * std::sin(a), a, 0);
            }
        }
    }
};

void BM_FinishLocLines(benchmark::State& state)
{
    Scene s;
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    for (auto _ : state) {
        state.PauseTiming();
        s.Rerecord();
        for (int i = 0; i < kLoci; ++i)
            ui.ExpectMessage(ModalResult::No);
        state.ResumeTiming();
        FinishLocLines(*s.list, s.lastValidBefore, false);
    }
    int dynamic = 0;
    for (TGLocLine* L : s.loci)
        dynamic += L->ReadIsDynamic() ? 1 : 0;
    state.counters["dynamic"] = dynamic;
    state.counters["samples"] = s.loci.front()->points.Count();
}

// The five loci made dynamic once, then only recomputed.
void BM_RecomputeFiveLoci(benchmark::State& state)
{
    Scene s;
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    s.Rerecord();
    for (int i = 0; i < kLoci; ++i)
        ui.ExpectMessage(ModalResult::No);
    FinishLocLines(*s.list, s.lastValidBefore, false);
    for (auto _ : state)
        for (TGLocLine* L : s.loci)
            L->ComputeDynamicLocus();
    state.counters["samples"] = s.loci.front()->points.Count();
}

BENCHMARK(BM_FinishLocLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputeFiveLoci)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InitEngine();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_RecomputeFiveLoci");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    QTextStream out(stdout);
    const double base = reporter.NsPerCall("BM_RecomputeFiveLoci");
    if (base > 0)
        out << "\nRatio:\n  ending a recording of five loci / recomputing them   "
            << QString::number(reporter.NsPerCall("BM_FinishLocLines") / base, 'f', 2) << " x  (at most 2.0)\n";
    benchmark::Shutdown();
    return 0;
}
