// Lines and rays at a term angle, the circle with a term radius, and the file and prototype forms
// of every term-driven primitive.
#include "PrimTestUtil.h"

#include "files/FileIO.h"
#include "math/MathBasics.h"
#include "model/GeoObjListeXml.h"
#include "primitives/GCircle.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"

#include <QDateTime>
#include <cmath>
#include <numbers>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace primtest {
namespace {

// A fixed time goes into the writer, so the bytes of a file do not depend on when the test runs.
const QDateTime kNow(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);

class TermLineTest : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterCircleClasses();
        RegisterTermPrimitiveClasses();
        RegisterFileTexts();
        // The vertex is named S and the second point R, and the German texts expected below use
        // these names. From S to R the direction is angle 0, so at the start a line's direction
        // equals the value of its term.
        SP = Named(Pt(0, 0), "S");
        P1 = Named(Pt(1, 0), "R");
    }
    template <class T>
    T* Named(T* GO, const char* name)
    {
        GO->PatchName(QString::fromLatin1(name));
        return GO;
    }
    // The point on the reference ray goes first and the vertex second; swapping them would turn
    // the reference direction by 180 degrees.
    TGXLine* Line(const QString& term) { return Add<TGXLine>(P1, SP, term, true); }
    // The bytes of the drawing's file; a second drawing read from them.
    QByteArray FileBytes(TGeoObjListe& drawing)
    {
        QByteArray bytes;
        EXPECT_TRUE(BuildGeoFileBytes(drawing, nullptr, false, 0, bytes, kNow));
        return bytes;
    }
    // The caller owns the new drawing. A read error is recorded as a failure but the list is
    // returned all the same, so callers check the objects they fetch from it.
    std::unique_ptr<TGeoObjListe> ReadBack(const QByteArray& bytes)
    {
        auto read = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        read->InitScale(50.0, 50.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
        std::unique_ptr<TValTabData> vt;
        const TGeoReadResult r = ReadGeoData(bytes, read, vt);
        EXPECT_EQ(r.Code(), 0) << r.error.toStdString();
        return read;
    }
    // The elements of the objects behind the coordinate system, each as its text.
    static std::vector<std::string> ObjectElements(const QByteArray& bytes)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
        std::vector<std::string> out;
        int i = 0;
        for (pugi::xml_node n : doc.document_element().child("objlist").children()) {
            // Skips the first five elements, which belong to the coordinate system. The round-trip
            // loop below starts at index 5 for the same reason.
            if (i++ < 5)
                continue;
            std::ostringstream text;
            n.print(text);
            out.push_back(text.str());
        }
        return out;
    }
    // The node is a handle into doc and is good just as long as doc lives, so the document stays
    // with the caller. If no element has this id the node is empty.
    static pugi::xml_node ElementOf(const pugi::xml_document& doc, int num)
    {
        return doc.document_element().child("objlist").find_child_by_attribute("id", QByteArray::number(num).constData());
    }

    TGPoint* SP = nullptr;
    TGPoint* P1 = nullptr;
};

// The line's direction as an angle in [0, 2 pi).
double Direction(const TGStraightLine* L)
{
    return VectorAngle(L->X2 - L->X1, L->Y2 - L->Y1);
}

