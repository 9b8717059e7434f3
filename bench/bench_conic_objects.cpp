// A drag step of a point shared by 50 five-point conics (ellipses, hyperbolas and parabolas that
// cross the window), against the bare math for the same conics in a plain loop: the conic through
// the five points, its analysis and as many parametrisation points as the conics sample. The case
// of conics that lie mostly far outside the window (refined where they are visible) is measured
// on its own against its own plain loop. The drag alternates between two positions of the point,
// one pixel apart; the plain loops do the same. The drag step paints the conics (as on screen),
// so its floor is the plain loop plus painting the drawing once.
#include "BenchScene.h"
#include "constructions/GConic.h"
#include "primitives/GPoint.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace planora;

namespace {
constexpr int kConics = 50;
constexpr double Pi = std::numbers::pi;

// A curve point of a conic shape at parameter t, rotated by rot and moved by (dx, dy).
struct Shape {
    int kind;   // 0 ellipse, 1 hyperbola, 2 parabola
    double a, b, rot;
    [[nodiscard]] std::pair<double, double> At(double t) const
    {
        double x = 0, y = 0;
        switch (kind) {
        case 0: x = a * std::cos(t), y = b * std::sin(t); break;
        case 1: x = (t < 0 ? -a : a) * std::cosh(t), y = b * std::sinh(t); break;
        default: x = t, y = t * t / (4 * a); break;
        }
        return {x * std::cos(rot) - y * std::sin(rot), x * std::sin(rot) + y * std::cos(rot)};
    }
};

struct Scene : BenchDrawing {
    TGPoint* shared = nullptr;
    std::vector<TGConic*> conics;
    // The other four points of each conic, for the plain loop.
    std::vector<TFloatPointList> others;
    std::vector<int> samples[2];
    std::vector<int> types[2];
    int wx[2] = {0, 0}, wy[2] = {0, 0};
    double sx[2] = {0, 0}, sy[2] = {0, 0};

    explicit Scene(bool farOutside)
    {
        auto point = [this](double x, double y) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(list.get(), x, y, false);
            return Insert(std::move(P));
        };
        shared = point(0, 0);
        for (int i = 0; i < kConics; ++i) {
            const double rot = 2 * Pi * i / kConics;
            Shape s{i % 3, 2.0 + (i % 5) * 0.6, 1.0 + (i % 4) * 0.5, rot};
            double ts[5] = {0.3, 1.4, 2.6, 3.9, 5.2};
            if (farOutside) {
                s = Shape{0, 60.0 + i, 3.0, rot};
                // Four points near the shared one, where the flat ellipse crosses the window.
                for (int k = 1; k < 5; ++k)
                    ts[k] = ts[0] + 0.04 * k * (k % 2 ? 1 : -1);
            } else if (s.kind == 1) {
                const double h[5] = {0.2, 0.9, -0.4, -1.1, 1.5};
                std::copy(std::begin(h), std::end(h), ts);
            } else if (s.kind == 2) {
                const double p[5] = {0.5, -3, -1.5, 2, 4};
                std::copy(std::begin(p), std::end(p), ts);
            }
            const auto [x0, y0] = s.At(ts[0]);
            TFloatPointList pts;
            std::vector<TGeoObj*> parents{shared};
            for (int k = 1; k < 5; ++k) {
                const auto [x, y] = s.At(ts[k]);
                pts.push_back({x - x0, y - y0});
                parents.push_back(point(x - x0, y - y0));
            }
            others.push_back(pts);
            conics.push_back(Add<TGConic>(parents[0], parents[1], parents[2], parents[3], parents[4], true));
        }
        StartDrag(shared);
        // The two positions of the drag and the sample counts of the conics at each.
        list->GetWinCoords(0, 0, wx[0], wy[0]);
        wx[1] = wx[0] + 1;
        wy[1] = wy[0];
        for (int k = 0; k < 2; ++k) {
            list->DragObjects(wx[k], wy[k], false);
            sx[k] = shared->X;
            sy[k] = shared->Y;
            for (TGConic* K : conics) {
                samples[k].push_back(K->points.Count());
                types[k].push_back(K->FConicType);
            }
        }
    }
};

Scene& Regular()
{
    static Scene scene(false);
    return scene;
}
Scene& FarOutside()
{
    static Scene scene(true);
    return scene;
}

