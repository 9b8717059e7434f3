// How loading and releasing scale with the size of one drawing: N lines through the same two
// points (one object with N children), N points each naming the next one as parent (references
// the reader drops), a chain in which every object hangs on the ones just before it, and one
// point that names all the others as friends, each at two sizes. The figure that counts is the time per object at the larger size as a multiple of
// the time per object at the smaller one, measured in the same run: 1 means linear.
#include "BenchScene.h"
#include "BenchTiming.h"
#include "files/FileIO.h"
#include "mainwin/shared/EngineStartup.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

using namespace planora;

namespace {

constexpr int kSmall = 25000;
constexpr int kLarge = 200000;

QByteArray Head()
{
    QByteArray b = "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"https://planora.example.org/xml/qv12\"><header>"
                   "<created prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/><edited prog_name=\"TARVIK Planora\" "
                   "prog_version=\"3.8.0.0\"/></header><windowdata><log_window xmin=\"-4\" xmax=\"4\" ymin=\"-3\" "
                   "ymax=\"3\"/><scr_window width=\"400\" height=\"300\"/></windowdata><objlist>\n";
    // The five hidden points a drawing starts with.
    for (int i = 1; i <= 5; ++i)
        b += "<Point id=\"" + QByteArray::number(i) + "\"><appearance visible=\"false\"/><position x=\"0\" y=\"0\"/></Point>\n";
    return b;
}

QByteArray Point(int id, double x, double y)
{
    return "<Point id=\"" + QByteArray::number(id) + "\"><position x=\"" + QByteArray::number(x) + "\" y=\"" +
           QByteArray::number(y) + "\"/></Point>\n";
}

QByteArray Line(int id, int p, int q)
{
    return "<Line id=\"" + QByteArray::number(id) + "\"><parents>" + QByteArray::number(p) + ";" +
           QByteArray::number(q) + "</parents><position x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/></Line>\n";
}

// Points 6 and 7, then n lines through both.
QByteArray Fan(int n)
{
    QByteArray b = Head() + Point(6, 0, 0) + Point(7, 1, 1);
    for (int i = 0; i < n; ++i)
        b += Line(8 + i, 6, 7);
    return b + "</objlist></qv:drawing>\n";
}

// Forward references: every point names as its parent the point after it, which the reader has
// not met yet (so each such reference is dropped).
QByteArray ForwardRefs(int n)
{
    QByteArray b = Head();
    for (int i = 0; i < n; ++i)
        b += "<Point id=\"" + QByteArray::number(6 + i) + "\"><parents>" + QByteArray::number(7 + i) +
             "</parents><position x=\"0\" y=\"0\"/></Point>\n";
    return b + "</objlist></qv:drawing>\n";
}

// A chain: points 6 and 7 and the line through them, then by turns a point on the last line and
// the line through the last two points, so that every object hangs on the ones just read.
QByteArray Chain(int n)
{
    QByteArray b = Head() + Point(6, 0, 0) + Point(7, 1, 1) + Line(8, 6, 7);
    int lastPoint = 7, lastLine = 8;
    for (int id = 9; id < 8 + n; ++id) {
        if (id % 2 == 1) {
            b += "<Point id=\"" + QByteArray::number(id) + "\"><parents>" + QByteArray::number(lastLine) +
                 "</parents><position x=\"0.5\" y=\"0.5\"/></Point>\n";
        } else {
            b += Line(id, lastPoint, id - 1);
            lastLine = id;
            lastPoint = id - 1;
        }
    }
    return b + "</objlist></qv:drawing>\n";
}

// One long list: point 6 names the n points after it as its friends (references forward, which
// are kept).
QByteArray Hub(int n)
{
    QByteArray friends;
    for (int i = 0; i < n; ++i)
        friends += (i > 0 ? ";" : "") + QByteArray::number(7 + i);
    QByteArray b = Head() + "<Point id=\"6\"><position x=\"0\" y=\"0\"/><friends>" + friends + "</friends></Point>\n";
    for (int i = 0; i < n; ++i)
        b += Point(7 + i, 1, 1);
    return b + "</objlist></qv:drawing>\n";
}

enum Kind { kFan, kForward, kChain, kHub };
const char* const kKindNames[] = {"fan", "forward", "chain", "hub"};

const QByteArray& File(int kind, int n)
{
    static std::map<std::pair<int, int>, QByteArray> files;
    QByteArray& b = files[{kind, n}];
    if (b.isEmpty())
        b = kind == kFan ? Fan(n) : kind == kForward ? ForwardRefs(n) : kind == kChain ? Chain(n) : Hub(n);
    return b;
}

int ObjectsOf(int kind, int n) { return kind == kForward ? n + 5 : kind == kHub ? n + 6 : n + 7; }

// The objects a load of the bytes gives (0 when it fails).
int LoadedCount(const QByteArray& bytes)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 400, 300));
    std::unique_ptr<TValTabData> vt;
    return ReadGeoData(bytes, D, vt).Code() == 0 ? D->Count() : 0;
}

