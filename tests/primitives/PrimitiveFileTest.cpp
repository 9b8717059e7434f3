// The elements of every primitive class in construction files: a drawing of them saved, read and
// saved again to the same bytes (and against a golden file), damaged elements, and the Intergeo
// elements and constraints.
#include "FileTestDrawing.h"

#include "files/IntergeoExport.h"
#include "model/GeoGroup.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"

#include <QFile>
#include <sstream>

namespace primtest {
namespace {

// Stand-in for the derived constructions' intersection object (it is stored under that class's
// element): point 0 is (x of parent 0, y of parent 1), every other index is not valid.
class TGDoubleIntersection : public TGParentObj, public IIntersectionSource {
    PLANORA_CLASS(TGDoubleIntersection, TGParentObj)
public:
    // The order of the two parents matters: GetPoint takes x from a and y from b.
    void Init(TGeoObjListe* l, TGeoObj* a, TGeoObj* b)
    {
        TGParentObj::Init(l, false);
        BecomesChildOf(a);
        BecomesChildOf(b);
    }
    // GetPoint reads both parents without a check of its own, so callers must ask here first.
    // Index -1, which a point read without an index carries, is refused as well.
    bool IsPointValid(int i) const override { return i == 0 && Parent.Count() == 2; }
    void GetPoint(int, TFloatPoint& p) const override { p = {Parent[0]->X, Parent[1]->Y}; }
    // Nothing is computed ahead: GetPoint derives the position from the parents on each call, so
    // the update only has to mark the data valid.
    void UpdateParams() override { SetStatusBits(gsDataValid, true); }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
};

// Stand-in for the regular polygon (stored under its element): its vertices are its parents.
class TGRegPoly : public TGParentObj, public IVertexSource {
    PLANORA_CLASS(TGRegPoly, TGParentObj)
public:
    // The order of the corners fixes the vertex indices: for {A, B, C}, index 2 is C.
    void Init(TGeoObjListe* l, std::initializer_list<TGeoObj*> corners)
    {
        TGParentObj::Init(l, false);
        for (TGeoObj* c : corners)
            BecomesChildOf(c);
    }
    // An index outside 0 to Parent.Count() - 1, including -1, returns false and leaves x and y as
    // they were.
    bool GetVertice(int s, double& x, double& y) const override
    {
        if (s < 0 || s >= Parent.Count())
            return false;
        x = Parent[s]->X;
        y = Parent[s]->Y;
        return true;
    }
    void UpdateParams() override { SetStatusBits(gsDataValid, true); }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
};

// Raw format adds no indentation or line breaks, so the text can be compared with a one-line
// literal. A null node prints nothing and gives an empty string, which the constraint test uses to
// expect "no constraint".
std::string NodeText(const pugi::xml_node& node)
{
    std::ostringstream os;
    node.print(os, "", pugi::format_raw);
    return os.str();
}

class PrimitiveFileTest : public FileDrawing {
protected:
    // Both helper classes are registered after the base set-up and before a test body runs, so
    // that drawings containing them can be read back from their elements.
    void SetUp() override
    {
        FileDrawing::SetUp();
        GeoClassRegistry().Register<TGDoubleIntersection>();
        GeoClassRegistry().Register<TGRegPoly>();
    }
    // The list takes over the circle. The returned pointer does not own it and is good only as
    // long as the list keeps the object.
    TGBaseCircle* FreeCircle(double x, double y, double r)
    {
        TVector3 centre;
        centre.Assign(x, y, 0, 0);
        auto c = std::make_unique<TGBaseCircle>();
        c->InitPtRad(list.get(), centre, r, true);
        return static_cast<TGBaseCircle*>(list->InsertObject(std::move(c)));
    }
};

// What a row expects of the object after reading: the data its own element carries.
struct Row {
    // Belongs to the drawing that was saved. Its counterpart in the drawing read back is found
    // through the same GeoNum.
    TGeoObj* obj;
    const char* element;
};

// Builds one drawing, saves it, compares the bytes with the golden file, reads them back, compares
// object by object and saves again. The bytes cover the whole drawing, so adding, removing or
// changing an object here also changes what the golden file must contain.
TEST_F(PrimitiveFileTest, EveryClassSavesAndReopensToTheSameBytes)
{
    TGPoint* A = Pt(1, 1);
    TGPoint* B = Pt(3, 2);
    TGPoint* C = Pt(-2, 1.5);
    TGPoint* D = Pt(0.5, -2);
    TGPoint* E = Pt(-1, -1);
    E->SetQuant(0.5);
    E->WriteMyColour(0x0000FF);
    auto* g = Add<TGLongLine>(A, B, true);
    auto* s = Add<TGShortLine>(A, C, true);
    // (-0.5, 1.25) is the midpoint of A (1, 1) and C (-2, 1.5), so the point lies on the segment
    // before it is bound and binding need not move it.
    TGPoint* onS = BoundPt(s, -0.5, 1.25);
    // Besides its length, sqrt(2.5 * 2.5 + 4 * 4) or about 4.72, the stick brings the friend link
    // between B and D that is checked after reading.
    TGFixLine* stick = Stick(B, D);
    auto* v = Add<TGVector>(C, D, true);
    // Built from a point and another vector instead of two points, so the same element name has to
    // serve both kinds of parents.
    auto* vcopy = Add<TGVector>(A, v, true);
    auto* h = Add<TGHalfLine>(D, A, true);
    TGBaseLine* f = FreeLine(-3, 2, 2, 3);
    auto* k = Add<TGCircle>(A, B, true);
    auto* bc = FreeCircle(-2, -2, 1.5);
    // k has centre (1, 1) and passes through (3, 2), so its radius is sqrt(5) and this position is
    // the top of the circle.
    TGPoint* onK = BoundPt(k, 1, 1 + std::sqrt(5.0));
    onK->SetAniParams(0, onK->BoundParam(), 1, 0.125);
    list->WriteAnimationSource(onK);
    auto* mid = Add<TGMSenkr>(A, B, true);
    // These circles do not meet: the centres are sqrt(18), about 4.24, apart and the radii add up
    // to about 3.74. The line must be valid all the same, as the row check below demands.
    auto* chord = Add<TGChordal>(k, bc, true);
    auto* bis = Add<TGWHalb>(A, B, C, true);
    auto* perp = Add<TGSenkr>(E, g, true);
    auto* par = Add<TGParall>(E, g, true);
    auto* tan = Add<TGTangent>(onK, k, true);
    auto* nor = Add<TGNormal>(onK, k, true);
    auto* polar = Add<TGPolare>(E, k, true);
    // g has slope 0.5 and f slope 0.2, so they are not parallel; they cross at (7, 4), outside the
    // stretch of f between its two given positions.
    auto* lxl = Add<TGLxLPt>(g, f, true);
    auto* pol = Add<TGPol>(polar, k, true);
    // Point 0 of this object is (1, -2): x from A and y from D. The intersection point below gets
    // its place from it.
    auto* ix = Add<TGDoubleIntersection>(A, D);
    auto* ipt = Add<TGIntersectPt>(ix, 0, true);
    auto* poly = Add<TGRegPoly>(std::initializer_list<TGeoObj*>{A, B, C});
    auto* vertex = Add<TGVertexPt>(poly, 2, true);
    // This setting and the line width below have no check of their own after reading; only the
    // byte comparisons cover them.
    h->WriteShowsAlways(false);
    stick->SetMyLineWidth(3);

    // Each object is paired with the element name it must be stored under. ix and poly have no
    // row, as they only serve as parents here; the byte comparisons still include them.
    const std::vector<Row> rows = {
        {A, "Point"}, {E, "Point"}, {onS, "Point"}, {onK, "Point"},
        {g, "Line"}, {s, "Segment"}, {stick, "Stick"}, {v, "Vector"}, {vcopy, "Vector"}, {h, "Ray"},
        {f, "BasisLine"}, {k, "Circle"}, {bc, "BasisCircle"}, {mid, "PerpBisector"}, {chord, "Chordal"},
        {bis, "Bisector"}, {perp, "Perpendicular"}, {par, "ParallelLine"}, {tan, "Tangent"}, {nor, "Normal"},
        {polar, "Polar"}, {lxl, "PointLXL"}, {pol, "PolPoint"}, {ipt, "IntersectPoint"}, {vertex, "Vertex"},
    };
    // Has to hold before saving. The loop below only asks that validity is the same before and
    // after, so an object that was not valid from the start would pass there unnoticed.
    for (const Row& r : rows)
        ASSERT_TRUE(r.obj != nullptr && r.obj->DataValid()) << r.element;

    const QByteArray plain = Bytes(*list);
    // A round trip alone would not notice a writer and a reader that change together; the fixed
    // bytes do.
    EXPECT_EQ(plain, Golden("primitives_drawing.geo", plain));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(plain.constData(), static_cast<size_t>(plain.size())));
    const pugi::xml_node objlist = doc.document_element().child("objlist");

