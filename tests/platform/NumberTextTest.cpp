/*
 * Checks the conversions between numbers and text in both directions, most of them through tables
 * whose rows a loop feeds to one function, with the row's text shown on failure. The decimal and
 * thousands separators are state of the process: a call that names its separator does not depend
 * on it, one that names none takes the current setting. Tests that change a separator put it back,
 * by a guard or by hand, because others count on "." and no thousands separator. Random doubles
 * compare two formats digit for digit, and the last test switches the C locale to show that it has
 * no influence.
 */
#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <random>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace planora;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One row: the value and its text in Latin-1, which is also the message when the row fails.
struct FloatCase {
    double value;
    const char* text;
};

// The general format: 15 significant digits, scientific from 1E15 up and below 1E-4.
TEST(NumberText, GeneralFormatTable)
{
    // The smallest subnormal shows that the digits come from the exact value: 5e-324 gives
    // 4.94065645841247, not a bare 5. Negative zero loses its sign.
    const FloatCase cases[] = {
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},                       // binary noise beyond 15 digits disappears
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},   // 15 digits still fixed
        {999999999999999.0, "999999999999999"},
        {999999999999999.9, "1E15"},              // rounding carries into the exponent
        {123456789012345678.0, "1.23456789012346E17"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000012345, "1.2345E-5"},
        {-0.00015, "-0.00015"},
        {-0.0, "0"},
        {0.0, "0"},
        {-2.5, "-2.5"},
        {100.0, "100"},
        {1e100, "1E100"},
        {-1.5e-300, "-1.5E-300"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {100000000000000.5, "100000000000001"},   // an exact half rounds away from zero
        {Inf, "INF"},
        {-Inf, "-INF"},
        {NaN, "NAN"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(FloatToStr(c.value, QLatin1Char('.')), QString::fromLatin1(c.text)) << c.text;
}

// Sign, significant digits without leading or trailing zeros, and the power of ten of the first
// digit, from a general or an exponent text: the two formats compared digit for digit.
std::string Significant(const QString& text)
{
    // The text "0.00015" becomes "000015" with one digit before the point; four leading zeros go,
    // leaving 1 - 4 = -3, and the result is "15e-4". "1.50000000000000E-004" has one digit before
    // the point and exponent -4, so -4 + 1 - 1 gives "15e-4" too.
    std::string t = text.toStdString();
    const bool negative = !t.empty() && t[0] == '-';
    if (negative)
        t.erase(0, 1);
    int exponent = 0;
    // The exponent has to go before the point is looked for: without a point, the length of what
    // is left counts as the digits before it. stoi takes the "+" of "E+003" as well.
    if (const auto e = t.find('E'); e != std::string::npos) {
        exponent = std::stoi(t.substr(e + 1));
        t.resize(e);
    }
    const auto point = t.find('.');
    int before = static_cast<int>(point == std::string::npos ? t.size() : point);
    if (point != std::string::npos)
        t.erase(point, 1);
    size_t first = t.find_first_not_of('0');
    // Zero has no first digit to measure from, so its forms all come down to "0", without sign.
    // Past this line a nonzero digit exists, which the trimming below needs.
    if (first == std::string::npos)
        return "0";
    before -= static_cast<int>(first);
    t = t.substr(first);
    t.erase(t.find_last_not_of('0') + 1);
    return (negative ? "-" : "") + t + "e" + std::to_string(exponent + before - 1);
}

// The general format takes a shortcut over the shortest form of a double; its digits must be the
// ones the exponent format gives by rounding the 18-digit form (ties, subnormals, 16 and 17 digits).
TEST(NumberText, GeneralFormatHasTheDigitsOfTheExponentFormat)
{
    // Picked by hand for the borders: the last two before the maximum are the smallest normal and
    // the largest subnormal double.
    std::vector<double> values = {0.1, 0.3, 100000000000000.5, 0.1234567890123445, 9.999999999999995,
                                  999999999999999.4, 4.35, 2.675, 1.0000000000000002, 123.456, 1e-4,
                                  5e-324, 2.2250738585072014e-308, 2.2250738585072009e-308, 1.7976931348623157e308};
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937_64 random(37);
    // Each round adds up to two values: a random bit pattern, which reaches all exponents and both
    // signs, and a whole number from -1000000 to 1000000 divided by 10^0 to 10^11. The remainder
    // is made signed before the subtraction, as an unsigned one would wrap below zero.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // Patterns with all exponent bits set are infinities or NaN and have no digits to compare.
        if (std::isfinite(v))
            values.push_back(v);
        // Values as typed: a few decimals, where the shortest form is short.
        values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
                         std::pow(10.0, static_cast<double>(random() % 12)));
    }
    for (double v : values) {
        const std::string general = Significant(FloatToStr(v, QLatin1Char('.')));
        const std::string exponent = Significant(FloatToStrF(v, FloatFormat::Exponent, 15, 3, QLatin1Char('.')));
        // Stops at the first difference instead of reporting thousands; hexfloat shows the exact
        // double, which a decimal message could round away.
        ASSERT_EQ(general, exponent) << std::hexfloat << v;
    }
}