// The bare math of one step: each conic through the shared point and its four others, its
// analysis, and its samples' parametrisation points in its own frame, rotated into the world.
double PlainStep(const Scene& s, int k)
{
    double sum = 0;
    for (int i = 0; i < kConics; ++i) {
        TFloatPointList pts{{s.sx[k], s.sy[k]}};
        pts.insert(pts.end(), s.others[i].begin(), s.others[i].end());
        TCoeff6 c{};
        if (!ConicThrough5Points(pts, c))
            continue;
        int type = 0;
        double xm = 0, ym = 0, xn = 0, yn = 0, hx = 0, hy = 0, al = 0, a = 0, b = 0, ex = 0;
        TVector3 g1, g2;
        if (!AnalyzeConic(c, type, xm, ym, xn, yn, hx, hy, al, a, b, ex, g1, g2))
            continue;
        const double co = std::cos(-al), si = std::sin(-al);
        const int n = s.samples[k][i];
        for (int j = 0; j < n; ++j) {
            const double t = std::tan((double(j + 1) / (n + 1) - 0.5) * Pi);
            double X = 0, Y = 0;
            if (type == ConicParabola) {
                X = ex * t;
                Y = ex * t * t / 2;
            } else if (type == ConicHyperbola) {
                const double u = 1 - t * t;
                X = a * (1 + t * t) / u;
                Y = 2 * b * t / u;
            } else {
                X = a * (1 - t * t) / (1 + t * t);
                Y = 2 * b * t / (1 + t * t);
            }
            X += hx;
            Y += hy;
            sum += co * X - si * Y + si * X + co * Y;
        }
    }
    return sum;
}

void PlainLoop(benchmark::State& state, const Scene& s)
{
    int step = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainStep(s, step++ & 1));
}

void DragLoop(benchmark::State& state, Scene& s)
{
    TGConic* K = s.conics.front();
    if (!Premise(state, s.DragChanges(s.shared, [K] { return K->coeff(); },
                                      TPoint{s.wx[0] + 9, s.wy[0] - 7}),
                 "the shared point, a conic and the screen moved"))
        return;
    int step = 0;
    for (auto _ : state) {
        const int k = step++ & 1;
        s.list->DragObjects(s.wx[k], s.wy[k], false);
    }
}

void BM_Baseline_PlainConicMath(benchmark::State& state)
{
    PlainLoop(state, Regular());
}
BENCHMARK(BM_Baseline_PlainConicMath);

void BM_DragPointOf50Conics(benchmark::State& state)
{
    DragLoop(state, Regular());
}
BENCHMARK(BM_DragPointOf50Conics);

void BM_PlainConicMathFarOutside(benchmark::State& state)
{
    PlainLoop(state, FarOutside());
}
BENCHMARK(BM_PlainConicMathFarOutside);

void BM_DragPointOf50ConicsFarOutside(benchmark::State& state)
{
    DragLoop(state, FarOutside());
}
BENCHMARK(BM_DragPointOf50ConicsFarOutside);

// Painting each drawing once, as a drag step ends.
void BM_PaintConics(benchmark::State& state)
{
    for (auto _ : state)
        Regular().list->Repaint();
}
BENCHMARK(BM_PaintConics);

void BM_PaintConicsFarOutside(benchmark::State& state)
{
    for (auto _ : state)
        FarOutside().list->Repaint();
}
BENCHMARK(BM_PaintConicsFarOutside);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    for (int k = 0; k < 2; ++k) {
        // The kinds of the scenes' conics at each position, so the figures say what they measure.
        int kinds[8] = {}, samples = 0, farSamples = 0;
        for (int i = 0; i < kConics; ++i) {
            ++kinds[Regular().types[k][i] & 7];
            samples += Regular().samples[k][i];
            farSamples += FarOutside().samples[k][i];
        }
        QTextStream(stdout) << "Position " << k << ": " << kinds[ConicEllipse] << " ellipses, " << kinds[ConicHyperbola]
                            << " hyperbolas, " << kinds[ConicParabola] << " parabolas, " << samples
                            << " samples; far scene " << farSamples << " samples\n";
    }
    BenchReport report("BM_Baseline_PlainConicMath");
    app.Run(report);
    report.PrintRatios();
    report.Ratio("drag step of 50 conics / plain conic math", "BM_DragPointOf50Conics", {"BM_Baseline_PlainConicMath"});
    report.Ratio("drag step of 50 conics / plain conic math and painting", "BM_DragPointOf50Conics",
                 {"BM_Baseline_PlainConicMath", "BM_PaintConics"});
    report.Ratio("far outside: drag step / its plain math and painting", "BM_DragPointOf50ConicsFarOutside",
                 {"BM_PlainConicMathFarOutside", "BM_PaintConicsFarOutside"});
    return report.Finish();
}
