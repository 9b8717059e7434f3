// One animation step of the viewer over a drawing of 300 objects, in one run: through the posted
// chain (the step, one turn of the event loop that delivers MSG_VIEWER_ANIMATE, the repaint) as a
// multiple of Animate with its repaint called directly (the baseline).
#include "BenchRatio.h"
#include "mainwin/shared/EngineStartup.h"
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
    ex.SetGeoListe(AnimatedDrawing());
    ex.SetModus(AnimateForward);   // the first step, which posts the next
    for (auto _ : state)
        QCoreApplication::processEvents();
    ex.SetModus(0);
    QCoreApplication::processEvents();
}

} // namespace

BENCHMARK(BM_AnimateDirect300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatePostedChain300)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetSettings();
    Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
    Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
    InitEngine();
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TRecordingCanvas canvas(TRect{0, 0, 1000, 800});
    g_canvas = &canvas;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_AnimateDirect300");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
