/*
 * Plane geometry on lines, circles, polygons and rectangles, written as free functions that hand
 * results back through reference parameters and report success by return value or ok flag. A Hesse
 * line keeps its normal in X, Y and its offset in Z, so its points satisfy X x + Y y + Z = 0, and
 * its direction is taken throughout as (Y, -X). Larger tasks are reduced to smaller ones: two
 * circles become a line and a circle, which in turn become a perpendicular foot or a quadratic,
 * and a circumcentre comes from two perpendicular bisectors. Nothing is stored between calls,
 * though several length tests read DistEps from Settings().
 */
#include "math/LineCircle.h"

#include "math/Polynomial.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planora {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;

double Dot(double ax, double ay, double bx, double by)
{
    return ax * bx + ay * by;
}

// A pixel coordinate rounded the platform's way, clamped so that sums of two stay within int.
int PixelRound(double v)
{
    return std::clamp(Round(v), -MaxRoundValue, MaxRoundValue);
}

bool PixelInRect(const TRect& r, double x, double y)
{
    return r.Contains(PixelRound(x), PixelRound(y));
}

} // namespace

// --- Hesse lines ---

bool HesseLineByPointDir(double x, double y, double dx, double dy, TVector3& g)
{
    const double e = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is refused too, since comparisons with NaN are
    // false.
    if (!(e > Eps))
        return false;
    // The normal is the direction turned by a quarter, which makes HesseLineDir give the unit
    // direction back. Point (1, 2) with direction (3, 4) yields the normal (-0.8, 0.6) and the
    // offset -0.4.
    const double nx = -dy / e;
    const double ny = dx / e;
    g.Assign(nx, ny, -(x * nx + y * ny), 0);
    return true;
}

bool HesseLineByPointNormal(double x, double y, double nx, double ny, TVector3& g)
{
    const double e = std::hypot(nx, ny);
    if (!(e > Eps))
        return false;
    nx /= e;
    ny /= e;
    g.Assign(nx, ny, -(x * nx + y * ny), 0);
    return true;
}

// The direction is as long as the normal, so it is a unit vector only for a normalized line.
bool HesseLineDir(const TVector3& g, TFloatPoint& d)
{
    if (g.X == 0.0 && g.Y == 0.0)
        return false;
    d = {g.Y, -g.X};
    return true;
}

// The base point p is the intercept on the axis belonging to the larger normal component, which
// keeps the divisor away from 0, and q lies one direction vector further. For (0, 1, -3), the line
// y = 3, this gives p = (0, 3) and q = (1, 3).
bool TwoPointsOfHesseLine(const TVector3& g, TFloatPoint& p, TFloatPoint& q)
{
    // A normal that vanishes would put the base point at infinity.
    if (g.tag != 0 || !(std::max(std::abs(g.X), std::abs(g.Y)) > Eps))
        return false;
    p = std::abs(g.X) > std::abs(g.Y) ? TFloatPoint{-g.Z / g.X, 0.0} : TFloatPoint{0.0, -g.Z / g.Y};
    q = {p.x + g.Y, p.y - g.X};
    return true;
}

bool FootOnHesseLine(const TVector3& g, double x, double y, double& fx, double& fy)
{
    // Dividing by the squared normal length makes the foot right for normals that are not unit
    // vectors.
    const double n = g.X * g.X + g.Y * g.Y;
    if (!(std::abs(n) > Eps))
        return false;
    const double t = -(g.X * x + g.Y * y + g.Z) / n;
    fx = x + g.X * t;
    fy = y + g.Y * t;
    return true;
}

// Inverse of PointOnHesseLine for the same base point (x0, y0). t counts in lengths of the normal,
// so it is a true distance along the line when the normal is a unit vector.
bool ParamOnHesseLine(const TVector3& g, double x0, double y0, double x, double y, double& t)
{
    // The coordinate that moves more decides; when its direction component vanishes (the point
    // is the base point, or lies off the line) the other one is used instead of dividing by 0.
    const double ax = std::abs(g.X);
    const double ay = std::abs(g.Y);
    if (!(std::max(ax, ay) > Eps))
        return false; // no line
    bool useX = std::abs(x - x0) > std::abs(y - y0);
    // x changes with g.Y and y with g.X, so the component tested is the later divisor. On y = 3, g
    // = (0, 1, -3), the base point itself first selects y, finds g.X = 0, switches to x and gets t
    // = 0.
    if (useX ? !(ay > Eps) : !(ax > Eps))
        useX = !useX;
    t = useX ? (x - x0) / g.Y : (y - y0) / -g.X;
    return true;
}

