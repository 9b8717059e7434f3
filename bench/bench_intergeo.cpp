// Intergeo archives of a construction of 5,000 constraints (free points, lines through two of
// them, perpendiculars, intersections): importing the construction as a ratio to reading the same
// drawing from the archive's private entry, and the export as a ratio to writing the drawing file
// of the same drawing, each pair measured in the same run.
#include "BenchScene.h"
#include "files/FileIO.h"
#include "files/IntergeoFile.h"
#include "files/IntergeoImport.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "platform/ZipArchive.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace planora;

namespace {

constexpr int kGroups = 1250;   // four constraints each

std::unique_ptr<TGeoObjListe> NewDrawing()
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 800, 600));
    D->InitCoordSys(400, 300, TRect(0, 0, 800, 600), -1, true);
    return D;
}

// Per group: two free points, the line through them, the perpendicular from the first point of
// the previous group, and (from the second group on) the intersection of the line with the
// previous line, which replaces one free point of the count.
std::unique_ptr<TGeoObjListe> MakeConstruction()
{
    auto D = NewDrawing();
    TGeoObj* prevPoint = nullptr;
    TGeoObj* prevLine = nullptr;
    for (int i = 0; i < kGroups; ++i) {
        auto A = std::make_unique<TGPoint>();
        A->InitAtWorld(D.get(), (i % 53) * 0.1, (i % 29) * 0.2, true);
        TGeoObj* a = D->InsertObject(std::move(A));
        auto B = std::make_unique<TGPoint>();
        B->InitAtWorld(D.get(), (i % 31) * 0.15 + 1.0, (i % 17) * -0.25, true);
        TGeoObj* b = D->InsertObject(std::move(B));
        TGeoObj* line = D->InsertObject(NewGeoObj<TGLongLine>(D.get(), a, b, true));
        if (prevPoint)
            D->InsertObject(NewGeoObj<TGSenkr>(D.get(), prevPoint, line, true));
        else
            D->InsertObject(NewGeoObj<TGParall>(D.get(), a, line, true));
        prevPoint = a;
        prevLine = line;
    }
    (void)prevLine;
    return D;
}

struct Inputs {
    std::unique_ptr<TGeoObjListe> drawing;
    QByteArray archive, withoutPrivate;
    int constraints = 0;
};

const Inputs& Data()
{
    static const Inputs in = [] {
        Inputs r;
        r.drawing = MakeConstruction();
        QStringList leftOut;
        BuildI2GArchive(*r.drawing, nullptr, QByteArray(), leftOut, r.archive);
        ZipReader zip;
        zip.OpenBytes(r.archive);
        ZipWriter w;
        QByteArray xml;
        zip.ExtractEntry(QStringLiteral("construction/intergeo.xml"), xml);
        w.Add(QStringLiteral("construction/intergeo.xml"), xml);
        r.withoutPrivate = w.Finish();
        pugi::xml_document doc;
        doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()));
        for ([[maybe_unused]] pugi::xml_node c : doc.child("construction").child("constraints").children())
            ++r.constraints;
        return r;
    }();
    return in;
}

// The objects the load gives (0 when it fails).
int Load(const QByteArray& bytes)
{
    auto D = NewDrawing();
    std::unique_ptr<TValTabData> vt;
    return LoadI2GData(bytes, D, vt) == 0 ? D->Count() : 0;
}

void BM_ReadPrivateEntry(benchmark::State& s)
{
    if (!Premise(s, Load(Data().archive) > 0, "the archive's private entry is read"))
        return;
    for (auto _ : s)
        benchmark::DoNotOptimize(Load(Data().archive));
}
void BM_ImportConstruction(benchmark::State& s)
{
    if (!Premise(s, Load(Data().withoutPrivate) > Data().constraints / 2, "the construction is imported"))
        return;
    for (auto _ : s)
        benchmark::DoNotOptimize(Load(Data().withoutPrivate));
}
void BM_WriteGeoFile(benchmark::State& s)
{
    for (auto _ : s) {
        QByteArray out;
        BuildGeoFileBytes(*Data().drawing, nullptr, false, static_cast<int>(Settings().XMLOutputFormat), out);
        benchmark::DoNotOptimize(out.data());
    }
}
void BM_ExportI2G(benchmark::State& s)
{
    for (auto _ : s) {
        QByteArray out;
        QStringList leftOut;
        BuildI2GArchive(*Data().drawing, nullptr, QByteArray(), leftOut, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ReadPrivateEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportConstruction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGeoFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportI2G)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    SetUi(&ui);
    std::printf("construction of %d constraints\n", Data().constraints);
    BenchReport report("BM_ReadPrivateEntry");
    app.Run(report);
    report.PrintRatios();
    // Floors: reading the file's private entry (the drawing itself); writing the drawing file.
    report.Ratio("import / reading the private entry", "BM_ImportConstruction", {"BM_ReadPrivateEntry"}, 3.0);
    report.Ratio("export / writing the drawing file", "BM_ExportI2G", {"BM_WriteGeoFile"}, 2.0);
    SetUi(nullptr);
    return report.Finish();
}
