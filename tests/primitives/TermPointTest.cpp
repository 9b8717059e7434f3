// Term points, midpoints, mapped points and the older point kinds, built and dragged through the
// drawing's own interface.
#include "PrimTestUtil.h"

#include "model/DerivedInterfaces.h"
#include "primitives/GCircle.h"
#include "primitives/GTermPoint.h"

#include <cmath>

namespace primtest {
namespace {

// A function graph stand-in: y = 2x + 1. As a line it can carry points; the plain object kind
// answers the graph interface without being a line.
template <class Base>
class StandInGraph : public Base, public IFunctionGraph {
public:
    // Has a value for every x, so a point with x term 2 and y term f(x) lands at y = 2 * 2 + 1 =
    // 5.
    bool GetFunctionValue(double x, double& y) const override
    {
        y = 2 * x + 1;
        return true;
    }
    // Order 0 is the function itself and order 1 the constant slope 2. Higher orders, though
    // mathematically 0, are refused with false and leave y unwritten.
    bool GetDerivationValue(double x, int n, double& y) const override
    {
        if (n == 0)
            return GetFunctionValue(x, y);
        if (n != 1)
            return false;
        y = 2;
        return true;
    }
    // Adds the graph group to whatever Base already accepts. The two graph classes below therefore
    // differ only in what their base brings along, which is what the carrier test compares.
    bool IsCompatibleWith(int ClassGroupId) const override
    {
        return ClassGroupId == CG_FUNCTION_GRAPH || Base::IsCompatibleWith(ClassGroupId);
    }
    // The base is a template parameter, so an inherited member is found only through this->; a
    // bare WriteDataValid would not be looked up there.
    void UpdateParams() override { this->WriteDataValid(true); }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e9; }
    QString GetInfo() const override { return {}; }
};
// Terms call graphs of the function class by name.
namespace linegraph {
// Two classes can share the name TGFunktion only because each has its own namespace. This one is a
// line through its base, the one below is not.
class TGFunktion : public StandInGraph<TGLine> {
    PLANORA_CLASS(TGFunktion, TGLine)
};
} // namespace linegraph
namespace plaingraph {
class TGFunktion : public StandInGraph<TGParentObj> {
    PLANORA_CLASS(TGFunktion, TGParentObj)
};
} // namespace plaingraph

// A translation by (dx, dy) that cannot map points left of x = -5 (as an inversion cannot map
// its centre).
class StandInShift : public TGTransformation {
    PLANORA_CLASS(StandInShift, TGTransformation)

public:
    double dx = 1, dy = 2;
    bool ReadIsReversing() const override { return false; }
    // On refusal bpt stays unwritten, so a caller has to test the result before using it. The
    // limit itself still maps: x = -5 gives -4, while x = -6 is refused.
    bool GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override
    {
        if (pt.x < -5)
            return false;
        bpt = TFloatPoint{pt.x + dx, pt.y + dy};
        return true;
    }
    // Has no limit of its own, so it also returns originals left of x = -5 that GetMappedPoint
    // would refuse.
    bool GetInvMapPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override
    {
        bpt = TFloatPoint{pt.x - dx, pt.y - dy};
        return true;
    }
    bool GetMappedLine(const TVector3&, TVector3&) const override { return false; }
    bool GetMappedCircle(const TVector3&, TVector3&) const override { return false; }
    // Becomes the end of a mapped point's description, after "bei der".
    QString GetLinkableInfo() const override { return QStringLiteral("Verschiebung"); }
    void UpdateParams() override { WriteDataValid(true); }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e9; }
    QString GetInfo() const override { return {}; }
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
};

class TermPointTest : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterCircleClasses();
        RegisterTermPrimitiveClasses();
    }
    TGXPoint* TermPt(const QString& x, const QString& y)
    {
        return Add<TGXPoint>(x, y, true);
    }
    template <class G>
    G* Graph(const QString& name)
    {
        // The list takes ownership on insertion and g is empty afterwards, so the object is
        // reached through the pointer that InsertObject returns. The name is set before insertion,
        // and terms find the graph by it.
        auto g = std::make_unique<G>();
        // The qualified call picks the Init of TGeoObj itself, whatever Init overloads the classes
        // between it and G declare.
        g->TGeoObj::Init(list.get(), true);
        g->PatchName(name);
        return static_cast<G*>(list->InsertObject(std::move(g)));
    }
};

