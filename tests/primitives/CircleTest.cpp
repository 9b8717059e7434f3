// Circles: the carrier protocol of every kind, tangents, poles and polars, merging, visibility,
// texts, the radius text and the locus circle's checked reference to its locus.
#include "CircleTestDrawing.h"

#include "platform/Errors.h"
#include "math/LineCircle.h"
#include "primitives/GCurve.h"

#include <cmath>
#include <numbers>

namespace planora::circtest {
namespace {

// Checks the circle kinds against geometry worked out by hand: positions and parameters, tangents
// and polars, merging, visibility, hit tests, texts and the circle fitted to a locus. The tests
// build parents and circles in the drawing of the fixture and then ask the circle directly. Where
// a parent's state or a curve's samples are changed by hand, the test calls UpdateParams itself
// before looking at the result. The locus tests use a curve with samples of their own, and the
// last test needs only the class registry, not a drawing.
constexpr double Pi = std::numbers::pi;

class CircleTest : public CircleDrawing {};

// The carrier conformance rows of the circle kinds: a parameter round trip, Includes of sampled
// points, the point at a distance, and the loading state.
TEST_F(CircleTest, EveryCircleKindIsAConformingCarrier)
{
    // The kinds have radius 2, 1 and 1.5. The second is given in window pixels: 40 pixels from
    // (200, 150) to (240, 150) are 1 cm about the origin.
    TGPoint* M = Pt(0.5, 0.25);
    TGPoint* R = Pt(2.5, 0.25);
    std::vector<TGCircle*> kinds = {
        Add<TGCircle>(M, R, true),
        Add<TGBaseCircle>(200, 150, 240, 150, true),
        Add<TGFixCircle>(M, 1.5, true),
    };
    // EP is chosen so that a circle of radius 1.5 about it cuts each of the three twice. For the
    // second one the centres are about 2.24 apart, between 1.5 - 1 and 1.5 + 1. Moving EP or
    // changing a radius can break the ASSERT on okA and okB.
    TGPoint* EP = Pt(1.0, 2.0);
    for (TGCircle* k : kinds) {
        SCOPED_TRACE(k->ClassName().toStdString());
        ASSERT_TRUE(k->DataValid());
        for (double t : {0.0, 0.125, 0.5, 0.9}) {
            double x = 0, y = 0, back = -1;
            ASSERT_TRUE(k->GetCoordsFromParam(t, x, y));
            EXPECT_TRUE(k->Includes(x, y));
            ASSERT_TRUE(k->GetParamFromCoords(x, y, back));
            EXPECT_NEAR(back, t, 1e-12);
            // The parameter is kept in the half-open range from 0 to 1, so the start point has one
            // value only. At t = 0 a result wrapped to just under 1 would already fail the
            // comparison above.
            EXPECT_GE(back, 0.0);
            EXPECT_LT(back, 1.0);
        }
        // Of the two points at distance r from EP the one nearer the present position is taken.
        for (double start : {0.0, 0.5}) {
            // Parameters 0 and 0.5 are opposite rim points, so the choice is tried from both sides
            // of the circle.
            double px = 0, py = 0;
            ASSERT_TRUE(k->GetCoordsFromParam(start, px, py));
            // qx and qy carry the present position in and the solution out. px and py keep the
            // start for the check below.
            double qx = px, qy = py;
            ASSERT_TRUE(k->GetLinePtWithDistFrom(EP, 1.5, qx, qy));
            EXPECT_TRUE(k->Includes(qx, qy));
            EXPECT_NEAR(std::hypot(qx - EP->X, qy - EP->Y), 1.5, 1e-9);
            double ax = 0, ay = 0, bx = 0, by = 0;
            bool okA = false, okB = false;
            // Both solutions are computed independently here, and the nearer one is picked in the
            // test itself rather than taken from the circle.
            IntersectCircles(k->X1, k->Y1, k->Radius, EP->X, EP->Y, 1.5, ax, ay, bx, by, okA, okB);
            ASSERT_TRUE(okA && okB);
            const bool firstNearer = std::hypot(ax - px, ay - py) <= std::hypot(bx - px, by - py);
            EXPECT_NEAR(qx, firstNearer ? ax : bx, 1e-12);
            EXPECT_NEAR(qy, firstNearer ? ay : by, 1e-12);
        }
        double mx = 7, my = 7;
        // A radius of 20 about EP encloses the whole circle, so the two never meet.
        EXPECT_FALSE(k->GetLinePtWithDistFrom(EP, 20.0, mx, my));
        list->WriteIsLoading(true);
        // The odd start values show that a refused call leaves its output arguments alone.
        double lx = 42, ly = 43;
        EXPECT_FALSE(k->GetCoordsFromParam(0.25, lx, ly));
        EXPECT_EQ(lx, 42);
        EXPECT_EQ(ly, 43);
        list->WriteIsLoading(false);
    }
}

TEST_F(CircleTest, ParameterZeroLiesAtTheRimPointOrAtAngleZero)
{
    // The rim point sits straight above the centre, so that parameter 0 at the rim point, (0, 2),
    // differs from parameter 0 at angle zero, (2, 0). With R to the right of M both rules would
    // give the same point.
    TGPoint* M = Pt(0, 0);
    TGPoint* R = Pt(0, 2);
    auto* k = Add<TGCircle>(M, R, true);
    auto* f = Add<TGFixCircle>(M, 2.0, true);
    double x = 0, y = 0;
    ASSERT_TRUE(k->GetCoordsFromParam(0.0, x, y));
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    ASSERT_TRUE(k->GetCoordsFromParam(0.25, x, y));   // counter-clockwise
    EXPECT_NEAR(x, -2, 1e-12);
    ASSERT_TRUE(f->GetCoordsFromParam(0.0, x, y));
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
}

TEST_F(CircleTest, RadiusZeroStaysValidAndAMissingParentMakesTheCircleInvalidUntilItReturns)
{
    // Centre and rim point coincide, so no direction leads from one to the other. The circle still
    // counts as valid, and each parameter gives the centre.
    TGPoint* M = Pt(1, 1);
    TGPoint* R = Pt(1, 1);
    auto* k = Add<TGCircle>(M, R, true);
    EXPECT_TRUE(k->DataValid());
    EXPECT_EQ(k->Radius, 0.0);
    double x = 0, y = 0;
    ASSERT_TRUE(k->GetCoordsFromParam(0.3, x, y));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);

