// How the drag of one free point scales with its dependants, in a drawing set up as the editor does
// (the engine started, the coordinate system at the front):
// - starting the drag (the drag list) of a chain of midpoints, a fan of lines and a fan of circles
//   through the point, at 10,000 and 100,000 dependants: the time per dependant at 100,000 as a
//   multiple of that at 10,000 (target at most 1.5), and as a multiple of a bare walk that collects
//   the same dependants; the floors' own growth per dependant, of that walk and of one read of each
//   dependant, shows what the memory alone costs at 100,000;
// - hanging 10,000 and 100,000 lines on one point: the time per line linked at 100,000 as a
//   multiple of that at 10,000 (target at most 1.5);
// - recomputing the descendants of the point (UpdateAllDescendentsOf) on a chain of 10,000
//   midpoints against the plain updates of the same objects in list order (target at most 1.5);
// - one drag step's recompute of a chain of 1,000 to 50,000 midpoints against a bare loop that
//   computes the same midpoints in an array (target at most 4, growing linearly);
// - the heap bytes per free point, line and circle at 100,000 objects.
// Every scene checks first that the drag moves the point and that the last dependant follows.
#include "BenchScene.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <numbers>
#include <unordered_set>
#include <vector>

using namespace planora;

namespace {

enum class Kind { MidChain, LineFan, CircleFan };

struct Scene {
    std::unique_ptr<TGeoObjListe> list;
    TGPoint* root = nullptr;
    TGPoint* other = nullptr;
    std::vector<TGeoObj*> dependants;   // in list order

    Scene()
    {
        BenchApp::ResetBenchSettings();   // the engine is started once, by BenchApp
        list = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
        root = Point(-3.0, 0.0);
        other = Point(3.0, 1.0);
    }
    template <class T>
    T* Append(std::unique_ptr<T> obj)
    {
        return static_cast<T*>(list->AppendLoaded(std::move(obj)));
    }
    TGPoint* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return Append(std::move(P));
    }

    static std::unique_ptr<Scene> Make(Kind kind, int n)
    {
        auto s = std::make_unique<Scene>();
        s->dependants.reserve(static_cast<size_t>(n));
        if (kind == Kind::MidChain) {
            TGeoObj* a = s->root;
            TGeoObj* b = s->other;
            for (int i = 0; i < n; ++i) {
                TGeoObj* m = s->Append(NewGeoObj<TGMiddlePt>(s->list.get(), b, a, true));
                s->dependants.push_back(m);
                a = b;
                b = m;
            }
            return s;
        }
        std::vector<TGPoint*> ends;
        for (int i = 0; i < n; ++i) {
            const double t = 2 * std::numbers::pi * i / n;
            ends.push_back(s->Point(6 * std::cos(t), 6 * std::sin(t)));
        }
        for (TGPoint* Q : ends) {
            if (kind == Kind::LineFan)
                s->dependants.push_back(s->Append(NewGeoObj<TGLongLine>(s->list.get(), Q, s->root, true)));
            else
                s->dependants.push_back(s->Append(NewGeoObj<TGCircle>(s->list.get(), Q, s->root, true)));
        }
        return s;
    }

    // One drag step of the root to the world point (x, y): what the editor recomputes.
    void DragStepTo(double x, double y)
    {
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        list->WriteLastMousePos(TPoint{wx, wy});
        for (int i = 0; i < list->DragList.Count(); ++i)
            list->DragList[i]->UpdateParams();
    }
};

// The premise: the drag list holds the root and every dependant, the drag moves the root and the
// last dependant follows it.
// Where a point or a line stands (a line by its two defining points).
double Place(const TGeoObj* GO)
{
    if (const auto* g = dynamic_cast<const TGLine*>(GO))
        return g->X1 + 3 * g->Y1 + 5 * g->X2 + 7 * g->Y2;
    return GO->X + 3 * GO->Y;
}