TEST(NumberText, GeneralFormatUsesTheProcessSeparator)
{
    // The guard needs a name: an unnamed temporary would put the old separator back at the end of
    // this line.
    DecimalSeparatorGuard comma(QLatin1Char(','));
    EXPECT_EQ(FloatToStr(-1.25), QStringLiteral("-1,25"));
    EXPECT_EQ(FloatToStr(1.5e-7), QStringLiteral("1,5E-7"));
    EXPECT_EQ(FloatToStr(1.25, QLatin1Char('.')), QStringLiteral("1.25"));   // files ask for '.'
}

TEST(NumberText, SeparatorGuardRestoresAfterAnException)
{
    // Both start away from the usual setting, so that restoring can be told from a plain reset to
    // "." and none.
    SetDecimalSeparator(QLatin1Char(','));
    SetThousandSeparator(QLatin1Char('.'));
    try {
        DecimalSeparatorGuard dot(QLatin1Char('.'));
        EXPECT_EQ(DecimalSeparator(), QLatin1Char('.'));
        EXPECT_TRUE(ThousandSeparator().isNull());   // files have no thousands separator
        // Leaving the block by the throw destroys the guard before the handler runs, so the checks
        // after it see the restored state.
        throw EStreamError(QStringLiteral("broken"));
    } catch (const EStreamError&) {
    }
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    EXPECT_EQ(ThousandSeparator(), QLatin1Char('.'));
    // Set back by hand for the tests that follow. The checks above are EXPECT and not ASSERT,
    // which would return early and leave "," and "." behind.
    SetDecimalSeparator(QLatin1Char('.'));
    SetThousandSeparator(QChar());
}

// The meaning of digits depends on the format: for General and Exponent it is the least number of
// exponent digits (1e20 with 3 gives "1E020"), for Fixed and Number the count of decimals. The
// precision counts significant digits.
struct FormatFCase {
    double value;
    FloatFormat format;
    int precision;
    int digits;
    const char* text;
};