TEST_F(TermLineTest, LineAtATermAngleFollowsItsTerm)
{
    // Seen from S at (0, 0) with the reference direction 0, pi/2 gives the vertical line: (0, 1)
    // lies on it and (1, 0) does not.
    TGXLine* L = Line(QStringLiteral("pi/2"));
    ASSERT_TRUE(L->DataValid());
    EXPECT_TRUE(L->Includes(0, 0));
    EXPECT_TRUE(L->Includes(0, 1));
    EXPECT_FALSE(L->Includes(1, 0));

    TGPoint* A = Named(Pt(0.5, 3), "A");
    TGXLine* M = Line(QStringLiteral("x(A)"));
    // Naming A in the term makes A a parent of the line, and this is how dragging A reaches it.
    EXPECT_TRUE(M->Parent.Contains(A));
    EXPECT_NEAR(Direction(M), 0.5, 1e-12);
    Drag(A, {{1.2, 3.0}});
    EndDrag();
    EXPECT_NEAR(M->dAngle, 1.2, 1e-9);
    EXPECT_NEAR(Direction(M), 1.2, 1e-9);
    // The reference ray turns the line with it; the vertex carries it.
    Drag(P1, {{0.0, 1.0}});
    EndDrag();
    // R now lies at (0, 1), so the reference direction is pi/2 and the term's 1.2 is added to it.
    EXPECT_NEAR(Direction(M), std::numbers::pi / 2 + 1.2, 1e-9);
    Drag(SP, {{1.0, 1.0}});
    EndDrag();
    EXPECT_NEAR(M->X1, 1.0, 1e-9);
    // With S at (1, 1) and R at (0, 1) the reference points to the left, angle pi. The term still
    // gives 1.2, and pi + 1.2 is below 2 pi, so Direction needs no wrap.
    EXPECT_NEAR(Direction(M), std::numbers::pi + 1.2, 1e-9);

    // A term that cannot be evaluated leaves the line not valid until it can again.
    TGXLine* N = Line(QStringLiteral("1/(x(A)-2)"));
    EXPECT_TRUE(N->DataValid());
    Drag(A, {{2.0, 3.0}});
    EXPECT_FALSE(N->DataValid());
    Drag(A, {{3.0, 3.0}});
    EndDrag();
    EXPECT_TRUE(N->DataValid());

    // A new name shows in the term text, not in the value.
    N->PatchName(QStringLiteral("g"));
    A->PatchName(QStringLiteral("B"));
    // The term's text is checked after this call, which carries the new name into the terms.
    list->RebuildTermStrings();
    EXPECT_TRUE(N->WTerm().Term().source_str.contains(QStringLiteral("x(B)")));
    EXPECT_FALSE(N->WTerm().Term().source_str.contains(QStringLiteral("x(A)")));
    EXPECT_TRUE(N->GetInfo().startsWith(QStringLiteral("g  ist eine Gerade durch ")));
    EXPECT_TRUE(N->DataValid());

    // The new term names no object. A must leave the parents, while R and S stay because the line
    // itself is built on them.
    M->SetNewAngle(QStringLiteral("0"));
    EXPECT_FALSE(M->Parent.Contains(A)) << "the old term's object is released";
    EXPECT_TRUE(M->Parent.Contains(P1));
    EXPECT_TRUE(M->Parent.Contains(SP));
}

TEST_F(TermLineTest, SameDataMeansSameTreeAndSameKind)
{
    TGXLine* L = Line(QStringLiteral("pi/4"));
    int err = 0;
    // Inserting an object whose data is already there returns the existing one and sets err to
    // ioExists, so the result has to be used and not the object passed in.
    EXPECT_EQ(list->InsertObject(NewGeoObj<TGXLine>(list.get(), P1, SP, QStringLiteral("pi/4"), true), err), L);
    EXPECT_EQ(err, ioExists);
    // 0.25*pi has the same value as pi/4 but another tree. Terms are compared by their form, so
    // this is a new line.
    EXPECT_NE(list->InsertObject(NewGeoObj<TGXLine>(list.get(), P1, SP, QStringLiteral("0.25*pi"), true), err), L);
    TGeoObj* ray = list->InsertObject(NewGeoObj<TGXRay>(list.get(), P1, SP, QStringLiteral("pi/4"), true), err);
    EXPECT_NE(ray, L) << "a ray is never merged into the line with the same data";
    EXPECT_TRUE(ray->IsExactly<TGXRay>());
    // "pi/" is incomplete, and a text that is no full term counts as different.
    EXPECT_FALSE(L->HasSameValueAs(QVariant(QStringLiteral("pi/"))));
}

TEST_F(TermLineTest, RayKeepsItsForwardHalf)
{
    // With the term 0 the ray runs from S through R, along the positive x axis.
    auto* ray = Add<TGXRay>(P1, SP, QStringLiteral("0"), true);
    ASSERT_TRUE(ray->DataValid());
    EXPECT_TRUE(ray->Includes(2, 0));
    EXPECT_FALSE(ray->Includes(-2, 0));
    // Bound points may run on past the vertex, as on the infinite line.
    double px = 0, py = 0, t = 0;
    // The vertex is at 0 and the ray runs along x, so the parameter here is the x coordinate: -1.5
    // gives the point (-1.5, 0), which Includes would not count as part of the ray. Converting
    // back must give the same parameter.
    ASSERT_TRUE(ray->GetCoordsFromParam(-1.5, px, py));
    EXPECT_DOUBLE_EQ(px, -1.5);
    ASSERT_TRUE(ray->GetParamFromCoords(px, py, t));
    EXPECT_DOUBLE_EQ(t, -1.5);
    ray->PatchName(QStringLiteral("h"));
    EXPECT_EQ(ray->GetInfo(), QStringLiteral("h  ist ein Strahl von S aus, im Winkel der Weite 0 zur Geraden ( R ; S )"));
}

