// Terms that name drawing objects: 10^6 evaluations of "2*sin(x) + d(A;B)*x^2 - val(s)" in a
// drawing of 2,000 objects (A and B points, s a slider, the rest free points), reported as a ratio
// to the same term with the object references replaced by numbers. The lookups go through the
// drawing's number index, so the size of the drawing must not show in the time.
#include "BenchScene.h"
#include "math/TermTree.h"
#include "figures/GMeasurement.h"
#include "model/GNumber.h"
#include "primitives/GPoint.h"

#include <QImage>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace planora;

namespace {

constexpr int kObjects = 2000;
constexpr int kEvaluations = 1000000;

struct Scene : BenchDrawing {
    Scene()
    {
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
    // Both terms have the same value: d(A;B) is 5, val(s) 0.25.
    double x = 0.5, y = 0.0, sum = 0.0;
    term.Calculate(x, y);
    if (!Premise(state, std::abs(y - (2 * std::sin(x) + 5 * x * x - 0.25)) < 1e-9, "the term has its value"))
        return;
    x = 0.0;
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
    BenchApp app(argc, argv);
    // The reporter knows each run by its full name, the fixed count included.
    BenchReport report("BM_PlainTerm/iterations:1000000");
    app.Run(report);
    report.PrintRatios();
    QTextStream(stdout) << "Objects in the drawing: " << TheScene().list->Count() << "\n";
    // The floor: the same term with numbers in place of the object references.
    report.Ratio("term naming objects / the same with numbers", "BM_ObjectTerm/iterations:1000000",
                 {"BM_PlainTerm/iterations:1000000"});
    return report.Finish();
}
