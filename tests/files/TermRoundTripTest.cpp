// Terms that name objects read, save and read back the same: over the functions that name objects,
// every kind of owner and every kind of reference, a drawing is read, its links are sound, what a
// refused term leaves is nothing but its counted owner, and saving it and reading the save gives
// the same objects, terms and values with nothing more dropped.
#include "support_main/TestPaths.h"
#include "files/DrawingXml.h"
#include "files/EngineFileTest.h"
#include "files/FileIO.h"
#include "files/FileTestClasses.h"

#include "model/GTermObj.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "support/GlobVars.h"

#include <QDateTime>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <numbers>
#include <set>

using namespace planora;

namespace {

// The objects every drawing stands on: A, B, C before the owner, then after it the later point L,
// the hidden point H, a segment g, a circle k, an angle alpha, a slider s1 and a graph f.
QByteArray Before(bool measurements)
{
    QByteArray objs = "<Point id=\"1\" name=\"A\"><position x=\"-2\" y=\"0\"/></Point>"
                      "<Point id=\"2\" name=\"B\"><position x=\"2\" y=\"0\"/></Point>"
                      "<Point id=\"3\" name=\"C\"><position x=\"0\" y=\"3\"/></Point>"
                      "<Segment id=\"4\" name=\"g\"><parents>1;2</parents>"
                      "<position x1=\"-2\" y1=\"0\" x2=\"2\" y2=\"0\"/></Segment>"
                      "<Angle id=\"5\" name=\"alpha\"><parents>1;2;3</parents></Angle>";
    if (measurements)
        objs += "<MeasureDistance id=\"6\" name=\"d(A;B)\"><appearance visible=\"false\"/><parents>1;2</parents>"
                "<position x=\"0\" y=\"0\" width=\"0.1\" height=\"0.1\"/><text><![CDATA[]]></text></MeasureDistance>"
                "<MeasureAngle id=\"7\" name=\"w(A;B;C)\"><appearance visible=\"false\"/><parents>5</parents>"
                "<position x=\"0\" y=\"0\" width=\"0.1\" height=\"0.1\"/><text><![CDATA[]]></text></MeasureAngle>";
    return objs;
}

QByteArray After()
{
    return "<Point id=\"30\" name=\"L\"><position x=\"3\" y=\"-1\"/></Point>"
           "<Point id=\"31\" name=\"H\"><appearance visible=\"false\"/><position x=\"1\" y=\"1\"/></Point>"
           "<Circle id=\"32\" name=\"k\"><parents>1;2</parents><position x1=\"-2\" y1=\"0\" x2=\"2\" y2=\"0\"/>"
           "<radius>4</radius></Circle>"
           "<Number id=\"33\" name=\"s1\"><position x=\"-3\" y=\"3\" width=\"250\" height=\"33\"/>"
           "<value min=\"-10\" actual=\"1.5\" max=\"10\" quant=\"0.1\" ani_step=\"0.1\"/></Number>"
           "<Graph id=\"34\" name=\"f\" trace_status=\"3\" term=\"x/2\"><appearance color=\"$000000FF\"/></Graph>";
}

struct Owner {
    const char* kind;
    const char* name;    // the owner's own name, for the self reference
};

const Owner kOwners[] = {
    {"term object", "T1"},      {"graph", "g1"},         {"term point", "P1"},
    {"line at an angle", "l1"}, {"term circle", "k1"},   {"affinity", "Abb1"},
    {"exercise check", "go1"},  {"group condition", ""},
};

QByteArray Esc(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

// The owner's element (id 20) with the numeric term t; a condition owner compares it.
QByteArray OwnerElement(const Owner& o, const QString& t)
{
    const QString kind = QString::fromLatin1(o.kind);
    if (kind == u"term object")
        return "<Term id=\"20\" name=\"T1\" show_name=\"false\" show_term=\"true\" show_format=\"0\">"
               "<appearance shape=\"4\"/><position x=\"-3\" y=\"4\" width=\"150\" height=\"33\"/><value term=\"" +
               Esc(t) + "\" comment=\"\"/></Term>";
    if (kind == u"graph")
        return "<Graph id=\"20\" name=\"g1\" trace_status=\"3\" term=\"x+" + Esc(t) +
               "\"><appearance color=\"$000000FF\"/></Graph>";
    if (kind == u"term point")
        return "<PointWDC id=\"20\" name=\"P1\"><position x=\"0\" y=\"0\" x_term=\"" + Esc(t) +
               "\" y_term=\"1\"/></PointWDC>";
    if (kind == u"line at an angle")
        return "<LineWDD id=\"20\" name=\"l1\"><parents>1;2</parents><position x1=\"-2\" y1=\"0\" x2=\"2\" y2=\"0\"/>"
               "<term>" + Esc(t) + "</term></LineWDD>";
    if (kind == u"term circle")
        return "<CircleWDR id=\"20\" name=\"k1\"><parents>3</parents><position x1=\"0\" y1=\"3\" x2=\"1\" y2=\"3\"/>"
               "<radius r_term=\"" + Esc(t) + "\"/></CircleWDR>";
    if (kind == u"affinity")
        // It maps C, or a save would drop it as a mapping of nothing.
        return "<AffineMapping id=\"20\" name=\"Abb1\" map_type=\"19\"><appearance visible=\"false\"/>"
               "<parents>1</parents><matrix a11=\"" + Esc(t) +
               "\" a12=\"0\" a21=\"0\" a22=\"1\" a31=\"0\" a32=\"0\"/></AffineMapping>"
               "<MappedPoint id=\"21\" name=\"C1\"><parents>3;20</parents><position x=\"0\" y=\"3\"/></MappedPoint>";
    if (kind == u"exercise check")
        return "<CheckControl id=\"20\" name=\"go1\"><appearance visible=\"false\"/><cc_data term=\"" +
               Esc(QString::fromUtf8(Esc(t + QStringLiteral(" < 5")))) + "\" vars=\"\" hint=\"\"/></CheckControl>";
    return {};
}

QByteArray DrawingOf(const Owner& o, const QString& term, bool measurements)
{
    QByteArray doc = drawingxml::DrawingDoc(Before(measurements) + OwnerElement(o, term) + After());
    if (QString::fromLatin1(o.kind) == u"group condition")
        doc.replace("</objlist>", "</objlist><grouplist><group id=\"0\" comment=\"c\" condition=\"" +
                                      Esc(QString::fromUtf8(Esc(term + QStringLiteral(" < 5")))) +
                                      "\"/></grouplist>");
    return doc;
}

// What a drawing holds, by class and name: whether each object is valid, and its value.
std::multiset<std::string> Objects(const TGeoObjListe& D)
{
    std::multiset<std::string> out;
    for (int i = 0; i <= D.LastValidObjIndex; ++i) {
        const TGeoObj* GO = D.Items(i);
        const double v = GO->GetValue(0);
        out.insert(QStringLiteral("%1 %2 %3 %4")
                       .arg(GO->ClassName(), GO->Name(),
                            GO->DataValid() ? QStringLiteral("valid") : QStringLiteral("invalid"),
                            std::isfinite(v) ? QString::number(v, 'g', 12) : QStringLiteral("-"))
                       .toStdString());
    }
    return out;
}

bool IsMeasurementOfATerm(const TGeoObj* GO)
{
    return GO->IsExactlyNamed("TGDistLine") || GO->IsExactlyNamed("TGAngleWidth") || GO->IsExactlyNamed("TGAngle");
}

const QDateTime kNow(QDate(2026, 12, 18), QTime(0, 0));

struct TermRoundTripTest : filetest::EngineFileTest {
    // A read that keeps a refused term names it in a box: answered, and not what these tests hold.
    TermRoundTripTest() { ui.SetFailureHandler([](const QString&) {}); }
    // Reads doc, checks it (its links, then what check asks of what was read), saves it; the
    // save's bytes.
    QByteArray ReadCheckAndSave(const QByteArray& doc, int& code, std::multiset<std::string>& objects,
                                const std::function<void(TGeoObjListe&)>& check)
    {
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        code = ReadGeoData(doc, D, vt).Code();
        if (code > 0)
            return {};
        const QStringList faults = D->CheckLinks();
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        D->UpdateAllObjects();
        objects = Objects(*D);
        check(*D);
        QByteArray saved;
        EXPECT_TRUE(BuildGeoFileBytes(*D, nullptr, false, 0, saved, kNow));
        return saved;
    }
};

// The term t in the owner o, with and without the measurements saved: the read keeps the rest of
// the drawing, keeps an owner whose term it refuses (invalid, its text written back) and drops
// only an owner in a cycle, counted, leaves no measurement of its own that nothing needs, and its
// save reads back the same, whole.
void RoundTrip(TermRoundTripTest& test, const Owner& o, const QString& t, bool measurements)
{
    SCOPED_TRACE(std::string(o.kind) + ": " + t.toStdString() + (measurements ? " (measurements saved)" : ""));
    const QByteArray doc = DrawingOf(o, t, measurements);
    int code = 0;
    std::multiset<std::string> first;
    const QByteArray saved = test.ReadCheckAndSave(doc, code, first, [&](TGeoObjListe& D) {
        for (const char* kept : {"A", "B", "C", "L", "H", "g", "k", "alpha", "s1", "f"})
            EXPECT_NE(D.GetGeoObjByName(QString::fromLatin1(kept)), nullptr) << kept << " was lost";
        const bool ownerKept = o.name[0] == 0 || D.GetGeoObjByName(QString::fromLatin1(o.name)) != nullptr;
        if (!ownerKept) {
            EXPECT_LT(code, 0) << "the owner went without a word";
        } else {
            EXPECT_EQ(code, 0) << "something else was dropped";
        }
        // A measurement the read made for a term stands for something that names it.
        const int fileMeasurements = measurements ? 2 : 0;
        int unused = 0;
        for (int i = 0; i <= D.LastValidObjIndex; ++i)
            if (const TGeoObj* GO = D.Items(i); IsMeasurementOfATerm(GO) && GO->Name() != u"alpha" &&
                                                GO->Children.Count() == 0 &&
                                                QString::fromLatin1(o.kind) != u"group condition")
                ++unused;
        EXPECT_LE(unused, fileMeasurements) << "a measurement that nothing needs was left behind";
    });
    ASSERT_LE(code, 0) << "the read failed";

    int again = 0;
    std::multiset<std::string> second;
    const QByteArray savedAgain = test.ReadCheckAndSave(saved, again, second, [](TGeoObjListe&) {});
    EXPECT_EQ(again, 0) << "reading the save dropped objects";
    EXPECT_EQ(first, second);
    EXPECT_EQ(saved, savedAgain);
}

// The functions that name objects, each naming ref once or more.
QStringList TermsNaming(const QString& r)
{
    const QStringList forms = {
        "d(A;%1)",    "d(%1;%1)",         "w(A;B;%1)",       "w(%1;A;B)",     "w(%1)",
        "x(%1)+y(%1)", "len(%1)",          "radius(%1)",      "area(%1)",      "val(%1)",
        "%1*2",       "slope(%1)",        "f(x(%1))",        "%1(1)",         "if(parall(%1;g);1;2)",
        "if(incid(%1;k);1;2)", "if(valid(%1);1;2)", "if(d(A;%1)<5;1;2)",
    };
    QStringList terms;
    for (const QString& form : forms)
        terms << form.arg(r);
    return terms;
}

} // namespace

// Every function that names objects, in every owner, over every kind of reference: earlier (A),
// later (L), hidden (H), unknown (Z), the owner itself, objects of other kinds (g, k, alpha, s1, f)
// and repeated points.
TEST_F(TermRoundTripTest, TermsNamingObjectsReadSaveAndReadBackTheSame)
{
    for (const Owner& o : kOwners) {
        QStringList refs = {QStringLiteral("A"), QStringLiteral("L"), QStringLiteral("H"), QStringLiteral("Z"),
                            QStringLiteral("g"), QStringLiteral("k"), QStringLiteral("alpha"), QStringLiteral("s1"),
                            QStringLiteral("f")};
        if (o.name[0] != 0)
            refs << QString::fromLatin1(o.name);
        for (const QString& r : refs)
            for (const QString& t : TermsNaming(r))
                RoundTrip(*this, o, t, false);
        for (const char* t : {"w(A;A;B)", "w(A;B;A)", "w(B;A;A)", "w(A;A;A)", "d(A;A)", "d(A;B)+w(A;B;C)",
                              "w(alpha)+d(A;B)"})
            for (const bool measurements : {false, true})
                RoundTrip(*this, o, QString::fromLatin1(t), measurements);
    }
}

// Objects whose names are no term names, as other programs and macro runs on their objects leave
// them ("P 1", "Q;R", the segment "s 1", the graph "f 1"), beside objects named like their first
// part (P, Q, R): inside a function's or a predicate's brackets each reference reads up to the
// separator or bracket after it, a value up to the operator after it and a graph's call up to its
// bracket, so the term compiles to the objects it was printed from and its save reads back the
// same. A name that ends nowhere a reference may end is refused as before: its term object stays,
// invalid.
TEST_F(TermRoundTripTest, ReferencesReadNamesThatAreNoTermNames)
{
    const QByteArray points = "<Point id=\"1\" name=\"P\"><position x=\"1\" y=\"0\"/></Point>"
                              "<Point id=\"2\" name=\"P 1\"><position x=\"4\" y=\"0\"/></Point>"
                              "<Point id=\"3\" name=\"Q\"><position x=\"0\" y=\"2\"/></Point>"
                              "<Point id=\"4\" name=\"Q;R\"><position x=\"4\" y=\"3\"/></Point>"
                              "<Point id=\"5\" name=\"R\"><position x=\"0\" y=\"-3\"/></Point>"
                              "<Segment id=\"6\" name=\"s 1\"><parents>1;2</parents>"
                              "<position x1=\"1\" y1=\"0\" x2=\"4\" y2=\"0\"/></Segment>"
                              "<Graph id=\"7\" name=\"f 1\" trace_status=\"3\" term=\"x/2\"/>";
    const auto termObject = [](const char* term) {
        return "<Term id=\"20\" name=\"T1\" show_name=\"false\" show_term=\"true\" show_format=\"0\">"
               "<position x=\"-3\" y=\"4\" width=\"150\" height=\"33\"/><value term=\"" +
               Esc(QString::fromUtf8(term)) + "\" comment=\"\"/></Term>";
    };
    const struct {
        const char* term;
        double value;   // NaN: refused
    } cases[] = {
        {"x(P 1)", 4},
        {"y(Q;R)", 3},
        {"d(P 1;Q;R)", 3},
        {"d(Q;R;P 1)", 3},
        {"d(Q;R)", 5},
        {"d(P;Q;R) + d(Q;P 1)", 3 * std::sqrt(2.0) + std::sqrt(20.0)},
        {"x( P 1 )*2", 8},
        {"w(P 1;Q;R;P)", 7 * std::numbers::pi / 4},   // at Q;R from P 1 to P: 315 degrees, as angles turn
        {"w(P 1;Q;R;P 1)", NAN},
        {"d(P 1)", NAN},
        {"x(P 2)", NAN},
        {"if(valid(P 1);1;2)", 1},
        {"if(valid(Q;R);1;2)", 1},
        {"if(incid(Q;R;s 1);1;2)", 2},
        {"if(parall(P 1;Q;R;s 1);1;2)", 2},
        {"if(ortho(P 1;Q;R;s 1);1;2)", 1},
        {"if(parall(s 1;P;P 1);1;2)", 1},
        {"if(parall(P;Q;R;Q;P 1);1;2)", 2},
        {"if(valid(P 2);1;2)", NAN},
        {"s 1*2", 6},
        {"2*s 1", 6},
        {"s 1", 3},
        {"s 1^2 - 1", 8},
        {"if(1 < s 1 AND s 1 < 4; 1; 2)", 1},
        {"if(s 1 = 3; 1; 2)", 1},
        {"f 1(4)", 2},
        {"f 1(x(P 1)) + 1", 3},
        {"f 1'(1)", 0.5},
        {"P 1*2", NAN},
        {"f 2(4)", NAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        int code = 0;
        std::multiset<std::string> first;
        const QByteArray saved =
            ReadCheckAndSave(drawingxml::DrawingDoc(points + termObject(c.term)), code, first, [&](TGeoObjListe& D) {
                const TGeoObj* T = D.GetGeoObjByName(QStringLiteral("T1"));
                ASSERT_NE(T, nullptr) << "the term object was lost";
                if (std::isnan(c.value)) {
                    EXPECT_FALSE(T->DataValid()) << "a term that names nothing was computed";
                    return;
                }
                EXPECT_TRUE(T->DataValid()) << "the term was refused";
                EXPECT_NEAR(T->GetValue(0), c.value, 1e-9);
            });
        EXPECT_EQ(code, 0);
        int again = 0;
        std::multiset<std::string> second;
        EXPECT_EQ(ReadCheckAndSave(saved, again, second, [](TGeoObjListe&) {}), saved);
        EXPECT_EQ(again, 0);
        EXPECT_EQ(first, second);
    }
}

// Comparisons whose relation is any run of "<", "=" and ">": the term objects and the group
// condition of the file read, a relation that never holds ("<=>") makes its if( ) take the other
// branch, and the save writes each back as it was read.
TEST_F(TermRoundTripTest, RelationsThatAreRunsOfSignsReadAndSaveAsTheyWere)
{
    QFile file(planora::test::FixturesDir() + QStringLiteral("/repro/relations-as-runs-of-signs.geo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray doc = file.readAll();
    const auto check = [](TGeoObjListe& D) {
        const TGeoObj* T4 = D.GetGeoObjByName(QStringLiteral("T4"));
        ASSERT_NE(T4, nullptr) << "the term with <=> was dropped";
        EXPECT_EQ(T4->GetValue(0), 7.0);
        ASSERT_NE(D.GroupList, nullptr);
        const auto* groups = static_cast<const TGeoGroupList*>(D.GroupList.get());
        ASSERT_GE(groups->Count(), 2);
        EXPECT_EQ(groups->Items(1)->condition(), QStringLiteral("x(E) <=> 1"));
    };
    int code = 0;
    std::multiset<std::string> first;
    const QByteArray saved = ReadCheckAndSave(doc, code, first, check);
    // Both in the file's form: a term's and a condition's text is escaped HTML.
    EXPECT_TRUE(saved.contains("term=\"if(x(E) &amp;lt;=&amp;gt; 1; 5; 7)\"")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("condition=\"x(E) &amp;lt;=&amp;gt; 1\"")) << saved.toStdString();
    int again = 0;
    std::multiset<std::string> second;
    EXPECT_EQ(ReadCheckAndSave(saved, again, second, check), saved);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(first, second);
}

// A number with more digits than ten keeps them all in the term's stored source: the save writes
// what was read, and the value read back is the same.
TEST_F(TermRoundTripTest, NumbersKeepEveryDigitOnSaving)
{
    for (const char* number : {"1234567890123", "0.123456789012345", "98765.4321012"}) {
        SCOPED_TRACE(number);
        const QByteArray doc = drawingxml::DrawingDoc(
            "<Term id=\"1\" name=\"T1\" show_name=\"false\" show_term=\"true\" show_format=\"0\">"
            "<position x=\"-3\" y=\"4\" width=\"150\" height=\"33\"/><value term=\"" +
            QByteArray(number) + "\" comment=\"\"/></Term>");
        const double expected = QByteArray(number).toDouble();
        int code = 0;
        std::multiset<std::string> first;
        const auto value = [&](TGeoObjListe& D) {
            const TGeoObj* T = D.GetGeoObjByName(QStringLiteral("T1"));
            ASSERT_NE(T, nullptr);
            EXPECT_EQ(T->GetValue(0), expected);
        };
        const QByteArray saved = ReadCheckAndSave(doc, code, first, value);
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(saved.contains("term=\"" + QByteArray(number) + "\"")) << saved.toStdString();
        int again = 0;
        std::multiset<std::string> second;
        EXPECT_EQ(ReadCheckAndSave(saved, again, second, value), saved);
    }
}