TEST_F(TermLineTest, TermRadiusCircle)
{
    struct Case {
        const char16_t* term;
        bool valid;
        double radius;
    };
    // A negative value as small as -1E-13 is taken for rounding and gives a valid circle of radius
    // 0. At -0.001 the circle is not valid and its radius is set to -1, not left at the term's
    // value. A term that fails to evaluate or to parse ends in the same state.
    for (const Case c : {Case{u"2", true, 2.0}, Case{u"-1E-13", true, 0.0}, Case{u"-0.001", false, -1.0},
                         Case{u"sqrt(-1)", false, -1.0}, Case{u"2*", false, -1.0}}) {
        auto* k = Add<TGXCircle>(SP, QString::fromUtf16(c.term), true);
        SCOPED_TRACE(k->RTerm().Term().source_str.toStdString());
        EXPECT_EQ(k->DataValid(), c.valid);
        EXPECT_DOUBLE_EQ(k->Radius, c.radius);
    }
    TGPoint* A = Named(Pt(1.5, 2), "A");
    auto* k = Add<TGXCircle>(SP, QStringLiteral("x(A)"), true);
    EXPECT_TRUE(k->Parent.Contains(A));
    Drag(A, {{2.5, 2.0}});
    Drag(SP, {{1.0, -1.0}});
    EndDrag();
    EXPECT_NEAR(k->Radius, 2.5, 1e-9);
    EXPECT_NEAR(k->X1, 1.0, 1e-9);
    // The second point lies one radius to the right of the centre: 1 + 2.5 = 3.5.
    EXPECT_NEAR(k->X2, 3.5, 1e-9);
    k->PatchName(QStringLiteral("k"));
    EXPECT_EQ(k->GetInfo(), QStringLiteral("k  ist ein Kreis mit Mittelpunkt S und Radius x(A) cm"));
    // A new term frees the object of the old one but leaves the centre as first parent, and the
    // radius follows at once without a drag or an update call.
    k->SetNewRadius(QStringLiteral("1"));
    EXPECT_FALSE(k->Parent.Contains(A));
    EXPECT_EQ(k->Parent[0], SP);
    EXPECT_DOUBLE_EQ(k->Radius, 1.0);
}

TEST_F(TermLineTest, FixedAngleIsWrittenInDegreesAndReadsBackAsDegrees)
{
    auto* D = Add<TGDirLine>(P1, SP, std::numbers::pi / 4, true);
    ASSERT_TRUE(D->DataValid());
    EXPECT_NEAR(Direction(D), std::numbers::pi / 4, 1e-12);
    const QByteArray first = FileBytes(*list);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(first.constData(), static_cast<size_t>(first.size())));
    const pugi::xml_node element = ElementOf(doc, D->GeoNum());
    EXPECT_STREQ(element.name(), "LineWDD");
    // The angle is held in radians as pi/4 but written as a term in degrees. The degree sign
    // belongs to the term: without it the reader would take 45 as radians.
    EXPECT_EQ(QString::fromUtf8(element.child("term").text().get()), QStringLiteral("45°"));

    std::unique_ptr<TGeoObjListe> read = ReadBack(first);
    auto* back = dynamic_cast<TGXLine*>(read->GetObj(D->GeoNum()));
    ASSERT_NE(back, nullptr) << "a fixed-angle line reads back as a term line";
    ASSERT_TRUE(back->DataValid());
    EXPECT_NEAR(back->dAngle, std::numbers::pi / 4, 1e-12) << "45 degrees, not 45 radians";
    // The object has changed its class from the fixed-angle line to the term line, yet it must
    // write the same element. Otherwise a file would change just by being opened and saved.
    EXPECT_EQ(ObjectElements(FileBytes(*read)), ObjectElements(first));
}

