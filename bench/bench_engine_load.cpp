// How loading and macro runs scale, each against the same work on fewer objects or on plain points,
// in drawings with the coordinate system at the front:
// - reading 1,000 / 3,000 / 10,000 recorded dynamic loci (each about the midpoint of one driver
//   and a point of its own) and one locus at the end of a chain of 10,000 midpoints: the time per
//   locus (per midpoint) as a multiple of that at the smallest size (linear: about 1);
// - reading 10,000 circles against reading 10,000 free points (the floor: a circle is one
//   element with a radius more);
// - running a macro that hangs 3,000 / 10,000 objects on one start point, and one of 1,000 /
//   10,000 inputs: the time per made object (per input) as a multiple of that at the smaller size.
// Each load checks that every object arrived and each run that it made every object.
#include "BenchScene.h"
#include "../tests/files/DrawingXml.h"
#include "constructions/GLocLine.h"
#include "constructions/Makro.h"
#include "files/FileIO.h"
#include "support/GlobVars.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace planora;

namespace {

using namespace drawingxml;

bool g_premiseFailed = false;

// The engine is started once by BenchApp; each scene begins from the benchmark settings.
void Prepare() { BenchApp::ResetBenchSettings(); }

QByteArray Elements(int n, bool circles)
{
    return DriverAndThen([n, circles](QByteArray& objs) {
        for (int i = 0; i < n; ++i) {
            const QByteArray x = QByteArray::number(-3 + 6.0 * i / n), y = QByteArray::number(0.5 + 0.0001 * i);
            if (circles)
                objs += "<BasisCircle id=\"" + QByteArray::number(10 + i) + "\"><position x1=\"" + x + "\" y1=\"" + y +
                        "\" x2=\"" + x + "\" y2=\"" + y + "\"/><radius>0.75</radius></BasisCircle>";
            else
                objs += PointXml(10 + i, x.toDouble(), y.toDouble());
        }
    });
}

// Reads bytes as a file load does; the premise: objects valid objects arrived, loci the loci
// among them, each locus with parents parents.
void Load(benchmark::State& state, const QByteArray& bytes, int objects, int loci, int parents)
{
    for (auto _ : state) {
        auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 400, 300});
        std::unique_ptr<TValTabData> vt;
        const int code = ReadGeoData(bytes, D, vt).Code();
        state.PauseTiming();
        int found = 0;
        bool linked = true;
        for (int i = 0; i <= D->LastValidObjIndex; ++i)
            if (D->Items(i)->IsExactly<TGLocLine>()) {
                ++found;
                linked = linked && D->Items(i)->Parent.Count() == parents;
            }
        if (code != 0 || D->LastValidObjIndex + 1 != objects || found != loci || !linked) {
            g_premiseFailed = true;
            state.SkipWithError("the drawing did not load whole");
        }
        D.reset();
        state.ResumeTiming();
    }
}

void BM_LoadLoci(benchmark::State& state)
{
    Prepare();
    const int n = static_cast<int>(state.range(0));
    Load(state, DrawingDoc(ManyLoci(n)), 9 + 3 * n, n, 2);
}

void BM_LoadChainWithOneLocus(benchmark::State& state)
{
    Prepare();
    const int n = static_cast<int>(state.range(0));
    Load(state, DrawingDoc(ChainWithLocus(n)), 11 + n, 1, n + 1);
}

void BM_LoadPoints(benchmark::State& state)
{
    Prepare();
    const int n = static_cast<int>(state.range(0));
    Load(state, DrawingDoc(Elements(n, false)), 9 + n, 0, 0);
}

void BM_LoadCircles(benchmark::State& state)
{
    Prepare();
    const int n = static_cast<int>(state.range(0));
    Load(state, DrawingDoc(Elements(n, true)), 9 + n, 0, 0);
}

