#pragma once
// A dense linear equation system solved in place by Gauss-Jordan elimination. Row 0 is the status
// and result row; rows 1..EquaCount are the equations (c0, c1, ..., cn) meaning
// c1 x1 + ... + cn xn = c0.
#include <vector>

namespace planora {

using TEquation = std::vector<double>;

class TLGS {
public:
    // Status values of ko[0][0] after Diagonalize.
    static constexpr int NoSolution = 0;
    static constexpr int OneSolution = 1;
    static constexpr int ManySolutions = 2;

    // Rows 0..iEquaCount of iVarCount + 1 zeros; ko[0][0] := -1 (not solved).
    TLGS(int iEquaCount, int iVarCount);

    [[nodiscard]] int EquaCount() const { return static_cast<int>(ko.size()) - 1; }
    [[nodiscard]] int VarCount() const { return ko.empty() ? 0 : static_cast<int>(ko[0].size()) - 1; }

    // Copies VarCount + 1 values of koeff into row nr (GEO_ASSERT on a bad row or a short koeff).
    void SetEquation(int nr, const TEquation& koeff);
    // Copies row nr into koeff (resized to VarCount + 1). Row 0 gives status and solution.
    void GetEquation(int nr, TEquation& koeff) const;

    // Solves in place: ko[0][0] becomes the status, for status 1 ko[0][1..VarCount] the solution.
    void Diagonalize();
    // The status rounded to an integer (-1 before Diagonalize).
    [[nodiscard]] int Status() const;

    std::vector<TEquation> ko;

private:
    void ScaleAndPivot(int k);
    void Eliminate(int k);
    [[nodiscard]] int Rank() const;
    [[nodiscard]] bool HasContradiction() const;
};

} // namespace planora