TEST_F(TermLineTest, EveryTermPrimitiveRoundTripsThroughTheFile)
{
    TGPoint* A = Named(Pt(1.5, 2), "A");
    Add<TGXPoint>(QStringLiteral("x(A)+1"), QStringLiteral("y(A)*2"), true);
    Add<TGXPoint>(QStringLiteral("-2"), QStringLiteral("1.5"), true);
    Add<TGMiddlePt>(A, SP, true);
    Line(QStringLiteral("x(A)/2"));
    Add<TGXRay>(P1, SP, QStringLiteral("pi/3"), true);
    Add<TGXCircle>(A, QStringLiteral("1/2+x(A)"), true);
    Add<TGXCircle>(SP, QStringLiteral("-1"), true);   // not valid: written with its term all the same

    const QByteArray first = FileBytes(*list);
    std::unique_ptr<TGeoObjListe> read = ReadBack(first);
    // An ASSERT, because the loop below goes by the list's count.
    ASSERT_EQ(read->Count(), list->Count());
    for (int i = 5; i < list->Count(); ++i) {
        const TGeoObj* a = list->Items(i);
        // Objects are matched by number and not by place in the list.
        const TGeoObj* b = read->GetObj(a->GeoNum());
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ClassName(), a->ClassName());
        // This covers the circle with radius -1 as well: it has to come back, and come back not
        // valid.
        EXPECT_EQ(b->DataValid(), a->DataValid()) << a->ClassName().toStdString();
        EXPECT_EQ(b->Parent.GetGeoNumString(), a->Parent.GetGeoNumString());
    }
    const std::vector<std::string> elements = ObjectElements(first);
    EXPECT_EQ(elements.size(), size_t(list->Count() - 5));
    EXPECT_EQ(ObjectElements(FileBytes(*read)), elements);

    // The reader's own rules: a point without terms gets its coordinates as terms, an empty term
    // reads as 0, and a fixed-radius circle comes back as a term circle.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(first.constData(), static_cast<size_t>(first.size())));
    // This circle joins the drawing after its bytes were taken, so its element is added to the
    // parsed document by hand. Its centre A is already in that document, so the link can be
    // resolved on reading.
    const auto* fix = Add<TGFixCircle>(A, 2.5, true);
    pugi::xml_node objlist = doc.document_element().child("objlist");
    pugi::xml_node fixed = fix->CreateObjNode(objlist);
    auto plain = objlist.append_child("PointWDC");
    plain.append_attribute("id").set_value(900);
    auto pos = plain.append_child("position");
    pos.append_attribute("x").set_value("1.5");
    pos.append_attribute("y").set_value("-2");
    // x_term is present but empty and y_term is left out, to test two rules at once. The empty one
    // reads as "0" although x is 1.5; the absent one is replaced by the coordinate, "-2".
    pos.append_attribute("x_term").set_value("");
    std::ostringstream out;
    doc.save(out);
    const std::string text = out.str();
    std::unique_ptr<TGeoObjListe> again = ReadBack(QByteArray::fromStdString(text));
    auto* P = dynamic_cast<TGXPoint*>(again->GetObj(900));
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->XTerm().Term().source_str, QStringLiteral("0"));
    EXPECT_EQ(P->YTerm().Term().source_str, QStringLiteral("-2"));
    // The id is taken from the element written above, since a fixed-radius circle keeps its number
    // while its class changes on reading.
    auto* k = dynamic_cast<TGXCircle*>(again->GetObj(xml::AttrInt(fixed, "id", 0)));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->RTerm().Term().source_str, QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(k->Radius, 2.5);
}

TEST_F(TermLineTest, PrototypesKeepTheTermsInTheirObjectNumberForm)
{
    TGPoint* A = Named(Pt(1.5, 2), "A");
    auto* P = Add<TGXPoint>(QStringLiteral("x(A)"), QStringLiteral("2"), true);
    TGXLine* L = Line(QStringLiteral("x(A)"));
    auto* k = Add<TGXCircle>(SP, QStringLiteral("x(A)"), true);
    const QString ref = QString::number(A->GeoNum());
    // Writes a prototype and checks that its term names A by number and not by letter. It then
    // reads the node into a bare object, writes that again and expects the same form. The copy is
    // in no drawing, so the term must survive without a list to look names up in.
    auto check = [&](auto* original, const char* child, auto attr) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("objlist");
        const pugi::xml_node node = original->CreateProtoTypNode(root);
        const QString form = attr(node.child(child));
        EXPECT_TRUE(form.contains(ref)) << form.toStdString();
        EXPECT_FALSE(form.contains(u'A')) << form.toStdString();
        using T = std::remove_pointer_t<decltype(original)>;
        T copy;
        copy.CreateProtoTypFromDomData(node);
        pugi::xml_node again = copy.CreateProtoTypNode(root);
        EXPECT_EQ(attr(again.child(child)), form);
    };
    // The three classes keep their term in different places: an attribute of the position, or the
    // text of an element named term or radius. The last argument fetches the text from there.
    check(P, "position", [](pugi::xml_node n) { return QString::fromUtf8(n.attribute("x_term").value()); });
    check(L, "term", [](pugi::xml_node n) { return QString::fromUtf8(n.text().get()); });
    check(k, "radius", [](pugi::xml_node n) { return QString::fromUtf8(n.text().get()); });

    // A blueprint carries its own copy of the term.
    TGXLine proto;
    proto.InitBlueprintOf(L, 0);
    // The comparison uses the object-number form, which does not change when an object is renamed.
    EXPECT_EQ(proto.WTerm().GeoNumString(), L->WTerm().GeoNumString());
}

} // namespace
} // namespace primtest
