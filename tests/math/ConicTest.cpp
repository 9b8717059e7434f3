/*
 * Checks the conic routines: finding a conic through points, classifying it, pole and polar,
 * intersections, and the affine map from point pairs. Six coefficients {a, b, c, d, e, f} stand
 * for a x^2 + 2 b x y + c y^2 + 2 d x + 2 e y + f = 0, so the mixed and linear terms are stored
 * halved. Fixed cases with known results are joined by random sweeps, whose seeds are constant so
 * that a failure can be repeated. Outputs are preset to a marker value before many calls, which
 * shows whether a failing routine left them alone.
 */
#include "math/Conic.h"

#include "math/LineCircle.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace planora;

namespace {

// Marks outputs that were not written. It is finite, so it passes the finiteness checks, and lies
// far from the expected results.
constexpr double Unset = -777.0;
constexpr double Pi = std::numbers::pi;
const double Sqrt2 = std::sqrt(2.0);
const double Sqrt3 = std::sqrt(3.0);

// The central conic ((u cos t + v sin t) / A)^2 + sign ((-u sin t + v cos t) / B)^2 = 1 about
// (cx, cy), u = x - cx, v = y - cy: an ellipse for sign 1, a hyperbola for sign -1.
TCoeff6 CentralConic(double cx, double cy, double t, double A, double B, double sign)
{
    const double c = std::cos(t), s = std::sin(t);
    // The inverse squares of the half axes; for a hyperbola the second one is negative.
    const double al = 1 / (A * A), be = sign / (B * B);
    const double uu = al * c * c + be * s * s;
    const double uv = (al - be) * c * s;
    const double vv = al * s * s + be * c * c;
    // Multiplies out the form about the centre. For the unit circle about (1, 0), uu = vv = 1 and
    // uv = 0, which gives {1, 0, 1, -1, 0, 0}, that is x^2 + y^2 - 2x = 0.
    return {uu, uv, vv, -(uu * cx + uv * cy), -(uv * cx + vv * cy),
            uu * cx * cx + 2 * uv * cx * cy + vv * cy * cy - 1};
}

// Whether two coefficient sets describe the same conic (proportional within tol).
bool SameConic(const TCoeff6& p, const TCoeff6& q, double tol)
{
    // The scale factor is taken from the largest coefficient of p, where rounding weighs least.
    // {1, 0, 1, 0, 0, -1} and {2, 0, 2, 0, 0, -2} give f = 0.5 and are the same conic; a negative
    // factor is accepted too.
    int big = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(p[i]) > std::abs(p[big]))
            big = i;
    // Where p is largest q must not vanish, or the division below would blow up.
    if (std::abs(q[big]) < 1e-300)
        return false;
    const double f = p[big] / q[big];
    for (int i = 0; i < 6; ++i)
        if (std::abs(p[i] - f * q[i]) > tol * std::abs(p[big]))
            return false;
    return true;
}

// The outputs of one AnalyzeConic call, preset to Unset so that unwritten ones show.
struct Analysis {
    int kind = -1;
    double xm = Unset, ym = Unset, xn = Unset, yn = Unset, hdx = Unset, hdy = Unset;
    // alpha is input as well as output: it brings in the previous angle, so it starts from a real
    // angle and not from Unset.
    double alpha = 0.0, a = Unset, b = Unset, excen = Unset;
    // The tag 9 is a marker of its own, to show whether the call replaced the whole vector.
    TVector3 g1{Unset, Unset, Unset, 9};
    TVector3 g2{Unset, Unset, Unset, 9};
    bool result = false;

    // Runs the analysis at once; the members are preset before the body, so the call sees them
    // ready.
    explicit Analysis(const TCoeff6& k, double oldAlpha = 0.0) : alpha(oldAlpha)
    {
        result = AnalyzeConic(k, kind, xm, ym, xn, yn, hdx, hdy, alpha, a, b, excen, g1, g2);
    }
    // Unwritten outputs hold Unset and pass, so this fails only for a NaN or an infinity that was
    // written.
    [[nodiscard]] bool AllFinite() const
    {
        for (double v : {xm, ym, xn, yn, hdx, hdy, alpha, a, b, excen, g1.X, g1.Y, g1.Z, g2.X,
                         g2.Y, g2.Z})
            if (!std::isfinite(v))
                return false;
        return true;
    }
};

void ExpectOnLine(const TVector3& g, double x, double y, double tol = 1e-12)
{
    // With a unit normal (X, Y) the expression is the signed distance of the point from the line,
    // so tol is a distance.
    EXPECT_NEAR(g.X * x + g.Y * y + g.Z, 0.0, tol) << "(" << x << ", " << y << ")";
}

// The direction of a Hesse line is parallel to (dx, dy).
void ExpectLineDir(const TVector3& g, double dx, double dy, double tol = 1e-12)
{
    // (X, Y) is the normal, so its scalar product with the line's direction vanishes. The
    // tolerance grows with the length of (dx, dy), which need not be a unit vector.
    EXPECT_NEAR(g.X * dx + g.Y * dy, 0.0, tol * std::hypot(dx, dy));
}

// The slots of one intersection. A point counts only where its ok flag is set, and found points
// may leave gaps between them.
struct Found {
    std::array<TFloatPoint, 4> pts{};
    std::array<bool, 4> ok{};
    [[nodiscard]] int Count() const { return static_cast<int>(std::count(ok.begin(), ok.end(), true)); }
};

