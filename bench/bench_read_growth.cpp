// How reading and erasing grow with what they read or erase, each as the time per object at the
// larger size over that at the smaller one, in the same run (1: linear):
// - reading 20,000 against 2,000 graphs, and term objects, whose terms name points (target 1.5);
// - erasing 20,000 against 2,000 free points one by one, from the front (target 1.5);
// - reading 20 graphs of 190 nested sines against 20 of 95: the time per graph (target 2.5, a
//   term twice as deep is twice as long);
// - reading 400 envelopes of term points against 200 (the repro drawings; target 2.5 per file);
// - opening ninety-deep-graphs-over-budget.geo against one update's budget of plain evaluations
//   and a plain parse of its bytes (target 1).
// Each figure checks its premise first: every object read, every point erased.
#include "BenchScene.h"
#include "BenchTiming.h"
#include "../tests/files/DrawingXml.h"
#include "files/FileIO.h"
#include "math/TermLimits.h"
#include "math/TermTree.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <pugixml.hpp>
#include <vector>

using namespace planora;

namespace {

// The drawing read from bytes; null when the read failed.
std::unique_ptr<TGeoObjListe> Read(const QByteArray& bytes)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 800, 600));
    std::unique_ptr<TValTabData> vt;
    if (ReadGeoData(bytes, D, vt).Code() != 0)
        return nullptr;
    return D;
}

double ReadSeconds(const QByteArray& bytes)
{
    std::unique_ptr<TGeoObjListe> D;
    const double s = Seconds([&] { D = Read(bytes); });
    return s;
}

int ValidCount(const TGeoObjListe& D, const char* className)
{
    int n = 0;
    for (int i = 0; i < D.Count(); ++i)
        n += D.Items(i)->IsExactlyNamed(className) && D.Items(i)->DataValid() ? 1 : 0;
    return n;
}

// Per-object time at the large size over that at the small one; the sizes take turns.
double PerObjectRatio(const std::function<double(int)>& once, int small, int large, int rounds)
{
    std::vector<double> a, b;
    for (int i = 0; i < rounds; ++i) {
        a.push_back(once(small) / small);
        b.push_back(once(large) / large);
    }
    return MedianOf(b) / MedianOf(a);
}

// n free points erased one by one, the first first, as the delete command erases each, and the
// undo area read once afterwards (which closes up the list behind them).
double EraseSeconds(int n, bool& allGone)
{
    BenchDrawing d(800, 600, false);
    std::vector<TGPoint*> points;
    for (int i = 0; i < n; ++i)
        points.push_back(d.AppendPoint(i % 97 * 0.05, i / 97 % 89 * 0.05));
    d.list->LastValidObjIndex = d.list->Count() - 1;
    const int valid = d.list->LastValidObjIndex;
    const TGeoObj* newest = nullptr;
    const double s = Seconds([&] {
        for (TGPoint* P : points)
            d.list->InvalidateObject(P);
        newest = d.list->Items(d.list->LastValidObjIndex + 1);
    });
    allGone = d.list->LastValidObjIndex == valid - n && newest == points.back();
    return s;
}

QByteArray NestedSines(int graphs, int depth)
{
    QByteArray objs;
    for (int id = 1; id <= 5; ++id)
        objs += drawingxml::PointXml(id, 0, 0);
    QByteArray term = "x";
    for (int k = 0; k < depth; ++k)
        term = "sin(" + term + ")";
    for (int g = 0; g < graphs; ++g)
        objs += "<Graph id=\"" + QByteArray::number(10 + g) + "\" name=\"g" + QByteArray::number(g) +
                "\" trace_status=\"3\" term=\"" + QByteArray::number(g + 1) + "*" + term + "\"/>";
    return drawingxml::DrawingDoc(objs);
}

