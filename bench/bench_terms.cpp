// Evaluation speed of compiled terms: ten typical formulas, each evaluated 10^6 times, next to the
// same formulas in muparser (when it is installed) and in hand-written C++ (the limit).
#include "BenchScene.h"
#include "math/TermTree.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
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
    if (!planora::Premise(state, term.is_okay(), "the term compiles"))
        return;
    // The same value as the native formula at a sample point.
    double y = 0.0;
    term.Calculate(SampleX(123), y);
    if (!planora::Premise(state, std::abs(y - kFormulas[state.range(0)].native(SampleX(123))) < 1e-9,
                          "the term has the native formula's value"))
        return;
    std::int64_t i = 0;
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
#endif

// Formula by formula, the three next to each other: on a loaded machine a drift of the load then
// falls on all three alike instead of on one whole set.
void RegisterInterleaved()
{
    for (int i = 0; i < kFormulaCount; ++i) {
#ifdef PLANORA_HAVE_MUPARSER
        benchmark::RegisterBenchmark("BM_MuParser", BM_MuParser)->Arg(i)->Iterations(kEvaluations);
#endif
        benchmark::RegisterBenchmark("BM_Planora", BM_Planora)->Arg(i)->Iterations(kEvaluations);
        benchmark::RegisterBenchmark("BM_Native", BM_Native)->Arg(i)->Iterations(kEvaluations);
    }
}

// The ten formulas as a whole: the summed times and the mean of the per-formula ratios, each set
// against the others of the same run.
void PrintSetRatios(BenchReport& reporter)
{
    const auto name = [](const char* set, int i) {
        return std::string(set) + "/" + std::to_string(i) + "/iterations:" + std::to_string(kEvaluations);
    };
    double planora = 0.0, muparser = 0.0, native = 0.0, logRatio = 0.0;
    for (int i = 0; i < kFormulaCount; ++i) {
        planora += reporter.NsPerCall(name("BM_Planora", i));
        muparser += reporter.NsPerCall(name("BM_MuParser", i));
        native += reporter.NsPerCall(name("BM_Native", i));
        if (reporter.NsPerCall(name("BM_MuParser", i)) > 0)
            logRatio += std::log(reporter.NsPerCall(name("BM_Planora", i)) / reporter.NsPerCall(name("BM_MuParser", i)));
    }
    QTextStream out(stdout);
    out << "\nTen formulas, summed time per evaluation: planora " << QString::number(planora, 'f', 1) << " ns, native "
        << QString::number(native, 'f', 1) << " ns";
    if (muparser > 0)
        out << ", muparser " << QString::number(muparser, 'f', 1) << " ns\n  planora / muparser: "
            << QString::number(planora / muparser, 'f', 3) << " (sum), "
            << QString::number(std::exp(logRatio / kFormulaCount), 'f', 3) << " (geometric mean of the ratios)";
    out << "\n";
    out.flush();
    if (native > 0)
        reporter.Figure("ten formulas, summed: planora / native code", planora / native);
    if (muparser > 0)
        reporter.Figure("ten formulas, summed: planora / muparser", planora / muparser);
}

} // namespace

int main(int argc, char** argv)
{
    RegisterInterleaved();
    planora::BenchApp app(argc, argv);
    BenchReport report("BM_Native/0/iterations:1000000");
    app.Run(report);
    PrintSetRatios(report);
    return report.Finish();
}
