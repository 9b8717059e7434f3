// Conic intersection, conic analysis, the quartic solver and the clipping routines against two
// baselines measured in the same run: the bare arithmetic of a 4 x 4 determinant and a loop of
// eight square roots. After the run a table gives every routine's time per call as a multiple of
// the determinant baseline, which is what stays comparable on a noisy machine.
#include "BenchScene.h"
#include "math/Conic.h"
#include "math/LineCircle.h"
#include "math/Polynomial.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTextStream>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace planora;

namespace {

constexpr int InputCount = 256; // inputs cycle so that no result can be hoisted out of the loop

std::mt19937_64& Rng()
{
    static std::mt19937_64 rng(20261215);
    return rng;
}

double Uniform(double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(Rng());
}

using Mat4 = std::array<double, 16>;

double Det4(const Mat4& m)
{
    // Laplace expansion along the first row with 2 x 2 minors of the lower rows.
    const double s0 = m[8] * m[13] - m[9] * m[12], s1 = m[8] * m[14] - m[10] * m[12];
    const double s2 = m[8] * m[15] - m[11] * m[12], s3 = m[9] * m[14] - m[10] * m[13];
    const double s4 = m[9] * m[15] - m[11] * m[13], s5 = m[10] * m[15] - m[11] * m[14];
    return m[0] * (m[5] * s5 - m[6] * s4 + m[7] * s3) - m[1] * (m[4] * s5 - m[6] * s2 + m[7] * s1) +
           m[2] * (m[4] * s4 - m[5] * s2 + m[7] * s0) - m[3] * (m[4] * s3 - m[5] * s1 + m[6] * s0);
}

struct ConicPair {
    TCoeff6 k1, k2;
};

// Pairs of conics through four common points (each through one more point of its own).
std::vector<ConicPair> ConicPairs()
{
    std::vector<ConicPair> pairs;
    while (static_cast<int>(pairs.size()) < InputCount) {
        TFloatPointList common;
        for (int i = 0; i < 4; ++i)
            common.push_back({Uniform(-10, 10), Uniform(-10, 10)});
        TFloatPointList p1 = common, p2 = common;
        p1.push_back({Uniform(-10, 10), Uniform(-10, 10)});
        p2.push_back({Uniform(-10, 10), Uniform(-10, 10)});
        ConicPair pair;
        if (ConicThrough5Points(p1, pair.k1) && ConicThrough5Points(p2, pair.k2))
            pairs.push_back(pair);
    }
    return pairs;
}

std::vector<TCoeff6> Conics()
{
    std::vector<TCoeff6> conics;
    for (const ConicPair& p : ConicPairs())
        conics.push_back(p.k1);
    return conics;
}

// Quartics with four real roots in [-5, 5], leading coefficient in [0.5, 2].
std::vector<std::array<double, 5>> Quartics()
{
    std::vector<std::array<double, 5>> q;
    for (int n = 0; n < InputCount; ++n) {
        std::array<double, 5> c{Uniform(0.5, 2), 0, 0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            const double r = Uniform(-5, 5);
            for (int j = i + 1; j >= 1; --j)
                c[j] -= r * c[j - 1];
        }
        q.push_back(c);
    }
    return q;
}

struct Segment {
    double x1, y1, x2, y2;
};

std::vector<Segment> Segments()
{
    std::vector<Segment> s;
    for (int i = 0; i < InputCount; ++i)
        s.push_back({Uniform(-200, 1000), Uniform(-200, 800), Uniform(-200, 1000), Uniform(-200, 800)});
    return s;
}

const TRect ClipRect{0, 0, 800, 600};

void BM_Baseline_Det4x4(benchmark::State& state)
{
    std::vector<Mat4> mats(InputCount);
    for (Mat4& m : mats)
        for (double& v : m)
            v = Uniform(-1, 1);
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Det4(mats[i]));
        i = (i + 1) % InputCount;
    }
}
BENCHMARK(BM_Baseline_Det4x4);

void BM_Baseline_Sqrt8(benchmark::State& state)
{
    std::vector<double> v(InputCount);
    for (double& x : v)
        x = Uniform(0, 100);
    int i = 0;
    for (auto _ : state) {
        double s = v[i];
        for (int k = 0; k < 8; ++k)
            s = std::sqrt(s + 1.0);
        benchmark::DoNotOptimize(s);
        i = (i + 1) % InputCount;
    }
}
BENCHMARK(BM_Baseline_Sqrt8);

// Whether (x, y) lies on the conic k, relative to the size of its terms.
bool OnConic(const TCoeff6& k, double x, double y)
{
    double size = 0;
    for (double c : k)
        size = std::max(size, std::abs(c));
    return std::abs(ConicValue(k, x, y)) <= 1e-6 * size * (1 + x * x + y * y);
}

void BM_IntersectConics(benchmark::State& state)
{
    const std::vector<ConicPair> pairs = ConicPairs();
    std::array<TFloatPoint, 4> pts{};
    std::array<bool, 4> ok{};
    // The premise: the pairs share four points by their making, and what is found lies on both.
    IntersectConics(pairs[0].k1, pairs[0].k2, pts, ok);
    bool onBoth = ok[0];
    for (int j = 0; j < 4; ++j)
        onBoth = onBoth && (!ok[j] || (OnConic(pairs[0].k1, pts[j].x, pts[j].y) && OnConic(pairs[0].k2, pts[j].x, pts[j].y)));
    if (!Premise(state, onBoth, "the intersections lie on both conics"))
        return;
    int i = 0;
    for (auto _ : state) {
        IntersectConics(pairs[i].k1, pairs[i].k2, pts, ok);
        benchmark::DoNotOptimize(pts);
        benchmark::DoNotOptimize(ok);
        i = (i + 1) % InputCount;
    }
}
BENCHMARK(BM_IntersectConics);

