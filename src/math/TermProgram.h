#pragma once
// The compiled evaluation form of a term: a flat list of operations over one accumulator and a small
// register file, built from the tree on first evaluation. It runs without per-node calls and without
// messages; any domain condition or non-finite value makes it report "no result", and the tree walk
// then evaluates the term and writes the message, so both ways give the same value, status, message
// and position. Terms with drawing objects, random( ) or partial trees are left to the tree walk.
#include "math/MathBasics.h"
#include "math/TermTree.h"
#include "math/TermWeights.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace planora {

class TBoolBaum;

// Scalar rules shared by the tree walk and the compiled form, so that both compute the same bits.
inline const double InvSqrt2Pi = 1.0 / std::sqrt(2.0 * std::numbers::pi);
[[nodiscard]] inline double TermSgn(double a) noexcept
{
    return std::abs(a) <= Eps ? 0.0 : (a > 0.0 ? 1.0 : -1.0);
}
[[nodiscard]] inline double TermNormal(double a) noexcept
{
    return std::exp(-a * a / 2.0) * InvSqrt2Pi;
}
// Whether two compared values count as equal: within 1e-12 relative to the smaller, at least 1e-12.
[[nodiscard]] inline bool SameTermValue(double a, double b) noexcept
{
    const double tol = std::max(std::min(std::abs(a), std::abs(b)) * 1e-12, 1e-12);
    return std::abs(a - b) <= tol;
}
[[nodiscard]] constexpr bool IsRelationCode(int rc) noexcept { return rc >= 101 && rc <= 106; }
// A comparison of a condition by its relation code (101 "=", 102 "<", 103 "<=", 104 ">", 105 ">=",
// 106 "<>"); false for any other code.
[[nodiscard]] inline bool HoldsRelation(int rc, double a, double b) noexcept
{
    switch (rc) {
    case 101: return SameTermValue(a, b);
    case 102: return a < b;
    case 103: return a < b || SameTermValue(a, b);
    case 104: return a > b;
    case 105: return a > b || SameTermValue(a, b);
    case 106: return !SameTermValue(a, b);
    default: return false;
    }
}

enum class TermOpCode : std::uint8_t {
    Load,                       // acc = r[a]
    Add, AddRR,                 // acc + r[a]; r[a] + r[b]
    Sub, RSub, SubRR,           // acc - r[a]; r[a] - acc; r[a] - r[b]
    Mul, MulRR,                 // acc * r[a]; r[a] * r[b]
    Div, RDiv, DivRR,           // acc / r[a]; r[a] / acc; r[a] / r[b] (divisor below Eps: no result)
    Pow, RPow, PowRR,           // powers with an exponent known only at run time
    // Unary operations of acc: acc * k; acc ^ k; acc * acc * acc; the functions; degrees to
    // radians and back. Each has a twin (the same name with R) that first loads r[a] into acc.
    MulK, PowK, Cube, Neg, Abs, Sqr, Sgn, Sin, Cos, Tan, Sqrt, Ln, Log, Exp, Atan, Int, Frac, Normal,
    Asin, Acos, Floor, Ceil, Rnd, ToRad, ToDeg,
    MulKR, PowKR, CubeR, NegR, AbsR, SqrR, SgnR, SinR, CosR, TanR, SqrtR, LnR, LogR, ExpR, AtanR, IntR,
    FracR, NormalR, AsinR, AcosR, FloorR, CeilR, RndR, ToRadR, ToDegR,
    Join,                       // where branches meet: acc stays
    CmpEq, CmpLt, CmpLe, CmpGt, CmpGe, CmpNe,        // acc = relation(r[a], r[b]) as 0 or 1
    JumpUnlessEq, JumpUnlessLt, JumpUnlessLe,        // to target unless relation(r[a], r[b])
    JumpUnlessGt, JumpUnlessGe, JumpUnlessNe,
    Not, BoolEq, BoolNe,        // !acc; r[a] == acc; r[a] != acc
    JumpIfZero, JumpIfNonZero, Jump,
    Charge,                     // the branch of an if( ) that runs: its units (k) are charged besides
};

static_assert(int(TermOpCode::ToDegR) - int(TermOpCode::MulKR) == int(TermOpCode::ToDeg) - int(TermOpCode::MulK));
// The twin of a unary operation that reads its operand from r[a].
[[nodiscard]] constexpr TermOpCode FromRegister(TermOpCode c) noexcept
{
    return TermOpCode(int(c) + int(TermOpCode::MulKR) - int(TermOpCode::MulK));
}

// Every value-producing operation also stores acc into r[dst] (a scratch register when the value is
// not needed again), so that spilling costs no operation of its own.
struct TermOp {
    TermOpCode code = TermOpCode::Join;
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint16_t dst = 1;      // for jumps: the target
    double k = 0.0;
};

class TermProgram {
public:
    // Compiles term's tree; a program that cannot take the term reports Usable() false.
    explicit TermProgram(const TTBaum& term);
    TermProgram(const TermProgram&) = delete;
    TermProgram& operator=(const TermProgram&) = delete;

    // Whether this program still matches term: the same root and angle mode. Edits of the nodes are
    // not seen here; the owning term drops its program on every change (TTBaum::TreeChanged).
    [[nodiscard]] bool Matches(const TTBaum& term) const noexcept
    {
        return m_root == term.baum && m_mode == std::uint8_t(term.AngleMode());
    }
    [[nodiscard]] bool Usable() const noexcept { return m_usable; }
    // The value at x, or false when the tree walk must evaluate (no result, or nested terms whose
    // status an evaluation would change).
    [[nodiscard]] bool Run(double x, double& y) noexcept;
    // After a tree walk: whether the nested terms of if( ) are back in the state the program keeps.
    void NoteTreeWalk() noexcept;
    [[nodiscard]] std::size_t OpCount() const noexcept { return m_ops.size(); }
    // Levels of the tree (nested terms counted along), found on the first question.
    [[nodiscard]] int TreeHeight();
    // What one evaluation of the term charges to the update's work before it runs (TermLimits.h,
    // TermWork): run by this program where it is usable, else walked; the branch terms of if( )
    // are not in it.
    [[nodiscard]] std::int64_t UnitsBeforeRun() const noexcept { return m_unitsBeforeRun; }
    // What the branches of if( ) that the last Run took cost (each charged only when it runs).
    [[nodiscard]] std::int64_t BranchUnitsOfRun() const noexcept { return m_branchUnits; }
    // What the tree walk charges besides, when it evaluates after the program left a value to it
    // (its branch terms charge themselves as they run).
    [[nodiscard]] std::int64_t TreeWalkUnits() const noexcept { return m_treeWalkUnits; }

private:
    friend class TermProgramBuilder;

    std::vector<TermOp> m_ops;
    std::vector<double> m_regs;             // r[0] = x, r[1] scratch, then constants and temporaries
    std::vector<TTBaum*> m_nestedTerms;     // branch terms and compared terms of if( )
    std::vector<TBoolBaum*> m_conditions;
    const TKnoten* m_root = nullptr;
    std::uint8_t m_mode = 0;
    int m_height = -1;
    std::int64_t m_unitsBeforeRun = WorkPerEvaluation;
    std::int64_t m_treeWalkUnits = WorkPerEvaluation;
    std::int64_t m_branchUnits = 0;
    bool m_usable = false;
    bool m_nestedClean = true;
};

} // namespace planora
