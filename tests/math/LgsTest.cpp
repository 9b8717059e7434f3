/*
 * Checks the solver for linear systems by its status and by the solution it leaves in row 0 of the
 * matrix. Solve carries a test's rows through the required order: size the system, set the
 * equations, then diagonalize. Fixed small systems cover the possible outcomes, including a
 * solution too large for a double. Random systems are then verified by putting the reported
 * solution back into the original rows, which Solve leaves untouched.
 */
#include "math/Lgs.h"
#include "platform/Errors.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace planora;

namespace {

// Builds a system from rows (rhs, c1, ..., cn) and diagonalizes it.
TLGS Solve(const std::vector<TEquation>& rows)
{
    // Column 0 of a row is the right-hand side, so the number of unknowns is one less than the row
    // length. The rows must not be empty, as the first one sets the width. Equations are numbered
    // from 1 because row 0 is kept for the result.
    TLGS lgs(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()) - 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        lgs.SetEquation(static_cast<int>(i) + 1, rows[i]);
    lgs.Diagonalize();
    return lgs;
}

} // namespace

TEST(LgsTest, StatusOfSmallSystems)
{
    struct Case { const char* name; std::vector<TEquation> rows; int status; };
    // In the tiny pivot case subtracting the rows gives x2 = 0, and x1 = 1 / 1e-300 = 1e300 still
    // fits a double. The overflow case has the same coefficients but larger right sides, which
    // push x1 out of range.
    const Case cases[] = {
        {"unique", {{3, 1, 1}, {1, 1, -1}}, TLGS::OneSolution},
        {"dependent", {{1, 1, 1}, {2, 2, 2}}, TLGS::ManySolutions},
        {"contradiction", {{1, 1, 1}, {2, 1, 1}}, TLGS::NoSolution},
        {"all zero", {{0, 0, 0}, {0, 0, 0}}, TLGS::ManySolutions},
        {"zero row with rhs", {{1, 1, 0}, {5, 0, 0}}, TLGS::NoSolution},
        // Rows beyond the number of unknowns are not examined.
        {"overdetermined", {{3, 1, 1}, {1, 1, -1}, {7, 1, 1}}, TLGS::OneSolution},
        // The exact solution (x1 near 2e310) is beyond the doubles: no usable solution.
        {"overflowing solution", {{1e10, 1e-300, 1}, {2e10, 1e-300, 1e-300}}, TLGS::NoSolution},
        {"tiny but exact pivot", {{1, 1e-300, 1}, {1, 1e-300, 1e-300}}, TLGS::OneSolution},
    };
    for (const Case& c : cases) {
        const TLGS lgs = Solve(c.rows);
        EXPECT_EQ(lgs.Status(), c.status) << c.name;
        // The status is also stored in column 0 of row 0, in front of the solution values.
        EXPECT_EQ(lgs.ko[0][0], c.status) << c.name;
    }
}

TEST(LgsTest, SolutionInRowZero)
{
    const TLGS lgs = Solve({{3, 1, 1}, {1, 1, -1}});
    TEquation r;
    lgs.GetEquation(0, r);
    ASSERT_EQ(r.size(), 3u);
    // The row read back has the status first, then x1 = 2 and x2 = 1, which satisfy x1 + x2 = 3
    // and x1 - x2 = 1.
    EXPECT_EQ(r[0], 1);
    EXPECT_DOUBLE_EQ(r[1], 2);
    EXPECT_DOUBLE_EQ(r[2], 1);

    // Needs a row swap: the first equation has no x1.
    const TLGS swapped = Solve({{4, 0, 2, 1}, {3.5, 1, 1, 1}, {1, 2, 0, -1}});
    ASSERT_EQ(swapped.Status(), TLGS::OneSolution);
    // x1 = 1, x2 = 1.5, x3 = 1 solves all three.
    EXPECT_NEAR(swapped.ko[0][1], 1, 1e-12);
    EXPECT_NEAR(swapped.ko[0][2], 1.5, 1e-12);
    EXPECT_NEAR(swapped.ko[0][3], 1, 1e-12);
}

TEST(LgsTest, NewSystemIsUnsolvedAndChecksRows)
{
    TLGS lgs(3, 3);
    EXPECT_EQ(lgs.EquaCount(), 3);
    EXPECT_EQ(lgs.VarCount(), 3);
    // Before Diagonalize the status cell holds -1, distinct from the three outcomes 0, 1 and 2.
    EXPECT_EQ(lgs.ko[0][0], -1);
    // Row 4 lies beyond the three equations, and the next call passes two entries where three
    // unknowns need four.
    EXPECT_THROW(lgs.SetEquation(4, {1, 2, 3, 4}), EConsistencyError);
    EXPECT_THROW(lgs.SetEquation(1, {1, 2}), EConsistencyError);
}

TEST(LgsTest, RandomSystemsGiveFiniteVerifiedSolutions)
{
    GlobalRandom().Seed(7);
    auto rnd = [] { return GlobalRandom().Random() * 20 - 10; };
    for (int n = 0; n < 500; ++n) {
        const int v = 1 + n % 4;
        // Entry 0 is drawn but not used, so that x[c] belongs to coefficient column c.
        std::vector<double> x(v + 1);
        for (double& xi : x)
            xi = rnd();
        std::vector<TEquation> rows(v, TEquation(v + 1));
        for (int i = 0; i < v; ++i) {
            double rhs = 0;
            for (int c = 1; c <= v; ++c) {
                // Every fifth system gets a repeated row, and some coefficients tiny.
                rows[i][c] = (n % 5 == 0 && i == v - 1 && v > 1) ? rows[0][c] : rnd();
                if (n % 7 == 0 && c == 1)
                    rows[i][c] *= 1e-200;
                // The sum uses the coefficient as finally stored, after the repeat and the
                // scaling, so x solves the system up to rounding.
                rhs += rows[i][c] * x[c];
            }
            rows[i][0] = rhs;
        }
        const TLGS lgs = Solve(rows);
        const int status = lgs.Status();
        ASSERT_TRUE(status == 0 || status == 1 || status == 2) << n;
        // A repeated row can leave a system without a single solution; there is then no solution
        // row to verify.
        if (status != TLGS::OneSolution)
            continue;
        for (int i = 0; i < v; ++i) {
            // The solution is tested against the equations and not against x, since nearly
            // dependent rows allow a quite different x with tiny residuals. scale sums the
            // magnitudes of the terms, so the tolerance grows where large terms cancel.
            double lhs = 0, scale = std::abs(rows[i][0]);
            for (int c = 1; c <= v; ++c) {
                ASSERT_TRUE(std::isfinite(lgs.ko[0][c])) << n;
                lhs += rows[i][c] * lgs.ko[0][c];
                scale += std::abs(rows[i][c] * lgs.ko[0][c]);
            }
            EXPECT_NEAR(lhs, rows[i][0], 1e-9 * (1 + scale)) << "system " << n << " row " << i;
        }
    }
}
