/*
 * Checks that a line, a circle or a conic is recovered from samples taken on a known curve, and
 * that a refused fit leaves its outputs as they were. OnLine and OnEllipse produce plain
 * coordinate pairs, which Samples turns into the tagged list the fits read. A negative tag takes a
 * sample out of a fit, so some tests mix in wild coordinates under such tags to show that they
 * have no influence. Outputs get recognisable values before a call, because an unchanged preset
 * proves that nothing was written. The last test seeds the shared random generator and asks merely
 * for finite results.
 */
#include "math/CurveFit.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace planora;

namespace {

constexpr double Pi = std::numbers::pi;

// Z receives the sample's index, and one tag serves for the whole list. A test that needs mixed
// tags adds the odd entries itself afterwards.
TVector3List Samples(const std::vector<std::pair<double, double>>& pts, int tag = 0)
{
    TVector3List list;
    for (std::size_t i = 0; i < pts.size(); ++i)
        list.Add(pts[i].first, pts[i].second, double(i), tag);
    return list;
}

std::vector<std::pair<double, double>> OnLine(int n, double x0, double y0, double dx, double dy)
{
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back({x0 + i * dx, y0 + i * dy});
    return pts;
}

std::vector<std::pair<double, double>> OnEllipse(int n, double cx, double cy, double a, double b,
                                                 double sweep)
{
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
        // Dividing by n leaves out the end angle: with n = 8 and a full turn the angles run 0, 45,
        // ... 315 degrees, so the first point does not come twice.
        const double t = sweep * i / n;
        pts.push_back({cx + a * std::cos(t), cy + b * std::sin(t)});
    }
    return pts;
}

} // namespace

TEST(CurveFitTest, LineFits)
{
    struct Case { const char* name; std::vector<std::pair<double, double>> pts; double dirx, diry, footx, footy; };
    // The expected foot is the point of the line nearest the origin. For y = 2x + 1 that is (-0.4,
    // 0.2): it satisfies the equation, and its product with the direction (1, 2) is -0.4 + 0.4 =
    // 0.
    const Case cases[] = {
        {"y = 2x + 1", OnLine(7, -3, -5, 1, 2), 1, 2, -0.4, 0.2},
        {"through the origin", OnLine(9, -4, -12, 1, 3), 1, 3, 0, 0},
        {"vertical", OnLine(8, 2, -1, 0, 0.5), 0, 1, 2, 0},
        {"horizontal", OnLine(8, -1, 3, 0.25, 0), 1, 0, 0, 3},
    };
    for (const Case& c : cases) {
        double r = -1;
        TVector3 foot, dir;
        ASSERT_TRUE(FitLine(Samples(c.pts), r, foot, dir)) << c.name;
        EXPECT_NEAR(r, 1, 1e-9) << c.name;
        const double len = std::hypot(c.dirx, c.diry);
        EXPECT_NEAR(std::hypot(dir.X, dir.Y), 1, 1e-12) << c.name;
        // The cross product vanishes for parallel vectors of either sense, so the test leaves the
        // sign of the fitted direction open. Multiplying the tolerance by len makes up for the
        // expected direction not being a unit vector.
        EXPECT_NEAR(dir.X * c.diry - dir.Y * c.dirx, 0, 1e-9 * len) << c.name;
        EXPECT_NEAR(foot.X, c.footx, 1e-9) << c.name;
        EXPECT_NEAR(foot.Y, c.footy, 1e-9) << c.name;
        EXPECT_EQ(dir.Z, 0);
        EXPECT_EQ(dir.tag, 0);
        EXPECT_EQ(foot.tag, 0);
    }
}

