// The compiled evaluation form against the tree walk: every result bit, status, message, position
// and the state of the nested terms of if( ) must agree, over formulas with every operator and
// function, both angle modes and x values that hit every domain fault.
#include "math/BoolTerm.h"
#include "math/TermProgram.h"
#include "math/TermTree.h"
#include "TermTestUtil.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace planora {
namespace {

using testing::Compile;

struct Outcome {
    std::uint64_t bits;
    tbStatTyp status;
    QString message;
    int spot;
    std::vector<int> nested;   // status of every nested term, FOkay of every condition
};

void CollectNested(const TKnoten* n, std::vector<int>& out);

void CollectTerm(const TTBaum* t, std::vector<int>& out)
{
    if (t == nullptr)
        return;
    out.push_back(int(t->status) * 2 + (t->error_str.isEmpty() ? 0 : 1));
    CollectNested(t->baum, out);
}

void CollectNested(const TKnoten* n, std::vector<int>& out)
{
    if (n == nullptr)
        return;
    if (n->token == tkIf) {
        if (const TBoolBaum* c = n->condition()) {
            out.push_back(c->IsOkay() ? 1 : 0);
            CollectNested(c->Tree(), out);
        }
        if (n->right_ch != nullptr) {
            CollectTerm(n->right_ch->leftTerm(), out);
            CollectTerm(n->right_ch->rightTerm(), out);
        }
        return;
    }
    if (n->HoldsTerms()) {
        CollectTerm(n->leftTerm(), out);
        CollectTerm(n->rightTerm(), out);
        return;
    }
    CollectNested(n->left_ch, out);
    CollectNested(n->right_ch, out);
}

Outcome Evaluate(TTBaum& t, double x, bool byTreeWalk)
{
    double y = -12345.5;   // an evaluation that ends in a fault leaves y as it was
    if (byTreeWalk)
        t.CalculateByTreeWalk(x, y);
    else
        t.Calculate(x, y);
    Outcome o{std::bit_cast<std::uint64_t>(y), t.status, t.error_str, t.error_spot, {}};
    CollectNested(t.baum, o.nested);
    return o;
}

std::string Describe(const char* text, AngleModeTyp mode, double x)
{
    return std::string(text) + (mode == Deg ? " [Deg]" : " [Rad]") + " at x = " + std::to_string(x) + " ("
           + std::to_string(std::bit_cast<std::uint64_t>(x)) + ")";
}

// Both evaluations of one formula over all sample points, in the same order, so that the compiled
// form also meets the states that earlier faults left behind.
void ExpectSameAsTreeWalk(const char* text, AngleModeTyp mode, const std::vector<double>& xs, bool compiles)
{
    auto viaProgram = Compile(QString::fromUtf8(text), mode);
    auto viaWalk = Compile(QString::fromUtf8(text), mode);
    ASSERT_TRUE(viaProgram->is_okay()) << text;
    for (int round = 0; round < 2; ++round) {
        for (double x : xs) {
            const Outcome a = Evaluate(*viaProgram, x, false);
            const Outcome b = Evaluate(*viaWalk, x, true);
            const std::string where = Describe(text, mode, x);
            EXPECT_EQ(a.bits, b.bits) << where << ": " << std::bit_cast<double>(a.bits) << " vs "
                                      << std::bit_cast<double>(b.bits);
            EXPECT_EQ(a.status, b.status) << where;
            EXPECT_EQ(a.message, b.message) << where << ": " << a.message.toStdString();
            EXPECT_EQ(a.spot, b.spot) << where;
            EXPECT_EQ(a.nested, b.nested) << where;
        }
    }
    EXPECT_EQ(viaProgram->HasEvaluationProgram(), compiles) << text;
}

std::vector<double> SamplePoints()
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> xs = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, -0.5, 3.0, 1e-13, -1e-13, 90.0, -90.0, 180.0,
                              std::numbers::pi / 2, -std::numbers::pi / 2, std::numbers::pi, 2.5, -2.5, 1e6, -1e6,
                              3e9, -3e9, 1e154, 1e155, 1e300, -1e300, 4.9e-324, 1e-310, inf, -inf,
                              std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 40; ++i)
        xs.push_back(-4.0 + 0.2 * i + 0.013);
    return xs;
}

