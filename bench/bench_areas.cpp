// One drag step (move a free point, update what depends on it, repaint the drawing through its
// back buffer) in a drawing of 100 circles and 100 lines, with 20 areas filled over them (each a
// circle cut by a line), against the same drawing without the areas, both measured in this run.
// Only the area whose circle the dragged point spans rebuilds its region; the others are painted
// from the regions they keep. A second pair measures the step without the repaint.
#include "BenchScene.h"
#include "figures/GArea.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace planora;

namespace {
constexpr int kCircles = 100;
constexpr int kLines = 100;
constexpr int kAreas = 20;

struct Drawing : BenchDrawing {
    TGPoint* dragged = nullptr;
    TGCircle* circle = nullptr;   // the dragged point's circle
};

std::unique_ptr<Drawing> MakeDrawing(bool withAreas, bool buffered)
{
    auto D = std::make_unique<Drawing>();
    std::vector<TGeoObj*> circles, lines;
    for (int i = 0; i < kCircles; ++i) {
        const double x = (i % 10) * 1.8 - 8.0, y = (i / 10) * 1.3 - 6.0;
        TGPoint* M = D->Point(x, y);
        circles.push_back(D->Add<TGCircle>(M, D->Point(x + 0.7, y), true));
        if (i == 0) {
            D->dragged = M;
            D->circle = static_cast<TGCircle*>(circles.back());
        }
    }
    for (int i = 0; i < kLines; ++i) {
        const double x = (i % 10) * 1.8 - 8.0, y = (i / 10) * 1.3 - 6.0;
        lines.push_back(D->Add<TGLongLine>(D->Point(x - 0.5, y - 0.4), D->Point(x + 0.5, y + 0.3), true));
    }
    if (withAreas)
        for (int i = 0; i < kAreas; ++i)
            D->Add<TGArea>(circles[static_cast<size_t>(i * 5)], true, true)
                ->AddCutLine(lines[static_cast<size_t>(i * 5)], u'*');
    D->list->WriteIsDoubleBuffered(buffered);
    D->list->Repaint();
    D->StartDrag(D->dragged);
    return D;
}

void DragSteps(benchmark::State& state, bool withAreas, bool buffered)
{
    auto D = MakeDrawing(withAreas, buffered);
    const TPoint at = D->WinOf(D->dragged->X, D->dragged->Y);
    const TPoint to[2] = {{at.x - 7, at.y - 3}, {at.x + 7, at.y + 3}};
    TGCircle* C = D->circle;
    if (!Premise(state, D->DragChanges(D->dragged, [C] { return std::pair{C->X1, C->Y1}; }, to[0]),
                 "the dragged centre, its circle and the screen moved"))
        return;
    int step = 0;
    for (auto _ : state)
        D->DragTo(to[++step & 1]);
}

void BM_Baseline_DragStepWithoutAreas(benchmark::State& state) { DragSteps(state, false, true); }
BENCHMARK(BM_Baseline_DragStepWithoutAreas)->Unit(benchmark::kMicrosecond);

void BM_DragStepWith20Areas(benchmark::State& state) { DragSteps(state, true, true); }
BENCHMARK(BM_DragStepWith20Areas)->Unit(benchmark::kMicrosecond);

// Without the back buffer only the dragged objects are erased, updated and drawn again.
void BM_UpdateOnlyStepWithoutAreas(benchmark::State& state) { DragSteps(state, false, false); }
BENCHMARK(BM_UpdateOnlyStepWithoutAreas)->Unit(benchmark::kMicrosecond);

void BM_UpdateOnlyStepWith20Areas(benchmark::State& state) { DragSteps(state, true, false); }
BENCHMARK(BM_UpdateOnlyStepWith20Areas)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_DragStepWithoutAreas");
    app.Run(report);
    report.PrintRatios();
    // The floor of each step is the same step in the drawing without the areas: the areas' own
    // painting is what they add.
    report.Ratio("drag step with 20 areas / without them", "BM_DragStepWith20Areas",
                 {"BM_Baseline_DragStepWithoutAreas"});
    report.Ratio("unbuffered step with 20 areas / without them", "BM_UpdateOnlyStepWith20Areas",
                 {"BM_UpdateOnlyStepWithoutAreas"});
    return report.Finish();
}
