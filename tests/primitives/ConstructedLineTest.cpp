// Constructed lines through the drawing, dragged through their degenerate positions: validity
// goes and comes back; the legacy perpendicular's conversion keeps the old object's identity.
#include "CircleTestDrawing.h"

#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"

#include <cmath>

namespace planora::circtest {
namespace {

// Adds the one check that the tests below share. It covers position and validity together, so no
// test can accept the stale equation of a line that is no longer valid.
class ConstructedLineTest : public CircleDrawing {
protected:
    // Whether the valid line passes through (x, y).
    static bool Through(const TGStraightLine* g, double x, double y)
    {
        // The equation is evaluated only if DataValid holds, so a degenerate line passes through
        // no point. The tolerance of 1e-9 applies to the left side of the line equation.
        const TVector3& h = g->HesseEq();
        return g->DataValid() && std::abs(h.X * x + h.Y * y + h.Z) < 1e-9;
    }
};

// With A at (0, 0) and B at (2, 0) the bisector is x = 1. With B on A there is no direction to be
// perpendicular to; with B at (0, 2) the same object becomes y = 1.
TEST_F(ConstructedLineTest, PerpendicularBisectorVanishesForCoincidentPoints)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 0);
    auto* m = Add<TGMSenkr>(A, B, true);
    ASSERT_TRUE(Through(m, 1, 0));
    EXPECT_TRUE(Through(m, 1, 5));
    double x = 0, y = 0;
    ASSERT_TRUE(m->GetCoordsFromParam(1, x, y));
    EXPECT_NEAR(x, 1, 1e-12);
    // Parameter 1 lies 1 cm from the midpoint (1, 0). Which side it is on is left open, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(y), 1, 1e-12);
    // Inserting an object with the same data returns the one already held, so pointer equality
    // proves that the duplicate was recognised.
    EXPECT_EQ(Add<TGMSenkr>(B, A, true), m);   // same points in exchanged order: same data
    Drag(B, 0, 0);
    EXPECT_FALSE(m->DataValid());
    Drag(B, 0, 2);
    EXPECT_TRUE(Through(m, 5, 1));
}

// Equal powers give x² + y² - 4 = (x - 4)² + y² - 4, so the axis is x = 2. Concentric circles
// leave no x or y in this equation, and the line must become not valid.
TEST_F(ConstructedLineTest, RadicalAxisOfCirclesAndOfAPointOnACircle)
{
    TGPoint* M1 = Pt(0, 0);
    TGPoint* M2 = Pt(4, 0);
    auto* k1 = Add<TGFixCircle>(M1, 2.0, true);
    auto* k2 = Add<TGFixCircle>(M2, 2.0, true);
    auto* c = Add<TGChordal>(k1, k2, true);
    EXPECT_TRUE(Through(c, 2, 0));
    EXPECT_TRUE(Through(c, 2, 7));
    Drag(M2, 0, 0);   // concentric
    EXPECT_FALSE(c->DataValid());
    Drag(M2, 4, 0);
    EXPECT_TRUE(Through(c, 2, -3));
    // A point on a circle: the axis is the tangent there.
    TGPoint* P = Pt(0, 2);
    // The point counts as a circle of radius 0: x² + (y - 2)² = x² + y² - 4 reduces to y = 2, the
    // tangent to k1 at (0, 2).
    auto* t = Add<TGChordal>(P, k1, true);
    EXPECT_TRUE(Through(t, 0, 2));
    EXPECT_TRUE(Through(t, 5, 2));
}

TEST_F(ConstructedLineTest, AngleBisectorKeepsItsOrientationThroughTheStraightAngleInContinuityMode)
{
    TGPoint* A = Pt(1, 0);
    TGPoint* S = Pt(0, 0);
    TGPoint* B = Pt(0, 1);
    auto* w = Add<TGWHalb>(A, S, B, true);
    EXPECT_TRUE(Through(w, 1, 1));
    // Unlike the perpendicular bisector, the order of the parents counts here, so the insertion
    // must not merge the two objects.
    EXPECT_NE(Add<TGWHalb>(B, S, A, true), w);   // exchanged arms are another bisector
    Drag(B, -1, 0);
    EXPECT_TRUE(Through(w, 0, 3));   // straight angle: the perpendicular at the vertex
    Drag(S, 1, 0);
    EXPECT_FALSE(w->DataValid());    // an arm of length zero
    Drag(S, 0, 0);
    EXPECT_TRUE(w->DataValid());

    // From here on the drawing drags in continuity mode, where the direction of the bisector must
    // follow its previous one.
    list->DragStrategy = 1;
    Drag(B, -0.5, 1);
    const double dx0 = w->X2 - w->X1, dy0 = w->Y2 - w->Y1;
    // The arm SB crosses the negative x-axis between 0.1 and -0.1. The half angle is about 87
    // degrees before that; computed afresh afterwards it could jump to about -87 instead of going
    // on to 93.
    for (double by : {0.5, 0.1, -0.1, -0.5}) {
        // The direction is taken before the drag. A positive scalar product with the new one means
        // a turn of less than 90 degrees, which a reversed line would fail.
        const double px = w->X2 - w->X1, py = w->Y2 - w->Y1;
        Drag(B, -1, by);
        ASSERT_TRUE(w->DataValid());
        EXPECT_GT((w->X2 - w->X1) * px + (w->Y2 - w->Y1) * py, 0) << by;   // no turn-over
    }
    (void)dx0;
    (void)dy0;
}