TEST(NumberText, FloatToStrFTable)
{
    // 1.005 must not be cut to 15 digits before its decimals are rounded: that would make it
    // 1.00500000000000 and then 1.01. A third with 18 decimals has 15 real digits, the rest are
    // filled with zeros. 150 at precision 2 has three integer digits and so turns scientific.
    const FormatFCase cases[] = {
        // General with fewer digits: the number object steps with two significant digits
        {0.123456, FloatFormat::General, 2, 0, "0.12"},
        {150.0, FloatFormat::General, 2, 0, "1.5E2"},
        {1e20, FloatFormat::General, 15, 3, "1E020"},
        // Exponent: all digits kept, signed exponent with a minimum length
        {1234.5, FloatFormat::Exponent, 4, 0, "1.235E+3"},
        {-0.000123, FloatFormat::Exponent, 3, 1, "-1.23E-4"},
        {0.0, FloatFormat::Exponent, 4, 2, "0.000E+00"},
        {1.0, FloatFormat::Exponent, 15, 3, "1.00000000000000E+000"},
        // Fixed: halves away from zero on the decimal form
        {2.5, FloatFormat::Fixed, 15, 0, "3"},
        {-2.5, FloatFormat::Fixed, 15, 0, "-3"},
        {0.125, FloatFormat::Fixed, 15, 2, "0.13"},
        {1.005, FloatFormat::Fixed, 15, 2, "1.00"},   // the double is 1.00499999999999989...
        {0.5, FloatFormat::Fixed, 15, 0, "1"},
        {0.4, FloatFormat::Fixed, 15, 0, "0"},
        {-0.001, FloatFormat::Fixed, 15, 2, "0.00"},  // a zero result has no sign
        {12.0, FloatFormat::Fixed, 15, 3, "12.000"},
        {1.0 / 3.0, FloatFormat::Fixed, 15, 18, "0.333333333333333000"},
        {99.996, FloatFormat::Fixed, 15, 2, "100.00"},
        {1e16, FloatFormat::Fixed, 15, 2, "1E16"},    // more integer digits than precision
        {Inf, FloatFormat::Fixed, 15, 2, "INF"},
        // Number: like Fixed, no grouping without a thousands separator
        {1234567.891, FloatFormat::Number, 15, 2, "1234567.89"},
    };
    for (const FormatFCase& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, QLatin1Char('.')), QString::fromLatin1(c.text))
            << c.text;
}

TEST(NumberText, NumberFormatGroupsThousands)
{
    // The thousands separator has no parameter and comes from the process alone, while the decimal
    // one is passed in.
    SetThousandSeparator(QLatin1Char('.'));
    EXPECT_EQ(FloatToStrF(-1234567.891, FloatFormat::Number, 15, 2, QLatin1Char(',')), QStringLiteral("-1.234.567,89"));
    EXPECT_EQ(FloatToStrF(123.0, FloatFormat::Number, 15, 0, QLatin1Char(',')), QStringLiteral("123"));
    SetThousandSeparator(QChar());
}

TEST(NumberText, FixedWithProcessSeparator)
{
    DecimalSeparatorGuard comma(QLatin1Char(','));
    EXPECT_EQ(FloatToStrFixed(3.14159, 3), QStringLiteral("3,142"));
    EXPECT_EQ(FloatToStrFixed(3.14159, 3, QLatin1Char('.')), QStringLiteral("3.142"));
}

TEST(NumberText, RoundTripFormReadsBackExactly)
{
    // 15 digits would not do here: 123456789012345678 would be written as 1.23456789012346E17,
    // which is another double.
    const double values[] = {0.1, 1.0 / 3.0, 3.141592653589793, 1e-300, 123456789012345678.0, -2.5e17};
    for (double v : values) {
        const QString text = FloatToStrRoundTrip(v);
        double back = 0;
        ASSERT_TRUE(TryStrToFloat(text, back, QLatin1Char('.'))) << text.toStdString();
        // Exact equality is meant, with no tolerance.
        EXPECT_EQ(back, v) << text.toStdString();
    }
    // The form is as short as it can be, not always 17 digits, which would give
    // 0.10000000000000001.
    EXPECT_EQ(FloatToStrRoundTrip(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(FloatToStrRoundTrip(-0.0), QStringLiteral("0"));
}

TEST(NumberText, FormatTable)
{
    struct Case {
        const char* fmt;
        // The array behind an initializer_list lives as long as the list only when written
        // directly in the braces of the table. A row copied out or returned from a helper would
        // point to a dead array.
        std::initializer_list<QVariant> args;
        const char* text;
    };
    // An index also moves the position for what follows: after "%0:s" a plain "%s" takes argument
    // 1, hence "b a b". "%*d" uses up one argument for its width. In "%.3e" the precision counts
    // all significant digits, not decimals as in C, so -0.5 gives "-5.00E-001". "%x" of an int -1
    // shows 32 bits.
    const Case cases[] = {
        {"%s und %s", {QStringLiteral("A"), QStringLiteral("B")}, "A und B"},
        {"%d%%", {42}, "42%"},
        {"%5d|%-5d|", {42, 42}, "   42|42   |"},
        {"%.3d", {-5}, "-005"},
        {"%x", {255}, "FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%.4x", {qlonglong(255)}, "00FF"},
        {"%u", {-1}, "4294967295"},
        {"%f", {3.14159}, "3.14"},                // %f without precision: 2 decimals
        {"%6.3f", {3.14159}, " 3.142"},
        {"%6.0f", {2.5}, "     3"},
        {"%g", {1e15}, "1E15"},
        {"%g", {0.1}, "0.1"},
        {"%.2g", {0.123456}, "0.12"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.5}, "-5.00E-001"},
        {"%.2s", {QStringLiteral("Punkt")}, "Pu"},
        {"%-8s|", {QStringLiteral("ab")}, "ab      |"},
        {"%1:s %0:s %s", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "b a b"},
        {"%*d", {4, 7}, "   7"},
        {"%s", {QChar(0x00E4)}, "\xC3\xA4"},
        {"Die Datei \"%s\" wird geladen...", {QStringLiteral("x.geo")}, "Die Datei \"x.geo\" wird geladen..."},
    };
    // Read as UTF-8 because one expected text holds the two bytes of an umlaut.
    for (const Case& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.fmt), c.args), QString::fromUtf8(c.text)) << c.fmt;
}