void BM_AnalyzeConic(benchmark::State& state)
{
    const std::vector<TCoeff6> conics = Conics();
    int kind = 0;
    double xm = 0, ym = 0, xn = 0, yn = 0, hx = 0, hy = 0, alpha = 0, a = 0, b = 0, e = 0;
    TVector3 g1, g2;
    if (!Premise(state, AnalyzeConic(conics[0], kind, xm, ym, xn, yn, hx, hy, alpha, a, b, e, g1, g2),
                 "the first conic is analysed"))
        return;
    int i = 0;
    for (auto _ : state) {
        alpha = 0;
        benchmark::DoNotOptimize(
            AnalyzeConic(conics[i], kind, xm, ym, xn, yn, hx, hy, alpha, a, b, e, g1, g2));
        benchmark::DoNotOptimize(xm);
        i = (i + 1) % InputCount;
    }
}
BENCHMARK(BM_AnalyzeConic);

void BM_SolveQuartic(benchmark::State& state)
{
    const auto quartics = Quartics();
    double x[4] = {};
    {
        // The premise: the first quartic's four real roots are found and are roots.
        const auto& c = quartics[0];
        const int n = SolveQuartic(c[0], c[1], c[2], c[3], c[4], x[0], x[1], x[2], x[3]);
        bool roots = n == 4;
        for (int j = 0; j < 4 && roots; ++j) {
            const double v = (((c[0] * x[j] + c[1]) * x[j] + c[2]) * x[j] + c[3]) * x[j] + c[4];
            roots = std::abs(v) <= 1e-6 * (1 + std::pow(std::abs(x[j]), 4)) * 2 * 625;
        }
        if (!Premise(state, roots, "the quartic's four roots are found"))
            return;
    }
    int i = 0;
    for (auto _ : state) {
        const auto& c = quartics[i];
        benchmark::DoNotOptimize(SolveQuartic(c[0], c[1], c[2], c[3], c[4], x[0], x[1], x[2], x[3]));
        benchmark::DoNotOptimize(x);
        i = (i + 1) % InputCount;
    }
}
BENCHMARK(BM_SolveQuartic);

void BM_ClipLineToRect(benchmark::State& state)
{
    const std::vector<Segment> segs = Segments();
    double ax = 0, ay = 0, bx = 0, by = 0;
    bool okA = false, okB = false;
    // The premise: a segment across the rectangle is cut to its edges.
    ClipLineToRect(ClipRect, -100, 300, 900, 300, ax, ay, bx, by, okA, okB);
    if (!Premise(state, okA && okB && std::abs(ay - 300) < 1e-9 && std::min(ax, bx) >= -1e-9 && std::max(ax, bx) <= 800 + 1e-9,
                 "a segment across the window is cut to its edges"))
        return;
    int i = 0;
    for (auto _ : state) {
        const Segment& s = segs[i];
        ClipLineToRect(ClipRect, s.x1, s.y1, s.x2, s.y2, ax, ay, bx, by, okA, okB);
        benchmark::DoNotOptimize(ax);
        benchmark::DoNotOptimize(okB);
        i = (i + 1) % InputCount;
    }
}
BENCHMARK(BM_ClipLineToRect);

void BM_ClipHesseLineToRect(benchmark::State& state)
{
    std::vector<TVector3> lines;
    for (const Segment& s : Segments()) {
        TVector3 g;
        if (!HesseLineByPointDir(s.x1, s.y1, s.x2 - s.x1, s.y2 - s.y1, g))
            g = TVector3(1, 0, -400, 0);
        lines.push_back(g);
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool ok = false;
    // The premise: the vertical line x = 400 is cut to the window's height.
    ClipHesseLineToRect(TVector3(1, 0, -400, 0), 0, 800, 0, 600, x1, y1, x2, y2, ok);
    if (!Premise(state, ok && std::abs(x1 - 400) < 1e-9 && std::abs(x2 - 400) < 1e-9 && std::abs(std::abs(y2 - y1) - 600) < 1e-6,
                 "the line x = 400 is cut to the window's height"))
        return;
    int i = 0;
    for (auto _ : state) {
        ClipHesseLineToRect(lines[i], 0, 800, 0, 600, x1, y1, x2, y2, ok);
        benchmark::DoNotOptimize(x1);
        benchmark::DoNotOptimize(ok);
        i = (i + 1) % static_cast<int>(lines.size());
    }
}
BENCHMARK(BM_ClipHesseLineToRect);

void BM_RectOutcode(benchmark::State& state)
{
    const std::vector<Segment> segs = Segments();
    if (!Premise(state, RectOutcode(ClipRect, 400, 300, false) == 0 && RectOutcode(ClipRect, -5, -5, false) != 0,
                 "a point inside has no outcode, one outside has one"))
        return;
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            RectOutcode(ClipRect, static_cast<int>(segs[i].x1), static_cast<int>(segs[i].y1), false));
        i = (i + 1) % InputCount;
    }
}
BENCHMARK(BM_RectOutcode);


} // namespace

int main(int argc, char** argv)
{
    planora::BenchApp app(argc, argv);
    BenchReport report("BM_Baseline_Det4x4");
    app.Run(report);
    report.PrintRatios();
    // No floor of their own: the routines are shown in units of the bare determinant.
    for (const char* routine : {"BM_IntersectConics", "BM_AnalyzeConic", "BM_SolveQuartic", "BM_ClipLineToRect",
                                "BM_ClipHesseLineToRect", "BM_RectOutcode"})
        report.Ratio(std::string(routine) + " / 4x4 determinant", routine, {"BM_Baseline_Det4x4"});
    return report.Finish();
}
