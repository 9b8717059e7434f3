// Building a drawing object by object through InsertObject, as macros, imports and the commands
// do, against reading the same drawing from its file. The drawing is a mix of free points,
// segments, lines, midpoints, circles, perpendiculars, parallels and intersections (1,000 and
// 10,000 objects); every insertion looks for an equal object first. The figure is the insertion
// time as a multiple of the read in the same run, for a drawing that paints nowhere, as the read
// does not paint either (target at most 3 at 10,000 objects; the 1,000 figure shows whether the
// cost grows faster than the drawing). Insertion into a double-buffered drawing, which draws each
// new object, is shown beside it.
#include "BenchScene.h"
#include "files/FileIO.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace planora;

namespace {

// painted: double-buffered as on screen, so that every insertion draws its object into the back
// buffer; else the drawing has nowhere to paint.
std::unique_ptr<TGeoObjListe> EmptyDrawing(bool painted = false)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
    D->WriteIsDoubleBuffered(painted);
    D->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, true);
    return D;
}

template <class T, class... Args>
TGeoObj* Insert(TGeoObjListe& D, Args&&... args)
{
    int err = 0;
    return D.InsertObject(NewGeoObj<T>(&D, std::forward<Args>(args)...), err);
}

TGeoObj* FreePoint(TGeoObjListe& D, double x, double y)
{
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(&D, x, y, true);
    return D.InsertObject(std::move(P));
}

// Ten objects per step: three free points, a segment, a line, a midpoint, a circle, a
// perpendicular, a parallel and the intersection of the line and the segment's perpendicular.
void Build(TGeoObjListe& D, int objects)
{
    for (int i = 0; i + 10 <= objects; i += 10) {
        const double x = (i % 997) * 0.01;
        const double y = (i % 383) * 0.02;
        TGeoObj* A = FreePoint(D, x, y);
        TGeoObj* B = FreePoint(D, x + 1.0, y + 0.3);
        TGeoObj* C = FreePoint(D, x + 0.4, y + 1.2);
        TGeoObj* s = Insert<TGShortLine>(D, A, B, true);
        TGeoObj* g = Insert<TGLongLine>(D, B, C, true);
        TGeoObj* M = Insert<TGMiddlePt>(D, A, C, true);
        Insert<TGCircle>(D, M, B, true);
        TGeoObj* h = Insert<TGSenkr>(D, C, s, true);
        Insert<TGParall>(D, M, g, true);
        Insert<TGLxLPt>(D, g, h, true);
    }
}

QByteArray Saved(int objects)
{
    auto D = EmptyDrawing();
    Build(*D, objects);
    QByteArray out;
    BuildGeoFileBytes(*D, nullptr, false, 0, out);
    return out;
}

const QByteArray& File(int objects)
{
    static const QByteArray small = Saved(1000);
    static const QByteArray large = Saved(10000);
    return objects == 1000 ? small : large;
}

void BM_Read(benchmark::State& s)
{
    const QByteArray& bytes = File(static_cast<int>(s.range(0)));
    for (auto _ : s) {
        auto D = EmptyDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(bytes, D, vt);
        if (r.Code() != 0)
            s.SkipWithError("read failed");
        benchmark::DoNotOptimize(D->Count());
    }
}

// Second argument 1: every insertion also paints its object, as the editor's drawing does.
void BM_InsertOneByOne(benchmark::State& s)
{
    for (auto _ : s) {
        auto D = EmptyDrawing(s.range(1) != 0);
        Build(*D, static_cast<int>(s.range(0)));
        benchmark::DoNotOptimize(D->Count());
    }
}

BENCHMARK(BM_Read)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertOneByOne)->Args({1000, 0})->Args({10000, 0})->Args({10000, 1})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    SetUi(&ui);
    BenchReport report("BM_Read/10000");
    app.Run(report);
    report.PrintRatios();
    // The floor: reading the same drawing from its file.
    report.Ratio("inserting 1,000 objects one by one / reading them", "BM_InsertOneByOne/1000/0", {"BM_Read/1000"});
    report.Ratio("inserting 10,000 objects one by one / reading them", "BM_InsertOneByOne/10000/0", {"BM_Read/10000"},
                 3.0);
    report.Ratio("inserting 10,000 objects, painting each / reading them", "BM_InsertOneByOne/10000/1",
                 {"BM_Read/10000"});
    SetUi(nullptr);
    return report.Finish();
}
