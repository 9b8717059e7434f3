#include "math/TermLimits.h"
#include "math/TermOutput.h"
#include "platform/ResourceStrings.h"
#include "TermFakeDrawing.h"
#include "TermTestUtil.h"

#include <QStringList>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace planora {
namespace {

using testing::Compile;
using testing::Eval;

std::unique_ptr<TTBaum> Derive(const TTBaum& t)
{
    return std::unique_ptr<TTBaum>(TTBaum::CreateDerivationOf(t));
}

std::unique_ptr<TTBaum> Derive(const char16_t* text, TermDrawing* d = nullptr)
{
    auto t = Compile(QString::fromUtf16(text), Rad, d);
    return Derive(*t);
}

TEST(TermDerivativeTest, PrintedDerivatives)
{
    testing::PointSeparator sep;
    const struct {
        const char16_t* text;
        const char16_t* printed;
    } cases[] = {
        {u"x^2", u"2*x"},
        {u"x^3", u"3*x^2"},
        {u"x^1", u"1"},
        {u"x^0.5", u"0.5*x^-0.5"},
        {u"3*sin(x)", u"3*cos(x)"},
        {u"sin(x)", u"1*cos(x)"},
        {u"arctan(x)", u"1/( 1 + sqr(x) )"},
        {u"sqrt(x)", u"1/( 2*sqrt(x) )"},
        {u"x + 5", u"1"},
        {u"2*x - 3", u"2"},
        {u"-x", u"-1"},
        {u"if(x < 1; x^2; 3*x)", u"if(x < 1; 2*x; 3)"},
    };
    for (const auto& c : cases) {
        auto d = Derive(c.text);
        ASSERT_EQ(d->status, tbOkay) << QString::fromUtf16(c.text).toStdString() << ": " << d->error_str.toStdString();
        EXPECT_EQ(d->source_str, QString::fromUtf16(c.printed)) << QString::fromUtf16(c.text).toStdString();
    }
}

// The derivative agrees with a central difference, and its printed form compiles back to the same values.
TEST(TermDerivativeTest, ValuesMatchNumericDifferencesAndSurviveReprinting)
{
    const char16_t* texts[] = {
        u"sin(x)", u"cos(2*x)", u"tan(x)", u"sqrt(x^2+1)", u"ln(x)", u"exp(sin(x))", u"log(x)", u"arctan(x)",
        u"arcsin(x/2)", u"arccos(x/2)", u"sqr(x-1)", u"x^x", u"2^x", u"x/(x+1)", u"(x+1)^3", u"normal(x)",
        u"grad(x)", u"bogen(x)", u"x*sin(x)", u"-(x^2 - x)", u"abs(x-3)", u"frac(x)", u"(x^2+1)^(x/3)",
        u"1/(x*x)", u"3/x", u"(-x)^2", u"2^(x*x)", u"cs(x^2)", u"floor(x) + x", u"[x + 1]^2",
    };
    for (const char16_t* text : texts) {
        auto t = Compile(QString::fromUtf16(text));
        ASSERT_TRUE(t->is_okay()) << QString::fromUtf16(text).toStdString();
        auto d = Derive(*t);
        ASSERT_EQ(d->status, tbOkay) << QString::fromUtf16(text).toStdString() << ": " << d->error_str.toStdString();
        auto reprinted = Compile(d->source_str);
        ASSERT_TRUE(reprinted->is_okay()) << d->source_str.toStdString();
        for (double x : {0.7, 1.3}) {
            const double h = 1e-6;
            const double numeric = (Eval(*t, x + h) - Eval(*t, x - h)) / (2 * h);
            EXPECT_NEAR(Eval(*d, x), numeric, 1e-6 * (1 + std::abs(numeric))) << QString::fromUtf16(text).toStdString();
            // The source form keeps ten significant digits of numbers such as 1/ln(10).
            EXPECT_NEAR(Eval(*reprinted, x), Eval(*d, x), 1e-9 * (1 + std::abs(numeric))) << d->source_str.toStdString();
        }
    }
}

TEST(TermDerivativeTest, SpecialValuesAndSourceUntouched)
{
    EXPECT_EQ(Eval(*Derive(u"abs(x)"), -2), -1.0);
    EXPECT_NEAR(Eval(*Derive(u"normal(x)"), 1), -0.2419707245191434, 1e-15);
    EXPECT_EQ(Eval(*Derive(u"ln(x) - 1"), 1), 1.0);
    auto source = Compile(QStringLiteral("x * 2"));
    auto d = Derive(*source);
    EXPECT_EQ(Eval(*d, 5), 2.0);
    EXPECT_EQ(source->source_str, QStringLiteral("x*2"));
    EXPECT_EQ(Eval(*source, 5), 10.0);
    auto noValue = Derive(u"ln(x - 1)");
    EXPECT_EQ(noValue->status, tbCalcError);
    EXPECT_NE(noValue->baum, nullptr);
}

TEST(TermDerivativeTest, NotDerivable)
{
    testing::FakeDrawing d;
    d.Add(QStringLiteral("f"), {TermObjKind::ParentObj, TermObjKind::Function, TermObjKind::FunctionGraph});
    for (const char16_t* text : {u"random(x)", u"slope(f)", u"30\u00b0*x", u"2pi", u"f'(x)"}) {
        auto r = Derive(text, &d);
        EXPECT_EQ(r->status, tbCompError) << QString::fromUtf16(text).toStdString();
        EXPECT_EQ(r->baum, nullptr) << QString::fromUtf16(text).toStdString();
    }
}

TEST(TermDerivativeTest, PartialTreesAreNotDerivable)
{
    // A stored tree may lack an operand; deriving it must neither crash nor produce a tree.
    for (std::uint8_t token : {tkTimes, tkDivide, tkPower, tkPlus}) {
        TTBaum t(nullptr, Rad);
        t.baum = new TKnoten(token, 0.0, new TKnoten(tkX, 0.0), nullptr);
        t.status = tbOkay;
        auto d = Derive(t);
        EXPECT_EQ(d->status, tbCompError) << int(token);
        EXPECT_EQ(d->baum, nullptr) << int(token);
    }
}

TEST(TermDerivativeTest, ChainRuleThroughFunctionGraphs)
{
    testing::FakeDrawing d;
    testing::FakeObj& f = d.Add(QStringLiteral("f"), {TermObjKind::ParentObj, TermObjKind::Function, TermObjKind::FunctionGraph});
    f.func = [](double x, int n, double& y) {
        y = n == 0 ? std::sin(x) : std::cos(x);
        return true;
    };
    auto dt = Derive(u"f(x^2)", &d);
    ASSERT_TRUE(dt->is_okay()) << dt->error_str.toStdString();
    EXPECT_EQ(dt->source_str, QStringLiteral("2*x*f'(x^2)"));
    EXPECT_NEAR(Eval(*dt, 1.5), 3 * std::cos(2.25), 1e-12);
    auto reread = Compile(dt->source_str, Rad, &d);
    ASSERT_TRUE(reread->is_okay()) << reread->error_str.toStdString();
    EXPECT_NEAR(Eval(*reread, 1.5), 3 * std::cos(2.25), 1e-12);
}

TEST(TermDerivativeTest, Integration)
{
    InitTermEngine();
    const struct {
        const char* text;
        double a, b, value, tol;
    } cases[] = {
        {"x", 0, 1, 0.5, 1e-12},
        {"sqrt(x)", 0, 1, 2.0 / 3, 1e-6},
        {"exp(x)", 0, 30, std::exp(30.0) - 1, 1e-8 * std::exp(30.0)},
        {"sin(x)", 0, std::numbers::pi, 2, 1e-9},
        {"x^2", 1, -1, -2.0 / 3, 1e-12},
    };
    for (const auto& c : cases) {
        auto t = Compile(QString::fromLatin1(c.text));
        double ss = -1;
        t->Integrate(c.a, c.b, ss);
        EXPECT_EQ(t->status, tbOkay) << c.text << ": " << t->error_str.toStdString();
        EXPECT_NEAR(ss, c.value, c.tol) << c.text;
    }
    auto pole = Compile(QStringLiteral("1/x"));
    double ss = -1;
    pole->Integrate(-1, 1, ss);
    EXPECT_EQ(pole->status, tbCalcError);
    EXPECT_EQ(pole->error_str, ResStr(RS_DivisionByZero));
    EXPECT_EQ(ss, 0.0);

    auto jump = Compile(QStringLiteral("1E6*floor(x + 0.7)"));
    ss = -1;
    jump->Integrate(0, 1, ss);
    EXPECT_EQ(jump->status, tbCalcError);
    EXPECT_EQ(jump->error_str, ResStr(RS_IntegrationFailed));
    EXPECT_EQ(ss, -1.0) << "a failure by depth leaves the result";

    auto broken = Compile(QStringLiteral("2pi"));
    ss = -1;
    broken->Integrate(0, 1, ss);
    EXPECT_EQ(ss, 0.0);
}

// The printer appends every part to one text: the characters of the texts it builds, per
// character of the printed term, stay put at eight times the term, for a long product and for its
// derivative (joining the parts at every level would copy the text below each node once per level
// above it).
TEST(TermDerivativeTest, PrintIsLinearInTheText)
{
    const auto product = [](int factors) {
        QString s = QStringLiteral("x");
        for (int i = 1; i < factors; ++i)
            s += QStringLiteral("*x");
        return s;
    };
    // The derivative of a product is higher than the product: fewer factors keep it below the bound.
    for (const auto& [derive, factors] : {std::pair{false, 50}, std::pair{true, 20}}) {
        SCOPED_TRACE(derive ? "derivative" : "product");
        const auto perChar = [&](int factors) {
            const auto t = Compile(product(factors));
            const std::unique_ptr<TTBaum> d = derive ? Derive(*t) : nullptr;
            const TTBaum& printed = derive ? *d : *t;
            EXPECT_EQ(printed.status, tbOkay);
            QString err;
            TermPrinter p(nullptr, TermPrintForm::Source, err);
            TWorkTally work;
            p.CountWorkIn(&work);
            const QString text = p.Print(printed.baum);
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            EXPECT_GE(text.size(), 2 * factors - 1);
            return double(work.charsPrinted) / double(std::max<qsizetype>(text.size(), 1));
        };
        const double few = perChar(factors);
        const double many = perChar(8 * factors);
        EXPECT_GT(few, 0);
        EXPECT_LE(many, 1.5 * few) << few << " characters built per character at " << factors << " factors, " << many
                                   << " at " << 8 * factors;
    }
}

// A derivative grows at most linearly with its term: a sum of chains of nested functions (each
// chain's derivative copies its inner terms once per level) derives while it is small, with the
// values of a central difference, and beyond the bound no derivative is made. Every derivative
// made keeps at most its bound of nodes; a product of 160 factors still derives.
TEST(TermDerivativeTest, DerivativesGrowAtMostLinearlyWithTheirTerms)
{
    auto chains = [](int count, int depth) {
        QString chain = QStringLiteral("x");
        for (int i = 0; i < depth; ++i)
            chain = QStringLiteral("sin(") + chain + QLatin1Char(')');
        QStringList sum;
        for (int i = 0; i < count; ++i)
            sum << chain;
        return sum.join(QLatin1Char('+'));
    };
    QString product = QStringLiteral("x");
    for (int i = 1; i < 160; ++i)
        product += QStringLiteral("*x");
    const struct {
        const char* name;
        QString text;
        bool made;
    } cases[] = {
        {"20 chains of 30", chains(20, 30), true},
        {"200 chains of 30", chains(200, 30), false},
        {"40 chains of 100", chains(40, 100), false},
        {"160 factors", product, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = Compile(c.text);
        ASSERT_EQ(t->status, tbOkay);
        const std::int64_t nodes = TermNodeCount(t->baum);
        auto d = Derive(*t);
        EXPECT_EQ(d->status == tbOkay, c.made) << d->error_str.toStdString();
        // The copies within their bound, and each rule's own nodes (at most eight) per node.
        if (d->baum != nullptr) {
            EXPECT_LE(TermNodeCount(d->baum), (DerivativeNodesPerNode + 8) * nodes + DerivativeNodesFree) << nodes;
        }
        if (c.made && d->status == tbOkay) {
            constexpr double h = 1e-5;
            EXPECT_NEAR(Eval(*d, 0.3), (Eval(*t, 0.3 + h) - Eval(*t, 0.3 - h)) / (2 * h), 1e-4);
        }
    }
}

} // namespace
} // namespace planora