TEST(NumberText, FormatFloatsUseTheProcessSeparator)
{
    DecimalSeparatorGuard comma(QLatin1Char(','));
    EXPECT_EQ(Format(QStringLiteral("%6.3f"), {1.5}), QStringLiteral(" 1,500"));
    EXPECT_EQ(Format(QStringLiteral("%g"), {0.25}), QStringLiteral("0,25"));
}

TEST(NumberText, FormatRefusesMismatchesAndBadFormats)
{
    struct Case {
        const char* fmt;
        std::initializer_list<QVariant> args;
    };
    // The type held by the QVariant must fit the conversion; nothing is converted on the way, not
    // even 1 to 1.0 or the text "42" to a number.
    const Case cases[] = {
        {"%d", {1.5}},                       // float for an integer format
        {"%f", {1}},                         // integer for a float format
        {"%s", {42}},                        // number for a text
        {"%d", {QStringLiteral("42")}},
        {"%d %d", {1}},                      // too few arguments
        {"%q", {1}},                         // unknown conversion
        {"100%", {}},                        // a lone "%" at the end
        {"%d", {true}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(static_cast<void>(Format(QString::fromLatin1(c.fmt), c.args)), EConvertError) << c.fmt;
}

TEST(NumberText, StrictTextToFloat)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},
        {"  -2.25  ", true, -2.25},
        {"+3", true, 3},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"1.5E-2", true, 0.015},
        {"-0", true, -0.0},
        {"1e-400", true, 0},                 // underflow reads as zero
        {"1e400", false, 0},                 // overflow is no number
        {"", false, 0},
        {"   ", false, 0},
        {".", false, 0},
        {"-", false, 0},
        {"1,5", false, 0},                   // only the given separator
        {"1.5.2", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"e5", false, 0},
        {"12abc", false, 0},
        {"1 000", false, 0},
        {"INF", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"--1", false, 0},
        {"\xD9\xA1", false, 0},              // an Arabic-Indic digit is no ASCII digit
    };
    for (const Case& c : cases) {
        // A value no row expects, so that a failed call writing anything, even zero, is noticed.
        double v = 12345;
        EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.text), v, QLatin1Char('.')), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 12345.0) << c.text;   // out untouched on failure
    }
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(QStringLiteral("1,5"), v, QLatin1Char(',')));
    EXPECT_EQ(v, 1.5);
    // The separator replaces the point and is not added to it: with "," the point is refused.
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("1.5"), v, QLatin1Char(',')));
}

