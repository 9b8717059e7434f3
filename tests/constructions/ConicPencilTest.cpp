// Random pencils G = F + lambda L M: the intersections of F and G are those of F with the lines L
// and M, which an independent computation in quadruple precision finds exactly. Conics of every
// kind (line pairs, double lines and points included), tangent lines, small and large scales.
// IntersectConics and the four-point intersection object must find every real point that is not
// a double root, and only points on both conics.
#include "IntersectionTestDrawing.h"

#include <cmath>
#include <random>

namespace conictest {
namespace {

using Q = __float128;

Q QSqrt(Q v)
{
    if (!(v > 0))
        return 0;
    Q r = std::sqrt(static_cast<double>(v));
    for (int i = 0; i < 3; ++i)
        r = (r + v / r) / 2;
    return r;
}
Q QAbs(Q v)
{
    return v < 0 ? -v : v;
}

// |F(p)| over the sum of the absolute terms of F at p.
double RelResidual(const TCoeff6& k, double x, double y)
{
    const Q X = x, Y = y;
    const Q t[6] = {Q(k[0]) * X * X, 2 * Q(k[1]) * X * Y, Q(k[2]) * Y * Y, 2 * Q(k[3]) * X, 2 * Q(k[4]) * Y, Q(k[5])};
    Q sum = 0, abs = 0;
    for (Q v : t) {
        sum += v;
        abs += QAbs(v);
    }
    return abs > 0 ? static_cast<double>(QAbs(sum) / abs) : 0.0;
}

struct Line {
    double a, b, c;   // a x + b y + c = 0, (a, b) of unit length
};

struct RefPoint {
    double x, y;
    bool simple;   // a simple root: it must be found
};

// The real points of F on the line, in quadruple precision; a (nearly) double root is marked.
void IntersectRef(const TCoeff6& k, const Line& L, std::vector<RefPoint>& out)
{
    const Q a = L.a, b = L.b, c = L.c;
    const Q x0 = -a * c, y0 = -b * c;   // foot of the origin
    const Q dx = -b, dy = a;
    const Q k0 = k[0], k1 = k[1], k2 = k[2], k3 = k[3], k4 = k[4], k5 = k[5];
    const Q A = k0 * dx * dx + 2 * k1 * dx * dy + k2 * dy * dy;
    const Q B = 2 * (k0 * x0 * dx + k1 * (x0 * dy + y0 * dx) + k2 * y0 * dy + k3 * dx + k4 * dy);
    const Q C = k0 * x0 * x0 + 2 * k1 * x0 * y0 + k2 * y0 * y0 + 2 * k3 * x0 + 2 * k4 * y0 + k5;
    const Q scale = QAbs(A) + QAbs(B) + QAbs(C);
    if (!(scale > 0))
        return;
    auto push = [&](Q t, bool simple) {
        out.push_back({static_cast<double>(x0 + t * dx), static_cast<double>(y0 + t * dy), simple});
    };
    if (QAbs(A) < Q(1e-14) * scale) {
        if (QAbs(B) > Q(1e-14) * scale)
            push(-C / B, true);
        return;
    }
    const Q disc = B * B - 4 * A * C;
    const Q discScale = B * B + QAbs(4 * A * C);
    if (QAbs(disc) < Q(1e-9) * discScale) {
        push(-B / (2 * A), false);
        return;
    }
    if (disc < 0)
        return;
    const Q s = QSqrt(disc);
    const Q q = B < 0 ? (-B + s) / 2 : (-B - s) / 2;
    push(q / A, true);
    push(C / q, true);
}

// F(X, Y) = u X^2 + v Y^2 + g Y + w in a frame turned by theta about (cx, cy).
TCoeff6 FromFrame(double u, double v, double g, double w, double theta, double cx, double cy)
{
    const double c = std::cos(theta), s = std::sin(theta);
    const double tx = -(c * cx + s * cy), ty = s * cx - c * cy;
    return {u * c * c + v * s * s,
            (u - v) * c * s,
            u * s * s + v * c * c,
            u * c * tx - v * s * ty - g * s / 2,
            u * s * tx + v * c * ty + g * c / 2,
            u * tx * tx + v * ty * ty + g * ty + w};
}

TCoeff6 LineProduct(const Line& L, const Line& M)
{
    return {L.a * M.a,           (L.a * M.b + M.a * L.b) / 2, L.b * M.b,
            (L.a * M.c + M.a * L.c) / 2, (L.b * M.c + M.b * L.c) / 2, L.c * M.c};
}

TCoeff6 Normalized(const TCoeff6& k)
{
    double m = 0;
    for (double v : k)
        m = std::max(m, std::abs(v));
    TCoeff6 r = k;
    for (double& v : r)
        v /= m;
    return r;
}

enum Kind { Ellipse, Hyperbola, Parabola, CrossingLines, ParallelLines, DoubleLine, PointConic, KindCount };

struct Pencil {
    TCoeff6 F, G;
    std::vector<RefPoint> ref;
    double scale;
    Kind kind;
};

class ConicPencil : public IntersectionDrawing {
protected:
    std::mt19937 rng{20260117u};
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

