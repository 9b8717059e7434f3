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
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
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

// The evaluations that ran while f did (the drawing's tally of term evaluations).
template <class F>
std::int64_t EvaluationsOf(TGeoObjListe& D, F&& f)
{
    const std::int64_t before = D.Terms().WorkBudget().evaluated;
    f();
    return D.Terms().WorkBudget().evaluated - before;
}

// An update ran (it evaluated), and it stayed within the budget: each evaluation is a unit at least.
void ExpectWithinBudget(std::int64_t evaluations, const char* update)
{
    EXPECT_GT(evaluations, 0) << update << ": the update is not counted";
    EXPECT_LE(evaluations, MaxUpdateWork) << update;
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
        ExpectWithinBudget(D->Terms().WorkBudget().evaluated, "reading");   // a new drawing counts from 0
        const QString warning = CutWarning(ui);
        for (const char* name : c.cut)
            EXPECT_TRUE(warning.contains(QLatin1String(name))) << name << " not named in: " << warning.toStdString();
        if (c.cut.empty()) {
            EXPECT_TRUE(warning.isEmpty()) << warning.toStdString();
        }
        ExpectWithinBudget(EvaluationsOf(*D, [&] { D->UpdateAllObjects(); }), "update");
        EXPECT_LE(EvaluationsOf(*D, [&] { D->Repaint(); }), MaxUpdateWork);
        if (c.dragged != nullptr) {
            TGeoObj* P = D->GetGeoObjByName(QLatin1String(c.dragged));
            ASSERT_NE(P, nullptr);
            int wx = 0, wy = 0;
            D->GetWinCoords(P->X, P->Y, wx, wy);
            D->WriteLastMousePos(TPoint{wx, wy});
            D->FillDragList(P);
            ExpectWithinBudget(EvaluationsOf(*D, [&] { D->DragObjects(wx + 3, wy, false); }), "drag step");
        }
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
            std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
            std::unique_ptr<TValTabData> vt;
            ASSERT_EQ(ReadGeoData(doc, D, vt).Code(), 0);
            TGeoObj* R = D->GetGeoObjByName(QStringLiteral("R"));
            ASSERT_NE(R, nullptr);
            const std::int64_t sum = EvaluationsOf(*D, [&] { R->UpdateParams(); });
            ExpectWithinBudget(sum, "the sum's update");
            if (QByteArray(term) == "x^2") {
                EXPECT_LE(sum, MaxSumSteps + 2 * intervals + 1);
                EXPECT_TRUE(R->DataValid());
            }
            ExpectWithinBudget(EvaluationsOf(*D, [&] { D->UpdateAllObjects(); }), "the drawing's update");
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
