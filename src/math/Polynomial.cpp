#include "math/Polynomial.h"

#include "math/MathBasics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace planora {

namespace {

// Value p and derivative dp at x of the monic polynomial x^n + a[0] x^(n-1) + ... + a[n-1].
template <std::size_t N>
void EvalMonic(const std::array<double, N>& a, double x, double& p, double& dp)
{
    p = 1.0;
    dp = 0.0;
    for (double c : a) {
        dp = dp * x + p;
        p = p * x + c;
    }
}

// Equality within eps; eps = 0 means the default relative tolerance of 1e-12.
bool SameValue(double a, double b, double eps)
{
    if (eps == 0.0)
        eps = std::max(std::min(std::abs(a), std::abs(b)) * 1e-12, 1e-12);
    return std::abs(a - b) <= eps;
}

// At most 11 Newton steps on the monic polynomial a. A step needs a usable slope (and, when
// needValue is set, a value that is not already zero); the loop stops once a step no longer
// moves x by more than abs(x0) * 1e-15. A step that leaves the finite range or makes the value
// larger is undone: near a nearly double root the slope is tiny and one step can throw x far off.
template <std::size_t N>
double RefineRoot(const std::array<double, N>& a, double x, bool needValue)
{
    constexpr int MaxSteps = 11;
    const double tol = std::abs(x) * 1e-15;
    double prevX = x;
    double prevP = 0.0;
    for (int step = 0; step <= MaxSteps; ++step) {
        double p = 0.0;
        double dp = 0.0;
        EvalMonic(a, x, p, dp);
        if (step > 0 && !(std::abs(p) <= std::abs(prevP)))
            return prevX;
        if (step == MaxSteps || !(std::abs(dp) > Eps) || (needValue && !(std::abs(p) > Eps)))
            break;
        const double next = x - p / dp;
        if (!std::isfinite(next))
            break;
        const bool settled = SameValue(next, x, tol);
        prevX = x;
        prevP = p;
        x = next;
        if (settled)
            break;
    }
    return x;
}

bool AllFinite(const double* v, int n)
{
    return std::all_of(v, v + n, [](double x) { return std::isfinite(x); });
}

// Writes the first count roots of r to the outputs that exist; the others stay unwritten.
void WriteRoots(const double* r, int count, double* const* out, int outCount)
{
    for (int i = 0; i < count && i < outCount; ++i)
        *out[i] = r[i];
}

} // namespace

int SolveQuadratic(double a, double b, double c, double& x1, double& x2)
{
    const double n = std::hypot(a, b, c);
    if (!std::isfinite(n))
        return 0;
    if (n <= Eps)
        return -1;
    a /= n;
    b /= n;
    c /= n;

    std::array<double, 2> r{};
    int count = 0;
    if (std::abs(a) > Eps) {
        const double d = b * b - 4.0 * a * c;
        if (d > Eps) {
            const double s = std::sqrt(d);
            const double q = b > 0.0 ? (b + s) / -2.0 : (b - s) / -2.0;
            r = {q / a, c / q};
            count = 2;
        } else if (d > -Eps) {
            r[0] = -b / (2.0 * a);
            count = 1;
        }
    } else if (std::abs(b) > Eps) {
        r[0] = -c / b;
        count = 1;
    }
    // A vanishing constant term means x = 0 solves exactly; do not leave it to rounding.
    if (count > 0 && std::abs(c) < Eps) {
        if (count == 1 || std::abs(r[0]) < std::abs(r[1]))
            r[0] = 0.0;
        else
            r[1] = 0.0;
    }
    double* const out[] = {&x1, &x2};
    WriteRoots(r.data(), count, out, 2);
    return count;
}

int SolveCubic(double c3, double c2, double c1, double c0, double& x1, double& x2, double& x3)
{
    if (!(std::abs(c3) > Eps))
        return SolveQuadratic(c2, c1, c0, x1, x2);

    const std::array<double, 3> a{c2 / c3, c1 / c3, c0 / c3};
    const double a2 = a[0];
    const double a1 = a[1];
    const double a0 = a[2];
    const double q = (a2 * a2 - 3.0 * a1) / 9.0;
    const double r = (2.0 * a2 * a2 * a2 - 9.0 * a2 * a1 + 27.0 * a0) / 54.0;
    const double d = r * r - q * q * q;
    if (!std::isfinite(q) || !std::isfinite(r) || !std::isfinite(d))
        return 0;

    std::array<double, 3> x{};
    int count = 0;
    if (d >= 0.0) {
        double s = std::cbrt(std::abs(r) + std::sqrt(d));
        if (r > 0.0)
            s = -s;
        const double t = std::abs(s) > Eps ? q / s : 0.0;
        x[0] = s + t - a2 / 3.0;
        if (std::abs(d) > Eps) {
            x[0] = RefineRoot(a, x[0], false);
            count = 1;
        } else if (r * r > Eps) {
            x[1] = -(s + t) / 2.0 - a2 / 3.0; // the double root
            x[0] = RefineRoot(a, x[0], false);
            count = 2;
        } else {
            count = 1; // triple root
        }
    } else {
        // d < 0 implies q > 0. Rounding can still push the quotient just past 1, so it is
        // clamped. The plain arc cosine is used: snapping arguments near +-1 to 0 or pi (as the
        // term function does) would start the nearly double roots up to 1e-3 off.
        const double theta = std::acos(std::clamp(r / std::sqrt(q * q * q), -1.0, 1.0));
        const double m = -2.0 * std::sqrt(q);
        constexpr double twoPi = 2.0 * std::numbers::pi;
        x[0] = RefineRoot(a, m * std::cos(theta / 3.0) - a2 / 3.0, false);
        x[1] = RefineRoot(a, m * std::cos((theta + twoPi) / 3.0) - a2 / 3.0, false);
        x[2] = RefineRoot(a, m * std::cos((theta - twoPi) / 3.0) - a2 / 3.0, false);
        count = 3;
    }
    if (std::abs(a0) <= 1e-12 && count > 0) {
        int smallest = 0;
        for (int i = 1; i < count; ++i)
            if (std::abs(x[i]) <= std::abs(x[smallest]))
                smallest = i;
        x[smallest] = 0.0;
    }
    if (!AllFinite(x.data(), count))
        return 0;
    double* const out[] = {&x1, &x2, &x3};
    WriteRoots(x.data(), count, out, 3);
    return count;
}