    const TGeoReadResult r = Read(plain);
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    EXPECT_EQ(r.placeholders, 0);
    EXPECT_TRUE(ui.Messages().empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        // If no element has this id, the search gives a null node whose name is empty, so the next
        // check fails with a message instead of crashing.
        const pugi::xml_node el = objlist.find_child_by_attribute("id", QByteArray::number(row.obj->GeoNum()).constData());
        EXPECT_STREQ(el.name(), row.element);
        const TGeoObj* back = read->GetObj(row.obj->GeoNum());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetClassInfo().name, row.obj->GetClassInfo().name);
        EXPECT_EQ(back->Name(), row.obj->Name());
        EXPECT_EQ(back->DataValid(), row.obj->DataValid());
        EXPECT_NEAR(back->X, row.obj->X, 1e-12);
        EXPECT_NEAR(back->Y, row.obj->Y, 1e-12);
        // Comparing the numbers as text also checks the order of the parents, which matters for
        // objects such as the bisector of A, B and C.
        EXPECT_EQ(back->Parent.GetGeoNumString(), row.obj->Parent.GetGeoNumString());
    }
    // What the elements themselves carry.
    EXPECT_DOUBLE_EQ(static_cast<const TGFixLine*>(read->GetObj(stick->GeoNum()))->MyLength, stick->MyLength);
    EXPECT_DOUBLE_EQ(static_cast<const TGCircle*>(read->GetObj(bc->GeoNum()))->Radius, 1.5);
    EXPECT_DOUBLE_EQ(static_cast<const TGPoint*>(read->GetObj(E->GeoNum()))->Quant(), 0.5);
    EXPECT_EQ(static_cast<const TGIntersectPt*>(read->GetObj(ipt->GeoNum()))->PtIndex, 0);
    EXPECT_EQ(static_cast<const TGVertexPt*>(read->GetObj(vertex->GeoNum()))->FPtIndex, 2);
    EXPECT_TRUE(static_cast<const TGPoint*>(read->GetObj(B->GeoNum()))->IsFriendOf(read->GetObj(D->GeoNum())));
    // The source must be the point inside the drawing just read, so it is compared by address with
    // that drawing's own object.
    EXPECT_EQ(read->AnimationSource(), read->GetObj(onK->GeoNum()));
    // Checked on the drawn line first, so that the next check compares with a known true. The
    // perpendicular gives the opposite case, which shows that the answer is not the same for every
    // line.
    ASSERT_TRUE(g->CanBeDraggedIndirectly());
    EXPECT_TRUE(static_cast<const TGLine*>(read->GetObj(g->GeoNum()))->CanBeDraggedIndirectly());
    EXPECT_FALSE(static_cast<const TGLine*>(read->GetObj(perp->GeoNum()))->CanBeDraggedIndirectly());
    EXPECT_DOUBLE_EQ(read->AnimationSource()->AniStep(), 0.125);
    EXPECT_NEAR(static_cast<const TGParentObj*>(read->GetObj(onS->GeoNum()))->BoundParam(), onS->BoundParam(), 1e-12);

