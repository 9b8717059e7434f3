// One animation step of a 300-object drawing in the editor window, run through the animation loop
// (the posted step, a turn of the event loop, the repaint of the drawing area) against the same
// step called directly (Animate, then the drawing area repainted), both measured in this run: as
// two benchmarks, and as the median of rounds in which both take turns (the steadier figure).
#include "BenchScene.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "model/GNumber.h"
#include "platform/Random.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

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
QTemporaryDir* g_dir = nullptr;
TGNumberObj* g_source = nullptr;

// A window whose drawing holds the animated slider and pairs of free points joined by segments.
THauptfenster& AnimatedWindow()
{
    g_window.reset();
    TMainWindowSetup setup;
    setup.Places.ProgramDir = g_dir->path();
    setup.Places.ProgramFile = g_dir->path() + QStringLiteral("/planora");
    setup.Places.UserDataDir = g_dir->path() + QStringLiteral("/config");
    g_window = std::make_unique<THauptfenster>(setup);
    g_window->resize(1000, 800);
    g_window->show();
    QApplication::processEvents();
    TGeoObjListe* D = g_window->Drawing();
    g_source = static_cast<TGNumberObj*>(D->InsertObject(NewGeoObj<TGNumberObj>(D, 250, 0.0, 0.0, kAniMax, true)));
    g_source->SetAniParams(0.0, 0.0, kAniMax, 1.0);
    D->WriteAnimationSource(g_source);
    GlobalRandom().Seed(11);
    while (D->LastValidObjIndex + 1 + 3 <= kObjects) {
        auto a = std::make_unique<TGPoint>();
        a->InitAtWorld(D, GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        auto b = std::make_unique<TGPoint>();
        b->InitAtWorld(D, GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        TGeoObj* A = D->InsertObject(std::move(a));
        TGeoObj* B = D->InsertObject(std::move(b));
        auto s = std::make_unique<TGShortLine>();
        s->Init(D, A, B, true);
        D->InsertObject(std::move(s));
    }
    D->UpdateAllObjects();
    D->IsDirty = false;
    // Whatever the start left for the event loop (the first paint, the idle check) runs first.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return *g_window;
}

void BM_DirectStep(benchmark::State& state)
{
    THauptfenster& w = AnimatedWindow();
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
    THauptfenster& w = AnimatedWindow();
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

// The loop's steps over the direct ones, each the median of its rounds. The two take turns in one
// window, so that a change of machine load meets both alike.
double InterleavedRatio(int rounds, int steps)
{
    THauptfenster& w = AnimatedWindow();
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
    QTemporaryDir dir;
    g_dir = &dir;
    BenchReport report("BM_DirectStep");
    app.Run(report);
    report.PrintRatios();
    // The floor: the same animation step called directly, with its repaint.
    report.Ratio("animation step through the loop / called directly", "BM_LoopStep", {"BM_DirectStep"});
    report.Figure("the same, median of 15 alternating rounds of 20 steps", InterleavedRatio(15, 20), 1.2);
    g_window.reset();
    return report.Finish();
}
