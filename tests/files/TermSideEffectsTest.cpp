// What compiling and reading terms that name objects leaves in a drawing: a refused term nothing,
// an accepted one its measurements once; an angle of a repeated point is refused by every reader
// alike; no term stands in a cycle with its owner, a check stands behind what it names; and the
// passes that walk a list that its terms make grow visit every object once.
#include "support_main/TestPaths.h"
#include "files/DrawingXml.h"
#include "files/EngineFileTest.h"
#include "files/FileIO.h"
#include "files/FileTestClasses.h"
#include "files/IntergeoImport.h"

#include "math/TermTree.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "support/GlobVars.h"

#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace planora;

namespace {

QString Repro(const char* name) { return planora::test::FixturesDir() + QStringLiteral("/repro/") + QLatin1String(name); }

QByteArray ThreePointsAnd(const QByteArray& objects)
{
    return drawingxml::DrawingDoc("<Point id=\"1\" name=\"A\"><position x=\"-2\" y=\"0\"/></Point>"
                                  "<Point id=\"2\" name=\"B\"><position x=\"2\" y=\"0\"/></Point>"
                                  "<Point id=\"3\" name=\"C\"><position x=\"0\" y=\"3\"/></Point>" +
                                  objects);
}

QByteArray GraphXml(int id, const char* name, const char* term)
{
    return "<Graph id=\"" + QByteArray::number(id) + "\" name=\"" + name + "\" trace_status=\"3\" term=\"" + term +
           "\"><appearance color=\"$000000FF\"/></Graph>";
}

struct TermSideEffectsTest : filetest::EngineFileTest {
    std::unique_ptr<TGeoObjListe> D;
    TGeoReadResult Read(const QByteArray& doc)
    {
        D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        return ReadGeoData(doc, D, vt);
    }
    TGeoReadResult ReadFile(const char* name)
    {
        D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        return ReadGeoFileResult(Repro(name), D, vt);
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i <= D->LastValidObjIndex; ++i)
            names << D->Items(i)->Name();
        return names;
    }
};

} // namespace

// A term compiled inside a scope that is not kept leaves the drawing as it was: every measurement
// its d( ) and w( ) inserted goes, the width before its angle; a kept one stays, and compiling the
// term again inserts nothing more.
TEST_F(TermSideEffectsTest, ARefusedCompileLeavesNothingAndAnAcceptedOneInsertsOnce)
{
    ASSERT_EQ(Read(ThreePointsAnd({})).Code(), 0);
    const QStringList before = Names();
    for (const char* text : {"d(A;B)+w(A;B;C)", "if(d(B;C)<5;w(C;B;A);0)", "d(A;C)*w(B;C;A)"}) {
        SCOPED_TRACE(text);
        {
            const HiddenMeasurementScope probe(&D->Terms());
            TTBaum t(&D->Terms(), Rad);
            t.BuildTree(QString::fromLatin1(text));
            EXPECT_GT(D->Count(), before.size()) << "the compile made its measurements";
        }
        EXPECT_EQ(Names(), before);
        EXPECT_TRUE(D->CheckLinks().isEmpty());
    }
    {
        HiddenMeasurementScope typed(&D->Terms());
        TTBaum t(&D->Terms(), Rad);
        t.BuildTree(QStringLiteral("d(A;B)+w(A;B;C)"));
        ASSERT_TRUE(t.is_okay());
        typed.Keep();
    }
    const int kept = D->Count();
    EXPECT_EQ(kept, before.size() + 3);   // the distance, the angle and its width
    TTBaum again(&D->Terms(), Rad);
    again.BuildTree(QStringLiteral("w(A;B;C)*d(A;B)"));
    EXPECT_TRUE(again.is_okay());
    EXPECT_EQ(D->Count(), kept);
}

