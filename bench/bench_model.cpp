// The drawing's bookkeeping: UpdateAllDescendentsOf over a chain and over a fan of 10,000 objects,
// and a drag step (update of the drag list plus a full repaint into the back buffer) of 1,000 and
// 5,000 dependants. Each is reported as a ratio to a plain loop of UpdateParams over the same
// objects measured in this run; the drag step also to that loop plus painting every object once,
// which is the work a drag step cannot avoid.
#include "BenchRatio.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace planora;

namespace {

constexpr int kUpdateObjects = 10000;

struct Scene {
    QImage screen{800, 600, QImage::Format_RGB32};
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;
    TGPoint* root = nullptr;
    std::vector<TGeoObj*> dependants;   // in list order

    Scene()
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        screen.fill(Qt::white);
        canvas = std::make_unique<TPainterCanvas>(screen);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, true);
        root = Point(0.0, 0.0, false);
    }
    // Readers' append: no merge search, so large scenes build in linear time.
    template <class T>
    T* Append(std::unique_ptr<T> obj)
    {
        return static_cast<T*>(list->AppendLoaded(std::move(obj)));
    }
    TGPoint* Point(double x, double y, bool dependant)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        TGPoint* p = Append(std::move(P));
        if (dependant)
            dependants.push_back(p);
        return p;
    }
    TGLongLine* Line(TGeoObj* a, TGeoObj* b)
    {
        TGLongLine* g = Append(NewGeoObj<TGLongLine>(list.get(), a, b, true));
        dependants.push_back(g);
        return g;
    }
    TGPoint* BoundPoint(TGLine* g, double x, double y)
    {
        TGPoint* p = Point(x, y, true);
        p->BecomesChildOf(g);
        p->SetIsWaiting(true);   // takes its parameter from its place
        p->UpdateParams();
        return p;
    }

    // n dependants in one chain: a line through the last point and a fixed point, a point bound
    // to that line halfway, the next line through the bound point and the other fixed point, and
    // so on (the points settle on a two-cycle, so no line degenerates).
    static std::unique_ptr<Scene> Chain(int n)
    {
        auto s = std::make_unique<Scene>();
        TGPoint* anchors[2] = {s->Point(4.0, 3.0, false), s->Point(-4.0, 3.0, false)};
        TGPoint* last = s->root;
        while (static_cast<int>(s->dependants.size()) + 2 <= n) {
            TGPoint* anchor = anchors[s->dependants.size() / 2 % 2];
            TGLongLine* g = s->Line(last, anchor);
            last = s->BoundPoint(g, (last->X + anchor->X) / 2, (last->Y + anchor->Y) / 2);
        }
        return s;
    }
    // n dependants around the root: lines through it and a fixed point each, with a point bound
    // to each line.
    static std::unique_ptr<Scene> Fan(int n)
    {
        auto s = std::make_unique<Scene>();
        const int lines = n / 2;
        for (int i = 0; i < lines; ++i) {
            const double a = 2 * std::numbers::pi * i / lines;
            TGPoint* Q = s->Point(6 * std::cos(a), 6 * std::sin(a), false);
            TGLongLine* g = s->Line(s->root, Q);
            s->BoundPoint(g, 3 * std::cos(a), 3 * std::sin(a));
        }
        return s;
    }

    void PlainUpdates() const
    {
        for (TGeoObj* GO : dependants)
            GO->UpdateParams();
    }
};

void BM_PlainUpdates_Chain10k(benchmark::State& state)
{
    auto s = Scene::Chain(kUpdateObjects);
    for (auto _ : state)
        s->PlainUpdates();
    state.counters["objects"] = static_cast<double>(s->dependants.size());
}

void BM_UpdateAllDescendentsOf_Chain10k(benchmark::State& state)
{
    auto s = Scene::Chain(kUpdateObjects);
    for (auto _ : state)
        s->list->UpdateAllDescendentsOf(s->root);
}

void BM_PlainUpdates_Fan10k(benchmark::State& state)
{
    auto s = Scene::Fan(kUpdateObjects);
    for (auto _ : state)
        s->PlainUpdates();
    state.counters["objects"] = static_cast<double>(s->dependants.size());
}

void BM_UpdateAllDescendentsOf_Fan10k(benchmark::State& state)
{
    auto s = Scene::Fan(kUpdateObjects);
    for (auto _ : state)
        s->list->UpdateAllDescendentsOf(s->root);
}

// The drag of the root in a fan of n dependants; the mouse moves between two places so that
// every step changes the geometry.
void BM_DragStep(benchmark::State& state)
{
    auto s = Scene::Fan(static_cast<int>(state.range(0)));
    s->list->WriteIsDoubleBuffered(true);
    s->list->FillDragList(s->root);
    int k = 0;
    for (auto _ : state) {
        s->list->DragObjects(400 + (k & 1) * 8, 300 - (k & 1) * 5, false);
        ++k;
    }
    s->list->ResetDragList(true);
}

void BM_PlainUpdates_Drag(benchmark::State& state)
{
    auto s = Scene::Fan(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        s->root->UpdateParams();
        s->PlainUpdates();
    }
}

// The same updates, then the background cleared and every object painted once in list order.
void BM_PlainUpdatesAndPaint_Drag(benchmark::State& state)
{
    auto s = Scene::Fan(static_cast<int>(state.range(0)));
    s->list->WriteIsDoubleBuffered(true);
    const QImage* buffer = s->list->DoubleBuffer();
    TCanvas* target = s->list->TargetCanvas();
    for (auto _ : state) {
        s->root->UpdateParams();
        s->PlainUpdates();
        target->SetBrush(TBrush{clWhite, bsSolid});
        target->FillRect(TRect{0, 0, buffer ? buffer->width() : 800, buffer ? buffer->height() : 600});
        for (int i = 0; i <= s->list->LastValidObjIndex; ++i)
            s->list->Items(i)->DrawIt();
        s->list->FlushBackBuffer();
    }
}

BENCHMARK(BM_PlainUpdates_Chain10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAllDescendentsOf_Chain10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpdates_Fan10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateAllDescendentsOf_Fan10k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpdates_Drag)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainUpdatesAndPaint_Drag)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_PlainUpdates_Chain10k");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    QTextStream out(stdout);
    auto ratio = [&](const char* what, const char* base) {
        const double b = reporter.NsPerCall(base);
        if (b > 0)
            out << "  " << QString::fromLatin1(what).leftJustified(44) << " / "
                << QString::fromLatin1(base).leftJustified(36) << QString::number(reporter.NsPerCall(what) / b, 'f', 2)
                << " x\n";
    };
    out << "\nBookkeeping ratios (target at most 1.5 for the update walks):\n";
    ratio("BM_UpdateAllDescendentsOf_Chain10k", "BM_PlainUpdates_Chain10k");
    ratio("BM_UpdateAllDescendentsOf_Fan10k", "BM_PlainUpdates_Fan10k");
    ratio("BM_DragStep/1000", "BM_PlainUpdates_Drag/1000");
    ratio("BM_DragStep/5000", "BM_PlainUpdates_Drag/5000");
    ratio("BM_DragStep/1000", "BM_PlainUpdatesAndPaint_Drag/1000");
    ratio("BM_DragStep/5000", "BM_PlainUpdatesAndPaint_Drag/5000");
    benchmark::Shutdown();
    return 0;
}