    Line LineThrough(double px, double py, double phi) const
    {
        const double a = std::cos(phi), b = std::sin(phi);
        return {a, b, -(a * px + b * py)};
    }

    Pencil Make(int n)
    {
        Pencil p;
        p.kind = static_cast<Kind>(n % KindCount);
        const double S = std::pow(10.0, std::vector<double>{-3, 0, 3}[size_t(n / KindCount % 3)]);
        p.scale = S;
        const double cx = U(-2, 2) * S, cy = U(-2, 2) * S, th = U(0, 3.2);
        const double ax = U(0.5, 2) * S, bx = U(0.5, 2) * S;
        switch (p.kind) {
        case Ellipse: p.F = FromFrame(1 / (ax * ax), 1 / (bx * bx), 0, -1, th, cx, cy); break;
        case Hyperbola: p.F = FromFrame(1 / (ax * ax), -1 / (bx * bx), 0, -1, th, cx, cy); break;
        case Parabola: p.F = FromFrame(1, 0, -2 * ax, 0, th, cx, cy); break;
        case CrossingLines: p.F = FromFrame(1, -U(0.2, 3), 0, 0, th, cx, cy); break;
        case ParallelLines: p.F = FromFrame(1, 0, 0, -ax * ax, th, cx, cy); break;
        case DoubleLine: p.F = FromFrame(1, 0, 0, 0, th, cx, cy); break;
        default: p.F = FromFrame(1, U(0.2, 3), 0, 0, th, cx, cy); break;
        }
        p.F = Normalized(p.F);
        // Every third pencil has a line L that touches F.
        Line L = LineThrough(cx + U(-2, 2) * S, cy + U(-2, 2) * S, U(0, 3.2));
        if (n % 3 == 0 && p.kind <= Parabola) {
            std::vector<RefPoint> on;
            IntersectRef(p.F, LineThrough(cx, cy, U(0, 3.2)), on);
            if (!on.empty()) {
                const double tx = on[0].x, ty = on[0].y;
                const TCoeff6& k = p.F;
                const double gx = k[0] * tx + k[1] * ty + k[3], gy = k[1] * tx + k[2] * ty + k[4];
                const double len = std::hypot(gx, gy);
                L = {gx / len, gy / len, -(gx * tx + gy * ty) / len};
            }
        }
        const Line M = LineThrough(cx + U(-2, 2) * S, cy + U(-2, 2) * S, U(0, 3.2));
        const TCoeff6 LM = Normalized(LineProduct(L, M));
        const double lambda = (U(0, 1) < 0.5 ? -1 : 1) * std::pow(10.0, U(-1, 1));
        for (int i = 0; i < 6; ++i)
            p.G[size_t(i)] = p.F[size_t(i)] + lambda * LM[size_t(i)];
        IntersectRef(p.F, L, p.ref);
        IntersectRef(p.F, M, p.ref);
        // Points of L and M that (nearly) coincide are a double root of the pencil.
        for (size_t i = 0; i < p.ref.size(); ++i)
            for (size_t j = i + 1; j < p.ref.size(); ++j)
                if (std::hypot(p.ref[i].x - p.ref[j].x, p.ref[i].y - p.ref[j].y) < 1e-4 * S)
                    p.ref[i].simple = p.ref[j].simple = false;
        return p;
    }

