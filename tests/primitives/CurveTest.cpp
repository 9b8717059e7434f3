// The curve base: hit test on the screen polylines (ends of open curves included), distance near
// the nearest sample, the point at a distance along the samples, saved polylines, class groups,
// and the carrier conformance of a sampled curve.
#include "CircleTestDrawing.h"

#include "math/LineCircle.h"
#include "primitives/GCurve.h"
#include "primitives/PolyCurve.h"

#include <cmath>
#include <numbers>

namespace planora::circtest {
namespace {

using test::PolyCurve;

TFloatPointList CirclePoints(double cx, double cy, double r, int n)
{
    TFloatPointList pts;
    for (int i = 0; i <= n; ++i)
        pts.push_back({cx + r * std::cos(2 * std::numbers::pi * i / n), cy + r * std::sin(2 * std::numbers::pi * i / n)});
    return pts;
}

class CurveTest : public CircleDrawing {};

TEST_F(CurveTest, HitTestReachesTheEndsOfOpenCurvesAndLongSegments)
{
    // An open polyline from (-4, 0) over (0, 0) to (0, 0.5): a long first segment, a short end.
    auto* c = Add<PolyCurve>(TFloatPointList{{-4, 0}, {0, 0}, {0, 0.5}});
    struct Case {
        double x, y;   // world position of the mouse
        bool hit;
    };
    const Case cases[] = {
        {-4.05, 0.0, true},     // beyond the first vertex, within the catch distance
        {-2.0, 0.1, true},      // middle of the long first segment
        {0.05, 0.6, true},      // near the last vertex
        {0.0, 0.25, true},      // on the last segment
        {-2.0, 0.2, false},     // 8 pixels away
        {-4.2, 0.0, false},
    };
    for (const Case& k : cases) {
        int wx = 0, wy = 0;
        list->GetWinCoords(k.x, k.y, wx, wy);
        list->WriteLastMousePos(TPoint{wx, wy});
        EXPECT_EQ(c->IsNearMouse(), k.hit) << k.x << "," << k.y;
    }
    // A polyline of two points is hit near either end and along it; one of a single point never.
    c->IntPointLists = {{QPoint(100, 100), QPoint(300, 100)}, {QPoint(50, 50)}};
    for (const auto& [p, hit] : {std::pair{TPoint{96, 100}, true}, std::pair{TPoint{200, 104}, true},
                                 std::pair{TPoint{304, 101}, true}, std::pair{TPoint{50, 50}, false}}) {
        list->WriteLastMousePos(p);
        EXPECT_EQ(c->IsNearMouse(), hit) << p.x << "," << p.y;
    }
    c->IntPointLists.clear();
    EXPECT_FALSE(c->IsNearMouse());
}

TEST_F(CurveTest, DistanceIsMeasuredNearTheNearestVisibleSample)
{
    auto* c = Add<PolyCurve>(TFloatPointList{{-2, 0}, {0, 0}, {2, 0}, {20, 0}});
    EXPECT_NEAR(c->Dist(1.0, 0.5), 0.5, 1e-12);
    EXPECT_NEAR(c->LastDist, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(c->Dist(20, 1), 1e300);   // nearest sample outside the window
    auto* none = Add<PolyCurve>(TFloatPointList{});
    EXPECT_DOUBLE_EQ(none->Dist(0, 0), 1e300);
}

TEST_F(CurveTest, PointAtADistanceCrossesTheSampledCurveNearThePresentPosition)
{
    auto* c = Add<PolyCurve>(CirclePoints(0, 0, 1, 360));
    TGPoint* O = Pt(0, 0);
    double px = 0.3, py = 0.3;
    EXPECT_FALSE(c->GetLinePtWithDistFrom(O, 0.5, px, py));
    EXPECT_EQ(px, 0.3);
    TGPoint* E = Pt(1, 0);
    for (const double sy : {1.0, -1.0}) {
        px = 0.5;
        py = sy;
        ASSERT_TRUE(c->GetLinePtWithDistFrom(E, 1.0, px, py));
        // The crossings of the unit circles about (0, 0) and (1, 0): (1/2, +-sqrt(3)/2).
        EXPECT_NEAR(px, 0.5, 1e-3);
        EXPECT_NEAR(py, sy * std::sqrt(3.0) / 2, 1e-3);
        EXPECT_NEAR(std::hypot(px - 1, py), 1.0, 1e-9);
    }
}

TEST_F(CurveTest, SampledCurveIsAConformingCarrier)
{
    auto* c = Add<PolyCurve>(TFloatPointList{{-3, -1}, {-1, 1}, {1, 0.5}, {3, 2}});
    for (double t : {0.0, 0.4, 1.5, 2.75, 3.0}) {
        double x = 0, y = 0, back = -1;
        ASSERT_TRUE(c->GetCoordsFromParam(t, x, y));
        EXPECT_TRUE(c->Includes(x, y));
        ASSERT_TRUE(c->GetParamFromCoords(x, y, back));
        EXPECT_NEAR(back, t, 1e-12);
        double mx = 0, my = 0;
        ASSERT_TRUE(c->GetLinePtWithMinMouseDist(x + 0.001 * (t - 1), y, 0.5, mx, my));
        EXPECT_TRUE(c->Includes(mx, my));
    }
    TGPoint* EP = Pt(0, 0);
    double px = -1, py = 1;
    ASSERT_TRUE(c->GetLinePtWithDistFrom(EP, 1.0, px, py));
    EXPECT_TRUE(c->Includes(px, py));
    EXPECT_NEAR(std::hypot(px, py), 1.0, 1e-9);
    TVector3 v(1, 2, 3, 0);
    c->GetDataVector(v);
    EXPECT_EQ(v, TVector3(1, 2, 3, 0));   // a curve has no line equation
}

TEST_F(CurveTest, SavedPolylinesComeBackAfterASimulatedDrag)
{
    auto* c = Add<PolyCurve>(TFloatPointList{{-1, 0}, {0, 1}, {1, 0}});
    c->IntPointLists.push_back({QPoint(1, 2)});
    c->IntPointLists.push_back({});
    const TPointArrays before = c->IntPointLists;
    const double x1 = c->X1 = 0.75;
    c->SaveState();
    c->IntPointLists = {{QPoint(9, 9), QPoint(8, 8)}};
    c->X1 = 5;
    c->RestoreState();
    EXPECT_EQ(c->IntPointLists, before);
    EXPECT_EQ(c->X1, x1);
    EXPECT_EQ(c->Old_Data.Count(), 0);
}

TEST_F(CurveTest, ClassGroupsAreTheCurveBaseOwn)
{
    auto* c = Add<PolyCurve>(TFloatPointList{{0, 0}, {1, 1}});
    // A tangent or normal can be laid to every curve, so the tangent command may pick it.
    for (int g : {CG_NAMEABLE, CG_MAPPABLE, CG_LINE, CG_PARENT_OBJ, CG_STYLED, CG_ANY, CG_TANGENT_CURVE})
        EXPECT_TRUE(c->IsCompatibleWith(g)) << g;
    for (int g : {CG_STRAIGHT_LINE, CG_POINT_OR_LINE, CG_CIRCLE, CG_POINT})
        EXPECT_FALSE(c->IsCompatibleWith(g)) << g;
}

} // namespace
} // namespace planora::circtest
