// Every concrete carrier answers the carrier protocol alike: parameters round trip, sampled
// points lie on the carrier, a point at a given distance is found on it, and nothing is given
// while the drawing loads.
#include "PrimTestUtil.h"

#include "constructions/GFunktion.h"
#include "constructions/GLocLine.h"
#include "primitives/GCircle.h"
#include "primitives/GTermPoint.h"

#include <cmath>
#include <functional>

namespace primtest {

namespace {
// A mapping that reflects in the x axis.
class XReflection : public TGParentObj, public TLineMapping {
    PLANORA_CLASS(XReflection, TGParentObj)
public:
    bool GetMappedLine(const TVector3& g, TVector3& res) const override
    {
        res.Assign(g.X, -g.Y, g.Z, 0);
        return true;
    }
    void UpdateParams() override { WriteDataValid(true); }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e300; }
    QString GetInfo() const override { return QStringLiteral("?  ist eine Spiegelung an der x-Achse"); }
};

} // namespace

class CarrierConformance : public PrimTest {
protected:
    TGLine* Make(int i)
    {
        auto pt = [this](double x, double y) { return Pt(x, y); };
        switch (i) {
        case 0: return Add<TGShortLine>(pt(-1, -1), pt(2, 1), true);
        case 1: return Add<TGHalfLine>(pt(-1, 0.5), pt(1, 1.5), true);
        case 2: return Add<TGLongLine>(pt(0, -2), pt(1, 1), true);
        case 3: return FreeLine(-2, 1, 1, 2);
        case 4: return static_cast<TGLine*>(list->Items(1));   // x axis
        case 5: return static_cast<TGLine*>(list->Items(2));   // y axis
        case 6: return Add<TGVector>(pt(0.5, 0.5), pt(2.5, -0.5), true);
        case 7: {
            auto* M = list->InsertObject(NewGeoObj<XReflection>(list.get(), true));
            TGLine* pre = Add<TGLongLine>(pt(0, 1), pt(2, 2), true);
            return Add<TGMappedLine>(pre, M, true);
        }
        case 8: {
            TGPoint* a = pt(0, 0);
            TGPoint* b = pt(0, 2);
            return Add<TGFixLine>(a, b, 2.0, true);
        }
        case 9: {   // the midpoint of a fixed point and a point on a circle: a circle
            auto c = std::make_unique<TGBaseCircle>();
            c->InitPtRad(list.get(), TVector3(1, 0, 0, 1), 1.0, true);
            auto* C = static_cast<TGLine*>(list->InsertObject(std::move(c)));
            TGPoint* D = BoundPt(C, 2, 0);
            return DynamicLocus(D, Add<TGMiddlePt>(pt(-1, 0.5), D, true));
        }
        case 10: {   // the midpoint of a fixed point and a point on a segment: a segment
            TGPoint* D = BoundPt(Add<TGShortLine>(pt(-2, -1), pt(2, 1), true), 0, 0);
            return DynamicLocus(D, Add<TGMiddlePt>(pt(0, 1), D, true));
        }
        case 11: {   // a function graph
            auto* F = Add<TGFunktion>(QStringLiteral("x^2/4 - 1"));
            F->WriteShowsAlways(true);
            return F;
        }
        default: return nullptr;
        }
    }
    // A locus as the recording command makes it, then made dynamic and drawn as a curve.
    TGLine* DynamicLocus(TGPoint* driver, TGeoObj* generator)
    {
        auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), generator)));
        list->FillDragList(driver);
        L->UpdateParams();
        list->ResetDragList(true);
        L->WriteIsSpline(true);
        L->WriteIsDynamic(true);
        return L;
    }
    static constexpr const char* kNames[] = {"segment", "ray",         "line",  "free line",    "x axis",       "y axis",
                                             "vector",  "mapped line", "stick", "circle locus", "segment locus",
                                             "graph"};
    static constexpr int kCount = 12;
    static bool Bounded(int i) { return i == 0 || i == 6 || i == 8; }
    static bool Locus(int i) { return i >= 9; }
};

