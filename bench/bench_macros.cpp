// Macros against the work they stand for, each pair measured in the same run:
// - recording the last object of a 30-layer chain P(k) = midpoint(P(k-1), P(k-2)) as a target,
//   against adding one step per ancestor directly (the shared ancestors must not be walked
//   again and again);
// - replaying a 200-step macro into a drawing of 5,000 objects, against making and inserting the
//   same objects by their constructors.
#include "BenchScene.h"
#include "constructions/Makro.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

using namespace planora;

namespace {

// Builds a chain of midpoints in which each link hangs on the two before it, and times macros on
// it. chain[0] and chain[1] serve as the macro's start objects and chain.back() as its target,
// with everything between them recorded as auxiliary steps. Both benchmarks of a pair build the
// same drawing, and each iteration removes what it added, so the next one starts from a drawing of
// the same size.
struct Drawing : BenchDrawing {
    std::vector<TGeoObj*> chain;

    // The fillers go in first, so the chain and whatever a benchmark adds later stand at the end
    // of a long list. Drawing(30, 0) gives a chain of 32: two free points and 30 midpoints, of
    // which just the last is visible.
    Drawing(int layers, int fillers)
    {
        for (int i = 0; i < fillers; ++i)
            Point(-9.0 + 0.003 * i, 5.0 - 0.002 * i);
        chain = {Point(-3, 0), Point(3, 1)};
        for (int k = 2; k < layers + 2; ++k)
            chain.push_back(Mid(chain[k - 1], chain[k - 2], k + 1 == layers + 2));
    }
    TGeoObj* Mid(TGeoObj* A, TGeoObj* B, bool visible) { return Add<TGMiddlePt>(A, B, visible); }
    TMakro* NewMacro()
    {
        TMakro* M = MakroListOf(*list).Add(std::make_unique<TMakro>(list.get(), QStringLiteral("m"), QString()));
        M->RegisterStartObj(chain[0]);
        M->RegisterStartObj(chain[1]);
        return M;
    }
    // Frees from the end of the list, so a midpoint goes before the parents it was made from.
    void FreeBackTo(int L)
    {
        while (list->LastValidObjIndex > L)
            list->FreeObject(list->Items(list->LastValidObjIndex));
    }
};

void BM_Baseline_AddCmdPerAncestor(benchmark::State& state)
{
    Drawing d(30, 0);
    for (auto _ : state) {
        // Making the macro and clearing the macro list are timed here and in BM_RecordChainTarget
        // alike, so the two differ just in how the steps get in.
        TMakro* M = d.NewMacro();
        for (size_t k = 2; k < d.chain.size(); ++k)
            M->AddCmd(std::make_unique<TMakroCmd>(d.chain[k], k + 1 == d.chain.size() ? mcTarget : mcAuxiliary, -1));
        benchmark::DoNotOptimize(M->Count());
        MakroListOf(*d.list).Clear();
    }
}
BENCHMARK(BM_Baseline_AddCmdPerAncestor);

void BM_RecordChainTarget(benchmark::State& state)
{
    Drawing d(30, 0);
    for (auto _ : state) {
        TMakro* M = d.NewMacro();
        // The count checked next is 32: two start objects plus 30 midpoints, each recorded once. A
        // walk that followed both parents without noting visited objects would make about 4.4
        // million visits for this chain.
        M->RegisterTargetObj(d.chain.back());
        if (M->Count() != static_cast<int>(d.chain.size()))
            state.SkipWithError(("the recording lost steps: " + std::to_string(M->Count()) + " status " + std::to_string(M->MakroStatus)).c_str());
        MakroListOf(*d.list).Clear();
    }
}
BENCHMARK(BM_RecordChainTarget);

struct ReplayDrawing : Drawing {
    TMakro* macro = nullptr;
    TGeoObj* Q0 = nullptr;
    TGeoObj* Q1 = nullptr;
    ReplayDrawing() : Drawing(198, 5000)
    {
        macro = NewMacro();
        macro->RegisterTargetObj(chain.back());
        // Made before the benchmarks read LastValidObjIndex, so FreeBackTo keeps these two inputs
        // for the next iteration.
        Q0 = Point(-2, -2);
        Q1 = Point(2, -1);
    }
};

void BM_ConstructorsInsertChain(benchmark::State& state)
{
    ReplayDrawing d;
    const int L = d.list->LastValidObjIndex;
    const int n = static_cast<int>(d.chain.size()) - 2;
    for (auto _ : state) {
        TGeoObj* a = d.Q0;
        TGeoObj* b = d.Q1;
        for (int k = 0; k < n; ++k) {
            // The newer parent comes first, as in Drawing's own chain, and again only the last
            // midpoint is visible.
            TGeoObj* c = d.Mid(b, a, k + 1 == n);
            a = b;
            b = c;
        }
        state.PauseTiming();
        d.FreeBackTo(L);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConstructorsInsertChain);

void BM_ReplayMacro(benchmark::State& state)
{
    ReplayDrawing d;
    const int L = d.list->LastValidObjIndex;
    for (auto _ : state) {
        d.macro->Reset(d.list.get());
        // Each input needs its own query: cmd receives the step that Q0 is to fill, and the second
        // query, made after Q0 is set, yields the one for Q1.
        int cmd = -1;
        (void)d.macro->GetMakroCmd4Input(&cmd);
        d.Q0->SetAsStartObject4MacroRun(0, cmd);
        (void)d.macro->GetMakroCmd4Input(&cmd);
        d.Q1->SetAsStartObject4MacroRun(0, cmd);
        d.macro->RunIt(0);
        // A complete replay adds 198 objects, the 200 of the chain less its two start points.
        if (d.macro->MakroStatus != 0 || d.list->LastValidObjIndex != L + static_cast<int>(d.chain.size()) - 2)
            state.SkipWithError("the replay failed");
        state.PauseTiming();
        d.FreeBackTo(L);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReplayMacro);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_AddCmdPerAncestor");
    app.Run(report);
    report.PrintRatios();
    // Floors: one step added per ancestor; the replayed objects made by their constructors and
    // inserted.
    report.Ratio("record chain target / one AddCmd per ancestor", "BM_RecordChainTarget",
                 {"BM_Baseline_AddCmdPerAncestor"});
    report.Ratio("replay 200 steps / constructors and insertion", "BM_ReplayMacro", {"BM_ConstructorsInsertChain"});
    return report.Finish();
}