// Seconds to read the file into a drawing; the drawing is released outside the time.
double LoadSeconds(const QByteArray& bytes, int expectedObjects)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 400, 300));
    std::unique_ptr<TValTabData> vt;
    QElapsedTimer timer;
    timer.start();
    const TGeoReadResult r = ReadGeoData(bytes, D, vt);
    const double s = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    if (r.Code() != 0 || D->Count() != expectedObjects)
        std::fprintf(stderr, "load failed: code %d, %d objects of %d\n", r.Code(), D->Count(), expectedObjects);
    return s;
}

// Seconds to release a loaded drawing.
double ReleaseSeconds(const QByteArray& bytes)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 400, 300));
    std::unique_ptr<TValTabData> vt;
    (void)ReadGeoData(bytes, D, vt);
    QElapsedTimer timer;
    timer.start();
    D.reset();
    return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

// Arguments: the kind of file (fan, forward references, chain, hub) and the number of objects.
void BM_Load(benchmark::State& s)
{
    const int kind = static_cast<int>(s.range(0));
    const int n = static_cast<int>(s.range(1));
    const QByteArray& bytes = File(kind, n);
    if (!Premise(s, LoadedCount(bytes) == ObjectsOf(kind, n), "the file loads all its objects"))
        return;
    for (auto _ : s)
        s.SetIterationTime(LoadSeconds(bytes, ObjectsOf(kind, n)));
}
void BM_Release(benchmark::State& s)
{
    const QByteArray& bytes = File(static_cast<int>(s.range(0)), static_cast<int>(s.range(1)));
    for (auto _ : s)
        s.SetIterationTime(ReleaseSeconds(bytes));
}
BENCHMARK(BM_Load)->ArgsProduct({{kFan, kForward, kChain, kHub}, {kSmall, kLarge}})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Release)->ArgsProduct({{kFan, kForward, kChain, kHub}, {kSmall, kLarge}})->UseManualTime()->Unit(benchmark::kMillisecond);

// The per-object ratio of the two sizes, the runs of both sizes taking turns so that a change of
// machine load meets both alike.
double PerObjectRatio(int kind, bool release, int rounds)
{
    std::vector<double> small, large;
    for (int i = 0; i < rounds; ++i) {
        const auto once = [&](int n) {
            return release ? ReleaseSeconds(File(kind, n)) : LoadSeconds(File(kind, n), ObjectsOf(kind, n));
        };
        small.push_back(once(kSmall) / kSmall);
        large.push_back(once(kLarge) / kLarge);
    }
    return MedianOf(large) / MedianOf(small);
}

} // namespace

int main(int argc, char** argv)
{
    // A run of chosen benchmarks (a filter given) skips the summary.
    const bool summary = std::none_of(argv + 1, argv + argc, [](const char* a) {
        return std::strncmp(a, "--benchmark_filter", 18) == 0;
    });
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    UiServiceGuard guard(ui);
    BenchReport report;
    app.Run(report);
    if (!summary)
        return report.Finish();
    // The floor of each: the time per object at the small size (loading must grow linearly).
    for (const int kind : {kFan, kForward, kChain, kHub})
        for (const bool release : {false, true})
            report.Figure(std::string("per object at ") + std::to_string(kLarge) + " / at " + std::to_string(kSmall) +
                              ": " + kKindNames[kind] + (release ? ", release" : ", load"),
                          PerObjectRatio(kind, release, 5), 1.5);
    return report.Finish();
}
