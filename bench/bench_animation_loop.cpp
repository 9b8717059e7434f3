// One animation step of a 300-object drawing in the editor window, run through the animation loop
// (the posted step, a turn of the event loop, the repaint of the drawing area) against the same
// step called directly (Animate, then the drawing area repainted), both measured in this run: as
// two benchmarks, and as the median of rounds in which both take turns (the steadier figure).
#include "BenchScene.h"
#include "BenchWindow.h"
#include "mainwin/DrawingArea.h"
#include "model/GNumber.h"
#include "platform/UiService.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace planora;

namespace {

constexpr int kObjects = 300;
// A range the benchmark never reaches the end of.
constexpr double kAniMax = 1e12;

std::unique_ptr<THauptfenster> g_window;
const BenchProgramFolder* g_folder = nullptr;
TGNumberObj* g_source = nullptr;

// A shown window whose drawing holds the animated slider and pairs of free points joined by
// segments; null when the window did not start.
THauptfenster* AnimatedWindow()
{
    g_window.reset();
    g_window = g_folder->StartShown();
    if (!g_window)
        return nullptr;
    TGeoObjListe* D = g_window->Drawing();
    g_source = static_cast<TGNumberObj*>(D->InsertObject(NewGeoObj<TGNumberObj>(D, 250, 0.0, 0.0, kAniMax, true)));
    g_source->SetAniParams(0.0, 0.0, kAniMax, 1.0);
    D->WriteAnimationSource(g_source);
    AddSegmentPairs(*D, kObjects, 11);
    // Whatever the filling left for the event loop (the repaint it asked for) runs first.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return g_window.get();
}

void BM_DirectStep(benchmark::State& state)
{
    THauptfenster* window = AnimatedWindow();
    if (!Premise(state, window != nullptr, "the window starts"))
        return;
    THauptfenster& w = *window;
    TGeoObjListe* D = w.Drawing();
    D->WriteIsDoubleBuffered(true);
    D->FillDragList(g_source);
    const double before = g_source->Value();
    D->Animate(CMD_ANI_FORWARD);
    if (!Premise(state, g_source->Value() != before, "a step moves the slider"))
        return;
    for (auto _ : state) {
        D->Animate(CMD_ANI_FORWARD);
        w.PaintBox1().repaint();
    }
    state.counters["objects"] = double(D->LastValidObjIndex + 1);
}

void BM_LoopStep(benchmark::State& state)
{
    THauptfenster* window = AnimatedWindow();
    if (!Premise(state, window != nullptr, "the window starts"))
        return;
    THauptfenster& w = *window;
    w.SB_AnimateClick(CMD_ANI_FORWARD);
    const double before = g_source->Value();
    // Each turn runs the step posted by the last one and paints what the step before it asked for.
    for (auto _ : state)
        QApplication::processEvents();
    Premise(state, w.AnimationLoopActive() && g_source->Value() != before, "the loop went on moving the slider");
    w.EscapePressed();
    QApplication::processEvents();
    state.counters["objects"] = double(w.Drawing()->LastValidObjIndex + 1);
}

double Median(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The loop's steps over the direct ones, each the median of its rounds (0 when the window did not
// start). The two take turns in one window, so that a change of machine load meets both alike.
double InterleavedRatio(int rounds, int steps)
{
    THauptfenster* window = AnimatedWindow();
    if (window == nullptr)
        return 0;
    THauptfenster& w = *window;
    TGeoObjListe* D = w.Drawing();
    std::vector<double> direct, loop;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        D->WriteIsDoubleBuffered(true);
        D->FillDragList(g_source);
        timer.start();
        for (int i = 0; i < steps; ++i) {
            D->Animate(CMD_ANI_FORWARD);
            w.PaintBox1().repaint();
        }
        direct.push_back(double(timer.nsecsElapsed()));
        w.SB_AnimateClick(CMD_ANI_FORWARD);
        QApplication::processEvents();   // the first step: nothing to paint yet
        timer.start();
        for (int i = 0; i < steps; ++i)
            QApplication::processEvents();
        loop.push_back(double(timer.nsecsElapsed()));
        w.EscapePressed();
        QApplication::processEvents();
    }
    return Median(loop) / Median(direct);
}

} // namespace

BENCHMARK(BM_DirectStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoopStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    const BenchProgramFolder folder;
    g_folder = &folder;
    BenchReport report("BM_DirectStep");
    report.Premise(folder.Ready(), "the program folder with its help is made");
    app.Run(report);
    report.PrintRatios();
    // The floor: the same animation step called directly, with its repaint.
    report.Ratio("animation step through the loop / called directly", "BM_LoopStep", {"BM_DirectStep"});
    const double interleaved = InterleavedRatio(15, 20);
    report.Premise(interleaved > 0, "the window of the alternating rounds starts");
    if (interleaved > 0)
        report.Figure("the same, median of 15 alternating rounds of 20 steps", interleaved, 1.2);
    g_window.reset();
    return report.Finish();
}
