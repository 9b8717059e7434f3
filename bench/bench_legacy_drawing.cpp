// Opening a second-generation binary drawing of 2,000 objects that needs every conversion of its
// version (construction order, screen to world positions, fills of polygons, stored terms, old
// perpendiculars, double and second points, old mirrored points) against opening the same
// drawing saved after its conversion, both measured in this run (target: at most 2 times).
#include "../tests/files/LegacyDrawingBuilder.h"
#include "BenchScene.h"
#include "files/FileIO.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace planora;
using namespace legacytest;

namespace {

constexpr int kGroups = 200;   // ten objects each

// Per group: points M1, M2 and P, the circles about M1 and M2 through P, their double point
// with its second point, the old perpendicular from M1 to the x axis, P mirrored in the x axis
// and the filled triangle M1 M2 P.
QByteArray OldDrawing()
{
    std::vector<Obj> objs;
    int n = 6;
    for (int g = 0; g < kGroups; ++g) {
        const double x = 40 + (g % 20) * 25, y = 40 + (g / 20) * 30;
        const int m1 = n, m2 = n + 1, p = n + 2, c1 = n + 3, c2 = n + 4, dp = n + 5;
        objs.push_back(With32("TGPoint", m1, {}, PointBody32(x - 8, y)));
        objs.push_back(With32("TGPoint", m2, {}, PointBody32(x + 8, y)));
        objs.push_back(With32("TGPoint", p, {}, PointBody32(x, y - 6)));
        objs.push_back(With32("TGCircle", c1, {m1, p}, CircleBody32(x - 8, y, 10)));
        objs.push_back(With32("TGCircle", c2, {m2, p}, CircleBody32(x + 8, y, 10)));
        objs.push_back(With32("TGDoublePt", dp, {c1, c2}, DoublePtBody32(x, y + 6, x, y - 6)));
        objs.push_back(With32("TGSecondPt", n + 6, {dp}, PointBody32(x, y - 6)));
        objs.push_back({"TGLot", n + 7, {m1, 2}, x - 8, y, x - 8, y + 10});
        objs.push_back({"TGMirrorPt", n + 8, {p, 2}, x, y + 6});
        objs.push_back({"TGPolygon", n + 9, {m1, m2, p}, 0, 0, 0, 0, {}, 3});
        n += 10;
    }
    Gen2Opts opts;
    opts.scale = Settings().PixPerCmX;
    opts.trailer = false;
    opts.terms = {{QStringLiteral("Summe"), tbOkay, QStringLiteral("2+3")}, {QStringLiteral("x"), tbOkay, QStringLiteral("4")}};
    return Gen2("TARVIK 2.3", WithCoordSys(objs), opts);
}

std::unique_ptr<TGeoObjListe> Open(const QByteArray& bytes)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    std::unique_ptr<TValTabData> vt;
    const TGeoReadResult r = ReadGeoData(bytes, D, vt);
    if (r.Code() != 0)
        std::fprintf(stderr, "load failed: %d\n", r.Code());
    return D;
}

const QByteArray& Old()
{
    static const QByteArray bytes = OldDrawing();
    return bytes;
}

const QByteArray& Converted()
{
    static const QByteArray bytes = [] {
        auto D = Open(Old());
        std::fprintf(stderr, "objects after conversion: %d\n", D->Count());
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

void BM_OpenOld(benchmark::State& state)
{
    // Both forms open to the same drawing.
    const int objects = Open(Old())->Count();
    if (!Premise(state, objects > 5 && objects == Open(Converted())->Count(), "both forms open to the same objects"))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(Open(Old()));
}

BENCHMARK(BM_OpenConverted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOld)->Unit(benchmark::kMillisecond);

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
    report.Ratio("old binary drawing / its XML form", "BM_OpenOld", {"BM_OpenConverted"});
    SetUi(nullptr);
    return report.Finish();
}
