// What a drawing reader keeps and what it drops: a term whose constants overflow compiles and
// stays with an evaluation error; whatever names a dropped object falls with it, of every kind,
// and each object not loaded is counted.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "files/EngineFileTest.h"

#include "files/FileTestClasses.h"
#include "math/TermParser.h"
#include "math/TermTree.h"
#include "figures/GMeasurement.h"
#include "model/GTermObj.h"
#include "model/GeoGroup.h"
#include "model/OwnedTerm.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace planora;

namespace {

struct DroppedOnReadingTest : filetest::EngineFileTest {
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    TGeoReadResult ReadRepro(const char* name)
    {
        return ReadGeoFileResult((planora::test::FixturesDir() + QStringLiteral("/repro/")) + QLatin1String(name), D,
                                 vt);
    }
    TGeoReadResult ReadText(const QByteArray& text) { return ReadGeoData(text, D, vt); }
    TGeoObj* Named(const char* name) const
    {
        for (int i = 0; i < D->Count(); ++i)
            if (D->Items(i)->Name() == QLatin1String(name))
                return D->Items(i);
        return nullptr;
    }
};

// A drawing of our own format with the given object elements.
QByteArray Drawing(const QByteArray& objects)
{
    return "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"https://planora.example.org/xml/qv12\"><header>"
           "<created prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\" date=\"2026-01-02T03:04:05\"/>"
           "<edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\" date=\"2026-01-02T03:04:05\"/></header>"
           "<windowdata><log_window xmin=\"-4\" xmax=\"4\" ymin=\"-3\" ymax=\"3\"/><scr_window width=\"400\" "
           "height=\"300\"/></windowdata><objlist>" +
           objects + "</objlist></qv:drawing>";
}

QByteArray TermElement(int id, const char* name, const char* term)
{
    return QStringLiteral("<Term id=\"%1\" name=\"%2\" show_name=\"false\" show_term=\"true\" show_format=\"0\">"
                          "<position x=\"-3\" y=\"2\" width=\"150\" height=\"33\"/><value term=\"%3\" comment=\"\"/>"
                          "</Term>")
        .arg(id)
        .arg(QLatin1String(name), QString::fromUtf8(term).toHtmlEscaped())
        .toUtf8();
}

} // namespace

// A term whose constants overflow compiles and stays, invalid, with an evaluation error, as the
// terms of the overflowing powers do. Written with a lower-case "e" the same terms do not compile
// (the term language's exponent is "E" alone: "e" is Euler's number, and a number followed by it a
// syntax error), so those are dropped and counted.
TEST_F(DroppedOnReadingTest, TermsWhoseConstantsOverflowStayWithAnEvaluationError)
{
    const char* const overflowing[] = {"1E308*10", "1E308+1E308", "1E308*(1+9)", "-1E308-1E308", "10^400", "2^1024"};
    QByteArray objects;
    int id = 1;
    for (const char* term : overflowing) {
        const QByteArray name = "T" + QByteArray::number(id);
        objects += TermElement(id++, name.constData(), term);
    }
    ASSERT_EQ(ReadText(Drawing(objects)).Code(), 0);
    ASSERT_EQ(D->Count(), int(std::size(overflowing)));
    for (int i = 0; i < D->Count(); ++i) {
        SCOPED_TRACE(overflowing[i]);
        auto* T = dynamic_cast<TGTermObj*>(D->Items(i));
        ASSERT_NE(T, nullptr);
        EXPECT_FALSE(T->DataValid());
        EXPECT_EQ(T->Term().Term().status, tbCalcError);
    }
    EXPECT_TRUE(ui.Messages().empty());

    EXPECT_EQ(ReadRepro("term-overflow-mul.geo").Code(), -1);
    EXPECT_EQ(ReadRepro("terms-odd-values.geo").Code(), -3);
    for (const char* dropped : {"T1", "T4", "T5"})
        EXPECT_EQ(Named(dropped), nullptr) << dropped;
    for (const char* kept : {"T2", "T3", "T6", "T7", "T8", "T9", "T10"})
        EXPECT_NE(Named(kept), nullptr) << kept;
}