bool DragHolds(Scene& s, const char* what)
{
    s.list->FillDragList(s.root);
    const TGeoObj* last = s.dependants.back();
    const double before = Place(last);
    const double rx = s.root->X;
    s.DragStepTo(rx + 1.0, 0.5);
    const bool listWhole = s.list->DragList.Count() == static_cast<int>(s.dependants.size()) + 1;
    const bool moved = std::abs(s.root->X - rx - 1.0) < 0.05;
    const bool followed = last->DataValid() && std::abs(Place(last) - before) > 1e-12;
    s.DragStepTo(rx, 0.0);
    s.list->ResetDragList(true);
    if (!listWhole || !moved || !followed) {
        std::fprintf(stderr, "premise fails for %s: drag list whole %d, point moved %d, dependant followed %d\n", what,
                     listWhole, moved, followed);
        return false;
    }
    return true;
}

bool g_premiseFailed = false;

std::unique_ptr<Scene> Checked(Kind kind, int n, benchmark::State& state)
{
    auto s = Scene::Make(kind, n);
    static const char* const names[] = {"chain of midpoints", "fan of lines", "fan of circles"};
    if (!DragHolds(*s, names[static_cast<int>(kind)])) {
        g_premiseFailed = true;
        state.SkipWithError("the drag does not move the point or its dependants");
        return nullptr;
    }
    return s;
}

void FillDragList(benchmark::State& state, Kind kind)
{
    auto s = Checked(kind, static_cast<int>(state.range(0)), state);
    if (!s)
        return;
    for (auto _ : state) {
        s->list->FillDragList(s->root);
        benchmark::DoNotOptimize(s->list->DragList.Count());
    }
    s->list->ResetDragList(true);
}
void BM_FillDragList_MidChain(benchmark::State& state) { FillDragList(state, Kind::MidChain); }
void BM_FillDragList_LineFan(benchmark::State& state) { FillDragList(state, Kind::LineFan); }
void BM_FillDragList_CircleFan(benchmark::State& state) { FillDragList(state, Kind::CircleFan); }

// Lines through the root and n end points made beforehand, each linked as a child of the root.
void BM_LinkLineFan(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Scene>();
        std::vector<TGPoint*> ends;
        for (int i = 0; i < n; ++i)
            ends.push_back(s->Point(6 * std::cos(i * 0.001), 6 * std::sin(i * 0.001)));
        state.ResumeTiming();
        for (TGPoint* Q : ends)
            (void)s->Append(NewGeoObj<TGLongLine>(s->list.get(), Q, s->root, true));
        state.PauseTiming();
        const bool linked = s->root->Children.Count() == n;
        s.reset();
        state.ResumeTiming();
        if (!linked) {
            g_premiseFailed = true;
            state.SkipWithError("the lines are not all children of the point");
            break;
        }
    }
}

// The bare work of starting a drag: every dependant collected once through the child links.
void BM_Bare_CollectDependants(benchmark::State& state)
{
    auto s = Checked(Kind::MidChain, static_cast<int>(state.range(0)), state);
    if (!s)
        return;
    for (auto _ : state) {
        std::unordered_set<const TGeoObj*> seen{s->root};
        std::vector<TGeoObj*> found, stack{s->root};
        while (!stack.empty()) {
            TGeoObj* o = stack.back();
            stack.pop_back();
            found.push_back(o);
            for (int i = 0; i < o->Children.Count(); ++i)
                if (TGeoObj* c = o->Children[i]; c && seen.insert(c).second)
                    stack.push_back(c);
        }
        benchmark::DoNotOptimize(found.data());
    }
}

// The least any drag start does: read each dependant's child list once, in list order, with no
// set and no sorting. Its growth per object from 10k to 100k is the memory's alone.
void BM_Bare_TouchDependants(benchmark::State& state)
{
    auto s = Checked(Kind::MidChain, static_cast<int>(state.range(0)), state);
    if (!s)
        return;
    for (auto _ : state) {
        long long sum = 0;
        for (const TGeoObj* o : s->dependants)
            sum += o->Children.Count();
        benchmark::DoNotOptimize(sum);
    }
}