TEST_F(ConstructedLineTest, PerpendicularAndParallelExistForEveryValidPointAndLine)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 1);
    auto* g = Add<TGLongLine>(A, B, true);
    // With P on g the foot of the perpendicular is P itself, so the two points cannot supply a
    // direction; it has to come from g.
    TGPoint* P = Pt(1, 0.5);   // on g
    auto* s = Add<TGSenkr>(P, g, true);
    auto* p = Add<TGParall>(P, g, true);
    ASSERT_TRUE(Through(s, 1, 0.5));
    EXPECT_TRUE(s->LiesOrthogonal(g));
    EXPECT_TRUE(Through(p, 1, 0.5));
    EXPECT_TRUE(p->LiesParallel(g));
    EXPECT_EQ(s->GetParentPointOnSelf(1), P);
    double x = 0, y = 0, t = 0;
    // Parameter 2 must lie 2 cm from P, and converting the coordinates back must give the same
    // parameter.
    ASSERT_TRUE(p->GetCoordsFromParam(2, x, y));
    ASSERT_TRUE(p->GetParamFromCoords(x, y, t));
    EXPECT_NEAR(t, 2, 1e-12);
    EXPECT_NEAR(std::hypot(x - 1, y - 0.5), 2, 1e-12);
    Drag(B, 0, 0);   // g degenerates
    EXPECT_FALSE(s->DataValid());
    EXPECT_FALSE(p->DataValid());
    // g is now x = 0 and P is still at (1, 0.5), so the perpendicular is y = 0.5 and the parallel
    // is x = 1.
    Drag(B, 0, 3);
    EXPECT_TRUE(Through(s, 0, 0.5));
    EXPECT_TRUE(Through(p, 1, 4));
}

// The tangent and the normal depend on the circle for their direction, so they have to lose their
// validity with it and regain it when the radius is no longer 0.
TEST_F(ConstructedLineTest, TangentAndNormalAreNotValidWhenTheCarrierGivesNoTangent)
{
    TGPoint* M = Pt(0, 0);
    TGPoint* R = Pt(1, 0);
    auto* k = Add<TGCircle>(M, R, true);
    auto* t = Add<TGTangent>(R, k, true);
    auto* n = Add<TGNormal>(R, k, true);
    ASSERT_TRUE(Through(t, 1, 0));
    EXPECT_TRUE(Through(t, 1, 3));
    EXPECT_TRUE(Through(n, -5, 0));
    // The rim point on the centre: radius 0, no tangent. Neither line may show the old one.
    Drag(R, 0, 0);
    EXPECT_FALSE(t->DataValid());
    EXPECT_FALSE(n->DataValid());
    // The radius is now 2 with R at the top of the circle: the tangent is y = 2 and the normal is
    // x = 0.
    Drag(R, 0, 2);
    EXPECT_TRUE(Through(t, 3, 2));
    EXPECT_TRUE(Through(n, 0, -4));
    // A point off the curve gives no tangent.
    auto* off = Add<TGTangent>(Pt(3, 3), k, true);
    EXPECT_FALSE(off->DataValid());
}

// For the unit circle the polar of (a, b) is a x + b y = 1. The pole (2, 0) gives x = 1/2, which
// meets the circle at y = ±sqrt(3)/2; the pole (0, 0) gives 0 = 1, so no line exists.
TEST_F(ConstructedLineTest, PolarOfTheCentreHasNoLineAndComesBackWhenThePoleMoves)
{
    TGPoint* M = Pt(0, 0);
    auto* k = Add<TGFixCircle>(M, 1.0, true);
    TGPoint* P = Pt(2, 0);
    auto* p = Add<TGPolare>(P, k, true);
    ASSERT_TRUE(Through(p, 0.5, std::sqrt(3.0) / 2));
    EXPECT_TRUE(Through(p, 0.5, -std::sqrt(3.0) / 2));
    Drag(P, 0, 0);
    EXPECT_FALSE(p->DataValid());
    Drag(P, 0, 2);
    EXPECT_TRUE(Through(p, 3, 0.5));
}

