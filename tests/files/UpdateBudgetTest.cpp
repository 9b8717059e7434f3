// One update's work is bounded for the whole drawing: self-calling graphs under integral areas and
// sums, twenty of them, sums of 64,000 intervals or far wider than the window each evaluate at most
// the update's budget, whether the update is reading's first one, the window's update, a paint or a
// drag step. What the budget cuts is invalid, and reading names the cut objects once. A teacher's
// drawing is never cut.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "files/DrawingXml.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"

#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "math/TermLimits.h"
#include "math/TermWeights.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/RecordingCanvas.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace planora;

namespace {

struct UpdateBudgetTest : filetest::EngineFileTest {};

QString Repro(const char* name)
{
    return planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(name);
}

// The evaluations that ran while f did, and the units they cost (the drawing's tallies).
struct Work {
    std::int64_t evaluations = 0;
    std::int64_t units = 0;
};
template <class F>
Work WorkOf(TGeoObjListe& D, F&& f)
{
    const TermWorkBudget& w = D.Terms().WorkBudget();
    const Work before{w.evaluated, w.charged};
    f();
    return Work{w.evaluated - before.evaluations, w.charged - before.units};
}
template <class F>
std::int64_t EvaluationsOf(TGeoObjListe& D, F&& f)
{
    return WorkOf(D, f).evaluations;
}

// An update ran (it evaluated), and what it evaluated cost at most the budget.
void ExpectWithinBudget(const Work& work, const char* update)
{
    EXPECT_GT(work.evaluations, 0) << update << ": the update is not counted";
    EXPECT_LE(work.units, MaxUpdateUnits) << update;
}

// The first warning of reading that names cut objects, empty if none.
QString CutWarning(const ScriptedUiService& ui)
{
    const QString opening = ResStr(RS_WorkCutAfterReading).section(QLatin1Char(':'), 0, 0);
    for (const auto& m : ui.Messages())
        if (m.text.contains(opening))
            return m.text;
    return {};
}

} // namespace

