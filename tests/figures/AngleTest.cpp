// Angle marks between three points: the sweep and its corner cases, unoriented flipping, right
// angles, dragging the radius, collapse on the screen, hit test and distance, the label, hiding,
// merging, state and the hidden angles that terms make.
#include "primitives/PrimTestUtil.h"

#include "figures/GAngle.h"
#include "model/GName.h"
#include "model/GeoTermDrawing.h"

#include <cmath>
#include <numbers>

namespace primtest {
namespace {

constexpr double Pi = std::numbers::pi;
double Deg(double d) { return d * Pi / 180.0; }

class AngleTest : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterAngleAreaClasses();
    }
    // An angle at the vertex (vx, vy) whose legs point in the directions d1 and d2 (degrees).
    TGAngle* AngleAt(double vx, double vy, double d1, double d2, double len1 = 2.0, double len2 = 2.0)
    {
        A = Pt(vx + len1 * std::cos(Deg(d1)), vy + len1 * std::sin(Deg(d1)));
        V = Pt(vx, vy);
        C = Pt(vx + len2 * std::cos(Deg(d2)), vy + len2 * std::sin(Deg(d2)));
        return Add<TGAngle>(A, V, C, true);
    }
    void MouseAtWorld(double x, double y)
    {
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        list->WriteLastMousePos(TPoint{wx, wy});
    }
    void MoveTo(TGPoint* P, double x, double y)
    {
        P->X = x;
        P->Y = y;
        list->UpdateAllDescendentsOf(P);
    }
    TGPoint* A = nullptr;
    TGPoint* V = nullptr;
    TGPoint* C = nullptr;
};

TEST_F(AngleTest, SweepRunsCounterClockwiseFromTheFirstLeg)
{
    struct Case {
        double d1, d2;
        bool oriented;
        double sweep, angle2;
        bool reversed;
    };
    const Case cases[] = {
        {350, 10, true, 20, 370, false},   // across the zero direction
        {10, 10, true, 0, 10, false},      // the same direction: zero, never a full turn
        {30, 120, true, 90, 120, false},
        {0, 270, true, 270, 270, false},   // oriented: the reflex angle stays
        {0, 270, false, 90, 360, true},    // unoriented: shown on the other side
        {120, 30, false, 90, 120, true},
        {30, 120, false, 90, 120, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d1 << " -> " << c.d2 << (c.oriented ? " oriented" : " unoriented"));
        Settings().OrientedAngles = c.oriented;
        TGAngle* W = AngleAt(0, 0, c.d1, c.d2, 2.0, 1.5);
        ASSERT_TRUE(W->DataValid());
        EXPECT_NEAR(W->Sweep(), Deg(c.sweep), 1e-9);
        EXPECT_NEAR(W->GetValue(gvValue), Deg(c.sweep), 1e-9);
        EXPECT_NEAR(W->Angle2, Deg(c.angle2), 1e-9);
        EXPECT_EQ(W->Reversed, c.reversed);
        EXPECT_GE(W->Angle2, W->Angle1);
    }
}

TEST_F(AngleTest, FlippedMarkSwapsBackWhenTheAngleShrinksAgain)
{
    Settings().OrientedAngles = false;
    TGAngle* W = AngleAt(0, 0, 0, 270);
    ASSERT_TRUE(W->Reversed);
    // The mark's first leg is now the third parent.
    EXPECT_DOUBLE_EQ(W->LegPoint1().x, C->X);
    EXPECT_DOUBLE_EQ(W->LegPoint1().y, C->Y);
    MoveTo(C, 0.0, 2.0);   // the parents' angle is now 90 degrees, but the mark measures 270
    EXPECT_FALSE(W->Reversed);
    EXPECT_NEAR(W->Sweep(), Deg(90), 1e-9);
}

TEST_F(AngleTest, RightAnglesWithinTheTolerance)
{
    const double half = Settings().AngleEps / 2.0 * 180.0 / Pi;
    for (double d2 : {90.0 - half, 90.0, 90.0 + half}) {
        TGAngle* W = AngleAt(0, 0, 0, d2);
        EXPECT_TRUE(W->IsRightAngle()) << d2;
        EXPECT_TRUE(W->IsDrawnAsSquare());
        Settings().RightAngleDot = true;
        EXPECT_FALSE(W->IsDrawnAsSquare());
        Settings().RightAngleDot = false;
    }
    EXPECT_FALSE(AngleAt(0, 0, 0, 90.0 + 3 * half)->IsRightAngle());
}

