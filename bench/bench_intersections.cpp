// A drag step of the stable intersections against the bare routines in a plain loop.
// Double: 100 intersection objects (50 lines through the dragged point and 50 circles through it),
// each cut with a fixed circle, and their 200 points; the plain loop updates the 100 moved
// parents and calls the line-circle or circle-circle routine once each.
// Quad: 50 circles through the dragged point, each cut with a fixed ellipse by a four-point
// intersection, and their points; the plain loop updates the 50 circles and calls IntersectConics.
// The quad scene also counts the parameter computations per step that fall back to the search for
// the nearest curve point (a solution that the conic's own test does not take as lying on it).
// The drag alternates between two positions of the point, one pixel apart.
#include "BenchScene.h"
#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "math/LineCircle.h"
#include "primitives/GCircle.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace planora;

namespace {
constexpr double Pi = std::numbers::pi;

struct Scene : BenchDrawing {
    TGPoint* dragged = nullptr;
    std::vector<TGeoObj*> points;   // the intersection points
    std::vector<TGLine*> moved;     // the parents the drag moves
    std::vector<TGLine*> fixed;     // the curve each is cut with
    std::vector<TGDoubleIntersection*> cuts;
    int wx[2] = {0, 0}, wy[2] = {0, 0};

    TGPoint* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, false);
        return Insert(std::move(P));
    }
    template <class T, class... A>
    T* Add(A... args)
    {
        return BenchDrawing::Add<T>(args..., false);
    }

    explicit Scene(bool quad)
    {
        // The computation is measured, not the painting: the objects are hidden, no back buffer.
        list->WriteIsDoubleBuffered(false);
        dragged = Point(0, 0);
        const int n = quad ? 50 : 100;
        for (int i = 0; i < n; ++i) {
            const double phi = 2 * Pi * i / n;
            TGPoint* far = Point(3 * std::cos(phi), 3 * std::sin(phi));
            const bool line = !quad && i % 2 == 0;
            TGLine* m = line ? static_cast<TGLine*>(Add<TGLongLine>(dragged, far))
                             : static_cast<TGLine*>(Add<TGCircle>(far, dragged));
            TGLine* f = nullptr;
            if (quad) {
                const double c = std::cos(phi), s = std::sin(phi);
                std::vector<TGeoObj*> P;
                for (int k = 0; k < 5; ++k) {
                    const double t = 0.4 + 1.2 * k, x = 2.5 * std::cos(t), y = 1.2 * std::sin(t);
                    P.push_back(Point(1 + x * c - y * s, x * s + y * c));
                }
                f = Add<TGConic>(P[0], P[1], P[2], P[3], P[4]);
                cuts.push_back(Add<TGQuadIntersection>(m, f));
            } else {
                f = Add<TGCircle>(Point(1.5 * std::cos(phi + 1), 1.5 * std::sin(phi + 1)),
                                  Point(1.5 * std::cos(phi + 1) + 2, 1.5 * std::sin(phi + 1)));
                cuts.push_back(Add<TGDoubleIntersection>(m, f));
            }
            for (int k = 0; k < (quad ? 4 : 2); ++k)
                points.push_back(Add<TGIntersectPt>(static_cast<TGeoObj*>(cuts.back()), k));
            moved.push_back(m);
            fixed.push_back(f);
        }
        StartDrag(dragged);
        list->GetWinCoords(0.3, 0.2, wx[0], wy[0]);
        wx[1] = wx[0] + 1;
        wy[1] = wy[0];
        list->DragObjects(wx[0], wy[0], false);
    }
};

Scene& Doubles()
{
    static Scene scene(false);
    return scene;
}
Scene& Quads()
{
    static Scene scene(true);
    return scene;
}