    EXPECT_EQ(Bytes(*read), plain);
    // This second way of writing is compared with itself and not with plain. Reading these bytes
    // fills read again, so the last check is about the packed form.
    const QByteArray packed = Bytes(*list, 1);
    ASSERT_EQ(Read(packed).Code(), 0);
    EXPECT_EQ(Bytes(*read, 1), packed);
}

TEST_F(PrimitiveFileTest, TextsThatLookLikeEscapesComeBackAsTyped)
{
    // Group comments are stored escaped inside an attribute: what the user typed, entities
    // included, must come back unchanged, and files of earlier versions (whose "&" was not
    // escaped) must still read as they were meant.
    const QString typed[] = {QStringLiteral("&lt;1&gt; & <2>"), QStringLiteral("a &amp; b"),
                             QStringLiteral("&quot;x&quot; &apos;")};
    list->GroupList = std::make_unique<TGeoGroupList>();
    auto* groups = static_cast<TGeoGroupList*>(list->GroupList.get());
    // The id doubles as the index into typed, which lets the loop after reading match each comment
    // to its text.
    for (int id = 0; id < 3; ++id) {
        auto g = std::make_unique<TGeoGroup>(list.get(), id);
        g->SetComment(typed[id]);
        ASSERT_TRUE(groups->Add(std::move(g)));
    }
    // Leaves the drawing it read in read, where the comments are looked up next.
    ExpectSameBytesAfterReading();
    const auto* back = static_cast<const TGeoGroupList*>(read->GroupList.get());
    ASSERT_TRUE(back != nullptr);
    ASSERT_EQ(back->Count(), 3);
    for (int id = 0; id < 3; ++id)
        EXPECT_EQ(back->Items(id)->comment(), typed[id]) << id;

    // Here the text is unescaped twice. The XML parser turns the attribute into "Tom & Jerry
    // &lt;1&gt;", and resolving the remaining entities gives "Tom & Jerry <1>". The single "&"
    // followed by a blank is no entity and has to stay.
    QByteArray older = Doc("");
    older.replace("</qv:drawing>", R"(<grouplist><group id="0" comment="Tom &amp; Jerry &amp;lt;1&amp;gt;" )"
                                   R"(visible="true"/></grouplist></qv:drawing>)");
    ASSERT_EQ(Read(older).Code(), 0);
    // Fetched anew, since the pointer taken above belongs to the drawing read before.
    back = static_cast<const TGeoGroupList*>(read->GroupList.get());
    ASSERT_TRUE(back != nullptr && back->Count() == 1);
    EXPECT_EQ(back->Items(0)->comment(), QStringLiteral("Tom & Jerry <1>"));
}

