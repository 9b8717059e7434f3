// One drag step (move a free point, update what depends on it, repaint the drawing through its
// back buffer) in a drawing of 100 circles and 100 lines, with 20 areas filled over them (each a
// circle cut by a line), against the same drawing without the areas, both measured in this run.
// Only the area whose circle the dragged point spans rebuilds its region; the others are painted
// from the regions they keep. A second pair measures the step without the repaint.
#include "BenchRatio.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

using namespace planora;

namespace {
constexpr int kCircles = 100;
constexpr int kLines = 100;
constexpr int kAreas = 20;

struct Drawing {
    QImage image{800, 600, QImage::Format_RGB32};
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
    TGPoint* dragged = nullptr;
};

TGPoint* AddPoint(TGeoObjListe& list, double x, double y)
{
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(&list, x, y, true);
    return static_cast<TGPoint*>(list.InsertObject(std::move(P)));
}

std::unique_ptr<Drawing> MakeDrawing(bool withAreas, bool buffered)
{
    auto D = std::make_unique<Drawing>();
    D->image.fill(Qt::white);
    D->canvas = std::make_unique<TPainterCanvas>(D->image);
    D->list = std::make_unique<TGeoObjListe>(nullptr, D->canvas.get(), TRect{0, 0, 800, 600});
    TGeoObjListe& list = *D->list;
    list.InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, true);
    std::vector<TGeoObj*> circles, lines;
    for (int i = 0; i < kCircles; ++i) {
        const double x = (i % 10) * 1.8 - 8.0, y = (i / 10) * 1.3 - 6.0;
        TGPoint* M = AddPoint(list, x, y);
        circles.push_back(list.InsertObject(NewGeoObj<TGCircle>(&list, M, AddPoint(list, x + 0.7, y), true)));
        if (i == 0)
            D->dragged = M;
    }
    for (int i = 0; i < kLines; ++i) {
        const double x = (i % 10) * 1.8 - 8.0, y = (i / 10) * 1.3 - 6.0;
        lines.push_back(list.InsertObject(
            NewGeoObj<TGLongLine>(&list, AddPoint(list, x - 0.5, y - 0.4), AddPoint(list, x + 0.5, y + 0.3), true)));
    }
    if (withAreas)
        for (int i = 0; i < kAreas; ++i) {
            auto* F = static_cast<TGArea*>(
                list.InsertObject(NewGeoObj<TGArea>(&list, circles[static_cast<size_t>(i * 5)], true, true)));
            F->AddCutLine(lines[static_cast<size_t>(i * 5)], u'*');
        }
    list.WriteIsDoubleBuffered(buffered);
    list.Repaint();
    list.FillDragList(D->dragged);
    return D;
}

void Prepare()
{
    ResetSettings();
    Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
    Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
    RegisterGeoClasses();
    RegisterPrimitiveClasses();
    RegisterAngleAreaClasses();
}

void DragSteps(benchmark::State& state, bool withAreas, bool buffered)
{
    Prepare();
    auto D = MakeDrawing(withAreas, buffered);
    int wx = 0, wy = 0;
    D->list->GetWinCoords(D->dragged->X, D->dragged->Y, wx, wy);
    int step = 0;
    for (auto _ : state) {
        const int d = (step++ % 2) ? 7 : -7;
        D->list->DragObjects(wx + d, wy + d / 2, false);
    }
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
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("BM_Baseline_DragStepWithoutAreas");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