void PointOnHesseLine(const TVector3& g, double t, double x0, double y0, double& x, double& y)
{
    x = x0 + t * g.Y;
    y = y0 - t * g.X;
}

// The value is a distance only for a unit normal; otherwise it is scaled by the length of the
// normal.
double DistPt2HesseLine(const TVector3& g, double x, double y)
{
    return std::abs(g.X * x + g.Y * y + g.Z);
}

void IntersectHesseLines(const TVector3& g1, const TVector3& g2, double& x, double& y, bool& ok)
{
    // Determinant of the two normals, the sine of the angle between the lines when both are unit
    // vectors. Below Eps they count as parallel and x, y stay unwritten. The lines x = 2 and y =
    // 3, (1, 0, -2) and (0, 1, -3), give e = 1 and the point (2, 3).
    const double e = g1.X * g2.Y - g2.X * g1.Y;
    ok = std::abs(e) > Eps;
    if (!ok)
        return;
    x = (g1.Y * g2.Z - g2.Y * g1.Z) / e;
    y = (g2.X * g1.Z - g1.X * g2.Z) / e;
}

// Splits a point into its parts along two lines: a lies on g1, reached by moving parallel to g2,
// and b lies on g2, reached by moving parallel to g1. With the x axis as g1 and the y axis as g2,
// the point (3, 4) gives a = (3, 0) and b = (0, 4).
bool ProjectAlongLines(const TVector3& g1, const TVector3& g2, double x, double y, double& ax,
                       double& ay, double& bx, double& by)
{
    GEO_ASSERT(std::abs(std::hypot(g1.X, g1.Y) - 1.0) < Eps &&
                   std::abs(std::hypot(g2.X, g2.Y) - 1.0) < Eps,
               "mathlib", "Hesse-Form expected!");
    const TVector3 parallel1(g1.X, g1.Y, -(g1.X * x + g1.Y * y), 0);
    const TVector3 parallel2(g2.X, g2.Y, -(g2.X * x + g2.Y * y), 0);
    double px = 0.0;
    double py = 0.0;
    double qx = 0.0;
    double qy = 0.0;
    bool ok = false;
    IntersectHesseLines(g1, parallel2, px, py, ok);
    if (!ok)
        return false;
    IntersectHesseLines(g2, parallel1, qx, qy, ok);
    if (!ok)
        return false;
    // Written only after both intersections succeeded, so a failure leaves the outputs as they
    // were.
    ax = px;
    ay = py;
    bx = qx;
    by = qy;
    return true;
}

void ClipHesseLineToRect(const TVector3& g, double xmin, double xmax, double ymin, double ymax,
                         double& x1, double& y1, double& x2, double& y2, bool& ok)
{
    ok = false;
    if (std::abs(g.X) < Eps && std::abs(g.Y) < Eps)
        return; // no line
    auto inX = [&](double v) { return v >= xmin && v <= xmax; };
    auto inY = [&](double v) { return v >= ymin && v <= ymax; };
    // With g.Y near 0 the general case below would divide by it, so only the ymin and ymax sides
    // are intersected. The flat case does the same with the roles of x and y exchanged.
    if (std::abs(g.Y) < Eps) { // steep
        const double a = (-g.Z - ymin * g.Y) / g.X;
        const double b = (-g.Z - ymax * g.Y) / g.X;
        if (!(inX(a) && inX(b)))
            return;
        x1 = a, y1 = ymin, x2 = b, y2 = ymax;
        ok = true;
        return;
    }
    if (std::abs(g.X) < Eps) { // flat
        const double a = (-g.Z - xmin * g.X) / g.Y;
        const double b = (-g.Z - xmax * g.X) / g.Y;
        if (!(inY(a) && inY(b)))
            return;
        x1 = xmin, y1 = a, x2 = xmax, y2 = b;
        ok = true;
        return;
    }
    // A line through a corner meets two sides there. Keeping that corner twice is right only
    // when the line touches nothing else; otherwise the second end is the next distinct point.
    TFloatPoint kept[2];
    int n = 0;
    bool corner = false;
    // Takes the first two distinct points in the order xmin, xmax, ymin, ymax. On the square 0..10
    // the line y = 2x meets (0, 0) on two sides, which sets corner, and then (5, 10) becomes the
    // second end.
    auto keep = [&](double x, double y) {
        if (n == 1 && std::abs(x - kept[0].x) <= Eps && std::abs(y - kept[0].y) <= Eps) {
            corner = true;
            return;
        }
        if (n < 2)
            kept[n++] = {x, y};
    };
    for (double x : {xmin, xmax}) {
        const double y = (-g.Z - g.X * x) / g.Y;
        if (inY(y))
            keep(x, y);
    }
    for (double y : {ymin, ymax}) {
        const double x = (-g.Z - g.Y * y) / g.X;
        if (inX(x))
            keep(x, y);
    }
    // The line x + y = 0 touches the square 0..10 at (0, 0) alone, so both ends become that
    // corner.
    if (n == 1 && corner)
        kept[n++] = kept[0];
    if (n < 2)
        return;
    x1 = kept[0].x, y1 = kept[0].y, x2 = kept[1].x, y2 = kept[1].y;
    ok = true;
}

