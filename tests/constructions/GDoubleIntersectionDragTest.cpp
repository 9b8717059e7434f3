// Dragging curves through tangencies and back in small steps: the intersection points keep their
// identity. A swap is a step after which a point lies nearer another point's previous position
// than its own (while both are apart), or a point not back at its start after the way back.
#include "IntersectionTestDrawing.h"

#include "primitives/GSegment.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace conictest {
namespace {

struct Scene {
    std::vector<TGIntersectPt*> pts;
    std::function<void(double)> place;
};

class IntersectionSwapTest : public IntersectionDrawing {
public:

    // The steps from `from` towards `to`, one of them exactly `at`.
    static std::vector<double> Path(double from, double at, double to)
    {
        const int toTangency = 40;
        const double h = (at - from) / toTangency;
        std::vector<double> s;
        for (int k = 0;; ++k) {
            const double v = k == toTangency ? at : from + k * h;
            if ((to - v) * (to - from) < 0)
                break;
            s.push_back(v);
        }
        return s;
    }

    // Runs the path forth and back; returns the number of swaps.
    int CountSwaps(const Scene& scene, const std::vector<double>& forth, bool report = true)
    {
        std::vector<double> way = forth;
        way.insert(way.end(), forth.rbegin() + 1, forth.rend());
        const size_t n = scene.pts.size();
        std::vector<std::optional<TFloatPoint>> prev(n), start(n);
        int swaps = 0;
        for (size_t k = 0; k < way.size(); ++k) {
            scene.place(way[k]);
            std::vector<std::optional<TFloatPoint>> cur(n);
            for (size_t i = 0; i < n; ++i)
                if (scene.pts[i]->DataValid())
                    cur[i] = TFloatPoint{scene.pts[i]->X, scene.pts[i]->Y};
            if (k == 0)
                start = cur;
            bool swapped = false;
            for (size_t i = 0; i < n; ++i)
                for (size_t j = 0; j < n; ++j) {
                    if (i == j || !cur[i] || !cur[j] || !prev[i] || !prev[j])
                        continue;
                    if (D(*cur[i], *cur[j]) < 1e-6 || D(*prev[i], *prev[j]) < 1e-6)
                        continue;
                    if (D(*cur[i], *prev[j]) < D(*cur[i], *prev[i]) - 1e-9) {
                        swapped = true;
                        if (report)
                            ADD_FAILURE() << "point " << i << " took the place of point " << j << " at " << way[k];
                    }
                }
            swaps += swapped ? 1 : 0;
            prev = cur;
        }
        for (size_t i = 0; i < n; ++i)
            if (start[i].has_value() != prev[i].has_value() || (start[i] && D(*start[i], *prev[i]) > 1e-7)) {
                ++swaps;
                if (report)
                    ADD_FAILURE() << "point " << i << " not back at its start";
            }
        return swaps;
    }

