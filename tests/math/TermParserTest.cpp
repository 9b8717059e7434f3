/*
 * Checks how formula text becomes a term and what is left behind when it does not. Most tests go
 * through Compile, which starts the term engine and builds a TTBaum, and then read its status,
 * source_str, error_str and error_spot, or a value from Eval. A success gives tbOkay and a source
 * text that can be compiled again; a failure gives tbCompError with a message and a position;
 * blank text gives tbEmpty. The decimal separator is state outside the term, so a test that
 * depends on it sets it with a guard for its own scope.
 */
#include "math/TermParser.h"
#include "platform/ResourceStrings.h"
#include "TermTestUtil.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planora {
namespace {

using testing::Compile;
using testing::Eval;

// The texts are UTF-16 so that a row can hold the degree sign; printed is what source_str must
// contain after text was compiled.
struct PrintCase {
    const char16_t* text;
    const char16_t* printed;
};

// Every function name and operator compiles and prints in its source form; the printed text
// compiles again to the same printed text and value.
TEST(TermParserTest, CompilesAndPrintsEveryFunctionAndOperator)
{
    // Must live to the end of the test: the expected texts use a point, and with a comma as
    // separator 1.5 would print as 1,5. A typed comma is still read, as the row for 1,5 shows.
    testing::PointSeparator sep;
    const PrintCase cases[] = {
        {u"2 * sin( x )", u"2*sin(x)"},   {u"(x+1)*2", u"( x + 1 )*2"},  {u"[x]", u"[ x ]"},
        {u"{x}", u"{ x }"},               {u"sin[x]", u"sin(x)"},         {u"sin{x}", u"sin(x)"},
        {u"COS(X)", u"cos(x)"},           {u"tan(x)", u"tan(x)"},         {u"sqrt(x)", u"sqrt(x)"},
        {u"ln(x)", u"ln(x)"},             {u"exp(x)", u"exp(x)"},         {u"log(x)", u"log(x)"},
        {u"arctan(x)", u"arctan(x)"},     {u"cs(x)", u"-x"},              {u"abs(x)", u"abs(x)"},
        {u"sqr(x)", u"sqr(x)"},           {u"int(x)", u"int(x)"},         {u"frac(x)", u"frac(x)"},
        {u"normal(x)", u"normal(x)"},     {u"arcsin(x)", u"arcsin(x)"},   {u"arccos(x)", u"arccos(x)"},
        {u"floor(x)", u"floor(x)"},       {u"ceil(x)", u"ceil(x)"},       {u"sgn(x)", u"sgn(x)"},
        {u"grad(x)", u"grad(x)"},         {u"bogen(x)", u"bogen(x)"},     {u"rnd(x)", u"rnd(x)"},
        {u"random(x)", u"random(x)"},     {u"x+1-2*3/4^5", u"x + 1 - 2*3/4^5"},
        {u"30\u00b0", u"30\u00b0"},       {u"2^3\u00b0", u"2^3\u00b0"},   {u"-x", u"-x"},
        {u"+x", u"x"},                    {u"pi", u"pi"},                 {u"PI", u"pi"},
        {u"E", u"e"},                     {u"3.14159265358979", u"pi"},   {u"3.1415926", u"3.1415926"},
        {u"1 2", u"12"},                  {u"1.2 3", u"3.3"},             {u"2E3", u"2000"},
        {u"2E-3", u"0.002"},              {u"2E+3", u"2000"},             {u"1,5", u"1.5"},
        {u"0.30000000000000004", u"0.3"}, {u"2^-1", u"2^-1"},             {u"sin (x)", u"sin(x)"},
        {u"if(x<1;2;3)", u"if(x < 1; 2; 3)"},     {u"if(x>>1;2;3)", u"if(x > 1; 2; 3)"},
        {u"if(x<=>1;2;3)", u"if(x <=> 1; 2; 3)"},
        // The printed form is the stored source: it keeps every digit a number was typed with.
        {u"1234567890123", u"1234567890123"},     {u"123456789012345", u"123456789012345"},
        {u"0.123456789012345*x", u"0.123456789012345*x"},
        {u"x^1.00000000001", u"x^1.00000000001"}, {u"2.5E-12", u"2.5E-12"},
        {u"if(x<=1 AND x>-1; x; -x)", u"if(x <= 1 AND x > -1; x; -x)"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        auto t = Compile(text);
        ASSERT_EQ(t->status, tbOkay) << text.toStdString() << ": " << t->error_str.toStdString();
        EXPECT_EQ(t->source_str, QString::fromUtf16(c.printed)) << text.toStdString();
        auto again = Compile(t->source_str);
        ASSERT_EQ(again->status, tbOkay) << t->source_str.toStdString();
        EXPECT_EQ(again->source_str, t->source_str);
        // Two evaluations of random may draw different numbers, so they cannot be compared. rnd
        // does not contain the word and is still compared.
        if (text.contains(QLatin1String("random")))
            continue;
        // Both points lie between 0 and 1, where arcsin, arccos, ln and sqrt have values. The
        // tolerance covers numbers that printing shortens: 3.14159265358979 becomes pi, about
        // 3e-15 away.
        for (double x : {0.25, 0.75})
            EXPECT_NEAR(Eval(*again, x), Eval(*t, x), 1e-9) << text.toStdString();
    }
}

// The name table and the tokens meet in one table: each name's token maps back to the name, and
// the tokens stand where the term language puts them.
TEST(TermParserTest, EveryFunctionNameHasItsToken)
{
    for (int i = FirstTermFunction; i < int(TermFunctionNames.size()); ++i)
        EXPECT_EQ(TermFunctionIndex(TermFunctionToken(i)), i) << i;
    // The round trip above would still hold if both mappings were shifted alike, so these rows tie
    // single names to their token constants.
    const struct {
        std::u16string_view name;
        int token;
    } spots[] = {{u"SIN", tkSin}, {u"D", tkDist}, {u"VAL", tkVal}, {u"IF", tkIf}, {u"SLOPE", tkSlope},
                 {u"PARALL", tkParall}, {u"VALID", tkValid}};
    for (const auto& spot : spots) {
        const auto at = std::find(TermFunctionNames.begin(), TermFunctionNames.end(), spot.name);
        // A missing name must stop the test, because end() would give an index one past the table.
        ASSERT_NE(at, TermFunctionNames.end());
        EXPECT_EQ(TermFunctionToken(int(at - TermFunctionNames.begin())), spot.token)
            << QString::fromUtf16(spot.name.data(), qsizetype(spot.name.size())).toStdString();
    }
    // Tokens that stand for no function, such as a number or a comparison, give index 0.
    EXPECT_EQ(TermFunctionIndex(tkNumber), 0);
    EXPECT_EQ(TermFunctionIndex(tkCompare), 0);
}

TEST(TermParserTest, PrecedenceAndAssociativity)
{
    // Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. A leading minus binds more
    // loosely than a power, so -2^2 is -4, and the degree sign applies to the finished power.
    const struct {
        const char* text;
        double x, value;
    } cases[] = {
        {"-2^2", 0, -4},   {"(-2)^2", 0, 4},  {"2^3^2", 0, 64}, {"2^-1", 0, 0.5},  {"1+2*3", 0, 7},
        {"10-4-3", 0, 3},  {"2*3^2", 0, 18},  {"8/4/2", 0, 1},  {"-x^2", 3, -9},   {"2^3\u00b0", 0, 8 * std::numbers::pi / 180},
        {"1 2", 0, 12},    {"1.2 3", 0, 3.3}, {"2E-3", 0, 0.002}, {"x", 5, 5},     {"e", 0, std::numbers::e},
    };
    for (const auto& c : cases) {
        auto t = Compile(QString::fromUtf8(c.text));
        ASSERT_TRUE(t->is_okay()) << c.text;
        EXPECT_NEAR(Eval(*t, c.x), c.value, 1e-12) << c.text;
    }
}

TEST(TermParserTest, ErrorTextsAndPositions)
{
    InitTermEngine();
    // Positions count from 1, and an error at the end of the text points one past it: 2+ has two
    // characters and reports 3. Only a capital E starts an exponent, so 2e3 fails at its second
    // character. In if(x < 1, 2, 3) the first comma is read as a decimal comma, so the separator
    // is missed only at the second one, position 12.
    const struct {
        const char16_t* text;
        int message;
        int spot;
    } cases[] = {
        {u"2pi", RS_SyntaxError, 2},
        {u"2e3", RS_SyntaxError, 2},
        {u"2E", RS_ExponentExpected, 3},
        {u"2Ex", RS_ExponentExpected, 3},
        {u"2+", RS_SummandExpected, 3},
        {u"2*", RS_FactorExpected, 3},
        {u"2*-", RS_FactorExpected, 4},
        {u"2^", RS_ExponentExpected, 3},
        {u"sin(x]", RS_CloseBracketExpected, 6},
        {u"(x", RS_CloseBracketExpected, 3},
        {u"sin()", RS_FactorExpected, 5},
        {u"foo", RS_UnknownIdentifier, 1},
        {u"2*foo", RS_UnknownIdentifier, 3},
        {u"cx(A)", RS_OldCoordFunctions, 1},
        {u"2 + cy (A)", RS_OldCoordFunctions, 5},
        {u"1E999999999", RS_RangeOverflow, 12},
        {u"2*-+x", RS_FactorExpected, 4},
        {u"if(x < 1, 2, 3)", RS_SeparatorExpected, 12},
        {u"if(x < ; 2; 3)", RS_BoolExpected, 4},
        {u"if(x < 1; 2)", RS_SeparatorExpected, 12},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        auto t = Compile(text);
        EXPECT_EQ(t->status, tbCompError) << text.toStdString();
        QString expected = ResStr(c.message);
        // For a missing bracket, error_str is the resource text with an apostrophe and the awaited
        // bracket in front.
        if (c.message == RS_CloseBracketExpected)
            expected = QStringLiteral("')") + expected;
        EXPECT_EQ(t->error_str, expected) << text.toStdString();
        EXPECT_EQ(t->error_spot, c.spot) << text.toStdString();
        EXPECT_EQ(t->source_str, text) << "a failed compile keeps the text as typed";
    }
}

TEST(TermParserTest, HugeExponentsFailQuicklyAndTinyOnesUnderflow)
{
    // This exponent has twenty digits, more than a 64-bit integer holds, so it has to be refused
    // without being stored whole or worked off one power of ten at a time.
    auto big = Compile(QStringLiteral("1E99999999999999999999"));
    EXPECT_EQ(big->status, tbCompError);
    EXPECT_EQ(big->error_str, ResStr(RS_RangeOverflow));
    // A value below the smallest double is no error: the term compiles and evaluates to exactly 0.
    auto tiny = Compile(QStringLiteral("1E-99999999999"));
    ASSERT_TRUE(tiny->is_okay());
    EXPECT_EQ(Eval(*tiny, 0), 0.0);
    // 400 nines are about 1e400, beyond the largest double of about 1.8e308, so digits can
    // overflow without any exponent.
    auto longDigits = Compile(QString(400, u'9'));
    EXPECT_EQ(longDigits->status, tbCompError);
    auto exact = Compile(QStringLiteral("123456789012345678901234567890"));
    ASSERT_TRUE(exact->is_okay());
    EXPECT_EQ(Eval(*exact, 0), 123456789012345678901234567890.0);
}

TEST(TermParserTest, EmptyTextIsNoError)
{
    // Blanks alone count as empty. Spot 0 means no position, since real ones start at 1.
    for (const char* text : {"", "   "}) {
        auto t = Compile(QString::fromLatin1(text));
        EXPECT_EQ(t->status, tbEmpty);
        EXPECT_TRUE(t->error_str.isEmpty());
        EXPECT_EQ(t->error_spot, 0);
    }
}

TEST(TermParserTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    const QString deep = QString(5000, u'(') + u'x' + QString(5000, u')');
    auto t = Compile(deep);
    EXPECT_EQ(t->status, tbCompError);
    // QString::replace does not search the text it inserts, so the x inside each copy stays and
    // the result is exactly 3000 nested openings.
    const QString deepIf = QString(3000, u'x').replace(u'x', QStringLiteral("if(x<1;")) ;
    auto u = Compile(deepIf);
    EXPECT_EQ(u->status, tbCompError);
    QString nested = QStringLiteral("x");
    // Moderate nesting must still compile, so a depth limit has to lie above these 50 levels.
    for (int i = 0; i < 50; ++i)
        nested = QStringLiteral("sin(") + nested + u')';
    EXPECT_TRUE(Compile(nested)->is_okay());
}

TEST(TermParserTest, CompileAndReturnLeavesTheRest)
{
    // This test builds its TTBaum directly and so has to start the engine itself, which Compile
    // does elsewhere.
    InitTermEngine();
    TTBaum t(nullptr, Rad);
    QString s = QStringLiteral("  x + 1 ; 2");
    // s is both input and output: the term at its front is taken, and the text from the first
    // character that cannot continue it stays. source_str drops the leading blanks but keeps the
    // one before the semicolon.
    t.BuildTreeAndReturn(s);
    EXPECT_EQ(t.status, tbOkay);
    EXPECT_EQ(s, QStringLiteral("; 2"));
    EXPECT_EQ(t.source_str, QStringLiteral("x + 1 "));
    // No term before the bracket is an error here, unlike blank text in BuildTree. The same tree
    // is used again, so its earlier success must be overwritten.
    QString none = QStringLiteral(")");
    t.BuildTreeAndReturn(none);
    EXPECT_EQ(t.status, tbCompError);
    EXPECT_FALSE(t.error_str.isEmpty());
}

TEST(TermParserTest, NumbersPrintWithTheUserInterfaceSeparator)
{
    // A typed point is still read while the comma is set, but source_str prints the comma. That
    // text must compile again, giving 2.5 * 2 = 5.
    DecimalSeparatorGuard comma(QChar(u','));
    auto t = Compile(QStringLiteral("2.5*x"));
    ASSERT_TRUE(t->is_okay());
    EXPECT_EQ(t->source_str, QStringLiteral("2,5*x"));
    auto again = Compile(t->source_str);
    EXPECT_EQ(Eval(*again, 2), 5.0);
}

} // namespace
} // namespace planora