// Every drawing of the kind that kept the editor busy for minutes: reading (with its first
// update), one update of the whole drawing, a paint and a drag step of the border point each stay
// within the budget, and reading's warning names the objects it cut.
TEST_F(UpdateBudgetTest, EachUpdateOfTheCostlyDrawingsStaysWithinTheBudget)
{
    struct Case {
        const char* file;
        int riemannIntervals;
        const char* dragged;           // a border point, or none
        std::vector<const char*> cut;   // among the objects reading names
    } cases[] = {
        {"branching-graph-with-areas.geo", 256, "A2", {"R2"}},
        {"branching-graph-riemann-64000.geo", 64000, "A2", {"R2"}},
        {"intarea-on-self-calling-graph.geo", 256, "A", {"Int1"}},
        {"twenty-self-calling-graphs.geo", 256, nullptr, {"f1", "10 weitere"}},
        {"branching-graph-areas-drag.geo", 256, "A", {"R1"}},
        {"riemann-plain-wide.geo", 256, "A", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ResetSettings();
        Settings().MaxRiemannIntervals = c.riemannIntervals;
        ui.Reset();
        if (!c.cut.empty())
            ui.ExpectMessage(ModalResult::OK);
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult read = ReadGeoFileResult(Repro(c.file), D, vt);
        ASSERT_EQ(read.Code(), 0) << read.error.toStdString();
        const TermWorkBudget& w = D->Terms().WorkBudget();   // a new drawing counts from 0
        ExpectWithinBudget(Work{w.evaluated, w.charged}, "reading");
        const QString warning = CutWarning(ui);
        for (const char* name : c.cut)
            EXPECT_TRUE(warning.contains(QLatin1String(name))) << name << " not named in: " << warning.toStdString();
        if (c.cut.empty()) {
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        }
        ExpectWithinBudget(WorkOf(*D, [&] { D->UpdateAllObjects(); }), "update");
        // The update and the paint that shows it (on a canvas, with all it draws) share one budget:
        // the paint goes on from what the update spent, whatever it evaluates itself.
        TRecordingCanvas canvas(TRect{0, 0, 600, 400});
        TGeoObjListe screen(nullptr, &canvas, TRect{0, 0, 600, 400});
        D->TakeCanvasFrom(screen);
        const std::int64_t drawn = D->WorkTally().objectsDrawn;
        const Work update = WorkOf(*D, [&] { D->UpdateAllObjects(); });
        const std::int64_t spentByUpdate = w.spent;
        ASSERT_GT(spentByUpdate, 0) << "the update spent nothing";
        const Work paint = WorkOf(*D, [&] { D->Repaint(); });
        EXPECT_EQ(w.spent, spentByUpdate + paint.units)
            << "the paint that shows an update did not go on with the update's budget";
        ExpectWithinBudget(Work{update.evaluations + paint.evaluations, w.spent}, "update and paint");
        EXPECT_GT(D->WorkTally().objectsDrawn, drawn) << "nothing painted";
        if (c.dragged != nullptr) {
            TGeoObj* P = D->GetGeoObjByName(QLatin1String(c.dragged));
            ASSERT_NE(P, nullptr);
            int wx = 0, wy = 0;
            D->GetWinCoords(P->X, P->Y, wx, wy);
            D->WriteLastMousePos(TPoint{wx, wy});
            D->FillDragList(P);
            ExpectWithinBudget(WorkOf(*D, [&] { D->DragObjects(wx + 3, wy, false); }), "drag step");
        }
    }
}

// What an update may evaluate follows what its evaluations cost, whatever its terms: under six
// sums far wider than the window, a graph of 31 nested functions (the drawing whose updates took
// six seconds each), one of 63 walked node by node because it names an object, and a sum of
// powers each reach the budget, and the functions and powers evaluated are at most what the
// budget pays for at their weights.
TEST_F(UpdateBudgetTest, AnUpdateEvaluatesWhatItsBudgetPaysForWhateverItsTerms)
{
    QByteArray nested = "x";
    for (int i = 0; i < 21; ++i)
        nested = "sin(cos(arctan(" + nested + ")))";
    const struct {
        const char* name;
        QByteArray term;   // empty: the file's own drawing
        int costly;        // functions or powers per evaluation
        int weight;        // what each costs at least
    } cases[] = {
        {"deep-term-wide-sums.geo", {}, 31, NodeWork(tkSin, true)},
        {"walked nested functions", nested + "+x(A)", 63, NodeWork(tkSin, false)},
        {"powers", "x^1.1+x^1.2+x^1.3+x^1.4+x^1.5+x^1.6+x^1.7+x^1.8", 8, NodeWork(tkPower, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);   // reading names the sums it cut
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        if (c.term.isEmpty()) {
            ASSERT_EQ(ReadGeoFileResult(Repro(c.name), D, vt).Code(), 0);
        } else {
            QByteArray objs = "<Point id=\"1\" name=\"A\"><position x=\"0.1\" y=\"0\"/></Point>"
                              "<Point id=\"2\" name=\"B\"><position x=\"10000000\" y=\"0\"/></Point>"
                              "<Graph id=\"3\" name=\"f\" trace_status=\"3\" term=\"" + c.term +
                              "\"><appearance/></Graph>";
            for (int i = 0; i < 6; ++i)
                objs += "<RiemannArea id=\"" + QByteArray::number(4 + i) + "\" name=\"R" + QByteArray::number(i + 1) +
                        "\" type=\"uppersum\" intervals=\"256\"><appearance/><parents>1;2;3</parents></RiemannArea>";
            ASSERT_EQ(ReadGeoData(drawingxml::DrawingDoc(objs), D, vt).Code(), 0);
        }
        EXPECT_FALSE(CutWarning(ui).isEmpty());
        const std::int64_t refused = D->Terms().WorkBudget().refused;
        const Work update = WorkOf(*D, [&] { D->UpdateAllObjects(); });
        ExpectWithinBudget(update, "update");
        EXPECT_GT(D->Terms().WorkBudget().refused, refused) << "the update did not reach the budget";
        EXPECT_LE(update.evaluations * c.costly, MaxUpdateUnits / c.weight)
            << update.evaluations << " evaluations of " << c.costly;
    }
}

// A sum far wider than the window and a sum of many intervals: at two sizes an update evaluates
// within the budget, and a plain graph's sum evaluates at most its bound of steps per sum, not per
// interval.
TEST_F(UpdateBudgetTest, ASumsWorkIsBoundedPerSumAtTwoSizes)
{
    Settings().MaxRiemannIntervals = 64000;
    for (const int intervals : {256, 64000}) {
        SCOPED_TRACE(intervals);
        for (const char* term : {"x^2", "if(x&lt;0;0;f(x-1)+f(x-1))"}) {
            SCOPED_TRACE(term);
            const QByteArray n = QByteArray::number(intervals);
            const QByteArray doc = drawingxml::DrawingDoc(
                "<Graph id=\"1\" name=\"f\" trace_status=\"3\" term=\"" + QByteArray(term) +
                "\"><appearance/></Graph>" + drawingxml::PointXml(2, 11.1, 0) + drawingxml::PointXml(3, 1e7, 0) +
                "<RiemannArea id=\"4\" name=\"R\" type=\"uppersum\" intervals=\"" + n +
                "\"><appearance/><parents>2;3;1</parents></RiemannArea>");
            // Reading names what the budget cut (the self-calling graph's sum, and a plain one whose
            // steps were unbounded): answered, so that the bound per sum below is what tells.
            ui.Reset();
            ui.ExpectMessage(ModalResult::OK);
            std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
            std::unique_ptr<TValTabData> vt;
            ASSERT_EQ(ReadGeoData(doc, D, vt).Code(), 0);
            TGeoObj* R = D->GetGeoObjByName(QStringLiteral("R"));
            ASSERT_NE(R, nullptr);
            const Work work = WorkOf(*D, [&] { R->UpdateParams(); });
            const std::int64_t sum = work.evaluations;
            ExpectWithinBudget(work, "the sum's update");
            if (QByteArray(term) == "x^2") {
                EXPECT_LE(sum, MaxSumSteps + 2 * intervals + 1) << "evaluations of one sum";
                EXPECT_TRUE(R->DataValid());
                EXPECT_TRUE(CutWarning(ui).isEmpty()) << CutWarning(ui).toStdString();
            }
            ExpectWithinBudget(WorkOf(*D, [&] { D->UpdateAllObjects(); }), "the drawing's update");
        }
    }
}

// A teacher's drawing in a wide window (graphs, a factorial and a sequence to 100 with an integral
// area over it, sums of 256 intervals) is never cut, neither in reading nor in the window's update
// nor in a drag step: everything is valid and nobody is told anything.
TEST_F(UpdateBudgetTest, ATeachersDrawingIsNeverCut)
{
    auto graph = [](int id, const char* name, const char* term) {
        return "<Graph id=\"" + QByteArray::number(id) + "\" name=\"" + name + "\" trace_status=\"3\" term=\"" + term +
               "\"><appearance/></Graph>";
    };
    const QByteArray objs =
        graph(1, "f", "x^2/100") + graph(2, "g", "3*sin(x)") + graph(3, "h", "1/x") +
        graph(4, "fak", "if(x&lt;1;1;x*fak(x-1))") + graph(5, "a", "if(x&lt;1;3;a(x-1)+2)") +
        drawingxml::PointXml(7, 2, 0) + drawingxml::PointXml(8, 90, 0) +
        "<IntArea id=\"9\" name=\"I\"><appearance/><parents>7;8;1</parents></IntArea>"
        "<RiemannArea id=\"10\" name=\"R\" type=\"uppersum\" intervals=\"256\"><appearance/><parents>7;8;1</parents></RiemannArea>"
        "<RiemannArea id=\"11\" name=\"S\" type=\"lowersum\" intervals=\"256\"><appearance/><parents>7;8;2</parents></RiemannArea>"
        "<IntArea id=\"12\" name=\"J\"><appearance/><parents>7;8;3</parents></IntArea>";
    const QByteArray window =
        R"(<log_window xmin="-5" xmax="105" ymin="-20" ymax="220"/><scr_window width="1200" height="800"/>)";
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoData(drawingxml::DrawingDoc(objs, window), D, vt).Code(), 0);
    D->UpdateAllObjects();
    TGeoObj* B = D->Items(D->Count() - 1)->Parent[1];
    int wx = 0, wy = 0;
    D->GetWinCoords(B->X, B->Y, wx, wy);
    D->WriteLastMousePos(TPoint{wx, wy});
    D->FillDragList(B);
    D->DragObjects(wx - 10, wy, false);
    int checked = 0;
    for (int i = 0; i < D->Count(); ++i)
        if (D->Items(i)->IsA<TGFunktion>() || D->Items(i)->IsA<TGIntArea>()) {
            ++checked;
            EXPECT_TRUE(D->Items(i)->DataValid()) << D->Items(i)->ReadName().toStdString();
        }
    EXPECT_EQ(checked, 9);
    EXPECT_EQ(D->Terms().WorkBudget().refused, 0);
    EXPECT_TRUE(D->Terms().TakeCutObjectNames().isEmpty());
    EXPECT_TRUE(ui.Messages().empty());
}

// A graph's samples cost an update more than the evaluations of its term: refining, listing and
// placing them on the screen. Graphs whose evaluations fill a third of the budget but whose
// samples, with that work, fill more than all of it keep the update within its budget's time: it
// is cut, and the cut graphs are named.
TEST_F(UpdateBudgetTest, ManyGraphsAreCutWhereTheirSamplesFillTheBudget)
{
    auto drawing = [](int n) {
        QByteArray objs;
        for (int i = 1; i <= n; ++i)
            objs += "<Graph id=\"" + QByteArray::number(i) + "\" name=\"g" + QByteArray::number(i) +
                    "\" trace_status=\"3\" term=\"sin(20*x)+" + QByteArray::number(i % 97) + "/100\"/>";
        return drawingxml::DrawingDoc(objs);
    };
    auto read = [this](const QByteArray& doc) {
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        ui.ExpectMessage(ModalResult::OK);   // the warning of a cut first update, should it come
        EXPECT_EQ(ReadGeoData(doc, D, vt).Code(), 0);
        ui.Reset();
        return D;
    };
    // One graph: its samples per update, and the units of one evaluation of its term.
    const std::unique_ptr<TGeoObjListe> one = read(drawing(1));
    auto* g1 = dynamic_cast<TGFunktion*>(one->GetGeoObjByName(QStringLiteral("g1")));
    ASSERT_NE(g1, nullptr);
    one->UpdateAllObjects();
    const std::int64_t samples = g1->SamplesTaken();
    double y = 0;
    const std::int64_t perEvaluation = WorkOf(*one, [&] { ASSERT_TRUE(g1->GetFunctionValue(0.5, y)); }).units;
    ASSERT_GT(samples, 1000);
    ASSERT_GT(perEvaluation, 0);
    const std::int64_t perGraph = samples * (perEvaluation + UnitsOf(TermCost::GraphSample));
    const int n = int(MaxUpdateUnits * 5 / 4 / perGraph) + 1;
    // The premise: their evaluations alone fill less than half the budget.
    ASSERT_LT(n * samples * perEvaluation, MaxUpdateUnits / 2);

    const std::unique_ptr<TGeoObjListe> D = read(drawing(n));
    (void)D->Terms().TakeCutObjectNames();
    const Work update = WorkOf(*D, [&] { D->UpdateAllObjects(); });
    ExpectWithinBudget(update, "update");
    EXPECT_GT(update.units, MaxUpdateUnits * 9 / 10) << "the update's units do not count its samples";
    const QStringList cut = D->Terms().TakeCutObjectNames();
    EXPECT_FALSE(cut.isEmpty()) << "the graphs' samples were not charged: nothing was cut";
    EXPECT_TRUE(D->GetGeoObjByName(QStringLiteral("g1"))->DataValid());
    EXPECT_FALSE(D->GetGeoObjByName(QStringLiteral("g%1").arg(n))->DataValid());
}