Found Intersect(const TCoeff6& k1, const TCoeff6& k2)
{
    Found f;
    f.pts.fill({Unset, Unset});
    // The flags start as true, so a slot without a point has to be cleared by the call itself.
    f.ok.fill(true);
    IntersectConics(k1, k2, f.pts, f.ok);
    return f;
}

// Whether the found points are exactly the expected ones (in any order), within tol.
bool FoundExactly(const Found& f, std::vector<TFloatPoint> expected, double tol)
{
    // Equal counts together with the matching below rule out both missing and surplus points.
    if (f.Count() != static_cast<int>(expected.size()))
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!f.ok[i])
            continue;
        auto it = std::find_if(expected.begin(), expected.end(), [&](const TFloatPoint& e) {
            return std::hypot(e.x - f.pts[i].x, e.y - f.pts[i].y) <= tol;
        });
        if (it == expected.end())
            return false;
        // Each expected point is used up by its match, so two found points cannot both claim the
        // same one.
        expected.erase(it);
    }
    return expected.empty();
}

std::string DebugText(const TCoeff6& k1, const TCoeff6& k2)
{
    QString s;
    for (const TCoeff6* k : {&k1, &k2}) {
        s += QStringLiteral("\n");
        // 17 significant digits reproduce a double exactly, so a reported pair can be fed back in.
        for (double v : *k)
            s += QString::number(v, 'g', 17) + QStringLiteral(", ");
    }
    return s.toStdString();
}

class ConicTest : public ::testing::Test {
protected:
    // The settings are shared by the whole program; resetting them keeps the results independent
    // of the order of tests.
    void SetUp() override { ResetSettings(); }
};

} // namespace

// --- conic through five points ---

