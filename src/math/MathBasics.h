#pragma once
// Numeric foundation of the geometry code: the zero tolerance, rounding of reals to screen integers,
// angle helpers, unbounded parameters, random values and a few string helpers for numbers and keys.
// Everything here is plain computation without state beyond the module constants.
#include <QPoint>
#include <QString>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace planora {

// --- module constants ---
// The zero test of nearly all geometry code.
inline constexpr double Eps = 1e-12;
inline constexpr double DegFactor = std::numbers::pi / 180.0;
// Clamp of ClampedRound (2^30 - 1): leaves room for sums of screen coordinates in an int.
inline constexpr int MaxRoundValue = 1073741823;
// The term constant e.
inline constexpr double EulerE = std::numbers::e;

// Resource-string ids of the texts of the numeric basics (range 11000..11009).
inline constexpr int RS_ArcSinArgument = 11000;
inline constexpr int RS_ArcCosArgument = 11001;

// --- shared value types ---
struct TFloatPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};
using TFloatPointList = std::vector<TFloatPoint>;
// Integer screen points, one array per polyline or polygon.
using TPointArrays = std::vector<std::vector<QPoint>>;
using T2DimFloatArray = std::vector<std::vector<double>>;

// Start-up of the numeric library: registers its texts and seeds the random generator from the
// clock. Called once by the program before any drawing exists (tests seed the generator themselves).
void InitMathLib();
// Registers the default texts only (idempotent); InitMathLib calls it.
void RegisterMathTexts();

// sqrt(x² + y²) for the hot loops of curve sampling: std::hypot rounds exactly and costs tens of
// nanoseconds, the plain root is within an ulp of it. Only near overflow or underflow of the squares
// (and for NaN or zero) does it hand over to std::hypot.
[[nodiscard]] inline double Hypot(double x, double y)
{
    const double m = std::abs(x) + std::abs(y);
    if (m > 1e-150 && m < 1e150)
        return std::sqrt(x * x + y * y);
    return std::hypot(x, y);
}

// --- rounding and comparison ---
// Halves away from zero, clamped to +-MaxRoundValue; NaN gives +MaxRoundValue. Inline: every
// screen point of every curve takes it.
[[nodiscard]] inline int ClampedRound(double x)
{
    if (std::isnan(x))
        return MaxRoundValue;
    if (std::abs(x) < MaxRoundValue) {
        // Halves away from zero, as std::round, without its library call and without branches:
        // the truncation is exact here, and so is x - t.
        const int t = static_cast<int>(x);
        const double frac = x - t;
        return t + static_cast<int>(frac >= 0.5) - static_cast<int>(frac <= -0.5);
    }
    return x > 0 ? MaxRoundValue : -MaxRoundValue;
}
// step * ClampedRound(x / step) when step >= Eps; x otherwise.
[[nodiscard]] double RoundToMultiple(double x, double step);
// p - q, but 0 when the difference is below Eps relative to the larger magnitude.
[[nodiscard]] double RelativeDiff(double p, double q);
[[nodiscard]] bool NearlyEqual(double x, double y);
// Whether x lies within abs(tol) (Eps when tol = 0) of an integer.
[[nodiscard]] bool IsNearInteger(double x, double tol);
// Greatest common divisor of a, b >= 0; Gcd(0, n) = n.
[[nodiscard]] int Gcd(int a, int b);
// The divisor that makes a coefficient triple small and whole: the gcd when all three are near
// integers, else their Euclidean length; 0 when the triple is (nearly) zero.
[[nodiscard]] double NormalizingDivisor(double x, double y, double z, double tol);

// --- angles (radians) ---
[[nodiscard]] constexpr double Deg2Rad(double x) { return x * DegFactor; }
[[nodiscard]] constexpr double Rad2Deg(double x) { return x / DegFactor; }
// Direction angle of (dx, dy) in [0, 2 pi).
[[nodiscard]] double VectorAngle(double dx, double dy);
// Turn from direction 1 to direction 2 in (-pi, pi].
[[nodiscard]] double SignedAngleFromTo(double dx1, double dy1, double dx2, double dy2);
// Turn from direction 1 to direction 2 in [0, 2 pi).
[[nodiscard]] double AngleFromTo(double dx1, double dy1, double dx2, double dy2);
// Throw EInvalidOperation with the German argument text when abs(x) > 1.
[[nodiscard]] double ArcSin(double x);
[[nodiscard]] double ArcCos(double x);
void RotateVector(double x, double y, double angle, double& rx, double& ry);

// --- parameters and random values ---
// a + r (b - a), r uniform in [0, 1) from the global generator.
[[nodiscard]] double RandomBetween(double a, double b);
// t / (1 - t^2): maps (-1, 1) onto the real line; t is clamped just inside (-1, 1) so the
// result stays finite.
[[nodiscard]] double OpenIntervalToReal(double t);
// The inverse of OpenIntervalToReal.
[[nodiscard]] double RealToOpenInterval(double x);
// r := base ^ exponent; false (r untouched) when the power is undefined or not finite.
[[nodiscard]] bool TryPower(double base, double exponent, double& r);

// --- string helpers ---
// Increments a numbered key by one, carrying through trailing nines ("P09" -> "P10", "P99" -> "P100").
void IncLastDigit(QString& s);
// RemoveChars, used with these helpers, is the text helper of support/TextHelpers.h.
// x := def when x is NaN or infinite.
void ReplaceNaN(double& x, double def);
// Reads a real accepting "." and "," as decimal separator; throws EConvertError on bad text.
[[nodiscard]] double StrToFloatAnySep(const QString& s);
// Takes the first blank-separated "x;y" token off s; an empty token gives (0, 0). Throws
// EConvertError on a bad token.
void ExtractXYPair(QString& s, double& x, double& y);

} // namespace planora
