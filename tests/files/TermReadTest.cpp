// Terms that no reader can keep: a tree higher than any walk may recurse, and terms that depend on
// themselves. Each is a faulty term, dropped with its object like a term that does not compile,
// and the rest of the drawing loads. Terms whose measurements the file lacks are read as typed.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "files/DrawingXml.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"

#include "constructions/GFunktion.h"
#include "figures/GAngle.h"
#include "figures/GMeasurement.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"
#include "platform/NumberText.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace planora;

namespace {

QByteArray TermXml(int id, const char* name, const QByteArray& term)
{
    return "<Term id=\"" + QByteArray::number(id) + "\" name=\"" + name +
           "\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><appearance shape=\"4\"/>"
           "<position x=\"-7\" y=\"4.5\" width=\"150\" height=\"33\"/><value term=\"" + term +
           "\" comment=\"c\"/></Term>";
}

// Five points in place of the coordinate system, then objects.
QByteArray FivePointsAnd(const QByteArray& objects)
{
    QByteArray objs;
    for (int id = 1; id <= 5; ++id)
        objs += drawingxml::PointXml(id, 0, 0);
    return drawingxml::DrawingDoc(objs + objects);
}

QByteArray Chain(const char* first, const char* op, int links)
{
    QByteArray s = first;
    for (int i = 0; i < links; ++i)
        s += QByteArray(op) + first;
    return s;
}

struct TermReadTest : filetest::EngineFileTest {};

} // namespace

// A term of 50,000 additions (the 100 KB drawing that ended every reader), multiplications or powers
// is a faulty term on the normal stack: its object stays, invalid, with its text, and is named; the
// points before and after it load.
TEST_F(TermReadTest, TermsTooHighToWalkAreFaultyAndTheRestLoads)
{
    for (const char* op : {"+", "*", "^"}) {
        SCOPED_TRACE(op);
        const QByteArray term = Chain("1", op, 50000);
        const QByteArray doc = FivePointsAnd(TermXml(6, "T1", term) + drawingxml::PointXml(7, 1, 1));
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        ui.Reset();
        ui.ExpectMessage(ModalResult::OK);
        const TGeoReadResult r = ReadGeoData(doc, D, vt);
        EXPECT_EQ(r.Code(), 0);
        ASSERT_EQ(D->Count(), 7);
        for (int i = 0; i < D->Count(); ++i) {
            if (i != 5) {
                EXPECT_TRUE(D->Items(i)->IsExactly<TGPoint>()) << D->Items(i)->ClassName().toStdString();
            }
        }
        auto* T = dynamic_cast<TGTermObj*>(D->Items(5));
        ASSERT_NE(T, nullptr);
        EXPECT_FALSE(T->DataValid());
        EXPECT_EQ(T->Term().Term().source_str, QString::fromLatin1(term));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral(":\r\nT1\r\n")));
    }
}

