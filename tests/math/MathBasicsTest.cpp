/*
 * Pins down the scalar math, text and parsing helpers, mostly with tables of inputs and expected
 * results. Exact comparison is used where a helper must return a precise value, and a tolerance
 * where rounding is unavoidable. Helpers that write through reference parameters get their
 * variables preset, so an unwanted write shows up. The last test feeds seeded random and extreme
 * values and can therefore check only ranges and finiteness. Tests drawing from the global
 * generator seed it first, so a failure can be repeated.
 */
#include "math/MathBasics.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "support/TextHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace planora;

namespace {
constexpr double Pi = std::numbers::pi;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
} // namespace

TEST(MathBasicsTest, ClampedRoundHalvesAwayFromZeroAndClamps)
{
    // 0.49999999999999994 is the largest double below 0.5. Adding 0.5 to it rounds up to 1.0, so
    // an implementation as floor(x + 0.5) would return 1 instead of 0. NaN has no sign to follow
    // and is pinned to the positive limit.
    struct Case { double x; int expected; };
    const Case cases[] = {
        {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.49999999999999994, 0},
        {1e10, MaxRoundValue}, {-1e10, -MaxRoundValue}, {NaN, MaxRoundValue},
        {Inf, MaxRoundValue}, {-Inf, -MaxRoundValue}, {1073741822.6, 1073741823},
        {0.5, 1}, {-0.49999999999999994, 0}, {-1e-300, 0}, {1073741821.5, 1073741822},
        {-1073741821.5, -1073741822}, {-1073741822.4, -1073741822}, {4503599.5, 4503600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampedRound(c.x), c.expected) << c.x;
}

TEST(MathBasicsTest, RoundToMultipleAndComparisons)
{
    // 7.3 / 0.5 is 14.6, which rounds to 15 steps, and 15 * 0.5 is 7.5.
    EXPECT_DOUBLE_EQ(RoundToMultiple(7.3, 0.5), 7.5);
    // A step of zero means no rounding, so the value comes back without a division by zero.
    EXPECT_DOUBLE_EQ(RoundToMultiple(7.3, 0), 7.3);
    EXPECT_DOUBLE_EQ(RoundToMultiple(-7.3, 2), -8);

    // Differences at rounding level must collapse to exactly 0, hence EXPECT_EQ rather than a
    // tolerance.
    EXPECT_EQ(RelativeDiff(1.0, 1.0 + 1e-14), 0.0);
    EXPECT_DOUBLE_EQ(RelativeDiff(1.0, 0.5), 0.5);
    EXPECT_EQ(RelativeDiff(1e20, 1e20 * (1 + 1e-13)), 0.0);

    // The two values lie about 1e7 apart, so only a tolerance that grows with their size can
    // accept them.
    EXPECT_TRUE(NearlyEqual(1e20, 1e20 * (1 + 1e-13)));
    // Next to zero a purely relative measure would see a difference of 100 percent, so a small
    // absolute gap has to pass too.
    EXPECT_TRUE(NearlyEqual(0.0, 1e-13));
    EXPECT_FALSE(NearlyEqual(1.0, 1.0 + 1e-9));

    // A second argument of 0 still accepts a distance of 1e-13, so it does not demand an exact
    // integer.
    EXPECT_TRUE(IsNearInteger(3.0000000000001, 0));
    EXPECT_TRUE(IsNearInteger(-2.9999999999999, 0));
    EXPECT_FALSE(IsNearInteger(2.5, 0));
    // 2.05 is 0.05 away from 2 and passes with -0.1, so a negative tolerance must not reject
    // everything.
    EXPECT_TRUE(IsNearInteger(2.05, -0.1));

    EXPECT_EQ(Gcd(0, 7), 7);
    EXPECT_EQ(Gcd(18, 12), 6);
    EXPECT_EQ(Gcd(7, 0), 7);
}

TEST(MathBasicsTest, NormalizingDivisor)
{
    // Whole components give their greatest common divisor, others the vector length: 0.25 + 1 +
    // 2.25 leads to sqrt(3.5). A component of 1e-13 counts as zero, so {4, 6, 1e-13} still yields
    // 2, and a vector of nothing but such components yields 0.
    struct Case { double x, y, z, expected; };
    const Case cases[] = {
        {2, 4, 6, 2}, {0, 0, 3, 3}, {0.5, 1, 1.5, std::sqrt(3.5)}, {-6, 0, 9, 3},
        {0, 0, 0, 0}, {1e-13, 0, 0, 0}, {4, 6, 1e-13, 2},
        // Whole values beyond the int range keep an exact divisor; beyond 2^53 the length serves.
        {3e9, 6e9, 9e9, 3e9}, {4e12, 0, 6e12 + 2, 2}, {1e20, 2e20, 0, std::sqrt(5.0) * 1e20},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NormalizingDivisor(c.x, c.y, c.z, 0), c.expected) << c.x << " " << c.y << " " << c.z;
}

TEST(MathBasicsTest, Angles)
{
    EXPECT_DOUBLE_EQ(VectorAngle(0, -1), 3 * Pi / 2);
    EXPECT_DOUBLE_EQ(VectorAngle(-1, 0), Pi);
    EXPECT_DOUBLE_EQ(VectorAngle(1, -1), 7 * Pi / 4);
    // The zero vector has no direction. Pi / 2 is the agreed answer here, whereas std::atan2(0, 0)
    // would give 0.
    EXPECT_DOUBLE_EQ(VectorAngle(0, 0), Pi / 2);
    // A tiny negative dy must not give 2 pi, which lies outside [0, 2 pi).
    EXPECT_EQ(VectorAngle(1, -1e-300), 0.0);

    // A half turn is reported as +Pi from either side, because the signed range includes Pi but
    // not -Pi.
    EXPECT_DOUBLE_EQ(SignedAngleFromTo(1, 0, -1, 0), Pi);
    EXPECT_DOUBLE_EQ(SignedAngleFromTo(-1, 0, 1, 0), Pi);
    EXPECT_DOUBLE_EQ(SignedAngleFromTo(1, 0, 0, -1), -Pi / 2);
    // The direction drops from Pi / 2 to 0, and the resulting -Pi / 2 wraps to 3 * Pi / 2 in the
    // unsigned form.
    EXPECT_DOUBLE_EQ(AngleFromTo(0, 1, 1, 0), 3 * Pi / 2);
    EXPECT_DOUBLE_EQ(AngleFromTo(1, 0, 0, 1), Pi / 2);

    double rx = 0, ry = 0;
    RotateVector(1, 0, Pi / 2, rx, ry);
    // Pi / 2 is not exact in a double, so its cosine is a tiny nonzero number and the check needs
    // a tolerance.
    EXPECT_NEAR(rx, 0, 1e-15);
    EXPECT_NEAR(ry, 1, 1e-15);
    EXPECT_DOUBLE_EQ(Rad2Deg(Deg2Rad(33)), 33);
}

TEST(MathBasicsTest, ArcSinArcCos)
{
    RegisterMathTexts();
    // The true arc cosine here is about 0.001, so arguments this close to 1 must be snapped to the
    // end of the range.
    EXPECT_EQ(ArcCos(0.9999995), 0.0);
    EXPECT_EQ(ArcCos(-0.9999995), Pi);
    EXPECT_NEAR(ArcCos(0.5), Pi / 3, 1e-15);
    EXPECT_EQ(ArcSin(1), Pi / 2);
    EXPECT_EQ(ArcSin(-1), -Pi / 2);
    EXPECT_NEAR(ArcSin(0.5), Pi / 6, 1e-15);

    // An argument 1e-7 outside the range is an error and is not clamped. The try block is used
    // because the message is compared as well as the exception type.
    try {
        (void)ArcSin(1.0000001);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unzul\u00E4ssiges Argument der arcSin - Funktion !!"));
    }
    try {
        (void)ArcCos(-1.5);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unzul\u00E4ssiges Argument der arcCos - Funktion !!"));
    }
    // NaN makes every ordered comparison false, so a plain test for x > 1 or x < -1 would let it
    // through.
    EXPECT_THROW((void)ArcSin(NaN), EInvalidOperation);
    EXPECT_THROW((void)ArcCos(NaN), EInvalidOperation);
}

TEST(MathBasicsTest, OpenIntervalMapsStayFiniteAndInvertEachOther)
{
    // The map behaves as t / (1 - t * t), here 0.5 / 0.75.
    EXPECT_DOUBLE_EQ(OpenIntervalToReal(0.5), 0.5 / 0.75);
    // At 1 the plain formula divides by zero, and beyond it the sign flips: 1.5 / (1 - 2.25) is
    // -1.2. These inputs must instead give a huge finite value with the sign of t.
    for (double t : {1.0, -1.0, 1.5, -7.0}) {
        const double x = OpenIntervalToReal(t);
        EXPECT_TRUE(std::isfinite(x)) << t;
        EXPECT_EQ(std::signbit(x), std::signbit(t)) << t;
        EXPECT_GT(std::abs(x), 1e15) << t;
    }
    for (double t : {-0.999, -0.5, -1e-9, 0.0, 1e-9, 0.3, 0.9, 0.999999}) {
        EXPECT_NEAR(RealToOpenInterval(OpenIntervalToReal(t)), t, 1e-12) << t;
    }
    EXPECT_EQ(RealToOpenInterval(Inf), 1.0);
    EXPECT_EQ(RealToOpenInterval(-Inf), -1.0);
}

TEST(MathBasicsTest, TryPowerLeavesResultOnFailure)
{
    // The failing rows cover a root of a negative base, a division by zero and an overflow. 0^0
    // counts as success with 1.
    struct Case { double base, exponent; bool ok; double expected; };
    const Case cases[] = {
        {2, 10, true, 1024}, {-2, 3, true, -8}, {4, 0.5, true, 2}, {0, 0, true, 1},
        {-8, 1.0 / 3, false, 0}, {0, -1, false, 0}, {10, 400, false, 0},
    };
    for (const Case& c : cases) {
        double r = -123;
        EXPECT_EQ(TryPower(c.base, c.exponent, r), c.ok) << c.base << "^" << c.exponent;
        EXPECT_DOUBLE_EQ(r, c.ok ? c.expected : -123);
    }
}

TEST(MathBasicsTest, RandomBetweenStaysInRange)
{
    GlobalRandom().Seed(42);
    for (int i = 0; i < 1000; ++i) {
        const double r = RandomBetween(-3, 5);
        EXPECT_GE(r, -3);
        EXPECT_LT(r, 5);
    }
}

TEST(MathBasicsTest, IncLastDigitCarriesFully)
{
    // The carry runs through the trailing digits and adds a new one behind the prefix: P99 becomes
    // P100. Without a digit the last character itself advances, and an empty string stays empty.
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"P09", "P10"}, {"P19", "P20"}, {"P01", "P02"}, {"9", "10"}, {"A", "B"}, {"", ""},
        {"P99", "P100"}, {"P9", "P10"}, {"199", "200"}, {"999", "1000"},
    };
    for (const Case& c : cases) {
        QString s = QString::fromLatin1(c.in);
        IncLastDigit(s);
        EXPECT_EQ(s, QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(MathBasicsTest, RemoveCharsAndReplaceNaN)
{
    QString s = QStringLiteral("\t1;2\r\n;3\n");
    RemoveChars(QStringLiteral("\t\n\r"), s);
    EXPECT_EQ(s, QStringLiteral("1;2;3"));

    // Despite the name, both infinities are replaced as well.
    for (double bad : {NaN, Inf, -Inf}) {
        double x = bad;
        ReplaceNaN(x, 7);
        EXPECT_EQ(x, 7);
    }
    double x = 2;
    ReplaceNaN(x, 7);
    EXPECT_EQ(x, 2);
}

TEST(MathBasicsTest, StrToFloatAnySepAcceptsBothSeparators)
{
    // Both spellings must parse whichever separator is in force. The guard is created inside the
    // loop, so each pass has its own.
    for (QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        DecimalSeparatorGuard guard(sep);
        EXPECT_DOUBLE_EQ(StrToFloatAnySep(QStringLiteral("1,5")), 1.5);
        EXPECT_DOUBLE_EQ(StrToFloatAnySep(QStringLiteral("1.5")), 1.5);
        EXPECT_DOUBLE_EQ(StrToFloatAnySep(QStringLiteral("-2E3")), -2000);
        EXPECT_THROW((void)StrToFloatAnySep(QStringLiteral("1x")), EConvertError);
        EXPECT_THROW((void)StrToFloatAnySep(QString()), EConvertError);
    }
}

TEST(MathBasicsTest, ExtractXYPairTakesTokensInTurn)
{
    // Each call takes x up to the semicolon and y up to the next blank, then cuts both and the
    // blank from s. The last pair has no blank after it and leaves s empty.
    QString s = QStringLiteral("1;2 3,5;-4  7;8");
    double x = 0, y = 0;
    ExtractXYPair(s, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(s, QStringLiteral("3,5;-4  7;8"));
    ExtractXYPair(s, x, y);
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(y, -4);
    ExtractXYPair(s, x, y); // the empty token between the two blanks
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(s, QStringLiteral("7;8"));
    ExtractXYPair(s, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_TRUE(s.isEmpty());

    // A token without ";" fails and leaves everything as it was.
    s = QStringLiteral("12 3;4");
    // Preset to -1 so that a write before the exception would be noticed.
    x = y = -1;
    EXPECT_THROW(ExtractXYPair(s, x, y), EConvertError);
    EXPECT_EQ(s, QStringLiteral("12 3;4"));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST(MathBasicsTest, RandomAndDegenerateInputStaysInRange)
{
    GlobalRandom().Seed(99);
    const double specials[] = {0, -0.0, 1e-300, -1e-300, 1e-12, 1e300, -1e300, 1, -1};
    // One of any three consecutive indices is divisible by 3, so each round has exactly one
    // special value among a, b and c. The 9 must match the length of the array.
    auto pick = [&](int i) {
        return i % 3 == 0 ? specials[GlobalRandom().RandomInt(9)] : RandomBetween(-1e3, 1e3);
    };
    for (int i = 0; i < 5000; ++i) {
        const double a = pick(i), b = pick(i + 1), c = pick(i + 2), d = pick(i);
        const double va = VectorAngle(a, b);
        EXPECT_TRUE(va >= 0 && va < 2 * Pi) << a << " " << b;
        const double s = SignedAngleFromTo(a, b, c, d);
        EXPECT_TRUE(s > -Pi && s <= Pi) << a << " " << b << " " << c << " " << d;
        const double f = AngleFromTo(a, b, c, d);
        EXPECT_TRUE(f >= 0 && f < 2 * Pi) << a << " " << b << " " << c << " " << d;
        const double t = RandomBetween(-1, 1) * (i % 2 ? 1 : 1 - 1e-17);
        EXPECT_TRUE(std::isfinite(OpenIntervalToReal(t))) << t;
        const double u = RealToOpenInterval(a);
        EXPECT_TRUE(u >= -1 && u <= 1) << a;
        // Squaring 1e300 overflows to infinity, so a plain root of the sum of squares would fail
        // here.
        const double n = NormalizingDivisor(a, b, c, 0);
        EXPECT_TRUE(std::isfinite(n) && n >= 0) << a << " " << b << " " << c;
        // For 1e300 the product overflows to infinity, which must be clamped like any other large
        // value.
        EXPECT_LE(std::abs(ClampedRound(a * 1e10)), MaxRoundValue);
    }
}