QByteArray Repro(const char* name)
{
    const QString dir = qEnvironmentVariableIsSet("PLANORA_FIXTURES")
                            ? qEnvironmentVariable("PLANORA_FIXTURES")
                            : QCoreApplication::applicationDirPath() + QStringLiteral("/../../tests/fixtures");
    QFile f(dir + QStringLiteral("/repro/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Seconds of one update's budget spent on plain evaluations of a sum (the cheapest kind per unit).
double BudgetSeconds()
{
    BenchDrawing d(800, 600, false);
    TTBaum t(&d.list->Terms(), Rad);
    t.BuildTree(QStringLiteral("x+1+x+2+x+3+x+4"));
    double y = 0, sum = 0;
    const double s = Seconds([&] {
        const TermWorkScope update(&d.list->Terms());
        for (double x = 0;; x += 1e-6) {
            t.Calculate(x, y);
            if (!t.is_okay())
                break;
            sum += y;
        }
    });
    benchmark::DoNotOptimize(sum);
    return s;
}

double ParseSeconds(const QByteArray& bytes)
{
    return Seconds([&] {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    });
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    UiServiceGuard guard(ui);
    BenchReport report;

    for (const bool terms : {false, true}) {
        const char* kind = terms ? "TGTermObj" : "TGFunktion";
        const std::unique_ptr<TGeoObjListe> D = Read(drawingxml::NamingDrawing(2000, terms));
        report.Premise(D && ValidCount(*D, kind) == 2000, std::string("every ") + kind + " read and valid");
        report.Figure(std::string("reading, per object, 20,000 / 2,000 ") + (terms ? "term objects" : "graphs") +
                          " that name points",
                      PerObjectRatio([terms](int n) { return ReadSeconds(drawingxml::NamingDrawing(n, terms)); }, 2000,
                                     20000, 3),
                      1.5);
    }

    bool allGone = false;
    (void)EraseSeconds(2000, allGone);
    report.Premise(allGone, "every point erased");
    report.Figure("erasing points one by one, per point, 20,000 / 2,000",
                  PerObjectRatio([&](int n) { return EraseSeconds(n, allGone); }, 2000, 20000, 3), 1.5);

    const std::unique_ptr<TGeoObjListe> deep = Read(NestedSines(20, 190));
    report.Premise(deep && ValidCount(*deep, "TGFunktion") == 20, "20 graphs of depth 190 read and valid");
    std::vector<double> d95, d190;
    for (int i = 0; i < 3; ++i) {
        d95.push_back(ReadSeconds(NestedSines(20, 95)));
        d190.push_back(ReadSeconds(NestedSines(20, 190)));
    }
    report.Figure("reading 20 graphs of depth 190 / of depth 95", MedianOf(d190) / MedianOf(d95), 2.5);

    const QByteArray e200 = Repro("envelopes-200-term-points.geo"), e400 = Repro("envelopes-400-term-points.geo");
    report.Premise(!e200.isEmpty() && !e400.isEmpty() && Read(e200) && Read(e400), "the envelope drawings read");
    if (!e200.isEmpty() && !e400.isEmpty()) {
        std::vector<double> a, b;
        for (int i = 0; i < 2; ++i) {
            a.push_back(ReadSeconds(e200));
            b.push_back(ReadSeconds(e400));
        }
        report.Figure("reading 400 envelopes of term points / 200", MedianOf(b) / MedianOf(a), 2.5);
    }

    const QByteArray ninety = Repro("ninety-deep-graphs-over-budget.geo");
    report.Premise(!ninety.isEmpty() && Read(ninety), "ninety-deep-graphs-over-budget.geo reads");
    if (!ninety.isEmpty()) {
        std::vector<double> open, floor;
        for (int i = 0; i < 3; ++i) {
            open.push_back(ReadSeconds(ninety));
            floor.push_back(BudgetSeconds() + ParseSeconds(ninety));
        }
        report.Figure("opening ninety-deep-graphs-over-budget.geo / one budget + its plain parse",
                      MedianOf(open) / MedianOf(floor), 1.0);
        // The floor's budget is spent by the tightest loop of plain evaluations; an update at the
        // bound takes longer (bench_update_budget), so both are shown as they are.
        report.Figure("seconds: opening ninety-deep-graphs-over-budget.geo", MedianOf(open), 0.0);
        report.Figure("seconds: one budget of plain evaluations + the plain parse", MedianOf(floor), 0.0);
    }
    return report.Finish();
}
