// Intersection points, poles, vertices and the double points of older drawings, built through
// the drawing and dragged through degenerate positions.
#include "CircleTestDrawing.h"

#include "platform/Errors.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"

#include <cmath>

namespace planora::circtest {
namespace {

// Stands for the intersection object of the derived constructions: points set by the test.
class FakeIntersection : public TGParentObj, public IIntersectionSource {
    PLANORA_CLASS(FakeIntersection, TGParentObj)
public:
    void Init(TGeoObjListe* l, TGeoObj* a, TGeoObj* b)
    {
        TGParentObj::Init(l, false);
        // The order of the parents counts: the description checked later names the circles in the
        // order a, b ("der Kreise k und c").
        BecomesChildOf(a);
        BecomesChildOf(b);
    }
    std::vector<std::pair<TFloatPoint, bool>> pts;
    // An index outside the list is answered with false, so -1 or an index past the end is harmless
    // here. GetPoint has no such check and also hands out entries flagged false, so a caller has
    // to ask IsPointValid first.
    bool IsPointValid(int i) const override { return i >= 0 && i < int(pts.size()) && pts[size_t(i)].second; }
    void GetPoint(int i, TFloatPoint& p) const override { p = pts[size_t(i)].first; }
    // Left empty so that an update of the drawing never overwrites the points and flags a test has
    // put into pts.
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
    bool HasSameDataAs(const TGeoObj*) const override { return false; }
};

class FakePolygon : public TGParentObj, public IVertexSource {
    PLANORA_CLASS(FakePolygon, TGParentObj)
public:
    void Init(TGeoObjListe* l) { TGParentObj::Init(l, false); }
    bool GetVertice(int s, double& x, double& y) const override
    {
        // Corners count from 0, so 3 is the first index refused at the upper end; x and y are then
        // left as the caller had them.
        if (s < 0 || s >= 3)
            return false;
        x = s;
        y = -s;
        return true;
    }
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
};

class IntersectionTest : public CircleDrawing {};

TEST_F(IntersectionTest, LineIntersectionVanishesForParallelLinesAndComesBackAsTheSamePoint)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    TGPoint* C = Pt(0, 1);
    TGPoint* D = Pt(1, 1);
    auto* g = Add<TGLongLine>(A, B, true);
    auto* h = Add<TGLongLine>(C, D, true);
    auto* S = Add<TGLxLPt>(g, h, true);
    // The line passed second is stored first. The description at the end of this test depends on
    // it: it says "h und g" although g was passed first.
    EXPECT_EQ(S->Parent[0], h);
    EXPECT_FALSE(S->DataValid());
    // The number is kept from the time without an intersection, so that the lookup near the end
    // proves the object was neither removed nor replaced in between.
    const int num = S->GeoNum();
    // h now runs through (0, 1) and (1, 2), that is y = x + 1, and meets y = 0 at x = -1. With D
    // at (1, 0.5) further down it is y = 1 - 0.5 x, which meets y = 0 at x = 2.
    Drag(D, 1, 2);
    ASSERT_TRUE(S->DataValid());
    EXPECT_NEAR(S->X, -1, 1e-12);
    EXPECT_NEAR(S->Y, 0, 1e-12);
    Drag(D, 1, 1);
    EXPECT_FALSE(S->DataValid());
    Drag(D, 1, 0.5);
    EXPECT_TRUE(S->DataValid());
    EXPECT_NEAR(S->X, 2, 1e-12);
    EXPECT_EQ(list->GetObj(num), S);
    EXPECT_TRUE(S->IsIncidentWith(g));
    g->PatchName(QStringLiteral("g"));
    h->PatchName(QStringLiteral("h"));
    S->PatchName(QStringLiteral("S"));
    EXPECT_EQ(S->GetInfo(), QStringLiteral("S  ist der Schnittpunkt der Linien h und g"));
}

TEST_F(IntersectionTest, SegmentsThatDoNotReachEachOtherGiveNoIntersection)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    auto* s = Add<TGShortLine>(A, B, true);
    TGPoint* C = Pt(2, -1);
    TGPoint* D = Pt(2, 1);
    auto* t = Add<TGShortLine>(C, D, true);
    auto* S = Add<TGLxLPt>(s, t, true);
    EXPECT_FALSE(S->DataValid());   // the lines meet at (2, 0), outside the first segment
    // The first segment now reaches from x = 0 to x = 3 and so contains (2, 0), which the second
    // one, from y = -1 to y = 1, contained from the start.
    Drag(B, 3, 0);
    EXPECT_TRUE(S->DataValid());
    EXPECT_NEAR(S->X, 2, 1e-12);
}

