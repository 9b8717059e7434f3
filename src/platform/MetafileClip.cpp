/*
 * Cuts segments, polylines and polygons to a rectangle of pixels, and turns Bezier chains and
 * ellipses into polylines. Cuts are computed in doubles from the original points and rounded back
 * to pixels only at the end, so errors do not add up from one edge to the next. Lines go through
 * Cut, which yields the part of a segment inside as a range of t, while polygons are trimmed edge
 * by edge. The flattening functions take no area, so their output still has to be clipped.
 */
#include "platform/MetafileClip.h"

#include "platform/LineClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planora {

namespace {

struct TReal {
    double x = 0, y = 0;
};

bool Inside(TPoint p, const TRect& a)
{
    return p.x >= a.Left && p.x <= a.Right && p.y >= a.Top && p.y <= a.Bottom;
}

// Rounded into the area (a value within it stays within when rounded; clamping only catches the
// last bit of a cut computed in floating point).
TPoint Rounded(TReal p, const TRect& a)
{
    return TPoint{int(std::clamp<double>(std::lround(p.x), a.Left, a.Right)),
                  int(std::clamp<double>(std::lround(p.y), a.Top, a.Bottom))};
}

// The parameters [t0, t1] of a + t (b - a) within the area; false when none.
bool Cut(TReal a, TReal b, const TRect& r, double& t0, double& t1)
{
    t0 = 0.0;
    t1 = 1.0;
    return ClipLineParams(a.x, a.y, b.x - a.x, b.y - a.y, r.Left, r.Top, r.Right, r.Bottom, t0, t1);
}

TReal At(TReal a, TReal b, double t)
{
    return TReal{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

TReal Real(TPoint p)
{
    return TReal{double(p.x), double(p.y)};
}

void AppendDistinct(std::vector<TPoint>& run, TPoint p)
{
    // Neighbouring segments share a corner, which both of them append; the comparison with the
    // last point keeps it once.
    if (run.empty() || !(run.back() == p))
        run.push_back(p);
}

} // namespace

bool WithinArea(const std::vector<TPoint>& pts, const TRect& area)
{
    return std::all_of(pts.begin(), pts.end(), [&](TPoint p) { return Inside(p, area); });
}

bool ClipSegmentToArea(TPoint& a, TPoint& b, const TRect& area)
{
    if (Inside(a, area) && Inside(b, area))
        return true;
    double t0 = 0, t1 = 1;
    if (!Cut(Real(a), Real(b), area, t0, t1))
        return false;
    // Both original ends are copied first, because the second cut still needs the old a after a
    // has been overwritten.
    const TReal ra = Real(a), rb = Real(b);
    a = Rounded(At(ra, rb, t0), area);
    b = Rounded(At(ra, rb, t1), area);
    return true;
}

std::vector<std::vector<TPoint>> ClipPolylineToArea(const std::vector<TPoint>& pts, const TRect& area)
{
    // This also catches an empty list, which gives one empty run, and a lone point inside, which
    // gives a run of one point. Callers cannot count on two points per run.
    if (WithinArea(pts, area))
        return {pts};
    std::vector<std::vector<TPoint>> runs;
    std::vector<TPoint> run;
    auto close = [&] {
        // A run of one point, left where a line only touches the area, draws nothing and is
        // dropped.
        if (run.size() >= 2)
            runs.push_back(std::move(run));
        run.clear();
    };
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        double t0 = 0, t1 = 1;
        const TReal a = Real(pts[i]), b = Real(pts[i + 1]);
        if (!Cut(a, b, area, t0, t1)) {
            close();
            continue;
        }
        if (t0 > 0.0)
            close();   // the line comes in from outside
        // With an area of 0 to 10, the points (-5,5), (5,5), (15,5) give t0 = 0.5 and so (0,5),
        // then (5,5) unchanged, then t1 = 0.5 and so (10,5), which closes the run.
        AppendDistinct(run, t0 > 0.0 ? Rounded(At(a, b, t0), area) : pts[i]);
        AppendDistinct(run, t1 < 1.0 ? Rounded(At(a, b, t1), area) : pts[i + 1]);
        if (t1 < 1.0)
            close();   // and leaves it
    }
    close();
    return runs;
}

std::vector<TPoint> ClipPolygonToArea(const std::vector<TPoint>& pts, const TRect& area)
{
    // Sutherland-Hodgman against the four edges in turn.
    std::vector<TReal> poly;
    poly.reserve(pts.size());
    for (TPoint p : pts)
        poly.push_back(Real(p));
    // Sides below 2 test x and the others y; even sides are lower limits and odd ones upper
    // limits.
    const auto edges = {
        std::pair{0, double(area.Left)}, std::pair{1, double(area.Right)},
        std::pair{2, double(area.Top)}, std::pair{3, double(area.Bottom)}};
    for (const auto& [side, v] : edges) {
        auto value = [side = side](TReal p) { return side < 2 ? p.x : p.y; };
        auto in = [&, side = side, v = v](TReal p) { return side % 2 == 0 ? value(p) >= v : value(p) <= v; };
        std::vector<TReal> out;
        out.reserve(poly.size() + 4);
        for (std::size_t i = 0; i < poly.size(); ++i) {
            // For the first point prev is the last one, so the closing edge is cut too.
            const TReal cur = poly[i], prev = poly[(i + poly.size() - 1) % poly.size()];
            if (in(cur) != in(prev)) {
                // The ends lie on different sides of v, so the divisor is never zero. From x = -4
                // to x = 6 with v = 0, t is 4 / 10 = 0.4.
                const double t = (v - value(prev)) / (value(cur) - value(prev));
                out.push_back(At(prev, cur, t));
            }
            if (in(cur))
                out.push_back(cur);
        }
        poly = std::move(out);
        if (poly.empty())
            return {};
    }
    std::vector<TPoint> result;
    // Only neighbours are compared, so the last point may equal the first, and a thin sliver may
    // round to fewer than three points.
    result.reserve(poly.size());
    for (const TReal& p : poly)
        AppendDistinct(result, Rounded(p, area));
    return result;
}

std::vector<TPoint> FlattenBeziers(const std::vector<TPoint>& pts, int steps)
{
    if (pts.empty())
        return {};
    std::vector<TPoint> out{pts.front()};
    // Each section starts at the end point of the one before, so k starts at 1 to avoid doubling
    // it. Seven points with 16 steps give 1 + 2 * 16 = 33 points; points that do not complete a
    // section are ignored.
    for (std::size_t i = 0; i + 3 < pts.size(); i += 3) {
        const TPoint p0 = pts[i], p1 = pts[i + 1], p2 = pts[i + 2], p3 = pts[i + 3];
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps, u = 1.0 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            out.push_back({int(std::lround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                           int(std::lround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))});
        }
    }
    return out;
}