TEST(CurveFitTest, LineFitNeedsSevenEntriesAndSkipsNegativeTags)
{
    double r = -1;
    // Distinct presets in foot and dir, tags included, would reveal a partial write by the refused
    // fit with six samples.
    TVector3 foot(9, 9, 9, 9), dir(8, 8, 8, 8);
    EXPECT_FALSE(FitLine(Samples(OnLine(6, 0, 1, 1, 2)), r, foot, dir));
    EXPECT_EQ(r, -1);
    EXPECT_EQ(foot, TVector3(9, 9, 9, 9));
    EXPECT_EQ(dir, TVector3(8, 8, 8, 8));

    // Outliers tagged -1 or -2 do not count in the line fit.
    TVector3List list = Samples(OnLine(7, 0, 1, 1, 2));
    list.Add(50, -30, 7, -1);
    list.Add(1e100, 1e100, 8, -2);
    // Seven valid samples remain beside the two tagged ones, just enough for a fit. Had (1e100,
    // 1e100) been counted, it would have pulled the direction towards (1, 1).
    ASSERT_TRUE(FitLine(list, r, foot, dir));
    EXPECT_NEAR(r, 1, 1e-9);
    EXPECT_NEAR(dir.X * 2 - dir.Y, 0, 1e-9);

    // Scattered points give a poor correlation.
    const TVector3List cloud = Samples({{0, 0}, {1, 3}, {2, -1}, {3, 2}, {4, -2}, {5, 1}, {6, 0}});
    // A poor fit is still a successful one, so callers have to judge by r. Here the sums about the
    // means are -5 for xy, 28 for xx and about 17.7 for yy, a correlation of about 0.22 in size.
    ASSERT_TRUE(FitLine(cloud, r, foot, dir));
    EXPECT_LT(r, 0.5);
}

TEST(CurveFitTest, CircleFits)
{
    double quality = -1, radius = -1;
    // Z and the tag start with values of their own, so the checks below can tell that the fit
    // leaves them alone.
    TVector3 centre(0, 0, 42, 7);
    ASSERT_TRUE(FitCircle(Samples(OnEllipse(8, 1, -1, 2, 2, 2 * Pi)), quality, centre, radius));
    EXPECT_NEAR(radius, 2, 1e-9);
    EXPECT_NEAR(quality, 1, 1e-6);
    EXPECT_NEAR(centre.X, 1, 1e-9);
    EXPECT_NEAR(centre.Y, -1, 1e-9);
    EXPECT_EQ(centre.Z, 42); // only X and Y are written
    EXPECT_EQ(centre.tag, 7);

    // Invalid samples between the valid ones are passed over.
    TVector3List gaps;
    const auto arc = OnEllipse(20, 3, 4, 5, 5, Pi);
    for (std::size_t i = 0; i < arc.size(); ++i) {
        // Indices 0, 3, ... 18 are marked invalid, which leaves 13 of the 20 arc points. These
        // seven still lie on the circle; it is the 1.1e100 entries that would spoil the result if
        // they were read.
        gaps.Add(arc[i].first, arc[i].second, double(i), i % 3 == 0 ? -1 : 0);
        if (i % 2 == 1)
            gaps.Add(1.1e100, 1.1e100, double(i) + 0.5, -2);
    }
    ASSERT_TRUE(FitCircle(gaps, quality, centre, radius));
    EXPECT_NEAR(radius, 5, 1e-9);
    EXPECT_NEAR(centre.X, 3, 1e-9);
    EXPECT_NEAR(centre.Y, 4, 1e-9);
}

TEST(CurveFitTest, CircleFitFailures)
{
    double quality = -1, radius = -1;
    TVector3 centre(5, 5, 5, 5);
    struct Case { const char* name; TVector3List list; };
    // Eight valid samples are enough in CircleFits, so seven marks the limit from below. The
    // collinear and coincident lists have twelve samples and fail for their geometry, since
    // neither determines a circle.
    Case cases[] = {
        {"seven samples", Samples(OnEllipse(7, 0, 0, 2, 2, 2 * Pi))},
        {"collinear", Samples(OnLine(12, 0, 0, 1, 1))},
        {"all at one place", Samples(OnLine(12, 3, 3, 0, 0))},
        {"all invalid", Samples(OnEllipse(12, 0, 0, 2, 2, 2 * Pi), -2)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(FitCircle(c.list, quality, centre, radius)) << c.name;
        EXPECT_EQ(quality, -1);
        EXPECT_EQ(radius, -1);
        EXPECT_EQ(centre, TVector3(5, 5, 5, 5));
    }
}

TEST(CurveFitTest, ConicFitFindsEllipse)
{
    // (x - 1)^2 / 4 + (y - 2)^2 = 1: coefficients proportional to (1, 0, 4, -1, -8, 13).
    double quality = -1;
    TCoeff6 k{};
    ASSERT_TRUE(FitConic(Samples(OnEllipse(21, 1, 2, 2, 1, 2 * Pi)), quality, k));
    EXPECT_NEAR(quality, 1, 1e-9);
    ASSERT_GT(k[0], 0);
    // Multiplied out, the ellipse is x^2 + 4y^2 - 2x - 16y + 13 = 0. The linear terms are stored
    // halved, hence -1 and -8 in places 3 and 4. Dividing by k[0] removes the common factor that a
    // conic leaves free.
    const double expected[6] = {1, 0, 4, -1, -8, 13};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(k[i] / k[0], expected[i], 1e-9) << i;
}

TEST(CurveFitTest, ConicFitPassesOverInvalidPicks)
{
    // Each valid sample is followed by an invalid one, where the spread choice lands: the fit takes the next
    // valid one instead of a vector at 1.1e100.
    const auto pts = OnEllipse(13, 0, 0, 3, 2, 2 * Pi);
    TVector3List list;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        list.Add(pts[i].first, pts[i].second, double(i), 0);
        list.Add(1.1e100, 1.1e100, double(i) + 0.5, -2);
    }
    double quality = -1;
    TCoeff6 k{};
    ASSERT_TRUE(FitConic(list, quality, k));
    EXPECT_NEAR(quality, 1, 1e-9);
    // Putting the points into the fitted conic needs no agreement on the scale of the
    // coefficients.
    for (const auto& p : pts)
        EXPECT_NEAR(ConicValue(k, p.first, p.second), 0, 1e-9);
}