// A term that does not compile is dropped, and so is whatever names it (term objects, term points)
// and whatever names those: the clean-up goes on until nothing more falls, and every object that
// was not loaded is counted. What names none of them stays.
TEST_F(DroppedOnReadingTest, WhatNamesADroppedTermFallsWithItAndIsCounted)
{
    const QByteArray objects =
        TermElement(1, "T1", "1+") + TermElement(2, "T2", "T1+1") + TermElement(3, "T3", "T2*2") +
        "<PointWDC id=\"4\" name=\"P\"><position x=\"0\" y=\"0\" x_term=\"T1\" y_term=\"1\"/></PointWDC>"
        "<Point id=\"6\" name=\"Q\"><position x=\"1\" y=\"1\"/></Point>" +
        TermElement(7, "T7", "x(Q)+1");
    const TGeoReadResult r = ReadText(Drawing(objects));
    std::vector<std::string> names;
    for (int i = 0; i < D->Count(); ++i)
        names.push_back(D->Items(i)->Name().toStdString());
    EXPECT_EQ(r.Code(), -4) << ::testing::PrintToString(names);
    EXPECT_EQ(D->Count(), 2) << ::testing::PrintToString(names);
    EXPECT_NE(Named("Q"), nullptr);
    EXPECT_NE(Named("T7"), nullptr);
}

// A function graph whose term names a dropped term object falls like every other term owner,
// though it compiles its term only after the clean-up, and so does what hangs on it (the area
// under it); a Riemann sum whose count names the term and an exercise check whose condition names
// it fall too. Each is counted, and nothing that names the dropped term stays.
TEST_F(DroppedOnReadingTest, AGraphNamingADroppedTermFallsWithWhatHangsOnIt)
{
    const TGeoReadResult r =
        ReadGeoFileResult(planora::test::FixturesDir() + QStringLiteral("/graph-names-dropped-term.geo"), D, vt);
    EXPECT_EQ(r.Code(), -5);
    for (const char* dropped : {"T1", "f", "Int1", "Int2", "go1"})
        EXPECT_EQ(Named(dropped), nullptr) << dropped;
    for (const char* kept : {"A", "B", "g", "Int3", "Q", "T2"}) {
        const TGeoObj* GO = Named(kept);
        ASSERT_NE(GO, nullptr) << kept;
        EXPECT_TRUE(GO->DataValid()) << kept;
    }
    EXPECT_EQ(D->Count(), 11);
    for (int i = 0; i < D->Count(); ++i) {
        ITermOwner* owner = AsTermOwner(D->Items(i));
        for (int t = 0; owner != nullptr && t < owner->OwnedTermCount(); ++t)
            EXPECT_FALSE(owner->GetOwnedTerm(t)->Term().source_str.contains(QStringLiteral("T1")))
                << D->Items(i)->Name().toStdString();
    }
}

