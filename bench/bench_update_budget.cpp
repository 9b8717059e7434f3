// One update at the bound of its work, for each kind of term: a graph of the kind under 96
// upper sums far wider than the window, so that the update evaluates until the budget refuses.
// Each update is timed next to the bare work of the same evaluations: the same functions, as
// often, at the same abscissas, in a plain C++ loop. The figures are the update's time over the
// bare work's, the seconds of an update at the bound (within about a second), the slowest kind's
// over the fastest's (within 1.5), and the nanoseconds per unit of the kinds that measure a row of
// the weight table (TermWeights.h), beside what the table keeps.
#include "BenchScene.h"
#include "files/FileIO.h"
#include "math/TermLimits.h"
#include "math/TermWeights.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

using namespace planora;

namespace {

constexpr int kSums = 96;
constexpr double kFrom = 0.1;
constexpr double kTo = 1e7;

// The constants the bare loops read, so that the compiler folds nothing the update computes.
struct Constants {
    std::array<double, 32> c{};
    Constants()
    {
        for (int i = 0; i < int(c.size()); ++i)
            c[std::size_t(i)] = 1.01 + 0.01 * i;
    }
};
const Constants kC;

QByteArray Graph(int id, const char* name, const QByteArray& term)
{
    return "<Graph id=\"" + QByteArray::number(id) + "\" name=\"" + name + "\" trace_status=\"3\" term=\"" + term +
           "\"><appearance/></Graph>";
}

QByteArray SumOfProducts()
{
    QByteArray t;
    for (int i = 0; i < 32; ++i)
        t += (i > 0 ? "+x*" : "x*") + QByteArray::number(kC.c[std::size_t(i)], 'g', 17);
    return t;
}

QByteArray NestedFunctions()
{
    QByteArray t = "x";
    for (int i = 0; i < 21; ++i)
        t = "sin(cos(arctan(" + t + ")))";
    return t;
}

QByteArray Powers()
{
    QByteArray t;
    for (int i = 0; i < 8; ++i)
        t += (i > 0 ? "+x^" : "x^") + QByteArray::number(1.05 + 0.1 * i, 'g', 17);
    return t;
}

// A balanced tree of if( ) over [kFrom, kTo], ConditionLevels deep, a product at each leaf: an
// evaluation takes ConditionLevels conditions, each a comparison.
constexpr int kConditionLevels = 6;

QByteArray Conditions(double from, double to, int levels, int& leaf)
{
    if (levels == 0)
        return "x*" + QByteArray::number(kC.c[std::size_t(leaf++ % 32)], 'g', 17);
    const double mid = (from + to) / 2;
    const QByteArray below = Conditions(from, mid, levels - 1, leaf);
    return "if(x&lt;" + QByteArray::number(mid, 'f', 1) + ";" + below + ";" + Conditions(mid, to, levels - 1, leaf) +
           ")";
}

double BareConditions(double x)
{
    double from = kFrom, to = kTo;
    int leaf = 0;
    for (int level = 0; level < kConditionLevels; ++level) {
        const double mid = (from + to) / 2;
        const int half = 1 << (kConditionLevels - level - 1);
        if (x < mid) {
            to = mid;
        } else {
            from = mid;
            leaf += half;
        }
    }
    return x * kC.c[std::size_t(leaf % 32)];
}

QByteArray Quotients()
{
    QByteArray t;
    for (int i = 0; i < 8; ++i)
        t += (i > 0 ? "+sqrt(x/" : "sqrt(x/") + QByteArray::number(kC.c[std::size_t(i)], 'g', 17) + ")";
    return t;
}

double SumOfProductsBare(double x)
{
    double y = 0;
    for (const double c : kC.c)
        y += x * c;
    return y;
}

// A kind of term (a row of the weight table names the kind that measures it), its graphs besides
// A, B and the sums (the summed one is f), and its bare work.
struct Kind {
    const char* name;
    QByteArray (*objects)();
    double (*bare)(double x);
};

const Kind kKinds[] = {
    {"evaluations", [] { return Graph(10, "f", "x"); }, [](double x) { return x; }},
    {"sums and products", [] { return Graph(10, "f", SumOfProducts()); }, SumOfProductsBare},
    {"quotients and roots", [] { return Graph(10, "f", Quotients()); },
     [](double x) {
         double y = 0;
         for (int i = 0; i < 8; ++i)
             y += std::sqrt(x / kC.c[std::size_t(i)]);
         return y;
     }},
    {"nested functions", [] { return Graph(10, "f", NestedFunctions()); },
     [](double x) {
         for (int i = 0; i < 21; ++i)
             x = std::sin(std::cos(std::atan(x)));
         return x;
     }},
    {"powers", [] { return Graph(10, "f", Powers()); },
     [](double x) {
         double y = 0;
         for (int i = 0; i < 8; ++i)
             y += std::pow(x, 1.05 + 0.1 * i);
         return y;
     }},
    {"graph calls",
     [] { return Graph(9, "g", "sin(x)") + Graph(10, "f", "g(x)+g(x+1)+g(x+2)+g(x+3)"); },
     [](double x) { return std::sin(x) + std::sin(x + 1) + std::sin(x + 2) + std::sin(x + 3); }},
    {"conditions",
     [] {
         int leaf = 0;
         return Graph(10, "f", Conditions(kFrom, kTo, kConditionLevels, leaf));
     },
     BareConditions},
    {"walked sums", [] { return Graph(10, "f", SumOfProducts() + "+x(A)"); },
     [](double x) { return SumOfProductsBare(x) + kFrom; }},
    {"object values", [] { return Graph(10, "f", "x(A)*x+y(B)+x(B)*x+y(A)+x(A)*x(B)"); },
     [](double x) {
         const double ax = kFrom, ay = 0, bx = kTo, by = 0;
         return ax * x + by + bx * x + ay + ax * bx;
     }},
    {"self-calling graph", [] { return Graph(10, "f", "if(x&lt;1;x;f(x/2)+1)"); },
     [](double x) {
         double n = 0;
         while (!(x < 1)) {
             x /= 2;
             n += 1;
         }
         return x + n;
     }},
};
constexpr int kKindCount = int(std::size(kKinds));

QByteArray DrawingOf(const Kind& k)
{
    QByteArray objs = "<Point id=\"1\" name=\"A\"><appearance/><position x=\"" + QByteArray::number(kFrom) +
                      "\" y=\"0\"/></Point><Point id=\"2\" name=\"B\"><appearance/><position x=\"" +
                      QByteArray::number(kTo, 'f', 1) + "\" y=\"0\"/></Point>" + k.objects();
    for (int i = 0; i < kSums; ++i)
        objs += "<RiemannArea id=\"" + QByteArray::number(20 + i) + "\" name=\"R" + QByteArray::number(i + 1) +
                "\" type=\"uppersum\" intervals=\"256\"><appearance/><parents>1;2;10</parents></RiemannArea>";
    return "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"https://planora.example.org/xml/qv12\"><header>"
           "<created prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/><edited prog_name=\"TARVIK Planora\" "
           "prog_version=\"3.8.0.0\"/></header><windowdata><log_window xmin=\"-1\" xmax=\"10\" ymin=\"-3\" "
           "ymax=\"3\"/><scr_window width=\"1000\" height=\"700\"/></windowdata><objlist>" +
           objs + "</objlist></qv:drawing>";
}

// One kind's drawing, read once, and what one update of it evaluates.
struct Scene {
    std::unique_ptr<TGeoObjListe> list;
    std::int64_t evaluations = 0;
    std::int64_t units = 0;
    bool atBound = false;
};

Scene& SceneOf(int kind)
{
    static std::unique_ptr<Scene> scenes[kKindCount];
    if (!scenes[kind]) {
        scenes[kind] = std::make_unique<Scene>();
        Scene& s = *scenes[kind];
        s.list = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 1000, 700));
        std::unique_ptr<TValTabData> vt;
        ScriptedUiService ui;   // reading names the sums it cut
        ui.ExpectMessage(ModalResult::OK);
        const UiServiceGuard guard(ui);
        if (ReadGeoData(DrawingOf(kKinds[kind]), s.list, vt).Code() == 0 && s.list->Count() > kSums) {
            const TermWorkBudget& w = s.list->Terms().WorkBudget();
            const std::int64_t evaluated = w.evaluated, refused = w.refused;
            s.list->UpdateAllObjects();
            s.evaluations = w.evaluated - evaluated;
            s.units = w.spent;
            s.atBound = w.refused > refused && w.spent > MaxUpdateUnits * 9 / 10;
        }
    }
    return *scenes[kind];
}

