// The drawing's bookkeeping: UpdateAllDescendentsOf over a chain and over a fan of 10,000 objects,
// and a drag step (update of the drag list plus a full repaint into the back buffer) of 1,000 and
// 5,000 dependants. Each is reported as a ratio to a plain loop of UpdateParams over the same
// objects measured in this run; the drag step also to that loop plus painting every object once,
// which is the work a drag step cannot avoid.
#include "BenchScene.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace planora;

namespace {

constexpr int kUpdateObjects = 10000;

struct Scene : BenchDrawing {
    TGPoint* root = nullptr;
    std::vector<TGeoObj*> dependants;   // in list order

    Scene() { root = Point(0.0, 0.0, false); }
    TGPoint* Point(double x, double y, bool dependant)
    {
        TGPoint* p = AppendPoint(x, y);
        if (dependant)
            dependants.push_back(p);
        return p;
    }
    TGLongLine* Line(TGeoObj* a, TGeoObj* b)
    {
        TGLongLine* g = Append<TGLongLine>(a, b, true);
        dependants.push_back(g);
        return g;
    }
    TGPoint* BoundPoint(TGLine* g, double x, double y)
    {
        TGPoint* p = Point(x, y, true);
        p->BecomesChildOf(g);
        p->SetIsWaiting(true);   // takes its parameter from its place
        p->UpdateParams();
        return p;
    }

    // n dependants in one chain: a line through the last point and a fixed point, a point bound
    // to that line halfway, the next line through the bound point and the other fixed point, and
    // so on (the points settle on a two-cycle, so no line degenerates).
    static std::unique_ptr<Scene> Chain(int n)
    {
        auto s = std::make_unique<Scene>();
        TGPoint* anchors[2] = {s->Point(4.0, 3.0, false), s->Point(-4.0, 3.0, false)};
        TGPoint* last = s->root;
        while (static_cast<int>(s->dependants.size()) + 2 <= n) {
            TGPoint* anchor = anchors[s->dependants.size() / 2 % 2];
            TGLongLine* g = s->Line(last, anchor);
            last = s->BoundPoint(g, (last->X + anchor->X) / 2, (last->Y + anchor->Y) / 2);
        }
        return s;
    }
    // n dependants around the root: lines through it and a fixed point each, with a point bound
    // to each line.
    static std::unique_ptr<Scene> Fan(int n)
    {
        auto s = std::make_unique<Scene>();
        const int lines = n / 2;
        for (int i = 0; i < lines; ++i) {
            const double a = 2 * std::numbers::pi * i / lines;
            TGPoint* Q = s->Point(6 * std::cos(a), 6 * std::sin(a), false);
            TGLongLine* g = s->Line(s->root, Q);
            s->BoundPoint(g, 3 * std::cos(a), 3 * std::sin(a));
        }
        return s;
    }