namespace {

// The factors x^2 + p1 x + q1 and x^2 + p2 x + q2 of the monic quartic a, found from the smallest
// root z of its resolvent cubic. false when the quartic has no real factorisation.
bool FactorQuartic(const std::array<double, 4>& a, double& p1, double& q1, double& p2, double& q2)
{
    const double a3 = a[0];
    const double a2 = a[1];
    const double a1 = a[2];
    const double a0 = a[3];
    std::array<double, 3> z{};
    const int nz = SolveCubic(1.0, a2, a3 * a1 - 4.0 * a0, a3 * a3 * a0 - 4.0 * a2 * a0 + a1 * a1,
                              z[0], z[1], z[2]);
    if (nz <= 0)
        return false;
    double zs = z[0];
    for (int i = 1; i < nz; ++i)
        if (z[i] < zs)
            zs = z[i];

    // Both radicands vanish exactly for some quartics (x^4 - 5x^2 + 4 has B = 0); a rounded
    // resolvent root leaves them a few ulps either side of zero, which must not lose the roots.
    const double half = -zs / 2.0;
    const double b = half * half - a0;
    const double e2 = a3 * a3 / 4.0 - a2 - zs;
    const double tolB = Eps * std::max({1.0, std::abs(a0), half * half});
    const double tolE = Eps * std::max({1.0, a3 * a3 / 4.0, std::abs(a2), std::abs(zs)});
    if (b < -tolB || e2 < -tolE)
        return false;
    const double c = std::sqrt(std::max(b, 0.0));
    const double e = std::sqrt(std::max(e2, 0.0));
    q1 = half + c;
    q2 = half - c;
    if (c > Eps && c >= e) {
        p1 = (a3 * q1 - a1) / (2.0 * c);
        p2 = (a1 - a3 * q2) / (2.0 * c);
    } else {
        // p1 and p2 are the roots of t^2 - a3 t + (a2 + z); when c is small the quotient above
        // is ill-conditioned, so pair them with q1, q2 by the x coefficient p1 q2 + p2 q1 = a1.
        const double pa = a3 / 2.0 + e;
        const double pb = a3 / 2.0 - e;
        if (std::abs(pa * q2 + pb * q1 - a1) <= std::abs(pb * q2 + pa * q1 - a1)) {
            p1 = pa;
            p2 = pb;
        } else {
            p1 = pb;
            p2 = pa;
        }
    }
    return std::isfinite(p1) && std::isfinite(p2) && std::isfinite(q1) && std::isfinite(q2);
}

} // namespace

int SolveQuartic(double c4, double c3, double c2, double c1, double c0, double& x1, double& x2,
                 double& x3, double& x4)
{
    double* const out[] = {&x1, &x2, &x3, &x4};
    std::array<double, 4> roots{};
    int count = 0;
    if (!(std::abs(c4) > Eps)) {
        count = SolveCubic(c3, c2, c1, c0, roots[0], roots[1], roots[2]);
        if (count > 0)
            std::sort(roots.begin(), roots.begin() + count);
        WriteRoots(roots.data(), count, out, 4);
        return count;
    }

    const std::array<double, 4> a{c3 / c4, c2 / c4, c1 / c4, c0 / c4};
    if (!AllFinite(a.data(), 4))
        return 0;
    double p1 = 0.0;
    double q1 = 0.0;
    double p2 = 0.0;
    double q2 = 0.0;
    if (!FactorQuartic(a, p1, q1, p2, q2))
        return 0;

    std::array<double, 4> found{};
    int n = 0;
    double r1 = 0.0;
    double r2 = 0.0;
    for (const auto& [p, q] : {std::pair{p1, q1}, std::pair{p2, q2}}) {
        const int k = SolveQuadratic(1.0, p, q, r1, r2);
        if (k >= 1)
            found[n++] = r1;
        if (k == 2)
            found[n++] = r2;
    }
    std::sort(found.begin(), found.begin() + n);
    for (int i = 0; i < n; ++i) {
        // Neighbours closer than Eps are one root: the lower one is dropped.
        if (i + 1 < n && found[i + 1] - found[i] < Eps)
            continue;
        roots[count++] = RefineRoot(a, found[i], true);
    }
    std::sort(roots.begin(), roots.begin() + count);
    if (!AllFinite(roots.data(), count))
        return 0;
    WriteRoots(roots.data(), count, out, 4);
    return count;
}

} // namespace planora
