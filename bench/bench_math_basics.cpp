// Sample-list operations against baselines measured in the same run: Z-sorted insertion against a
// plain append, the interpolated parameter search against a scan from the front, the Bezier
// control points against copying the samples into a point array.
#include "BenchScene.h"
#include "math/Vector3.h"

#include <benchmark/benchmark.h>

#include <QPoint>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

using namespace planora;

namespace {

// Times three operations of TVector3List, each beside a simpler loop over equally many samples.
// The inserting pair builds a new list in every iteration, while the searching and Bezier pairs
// read a constant list from CircleSamples. Each operation first has to pass a Premise check on its
// result, and returns without entering its timing loop when that fails.
constexpr int SampleCount = 2000;

// The samples lie on an ellipse around (400, 300) with half-axes 300 and 200, and Z holds the
// angle: sample 500 has Z = pi/2 and lies at (400, 500). Z rises strictly from 0 and stays below 2
// pi, so the list is already in Z order.
TVector3List CircleSamples()
{
    TVector3List list;
    for (int i = 0; i < SampleCount; ++i) {
        const double t = 2 * 3.141592653589793 * i / SampleCount;
        list.Add(400 + 300 * std::cos(t), 300 + 200 * std::sin(t), t, 0);
    }
    return list;
}

void BM_AppendBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        TVector3List list;
        for (int i = 0; i < SampleCount; ++i)
            list.Add(0, 0, i, 0);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_AppendBaseline);

void BM_InsertZSortedAscending(benchmark::State& state)
{
    {
        // The premise: inserted in any order, the samples stand sorted by Z.
        TVector3List list;
        // 7919 and 2000 share no factor, so the remainders 0, 1919, 1838 and so on take each value
        // from 0 to 1999 once, out of order. The count check below would catch a dropped sample.
        for (int i = 0; i < SampleCount; ++i)
            list.InsertZSorted(0, 0, (i * 7919) % SampleCount, 0);
        bool sorted = list.Count() == SampleCount;
        for (int i = 1; i < list.Count() && sorted; ++i)
            sorted = list.GetItem(i - 1)->Z <= list.GetItem(i)->Z;
        if (!Premise(state, sorted, "the samples stand sorted by Z"))
            return;
    }
    // Here Z rises, so each sample belongs at the end, where the baseline's append puts it too.
    for (auto _ : state) {
        TVector3List list;
        for (int i = 0; i < SampleCount; ++i)
            list.InsertZSorted(0, 0, i, 0);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_InsertZSortedAscending);

void BM_ScanForZBaseline(benchmark::State& state)
{
    const TVector3List list = CircleSamples();
    int k = 0;
    for (auto _ : state) {
        // The target is the Z of sample k itself, so the scan stops at index k at the latest.
        const double z = list.GetItem(k)->Z;
        int found = -1;
        for (int i = 0; i < list.Count(); ++i)
            if (std::abs(list.GetItem(i)->Z - z) < Eps / 10) {
                found = i;
                break;
            }
        benchmark::DoNotOptimize(found);
        // 997 shares no factor with 2000, so k runs through 0, 997, 1994, 991 and on over all
        // samples before it repeats. BM_GetPtIndexWithZequals takes the same steps and so looks up
        // the same values.
        k = (k + 997) % SampleCount;
    }
}
BENCHMARK(BM_ScanForZBaseline);

void BM_GetPtIndexWithZequals(benchmark::State& state)
{
    const TVector3List list = CircleSamples();
    if (!Premise(state, list.GetPtIndexWithZequals(list.GetItem(997)->Z) == 997, "a sample is found by its Z"))
        return;
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.GetPtIndexWithZequals(list.GetItem(k)->Z));
        k = (k + 997) % SampleCount;
    }
}
BENCHMARK(BM_GetPtIndexWithZequals);

void BM_CopyPointsBaseline(benchmark::State& state)
{
    const TVector3List list = CircleSamples();
    std::vector<QPoint> pts;
    for (auto _ : state) {
        // 2,000 samples joined by 1,999 pieces need 3 * 1999 + 1 = 5998 points. Samples land on
        // every third index, the last on 5997; the control points between them stay default
        // points, as this loop computes none.
        pts.assign(3 * SampleCount - 2, QPoint());
        int i = 0;
        for (const auto& v : list) {
            pts[3 * i] = QPoint(ClampedRound(v.X), ClampedRound(v.Y));
            ++i;
        }
        benchmark::DoNotOptimize(pts.data());
    }
}
BENCHMARK(BM_CopyPointsBaseline);

void BM_GetBezierPoints(benchmark::State& state)
{
    const TVector3List list = CircleSamples();
    std::vector<QPoint> pts;
    // This call fills pts for the premise, which compares the size and the first point.
    list.GetBezierPoints(pts);
    // The premise: three points per piece, the curve through the samples.
    if (!Premise(state, int(pts.size()) == 3 * list.Count() - 2 &&
                            pts.front() == QPoint(ClampedRound(list.GetItem(0)->X), ClampedRound(list.GetItem(0)->Y)),
                 "the Bezier points run through the samples"))
        return;
    for (auto _ : state) {
        list.GetBezierPoints(pts);
        benchmark::DoNotOptimize(pts.data());
    }
}
BENCHMARK(BM_GetBezierPoints);

} // namespace

// The ratios pair each operation with its own baseline, not with the one named to the report. The
// strings repeat the benchmark functions' names, so a renamed function has to be renamed here too.
int main(int argc, char** argv)
{
    planora::BenchApp app(argc, argv);
    BenchReport report("BM_AppendBaseline");
    app.Run(report);
    // Each operation against the plain container work it cannot do without.
    report.Ratio("InsertZSorted, ascending / plain append", "BM_InsertZSortedAscending", {"BM_AppendBaseline"});
    report.Ratio("GetPtIndexWithZequals / plain scan for Z", "BM_GetPtIndexWithZequals", {"BM_ScanForZBaseline"});
    report.Ratio("GetBezierPoints / copying the points", "BM_GetBezierPoints", {"BM_CopyPointsBaseline"});
    return report.Finish();
}
