/*
 * Checks the plane geometry routines for lines, circles, polygons and rectangles, on hand-computed
 * cases first and random input last. Most groups run a table of cases through one routine and
 * compare the results with a small tolerance. Many outputs start at Unset, so a routine that
 * reports failure can be shown to have left them alone. A line in Hesse form is a TVector3 whose X
 * and Y are the unit normal and whose Z completes X * x + Y * y + Z = 0, with tag 0. The tolerance
 * DistEps comes from shared settings, which the fixture resets before each test.
 */
#include "math/LineCircle.h"

#include "platform/Errors.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace planora;

namespace {

constexpr double Unset = -777.0; // outputs that must stay unwritten keep this value
const double Sqrt2 = std::sqrt(2.0);

// DistEps is shared state and one test changes it, so the reset in SetUp keeps the tests
// independent of their order and of a test that stopped halfway.
class LineCircleTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); } // DistEps = 1e-8
};

// The area is signed: positive for counter-clockwise corners, negative for clockwise ones. The
// half-plane test relies on that sign, and on 0 for an empty list.
double Area(const TFloatPointList& poly)
{
    double cx = 0.0, cy = 0.0, area = 0.0;
    PolygonCentroid(static_cast<int>(poly.size()), poly, cx, cy, area);
    return area;
}

} // namespace

// --- Hesse lines ---

TEST_F(LineCircleTest, HesseLinesFromPointAndDirectionOrNormal)
{
    TVector3 g(Unset, Unset, Unset, 5);
    // The direction (3, 4) has length 5, which gives the normal (-4, 3) / 5. Z is minus the normal
    // times the point: -(-0.8 * 1 + 0.6 * 2) = -0.4. The tag 5 set above must become 0.
    ASSERT_TRUE(HesseLineByPointDir(1, 2, 3, 4, g));
    EXPECT_DOUBLE_EQ(g.X, -0.8); // normal left of the direction
    EXPECT_DOUBLE_EQ(g.Y, 0.6);
    EXPECT_NEAR(g.Z, -0.4, 1e-15);
    EXPECT_EQ(g.tag, 0);
    ASSERT_TRUE(HesseLineByPointNormal(1, 2, 0, -2, g));
    EXPECT_EQ(g, TVector3(0, -1, 2, 0));

    TVector3 untouched(Unset, Unset, Unset, 5);
    // A direction of length 1e-13 counts as no direction, although it is not exactly zero.
    EXPECT_FALSE(HesseLineByPointDir(1, 2, 0, 1e-13, untouched));
    EXPECT_FALSE(HesseLineByPointNormal(1, 2, 0, 0, untouched));
    EXPECT_EQ(untouched, TVector3(Unset, Unset, Unset, 5));

    TFloatPoint d{Unset, Unset};
    // The direction is (Y, -X), the normal turned clockwise. This undoes HesseLineByPointDir,
    // whose normal lies to the left of the direction.
    ASSERT_TRUE(HesseLineDir(TVector3(0.6, 0.8, 1, 0), d));
    EXPECT_EQ(d, (TFloatPoint{0.8, -0.6}));
    EXPECT_FALSE(HesseLineDir(TVector3(0, 0, 1, 0), d));
}

TEST_F(LineCircleTest, TwoPointsOfHesseLine)
{
    TFloatPoint p{Unset, Unset};
    TFloatPoint q{Unset, Unset};
    // An oblique, a vertical and a horizontal line, because one component of the normal is zero in
    // the last two. The two points may lie anywhere on the line as long as they are 1 apart.
    for (const TVector3& g : {TVector3(0.6, 0.8, -2, 0), TVector3(1, 0, -3, 0), TVector3(0, 1, 5, 0)}) {
        ASSERT_TRUE(TwoPointsOfHesseLine(g, p, q));
        EXPECT_NEAR(DistPt2HesseLine(g, p.x, p.y), 0.0, 1e-15);
        EXPECT_NEAR(DistPt2HesseLine(g, q.x, q.y), 0.0, 1e-15);
        EXPECT_NEAR(std::hypot(q.x - p.x, q.y - p.y), 1.0, 1e-15);
    }
    p = q = {Unset, Unset};
    EXPECT_FALSE(TwoPointsOfHesseLine(TVector3(1, 0, -3, 1), p, q)); // not a line's tag
    EXPECT_FALSE(TwoPointsOfHesseLine(TVector3(0, 0, -3, 0), p, q)); // no normal: no base point
    EXPECT_EQ(p, (TFloatPoint{Unset, Unset}));
}