// --- lines through two points ---

bool ParamOnSegment(double x1, double y1, double x2, double y2, double px, double py, double& t)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Dividing by the larger extent is the more exact choice. t is not limited to 0..1; values
    // outside lie beyond the ends. From (0, 0) to (10, 2), px = 5 gives t = 0.5 whatever py is.
    if (std::abs(dx) > std::abs(dy)) {
        if (!(std::abs(dx) > Eps))
            return false;
        t = (px - x1) / dx;
    } else {
        if (!(std::abs(dy) > Eps))
            return false;
        t = (py - y1) / dy;
    }
    return true;
}

bool FootOfPerpendicular(double x1, double y1, double x2, double y2, double px, double py,
                         double& fx, double& fy)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double l = dx * dx + dy * dy;
    // DistEps is compared with the squared length here. The parameter t is not clamped, so the
    // foot may lie beyond either point.
    if (!(l > Settings().DistEps))
        return false;
    const double t = Dot(dx, dy, px - x1, py - y1) / l;
    fx = x1 + t * dx;
    fy = y1 + t * dy;
    return true;
}

bool MirrorAtPerpBisector(double x1, double y1, double x2, double y2, double px, double py,
                          double& rx, double& ry)
{
    double fx = 0.0;
    double fy = 0.0;
    if (!FootOfPerpendicular(x1, y1, x2, y2, px, py, fx, fy))
        return false;
    // The foot F moves to its mirror place P1 + P2 - F on the line while the offset P - F is kept.
    // For P1 = (0, 0), P2 = (10, 0) and P = (2, 3) the foot is (2, 0) and the result (8, 3).
    rx = px + x1 + x2 - 2.0 * fx;
    ry = py + y1 + y2 - 2.0 * fy;
    return true;
}

double DistPt2Line(double x1, double y1, double x2, double y2, double px, double py)
{
    const double len = std::hypot(x2 - x1, y2 - y1);
    // With no usable line the fixed value 10000.0 is returned; DistPt2Segment tests the length
    // first and so does not receive it.
    if (!(len > Settings().DistEps))
        return 10000.0;
    return std::abs((y1 - y2) * (px - x1) + (x2 - x1) * (py - y1)) / len;
}

double DistPt2Segment(double x1, double y1, double x2, double y2, double px, double py)
{
    // A negative product means the point lies before P1, and the next test does the same for P2.
    // For the segment (0, 0) to (10, 0), the point (13, 4) fails the second test with -30 and is 5
    // away from P2.
    if (Dot(px - x1, py - y1, x2 - x1, y2 - y1) < 0.0)
        return std::hypot(px - x1, py - y1);
    if (Dot(x2 - x1, y2 - y1, x2 - px, y2 - py) < 0.0)
        return std::hypot(px - x2, py - y2);
    if (std::hypot(x2 - x1, y2 - y1) > Settings().DistEps)
        return DistPt2Line(x1, y1, x2, y2, px, py);
    return std::hypot(px - x1, py - y1);
}

// Compares the two products of the cross product relative to their size, so long and short lines
// are judged alike. When both products are tiny the difference is tested directly, which makes a
// line of zero length parallel to everything.
bool AreParallel(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4)
{
    const double m = (x2 - x1) * (y4 - y3);
    const double o = (y2 - y1) * (x4 - x3);
    const double s = std::abs(m) + std::abs(o);
    return s > Eps ? std::abs(m - o) / s < Eps : std::abs(m - o) < Eps;
}

void IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4, double& x, double& y, bool& ok)
{
    const double r = RelativeDiff((x2 - x1) * (y4 - y3), (y2 - y1) * (x4 - x3));
    ok = std::abs(r) > Eps;
    if (!ok)
        return;
    // t is the position on the second line, measured from P3 to P4, and is not limited to the
    // segment. For (0, 0)-(4, 0) and (2, -1)-(2, 1), t = 4 / 8 = 0.5 and the point is (2, 0).
    const double t = ((y2 - y1) * (x3 - x1) - (x2 - x1) * (y3 - y1)) / r;
    x = x3 + t * (x4 - x3);
    y = y3 + t * (y4 - y3);
}

// --- triangles and circles ---

bool PerpBisector(double x1, double y1, double x2, double y2, double& mx, double& my, double& dx,
                  double& dy)
{
    if (!(std::hypot(x2 - x1, y2 - y1) > Eps))
        return false;
    mx = (x1 + x2) / 2.0;
    my = (y1 + y2) / 2.0;
    // The side turned by a quarter; it keeps the length of the side and is not normalized, which
    // Circumcenter relies on for its area test.
    dx = y2 - y1;
    dy = x1 - x2;
    return true;
}

bool Circumcenter(double x1, double y1, double x2, double y2, double x3, double y3, double& cx,
                  double& cy)
{
    double m1x = 0.0, m1y = 0.0, d1x = 0.0, d1y = 0.0;
    double m2x = 0.0, m2y = 0.0, d2x = 0.0, d2y = 0.0;
    if (!PerpBisector(x1, y1, x2, y2, m1x, m1y, d1x, d1y) ||
        !PerpBisector(x2, y2, x3, y3, m2x, m2y, d2x, d2y))
        return false;
    // The size of k is twice the area of the triangle, so collinear points are refused. The points
    // (0, 0), (4, 0), (0, 3) give k = 12 and s = 0, so the centre is the middle of the second
    // side, (2, 1.5).
    const double k = d2y * d1x - d2x * d1y;
    if (!(std::abs(k) > Eps))
        return false;
    const double s = (d1y * (m2x - m1x) - d1x * (m2y - m1y)) / k;
    cx = m2x + s * d2x;
    cy = m2y + s * d2y;
    return true;
}

// The direction points from the later corner to the earlier one. On equal lengths side 2-3 is
// preferred to 1-3, and 1-3 to 1-2. For (0, 0), (4, 0), (0, 3) side 2-3 has length 5 and the
// result is (0.8, -0.6).
bool LongestSideDir(double x1, double y1, double x2, double y2, double x3, double y3, double& ux,
                    double& uy)
{
    const double d12 = std::hypot(x2 - x1, y2 - y1);
    const double d13 = std::hypot(x3 - x1, y3 - y1);
    const double d23 = std::hypot(x3 - x2, y3 - y2);
    auto take = [&](double ax, double ay, double bx, double by, double len) {
        ux = (ax - bx) / len;
        uy = (ay - by) / len;
        return true;
    };
    if (d12 > d13) {
        if (!(std::max(d12, d23) > Eps))
            return false;
        return d12 > d23 ? take(x1, y1, x2, y2, d12) : take(x2, y2, x3, y3, d23);
    }
    if (!(std::max(d13, d23) > Eps))
        return false;
    return d13 > d23 ? take(x1, y1, x3, y3, d13) : take(x2, y2, x3, y3, d23);
}

void UnitNormal(double dx, double dy, double& len, double& nx, double& ny)
{
    len = std::hypot(dx, dy);
    nx = -dy;
    ny = dx;
    // For a vector no longer than Eps the turned vector is left unscaled, so the caller has to
    // look at len before using it as a unit normal.
    if (len > Eps) {
        nx /= len;
        ny /= len;
    }
}

bool CircleFromMatrix(const std::array<double, 9>& m, double& cx, double& cy, double& r)
{
    // The comparison is exact: the matrix has to be scaled beforehand so that both square terms
    // are 1 and the mixed terms 0.
    if (m[0] != 1.0 || m[1] != 0.0 || m[3] != 0.0 || m[4] != 1.0)
        return false;
    const double x = -m[2];
    const double y = -m[5];
    // The centre is read from m[2] and m[5] with the sign changed, and m[8] holds cx² + cy² - r².
    // With -3, -4 and 0 there, the centre is (3, 4) and the radius 5. A radius of 0 is accepted.
    const double r2 = x * x + y * y - m[8];
    if (!(r2 >= 0.0))
        return false;
    cx = x;
    cy = y;
    r = std::sqrt(r2);
    return true;
}

