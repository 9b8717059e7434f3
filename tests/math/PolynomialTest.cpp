/*
 * Checks the closed-form range of polynomial solvers from degree two to four: the returned root
 * count, the order of the roots and the output slots left unwritten. Tables of known polynomials
 * go through a shared helper, while generated polynomials are checked by their known roots, by the
 * residual, or only for finiteness and order. The solvers return the number of distinct real
 * roots, or -1 when the polynomial counts as zero everywhere. Order differs by degree: the quartic
 * sorts ascending, the cubic does not.
 */
#include "math/Polynomial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace planora;

namespace {

constexpr double Unset = -777.0; // outputs the solver must leave alone keep this value

struct RootCase {
    const char* name;
    std::vector<double> coeffs; // highest degree first
    // Multiple roots count once, so this can be lower than the degree. -1 stands for a polynomial
    // that is zero for every x.
    int count;
    std::vector<double> roots; // in the order the solver must deliver them
};

// Compares one solver result with its table row. A wrong count ends only this helper, so the
// caller's loop goes on with the next case, and the trace adds the case name to each failure.
void ExpectRoots(const RootCase& c, int count, const std::vector<double>& got)
{
    SCOPED_TRACE(c.name);
    ASSERT_EQ(count, c.count);
    // Runs over all output slots, not just the first count, so that slots past the expected roots
    // are checked for the sentinel.
    for (int i = 0; i < static_cast<int>(got.size()); ++i) {
        if (i < static_cast<int>(c.roots.size()))
            EXPECT_NEAR(got[i], c.roots[i], 1e-12) << "root " << i + 1;
        else
            EXPECT_EQ(got[i], Unset) << "root " << i + 1 << " must stay unwritten";
    }
}

// Evaluates by Horner's scheme, highest degree first. For {1, -3, 2} at x = 2, p goes 1, -1, 0.
double EvalPoly(const std::vector<double>& c, double x)
{
    double p = 0.0;
    for (double k : c)
        p = p * x + k;
    return p;
}

} // namespace

TEST(PolynomialTest, QuadraticRootsAndOrder)
{
    // Coefficients around 1e-14 are all taken as zero, which gives -1 although the exact
    // polynomial has the roots 2 and 1. Large factors must not change the result.
    const std::vector<RootCase> cases = {
        {"two roots, larger first", {1, -3, 2}, 2, {2, 1}},
        {"double root", {1, 2, 1}, 1, {-1}},
        {"no real root", {1, 0, 1}, 0, {}},
        {"zero polynomial", {0, 0, 0}, -1, {}},
        {"linear", {0, 2, -4}, 1, {2}},
        {"nonzero constant", {0, 0, 3}, 0, {}},
        {"scaled by a large factor", {1e9, -3e9, 2e9}, 2, {2, 1}},
        {"every coefficient below the zero test", {1e-14, -3e-14, 2e-14}, -1, {}},
    };
    for (const auto& c : cases) {
        // Reset for each case, otherwise a root from the previous case could hide a slot that was
        // wrongly left or written.
        double x1 = Unset;
        double x2 = Unset;
        const int n = SolveQuadratic(c.coeffs[0], c.coeffs[1], c.coeffs[2], x1, x2);
        ExpectRoots(c, n, {x1, x2});
    }
}

TEST(PolynomialTest, QuadraticVanishingConstantGivesExactZero)
{
    double x1 = Unset;
    double x2 = Unset;
    ASSERT_EQ(SolveQuadratic(1, -5, 0, x1, x2), 2);
    EXPECT_DOUBLE_EQ(x1, 5.0);
    EXPECT_EQ(x2, 0.0);
    // A constant below the zero test (after scaling) snaps the small root to 0, not 2e-14.
    ASSERT_EQ(SolveQuadratic(1, 5, 1e-13, x1, x2), 2);
    // The nonzero root comes first here even though it is the smaller one, so larger-first does
    // not hold once the constant vanishes.
    EXPECT_NEAR(x1, -5.0, 1e-12);
    EXPECT_EQ(x2, 0.0);
}