void BM_Update(benchmark::State& state)
{
    const int kind = int(state.range(0));
    Scene& s = SceneOf(kind);
    if (!Premise(state, s.atBound, "the update evaluates until the budget refuses"))
        return;
    for (auto _ : state)
        s.list->UpdateAllObjects();
    state.SetLabel(kKinds[kind].name);
    state.counters["evaluations"] = double(s.evaluations);
    state.counters["units/evaluation"] = double(s.units) / double(std::max<std::int64_t>(s.evaluations, 1));
}

void BM_Bare(benchmark::State& state)
{
    const int kind = int(state.range(0));
    const std::int64_t n = SceneOf(kind).evaluations;
    if (!Premise(state, n > 0, "the update evaluates"))
        return;
    for (auto _ : state) {
        double sum = 0;
        for (std::int64_t i = 0; i < n; ++i)
            sum += kKinds[kind].bare(kFrom + (kTo - kFrom) * double(i) / double(n));
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(kKinds[kind].name);
}

// For a kind that measures a row of the weight table: its nanoseconds per unit, and those over what
// the row keeps from its own measurement.
void ReportNsPerUnit(BenchReport& report, const std::string& kind, double nsPerUnit)
{
    for (const TermCostWeight& row : TermCostWeights)
        if (kind == row.measuredBy) {
            report.Figure("ns per unit: " + kind, nsPerUnit);
            if (row.nsPerUnit > 0)
                report.Figure("ns per unit / the table's: " + kind, nsPerUnit / row.nsPerUnit);
        }
}

std::string Name(const char* what, int kind)
{
    return std::string(what) + "/" + std::to_string(kind) + "/iterations:2";
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    for (int k = 0; k < kKindCount; ++k) {
        benchmark::RegisterBenchmark("BM_Update", BM_Update)->Arg(k)->Iterations(2)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_Bare", BM_Bare)->Arg(k)->Iterations(2)->Unit(benchmark::kMillisecond);
    }
    BenchReport report;
    app.Run(report);
    double worst = 0, slowest = 0, fastest = 0;
    for (int k = 0; k < kKindCount; ++k) {
        const std::string kind = kKinds[k].name;
        report.Ratio("update at the bound / its bare work: " + kind, Name("BM_Update", k), {Name("BM_Bare", k)});
        const double seconds = report.NsPerCall(Name("BM_Update", k)) * 1e-9;
        if (seconds > 0) {
            report.Figure("seconds of an update at the bound: " + kind, seconds, 1.0);
            slowest = std::max(slowest, seconds);
            fastest = fastest > 0 ? std::min(fastest, seconds) : seconds;
            ReportNsPerUnit(report, kind, seconds * 1e9 / double(SceneOf(k).units));
        }
        if (const double bare = report.NsPerCall(Name("BM_Bare", k)); bare > 0)
            worst = std::max(worst, report.NsPerCall(Name("BM_Update", k)) / bare);
    }
    if (worst > 0)
        report.Figure("worst update at the bound / its bare work", worst);
    if (fastest > 0)
        report.Figure("slowest update at the bound / fastest", slowest / fastest, 1.5);
    return report.Finish();
}
