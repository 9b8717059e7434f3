// Polygons against their parts, each pair measured in the same run:
// - a drag step of a point shared by 200 polygons of 12 vertices (with their sides), against the
//   same drawing with the sides alone;
// - a colour change of a 100-gon in a drawing of 5,000 objects, against colouring its 100 sides
//   directly;
// - the translation test of a polygon whose vertices carry 500 dependants, against one update of
//   those dependants, both in a plain loop and as the drawing updates descendants in a drag step.
#include "BenchScene.h"
#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "platform/Random.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace planora;

namespace {

constexpr double TwoPi = 6.283185307179586;

struct Drawing : BenchDrawing {
    explicit Drawing(bool painted = true) : BenchDrawing(800, 600, painted) {}
    // A ring of n vertices about (cx, cy), the first one given.
    std::vector<TGeoObj*> Ring(TGeoObj* first, double cx, double cy, double r, int n)
    {
        std::vector<TGeoObj*> V{first};
        for (int k = 1; k < n; ++k)
            V.push_back(Point(cx + r * std::cos(TwoPi * k / n), cy + r * std::sin(TwoPi * k / n)));
        return V;
    }
    std::vector<TGShortLine*> Sides(const std::vector<TGeoObj*>& V)
    {
        std::vector<TGShortLine*> S;
        for (size_t i = 0; i < V.size(); ++i)
            S.push_back(Add<TGShortLine>(V[i], V[(i + 1) % V.size()], true));
        return S;
    }
    TGPolygon* Polygon(std::vector<TGeoObj*> V)
    {
        V.push_back(V.front());
        return Add<TGPolygon>(&V, true);
    }
};

// --- drag step of a shared point ---

struct SharedPoint : Drawing {
    TGPoint* shared = nullptr;
    TGShortLine* side = nullptr;   // a side from the shared point
    int wx[2] = {0, 0}, wy[2] = {0, 0};

    explicit SharedPoint(bool withPolygons)
    {
        shared = Point(0, 0);
        for (int i = 0; i < 200; ++i) {
            const double a = TwoPi * i / 200;
            auto V = Ring(shared, 2 * std::cos(a), 2 * std::sin(a), 2, 12);
            side = Sides(V).front();
            if (withPolygons)
                Polygon(V);
        }
        StartDrag(shared);
        list->GetWinCoords(shared->X, shared->Y, wx[0], wy[0]);
        wx[1] = wx[0] + 1;
        wy[1] = wy[0];
    }
};

void DragLoop(benchmark::State& state, SharedPoint& s)
{
    TGShortLine* S = s.side;
    if (!Premise(state, s.DragChanges(s.shared, [S] { return std::pair{S->X1, S->Y1}; }, TPoint{s.wx[0] + 5, s.wy[0] + 3}),
                 "the shared point, a side and the screen moved"))
        return;
    int step = 0;
    for (auto _ : state) {
        const int k = step++ & 1;   // x and y of the same place
        s.list->DragObjects(s.wx[k], s.wy[k], false);
    }
}

void BM_Baseline_DragSidesAlone(benchmark::State& state)
{
    static SharedPoint s(false);
    DragLoop(state, s);
}
BENCHMARK(BM_Baseline_DragSidesAlone);

void BM_DragPolygonsAndSides(benchmark::State& state)
{
    static SharedPoint s(true);
    DragLoop(state, s);
}
BENCHMARK(BM_DragPolygonsAndSides);

// --- colour change of a 100-gon among 5,000 objects ---

struct BigDrawing : Drawing {
    TGPolygon* poly = nullptr;
    std::vector<TGShortLine*> sides;

    // Without a screen: the colour change is measured, not the repaint that follows it.
    BigDrawing() : Drawing(false)
    {
        auto V = Ring(Point(3, 0), 0, 0, 3, 100);
        sides = Sides(V);
        poly = Polygon(V);
        Add<TGArea>(poly, true, true);
        while (list->Count() < 5000) {
            TGPoint* A = Point(-4 + 0.001 * list->Count(), 2);
            Add<TGShortLine>(A, Point(A->X, 3), true);
        }
    }
};

BigDrawing& Big()
{
    static BigDrawing d;
    return d;
}

void BM_ColourSidesDirectly(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state) {
        const TColor c = (k++ & 1) ? 0x00FF00 : 0xFF0000;
        for (TGShortLine* S : Big().sides)
            S->WriteMyColour(c);
    }
}
BENCHMARK(BM_ColourSidesDirectly);

void BM_ColourPolygon(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        Big().poly->WriteMyColour((k++ & 1) ? 0x00FF00 : 0xFF0000);
}
BENCHMARK(BM_ColourPolygon);

// --- translation test against one update of the dependants ---

struct Dependants : Drawing {
    TGPolygon* poly = nullptr;
    TGPoint* chainStart = nullptr;
    std::vector<TGeoObj*> dependants;

    // Without a screen: the test and the updates are measured, not painting.
    Dependants() : Drawing(false)
    {
        TGPoint* A = Point(0, 0);
        TGPoint* B = Point(2, 0);
        TGPoint* C = Point(1, 2);
        auto* M = Add<TGMiddlePt>(A, B, true);
        poly = Polygon({A, M, B, C});
        // A chain: each midpoint joins the previous one with a vertex, so no two are equal.
        chainStart = C;
        TGeoObj* last = C;
        TGeoObj* const vertices[] = {A, M, B, C};
        for (int i = 0; i < 500; ++i) {
            last = Add<TGMiddlePt>(last, vertices[i % 4], true);
            dependants.push_back(last);
        }
    }
};

Dependants& Deps()
{
    static Dependants d;
    return d;
}

void BM_UpdateDependantsOnce(benchmark::State& state)
{
    for (auto _ : state)
        for (TGeoObj* GO : Deps().dependants)
            GO->UpdateParams();
}
BENCHMARK(BM_UpdateDependantsOnce);

// The same update as a drag step makes it: every descendant of the chain's start once.
void BM_UpdateDependantsThroughDrawing(benchmark::State& state)
{
    for (auto _ : state)
        Deps().list->UpdateAllDescendentsOf(Deps().chainStart);
}
BENCHMARK(BM_UpdateDependantsThroughDrawing);

void BM_TranslationTest(benchmark::State& state)
{
    GlobalRandom().Seed(1);
    bool ok = true;
    for (auto _ : state)
        ok = ok && Deps().poly->CollectFreeParents(nullptr);
    if (!ok)
        state.SkipWithError("the polygon should follow rigidly");
}
BENCHMARK(BM_TranslationTest);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_DragSidesAlone");
    app.Run(report);
    report.PrintRatios();
    // Floors: the same drawing with the sides alone; colouring the sides one by one; one update
    // of the dependants, in a plain loop and as the drawing updates descendants.
    report.Ratio("drag: polygons and sides / sides alone", "BM_DragPolygonsAndSides", {"BM_Baseline_DragSidesAlone"});
    report.Ratio("colour: polygon / its sides directly", "BM_ColourPolygon", {"BM_ColourSidesDirectly"});
    report.Ratio("translation test / one plain update of dependants", "BM_TranslationTest",
                 {"BM_UpdateDependantsOnce"});
    report.Ratio("translation test / one drawing update of them", "BM_TranslationTest",
                 {"BM_UpdateDependantsThroughDrawing"});
    return report.Finish();
}
