#include "math/CurveFit.h"

#include "math/LineCircle.h"

#include <array>
#include <cmath>

namespace planora {

namespace {

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Position of the first valid vector at or after from; Count when there is none.
int NextValid(const TVector3List& list, int from)
{
    while (from < list.Count() && !list.GetItem(from)->IsValid())
        ++from;
    return from;
}

// Moves index forward by at least one position to the next valid vector, stopping at limit.
void AdvanceToValid(const TVector3List& list, int& index, int limit)
{
    do
        ++index;
    while (index < limit && !list.GetItem(index)->IsValid());
}

// The circumcentres of spread triples of valid samples, summed; returns their number.
int SumOfCircumcentres(const TVector3List& list, double& sx, double& sy)
{
    const int n = list.Count();
    const int k = n / 3;
    int i1 = -1, i2 = k - 1, i3 = 2 * k - 1;
    int found = 0;
    sx = sy = 0.0;
    for (;;) {
        AdvanceToValid(list, i3, n);
        AdvanceToValid(list, i2, i3);
        AdvanceToValid(list, i1, i2);
        if (!(i3 < n && i2 < i3 && i1 < i2))
            return found;
        const TVector3& a = *list.GetItem(i1);
        const TVector3& b = *list.GetItem(i2);
        const TVector3& c = *list.GetItem(i3);
        double cx = 0.0, cy = 0.0;
        if (Circumcenter(a.X, a.Y, b.X, b.Y, c.X, c.Y, cx, cy)) {
            sx += cx;
            sy += cy;
            ++found;
        }
    }
}

// Positions of five valid samples spread along the list; false when the list runs out.
bool ChooseFiveSamples(const TVector3List& list, std::array<int, 5>& picked)
{
    const int m = list.ValidPointCount();
    if (m < 5)
        return false;
    const int stride = (m - 5) / 4;
    int pos = NextValid(list, 0);
    picked[0] = pos;
    for (int j = 1; j < 5; ++j) {
        int counted = 0;
        do {
            if (list.GetItem(pos)->IsValid())
                ++counted;
            ++pos;
        } while (counted < stride && pos < list.Count());
        // An invalid vector at the position reached is passed over, never taken.
        pos = NextValid(list, pos);
        if (pos >= list.Count())
            return false;
        picked[j] = pos;
    }
    return true;
}

} // namespace

bool FitLine(const TVector3List& list, double& r, TVector3& foot, TVector3& dir)
{
    if (list.Count() < 7)
        return false;
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (const auto& v : list) {
        if (v.tag < 0)
            continue;
        n += 1;
        sx += v.X;
        sy += v.Y;
        sxx += v.X * v.X;
        syy += v.Y * v.Y;
        sxy += v.X * v.Y;
    }
    if (n == 0)
        return false;

    const double t = std::abs(n * sxx - sx * sx);
    const double s = std::abs(n * syy - sy * sy);
    double quality = 0.0;
    if (t * Eps > s || t < Eps * s)
        quality = 1.0; // one spread negligible against the other
    else if (t > Eps && s > Eps)
        quality = std::abs(n * sxy - sx * sy) / std::sqrt(t * s);

    // Normal (A, B) from the normal equations of a x + b y = 1; a line through the origin makes
    // them singular and is taken from the second moments instead.
    double a = 0, b = 0;
    if (std::abs(RelativeDiff(sxx * syy, sxy * sxy)) > Eps) {
        a = sxy * sy - syy * sx;
        b = sxy * sx - sxx * sy;
    } else if (syy >= sxx) {
        a = syy;
        b = -sxy;
    } else {
        a = -sxy;
        b = sxx;
    }
    const double d = std::hypot(a, b);
    if (!(d > Eps))
        return false;
    const double dx = b / d, dy = -a / d;
    const double cx = sx / n, cy = sy / n;
    double fx = 0, fy = 0;
    if (!FootOfPerpendicular(cx, cy, cx + dx, cy + dy, 0, 0, fx, fy))
        return false;
    if (!AllFinite({quality, dx, dy, fx, fy}))
        return false;
    r = quality;
    dir = TVector3(dx, dy, 0, 0);
    foot = TVector3(fx, fy, 0, 0);
    return true;
}

bool FitCircle(const TVector3List& list, double& quality, TVector3& centre, double& radius)
{
    if (list.Count() <= 7)
        return false;
    double sx = 0, sy = 0;
    const int found = SumOfCircumcentres(list, sx, sy);
    if (found <= 3)
        return false;
    const double cx = sx / found, cy = sy / found;

    double count = 0, sum = 0, sum2 = 0;
    for (const auto& v : list) {
        if (!v.IsValid())
            continue;
        const double dist = std::hypot(v.X - cx, v.Y - cy);
        count += 1;
        sum += dist;
        sum2 += dist * dist;
    }
    if (count <= 1)
        return false;
    const double mean = sum / count;
    const double sd = std::sqrt(std::abs(sum2 - sum * sum / count) / (count - 1));
    const double q = 1.0 - sd > 0 ? 1.0 - sd : 0.0;
    if (!AllFinite({cx, cy, mean, q}))
        return false;
    centre.X = cx;
    centre.Y = cy;
    radius = mean;
    quality = q;
    return true;
}

bool FitConic(const TVector3List& list, double& quality, TCoeff6& coeff)
{
    std::array<int, 5> picked{};
    if (!ChooseFiveSamples(list, picked))
        return false;
    TFloatPointList pts;
    for (int i : picked)
        pts.push_back({list.GetItem(i)->X, list.GetItem(i)->Y});
    TCoeff6 k{};
    if (!ConicThrough5Points(pts, k))
        return false;

    double sum = 0;
    int count = 0;
    for (const auto& v : list) {
        if (!v.IsValid())
            continue;
        sum += std::abs(ConicValue(k, v.X, v.Y));
        ++count;
    }
    const double e = sum / count;
    const double q = 1.0 - e < 0 ? 0.0 : 1.0 - e;
    if (!std::isfinite(q))
        return false;
    for (double c : k)
        if (!std::isfinite(c))
            return false;
    coeff = k;
    quality = q;
    return true;
}

} // namespace planora
