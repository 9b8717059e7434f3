#pragma once
// What a term's evaluation charges to the work budget of an update (TermLimits.h, MaxUpdateUnits):
// a part for the evaluation and the loop that asks for it, and for each node of its term a weight
// by the kind of work its token does, more for a node the tree walk evaluates (a term that names
// objects, random( ), any value the compiled program leaves to the walk). The weights are
// measured: bench_update_budget runs one update to the bound for a term made of each kind of work
// below and prints the nanoseconds one unit took there ("ns per unit"); each weight is set so that
// a unit of every kind takes about the same time, and so that one budget takes about the same time
// whatever the terms are made of. Each row keeps what was measured at its weight, for the next
// measurement to compare. This table and the bound are the only place the numbers stand.
#include "math/TermNode.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace planora {

// The kinds of work a term's evaluation does; each is a row of TermCostWeights, in this order.
enum class TermCost : std::uint8_t {
    Evaluation,    // once per evaluation, with the loop that asks for it
    WalkedNode,    // besides its kind, for each node the tree walk evaluates
    Free,          // a number, x, a bracket, true or false: nothing of its own
    Condition,     // an if( ) or a comparison
    Arithmetic,    // an addition, a product, a sign, a rounding, a logical operator
    Division,      // a quotient or a square root
    Function,      // a function of the library (sine, logarithm, ...)
    Power,         // a power and the functions computed by one (tangent, normal distribution)
    GraphCall,     // a call of a graph, besides the called graph's own evaluation
    ObjectValue,   // a value of a drawing object, a predicate of objects
    GraphSample,   // a graph's sample besides its evaluation: the refinement's tests, its screen point
};
inline constexpr std::size_t TermCostCount = 11;

struct TermCostWeight {
    TermCost cost;
    int units;              // charged per node of the kind (per evaluation for Evaluation)
    double nsPerUnit;       // what one unit took in bench_update_budget at this weight
    const char* measuredBy; // the kind of term of bench_update_budget that measures it
};

// Measured with the optimised build, the mean of three runs at a load of 5 to 7 on 15 cores: one
// budget took 0.63 to 0.73 s for every kind below, 0.78 to 0.81 s for a graph calling itself. A
// graph call's time is about two thirds the casts that find the called graph; a call of another
// graph costs less per unit than one of a graph calling itself, so its weight lies between the two.
inline constexpr std::array<TermCostWeight, TermCostCount> TermCostWeights = {{
    {TermCost::Evaluation, 28, 0.87, "evaluations"},
    {TermCost::WalkedNode, 4, 0.83, "walked sums"},
    {TermCost::Free, 0, 0.0, "-"},
    {TermCost::Condition, 9, 0.82, "conditions"},
    {TermCost::Arithmetic, 3, 0.80, "sums and products"},
    {TermCost::Division, 4, 0.84, "quotients and roots"},
    {TermCost::Function, 25, 0.84, "nested functions"},
    {TermCost::Power, 37, 0.88, "powers"},
    {TermCost::GraphCall, 420, 0.81, "graph calls"},
    {TermCost::ObjectValue, 33, 0.85, "object values"},
    // Not a term: profiled over the first update of 4,000 graphs x(Pk)*sin(x)+y(P1) at 1200 x 900
    // pixels, about 38 % of its time and some 95 ns a sample lay outside the evaluations.
    {TermCost::GraphSample, 112, 0.85, "graph samples (profile)"},
}};

[[nodiscard]] constexpr int UnitsOf(TermCost cost) noexcept
{
    return TermCostWeights[std::size_t(cost)].units;
}

inline constexpr int WorkPerEvaluation = UnitsOf(TermCost::Evaluation);

struct TokenCost {
    std::uint8_t token;
    TermCost cost;
};

