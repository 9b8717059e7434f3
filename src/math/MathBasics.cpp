#include "math/MathBasics.h"

#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>

namespace planora {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2.0 * std::numbers::pi;

const ResourceText MathTexts[] = {
    {RS_ArcSinArgument, u"Unzul\u00E4ssiges Argument der arcSin - Funktion !!"},
    {RS_ArcCosArgument, u"Unzul\u00E4ssiges Argument der arcCos - Funktion !!"},
};

// 2^53: every whole number up to here is exact in a double.
constexpr double MaxExactWhole = 9007199254740992.0;

// A direction angle that rounding pushed onto 2 pi belongs to 0.
double WrapFullTurn(double a) { return a >= TwoPi ? 0.0 : a; }

} // namespace

void RegisterMathTexts()
{
    if (!ResourceStrings::Has(RS_ArcSinArgument))
        ResourceStrings::RegisterDefaults(MathTexts);
}

void InitMathLib()
{
    RegisterMathTexts();
    GlobalRandom().SeedFromClock();
}

// --- rounding and comparison ---

double RoundToMultiple(double x, double step)
{
    if (step >= Eps)
        return step * ClampedRound(x / step);
    return x;
}

double RelativeDiff(double p, double q)
{
    const double d = p - q;
    if (std::abs(d) < Eps * std::max(std::abs(p), std::abs(q)))
        return 0.0;
    return d;
}

bool NearlyEqual(double x, double y)
{
    const double d = std::abs(x - y);
    if (d < Eps)
        return true;
    const double s = std::abs(x) + std::abs(y);
    return s > Eps && d / s < Eps;
}

bool IsNearInteger(double x, double tol)
{
    const double t = tol == 0.0 ? Eps : std::abs(tol);
    const double f = std::abs(x - std::trunc(x));
    return std::min(f, 1.0 - f) < t;
}

int Gcd(int a, int b)
{
    a = std::abs(a);
    b = std::abs(b);
    int lo = std::min(a, b);
    int hi = std::max(a, b);
    while (lo != 0) {
        const int r = hi % lo;
        hi = lo;
        lo = r;
    }
    return hi;
}

double NormalizingDivisor(double x, double y, double z, double tol)
{
    if (tol < Eps)
        tol = Eps;
    std::array<double, 3> v{std::abs(x), std::abs(y), std::abs(z)};
    for (double& c : v)
        if (c < Eps)
            c = 0.0;
    const double len = std::hypot(v[0], v[1], v[2]); // no overflow for huge coefficients
    if (!(len > Eps))
        return 0.0;
    std::sort(v.begin(), v.end(), std::greater<>());
    const double g = v[0], h = v[1], l = v[2];
    if (!IsNearInteger(g, tol) || !IsNearInteger(h, tol) || !IsNearInteger(l, tol))
        return len;
    // Whole coefficients beyond the int range (conics through points with whole coordinates
    // reach them quickly) take their gcd in 64 bits while doubles hold them exactly; beyond that
    // no exact divisor exists and the length serves.
    if (g > MaxExactWhole)
        return len;
    const auto whole = [](double v) { return static_cast<std::int64_t>(std::llround(v)); };
    if (l > Eps)
        return static_cast<double>(std::gcd(std::gcd(whole(g), whole(h)), whole(l)));
    if (h > Eps)
        return static_cast<double>(std::gcd(whole(g), whole(h)));
    return static_cast<double>(whole(g));
}

// --- angles ---

double VectorAngle(double dx, double dy)
{
    if (std::abs(dx) < Eps)
        return dy >= 0 ? Pi / 2 : 3 * Pi / 2;
    double t = std::atan(dy / dx);
    if (dx < 0)
        t += Pi;
    else if (dy < 0)
        t += TwoPi;
    return WrapFullTurn(t);
}

double SignedAngleFromTo(double dx1, double dy1, double dx2, double dy2)
{
    double d = VectorAngle(dx2, dy2) - VectorAngle(dx1, dy1);
    if (d > Pi)
        d -= TwoPi;
    else if (d <= -Pi)
        d += TwoPi;
    return d;
}

