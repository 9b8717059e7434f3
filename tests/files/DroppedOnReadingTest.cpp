// What a drawing reader keeps and what it drops: a term whose constants overflow compiles and
// stays with an evaluation error; whatever names a dropped object falls with it, of every kind,
// and each object not loaded is counted.
#include "support_main/TestPaths.h"
#include "files/DrawingXml.h"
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
    return drawingxml::TermXml(id, name, QString::fromUtf8(term));
}

} // namespace

// A term whose constants overflow compiles and stays, invalid, with an evaluation error, as the
// terms of the overflowing powers do. Written with a lower-case "e" the same terms do not compile
// (the term language's exponent is "E" alone: "e" is Euler's number, and a number followed by it a
// syntax error): those stay too, invalid with their text, and the read names them.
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

    ui.ExpectMessage(ModalResult::OK);
    EXPECT_EQ(ReadRepro("term-overflow-mul.geo").Code(), 0);
    ui.Reset();
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_EQ(ReadRepro("terms-odd-values.geo").Code(), 0);
    for (const char* faulty : {"T1", "T4", "T5"}) {
        ASSERT_NE(Named(faulty), nullptr) << faulty;
        EXPECT_FALSE(Named(faulty)->DataValid()) << faulty;
    }
    for (const char* kept : {"T2", "T3", "T6", "T7", "T8", "T9", "T10"})
        EXPECT_NE(Named(kept), nullptr) << kept;
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral(":\r\nT1, T4, T5\r\n")))
        << ui.Messages()[0].text.toStdString();
}

// A term that does not compile stays, invalid, and so does whatever names it (term objects, term
// points) and whatever names those: each is invalid through it, and only the object whose own term
// does not compile is named. What names none of them is valid.
TEST_F(DroppedOnReadingTest, WhatNamesAFaultyTermStaysInvalidThroughIt)
{
    const QByteArray objects =
        TermElement(1, "T1", "1+") + TermElement(2, "T2", "T1+1") + TermElement(3, "T3", "T2*2") +
        "<PointWDC id=\"4\" name=\"P\"><position x=\"0\" y=\"0\" x_term=\"T1\" y_term=\"1\"/></PointWDC>"
        "<Point id=\"6\" name=\"Q\"><position x=\"1\" y=\"1\"/></Point>" +
        TermElement(7, "T7", "x(Q)+1");
    ui.ExpectMessage(ModalResult::OK);
    const TGeoReadResult r = ReadText(Drawing(objects));
    EXPECT_EQ(r.Code(), 0);
    EXPECT_EQ(D->Count(), 6);
    for (const char* invalid : {"T1", "T2", "T3", "P"}) {
        ASSERT_NE(Named(invalid), nullptr) << invalid;
        EXPECT_FALSE(Named(invalid)->DataValid()) << invalid;
    }
    EXPECT_TRUE(Named("Q")->DataValid());
    EXPECT_TRUE(Named("T7")->DataValid());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.contains(QStringLiteral(":\r\nT1\r\n"))) << ui.Messages()[0].text.toStdString();
}

// A function graph whose term names a faulty term object stays like every other term owner,
// though it compiles its term only after the reading, and so does what hangs on it (the area under
// it); a Riemann sum whose count names the term and an exercise check whose condition names it
// stay too. Each is invalid through the faulty term, and the drawing saves them all back.
TEST_F(DroppedOnReadingTest, AGraphNamingAFaultyTermStaysWithWhatHangsOnIt)
{
    ui.ExpectMessage(ModalResult::OK);
    const TGeoReadResult r =
        ReadGeoFileResult(planora::test::FixturesDir() + QStringLiteral("/graph-names-dropped-term.geo"), D, vt);
    EXPECT_EQ(r.Code(), 0);
    for (const char* invalid : {"T1", "f", "Int1", "Int2"}) {
        const TGeoObj* GO = Named(invalid);
        ASSERT_NE(GO, nullptr) << invalid;
        EXPECT_FALSE(GO->DataValid()) << invalid;
    }
    ASSERT_NE(Named("go1"), nullptr);
    for (const char* kept : {"A", "B", "g", "Int3", "Q", "T2"}) {
        const TGeoObj* GO = Named(kept);
        ASSERT_NE(GO, nullptr) << kept;
        EXPECT_TRUE(GO->DataValid()) << kept;
    }
    EXPECT_EQ(D->Count(), 16);
    QByteArray saved;
    ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved));
    for (const char* name : {"T1", "f", "Int1", "Int2", "go1"})
        EXPECT_TRUE(saved.contains(QByteArray(" name=\"") + name + "\"")) << name;
}