TEST(PolynomialTest, CubicRootsAndOrder)
{
    // (x - 1)(x - 2)(x - 3) must come back as 1, 3, 2, so callers cannot rely on sorted roots.
    // With a simple and a double root, as in (x + 2)(x - 1)^2, the simple one is first. A zero
    // leading coefficient keeps the quadratic's larger-first order.
    const std::vector<RootCase> cases = {
        {"three roots in trigonometric order", {1, -6, 11, -6}, 3, {1, 3, 2}},
        {"leading zero falls back to quadratic", {0, 1, -3, 2}, 2, {2, 1}},
        {"one real root", {1, 0, 0, -8}, 1, {2}},
        {"simple and double root", {1, 0, -3, 2}, 2, {-2, 1}},
        {"triple root", {1, -3, 3, -1}, 1, {1}},
        {"scaled by a constant", {2, -12, 22, -12}, 3, {1, 3, 2}},
    };
    for (const auto& c : cases) {
        double x1 = Unset;
        double x2 = Unset;
        double x3 = Unset;
        const int n = SolveCubic(c.coeffs[0], c.coeffs[1], c.coeffs[2], c.coeffs[3], x1, x2, x3);
        ExpectRoots(c, n, {x1, x2, x3});
    }
}

TEST(PolynomialTest, CubicZeroRootIsExact)
{
    double x[3] = {Unset, Unset, Unset};
    ASSERT_EQ(SolveCubic(1, 0, -1, 0, x[0], x[1], x[2]), 3); // x^3 - x
    // Sorted so the check does not depend on the solver's order. The middle root must then be
    // exactly 0, while the outer ones may carry rounding.
    std::sort(x, x + 3);
    EXPECT_NEAR(x[0], -1.0, 1e-14);
    EXPECT_EQ(x[1], 0.0);
    EXPECT_NEAR(x[2], 1.0, 1e-14);
}

// Roots that nearly coincide push the arc cosine's argument to +-1, where rounding can step past
// it; the solver must still return finite roots and never throw.
TEST(PolynomialTest, CubicNearlyDoubleRootsStayFinite)
{
    for (double base : {-3.0, 0.5, 1.0, 7.0, 1e3}) {
        // The gap shrinks from 1e-2 to about 5e-12 in twelve steps, passing from clearly separate
        // roots to nearly equal ones.
        for (double delta = 1e-2; delta > 1e-12; delta /= 7.0) {
            for (double third : {-2.0, 0.0, 2.5}) {
                const double r1 = base;
                const double r2 = base + delta;
                const double r3 = third;
                // Expands (x - r1)(x - r2)(x - r3), so the roots are known up to the rounding of
                // the coefficients.
                const std::vector<double> c = {1.0, -(r1 + r2 + r3), r1 * r2 + r1 * r3 + r2 * r3,
                                               -r1 * r2 * r3};
                double x[3] = {Unset, Unset, Unset};
                int n = 0;
                ASSERT_NO_THROW(n = SolveCubic(c[0], c[1], c[2], c[3], x[0], x[1], x[2]))
                    << base << " " << delta << " " << third;
                // Close roots may be merged, so the exact count is left open. A real cubic has at
                // least one real root.
                ASSERT_GE(n, 1);
                const double scale = 1.0 + std::abs(base) + std::abs(third);
                for (int i = 0; i < n; ++i) {
                    ASSERT_TRUE(std::isfinite(x[i]));
                    // Near a double root a tiny coefficient error moves the root far more than it
                    // changes the polynomial's value, so the residual is tested instead of the
                    // root. The terms grow with the cube of the root size, and so does the limit.
                    EXPECT_LT(std::abs(EvalPoly(c, x[i])), 1e-6 * scale * scale * scale)
                        << base << " " << delta << " " << third << " root " << x[i];
                }
            }
        }
    }
}

