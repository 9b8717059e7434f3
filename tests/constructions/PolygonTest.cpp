// Polygons: orientation fixed on creation, values, the border parametrisation, hit tests,
// equality, the whole-polygon drag and passing state on to sides, vertices and filling.
#include "PolygonTestDrawing.h"

#include "constructions/DerivedClasses.h"
#include "platform/LegacyStream.h"
#include "platform/Random.h"
#include "primitives/GTermPoint.h"
#include "constructions/GDoubleIntersection.h"
#include "primitives/GIntersection.h"
#include "support/DrawPrimitives.h"

namespace polytest {
namespace {

class PolygonTest : public PolygonDrawing {};

// Returns the vertices in their stored order as plain object pointers, so that a comparison checks
// identity and order and not just coordinates.
std::vector<const TGeoObj*> VerticesOf(const TGPolygon* N)
{
    std::vector<const TGeoObj*> V;
    for (int i = 0; i < N->VertexCount(); ++i)
        V.push_back(N->VertexObj(i));
    return V;
}

TEST_F(PolygonTest, OrientationIsFixedOnCreation)
{
    struct Case {
        std::vector<std::pair<double, double>> xy;
        bool signedAreas;
        int orientation;   // of the stored polygon
        bool reversedOrder;
        bool flag;
        double area;
    };
    // The signed area is half the sum of x1 * y2 - x2 * y1 over the sides. For (0, 0), (0, 1), (1,
    // 0) the one term that is not zero is 0 * 0 - 1 * 1 = -1, which gives -0.5. In the
    // figure-eight the terms -1 and 1 cancel, so it has no orientation and is left as it is.
    const Case cases[] = {
        {{{0, 0}, {0, 1}, {1, 0}}, false, 1, true, false, 0.5},                  // clockwise, turned round
        {{{0, 0}, {0, 1}, {1, 0}}, true, -1, false, true, -0.5},                 // clockwise, kept and marked
        {{{0, 0}, {1, 0}, {0, 1}}, true, 1, false, false, 0.5},                  // counterclockwise
        {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, false, 0, false, false, 0.0},         // figure-eight
    };
    for (const Case& c : cases) {
        // Must be set before the polygon is made, because the orientation is decided at that
        // moment.
        Settings().AllAreasSigned = c.signedAreas;
        std::vector<TGPoint*> V;
        for (auto [x, y] : c.xy)
            V.push_back(Pt(x, y));
        TGPolygon* N = Poly(V);
        std::vector<const TGeoObj*> want(V.begin(), V.end());
        if (c.reversedOrder)
            std::reverse(want.begin(), want.end());
        EXPECT_EQ(VerticesOf(N), want) << c.xy.size() << " vertices, signed " << c.signedAreas;
        EXPECT_EQ(N->BorderOrientation(), c.orientation);
        EXPECT_EQ(N->IsReversed(), c.flag);
        // GetValue follows the setting and drops the sign when areas are unsigned, while the area
        // member below is compared with its sign.
        EXPECT_NEAR(N->GetValue(gvArea), c.signedAreas ? c.area : std::abs(c.area), 1e-12);
        EXPECT_NEAR(N->area, c.area, 1e-12);
    }
}

TEST_F(PolygonTest, AreaPerimeterCentroidAndWindingNumbers)
{
    struct Case {
        std::vector<std::pair<double, double>> xy;
        double area, perimeter, cx, cy;
        std::vector<std::tuple<double, double, int>> winding;
    };
    // The second shape is a 2 x 2 square without its upper right unit square. Its area is 4 - 1 =
    // 3 and its centroid (4 * 1 - 1 * 1.5) / 3 = 5/6 in both directions. The point (1.5, 1.5) lies
    // in the notch and so has the winding number 0.
    const Case cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 4, 0.5, 0.5, {{0.5, 0.5, 1}, {2, 2, 0}}},
        {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},
         3,
         8,
         5.0 / 6,
         5.0 / 6,
         {{0.5, 0.5, 1}, {1.5, 0.5, 1}, {1.5, 1.5, 0}, {-1, 0.5, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<TGPoint*> V;
        for (auto [x, y] : c.xy)
            V.push_back(Pt(x, y));
        TGPolygon* N = Poly(V);
        EXPECT_NEAR(N->GetValue(gvArea), c.area, 1e-12);
        EXPECT_NEAR(N->GetValue(gvLength), c.perimeter, 1e-12);
        // X and Y of a polygon hold its centroid, not one of its vertices.
        EXPECT_NEAR(N->X, c.cx, 1e-12);
        EXPECT_NEAR(N->Y, c.cy, 1e-12);
        for (auto [x, y, w] : c.winding)
            EXPECT_EQ(N->WindingNumber(x, y), w) << x << ", " << y;
    }
    // The figure-eight winds once each way.
    TGPolygon* eight = Poly({{3, 0}, {4, 1}, {4, 0}, {3, 1}});
    // The sides cross at (3.5, 0.5). The left half is run through counterclockwise and the right
    // half clockwise; (3.5, 0.9) lies above the crossing and in neither half.
    EXPECT_EQ(eight->WindingNumber(3.2, 0.5), 1);
    EXPECT_EQ(eight->WindingNumber(3.8, 0.5), -1);
    EXPECT_EQ(eight->WindingNumber(3.5, 0.9), 0);
}

TEST_F(PolygonTest, BorderParametersRunOverTheSides)
{
    TGPolygon* N = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case {
        double param;
        bool ok;
        double x, y;
    };
    // The whole part of a parameter picks the side, counted from 0, and the fraction is the way
    // along it: 2.5 is the middle of the side from (1, 1) to (0, 1). The sign is ignored. The
    // range ends before the number of sides, so 4 is refused and does not wrap round to the first
    // vertex.
    for (const Case& c : {Case{2.5, true, 0.5, 1}, Case{-2.5, true, 0.5, 1}, Case{0.25, true, 0.25, 0},
                          Case{3.5, true, 0, 0.5}, Case{4, false, 0, 0}, Case{-4, false, 0, 0}}) {
        double x = 0, y = 0;
        ASSERT_EQ(N->GetCoordsFromParam(c.param, x, y), c.ok) << c.param;
        if (c.ok) {
            EXPECT_NEAR(x, c.x, 1e-12) << c.param;
            EXPECT_NEAR(y, c.y, 1e-12) << c.param;
        }
    }
    // Feet on the sides, and outside corners where no foot lies on a side: the nearest vertex.
    for (auto [x, y, want] : {std::tuple{0.5, 1.1, 2.5}, std::tuple{1.01, -0.01, 1.0}, std::tuple{-0.1, 1.2, 3.0},
                              std::tuple{0.3, -0.2, 0.3}}) {
        double t = -1;
        EXPECT_TRUE(N->GetParamFromCoords(x, y, t));
        // For example, (1.01, -0.01) lies past the ends of both sides that meet in (1, 0), so it
        // gets that vertex's own number 1.0. The point (0.5, 1.1) has a foot on the third side and
        // gets 2.5.
        EXPECT_NEAR(t, want, 1e-12) << x << ", " << y;
    }
    // A point bound at 2.5 sits in the middle of the third side.
    TGPoint* P = BoundPt(N, 0.5, 1.1);
    EXPECT_NEAR(P->X, 0.5, 1e-12);
    EXPECT_NEAR(P->Y, 1.0, 1e-12);
    // The end of the animation range is the number of sides, where the border closes.
    EXPECT_NEAR(P->AniMaxValue(), 4.0, 0);
}

TEST_F(PolygonTest, HitTestsLookAtEverySide)
{
    // On the flat triangle the nearest vertex is the apex, whose sides miss (5, 0).
    TGPolygon* flat = Poly({{0, 0}, {10, 0}, {5, 0.1}});
    EXPECT_TRUE(flat->Includes(5, 0));
    EXPECT_NEAR(flat->Dist(5, -0.5), 0.5, 1e-12);
    // The point is inside the triangle, 0.05 above the base, and still not included: Includes asks
    // for the border and not for the area.
    EXPECT_FALSE(flat->Includes(5, 0.05));
    TGPolygon* N = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // No side has a foot for (2, 2), so the distance is the one to the corner (1, 1).
    EXPECT_NEAR(N->Dist(2, 2), std::sqrt(2.0), 1e-12);
    // A point inside has its distance to the nearest side, here the lower one, and not 0.
    EXPECT_NEAR(N->Dist(0.5, 0.4), 0.4, 1e-12);
}

TEST_F(PolygonTest, PointAtADistanceIsTheNearestCrossingOfTheBorder)
{
    TGPolygon* N = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    TGPoint* E = Pt(1, 1);
    struct Case {
        double r, inx, iny;
        bool ok;
        double x, y;
    };
    // The circle with r = 1 about the centre touches all four sides, so the start point decides:
    // (1, -1) leads to the lower side and (3, 1) to the right one. With the square root of 2 it
    // meets the corners. A circle of 0.5 stays inside and one of 3 runs outside, so neither has a
    // crossing.
    for (const Case& c : {Case{1, 1, -1, true, 1, 0}, Case{1, 3, 1, true, 2, 1}, Case{std::sqrt(2.0), 3, 3, true, 2, 2},
                          Case{0.5, 1, 0, false, 0, 0}, Case{3, 1, 0, false, 0, 0}}) {
        // The two variables go in as the point to be near to and come out as the crossing found.
        double x = c.inx, y = c.iny;
        ASSERT_EQ(N->GetLinePtWithDistFrom(E, c.r, x, y), c.ok) << c.r;
        if (c.ok) {
            EXPECT_NEAR(x, c.x, 1e-9);
            EXPECT_NEAR(y, c.y, 1e-9);
        }
    }
}

TEST_F(PolygonTest, EqualityFollowsTheVertexCycle)
{
    auto V = Pts({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TGPolygon* N = Poly(V);
    const auto rotated = std::vector<TGPoint*>{V[1], V[2], V[3], V[0]};
    const auto backwards = std::vector<TGPoint*>{V[0], V[3], V[2], V[1]};
    const auto permuted = std::vector<TGPoint*>{V[0], V[2], V[1], V[3]};
    const auto fewer = std::vector<TGPoint*>{V[0], V[1], V[2]};
    // Inserting an equal polygon gives back the one that exists.
    EXPECT_EQ(Poly(rotated), N);
    Settings().AllAreasSigned = true;   // keeps the clockwise order as given
    // The reversed order has the same sides, so it counts as the same polygon although its
    // orientation is the opposite.
    EXPECT_EQ(Poly(backwards), N);
    // The same four points in another cycle have other sides, since V0 is now joined to V2, so
    // this is a different polygon.
    EXPECT_NE(Poly(permuted), N);
    EXPECT_NE(Poly(fewer), N);
}

TEST_F(PolygonTest, WholeDragNeedsRigidlyFollowingVertices)
{
    // The translation test moves points by random amounts; a fixed seed makes each run of this
    // test the same.
    GlobalRandom().Seed(32);
    auto free3 = Pts({{0, 0}, {2, 0}});
    auto* M = Add<TGMiddlePt>(free3[0], free3[1], true);
    TGPoint* top = Pt(1, 2);
    TGPolygon* withMid = Poly(std::vector<TGPoint*>{free3[0], M, free3[1], top});
    // The midpoint is not free, but both of its end points are vertices, so it moves along with
    // them exactly.
    EXPECT_TRUE(withMid->CanBeDraggedIndirectly());

    TGCircle* k = Circle(0, -2, 1);
    TGPoint* onCircle = BoundPt(k, 1, -2);
    auto others = Pts({{2, -3}, {1, -1}});
    TGPolygon* withBound = Poly(std::vector<TGPoint*>{onCircle, others[0], others[1]});
    // The circle is not moved with the vertices, so the point bound to it cannot follow a
    // translation of the whole polygon.
    EXPECT_FALSE(withBound->CanBeDraggedIndirectly());

    // 13 vertices with one not free: too many for the test.
    std::vector<TGPoint*> ring, ring20;
    // The step of pi / 6.5 is a thirteenth of the full turn, so the twelve free points leave one
    // place of the ring for the bound point.
    for (int i = 0; i < 12; ++i)
        ring.push_back(Pt(3 + std::cos(i * M_PI / 6.5), std::sin(i * M_PI / 6.5)));
    ring.push_back(BoundPt(k, 0, -1));
    EXPECT_FALSE(Poly(ring)->CanBeDraggedIndirectly());
    for (int i = 0; i < 20; ++i)
        ring20.push_back(Pt(-3 + std::cos(i * M_PI / 10), std::sin(i * M_PI / 10)));
    TGPolygon* big = Poly(ring20);
    // Twenty vertices are no obstacle when they are all free, since nothing has to be tried out
    // then.
    EXPECT_TRUE(big->CanBeDraggedIndirectly());
    TObjPtrList dragged;
    EXPECT_TRUE(big->CollectFreeParents(&dragged));
    EXPECT_EQ(dragged.Count(), 20);
}

TEST_F(PolygonTest, TranslationTestLeavesEveryObjectAsItWas)
{
    GlobalRandom().Seed(7);
    auto V = Pts({{0, 0}, {2, 0}, {1, 2}});
    auto* M = Add<TGMiddlePt>(V[0], V[1], true);
    auto* M2 = Add<TGMiddlePt>(M, V[2], true);
    // M2 depends on M, which is itself a dependent vertex, so a translation has to pass through a
    // chain before the last vertex can be judged.
    TGPolygon* N = Poly(std::vector<TGPoint*>{V[0], M, V[1], V[2], M2});
    auto sides = SidesOf(N);
    TGPoint* onSide = BoundPt(sides[0], 0.5, 0);
    // Records the positions, screen points and status of all objects up to the last valid one,
    // with the bound point's parameter and the signed area added. The test really moves points and
    // puts them back, so anything not restored shows up here.
    auto snapshot = [&] {
        std::vector<double> s;
        for (int i = 0; i <= list->LastValidObjIndex; ++i) {
            const TGeoObj* GO = list->Items(i);
            s.insert(s.end(), {GO->X, GO->Y, double(GO->scrx), double(GO->scry), double(GO->Status())});
        }
        // The parameter is taken separately because a point on a side could come back to its place
        // with a parameter that has changed slightly.
        s.push_back(onSide->BoundParam());
        s.push_back(N->area);
        return s;
    };
    const auto before = snapshot();
    TObjPtrList got;
    EXPECT_TRUE(N->CollectFreeParents(&got));
    // The values are compared without a tolerance: even a rounding error left behind would add up
    // over many drags.
    EXPECT_EQ(snapshot(), before);
    // Five entries, as many as the polygon has vertices, and not just the three free points.
    EXPECT_EQ(got.Count(), 5);
}

// A vertex reached from the free vertices only through objects that are no vertices: it follows
// rigidly when every ancestor moves with the free vertices, not when one stays behind.
TEST_F(PolygonTest, TranslationTestFollowsAVertexThroughObjectsThatAreNoVertices)
{
    GlobalRandom().Seed(5);
    struct Case {
        bool outsideAncestor;   // one grandparent of the vertex is a free point outside the polygon
        bool rigid;
    } const cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        auto V = Pts({{0, 0}, {2, 0}, {1, 2}});
        // When the outside point stays behind, a move of the vertices by d takes the hidden
        // midpoint by d / 2 and X by (d / 2 + d) / 2 = 3d / 4, so X is not rigid. With V1 in its
        // place both midpoints move by d.
        TGeoObj* second = c.outsideAncestor ? static_cast<TGeoObj*>(Pt(5, 5)) : V[1];
        auto* hidden = Add<TGMiddlePt>(V[0], second, true);
        auto* X = Add<TGMiddlePt>(hidden, V[2], true);
        // Dependants of the vertices that no vertex needs.
        TGeoObj* last = V[2];
        // Each midpoint is built on the one before, so the last one would give away a dependant
        // that was moved and not brought back.
        for (int i = 0; i < 20; ++i)
            last = Add<TGMiddlePt>(last, V[i % 2], true);
        TGPolygon* N = Poly(std::vector<TGPoint*>{V[0], V[1], V[2], X});
        const double lastX = last->X, lastY = last->Y, xX = X->X, xY = X->Y;
        // Without a list the call just answers whether the polygon can be moved as a whole.
        EXPECT_EQ(N->CollectFreeParents(nullptr), c.rigid) << c.outsideAncestor;
        EXPECT_EQ(last->X, lastX);
        EXPECT_EQ(last->Y, lastY);
        EXPECT_EQ(X->X, xX);
        EXPECT_EQ(X->Y, xY);
    }
}

TEST_F(PolygonTest, TranslationTestKeepsTheIntersectionPointsOnASideInTheirOrder)
{
    RegisterIntersectionObjectClasses();
    GlobalRandom().Seed(11);
    // A vertex that is no free point makes the drag ask for the test.
    auto V = Pts({{0, 0}, {4, 0}, {2, 3}});
    auto* M = Add<TGMiddlePt>(V[0], V[1], true);
    TGPolygon* N = Poly(std::vector<TGPoint*>{V[0], M, V[1], V[2]});
    TGeoObj* side = SidesOf(N)[1];   // from M to V1
    // The side runs along y = 0 from 2 to 4, and the circle cuts it at 3 plus or minus sqrt(0.64 -
    // 0.25), about 2.38 and 3.62. Both crossings are on the side, so both points are valid.
    TGCircle* k = Circle(3, 0.5, 0.8);
    auto* DI = Add<TGDoubleIntersection>(side, k, true);
    TGIntersectPt* S0 = Add<TGIntersectPt>(DI, 0, true);
    TGIntersectPt* S1 = Add<TGIntersectPt>(DI, 1, true);
    ASSERT_TRUE(S0->DataValid() && S1->DataValid());
    const double x0 = S0->X, y0 = S0->Y, x1 = S1->X;
    // The gap must be far larger than the tolerance of 0.05 used at the end, or exchanged points
    // could pass unnoticed.
    ASSERT_GT(std::abs(x0 - x1), 1.0);

    // Several runs of the test, each with its own random translations, change nothing at all.
    for (int run = 0; run < 5; ++run) {
        TObjPtrList got;
        EXPECT_TRUE(N->CollectFreeParents(&got));
        EXPECT_EQ(got.Count(), 4);
        EXPECT_EQ(S0->X, x0);
        EXPECT_EQ(S0->Y, y0);
        EXPECT_EQ(S1->X, x1);
    }
    // A small drag afterwards keeps each point on its own side of the circle.
    V[1]->X = 4.05;
    list->UpdateAllObjects();
    // The side stays on the x axis and the circle does not move, so the crossings keep their
    // places. A larger difference would mean that the two points had changed places.
    EXPECT_NEAR(S0->X, x0, 0.05);
    EXPECT_NEAR(S1->X, x1, 0.05);
}

TEST_F(PolygonTest, StatePassesToSidesVerticesAndFilling)
{
    auto V = Pts({{0, 0}, {1, 0}, {1, 1}});
    TGPolygon* N = Poly(V);
    auto sides = SidesOf(N);
    auto* vec = Add<TGVector>(V[1], V[0], true);   // joins two vertices but is not a side
    TGShortLine* other = Add<TGShortLine>(V[0], Pt(3, 3), true);
    TGArea* A = Fill(N);
    const TColor before = vec->MyColour();
    N->WriteMyColour(0x0000FF);
    for (TGShortLine* S : sides)
        EXPECT_EQ(S->MyColour(), 0x0000FFu);
    // The filling does not take the colour itself but a version lightened by one half.
    EXPECT_EQ(A->MyColour(), LightenColor(0x0000FF, 0.5));
    EXPECT_EQ(vec->MyColour(), before);
    // The line shares the vertex V0 but leads to a point outside the polygon, so it is not a side
    // and must keep its colour.
    EXPECT_NE(other->MyColour(), 0x0000FFu);

    N->WriteIsBlinking(true);
    EXPECT_TRUE(sides[1]->IsBlinking());
    // The vector was made after the first side: the side is found first, the vector keeps still.
    EXPECT_TRUE(sides[0]->IsBlinking());

    N->WriteShowsAlways(false);
    // Visibility goes to the vertices and the filling as well as to the sides.
    for (const TGeoObj* GO : std::initializer_list<const TGeoObj*>{V[0], V[1], V[2], sides[0], sides[1], sides[2], A})
        EXPECT_FALSE(GO->ShowsAlways()) << GO->Name().toStdString();
    EXPECT_TRUE(other->ShowsAlways());
    N->WriteShowsAlways(true);
    EXPECT_TRUE(A->ShowsAlways());
    EXPECT_TRUE(sides[2]->ShowsAlways());
}

TEST_F(PolygonTest, BlinkingReachesAVectorSideWithoutColouringIt)
{
    auto V = Pts({{0, 0}, {1, 0}, {1, 1}});
    TGPolygon* N = Poly(V);
    // No side was made between V0 and V1 here, so the vector is what joins the two vertices and it
    // stands in for the side. The colour still passes it by, while blinking reaches it.
    auto* vec = Add<TGVector>(V[0], V[1], true);
    auto* s1 = Add<TGShortLine>(V[1], V[2], true);
    const TColor before = vec->MyColour();
    N->WriteMyColour(0x00FF00);
    N->WriteIsBlinking(true);
    EXPECT_TRUE(vec->IsBlinking());
    EXPECT_TRUE(s1->IsBlinking());
    EXPECT_EQ(vec->MyColour(), before);
    EXPECT_EQ(s1->MyColour(), 0x00FF00u);
}

TEST_F(PolygonTest, SidesAndFillRegion)
{
    TGPolygon* N = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    auto sides = SidesOf(N);
    // Side i starts at vertex i, in the same count as the whole part of a border parameter.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(N->GetSide(i), sides[static_cast<size_t>(i)]);
    // An index outside 0 to 3 gives null and does not wrap round, so callers must check the
    // result.
    EXPECT_EQ(N->GetSide(4), nullptr);
    EXPECT_EQ(N->GetSide(-1), nullptr);
    TGeoObj* FO = nullptr;
    EXPECT_FALSE(N->IsFilled(FO));
    TGArea* A = Fill(N);
    // IsFilled also hands back the filling object through its argument.
    EXPECT_TRUE(N->IsFilled(FO));
    EXPECT_EQ(FO, A);
    int wx = 0, wy = 0;
    // The fill region is in screen pixels, so the test points are converted first: (1, 1) lies in
    // the middle of the square and (3, 1) to the right of it.
    list->GetWinCoords(1, 1, wx, wy);
    const QRegion R = N->GetFillHandle(true);
    EXPECT_TRUE(R.contains(QPoint(wx, wy)));
    list->GetWinCoords(3, 1, wx, wy);
    EXPECT_FALSE(R.contains(QPoint(wx, wy)));
    TVector3List params;
    N->ResetOLCPList(params);
    EXPECT_EQ(params.Count(), 2 + 32);
    // The last parameter stays just below 4, because 4 itself is refused as a position on a border
    // with four sides.
    EXPECT_NEAR(params.GetItem(params.Count() - 1)->Z, 4 - ParamEps, 1e-12);
}

TEST_F(PolygonTest, StartUpRegistersThePolygonClasses)
{
    RegisterDerivedClasses();
    for (const char* name : {"TGPolygon", "TGRegPoly", "TGMappedRegPoly"})
        EXPECT_NE(GeoClassRegistry().Find(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(PolygonTest, LegacyRecordSizesScreenPointsFromTheVertices)
{
    // The stored screen points lie about their number; the polygon keeps one per vertex and the
    // closing one, and the reader ends behind the record.
    for (int stored : {0, 2, 50}) {
        // The fields have no names in the record, so they must be written in exactly the order in
        // which Load32 reads them.
        TLegacyWriter lw;
        TValueWriter w(lw);
        for (int v : {9})
            w.WriteInteger(v);
        w.WriteString(QStringLiteral("N1"));
        for (int v : {0xFF, 0, 1, 1, 0x3200})
            w.WriteInteger(v);
        w.WriteListBegin();
        // The three parents are numbers at this stage and not yet objects, which is why the check
        // below compares the text 5;6;7.
        for (int v : {5, 6, 7})
            w.WriteInteger(v);
        w.WriteListEnd();
        w.WriteListBegin();
        w.WriteListEnd();
        w.WriteFloat(0);
        w.WriteFloat(0);
        w.WriteInteger(0);
        w.WriteInteger(1);   // brush style of the record
        w.WriteInteger(2);   // brush style of the polygon
        w.WriteListBegin();
        for (int i = 0; i < stored; ++i) {
            w.WriteInteger(i);
            w.WriteInteger(-i);
        }
        w.WriteListEnd();
        const QByteArray data = lw.Data();
        TLegacyReader lr(data);
        TValueReader r(lr);
        TGPolygon N;
        N.Load32(r, list.get());
        // The reader has to pass over the stored pairs, however many there are; stopping early or
        // late would shift everything that follows the record.
        EXPECT_EQ(lr.Position(), data.size()) << stored;
        EXPECT_EQ(N.Parent.GetGeoNumString(), QStringLiteral("5;6;7"));
        ASSERT_EQ(N.IntPointLists.size(), 1u);
        EXPECT_EQ(N.IntPointLists[0].size(), 4u) << stored;
        // The style is stored twice, and the polygon's own value, which comes later, wins over the
        // 1 of the record.
        EXPECT_EQ(N.MyBrushStyle(), 2);
        // N is a local object that was never inserted into the list, and its parents are mere
        // numbers. Both links are cut before its destructor runs.
        N.Parent.Clear();
        N.ObjList = nullptr;
    }
}

} // namespace
} // namespace polytest