TEST_F(IntersectionTest, IntersectionPointCountsItsAgeAndReadsItsIndex)
{
    auto* k1 = Add<TGFixCircle>(Pt(0, 0), 1.0, true);
    auto* k2 = Add<TGFixCircle>(Pt(1, 0), 1.0, true);
    auto* H = Add<FakeIntersection>(k1, k2);
    // These are not the true intersections, which lie at y = ±0.866. The point copies what its
    // source reports, which is why exact comparisons work below.
    H->pts = {{{0.5, 0.8}, true}, {{0.5, -0.8}, true}};
    auto* P = Add<TGIntersectPt>(H, 1, true);
    ASSERT_TRUE(P->DataValid());
    EXPECT_EQ(P->Y, -0.8);
    EXPECT_EQ(Add<TGIntersectPt>(H, 1, true), P);   // same object, same index: merged
    EXPECT_NE(Add<TGIntersectPt>(H, 0, true), P);
    EXPECT_TRUE(P->ParentsOkay());
    EXPECT_TRUE(P->IsIncidentWith(k1));
    EXPECT_TRUE(P->IsCompatibleWith(CG_CURVE_POINT));

    // The flag is changed behind the drawing's back, so P has to be updated by hand. Each update
    // that finds no valid point adds 1 to Age, here 0 to 3; a single valid one sets it back to 0
    // and takes the new coordinates.
    H->pts[1].second = false;
    for (int i = 0; i < 3; ++i)
        P->UpdateParams();
    EXPECT_FALSE(P->DataValid());
    EXPECT_EQ(P->Age, 3.0);
    H->pts[1] = {{0.5, -0.7}, true};
    P->UpdateParams();
    EXPECT_TRUE(P->DataValid());
    EXPECT_EQ(P->Age, 0.0);
    EXPECT_EQ(P->Y, -0.7);

    k1->PatchName(QStringLiteral("k"));
    k2->PatchName(QStringLiteral("c"));
    P->PatchName(QStringLiteral("S"));
    // The index counts from 0 but the text from 1: index 1 reads as "2.".
    EXPECT_EQ(P->GetInfo(), QStringLiteral("S  ist der 2. Schnittpunkt der Kreise k und c"));

    // Reading: no "plist_index" gives -1, which is never valid; a stored age reads not valid.
    const QString three = QStringLiteral("3"), zero = QStringLiteral("0"), bad = QStringLiteral("x");
    P->ReadIndexAndAge(nullptr, &three);
    EXPECT_EQ(P->PtIndex, -1);
    EXPECT_FALSE(P->DataValid());
    P->UpdateParams();
    EXPECT_FALSE(P->DataValid());
    P->ReadIndexAndAge(&zero, nullptr);
    EXPECT_EQ(P->PtIndex, 0);
    EXPECT_TRUE(P->DataValid());
    // Text that is no number is an error and throws; it does not fall back to -1 as a missing
    // index does.
    EXPECT_THROW(P->ReadIndexAndAge(&bad, nullptr), EConvertError);
}

// A refresh of the whole drawing (reading it, a new view, an output) recomputes the same
// construction: it ages no point that has aged already, and a point that loses its place in it
// starts at one, so that the file still tells that it has none.
TEST_F(IntersectionTest, RefreshOfTheDrawingAgesNoIntersectionPoint)
{
    auto* k1 = Add<TGFixCircle>(Pt(0, 0), 1.0, true);
    auto* k2 = Add<TGFixCircle>(Pt(1, 0), 1.0, true);
    auto* H = Add<FakeIntersection>(k1, k2);
    H->pts = {{{0.5, 0.8}, true}, {{0.5, -0.8}, true}};
    auto* P = Add<TGIntersectPt>(H, 1, true);
    H->pts[1].second = false;
    for (int i = 0; i < 3; ++i)
        P->UpdateParams();
    ASSERT_EQ(P->Age, 3.0);
    for (int i = 0; i < 3; ++i)
        list->UpdateAllObjects();
    EXPECT_EQ(P->Age, 3.0);
    EXPECT_FALSE(P->DataValid());
    P->UpdateParams();
    EXPECT_EQ(P->Age, 4.0);   // an update outside a refresh counts

    H->pts[1].second = true;
    P->UpdateParams();
    ASSERT_EQ(P->Age, 0.0);
    H->pts[1].second = false;
    // The first refresh takes the age from 0 to 1, the second leaves it there: two refreshes end
    // at 1, not 2.
    list->UpdateAllObjects();
    list->UpdateAllObjects();
    EXPECT_EQ(P->Age, 1.0);
    EXPECT_FALSE(P->DataValid());
}

