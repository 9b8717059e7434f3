/*
 * Takes terms from text to value and checks the number they give, the status and message they end
 * with, and whether the caller's y is written at all. Terms go through Compile and Eval, or
 * through TTBaum::Calculate directly where y has to be watched or the tree is built by hand. A
 * term's status tells the stages apart: tbCompError comes from reading the text, tbCalcError from
 * evaluating a tree that was read without fault. The last test leaves values aside and checks how
 * many sample steps a term's graph is given.
 */
#include "math/TermTree.h"
#include "platform/Random.h"
#include "platform/ResourceStrings.h"
#include "TermTestUtil.h"

#include <cmath>
#include <numbers>
#include <set>

namespace planora {
namespace {

using testing::Compile;
using testing::Eval;

TEST(TermEvaluatorTest, ValuesInBothAngleModes)
{
    const double pi = std::numbers::pi;
    // The degree sign and Deg mode each convert once, so sin(30°) in Deg converts twice and gives
    // the sine of about 0.00914. The last case shows that the mode reaches terms nested in a
    // condition: 30 degrees has the sine 0.5 and takes the first branch, while 30 radians has
    // about -0.99 and would take the second.
    const struct {
        const char16_t* text;
        AngleModeTyp mode;
        double x, value;
    } cases[] = {
        {u"sin(30\u00b0)", Rad, 0, 0.5},
        {u"sin(30)", Deg, 0, 0.5},
        {u"sin(30\u00b0)", Deg, 0, std::sin(30 * (pi / 180) * (pi / 180))},
        {u"cos(pi)", Rad, 0, -1},
        {u"tan(45)", Deg, 0, 1},
        {u"arcsin(0.5)", Deg, 0, 30},
        {u"arccos(0)", Rad, 0, pi / 2},
        {u"arctan(1)", Deg, 0, 45},
        {u"grad(pi)", Rad, 0, 180},
        {u"bogen(180)", Deg, 0, pi},
        {u"log(100)", Rad, 0, 2},
        {u"ln(e)", Rad, 0, 1},
        {u"exp(1)", Rad, 0, std::numbers::e},
        {u"sqrt(16)", Rad, 0, 4},
        {u"sqr(-3)", Rad, 0, 9},
        {u"abs(-2)", Rad, 0, 2},
        {u"cs(x)", Rad, 2, -2},
        {u"floor(-2.5)", Rad, 0, -3},
        {u"ceil(-2.5)", Rad, 0, -2},
        {u"int(-2.5)", Rad, 0, -2},
        {u"frac(-2.5)", Rad, 0, -0.5},
        {u"rnd(-2.5)", Rad, 0, -3},
        {u"rnd(2.5)", Rad, 0, 3},
        {u"rnd(2000000000.5)", Rad, 0, 2000000001},
        {u"sgn(1E-13)", Rad, 0, 0},
        {u"sgn(-0.5)", Rad, 0, -1},
        {u"normal(0)", Rad, 0, 0.3989422804014327},
        {u"(-2)^3", Rad, 0, -8},
        {u"x^0.5", Rad, 4, 2},
        {u"if(x < 0; -x; x)", Rad, -3, 3},
        {u"if(x < 0; -x; x)", Rad, 2, 2},
        {u"if(sin(x) > 0.4; 1; 0)", Deg, 30, 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        auto t = Compile(text, c.mode);
        ASSERT_TRUE(t->is_okay()) << text.toStdString();
        EXPECT_NEAR(Eval(*t, c.x), c.value, 1e-12) << text.toStdString();
        EXPECT_EQ(t->status, tbOkay) << text.toStdString() << ": " << t->error_str.toStdString();
    }
}

// A domain error does not stop the evaluation: in 1/0 + sqrt(-1) the right operand is still
// computed and its message replaces the one for the division. Such errors leave error_spot at 0,
// unlike the overflow faults in the next test. All these terms compile, so the failure has to come
// from the evaluation.
TEST(TermEvaluatorTest, DomainErrorsKeepTheLastMessage)
{
    InitTermEngine();
    const struct {
        const char16_t* text;
        int message;
    } cases[] = {
        {u"1/0", RS_DivisionByZero},
        {u"1/0 + sqrt(-1)", RS_NegativeRadicand},
        {u"ln(0)", RS_LnArgument},
        {u"log(-1)", RS_LogArgument},
        {u"tan(pi/2)", RS_InvalidArgument},
        {u"arcsin(2)", RS_InvalidArgument},
        {u"arccos(-1.5)", RS_InvalidArgument},
        {u"floor(3E9)", RS_InvalidArgument},
        {u"rnd(-3E9)", RS_InvalidArgument},
        {u"(-8)^0.5", RS_InvalidArgument},
        {u"if(x < 0; 1/0; 1)", RS_DivisionByZero},
        {u"val(@1)", RS_NoFittingObject},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        auto t = Compile(text);
        ASSERT_TRUE(t->is_okay()) << text.toStdString();
        // With x at -1 the condition x < 0 holds, so the if( ) case runs into its failing branch.
        Eval(*t, -1);
        EXPECT_EQ(t->status, tbCalcError) << text.toStdString();
        EXPECT_EQ(t->error_str, ResStr(c.message)) << text.toStdString();
        EXPECT_EQ(t->error_spot, 0) << text.toStdString();
    }
}

// An overflow breaks off the evaluation before y is written, so the 42 put in beforehand must
// still be there. It reports error_spot 1. The other accepted outcome is that an operation refuses
// its argument itself, as the power may for 10^400; y is not checked then.
TEST(TermEvaluatorTest, ArithmeticFaultsEndTheEvaluationAndKeepY)
{
    for (const char* text : {"exp(1000)", "1E300*1E300", "1E308+1E308", "10^400"}) {
        auto t = Compile(QString::fromLatin1(text));
        ASSERT_TRUE(t->is_okay()) << text;
        double y = 42.0;
        t->Calculate(1.0, y);
        EXPECT_EQ(t->status, tbCalcError) << text;
        if (t->error_str == ResStr(RS_RangeOverflow)) {
            EXPECT_EQ(t->error_spot, 1) << text;
            EXPECT_EQ(y, 42.0) << text;
        } else {
            EXPECT_EQ(t->error_str, ResStr(RS_InvalidArgument)) << text;   // the power refused
        }
    }
    // A partial tree with a missing operand is a fault, not a crash.
    TTBaum t(nullptr, Rad);
    t.baum = new TKnoten(tkPlus, 0.0, new TKnoten(tkNumber, 1.0), nullptr);
    t.status = tbOkay;
    double y = 7.0;
    t.Calculate(0, y);
    EXPECT_EQ(t.status, tbCalcError);
    EXPECT_EQ(t.error_str, ResStr(RS_RangeOverflow));
    EXPECT_EQ(y, 7.0);
}

TEST(TermEvaluatorTest, DeepAndChangedTreesEvaluateCorrectly)
{
    // Right-nested sums need a deep evaluation stack.
    QString text = QStringLiteral("x");
    // Each left operand 1 has to wait until the bracket to its right is done, so 60 values are
    // pending before x is reached. The sum is then 60 + 0.5.
    for (int i = 0; i < 60; ++i)
        text = QStringLiteral("1+(") + text + u')';
    auto deep = Compile(text);
    ASSERT_TRUE(deep->is_okay());
    EXPECT_EQ(Eval(*deep, 0.5), 60.5);
    // A tree relinked in place evaluates as it now stands.
    auto t = Compile(QStringLiteral("x - 1"));
    EXPECT_EQ(Eval(*t, 3), 2.0);
    // The Eval before this swap matters: anything kept from evaluating x - 1 would show up as a
    // stale 2. After the swap the tree reads 1 - x, which is -2 at x = 3. TreeChanged has to
    // follow a change made directly to the nodes.
    t->baum->SwitchChildren();
    t->TreeChanged();
    EXPECT_EQ(Eval(*t, 3), -2.0);
    auto copy = Compile(QStringLiteral("0"));
    // The copy must take over the relinked tree; its own old term would still give 0.
    copy->CopyFrom(*t);
    EXPECT_EQ(Eval(*copy, 3), -2.0);
}

TEST(TermEvaluatorTest, FailedCompileIsNeverEvaluated)
{
    auto t = Compile(QStringLiteral("2pi"));
    double y = 5.0;
    t->Calculate(0, y);
    EXPECT_EQ(t->status, tbCompError);
    EXPECT_EQ(t->error_str, ResStr(RS_SyntaxError));
    // Counted from 1, spot 2 is the p, where an operator would have to stand after the number.
    EXPECT_EQ(t->error_spot, 2);
    EXPECT_EQ(y, 5.0);
}

TEST(TermEvaluatorTest, EmptyTermLeavesYAndSourceOnlyTermCompilesOnDemand)
{
    TTBaum empty(nullptr, Rad);
    double y = 3.0;
    empty.Calculate(1, y);
    EXPECT_EQ(empty.status, tbOkay);
    EXPECT_EQ(y, 3.0);

    InitTermEngine();
    TTBaum lazy(nullptr, Rad);
    lazy.source_str = QStringLiteral("2*x");
    // No compile call comes before this: Calculate finds a source text without a tree and reads it
    // first. y still holds 3 from the empty term, so 8 can only come from 2*4.
    lazy.Calculate(4, y);
    EXPECT_EQ(lazy.status, tbOkay);
    EXPECT_EQ(y, 8.0);
}

TEST(TermEvaluatorTest, RandomValuesStayInTheirRange)
{
    GlobalRandom().Seed(12345);
    auto unit = Compile(QStringLiteral("random(1) + 10*random(0)"));
    auto dice = Compile(QStringLiteral("random(6)"));
    std::set<double> faces;
    for (int i = 0; i < 200; ++i) {
        const double u = Eval(*unit, 0);
        EXPECT_GE(u, 0.0);
        // The bound 11 fits both random(1) and random(0) staying from 0 to below 1, the second
        // being multiplied by 10.
        EXPECT_LT(u, 11.0);
        const double d = Eval(*dice, 0);
        EXPECT_EQ(d, std::floor(d));
        faces.insert(d);
    }
    // The sets must be equal, so every face has to turn up as well as no other. With 200 even
    // draws the chance of missing one is about 1 in 10^15.
    EXPECT_EQ(faces, (std::set<double>{0, 1, 2, 3, 4, 5}));
}

// The counts expected for cos(7*x), sin(20*x) and sin(5*x) match three steps per period: cos(7*x)
// has about 22.28 periods in 20 units, which makes 66.8, rounded to 67. For sin(x) that would be
// below 10, so the given 37 stays; for sin(100*x) it would be about 955, and the count ends at
// 350. Periods count in either branch of an if( ), in its condition and in nested calls.
TEST(TermEvaluatorTest, GraphSampleCountFromPeriodicAndStepFunctions)
{
    const struct {
        const char* text;
        double xmin, xmax;
        int expected;
    } cases[] = {
        {"sin(x)", -10, 10, 37},
        {"sin(100*x)", -10, 10, 350},
        {"int(x)", -10, 10, 100},
        {"2*floor(3*x)", -10, 10, 180},
        {"if(x < 0; cos(50*x); 1)", -10, 10, 350},
        {"if(x > 0; 1; cos(7*x))", -10, 10, 67},
        {"if(sin(20*x) > 0; 1; -1)", -10, 10, 191},
        {"sin(sin(sin(sin(5*x))))", -10, 10, 48},
        {"x^2", -10, 10, 37},
    };
    for (const auto& c : cases) {
        auto t = Compile(QString::fromLatin1(c.text));
        // steps is both input and result, so it has to be set afresh for each case.
        int steps = 37;
        EXPECT_TRUE(EstimateGraphSampleCount(*t, steps, c.xmin, c.xmax));
        EXPECT_EQ(steps, c.expected) << c.text;
    }
    // A huge window is probed a bounded number of times.
    auto t = Compile(QStringLiteral("sin(x)"));
    int steps = 37;
    EXPECT_TRUE(EstimateGraphSampleCount(*t, steps, 0, 1e12));
    EXPECT_EQ(steps, 350);
}

} // namespace
} // namespace planora
