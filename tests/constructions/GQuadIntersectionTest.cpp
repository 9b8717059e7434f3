// The four-point intersection of a conic with a conic, circle or line: the first distribution of
// the solutions, extents, the loading step by the points' age, undo state and the file element.
#include "IntersectionTestDrawing.h"

#include "primitives/GSegment.h"

#include <cmath>

namespace conictest {
namespace {

// Shared setup for the tests below: one ellipse with easy numbers, and two helpers that look at a
// result list while skipping the slots that hold no solution.
class QuadIntersectionTest : public IntersectionDrawing {
public:
    // The foci lie at ±√3 and the curve passes through (2, 0), so the distance sum is (2 + √3) +
    // (2 - √3) = 4. That gives a = 2 and b² = 4 - 3 = 1. Each call adds a new ellipse with its own
    // points.
    TGConic* Ellipse() { return Add<TGEllipseF>(Pt(-std::sqrt(3.0), 0), Pt(std::sqrt(3.0), 0), Pt(2, 0), true); }
    static int ValidCount(const std::vector<TGIntersectPt*>& pts)
    {
        int n = 0;
        for (const TGIntersectPt* P : pts)
            n += P->DataValid() ? 1 : 0;
        return n;
    }
    // Every valid point lies on both curves (their own distance answers, in pixels).
    static void ExpectOnBoth(const std::vector<TGIntersectPt*>& pts, TGeoObj* a, TGeoObj* b)
    {
        for (TGIntersectPt* P : pts)
            if (P->DataValid()) {
                // The slot index in the message tells which of the four points missed its curve.
                EXPECT_LT(a->Dist(P->X, P->Y), 0.5) << P->PtIndex;
                EXPECT_LT(b->Dist(P->X, P->Y), 0.5) << P->PtIndex;
            }
    }
};

// The circle x² + y² = 2.25 meets the ellipse where x² = 5/3 and y² = 7/12, so there are four real
// points, about (±1.29, ±0.76). The slots must be filled in order of growing distance from
// parameter 0.
TEST_F(QuadIntersectionTest, TheFirstDistributionFollowsTheParameterFromZero)
{
    TGConic* E = Ellipse();   // x^2/4 + y^2 = 1
    TGeoObj* K = FixCircle(Pt(0, 0), 1.5);
    std::vector<TGIntersectPt*> pts;
    TGQuadIntersection* QI = Cut<TGQuadIntersection>(K, E, 4, pts);
    ASSERT_EQ(ValidCount(pts), 4);
    ExpectOnBoth(pts, K, E);
    double last = -1;
    for (int i = 0; i < 4; ++i) {
        double t = 0;
        ASSERT_TRUE(E->GetParamFromCoords(pts[size_t(i)]->X, pts[size_t(i)]->Y, t));
        // The parameter is computed again from the point's coordinates, so the stored slot value
        // and the point have to agree.
        EXPECT_NEAR(QI->OIPP[size_t(i)], t, 1e-9);
        const double d = ParamDist(t, 0, true);
        // The four points are mirror images, so two can be equally far from zero. The small slack
        // keeps rounding from breaking such a tie.
        EXPECT_GE(d, last - 1e-12) << i;
        last = d;
    }
}

// The solutions behind the rows: the hyperbola x² - y²/3 = 1 and the circle give 4x² - 6x - 0.25 =
// 0. Its root 1.54 yields two points, while -0.04 lies between the branches. The segment keeps (0,
// 1), and (0, -1) falls outside its ends.
TEST_F(QuadIntersectionTest, OnlyRealAndIncludedSolutionsAreValid)
{
    struct Row {
        const char* name;
        std::function<TGeoObj*(QuadIntersectionTest&)> first;
        std::function<TGConic*(QuadIntersectionTest&)> conic;
        int valid;
    };
    const std::vector<Row> rows = {
        {"circle and hyperbola: two real points", [](auto& t) { return t.FixCircle(t.Pt(3, 0), 2.5); },
         [](auto& t) { return t.template Add<TGHyperbelF>(t.Pt(-2, 0), t.Pt(2, 0), t.Pt(1, 0), true); }, 2},
        {"segment cutting the ellipse once",
         [](auto& t) { return t.template Add<TGShortLine>(t.Pt(0, 0), t.Pt(0, 3), true); },
         [](auto& t) { return t.Ellipse(); }, 1},
        {"line through the ellipse", [](auto& t) { return t.template Add<TGLongLine>(t.Pt(0, 0), t.Pt(1, 0.2), true); },
         [](auto& t) { return t.Ellipse(); }, 2},
        {"ellipses apart", [](auto& t) { return t.Conic5({{5, 0}, {7, 0}, {6, 0.5}, {6, -0.5}, {6.5, 0.4}}); },
         [](auto& t) { return t.Ellipse(); }, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TGeoObj* first = row.first(*this);
        TGConic* C = row.conic(*this);
        std::vector<TGIntersectPt*> pts;
        TGQuadIntersection* QI = Cut<TGQuadIntersection>(first, C, 4, pts);
        list->UpdateAllObjects();
        // The intersection object stays valid even in the row without a solution; emptiness shows
        // in its points alone.
        EXPECT_TRUE(QI->DataValid());
        EXPECT_EQ(ValidCount(pts), row.valid);
        ExpectOnBoth(pts, first, C);
    }
}

// Four good slots are spoiled in two ways before the loading step runs: a point with an age marks
// its slot as not valid, and slot 2 is left without a point that names it.
TEST_F(QuadIntersectionTest, LoadingTakesTheSlotsValidityFromThePointsAge)
{
    TGConic* E = Ellipse();
    std::vector<TGIntersectPt*> pts;
    TGQuadIntersection* QI = Cut<TGQuadIntersection>(FixCircle(Pt(0, 0), 1.5), E, 4, pts);
    pts[1]->Age = 3;
    pts[2]->PtIndex = 9;   // a damaged index: ignored
    QI->AfterLoading(true);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QI->OIPPValid[size_t(i)], i == 0 || i == 3);
        if (QI->OIPPValid[size_t(i)]) {
            TFloatPoint p{};
            QI->GetPoint(i, p);
            double t = 0;
            ASSERT_TRUE(E->GetParamFromCoords(p.x, p.y, t));
            EXPECT_NEAR(QI->OIPP[size_t(i)], t, 1e-12);
        }
    }
}

// The circle at 0.2 cuts the ellipse at x = 1.56 and -1.03 instead of ±1.29, so its parameters
// differ from the saved ones. Exact equality can then come from the restored state alone.
TEST_F(QuadIntersectionTest, RestoredStateBringsBackTheParkedParameters)
{
    TGPoint* M = Pt(0, 0);
    std::vector<TGIntersectPt*> pts;
    TGQuadIntersection* QI = Cut<TGQuadIntersection>(FixCircle(M, 1.5), Ellipse(), 4, pts);
    const auto before = QI->OIPP;
    QI->SaveState();
    MoveTo(M, 9, 0);   // apart: every slot parked
    MoveTo(M, 0.2, 0);
    QI->RestoreState();
    EXPECT_EQ(QI->OIPP, before);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(QI->IsPointValid(i));
}

// The radius 1.8 lies between the half axes √3 and 2 of this ellipse, which gives four points with
// x² = 0.96 and y² = 2.28.
TEST_F(QuadIntersectionTest, FileKeepsFourPointsAndTheChildrenTheirPlaces)
{
    std::vector<TGIntersectPt*> pts;
    TGQuadIntersection* QI = Cut<TGQuadIntersection>(Add<TGCircle>(Pt(0, 0), Pt(1.8, 0), true),
                                                     Add<TGEllipseF>(Pt(-1, 0), Pt(1, 0), Pt(2, 0), true), 4, pts);
    for (TGIntersectPt* P : pts)
        ASSERT_TRUE(P->DataValid());
    // This also fills the drawing that was read back, which the lookups by number below depend on.
    ExpectSameBytesAfterReading();
    const QByteArray bytes = Bytes(*list);
    EXPECT_TRUE(bytes.contains("<QuadIntersection")) << bytes.constData();
    const qsizetype a = bytes.indexOf("<pointlist>");
    // One semicolon is counted for each stored point.
    EXPECT_EQ(bytes.mid(a, bytes.indexOf("</pointlist>") - a).count(';'), 4);
    for (TGIntersectPt* P : pts) {
        auto* back = dynamic_cast<TGIntersectPt*>(read->GetObj(P->GeoNum()));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->PtIndex, P->PtIndex);
        EXPECT_NEAR(back->X, P->X, 1e-9);
        EXPECT_NEAR(back->Y, P->Y, 1e-9);
    }
    EXPECT_NE(dynamic_cast<TGQuadIntersection*>(read->GetObj(QI->GeoNum())), nullptr);
}

} // namespace
} // namespace conictest
