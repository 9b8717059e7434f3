#include "math/Conic.h"

#include "math/Lgs.h"
#include "math/LineCircle.h"
#include "math/Polynomial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace planora {

namespace {

constexpr double Pi = std::numbers::pi;

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<std::array<double, 3>, 3>;

Mat3 ConicMatrix(const TCoeff6& k)
{
    return {{{k[0], k[1], k[3]}, {k[1], k[2], k[4]}, {k[3], k[4], k[5]}}};
}

TCoeff6 CoeffOf(const Mat3& m)
{
    return {m[0][0], (m[0][1] + m[1][0]) / 2.0, m[1][1], (m[0][2] + m[2][0]) / 2.0,
            (m[1][2] + m[2][1]) / 2.0, m[2][2]};
}

Vec3 Cross(const Vec3& u, const Vec3& v)
{
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

double Dot3(const Vec3& u, const Vec3& v)
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

double Det(const Mat3& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

Mat3 Adjugate(const Mat3& m)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3;
            const int j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            r[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    return r;
}

// trace(A B)
double TraceOfProduct(const Mat3& a, const Mat3& b)
{
    double t = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            t += a[i][k] * b[k][i];
    return t;
}

// The line pair u, v as a symmetric matrix u v^T + v u^T.
Mat3 LinePair(const Vec3& u, const Vec3& v)
{
    Mat3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = u[i] * v[j] + v[i] * u[j];
    return m;
}

bool AllFinite(const TCoeff6& k)
{
    return std::all_of(k.begin(), k.end(), [](double v) { return std::isfinite(v); });
}

double Dot6(const TCoeff6& p, const TCoeff6& q)
{
    double s = 0.0;
    for (int i = 0; i < 6; ++i)
        s += p[i] * q[i];
    return s;
}

double MaxAbs(const TCoeff6& k)
{
    double m = 0.0;
    for (double v : k)
        m = std::max(m, std::abs(v));
    return m;
}

} // namespace

double ConicValue(const TCoeff6& k, double x, double y)
{
    return k[0] * x * x + 2.0 * k[1] * x * y + k[2] * y * y + 2.0 * k[3] * x + 2.0 * k[4] * y + k[5];
}

bool ConicThrough5Points(const TFloatPointList& pts, TCoeff6& coeff)
{
    if (pts.size() < 5)
        return false;
    Vec3 p[5];
    for (int i = 0; i < 5; ++i)
        p[i] = {pts[i].x, pts[i].y, 1.0};
    // Two line pairs through P1..P4, combined so that the member of their pencil passes P5.
    const Mat3 a = LinePair(Cross(p[0], p[1]), Cross(p[2], p[3]));
    const Mat3 b = LinePair(Cross(p[0], p[2]), Cross(p[1], p[3]));
    auto at5 = [&](const Mat3& m) {
        Vec3 mp{};
        for (int i = 0; i < 3; ++i)
            mp[i] = Dot3(m[i], p[4]);
        return Dot3(p[4], mp);
    };
    const double wa = at5(a);
    const double wb = at5(b);
    Mat3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = wb * a[i][j] - wa * b[i][j];
    TCoeff6 k = CoeffOf(m);
    if (!AllFinite(k))
        return false;

    double w = NormalizingDivisor(k[0], k[1], k[2], 0.001);
    if (!(w > Eps)) {
        // Points close together give coefficients far below the zero test although the conic
        // is sound; only a quadratic part that vanishes against the whole vector means none.
        const double quad = std::hypot(k[0], k[1], k[2]);
        if (!(quad > Eps * MaxAbs(k)))
            return false;
        w = quad;
    }
    if (k[0] < 0.0)
        w = -w;
    for (double& v : k) {
        v /= w;
        if (std::abs(v) < Eps)
            v = 0.0;
    }
    if (!AllFinite(k))
        return false;
    coeff = k;
    return true;
}

// --- analysis ---

namespace {

// The conic seen in a frame turned by alpha: world (x, y) = R(-alpha)(x', y'). The mixed term
// vanishes for the angles the analysis chooses.
struct Frame {
    double alpha = 0.0;
    double co = 1.0;
    double si = 0.0;
    double a = 0.0, c = 0.0, d = 0.0, e = 0.0, f = 0.0;

    Frame(const TCoeff6& k, double angle) : alpha(angle), co(std::cos(angle)), si(std::sin(angle))
    {
        a = k[0] * co * co - 2.0 * k[1] * si * co + k[2] * si * si;
        c = k[0] * si * si + 2.0 * k[1] * si * co + k[2] * co * co;
        d = k[3] * co - k[4] * si;
        e = k[3] * si + k[4] * co;
        f = k[5];
    }
    // R(-alpha)(u, v): frame coordinates to world coordinates.
    [[nodiscard]] TFloatPoint World(double u, double v) const
    {
        return {u * co + v * si, -u * si + v * co};
    }
};

// What an analysis branch found; only the fields it names are copied to the caller.
struct Shape {
    enum : unsigned { M = 1, N = 2, H = 4, A = 8, B = 16, E = 32, G1 = 64, G2 = 128 };
    int kind = ConicNone;
    unsigned written = 0;
    TFloatPoint m, n, h;
    double a = 0.0, b = 0.0, excen = 0.0;
    TVector3 g1, g2;

    void SetM(TFloatPoint p) { m = p; written |= M; }
    void SetN(TFloatPoint p) { n = p; written |= N; }
    void SetH(double x, double y) { h = {x, y}; written |= H; }
    void SetAxes(double ia, double ib, double ie)
    {
        a = ia, b = ib, excen = ie;
        written |= A | B | E;
    }
    // false when the direction vanishes: the branch then has no sound result.
    bool SetLine(TVector3& g, unsigned bit, TFloatPoint p, TFloatPoint dir)
    {
        written |= bit;
        return HesseLineByPointDir(p.x, p.y, dir.x, dir.y, g);
    }
    [[nodiscard]] bool Finite() const
    {
        const double v[] = {m.x, m.y, n.x, n.y, h.x, h.y, a, b, excen,
                            g1.X, g1.Y, g1.Z, g2.X, g2.Y, g2.Z};
        return std::all_of(std::begin(v), std::end(v), [](double x) { return std::isfinite(x); });
    }
};

// The two frame angles t1 in (-pi/2, 0] and t2 = t1 + pi/2 that remove the mixed term.
void AxisAngles(const TCoeff6& k, double& t1, double& t2)
{
    if (!(std::abs(k[1]) > Eps)) {
        t1 = 0.0;
        t2 = Pi / 2.0;
        return;
    }
    const double q = (k[0] - k[2]) / (2.0 * k[1]);
    // q - sqrt(1 + q^2), written without cancellation for large positive q.
    const double root = std::hypot(1.0, q);
    const double tanT1 = q > 0.0 ? -1.0 / (q + root) : q - root;
    t1 = std::atan(tanT1);
    t2 = t1 + Pi / 2.0;
}

// The angle of t1, t2 nearer the previous angle, compared on the previous angle's side.
double NearerAngle(double old, double t1, double t2)
{
    double d1 = 0.0;
    double d2 = 0.0;
    if (old <= t1) {
        d1 = std::abs(old - t1);
        d2 = std::abs(old - (t2 - Pi));
    } else if (old <= t2) {
        d1 = std::abs(old - t1);
        d2 = std::abs(old - t2);
    } else {
        d1 = std::abs(old - (t1 + Pi));
        d2 = std::abs(old - t2);
    }
    return d1 >= d2 ? t2 : t1;
}

// One analysis: the coefficients, the two frame angles, the invariants and the current frame.
class ConicAnalysis {
public:
    ConicAnalysis(const TCoeff6& k, double oldAlpha) : m_k(k), m_frame(k, 0.0)
    {
        m_bigDelta = Det(ConicMatrix(k));
        m_delta = k[0] * k[2] - k[1] * k[1];
        if (std::abs(m_bigDelta) < Eps)
            m_bigDelta = 0.0;
        if (std::abs(m_delta) < Eps)
            m_delta = 0.0;
        AxisAngles(k, m_t1, m_t2);
        const double start =
            std::abs(k[1]) > Eps ? NearerAngle(std::isfinite(oldAlpha) ? oldAlpha : 0.0, m_t1, m_t2)
                                 : 0.0;
        m_frame = Frame(k, start);
    }

    void Run()
    {
        if (m_delta > 0.0)
            Ellipse();
        else if (m_delta < 0.0)
            Hyperbola();
        else
            Parabola();
        if (m_shape.kind != ConicNone && !m_shape.Finite())
            m_shape.kind = ConicNone; // a division by a nearly vanishing term: no sound result
    }

    [[nodiscard]] const Shape& Result() const { return m_shape; }
    [[nodiscard]] double Alpha() const { return m_frame.alpha; }

private:
    // Turns the frame to the other axis.
    void Swap() { m_frame = Frame(m_k, (m_t1 + m_t2) / 2.0 >= m_frame.alpha ? m_t2 : m_t1); }

    // The centre in the frame, from the vanishing linear terms.
    void SetCentre(double& hx, double& hy, TFloatPoint& centre)
    {
        hx = -m_frame.d / m_frame.a;
        hy = -m_frame.e / m_frame.c;
        centre = m_frame.World(hx, hy);
        m_shape.SetH(hx, hy);
        m_shape.SetM(centre);
    }

    void SetSemiAxes(double& a, double& b)
    {
        a = std::sqrt(std::abs(m_bigDelta / (m_delta * m_frame.a)));
        b = std::sqrt(std::abs(m_bigDelta / (m_delta * m_frame.c)));
    }

    // The lines g1 and g2 through p1 and p2; the kind is set only when both are sound.
    void SetLines(int kind, TFloatPoint p1, TFloatPoint d1, TFloatPoint p2, TFloatPoint d2)
    {
        if (m_shape.SetLine(m_shape.g1, Shape::G1, p1, d1) &&
            m_shape.SetLine(m_shape.g2, Shape::G2, p2, d2))
            m_shape.kind = kind;
    }

    void Ellipse()
    {
        double hx = 0.0, hy = 0.0;
        TFloatPoint centre;
        if (m_bigDelta == 0.0) {
            SetCentre(hx, hy, centre);
            m_shape.kind = ConicPoint;
            return;
        }
        if (std::abs(m_frame.a) > std::abs(m_frame.c))
            Swap(); // the frame's x' axis becomes the major axis
        if ((m_frame.a + m_frame.c) * m_bigDelta >= 0.0)
            return; // imaginary
        double a = 0.0, b = 0.0;
        SetSemiAxes(a, b);
        const double ratio = b / a;
        const double excen = std::sqrt(std::max(0.0, 1.0 - ratio * ratio));
        SetCentre(hx, hy, centre);
        const TFloatPoint u = m_frame.World(1.0, 0.0);
        m_shape.SetAxes(a, b, excen);
        m_shape.SetN({centre.x + a * excen * u.x, centre.y + a * excen * u.y});
        SetLines(ConicEllipse, centre, u, centre, m_frame.World(0.0, 1.0));
    }

    void Hyperbola()
    {
        double hx = 0.0, hy = 0.0;
        TFloatPoint centre;
        if (m_bigDelta == 0.0) { // two crossing lines
            SetCentre(hx, hy, centre);
            m_shape.written &= ~Shape::H; // the frame centre is not reported for a line pair
            m_shape.SetN(centre);
            const double slope = std::sqrt(std::abs(m_frame.a / m_frame.c));
            SetLines(ConicCrossingLines, centre, m_frame.World(1.0, slope), centre,
                     m_frame.World(1.0, -slope));
            return;
        }
        if (m_frame.c * m_bigDelta > 0.0)
            Swap(); // the real axis becomes x'
        double a = 0.0, b = 0.0;
        SetSemiAxes(a, b);
        const double ratio = b / a;
        const double excen = std::sqrt(ratio * ratio + 1.0);
        SetCentre(hx, hy, centre);
        const TFloatPoint u = m_frame.World(1.0, 0.0);
        m_shape.SetAxes(a, b, excen);
        m_shape.SetN({centre.x + a * excen * u.x, centre.y + a * excen * u.y});
        SetLines(ConicHyperbola, centre, m_frame.World(a, b), centre, m_frame.World(a, -b));
    }

    void Parabola()
    {
        if (std::abs(m_frame.a) < std::abs(m_frame.c))
            Swap(); // the remaining square term is a'
        const Frame& fr = m_frame;
        if (!(std::abs(fr.a) > Eps))
            return; // no quadratic part
        if (m_bigDelta != 0.0) {
            // (x' - h)^2 = 2 p (y' - k) in the frame
            const double h = -fr.d / fr.a;
            const double k = (fr.d * fr.d - fr.a * fr.f) / (2.0 * fr.a * fr.e);
            const double p = -fr.e / fr.a;
            const double side = p > 0.0 ? 1.0 : -1.0;
            m_shape.SetH(h, k);
            m_shape.SetAxes(0.0, side, p);
            const TFloatPoint axis = fr.World(0.0, side);
            m_shape.SetN(axis);
            m_shape.SetM(fr.World(h, k));
            const TFloatPoint f0 = fr.World(h, k - p / 2.0); // the axis meets the directrix
            SetLines(ConicParabola, f0, {axis.y, -axis.x}, f0, axis);
            return;
        }
        const double s = fr.d * fr.d - fr.a * fr.f;
        if (s > Eps) {
            const double r = std::sqrt(s);
            const TFloatPoint u = fr.World(0.0, 1.0);
            const TFloatPoint p1 = fr.World((-fr.d - r) / fr.a, 0.0);
            const TFloatPoint p2 = fr.World((r - fr.d) / fr.a, 0.0);
            m_shape.SetM(p1);
            m_shape.SetN(p2);
            SetLines(ConicParallelLines, p1, u, p2, u);
        } else if (s > -Eps) { // one double line
            const TFloatPoint p = fr.World(-fr.d / fr.a, 0.0);
            m_shape.SetM(p);
            if (m_shape.SetLine(m_shape.g1, Shape::G1, p, fr.World(0.0, 1.0))) {
                m_shape.g2.Assign(0.0, 0.0, 0.0, 0);
                m_shape.written |= Shape::G2;
                m_shape.kind = ConicDoubleLine;
            }
        }
    }

    const TCoeff6& m_k;
    Frame m_frame;
    Shape m_shape;
    double m_t1 = 0.0;
    double m_t2 = 0.0;
    double m_bigDelta = 0.0;
    double m_delta = 0.0;
};

} // namespace

bool AnalyzeConic(const TCoeff6& coeff, int& ConicType, double& x_m, double& y_m, double& x_n,
                  double& y_n, double& hdx, double& hdy, double& alpha, double& a, double& b,
                  double& excen, TVector3& g1, TVector3& g2)
{
    ConicType = ConicNone;
    if (!AllFinite(coeff))
        return false;
    ConicAnalysis analysis(coeff, alpha);
    analysis.Run();
    alpha = analysis.Alpha();
    const Shape& s = analysis.Result();
    if (s.kind == ConicNone)
        return false;
    ConicType = s.kind;
    const unsigned w = s.written;
    if (w & Shape::M)
        x_m = s.m.x, y_m = s.m.y;
    if (w & Shape::N)
        x_n = s.n.x, y_n = s.n.y;
    if (w & Shape::H)
        hdx = s.h.x, hdy = s.h.y;
    if (w & Shape::A)
        a = s.a;
    if (w & Shape::B)
        b = s.b;
    if (w & Shape::E)
        excen = s.excen;
    if (w & Shape::G1)
        g1 = s.g1;
    if (w & Shape::G2)
        g2 = s.g2;
    return true;
}

// --- pole, polar, intersections ---

bool ConicPoleOfLine(const TVector3& g, const TCoeff6& coeff, double& px, double& py)
{
    TLGS lgs(3, 3);
    lgs.SetEquation(1, {g.X, coeff[0], coeff[1], coeff[3]});
    lgs.SetEquation(2, {g.Y, coeff[1], coeff[2], coeff[4]});
    lgs.SetEquation(3, {g.Z, coeff[3], coeff[4], coeff[5]});
    lgs.Diagonalize();
    if (lgs.Status() != TLGS::OneSolution)
        return false;
    const TEquation& u = lgs.ko[0];
    if (!(std::abs(u[3]) > Eps))
        return false;
    const double x = u[1] / u[3];
    const double y = u[2] / u[3];
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    px = x;
    py = y;
    return true;
}

bool ConicPolarOfPoint(const TCoeff6& coeff, double x, double y, TVector3& g)
{
    const double gx = coeff[0] * x + coeff[1] * y + coeff[3];
    const double gy = coeff[1] * x + coeff[2] * y + coeff[4];
    const double gz = coeff[3] * x + coeff[4] * y + coeff[5];
    const double h = std::hypot(gx, gy);
    if (!(h > Eps) || !std::isfinite(h) || !std::isfinite(gz))
        return false;
    g.X = gx / h;
    g.Y = gy / h;
    g.Z = gz / h;
    return true;
}

void IntersectLineConic(const TCoeff6& coeff, const TVector3& g, double& x1, double& y1,
                        double& x2, double& y2, bool& ok1, bool& ok2)
{
    ok1 = ok2 = false;
    const auto [a, b, c, d, e, f] = coeff;
    const double X = g.X;
    const double Y = g.Y;
    const double Z = g.Z;
    if (!(std::max(std::abs(X), std::abs(Y)) > Eps))
        return; // no line
    const bool solveForY = std::abs(Y) > std::abs(X);
    double qa = 0.0, qb = 0.0, qc = 0.0;
    if (solveForY) { // y = -(X x + Z) / Y, a quadratic in x
        const double m = X / Y;
        const double n = Z / Y;
        qa = c * m * m + a - 2.0 * b * m;
        qb = 2.0 * (c * m * n + d - (b * Z + e * X) / Y);
        qc = c * n * n + f - 2.0 * e * n;
    } else { // x = -(Y y + Z) / X, a quadratic in y
        const double m = Y / X;
        const double n = Z / X;
        qa = a * m * m + c - 2.0 * b * m;
        qb = 2.0 * (a * m * n + e - (b * Z + d * Y) / X);
        qc = a * n * n + f - 2.0 * d * n;
    }
    double r1 = 0.0;
    double r2 = 0.0;
    const int count = SolveQuadratic(qa, qb, qc, r1, r2);
    auto point = [&](double r, double& x, double& y) {
        if (solveForY) {
            x = r;
            y = -(X * r + Z) / Y;
        } else {
            y = r;
            x = -(Y * r + Z) / X;
        }
    };
    double px[2] = {0.0, 0.0};
    double py[2] = {0.0, 0.0};
    if (count >= 1)
        point(r1, px[0], py[0]);
    if (count >= 2)
        point(r2, px[1], py[1]);
    if (count >= 1 && std::isfinite(px[0]) && std::isfinite(py[0])) {
        x1 = px[0], y1 = py[0];
        ok1 = true;
    }
    if (count >= 2 && std::isfinite(px[1]) && std::isfinite(py[1])) {
        x2 = px[1], y2 = py[1];
        ok2 = true;
    }
}

namespace {

// The coefficients divided by their largest magnitude, so that the zero tests of the pencil and
// of the analysis see every conic at the same scale; false for a zero or non-finite conic.
bool Normalized(const TCoeff6& k, TCoeff6& n)
{
    const double m = MaxAbs(k);
    if (!(m > 0.0) || !std::isfinite(m))
        return false;
    for (int i = 0; i < 6; ++i)
        n[i] = k[i] / m;
    return true;
}

// Intersects the lines of one degenerate pencil member with the conic; false when the member
// gives no point. A member without quadratic part but with a linear part is a single line.
bool IntersectMember(const TCoeff6& conic, const TCoeff6& member, std::array<TFloatPoint, 4>& pts,
                     std::array<bool, 4>& ok)
{
    TCoeff6 m{};
    if (!Normalized(member, m))
        return false;
    std::array<TFloatPoint, 4> p{};
    std::array<bool, 4> found{};
    auto meet = [&](const TVector3& g, int first) {
        IntersectLineConic(conic, g, p[first].x, p[first].y, p[first + 1].x, p[first + 1].y,
                           found[first], found[first + 1]);
    };
    int kind = ConicNone;
    double xm = 0.0, ym = 0.0, xn = 0.0, yn = 0.0, hx = 0.0, hy = 0.0, alpha = 0.0;
    double a = 0.0, b = 0.0, excen = 0.0;
    TVector3 g1(0.0, 0.0, 0.0, 0);
    TVector3 g2(0.0, 0.0, 0.0, 0);
    if (AnalyzeConic(m, kind, xm, ym, xn, yn, hx, hy, alpha, a, b, excen, g1, g2) &&
        kind >= ConicParallelLines && kind <= ConicHyperbola) {
        // A hyperbola here is a nearly degenerate member: its asymptotes stand in for the pair.
        meet(g1, 0);
        if (kind != ConicDoubleLine)
            meet(g2, 2);
    } else {
        constexpr double NoQuadraticPart = 1e-10;
        const double quad = std::max({std::abs(m[0]), std::abs(m[1]), std::abs(m[2])});
        TVector3 g(0.0, 0.0, 0.0, 0);
        if (quad <= NoQuadraticPart &&
            HesseLineByPointNormal(0.0, 0.0, 2.0 * m[3], 2.0 * m[4], g)) {
            // 2 d x + 2 e y + f = 0; HesseLineByPointNormal gave the unit normal through the origin.
            g.Z = m[5] / std::hypot(2.0 * m[3], 2.0 * m[4]);
            meet(g, 0);
        }
    }
    if (std::none_of(found.begin(), found.end(), [](bool f) { return f; }))
        return false;
    for (int i = 0; i < 4; ++i)
        if (found[i])
            pts[i] = p[i];
    ok = found;
    return true;
}

// The size R of the region a conic lives in: with quadratic, linear and constant parts of the
// orders q, l and f, the centre lies about l / q and the extent sqrt(f / q) from the origin.
// 0 when nothing tells.
double ConicSize(const TCoeff6& k)
{
    const double q = std::max({std::abs(k[0]), std::abs(k[1]), std::abs(k[2])});
    const double l = std::max(std::abs(k[3]), std::abs(k[4]));
    const double f = std::abs(k[5]);
    if (q > 0.0)
        return std::max(l / q, std::sqrt(f / q));
    return l > 0.0 ? f / l : 0.0;
}

// The conic in the coordinates X = x / s.
TCoeff6 Rescaled(const TCoeff6& k, double s)
{
    return {k[0] * s * s, k[1] * s * s, k[2] * s * s, k[3] * s, k[4] * s, k[5]};
}

// Newton steps on the pair of equations: a pencil root near a double root leaves the member's
// lines slightly off, which moves the points by far more than rounding. A step is kept only while
// it lowers the residual; crossing at a small angle (touching conics) is left alone.
void PolishPoint(const TCoeff6& k1, const TCoeff6& k2, TFloatPoint& p)
{
    auto residual = [&](const TFloatPoint& q) {
        return std::hypot(ConicValue(k1, q.x, q.y), ConicValue(k2, q.x, q.y));
    };
    double r = residual(p);
    for (int step = 0; step < 8 && r > 0.0; ++step) {
        const double f1x = 2.0 * (k1[0] * p.x + k1[1] * p.y + k1[3]);
        const double f1y = 2.0 * (k1[1] * p.x + k1[2] * p.y + k1[4]);
        const double f2x = 2.0 * (k2[0] * p.x + k2[1] * p.y + k2[3]);
        const double f2y = 2.0 * (k2[1] * p.x + k2[2] * p.y + k2[4]);
        const double det = f1x * f2y - f1y * f2x;
        if (!(std::abs(det) > 1e-6 * std::hypot(f1x, f1y) * std::hypot(f2x, f2y)))
            return;
        const double v1 = ConicValue(k1, p.x, p.y);
        const double v2 = ConicValue(k2, p.x, p.y);
        const double dx = -(v1 * f2y - v2 * f1y) / det;
        const double dy = -(f1x * v2 - f2x * v1) / det;
        // Where the conics cross at a small angle the full step can overshoot: halve it.
        double rn = r;
        TFloatPoint next = p;
        for (double t = 1.0; t > 1.0 / 64.0 && !(rn < r); t /= 2.0) {
            next = {p.x + t * dx, p.y + t * dy};
            rn = residual(next);
        }
        if (!(rn < r))
            return;
        p = next;
        r = rn;
    }
}

// A degenerate member of the pencil k1 - l k2, oriented like k1 - l k2: the orientation decides
// which of its lines comes first.
struct PencilMember {
    TCoeff6 k;
    double l; // infinite for a multiple of k2
};

// The degenerate members of the pencil of two normalised conics, largest magnitude of l first
// (the earlier of equal ones first). They are searched in the basis k1, w with w the part of k2
// orthogonal to k1: for nearly equal conics the roots l crowd together near 1 and lose most of
// their digits, the roots mu of det(k1 - mu w) = 0 do not. Empty when the conics coincide or
// every member is degenerate (a common component).
std::vector<PencilMember> DegenerateMembers(const TCoeff6& k1, const TCoeff6& k2)
{
    constexpr double Infinite = std::numeric_limits<double>::infinity();
    const double proj = Dot6(k2, k1) / Dot6(k1, k1);
    TCoeff6 w{};
    for (int j = 0; j < 6; ++j)
        w[j] = k2[j] - proj * k1[j];
    const double wn = std::sqrt(Dot6(w, w));
    if (!(wn > 1e-14 * std::sqrt(Dot6(k2, k2))))
        return {};
    for (double& v : w)
        v /= wn;

    const Mat3 m1 = ConicMatrix(k1);
    const Mat3 mw = ConicMatrix(w);
    // det(M1 - mu W) = -det(W) mu^3 + tr(M1 adj W) mu^2 - tr(adj(M1) W) mu + det(M1)
    std::array<double, 4> cubic{-Det(mw), TraceOfProduct(m1, Adjugate(mw)),
                                -TraceOfProduct(Adjugate(m1), mw), Det(m1)};
    const double big = std::max({std::abs(cubic[0]), std::abs(cubic[1]), std::abs(cubic[2]),
                                 std::abs(cubic[3])});
    if (!(big > 0.0) || !std::isfinite(big))
        return {};
    for (double& c : cubic)
        c /= big;
    std::array<double, 3> mu{};
    const int n = SolveCubic(cubic[0], cubic[1], cubic[2], cubic[3], mu[0], mu[1], mu[2]);

    // k1 - mu w = (factor / wn) (k1 - l k2) with factor = wn + mu proj and l = mu / factor.
    std::vector<PencilMember> members;
    if (!(std::abs(cubic[0]) > Eps)) {
        // w itself is degenerate (mu = infinity): -(wn / proj) w = k1 - k2 / proj.
        PencilMember m{w, std::abs(proj) > 0.0 ? 1.0 / proj : Infinite};
        if (proj > 0.0)
            for (double& v : m.k)
                v = -v;
        members.push_back(m);
    }
    for (int i = 0; i < n; ++i) {
        const double factor = wn + mu[i] * proj;
        PencilMember m{{}, std::abs(factor) > 0.0 ? mu[i] / factor : Infinite};
        const double sign = factor < 0.0 ? -1.0 : 1.0;
        for (int j = 0; j < 6; ++j)
            m.k[j] = sign * (k1[j] - mu[i] * w[j]);
        members.push_back(m);
    }
    std::stable_sort(members.begin(), members.end(), [](const PencilMember& x, const PencilMember& y) {
        return std::abs(x.l) > std::abs(y.l);
    });
    return members;
}

} // namespace

void IntersectConics(const TCoeff6& coeff1, const TCoeff6& coeff2, std::array<TFloatPoint, 4>& pts,
                     std::array<bool, 4>& ok)
{
    ok.fill(false);
    if (!AllFinite(coeff1) || !AllFinite(coeff2))
        return;
    // The zero tests of the pencil and of the analysis are absolute: work in coordinates scaled
    // to the conics' size, where their coefficients are balanced, and scale the points back.
    double scale = std::max(ConicSize(coeff1), ConicSize(coeff2));
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;
    TCoeff6 k1{};
    TCoeff6 k2{};
    if (!Normalized(Rescaled(coeff1, scale), k1) || !Normalized(Rescaled(coeff2, scale), k2))
        return;
    // The first member whose lines give points is taken: the member of the largest root may be
    // the line at infinity or an imaginary pair, which gives nothing.
    std::array<TFloatPoint, 4> p{};
    std::array<bool, 4> found{};
    for (const PencilMember& member : DegenerateMembers(k1, k2)) {
        if (!IntersectMember(k1, member.k, p, found))
            continue;
        for (int i = 0; i < 4; ++i) {
            if (!found[i])
                continue;
            PolishPoint(k1, k2, p[i]);
            const TFloatPoint q{p[i].x * scale, p[i].y * scale};
            if (std::isfinite(q.x) && std::isfinite(q.y)) {
                pts[i] = q;
                ok[i] = true;
            }
        }
        return;
    }
}

bool AffineMapFrom3Pairs(const TFloatPointList& src, const TFloatPointList& dst, TMatrix32& m)
{
    if (src.size() < 3 || dst.size() < 3)
        return false;
    // One system per target coordinate; both share the matrix of the source points.
    auto solve = [&](auto target, double& c1, double& c2, double& c3) {
        TLGS lgs(3, 3);
        for (int i = 0; i < 3; ++i)
            lgs.SetEquation(i + 1, {target(dst[i]), src[i].x, src[i].y, 1.0});
        lgs.Diagonalize();
        if (lgs.Status() != TLGS::OneSolution)
            return false;
        c1 = lgs.ko[0][1];
        c2 = lgs.ko[0][2];
        c3 = lgs.ko[0][3];
        return std::isfinite(c1) && std::isfinite(c2) && std::isfinite(c3);
    };
    TMatrix32 r{};
    if (!solve([](const TFloatPoint& p) { return p.x; }, r[0], r[2], r[4]) ||
        !solve([](const TFloatPoint& p) { return p.y; }, r[1], r[3], r[5]))
        return false;
    m = r;
    return true;
}

} // namespace planora