TEST(PolynomialTest, QuarticRootsAscendingAndMerged)
{
    // The last row uses the same cubic as the cubic test, which delivers 1, 3, 2 there. Reached
    // through the quartic, the roots must be sorted.
    const std::vector<RootCase> cases = {
        {"four roots", {1, 0, -5, 0, 4}, 4, {-2, -1, 1, 2}},
        {"two double roots counted once", {1, 0, -2, 0, 1}, 2, {-1, 1}},
        {"roots 1..4", {1, -10, 35, -50, 24}, 4, {1, 2, 3, 4}},
        {"no real root", {1, 0, 0, 0, 1}, 0, {}},
        {"two real, two complex", {1, 0, 0, 0, -1}, 2, {-1, 1}},
        {"quadruple root at zero", {1, 0, 0, 0, 0}, 1, {0}},
        {"leading zero falls back to the cubic, sorted", {0, 1, -6, 11, -6}, 3, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        double x[4] = {Unset, Unset, Unset, Unset};
        const int n = SolveQuartic(c.coeffs[0], c.coeffs[1], c.coeffs[2], c.coeffs[3], c.coeffs[4],
                                   x[0], x[1], x[2], x[3]);
        ExpectRoots(c, n, {x[0], x[1], x[2], x[3]});
    }
}

TEST(PolynomialTest, QuarticFindsRandomSeparatedRoots)
{
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> pos(-10.0, 10.0);
    std::uniform_real_distribution<double> lead(0.1, 5.0);
    for (int trial = 0; trial < 2000; ++trial) {
        std::vector<double> r(4);
        // Draws again until neighbouring roots are at least 0.1 apart, since closer ones could be
        // merged or lose accuracy and break the fixed count of four.
        do {
            for (double& v : r)
                v = pos(rng);
            std::sort(r.begin(), r.end());
        } while (r[1] - r[0] < 0.1 || r[2] - r[1] < 0.1 || r[3] - r[2] < 0.1);
        const double k = lead(rng);
        // k (x - r0)(x - r1)(x - r2)(x - r3)
        std::vector<double> c = {k, 0, 0, 0, 0};
        // Multiplies in one factor per pass. j runs downward so that c[j - 1] still holds its
        // value from before this factor. With k = 1 and roots 2 and 3, {1, -2} becomes {1, -5, 6}.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j >= 1; --j)
                c[j] -= r[i] * c[j - 1];
        double x[4] = {Unset, Unset, Unset, Unset};
        const int n = SolveQuartic(c[0], c[1], c[2], c[3], c[4], x[0], x[1], x[2], x[3]);
        ASSERT_EQ(n, 4) << "trial " << trial;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(x[i], r[i], 1e-7 * (1.0 + std::abs(r[i]))) << "trial " << trial;
    }
}

TEST(PolynomialTest, RandomAndDegenerateCoefficientsGiveFiniteRoots)
{
    std::mt19937_64 rng(4711);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 5);
    // Mixes exact zeros, tiny, huge and ordinary values so that degree fallbacks and badly scaled
    // polynomials occur often. The rounded case yields whole numbers from -3 to 3, which favours
    // exact multiple roots.
    auto coefficient = [&]() {
        switch (kind(rng)) {
        case 0: return 0.0;
        case 1: return uni(rng) * 1e-13;   // below the zero test
        case 2: return uni(rng) * 1e12;
        case 3: return std::round(uni(rng) * 3.0);
        default: return uni(rng) * 10.0;
        }
    };
    for (int trial = 0; trial < 20000; ++trial) {
        double c[5];
        for (double& v : c)
            v = coefficient();
        double x[4] = {Unset, Unset, Unset, Unset};
        int n = SolveQuartic(c[0], c[1], c[2], c[3], c[4], x[0], x[1], x[2], x[3]);
        ASSERT_GE(n, -1);
        ASSERT_LE(n, 4);
        // With n at -1 or 0 the loops do not run, so unwritten slots are not read.
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(std::isfinite(x[i])) << "trial " << trial;
        for (int i = 1; i < n; ++i)
            ASSERT_LE(x[i - 1], x[i]) << "trial " << trial;
        // Solves the cubic made of the first four coefficients. x still holds quartic results, so
        // only the first n entries mean anything, and ascending order is not checked because the
        // cubic does not promise it.
        n = SolveCubic(c[0], c[1], c[2], c[3], x[0], x[1], x[2]);
        ASSERT_GE(n, -1);
        ASSERT_LE(n, 3);
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(std::isfinite(x[i])) << "trial " << trial;
    }
    double x1 = Unset;
    double x2 = Unset;
    // A leading coefficient that is not finite gives no roots and no exception, and both outputs
    // keep their old values.
    EXPECT_EQ(SolveQuadratic(NAN, 1, 1, x1, x2), 0);
    EXPECT_EQ(SolveQuadratic(INFINITY, 1, 1, x1, x2), 0);
    EXPECT_EQ(x1, Unset);
    EXPECT_EQ(x2, Unset);
}