TEST_F(TermPointTest, FollowsADraggedPointThroughItsTerms)
{
    TGPoint* A = Pt(1, 2);
    // The terms below refer to the point as A, so it needs its name before they are compiled.
    A->PatchName(QStringLiteral("A"));
    TGXPoint* P = TermPt(QStringLiteral("x(A)+1"), QStringLiteral("2*y(A)"));
    ASSERT_TRUE(P->DataValid());
    EXPECT_DOUBLE_EQ(P->X, 2.0);
    EXPECT_DOUBLE_EQ(P->Y, 4.0);
    EXPECT_EQ(P->Parent[0], list->Items(0)) << "the origin comes first";
    EXPECT_TRUE(P->Parent.Contains(A));
    // A parent stands before its child in the list, so a pass from front to back reaches A before
    // the point computed from it.
    EXPECT_LT(list->IndexOf(A), list->IndexOf(P));

    // With A at (3, -1) the terms give 3 + 1 = 4 and 2 * -1 = -2. The position comes from a mouse
    // drag, hence the tolerance instead of an exact comparison.
    Drag(A, {{3.0, -1.0}});
    EndDrag();
    EXPECT_NEAR(P->X, 4.0, 1e-9);
    EXPECT_NEAR(P->Y, -2.0, 1e-9);

    // New coordinates drop A as a parent; the origin stays.
    P->SetNewCoords(QStringLiteral("5"), QStringLiteral("x^2"));
    EXPECT_FALSE(P->Parent.Contains(A));
    EXPECT_EQ(P->Parent[0], list->Items(0));
    EXPECT_DOUBLE_EQ(P->X, 5.0);
    // The x in the second term is the point's own first coordinate, here 5, so the x term has to
    // be evaluated before the y term.
    EXPECT_DOUBLE_EQ(P->Y, 25.0);
}

// A drawing without the coordinate system's objects (written by hand or by another program): its
// first object is the user's, never the origin a term point follows. The terms' objects are the
// point's only parents, released with their term, and erasing the first object leaves the point.
TEST_F(TermPointTest, InADrawingWithoutCoordinateSystemOnlyTheTermsAreParents)
{
    // Replaces the fixture's list, and with it the objects it owned. This must happen before any
    // point is made, because pointers into the old list would dangle.
    list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    list->InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    // Stands at index 0 and at (0, 0), just where an origin would be, so neither its place in the
    // list nor its coordinates may make it a parent.
    TGPoint* first = Pt(0, 0);
    TGPoint* A = Pt(1, 2);
    A->PatchName(QStringLiteral("A"));
    ASSERT_EQ(list->CoSysCount(), 0);
    TGXPoint* P = TermPt(QStringLiteral("x(A)+1"), QStringLiteral("2"));
    ASSERT_TRUE(P->DataValid());
    EXPECT_EQ(P->Parent.Count(), 1);
    EXPECT_TRUE(P->Parent.Contains(A));
    P->SetNewCoords(QStringLiteral("5"), QStringLiteral("x^2"));
    // Neither new term names an object, so the last parent goes. The link is cut on both sides: A
    // no longer lists P as a child either.
    EXPECT_TRUE(P->Parent.IsEmpty());
    EXPECT_FALSE(A->Children.Contains(P));

    // A free point fixed in place follows no origin either.
    TGPoint* B = Pt(3, 1);
    auto made = std::make_unique<TGXPoint>();
    made->InitFromBasePt(B);
    EXPECT_TRUE(made->Parent.IsEmpty());
    TGeoObj* fixed = list->InsertObject(std::move(made));
    list->FreeObject(B);

    // Had either point taken the first object as a parent, erasing that object would endanger it
    // as a dependent; both must still be members of the list.
    list->InvalidateObject(first);
    EXPECT_TRUE(list->IsValidMember(P));
    EXPECT_TRUE(list->IsValidMember(fixed));
}