TEST_F(ConicTest, ThroughFivePointsScaling)
{
    struct Case {
        const char* name;
        TFloatPointList pts;
        TCoeff6 expected;
    };
    // x^2 + y^2 - 1 has (a, b, c) = (1, 0, 1) of length sqrt(2); dividing by it gives r, 0, r and
    // -r.
    const double r = 1 / Sqrt2;
    const std::vector<Case> cases = {
        // 7.68 is not whole: (a, b, c) gets unit length.
        {"unit circle", {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {0.6, 0.8}}, {r, 0, r, 0, 0, -r}},
        // Whole coefficients are divided by their gcd and a is made positive.
        {"parabola y = x^2", {{0, 0}, {1, 1}, {-1, 1}, {2, 4}, {-2, 4}}, {1, 0, 0, 0, -0.5, 0}},
        {"same, other order", {{2, 4}, {0, 0}, {-2, 4}, {1, 1}, {-1, 1}}, {1, 0, 0, 0, -0.5, 0}},
        {"ellipse x^2 + 2 y^2 = 9", {{3, 0}, {-3, 0}, {1, 2}, {-1, -2}, {1, -2}}, {1, 0, 2, 0, 0, -9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCoeff6 k{};
        ASSERT_TRUE(ConicThrough5Points(c.pts, k));
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(k[i], c.expected[i], 1e-12) << "coefficient " << i;
        }
    }
    // x y = 0: a = 0, so only the gcd fixes the scale (the sign of b is free).
    TCoeff6 k{};
    // Three of the points lie on the y axis and two on the x axis, so the conic is the pair of
    // axes.
    ASSERT_TRUE(ConicThrough5Points({{0, 1}, {0, 2}, {3, 0}, {4, 0}, {0, -5}}, k));
    EXPECT_EQ(std::abs(k[1]), 1.0);
    for (int i : {0, 2, 3, 4, 5}) {
        EXPECT_EQ(k[i], 0.0) << i;
    }
}

// Collinear points, too few distinct points and a list of the wrong length each return false and
// leave k alone.
TEST_F(ConicTest, ThroughFivePointsFailures)
{
    TCoeff6 k{Unset, Unset, Unset, Unset, Unset, Unset};
    const TCoeff6 untouched = k;
    EXPECT_FALSE(ConicThrough5Points({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, k)); // collinear
    EXPECT_FALSE(ConicThrough5Points({{0, 0}, {1, 1}, {0, 0}, {1, 1}, {2, 5}}, k)); // coincident
    EXPECT_FALSE(ConicThrough5Points({{0, 0}, {1, 1}, {2, 3}, {3, 3}}, k));         // four points
    EXPECT_EQ(k, untouched);
}

// Points a tenth of a millimetre apart give raw coefficients far below the zero test; the conic
// is still found.
TEST_F(ConicTest, ThroughFiveClosePoints)
{
    const double r = 1e-4;
    TFloatPointList pts;
    // The angles are unevenly spaced, so the points have no symmetry that could hide an error.
    for (double t : {0.1, 1.3, 2.0, 3.5, 5.0})
        pts.push_back({5 + r * std::cos(t), 1 + r * std::sin(t)});
    TCoeff6 k{};
    ASSERT_TRUE(ConicThrough5Points(pts, k));
    EXPECT_TRUE(SameConic(k, CentralConic(5, 1, 0, r, r, 1), 1e-6));
    EXPECT_GE(k[0], 0.0);
}

// Builds points from known half axes, centre and angle, and expects the same conic back up to a
// factor.
TEST_F(ConicTest, ThroughFiveRandomPointsOfKnownConics)
{
    std::mt19937_64 rng(777);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < 500; ++i) {
        const double cx = 3 * u(rng), cy = 3 * u(rng), t = Pi * u(rng);
        const double A = 1 + 4 * std::abs(u(rng)), B = 1 + 4 * std::abs(u(rng));
        // Odd rounds take an ellipse, even ones a hyperbola.
        const double sign = i % 2 ? 1.0 : -1.0;
        TFloatPointList pts;
        for (int j = 0; j < 5; ++j) {
            // Each point moves by less than 0.4 of a step from its even place, so neighbours stay
            // at least 0.2 steps, about 0.25, apart and never coincide.
            const double phi = (j + 0.4 * u(rng)) * 2 * Pi / 5;
            // frame point (P, Q): on the ellipse, or on both branches of the hyperbola
            const double P = sign > 0 ? A * std::cos(phi) : A * std::cosh(phi - 2) * (j % 2 ? 1 : -1);
            const double Q = sign > 0 ? B * std::sin(phi) : B * std::sinh(phi - 2);
            // Turns the frame point by t, then shifts it to the centre.
            pts.push_back({cx + P * std::cos(t) - Q * std::sin(t), cy + P * std::sin(t) + Q * std::cos(t)});
        }
        TCoeff6 k{};
        ASSERT_TRUE(ConicThrough5Points(pts, k)) << i;
        EXPECT_TRUE(SameConic(k, CentralConic(cx, cy, t, A, B, sign), 1e-7)) << i;
        EXPECT_GE(k[0], 0.0);
        EXPECT_NEAR(std::hypot(k[0], k[1], k[2]), 1.0, 1e-12) << "not whole: unit length";
    }
}

// --- analysis ---

TEST_F(ConicTest, AnalyzeEllipse)
{
    // Here a = 2 and b = 1, so the focus lies sqrt(4 - 1) = sqrt(3) from the centre and the
    // eccentricity is sqrt(3) / 2. (xm, ym) is the centre, (xn, yn) a focus.
    const Analysis e({1, 0, 4, 0, 0, -4}); // x^2 / 4 + y^2 = 1
    ASSERT_TRUE(e.result);
    EXPECT_EQ(e.kind, ConicEllipse);
    EXPECT_NEAR(e.xm, 0, 1e-15);
    EXPECT_NEAR(e.ym, 0, 1e-15);
    EXPECT_DOUBLE_EQ(e.a, 2);
    EXPECT_DOUBLE_EQ(e.b, 1);
    EXPECT_DOUBLE_EQ(e.excen, Sqrt3 / 2);
    EXPECT_NEAR(e.xn, Sqrt3, 1e-15);
    EXPECT_NEAR(e.yn, 0, 1e-15);
    EXPECT_EQ(e.alpha, 0.0);
    ExpectOnLine(e.g1, 5, 0); // the x axis
    ExpectOnLine(e.g1, -3, 0);
    ExpectOnLine(e.g2, 0, 7); // the y axis
    ExpectOnLine(e.g2, 0, -1);

    // Shifted, turned and with the major axis given second: the frame turns to the major axis.
    for (double t : {0.0, 0.3, Pi / 2, 2.0, -1.2}) {
        SCOPED_TRACE(t);
        const Analysis r(CentralConic(1, -2, t, 1, 3, 1)); // major axis 3 along (-sin t, cos t)
        ASSERT_EQ(r.kind, ConicEllipse);
        EXPECT_NEAR(r.xm, 1, 1e-12);
        EXPECT_NEAR(r.ym, -2, 1e-12);
        EXPECT_NEAR(r.a, 3, 1e-12);
        EXPECT_NEAR(r.b, 1, 1e-12);
        // The half axes 3 and 1 give a focus distance of sqrt(9 - 1).
        EXPECT_NEAR(std::hypot(r.xn - 1, r.yn + 2), std::sqrt(8.0), 1e-12); // focus distance
        // For an ellipse g1 is the major axis, so it holds the focus, and g2 is the minor axis
        // through the centre.
        ExpectLineDir(r.g1, -std::sin(t), std::cos(t));
        ExpectOnLine(r.g1, r.xn, r.yn);
        ExpectOnLine(r.g2, 1, -2);
        ExpectLineDir(r.g2, std::cos(t), std::sin(t));
        const TFloatPoint u{std::cos(r.alpha), -std::sin(r.alpha)}; // frame x' axis in the world
        // (cos t, sin t) is the minor direction, so x' has to be perpendicular to it; its sign
        // stays open.
        EXPECT_NEAR(std::abs(u.x * std::cos(t) + u.y * std::sin(t)), 0.0, 1e-12);
    }
}

// For a hyperbola g1 and g2 are the asymptotes, not the axes as for an ellipse.
TEST_F(ConicTest, AnalyzeHyperbola)
{
    const Analysis h({1, 0, -4, 0, 0, -4}); // x^2 / 4 - y^2 = 1
    ASSERT_EQ(h.kind, ConicHyperbola);
    EXPECT_DOUBLE_EQ(h.a, 2);
    EXPECT_DOUBLE_EQ(h.b, 1);
    EXPECT_DOUBLE_EQ(h.excen, std::sqrt(5.0) / 2);
    // sqrt(4 + 1) is the focus distance. Either of the two foci may be reported, hence the
    // absolute value.
    EXPECT_NEAR(std::abs(h.xn), std::sqrt(5.0), 1e-15);
    EXPECT_NEAR(h.yn, 0, 1e-15);
    ExpectLineDir(h.g1, 2, 1); // asymptotes y = +-x / 2
    ExpectLineDir(h.g2, 2, -1);
    ExpectOnLine(h.g1, 0, 0);

    // The real axis given second, turned and shifted: the frame still puts it on x'.
    for (double t : {0.0, 0.7, -2.5}) {
        SCOPED_TRACE(t);
        // real axis 1 along (-sin t, cos t), imaginary axis 2 along (cos t, sin t)
        const Analysis r(CentralConic(-3, 4, t + Pi / 2, 1, 2, -1));
        ASSERT_EQ(r.kind, ConicHyperbola);
        EXPECT_NEAR(r.xm, -3, 1e-12);
        EXPECT_NEAR(r.ym, 4, 1e-12);
        EXPECT_NEAR(r.a, 1, 1e-12);
        EXPECT_NEAR(r.b, 2, 1e-12);
        // The focus relative to the centre (-3, 4). Its length is sqrt(1 + 4), from the half axes
        // 1 and 2.
        const double fx = r.xn + 3, fy = r.yn - 4;
        EXPECT_NEAR(std::hypot(fx, fy), std::sqrt(5.0), 1e-12);
        EXPECT_NEAR(fx * std::cos(t) + fy * std::sin(t), 0.0, 1e-12); // focus on the real axis
    }
}

// For a parabola (xm, ym) is the vertex and (xn, yn) a unit direction, not a point: the focus of
// y^2 = x is (1/4, 0), yet xn is 1. g1 is the directrix and g2 the axis.
TEST_F(ConicTest, AnalyzeParabola)
{
    const Analysis p({0, 0, 1, -0.5, 0, 0}); // y^2 = x
    ASSERT_EQ(p.kind, ConicParabola);
    EXPECT_NEAR(p.xm, 0, 1e-15); // vertex
    EXPECT_NEAR(p.ym, 0, 1e-15);
    EXPECT_NEAR(p.xn, 1, 1e-15); // axis towards the focus
    EXPECT_NEAR(p.yn, 0, 1e-15);
    EXPECT_EQ(p.a, 0.0);
    // Equals p in y^2 = 2 p x, which is 0.5 for y^2 = x; the directrix lies p / 2 = 1/4 behind the
    // vertex. The half axis a is reported as 0.
    EXPECT_DOUBLE_EQ(p.excen, 0.5);
    ExpectOnLine(p.g1, -0.25, 3); // directrix x = -1/4
    ExpectOnLine(p.g1, -0.25, -1);
    ExpectOnLine(p.g2, 5, 0); // axis y = 0
    ExpectOnLine(p.g2, -2, 0);

    // The focus lies 1/4 below the vertex (0, 1), so the directrix is 1/4 above it.
    const Analysis q({1, 0, 0, 0, 0.5, -1}); // y = 1 - x^2, opening downwards
    ASSERT_EQ(q.kind, ConicParabola);
    EXPECT_NEAR(q.xm, 0, 1e-15);
    EXPECT_NEAR(q.ym, 1, 1e-15);
    EXPECT_NEAR(q.xn, 0, 1e-15);
    EXPECT_NEAR(q.yn, -1, 1e-15);
    ExpectOnLine(q.g1, 3, 1.25); // directrix y = 5/4
}

// Covers the conics that fall apart into lines or shrink to a point. What (xm, ym) and (xn, yn)
// mean depends on the kind.
TEST_F(ConicTest, AnalyzeDegenerateKinds)
{
    const Analysis cross({0, 0.5, 0, 0, 0, 0}); // x y = 0
    ASSERT_EQ(cross.kind, ConicCrossingLines);
    EXPECT_NEAR(cross.xm, 0, 1e-15);
    EXPECT_NEAR(cross.ym, 0, 1e-15);
    // Both points are the crossing point here.
    EXPECT_EQ(cross.xn, cross.xm);
    EXPECT_EQ(cross.hdx, Unset); // not reported for a line pair
    ExpectOnLine(cross.g1, 0, 0);
    ExpectOnLine(cross.g2, 0, 0);
    // The scalar product of the normals is 0, so the lines are perpendicular; the next check makes
    // each of them parallel to an axis.
    EXPECT_NEAR(std::abs(cross.g1.X * cross.g2.X + cross.g1.Y * cross.g2.Y), 0.0, 1e-15);
    EXPECT_NEAR(std::abs(cross.g1.X * cross.g1.Y), 0.0, 1e-15); // the axes themselves

    const Analysis shifted({1, 0, -1, -2, 2, 0}); // (x - 2)^2 = (y - 2)^2
    ASSERT_EQ(shifted.kind, ConicCrossingLines);
    EXPECT_NEAR(shifted.xm, 2, 1e-12);
    EXPECT_NEAR(shifted.ym, 2, 1e-12);

    const Analysis par({1, 0, 0, 0, 0, -1}); // x^2 = 1
    ASSERT_EQ(par.kind, ConicParallelLines);
    // For parallel lines (xm, ym) lies on g1 and (xn, yn) on g2.
    EXPECT_NEAR(par.xm, -1, 1e-15);
    EXPECT_NEAR(par.ym, 0, 1e-15);
    EXPECT_NEAR(par.xn, 1, 1e-15);
    EXPECT_NEAR(par.yn, 0, 1e-15);
    ExpectOnLine(par.g1, -1, 4);
    ExpectOnLine(par.g2, 1, -4);

    const Analysis dbl({1, -1, 1, 1, -1, 1}); // (x - y + 1)^2 = 0
    ASSERT_EQ(dbl.kind, ConicDoubleLine);
    ExpectOnLine(dbl.g1, 0, 1);
    ExpectOnLine(dbl.g1, 2, 3);
    ExpectOnLine(dbl.g1, dbl.xm, dbl.ym);
    // A double line has one line only, and the second is written as zero instead of keeping its
    // preset.
    EXPECT_EQ(dbl.g2, TVector3(0, 0, 0, 0));

    const Analysis pt({1, 0, 2, -1, 4, 9}); // (x - 1)^2 + 2 (y + 2)^2 = 0
    ASSERT_EQ(pt.kind, ConicPoint);
    EXPECT_NEAR(pt.xm, 1, 1e-12);
    EXPECT_NEAR(pt.ym, -2, 1e-12);
}

// Covers equations without real points, equations without a usable quadratic part, and values that
// are not finite or overflow in products.
TEST_F(ConicTest, AnalyzeNoRealCurve)
{
    struct Case {
        const char* name;
        TCoeff6 k;
    };
    const Case cases[] = {
        {"imaginary ellipse", {1, 0, 1, 0, 0, 1}},
        {"imaginary parallel lines", {1, 0, 0, 0, 0, 1}},
        {"no quadratic part", {0, 0, 0, 1, 1, 0}},
        {"a tiny quadratic part", {1e-13, 0, 0, 1, 0, 0}},
        {"zero", {0, 0, 0, 0, 0, 0}},
        {"not finite", {1, 0, NAN, 0, 0, -1}},
        {"overflowing", {1e300, 0, -1e300, 1e300, 0, 1e300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Analysis r(c.k);
        EXPECT_FALSE(r.result);
        // The kind is still written on failure, while the sampled outputs below keep their
        // presets, the tag included.
        EXPECT_EQ(r.kind, ConicNone);
        EXPECT_EQ(r.xm, Unset);
        EXPECT_EQ(r.a, Unset);
        EXPECT_EQ(r.g1.tag, 9);
    }
}

// For crossing lines only the previous angle decides which line comes first.
TEST_F(ConicTest, AnalyzePreviousAngleChoosesTheFrame)
{
    // The frame angle nearest to the previous one is taken: -0.7 leads to -pi/4 and 0.7 to pi/4. A
    // figure that moves in small steps thus keeps the order of its lines.
    const Analysis fromBelow({0, 0.5, 0, 0, 0, 0}, -0.7);
    const Analysis fromAbove({0, 0.5, 0, 0, 0, 0}, 0.7);
    EXPECT_DOUBLE_EQ(fromBelow.alpha, -Pi / 4);
    EXPECT_DOUBLE_EQ(fromAbove.alpha, Pi / 4);
    // Parallel normals of lines through the origin mean the same line: g1 of one frame is g2 of
    // the other. The next check confirms that the two g1 are perpendicular.
    EXPECT_NEAR(std::abs(fromBelow.g1.X * fromAbove.g2.Y - fromBelow.g1.Y * fromAbove.g2.X), 0, 1e-15);
    EXPECT_NEAR(std::abs(fromBelow.g1.X * fromAbove.g1.X + fromBelow.g1.Y * fromAbove.g1.Y), 0, 1e-15);
}

TEST_F(ConicTest, AnalyzeRandomConicsGivesFiniteOutputs)
{
    std::mt19937_64 rng(31337);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 4);
    int found = 0;
    for (int i = 0; i < 20000; ++i) {
        TCoeff6 k{};
        for (double& v : k) {
            // Mixes zeros, tiny values, small whole numbers and general ones, so that special and
            // nearly special conics come up often. Two of the five draws take the general case.
            switch (kind(rng)) {
            case 0: v = 0; break;
            case 1: v = u(rng) * 1e-11; break; // near the zero tests
            case 2: v = std::round(u(rng) * 2); break;
            default: v = u(rng) * 10;
            }
        }
        // Solves the vanishing determinant of the symmetric matrix for f. With {1, 0, 2, -1, 4}
        // the numerator is -2 - 16 = -18 and the divisor 2, so f = 9, the single point tested
        // above.
        if (i % 3 == 0) // force a degenerate member: make the matrix singular
            k[5] = (k[3] * (k[1] * k[4] - k[2] * k[3]) - k[4] * (k[0] * k[4] - k[1] * k[3])) /
                       (k[0] * k[2] - k[1] * k[1]) * -1.0;
        // The division above may have had a zero divisor; its NaN or infinity is replaced so that
        // the input itself is finite.
        for (double& v : k)
            if (!std::isfinite(v))
                v = 0;
        const Analysis r(k, u(rng) * 4);
        ASSERT_TRUE(r.AllFinite()) << i; // written outputs, alpha included, are finite
        if (r.result)
            ++found;
        else
            ASSERT_EQ(r.xm, Unset) << i;
        TVector3 g;
        double px = 0, py = 0;
        // g, px and py carry a result only where the call returned true, so they are looked at
        // only then.
        if (ConicPolarOfPoint(k, u(rng), u(rng), g)) {
            ASSERT_TRUE(std::isfinite(g.X) && std::isfinite(g.Y) && std::isfinite(g.Z)) << i;
        }
        if (ConicPoleOfLine(TVector3(u(rng), u(rng), u(rng), 0), k, px, py)) {
            ASSERT_TRUE(std::isfinite(px) && std::isfinite(py)) << i;
        }
    }
    EXPECT_GT(found, 5000); // the sweep reaches the real kinds, not only failures
}

// --- pole and polar ---

TEST_F(ConicTest, PoleAndPolar)
{
    const TCoeff6 circle{1, 0, 1, 0, 0, -1};
    TVector3 g(Unset, Unset, Unset, 3);
    // The polar of (2, 0) is 2x - 1 = 0, scaled to the unit normal (1, 0) with Z = -0.5. The tag 3
    // belongs to the caller and is kept.
    ASSERT_TRUE(ConicPolarOfPoint(circle, 2, 0, g));
    EXPECT_EQ(g, TVector3(1, 0, -0.5, 3)); // x = 1/2, tag untouched
    double px = Unset, py = Unset;
    ASSERT_TRUE(ConicPoleOfLine(TVector3(1, 0, -0.5, 0), circle, px, py));
    EXPECT_NEAR(px, 2, 1e-14);
    EXPECT_NEAR(py, 0, 1e-14);

    px = Unset;
    // A line through the centre has parallel tangents at its two crossings with the circle, so no
    // finite pole exists.
    EXPECT_FALSE(ConicPoleOfLine(TVector3(1, 0, 0, 0), circle, px, py)); // pole at infinity
    EXPECT_FALSE(ConicPoleOfLine(TVector3(1, 0, 0, 0), {1, 0, 0, 0, 0, -1}, px, py)); // singular
    EXPECT_EQ(px, Unset);
    g = TVector3(Unset, Unset, Unset, 3);
    EXPECT_FALSE(ConicPolarOfPoint(circle, 0, 0, g)); // the centre has no polar
    EXPECT_EQ(g.X, Unset);

    // Pole and polar are inverse for a turned, shifted ellipse.
    const TCoeff6 e = CentralConic(1, 2, 0.4, 3, 1, 1);
    // One point outside the ellipse, one inside near the centre and one far away; the tolerance
    // grows with the coordinates.
    for (auto [x, y] : {std::pair{5.0, -1.0}, std::pair{1.5, 2.2}, std::pair{-7.0, 30.0}}) {
        ASSERT_TRUE(ConicPolarOfPoint(e, x, y, g));
        EXPECT_NEAR(std::hypot(g.X, g.Y), 1, 1e-15);
        ASSERT_TRUE(ConicPoleOfLine(g, e, px, py));
        EXPECT_NEAR(px, x, 1e-9 * (1 + std::abs(x)));
        EXPECT_NEAR(py, y, 1e-9 * (1 + std::abs(y)));
    }
}

// --- intersections ---

TEST_F(ConicTest, IntersectLineConic)
{
    struct Case {
        const char* name;
        TCoeff6 k;
        TVector3 g;
        int count;
        double x1, y1, x2, y2;
    };
    const TCoeff6 circle{1, 0, 1, 0, 0, -1};
    const double s = 1 / Sqrt2;
    const Case cases[] = {
        {"secant, solved for y", circle, TVector3(0, 1, 0, 0), 2, 1, 0, -1, 0},
        {"secant, solved for x", circle, TVector3(1, 0, -0.6, 0), 2, 0.6, 0.8, 0.6, -0.8},
        {"diagonal", circle, TVector3(s, -s, 0, 0), 2, s, s, -s, -s},
        {"tangent gives point 1 only", circle, TVector3(0, 1, -1, 0), 1, 0, 1, 0, 0},
        {"misses", circle, TVector3(0, 1, -2, 0), 0, 0, 0, 0, 0},
        {"parabola axis meets it once", {1, 0, 0, 0, -0.5, 0}, TVector3(1, 0, 0, 0), 1, 0, 0, 0, 0},
        {"line inside a line pair", {0, 0.5, 0, 0, 0, 0}, TVector3(1, 0, 0, 0), 0, 0, 0, 0, 0},
        {"no line", circle, TVector3(0, 0, 1, 0), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x1 = Unset, y1 = Unset, x2 = Unset, y2 = Unset;
        // Preset to true so that a missing point has to be cleared by the call. A single point
        // always belongs in slot 1.
        bool ok1 = true, ok2 = true;
        IntersectLineConic(c.k, c.g, x1, y1, x2, y2, ok1, ok2);
        ASSERT_EQ(ok1, c.count >= 1);
        ASSERT_EQ(ok2, c.count == 2);
        if (c.count >= 1) {
            EXPECT_NEAR(x1, c.x1, 1e-14);
            EXPECT_NEAR(y1, c.y1, 1e-14);
        } else {
            // Coordinates without a point are not written.
            EXPECT_EQ(x1, Unset);
        }
        if (c.count == 2) {
            EXPECT_NEAR(x2, c.x2, 1e-14);
            EXPECT_NEAR(y2, c.y2, 1e-14);
        } else {
            EXPECT_EQ(x2, Unset);
        }
    }
}

TEST_F(ConicTest, IntersectConicsTable)
{
    struct Case {
        const char* name;
        TCoeff6 k1, k2;
        std::vector<TFloatPoint> expected;
    };
    // x^2 + 4 y^2 = 4 minus x^2 + y^2 = 2 leaves 3 y^2 = 2, so y^2 = 2/3 and x^2 = 4/3.
    const double x4 = 2 / Sqrt3, y4 = std::sqrt(2.0 / 3.0);
    const std::vector<Case> cases = {
        // Members: 2 y = 2 with the line at infinity (no quadratic part) and x^2 = 1.
        {"parabolas y = x^2 and y = 2 - x^2", {1, 0, 0, 0, -0.5, 0}, {1, 0, 0, 0, 0.5, -2},
         {{-1, 1}, {1, 1}}},
        // Here the member without quadratic part has the largest root by far (3 against -1).
        {"parabolas y = x^2 and y = 2 - x^2 / 3", {1, 0, 0, 0, -0.5, 0}, {1.0 / 3, 0, 0, 0, 0.5, -2},
         {{-std::sqrt(1.5), 1.5}, {std::sqrt(1.5), 1.5}}},
        {"two circles (radical line)", {1, 0, 1, 0, 0, -1}, {1, 0, 1, -1, 0, 0},
         {{0.5, Sqrt3 / 2}, {0.5, -Sqrt3 / 2}}},
        {"ellipse and circle in four points", {1, 0, 4, 0, 0, -4}, {1, 0, 1, 0, 0, -2},
         {{x4, y4}, {x4, -y4}, {-x4, y4}, {-x4, -y4}}},
        {"turned hyperbola and circle", CentralConic(0, 0, 0.5, 1, 1, -1), {1, 0, 1, 0, 0, -4},
         {}}, // filled below
        {"circle and a line pair", {1, 0, 1, 0, 0, -25}, {0, 0.5, 0, -1, -0.5, 2}, // (x-1)(y-2)
         {{1, std::sqrt(24.0)}, {1, -std::sqrt(24.0)}, {std::sqrt(21.0), 2}, {-std::sqrt(21.0), 2}}},
        {"apart", {1, 0, 1, 0, 0, -1}, {1, 0, 1, -10, 0, 24}, {}},
        {"the same conic twice", {1, 0, 1, 0, 0, -1}, {2, 0, 2, 0, 0, -2}, {}},
    };
    // Copied, not referenced, because the expected points of one case are added inside the loop.
    // For the case "apart" the second circle has centre (10, 0) and radius sqrt(76), about 8.72,
    // so it starts at x = 1.28, beyond the unit circle. Identical conics share a whole curve and
    // report no points.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "turned hyperbola and circle") {
            // x'^2 - y'^2 = 1 and x'^2 + y'^2 = 4 in the frame turned by 0.5
            const double p = std::sqrt(2.5), q = std::sqrt(1.5), co = std::cos(0.5), si = std::sin(0.5);
            // Adding and subtracting the two equations gives x'^2 = 2.5 and y'^2 = 1.5. All four
            // sign pairs are solutions, and each is turned by 0.5 into the world.
            for (auto [P, Q] : {std::pair{p, q}, std::pair{p, -q}, std::pair{-p, q}, std::pair{-p, -q}})
                c.expected.push_back({P * co - Q * si, P * si + Q * co});
        }
        const Found f = Intersect(c.k1, c.k2);
        EXPECT_TRUE(FoundExactly(f, c.expected, 1e-9)) << "found " << f.Count();
        for (int i = 0; i < 4; ++i)
            if (!f.ok[i]) {
                EXPECT_EQ(f.pts[i].x, Unset) << i;
            }
    }
}

// Touching conics: the member y^2 = 1 gives y = -1 first, then y = 1, each touching once.
TEST_F(ConicTest, IntersectConicsTangency)
{
    // The slots come in pairs, one pair for each line of the member: 0 and 1 for y = -1, 2 and 3
    // for y = 1. A touching line fills only the first slot of its pair, so a caller must test
    // every flag and not stop at the first gap.
    const Found f = Intersect({1, 0, 1, 0, 0, -1}, {1, 0, 4, 0, 0, -4});
    EXPECT_TRUE(f.ok[0]);
    EXPECT_FALSE(f.ok[1]);
    EXPECT_TRUE(f.ok[2]);
    EXPECT_FALSE(f.ok[3]);
    EXPECT_NEAR(f.pts[0].x, 0, 1e-12);
    EXPECT_NEAR(f.pts[0].y, -1, 1e-12);
    EXPECT_NEAR(f.pts[2].x, 0, 1e-12);
    EXPECT_NEAR(f.pts[2].y, 1, 1e-12);
}

// Conics through four common random points meet in exactly those points.
TEST_F(ConicTest, IntersectConicsFindsFourCommonPoints)
{
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_real_distribution<double> logScale(-2.0, 2.0);
    // Twice the area of the triangle, 0 for collinear or coincident points.
    auto area2 = [](const TFloatPoint& a, const TFloatPoint& b, const TFloatPoint& c) {
        return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
    };
    int pairs = 0;
    int worstTrial = -1;
    double worst = 0.0;
    // Only usable pairs are counted, so rejected configurations are replaced by new ones.
    while (pairs < 10000) {
        // Sizes from 0.01 to 100, evenly spread over the powers of ten.
        const double scale = std::pow(10.0, logScale(rng));
        const TFloatPoint shift{u(rng) * 5 * scale, u(rng) * 5 * scale};
        TFloatPointList common;
        for (int i = 0; i < 4; ++i)
            common.push_back({shift.x + u(rng) * scale, shift.y + u(rng) * scale});
        // Skip configurations where three of the four points (nearly) share a line or two
        // (nearly) coincide: the common points are then ill-defined.
        double minArea = 1e300;
        // Each round leaves out one of the four points and so looks at one of the four triangles.
        for (int i = 0; i < 4; ++i)
            minArea = std::min(minArea, area2(common[(i + 1) % 4], common[(i + 2) % 4], common[(i + 3) % 4]));
        // Areas grow with the square of the size, so the limit does as well: at scale 10 it is 5.
        if (minArea < 0.05 * scale * scale)
            continue;
        // The lists share four points and differ in the fifth, which gives two conics that meet in
        // the common points.
        TFloatPointList p1 = common, p2 = common;
        p1.push_back({shift.x + u(rng) * scale, shift.y + u(rng) * scale});
        p2.push_back({shift.x + u(rng) * scale, shift.y + u(rng) * scale});
        TCoeff6 k1{}, k2{};
        if (!ConicThrough5Points(p1, k1) || !ConicThrough5Points(p2, k2))
            continue;
        ++pairs;
        const Found f = Intersect(k1, k2);
        double size = 0.0;
        // The largest coordinate turns the distances below into relative errors, comparable across
        // all sizes.
        for (const TFloatPoint& p : common)
            size = std::max({size, std::abs(p.x), std::abs(p.y)});
        ASSERT_EQ(f.Count(), 4) << "pair " << pairs << DebugText(k1, k2);
        std::vector<bool> used(4, false);
        // Pairs each common point with the nearest found point that is still free, so the order of
        // the slots does not matter.
        for (const TFloatPoint& want : common) {
            double best = 1e300;
            int bestIndex = -1;
            for (int i = 0; i < 4; ++i) {
                const double d = std::hypot(f.pts[i].x - want.x, f.pts[i].y - want.y);
                if (!used[i] && d < best)
                    best = d, bestIndex = i;
            }
            ASSERT_GE(bestIndex, 0);
            used[bestIndex] = true;
            // Remembers the worst pair, so that one limit after the loop judges the whole run and
            // names the pair to look at.
            if (best / size > worst)
                worst = best / size, worstTrial = pairs;
        }
    }
    EXPECT_LT(worst, 1e-7) << "worst pair " << worstTrial;
}

// Random and degenerate conics and points: nothing that is reported found is NaN or infinite.
TEST_F(ConicTest, IntersectRandomConicsGivesFinitePoints)
{
    std::mt19937_64 rng(4242);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 4);
    // The same mix of zeros, tiny, whole and general values as in the analysis sweep.
    auto coefficient = [&]() {
        switch (kind(rng)) {
        case 0: return 0.0;
        case 1: return u(rng) * 1e-11;
        case 2: return std::round(u(rng) * 2);
        default: return u(rng) * 10;
        }
    };
    for (int i = 0; i < 20000; ++i) {
        TCoeff6 k1{}, k2{};
        for (double& v : k1)
            v = coefficient();
        for (double& v : k2)
            v = coefficient();
        if (i % 4 == 0)
            k2 = {0, 0.5 * u(rng), 0, u(rng), u(rng), 0}; // a line pair through the origin
        const Found f = Intersect(k1, k2);
        for (int j = 0; j < 4; ++j)
            if (f.ok[j]) {
                ASSERT_TRUE(std::isfinite(f.pts[j].x) && std::isfinite(f.pts[j].y)) << i;
            }
        // Five and three points from a small pool: coincident and collinear ones are common.
        const TFloatPoint pool[4] = {{u(rng), u(rng)}, {0, 0}, {1, 1}, {u(rng) * 1e-7, 0}};
        std::uniform_int_distribution<int> pick(0, 3);
        TFloatPointList pts;
        for (int j = 0; j < 5; ++j)
            pts.push_back(pool[pick(rng)]);
        TCoeff6 k{};
        // A refusal is fine for such points; only a result reported as found must be finite.
        if (ConicThrough5Points(pts, k)) {
            ASSERT_TRUE(std::all_of(k.begin(), k.end(), [](double v) { return std::isfinite(v); })) << i;
        }
        TMatrix32 m{};
        // Three of the points map to an overlapping three, so source and target can both be
        // degenerate.
        if (AffineMapFrom3Pairs({pts[0], pts[1], pts[2]}, {pts[2], pts[3], pts[4]}, m)) {
            ASSERT_TRUE(std::all_of(m.begin(), m.end(), [](double v) { return std::isfinite(v); })) << i;
        }
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool ok1 = false, ok2 = false;
        IntersectLineConic(k1, TVector3(u(rng), u(rng), coefficient(), 0), x1, y1, x2, y2, ok1, ok2);
        ASSERT_TRUE(!ok1 || (std::isfinite(x1) && std::isfinite(y1))) << i;
        ASSERT_TRUE(!ok2 || (std::isfinite(x2) && std::isfinite(y2))) << i;
    }
}

