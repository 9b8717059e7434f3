// Loading and saving a drawing of 10,000 objects, plain and compressed. The load time is given as
// a ratio to parsing the same XML with pugixml alone (the compressed form also to inflating and
// parsing), measured in the same run, once without and once with destroying the loaded drawing
// (the parse alone frees its document); the peak memory of the process is printed at the end.
// The file layer is measured alone: stand-ins of the point and line classes take the real ones'
// names, so this program starts only the units the reader needs, not the whole engine.
#include "BenchReport.h"
#include "BenchTiming.h"
#include "constructions/Placeholder.h"
#include "files/FileIO.h"
#include "model/GParentObj.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListeXml.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace planora;

namespace {

// A free point that stores its position, as the real classes add their attributes.
class TGPoint : public TGParentObj {
    PLANORA_CLASS(TGPoint, TGParentObj)
public:
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override
    {
        pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
        pugi::xml_node pos = node.append_child("position");
        xml::SetAttrFloat(pos, "x", X);
        xml::SetAttrFloat(pos, "y", Y);
        return node;
    }
    void CreateFromDomData(TGeoObjListe* list, const pugi::xml_node& DE) override
    {
        TGeoObj::CreateFromDomData(list, DE);
        const pugi::xml_node pos = DE.child("position");
        X = xml::AttrFloat(pos, "x", 0.0);
        Y = xml::AttrFloat(pos, "y", 0.0);
    }
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e10; }
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    QString GetInfo() const override { return QStringLiteral("?"); }
    QString GetDefaultName() override { return QStringLiteral("P%1").arg(GeoNum()); }
    double ReadAniValue() const override { return X; }
    void WriteAniValue(double V) override { X = V; }
    void SetAniParams(double, double, double, double) override {}
};

// Half points, half lines through two earlier points.
class TGLongLine : public TGPoint {
    PLANORA_CLASS(TGLongLine, TGPoint)
public:
    QString GetDefaultName() override { return QStringLiteral("g%1").arg(GeoNum()); }
};

std::unique_ptr<TGeoObjListe> MakeDrawing(int n)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 800, 600));
    D->GroupList = std::make_unique<TGeoGroupList>();
    std::vector<TGeoObj*> points;
    for (int i = 0; i < n; ++i) {
        if (i % 2 == 0 || points.size() < 2) {
            auto P = std::make_unique<TGPoint>();
            P->Init(D.get(), true);
            P->X = (i % 101) * 0.1;
            P->Y = (i % 37) * 0.3;
            points.push_back(D->AppendLoaded(std::move(P)));
        } else {
            auto L = std::make_unique<TGLongLine>();
            L->Init(D.get(), true);
            L->BecomesChildOf(points[points.size() - 1]);
            L->BecomesChildOf(points[points.size() - 2]);
            D->AppendLoaded(std::move(L));
        }
    }
    return D;
}

QByteArray Saved(int form)
{
    auto D = MakeDrawing(10000);
    QByteArray out;
    BuildGeoFileBytes(*D, nullptr, false, form, out);
    return out;
}

// Seconds of one load, with or without destroying the loaded drawing. The drawing it replaces
// (which lends window and canvas, as the open one does in the program) exists before the clock
// starts; replacing it is part of the load.
// The objects a load of the bytes gives (0 when it fails).
int LoadedCount(const QByteArray& bytes)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 800, 600));
    std::unique_ptr<TValTabData> vt;
    return ReadGeoData(bytes, D, vt).Code() == 0 ? D->Count() : 0;
}

double LoadSeconds(const QByteArray& bytes, bool destroy)
{
    auto D = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 800, 600));
    std::unique_ptr<TValTabData> vt;
    QElapsedTimer timer;
    timer.start();
    const TGeoReadResult r = ReadGeoData(bytes, D, vt);
    const int count = D->Count();
    if (destroy)
        D.reset();
    const double s = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    if (r.Code() != 0 || count != 10000)
        std::fprintf(stderr, "load failed: %d, %d objects\n", r.Code(), count);
    return s;
}

void ParseOnly(const QByteArray& bytes)
{
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    benchmark::DoNotOptimize(doc.document_element());
}

// A floor for any reader of the parsed document: the parse, then one pass over every object
// element that reads each of its attributes and each attribute and text of its children, with
// the numbers converted as the classes convert them, but builds no object and no string.
void ParseAndWalk(const QByteArray& bytes)
{
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    double sum = 0.0;
    auto touch = [&sum](const pugi::xml_attribute& a) {
        const char* n = a.name();
        if (n[0] == 'i' && n[1] == 'd' && n[2] == '\0')
            sum += xml::AttrInt(a, 0);
        else if ((n[0] == 'x' || n[0] == 'y') && n[1] == '\0')
            sum += xml::AttrFloat(a, 0.0);
        else
            sum += static_cast<unsigned char>(a.value()[0]);
    };
    const pugi::xml_node list = doc.document_element().child("objlist");
    for (pugi::xml_node el = list.first_child(); el; el = el.next_sibling()) {
        for (pugi::xml_attribute a = el.first_attribute(); a; a = a.next_attribute())
            touch(a);
        for (pugi::xml_node c = el.first_child(); c; c = c.next_sibling()) {
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute())
                touch(a);
            sum += static_cast<unsigned char>(c.child_value()[0]);
        }
    }
    benchmark::DoNotOptimize(sum);
}

