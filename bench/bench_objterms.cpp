// Terms that name drawing objects: 10^6 evaluations of "2*sin(x) + d(A;B)*x^2 - val(s)" in a
// drawing of 2,000 objects (A and B points, s a slider, the rest free points), reported as a ratio
// to the same term with the object references replaced by numbers. The lookups go through the
// drawing's number index, so the size of the drawing must not show in the time.
#include "BenchRatio.h"
#include "math/TermTree.h"
#include "figures/GMeasurement.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <memory>

using namespace planora;

namespace {

constexpr int kObjects = 2000;
constexpr int kEvaluations = 1000000;

struct Scene {
    QImage screen{800, 600, QImage::Format_RGB32};
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;

    Scene()
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterMeasurementClasses();
        RegisterNumberClasses();
        InitTermEngine();
        screen.fill(Qt::white);
        canvas = std::make_unique<TPainterCanvas>(screen);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, true);
        Point(QStringLiteral("A"), 0.0, 0.0);
        Point(QStringLiteral("B"), 3.0, 4.0);
        auto s = std::make_unique<TGNumberObj>();
        s->Init(list.get(), 250, 0.0, 0.25, 1.0, true);
        s->PatchName(QStringLiteral("s"));
        list->AppendLoaded(std::move(s));
        // The named objects stand early, the rest of the drawing behind them.
        for (int i = list->Count(); i < kObjects; ++i)
            Point(QString(), 0.01 * i, -0.02 * i);
    }
    void Point(const QString& name, double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        if (!name.isEmpty())
            P->PatchName(name);
        list->AppendLoaded(std::move(P));
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Evaluate(benchmark::State& state, const char* text)
{
    Scene& scene = TheScene();
    TTBaum term(&scene.list->Terms(), Rad);
    term.BuildTree(QString::fromLatin1(text));
    if (!term.is_okay()) {
        state.SkipWithError(("does not compile: " + term.error_str).toStdString().c_str());
        return;
    }
    double x = 0.0, y = 0.0, sum = 0.0;
    for (auto _ : state) {
        term.Calculate(x, y);
        sum += y;
        x += 1e-6;
    }
    if (!term.is_okay())
        state.SkipWithError(term.error_str.toStdString().c_str());
    benchmark::DoNotOptimize(sum);
}

void BM_ObjectTerm(benchmark::State& state) { Evaluate(state, "2*sin(x) + d(A;B)*x^2 - val(s)"); }
void BM_PlainTerm(benchmark::State& state) { Evaluate(state, "2*sin(x) + 5*x^2 - 0.25"); }

BENCHMARK(BM_PlainTerm)->Iterations(kEvaluations);
BENCHMARK(BM_ObjectTerm)->Iterations(kEvaluations);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The reporter knows each run by its full name, the fixed count included.
    RatioReporter reporter("BM_PlainTerm/iterations:1000000");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    QTextStream(stdout) << "Objects in the drawing: " << TheScene().list->Count() << "\n";
    benchmark::Shutdown();
    return 0;
}