    void PlainUpdates() const
    {
        for (TGeoObj* GO : dependants)
            GO->UpdateParams();
    }
};

// The premise of the update walks: moving the root, the walk moves the watched dependant.
bool WalkMoves(Scene& s, const TGeoObj* watched)
{
    const double x = watched->X, y = watched->Y;
    s.root->X += 0.25;
    s.list->UpdateAllDescendentsOf(s.root);
    const bool moved = watched->X != x || watched->Y != y;
    s.root->X -= 0.25;
    s.list->UpdateAllDescendentsOf(s.root);
    return moved;
}

void BM_PlainUpdates_Chain10k(benchmark::State& state)
{
    auto s = Scene::Chain(kUpdateObjects);
    for (auto _ : state)
        s->PlainUpdates();
    state.counters["objects"] = static_cast<double>(s->dependants.size());
}

void BM_UpdateAllDescendentsOf_Chain10k(benchmark::State& state)
{
    auto s = Scene::Chain(kUpdateObjects);
    // The chain's far end settles on the same two-cycle wherever the root is: its first bound point
    // is watched.
    if (!Premise(state, WalkMoves(*s, s->dependants[1]), "moving the root moves the chain's first point"))
        return;
    for (auto _ : state)
        s->list->UpdateAllDescendentsOf(s->root);
}

void BM_PlainUpdates_Fan10k(benchmark::State& state)
{
    auto s = Scene::Fan(kUpdateObjects);
    for (auto _ : state)
        s->PlainUpdates();
    state.counters["objects"] = static_cast<double>(s->dependants.size());
}

void BM_UpdateAllDescendentsOf_Fan10k(benchmark::State& state)
{
    auto s = Scene::Fan(kUpdateObjects);
    if (!Premise(state, WalkMoves(*s, s->dependants.back()), "moving the root moves the fan's last point"))
        return;
    for (auto _ : state)
        s->list->UpdateAllDescendentsOf(s->root);
}

// The drag of the root in a fan of n dependants; the mouse moves between two places so that
// every step changes the geometry.
void BM_DragStep(benchmark::State& state)
{
    auto s = Scene::Fan(static_cast<int>(state.range(0)));
    s->StartDrag(s->root);
    const TPoint at[2] = {s->WinOf(0, 0), s->WinOf(0.2, 0.125)};
    if (!Premise(state, s->DragChanges(s->root, s->dependants.back(), at[1]),
                 "the root, its last dependant and the screen moved"))
        return;
    int k = 0;
    for (auto _ : state)
        s->DragTo(at[++k & 1]);
    s->list->ResetDragList(true);
}

void BM_PlainUpdates_Drag(benchmark::State& state)
{
    auto s = Scene::Fan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s->root->UpdateParams();
        s->PlainUpdates();
    }
}

// The same updates, then the background cleared and every object painted once in list order
// into the back buffer, which goes to the screen: the painting no drag step can leave out.
void BM_PlainUpdatesAndPaint_Drag(benchmark::State& state)
{
    auto s = Scene::Fan(static_cast<int>(state.range(0)));
    const QImage* buffer = s->list->DoubleBuffer();
    TCanvas* target = s->list->TargetCanvas();
    for (auto _ : state) {
        s->root->UpdateParams();
        s->PlainUpdates();
        target->SetBrush(TBrush{clWhite, bsSolid});
        target->FillRect(TRect{0, 0, buffer->width(), buffer->height()});
        for (int i = 0; i <= s->list->LastValidObjIndex; ++i)
            s->list->Items(i)->DrawIt();
        s->list->FlushBackBuffer();
    }
}

BENCHMARK(BM_PlainUpdates_Chain10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAllDescendentsOf_Chain10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpdates_Fan10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAllDescendentsOf_Fan10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpdates_Drag)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpdatesAndPaint_Drag)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_PlainUpdates_Chain10k");
    app.Run(report);
    report.PrintRatios();
    // Floors: the plain loop of UpdateParams over the same objects; for the drag step also that
    // loop plus painting every object once.
    report.Ratio("UpdateAllDescendentsOf, chain of 10k / plain updates", "BM_UpdateAllDescendentsOf_Chain10k",
                 {"BM_PlainUpdates_Chain10k"}, 1.5);
    report.Ratio("UpdateAllDescendentsOf, fan of 10k / plain updates", "BM_UpdateAllDescendentsOf_Fan10k",
                 {"BM_PlainUpdates_Fan10k"}, 1.5);
    report.Ratio("drag step, 1k dependants / plain updates", "BM_DragStep/1000", {"BM_PlainUpdates_Drag/1000"});
    report.Ratio("drag step, 5k dependants / plain updates", "BM_DragStep/5000", {"BM_PlainUpdates_Drag/5000"});
    report.Ratio("drag step, 1k dependants / plain updates and painting", "BM_DragStep/1000",
                 {"BM_PlainUpdatesAndPaint_Drag/1000"}, 1.5);
    report.Ratio("drag step, 5k dependants / plain updates and painting", "BM_DragStep/5000",
                 {"BM_PlainUpdatesAndPaint_Drag/5000"}, 1.5);
    return report.Finish();
}
