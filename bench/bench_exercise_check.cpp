// An exercise check on a drawing of 2,000 objects (400 times two free points, their midpoint,
// the line through them and their perpendicular bisector), against the simulation it is made of
// on its own: SimInit, eleven random drags and SimClose.
#include "BenchScene.h"
#include "constructions/GCheckControl.h"
#include "platform/Random.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace planora;

namespace {
constexpr int kBlocks = 400;

struct Scene : BenchDrawing {
    std::vector<TGeoObj*> chosen;

    Scene()
    {
        auto add = [this](std::unique_ptr<TGeoObj> GO) { return list->InsertObject(std::move(GO)); };
        auto point = [&](double x, double y) { return Point(x, y); };
        for (int i = 0; i < kBlocks; ++i) {
            TGeoObj* A = point(-5 + 0.02 * i, -3 + 0.01 * i);
            TGeoObj* B = point(4 - 0.01 * i, 2 - 0.015 * i);
            TGeoObj* M = add(NewGeoObj<TGMiddlePt>(list.get(), A, B, true));
            add(NewGeoObj<TGLongLine>(list.get(), A, B, true));
            add(NewGeoObj<TGMSenkr>(list.get(), A, B, true));
            if (i == kBlocks / 2)
                chosen = {A, B, M};
        }
        add(NewGeoObj<TGCheckControl>(
            list.get(), QStringLiteral("abs(x(@3)-(x(@1)+x(@2))/2) < 0.000001 and abs(y(@3)-(y(@1)+y(@2))/2) < 0.000001"),
            QStringLiteral("@1=Punkt\r\n@2=Punkt\r\n@3=Punkt"), QString()));
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The premise of both: a random drag of the simulation moves the chosen midpoint.
bool SimulationMoves(Scene& s)
{
    const TGeoObj* M = s.chosen[2];
    const double x = M->X, y = M->Y;
    s.list->SimInit();
    s.list->SimDrag(false, 0);
    const bool moved = M->X != x || M->Y != y;
    s.list->SimClose();
    return moved;
}

void BM_Baseline_SimulationAlone(benchmark::State& state)
{
    Scene& s = TheScene();
    GlobalRandom().Seed(1);
    if (!Premise(state, SimulationMoves(s), "a random drag moves the chosen midpoint"))
        return;
    for (auto _ : state) {
        s.list->SimInit();
        for (int t = 0; t < 11; ++t)
            s.list->SimDrag(false, 0);
        s.list->SimClose();
    }
}
BENCHMARK(BM_Baseline_SimulationAlone);

void BM_CheckSolution(benchmark::State& state)
{
    Scene& s = TheScene();
    GlobalRandom().Seed(1);
    for (auto _ : state)
        if (s.list->CheckSolution(s.chosen) != 0)
            state.SkipWithError("the check of a correct construction failed");
}
BENCHMARK(BM_CheckSolution);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    QTextStream(stdout) << "Objects: " << TheScene().list->Count() << "\n";
    BenchReport report("BM_Baseline_SimulationAlone");
    app.Run(report);
    report.PrintRatios();
    // The floor: the simulation the check is made of (SimInit, eleven random drags, SimClose).
    report.Ratio("exercise check / its simulation alone", "BM_CheckSolution", {"BM_Baseline_SimulationAlone"});
    return report.Finish();
}
