// Loci against baselines measured in the same run. A driver on a circle moves a chain of ten
// constructed objects: computing a locus of N samples is compared with N plain update passes of the
// chain (a smooth path, and one that oscillates until the sample cap stops the refinement). A drag
// step that recomputes three loci is compared with its floor: the three computations alone plus the
// same step painting the loci unchanged (also for thin loci); the step in the drawing without loci,
// which paints no loci, is shown too but is no floor.
// Reading 50 loci of 2,000 samples is compared with converting their numbers alone.
#include "BenchScene.h"
#include "constructions/GLocLine.h"
#include "files/FileIO.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"

#include <QDateTime>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace planora;

namespace {

// The last link of the oscillating chain: its parent's position with a fast wobble across the path.
class WobblePoint : public TGPoint {
    PLANORA_CLASS(WobblePoint, TGPoint)
public:
    void Init(TGeoObjListe* iObjList, TGeoObj* P)
    {
        InitConstructed(iObjList);
        BecomesChildOf(P);
        UpdateParams();
    }
    bool HasSameDataAs(const TGeoObj*) const override { return false; }
    void UpdateParams() override
    {
        const TGeoObj* P = Parent.First();
        WriteDataValid(P && P->DataValid());
        if (!DataValid())
            return;
        const double a = std::atan2(P->Y, P->X);
        X = P->X + 0.3 * std::cos(a) * std::sin(400 * a);
        Y = P->Y + 0.3 * std::sin(a) * std::sin(400 * a);
    }
};

struct Drawing : BenchDrawing {
    TGPoint* Pt(double x, double y) { return Point(x, y); }
    TGPoint* OnCircle(double cx, double cy, double r)
    {
        auto c = std::make_unique<TGBaseCircle>();
        c->InitPtRad(list.get(), TVector3(cx, cy, 0, 1), r, true);
        TGeoObj* C = list->InsertObject(std::move(c));
        TGPoint* D = Pt(cx + r, cy);
        D->BecomesChildOf(C);
        D->UpdateParams();
        return D;
    }
    // Ten constructed objects after the driver: midpoints towards fixed points (the last one a
    // wobble point when asked).
    std::vector<TGeoObj*> Chain(TGeoObj* D, bool wobble)
    {
        std::vector<TGeoObj*> chain;
        TGeoObj* prev = D;
        for (int i = 0; i < 10; ++i) {
            TGeoObj* next = nullptr;
            if (wobble && i == 9) {
                next = list->InsertObject(NewGeoObj<WobblePoint>(list.get(), prev));
            } else {
                // Halfway back towards the driver: the chain keeps the driver's scale.
                next = list->InsertObject(NewGeoObj<TGMiddlePt>(list.get(), prev, i == 0 ? Pt(0.5, -0.25) : D, true));
            }
            chain.push_back(next);
            prev = next;
        }
        return chain;
    }
    TGLocLine* Locus(TGeoObj* driver, TGeoObj* generator)
    {
        auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), generator)));
        list->FillDragList(driver);
        L->UpdateParams();
        list->ResetDragList(true);
        L->WriteIsSpline(true);
        L->WriteIsDynamic(true);
        L->ResetParentList();
        L->UpdateParams();
        return L;
    }
};

struct ChainLocus {
    Drawing d;
    TGPoint* driver = nullptr;
    std::vector<TGeoObj*> chain;
    TGLocLine* locus = nullptr;
    explicit ChainLocus(bool wobble)
    {
        driver = d.OnCircle(0, 0, 3);
        chain = d.Chain(driver, wobble);
        locus = d.Locus(driver, chain.back());
    }
};

void BM_LocusCompute(benchmark::State& state)
{
    ChainLocus c(state.range(0) != 0);
    for (auto _ : state)
        c.locus->ComputeDynamicLocus();
    state.counters["samples"] = c.locus->points.Count();
}