    R->WriteDataValid(false);
    k->UpdateParams();
    EXPECT_FALSE(k->DataValid());
    EXPECT_FALSE(k->IsVisible());
    R->WriteDataValid(true);
    // Setting the flag back does not by itself show that k recovers; the drag brings the update,
    // and the radius becomes 3 - 1 = 2.
    Drag(R, 3, 1);
    EXPECT_TRUE(k->DataValid());
    EXPECT_DOUBLE_EQ(k->Radius, 2.0);
}

TEST_F(CircleTest, TangentIsAUnitHesseFormThroughTheRadialFoot)
{
    auto* k = Add<TGFixCircle>(Pt(1, 1), 2.0, true);
    struct Case {
        double bx, by;   // asked point
        double tx, ty;   // touching point
    };
    // The asked point may lie on the rim, outside, or almost at the centre; it is projected from
    // the centre onto the rim. The last case is off by (0.001, -0.001), so its touching point lies
    // along the diagonal at 1 plus and minus the square root of 2.
    for (const Case c : {Case{3, 1, 3, 1}, Case{1, 5, 1, 3}, Case{1 + 1e-3, 1 - 1e-3, 1 + std::sqrt(2.0), 1 - std::sqrt(2.0)}}) {
        // The tag starts at 7 so that the check for 0 proves the call wrote it.
        TVector3 g(9, 9, 9, 7);
        ASSERT_TRUE(k->GetTangentIn(c.bx, c.by, g));
        EXPECT_EQ(g.tag, 0);
        EXPECT_NEAR(std::hypot(g.X, g.Y), 1.0, 1e-12);
        EXPECT_NEAR(g.X * c.tx + g.Y * c.ty + g.Z, 0.0, 1e-12);          // through the touching point
        // The product of the unit normal with the radius vector reaches the full radius 2 only if
        // both are parallel, whichever way the normal points.
        EXPECT_NEAR(std::abs(g.X * (c.tx - 1) + g.Y * (c.ty - 1)), 2.0, 1e-9);   // normal along the radius
    }
    TVector3 untouched(9, 9, 9, 7);
    // From the centre no direction to the rim is defined. The call must return false and leave the
    // vector as it was.
    EXPECT_FALSE(k->GetTangentIn(1, 1, untouched));
    EXPECT_EQ(untouched, TVector3(9, 9, 9, 7));
}

TEST_F(CircleTest, PolarOfAnOutsidePointPassesThroughTheContactPointsAndItsPoleIsThePoint)
{
    // On the unit circle the polar of (2, 0) is the line x = 1/2, which is where the two touching
    // points lie.
    auto* k = Add<TGFixCircle>(Pt(0, 0), 1.0, true);
    TVector3 g;
    ASSERT_TRUE(k->GetPolareOf(2, 0, g));
    EXPECT_EQ(g.tag, 0);
    // The tangents from (2, 0) touch at (1/2, +-sqrt(3)/2).
    for (double s : {1.0, -1.0})
        EXPECT_NEAR(g.X * 0.5 + g.Y * s * std::sqrt(3.0) / 2 + g.Z, 0.0, 1e-12);
    double px = 0, py = 0;
    // Pole and polar undo each other, so feeding the polar back in returns (2, 0).
    ASSERT_TRUE(k->GetPolOf(g, px, py));
    EXPECT_NEAR(px, 2, 1e-12);
    EXPECT_NEAR(py, 0, 1e-12);
    TVector3 none(5, 5, 5, 0);
    // The centre has no polar, as that line would lie at infinity.
    EXPECT_FALSE(k->GetPolareOf(0, 0, none));
}

TEST_F(CircleTest, InsertionMergesEqualCirclesButNeverFreeOnes)
{
    TGPoint* M = Pt(0, 0);
    TGPoint* R = Pt(1, 0);
    auto* k = Add<TGCircle>(M, R, true);
    EXPECT_EQ(Add<TGCircle>(M, R, true), k);
    // Swapping the parents makes R the centre, which is a different circle even though the radius
    // is the same.
    EXPECT_NE(Add<TGCircle>(R, M, true), k);
    auto* f2 = Add<TGFixCircle>(M, 2.0, true);
    // Radii are compared with a tolerance: a difference of 1e-9 still merges, while 3 against 2
    // does not.
    EXPECT_EQ(Add<TGFixCircle>(M, 2.0 + 1e-9, true), f2);
    EXPECT_NE(Add<TGFixCircle>(M, 3.0, true), f2);
    auto* b = Add<TGBaseCircle>(200, 150, 240, 150, true);
    // Equal start values do not make two free circles one, since each can later be changed on its
    // own.
    EXPECT_NE(Add<TGBaseCircle>(200, 150, 240, 150, true), b);
}

TEST_F(CircleTest, DataCanShowFollowsTheWindowBands)
{
    // The window is 10 x 7.5 cm about the origin; its radius is half the diagonal.
    const double lwr = list->LogWinRadius();
    struct Case {
        double cx, cy, r;
        bool shows;
    };
    // With a window radius of 6.25 the second circle has radius 14.375, above the limit of 13.75.
    // The far circles reach x = 3.125, inside the window radius, and x = 7.5, beyond it.
    const Case cases[] = {
        {0, 0, 1, true},
        {0, 0, 2.3 * lwr, false},           // centre inside, radius beyond 2.2 window radii
        {100, 0, 100 - 0.5 * lwr, true},    // far centre, rim near the window centre
        {100, 0, 100 - 1.2 * lwr, false},
    };
    for (const Case& c : cases) {
        auto* k = Add<TGBaseCircle>(0, 0, 0, 0, true);
        // Centre and radius are written straight into the fields, so the zeros passed to Add do
        // not matter. UpdateScreenCoords must follow, or the check would not see the new values.
        k->X1 = c.cx;
        k->Y1 = c.cy;
        k->Radius = c.r;
        k->UpdateScreenCoords();
        EXPECT_EQ(k->DataCanShow(), c.shows) << c.cx << " " << c.r;
    }
}

TEST_F(CircleTest, ValuesTextsAndDescriptions)
{
    // The negative y shows the sign handling in the equation: a centre at -2 is written as y + 2.
    TGPoint* M = Pt(1, -2);
    M->PatchName(QStringLiteral("M"));
    TGPoint* R = Pt(4, -2);
    R->PatchName(QStringLiteral("R"));
    auto* k = Add<TGCircle>(M, R, true);
    k->PatchName(QStringLiteral("k"));
    EXPECT_EQ(k->GetDataStr(), QStringLiteral("{ (x - 1)² + (y + 2)² = 3² }"));
    EXPECT_EQ(k->GetInfo(), QStringLiteral("k  ist ein Kreis um M durch R"));
    EXPECT_DOUBLE_EQ(k->GetValue(gvArea), 9 * Pi);
    EXPECT_DOUBLE_EQ(k->GetValue(gvLength), 6 * Pi);
    EXPECT_DOUBLE_EQ(k->GetValue(gvValue), 0);
    // A reversed circle gives a negative area here with signed areas switched on, so both the
    // setting and the orientation are set before asking.
    Settings().AllAreasSigned = true;
    k->SetIsReversed(true);
    EXPECT_DOUBLE_EQ(k->GetValue(gvArea), -9 * Pi);

    // The description shortens 2.12345 to three decimals.
    auto* f = Add<TGFixCircle>(M, 2.12345, true);
    f->PatchName(QStringLiteral("f"));
    EXPECT_EQ(f->GetInfo(), QStringLiteral("f  ist ein Kreis um M mit dem festen Radius 2.123 cm"));
    EXPECT_EQ(f->GetDefaultName().left(1), QStringLiteral("k"));
}

TEST_F(CircleTest, RadiusTextThatCannotBeReadIsAReadError)
{
    const QString ok = QStringLiteral("2.5");
    EXPECT_DOUBLE_EQ(TGCircle::ReadRadiusText(&ok), 2.5);
    // A null pointer stands for a radius that was not given and reads as 0, whereas text that is
    // present but unreadable throws.
    EXPECT_DOUBLE_EQ(TGCircle::ReadRadiusText(nullptr), 0.0);
    // Among these are a decimal comma, a negative number, a value too large for a double and an
    // exponent without digits. Both overloads must refuse each of them.
    for (const char* bad : {"", "abc", "2,5", "-1", "inf", "1e999", "1e"}) {
        const QString t = QString::fromLatin1(bad);
        EXPECT_THROW((void)TGCircle::ReadRadiusText(&t), EConvertError) << bad;
        EXPECT_THROW((void)TGCircle::ReadRadiusText(std::string_view(bad)), EConvertError) << bad;
    }
    // The bytes of a file element read as its text does, plain or not.
    for (const char* text : {"2.5", "1E-3", " 0.75 ", "0.5<br>", "\n1.25"}) {
        const QString t = QString::fromLatin1(text);
        // The overloads are compared with each other, so neither can change its handling of
        // blanks, line breaks or trailing markup alone.
        EXPECT_DOUBLE_EQ(TGCircle::ReadRadiusText(std::string_view(text)), TGCircle::ReadRadiusText(&t)) << text;
    }
    // 0.1 has no exact binary form, so the written text needs enough digits to give the same
    // double again, unlike the shortened description.
    auto* f = Add<TGFixCircle>(Pt(0, 0), 0.1, true);
    const QString written = f->RadiusText();
    EXPECT_DOUBLE_EQ(TGCircle::ReadRadiusText(&written), 0.1);
}

TEST_F(CircleTest, HitTestWithEqualScalesUsesThePixelRadius)
{
    auto* k = Add<TGFixCircle>(Pt(0, 0), 1.0, true);   // 40 pixels about (200, 150)
    struct Case {
        int x, y;
        bool hit;
    };
    // The tolerance lies between 4 and 5 pixels: 244 is 4 outside the rim and hits, 245 is 5
    // outside and misses. (200, 112) is 2 inside the rim and hits, while the centre misses because
    // only the rim counts.
    for (const Case c : {Case{240, 150, true}, Case{244, 150, true}, Case{245, 150, false}, Case{200, 150, false},
                         Case{200, 112, true}}) {
        list->WriteLastMousePos(TPoint{c.x, c.y});
        EXPECT_EQ(k->IsNearMouse(), c.hit) << c.x << "," << c.y;
    }
}

// A locus stand-in: a curve whose samples are given by the test.
class SampleCurve : public TGCurve {
    PLANORA_CLASS(SampleCurve, TGCurve)
public:
    // Takes only the drawing, matching Add<SampleCurve>() without arguments. The qualified call is
    // needed because this Init hides the inherited one.
    void Init(TGeoObjListe* l) { TGParentObj::Init(l, true); }
    // Left empty so that an update of the drawing does not replace the samples the test has put
    // into points.
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
};

TEST_F(CircleTest, LocusCircleFitsTheSamplesAndHoldsItsLocusByNumber)
{
    // The 30 samples step by 0.2 radians up to 5.8, just short of a full turn, on a circle of
    // radius 2 about (1, -1).
    auto* L = Add<SampleCurve>();
    for (int i = 0; i < 30; ++i)
        L->points.Add(1 + 2 * std::cos(i * 0.2), -1 + 2 * std::sin(i * 0.2), i, 0);
    auto* c = Add<TGOLCircle>(L, true);
    ASSERT_TRUE(c->DataValid());
    EXPECT_NEAR(c->X1, 1, 1e-9);
    EXPECT_NEAR(c->Y1, -1, 1e-9);
    EXPECT_NEAR(c->Radius, 2, 1e-9);
    EXPECT_FALSE(L->ShowsAlways());   // a recognised circle hides its locus
    EXPECT_EQ(c->Locus(), L);

    // Deleted for undo, the circle leaves the locus's children; freeing the locus meanwhile
    // leaves nothing dangling and the restored circle is simply not valid.
    list->InvalidateObject(c);
    EXPECT_FALSE(L->Children.Contains(c));
    // From here on L must not be used, as the object is gone. The circle itself is still there,
    // because InvalidateObject keeps it for a later RevalidateObject.
    list->FreeObject(L);
    EXPECT_EQ(c->Locus(), nullptr);
    list->RevalidateObject(c);
    c->UpdateParams();
    EXPECT_FALSE(c->DataValid());
    // The description has to work without a locus too, so it is asked for while Locus() is null.
    EXPECT_TRUE(c->GetInfo().endsWith(QStringLiteral("liegen sollten.")));
}

TEST_F(CircleTest, LocusCircleComesBackWithItsLocusOnUndo)
{
    auto* L = Add<SampleCurve>();
    for (int i = 0; i < 30; ++i)
        L->points.Add(2 * std::cos(i * 0.2), 2 * std::sin(i * 0.2), i, 0);
    auto* c = Add<TGOLCircle>(L, true);
    list->InvalidateObject(c);
    list->RevalidateObject(c);
    // The link has to return in both directions: the locus lists the circle as a child and the
    // circle lists the locus as a parent.
    EXPECT_TRUE(L->Children.Contains(c));
    EXPECT_TRUE(c->Parent.Contains(L));
    c->UpdateParams();
    EXPECT_TRUE(c->DataValid());
    // A straight sample line is no circle: the fit fails and the locus shows again.
    L->points.Clear();
    // The new samples run from (0, 0.5) to (2.9, 0.5), all at one height.
    for (int i = 0; i < 30; ++i)
        L->points.Add(i * 0.1, 0.5, i, 0);
    c->UpdateParams();
    EXPECT_FALSE(c->DataValid());
    // The circle hides its locus only while the fit holds; otherwise neither of them would be
    // seen.
    EXPECT_TRUE(L->ShowsAlways());
}

} // namespace
} // namespace planora::circtest

namespace planora::circtest {
namespace {

TEST(CircleRegistration, EveryClassIsCreatedByName)
{
    // Must come before Create, which finds a class by its registered name.
    RegisterCircleClasses();
    for (const char* name : {"TGCircle", "TGBaseCircle", "TGFixCircle", "TGOLCircle", "TGLxLPt", "TGIntersectPt",
                             "TGPol", "TGVertexPt", "TGDoublePt", "TGSecondPt", "TGMSenkr", "TGChordal", "TGWHalb",
                             "TGLot", "TGSenkr", "TGParall", "TGTangent", "TGNormal", "TGPolare"}) {
        auto obj = GeoClassRegistry().Create(QString::fromLatin1(name));
        ASSERT_NE(obj, nullptr) << name;
        // The object has to report the very name it was created by, which catches a class
        // registered under the name of another.
        EXPECT_EQ(obj->ClassName(), QString::fromLatin1(name));
    }
}

} // namespace
} // namespace planora::circtest