TEST_F(ConstructedLineTest, IntersectionOfTwoBisectorsKeepsItsIdentityThroughTheParallelPosition)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 0);
    TGPoint* C = Pt(0, 2);
    auto* m1 = Add<TGMSenkr>(A, B, true);
    auto* m2 = Add<TGMSenkr>(A, C, true);
    auto* S = Add<TGLxLPt>(m1, m2, true);
    ASSERT_TRUE(S->DataValid());
    EXPECT_NEAR(S->X, 1, 1e-12);
    EXPECT_NEAR(S->Y, 1, 1e-12);
    const int num = S->GeoNum();
    // m1 stays x = 1 while m2 becomes x = 2, so there is no intersection.
    Drag(C, 4, 0);   // A, B, C collinear: the bisectors are parallel
    EXPECT_FALSE(S->DataValid());
    Drag(C, 4, 2);
    ASSERT_TRUE(S->DataValid());
    // The number still leads to the same object: the point was only not valid for a while, it was
    // not replaced.
    EXPECT_EQ(list->GetObj(num), S);
    EXPECT_NEAR(S->X, 1, 1e-12);
    // The centre is on x = 1 and equally far from A and C: 1 + y² = 9 + (y - 2)², which gives y =
    // 3.
    EXPECT_NEAR(S->Y, 3, 1e-12);   // the circumcentre of A, B, C
}

TEST_F(ConstructedLineTest, ConvertedLegacyPerpendicularKeepsNumberNameGroupsAndChildren)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 0);
    auto* g = Add<TGLongLine>(A, B, true);
    TGPoint* P = Pt(1, 1);
    auto* old = Add<TGLot>(P, g, true);
    old->PatchName(QStringLiteral("l"));
    old->AddToGroup(4);
    old->SetStatusBits(gsHasNameObj, true);
    old->WriteMyColour(0x0000FF);
    // This child hangs on the old line and shows whether the conversion passes dependants on.
    auto* S = Add<TGLxLPt>(old, g, true);
    ASSERT_TRUE(S->DataValid());
    const int num = old->GeoNum();

    auto fresh = std::make_unique<TGSenkr>();
    // Takes over the number, name, groups, status and colour, and relinks the children to the new
    // line. The old one is left without parents or children, so it can be freed without touching
    // S.
    fresh->InitFrom(old);
    EXPECT_EQ(fresh->GeoNum(), num);
    EXPECT_EQ(fresh->Name(), QStringLiteral("l"));
    EXPECT_EQ(fresh->Groups(), 4);
    EXPECT_TRUE(fresh->Status() & gsHasNameObj);
    EXPECT_EQ(fresh->MyColour(), TColor(0x0000FF));
    EXPECT_EQ(S->Parent[1], fresh.get());
    EXPECT_TRUE(fresh->Children.Contains(S));
    EXPECT_TRUE(old->Children.IsEmpty());
    EXPECT_TRUE(old->Parent.IsEmpty());
    EXPECT_TRUE(Through(fresh.get(), 1, 5));
    // The caller puts the new line in the old one's place and frees the old one.
    const int at = list->IndexOf(old);
    // The old line goes first, as both carry the same number. Its index was read before this,
    // because it cannot be looked up afterwards.
    list->FreeObject(old);
    TGeoObj* placed = list->InsertObject(std::move(fresh));
    list->MoveObject(list->IndexOf(placed), at);
    EXPECT_EQ(list->GetObj(num), placed);
    S->UpdateParams();
    EXPECT_TRUE(S->DataValid());
}

// The names are set first because the descriptions contain them. The texts must match exactly,
// down to the double blanks and the full stop that only the tangent has here.
TEST_F(ConstructedLineTest, Descriptions)
{
    TGPoint* A = Pt(0, 0);
    A->PatchName(QStringLiteral("A"));
    TGPoint* B = Pt(2, 0);
    B->PatchName(QStringLiteral("B"));
    auto* k = Add<TGCircle>(A, B, true);
    k->PatchName(QStringLiteral("k"));
    auto* m = Add<TGMSenkr>(A, B, true);
    m->PatchName(QStringLiteral("m"));
    auto* t = Add<TGTangent>(B, k, true);
    t->PatchName(QStringLiteral("t"));
    auto* p = Add<TGParall>(A, m, true);
    p->PatchName(QStringLiteral("p"));
    EXPECT_EQ(m->GetInfo(), QStringLiteral("m  ist die Mittelsenkrechte der Strecke [ A ; B ]"));
    EXPECT_EQ(t->GetInfo(), QStringLiteral("t  ist eine Tangente an die Kurve k im Punkt B."));
    EXPECT_EQ(p->GetInfo(), QStringLiteral("p  ist die Parallele zu m durch A"));
}

} // namespace
} // namespace planora::circtest