// Every token of the term language with the kind of work its node does.
inline constexpr TokenCost TokenCosts[] = {
    {tkNumber, TermCost::Free}, {tkX, TermCost::Free}, {tkParen, TermCost::Free},
    {tkBoolParen, TermCost::Free}, {tkTrue, TermCost::Free}, {tkFalse, TermCost::Free},
    {tkIf, TermCost::Condition}, {tkCompare, TermCost::Condition},
    {tkPlus, TermCost::Arithmetic}, {tkMinus, TermCost::Arithmetic}, {tkTimes, TermCost::Arithmetic},
    {tkChangeSign, TermCost::Arithmetic}, {tkAbs, TermCost::Arithmetic}, {tkSqr, TermCost::Arithmetic},
    {tkInt, TermCost::Arithmetic}, {tkFrac, TermCost::Arithmetic}, {tkSgn, TermCost::Arithmetic},
    {tkFloor, TermCost::Arithmetic}, {tkCeil, TermCost::Arithmetic}, {tkRnd, TermCost::Arithmetic},
    {tkGrad, TermCost::Arithmetic}, {tkBogen, TermCost::Arithmetic}, {tkDegree, TermCost::Arithmetic},
    {tkNot, TermCost::Arithmetic}, {tkAnd, TermCost::Arithmetic}, {tkOr, TermCost::Arithmetic},
    {tkXor, TermCost::Arithmetic}, {tkEquiv, TermCost::Arithmetic}, {tkAntivalence, TermCost::Arithmetic},
    {tkDivide, TermCost::Division}, {tkSqrt, TermCost::Division},
    {tkSin, TermCost::Function}, {tkCos, TermCost::Function}, {tkLn, TermCost::Function},
    {tkExp, TermCost::Function}, {tkLog, TermCost::Function}, {tkArctan, TermCost::Function},
    {tkArcsin, TermCost::Function}, {tkArccos, TermCost::Function}, {tkRandom, TermCost::Function},
    {tkPower, TermCost::Power}, {tkTan, TermCost::Power}, {tkNormal, TermCost::Power},
    {tkUserFunc, TermCost::GraphCall},
    {tkDist, TermCost::ObjectValue}, {tkAngleWidth, TermCost::ObjectValue}, {tkXCoord, TermCost::ObjectValue},
    {tkYCoord, TermCost::ObjectValue}, {tkLen, TermCost::ObjectValue}, {tkRadius, TermCost::ObjectValue},
    {tkArea, TermCost::ObjectValue}, {tkVal, TermCost::ObjectValue}, {tkDivRatio, TermCost::ObjectValue},
    {tkSlope, TermCost::ObjectValue}, {tkParall, TermCost::ObjectValue}, {tkOrtho, TermCost::ObjectValue},
    {tkIncid, TermCost::ObjectValue}, {tkValid, TermCost::ObjectValue},
};

// The row of a token, or nullptr for a byte that is no token of the language (a damaged record).
[[nodiscard]] constexpr const TokenCost* FindTokenCost(std::uint8_t token) noexcept
{
    for (const TokenCost& t : TokenCosts)
        if (t.token == token)
            return &t;
    return nullptr;
}

namespace detail {
[[nodiscard]] constexpr bool CostRowsInOrder() noexcept
{
    for (std::size_t i = 0; i < TermCostCount; ++i)
        if (std::size_t(TermCostWeights[i].cost) != i)
            return false;
    return true;
}
[[nodiscard]] constexpr bool EachTokenOnce() noexcept
{
    for (const TokenCost& t : TokenCosts)
        if (FindTokenCost(t.token) != &t)
            return false;
    return true;
}
// Every function of the name table has a row.
[[nodiscard]] constexpr bool EachNamedFunctionListed() noexcept
{
    for (int i = 0; i < int(TermFunctionNames.size()); ++i)
        if (FindTokenCost(TermFunctionToken(i)) == nullptr)
            return false;
    return true;
}
} // namespace detail
static_assert(detail::CostRowsInOrder(), "TermCostWeights lists each kind of work once, in the order of TermCost");
static_assert(detail::EachTokenOnce(), "TokenCosts lists a token twice");
static_assert(detail::EachNamedFunctionListed(), "a function of the term language has no kind of work");

} // namespace planora