// The same number of samples as the locus, each a driver move and one update pass of the chain.
void BM_PlainChainPasses(benchmark::State& state)
{
    ChainLocus c(state.range(0) != 0);
    c.locus->ComputeDynamicLocus();
    std::vector<double> zs;
    for (const auto& p : c.locus->points)
        zs.push_back(p.Z);
    for (auto _ : state)
        for (double z : zs) {
            c.driver->SetLinePosition(z);
            for (TGeoObj* o : c.chain)
                o->UpdateParams();
            benchmark::DoNotOptimize(c.chain.back()->X);
        }
    state.counters["samples"] = double(zs.size());
}

// Three loci, each of a midpoint of the dragged point and a point on a circle of its own.
struct DragScene {
    Drawing d;
    TGPoint* dragged = nullptr;
    TGeoObj* midpoint = nullptr;   // the last locus's generator
    std::vector<TGLocLine*> loci;
    explicit DragScene(bool withLoci, bool thin = false)
    {
        const int style = Settings().DefLocLineStyle;
        if (thin)
            Settings().DefLocLineStyle = 0;   // new loci draw with the one-pixel pen
        dragged = d.Pt(-1, 0.5);
        for (int i = 0; i < 3; ++i) {
            TGPoint* D = d.OnCircle(1.5 * i - 1.5, -1, 1);
            midpoint = d.Add<TGMiddlePt>(dragged, D, true);
            if (withLoci)
                loci.push_back(d.Locus(D, midpoint));
        }
        Settings().DefLocLineStyle = style;
        d.list->Repaint();
        d.StartDrag(dragged);
    }
    [[nodiscard]] TPoint At(int k) const { return d.WinOf(-1 + 0.01 * (k % 2), 0.5); }
    void Step(int k) { d.DragTo(At(k)); }
    // The premise of a step: the dragged point, the watched value and the screen moved.
    template <class Value>
    bool StepChanges(Value watched)
    {
        return d.DragChanges(dragged, watched, d.WinOf(-0.8, 0.6));
    }
    bool StepMovesLocus()
    {
        const TGLocLine* L = loci.back();
        return StepChanges([L] {
            double sum = 0;
            for (const auto& p : L->points)
                sum += p.X + p.Y;
            return sum;
        });
    }
    bool StepMovesMidpoint()
    {
        const TGeoObj* M = midpoint;
        return StepChanges([M] { return std::pair{M->X, M->Y}; });
    }
};

void DragSteps(benchmark::State& state, DragScene& s)
{
    int k = 0;
    for (auto _ : state)
        s.Step(++k);
}

void BM_DragStep_ThreeLoci(benchmark::State& state)
{
    DragScene s(true);
    if (Premise(state, s.StepMovesLocus(), "the dragged point, a locus and the screen moved"))
        DragSteps(state, s);
}

// The same with thin loci: one-pixel curves paint without the wide pen's outline.
void BM_DragStep_ThreeThinLoci(benchmark::State& state)
{
    DragScene s(true, true);
    if (Premise(state, s.StepMovesLocus(), "the dragged point, a locus and the screen moved"))
        DragSteps(state, s);
}

void BM_DragStep_NoLoci(benchmark::State& state)
{
    DragScene s(false);
    if (Premise(state, s.StepMovesMidpoint(), "the dragged point, a midpoint and the screen moved"))
        DragSteps(state, s);
}

// The loci on screen as before, but left out of the drag list: the step paints them unchanged.
void LociNotRecomputed(benchmark::State& state, bool thin)
{
    DragScene s(true, thin);
    for (TGLocLine* L : s.loci)
        s.d.list->DragList.RemoveAll(L);
    if (Premise(state, s.StepMovesMidpoint(), "the dragged point, a midpoint and the screen moved"))
        DragSteps(state, s);
}
void BM_DragStep_LociNotRecomputed(benchmark::State& state) { LociNotRecomputed(state, false); }
void BM_DragStep_ThinLociNotRecomputed(benchmark::State& state) { LociNotRecomputed(state, true); }

