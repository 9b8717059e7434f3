// Pictures: reading and writing a drawing that holds a 2000 x 1500 photograph against decoding its
// PNG alone and copying its PNG bytes alone (the picture is encoded once, when it comes in); a repaint with a 4000 x 3000 picture in an 800 x 600 window against one
// with an 800 x 600 picture; zoomed in 8 times, a turning step of the set square against a moving one.
#include "BenchScene.h"
#include "constructions/GImage.h"
#include "files/FileIO.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "support/GlobVars.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace planora;

namespace {

// Smooth shading with some texture, as a photograph compresses.
QImage Photo(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int((x * 7919u + y * 104729u) % 23u);
            line[x] = qRgb((x * 255 / w + n) & 255, (y * 255 / h + n) & 255, int(128 + 60 * std::sin(x * 0.01 + y * 0.02)));
        }
    }
    return img;
}

QByteArray Png(const QImage& img)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, "png");
    w.setQuality(0);
    w.write(img);
    return b.data();
}

struct Scene {
    QImage screen{800, 600, QImage::Format_RGB32};
    std::unique_ptr<TPainterCanvas> canvas = std::make_unique<TPainterCanvas>(screen);
    std::unique_ptr<TGeoObjListe> list;
    explicit Scene(double ppcm = 40.0)
    {
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 800, 600});
        // The coordinate system first: it sets the settings' scale, which the zoom then replaces.
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
        list->InitScale(ppcm, ppcm, TPoint(400, 300), TRect{0, 0, 800, 600});
    }
    TGImage* Picture(const QImage& img, double x1, double y1, double x2, double y2)
    {
        auto P = std::make_unique<TGImage>();
        P->InitFromBMP(list.get(), img, x1, y1, x2, y2);
        return static_cast<TGImage*>(list->InsertObject(std::move(P)));
    }
};

const QImage& ThePhoto()
{
    static const QImage photo = Photo(2000, 1500);
    return photo;
}

QByteArray DrawingBytes()
{
    static const QByteArray bytes = [] {
        Scene s;
        s.Picture(ThePhoto(), -5, 4, 5, -3.5);
        QByteArray out;
        BuildGeoFileBytes(*s.list, nullptr, false, 0, out, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        return out;
    }();
    return bytes;
}

void BM_Baseline_DecodePngAlone(benchmark::State& state)
{
    const QByteArray png = Png(ThePhoto());
    for (auto _ : state) {
        QBuffer b;
        b.setData(png);
        b.open(QIODevice::ReadOnly);
        QImageReader r(&b, "png");
        benchmark::DoNotOptimize(r.read());
    }
}
BENCHMARK(BM_Baseline_DecodePngAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadDrawingWithPhoto(benchmark::State& state)
{
    const QByteArray bytes = DrawingBytes();
    Scene s;
    for (auto _ : state) {
        std::unique_ptr<TGeoObjListe> read = std::make_unique<TGeoObjListe>(nullptr, s.canvas.get(), TRect{0, 0, 800, 600});
        std::unique_ptr<TValTabData> vt;
        benchmark::DoNotOptimize(ReadGeoData(bytes, read, vt).Code());
    }
}
BENCHMARK(BM_ReadDrawingWithPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);

// What a perfect writer must do with a picture that is already PNG: take its bytes as they are.
void BM_CopyPngBytesAlone(benchmark::State& state)
{
    Scene s;
    const QByteArray& png = s.Picture(ThePhoto(), -5, 4, 5, -3.5)->PngBytes();
    for (auto _ : state) {
        QByteArray copy(png.constData(), png.size());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyPngBytesAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteDrawingWithPhoto(benchmark::State& state)
{
    Scene s;
    const TGImage* picture = s.Picture(ThePhoto(), -5, 4, 5, -3.5);
    // The premise: the file carries the picture's stored bytes.
    QByteArray out;
    BuildGeoFileBytes(*s.list, nullptr, false, 0, out, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    if (picture->PngBytes().isEmpty() || !out.contains(picture->EncodePicData().left(40).toLatin1()))
        state.SkipWithError("the file does not hold the picture's bytes");
    for (auto _ : state) {
        out.clear();
        benchmark::DoNotOptimize(BuildGeoFileBytes(*s.list, nullptr, false, 0, out, QDateTime(QDate(2026, 1, 1), QTime(0, 0))));
    }
}
BENCHMARK(BM_WriteDrawingWithPhoto)->Unit(benchmark::kMillisecond)->Iterations(3);

void Repaint(benchmark::State& state, int w, int h)
{
    Scene s;
    s.Picture(Photo(w, h), -10, 7.5, 10, -7.5);   // the whole 800 x 600 window
    for (auto _ : state)
        s.list->Repaint();
}
void BM_RepaintWith800x600Picture(benchmark::State& state) { Repaint(state, 800, 600); }
void BM_RepaintWith4000x3000Picture(benchmark::State& state) { Repaint(state, 4000, 3000); }
BENCHMARK(BM_RepaintWith800x600Picture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintWith4000x3000Picture)->Unit(benchmark::kMillisecond);

// One drag step of the set square, zoomed in 8 times, grabbed inside (moving) or outside (turning).
void SetsquareStep(benchmark::State& state, bool turn)
{
    Scene s(8 * 40.0);
    auto S = std::make_unique<TGSetsquare>();
    S->Init(s.list.get(), true);
    TGSetsquare* sq = static_cast<TGSetsquare*>(s.list->InsertObject(std::move(S)));
    int k = 0;
    for (auto _ : state) {
        // Alternating between two mouse positions one pixel apart.
        const int d = (k++ & 1) ? 1 : -1;
        // World (0, -4.375) lies in the outer part (twice its distance from the middle passes 8.1).
        const TPoint at = turn ? TPoint(400 + d, 300 + 1400) : TPoint(400 + d, 300 + 200);
        s.list->WriteLastMousePos(at);
        s.list->FillDragList(sq);
        s.list->WriteLastMousePos(TPoint(at.x + d, at.y));
        sq->UpdateParams();
        if (sq->Rotating != turn)
            state.SkipWithError("the step did not do what it measures");
        sq->DrawIt();
        s.list->ResetDragList(true);
    }
}
void BM_SetsquareMoveStepZoomed8(benchmark::State& state) { SetsquareStep(state, false); }
void BM_SetsquareTurnStepZoomed8(benchmark::State& state) { SetsquareStep(state, true); }
BENCHMARK(BM_SetsquareMoveStepZoomed8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetsquareTurnStepZoomed8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport reporter("BM_Baseline_DecodePngAlone/iterations:5");
    app.Run(reporter);
    reporter.PrintRatios();
    reporter.Ratio("reading the drawing / decoding its PNG", "BM_ReadDrawingWithPhoto/iterations:5",
                   {"BM_Baseline_DecodePngAlone/iterations:5"});
    reporter.Ratio("writing the drawing / copying its PNG bytes", "BM_WriteDrawingWithPhoto/iterations:3",
                   {"BM_CopyPngBytesAlone/iterations:3"});
    reporter.Ratio("repaint 4000 x 3000 / 800 x 600 picture", "BM_RepaintWith4000x3000Picture",
                   {"BM_RepaintWith800x600Picture"});
    reporter.Ratio("set square zoomed 8x, turning / moving step", "BM_SetsquareTurnStepZoomed8",
                   {"BM_SetsquareMoveStepZoomed8"});
    return reporter.Finish();
}