TEST(TermProgramTest, CompiledFormMatchesTheTreeWalkBitForBit)
{
    const struct {
        const char* text;
        bool compiles;
    } formulas[] = {
        // arithmetic, precedence, powers (whole, fractional, negative, variable exponents)
        {"3*x^2 - 2*x + 1", true},
        {"x^3 - 4*x^2 + x - 7", true},
        {"-x^2", true},
        {"2^3^2 + x", true},
        {"(x+1)*(x-1)/(x+2)", true},
        {"x^0.5 + x^(-1) + x^x", true},
        {"(-8)^(1/3) + x", true},
        {"2^x - x^(x-1)", true},
        {"(x+1)^2 + (x-1)^3 + (2*x)^4", true},
        {"1E200*x*x", true},
        {"10^400 + x", true},
        {"x/4 + x/3 + x/0.1 + 3/x", true},
        {"x/1E-13 + x/0.5", true},
        {"1/(x-1) + 1/(x+1)", true},
        {"1/0 + x", true},
        {"-(-(x))", true},
        {"cs(x) + cs(2)", true},
        // functions
        {"sin(x) + cos(x) + tan(x)", true},
        {"2*sin(3*x) + cos(x)", true},
        {"sin(cos(tan(x/10)))", true},
        {"sqrt(x^2 + 1) + sqrt(x)", true},
        {"ln(abs(x) + 1)*arctan(x)", true},
        {"ln(x) + log(x) + log(100)", true},
        {"exp(-x^2/2) + exp(x)", true},
        {"exp(1000) + x", true},
        // a non-finite intermediate value that the next function would turn finite again
        {"arctan(1E300*x*x) + sgn(x*x*1E300) + exp(-1E300*x*x) + normal(1E300*x*x)", true},
        {"1/(1E300*x*x) + x^(1E300*x*x) + (1E300*x*x)^0 + 2^(x*1E308)", true},
        {"if(1E300*x*x > 1; 1; 2)", true},
        {"arcsin(x) + arccos(x/2)", true},
        {"int(x) + frac(x) + normal(x)", true},
        {"floor(x*1E3) + ceil(x) + rnd(x)", true},
        {"abs(x - 1) + sqr(x) + sgn(x)", true},
        {"sgn(x*1E-12) + sgn(x - 2)", true},
        {"grad(x) + bogen(x)", true},
        {"sin(30\u00b0) + x\u00b0 + sin(x\u00b0)", true},
        // constants that fold, and constant faults that must not
        {"2*pi*x + sin(pi/4) + e", true},
        {"sqrt(-4) + x", true},
        {"ln(0)*x + 1", true},
        {"tan(pi/2)*0 + x", true},
        {"arcsin(2) + x", true},
        {"floor(3E9) + x", true},
        // if( ) with every relation, logic, nested ifs and faults inside conditions
        {"if(x < 0; -x; x^2)", true},
        {"if(x <= 1; x; 2*x)", true},
        {"if(x > 1; 1/x; x)", true},
        {"if(x >= 0; sqrt(x); -sqrt(-x))", true},
        {"if(x = 2; 100; x)", true},
        {"if(x <> 2; x; 0)", true},
        {"if(x*x < 4 AND x > 0; ln(x); 0)", true},
        {"if(x < -1 OR x > 1; 1; 0) + x", true},
        {"if(NOT x < 0; x; 0)", true},
        {"if(x < 0 XOR x > -1; 1; 2)", true},
        {"if(x < 0 = x < 1; 1; 2)", true},
        {"if(x < 0 <> x < 1; 1; 2)", true},
        {"if(TRUE; x; 0) + if(FALSE; 0; x)", true},
        {"if((x > 0); x; -x)", true},
        {"if(sqrt(x) < 1; 1; 2)", true},
        {"if(ln(x) > 0 AND x < 10; 1; 2)", true},
        {"if(x < 0; if(x < -1; 1/0; sqrt(x)); exp(x))", true},
        {"sin(if(x < 0; x; 2*x)) + if(x > 0; 1; 0)*x", true},
        {"exp(if(x > 0; 1E300*x; 0))", true},
        // the tree walk alone
        {"random(6)*0 + x", false},
    };
    const std::vector<double> xs = SamplePoints();
    for (const auto& f : formulas)
        for (AngleModeTyp mode : {Rad, Deg})
            ExpectSameAsTreeWalk(f.text, mode, xs, f.compiles);
}

TKnoten* FindToken(TKnoten* n, std::uint8_t token)
{
    if (n == nullptr || n->token == token)
        return n;
    TKnoten* l = FindToken(n->left_ch, token);
    return l != nullptr ? l : FindToken(n->right_ch, token);
}