// The root of a chain moved to the k-th of two places, so that each recompute after a move
// changes every midpoint.
void MoveRoot(Scene& s, int k)
{
    s.root->X = -3.0 + (k & 1) * 0.5;
    s.root->Y = (k & 1) * 0.25;
}

// A recompute of a chain after its root moved: the premise is that the recompute moved the last
// midpoint with it (a recompute that did nothing would be fast).
template <class Recompute>
void RecomputeMidChain(benchmark::State& state, Recompute recompute)
{
    auto s = Checked(Kind::MidChain, static_cast<int>(state.range(0)), state);
    if (!s)
        return;
    const double before = Place(s->dependants.back());
    MoveRoot(*s, 1);
    recompute(*s);
    if (!Premise(state, s->dependants.back()->DataValid() && Place(s->dependants.back()) != before,
                 "the recompute moves the last midpoint with the root")) {
        g_premiseFailed = true;
        return;
    }
    int k = 0;
    for (auto _ : state) {
        MoveRoot(*s, k++);
        recompute(*s);
    }
}

void BM_PlainUpdates_MidChain(benchmark::State& state)
{
    RecomputeMidChain(state, [](Scene& s) {
        for (TGeoObj* GO : s.dependants)
            GO->UpdateParams();
    });
}

void BM_UpdateAllDescendentsOf_MidChain(benchmark::State& state)
{
    RecomputeMidChain(state, [](Scene& s) { s.list->UpdateAllDescendentsOf(s.root); });
}

// A drag step of the chain's root between two places, so that every step changes every midpoint.
void BM_DragRecompute_MidChain(benchmark::State& state)
{
    auto s = Checked(Kind::MidChain, static_cast<int>(state.range(0)), state);
    if (!s)
        return;
    s->list->FillDragList(s->root);
    int k = 0;
    for (auto _ : state) {
        s->DragStepTo(-3.0 + (k & 1) * 0.5, (k & 1) * 0.25);
        ++k;
    }
    s->list->ResetDragList(true);
}

// The floor: the same midpoints computed in one array.
void BM_Bare_Midpoints(benchmark::State& state)
{
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<double> xs(n + 2), ys(n + 2);
    xs[1] = 3.0;
    ys[1] = 1.0;
    int k = 0;
    for (auto _ : state) {
        xs[0] = -3.0 + (k & 1) * 0.5;
        ys[0] = (k & 1) * 0.25;
        for (size_t i = 2; i < n + 2; ++i) {
            xs[i] = (xs[i - 1] + xs[i - 2]) / 2;
            ys[i] = (ys[i - 1] + ys[i - 2]) / 2;
        }
        benchmark::DoNotOptimize(xs.data());
        benchmark::DoNotOptimize(ys.data());
        ++k;
    }
}

BENCHMARK(BM_Bare_CollectDependants)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_TouchDependants)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDragList_MidChain)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDragList_LineFan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillDragList_CircleFan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkLineFan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainUpdates_MidChain)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAllDescendentsOf_MidChain)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_Midpoints)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragRecompute_MidChain)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// Heap bytes per object of a kind, at n objects, and operator-new calls per object.
long long g_news = 0;

struct Footprint {
    double bytes = 0;
    double news = 0;
};

Footprint MeasureFootprint(Kind kind, int n)
{
    Scene s;
    std::vector<TGPoint*> ends;
    if (kind != Kind::MidChain)
        for (int i = 0; i < n; ++i)
            ends.push_back(s.Point(std::cos(i * 0.001), std::sin(i * 0.001)));
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    const long long newsBefore = g_news;
    for (int i = 0; i < n; ++i) {
        if (kind == Kind::MidChain)
            (void)s.Point(std::cos(i * 0.001), std::sin(i * 0.001));
        else if (kind == Kind::LineFan)
            (void)s.Append(NewGeoObj<TGLongLine>(s.list.get(), ends[static_cast<size_t>(i)], s.root, true));
        else
            (void)s.Append(NewGeoObj<TGCircle>(s.list.get(), ends[static_cast<size_t>(i)], s.root, true));
    }
    const size_t after = mallinfo2().uordblks;
    return Footprint{static_cast<double>(after - before) / n, static_cast<double>(g_news - newsBefore) / n};
}

} // namespace