void BM_ThreeLociComputations(benchmark::State& state)
{
    DragScene s(true);
    for (auto _ : state)
        for (TGLocLine* L : s.loci) {
            L->ComputeDynamicLocus();
            L->UpdateScreenCoords();
        }
    double vertices = 0;
    for (TGLocLine* L : s.loci)
        for (const auto& run : L->IntPointLists)
            vertices += double(run.size());
    state.counters["vertices"] = vertices;
    state.counters["samples"] = double(s.loci.front()->points.Count());
}

// 50 static traces of 2,000 samples each.
QByteArray LociFile()
{
    std::mt19937_64 rng(20261215);
    std::uniform_real_distribution<double> u(-3, 3);
    Drawing d;
    for (int k = 0; k < 50; ++k) {
        TGPoint* P = d.Pt(0, 0);
        auto* L = static_cast<TGLocLine*>(d.list->InsertObject(NewGeoObj<TGLocLine>(d.list.get(), P)));
        L->UpdateParams();
        L->points.Clear();
        for (int i = 0; i < 2000; ++i)
            L->points.Add(u(rng), u(rng), i * 0.001, 0);
    }
    QByteArray out;
    BuildGeoFileBytes(*d.list, nullptr, false, 0, out, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    return out;
}

const QByteArray& TheLociFile()
{
    static const QByteArray file = LociFile();
    return file;
}

void BM_ReadLoci(benchmark::State& state)
{
    const QByteArray& file = TheLociFile();
    std::unique_ptr<TGeoObjListe> D;
    for (auto _ : state) {
        // Freeing the drawing read before is no part of reading.
        state.PauseTiming();
        D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 800, 600});
        D->InitScale(40.0, 40.0, TPoint(400, 300), TRect{0, 0, 800, 600});
        state.ResumeTiming();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(file, D, vt);
        benchmark::DoNotOptimize(r.status);
    }
}

// The numbers of every points element converted, nothing else.
void BM_ConvertLociNumbers(benchmark::State& state)
{
    const QByteArray& file = TheLociFile();
    for (auto _ : state) {
        double sum = 0;
        qsizetype at = 0;
        while ((at = file.indexOf("<points>", at)) >= 0) {
            at += 8;
            const qsizetype end = file.indexOf("</points>", at);
            const char* p = file.constData() + at;
            const char* e = file.constData() + end;
            while (p < e) {
                double v = 0;
                const auto r = std::from_chars(p, e, v);
                sum += v;
                p = r.ptr + 1;
            }
            at = end;
        }
        benchmark::DoNotOptimize(sum);
    }
}

BENCHMARK(BM_LocusCompute)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainChainPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_ThreeLoci)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_ThreeThinLoci)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_NoLoci)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_LociNotRecomputed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep_ThinLociNotRecomputed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeLociComputations)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLoci)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertLociNumbers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_PlainChainPasses/0");
    app.Run(report);
    report.PrintRatios();
    // Floors: a locus's samples as plain update passes of its chain; a drag step's loci computed
    // alone plus the same step painting the loci unchanged; the loci's numbers converted alone.
    report.Ratio("smooth locus / its samples' plain chain passes", "BM_LocusCompute/0", {"BM_PlainChainPasses/0"}, 1.5);
    report.Ratio("oscillating locus / its samples' plain chain passes", "BM_LocusCompute/1", {"BM_PlainChainPasses/1"},
                 1.5);
    report.Ratio("drag step, three loci / (their computations + step painting them)", "BM_DragStep_ThreeLoci",
                 {"BM_ThreeLociComputations", "BM_DragStep_LociNotRecomputed"}, 1.2);
    report.Ratio("drag step, three thin loci / (computations + step painting them)", "BM_DragStep_ThreeThinLoci",
                 {"BM_ThreeLociComputations", "BM_DragStep_ThinLociNotRecomputed"}, 1.2);
    // No floor: the step without loci paints none.
    report.Ratio("drag step, three loci / (their computations + step without loci)", "BM_DragStep_ThreeLoci",
                 {"BM_ThreeLociComputations", "BM_DragStep_NoLoci"});
    report.Ratio("reading 50 loci of 2,000 samples / converting their numbers", "BM_ReadLoci",
                 {"BM_ConvertLociNumbers"}, 1.5);
    return report.Finish();
}
