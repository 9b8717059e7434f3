// What an evaluation charges to the update's budget follows what it costs: its term's nodes by
// their kind, more where the tree walk evaluates; and a paint goes on with the budget of the
// update it shows.
#include "math/TermLimits.h"
#include "math/TermWeights.h"
#include "TermFakeDrawing.h"
#include "TermTestUtil.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace planora {
namespace {

using testing::Compile;
using testing::FakeDrawing;

// The units one evaluation of the text charges in an update of d.
std::int64_t ChargeOf(FakeDrawing& d, const QString& text)
{
    auto t = Compile(text, Rad, &d);
    EXPECT_EQ(t->status, tbOkay) << text.toStdString();
    const TermWorkScope update(&d);
    const std::int64_t before = d.WorkBudget().charged;
    double y = 0.0;
    t->Calculate(0.5, y);
    EXPECT_EQ(t->status, tbOkay) << text.toStdString();
    return d.WorkBudget().charged - before;
}

// Terms of the same nodes charge by their kinds: eight functions at least eight functions' work,
// and each more than an addition; a power more than a product; and the same term naming an object,
// which the tree walk evaluates, more than the compiled one.
TEST(TermWorkTest, AnEvaluationChargesWhatItsNodesCostByTheirKind)
{
    FakeDrawing d;
    d.Point(QStringLiteral("A"), 2.0, 3.0);
    const std::int64_t functions = ChargeOf(d, QStringLiteral("sin(cos(sin(cos(sin(cos(sin(cos(x))))))))"));
    const std::int64_t sums = ChargeOf(d, QStringLiteral("x+x+x+x+x+x+x+x+x"));
    const int function = UnitsOf(TermCost::Function), arithmetic = UnitsOf(TermCost::Arithmetic);
    EXPECT_GE(functions, 8 * function);
    EXPECT_GE(functions - sums, 8 * (function - arithmetic));
    EXPECT_GT(ChargeOf(d, QStringLiteral("x^2.5")), ChargeOf(d, QStringLiteral("x*2.5")));
    const std::int64_t walked = ChargeOf(d, QStringLiteral("sin(cos(sin(cos(sin(cos(sin(cos(x(A)))))))))"));
    EXPECT_GE(walked, functions + 8 * UnitsOf(TermCost::WalkedNode) + UnitsOf(TermCost::ObjectValue));
}

// Every token of the term language has a row of the weight table, and a node of it is charged
// that row's units (and a walked node's more where the tree walk evaluates it): the operators and
// logic, the conditions, and each function of the name table. A byte that is no token costs the
// walk of one node, where the walk stops with a fault.
TEST(TermWorkTest, EveryTokenIsChargedByItsRowOfTheWeightTable)
{
    std::vector<std::uint8_t> tokens = {tkNumber, tkX,       tkPlus,        tkMinus, tkTimes, tkDivide, tkPower,
                                        tkUserFunc, tkDegree, tkEquiv,     tkAntivalence, tkOr, tkXor, tkAnd,
                                        tkNot,    tkTrue,    tkFalse,       tkBoolParen, tkCompare};
    for (std::size_t i = 0; i < TermFunctionNames.size(); ++i)
        tokens.push_back(std::uint8_t(i < 35 ? int(i) + 7 : int(i) - 35 + tkParall));
    const int walked = UnitsOf(TermCost::WalkedNode);
    for (const std::uint8_t token : tokens) {
        SCOPED_TRACE(int(token));
        const TokenCost* row = FindTokenCost(token);
        ASSERT_NE(row, nullptr) << "a token of the language has no weight";
        EXPECT_NE(row->cost, TermCost::Evaluation);
        EXPECT_NE(row->cost, TermCost::WalkedNode);
        EXPECT_EQ(NodeWork(token, true), UnitsOf(row->cost));
        EXPECT_EQ(NodeWork(token, false), UnitsOf(row->cost) + walked);
    }
    for (const std::uint8_t noToken : {std::uint8_t(42), std::uint8_t(99), std::uint8_t(255)}) {
        EXPECT_EQ(FindTokenCost(noToken), nullptr) << int(noToken);
        EXPECT_EQ(NodeWork(noToken, true), walked) << int(noToken);
    }
}

// A condition charges the branch it takes, not the others: an if( ) whose heavy branch is not
// taken costs about what its light branch does, nested ones too, compiled or walked.
TEST(TermWorkTest, AConditionChargesOnlyTheBranchItTakes)
{
    FakeDrawing d;
    d.Point(QStringLiteral("A"), 2.0, 3.0);
    const QString heavy = QStringLiteral("sin(cos(sin(cos(sin(cos(sin(cos(x))))))))");
    struct Case {
        const char* what;
        QString taken, notTaken;
    } cases[] = {
        {"compiled", QStringLiteral("if(x<1;1;") + heavy + u')', QStringLiteral("if(x>1;1;") + heavy + u')'},
        {"walked", QStringLiteral("if(x<1;x(A);") + heavy + u')', QStringLiteral("if(x>1;x(A);") + heavy + u')'},
        {"nested", QStringLiteral("if(x<1;1;if(x<2;") + heavy + u';' + heavy + QStringLiteral("))"),
         QStringLiteral("if(x>1;1;if(x<2;") + heavy + u';' + heavy + QStringLiteral("))")},
    };
    const std::int64_t heavyAlone = ChargeOf(d, heavy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t light = ChargeOf(d, c.taken);      // at 0.5: the light branch
        const std::int64_t withHeavy = ChargeOf(d, c.notTaken);   // at 0.5: the heavy one
        EXPECT_LT(light, heavyAlone) << "the branch not taken was charged";
        EXPECT_GE(withHeavy, heavyAlone) << "the branch taken was not charged";
    }
}

// The first paint after an update goes on with the update's budget: spent up to its bound, the
// update leaves the paint nothing. A later paint (one for a resize, say) and the next update
// start afresh.
TEST(TermWorkTest, APaintSharesTheBudgetOfTheUpdateItShows)
{
    FakeDrawing d;
    {
        const TermWorkScope update(&d);
        ASSERT_TRUE(d.ChargeWork(MaxUpdateUnits - 10));
    }
    {
        const TermWorkScope paint(&d, nullptr, TermWorkKind::Paint);
        EXPECT_FALSE(d.ChargeWork(100)) << "the paint started a budget of its own";
        EXPECT_TRUE(d.ChargeWork(10));
    }
    {
        const TermWorkScope resize(&d, nullptr, TermWorkKind::Paint);
        EXPECT_TRUE(d.ChargeWork(100));
    }
    {
        const TermWorkScope update(&d);
        EXPECT_TRUE(d.ChargeWork(MaxUpdateUnits));
    }
}

// The sample count of a graph probes its term once per unit step of the window: each probe is one
// walk of the whole term, charged as an evaluation, however many periodic or step functions the
// term nests (a probe per function would walk each argument anew, the square of the depth in
// all); an if( ) also evaluates the terms its condition compares, to take its branch. A count at
// its most ends the probes. Once the budget refuses a probe the estimate ends, with no further
// refusal.
TEST(TermWorkTest, TheSampleEstimateChargesOneWalkOfTheTermPerProbe)
{
    const auto nested = [](const char* fn, int depth) {
        QString s = QStringLiteral("5*x");
        for (int i = 0; i < depth; ++i)
            s = QLatin1String(fn) + u'(' + s + u')';
        return s;
    };
    FakeDrawing d;
    constexpr int window = 21;   // probes at -10, -9, ..., 10
    const struct {
        const char* what;
        QString text;
        int walks, evaluations;
    } cases[] = {
        {"60 nested sines", nested("sin", 60), window, window},
        {"120 nested sines", nested("sin", 120), window, window},
        {"nested floors", nested("floor", 40), window, window},
        {"functions in the condition and both branches",
         QStringLiteral("if(sin(x) < cos(x); ") + nested("sin", 20) + QStringLiteral("; rnd(x/3)) + sin(2*x)"), window,
         3 * window},
        {"the most samples after two probes", QStringLiteral("sin(100*x)"), 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto t = Compile(c.text, Rad, &d);
        ASSERT_EQ(t->status, tbOkay);
        const TermWorkBudget before = d.WorkBudget();
        int steps = 37;
        {
            const TermWorkScope update(&d);
            EstimateGraphSampleCount(*t, steps, -10, 10);
        }
        const TermWorkBudget& after = d.WorkBudget();
        const std::int64_t walk = TermWork(t->baum, false);
        EXPECT_GT(steps, 37);
        EXPECT_EQ(after.evaluated - before.evaluated, c.evaluations);
        EXPECT_GE(after.charged - before.charged, c.walks * walk);
        EXPECT_LE(after.charged - before.charged, c.evaluations * walk);
        EXPECT_EQ(after.refused, before.refused);

        const TermWorkScope spent(&d);
        ASSERT_TRUE(d.ChargeWork(MaxUpdateUnits - walk / 2));
        const std::int64_t refused = d.WorkBudget().refused;
        int cut = 37;
        EstimateGraphSampleCount(*t, cut, -10, 10);
        EXPECT_EQ(d.WorkBudget().refused - refused, 1) << "the estimate went on past the budget";
        EXPECT_EQ(cut, 37);
    }
}

} // namespace
} // namespace planora