TEST_F(CarrierConformance, ParametersPointsDistancesAndLoading)
{
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kNames[i]);
        TGLine* L = Make(i);
        ASSERT_NE(L, nullptr);
        ASSERT_TRUE(L->DataValid());
        // A locus (and a graph) answers parameters within its samples; from a position it interpolates between
        // two samples, so the parameter comes back only as close as the samples lie to the curve.
        const std::vector<double> params = Locus(i)     ? std::vector<double>{0.1, 0.25, 0.5, 0.9}
                                           : Bounded(i) ? std::vector<double>{0.0, 0.25, 0.5, 1.0}
                                                        : std::vector<double>{0.0, 0.7, 3.5, i == 1 ? 0.1 : -2.0};
        const double tolerance = Locus(i) ? 1e-3 : 1e-9;
        for (double t : params) {
            double x = 0, y = 0, back = 0;
            ASSERT_TRUE(L->GetCoordsFromParam(t, x, y)) << t;
            EXPECT_TRUE(L->Includes(x, y)) << t;
            ASSERT_TRUE(L->GetParamFromCoords(x, y, back)) << t;
            EXPECT_NEAR(back, t, tolerance);
        }
        // A point at distance r from a point of the carrier: both solutions lie on the carrier
        // and the one nearer the present position is taken.
        double cx = 0, cy = 0;
        ASSERT_TRUE(L->GetCoordsFromParam(params[1], cx, cy));
        TGPoint* E = Pt(cx, cy);
        double ex = 0, ey = 0;
        L->GetCoordsFromParam(params[2], ex, ey);
        const double r = 0.5 * std::hypot(ex - cx, ey - cy);
        double px = ex, py = ey;
        ASSERT_TRUE(L->GetLinePtWithDistFrom(E, r, px, py));
        EXPECT_NEAR(std::hypot(px - cx, py - cy), r, 1e-9);
        EXPECT_TRUE(L->Includes(px, py));
        // The solution towards (ex, ey): on a straight carrier it lies r from there, on a curve
        // nearer than the other solution.
        EXPECT_LT(std::hypot(px - ex, py - ey), Locus(i) ? 2 * r : r + 1e-9);
        // A circle that misses the carrier gives nothing.
        TGPoint* far = Pt(cx + 50 * L->X2 - 50 * L->X1 + 40, cy + 80);
        double qx = 0, qy = 0;
        EXPECT_FALSE(L->GetLinePtWithDistFrom(far, 0.1, qx, qy));
        // While loading no position comes from a parameter.
        list->WriteIsLoading(true);
        EXPECT_FALSE(L->GetCoordsFromParam(params[1], qx, qy));
        list->WriteIsLoading(false);
    }
}

TEST_F(CarrierConformance, BoundedCarriersRejectPointsOutsideTheirRange)
{
    auto* S = static_cast<TGShortLine*>(Make(0));
    auto* H = static_cast<TGHalfLine*>(Make(1));
    const double eps = Settings().DistEps;
    double x = 0, y = 0;
    S->GetCoordsFromParam(1.0 + eps / 2, x, y);
    EXPECT_TRUE(S->Includes(x, y));
    S->GetCoordsFromParam(1.01, x, y);
    EXPECT_FALSE(S->Includes(x, y));
    S->GetCoordsFromParam(-0.01, x, y);
    EXPECT_FALSE(S->Includes(x, y));
    H->GetCoordsFromParam(-0.01, x, y);
    EXPECT_FALSE(H->Includes(x, y));
    EXPECT_NEAR(H->Dist(H->X1 - 3 * (H->X2 - H->X1), H->Y1 - 3 * (H->Y2 - H->Y1)),
                3 * std::hypot(H->X2 - H->X1, H->Y2 - H->Y1), 1e-9);   // behind the start: to the start
    // A circle that meets the segment's line twice but the segment once gives that one point.
    TGPoint* E = Pt(S->X1, S->Y1);
    double px = 100, py = 100;
    ASSERT_TRUE(S->GetLinePtWithDistFrom(E, 1.0, px, py));
    EXPECT_TRUE(S->Includes(px, py));
}

} // namespace primtest