    // Every found point lies on both conics; every simple reference point is found.
    static void Check(const Pencil& p, const std::vector<TFloatPoint>& found, int n, const char* who)
    {
        for (const TFloatPoint& f : found) {
            const double r1 = RelResidual(p.F, f.x, f.y), r2 = RelResidual(p.G, f.x, f.y);
            EXPECT_TRUE(r1 < 1e-7 && r2 < 1e-7)
                << who << " case " << n << " kind " << p.kind << ": (" << f.x << ", " << f.y << ") residuals " << r1
                << ", " << r2;
        }
        for (const RefPoint& r : p.ref) {
            if (!r.simple)
                continue;
            double best = 1e300;
            for (const TFloatPoint& f : found)
                best = std::min(best, std::hypot(f.x - r.x, f.y - r.y));
            // Relative to the point's own size: a line almost along a parabola's axis meets it far out.
            EXPECT_LT(best, 1e-6 * std::max(p.scale, std::hypot(r.x, r.y)))
                << who << " case " << n << " kind " << p.kind << " missed (" << r.x << ", " << r.y << ")";
        }
    }
};

TEST_F(ConicPencil, IntersectConicsFindsExactlyTheRealPoints)
{
    int failures = 0, simple = 0, doubles = 0;
    for (int n = 0; n < 4200 && failures < 20; ++n) {
        const Pencil p = Make(n);
        for (const RefPoint& r : p.ref)
            (r.simple ? simple : doubles) += 1;
        std::array<TFloatPoint, 4> pts{};
        std::array<bool, 4> ok{};
        if (n % 2 == 0)
            IntersectConics(p.F, p.G, pts, ok);
        else
            IntersectConics(p.G, p.F, pts, ok);
        std::vector<TFloatPoint> found;
        for (int i = 0; i < 4; ++i)
            if (ok[size_t(i)])
                found.push_back(pts[size_t(i)]);
        const int before = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        Check(p, found, n, "IntersectConics");
        failures += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > before;
    }
    // The pencils meet in real points, and the tangent lines give double roots.
    EXPECT_GT(simple, 4200);
    EXPECT_GT(doubles, 500);
}

TEST_F(ConicPencil, TheFourPointObjectFindsThemToo)
{
    int failures = 0;
    for (int n = 0; n < 420 && failures < 20; ++n) {
        const Pencil p = Make(n);
        auto conic = [&](const TCoeff6& k) {
            auto C = std::make_unique<TGConic>();
            C->InitFromMat(list.get(), {k[0], k[1], k[3], k[1], k[2], k[4], k[3], k[4], k[5]}, true);
            return static_cast<TGConic*>(list->InsertObject(std::move(C)));
        };
        TGConic* F = conic(p.F);
        TGConic* G = conic(p.G);
        if (!F->DataValid() || !G->DataValid())
            continue;   // a conic without real points
        std::vector<TGIntersectPt*> pts;
        auto* QI = Cut<TGQuadIntersection>(F, G, 4, pts);
        std::vector<TFloatPoint> found;
        for (int i = 0; i < 4; ++i)
            if (QI->IsPointValid(i)) {
                TFloatPoint q{};
                QI->GetPoint(i, q);
                found.push_back(q);
            }
        const int before = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        Check(p, found, n, "TGQuadIntersection");
        failures += ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > before;
    }
}

} // namespace
} // namespace conictest
