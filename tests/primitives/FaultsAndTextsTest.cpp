// Sound behaviour where a carrier or an object cannot deliver, undo of bindings, and the
// equation, range and description texts.
#include "PrimTestUtil.h"

#include "platform/NumberText.h"
#include "primitives/PrimitiveTexts.h"

#include <cmath>

namespace primtest {

namespace {
// A straight carrier that cannot give a point for any parameter.
class MutedLine : public TGLongLine {
    PLANORA_CLASS(MutedLine, TGLongLine)
public:
    // The line itself stays valid and only the conversion from a parameter fails, so the bound
    // point has to react to the return value and not to the carrier's validity.
    bool GetCoordsFromParam(double, double&, double&) const override { return false; }
};
// A deprecated point kind standing in for the old coordinate point.
class OldPoint : public TGPoint {
    PLANORA_CLASS(OldPoint, TGPoint)
public:
    // Leaves X and Y alone, so coordinates written by hand survive an update.
    void UpdateParams() override { WriteDataValid(true); UpdateScreenCoords(); }
};
} // namespace

class PrimFaults : public PrimTest {};

TEST_F(PrimFaults, CarrierWithoutPointMakesTheBoundPointNotValidExceptWhileLoading)
{
    auto* g = Add<MutedLine>(Pt(0, 0), Pt(1, 0), true);
    TGPoint* P = Pt(0.5, 0);
    P->BecomesChildOf(g);
    P->UpdateParams();
    EXPECT_FALSE(P->DataValid());
    // While loading, the failing carrier must not invalidate the point; it keeps its last
    // position, X = 0.5.
    list->WriteIsLoading(true);
    P->UpdateParams();
    EXPECT_TRUE(P->DataValid());
    EXPECT_DOUBLE_EQ(P->X, 0.5);
    list->WriteIsLoading(false);
    P->Stops2BeChildOf(g);
}

// The replacement takes over the old number and the children, and the old point gets a negative
// number. Numbers given out by the counter are therefore not affected.
TEST_F(PrimFaults, ReplacedPointGetsANumberTheCounterNeverHandsOut)
{
    auto old = std::make_unique<OldPoint>();
    old->InitConstructed(list.get());
    old->X = 2;
    old->Y = 1;
    OldPoint* O = static_cast<OldPoint*>(list->InsertObject(std::move(old)));
    auto* g = Add<TGLongLine>(O, Pt(0, 0), true);
    const int num = O->GeoNum();
    const int next = list->NextGeoNum();
    auto P = std::make_unique<TGPoint>();
    P->InitFromReplacedPoint(O);
    EXPECT_EQ(P->GeoNum(), num);
    EXPECT_LT(O->GeoNum(), 0);
    EXPECT_EQ(list->GetObj(num), nullptr);   // P is not a member yet; O left the number
    EXPECT_TRUE(g->Parent.Contains(P.get()));
    EXPECT_TRUE(O->Children.IsEmpty());
    EXPECT_EQ(P->X, 2.0);
    // The counter is untouched: the next object gets the next regular number.
    EXPECT_GE(list->NextGeoNum(), next);
    // Read while O is still in the list: NP is inserted, moved to this index, and only then is O
    // freed through its pointer.
    const int oldIndex = O->ListIndex();
    TGPoint* NP = static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    list->MoveObject(NP->ListIndex(), oldIndex);
    list->FreeObject(O);
    EXPECT_EQ(list->GetObj(num), NP);
    NP->UpdateParams();
    g->UpdateParams();
    EXPECT_TRUE(g->DataValid());
}

TEST_F(PrimFaults, DeletingALineUnlinksItsPointsAndUndoBindsThemAgain)
{
    auto* g = Add<TGLongLine>(Pt(0, 0), Pt(4, 0), true);
    TGPoint* P = BoundPt(g, 1, 0);
    TGPoint* Q = BoundPt(g, 3, 0);
    // The line is withdrawn but not freed. Its bound points stay members of the drawing and become
    // free points.
    list->InvalidateObject(g);
    EXPECT_TRUE(P->Parent.IsEmpty());
    EXPECT_FALSE(g->Children.Contains(P));
    EXPECT_TRUE(list->IsValidMember(P));
    // On rebinding the point must take its parameter from where it is now. (3.5, 0) lies on the
    // line, so it must stay there and not jump back to x = 3.
    Q->X = 3.5;   // moved freely while the line is deleted
    list->RevalidateObject(g);
    ASSERT_EQ(P->Parent.Count(), 1);
    EXPECT_EQ(P->Parent[0], g);
    EXPECT_TRUE(g->Children.Contains(Q));
    EXPECT_NEAR(Q->X, 3.5, 1e-12);
    EXPECT_NEAR(Q->Y, 0.0, 1e-12);
    // A point released on purpose is not bound again by a later undo.
    P->ReleaseFromCarrier();
    list->InvalidateObject(g);
    list->RevalidateObject(g);
    EXPECT_TRUE(P->Parent.IsEmpty());
    // Q was not released, so the same undo that leaves P free still binds Q again.
    EXPECT_TRUE(Q->Parent.Contains(g));
}

// A vector of length 0 is a legitimate object, unlike a line through two equal points. Only its
// line equation is marked invalid, so it contains no point, not even its own start, and its
// direction is (0, 0).
TEST_F(PrimFaults, ZeroVectorStaysValidWithADegenerateHesseForm)
{
    TGPoint* A = Pt(1, 1);
    TGPoint* B = Pt(1, 1);
    auto* v = Add<TGVector>(A, B, true);
    EXPECT_TRUE(v->DataValid());
    EXPECT_EQ(v->HesseEq().tag, InvalidVectorTag);
    EXPECT_FALSE(v->Includes(1, 1));
    EXPECT_EQ(v->GetNormalizedDirection().x, 0.0);
    EXPECT_EQ(v->GetNormalizedDirection().y, 0.0);
    Drag(B, {{2, 1}});
    EXPECT_EQ(v->HesseEq().tag, 0);
    EndDrag();
    // The arrowhead keeps its size on a short vector: 0.4 cm back from the tip.
    B->X = 1.01;
    B->Y = 1.0;
    v->UpdateParams();
    // At 50 pixels per cm the head reaches 0.4 cm = 20 pixels back and 0.12 cm = 6 pixels
    // sideways, about 20.9 pixels in all, although the vector itself is only half a pixel long.
    EXPECT_NEAR(std::hypot(v->sx21 - v->sx2, v->sy21 - v->sy2), std::hypot(0.4 * 50, 0.12 * 50), 1.0);
}

TEST_F(PrimFaults, FreeLineWithoutNormalStaysNotValid)
{
    auto L = std::make_unique<TGBaseLine>();
    // Both coefficients of the normal are 0, so the equation reads 3 = 0 and describes no line.
    // Neither the insertion nor a later update may make it valid.
    L->InitFromHesseEq(list.get(), 0.0, 0.0, 3.0, true);
    TGeoObj* g = list->InsertObject(std::move(L));
    EXPECT_FALSE(g->DataValid());
    g->WriteDataValid(false);
    g->UpdateParams();
    EXPECT_FALSE(g->DataValid());
    auto M = std::make_unique<TGBaseLine>();
    // The equation 2y - 2 = 0 has a normal of length 2, so the input need not be normalized.
    M->InitFromHesseEq(list.get(), 0.0, 2.0, -2.0, true);   // y = 1
    TGBaseLine* h = static_cast<TGBaseLine*>(list->InsertObject(std::move(M)));
    ASSERT_TRUE(h->DataValid());
    h->WriteDataValid(false);   // a free line refuses to become not valid
    EXPECT_TRUE(h->DataValid());
    EXPECT_TRUE(h->Includes(7, 1));
}

TEST_F(PrimFaults, EquationAndRangeTexts)
{
    struct Row {
        double x1, y1, x2, y2;
        int kind;   // 0 line, 1 segment, 2 ray
        // The characters 1 and 2 stand for the signs of the range and are replaced below. Where a
        // digit follows, the literal is split, because a hex escape would otherwise swallow it.
        // Segments and rays keep the coordinate differences as coefficients: from (3, 0) to (0,
        // 1.5) these are 1.5 and 3, and 1.5 * 3 = 4.5 stands on the right.
        const char* text;
    } rows[] = {
        {3, 0, 3, 1, 0, "{ x = 3 }"},
        {0, -3, 1, -3, 0, "{ y = -3 }"},
        {0, 0, 1, 2, 0, "{ y = 2 x }"},
        {0, 1, 1, 3, 0, "{ y = 2 x + 1 }"},
        {0, 0, 1, 1, 1, "{ -1 x + 1 y = 0;  0\x01y\x01" "1 }"},
        {3, 0, 0, 1.5, 1, "{ 1.5 x + 3 y = 4.5;  0\x01x\x01" "3 }"},
        {0, 0, 0, 2, 2, "{ -2 x + 0 y = 0;  y\x02" "0 }"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        TGPoint* A = Pt(r.x1, r.y1);
        TGPoint* B = Pt(r.x2, r.y2);
        // The casts give the three branches the common type that the conditional operator needs.
        TGStraightLine* L = r.kind == 0   ? static_cast<TGStraightLine*>(Add<TGLongLine>(A, B, true))
                            : r.kind == 1 ? static_cast<TGStraightLine*>(Add<TGShortLine>(A, B, true))
                                          : static_cast<TGStraightLine*>(Add<TGHalfLine>(A, B, true));
        QString expected = QString::fromUtf8(r.text);
        expected.replace(QChar(1), SymbolLE()).replace(QChar(2), SymbolGE());
        EXPECT_EQ(L->GetDataStr(), expected);
    }
    Settings().LineEquationType = 1;   // general form for every line
    auto* g = Add<TGLongLine>(Pt(0, 0), Pt(1, 1), true);
    EXPECT_EQ(g->GetDataStr(), QStringLiteral("{ -1 x + 1 y = 0 }"));
    // A vertical line has no slope, and NaN says so; 0 would mean a horizontal line.
    EXPECT_TRUE(std::isnan(Add<TGLongLine>(Pt(3, 0), Pt(3, 1), true)->GetValue(gvSlope)));
    EXPECT_DOUBLE_EQ(Add<TGLongLine>(Pt(0, 0), Pt(2, 1), true)->GetValue(gvSlope), 0.5);
}

// The template with each "?" replaced in turn by the formatted names of objs.
static QString Filled(QString t, std::initializer_list<const TGeoObj*> objs)
{
    // Earlier marks are already filled, so the first one left belongs to the next object. This
    // holds as long as no formatted name contains a question mark.
    for (const TGeoObj* o : objs)
        t.replace(t.indexOf(QLatin1Char('?')), 1, o->GetFormattedName());
    return t;
}

TEST_F(PrimFaults, DescriptionsFillTheirTemplates)
{
    TGPoint* A = Pt(3, -2);
    TGPoint* B = Pt(0, 4);
    EXPECT_EQ(A->GetDataStr(), QStringLiteral(" (3 | -2) "));
    EXPECT_EQ(A->GetInfo(), Filled(QStringLiteral("?  ist ein freier Basispunkt"), {A}));
    auto* s = Add<TGShortLine>(A, B, true);
    EXPECT_EQ(s->GetInfo(), Filled(QStringLiteral("?  ist die Strecke  [ ? ; ? ] "), {s, A, B}));
    auto* f = Add<TGFixLine>(A, B, 2.5, true);
    EXPECT_EQ(f->GetInfo(), Filled(QStringLiteral("?  ist eine Strecke der festen Länge 2.5 cm zwischen ? und ?"), {f, A, B}));
    auto* v = Add<TGVector>(A, B, true);
    EXPECT_EQ(v->GetInfo(), Filled(QStringLiteral("?  ist der Vektor, der ? nach ? schiebt"), {v, A, B}));
    auto* w = Add<TGVector>(B, v, true);
    EXPECT_EQ(w->GetInfo(), Filled(QStringLiteral("?  ist eine weitere Instanz des Vektors ?"), {w, v}));
    auto* w2 = Add<TGVector>(A, w, true);   // a copy of a copy hangs on the first vector
    EXPECT_EQ(w2->Parent[1], v);
    EXPECT_EQ(w2->GetAncestorVector(), v);
    // The copy has the components of the first vector, B - A = (-3, 6), wherever it starts.
    EXPECT_DOUBLE_EQ(w2->GetValue(gvX), -3.0);
    auto* h = Add<TGHalfLine>(A, B, true);
    EXPECT_EQ(h->GetInfo(), Filled(QStringLiteral("?  ist eine Halbgerade mit Startpunkt ? durch den Punkt ?"), {h, A, B}));
    auto* g = Add<TGLongLine>(A, B, true);
    EXPECT_EQ(g->GetInfo(), Filled(QStringLiteral("?  ist die Gerade  ( ? ; ? ) "), {g, A, B}));
    TGPoint* P = BoundPt(g, 0, 4);
    EXPECT_EQ(P->GetInfo(), Filled(QStringLiteral("?  ist ein Basispunkt, der an ? gebunden ist."), {P, g}));
    EXPECT_EQ(list->Items(0)->GetInfo(), Filled(QStringLiteral("?  ist der Ursprung des Koordinatensystems"), {list->Items(0)}));
    EXPECT_EQ(list->Items(1)->GetInfo(), Filled(QStringLiteral("?  ist die x-Achse des Koordiantensystems"), {list->Items(1)}));
    EXPECT_EQ(list->Items(4)->GetInfo(), Filled(QStringLiteral("?  ist der Eins-Punkt der  y-Achse"), {list->Items(4)}));
    EXPECT_DOUBLE_EQ(s->GetValue(gvSlope), 0.0);
    // For a segment gvX is the x of its midpoint: (3 + 0) / 2 = 1.5.
    EXPECT_DOUBLE_EQ(s->GetValue(gvX), 1.5);
    // Segments with exchanged ends are the same data, rays are not.
    EXPECT_TRUE(s->HasSameDataAs(NewGeoObj<TGShortLine>(list.get(), B, A, false).get()));
    EXPECT_FALSE(h->HasSameDataAs(NewGeoObj<TGHalfLine>(list.get(), B, A, false).get()));
}

TEST_F(PrimFaults, ContextMenusCarryTheirCommands)
{
    TGPoint* A = Pt(0, 0);
    TPopupMenu m;
    A->LoadContextMenuEntriesInto(m);
    std::vector<int> tags;
    for (const auto& it : m.items)
        tags.push_back(it.tag);
    // Only the presence of each command is required, so entries may be added or reordered without
    // breaking this test.
    for (int cmd : {CMD_POINT_SHAPE_MENU, CMD_SHOW_DATA, CMD_BIND_POINT, CMD_FIX_POINT, CMD_POINT_STEP, CMD_SET_TRACE_POINT})
        EXPECT_NE(std::find(tags.begin(), tags.end(), cmd), tags.end()) << cmd;
    auto* f = Add<TGFixLine>(A, Pt(1, 0), 1.0, true);
    f->LoadContextMenuEntriesInto(m);
    // The fixed-length segment's own command has to come last, after the other entries.
    EXPECT_EQ(m.items.back().caption, QStringLiteral("Streckenlänge..."));
    EXPECT_EQ(m.items.back().tag, CMD_EDIT_SEGMENT_LENGTH);
}

} // namespace primtest