TEST(CurveFitTest, ConicFitFailuresLeaveOutputs)
{
    double quality = -1;
    TCoeff6 k{9, 9, 9, 9, 9, 9};
    // Five points are needed to fix the five ratios of a conic's coefficients. The two invalid
    // entries bring the list to six, so the refusal must come from counting valid samples and not
    // the list length.
    TVector3List fourValid = Samples(OnEllipse(4, 0, 0, 3, 2, 2 * Pi));
    fourValid.Add(1.1e100, 1.1e100, 9, -2);
    fourValid.Add(1.1e100, 1.1e100, 10, -2);
    // Valid samples at the front only: the spread choice runs past the end.
    TVector3List frontLoaded = Samples(OnEllipse(5, 0, 0, 3, 2, 2 * Pi));
    for (int i = 0; i < 3; ++i)
        frontLoaded.Add(1.1e100, 1.1e100, 10 + i, -2);
    // Five points on one line do not settle a conic: that line paired with a second line of free
    // choice passes through them too.
    TVector3List fiveCollinear = Samples(OnLine(5, 0, 0, 1, 1));
    for (const TVector3List* list : {&fourValid, &fiveCollinear}) {
        EXPECT_FALSE(FitConic(*list, quality, k));
        EXPECT_EQ(quality, -1);
        EXPECT_EQ(k, (TCoeff6{9, 9, 9, 9, 9, 9}));
    }
    // This call has to come after the loop, because its success overwrites the presets that the
    // loop compares against.
    EXPECT_TRUE(FitConic(frontLoaded, quality, k)); // five valid samples, one stride each
}

TEST(CurveFitTest, NoNonFiniteResultForRandomAndDegenerateInput)
{
    // A fixed seed makes the round number printed by a failure enough to find the same input
    // again.
    GlobalRandom().Seed(2024);
    const double specials[] = {0, 1e308, -1e308, 1e-308, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()};
    auto finite = [](std::initializer_list<double> v) {
        for (double x : v)
            if (!std::isfinite(x))
                return false;
        return true;
    };
    for (int round = 0; round < 400; ++round) {
        TVector3List list;
        // Lengths run from 5 to 24, so some lists are too short for the line or circle fit. A
        // refusal is acceptable here; the finite checks apply when a fit reports success.
        const int n = 5 + round % 20;
        for (int i = 0; i < n; ++i) {
            double x = GlobalRandom().Random() * 20 - 10, y = GlobalRandom().Random() * 20 - 10;
            switch (round % 4) {
            case 1: y = 3 * x; break;                      // a line through the origin
            case 2: x = y = 1; break;                      // one place
            case 3: if (i == round % n) x = specials[round % 6]; break;
            default: break;
            }
            list.Add(x, y, i, GlobalRandom().RandomInt(4) == 0 ? -2 : 0);
        }
        double r = 0, q = 0, radius = 0;
        TVector3 foot, dir, centre;
        TCoeff6 k{};
        if (FitLine(list, r, foot, dir)) {
            EXPECT_TRUE(finite({r, foot.X, foot.Y, dir.X, dir.Y})) << round;
        }
        if (FitCircle(list, q, centre, radius)) {
            EXPECT_TRUE(finite({q, centre.X, centre.Y, radius})) << round;
        }
        if (FitConic(list, q, k)) {
            EXPECT_TRUE(finite({q, k[0], k[1], k[2], k[3], k[4], k[5]})) << round;
        }
    }
}