TEST_F(TermPointTest, TermsThatFailLeaveThePointNotValidAndAreReported)
{
    // The two flags are separate: buggy means that the text does not compile, not valid means that
    // the point has no coordinates. A term can compile and still have no value.
    struct Case {
        const char16_t* x;
        const char16_t* y;
        bool valid;
        bool buggy;
    };
    // "2+" breaks off and does not compile. sqrt(1-2) and ln(-1) compile but have no real value,
    // so those points are not valid without being buggy.
    for (const Case c : {Case{u"2", u"x^2", true, false}, Case{u"2+", u"1", false, true},
                         Case{u"1", u"sqrt(x-2)", false, false}, Case{u"-1", u"ln(x)", false, false}}) {
        TGXPoint* P = TermPt(QString::fromUtf16(c.x), QString::fromUtf16(c.y));
        SCOPED_TRACE(P->XTerm().Term().source_str.toStdString() + " | " + P->YTerm().Term().source_str.toStdString());
        EXPECT_EQ(P->DataValid(), c.valid);
        EXPECT_EQ(P->HasBuggyTerm(), c.buggy);
    }
    TGXPoint* P = TermPt(QStringLiteral("2"), QStringLiteral("x^2"));
    EXPECT_DOUBLE_EQ(P->Y, 4.0);
    // A y term that uses x is enough for the style of a constructed point, even though neither
    // term names an object.
    EXPECT_EQ(P->MyShape(), Settings().DefConstrPointStyle);
    EXPECT_EQ(TermPt(QStringLiteral("2"), QStringLiteral("-3"))->MyShape(), Settings().DefCoordPointStyle)
        << "constant terms give the style of a coordinate point";
    EXPECT_TRUE(P->IsCompatibleWith(CG_FIXED_POINT));
    EXPECT_TRUE(P->IsCompatibleWith(CG_GRID_SNAPPABLE));
    EXPECT_FALSE(P->IsCompatibleWith(CG_DRAGGABLE));
    EXPECT_FALSE(P->IsCompatibleWith(CG_CURVE_POINT));
}

TEST_F(TermPointTest, EqualTermsAreTheSamePoint)
{
    TGXPoint* P = TermPt(QStringLiteral("1/2"), QStringLiteral("3"));
    int err = 0;
    // Inserting a duplicate adds nothing: the list hands back the object it already holds and
    // reports ioExists through err.
    TGeoObj* again = list->InsertObject(NewGeoObj<TGXPoint>(list.get(), QStringLiteral("1/2"), QStringLiteral("3"), true), err);
    EXPECT_EQ(again, P);
    EXPECT_EQ(err, ioExists);
    // Equal value but another tree is another point.
    TGeoObj* other = list->InsertObject(NewGeoObj<TGXPoint>(list.get(), QStringLiteral("0.5"), QStringLiteral("3"), true), err);
    EXPECT_NE(other, P);
    EXPECT_FALSE(P->HasSameValueAs(QVariant(QStringLiteral("1/2"))));   // no "|"
    EXPECT_TRUE(P->HasSameValueAs(QVariant(QStringLiteral("1/2|3"))));
}

TEST_F(TermPointTest, BoundToAGraphOnlyWhenTheGraphIsALine)
{
    auto* f = Graph<linegraph::TGFunktion>(QStringLiteral("f"));
    // g is a graph but no line: a point on it is bound to nothing.
    ASSERT_NE(Graph<plaingraph::TGFunktion>(QStringLiteral("g")), nullptr);
    struct Case {
        const char16_t* x;
        const char16_t* y;
        const TGeoObj* carrier;
    };
    // The carrier is recognised from the form of the terms: the argument of the call must be x or
    // the same expression as the x term, as with 1+1 and f(1+1). Another argument, or anything
    // added to the call, leaves the point unbound.
    for (const Case c : {Case{u"2", u"f(x)", f}, Case{u"2", u"f'(x)", f}, Case{u"1+1", u"f(1+1)", f},
                         Case{u"2", u"f(2*x)", nullptr}, Case{u"2", u"f(x)+1", nullptr},
                         Case{u"2", u"g(x)", nullptr}}) {
        TGXPoint* P = TermPt(QString::fromUtf16(c.x), QString::fromUtf16(c.y));
        SCOPED_TRACE(P->YTerm().Term().source_str.toStdString() + " " + P->YTerm().Term().error_str.toStdString());
        ASSERT_TRUE(P->DataValid());
        // A non-null start value shows that IsLineBound writes null itself when there is no
        // carrier. The pointer is only compared, never dereferenced.
        TGeoObj* TL = reinterpret_cast<TGeoObj*>(1);
        EXPECT_EQ(P->IsLineBound(TL), c.carrier != nullptr);
        EXPECT_EQ(TL, c.carrier);
        EXPECT_EQ(P->IsCompatibleWith(CG_CURVE_POINT), c.carrier != nullptr);
        EXPECT_EQ(P->IsIncidentWith(f), c.carrier == f);
    }
    TGXPoint* P = TermPt(QStringLiteral("2"), QStringLiteral("f(x)"));
    EXPECT_DOUBLE_EQ(P->Y, 5.0);
    EXPECT_EQ(P->Carrier(), f);
}