TEST_F(LineCircleTest, FootParamAndPointOnHesseLine)
{
    // The normal times the offset 5 is the foot of the origin, (3, 4), and the origin's distance
    // is 5.
    const TVector3 g(0.6, 0.8, -5, 0); // 0.6 x + 0.8 y = 5
    double fx = Unset, fy = Unset;
    ASSERT_TRUE(FootOnHesseLine(g, 0, 0, fx, fy));
    EXPECT_NEAR(fx, 3.0, 1e-14);
    EXPECT_NEAR(fy, 4.0, 1e-14);
    EXPECT_DOUBLE_EQ(DistPt2HesseLine(g, 0, 0), 5.0);
    fx = fy = Unset;
    EXPECT_FALSE(FootOnHesseLine(TVector3(0, 0, 1, 0), 1, 1, fx, fy));
    EXPECT_EQ(fx, Unset);

    // Parameter and point are inverse on the line, whichever coordinate decides; the base point
    // itself of a horizontal or vertical line must give 0, not 0 / 0.
    struct Case {
        TVector3 g;
        double x0, y0, t;
    };
    const Case cases[] = {
        {TVector3(0.6, 0.8, -5, 0), 3, 4, 2.5},
        {TVector3(0.6, 0.8, -5, 0), 3, 4, -0.1},
        {TVector3(0, 1, -2, 0), 7, 2, 3},
        {TVector3(1, 0, -2, 0), 2, 7, -3},
        {TVector3(0, 1, -2, 0), 7, 2, 0},
        {TVector3(1, 0, -2, 0), 2, 7, 0},
    };
    for (const Case& c : cases) {
        double x = 0, y = 0, t = Unset;
        // With the direction (0.8, -0.6), t = 2.5 from (3, 4) leads to (5, 2.5), which is on the
        // line again: 0.6 * 5 + 0.8 * 2.5 = 5. ParamOnHesseLine then has to return 2.5.
        PointOnHesseLine(c.g, c.t, c.x0, c.y0, x, y);
        ASSERT_TRUE(ParamOnHesseLine(c.g, c.x0, c.y0, x, y, t));
        EXPECT_NEAR(t, c.t, 1e-14) << c.g.X << " " << c.g.Y << " t " << c.t;
    }
    double t = Unset;
    ASSERT_TRUE(ParamOnHesseLine(TVector3(0, 1, -2, 0), 0, 2, 5, 2, t)); // x decides, Y = 1
    EXPECT_DOUBLE_EQ(t, 5.0);
    // A point off a vertical line moves in x, where the direction has no component.
    ASSERT_TRUE(ParamOnHesseLine(TVector3(1, 0, -2, 0), 2, 0, 9, 1, t));
    // Such a point has no exact parameter on the line, so the test asks for nothing beyond a
    // finite number.
    EXPECT_TRUE(std::isfinite(t));
    t = Unset;
    EXPECT_FALSE(ParamOnHesseLine(TVector3(0, 0, 1, 0), 0, 0, 1, 1, t));
    EXPECT_EQ(t, Unset);
}

