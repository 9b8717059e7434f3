// Terms that no reader can keep: a tree higher than any walk may recurse, and terms that depend on
// themselves. Each is a faulty term, dropped with its object like a term that does not compile,
// and the rest of the drawing loads.
#include "support_main/TestPaths.h"
#include "files/FileIO.h"
#include "files/DrawingXml.h"
#include "files/EngineFileTest.h"
#include "files/FileTestClasses.h"

#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"
#include "support/GlobVars.h"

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
// is a faulty term on the normal stack: its object is dropped and counted, the points before and
// after it load.
TEST_F(TermReadTest, TermsTooHighToWalkAreFaultyAndTheRestLoads)
{
    for (const char* op : {"+", "*", "^"}) {
        SCOPED_TRACE(op);
        const QByteArray doc = FivePointsAnd(TermXml(6, "T1", Chain("1", op, 50000)) + drawingxml::PointXml(7, 1, 1));
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(doc, D, vt);
        EXPECT_EQ(r.Code(), -1);
        ASSERT_EQ(D->Count(), 6);
        for (int i = 0; i < D->Count(); ++i)
            EXPECT_TRUE(D->Items(i)->IsExactly<TGPoint>()) << D->Items(i)->ClassName().toStdString();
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