TEST_F(TermPointTest, DescriptionAndRenamesShowInTheTerms)
{
    TGPoint* A = Pt(1, 2);
    A->PatchName(QStringLiteral("A"));
    TGXPoint* P = TermPt(QStringLiteral("x(A)"), QStringLiteral("3"));
    P->PatchName(QStringLiteral("P"));
    EXPECT_EQ(P->GetInfo(), QStringLiteral("P  ist ein Punkt mit den bestimmten Koordinaten ( x(A) | 3 )."));
    A->PatchName(QStringLiteral("B"));
    // The term holds on to the object, not to its name: after the rebuild the text reads x(B), and
    // the value is still 1.
    list->RebuildTermStrings();
    EXPECT_EQ(P->XTerm().Term().source_str, QStringLiteral("x(B)"));
    EXPECT_DOUBLE_EQ(P->X, 1.0);

    TPopupMenu menu;
    P->LoadContextMenuEntriesInto(menu);
    // Must stop the test on failure, since size() - 3 on a shorter menu would wrap around to a
    // huge index. Only the last three entries are compared, so entries in front of them do not
    // matter.
    ASSERT_GE(menu.items.size(), 3u);
    EXPECT_EQ(menu.items[menu.items.size() - 3].caption, QStringLiteral("-"));
    EXPECT_EQ(menu.items[menu.items.size() - 2].tag, CMD_EDIT_COORDS);
    EXPECT_EQ(menu.items.back().tag, CMD_UNFIX_POINT);
}

TEST_F(TermPointTest, FixingAFreePointKeepsItsPlaceNameAndChildren)
{
    TGPoint* A = Pt(1.5, -2);
    A->PatchName(QStringLiteral("A"));
    TGPoint* B = Pt(3, 1);
    auto* s = Add<TGShortLine>(A, B, true);
    // Remembered beforehand, because InitFromBasePt passes A's number on to the new point and
    // gives A another one.
    const int num = A->GeoNum();
    auto P = std::make_unique<TGXPoint>();
    P->InitFromBasePt(A);
    EXPECT_EQ(P->GeoNum(), num);
    EXPECT_EQ(P->Name(), QStringLiteral("A"));
    EXPECT_EQ(P->XTerm().Term().source_str, QStringLiteral("1.5"));
    EXPECT_EQ(P->YTerm().Term().source_str, QStringLiteral("-2"));
    EXPECT_TRUE(P->Children.Contains(s));
    EXPECT_FALSE(A->ShowsAlways());
    EXPECT_NE(A->GeoNum(), num);
    int err = 0;
    // Inserted at A's index, the fixed point stands before the segment s that now depends on it. A
    // is freed only afterwards, when s is no longer its child.
    TGXPoint* fixed = static_cast<TGXPoint*>(list->InsertObject(std::move(P), err, list->IndexOf(A)));
    ASSERT_NE(fixed, nullptr);
    list->FreeObject(A);
    list->UpdateAllObjects();
    EXPECT_DOUBLE_EQ(s->X1, 1.5);
    EXPECT_EQ(list->GetObj(num), fixed);
}

TEST_F(TermPointTest, MidpointOfEveryParentKind)
{
    TGPoint* A = Pt(1, 1);
    TGPoint* B = Pt(3, 5);
    auto* s = Add<TGShortLine>(A, B, true);
    auto* k = Add<TGCircle>(A, B, true);
    TGBaseLine* free = FreeLine(0, 0, 1, 1);
    struct Case {
        TGeoObj* p1;
        TGeoObj* p2;
        bool valid;
        double x, y;
    };
    // Two points give the mean, ((1+3)/2, (1+5)/2) = (2, 3); a single point gives itself, a
    // segment its middle and a circle its centre. An unbounded line has no middle, so its
    // coordinates in the table are not read.
    for (const Case c : {Case{A, B, true, 2, 3}, Case{A, nullptr, true, 1, 1}, Case{s, nullptr, true, 2, 3},
                         Case{k, nullptr, true, 1, 1}, Case{free, nullptr, false, 0, 0}}) {
        auto* M = Add<TGMiddlePt>(c.p1, c.p2, true);
        SCOPED_TRACE(c.p1->Name().toStdString());
        EXPECT_EQ(M->DataValid(), c.valid);
        if (c.valid) {
            EXPECT_DOUBLE_EQ(M->X, c.x);
            EXPECT_DOUBLE_EQ(M->Y, c.y);
        }
    }
    auto* M = Add<TGMiddlePt>(A, B, true);
    M->PatchName(QStringLiteral("M"));
    A->PatchName(QStringLiteral("A"));
    B->PatchName(QStringLiteral("B"));
    EXPECT_EQ(M->GetInfo(), QStringLiteral("M  ist der Mittelpunkt der Strecke [ A ; B ]"));
    auto* onLine = Add<TGMiddlePt>(free, nullptr, true);
    EXPECT_TRUE(onLine->GetInfo().isEmpty());

    // B moves to (5, 1), so the midpoint becomes ((1+5)/2, (1+1)/2) = (3, 1).
    Drag(B, {{5.0, 1.0}});
    EndDrag();
    EXPECT_NEAR(M->X, 3.0, 1e-9);
    EXPECT_NEAR(M->Y, 1.0, 1e-9);
}