std::vector<TPoint> EllipseOutline(const TRect& box, bool whole, TPoint from, TPoint to)
{
    const double cx = 0.5 * (double(box.Left) + box.Right), cy = 0.5 * (double(box.Top) + box.Bottom);
    const double a = 0.5 * std::abs(double(box.Right) - box.Left), b = 0.5 * std::abs(double(box.Bottom) - box.Top);
    // Angles counter-clockwise on the screen: y grows downwards.
    double start = 0, sweep = 2 * std::numbers::pi;
    if (!whole) {
        start = std::atan2(cy - from.y, from.x - cx);
        const double end = std::atan2(cy - to.y, to.x - cx);
        sweep = end - start;
        // A sweep of zero or less gains a full turn: from 90 to 0 degrees is -90 and becomes 270,
        // and equal rays give the whole ellipse.
        while (sweep <= 0)
            sweep += 2 * std::numbers::pi;
    }
    // About three pixels a step, the largest ellipses in a few thousand.
    const double length = sweep * std::max(a, b);
    // The larger half axis makes the length an upper estimate. A full circle of radius 150 is
    // about 942 long and gets 315 steps.
    const int n = int(std::clamp(std::ceil(length / 3.0), 16.0, 4096.0));
    std::vector<TPoint> out;
    out.reserve(std::size_t(n) + 1);
    for (int k = 0; k <= n; ++k) {
        const double t = start + sweep * k / n;
        AppendDistinct(out, TPoint{int(std::lround(cx + a * std::cos(t))), int(std::lround(cy - b * std::sin(t)))});
    }
    return out;
}

} // namespace planora
