// One animation step of the viewer over a drawing of 300 objects, in one run: through the posted
// chain (the step, one turn of the event loop that delivers MSG_VIEWER_ANIMATE, the repaint) as a
// multiple of Animate with its repaint called directly (the baseline).
#include "BenchScene.h"
#include "mainwin/shared/Messages.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/HostMessages.h"
#include "platform/Random.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "viewer/CmdExecuter.h"

#include <QApplication>

#include <memory>

using namespace planora;

namespace {

constexpr int AnimateForward = 215;

class BenchHost : public TCmdExecuterHost {
public:
    bool Closing() const override { return false; }
};

// The control's side of the chain: a posted step runs the next one.
class ChainHandler : public HostMessageHandler {
public:
    MsgResult HandleHostMessage(unsigned msg, MsgParam, MsgParam) override
    {
        if (msg == MSG_VIEWER_ANIMATE && ex)
            ex->RunAnimation();
        return 0;
    }
    TCmdExecuter* ex = nullptr;
};

TRecordingCanvas* g_canvas = nullptr;

// A slider that runs for ever and free points joined by segments, 300 objects in all.
std::unique_ptr<TGeoObjListe> AnimatedDrawing()
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, g_canvas, TRect{0, 0, 1000, 800});
    D->InitCoordSys(500, 400, TRect{0, 0, 1000, 800}, 0, true);
    auto number = std::make_unique<TGNumberObj>();
    number->Init(D.get(), 0, 0.0, 0.0, 1e12, true);
    auto* source = static_cast<TGNumberObj*>(D->InsertObject(std::move(number)));
    source->SetAniParams(0.0, 0.0, 1e12, 1.0);
    D->WriteAnimationSource(source);
    GlobalRandom().Seed(11);
    while (D->Count() + 3 <= 300) {
        auto a = std::make_unique<TGPoint>();
        a->InitAtWorld(D.get(), GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        auto b = std::make_unique<TGPoint>();
        b->InitAtWorld(D.get(), GlobalRandom().Random() * 20 - 10, GlobalRandom().Random() * 16 - 8, true);
        TGeoObj* A = D->InsertObject(std::move(a));
        TGeoObj* B = D->InsertObject(std::move(b));
        auto s = std::make_unique<TGShortLine>();
        s->Init(D.get(), A, B, true);
        D->InsertObject(std::move(s));
    }
    D->UpdateAllObjects();
    return D;
}

void BM_AnimateDirect300(benchmark::State& state)
{
    auto D = AnimatedDrawing();
    D->FillDragList(D->AnimationSource());
    const double before = D->AnimationSource()->ReadAniValue();
    D->Animate(AnimateForward);
    if (!Premise(state, D->AnimationSource()->ReadAniValue() != before, "a step moves the slider"))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(D->Animate(AnimateForward));
}

void BM_AnimatePostedChain300(benchmark::State& state)
{
    BenchHost host;
    ChainHandler handler;
    QtHostWindow window(handler);
    TCmdExecuter ex(host, &window);
    handler.ex = &ex;
    auto D = AnimatedDrawing();
    const TGParentObj* source = D->AnimationSource();
    const double before = source->ReadAniValue();
    ex.SetGeoListe(std::move(D));
    ex.SetModus(AnimateForward);   // the first step, which posts the next
    for (auto _ : state)
        QCoreApplication::processEvents();
    Premise(state, source->ReadAniValue() != before, "the posted steps move the slider");
    ex.SetModus(0);
    QCoreApplication::processEvents();
}

} // namespace

BENCHMARK(BM_AnimateDirect300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatePostedChain300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TRecordingCanvas canvas(TRect{0, 0, 1000, 800});
    g_canvas = &canvas;
    BenchReport report("BM_AnimateDirect300");
    app.Run(report);
    report.PrintRatios();
    // The floor: the same animation step called directly.
    report.Ratio("viewer animation step through posted events / called directly", "BM_AnimatePostedChain300",
                 {"BM_AnimateDirect300"});
    return report.Finish();
}