// --- affine map ---

TEST_F(ConicTest, AffineMapFromThreePairs)
{
    TMatrix32 m{};
    // Three pairs give six equations for the six entries, so the map is determined exactly when
    // the source points are not collinear.
    ASSERT_TRUE(AffineMapFrom3Pairs({{0, 0}, {1, 0}, {0, 1}}, {{1, 2}, {3, 2}, {1, 5}}, m));
    const TMatrix32 want{2, 0, 0, 3, 1, 2}; // x' = 2x + 1, y' = 3y + 2
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(m[i], want[i], 1e-14) << i;
    }

    const TFloatPointList src = {{1, 7}, {-2, 3}, {4.5, -1}};
    const TFloatPointList dst = {{0, 0}, {10, -3}, {2.5, 2.5}};
    ASSERT_TRUE(AffineMapFrom3Pairs(src, dst, m));
    for (int i = 0; i < 3; ++i) {
        // The entries are stored by columns: m[0] and m[1] go with x, m[2] and m[3] with y, and
        // m[4] and m[5] are the shift.
        EXPECT_NEAR(m[0] * src[i].x + m[2] * src[i].y + m[4], dst[i].x, 1e-12);
        EXPECT_NEAR(m[1] * src[i].x + m[3] * src[i].y + m[5], dst[i].y, 1e-12);
    }

    // A refused call, be it for collinear source points or for a list that is too short, leaves
    // the matrix as it was.
    TMatrix32 untouched{Unset, Unset, Unset, Unset, Unset, Unset};
    EXPECT_FALSE(AffineMapFrom3Pairs({{0, 0}, {1, 1}, {2, 2}}, dst, untouched)); // collinear
    EXPECT_FALSE(AffineMapFrom3Pairs({{0, 0}, {1, 1}}, dst, untouched));
    EXPECT_EQ(untouched[0], Unset);
}
