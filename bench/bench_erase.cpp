// How deleting an object with its dependants and bringing them back scale, in a drawing set up as
// the editor does (the engine started, the coordinate system at the front). One call deletes the
// root (InvalidateObject) and redoes every deleted object one at a time, as the redo command does:
// - a point with a fan of 10,000 and 100,000 lines, each through an end point of its own;
// - a point with 1,000 and 10,000 midpoints in front of nine times as many other points, so that
//   every deleted object leaves its place far before the end of the valid part.
// Figure: the time per deleted object at ten times the size as a multiple of that at the small
// size, divided by the same growth of the bare walk over the same objects: the deleted tree and
// the objects whose places the deletion shifts (target at most 1.5).
// Each scene checks first that a call really deletes the objects and brings all of them back.
#include "BenchScene.h"
#include "model/GeoObjListe.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

using namespace planora;

namespace {

enum class Kind { LineFan, MidpointsInFront };

struct Scene {
    BenchDrawing d{800, 600, false};
    TGPoint* root = nullptr;
    int going = 0;   // the objects a deletion of the root takes

    Scene(Kind kind, int n)
    {
        root = d.AppendPoint(0, 0);
        if (kind == Kind::LineFan) {
            for (int i = 0; i < n; ++i)
                d.Append<TGLongLine>(root, d.AppendPoint(1 + i % 97 * 0.05, 1 + i / 97 % 89 * 0.05), true);
        } else {
            for (int i = 0; i < n; ++i)
                d.Append<TGMiddlePt>(root, nullptr, true);
            for (int i = 0; i < 9 * n; ++i)
                d.AppendPoint(i % 101 * 0.05, i % 103 * 0.05);
        }
        d.list->LastValidObjIndex = d.list->Count() - 1;
        going = n + 1;
    }

    // One deletion of the root and the redo of everything it took.
    void EraseAndRedo()
    {
        TGeoObjListe& L = *d.list;
        L.InvalidateObject(root);
        for (int k = 0; k < going; ++k)
            L.RevalidateObject(L.Items(L.LastValidObjIndex + 1));
    }

    // The premise: the deletion takes the root and its dependants behind the valid part, and the
    // redo brings every one back, the root before its children.
    bool Holds()
    {
        TGeoObjListe& L = *d.list;
        const int valid = L.LastValidObjIndex;
        const int children = root->Children.Count();
        L.InvalidateObject(root);
        const bool gone = L.LastValidObjIndex == valid - going && !L.IsValidMember(root);
        for (int k = 0; k < going; ++k)
            L.RevalidateObject(L.Items(L.LastValidObjIndex + 1));
        bool back = L.LastValidObjIndex == valid && L.IsValidMember(root) && root->Children.Count() == children;
        for (int i = 0; back && i < root->Children.Count(); ++i)
            back = L.IsValidMember(root->Children[i]) && root->Children[i]->ListIndex() > root->ListIndex();
        return gone && back;
    }

    // The bare walk over the same objects: the root's dependants collected once through the child
    // links, and one read of every object from the root on, whose places a deletion shifts.
    size_t BareWalk() const
    {
        const TGeoObjListe& L = *d.list;
        size_t places = 0;
        for (int i = root->ListIndex(); i < L.Count(); ++i)
            places += static_cast<size_t>(L.Items(i)->ListIndex());
        benchmark::DoNotOptimize(places);
        std::unordered_set<const TGeoObj*> seen{root};
        std::vector<TGeoObj*> stack{root};
        size_t found = 0;
        while (!stack.empty()) {
            TGeoObj* o = stack.back();
            stack.pop_back();
            ++found;
            for (int i = 0; i < o->Children.Count(); ++i)
                if (TGeoObj* c = o->Children[i]; c && seen.insert(c).second)
                    stack.push_back(c);
        }
        return found;
    }
};

std::unique_ptr<Scene> Checked(Kind kind, benchmark::State& state)
{
    auto s = std::make_unique<Scene>(kind, static_cast<int>(state.range(0)));
    if (!Premise(state, s->Holds(), "the deletion takes the objects and the redo brings all of them back"))
        return nullptr;
    return s;
}

void EraseAndRedo(benchmark::State& state, Kind kind)
{
    auto s = Checked(kind, state);
    if (!s)
        return;
    for (auto _ : state)
        s->EraseAndRedo();
}
void Bare(benchmark::State& state, Kind kind)
{
    auto s = Checked(kind, state);
    if (!s)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(s->BareWalk());
}

void BM_EraseAndRedo_LineFan(benchmark::State& state) { EraseAndRedo(state, Kind::LineFan); }
void BM_Bare_Walk_LineFan(benchmark::State& state) { Bare(state, Kind::LineFan); }
void BM_EraseAndRedo_MidpointsInFront(benchmark::State& state) { EraseAndRedo(state, Kind::MidpointsInFront); }
void BM_Bare_Walk_MidpointsInFront(benchmark::State& state) { Bare(state, Kind::MidpointsInFront); }

BENCHMARK(BM_Bare_Walk_LineFan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EraseAndRedo_LineFan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Walk_MidpointsInFront)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EraseAndRedo_MidpointsInFront)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport reporter("BM_Bare_Walk_LineFan/10000");
    app.Run(reporter);
    reporter.PrintRatios();
    struct Size {
        const char* scene;
        int small;
        int large;
    };
    for (const Size s : {Size{"LineFan", 10000, 100000}, Size{"MidpointsInFront", 1000, 10000}}) {
        const auto perObject = [&](const std::string& bench, int n) {
            return reporter.NsPerCall(bench + "_" + s.scene + "/" + std::to_string(n)) / n;
        };
        const double small = perObject("BM_EraseAndRedo", s.small);
        const double large = perObject("BM_EraseAndRedo", s.large);
        const double bareSmall = perObject("BM_Bare_Walk", s.small);
        const double bareLarge = perObject("BM_Bare_Walk", s.large);
        if (small > 0 && bareSmall > 0 && bareLarge > 0) {
            reporter.Figure(std::string("erase and redo, ") + s.scene + ": per object growth at 10x / bare walk's",
                            (large / small) / (bareLarge / bareSmall), 1.5);
            reporter.Figure(std::string("erase and redo, ") + s.scene + ": per object at the large size / bare walk",
                            large / bareLarge);
        }
    }
    return reporter.Finish();
}
