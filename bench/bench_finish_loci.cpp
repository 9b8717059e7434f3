// Ending a recording: five traces of 2,000 recorded samples each (midpoints of a fixed point and a
// driver on a circle of its own) become dynamic loci through FinishLocLines, with the check for
// duplicates and the standard-curve test (each is recognised as a circle and the question is
// answered No), and the drawing is painted once before the first question. Its floor, measured
// in the same run, is the work any program must do for that result: the five dynamic loci
// computed, each tested for a standard curve, and the drawing painted once.
#include "BenchScene.h"
#include "constructions/GLocLine.h"
#include "mainwin/ConstructionCommands.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace planora;

namespace {

constexpr int kLoci = 5;
constexpr int kSamples = 2000;

struct Scene : BenchDrawing {
    std::vector<TGLocLine*> loci;
    std::vector<TVector3> centres;   // x, y and radius of each locus's path
    int lastValidBefore = 0;

    Scene()
    {
        Settings().LocLinesToStdCurves = true;
        list->WriteNewLocLineStatus(olsDynamic | olsSpline);
        std::vector<std::pair<TGPoint*, TGeoObj*>> pairs;
        for (int i = 0; i < kLoci; ++i) {
            const double cx = 2.0 * i - 4.0;
            auto c = std::make_unique<TGBaseCircle>();
            c->InitPtRad(list.get(), TVector3(cx, 0, 0, 1), 1.0, true);
            TGeoObj* C = Insert(std::move(c));
            TGPoint* D = Point(cx + 1, 0);
            D->BecomesChildOf(C);
            D->UpdateParams();
            TGeoObj* M = Add<TGMiddlePt>(D, Point(cx, 2), true);
            pairs.emplace_back(D, M);
            centres.emplace_back(cx, 1, 0.5, 0);
        }
        lastValidBefore = list->LastValidObjIndex;
        for (auto [D, M] : pairs) {
            auto* L = Add<TGLocLine>(M);
            list->FillDragList(D);
            L->UpdateParams();
            list->ResetDragList(true);
            loci.push_back(L);
        }
    }
    [[nodiscard]] int Dynamic() const
    {
        int dynamic = 0;
        for (const TGLocLine* L : loci)
            dynamic += L->ReadIsDynamic() ? 1 : 0;
        return dynamic;
    }
    // The recorded traces ended as FinishLocLines ends them, the questions answered No.
    void Finish(ScriptedUiService& ui)
    {
        for (int i = 0; i < kLoci; ++i)
            ui.ExpectMessage(ModalResult::No);
        FinishLocLines(*list, lastValidBefore, false);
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
    // The premise: the loci become dynamic and the drawing is painted.
    s.Rerecord();
    s.screen.fill(Qt::white);
    const QImage blank = s.screen.copy();
    s.Finish(ui);
    if (!Premise(state, s.Dynamic() == kLoci && s.screen != blank, "the five loci became dynamic and were painted"))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        s.Rerecord();
        for (int i = 0; i < kLoci; ++i)
            ui.ExpectMessage(ModalResult::No);
        state.ResumeTiming();
        FinishLocLines(*s.list, s.lastValidBefore, false);
    }
    state.counters["dynamic"] = s.Dynamic();
    state.counters["samples"] = s.loci.front()->points.Count();
}

// The five loci made dynamic once, then only recomputed.
void BM_RecomputeFiveLoci(benchmark::State& state)
{
    Scene s;
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    s.Rerecord();
    s.Finish(ui);
    for (auto _ : state)
        for (TGLocLine* L : s.loci)
            L->ComputeDynamicLocus();
    state.counters["samples"] = s.loci.front()->points.Count();
}

// Each of the recomputed loci tested for a standard curve (every one is a circle).
void BM_StandardCurveTests(benchmark::State& state)
{
    Scene s;
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    s.Rerecord();
    s.Finish(ui);
    int circles = 0;
    for (TGLocLine* L : s.loci)
        if (int type = 0; L->Check4StandardLine(type))
            circles += type == olsCircle ? 1 : 0;
    if (!Premise(state, circles == kLoci, "the five loci are recognised as circles"))
        return;
    for (auto _ : state)
        for (TGLocLine* L : s.loci) {
            int type = 0;
            benchmark::DoNotOptimize(L->Check4StandardLine(type));
        }
}

// The drawing with its five dynamic loci painted once.
void BM_PaintDrawing(benchmark::State& state)
{
    Scene s;
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    s.Rerecord();
    s.Finish(ui);
    for (auto _ : state)
        s.list->Repaint();
}

BENCHMARK(BM_FinishLocLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecomputeFiveLoci)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandardCurveTests)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintDrawing)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_RecomputeFiveLoci");
    app.Run(report);
    report.PrintRatios();
    report.Ratio("ending a recording of five loci / recomputing them", "BM_FinishLocLines", {"BM_RecomputeFiveLoci"});
    report.Ratio("ending a recording / (recomputing, curve tests, one paint)", "BM_FinishLocLines",
                 {"BM_RecomputeFiveLoci", "BM_StandardCurveTests", "BM_PaintDrawing"}, 2.0);
    return report.Finish();
}