// A term the parser refuses (brackets or functions nested deeper than it reads, a tree higher than
// a term may be) drops its owner and is counted, whatever owns it: a term object, a graph (which
// compiles its term only after the clean-up) or a term point. The deepest nesting read is kept.
TEST_F(DroppedOnReadingTest, ATermTooDeepToReadDropsItsOwnerOfEveryKind)
{
    auto nested = [](int depth, const QString& open) {
        return open.repeated(depth) + QStringLiteral("x") + QStringLiteral(")").repeated(depth);
    };
    QStringList chain(1001, QStringLiteral("x"));
    const struct {
        const char* what;
        QString term;
        bool read;
    } terms[] = {
        {"brackets at the depth read", nested(TermParser::MaxDepth, QStringLiteral("(")), true},
        {"functions at the depth read", nested(TermParser::MaxDepth, QStringLiteral("sin(")), true},
        {"brackets one deeper", nested(TermParser::MaxDepth + 1, QStringLiteral("(")), false},
        {"functions one deeper", nested(TermParser::MaxDepth + 1, QStringLiteral("sin(")), false},
        {"a sum of 1001 terms", chain.join(QLatin1Char('+')), false},
    };
    auto owners = [](const QString& term) {
        const QString t = term.toHtmlEscaped();
        // Without the graph's variable for the others.
        const QString c = QString(term).replace(QLatin1Char('x'), QStringLiteral("0.5"));
        return std::vector<std::pair<const char*, QByteArray>>{
            {"term object", TermElement(1, "T", c.toUtf8().constData())},
            {"graph", QStringLiteral("<Graph id=\"1\" name=\"f\" trace_status=\"3\" term=\"%1\"><appearance/></Graph>")
                          .arg(t).toUtf8()},
            {"term point",
             QStringLiteral("<PointWDC id=\"1\" name=\"P\"><position x=\"0\" y=\"0\" x_term=\"1\" y_term=\"%1\"/>"
                            "</PointWDC>")
                 .arg(c.toHtmlEscaped())
                 .toUtf8()},
        };
    };
    const QByteArray kept = "<Point id=\"9\" name=\"Q\"><position x=\"1\" y=\"1\"/></Point>";
    for (const auto& term : terms)
        for (const auto& [owner, element] : owners(term.term)) {
            SCOPED_TRACE(std::string(term.what) + ", " + owner);
            const TGeoReadResult r = ReadText(Drawing(element + kept));
            EXPECT_EQ(r.Code(), term.read ? 0 : -1);
            EXPECT_EQ(D->Count(), term.read ? 2 : 1);
            if (term.read) {
                EXPECT_TRUE(D->Items(0)->DataValid());
            }
            EXPECT_NE(Named("Q"), nullptr);
            EXPECT_TRUE(ui.Messages().empty());
        }
}

// Two mapped loci that are each other's parent are cut as every cycle is: each loses the parent
// read after it, is left with fewer parents than its kind needs, and is dropped and counted with
// the partly-invalid warning.
TEST_F(DroppedOnReadingTest, MappedLociInACycleAreDroppedWithTheWarning)
{
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_EQ(ReadRepro("mapped-locus-cycle.geo").Code(), -2);
    EXPECT_EQ(Named("T105"), nullptr);
    EXPECT_EQ(Named("T106"), nullptr);
    EXPECT_NE(Named("Abb1"), nullptr);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral("teilweise ungültige Daten")));
}

// An old binary drawing whose measurement stores the kinds point and line for two points measures
// the distance of the two points: the kinds come from the parents, never from the file.
TEST_F(DroppedOnReadingTest, AMeasurementTakesItsParentsKindsFromTheParents)
{
    ASSERT_TRUE(ReadRepro("legacy-distance-point-as-line.geo").Succeeded());
    TGDistLine* M = nullptr;
    for (int i = 0; i < D->Count(); ++i)
        if (D->Items(i)->IsExactly<TGDistLine>())
            M = static_cast<TGDistLine*>(D->Items(i));
    ASSERT_NE(M, nullptr);
    ASSERT_EQ(M->Parent.Count(), 2);
    const TGeoObj* A = M->Parent[0];
    const TGeoObj* B = M->Parent[1];
    ASSERT_TRUE(A->IsA<TGPoint>() && B->IsA<TGPoint>());
    EXPECT_TRUE(M->DataValid());
    EXPECT_NEAR(M->value, std::hypot(A->X - B->X, A->Y - B->Y), 1e-9);
    // The kinds as the file stores them, before the reader's last pass: the update still
    // measures the two points.
    M->TypComp[0] = MeasureKindPoint;
    M->TypComp[1] = MeasureKindLine;
    M->UpdateParams();
    EXPECT_TRUE(M->DataValid());
    EXPECT_NEAR(M->value, std::hypot(A->X - B->X, A->Y - B->Y), 1e-9);
}