double AngleFromTo(double dx1, double dy1, double dx2, double dy2)
{
    double d = VectorAngle(dx2, dy2) - VectorAngle(dx1, dy1);
    if (d < 0)
        d += TwoPi;
    return WrapFullTurn(d);
}

double ArcSin(double x)
{
    if (!(std::abs(x) <= 1.0)) // NaN is no valid argument either
        throw EInvalidOperation(ResStr(RS_ArcSinArgument));
    if (std::abs(x) == 1.0)
        return std::copysign(Pi / 2, x);
    return std::atan(x / std::sqrt(1.0 - x * x));
}

double ArcCos(double x)
{
    if (!(std::abs(x) <= 1.0))
        throw EInvalidOperation(ResStr(RS_ArcCosArgument));
    if (std::abs(x) < 0.999999)
        return Pi / 2 - std::atan(x / std::sqrt(1.0 - x * x));
    return x > 0 ? 0.0 : Pi;
}

void RotateVector(double x, double y, double angle, double& rx, double& ry)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    rx = x * c - y * s;
    ry = x * s + y * c;
}

// --- parameters and random values ---

double RandomBetween(double a, double b) { return a + GlobalRandom().Random() * (b - a); }

double OpenIntervalToReal(double t)
{
    // The ends of the interval map to infinity; the nearest doubles inside still give finite values.
    const double inside = std::nextafter(1.0, 0.0);
    t = std::clamp(t, -inside, inside);
    return t / (1.0 - t * t);
}

double RealToOpenInterval(double x)
{
    if (std::abs(x) < 1e-8)
        return x;
    const double b = -0.5 / x;
    const double c = std::sqrt(b * b + 1.0);
    // b + c and b - c written without cancellation: (c + |b|)(c - |b|) = 1.
    return x > 0 ? 1.0 / (c - b) : -1.0 / (c + b);
}

bool TryPower(double base, double exponent, double& r)
{
    const double p = std::pow(base, exponent);
    if (!std::isfinite(p))
        return false;
    r = p;
    return true;
}

// --- string helpers ---

void IncLastDigit(QString& s)
{
    if (s.isEmpty())
        return;
    qsizetype i = s.size() - 1;
    if (s.at(i) != QLatin1Char('9')) {
        s[i] = QChar(s.at(i).unicode() + 1);
        return;
    }
    // Carry through the trailing nines; a run of nines grows by one digit (P99 -> P100).
    while (i >= 0 && s.at(i) == QLatin1Char('9')) {
        s[i] = QLatin1Char('0');
        --i;
    }
    if (i >= 0 && s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('8'))
        s[i] = QChar(s.at(i).unicode() + 1);
    else
        s.insert(i + 1, QLatin1Char('1'));
}

void ReplaceNaN(double& x, double def)
{
    if (!std::isfinite(x))
        x = def;
}

double StrToFloatAnySep(const QString& s)
{
    const QChar sep = DecimalSeparator();
    QString t = s;
    t.replace(QLatin1Char('.'), sep);
    t.replace(QLatin1Char(','), sep);
    return StrToFloat(t);
}

void ExtractXYPair(QString& s, double& x, double& y)
{
    const qsizetype blank = s.indexOf(QLatin1Char(' '));
    const QString token = blank < 0 ? s : s.left(blank);
    const QString rest = blank < 0 ? QString() : s.mid(blank + 1);
    double nx = 0.0, ny = 0.0;
    if (!token.isEmpty()) {
        const qsizetype semi = token.indexOf(QLatin1Char(';'));
        // A token without ";" has no x part: the conversion of the empty text fails.
        nx = StrToFloatAnySep(semi < 0 ? QString() : token.left(semi));
        ny = StrToFloatAnySep(token.mid(semi + 1));
    }
    s = rest;
    x = nx;
    y = ny;
}

} // namespace planora