// An angle of a repeated point is no angle: in every position, typed or read, the term is refused
// with the angle's own message at the repeated name, and nothing of it enters the drawing.
TEST_F(TermSideEffectsTest, AnAngleOfARepeatedPointIsRefusedAtTheRepeatedName)
{
    ASSERT_EQ(Read(ThreePointsAnd({})).Code(), 0);
    const int count = D->Count();
    const struct {
        const char* text;
        int spot;
    } cases[] = {{"w(A;A;B)+1", 5}, {"w(A;B;A)", 7}, {"w(B;A;A)", 7}, {"w(A;A;A)", 5}, {"2*w(C ; C ; B)", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTBaum t(&D->Terms(), Rad);
        t.BuildTree(QString::fromLatin1(c.text));
        EXPECT_EQ(t.status, tbCompError);
        EXPECT_EQ(t.error_str, QStringLiteral("Ungültiges Winkelmaß-Objekt !"));
        EXPECT_EQ(t.error_spot, c.spot);
        EXPECT_EQ(D->Count(), count);
    }
}

// The repros of repeated points and of terms in a cycle with their owners: an owner whose term is
// refused for its repeated points stays, invalid and named; one in a cycle is dropped and counted;
// nothing either made stays, the rest of the drawing reads with sound links, and the save reads
// back whole.
TEST_F(TermSideEffectsTest, ReposOfRepeatedPointsAndCyclesDropTheOwnerAndReadTheRest)
{
    const struct {
        const char* file;
        int code;
        QStringList names;
        bool partlyInvalid;
        const char* keptFaulty = nullptr;   // the owner kept with its refused term
    } cases[] = {
        {"graph-angle-same-point-thrice.geo", 0, {"A", "B", "C", "g1"}, false, "g1"},
        {"term-angle-same-point-thrice.geo", 0, {"A", "B", "C", "T1"}, false, "T1"},
        // The angle that a refused compile once left with two parents, and its width, are
        // damaged data: both go, and the user is told.
        {"typed-refused-angle-term-saved.geo", -2, {"A", "B", "C", "d(A;A)", "T1"}, true},
        {"graph-distance-to-itself.geo", -1, {"A", "B", "C"}, false},
        {"two-graphs-calling-each-other.geo", -2, {"A", "B", "C"}, false},
        {"two-graphs-measuring-each-other.geo", -2, {"A", "B", "C"}, false},
        {"graph-slope-of-a-graph-measuring-it.geo", -2, {"A", "B", "C"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.Reset();
        const std::size_t boxes = (c.partlyInvalid ? 1u : 0u) + (c.keptFaulty != nullptr ? 1u : 0u);
        for (std::size_t b = 0; b < boxes; ++b)
            ui.ExpectMessage(ModalResult::OK);
        const TGeoReadResult r = ReadFile(c.file);
        EXPECT_EQ(r.Code(), c.code) << r.error.toStdString();
        EXPECT_EQ(Names(), c.names);
        ASSERT_EQ(ui.Messages().size(), boxes);
        if (c.keptFaulty != nullptr) {
            EXPECT_TRUE(ui.Messages().back().text.contains(QStringLiteral(":\r\n%1\r\n").arg(QLatin1String(c.keptFaulty))));
            EXPECT_FALSE(D->GetGeoObjByName(QLatin1String(c.keptFaulty))->DataValid());
        }
        EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QStringLiteral("; ")).toStdString();
        QByteArray saved;
        ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved));
        ui.Reset();
        if (c.keptFaulty != nullptr)
            ui.ExpectMessage(ModalResult::OK);
        EXPECT_EQ(Read(saved).Code(), 0);
        EXPECT_EQ(Names(), c.names);
    }
}

// The same drawing inside an Intergeo archive reads as the drawing does: the graph with its refused
// term kept, invalid, and named, the points kept.
TEST_F(TermSideEffectsTest, TheIntergeoArchiveOfARepeatedPointReadsLikeItsDrawing)
{
    D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_EQ(LoadI2GFile(Repro("i2g-graph-angle-same-point-thrice.i2g"), D, vt), 0);
    ASSERT_TRUE(D);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "g1"}));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral(":\r\ng1\r\n")));
}

// A graph whose term measures its distance to itself is refused on reading; one that calls itself
// is a recursion and stays, as does a graph measuring another that does not measure it back.
TEST_F(TermSideEffectsTest, AGraphMayCallItselfButNotStandInACycleThroughOtherObjects)
{
    const struct {
        const char* name;
        QByteArray objects;
        int code;
        int graphs;
    } cases[] = {
        {"self call", GraphXml(4, "g1", "if(x&lt;1;1;x*g1(x-1))"), 0, 1},
        {"self call and a measurement of another", GraphXml(4, "g1", "g1(x-1)+d(A;g2)") + GraphXml(5, "g2", "x/2"), 0, 2},
        {"distance to itself", GraphXml(4, "g1", "x+d(A;g1)"), -1, 0},
        {"slope of itself through a term", GraphXml(4, "g1", "x+T1") +
             "<Term id=\"5\" name=\"T1\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><appearance shape=\"4\"/>"
             "<position x=\"-3\" y=\"4\" width=\"150\" height=\"33\"/><value term=\"slope(g1)\" comment=\"\"/></Term>",
         -2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(ThreePointsAnd(c.objects)).Code(), c.code);
        EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QStringLiteral("; ")).toStdString();
        int graphs = 0;
        for (int i = 0; i <= D->LastValidObjIndex; ++i)
            graphs += D->Items(i)->IsKindOf("TGFunktion") ? 1 : 0;
        EXPECT_EQ(graphs, c.graphs);
    }
}