// The baseline of the compressed form: inflating its body, then parsing the text.
void InflateAndParse(const QByteArray& bytes)
{
    QString head;
    int pos = 0;
    SniffFileHead(bytes, head, pos);
    QByteArray text;
    QString error;
    if (!InflateGeoBody(bytes.mid(pos), text, error))
        std::fprintf(stderr, "inflate failed: %s\n", qPrintable(error));
    pugi::xml_document doc;
    doc.load_buffer(text.constData(), static_cast<size_t>(text.size()));
    benchmark::DoNotOptimize(doc.document_element());
}

const QByteArray& Plain()
{
    static const QByteArray b = Saved(0);
    return b;
}
const QByteArray& Packed()
{
    static const QByteArray b = Saved(1);
    return b;
}

void BM_ParseXmlOnly(benchmark::State& s)
{
    for (auto _ : s)
        ParseOnly(Plain());
}
void BM_ParseAndWalk(benchmark::State& s)
{
    for (auto _ : s)
        ParseAndWalk(Plain());
}
void BM_InflateAndParse(benchmark::State& s)
{
    for (auto _ : s)
        InflateAndParse(Packed());
}
// Argument 1: the loaded drawing is destroyed within the time.
void BM_LoadPlain(benchmark::State& s)
{
    for (auto _ : s)
        s.SetIterationTime(LoadSeconds(Plain(), s.range(0) != 0));
}
void BM_LoadCompressed(benchmark::State& s)
{
    for (auto _ : s)
        s.SetIterationTime(LoadSeconds(Packed(), s.range(0) != 0));
}
void BM_Save(benchmark::State& s)
{
    auto D = MakeDrawing(10000);
    for (auto _ : s) {
        QByteArray out;
        BuildGeoFileBytes(*D, nullptr, false, static_cast<int>(s.range(0)), out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_ParseXmlOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPlain)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompressed)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The summary's figures, each the median of its runs. The runs of all figures take turns, so
// that a change of machine load or clock speed meets the baselines and the loads alike.
struct Figures {
    double parse, unpackParse, plain, plainFreed, packed, packedFreed, parseWalk;
};

Figures Measure(int rounds)
{
    std::vector<double> t[7];
    for (int i = 0; i < rounds; ++i) {
        t[0].push_back(Seconds([] { ParseOnly(Plain()); }));
        t[1].push_back(Seconds([] { InflateAndParse(Packed()); }));
        t[2].push_back(LoadSeconds(Plain(), false));
        t[3].push_back(LoadSeconds(Plain(), true));
        t[4].push_back(LoadSeconds(Packed(), false));
        t[5].push_back(LoadSeconds(Packed(), true));
        t[6].push_back(Seconds([] { ParseAndWalk(Plain()); }));
    }
    return {MedianOf(t[0]), MedianOf(t[1]), MedianOf(t[2]), MedianOf(t[3]),
            MedianOf(t[4]), MedianOf(t[5]), MedianOf(t[6])};
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    SetUi(&ui);
    RegisterGeoClasses();
    GeoClassRegistry().Register<TGPoint>();
    GeoClassRegistry().Register<TGLongLine>();
    RegisterPlaceholderClasses();
    RegisterFileTexts();
    RegisterDrawingXmlTexts();

    benchmark::Initialize(&argc, argv);
    BenchReport report;
    report.Premise(LoadedCount(Plain()) == 10000 && LoadedCount(Packed()) == 10000,
                   "both files load their 10,000 objects");
    benchmark::RunSpecifiedBenchmarks(&report);

    const auto [parse, unpackParse, plain, plainFreed, packed, packedFreed, parseWalk] = Measure(31);
    std::printf("\n10,000 objects: plain file %lld bytes, compressed %lld bytes\n",
                static_cast<long long>(Plain().size()), static_cast<long long>(Packed().size()));
    std::printf("parse alone %.3f ms, inflate + parse %.3f ms, parse + walk %.3f ms\n", parse * 1e3, unpackParse * 1e3,
                parseWalk * 1e3);
    std::printf("load: plain %.3f ms (%.3f with destroying), compressed %.3f ms (%.3f)\n", plain * 1e3,
                plainFreed * 1e3, packed * 1e3, packedFreed * 1e3);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak memory (max RSS): %.1f MiB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
    std::fflush(stdout);
    // Floors: parsing the XML alone (and inflating it first); the parse and a walk over the
    // document, which builds no objects.
    report.Figure("plain load / pugixml parse alone", plain / parse, 3.0);
    report.Figure("plain load and destroy / pugixml parse alone", plainFreed / parse, 3.0);
    report.Figure("plain load / (parse + walk over the document)", plain / parseWalk);
    report.Figure("compressed load / inflate + parse", packed / unpackParse);
    report.Figure("compressed load and destroy / inflate + parse", packedFreed / unpackParse);
    SetUi(nullptr);
    benchmark::Shutdown();
    return report.Finish();
}