// Another program writes no position for a dependent point: its parents give it one once read,
// and the file reads as well as with the positions. A free point has nothing else to take its
// place from and is still refused.
TEST_F(DroppedOnReadingTest, DependentPointsWithoutAPositionTakeItFromTheirParents)
{
    const TGeoReadResult r = ReadRepro("midpoints-without-positions.geo");
    EXPECT_EQ(r.Code(), 0) << r.error.toStdString();
    int midpoints = 0;
    for (int i = 0; i < D->Count(); ++i) {
        const TGeoObj* M = D->Items(i);
        if (!M->Name().startsWith(u'M'))
            continue;
        SCOPED_TRACE(M->Name().toStdString());
        ++midpoints;
        ASSERT_EQ(M->Parent.Count(), 2);
        EXPECT_TRUE(M->DataValid());
        EXPECT_NEAR(M->X, (M->Parent[0]->X + M->Parent[1]->X) / 2, 1e-12);
        EXPECT_NEAR(M->Y, (M->Parent[0]->Y + M->Parent[1]->Y) / 2, 1e-12);
    }
    EXPECT_EQ(midpoints, 10);
    EXPECT_NE(Named("M9")->X, 0.0);

    const TGeoReadResult free = ReadText(Drawing("<Point id=\"1\" name=\"P\"><appearance/></Point>"));
    EXPECT_NE(free.Code(), 0);
}

// A group whose condition does not compile keeps its objects shown, but the condition is lost: it
// is counted in the read's code as an object whose term does not compile (the editor tells the
// count), and so is a group beyond the 32nd; the save of what was read reads back whole. A
// condition that compiles costs nothing.
TEST_F(DroppedOnReadingTest, GroupConditionsThatDoNotCompileAreCounted)
{
    QByteArray many;
    for (int i = 0; i < 33; ++i)
        many += R"(<group id="-1" comment="x" visible="true"/>)";
    const struct {
        const char* what;
        QByteArray groups;
        int dropped;
    } cases[] = {
        {"compiles", R"(<group id="0" comment="a" condition="T1 = 6"/>)", 0},
        {"a syntax error", R"(<group id="0" comment="a" condition="1 +* 2"/>)", 1},
        {"an unknown object", R"(<group id="0" comment="a" condition="d(A;Z) &lt; 1"/>)", 1},
        {"two of them beside one that compiles",
         R"(<group id="0" comment="a" condition="x(A) &lt;"/><group id="1" comment="b" condition="T1 = 6"/>)"
         R"(<group id="2" comment="c" condition="T1 = = 6"/>)",
         2},
        {"a group beyond the 32nd", many, 1},
    };
    const QByteArray objects = "<Point id=\"1\" name=\"A\"><position x=\"1\" y=\"0\"/></Point>" +
                               TermElement(2, "T1", "2*3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray doc = Drawing(objects);
        doc.replace("</qv:drawing>", "<grouplist>" + c.groups + "</grouplist></qv:drawing>");
        EXPECT_EQ(ReadText(doc).Code(), -c.dropped);
        EXPECT_EQ(D->Count(), 2) << "an object went with a group";
        const auto groupsOf = [&] { return static_cast<TGeoGroupList*>(D->GroupList.get()); };
        const int kept = groupsOf()->Count();
        EXPECT_EQ(kept, std::min(int(c.groups.count("<group ")), 32));
        for (int i = 0; i < kept; ++i)
            EXPECT_TRUE(groupsOf()->Items(i)->IsVisible()) << "group " << i << " hides its objects";
        QByteArray saved;
        ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved));
        EXPECT_EQ(ReadText(saved).Code(), 0) << "the save of what was read lost more";
        EXPECT_EQ(groupsOf()->Count(), kept);
    }
}