// An exercise check whose condition names objects later in the file stands behind them, as every
// other owner of a term does.
TEST_F(TermSideEffectsTest, ACheckStandsBehindWhatItNames)
{
    ASSERT_EQ(ReadFile("check-names-a-later-object.geo").Code(), 0);
    EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QStringLiteral("; ")).toStdString();
    const TGeoObj* check = D->GetGeoObjByName(QStringLiteral("OWN"));
    const TGeoObj* L = D->GetGeoObjByName(QStringLiteral("L"));
    ASSERT_TRUE(check && L);
    EXPECT_GT(check->ListIndex(), L->ListIndex());
}

// Of a point and a later angle both named A, x(A) takes the point: the kind the function measures.
TEST_F(TermSideEffectsTest, AFunctionTakesTheObjectOfItsKindAmongObjectsOfOneName)
{
    ASSERT_EQ(ReadFile("point-and-later-angle-both-named-A.geo").Code(), 0);
    auto* T1 = dynamic_cast<TGTermObj*>(D->GetGeoObjByName(QStringLiteral("T1")));
    ASSERT_NE(T1, nullptr);
    D->UpdateAllObjects();
    EXPECT_TRUE(T1->DataValid());
    EXPECT_DOUBLE_EQ(T1->Value(), -1.0);
}

// Erasing an object of a list whose links hold a cycle (as a damaged file or a bug could leave
// them) ends, each object of the cycle taken once.
TEST_F(TermSideEffectsTest, ErasingOnACyclicListEndsHavingTakenEachObjectOnce)
{
    ASSERT_EQ(Read(drawingxml::DrawingDoc("<Point id=\"1\" name=\"A\"><position x=\"-2\" y=\"0\"/></Point>"
                                          "<Point id=\"2\" name=\"B\"><position x=\"2\" y=\"0\"/></Point>" +
                                          drawingxml::PointXml(3, 0, 0, "1;2", "MidPoint") +
                                          drawingxml::PointXml(4, 0, 0, "3;2", "MidPoint") +
                                          drawingxml::PointXml(5, 0, 0, "4;1", "MidPoint")))
                  .Code(),
              0);
    ASSERT_EQ(D->Count(), 5);
    TGeoObj* first = D->Items(2);
    TGeoObj* last = D->Items(4);
    first->BecomesChildOf(last);   // the cycle first -> second -> last -> first
    D->WorkTally().Reset();
    D->InvalidateObject(D->Items(0));
    EXPECT_EQ(D->LastValidObjIndex, 0);   // B stays; A and the three midpoints go
    EXPECT_EQ(D->WorkTally().objectsVisited, 4);
    EXPECT_LE(D->WorkTally().linksFollowed, 8);
}

