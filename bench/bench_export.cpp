// Export of a 1000 x 700 area of a drawing with 1,000 objects: a 300-dpi PNG file against
// rendering the same scaled picture and encoding it into memory by hand; an EMF file against
// drawing the area into a screen-sized image.
#include "BenchScene.h"
#include "files/PictureExport.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace planora;

namespace {

// Pixels per centimetre at 96 dpi: an inch is 2.54 cm, so this is about 37.8.
constexpr double kPpcm = 96.0 / 2.54;
// Left, top, right and bottom in pixels: 1000 wide and 700 high, inside the 1100 x 800 drawing
// with a 50-pixel margin.
const TRect kArea{50, 50, 1050, 750};

// The screen's resolution of 96 dpi, set before the drawing is made.
int At96Dpi(int width)
{
    Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = kPpcm;
    Settings().PixPerCmX = Settings().PixPerCmY = kPpcm;
    return width;
}

struct Scene : BenchDrawing {
    // The argument is evaluated before the base constructor runs, so the resolution is already set
    // when BenchDrawing is built; a call in the body would come too late.
    Scene() : BenchDrawing(At96Dpi(1100), 800)
    {
        list->WriteIsDoubleBuffered(false);
        // 400 points, 300 segments between them and 300 circles about them.
        std::vector<TGPoint*> pts;
        for (int i = 0; i < 400; ++i) {
            auto P = std::make_unique<TGPoint>();
            // The fixed formula gives the same points in every run, spread over -13 to 13 by -9 to
            // 9 in world units.
            P->InitAtWorld(list.get(), 13.0 * std::sin(i * 0.37), 9.0 * std::cos(i * 0.53), true);
            pts.push_back(Insert(std::move(P)));
        }
        for (int i = 0; i < 300; ++i) {
            auto S = std::make_unique<TGShortLine>();
            // The partner never equals pts[i]: that would need 6 * i + 1 to be a multiple of 400,
            // but it is odd. For i = 299 the partner is 2094 % 400 = 94.
            S->Init(list.get(), pts[i], pts[(i * 7 + 1) % 400], true);
            list->InsertObject(std::move(S));
            auto C = std::make_unique<TGCircle>();
            C->Init(list.get(), pts[i], pts[(i + 1) % 400], true);
            list->InsertObject(std::move(C));
        }
        list->UpdateAllObjects();
        list->Repaint();
    }
};

Scene& TheScene()
{
    // Built on the first call, which comes from a benchmark after main has created BenchApp, and
    // then shared by all four benchmarks.
    static Scene scene;
    return scene;
}

void BM_Baseline_ScaledRenderAndPngInMemory(benchmark::State& state)
{
    Scene& s = TheScene();
    // 300 / 96 = 3.125 output pixels for each screen pixel.
    const double scale = 300.0 / (kPpcm * 2.54);
    for (auto _ : state) {
        // 999 * 3.125 rounds to 3122 and 699 * 3.125 to 2184 pixels.
        QImage out(int(std::lround(999 * scale)), int(std::lround(699 * scale)), QImage::Format_RGB32);
        out.fill(Qt::white);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        s.list->GetLogCoords(kArea.Left, kArea.Top, x1, y1);
        s.list->GetLogCoords(kArea.Right, kArea.Bottom, x2, y2);
        {
            // The inner block ends the canvas before the image is encoded below.
            TPainterCanvas c(out);
            s.list->ExportScaled_To(c, TOutputStatus::outFile, x1, y1, x2, y2, scale, 1.0);
        }
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QImageWriter w(&b, "png");
        benchmark::DoNotOptimize(w.write(out));
    }
}
// The fixed count adds "/iterations:3" to the benchmark's name, and the lookup in main must spell
// it the same way.
BENCHMARK(BM_Baseline_ScaledRenderAndPngInMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportBitmapPng300Dpi(benchmark::State& state)
{
    Scene& s = TheScene();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.png"));
    // One export outside the timed loop; a picture left at screen scale would be only about 1000
    // pixels wide and fail the check.
    if (!Premise(state, ExportBitmap(kArea, file, *s.list, 300) == 0 && QImage(file).width() > 3000,
                 "the 300-dpi PNG file is written"))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportBitmap(kArea, file, *s.list, 300));
}
BENCHMARK(BM_ExportBitmapPng300Dpi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Baseline_ExportToImage(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        // One image pixel per screen pixel of kArea, so its size must follow that rectangle.
        QImage out(1000, 700, QImage::Format_RGB32);
        out.fill(Qt::white);
        TPainterCanvas c(out);
        s.list->Export_To(c, kArea, 1.0);
        benchmark::DoNotOptimize(out.bits());
    }
}
BENCHMARK(BM_Baseline_ExportToImage)->Unit(benchmark::kMillisecond);

void BM_ExportMetafileEmf(benchmark::State& state)
{
    Scene& s = TheScene();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.emf"));
    // The size limit also rejects a file that was created but holds hardly any drawing records.
    if (!Premise(state, ExportMetafile(kArea, file, *s.list) == 0 && QFileInfo(file).size() > 10000,
                 "the EMF file is written"))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportMetafile(kArea, file, *s.list));
}
BENCHMARK(BM_ExportMetafileEmf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_ExportToImage");
    app.Run(report);
    report.PrintRatios();
    // Floors: the same scaled picture rendered and encoded into memory; the area drawn into an image.
    report.Ratio("PNG file at 300 dpi / scaled rendering and PNG in memory", "BM_ExportBitmapPng300Dpi/iterations:3",
                 {"BM_Baseline_ScaledRenderAndPngInMemory/iterations:3"}, 1.1);
    report.Ratio("EMF file / drawing into an image", "BM_ExportMetafileEmf", {"BM_Baseline_ExportToImage"}, 2.0);
    return report.Finish();
}