void* operator new(std::size_t size)
{
    ++g_news;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport reporter("BM_Bare_CollectDependants/10000");
    app.Run(reporter);
    reporter.PrintRatios();
    auto perObjectGrowth = [&](const char* what, const std::string& name) {
        const double small = reporter.NsPerCall(name + "/10000") / 10000;
        const double large = reporter.NsPerCall(name + "/100000") / 100000;
        const double bare = reporter.NsPerCall("BM_Bare_CollectDependants/100000") / 100000;
        if (small > 0 && bare > 0) {
            reporter.Figure(std::string("drag start, ") + what + ": per dependant at 100k / at 10k", large / small, 1.5);
            reporter.Figure(std::string("drag start, ") + what + ": at 100k / bare walk", large / bare);
        }
    };
    for (const char* floor : {"BM_Bare_CollectDependants", "BM_Bare_TouchDependants"}) {
        const double small = reporter.NsPerCall(std::string(floor) + "/10000") / 10000;
        const double large = reporter.NsPerCall(std::string(floor) + "/100000") / 100000;
        if (small > 0)
            reporter.Figure(std::string("floor, ") + (floor[8] == 'C' ? "bare walk" : "one read of each dependant") +
                                ": per dependant at 100k / at 10k",
                            large / small);
    }
    perObjectGrowth("chain of midpoints", "BM_FillDragList_MidChain");
    perObjectGrowth("fan of lines", "BM_FillDragList_LineFan");
    perObjectGrowth("fan of circles", "BM_FillDragList_CircleFan");
    if (const double small = reporter.NsPerCall("BM_LinkLineFan/10000") / 10000; small > 0)
        reporter.Figure("linking lines to one point: per line at 100k / at 10k",
                        reporter.NsPerCall("BM_LinkLineFan/100000") / 100000 / small, 1.5);
    reporter.Ratio("UpdateAllDescendentsOf / plain updates, chain of 10k", "BM_UpdateAllDescendentsOf_MidChain/10000",
                   {"BM_PlainUpdates_MidChain/10000"}, 1.5);
    for (const char* n : {"1000", "10000", "50000"})
        reporter.Ratio(std::string("drag step recompute / bare loop, chain of ") + n,
                       std::string("BM_DragRecompute_MidChain/") + n, {std::string("BM_Bare_Midpoints/") + n}, 4.0);
    const double t10 = reporter.NsPerCall("BM_DragRecompute_MidChain/10000");
    const double t50 = reporter.NsPerCall("BM_DragRecompute_MidChain/50000");
    const double b10 = reporter.NsPerCall("BM_Bare_Midpoints/10000");
    const double b50 = reporter.NsPerCall("BM_Bare_Midpoints/50000");
    if (t10 > 0 && b10 > 0)
        std::printf("growth exponent from 10k to 50k: recompute %.2f, bare loop %.2f (1 is linear)\n",
                    std::log(t50 / t10) / std::log(5.0), std::log(b50 / b10) / std::log(5.0));
    std::printf("\nHeap per object at 100k objects:\n");
    for (auto [kind, what] : {std::pair{Kind::MidChain, "free point"}, std::pair{Kind::LineFan, "line"},
                              std::pair{Kind::CircleFan, "circle"}}) {
        const Footprint f = MeasureFootprint(kind, 100000);
        std::printf("  %-12s %8.0f bytes, %5.1f allocations by new\n", what, f.bytes, f.news);
    }
    return g_premiseFailed ? 1 : reporter.Finish();
}
