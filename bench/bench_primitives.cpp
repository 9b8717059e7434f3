// Dragging a free point that carries 1,000 dependants (500 lines through it and a fixed point,
// one bound point on each), against the same geometry computed in a plain loop (Hesse forms,
// feet of perpendiculars and parameters) plus painting the drawing once, which a drag step
// cannot leave out either. Reported as time per drag step and as ratios.
#include "BenchScene.h"
#include "math/LineCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace planora;

namespace {
constexpr int kLines = 500;

struct Scene : BenchDrawing {
    TGPoint* free = nullptr;
    TGPoint* bound = nullptr;   // one of the dependants
    Scene()
    {
        free = Point(0.0, 0.0);
        for (int i = 0; i < kLines; ++i) {
            const double a = 2 * M_PI * i / kLines;
            TGPoint* Q = Point(5 * std::cos(a), 5 * std::sin(a));
            TGeoObj* g = Add<TGLongLine>(free, Q, true);
            bound = Point(2.5 * std::cos(a), 2.5 * std::sin(a));
            bound->BecomesChildOf(g);
            bound->UpdateParams();
        }
        StartDrag(free);
    }
    [[nodiscard]] TPoint At(int step) const { return WinOf(0.01 * (step % 50), -0.01 * (step % 37)); }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_Baseline_PlainGeometry(benchmark::State& state)
{
    std::vector<double> qx(kLines), qy(kLines), t(kLines, 0.5);
    for (int i = 0; i < kLines; ++i) {
        qx[i] = 5 * std::cos(2 * M_PI * i / kLines);
        qy[i] = 5 * std::sin(2 * M_PI * i / kLines);
    }
    int step = 0;
    for (auto _ : state) {
        const double fx = 0.01 * (step % 50), fy = -0.01 * (step % 37);
        ++step;
        double sum = 0;
        for (int i = 0; i < kLines; ++i) {
            TVector3 g;
            if (!HesseLineByPointDir(fx, fy, qx[i] - fx, qy[i] - fy, g))
                continue;
            const double px = fx + t[i] * (qx[i] - fx), py = fy + t[i] * (qy[i] - fy);
            double ex = 0, ey = 0, tt = 0;
            if (FootOfPerpendicular(fx, fy, qx[i], qy[i], px, py, ex, ey) &&
                ParamOnSegment(fx, fy, qx[i], qy[i], ex, ey, tt))
                t[i] = tt;
            sum += g.Z + ex;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_PlainGeometry);

// Painting the drawing once, as a drag step ends.
void BM_PaintDrawing(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state)
        scene.list->Repaint();
}
BENCHMARK(BM_PaintDrawing);

void BM_DragFreePointWith1000Dependants(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!Premise(state, scene.DragChanges(scene.free, scene.bound, scene.At(7)),
                 "the free point, a bound point and the screen moved"))
        return;
    int step = 0;
    for (auto _ : state) {
        const TPoint at = scene.At(step++);
        scene.DragTo(TPoint{at.x + (step & 1), at.y});
    }
}
BENCHMARK(BM_DragFreePointWith1000Dependants);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_PlainGeometry");
    app.Run(report);
    report.PrintRatios();
    report.Ratio("drag step, 1000 dependants / plain geometry", "BM_DragFreePointWith1000Dependants",
                 {"BM_Baseline_PlainGeometry"});
    report.Ratio("drag step, 1000 dependants / plain geometry and painting", "BM_DragFreePointWith1000Dependants",
                 {"BM_Baseline_PlainGeometry", "BM_PaintDrawing"}, 1.5);
    return report.Finish();
}