TEST_F(IntersectionTest, PoleOfAPolarIsThePointAndALineThroughTheCentreHasNone)
{
    TGPoint* M = Pt(0, 0);
    auto* k = Add<TGFixCircle>(M, 1.0, true);
    TGPoint* P = Pt(2, 0.5);
    // The polar of (2, 0.5) in the unit circle is 2 x + 0.5 y = 1, and its pole has to lead back
    // to (2, 0.5). That point is not on the line, since 2 * 2 + 0.5 * 0.5 = 4.25, hence the failed
    // incidence below.
    auto* p = Add<TGPolare>(P, k, true);
    auto* Q = Add<TGPol>(p, k, true);
    ASSERT_TRUE(Q->DataValid());
    EXPECT_NEAR(Q->X, 2, 1e-12);
    EXPECT_NEAR(Q->Y, 0.5, 1e-12);
    EXPECT_FALSE(Q->IsIncidentWith(p));

    TGPoint* A = Pt(-1, -1);
    TGPoint* B = Pt(1, 1);
    auto* g = Add<TGLongLine>(A, B, true);
    auto* R = Add<TGPol>(g, k, true);
    EXPECT_FALSE(R->DataValid());   // the pole of a diameter lies at infinity
    // The line through (-1, -1) and (1, 2) is -3 x + 2 y = 1; it misses the centre, so its pole is
    // the finite point (-3, 2).
    Drag(B, 1, 2);
    ASSERT_TRUE(R->DataValid());
    // The polar of R is g: R's polar passes through A and B.
    TVector3 polar;
    ASSERT_TRUE(k->GetPolareOf(R->X, R->Y, polar));
    // A point lies on the polar when X x + Y y + Z is zero. Two different points of g satisfying
    // this fix the whole line, whatever factor the vector is scaled by.
    EXPECT_NEAR(polar.X * A->X + polar.Y * A->Y + polar.Z, 0, 1e-9);
    EXPECT_NEAR(polar.X * B->X + polar.Y * B->Y + polar.Z, 0, 1e-9);
}

TEST_F(IntersectionTest, VertexReadsItsPolygonAndKeepsItsShowState)
{
    auto* poly = Add<FakePolygon>();
    auto* V = Add<TGVertexPt>(poly, 2, true);
    ASSERT_TRUE(V->DataValid());
    EXPECT_EQ(V->X, 2);
    EXPECT_EQ(V->Y, -2);
    const bool couldShow = V->DataCanShow();
    // Only the screen coordinates are refreshed after X is moved by hand, without UpdateParams, so
    // the check concerns that step alone: it must not change the show state, whatever it was
    // before.
    V->X = 500;
    V->UpdateScreenCoords();
    EXPECT_EQ(V->DataCanShow(), couldShow);
    // A vertex with an index the polygon refuses is still inserted as an object; it is merely not
    // valid.
    auto* W = Add<TGVertexPt>(poly, 3, true);
    EXPECT_FALSE(W->DataValid());
    EXPECT_EQ(Add<TGVertexPt>(poly, 2, true), V);
    const QString empty;
    EXPECT_EQ(ReadPlistIndexText(&empty), -1);
    EXPECT_EQ(ReadPlistIndexText(nullptr), -1);
}