// A term object naming itself, or two naming each other, are faulty terms; a term naming one that
// stands behind it in the file, without a cycle, loads and computes.
TEST_F(TermReadTest, TermsThatDependOnThemselvesAreFaulty)
{
    const struct {
        const char* name;
        QByteArray doc;
        int dropped;
    } cases[] = {
        {"term-names-itself.geo", {}, 1},
        {"terms-in-a-cycle.geo", {}, 2},
        {"three in a cycle", FivePointsAnd(TermXml(6, "T1", "T3*2") + TermXml(7, "T2", "T1-1") + TermXml(8, "T3", "T2+1")), 3},
        {"forward reference", FivePointsAnd(TermXml(6, "T1", "T2+1") + TermXml(7, "T2", "5")), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r =
            c.doc.isEmpty()
                ? ReadGeoFileResult((planora::test::FixturesDir() + QStringLiteral("/repro/")) + QLatin1String(c.name), D, vt)
                : ReadGeoData(c.doc, D, vt);
        EXPECT_EQ(r.Code(), -c.dropped);
        const int terms = c.dropped > 0 ? 0 : 2;
        ASSERT_EQ(D->Count(), 5 + terms);
        if (terms == 0)
            continue;
        auto* T1 = dynamic_cast<TGTermObj*>(D->GetGeoObjByName(QStringLiteral("T1")));
        ASSERT_NE(T1, nullptr);
        EXPECT_TRUE(T1->DataValid());
        EXPECT_DOUBLE_EQ(T1->Value(), 6.0);
    }
}

namespace {

QByteArray GraphDoc(const QByteArray& term)
{
    return drawingxml::DrawingDoc("<Graph id=\"1\" name=\"f\" trace_status=\"3\" term=\"" + term +
                                  "\"><appearance color=\"$000000FF\"/></Graph>");
}

} // namespace

// Graphs whose terms call themselves load, evaluate and draw: every evaluation is bounded in the
// calls nested in each other, in the tree levels walked inside them and in its calls in all. A value
// beyond a bound is an arithmetic fault of that evaluation ("Bereichsüberschreitung !"), the graph
// draws where it has values, and the drawing goes on. Recursions a teacher types stay within.
TEST_F(TermReadTest, SelfCallingGraphsEvaluateWithinTheirBoundsAndDrawWhereTheyCan)
{
    struct Probe {
        double x;
        bool valid;
        double y;
    };
    QByteArray tall = "if(x&lt;0;0;";   // about 600 levels between two calls
    for (int i = 0; i < 150; ++i)
        tall += "0+(";
    tall += "f(x-1)+1" + QByteArray(150, ')') + ")";
    const struct {
        const char* name;
        QByteArray term;
        bool draws;
        std::vector<Probe> probes;
    } cases[] = {
        {"no call", "x/2", true, {{3, true, 1.5}}},
        {"graph-self-recursive.geo", {}, false, {{0, false, 0}, {-3, false, 0}}},
        {"graph-recursive-terminating-wide.geo", {}, true,
         {{-1, true, 0}, {500, true, 501}, {997, true, 998}, {1000, false, 0}, {100000, false, 0}}},
        // Twice per step: 2^(n+2) - 2 calls for f(n).
        {"graph-recursive-branching.geo", {}, true, {{11, true, 0}, {12, false, 0}, {40, false, 0}}},
        {"factorial", "if(x&lt;1;1;x*f(x-1))", true, {{5, true, 120}, {100, true, 9.33262154439441e157}}},
        {"sequence to 100", "if(x&lt;1;3;f(x-1)+2)", true, {{100, true, 203}}},
        // 2 fib(n + 1) - 2 calls for fib(n).
        {"Fibonacci", "if(x&lt;2;x;f(x-1)+f(x-2))", true, {{18, true, 2584}, {19, false, 0}}},
        {"a tall term at every call", tall, true, {{3, true, 4}, {50, false, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r =
            c.term.isEmpty()
                ? ReadGeoFileResult((planora::test::FixturesDir() + QStringLiteral("/repro/")) + QLatin1String(c.name), D, vt)
                : ReadGeoData(GraphDoc(c.term), D, vt);
        ASSERT_EQ(r.Code(), 0);
        auto* f = dynamic_cast<TGFunktion*>(D->GetGeoObjByName(QStringLiteral("f")));
        ASSERT_NE(f, nullptr);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(p.x);
            double y = 0;
            EXPECT_EQ(f->GetFunctionValue(p.x, y), p.valid);
            if (p.valid)
                EXPECT_DOUBLE_EQ(y, p.y);
            else
                EXPECT_EQ(f->Term().Term().error_str, QStringLiteral("Bereichsüberschreitung !"));
        }
        // The graph's curve is made of the samples that have values.
        D->UpdateAllObjects();
        D->Repaint();
        EXPECT_EQ(f->ReadIsVisible(), c.draws);
    }
}

// A term object calling a graph that calls itself without end is invalid with the fault, and the
// objects after it are computed and drawn: a term, and a graph that has values.
TEST_F(TermReadTest, ATermCallingASelfCallingGraphIsInvalid)
{
    QFile file(planora::test::FixturesDir() + QStringLiteral("/repro/term-calls-recursive-graph.geo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray doc = file.readAll();
    const QByteArray after = TermXml(3, "T2", "2*3") +
                             "<Graph id=\"4\" name=\"g\" trace_status=\"3\" term=\"x/2\">"
                             "<appearance color=\"$000000FF\"/></Graph>";
    ASSERT_GT(doc.indexOf("</objlist>"), 0);
    doc.insert(doc.indexOf("</objlist>"), after);
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoData(doc, D, vt).Code(), 0);
    auto* T1 = dynamic_cast<TGTermObj*>(D->GetGeoObjByName(QStringLiteral("T1")));
    auto* T2 = dynamic_cast<TGTermObj*>(D->GetGeoObjByName(QStringLiteral("T2")));
    auto* f = dynamic_cast<TGFunktion*>(D->GetGeoObjByName(QStringLiteral("f")));
    auto* g = dynamic_cast<TGFunktion*>(D->GetGeoObjByName(QStringLiteral("g")));
    ASSERT_TRUE(T1 && T2 && f && g);
    D->UpdateAllObjects();
    EXPECT_FALSE(T1->DataValid());
    EXPECT_TRUE(T2->DataValid());
    EXPECT_DOUBLE_EQ(T2->Value(), 6.0);
    D->WorkTally().Reset();
    D->Repaint();
    EXPECT_FALSE(D->IsPainting());
    EXPECT_GT(D->WorkTally().objectsDrawn, 0);
    EXPECT_FALSE(f->ReadIsVisible());
    EXPECT_TRUE(g->ReadIsVisible());
    double y = 0;
    EXPECT_TRUE(g->GetFunctionValue(3, y));
    EXPECT_DOUBLE_EQ(y, 1.5);
}

namespace {

struct TMeasurementCount {
    int distances = 0;
    int angles = 0;
    int widths = 0;
    bool operator==(const TMeasurementCount&) const = default;
};

TMeasurementCount MeasurementsOf(const TGeoObjListe& D)
{
    TMeasurementCount n;
    for (int i = 0; i <= D.LastValidObjIndex; ++i) {
        const TGeoObj* o = D.Items(i);
        n.distances += o->IsExactly<TGDistLine>();
        n.angles += o->IsExactly<TGAngle>();
        n.widths += o->IsExactly<TGAngleWidth>();
    }
    return n;
}

QByteArray Fixture(const char* name)
{
    QFile file(planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ThreePointsAnd(const QByteArray& objects)
{
    return drawingxml::DrawingDoc("<Point id=\"1\" name=\"A\"><position x=\"-2\" y=\"0\"/></Point>"
                                  "<Point id=\"2\" name=\"B\"><position x=\"2\" y=\"0\"/></Point>"
                                  "<Point id=\"3\" name=\"C\"><position x=\"0\" y=\"3\"/></Point>" +
                                  objects);
}

} // namespace

// A term naming a distance d(A;B), an angle w(A;B;C) or an angle's width w(α) whose measurement
// the file does not hold (written by hand or by another program) is read as the editor reads a
// typed term: the measurement is made once, whatever number of terms name it, the term is valid,
// and a save writes the measurement beside it, so that the saved drawing reads back the same.
TEST_F(TermReadTest, TermsWhoseMeasurementsTheFileLacksAreReadAsTyped)
{
    const QByteArray angle = "<Angle id=\"4\" name=\"alpha\"><parents>1;2;3</parents></Angle>";
    const double ABC = 2 * M_PI - std::atan2(3.0, 2.0);   // from B towards A, turning to C
    const struct {
        const char* name;
        QByteArray doc;
        const char* owner;
        TMeasurementCount made;
        double value;   // the term object's value, the graph's at x = 1, the point's x
    } cases[] = {
        {"term-distance-without-its-measurement.geo", Fixture("term-distance-without-its-measurement.geo"), "T1",
         {1, 0, 0}, 5},
        {"graph-distance-without-its-measurement.geo", Fixture("graph-distance-without-its-measurement.geo"), "g2",
         {1, 0, 0}, 5},
        {"graph-angle-without-its-measurement.geo", Fixture("graph-angle-without-its-measurement.geo"), "g1",
         {0, 1, 1}, 1 + ABC},
        {"term point", ThreePointsAnd("<PointWDC id=\"4\" name=\"P\"><position x=\"0\" y=\"0\" "
                                      "x_term=\"d(A;C)+d(A;B)\" y_term=\"1\"/></PointWDC>"),
         "P", {2, 0, 0}, 4 + std::sqrt(13.0)},
        {"width of an angle", ThreePointsAnd(angle + TermXml(5, "T1", "w(alpha)*2")), "T1", {0, 1, 1}, 2 * ABC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.doc.isEmpty());
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        ASSERT_EQ(ReadGeoData(c.doc, D, vt).Code(), 0);
        TGeoObj* owner = D->GetGeoObjByName(QLatin1String(c.owner));
        ASSERT_NE(owner, nullptr);
        EXPECT_TRUE(owner->DataValid());
        EXPECT_FALSE(owner->HasBuggyTerm());
        double value = 0;
        if (const auto* T = dynamic_cast<const TGTermObj*>(owner))
            value = T->Value();
        else if (const auto* f = dynamic_cast<const TGFunktion*>(owner))
            EXPECT_TRUE(f->GetFunctionValue(1, value));
        else
            value = owner->X;
        EXPECT_NEAR(value, c.value, 1e-9);
        EXPECT_EQ(MeasurementsOf(*D), c.made);
        const int objects = D->Count();
        QByteArray saved;
        ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved));
        EXPECT_EQ(saved.contains("<MeasureDistance "), c.made.distances > 0);
        EXPECT_EQ(saved.contains("<MeasureAngle "), c.made.widths > 0);
        std::unique_ptr<TGeoObjListe> again = filetest::NewTestDrawing();
        ASSERT_EQ(ReadGeoData(saved, again, vt).Code(), 0);
        EXPECT_EQ(again->Count(), objects);
        EXPECT_EQ(MeasurementsOf(*again), c.made);
    }
}

// A term that names itself through the measurement it makes (a point whose x is its own distance to
// another) is a self-dependent term like any other: dropped, and with it the measurement that hangs
// on it; the rest loads.
TEST_F(TermReadTest, ATermNamingItselfThroughTheMeasurementItMakesIsFaulty)
{
    const QByteArray doc = ThreePointsAnd("<PointWDC id=\"4\" name=\"P\"><position x=\"0\" y=\"0\" "
                                          "x_term=\"d(A;P)\" y_term=\"1\"/></PointWDC>" +
                                          TermXml(5, "T1", "d(A;B)"));
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    EXPECT_LT(ReadGeoData(doc, D, vt).Code(), 0);
    EXPECT_EQ(D->GetGeoObjByName(QStringLiteral("P")), nullptr);
    auto* T1 = dynamic_cast<TGTermObj*>(D->GetGeoObjByName(QStringLiteral("T1")));
    ASSERT_NE(T1, nullptr);
    EXPECT_DOUBLE_EQ(T1->Value(), 4.0);
    EXPECT_EQ(MeasurementsOf(*D), (TMeasurementCount{1, 0, 0}));
}

// The labels that reading's first update makes are shown in the interface's number format, a
// comma in German, though the file's numbers are read with ".": a drawing opened in the running
// program shows "3,606 cm" as one computed again after a drag does.
TEST_F(TermReadTest, LabelsMadeWhileReadingShowTheInterfacesDecimalSeparator)
{
    const QByteArray doc = ThreePointsAnd(
        "<MeasureDistance id=\"4\" name=\"d(A;C)\"><parents>1;3</parents>"
        "<position x=\"0\" y=\"0\" width=\"0.1\" height=\"0.1\"/><text><![CDATA[]]></text>"
        "<line x1=\"-2\" y1=\"0\" x2=\"0\" y2=\"3\" dx=\"0\" dy=\"0\"/></MeasureDistance>");
    Settings().LengthDecimals = 3;
    const DecimalSeparatorGuard german(QLatin1Char(','));
    TRecordingCanvas canvas(TRect{0, 0, 600, 400});   // a shown drawing: its labels are laid out
    auto D = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 600, 400});
    std::unique_ptr<TValTabData> vt;
    ASSERT_TRUE(ReadGeoData(doc, D, vt).Succeeded());
    const TGDistLine* m = nullptr;
    for (int i = 0; i < D->Count(); ++i)
        if (D->Items(i)->IsExactly<TGDistLine>())
            m = static_cast<const TGDistLine*>(D->Items(i));
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->LabelText().startsWith(QStringLiteral("3,606"))) << m->LabelText().toStdString();
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
}
