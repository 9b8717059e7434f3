// Evaluation speed of compiled terms: ten typical formulas, each evaluated 10^6 times, next to the
// same formulas in muparser (when it is installed) and in hand-written C++ (the limit).
#include "math/TermTree.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#ifdef PLANORA_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

struct Formula {
    const char* term;       // the term language
    const char* muparser;   // the same formula for muparser
    double (*native)(double);
};

const Formula kFormulas[] = {
    {"3*x^2 - 2*x + 1", "3*x^2 - 2*x + 1", [](double x) { return 3 * x * x - 2 * x + 1; }},
    {"x^3 - 4*x^2 + x - 7", "x^3 - 4*x^2 + x - 7", [](double x) { return x * x * x - 4 * x * x + x - 7; }},
    {"sin(x)", "sin(x)", [](double x) { return std::sin(x); }},
    {"2*sin(3*x) + cos(x)", "2*sin(3*x) + cos(x)", [](double x) { return 2 * std::sin(3 * x) + std::cos(x); }},
    {"sqrt(x^2 + 1)", "sqrt(x^2 + 1)", [](double x) { return std::sqrt(x * x + 1); }},
    {"exp(-x^2/2)", "exp(-x^2/2)", [](double x) { return std::exp(-x * x / 2); }},
    {"if(x < 0; -x; x^2)", "x < 0 ? -x : x^2", [](double x) { return x < 0 ? -x : x * x; }},
    {"ln(abs(x) + 1)*arctan(x)", "ln(abs(x) + 1)*atan(x)", [](double x) { return std::log(std::abs(x) + 1) * std::atan(x); }},
    {"sin(cos(tan(x/10)))", "sin(cos(tan(x/10)))", [](double x) { return std::sin(std::cos(std::tan(x / 10))); }},
    {"abs(x - 1) + sqr(x) + sgn(x)", "abs(x - 1) + x^2 + sign(x)",
     [](double x) { return std::abs(x - 1) + x * x + (x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0); }},
};
constexpr int kFormulaCount = int(std::size(kFormulas));
constexpr int kEvaluations = 1000000;

// The sample points: a sweep over [-2, 2) as a drag would produce.
inline double SampleX(std::int64_t i)
{
    return -2.0 + double(i % 1000) * 0.004;
}

void BM_Planora(benchmark::State& state)
{
    planora::InitTermEngine();
    planora::TTBaum term(nullptr, planora::Rad);
    term.BuildTree(QString::fromLatin1(kFormulas[state.range(0)].term));
    if (!term.is_okay()) {
        state.SkipWithError("term does not compile");
        return;
    }
    std::int64_t i = 0;
    double y = 0.0;
    for (auto _ : state) {
        term.Calculate(SampleX(i++), y);
        benchmark::DoNotOptimize(y);
    }
    state.SetLabel(kFormulas[state.range(0)].term);
}

void BM_Native(benchmark::State& state)
{
    double (*f)(double) = kFormulas[state.range(0)].native;
    benchmark::DoNotOptimize(f);
    std::int64_t i = 0;
    for (auto _ : state) {
        double y = f(SampleX(i++));
        benchmark::DoNotOptimize(y);
    }
    state.SetLabel(kFormulas[state.range(0)].term);
}

#ifdef PLANORA_HAVE_MUPARSER
void BM_MuParser(benchmark::State& state)
{
    mu::Parser p;
    double x = 0.0;
    p.DefineVar(_T("x"), &x);
    p.SetExpr(kFormulas[state.range(0)].muparser);
    std::int64_t i = 0;
    for (auto _ : state) {
        x = SampleX(i++);
        double y = p.Eval();
        benchmark::DoNotOptimize(y);
    }
    state.SetLabel(kFormulas[state.range(0)].muparser);
}
BENCHMARK(BM_MuParser)->DenseRange(0, kFormulaCount - 1)->Iterations(kEvaluations);
#endif

BENCHMARK(BM_Planora)->DenseRange(0, kFormulaCount - 1)->Iterations(kEvaluations);
BENCHMARK(BM_Native)->DenseRange(0, kFormulaCount - 1)->Iterations(kEvaluations);

} // namespace

BENCHMARK_MAIN();