TEST_F(AngleTest, NothingIsDrawnForAZeroSweep)
{
    TGAngle* W = AngleAt(0, 0, 10, 10, 2.0, 1.0);
    screen.fill(Qt::white);
    W->DrawIt();
    EXPECT_EQ(screen.pixel(200, 150), qRgb(255, 255, 255));
    int painted = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            painted += screen.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(painted, 0);
}

TEST_F(AngleTest, DraggingTheMarkChangesOnlyItsRadius)
{
    TGAngle* W = AngleAt(0, 0, 0, 60);
    Drag(W, {{1.5, 0.5}});
    EXPECT_NEAR(W->Radius, std::hypot(1.5, 0.5), 0.03);   // the mouse snaps to whole pixels
    EXPECT_NEAR(W->Sweep(), Deg(60), 1e-9);
    EndDrag();

    // A square follows the larger distance of the mouse from the two legs.
    TGAngle* Q = AngleAt(1, 0, 0, 90);
    ASSERT_TRUE(Q->IsDrawnAsSquare());
    Drag(Q, {{1.3, 1.2}});
    EXPECT_NEAR(Q->Radius, 1.2, 0.03);
    Drag(Q, {{2.1, 0.4}});
    EXPECT_NEAR(Q->Radius, 1.1, 0.03);
    EndDrag();
    EXPECT_DOUBLE_EQ(A->X, 1.0 + 2.0);   // the points did not move
}

TEST_F(AngleTest, LegCollapsingOnTheScreenHidesTheMarkUntilItMovesAway)
{
    TGAngle* W = AngleAt(0, 0, 0, 90);
    ASSERT_TRUE(W->DataValid());
    MoveTo(A, 0.03, 0.0);   // 1.5 pixels from the vertex, far beyond the world tolerance
    EXPECT_FALSE(W->DataValid());
    EXPECT_FALSE(W->IsVisible());
    MoveTo(A, 0.1, 0.0);    // 5 pixels
    EXPECT_TRUE(W->DataValid());
    MoveTo(A, 0.0, 0.0);    // on the vertex
    EXPECT_FALSE(W->DataValid());
}

TEST_F(AngleTest, HitTestAndDistanceFollowTheArc)
{
    TGAngle* W = AngleAt(0, 0, 0, 60);
    const double r = W->Radius;
    MouseAtWorld(r * std::cos(Deg(30)), r * std::sin(Deg(30)));
    EXPECT_TRUE(W->IsNearMouse());
    MouseAtWorld(0.0, 0.0);
    EXPECT_FALSE(W->IsNearMouse());
    MouseAtWorld(r * std::cos(Deg(200)), r * std::sin(Deg(200)));   // on the circle, outside the sweep
    EXPECT_FALSE(W->IsNearMouse());

    EXPECT_NEAR(W->Dist(1.2 * std::cos(Deg(30)), 1.2 * std::sin(Deg(30))), 1.2 - r, 1e-12);
    EXPECT_EQ(W->Dist(r * std::cos(Deg(90)), r * std::sin(Deg(90))), 1e300);   // outside the sweep
    EXPECT_EQ(W->Dist(3.0, 0.5), 1e300);                                         // too far

    // A square: distance from its two outer sides.
    TGAngle* Q = AngleAt(0, 0, 0, 90);
    EXPECT_NEAR(Q->Dist(0.4, 0.9), 0.1, 1e-12);
    EXPECT_NEAR(Q->Dist(0.9, 0.4), 0.1, 1e-12);
    // Across the zero direction the sweep wraps.
    TGAngle* Z = AngleAt(0, 0, 340, 20);
    EXPECT_NEAR(Z->Dist(r * std::cos(Deg(350)), r * std::sin(Deg(350))), 0.0, 1e-12);
    EXPECT_NEAR(Z->Dist(r * std::cos(Deg(10)), r * std::sin(Deg(10))), 0.0, 1e-12);
}