    static double D(const TFloatPoint& a, const TFloatPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    TGCircle* UnitCircle() { return Add<TGCircle>(Pt(0, 0), Pt(1, 0), true); }
    TGConic* FixedEllipse()
    {
        return Conic5({{2, 0}, {-2, 0}, {0, 1}, {0, -1}, {std::sqrt(2.0), std::sqrt(0.5)}});
    }
    // A line through two free points that `place` puts at (ax(s), ay(s)) and (bx(s), by(s)).
    template <class L>
    std::pair<L*, std::function<void(double)>> MovingLine(std::function<TFloatPoint(double)> a,
                                                          std::function<TFloatPoint(double)> b)
    {
        TGPoint* A = Pt(a(0).x, a(0).y);
        TGPoint* B = Pt(b(0).x, b(0).y);
        auto* line = Add<L>(A, B, true);
        return {line, [this, A, B, a, b](double s) {
                    A->X = a(s).x;
                    A->Y = a(s).y;
                    B->X = b(s).x;
                    B->Y = b(s).y;
                    list->UpdateAllObjects();
                }};
    }
    Scene VerticalLineWith(TGeoObj* curve)
    {
        auto [line, place] = MovingLine<TGLongLine>([](double s) { return TFloatPoint{s, -1}; },
                                                    [](double s) { return TFloatPoint{s, 1}; });
        Scene sc;
        Cut<TGDoubleIntersection>(line, curve, 2, sc.pts);
        sc.place = place;
        return sc;
    }
    // A conic through five free points that `place` puts at f(s, i).
    std::pair<TGConic*, std::function<void(double)>> MovingConic(double s0, std::function<TFloatPoint(double, int)> f)
    {
        std::vector<TGPoint*> P;
        for (int i = 0; i < 5; ++i)
            P.push_back(Pt(f(s0, i).x, f(s0, i).y));
        auto* C = Add<TGConic>(P[0], P[1], P[2], P[3], P[4], true);
        return {C, [this, P, f](double s) {
                    for (int i = 0; i < 5; ++i) {
                        P[size_t(i)]->X = f(s, i).x;
                        P[size_t(i)]->Y = f(s, i).y;
                    }
                    list->UpdateAllObjects();
                }};
    }
    std::function<void(double)> CentreMover(TGPoint* M, double y)
    {
        return [this, M, y](double s) { MoveTo(M, s, y); };
    }
    // A conic given by free points that `place` moves to their start places shifted right by s.
    template <class C, class... Xy>
    std::pair<C*, std::function<void(double)>> ShiftedConic(Xy... xy)
    {
        std::vector<std::pair<TGPoint*, TFloatPoint>> P;
        for (const TFloatPoint& p : {xy...})
            P.emplace_back(Pt(p.x, p.y), p);
        C* conic = nullptr;
        if constexpr (sizeof...(Xy) == 3)
            conic = Add<C>(P[0].first, P[1].first, P[2].first, true);
        return {conic, [this, P](double s) {
                    for (const auto& [pt, at] : P) {
                        pt->X = at.x + s;
                        pt->Y = at.y;
                    }
                    list->UpdateAllObjects();
                }};
    }
    // x^2/4 + y^2 = 1 and, shifted right by s, x^2 + y^2/4 = 1 given by its foci and a point:
    // they touch at (2, 0) for s = 3.
    Scene CrossedEllipses()
    {
        const double f = std::sqrt(3.0);
        auto [E2, place] = ShiftedConic<TGEllipseF>(TFloatPoint{0, f}, TFloatPoint{0, -f}, TFloatPoint{0, 2});
        Scene sc;
        Cut<TGQuadIntersection>(E2, FixedEllipse(), 4, sc.pts);
        sc.place = place;
        return sc;
    }
    // The same two ellipses with the moving one as the second curve, whose parameter the slots follow.
    Scene CrossedEllipsesMovingTheSecond()
    {
        const double f = std::sqrt(3.0);
        TGConic* E1 = FixedEllipse();
        auto [E2, place] = ShiftedConic<TGEllipseF>(TFloatPoint{0, f}, TFloatPoint{0, -f}, TFloatPoint{0, 2});
        Scene sc;
        Cut<TGQuadIntersection>(E1, E2, 4, sc.pts);
        sc.place = place;
        return sc;
    }
    // The same ellipse and x^2 - y^2/3 = 1 shifted right by s: the left branch's vertex touches
    // the ellipse's at (2, 0) for s = 3.
    Scene EllipseAndShiftedHyperbola()
    {
        auto [H, place] = ShiftedConic<TGHyperbelF>(TFloatPoint{-2, 0}, TFloatPoint{2, 0}, TFloatPoint{-1, 0});
        Scene sc;
        Cut<TGQuadIntersection>(H, FixedEllipse(), 4, sc.pts);
        sc.place = place;
        return sc;
    }
    // The unit circle about (0, s) and the parabola y = x^2/4: the circle touches the vertex from
    // inside for s = 1, both points meeting there.
    Scene CircleOverParabola()
    {
        TGeoObj* directrix = Add<TGLongLine>(Pt(-1, -1), Pt(1, -1), true);
        TGeoObj* parabola = Add<TGParabelF>(Pt(0, 1), directrix, true);
        TGPoint* M = Pt(0, 0.5);
        Scene sc;
        Cut<TGQuadIntersection>(FixCircle(M, 1), parabola, 4, sc.pts);
        sc.place = [this, M](double s) { MoveTo(M, 0, s); };
        return sc;
    }
};

struct SwapRow {
    const char* name;
    double from, at, to;
    bool quad;
    std::function<Scene(IntersectionSwapTest&)> build;
};

const std::vector<SwapRow>& SwapRows()
{
    static const std::vector<SwapRow> rows = {
        {"TwoCirclesOuterTangency", 1.0, 2.0, 2.4, false,
         [](IntersectionSwapTest& t) {
             Scene sc;
             TGPoint* M = t.Pt(1, 0);
             t.Cut<TGDoubleIntersection>(t.UnitCircle(), t.FixCircle(M, 1), 2, sc.pts);
             sc.place = t.CentreMover(M, 0);
             return sc;
         }},
        {"TwoCirclesInnerTangency", 0.2, 1.0, 1.4, false,
         [](IntersectionSwapTest& t) {
             Scene sc;
             TGPoint* M = t.Pt(0.2, 0);
             t.Cut<TGDoubleIntersection>(t.FixCircle(t.Pt(0, 0), 2), t.FixCircle(M, 1), 2, sc.pts);
             sc.place = t.CentreMover(M, 0);
             return sc;
         }},
        {"LineAndCircle", 0.0, 1.0, 1.4, false, [](IntersectionSwapTest& t) { return t.VerticalLineWith(t.UnitCircle()); }},
        {"SegmentAndCircle", 0.0, 1.0, 1.4, false,
         [](IntersectionSwapTest& t) {
             auto [seg, place] = t.MovingLine<TGShortLine>([](double s) { return TFloatPoint{s, -0.5}; },
                                                           [](double s) { return TFloatPoint{s, 3}; });
             Scene sc;
             t.Cut<TGDoubleIntersection>(seg, t.UnitCircle(), 2, sc.pts);
             sc.place = place;
             return sc;
         }},
        {"LineAndEllipse", 0.5, 2.0, 2.4, false,
         [](IntersectionSwapTest& t) {
             return t.VerticalLineWith(t.Add<TGEllipseF>(t.Pt(-1, 0), t.Pt(1, 0), t.Pt(2, 0), true));
         }},
        {"LineAndHyperbola", 2.0, 1.0, 0.6, false,
         [](IntersectionSwapTest& t) {
             return t.VerticalLineWith(t.Add<TGHyperbelF>(t.Pt(-2, 0), t.Pt(2, 0), t.Pt(1, 0), true));
         }},
        {"LineAndParabola", 1.0, 0.0, -0.4, false,
         [](IntersectionSwapTest& t) {
             TGeoObj* directrix = t.Add<TGLongLine>(t.Pt(-1, -1), t.Pt(1, -1), true);
             TGeoObj* parabola = t.Add<TGParabelF>(t.Pt(0, 1), directrix, true);
             auto [line, place] = t.MovingLine<TGLongLine>([](double s) { return TFloatPoint{-1, s}; },
                                                           [](double s) { return TFloatPoint{1, s}; });
             Scene sc;
             t.Cut<TGDoubleIntersection>(line, parabola, 2, sc.pts);
             sc.place = place;
             return sc;
         }},
        {"CircleAndEllipse", 1.5, 3.0, 3.4, true,
         [](IntersectionSwapTest& t) {
             Scene sc;
             TGPoint* M = t.Pt(1.5, 0);
             t.Cut<TGQuadIntersection>(t.FixCircle(M, 1), t.FixedEllipse(), 4, sc.pts);
             sc.place = t.CentreMover(M, 0);
             return sc;
         }},
        {"EllipsesDoubleContact", 1.5, 1.0, 0.8, true,
         [](IntersectionSwapTest& t) {
             auto [E2, place] = t.MovingConic(1.5, [](double b, int i) {
                 const double u[5] = {0, std::numbers::pi, std::numbers::pi / 2, -std::numbers::pi / 2, 0.7};
                 return TFloatPoint{std::cos(u[i]), b * std::sin(u[i])};
             });
             Scene sc;
             t.Cut<TGQuadIntersection>(E2, t.FixedEllipse(), 4, sc.pts);
             sc.place = place;
             return sc;
         }},
        // Each conic pair once exactly through its tangency, once stepping past it.
        {"CrossedEllipsesTouching", 0.0, 3.0, 3.5, true, [](IntersectionSwapTest& t) { return t.CrossedEllipses(); }},
        {"CrossedEllipsesNearlyTouching", 0.0, 2.987, 3.5, true,
         [](IntersectionSwapTest& t) { return t.CrossedEllipses(); }},
        {"EllipseAndHyperbolaTouching", 2.0, 3.0, 3.4, true,
         [](IntersectionSwapTest& t) { return t.EllipseAndShiftedHyperbola(); }},
        {"EllipseAndHyperbolaNearlyTouching", 2.0, 2.991, 3.4, true,
         [](IntersectionSwapTest& t) { return t.EllipseAndShiftedHyperbola(); }},
        {"CircleAndParabolaTouching", 0.5, 1.0, 1.4, true, [](IntersectionSwapTest& t) { return t.CircleOverParabola(); }},
        {"CircleAndParabolaNearlyTouching", 0.5, 0.993, 1.4, true,
         [](IntersectionSwapTest& t) { return t.CircleOverParabola(); }},
        {"EllipsesTurningAFullTurn", 0.0, std::numbers::pi, 2 * std::numbers::pi, true,
         [](IntersectionSwapTest& t) {
             auto [E2, place] = t.MovingConic(0.0, [](double phi, int i) {
                 const double u = 0.4 + 1.2 * i;
                 const double x = 1.5 * std::cos(u), y = 0.8 * std::sin(u);
                 return TFloatPoint{0.3 + x * std::cos(phi) - y * std::sin(phi),
                                    0.2 + x * std::sin(phi) + y * std::cos(phi)};
             });
             Scene sc;
             t.Cut<TGQuadIntersection>(E2, t.FixedEllipse(), 4, sc.pts);
             sc.place = place;
             return sc;
         }},
    };
    return rows;
}

class IntersectionSwaps : public IntersectionSwapTest,
                          public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

TEST_P(IntersectionSwaps, NoPointTakesAnothersPlaceThroughTangencyAndBack)
{
    const SwapRow& row = SwapRows()[std::get<0>(GetParam())];
    list->DragStrategy = std::get<1>(GetParam());
    Scene scene = row.build(*this);
    scene.place(row.from);
    int validSeen = 0;
    for (double s : Path(row.from, row.at, row.to)) {
        scene.place(s);
        for (TGIntersectPt* P : scene.pts)
            validSeen += P->DataValid() ? 1 : 0;
    }
    EXPECT_GT(validSeen, 0) << "the path never meets the curves";
    scene.place(row.from);
    EXPECT_EQ(CountSwaps(scene, Path(row.from, row.at, row.to)), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, IntersectionSwaps,
                         ::testing::Combine(::testing::Range<size_t>(0, SwapRows().size()), ::testing::Values(0, 1)),
                         [](const auto& info) {
                             return std::string(SwapRows()[std::get<0>(info.param)].name) + "_Strategy" +
                                    std::to_string(std::get<1>(info.param));
                         });

class CrossedEllipsesSteps : public IntersectionSwapTest {};

// Steps of 0.05 land exactly on the touching at s = 3, steps of 0.047 pass it; either way the four
// points come back to their own places.
TEST_F(CrossedEllipsesSteps, ComeBackInTheirPlacesWhetherOrNotAStepMeetsTheTouching)
{
    for (double h : {0.05, 0.047}) {
        SCOPED_TRACE(h);
        Scene sc = CrossedEllipses();
        std::vector<double> path;
        const long milli = std::lround(h * 1000);   // 3.0 is met exactly, not as 60 * 0.05
        for (long k = 0; k * milli <= 3500; ++k)
            path.push_back(double(k * milli) / 1000.0);
        sc.place(0);
        EXPECT_EQ(CountSwaps(sc, path), 0);
    }
}

// Out along a path and back along the same steps: at every step of the way back each slot holds
// the point it held at that step on the way out (or none as then), whether or not a step meets a
// tangency exactly. Each row: its scene and its paths, one whose steps land on the touching and
// others that pass it (round paths: two step counts).
class SlotsOutAndBack : public IntersectionSwapTest {
public:
    // Runs forth, then back; reports every step of the way back whose slots differ from the way out.
    void ExpectSameSlotsBothWays(const Scene& sc, const std::vector<double>& forth)
    {
        const size_t n = sc.pts.size();
        std::vector<std::vector<std::optional<TFloatPoint>>> out;
        for (double s : forth) {
            sc.place(s);
            std::vector<std::optional<TFloatPoint>> cur(n);
            for (size_t i = 0; i < n; ++i)
                if (sc.pts[i]->DataValid())
                    cur[i] = TFloatPoint{sc.pts[i]->X, sc.pts[i]->Y};
            out.push_back(cur);
        }
        for (size_t k = forth.size(); k-- > 0;) {
            sc.place(forth[k]);
            for (size_t i = 0; i < n; ++i) {
                const bool valid = sc.pts[i]->DataValid();
                const std::optional<TFloatPoint>& was = out[k][i];
                const bool same =
                    valid == was.has_value() && (!valid || D(*was, TFloatPoint{sc.pts[i]->X, sc.pts[i]->Y}) < 1e-6);
                EXPECT_TRUE(same) << "slot " << i << " at " << forth[k] << ": "
                                  << (valid ? testing::PrintToString(std::pair{sc.pts[i]->X, sc.pts[i]->Y}) : "none")
                                  << " back, " << (was ? testing::PrintToString(std::pair{was->x, was->y}) : "none")
                                  << " out";
            }
        }
    }
    // Steps of h from `from` towards `to`, counted in thousandths so that a multiple meets a touching.
    static std::vector<double> Steps(double from, double to, double h)
    {
        const long step = std::lround(h * 1000);
        std::vector<double> path;
        for (long k = 0; from + double(k * step) / 1000.0 <= to + 1e-9; ++k)
            path.push_back(from + double(k * step) / 1000.0);
        return path;
    }
    // n equal steps once round.
    static std::vector<double> Round(int n)
    {
        std::vector<double> path;
        for (int k = 0; k <= n; ++k)
            path.push_back(2 * std::numbers::pi * k / n);
        return path;
    }
};

struct OutAndBackRow {
    const char* name;
    std::vector<std::vector<double>> paths;   // the first lands on the touching, the others pass it
    std::function<Scene(SlotsOutAndBack&)> build;
};

TEST_F(SlotsOutAndBack, EverySlotHoldsItsOwnPointAllTheWayAndBack)
{
    using S = SlotsOutAndBack;
    const std::vector<OutAndBackRow> rows = {
        {"CrossedEllipses", {S::Steps(0, 3.5, 0.05), S::Steps(0, 3.5, 0.047), S::Steps(0, 3.5, 0.13)},
         [](S& t) { return t.CrossedEllipses(); }},
        {"CrossedEllipsesMovingTheSecond", {S::Steps(0, 3.5, 0.05), S::Steps(0, 3.5, 0.047), S::Steps(0, 3.5, 0.13)},
         [](S& t) { return t.CrossedEllipsesMovingTheSecond(); }},
        {"CircleThroughATangencyOfTheEllipse", {S::Steps(1.5, 3.4, 0.05), S::Steps(1.5, 3.4, 0.047)},
         [](S& t) {
             Scene sc;
             TGPoint* M = t.Pt(1.5, 0);
             t.Cut<TGQuadIntersection>(t.FixCircle(M, 1), t.FixedEllipse(), 4, sc.pts);
             sc.place = t.CentreMover(M, 0);
             return sc;
         }},
        {"LineThroughATangencyOfTheEllipse", {S::Steps(0, 2.4, 0.05), S::Steps(0, 2.4, 0.047)},
         [](S& t) { return t.VerticalLineWith(t.FixedEllipse()); }},
        {"CircleRoundTheEllipse", {S::Round(240), S::Round(97)},
         [](S& t) {
             TGConic* E = t.FixedEllipse();
             TGPoint* M = t.Pt(2, 0);
             Scene sc;
             t.Cut<TGQuadIntersection>(t.FixCircle(M, 0.5), E, 4, sc.pts);
             sc.place = [&t, M](double phi) { t.MoveTo(M, 2 * std::cos(phi), std::sin(phi)); };
             return sc;
         }},
    };
    for (const OutAndBackRow& row : rows)
        for (const std::vector<double>& path : row.paths) {
            SCOPED_TRACE(testing::Message() << row.name << ", steps of " << path[1] - path[0]);
            while (list->LastValidObjIndex >= 5)
                list->FreeObject(list->Items(list->LastValidObjIndex));
            Scene sc = row.build(*this);
            sc.place(path.front());
            ExpectSameSlotsBothWays(sc, path);
        }
}

// A small curve whose centre goes once round (or along) a fixed conic crosses it twice at every
// step: the same two slots hold the two points all the way, with no swap, at two step sizes and in
// both directions.
class IntersectionRoundPaths : public IntersectionSwapTest {
public:
    static std::vector<size_t> LiveSlots(const Scene& sc)
    {
        std::vector<size_t> live;
        for (size_t i = 0; i < sc.pts.size(); ++i)
            if (sc.pts[i]->DataValid())
                live.push_back(i);
        return live;
    }
    // A circle of radius 0.5 about M, cut with C; `at` places M for a path parameter.
    Scene CircleOn(TGConic* C, std::function<TFloatPoint(double)> at)
    {
        TGPoint* M = Pt(at(0).x, at(0).y);
        Scene sc;
        Cut<TGQuadIntersection>(FixCircle(M, 0.5), C, 4, sc.pts);
        sc.place = [this, M, at](double s) { MoveTo(M, at(s).x, at(s).y); };
        return sc;
    }
};

struct RoundPathRow {
    const char* name;
    double from, to;
    std::function<Scene(IntersectionRoundPaths&)> build;
};

TEST_F(IntersectionRoundPaths, TheSameSlotsHoldThePointsRoundTheWholePath)
{
    const double pi = std::numbers::pi;
    const std::vector<RoundPathRow> rows = {
        {"CircleRoundTheEllipse", 0.0, 2 * pi,
         [](IntersectionRoundPaths& r) {
             return r.CircleOn(r.FixedEllipse(), [](double phi) { return TFloatPoint{2 * std::cos(phi), std::sin(phi)}; });
         }},
        {"CircleAlongTheHyperbola", -1.5, 1.5,
         [](IntersectionRoundPaths& r) {
             TGConic* H = r.Add<TGHyperbelF>(r.Pt(-2, 0), r.Pt(2, 0), r.Pt(1, 0), true);   // x^2 - y^2/3 = 1
             return r.CircleOn(H, [](double u) { return TFloatPoint{std::cosh(u), std::sqrt(3.0) * std::sinh(u)}; });
         }},
        {"EllipseRoundTheEllipse", 0.0, 2 * pi,
         [](IntersectionRoundPaths& t) {
             auto [E2, place] = t.MovingConic(0.0, [](double phi, int i) {
                 const double u = 0.4 + 1.2 * i;
                 return TFloatPoint{2 * std::cos(phi) + 0.4 * std::cos(u), std::sin(phi) + 0.25 * std::sin(u)};
             });
             Scene sc;
             t.Cut<TGQuadIntersection>(E2, t.FixedEllipse(), 4, sc.pts);
             sc.place = place;
             return sc;
         }},
    };
    for (const RoundPathRow& row : rows)
        for (int steps : {240, 97})
            for (bool forward : {true, false}) {
                SCOPED_TRACE(testing::Message() << row.name << ", " << steps << " steps" << (forward ? "" : ", backwards"));
                while (list->LastValidObjIndex >= 5)
                    list->FreeObject(list->Items(list->LastValidObjIndex));
                Scene sc = row.build(*this);
                std::vector<double> path;
                for (int k = 0; k <= steps; ++k) {
                    const double s = row.from + (row.to - row.from) * k / steps;
                    path.push_back(s);
                }
                if (!forward)
                    std::reverse(path.begin(), path.end());
                sc.place(path.front());
                const std::vector<size_t> live = LiveSlots(sc);
                ASSERT_EQ(live.size(), 2u);
                for (size_t k = 0; k < path.size(); ++k) {
                    sc.place(path[k]);
                    const std::vector<size_t> now = LiveSlots(sc);
                    ASSERT_EQ(now, live) << "step " << k << ": slots " << testing::PrintToString(now) << " instead of "
                                         << testing::PrintToString(live);
                }
                sc.place(path.front());
                EXPECT_EQ(CountSwaps(sc, path), 0);
            }
}

class IntersectionSwapsReversedLine : public IntersectionSwapTest {};

// A line through A and B with A dragged along it across B turns its direction round: the
// default orders the points along the line and swaps them once each way; continuity keeps them.
TEST_F(IntersectionSwapsReversedLine, OrderAlongTheLineSwapsContinuityDoesNot)
{
    for (int strategy : {0, 1}) {
        SCOPED_TRACE(strategy);
        list->DragStrategy = strategy;
        auto [line, place] = MovingLine<TGLongLine>([](double s) { return TFloatPoint{s, 0.3}; },
                                                    [](double) { return TFloatPoint{0.5, 0.3}; });
        Scene sc;
        Cut<TGDoubleIntersection>(line, UnitCircle(), 2, sc.pts);
        sc.place = place;
        sc.place(-2.0);
        std::vector<double> path;
        for (int k = 0; k <= 20; ++k)
            path.push_back(-2.0 + k * 0.19);   // never exactly on B at 0.5
        EXPECT_EQ(CountSwaps(sc, path, false), strategy == 0 ? 2 : 0);
    }
}

} // namespace
} // namespace conictest
