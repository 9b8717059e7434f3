/*
 * Reduces a linear system to a unit diagonal and reads the answer off the constant column.
 * Diagonalize handles column k by letting ScaleAndPivot bring a strong row into place and
 * Eliminate clear that column in the other equations, then judges the result through Rank and
 * HasContradiction. The helpers share ko and rely on that order. For example x1 + x2 = 3 and x1 -
 * x2 = 1 end as the rows (2, 1, 0) and (1, 0, 1), so x1 = 2 and x2 = 1.
 */
#include "math/Lgs.h"

#include "math/MathBasics.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace planora {

// Negative counts are taken as 0, so row 0 and its column 0 exist for the status whatever is
// passed.
TLGS::TLGS(int iEquaCount, int iVarCount)
    : ko(static_cast<std::size_t>(std::max(iEquaCount, 0) + 1),
         TEquation(static_cast<std::size_t>(std::max(iVarCount, 0) + 1), 0.0))
{
    ko[0][0] = -1.0;
}

void TLGS::SetEquation(int nr, const TEquation& koeff)
{
    GEO_ASSERT(nr >= 0 && nr <= EquaCount(), "Unit_LGS", "SetEquation: row out of range!");
    GEO_ASSERT(static_cast<int>(koeff.size()) >= VarCount() + 1, "Unit_LGS",
               "SetEquation: equation too short!");
    std::copy_n(koeff.begin(), VarCount() + 1, ko[static_cast<std::size_t>(nr)].begin());
}

// After Diagonalize rows 1 and up hold the reduced equations, not the ones that were set.
void TLGS::GetEquation(int nr, TEquation& koeff) const
{
    GEO_ASSERT(nr >= 0 && nr <= EquaCount(), "Unit_LGS", "GetEquation: row out of range!");
    koeff = ko[static_cast<std::size_t>(nr)];
}

int TLGS::Status() const { return ClampedRound(ko[0][0]); }

// Scales rows k..E to unit length over columns k..V and swaps the row with the largest entry in
// column k (the first of equal maxima) into row k. Nothing for the last row of the system.
void TLGS::ScaleAndPivot(int k)
{
    const int e = EquaCount();
    const int v = VarCount();
    if (e <= k)
        return;
    int pivot = k;
    for (int i = k; i <= e; ++i) {
        TEquation& row = ko[i];
        double s = 0.0;
        // The constant in column 0 stays out of the length but is divided by it too: 3 x1 + 4 x2 =
        // 10 becomes 0.6 x1 + 0.8 x2 = 2.
        for (int c = k; c <= v; ++c)
            s += row[c] * row[c];
        if (s > 0) {
            const double len = std::sqrt(s);
            for (int c = k; c <= v; ++c)
                row[c] /= len;
            row[0] /= len;
        }
        if (std::abs(row[k]) > std::abs(ko[pivot][k]))
            pivot = i;
    }
    if (pivot != k)
        std::swap(ko[pivot], ko[k]);
}

void TLGS::Eliminate(int k)
{
    const int e = EquaCount();
    const int v = VarCount();
    TEquation& pivotRow = ko[k];
    // Copied before the loop, because the division overwrites pivotRow[k] itself on the way.
    const double p = pivotRow[k];
    if (p == 0.0)
        return;
    for (int c = 0; c <= v; ++c)
        pivotRow[c] /= p;
    // Rows above k are cleared as well, so no back substitution is needed; row 0 is left out
    // because it holds the status.
    for (int j = 1; j <= e; ++j) {
        if (j == k)
            continue;
        TEquation& row = ko[j];
        const double f = row[k];
        for (int c = 0; c <= v; ++c)
            row[c] = RelativeDiff(row[c], f * pivotRow[c]);
    }
}

// Eliminate leaves 1 on the diagonal where it found a pivot, so the sum counts the pivots.
int TLGS::Rank() const
{
    const int n = std::min(EquaCount(), VarCount());
    int rank = 0;
    for (int i = 1; i <= n; ++i)
        rank += Round(ko[i][i]);
    return rank;
}

bool TLGS::HasContradiction() const
{
    const int n = std::min(EquaCount(), VarCount());
    for (int i = 1; i <= n; ++i)
        if (std::abs(ko[i][i]) < 1e-12 && std::abs(ko[i][0]) > 1e-12)
            return true;
    return false;
}

void TLGS::Diagonalize()
{
    const int v = VarCount();
    const int n = std::min(EquaCount(), v);
    for (int k = 1; k <= n; ++k) {
        ScaleAndPivot(k);
        Eliminate(k);
    }
    // Full rank implies at least v equations, so the range of rows tested below stays inside ko.
    if (Rank() == v) {
        // A nearly singular pivot can overflow; an unusable solution is no solution.
        const bool finite = std::all_of(ko.begin() + 1, ko.begin() + 1 + v,
                                        [](const TEquation& row) { return std::isfinite(row[0]); });
        if (finite) {
            ko[0][0] = OneSolution;
            for (int i = 1; i <= v; ++i)
                ko[0][i] = ko[i][0];
            return;
        }
        ko[0][0] = NoSolution;
        return;
    }
    ko[0][0] = HasContradiction() ? NoSolution : ManySolutions;
}

} // namespace planora