double DistPt2OriArc(double sx, double sy, double ex, double ey, double px, double py)
{
    const double r = std::hypot(sx, sy);
    GEO_ASSERT(std::abs(r - std::hypot(ex, ey)) <= 1e-6, "mathlib",
               "DistPt2OriArc: Invalid arc end point!");
    const double aS = VectorAngle(sx, sy);
    double aE = VectorAngle(ex, ey);
    double aP = VectorAngle(px, py);
    // Angles smaller than the start are lifted by a full turn so that the arc becomes one rising
    // interval. Start 270, end 90 and point 0 degrees turn into 270, 450 and 360, which is inside.
    // Equal start and end angles mean a single point, not a full circle.
    if (aP < aS)
        aP += TwoPi;
    if (aE < aS)
        aE += TwoPi;
    // Within the sweep the nearest point lies on the ray from the origin through P; outside it,
    // one of the two ends is nearest.
    if (aP <= aE)
        return std::abs(std::hypot(px, py) - r);
    return std::min(std::hypot(px - sx, py - sy), std::hypot(px - ex, py - ey));
}

void IntersectLineCircle(double mx, double my, double r, double x1, double y1, double x2,
                         double y2, double& X1, double& Y1, double& X2, double& Y2, bool& ok1,
                         bool& ok2)
{
    ok1 = ok2 = false;
    double fx = 0.0;
    double fy = 0.0;
    // Without a foot (P1 and P2 nearly coincide) there is no tangent test to make.
    if (FootOfPerpendicular(x1, y1, x2, y2, mx, my, fx, fy) &&
        std::abs(std::hypot(mx - fx, my - fy) - r) < Settings().DistEps) {
        // A line within DistEps of touching yields the foot twice, so rounding in the quadratic
        // cannot turn a tangent into a miss.
        X1 = X2 = fx;
        Y1 = Y2 = fy;
        ok1 = ok2 = true;
        return;
    }
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 > Eps))
        return;
    const double qx = x1 - mx;
    const double qy = y1 - my;
    double t1 = 0.0;
    double t2 = 0.0;
    // The roots are the t at which P1 + t (P2 - P1) is r away from the centre. For r = 5 about the
    // origin and the line (-10, 3) to (10, 3), 400 t² - 400 t + 84 = 0 gives 0.3 and 0.7, hence x
    // = -4 and 4.
    const int n = SolveQuadratic(d2, 2.0 * Dot(dx, dy, qx, qy), qx * qx + qy * qy - r * r, t1, t2);
    if (n <= 0)
        return;
    // The results are ordered along P1 to P2, with a single root doubled. They may lie outside the
    // segment, since t is not limited.
    if (n == 1)
        t2 = t1;
    else if (t1 > t2)
        std::swap(t1, t2);
    X1 = x1 + t1 * dx;
    Y1 = y1 + t1 * dy;
    X2 = x1 + t2 * dx;
    Y2 = y1 + t2 * dy;
    ok1 = ok2 = true;
}

void IntersectCircles(double m1x, double m1y, double r1, double m2x, double m2y, double r2,
                      double& X1, double& Y1, double& X2, double& Y2, bool& ok1, bool& ok2)
{
    ok1 = ok2 = false;
    const double dx = m2x - m1x;
    const double dy = m2y - m1y;
    if (!(dx * dx + dy * dy > Eps))
        return; // concentric
    // The radical line (M2 - M1) . X = g carries both intersections.
    const double g =
        (r1 * r1 - r2 * r2 + (m2x * m2x + m2y * m2y) - (m1x * m1x + m1y * m1y)) / 2.0;
    // An axis intercept of the radical line serves as base point, dividing by the larger of dx and
    // dy. For radius 5 about (0, 0) and (8, 0), g = 32 and the base is (4, 0), which leads to (4,
    // -3) and (4, 3).
    const double bx = std::abs(dx) > std::abs(dy) ? g / dx : 0.0;
    const double by = std::abs(dx) > std::abs(dy) ? 0.0 : g / dy;
    IntersectLineCircle(m1x, m1y, r1, bx, by, bx - dy, by + dx, X1, Y1, X2, Y2, ok1, ok2);
}