TEST_F(TermPointTest, MappedPointFollowsItsMapping)
{
    TGPoint* A = Pt(1, 1);
    A->PatchName(QStringLiteral("A"));
    auto shift = std::make_unique<StandInShift>();
    shift->TGeoObj::Init(list.get(), false);
    auto* T = static_cast<StandInShift*>(list->InsertObject(std::move(shift)));
    auto* M = Add<TGMappedPoint>(A, T, true);
    M->PatchName(QStringLiteral("A'"));
    ASSERT_TRUE(M->DataValid());
    EXPECT_DOUBLE_EQ(M->X, 2.0);
    EXPECT_DOUBLE_EQ(M->Y, 3.0);
    EXPECT_EQ(M->GetInfo(), QStringLiteral("A'  ist das Bild des Punktes A bei der Verschiebung"));

    int err = 0;
    EXPECT_EQ(list->InsertObject(NewGeoObj<TGMappedPoint>(list.get(), A, T, true), err), M);

    // x = -6 lies beyond the mapping's limit of -5. The drag is not ended before A comes back, so
    // the image has to recover within the same drag.
    Drag(A, {{-6.0, 0.0}});
    EXPECT_FALSE(M->DataValid()) << "the mapping cannot map this point";
    Drag(A, {{0.0, 0.0}});
    EndDrag();
    EXPECT_TRUE(M->DataValid());
    EXPECT_NEAR(M->X, 1.0, 1e-9);
}

TEST_F(TermPointTest, OlderPointKindsComputeUntilTheyAreReplaced)
{
    // The first object is the coordinate system's origin; its type is checked before the cast.
    TGPoint* O = list->Items(0)->IsA<TGPoint>() ? static_cast<TGPoint*>(list->Items(0)) : nullptr;
    ASSERT_NE(O, nullptr);
    TGPoint* P = Pt(4, 0);
    TGPoint* R = Pt(2, 0);
    auto* k = Add<TGCircle>(O, R, true);
    // Inversion in the circle about O with radius 2: the distances of a point and its image from O
    // multiply to 2 * 2 = 4, so P at 4 goes to 1. The centre has no image.
    auto* inverted = Add<TGMirrorPt>(std::initializer_list<TGeoObj*>{P, k}, true);
    EXPECT_NEAR(inverted->X, 1.0, 1e-12);
    EXPECT_NEAR(inverted->Y, 0.0, 1e-12);
    auto* atCentre = Add<TGMirrorPt>(std::initializer_list<TGeoObj*>{O, k}, true);
    EXPECT_FALSE(atCentre->DataValid());
    // With a point as second parent the same class reflects through it: 2 * 2 - 4 = 0.
    auto* mirrored = Add<TGMirrorPt>(std::initializer_list<TGeoObj*>{P, R}, true);
    EXPECT_DOUBLE_EQ(mirrored->X, 0.0);

    TGPoint* E = Pt(5, 3);
    auto* v = Add<TGVector>(P, E, true);
    // Kept out of the list at first, because insertion yields E in its place. The coordinates,
    // (4+1, 0+3) = (5, 3), and the description must be read before the object is moved away.
    auto moved = NewGeoObj<TGMovedPt>(list.get(), std::initializer_list<TGeoObj*>{P, v}, true);
    EXPECT_DOUBLE_EQ(moved->X, 5.0);
    EXPECT_DOUBLE_EQ(moved->Y, 3.0);
    EXPECT_FALSE(moved->HasSameDataAs(R));
    moved->PatchName(QStringLiteral("Q"));
    EXPECT_EQ(moved->GetInfo(), QStringLiteral("[=- Q  ist ein veraltetes Objekt vom Typ \"TGMovedPt\") -=]"));
    EXPECT_EQ(list->InsertObject(std::move(moved)), E) << "a start point moved by its vector is the end point";
}

} // namespace
} // namespace primtest
