// Creating a drawing of 1,000 points, each with its name label, against the same 1,000 points
// without labels, both measured in this run. Then updating the labelled drawing a second time,
// where the labels' bitmaps come from their cache. Reported as ratios to the bare drawing; and
// loading both drawings from their file bytes, the labelled load as a ratio to the bare one.
// Labels are rendered when first drawn: the first paint of the loaded drawings is measured too,
// against painting the bare drawing, and load plus first paint against the same for the bare one.
#include "BenchScene.h"
#include "files/FileIO.h"
#include "support/GlobVars.h"
#include "model/GName.h"
#include "platform/Canvas.h"
#include "primitives/GPoint.h"

#include <QImage>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

using namespace planora;

namespace {
constexpr int kPoints = 1000;

std::unique_ptr<TGeoObjListe> MakeDrawing(bool withLabels)
{
    auto list = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
    list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
    for (int i = 0; i < kPoints; ++i) {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), (i % 40) * 0.5 - 10.0, (i / 40) * 0.5 - 6.0, true);
        P->PatchName(QStringLiteral("P") + QString::number(i + 1));
        TGeoObj* point = list->InsertObject(std::move(P));
        if (withLabels && point) {
            list->InsertObject(NewGeoObj<TGName>(list.get(), point, 0.3, 0.2));
            point->WriteShowNameInNameObj(true);   // the label is shown, so painting draws it
        }
    }
    return list;
}

void Prepare()
{
    BenchApp::ResetBenchSettings();
}

void BM_Baseline_PointsWithoutLabels(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeDrawing(false));
}
BENCHMARK(BM_Baseline_PointsWithoutLabels)->Unit(benchmark::kMillisecond);

void BM_PointsWith1000Labels(benchmark::State& state)
{
    Prepare();
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeDrawing(true));
}
BENCHMARK(BM_PointsWith1000Labels)->Unit(benchmark::kMillisecond);

// Every label placed and rendered again with nothing changed: the bitmaps come from the cache.
void BM_UpdateAllLabelsCached(benchmark::State& state)
{
    Prepare();
    auto list = MakeDrawing(true);
    for (auto _ : state)
        for (int i = 0; i < list->Count(); ++i)
            if (auto* label = dynamic_cast<TGName*>(list->Items(i))) {
                label->RenderToBitmaps();
                label->UpdateParams();
            }
}
BENCHMARK(BM_UpdateAllLabelsCached)->Unit(benchmark::kMillisecond);

QByteArray FileBytes(bool withLabels)
{
    Prepare();
    auto list = MakeDrawing(withLabels);
    QByteArray bytes;
    BuildGeoFileBytes(*list, nullptr, false, 0, bytes);
    return bytes;
}

void LoadDrawing(benchmark::State& state, bool withLabels)
{
    const QByteArray bytes = FileBytes(withLabels);
    const int expected = MakeDrawing(withLabels)->Count();
    for (auto _ : state) {
        auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(bytes, D, vt);
        if (r.Code() != 0 || D->Count() != expected)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(D);
    }
}

// Loads the drawing (untimed) onto a canvas, then times what the main window does next: every
// object placed in the view and the first paint. With labels, that is where their bitmaps are
// rendered.
void FirstPaint(benchmark::State& state, bool withLabels)
{
    const QByteArray bytes = FileBytes(withLabels);
    QImage screen(800, 600, QImage::Format_RGB32);
    TPainterCanvas canvas(screen);
    for (auto _ : state) {
        state.PauseTiming();
        auto D = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 800, 600});
        std::unique_ptr<TValTabData> vt;
        if (ReadGeoData(bytes, D, vt).Code() != 0)
            state.SkipWithError("load failed");
        state.ResumeTiming();
        D->InitScale(D->e1x(), D->e2y(), D->WindowOrigin(), TRect{0, 0, 800, 600});
        D->UpdateAllObjects();
        D->Repaint();
        state.PauseTiming();
        int owed = 0;
        for (int i = 0; i < D->Count(); ++i)
            if (auto* label = dynamic_cast<TGName*>(D->Items(i)); label && label->RenderingPutOff())
                ++owed;
        D.reset();
        if (owed > 0) {
            state.SkipWithError((std::to_string(owed) + " labels were not painted").c_str());
            break;
        }
        state.ResumeTiming();
    }
}

void BM_FirstPaintWithoutLabels(benchmark::State& state) { FirstPaint(state, false); }
BENCHMARK(BM_FirstPaintWithoutLabels)->Unit(benchmark::kMillisecond);

void BM_FirstPaintWith1000Labels(benchmark::State& state) { FirstPaint(state, true); }
BENCHMARK(BM_FirstPaintWith1000Labels)->Unit(benchmark::kMillisecond);

void BM_LoadWithoutLabels(benchmark::State& state) { LoadDrawing(state, false); }
BENCHMARK(BM_LoadWithoutLabels)->Unit(benchmark::kMillisecond);

void BM_LoadWith1000Labels(benchmark::State& state) { LoadDrawing(state, true); }
BENCHMARK(BM_LoadWith1000Labels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_PointsWithoutLabels");
    app.Run(report);
    report.PrintRatios();
    // Floors: the same 1,000 points without labels, made, loaded and painted.
    report.Ratio("making 1,000 labelled points / the points alone", "BM_PointsWith1000Labels",
                 {"BM_Baseline_PointsWithoutLabels"});
    report.Ratio("loading with 1,000 labels / loading without", "BM_LoadWith1000Labels", {"BM_LoadWithoutLabels"});
    report.Ratio("first paint with 1,000 labels / painting without", "BM_FirstPaintWith1000Labels",
                 {"BM_FirstPaintWithoutLabels"});
    const double labelled = report.NsPerCall("BM_LoadWith1000Labels") + report.NsPerCall("BM_FirstPaintWith1000Labels");
    const double bare = report.NsPerCall("BM_LoadWithoutLabels") + report.NsPerCall("BM_FirstPaintWithoutLabels");
    if (bare > 0 && labelled > 0)
        report.Figure("loading and first paint with 1,000 labels / the same without", labelled / bare);
    return report.Finish();
}