// A term the parser refuses (brackets or functions nested deeper than it reads, a tree higher than
// a term may be) leaves its owner invalid with its text, named by the read, whatever owns it: a
// term object, a graph (which compiles its term only after the reading) or a term point. The
// deepest nesting read computes.
TEST_F(DroppedOnReadingTest, ATermTooDeepToReadLeavesItsOwnerOfEveryKindInvalid)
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
            ui.Reset();
            if (!term.read)
                ui.ExpectMessage(ModalResult::OK);
            const TGeoReadResult r = ReadText(Drawing(element + kept));
            EXPECT_EQ(r.Code(), 0);
            ASSERT_EQ(D->Count(), 2);
            EXPECT_EQ(D->Items(0)->DataValid(), term.read);
            EXPECT_NE(Named("Q"), nullptr);
            EXPECT_EQ(ui.Messages().size(), term.read ? 0u : 1u);
            if (term.read)
                continue;
            // Written back as read (a term that compiles is reprinted from its tree).
            const QString text = std::string_view(owner) == "graph"
                                     ? term.term
                                     : QString(term.term).replace(QLatin1Char('x'), QStringLiteral("0.5"));
            QByteArray saved;
            ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved));
            EXPECT_TRUE(saved.contains(text.toHtmlEscaped().toUtf8())) << "the term was not written back";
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

// A group whose condition does not compile keeps its objects shown, but the condition is lost: the
// read names the group in its warning and counts no object, and so is a group beyond the 32nd
// named (not made); the save of what was read reads back whole. A condition that compiles costs
// nothing.
TEST_F(DroppedOnReadingTest, GroupConditionsThatDoNotCompileAreNamed)
{
    QByteArray many;
    for (int i = 0; i < 33; ++i)
        many += QStringLiteral(R"(<group id="-1" comment="g%1" visible="true"/>)").arg(i).toUtf8();
    const struct {
        const char* what;
        QByteArray groups;
        const char* named;   // what the warning names; none when null
    } cases[] = {
        {"compiles", R"(<group id="0" comment="a" condition="T1 = 6"/>)", nullptr},
        {"a syntax error", R"(<group id="0" comment="a" condition="1 +* 2"/>)", "Bedingungen dieser Gruppen"},
        {"an unknown object", R"(<group id="0" comment="a" condition="d(A;Z) &lt; 1"/>)", ":\r\n\"a\""},
        {"two of them beside one that compiles",
         R"(<group id="0" comment="a" condition="x(A) &lt;"/><group id="1" comment="b" condition="T1 = 6"/>)"
         R"(<group id="2" comment="c" condition="T1 = = 6"/>)",
         ":\r\n\"a\", \"c\""},
        {"without a name", R"(<group id="0" comment="" condition="1 +* 2"/>)", ":\r\n(ohne Namen)"},
        {"a group beyond the 32nd", many, "32 Gruppen"},
        {"the group beyond the 32nd named", many, ":\r\n\"g32\""},
    };
    const QByteArray objects = "<Point id=\"1\" name=\"A\"><position x=\"1\" y=\"0\"/></Point>" +
                               TermElement(2, "T1", "2*3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray doc = Drawing(objects);
        doc.replace("</qv:drawing>", "<grouplist>" + c.groups + "</grouplist></qv:drawing>");
        ui.Reset();
        if (c.named != nullptr)
            ui.ExpectMessage(ModalResult::OK);
        EXPECT_EQ(ReadText(doc).Code(), 0);
        EXPECT_EQ(D->Count(), 2) << "an object went with a group";
        ASSERT_EQ(ui.Messages().size(), c.named != nullptr ? 1u : 0u);
        if (c.named != nullptr) {
            EXPECT_TRUE(ui.Messages()[0].text.contains(QString::fromUtf8(c.named))) << ui.Messages()[0].text.toStdString();
        }
        const auto groupsOf = [&] { return static_cast<TGeoGroupList*>(D->GroupList.get()); };
        const int kept = groupsOf()->Count();
        EXPECT_EQ(kept, std::min(int(c.groups.count("<group ")), 32));
        for (int i = 0; i < kept; ++i)
            EXPECT_TRUE(groupsOf()->Items(i)->IsVisible()) << "group " << i << " hides its objects";
        QByteArray saved;
        ASSERT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved));
        ui.Reset();
        EXPECT_EQ(ReadText(saved).Code(), 0) << "the save of what was read lost more";
        EXPECT_TRUE(ui.Messages().empty()) << "the save of what was read lost more";
        EXPECT_EQ(groupsOf()->Count(), kept);
    }
}