TEST_F(LineCircleTest, IntersectHesseLinesAndProjectAlongLines)
{
    double x = Unset, y = Unset;
    bool ok = false;
    IntersectHesseLines(TVector3(1, 0, -3, 0), TVector3(0, 1, -4, 0), x, y, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
    x = y = Unset;
    // Opposite normals still mean parallel lines: the determinant 0.6 * -0.8 - 0.8 * -0.6 is 0.
    // The outputs must then stay as they were.
    IntersectHesseLines(TVector3(0.6, 0.8, 1, 0), TVector3(-0.6, -0.8, 2, 0), x, y, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(x, Unset);

    // Axes along y = 0 and x = 0: the point splits into its coordinates.
    double ax = Unset, ay = Unset, bx = Unset, by = Unset;
    ASSERT_TRUE(ProjectAlongLines(TVector3(0, 1, 0, 0), TVector3(1, 0, 0, 0), 3, 4, ax, ay, bx, by));
    EXPECT_EQ(ax, 3.0);
    EXPECT_EQ(ay, 0.0);
    EXPECT_EQ(bx, 0.0);
    EXPECT_EQ(by, 4.0);
    ax = Unset;
    // With parallel axes the point cannot be split into two parts, which is an ordinary failure
    // reported by the result. A normal that is not of unit length, as below, breaks the
    // precondition and throws instead.
    EXPECT_FALSE(ProjectAlongLines(TVector3(0, 1, 0, 0), TVector3(0, -1, 2, 0), 3, 4, ax, ay, bx, by));
    EXPECT_EQ(ax, Unset);
    // Catching by hand gives access to the text and module of the exception, which EXPECT_THROW
    // would not compare. FAIL is reached when nothing was thrown.
    try {
        (void)ProjectAlongLines(TVector3(0, 2, 0, 0), TVector3(1, 0, 0, 0), 3, 4, ax, ay, bx, by);
        FAIL() << "a line without unit normal must fail the consistency check";
    } catch (const EConsistencyError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Hesse-Form expected!"));
        EXPECT_EQ(e.module(), QStringLiteral("mathlib"));
    }
}

TEST_F(LineCircleTest, ClipHesseLineToRect)
{
    struct Case {
        const char* name;
        TVector3 g;
        bool ok;
        double x1, y1, x2, y2;
    };
    const double s = 1 / Sqrt2;
    // The rectangle is 10 wide and 5 high, so the diagonal y = x leaves through the top value y =
    // 5 at (5, 5). The line x + y = 0 touches the corner (0, 0) alone and counts as a hit with two
    // equal points. The line x + y = 20 misses, as the largest sum in the rectangle is 15.
    const Case cases[] = {
        {"steep", TVector3(1, 0, -2, 0), true, 2, 0, 2, 5},
        {"steep outside", TVector3(1, 0, -12, 0), false, 0, 0, 0, 0},
        {"flat", TVector3(0, 1, -3, 0), true, 0, 3, 10, 3},
        {"flat outside", TVector3(0, -1, -3, 0), false, 0, 0, 0, 0},
        {"diagonal from a corner across", TVector3(s, -s, 0, 0), true, 0, 0, 5, 5},
        {"through a corner only", TVector3(s, s, 0, 0), true, 0, 0, 0, 0},
        {"misses", TVector3(s, s, -20 * s, 0), false, 0, 0, 0, 0},
        {"no normal", TVector3(0, 0, 1, 0), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x1 = Unset, y1 = Unset, x2 = Unset, y2 = Unset;
        // Starting from the opposite of the expected value shows that the routine sets the flag
        // itself.
        bool ok = !c.ok;
        // The limits are passed as x from, x to, y from, y to. HalfPlaneInRect takes them in
        // another order, the lower corner and then the upper one.
        ClipHesseLineToRect(c.g, 0, 10, 0, 5, x1, y1, x2, y2, ok);
        ASSERT_EQ(ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(x1, Unset);
            continue;
        }
        EXPECT_NEAR(x1, c.x1, 1e-12);
        EXPECT_NEAR(y1, c.y1, 1e-12);
        EXPECT_NEAR(x2, c.x2, 1e-12);
        EXPECT_NEAR(y2, c.y2, 1e-12);
    }
}

// --- lines through two points ---

TEST_F(LineCircleTest, ParamFootAndMirror)
{
    double t = Unset;
    // The parameter is 0 at the first point and 1 at the second. The coordinate with the larger
    // extent decides, here x: 2 / 4 = 0.5.
    ASSERT_TRUE(ParamOnSegment(0, 0, 4, 2, 2, 1, t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    // The point (3, 6) is off the line, so the choice of coordinate shows: y gives 6 / 2 = 3,
    // where x would give 1.5.
    ASSERT_TRUE(ParamOnSegment(0, 0, 2, 2, 3, 6, t)); // equal extents use y
    EXPECT_DOUBLE_EQ(t, 3.0);
    t = Unset;
    EXPECT_FALSE(ParamOnSegment(1, 1, 1, 1 + 1e-13, 1, 1, t));
    EXPECT_EQ(t, Unset);

    double fx = Unset, fy = Unset;
    ASSERT_TRUE(FootOfPerpendicular(0, 0, 4, 0, 1, 3, fx, fy));
    EXPECT_EQ(fx, 1.0);
    EXPECT_EQ(fy, 0.0);
    fx = Unset;
    // The length 5e-5 squares to 2.5e-9, below the default 1e-8.
    EXPECT_FALSE(FootOfPerpendicular(0, 0, 5e-5, 0, 1, 3, fx, fy)); // squared length < DistEps
    EXPECT_EQ(fx, Unset);
    // With the larger tolerance a length of 5e-3 is refused too, since 2.5e-5 is below 1e-4. At
    // the default it would be long enough.
    Settings().DistEps = 1e-4;
    EXPECT_FALSE(FootOfPerpendicular(0, 0, 5e-3, 0, 1, 3, fx, fy)); // follows the setting
    // Puts the default tolerance back for the mirror checks that follow in the same test.
    ResetSettings();

    double rx = Unset, ry = Unset;
    ASSERT_TRUE(MirrorAtPerpBisector(0, 0, 4, 0, 1, 3, rx, ry)); // bisector x = 2
    EXPECT_DOUBLE_EQ(rx, 3.0);
    EXPECT_DOUBLE_EQ(ry, 3.0);
    rx = Unset;
    EXPECT_FALSE(MirrorAtPerpBisector(1, 1, 1, 1, 1, 3, rx, ry));
    EXPECT_EQ(rx, Unset);
}

TEST_F(LineCircleTest, Distances)
{
    // The distance carries no sign: a point 3 below the line gives 3.
    EXPECT_DOUBLE_EQ(DistPt2Line(0, 0, 4, 0, 1, -3), 3.0);
    // Two equal points define no line, and the routine answers with the fixed value 10000. Callers
    // get no other sign of this case.
    EXPECT_EQ(DistPt2Line(1, 1, 1, 1, 5, 5), 10000.0);
    struct Case {
        double px, py, d;
    };
    // Segment (0, 0)-(2, 0): beyond either end the end point is nearest.
    const Case cases[] = {{3, 1, Sqrt2}, {-1, -1, Sqrt2}, {1, -0.5, 0.5}, {2, 0, 0}, {0, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(DistPt2Segment(0, 0, 2, 0, c.px, c.py), c.d) << c.px << "," << c.py;
    }
    EXPECT_DOUBLE_EQ(DistPt2Segment(1, 1, 1, 1, 4, 5), 5.0); // a point segment
}

TEST_F(LineCircleTest, ParallelAndIntersectingLines)
{
    EXPECT_TRUE(AreParallel(0, 0, 1, 1, 0, 1, 1, 2));
    // Extents of 1e6 and 1e-3 still compare as parallel, so the test for parallelism must not
    // depend on the lengths of the two lines.
    EXPECT_TRUE(AreParallel(0, 0, 1e6, 1e6, 5, 0, 5 + 1e-3, 1e-3));
    EXPECT_FALSE(AreParallel(0, 0, 1, 1, 0, 1, 1, 2.001));
    EXPECT_TRUE(AreParallel(0, 0, 0, 0, 1, 1, 2, 3)); // a point "line" is parallel to all

    double x = Unset, y = Unset;
    bool ok = true;
    IntersectLines(0, 0, 1, 1, 0, 1, 1, 2, x, y, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(x, Unset);
    IntersectLines(0, 0, 2, 0, 1, -1, 1, 1, x, y, ok);
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(x, 1.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    // The lines y = 2x and x + y = 5 meet at x = 5 / 3. That lies past the given points of both,
    // so the routine must treat them as endless lines.
    IntersectLines(0, 0, 1, 2, 5, 0, 4, 1, x, y, ok); // beyond both segments
    ASSERT_TRUE(ok);
    EXPECT_NEAR(x, 5.0 / 3.0, 1e-14);
    EXPECT_NEAR(y, 10.0 / 3.0, 1e-14);
}

// --- triangles and circles ---

TEST_F(LineCircleTest, BisectorCircumcentreAndLongestSide)
{
    double mx = 0, my = 0, dx = 0, dy = 0;
    // The bisector starts at the midpoint (1, 2). Its direction is the side (2, 4) turned
    // clockwise to (4, -2), and it is not scaled to unit length.
    ASSERT_TRUE(PerpBisector(0, 0, 2, 4, mx, my, dx, dy));
    EXPECT_EQ((TFloatPoint{mx, my}), (TFloatPoint{1, 2}));
    EXPECT_EQ((TFloatPoint{dx, dy}), (TFloatPoint{4, -2}));
    mx = Unset;
    EXPECT_FALSE(PerpBisector(1, 1, 1, 1, mx, my, dx, dy));
    EXPECT_EQ(mx, Unset);

    double cx = Unset, cy = Unset;
    // The right angle is at the origin, so the centre is the midpoint of the opposite side from
    // (4, 0) to (0, 2).
    ASSERT_TRUE(Circumcenter(0, 0, 4, 0, 0, 2, cx, cy));
    EXPECT_NEAR(cx, 2.0, 1e-14);
    EXPECT_NEAR(cy, 1.0, 1e-14);
    // No centre is worked out by hand for this triangle; equal distances to the three corners are
    // what defines it.
    ASSERT_TRUE(Circumcenter(3, 7, -1, 2, 5, -4, cx, cy));
    const double r = std::hypot(3 - cx, 7 - cy);
    EXPECT_NEAR(std::hypot(-1 - cx, 2 - cy), r, 1e-12);
    EXPECT_NEAR(std::hypot(5 - cx, -4 - cy), r, 1e-12);
    cx = Unset;
    EXPECT_FALSE(Circumcenter(0, 0, 1, 1, 2, 2, cx, cy)); // collinear
    EXPECT_FALSE(Circumcenter(0, 0, 0, 0, 2, 2, cx, cy)); // coincident
    EXPECT_EQ(cx, Unset);

    struct Case {
        double x1, y1, x2, y2, x3, y3, ux, uy;
    };
    // The unit vector points from the later to the earlier end of the longest side. In the first
    // row the side from P1 to P2 has length 4 against about 3.16 and 1.41, and the result (-1, 0)
    // runs from P2 to P1.
    const Case cases[] = {
        {0, 0, 4, 0, 1, 1, -1, 0},  // P1 P2 longest
        {0, 0, 1, 1, 4, 0, -1, 0},  // P1 P3 longest
        {0, 0, 1, 3, 1, -3, 0, 1},  // P2 P3 longest
        {0, 0, 0, 0, 0, 5, 0, -1},  // two points coincide
    };
    for (const Case& c : cases) {
        double ux = Unset, uy = Unset;
        ASSERT_TRUE(LongestSideDir(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, ux, uy));
        EXPECT_NEAR(ux, c.ux, 1e-15);
        EXPECT_NEAR(uy, c.uy, 1e-15);
    }
    double ux = Unset, uy = Unset;
    EXPECT_FALSE(LongestSideDir(2, 2, 2, 2, 2, 2, ux, uy));
    EXPECT_EQ(ux, Unset);

    double len = 0, nx = 0, ny = 0;
    // The normal is the vector turned counter-clockwise and divided by its length: (-4, 3) / 5. A
    // zero vector gives zeros and not a division by zero.
    UnitNormal(3, 4, len, nx, ny);
    EXPECT_EQ(len, 5.0);
    EXPECT_DOUBLE_EQ(nx, -0.8);
    EXPECT_DOUBLE_EQ(ny, 0.6);
    UnitNormal(0, 0, len, nx, ny);
    EXPECT_EQ(len, 0.0);
    EXPECT_EQ(nx, 0.0);
}

TEST_F(LineCircleTest, CircleFromMatrix)
{
    double cx = Unset, cy = Unset, r = Unset;
    // The nine values are the rows of a symmetric 3 x 3 matrix. The centre is the negated last
    // column, (2, 3), and the squared radius is 2 * 2 + 3 * 3 - 9 = 4.
    ASSERT_TRUE(CircleFromMatrix({1, 0, -2, 0, 1, -3, -2, -3, 9}, cx, cy, r));
    EXPECT_EQ(cx, 2.0);
    EXPECT_EQ(cy, 3.0);
    EXPECT_EQ(r, 2.0);
    cx = Unset;
    // Unequal first and second diagonal entries describe an ellipse, so this matrix is refused.
    EXPECT_FALSE(CircleFromMatrix({2, 0, -2, 0, 1, -3, -2, -3, 9}, cx, cy, r));
    EXPECT_FALSE(CircleFromMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1}, cx, cy, r)); // imaginary
    EXPECT_EQ(cx, Unset);
}

TEST_F(LineCircleTest, DistanceFromArcAboutOrigin)
{
    // The first two pairs are the start S and the end E of an arc about the origin, running
    // counter-clockwise. Inside its sector the distance is the difference from the radius;
    // outside, the nearer end point counts.
    EXPECT_DOUBLE_EQ(DistPt2OriArc(1, 0, 0, 1, 2, 2), 2 * Sqrt2 - 1); // in the sector
    EXPECT_DOUBLE_EQ(DistPt2OriArc(1, 0, 0, 1, 0, -2), std::sqrt(5.0)); // nearer S
    EXPECT_DOUBLE_EQ(DistPt2OriArc(1, 0, 0, 1, -2, 0.5), std::hypot(2, 0.5)); // nearer E
    // An arc across the zero direction: from 300 to 60 degrees.
    const double c = 0.5, s = std::sqrt(3.0) / 2;
    // The point (3, 0) lies between 300 and 60 degrees, so its distance is 3 - 1 = 2. A plain
    // comparison of angles from small to large would place it outside the sector.
    EXPECT_NEAR(DistPt2OriArc(c, -s, c, s, 3, 0), 2.0, 1e-15);
    EXPECT_NEAR(DistPt2OriArc(c, -s, c, s, -3, 0), std::hypot(-3 - c, s), 1e-15);
    // S has radius 1 and E has radius 2, so the two cannot be ends of one circular arc.
    try {
        (void)DistPt2OriArc(1, 0, 0, 2, 1, 1);
        FAIL() << "end points of different radii must fail the consistency check";
    } catch (const EConsistencyError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("DistPt2OriArc: Invalid arc end point!"));
    }
}

TEST_F(LineCircleTest, IntersectLineCircle)
{
    struct Case {
        const char* name;
        double mx, my, r, x1, y1, x2, y2;
        bool ok;
        double X1, Y1, X2, Y2;
    };
    // The line is endless, P1 and P2 merely give its course and the order of the results. In the
    // fourth case both given points are inside the circle of radius 5 about (2, 3), yet the hits
    // are (2, -2) and (2, 8).
    const Case cases[] = {
        {"tangent gives the touching point twice", 0, 0, 1, -5, 1, 5, 1, true, 0, 1, 0, 1},
        {"secant, order along P1 -> P2", 0, 0, 1, -5, 0, 5, 0, true, -1, 0, 1, 0},
        {"secant reversed", 0, 0, 1, 5, 0, -5, 0, true, 1, 0, -1, 0},
        {"points beyond the segment count", 2, 3, 5, 2, 3, 2, 4, true, 2, -2, 2, 8},
        {"misses", 0, 0, 1, -5, 2, 5, 2, false, 0, 0, 0, 0},
        {"P1 = P2", 0, 0, 1, 0.5, 0, 0.5, 0, false, 0, 0, 0, 0},
        // The direction is too short for a foot (squared length below DistEps) but not for
        // the quadratic: the tangent test is skipped and the intersections still come.
        {"short direction", 0, 0, 1, -2, 0, -2 + 1e-5, 0, true, -1, 0, 1, 0},
        // Same, far from a circle through the origin: an unset foot (0, 0) would lie on it and
        // fake a tangent.
        {"short direction, no foot, no tangent", 3, 4, 5, 10, 0, 10, 1e-5, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double X1 = Unset, Y1 = Unset, X2 = Unset, Y2 = Unset;
        bool ok1 = !c.ok, ok2 = !c.ok;
        IntersectLineCircle(c.mx, c.my, c.r, c.x1, c.y1, c.x2, c.y2, X1, Y1, X2, Y2, ok1, ok2);
        // The two flags agree in these cases: a tangent counts as two equal hits, a miss as none.
        ASSERT_EQ(ok1, c.ok);
        ASSERT_EQ(ok2, c.ok);
        if (!c.ok) {
            EXPECT_EQ(X1, Unset);
            EXPECT_EQ(X2, Unset);
            continue;
        }
        EXPECT_NEAR(X1, c.X1, 1e-9);
        EXPECT_NEAR(Y1, c.Y1, 1e-9);
        EXPECT_NEAR(X2, c.X2, 1e-9);
        EXPECT_NEAR(Y2, c.Y2, 1e-9);
    }
}

TEST_F(LineCircleTest, IntersectCircles)
{
    struct Case {
        const char* name;
        double m1x, m1y, r1, m2x, m2y, r2;
        bool ok;
    };
    // Two circles meet when the distance of the centres lies between the difference and the sum of
    // the radii. Touching from inside is the lower limit, 1 = 2 - 1, and touching from outside the
    // upper one, 2 = 1 + 1. Concentric circles have no line of centres to work from and are
    // refused.
    const Case cases[] = {
        {"two points", 0, 0, 1, 1, 0, 1, true},
        {"two points, centres on a steep line", 1, 1, 2, 1.5, 4, 2.5, true},
        {"touching from outside", 0, 0, 1, 2, 0, 1, true},
        {"touching from inside", 0, 0, 2, 1, 0, 1, true},
        {"apart", 0, 0, 1, 3, 0, 1, false},
        {"one inside the other", 0, 0, 3, 0.5, 0, 1, false},
        {"concentric", 1, 1, 1, 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double X1 = Unset, Y1 = Unset, X2 = Unset, Y2 = Unset;
        bool ok1 = !c.ok, ok2 = !c.ok;
        IntersectCircles(c.m1x, c.m1y, c.r1, c.m2x, c.m2y, c.r2, X1, Y1, X2, Y2, ok1, ok2);
        ASSERT_EQ(ok1, c.ok);
        ASSERT_EQ(ok2, c.ok);
        if (!c.ok) {
            EXPECT_EQ(X1, Unset);
            continue;
        }
        // The order of the two points is not prescribed, so each is tested by its distance to both
        // centres.
        for (auto [x, y] : {std::pair{X1, Y1}, std::pair{X2, Y2}}) {
            EXPECT_NEAR(std::hypot(x - c.m1x, y - c.m1y), c.r1, 1e-9);
            EXPECT_NEAR(std::hypot(x - c.m2x, y - c.m2y), c.r2, 1e-9);
        }
    }
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool ok1 = false, ok2 = false;
    // Unit circles with centres 1 apart meet above and below the midpoint 0.5, at the height
    // sqrt(1 - 0.25).
    IntersectCircles(0, 0, 1, 1, 0, 1, X1, Y1, X2, Y2, ok1, ok2);
    EXPECT_NEAR(X1, 0.5, 1e-15);
    // The absolute value leaves open which of the two points comes first; the next check demands
    // that they mirror each other.
    EXPECT_NEAR(std::abs(Y1), std::sqrt(3.0) / 2, 1e-15);
    EXPECT_NEAR(Y1, -Y2, 1e-15);
    IntersectCircles(0, 0, 1, 2, 0, 1, X1, Y1, X2, Y2, ok1, ok2);
    EXPECT_EQ((TFloatPoint{X1, Y1}), (TFloatPoint{X2, Y2})); // one touching point
}

// --- polygons and rectangles ---

TEST_F(LineCircleTest, PolygonCentroid)
{
    const TFloatPointList ccw = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const TFloatPointList cw = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    double cx = Unset, cy = Unset, area = Unset;
    PolygonCentroid(4, ccw, cx, cy, area);
    EXPECT_DOUBLE_EQ(cx, 0.5);
    EXPECT_DOUBLE_EQ(cy, 0.5);
    EXPECT_DOUBLE_EQ(area, 1.0);
    cx = cy = Unset;
    // Reversed corners flip the sign of the area but must not move the centroid.
    PolygonCentroid(4, cw, cx, cy, area);
    EXPECT_DOUBLE_EQ(cx, 0.5);
    EXPECT_DOUBLE_EQ(cy, 0.5);
    EXPECT_DOUBLE_EQ(area, -1.0);
    // An L shape: (0,0)-(2,0)-(2,1)-(1,1)-(1,2)-(0,2), area 3, centroid (5/6, 5/6).
    PolygonCentroid(6, {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, cx, cy, area);
    // The shape splits into a 2 x 1 block with centre (1, 0.5) and a unit square with centre (0.5,
    // 1.5). Weighted by area, x is (2 * 1 + 0.5) / 3 = 5 / 6, and y comes out the same.
    EXPECT_DOUBLE_EQ(area, 3.0);
    EXPECT_NEAR(cx, 5.0 / 6.0, 1e-15);
    EXPECT_NEAR(cy, 5.0 / 6.0, 1e-15);
    // No area: the centroid stays; n beyond the list is cut to the list.
    cx = cy = Unset;
    PolygonCentroid(3, {{0, 0}, {1, 1}, {2, 2}}, cx, cy, area);
    EXPECT_EQ(area, 0.0);
    EXPECT_EQ(cx, Unset);
    PolygonCentroid(10, ccw, cx, cy, area);
    EXPECT_DOUBLE_EQ(area, 1.0);
}

TEST_F(LineCircleTest, HalfPlaneInRect)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        TFloatPointList expected;
    };
    // The part kept lies to the left of the direction from P1 to P2, so swapping the points
    // selects the other half. When the line cuts the rectangle, the list starts with the two cut
    // points in that direction, followed by the kept corners counter-clockwise.
    const std::vector<Case> cases = {
        {"upper half", 0, 0, 1, 0, {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}}},
        {"lower half", 1, 0, 0, 0, {{1, 0}, {-1, 0}, {-1, -1}, {1, -1}}},
        {"all of it", 0, -2, 1, -2, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
        {"nothing", 1, -2, 0, -2, {}},
        {"one corner", 0.5, -1, -1, 0.5, {{0.5, -1}, {-1, 0.5}, {-1, -1}}},
        {"all but one corner", -1, 0.5, 0.5, -1, {{-1, 0.5}, {0.5, -1}, {1, -1}, {1, 1}, {-1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stale point must disappear, also when the result is empty.
        TFloatPointList poly = {{Unset, Unset}};
        HalfPlaneInRect(poly, c.x1, c.y1, c.x2, c.y2, -1, -1, 1, 1);
        ASSERT_EQ(poly.size(), c.expected.size());
        for (std::size_t i = 0; i < poly.size(); ++i) {
            EXPECT_NEAR(poly[i].x, c.expected[i].x, 1e-15) << i;
            EXPECT_NEAR(poly[i].y, c.expected[i].y, 1e-15) << i;
        }
    }
    // Both sides of any line split the rectangle: counter-clockwise parts whose areas add up.
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    for (int i = 0; i < 500; ++i) {
        const double x1 = u(rng), y1 = u(rng), x2 = u(rng), y2 = u(rng);
        TFloatPointList left, right;
        // The rectangle from (-1, -2) to (2, 1) is 3 x 3, which is the total of 9 checked below. A
        // line that misses it leaves one part empty and the other whole.
        HalfPlaneInRect(left, x1, y1, x2, y2, -1, -2, 2, 1);
        HalfPlaneInRect(right, x2, y2, x1, y1, -1, -2, 2, 1);
        EXPECT_GE(Area(left), 0.0);
        EXPECT_GE(Area(right), 0.0);
        EXPECT_NEAR(Area(left) + Area(right), 9.0, 1e-12) << x1 << " " << y1 << " " << x2 << " " << y2;
    }
}

TEST_F(LineCircleTest, NormalizeRectAndOutcodes)
{
    TRect n;
    // The fields are left, top, right, bottom; both pairs are reversed here and both have to be
    // swapped.
    NormalizeRect(TRect{10, 20, 0, 5}, n);
    EXPECT_EQ(n, (TRect{0, 5, 10, 20}));

    struct Case {
        int x, y;
        bool both;
        int code;
    };
    const TRect r{0, 0, 10, 10};
    // With both set to false a corner position yields one side, the one exceeded farther: (-4, 11)
    // is 4 beyond the left and 1 beyond the bottom, so left wins. A tie goes to top or bottom.
    // With both set to true the two codes are added. Y grows downwards, which makes a negative y
    // the top.
    const Case cases[] = {
        {12, 5, false, OutRight},
        {5, -3, false, OutTop},
        {-1, 5, false, OutLeft},
        {5, 10, false, OutBottom},                 // the border counts as outside
        {5, 5, false, 0},
        {13, -1, false, OutRight},                 // farther beyond the right side
        {13, -1, true, OutRight + OutTop},
        {11, -1, false, OutTop},                   // equal distances choose top
        {-1, -4, false, OutTop},
        {-4, 11, false, OutLeft},
        {12, 12, false, OutBottom},
        {12, 12, true, OutRight + OutBottom},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectOutcode(r, c.x, c.y, c.both), c.code) << c.x << "," << c.y << " " << c.both;
    }
}

TEST_F(LineCircleTest, ClipLineToRect)
{
    struct Case {
        const char* name;
        double x1, y1, x2, y2;
        bool okA, okB;
        double ax, ay, bx, by;
    };
    // A is the crossing where the line enters and B the one where it leaves, and each has its own
    // flag. An end inside the rectangle has no crossing on its side. Two false flags can mean
    // wholly inside or wholly outside, so a caller has to tell these apart by other means.
    const Case cases[] = {
        {"through", -5, 5, 15, 5, true, true, 0, 5, 10, 5},
        {"through, reversed: A stays nearer P1", 15, 5, -5, 5, true, true, 10, 5, 0, 5},
        {"diagonal through a corner", -2, -1, 12, 6, true, true, 0, 0, 10, 5},
        {"starts inside", 5, 5, 15, 5, false, true, 0, 0, 10, 5},
        {"ends inside", 15, 5, 5, 5, true, false, 10, 5, 0, 0},
        {"wholly inside", 2, 2, 8, 3, false, false, 0, 0, 0, 0},
        {"wholly outside", -5, -5, 15, -5, false, false, 0, 0, 0, 0},
        {"stops short of the rectangle", -5, 5, -1, 5, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double ax = Unset, ay = Unset, bx = Unset, by = Unset;
        bool okA = !c.okA, okB = !c.okB;
        ClipLineToRect(TRect{0, 0, 10, 10}, c.x1, c.y1, c.x2, c.y2, ax, ay, bx, by, okA, okB);
        ASSERT_EQ(okA, c.okA);
        ASSERT_EQ(okB, c.okB);
        // A and B are checked separately, because one may be written while the other must stay
        // untouched.
        if (c.okA) {
            EXPECT_NEAR(ax, c.ax, 1e-12);
            EXPECT_NEAR(ay, c.ay, 1e-12);
        } else {
            EXPECT_EQ(ax, Unset);
        }
        if (c.okB) {
            EXPECT_NEAR(bx, c.bx, 1e-12);
            EXPECT_NEAR(by, c.by, 1e-12);
        } else {
            EXPECT_EQ(bx, Unset);
        }
    }
}

TEST_F(LineCircleTest, ApproachRectBorder)
{
    const TRect r{0, 0, 100, 100};
    double x = 50, y = 50;
    // The last two arguments are a target point and not a direction: y stays 50 because the target
    // has the same y.
    ApproachRectBorder(r, x, y, 1000, 50);
    EXPECT_GE(x, 100.0); // just outside: the right edge is exclusive
    // The routine may overshoot the border, but by less than 8 units.
    EXPECT_LT(x, 108.0);
    EXPECT_EQ(y, 50.0);
    x = 50, y = 50;
    // Start and target lie on the diagonal, so x and y leave the rectangle together at the corner
    // (0, 0).
    ApproachRectBorder(r, x, y, -1e12, -1e12); // far away, clamped on the way
    EXPECT_LT(x, 0.0);
    EXPECT_GT(x, -8.0);
    EXPECT_LT(y, 0.0);
    x = 150, y = 50;
    ApproachRectBorder(r, x, y, 1000, 50); // starts outside: nothing happens
    EXPECT_EQ(x, 150.0);
}

// Random and degenerate input: whatever a routine reports as found is finite.
TEST_F(LineCircleTest, RandomInputGivesFiniteResults)
{
    // The fixed seed keeps the run repeatable, as a failure here does not print the coordinates
    // that caused it.
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> u(-10.0, 10.0);
    std::uniform_int_distribution<int> pick(0, 3);
    double pool[4] = {0.0, 1.0, 0.0, 0.0};
    // Purely random coordinates would hardly ever coincide. A quarter of the values therefore come
    // from a pool of four, which produces equal points and axis-parallel lines, and another
    // quarter are at most 1e-6 in size, around the tolerances.
    auto value = [&]() {
        const int k = pick(rng);
        return k == 0 ? pool[pick(rng)] : (k == 1 ? u(rng) * 1e-7 : u(rng));
    };
    auto finite = [](std::initializer_list<double> v) {
        for (double x : v)
            if (!std::isfinite(x))
                return false;
        return true;
    };
    for (int i = 0; i < 20000; ++i) {
        // The pool is refilled for each round, so equal values occur within a round while the
        // rounds differ.
        for (double& p : pool)
            p = u(rng);
        const double x1 = value(), y1 = value(), x2 = value(), y2 = value();
        const double x3 = value(), y3 = value(), r = std::abs(value());
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, t = 0;
        bool ok1 = false, ok2 = false;
        IntersectLineCircle(x3, y3, r, x1, y1, x2, y2, X1, Y1, X2, Y2, ok1, ok2);
        // ok1 guards both points here, in line with the table tests above, where the two flags
        // agree.
        ASSERT_TRUE(!ok1 || finite({X1, Y1, X2, Y2}));
        IntersectCircles(x1, y1, r, x2, y2, std::abs(value()), X1, Y1, X2, Y2, ok1, ok2);
        ASSERT_TRUE(!ok1 || finite({X1, Y1, X2, Y2}));
        IntersectLines(x1, y1, x2, y2, x3, y3, value(), value(), X1, Y1, ok1);
        ASSERT_TRUE(!ok1 || finite({X1, Y1}));
        if (Circumcenter(x1, y1, x2, y2, x3, y3, X1, Y1)) {
            ASSERT_TRUE(finite({X1, Y1}));
        }
        TVector3 g;
        // Here x2 and y2 serve as a direction. Once a line has been built its normal has unit
        // length, so ParamOnHesseLine has no reason to refuse and its success is asserted.
        if (HesseLineByPointDir(x1, y1, x2, y2, g)) {
            ASSERT_TRUE(ParamOnHesseLine(g, x3, y3, value(), value(), t));
            ASSERT_TRUE(finite({t}));
            ClipHesseLineToRect(g, -5, 5, -5, 5, X1, Y1, X2, Y2, ok1);
            ASSERT_TRUE(!ok1 || finite({X1, Y1, X2, Y2}));
        }
        // The distance routines have no failure flag, so their results must be finite for
        // coinciding points as well.
        ASSERT_TRUE(finite({DistPt2Line(x1, y1, x2, y2, x3, y3),
                            DistPt2Segment(x1, y1, x2, y2, x3, y3)}));
        ClipLineToRect(TRect{-5, -5, 5, 5}, x1, y1, x2, y2, X1, Y1, X2, Y2, ok1, ok2);
        // Unlike the circle routines, clipping may find one point without the other, so each pair
        // depends on its own flag.
        ASSERT_TRUE((!ok1 || finite({X1, Y1})) && (!ok2 || finite({X2, Y2})));
    }
}