TEST(NumberText, StrictTextToInt)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // Hex may fill all 32 bits, so "$FFFFFFFF" reads as -1, but a 33rd bit as in "$100000000" is
    // overflow. Decimal texts keep to the signed range.
    const Case cases[] = {
        {"42", true, 42},
        {" -17 ", true, -17},
        {"+8", true, 8},
        {"$1F", true, 31},
        {"0x1f", true, 31},
        {"$FFFFFFFF", true, -1},             // hex is a bit pattern (colours, masks)
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<int>::min()},
        {"2147483648", false, 0},            // overflow
        {"$100000000", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"", false, 0},
        {"$", false, 0},
        {"12 3", false, 0},
        {"abc", false, 0},
    };
    for (const Case& c : cases) {
        int v = 777;
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text), v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 777) << c.text;
    }
    std::int64_t big = 0;
    // The lowest value has no positive counterpart in 64 bits, so reading the digits as a positive
    // number and negating it would fail here.
    EXPECT_TRUE(TryStrToInt64(QStringLiteral("-9223372036854775808"), big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(TryStrToInt64(QStringLiteral("9223372036854775808"), big));
}

TEST(NumberText, ThrowingConversionsNameTheText)
{
    try {
        static_cast<void>(StrToFloat(QStringLiteral("abc")));
        // Reached only when nothing was thrown; without it a silent success would pass the test.
        FAIL() << "expected a conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' ist kein gültiger Gleitkommawert."));
    }
    EXPECT_THROW(static_cast<void>(StrToInt(QStringLiteral("4.5"))), EConvertError);
    EXPECT_EQ(StrToInt(QStringLiteral("$10")), 16);
    DecimalSeparatorGuard comma(QLatin1Char(','));
    EXPECT_EQ(StrToFloat(QStringLiteral("2,5")), 2.5);
}

TEST(NumberText, RoundHalvesToEvenAndClamps)
{
    struct Case {
        double value;
        int rounded;
    };
    // Halves go to the even neighbour, unlike in the text formats: 2.5 is 2 here but "3" in Fixed
    // with no decimals. 2147483647.6 would round to one above the largest int and is held at the
    // limit; NaN gives 0.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.4, 0},
        {1e300, std::numeric_limits<int>::max()},
        {-1e300, std::numeric_limits<int>::min()},
        {2147483647.4, std::numeric_limits<int>::max()},
        {2147483647.6, std::numeric_limits<int>::max()},
        {-2147483648.6, std::numeric_limits<int>::min()},
        {Inf, std::numeric_limits<int>::max()},
        {-Inf, std::numeric_limits<int>::min()},
        {NaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Round(c.value), c.rounded) << c.value;
    EXPECT_EQ(Round64(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Round64(-1e19), std::numeric_limits<std::int64_t>::min());
    // This is 2^52 + 1, where doubles are whole numbers one apart. Adding 0.5 and cutting off
    // would land on a tie and give ...498.
    EXPECT_EQ(Round64(4503599627370497.0), 4503599627370497);
    EXPECT_EQ(Round64(NaN), 0);
}

// A Qt program sets the C locale from the environment; the conversions must not notice.
TEST(NumberText, GermanCLocaleDoesNotChangeNumbers)
{
    // Copied into a string, since a later setlocale call may overwrite what the pointer refers to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed call leaves the locale as it was, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    const double values[] = {0.1, -2.5, 1.0 / 3.0, 1e-5, 123456789012345678.0, 6.02214076e23};
    for (double v : values) {
        const QString text = FloatToStr(v, QLatin1Char('.'));
        EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
        double back = 0;
        EXPECT_TRUE(TryStrToFloat(text, back, QLatin1Char('.'))) << text.toStdString();
        // The double read back may differ from v, as the text has only 15 digits, but it must give
        // the same text again. The round-trip form below has to return v itself.
        EXPECT_EQ(FloatToStr(back, QLatin1Char('.')), text);
        EXPECT_TRUE(TryStrToFloat(FloatToStrRoundTrip(v), back, QLatin1Char('.')));
        EXPECT_EQ(back, v);
    }
    // The process separator is "." here, so a comma could only come from the C locale.
    EXPECT_EQ(Format(QStringLiteral("%6.3f"), {2.5}), QStringLiteral(" 2.500"));
    // The locale belongs to the whole process; the loop uses EXPECT throughout, so a failed check
    // still gets to this line.
    std::setlocale(LC_ALL, previous.c_str());
}

} // namespace