// --- polygons and rectangles ---

void PolygonCentroid(int n, const TFloatPointList& pts, double& cx, double& cy, double& area)
{
    // A count larger than the list is cut down to it; fewer than three points give area 0 and
    // leave cx, cy unwritten.
    n = std::min(n, static_cast<int>(pts.size()));
    double w = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    for (int i = 1; i + 1 < n; ++i) {
        const TFloatPoint& p0 = pts[0];
        const TFloatPoint& p1 = pts[i];
        const TFloatPoint& p2 = pts[i + 1];
        // Twice the signed area of the triangle p0, p1, p2 of a fan around the first point. The
        // signs let triangles outside a concave outline cancel out, and they make the area
        // negative for the opposite winding.
        const double wi = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        w += wi;
        sx += wi * (p0.x + p1.x + p2.x);
        sy += wi * (p0.y + p1.y + p2.y);
    }
    if (std::abs(w) > Eps) {
        // The sums hold three corners per triangle, hence the 3. For (0, 0), (3, 0), (0, 3), w = 9
        // and sx = 27, so cx = 1 and the area is 4.5.
        cx = sx / (3.0 * w);
        cy = sy / (3.0 * w);
    }
    area = w / 2.0;
}

void HalfPlaneInRect(TFloatPointList& poly, double x1, double y1, double x2, double y2, double xmin,
                     double ymin, double xmax, double ymax)
{
    poly.clear();
    const TFloatPoint corner[4] = {{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}};
    const double mx = (x1 + x2) / 2.0;
    const double my = (y1 + y2) / 2.0;
    const double nx = -(y2 - y1);
    const double ny = x2 - x1;
    bool left[4];
    int leftCount = 0;
    for (int k = 0; k < 4; ++k) {
        // A corner exactly on the line does not count as left. If P1 and P2 coincide the normal is
        // zero, no corner is left and the result stays empty.
        left[k] = Dot(corner[k].x - mx, corner[k].y - my, nx, ny) > 0.0;
        leftCount += left[k] ? 1 : 0;
    }
    if (leftCount == 0)
        return;
    if (leftCount == 4) {
        poly.assign(corner, corner + 4);
        return;
    }
    auto crosses = [&](int k) { return left[k] != left[(k + 1) % 4]; };
    auto crossing = [&](int k, TFloatPoint& p) {
        const TFloatPoint& a = corner[k];
        const TFloatPoint& b = corner[(k + 1) % 4];
        bool ok = false;
        IntersectLines(a.x, a.y, b.x, b.y, x1, y1, x2, y2, p.x, p.y, ok);
        return ok;
    };
    // With one to three left corners, the flags change from left to not left somewhere and back
    // again further round, so both searches end.
    int leave = 0;
    while (!(left[leave] && crosses(leave)))
        ++leave;
    int enter = (leave + 1) % 4;
    while (!crosses(enter))
        enter = (enter + 1) % 4;
    TFloatPoint out;
    TFloatPoint in;
    if (!crossing(leave, out) || !crossing(enter, in))
        return;
    // The order follows the outline of the rectangle. For the square 0..10 and the line (5, 0) to
    // (5, 10) the polygon is (5, 0), (5, 10), (0, 10), (0, 0).
    poly.push_back(out);
    poly.push_back(in);
    for (int i = 1; i <= leftCount; ++i)
        poly.push_back(corner[(enter + i) % 4]);
}

// The four values are worked out before the assignment, so r and n may be the same object.
void NormalizeRect(const TRect& r, TRect& n)
{
    n = {std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
         std::max(r.Top, r.Bottom)};
}

