// Function graphs, envelopes and Riemann sums against baselines measured in the same run (view
// 800 x 600 at 40 pixels per cm). Sampling a graph of N samples (abscissas evaluated) is compared with N plain
// evaluations of its compiled term (sin(100x), 1/x, int(x) and a random term); a dynamic envelope
// of N samples with 3N plain update passes of its driver chain; a Riemann sum (256 intervals over
// 1,000 pixels) with as many plain evaluations of its graph's term as it makes. A drag step of a
// point named by five graphs that carry two areas is compared with its floor: their updates alone
// plus painting the drawing with them once.
#include "BenchScene.h"
#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "constructions/GLocLineKinds.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GPoint.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

using namespace planora;

namespace {

const char* const kTerms[] = {"sin(100*x)", "1/x", "int(x)", "random(1)"};

struct Drawing : BenchDrawing {
    TGPoint* Pt(double x, double y) { return Point(x, y); }
    TGFunktion* Graph(const QString& term)
    {
        auto* F = Add<TGFunktion>(term);
        F->WriteShowsAlways(true);
        return F;
    }
};

void BM_GraphSampling(benchmark::State& state)
{
    Drawing d;
    TGFunktion* F = d.Graph(QString::fromLatin1(kTerms[state.range(0)]));
    for (auto _ : state)
        F->UpdateParams();
    state.counters["samples"] = F->SamplesTaken();
    state.counters["kept"] = F->points.Count();
}

// As many evaluations as the sampling took (start samples and refinement), spread over its range:
// constant stretches keep only their ends, so the kept samples are far fewer than the evaluations.
void BM_PlainTermEvaluations(benchmark::State& state)
{
    Drawing d;
    TGFunktion* F = d.Graph(QString::fromLatin1(kTerms[state.range(0)]));
    std::vector<double> xs;
    const int n = F->SamplesTaken();
    const double lo = d.list->xMin(), hi = d.list->xMax(), m = (hi - lo) / 10;
    for (int i = 0; i < n; ++i)
        xs.push_back(lo - m + (hi - lo + 2 * m) * i / std::max(1, n - 1));
    for (auto _ : state)
        for (double x : xs) {
            double y = 0;
            F->Term().Calculate(x, y);
            benchmark::DoNotOptimize(y);
        }
    state.counters["samples"] = double(xs.size());
}

struct EnvelopeScene {
    Drawing d;
    TGPoint* P = nullptr;
    TGTangent* tangent = nullptr;
    TGEnvelopLine* E = nullptr;
    EnvelopeScene()
    {
        auto c = std::make_unique<TGBaseCircle>();
        c->InitPtRad(d.list.get(), TVector3(0, 0, 0, 1), 3, true);
        TGeoObj* C = d.list->InsertObject(std::move(c));
        P = d.Pt(3, 0);
        P->BecomesChildOf(C);
        P->UpdateParams();
        tangent = static_cast<TGTangent*>(d.list->InsertObject(NewGeoObj<TGTangent>(d.list.get(), P, C, true)));
        E = static_cast<TGEnvelopLine*>(d.list->InsertObject(NewGeoObj<TGEnvelopLine>(d.list.get(), tangent)));
        d.list->FillDragList(P);
        E->UpdateParams();
        d.list->ResetDragList(true);
        E->WriteShowCurve(true);
        E->WriteIsSpline(true);
        E->WriteIsDynamic(true);
        E->UpdateParams();
    }
};

void BM_EnvelopeCompute(benchmark::State& state)
{
    EnvelopeScene s;
    for (auto _ : state)
        s.E->ComputeDynamicLocus();
    state.counters["samples"] = s.E->points.Count();
}

// Three driver moves and update passes for every sample of the envelope.
void BM_PlainEnvelopePasses(benchmark::State& state)
{
    EnvelopeScene s;
    std::vector<double> zs;
    for (const auto& p : s.E->points)
        zs.push_back(p.Z);
    for (auto _ : state)
        for (double z : zs)
            for (double dz : {-EnvelopeParamStep, 0.0, EnvelopeParamStep}) {
                s.P->SetLinePosition(z + dz);
                s.tangent->UpdateParams();
                benchmark::DoNotOptimize(s.tangent->X);
            }
    state.counters["samples"] = double(zs.size());
}

struct RiemannScene {
    Drawing d;
    TGFunktion* F = nullptr;
    TGRiemannArea* R = nullptr;
    RiemannScene()
    {
        F = d.Graph(QStringLiteral("sin(x) + 2"));
        // 1,000 pixels at 40 pixels per unit.
        R = static_cast<TGRiemannArea*>(d.list->InsertObject(NewGeoObj<TGRiemannArea>(
            d.list.get(), F, d.Pt(-12.5, 0), d.Pt(12.5, 0), TGRiemannArea::UpperSum, QStringLiteral("256"))));
    }
    // The evaluations the sum makes: every tenth of a pixel of each interval, both ends included.
    [[nodiscard]] std::vector<double> Abscissas() const
    {
        std::vector<double> xs;
        const double h = 25.0 / 256, step = 0.1 / std::abs(d.list->e1x());
        for (int i = 0; i < 256; ++i) {
            const double hi = -12.5 + (i + 1) * h;
            const long long k = static_cast<long long>(std::floor(h / step));
            for (long long j = 0; j <= k; ++j)
                xs.push_back(hi - static_cast<double>(j) * step);
        }
        return xs;
    }
};

void BM_RiemannSum(benchmark::State& state)
{
    RiemannScene s;
    for (auto _ : state)
        s.R->UpdateParams();
    state.counters["evaluations"] = double(s.Abscissas().size());
}

void BM_PlainRiemannEvaluations(benchmark::State& state)
{
    RiemannScene s;
    const std::vector<double> xs = s.Abscissas();
    for (auto _ : state)
        for (double x : xs) {
            double y = 0;
            s.F->Term().Calculate(x, y);
            benchmark::DoNotOptimize(y);
        }
    state.counters["evaluations"] = double(xs.size());
}

// A point whose x-coordinate five graphs name; two areas stand on the first graphs.
struct DragScene {
    Drawing d;
    TGPoint* slider = nullptr;
    std::vector<TGeoObj*> dependents;
    explicit DragScene(bool withGraphs)
    {
        slider = d.Pt(1, 2);
        d.list->Repaint();
        if (withGraphs) {
            slider->SetNewName(QStringLiteral("S"));
            for (const char* t : {"x(S)*x^2", "sin(x(S)*x)", "x(S)/x", "int(x(S)*x)", "x(S) + cos(x)"})
                dependents.push_back(d.Graph(QString::fromLatin1(t)));
            TGPoint* A = d.Pt(-2, 0);
            TGPoint* B = d.Pt(3, 0);
            dependents.push_back(d.list->InsertObject(
                NewGeoObj<TGIntArea>(d.list.get(), dependents[0], dependents[1], A, B)));
            dependents.push_back(d.list->InsertObject(NewGeoObj<TGRiemannArea>(
                d.list.get(), dependents[4], A, B, TGRiemannArea::LowerSum, QStringLiteral("20"))));
            d.list->Repaint();
        }
        d.StartDrag(slider);
    }
    void Step(int k) { d.DragTo(d.WinOf(1 + 0.05 * (k % 2), 2)); }
};

void BM_DragStep_GraphsAndAreas(benchmark::State& state)
{
    DragScene s(true);
    const auto* F = static_cast<const TGFunktion*>(s.dependents.front());
    const auto samples = [F] {
        double sum = 0;
        for (const auto& p : F->points)
            sum += p.Y;
        return sum;
    };
    if (!Premise(state, s.d.DragChanges(s.slider, samples, s.d.WinOf(1.3, 2)),
                 "the slider, the first graph and the screen moved"))
        return;
    int k = 0;
    for (auto _ : state)
        s.Step(++k);
}

void BM_DragStep_Without(benchmark::State& state)
{
    DragScene s(false);
    int k = 0;
    for (auto _ : state)
        s.Step(++k);
}

// The drawing with its graphs and areas painted once, as a drag step ends.
void BM_PaintGraphsAndAreas(benchmark::State& state)
{
    DragScene s(true);
    for (auto _ : state)
        s.d.list->Repaint();
}

void BM_GraphAndAreaUpdates(benchmark::State& state)
{
    DragScene s(true);
    for (auto _ : state)
        for (TGeoObj* o : s.dependents)
            o->UpdateParams();
}

BENCHMARK(BM_GraphSampling)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTermEvaluations)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnvelopeCompute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainEnvelopePasses)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RiemannSum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRiemannEvaluations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_GraphsAndAreas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_Without)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphAndAreaUpdates)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintGraphsAndAreas)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_PlainTermEvaluations/0");
    app.Run(report);
    report.PrintRatios();
    // Floors: the plain evaluations (or update passes) the sampling makes; for the drag step the
    // graphs' and areas' updates plus painting the drawing once.
    for (int i = 0; i < 4; ++i) {
        const std::string arg = "/" + std::to_string(i);
        report.Ratio(std::string("graph ") + kTerms[i] + " / its samples' plain evaluations", "BM_GraphSampling" + arg,
                     {"BM_PlainTermEvaluations" + arg}, 2.0);
    }
    report.Ratio("dynamic envelope / 3 plain passes per sample", "BM_EnvelopeCompute", {"BM_PlainEnvelopePasses"}, 1.5);
    report.Ratio("Riemann sum / its plain evaluations", "BM_RiemannSum", {"BM_PlainRiemannEvaluations"}, 1.5);
    report.Ratio("drag step, graphs and areas / (their updates + painting them)", "BM_DragStep_GraphsAndAreas",
                 {"BM_GraphAndAreaUpdates", "BM_PaintGraphsAndAreas"}, 1.2);
    // No floor: the step without the graphs paints none of them.
    report.Ratio("drag step, graphs and areas / (their updates + step without)", "BM_DragStep_GraphsAndAreas",
                 {"BM_GraphAndAreaUpdates", "BM_DragStep_Without"});
    return report.Finish();
}