TEST(TermProgramTest, EditsInsideIfAreRecompiledAfterTreeChanged)
{
    // The program of an if( ) term reads the nodes of its condition and branch terms: an edit there
    // followed by TreeChanged of the outer term evaluates the edited tree, compiled again.
    auto t = Compile(QStringLiteral("if(x > 0; x + 1; x - 1)"));
    double y = 0.0;
    t->Calculate(2, y);
    ASSERT_TRUE(t->HasEvaluationProgram());
    ASSERT_EQ(y, 3.0);
    TKnoten* ifNode = FindToken(t->baum, tkIf);
    ASSERT_NE(ifNode, nullptr);
    TKnoten* thenSum = ifNode->right_ch->leftTerm()->baum;
    ASSERT_EQ(thenSum->token, tkPlus);
    TKnoten* compare = ifNode->condition()->Tree();
    ASSERT_EQ(compare->token, tkCompare);

    struct Edit {
        const char* what;
        std::function<void()> apply;
        double x;
        double expected;
    };
    const Edit edits[] = {
        {"then-branch constant 1 -> 10", [&] { thenSum->right_ch->setValue(10); }, 2, 2 + 10},
        {"then-branch operands switched", [&] { thenSum->SwitchChildren(); }, 2, 10 + 2},
        {"relation > -> <", [&] { compare->setValue(rcLess); }, 2, 2 - 1},
        {"else-branch operands switched", [&] { ifNode->right_ch->rightTerm()->baum->SwitchChildren(); }, 2, 1 - 2},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        e.apply();
        t->TreeChanged();
        EXPECT_FALSE(t->HasEvaluationProgram());
        t->Calculate(e.x, y);
        EXPECT_EQ(y, e.expected);
        EXPECT_TRUE(t->HasEvaluationProgram());
        double walked = 0.0;
        t->CalculateByTreeWalk(e.x, walked);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(y), std::bit_cast<std::uint64_t>(walked));
    }
}

TEST(TermProgramTest, EditedTreesAreRecompiled)
{
    double y = 0.0;
    // Nodes edited in place through their own methods, announced by TreeChanged.
    auto t = Compile(QStringLiteral("(x - 1)*2 + 5"));
    t->Calculate(3, y);
    ASSERT_TRUE(t->HasEvaluationProgram());
    ASSERT_EQ(y, 9.0);
    t->baum->right_ch->setValue(7);
    t->TreeChanged();
    t->Calculate(3, y);
    EXPECT_EQ(y, 11.0);
    FindToken(t->baum, tkMinus)->SwitchChildren();   // (1 - x)*2 + 7
    t->TreeChanged();
    t->Calculate(3, y);
    EXPECT_EQ(y, 3.0);
    // A raw edit announced by TreeChanged.
    t->baum->token = tkMinus;
    t->TreeChanged();
    t->Calculate(3, y);
    EXPECT_EQ(y, -11.0);
    // Recompiling, copying, a new angle mode and a change of sign.
    t->BuildTree(QStringLiteral("sin(x)"));
    t->Calculate(90, y);
    EXPECT_EQ(y, std::sin(90.0));
    t->SetAngleMode(Deg);
    t->Calculate(90, y);
    EXPECT_EQ(y, 1.0);
    auto copy = Compile(QStringLiteral("x"));
    copy->Calculate(90, y);
    copy->CopyFrom(*t);
    copy->Calculate(90, y);
    EXPECT_EQ(y, 1.0);
    copy->ChangeSign();
    copy->Calculate(90, y);
    EXPECT_EQ(y, -1.0);
    auto number = Compile(QStringLiteral("4"));
    number->Calculate(0, y);
    number->ChangeSign();
    number->Calculate(0, y);
    EXPECT_EQ(y, -4.0);
}

TEST(TermProgramTest, FailedCompilesAndEmptyTermsStayAsTheyAre)
{
    for (const char* text : {"2pi", "sin(", "x +", ""}) {
        auto a = Compile(QString::fromLatin1(text));
        auto b = Compile(QString::fromLatin1(text));
        for (double x : {0.0, 1.0}) {
            const Outcome oa = Evaluate(*a, x, false);
            const Outcome ob = Evaluate(*b, x, true);
            EXPECT_EQ(oa.bits, ob.bits) << text;
            EXPECT_EQ(oa.status, ob.status) << text;
            EXPECT_EQ(oa.message, ob.message) << text;
            EXPECT_EQ(oa.spot, ob.spot) << text;
        }
        EXPECT_FALSE(a->HasEvaluationProgram()) << text;
    }
}

} // namespace
} // namespace planora