// A drawing with its coordinate system and n free start points.
struct MacroScene {
    std::unique_ptr<TGeoObjListe> list;
    MacroScene()
    {
        Prepare();
        list = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
    }
    TGeoObj* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return list->AppendLoaded(std::move(P));
    }
    TGeoObj* Mid(TGeoObj* a, TGeoObj* b) { return list->AppendLoaded(NewGeoObj<TGMiddlePt>(list.get(), a, b, true)); }
    TMakro* Record(const std::vector<TGeoObj*>& starts, TGeoObj* target)
    {
        TMakro* M = MakroListOf(*list).Add(std::make_unique<TMakro>(list.get(), QStringLiteral("m"), QString()));
        for (TGeoObj* S : starts)
            M->RegisterStartObj(S);
        M->RegisterTargetObj(target);
        return M;
    }
    // Binds the inputs as the run command does and runs the macro; false when it did not make
    // made objects.
    bool Run(TMakro* M, const std::vector<TGeoObj*>& inputs, int made)
    {
        const int before = list->LastValidObjIndex;
        M->Reset(list.get());
        for (TGeoObj* S : inputs) {
            int cmd = -1;
            if (M->GetMakroCmd4Input(&cmd) == nullptr)
                return false;
            S->SetAsStartObject4MacroRun(0, cmd);
        }
        M->RunIt(0);
        return M->MakroStatus == 0 && list->LastValidObjIndex == before + made;
    }
    void FreeBackTo(int L)
    {
        while (list->LastValidObjIndex > L)
            list->FreeObject(list->Items(list->LastValidObjIndex));
    }
};

void RunMacro(benchmark::State& state, MacroScene& s, TMakro* M, const std::vector<TGeoObj*>& inputs, int made)
{
    const int L = s.list->LastValidObjIndex;
    for (auto _ : state) {
        if (!s.Run(M, inputs, made)) {
            g_premiseFailed = true;
            state.SkipWithError("the macro did not make its objects");
            break;
        }
        state.PauseTiming();
        s.FreeBackTo(L);
        state.ResumeTiming();
    }
}

// Start points A and B; the target chain M1 = mid(A, B), Mk = mid(A, Mk-1): every made object
// hangs on the point that A stands for.
void BM_MacroManyChildren(benchmark::State& state)
{
    MacroScene s;
    const int n = static_cast<int>(state.range(0));
    TGeoObj* A = s.Point(-2, 0);
    TGeoObj* last = s.Point(2, 1);
    const std::vector<TGeoObj*> starts{A, last};
    for (int i = 0; i < n; ++i)
        last = s.Mid(A, last);
    TMakro* M = s.Record(starts, last);
    const std::vector<TGeoObj*> inputs{s.Point(-1, -1), s.Point(1, -2)};
    RunMacro(state, s, M, inputs, n);
}

// Start points S1 .. Sn; the target chain M1 = mid(S1, S2), Mk = mid(Mk-1, Sk+1).
void BM_MacroManyInputs(benchmark::State& state)
{
    MacroScene s;
    const int n = static_cast<int>(state.range(0));
    std::vector<TGeoObj*> starts, inputs;
    for (int i = 0; i < n; ++i)
        starts.push_back(s.Point(-3 + 6.0 * i / n, 1));
    TGeoObj* last = starts[0];
    for (int i = 1; i < n; ++i)
        last = s.Mid(last, starts[static_cast<size_t>(i)]);
    TMakro* M = s.Record(starts, last);
    for (int i = 0; i < n; ++i)
        inputs.push_back(s.Point(-3 + 6.0 * i / n, -1));
    RunMacro(state, s, M, inputs, n - 1);
}

BENCHMARK(BM_LoadLoci)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChainWithOneLocus)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPoints)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCircles)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroManyChildren)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MacroManyInputs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport reporter("BM_LoadPoints/10000");
    app.Run(reporter);
    reporter.PrintRatios();
    auto growth = [&](const char* what, const std::string& name, int small, int large) {
        const double a = reporter.NsPerCall(name + "/" + std::to_string(small)) / small;
        const double b = reporter.NsPerCall(name + "/" + std::to_string(large)) / large;
        if (a > 0)
            reporter.Figure(std::string(what) + ", per object at " + std::to_string(large) + " / at " +
                                std::to_string(small),
                            b / a, 1.5);
    };
    growth("reading dynamic loci", "BM_LoadLoci", 1000, 3000);
    growth("reading dynamic loci", "BM_LoadLoci", 1000, 10000);
    growth("reading a chain with one locus", "BM_LoadChainWithOneLocus", 1000, 10000);
    growth("a macro hanging objects on one point", "BM_MacroManyChildren", 3000, 10000);
    growth("a macro of many inputs", "BM_MacroManyInputs", 1000, 10000);
    reporter.Ratio("reading 10,000 circles / 10,000 points", "BM_LoadCircles/10000", {"BM_LoadPoints/10000"});
    return g_premiseFailed ? 1 : reporter.Finish();
}