// The moved parents follow the point (through their own update), then the bare routine.
double PlainDoubleStep(Scene& s, int k)
{
    s.dragged->X = k ? 0.3 + s.list->PixelDist() : 0.3;
    double sum = 0;
    for (size_t i = 0; i < s.moved.size(); ++i) {
        s.moved[i]->UpdateParams();
        const auto* f = static_cast<const TGCircle*>(s.fixed[i]);
        const TGLine* m = s.moved[i];
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool ok1 = false, ok2 = false;
        if (m->IsA<TGCircle>())
            IntersectCircles(f->X1, f->Y1, f->Radius, m->X1, m->Y1, static_cast<const TGCircle*>(m)->Radius, x1, y1, x2,
                             y2, ok1, ok2);
        else
            IntersectLineCircle(f->X1, f->Y1, f->Radius, m->X1, m->Y1, m->X2, m->Y2, x1, y1, x2, y2, ok1, ok2);
        sum += x1 + y1 + x2 + y2;
    }
    return sum;
}

double PlainQuadStep(Scene& s, int k)
{
    s.dragged->X = k ? 0.3 + s.list->PixelDist() : 0.3;
    double sum = 0;
    for (size_t i = 0; i < s.moved.size(); ++i) {
        s.moved[i]->UpdateParams();
        TCoeff6 k1{};
        static_cast<const TGCircle*>(s.moved[i])->GetConicCoeff(k1);
        std::array<TFloatPoint, 4> pts{};
        std::array<bool, 4> ok{};
        IntersectConics(k1, static_cast<const TGConic*>(s.fixed[i])->FCoeff, pts, ok);
        for (const TFloatPoint& p : pts)
            sum += p.x + p.y;
    }
    return sum;
}

void DragLoop(benchmark::State& state, Scene& s)
{
    const auto places = [&s] {
        double sum = 0;
        for (const TGeoObj* P : s.points)
            sum += P->DataValid() ? P->X + P->Y : 0;
        return sum;
    };
    if (!Premise(state, s.DragMoves(s.dragged, places, TPoint{s.wx[0] + 6, s.wy[0] - 4}),
                 "the dragged point and the intersection points moved"))
        return;
    int step = 0;
    for (auto _ : state) {
        const int k = step++ & 1;
        s.list->DragObjects(s.wx[k], s.wy[k], false);
    }
}

void BM_Baseline_PlainDoubleRoutines(benchmark::State& state)
{
    int step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainDoubleStep(Doubles(), step++ & 1));
    Doubles().list->DragObjects(Doubles().wx[0], Doubles().wy[0], false);
}
BENCHMARK(BM_Baseline_PlainDoubleRoutines);

void BM_DragStepOf100DoubleIntersections(benchmark::State& state)
{
    DragLoop(state, Doubles());
}
BENCHMARK(BM_DragStepOf100DoubleIntersections);

void BM_PlainIntersectConics(benchmark::State& state)
{
    int step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainQuadStep(Quads(), step++ & 1));
    Quads().list->DragObjects(Quads().wx[0], Quads().wy[0], false);
}
BENCHMARK(BM_PlainIntersectConics);

void BM_DragStepOf50QuadIntersections(benchmark::State& state)
{
    Scene& s = Quads();
    DragLoop(state, s);
    // Parameter computations of one step that take the nearest-point search: each valid solution
    // that the conic does not take as lying on it.
    int fallbacks = 0, computations = 0;
    for (size_t i = 0; i < s.cuts.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (s.cuts[i]->IsPointValid(k)) {
                TFloatPoint p{};
                s.cuts[i]->GetPoint(k, p);
                computations += 2;   // the old point's and the new solution's
                fallbacks += s.fixed[i]->Includes(p.x, p.y) ? 0 : 2;
            }
    state.counters["param_computations"] = computations;
    state.counters["nearest_point_fallbacks"] = fallbacks;
}
BENCHMARK(BM_DragStepOf50QuadIntersections);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_PlainDoubleRoutines");
    app.Run(report);
    report.PrintRatios();
    // Floors: the moved parents' updates and the bare intersection routine once each.
    report.Ratio("drag step, 100 double intersections / plain routines", "BM_DragStepOf100DoubleIntersections",
                 {"BM_Baseline_PlainDoubleRoutines"});
    report.Ratio("drag step, 50 quad intersections / plain IntersectConics", "BM_DragStepOf50QuadIntersections",
                 {"BM_PlainIntersectConics"});
    return report.Finish();
}