TEST_F(AngleTest, LabelKeepsItsPlaceRelativeToTheBisector)
{
    RegisterNameLabels();
    TGAngle* W = AngleAt(0, 0, 0, 60);
    W->SetNewName(QStringLiteral("α1"));
    TGeoObj* label = nullptr;
    ASSERT_TRUE(W->HasNameObj(label) && label);
    label->X = 2.0 * W->Radius * std::cos(Deg(40));
    label->Y = 2.0 * W->Radius * std::sin(Deg(40));
    W->SetNewNameParamsIn(label);
    MoveTo(C, 2.0 * std::cos(Deg(120)), 2.0 * std::sin(Deg(120)));   // bisector turns from 30 to 60 degrees
    W->UpdateNameCoordsIn(label);
    EXPECT_NEAR(VectorAngle(label->X, label->Y), Deg(70), 1e-9);
    EXPECT_NEAR(std::hypot(label->X, label->Y), 2.0 * W->Radius, 1e-9);
}

TEST_F(AngleTest, HidingHidesTheFirstChildAndShowingLeavesItHidden)
{
    RegisterNameLabels();
    TGAngle* W = AngleAt(0, 0, 0, 60);
    W->SetNewName(QStringLiteral("α1"));
    W->WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(W->HasNameObj(label) && label);
    ASSERT_TRUE(label->ShowsAlways());
    W->WriteShowsAlways(false);
    EXPECT_FALSE(label->ShowsAlways());
    W->WriteShowsAlways(true);
    EXPECT_TRUE(W->ShowsAlways());
    EXPECT_FALSE(label->ShowsAlways());
}

TEST_F(AngleTest, SameParentsInTheSameOrderMerge)
{
    TGAngle* W = AngleAt(0, 0, 0, 60);
    int err = 0;
    EXPECT_EQ(list->InsertObject(NewGeoObj<TGAngle>(list.get(), A, V, C, true), err), W);
    EXPECT_EQ(err, ioExists);
    TGeoObj* other = list->InsertObject(NewGeoObj<TGAngle>(list.get(), C, V, A, true), err);
    EXPECT_NE(other, W);
    EXPECT_EQ(err, ioInserted);
    EXPECT_NEAR(other->GetValue(gvValue), Deg(300), 1e-9);
}

TEST_F(AngleTest, StateRestoresRadiusOrientationAndPoints)
{
    Settings().OrientedAngles = false;
    TGAngle* W = AngleAt(0, 0, 0, 100);
    W->SaveState();
    W->Radius = 2.5;
    MoveTo(C, 2.0, -0.5);   // flips the mark
    ASSERT_TRUE(W->Reversed);
    W->RestoreState();
    EXPECT_FALSE(W->Reversed);
    EXPECT_DOUBLE_EQ(W->Radius, TGAngle::DefaultRadius);
    EXPECT_NEAR(W->Sweep(), Deg(100), 1e-9);
    EXPECT_EQ(W->Old_Data.Count(), 0);
}

TEST_F(AngleTest, DescriptionNamesTheAngleAndItsPoints)
{
    TGAngle* W = AngleAt(0, 0, 0, 60);
    A->PatchName(QStringLiteral("A"));
    V->PatchName(QStringLiteral("B"));
    C->PatchName(QStringLiteral("C"));
    EXPECT_TRUE(W->Name().startsWith(QStringLiteral("α")));
    EXPECT_EQ(W->GetInfo().toStdString(), (W->GetFormattedName() + QStringLiteral("  ist der Winkel  ( A ; B ; C )")).toStdString());
}

TEST_F(AngleTest, OldSymbolLetterNamesBecomeGreek)
{
    TGAngle* W = AngleAt(0, 0, 0, 60);
    W->SetNewName(QStringLiteral("b2"));
    list->IsDirty = false;
    W->UpdateOldNameData();
    EXPECT_EQ(W->Name(), QStringLiteral("β2"));
    EXPECT_TRUE(list->IsDirty);
}

TEST_F(AngleTest, TermsGetAHiddenAngleAndReuseIt)
{
    A = Pt(2, 0);
    V = Pt(0, 0);
    C = Pt(1, std::sqrt(3.0));
    const int n = list->Terms().InsertAngle(A->GeoNum(), V->GeoNum(), C->GeoNum());
    ASSERT_GT(n, 0);
    TGeoObj* W = list->GetObj(n);
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(W->IsA<TGAngle>());
    EXPECT_FALSE(W->IsVisible());
    EXPECT_NEAR(list->Terms().GetValue(W, TermValueSel::Value), Deg(60), 1e-9);
    // A second term of the same points reuses it.
    EXPECT_EQ(list->Terms().InsertAngle(A->GeoNum(), V->GeoNum(), C->GeoNum()), n);
}

} // namespace
} // namespace primtest
