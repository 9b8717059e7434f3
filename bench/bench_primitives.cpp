// Dragging a free point that carries 1,000 dependants (500 lines through it and a fixed point,
// one bound point on each), against the same geometry computed in a plain loop (Hesse forms,
// feet of perpendiculars and parameters). Reported as time per drag step and as a ratio.
#include "BenchRatio.h"
#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <QGuiApplication>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace planora;

namespace {
constexpr int kLines = 500;

struct Scene {
    std::unique_ptr<TGeoObjListe> list;
    TGPoint* free = nullptr;
    Scene()
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        list = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
        auto point = [this](double x, double y) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(list.get(), x, y, false);
            return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
        };
        free = point(0.0, 0.0);
        for (int i = 0; i < kLines; ++i) {
            const double a = 2 * M_PI * i / kLines;
            TGPoint* Q = point(5 * std::cos(a), 5 * std::sin(a));
            TGeoObj* g = list->InsertObject(NewGeoObj<TGLongLine>(list.get(), free, Q, false));
            TGPoint* B = point(2.5 * std::cos(a), 2.5 * std::sin(a));
            B->BecomesChildOf(g);
            B->UpdateParams();
        }
        list->FillDragList(free);
    }
};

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

void BM_DragFreePointWith1000Dependants(benchmark::State& state)
{
    static Scene scene;
    int step = 0;
    for (auto _ : state) {
        int wx = 0, wy = 0;
        scene.list->GetWinCoords(0.01 * (step % 50), -0.01 * (step % 37), wx, wy);
        ++step;
        scene.list->DragObjects(wx + (step & 1), wy, false);
    }
}
BENCHMARK(BM_DragFreePointWith1000Dependants);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_Baseline_PlainGeometry");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