int RectOutcode(const TRect& r, int x, int y, bool both)
{
    // A point on a border counts as outside. With both set, the sum of the horizontal and vertical
    // flag is returned; otherwise a corner code is reduced to one side.
    int code = x >= r.Right ? OutRight : (x <= r.Left ? OutLeft : 0);
    if (y <= r.Top)
        code += OutTop;
    else if (y >= r.Bottom)
        code += OutBottom;
    if (both)
        return code;
    // Beyond a corner: the side the point lies farther beyond wins, top or bottom on a tie.
    // The differences are taken in double so that extreme pixel values cannot overflow.
    const double beyondRight = double(x) - r.Right;
    const double beyondLeft = double(r.Left) - x;
    const double beyondTop = double(r.Top) - y;
    const double beyondBottom = double(y) - r.Bottom;
    // For a rectangle 0..100 the point (110, 130) is 10 beyond the right and 30 beyond the bottom,
    // so OutBottom is returned.
    switch (code) {
    case OutRight + OutTop: return beyondTop < beyondRight ? OutRight : OutTop;
    case OutLeft + OutTop: return beyondTop < beyondLeft ? OutLeft : OutTop;
    case OutRight + OutBottom: return beyondBottom < beyondRight ? OutRight : OutBottom;
    case OutLeft + OutBottom: return beyondBottom < beyondLeft ? OutLeft : OutBottom;
    default: return code;
    }
}

void ClipLineToRect(const TRect& r, double x1, double y1, double x2, double y2, double& ax,
                    double& ay, double& bx, double& by, bool& okA, bool& okB)
{
    okA = okB = false;
    const double nx = y2 - y1;
    const double ny = x1 - x2;
    const TFloatPoint corner[4] = {{double(r.Right), double(r.Top)},
                                   {double(r.Left), double(r.Top)},
                                   {double(r.Left), double(r.Bottom)},
                                   {double(r.Right), double(r.Bottom)}};
    double side[4];
    for (int k = 0; k < 4; ++k)
        side[k] = Dot(corner[k].x - x1, corner[k].y - y1, nx, ny);
    TFloatPoint a;
    TFloatPoint b;
    for (int k = 0; k < 4; ++k) {
        const int k1 = (k + 1) % 4;
        // The line crosses a side only where its two corners lie on different sides of it. Zero is
        // grouped with the negative values, so one of the two is strictly positive and the divisor
        // below cannot be 0.
        if ((side[k] > 0.0) == (side[k1] > 0.0))
            continue;
        // The crossing divides the side in the ratio of the two distances: values 3 and -1 give u
        // = 0.75.
        const double u = std::abs(side[k]) / (std::abs(side[k1]) + std::abs(side[k]));
        const TFloatPoint p{corner[k].x + u * (corner[k1].x - corner[k].x),
                            corner[k].y + u * (corner[k1].y - corner[k].y)};
        if (!(Dot(p.x - x1, p.y - y1, p.x - x2, p.y - y2) < 0.0))
            continue; // not strictly between P1 and P2
        if (!okA) {
            a = p;
            okA = true;
        } else {
            b = p;
            okB = true;
        }
    }
    if (okA && okB) {
        // A positive product means b comes before a on the way from P1, so the swap makes A the
        // entry and B the exit.
        if (Dot(a.x - x1, a.y - y1, a.x - b.x, a.y - b.y) > 0.0)
            std::swap(a, b);
    } else if (okA && PixelInRect(r, x1, y1)) {
        // The segment leaves the rectangle once, starting inside: it runs from P1 to B.
        b = a;
        okA = false;
        okB = true;
    }
    // An end whose flag is false keeps its old coordinates. Both flags stay false when the segment
    // does not cross the border, whether it lies inside or outside.
    if (okA) {
        ax = a.x;
        ay = a.y;
    }
    if (okB) {
        bx = b.x;
        by = b.y;
    }
}

// Halves the way between an inside point and (ox, oy) in whole pixels until the two are less than
// 8 apart, counting both axes together. A start outside the rectangle is left unchanged.
void ApproachRectBorder(const TRect& r, double& x, double& y, double ox, double oy)
{
    if (!PixelInRect(r, x, y))
        return;
    TPoint in{PixelRound(x), PixelRound(y)};
    TPoint out{PixelRound(ox), PixelRound(oy)};
    // Each halving shrinks the gap; 64 rounds cover any int range, so the cap never cuts short.
    auto gap = [&]() { return std::abs(double(in.x) - out.x) + std::abs(double(in.y) - out.y); };
    for (int round = 0; round < 64 && gap() >= 8.0; ++round) {
        const TPoint m{(in.x + out.x) / 2, (in.y + out.y) / 2};
        if (r.Contains(m))
            in = m;
        else
            out = m;
    }
    // The outer end is returned, not the inner one. With the right border at 90, a start at x = 50
    // and the other point at 150, the middles 100, 75, 87 and 93 leave 87 and 93, and x becomes
    // 93.
    x = out.x;
    y = out.y;
}

} // namespace planora
