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

// The objects a built drawing holds beyond those of an empty one.
int BuiltObjects(const TGeoObjListe& D) { return D.Count() - EmptyDrawing()->Count(); }

// The premise of a build: every object inserted is kept, none merged with another or dropped (an
// insertion that kept nothing would look fast).
bool BuildHolds(benchmark::State& s, const TGeoObjListe& D, int objects)
{
    return Premise(s, BuiltObjects(D) == objects / 10 * 10, "the build holds every object it inserted");
}

// A built drawing's file and the number of objects the drawing held.
struct Stored {
    QByteArray bytes;
    int count = 0;
};

Stored Saved(int objects)
{
    auto D = EmptyDrawing();
    Build(*D, objects);
    Stored out;
    out.count = D->Count();
    BuildGeoFileBytes(*D, nullptr, false, 0, out.bytes);
    return out;
}

const Stored& File(int objects)
{
    static const Stored small = Saved(1000);
    static const Stored large = Saved(10000);
    return objects == 1000 ? small : large;
}

void BM_Read(benchmark::State& s)
{
    const Stored& file = File(static_cast<int>(s.range(0)));
    const QByteArray& bytes = file.bytes;
    {
        // The premise: the file reads back the drawing it was saved from.
        auto D = EmptyDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(bytes, D, vt);
        if (!Premise(s, r.Code() == 0 && D->Count() == file.count, "the file reads back every object"))
            return;
    }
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
    const int objects = static_cast<int>(s.range(0));
    const bool painted = s.range(1) != 0;
    {
        auto D = EmptyDrawing(painted);
        Build(*D, objects);
        if (!BuildHolds(s, *D, objects))
            return;
    }
    for (auto _ : s) {
        auto D = EmptyDrawing(painted);
        Build(*D, objects);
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
