// Opening a drawing of 2,000 older mirrored points over 20 mirror lines, which the reader converts
// into mapped points of 20 shared reflections, against opening the same drawing saved after its
// conversion, both measured in this run (target: at most 1.5 times).
#include "BenchScene.h"
#include "../tests/files/DrawingXml.h"
#include "files/FileIO.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace planora;

namespace {
constexpr int kMirrors = 20;
constexpr int kPoints = 2000;

// Ids run on in one sequence, because later elements name their parents by id: 1 to 5 are hidden
// points, then each mirror takes three (two points and their line), then each pair of a point and
// its mirror image two. The line of mirror m thus has id 8 + 3m, and the first free point has id
// 66.
QByteArray OlderDrawing()
{
    QByteArray objs;
    int id = 1;
    for (; id <= 5; ++id)
        objs += "<Point id=\"" + QByteArray::number(id) + "\"><appearance visible=\"false\" /><position x=\"0\" y=\"0\" /></Point>\n";
    std::vector<int> mirrors, points;
    for (int m = 0; m < kMirrors; ++m) {
        const QByteArray a = QByteArray::number(id++), b = QByteArray::number(id++), g = QByteArray::number(id++);
        const QByteArray y = QByteArray::number(m * 0.1 - 1);
        objs += "<Point id=\"" + a + "\"><position x=\"-1\" y=\"" + y + "\" /></Point>\n";
        objs += "<Point id=\"" + b + "\"><position x=\"1\" y=\"" + y + "\" /></Point>\n";
        objs += "<Line id=\"" + g + "\"><parents>" + a + ";" + b + "</parents></Line>\n";
        mirrors.push_back(g.toInt());
    }
    // The points fill a grid of 50 columns and 40 rows at 0.1 spacing, and the modulo deals them
    // to the lines in turn, 100 to each. For i = 123 the point lies at (2.3, 0.2) and mirrors[3],
    // id 17, reflects it.
    for (int i = 0; i < kPoints; ++i) {
        const QByteArray p = QByteArray::number(id++), q = QByteArray::number(id++);
        objs += "<Point id=\"" + p + "\"><position x=\"" + QByteArray::number((i % 50) * 0.1) + "\" y=\"" +
                QByteArray::number((i / 50) * 0.1) + "\" /></Point>\n";
        objs += "<MirroredPoint id=\"" + q + "\"><parents>" + p + ";" + QByteArray::number(mirrors[i % kMirrors]) +
                "</parents><position x=\"0\" y=\"0\" /></MirroredPoint>\n";
    }
    return drawingxml::DrawingDoc(objs);
}

// A failed load is only reported on stderr and the list is returned all the same, so callers have
// to judge the result by its object count.
std::unique_ptr<TGeoObjListe> Open(const QByteArray& bytes)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 400, 300));
    std::unique_ptr<TValTabData> vt;
    const TGeoReadResult r = ReadGeoData(bytes, D, vt);
    if (r.Code() != 0)
        std::fprintf(stderr, "load failed: %d\n", r.Code());
    return D;
}

const QByteArray& Older()
{
    static const QByteArray bytes = OlderDrawing();
    return bytes;
}

// Made by opening the older form and writing the result back, once, at the first call; later calls
// return the same bytes.
const QByteArray& Converted()
{
    static const QByteArray bytes = [] {
        auto D = Open(Older());
        QByteArray out;
        BuildGeoFileBytes(*D, nullptr, false, 0, out);
        return out;
    }();
    return bytes;
}

void BM_OpenConverted(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(Converted()));
}

void BM_OpenOlder(benchmark::State& state)
{
    // Both forms open to the same drawing.
    const int objects = Open(Older())->Count();
    // More than 5 objects means that something beyond the hidden points was read. This check also
    // builds both byte arrays before the timed loop starts.
    if (!Premise(state, objects > 5 && objects == Open(Converted())->Count(), "both forms open to the same objects"))
        return;
    // The returned drawing is a temporary, so its destruction is timed too, as in
    // BM_OpenConverted.
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(Older()));
}

BENCHMARK(BM_OpenConverted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOlder)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    SetUi(&ui);
    BenchReport report("BM_OpenConverted");
    app.Run(report);
    report.PrintRatios();
    // The floor: opening the same drawing in its XML form.
    report.Ratio("older drawing with mapped objects / its XML form", "BM_OpenOlder", {"BM_OpenConverted"});
    // The service is a local of main, so it is deregistered before it goes out of scope.
    SetUi(nullptr);
    return report.Finish();
}