TEST_F(PrimitiveFileTest, DoublePointsAndPlainSecondPointsWriteNoElement)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 0);
    auto* k = Add<TGCircle>(A, B, true);
    auto* g = Add<TGLongLine>(A, B, true);
    // The line runs through the centre of the circle with radius 2, so there are two real
    // intersections, (2, 0) and (-2, 0), and neither object lacks data when it is asked for an
    // element.
    auto* dp = Add<TGDoublePt>(g, k, true);
    auto* second = Add<TGSecondPt>(dp, true);
    auto* fc = Add<TGFixCircle>(A, 1.25, true);
    pugi::xml_document doc;
    pugi::xml_node objlist = doc.append_child("objlist");
    EXPECT_FALSE(dp->CreateObjNode(objlist));
    EXPECT_FALSE(second->CreateObjNode(objlist));
    // Checks the parent node as well: an empty return value alone would not show that nothing was
    // appended.
    EXPECT_FALSE(objlist.first_child());
    // The fixed-radius circle is stored under the term circle's element, radius as its text.
    const pugi::xml_node el = fc->CreateObjNode(objlist);
    EXPECT_STREQ(el.name(), "CircleWDR");
    EXPECT_STREQ(el.child_value("radius"), "1.25");
}

// Elements that cannot be read become placeholders; the readable defaults of the others.
TEST_F(PrimitiveFileTest, DamagedElementsBecomePlaceholdersAndMissingOptionalPartsTakeDefaults)
{
    // Two sound points that the cases can name as parents; the element under test follows them as
    // id 3.
    const QByteArray pts = R"(<Point id="1" name="A"><position x="0" y="0"/></Point>)"
                           R"(<Point id="2" name="B"><position x="2" y="0"/></Point>)";
    struct Case {
        const char* element;
        // True when the element must come back as TGUnknown, with one message shown to the user.
        bool placeholder;
    };
    // The first ten are refused, the last four are read. What counts is often missing against
    // incomplete: a segment without a position is fine, one lacking x1 is not. A stick needs its
    // length element, but a blank one will do. Numbers take a decimal point, so "1,5" is refused,
    // and friend number 7 names no object in the drawing yet does no harm.
    const Case cases[] = {
        {R"(<Point id="3" name="C"/>)", true},
        {R"(<Point id="3" name="C"><position x="1"/></Point>)", true},
        {R"(<Point id="3" name="C"><position x="1,5" y="0"/></Point>)", true},
        {R"(<Point id="3" name="C" quant="viel"><position x="1" y="0"/></Point>)", true},
        {R"(<Segment id="3" name="s"><parents>1;2</parents><position y1="0" x2="1" y2="1"/></Segment>)", true},
        {R"(<Stick id="3" name="s"><parents>1;2</parents><position x1="0" y1="0" x2="2" y2="0"/></Stick>)", true},
        {R"(<Stick id="3" name="s"><parents>1;2</parents><length>zwei</length></Stick>)", true},
        {R"(<Circle id="3" name="k"><parents>1;2</parents><radius>-1</radius></Circle>)", true},
        {R"(<Circle id="3" name="k"><parents>1;2</parents><radius>x</radius></Circle>)", true},
        {R"(<Vertex id="3" name="V" plist_index="eins"><position x="0" y="0"/></Vertex>)", true},
        {R"(<Segment id="3" name="s"><parents>1;2</parents></Segment>)", false},
        {R"(<Stick id="3" name="s"><parents>1;2</parents><length>
</length></Stick>)", false},
        {R"(<Circle id="3" name="k"><parents>1;2</parents></Circle>)", false},
        {R"(<Point id="3" name="C"><position x="1" y="-2.5"/><friends>7</friends></Point>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The answer has to be in place before reading, because the message comes up during Read.
        if (c.placeholder)
            ui.ExpectMessage(ModalResult::OK);
        const TGeoReadResult r = Read(Doc(pts + c.element));
        // A damaged element does not make the whole file fail. The placeholder also keeps its
        // place in the list, so the count stays 3 in both kinds of case.
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        ASSERT_EQ(read->Count(), 3);
        EXPECT_EQ(read->Items(2)->IsA<TGUnknown>(), c.placeholder);
    }
    // The defaults of the readable ones: a segment without position is computed from its
    // parents; a stick with an empty length has length 0 and cannot hold its ends.
    Read(Doc(pts + R"(<Segment id="3" name="s"><parents>1;2</parents></Segment>)"));
    // The cast relies on the loop above, which has shown that this same element is read as a real
    // object and not as a placeholder.
    const auto* s = static_cast<const TGShortLine*>(read->Items(2));
    EXPECT_TRUE(s->DataValid());
    // 2.0 is the x of B, the second parent, so the end can only have come from the parents.
    EXPECT_DOUBLE_EQ(s->X2, 2.0);
    Read(Doc(pts + R"(<Stick id="3" name="s"><parents>1;2</parents><length></length></Stick>)"));
    EXPECT_DOUBLE_EQ(static_cast<const TGFixLine*>(read->Items(2))->MyLength, 0.0);
}

TEST_F(PrimitiveFileTest, IndexedPointsWithoutIndexAndFreeLinesWithoutDirectionStayNotValid)
{
    const QByteArray pts = R"(<Point id="1" name="A"><position x="0" y="0"/></Point>)"
                           R"(<Point id="2" name="B"><position x="2" y="1"/></Point>)";
    // An intersection point without "plist_index" reads index -1, which no intersection has.
    Read(Doc(pts + R"(<DoubleIntersection id="3" name="S"><parents>1;2</parents></DoubleIntersection>)"
                   R"(<IntersectPoint id="4" name="T"><parents>3</parents><position x="0" y="1"/></IntersectPoint>)"
                   R"(<IntersectPoint id="5" name="U" plist_index="0"><parents>3</parents><position x="5" y="5" z="2"/></IntersectPoint>)"
                   R"(<Vertex id="6" name="V"><position x="0" y="0"/></Vertex>)"
                   R"(<BasisLine id="7" name="f"><position x1="1" y1="1" x2="1" y2="1"/></BasisLine>)"));
    ASSERT_EQ(read->Count(), 7);
    // Its stored position (0, 1) is the very place of point 0, yet it must not count as valid:
    // index -1 is refused by IsPointValid.
    const auto* T = static_cast<const TGIntersectPt*>(read->GetObj(4));
    EXPECT_EQ(T->PtIndex, -1);
    EXPECT_FALSE(T->DataValid());
    const auto* U = static_cast<const TGIntersectPt*>(read->GetObj(5));
    EXPECT_TRUE(U->DataValid());   // the age does not outlive the first update that finds the point
    // The stored position (5, 5) is replaced by the computed one: x of A is 0 and y of B is 1.
    EXPECT_DOUBLE_EQ(U->X, 0.0);
    EXPECT_DOUBLE_EQ(U->Y, 1.0);
    EXPECT_EQ(static_cast<const TGVertexPt*>(read->GetObj(6))->FPtIndex, -1);
    const auto* f = static_cast<const TGBaseLine*>(read->GetObj(7));
    // Both positions of f are (1, 1), so they give no direction.
    EXPECT_FALSE(f->DataValid());
    EXPECT_NE(f->HesseEq().tag, 0);
}

TEST_F(PrimitiveFileTest, IntergeoElementsAndConstraints)
{
    TGPoint* A = Pt(1, 0);
    TGPoint* B = Pt(0, 2);
    TGPoint* C = Pt(-1, -1);
    auto* g = Add<TGLongLine>(A, B, true);
    // (0.5, 1) is the midpoint of A and B, so the point already lies on g when it is bound.
    TGPoint* onG = BoundPt(g, 0.5, 1);
    TGBaseLine* f = FreeLine(0, 0, 0, 1);
    auto* perp = Add<TGSenkr>(C, g, true);
    auto* par = Add<TGParall>(C, g, true);
    auto* lxl = Add<TGLxLPt>(g, f, true);
    auto* k = Add<TGCircle>(A, B, true);
    auto* bis = Add<TGMSenkr>(A, C, true);
    auto* angle = Add<TGWHalb>(A, B, C, true);
    // Fixed names allow the expected texts below to be written as literals. The other objects keep
    // their generated names, which are inserted through Name().
    A->PatchName(QStringLiteral("A"));
    B->PatchName(QStringLiteral("B"));
    C->PatchName(QStringLiteral("C"));
    g->PatchName(QStringLiteral("g"));
    f->PatchName(QStringLiteral("f"));
    // Has to come after the renaming, since it holds copies of the names. It serves as the set of
    // exported objects, and the circle k is not in it.
    const QStringList all{"A", "B", "C", "g", "f", onG->Name(), perp->Name(), par->Name(), lxl->Name(), bis->Name(),
                          angle->Name()};

    pugi::xml_document doc;
    pugi::xml_node elements = doc.append_child("elements");
    EXPECT_EQ(NodeText(A->CreateI2GElementNode(elements)),
              R"(<point id="A"><euclidean_coordinates><double>1</double><double>0</double></euclidean_coordinates></point>)");
    const std::string line = NodeText(f->CreateI2GElementNode(elements));
    // The three numbers are a, b and c in a * x + b * y + c = 0, so (-1, 0, 0) is x = 0, the line
    // through (0, 0) and (0, 1).
    EXPECT_EQ(line, R"(<line id="f"><homogeneous_coordinates><double>-1</double><double>0</double><double>0</double></homogeneous_coordinates></line>)");

    const QByteArray n = perp->Name().toUtf8();
    struct Case {
        const TI2GWriter* obj;
        // An empty text means that no constraint is created.
        std::string expected;
    };
    // In each constraint the object being defined comes first, marked out="true", and what it
    // depends on follows. The intersection was built from g and f but is expected to list f before
    // g.
    const Case cases[] = {
        {A, R"(<free_point><point out="true">A</point></free_point>)"},
        {onG, "<point_on_line><point out=\"true\">" + onG->Name().toStdString() + "</point><line>g</line></point_on_line>"},
        {g, R"(<line_through_two_points><line out="true">g</line><point>A</point><point>B</point></line_through_two_points>)"},
        {f, R"(<free_line><line out="true">f</line></free_line>)"},
        {perp, "<line_perpendicular_to_line_through_point><line out=\"true\">" + perp->Name().toStdString() +
                   "</line><point>C</point><line>g</line></line_perpendicular_to_line_through_point>"},
        {par, "<line_parallel_to_line_through_point><line out=\"true\">" + par->Name().toStdString() +
                  "</line><point>C</point><line>g</line></line_parallel_to_line_through_point>"},
        {lxl, "<point_intersection_of_two_lines><point out=\"true\">" + lxl->Name().toStdString() +
                  "</point><line>f</line><line>g</line></point_intersection_of_two_lines>"},
        // The perpendicular bisector of A and C is no line through A and C: it has no constraint.
        {bis, ""},
        {angle, "<line_angular_bisector_of_three_points><line out=\"true\">" + angle->Name().toStdString() +
                    "</line><point>A</point><point>B</point><point>C</point></line_angular_bisector_of_three_points>"},
    };
    for (const Case& c : cases) {
        pugi::xml_node constraints = doc.append_child("constraints");
        EXPECT_EQ(NodeText(c.obj->CreateI2GConstraintNode(constraints, all)), c.expected);
    }
    // A parent outside the exported names gives no constraint, and nothing is appended.
    pugi::xml_node constraints = doc.append_child("constraints");
    // B is missing from the names, so one of the two points that define g cannot be referred to.
    EXPECT_FALSE(g->CreateI2GConstraintNode(constraints, QStringList{"A", "g"}));
    EXPECT_FALSE(lxl->CreateI2GConstraintNode(constraints, QStringList{"g"}));
    EXPECT_FALSE(constraints.first_child());
    // Circles have no Intergeo form of their own.
    EXPECT_EQ(dynamic_cast<const TI2GWriter*>(static_cast<TGeoObj*>(k)), nullptr);
}

// Objects without an Intergeo construction are left out with their dependants; the export is
// not given up.
TEST_F(PrimitiveFileTest, IntergeoDocumentLeavesOutWhatHasNoConstraint)
{
    TGPoint* A = Pt(1, 0);
    TGPoint* B = Pt(0, 2);
    Add<TGLongLine>(A, B, true);
    FreeLine(0, 0, 1, 1);
    auto* k = Add<TGCircle>(A, B, true);
    // The radius is the distance from A to B, sqrt(5), so (1, sqrt(5)) is the top of the circle
    // around (1, 0).
    TGPoint* onK = BoundPt(k, 1, std::sqrt(5.0));
    // Depends on the circle only through onK, so it checks that leaving out carries on over more
    // than one step.
    auto* h = Add<TGLongLine>(onK, A, true);
    pugi::xml_document doc;
    QStringList leftOut;
    CreateI2GDocument(*list, doc, leftOut);
    // The circle has no Intergeo form at all; the point on it and the line through that point have none
    // once it is missing.
    EXPECT_EQ(leftOut, (QStringList{k->Name(), onK->Name(), h->Name()}));
    // A missing child gives a null node without children, so a document lacking these parts would
    // show up as a count of 0 below.
    const pugi::xml_node construction = doc.child("construction");
    int elements = 0, constraints = 0;
    for ([[maybe_unused]] pugi::xml_node n : construction.child("elements").children())
        ++elements;
    for ([[maybe_unused]] pugi::xml_node n : construction.child("constraints").children())
        ++constraints;
    EXPECT_EQ(elements, 4);   // A, B, the line and the free line; circles have no element
    // Two free points, the line through them and the free line: each exported element has one
    // constraint.
    EXPECT_EQ(constraints, 4);
    // The free line was added after A, B and the line through them, and the objects added later
    // are left out, so its constraint is the last.
    EXPECT_STREQ(construction.child("constraints").last_child().name(), "free_line");
}

} // namespace
} // namespace primtest