// The passes that ask terms while their d( ) and w( ) insert measurements at the end of the list
// walk it by place: every object is asked once, those the asking adds included.
TEST_F(TermSideEffectsTest, PassesOverAGrowingListAskEveryObjectOnce)
{
    // Graphs compile only after reading: asking them inserts their measurements.
    const QByteArray doc = ThreePointsAnd(GraphXml(4, "f1", "x+d(A;B)") + GraphXml(5, "f2", "x+w(A;B;C)") +
                                          GraphXml(6, "f3", "x+Z"));
    pugi::xml_document dom;
    ASSERT_TRUE(dom.load_buffer(doc.constData(), static_cast<size_t>(doc.size())));
    std::unique_ptr<TValTabData> vt;
    D = CreateFromGeoDomData(dom.document_element(), nullptr, vt);
    ASSERT_EQ(D->Count(), 6);
    D->WorkTally().Reset();
    EXPECT_EQ(D->CollectBuggyTermObjs(), QStringList{QStringLiteral("f3")});
    EXPECT_EQ(D->Count(), 9) << "the distance, the angle and its width";
    EXPECT_EQ(D->WorkTally().objectsVisited, D->Count()) << "CollectBuggyTermObjs skipped what the terms added";

    // Comparing a term point with the candidates compiles its term in the drawing: the first
    // comparison inserts its measurement, which is a candidate too.
    const QByteArray points = ThreePointsAnd(
        "<PointWDC id=\"4\" name=\"P1\"><position x=\"0\" y=\"0\" x_term=\"d(A;C)\" y_term=\"1\"/></PointWDC>"
        "<PointWDC id=\"5\" name=\"P2\"><position x=\"0\" y=\"0\" x_term=\"d(B;C)\" y_term=\"9\"/></PointWDC>");
    ASSERT_TRUE(dom.load_buffer(points.constData(), static_cast<size_t>(points.size())));
    D = CreateFromGeoDomData(dom.document_element(), nullptr, vt);
    ASSERT_EQ(D->Count(), 5);
    D->WorkTally().Reset();
    TGeoObj* found = nullptr;
    EXPECT_FALSE(D->ExistObject(D->Items(4), found));
    EXPECT_EQ(D->Count(), 6) << "the measurement d(B;C)";
    // Each member once, and the measurement's own insertion looked for an equal one once.
    EXPECT_EQ(D->WorkTally().mergeCandidates, D->Count() + 1) << "ExistObject skipped what the comparisons added";
}

// Term objects in front of the points they name: compiling each in AfterLoading inserts its
// measurements and sorts the list behind the points, while the pass goes on over the objects as
// read. Each is compiled once, with sound links, and computes; the passes that gather what the
// terms name meet each term once too (a term named twice would count as two refused).
TEST_F(TermSideEffectsTest, TermsInFrontOfWhatTheyNameAreEachCompiledOnce)
{
    QByteArray objects;
    constexpr int kTerms = 12;
    for (int i = 0; i < kTerms; ++i)
        objects += "<Term id=\"" + QByteArray::number(10 + i) + "\" name=\"T" + QByteArray::number(i + 1) +
                   "\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><appearance shape=\"4\"/>"
                   "<position x=\"-3\" y=\"4\" width=\"150\" height=\"33\"/><value term=\"d(P;Q)+w(P;Q;R)*0+" +
                   QByteArray::number(i) + "\" comment=\"\"/></Term>";
    objects += "<Term id=\"40\" name=\"S\" show_name=\"false\" show_term=\"true\" show_format=\"0\"><appearance "
               "shape=\"4\"/><position x=\"-3\" y=\"4\" width=\"150\" height=\"33\"/><value term=\"S+d(P;R)\" "
               "comment=\"\"/></Term>";
    objects += "<Point id=\"30\" name=\"P\"><position x=\"0\" y=\"0\"/></Point>"
               "<Point id=\"31\" name=\"Q\"><position x=\"3\" y=\"4\"/></Point>"
               "<Point id=\"32\" name=\"R\"><position x=\"0\" y=\"1\"/></Point>";
    EXPECT_EQ(Read(drawingxml::DrawingDoc(objects)).Code(), -1) << "only S, which names itself, is refused";
    EXPECT_TRUE(D->CheckLinks().isEmpty()) << D->CheckLinks().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(D->GetGeoObjByName(QStringLiteral("S")), nullptr);
    EXPECT_EQ(D->GetGeoObjByName(QStringLiteral("d(P;R)")), nullptr) << "the refused term's measurement stayed";
    D->UpdateAllObjects();
    for (int i = 0; i < kTerms; ++i) {
        const QString name = QStringLiteral("T%1").arg(i + 1);
        auto* T = dynamic_cast<TGTermObj*>(D->GetGeoObjByName(name));
        ASSERT_NE(T, nullptr) << name.toStdString();
        EXPECT_TRUE(T->DataValid()) << "AfterLoading left " << name.toStdString() << " uncompiled";
        EXPECT_DOUBLE_EQ(T->Value(), 5.0 + i) << name.toStdString();
        EXPECT_EQ(T->Parent.Count(), 2) << "AfterLoading linked " << name.toStdString() << " more than once";
        EXPECT_GT(T->ListIndex(), D->GetGeoObjByName(QStringLiteral("R"))->ListIndex());
    }
    // The distance, the angle and its width, once for all twelve terms.
    EXPECT_EQ(D->Count(), kTerms + 3 + 3);
}