TEST_F(IntersectionTest, DoublePointTakesTheSolutionAwayFromTheCommonPointAndFeedsItsSecondPoint)
{
    TGPoint* A = Pt(-3, 0);
    TGPoint* B = Pt(3, 0);
    auto* g = Add<TGLongLine>(A, B, true);
    auto* k = Add<TGFixCircle>(Pt(0, 0), 1.0, true);
    auto* D = Add<TGDoublePt>(g, k, true);
    // The common point need not lie exactly on either curve. Line and circle meet at (-1, 0) and
    // (1, 0); Q is closest to (1, 0), so D takes (-1, 0) and keeps the other solution in X_2 for
    // the second point.
    TGPoint* Q = Pt(1, 0.025);
    D->SetCommonPoint(Q);
    D->UpdateParams();
    ASSERT_TRUE(D->DataValid());
    EXPECT_NEAR(D->X, -1, 1e-12);
    EXPECT_NEAR(D->X_2, 1, 1e-12);
    auto* S = Add<TGSecondPt>(D, true);
    ASSERT_TRUE(S->DataValid());
    EXPECT_NEAR(S->X, 1, 1e-12);
    EXPECT_TRUE(S->IsIncidentWith(k));
    D->PatchName(QStringLiteral("D"));
    g->PatchName(QStringLiteral("g"));
    k->PatchName(QStringLiteral("k"));
    EXPECT_EQ(D->GetInfo(), QStringLiteral("D  ist der 1. Schnittpunkt der Linie g mit dem Kreis k"));

    // Moving the common point to the other side exchanges the solutions.
    Drag(Q, -1, 0.025);
    D->UpdateParams();   // the common point is no parent: its drag does not reach the double point
    EXPECT_NEAR(D->X, 1, 1e-12);
    // A line that misses the circle: both solutions go, and come back.
    Drag(A, -3, 2);
    // With only A raised the line still cuts the circle, at distance 0.95 from its centre; this
    // second drag makes it y = 2 and loses both solutions. Moving B to (3, -2) then leads it
    // through the centre.
    Drag(B, 3, 2);
    EXPECT_FALSE(D->DataValid());
    EXPECT_FALSE(S->DataValid());
    Drag(B, 3, -2);
    EXPECT_TRUE(D->DataValid());
    EXPECT_TRUE(S->DataValid());
}

TEST_F(IntersectionTest, FreedCommonPointOwesASecondPointThatIsInsertedAfterTheUpdatePass)
{
    auto* g = Add<TGLongLine>(Pt(-3, 0), Pt(3, 0), true);
    auto* k = Add<TGFixCircle>(Pt(0, 0), 1.0, true);
    auto* D = Add<TGDoublePt>(g, k, true);
    TGPoint* Q = Pt(1, 0);
    D->SetCommonPoint(Q);
    list->FreeObject(Q);
    EXPECT_EQ(D->CommonPoint(), nullptr);
    // Counted after Q is freed, so that its removal does not enter the comparisons below.
    const int before = list->Count();
    list->UpdateAllObjects();
    EXPECT_EQ(list->Count(), before);   // nothing is inserted while the drawing updates
    EXPECT_TRUE(D->NeedsSecondPt());
    EXPECT_TRUE(D->DataValid());
    // The return value is the number of points inserted. The debt is settled once: the second call
    // at the end of the test finds nothing to do.
    EXPECT_EQ(InsertPendingSecondPoints(*list), 1);
    ASSERT_EQ(list->Count(), before + 1);
    TGeoObj* S = list->Items(list->Count() - 1);
    EXPECT_TRUE(S->IsExactly<TGSecondPt>());
    EXPECT_EQ(S->Parent[0], D);
    EXPECT_TRUE(S->ShowsAlways());
    EXPECT_EQ(InsertPendingSecondPoints(*list), 0);
}

TEST_F(IntersectionTest, CommonPointOfAStoredDoublePointIsFoundAndNeverLinked)
{
    TGPoint* M = Pt(0, 0);
    TGPoint* R = Pt(1, 0);
    auto* g = Add<TGLongLine>(Pt(-3, 0), R, true);
    auto* k = Add<TGCircle>(M, R, true);
    auto* D = Add<TGDoublePt>(g, k, true);
    // No common point was set by hand. It is found through the parents: R is a parent of both the
    // line and the circle.
    D->CheckParent3();
    EXPECT_EQ(D->CommonPoint(), R);
    // D keeps just the line and the circle as parents, and R does not list D as a child, so the
    // usual parent and child links do not show that D refers to R.
    EXPECT_EQ(D->Parent.Count(), 2);
    EXPECT_FALSE(R->Children.Contains(D));
    EXPECT_NEAR(D->X, -1, 1e-12);
}

} // namespace
} // namespace planora::circtest
