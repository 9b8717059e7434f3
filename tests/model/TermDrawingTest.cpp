// The drawing as the term engine sees it: lookups, kinds, values, hidden measurements of d( ) and
// w( ), renames and deletions followed by the terms, and the undo area kept while compiling.
#include "TermDrawingTestClasses.h"

#include "math/TermOutput.h"
#include "platform/Settings.h"

#include <limits>

namespace termtest {
namespace {

using modeltest::Add;

// Compiles terms against a live drawing and checks what the view from list->Terms() answers, then
// changes the drawing and calculates the same terms again. Compiling d( ) or w( ) can insert
// hidden measurement objects into the list, and later terms share them. The list is split at
// LastValidObjIndex: objects up to it are valid, those behind it are deleted but kept for redo.
// InvalidateObject and RevalidateObject move objects across that boundary, while FreeObject
// removes them for good. A compiled term has to follow all of this without being compiled again.
TEST_F(TermDrawingTest, LooksUpThroughTheNumberIndexAndSkipsTheUndoAreaForValidObjects)
{
    TGeoObj* A = Point(QStringLiteral("A"), 1.0, 2.0);
    TGeoObj* B = Point(QStringLiteral("B"), 4.0, 6.0);
    TermDrawing& d = list->Terms();
    EXPECT_EQ(&d, &list->Terms());   // one view per drawing
    EXPECT_EQ(d.GetObj(A->GeoNum()), A);
    EXPECT_EQ(d.GetValidObj(B->GeoNum()), B);
    // Zero and a number that no object holds both give null, so callers can pass on any number and
    // test the result.
    EXPECT_EQ(d.GetObj(0), nullptr);
    EXPECT_EQ(d.GetObj(99999), nullptr);
    EXPECT_EQ(d.ObjNum(B), B->GeoNum());
    EXPECT_EQ(d.ReadName(A), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(d.GetValue(B, TermValueSel::Y), 6.0);

    list->InvalidateObject(B);
    // A deleted object keeps its number and is still found by it; only GetValidObj also looks at
    // which side of the boundary it lies.
    EXPECT_EQ(d.GetObj(B->GeoNum()), B);
    EXPECT_EQ(d.GetValidObj(B->GeoNum()), nullptr);
    EXPECT_EQ(d.LastValidObjIndex(), list->LastValidObjIndex);
    // Count is one past the last index; like -1 it must give null and not read outside the list.
    EXPECT_EQ(d.ObjAt(list->Count()), nullptr);
    EXPECT_EQ(d.ObjAt(-1), nullptr);
}

TEST_F(TermDrawingTest, TellsKindsByClassNameWithExactKindsExact)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    TGeoObj* B = Point(QStringLiteral("B"), 3.0, 4.0);
    TGeoObj* M = Add<modeltest::TGMiddlePt>(*list, {A, B});
    TGeoObj* s = Add<modeltest::TGShortLine>(*list, {A, B});
    TGeoObj* k = Add<modeltest::TGCircle>(*list, {A, B});
    TGeoObj* dist = list->InsertObject(MakeHiddenDist(*list, A, B));
    TermDrawing& d = list->Terms();
    struct Row {
        TGeoObj* obj;
        TermObjKind kind;
        bool expected;
    };
    // One object can answer to several kinds: the midpoint is both Point and ParentObj, the
    // segment both ShortLine and Line. Null is of no kind and must not be dereferenced.
    const Row rows[] = {
        {A, TermObjKind::Point, true},          {M, TermObjKind::Point, true},
        {M, TermObjKind::ParentObj, true},      {s, TermObjKind::ShortLine, true},
        {s, TermObjKind::Line, true},           {s, TermObjKind::Point, false},
        {k, TermObjKind::Circle, true},         {k, TermObjKind::ShortLine, false},
        {dist, TermObjKind::DistLine, true},    {A, TermObjKind::DistLine, false},
        {k, TermObjKind::ClosedLine, false},    {A, TermObjKind::Number, false},
        {nullptr, TermObjKind::Point, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(d.IsKind(r.obj, r.kind), r.expected)
            << (r.obj ? r.obj->ClassName().toStdString() : "null") << " kind " << int(r.kind);
    // ClosedLine depends on the object's state, not on its class: the same circle gave false in
    // the table above.
    static_cast<modeltest::TestObj*>(k)->m_closed = true;
    EXPECT_TRUE(d.IsKind(k, TermObjKind::ClosedLine));
}

TEST_F(TermDrawingTest, ObjectFunctionsReadTheDrawingObjects)
{
    Point(QStringLiteral("A"), 1.0, 2.0);
    Point(QStringLiteral("B"), 4.0, 6.0);
    Number(QStringLiteral("s"), 0.25);
    struct Case {
        const char* text;
        double x;
        double value;
    };
    // A(1,2) and B(4,6) are 3 and 4 apart along the axes, so d(A;B) is 5. That gives 2*5 = 10, and
    // 5 - 0.25 = 4.75 with s = 0.25. Only the last case uses x.
    const Case cases[] = {
        {"x(A) + y(B)", 0.0, 7.0},
        {"2*d(A;B)", 0.0, 10.0},
        {"d(A;B) - val(s)", 0.0, 4.75},
        {"s*4", 0.0, 1.0},   // a bare value object reads as val( )
        {"2*sin(x) + d(A;B)*x^2 - val(s)", 2.0, 5.0 * 4.0 + 2.0 * std::sin(2.0) - 0.25},
    };
    for (const Case& c : cases) {
        auto t = Compile(QString::fromLatin1(c.text));
        ASSERT_TRUE(t->is_okay()) << c.text << ": " << t->error_str.toStdString();
        double y = 0.0;
        t->Calculate(c.x, y);
        // Asked again after Calculate, because evaluating can fail even when compiling went well.
        EXPECT_TRUE(t->is_okay()) << c.text;
        EXPECT_NEAR(y, c.value, 1e-12) << c.text;
    }
}

TEST_F(TermDrawingTest, WrongKindsAndUnknownNamesFailToCompile)
{
    Point(QStringLiteral("A"), 1.0, 2.0);
    struct Case {
        const char* text;
        int message;
        int spot;
    };
    // The spot counts characters from 1 and points at the offending name: in "d(A;Q)" the Q is the
    // fifth character, in "2*A" the A is the third.
    const Case cases[] = {
        {"val(A)", RS_WrongObjectType, 5},
        {"d(A;Q)", RS_UnknownObject, 5},
        {"2*A", RS_UnknownIdentifier, 3},
        {"w(A)", RS_InvalidAngleObject, 3},
    };
    for (const Case& c : cases) {
        auto t = Compile(QString::fromLatin1(c.text));
        EXPECT_EQ(t->status, tbCompError) << c.text;
        EXPECT_EQ(t->error_str, TermMessage(c.message)) << c.text << ": " << t->error_str.toStdString();
        EXPECT_EQ(t->error_spot, c.spot) << c.text;
    }
}

TEST_F(TermDrawingTest, DistanceReusesItsHiddenMeasurement)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    TGeoObj* B = Point(QStringLiteral("B"), 3.0, 4.0);
    // Together with the next term this asks for the same distance three times, yet only one object
    // may come of it.
    auto first = Compile(QStringLiteral("d(A;B) + d(A;B)"));
    auto second = Compile(QStringLiteral("d(A;B)"));
    ASSERT_TRUE(first->is_okay());
    ASSERT_TRUE(second->is_okay());
    EXPECT_EQ(CountOf("TGDistLine"), 1);
    TGeoObj* m = nullptr;
    // Stops at the boundary, so a deleted measurement waiting for redo would not be picked up.
    for (int i = 0; i <= list->LastValidObjIndex; ++i)
        if (list->Items(i)->IsExactlyNamed("TGDistLine"))
            m = list->Items(i);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->ShowsAlways());   // hidden
    // Being a child of both points is what makes the measurement follow their moves and their
    // deletion.
    EXPECT_EQ(m->Parent[0], A);
    EXPECT_EQ(m->Parent[1], B);
    // The source form names the measurement, and through it the points.
    EXPECT_EQ(second->source_str, QStringLiteral("d(A;B)"));
    EXPECT_TRUE(first->HasSameDataAs(*Compile(QStringLiteral("d(A;B) + d(A;B)"))));
}

TEST_F(TermDrawingTest, AngleWidthMakesTheAngleAndItsMeasurementOnce)
{
    // The legs from S run along the two axes, so the angle is a right one; the term gives it in
    // radians, pi/2, whatever the leg lengths.
    Point(QStringLiteral("A"), 1.0, 0.0);
    Point(QStringLiteral("S"), 0.0, 0.0);
    Point(QStringLiteral("C"), 0.0, 2.0);
    auto t = Compile(QStringLiteral("w(A;S;C)"));
    ASSERT_TRUE(t->is_okay()) << t->error_str.toStdString();
    double y = 0.0;
    t->Calculate(0.0, y);
    EXPECT_NEAR(y, M_PI / 2.0, 1e-12);
    EXPECT_TRUE(t->is_angle());
    auto again = Compile(QStringLiteral("2*w(A;S;C)"));
    ASSERT_TRUE(again->is_okay());
    // Each w( ) needs two objects, the angle and its width, and the second term must find both
    // again.
    EXPECT_EQ(CountOf("TGAngle"), 1);
    EXPECT_EQ(CountOf("TGAngleWidth"), 1);
}

TEST_F(TermDrawingTest, WithoutFactoriesAMeasurementTermIsNotValidButNeverCrashes)
{
    SetHiddenDistFactory(nullptr);
    SetHiddenAngleFactory(nullptr);
    Point(QStringLiteral("A"), 0.0, 0.0);
    Point(QStringLiteral("B"), 3.0, 4.0);
    Point(QStringLiteral("C"), 0.0, 1.0);
    for (const char* text : {"d(A;B)", "w(A;B;C)"}) {
        auto t = Compile(QString::fromLatin1(text));
        double y = 7.0;
        t->Calculate(0.0, y);
        // Checked only after Calculate: without a factory d( ) still compiles, and the lack shows
        // when the value is needed.
        EXPECT_FALSE(t->is_okay()) << text;
        EXPECT_FALSE(t->error_str.isEmpty()) << text;
    }
    EXPECT_EQ(CountOf("TGDistLine") + CountOf("TGAngle") + CountOf("TGAngleWidth"), 0);
}

TEST_F(TermDrawingTest, CompilingKeepsTheUndoArea)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    Point(QStringLiteral("B"), 3.0, 4.0);
    TGeoObj* C = Point(QStringLiteral("C"), 1.0, 1.0);
    TGeoObj* D = Point(QStringLiteral("D"), 2.0, 1.0);
    TGeoObj* seg = Add<modeltest::TGShortLine>(*list, {C, D});
    TGeoObj* old = list->InsertObject(MakeHiddenDist(*list, A, C));
    // Two construction steps back: the segment and the old measurement wait for redo.
    list->InvalidateObject(old);
    // Deleted second, seg lands directly behind the boundary and ahead of old, which is the order
    // redo relies on below.
    list->InvalidateObject(seg);
    // This difference is the number of objects behind the boundary: with six objects and a last
    // valid index of 3 it is 6 - 1 - 3 = 2.
    ASSERT_EQ(list->Count() - 1 - list->LastValidObjIndex, 2);

    auto t = Compile(QStringLiteral("d(A;B)"));   // a new hidden measurement
    ASSERT_TRUE(t->is_okay());
    // The new measurement has to go in ahead of the boundary. Appended behind it the count would
    // be 3, and with the undo area dropped it would be 0.
    EXPECT_EQ(list->Count() - 1 - list->LastValidObjIndex, 2);
    auto u = Compile(QStringLiteral("d(A;C)"));   // the deleted equal one comes back
    ASSERT_TRUE(u->is_okay());
    // The term takes back the very object that was deleted, not a copy, so the undo area shrinks
    // by one and only seg is left in it.
    EXPECT_TRUE(list->IsValidMember(old));
    EXPECT_EQ(list->Count() - 1 - list->LastValidObjIndex, 1);
    // Redo still restores the segment, unharmed.
    ASSERT_EQ(list->Items(list->LastValidObjIndex + 1), seg);
    list->RevalidateObject(seg);
    EXPECT_TRUE(list->IsValidMember(seg));
    EXPECT_FALSE(seg->Name().startsWith(u'_'));
    double y = 0.0;
    u->Calculate(0.0, y);
    EXPECT_NEAR(y, std::hypot(1.0, 1.0), 1e-12);
    ExpectSound();
}

TEST_F(TermDrawingTest, RenamingAnObjectRenamesItInEveryTerm)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    Point(QStringLiteral("B"), 3.0, 4.0);
    TermOwner* one = Owner(QStringLiteral("2*d(A;B) + x(A)"));
    TermOwner* two = Owner(QStringLiteral("if(x(A) < 1; y(A); 0)"));
    ASSERT_TRUE(one->term.IsOkay());
    ASSERT_TRUE(two->term.IsOkay());
    // Nothing is compiled again here; the new name alone has to reach the stored source of each
    // term.
    A->SetNewName(QStringLiteral("P"));
    EXPECT_EQ(one->term.Term().source_str, QStringLiteral("2*d(P;B) + x(P)"));
    EXPECT_EQ(two->term.Term().source_str, QStringLiteral("if(x(P) < 1; y(P); 0)"));
    // The object-number form does not change with names.
    const QString a = QString::number(A->GeoNum()), b = QString::number(A->GeoNum() + 1);
    // b relies on B having been inserted right after A, so that its number is one higher. With
    // numbers 1 and 2 the text reads "2 * d(%1;%2) + X(%1)".
    EXPECT_EQ(one->term.GeoNumString(), "2 * d(%" + a + ";%" + b + ") + X(%" + a + ")");
}

TEST_F(TermDrawingTest, DeletingANamedObjectInvalidatesTheTermAndUndoBringsItBack)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    Point(QStringLiteral("B"), 3.0, 4.0);
    TermOwner* o = Owner(QStringLiteral("d(A;B) + x(A)"));
    ASSERT_TRUE(o->DataValid());
    EXPECT_DOUBLE_EQ(o->value, 5.0);
    // Marks where the boundary stood, so the loop below knows when everything deleted along with A
    // is back.
    const int before = list->LastValidObjIndex;

    list->InvalidateObject(A);   // the measurement and the owner depend on A
    EXPECT_FALSE(list->IsValidMember(o));
    double y = 0.0;
    EXPECT_FALSE(o->term.Calculate(0.0, y));
    // An update of the deleted owner must not keep the old 5.0 as valid data.
    o->UpdateParams();
    EXPECT_FALSE(o->DataValid());

    // Redo takes the object right behind the boundary each time; reviving it moves the boundary on
    // until it stands where it was.
    while (list->LastValidObjIndex < before)
        list->RevalidateObject(list->Items(list->LastValidObjIndex + 1));
    EXPECT_TRUE(list->IsValidMember(o));
    EXPECT_TRUE(o->DataValid());
    EXPECT_DOUBLE_EQ(o->value, 5.0);
    EXPECT_EQ(o->term.Source(), QStringLiteral("d(A;B) + x(A)"));
    ExpectSound();
}

TEST_F(TermDrawingTest, OldDrawingsReadTermsInDegrees)
{
    TermDrawing& d = list->Terms();
    list->LastEditProg = QStringLiteral("TARVIK Planora");
    list->LastEditVers = QStringLiteral("3.2.0.100");
    EXPECT_TRUE(d.IsOldDegRadProblemVersion());
    list->LastEditVers = QStringLiteral("3.2.0.240");
    EXPECT_FALSE(d.IsOldDegRadProblemVersion());
    list->LastEditProg = QStringLiteral("Other");
    list->LastEditVers = QStringLiteral("1.0");
    EXPECT_FALSE(d.IsOldDegRadProblemVersion());
    // This setting decides by itself, even though the last editing program is still the other one.
    Settings().DrawingProgVersion = QStringLiteral("2.6");
    EXPECT_TRUE(d.IsOldDegRadProblemVersion());
    d.IncOldAngleTermCount();
    EXPECT_EQ(list->OldAngleTermCount, 1);
}

} // namespace
} // namespace termtest

namespace termtest {
namespace {

TEST_F(TermDrawingTest, ObjectLookupsFollowDeletionsFreesAndNewNumbers)
{
    TGNumber* n = Number(QStringLiteral("n"), 2.0);
    TGNumber* m = Number(QStringLiteral("m"), 7.0);
    auto t = Compile(QStringLiteral("val(n)"));
    ASSERT_TRUE(t->is_okay());
    // Saved because n is freed further down, and its number is then given to m.
    const int num = n->GeoNum();
    double y = 0.0;
    t->Calculate(0.0, y);
    EXPECT_DOUBLE_EQ(y, 2.0);

    list->InvalidateObject(n);   // stays in the index, behind the valid part
    t->Calculate(0.0, y);
    EXPECT_EQ(t->error_str, TermMessage(RS_NoFittingObject));
    list->RevalidateObject(n);
    t->Calculate(0.0, y);
    EXPECT_TRUE(t->is_okay());

    list->FreeObject(n);   // gone for good: the number resolves to nothing
    // Cleared so that the 2.0 from the last good calculation cannot pass for a result of the
    // failed one.
    y = 0.0;
    t->Calculate(0.0, y);
    EXPECT_FALSE(t->is_okay());
    EXPECT_DOUBLE_EQ(y, 0.0);

    // The term refers to its object by number, so val(n) now reads m and gives 7. Anything
    // remembered about the freed n must not be used.
    m->PatchGeoNum(num);   // another object takes the number
    t->Calculate(0.0, y);
    EXPECT_TRUE(t->is_okay());
    EXPECT_DOUBLE_EQ(y, 7.0);
}

} // namespace
} // namespace termtest

namespace termtest {
namespace {

TEST_F(TermDrawingTest, InfoTextNamesObjectsAndMarksThoseWithoutMeasurement)
{
    TGeoObj* A = Point(QStringLiteral("A"), 0.0, 0.0);
    TGeoObj* B = Point(QStringLiteral("B"), 3.0, 4.0);
    TGeoObj* C = Point(QStringLiteral("C"), 1.0, 1.0);
    // d( ) gets a measurement and can be written with names, but tv( ) has none, so its points
    // appear as "?" and are handed over in names, in the order of the marks.
    auto t = Compile(QStringLiteral("2*sin(x) + d(A;B) - tv(A;B;C)*x(C)"));
    ASSERT_TRUE(t->is_okay());
    QString info;
    std::vector<const TGeoObj*> names;
    t->GetInfo(info, names);
    EXPECT_EQ(info, QStringLiteral("2 * SIN ( x ) + d(A;B) - TV(?;?;?) * X(C)"));
    EXPECT_EQ(names, (std::vector<const TGeoObj*>{A, B, C}));

    // Without its measurement a distance names its points through the list as well.
    SetHiddenDistFactory(nullptr);
    // The first term made a measurement for A and B only, so this pair has none to fall back on.
    auto u = Compile(QStringLiteral("d(B;C)"));
    ASSERT_TRUE(u->is_okay());
    // The caller empties names before using it again, while info needs no clearing: the exact
    // match below shows that GetInfo replaces it.
    names.clear();
    u->GetInfo(info, names);
    EXPECT_EQ(info, QStringLiteral("D(?;?)"));
    EXPECT_EQ(names, (std::vector<const TGeoObj*>{B, C}));

    auto bad = Compile(QStringLiteral("2+"));
    bad->GetInfo(info, names);
    // A term that did not compile has no parts to show and gives this fixed text.
    EXPECT_EQ(info, QStringLiteral("{{ung\u00fcltiger Term}}"));
}

} // namespace
} // namespace termtest

namespace termtest {
namespace {

// The evaluator's quick read answers NaN for "look again": a remembered object whose data turned
// not valid must still fail with its message, and a value that is NaN itself must stay a range
// fault of the term, not become a missing object.
TEST_F(TermDrawingTest, RememberedObjectsTellNotValidFromANaNValue)
{
    TGNumber* n = Number(QStringLiteral("n"), 2.0);
    auto t = Compile(QStringLiteral("1 + val(n)"));
    ASSERT_TRUE(t->is_okay());
    double y = 0.0;
    t->Calculate(0.0, y);
    ASSERT_DOUBLE_EQ(y, 3.0);

    // Unlike a deletion this leaves n in the valid part of the list; only its data is marked as
    // unusable, yet the term must report the same message.
    n->WriteDataValid(false);
    t->Calculate(0.0, y);
    EXPECT_EQ(t->error_str, TermMessage(RS_NoFittingObject));
    n->WriteDataValid(true);
    t->Calculate(0.0, y);
    EXPECT_TRUE(t->is_okay());
    EXPECT_DOUBLE_EQ(y, 3.0);

    // The data stays marked valid here, so the object is found and the fault belongs to the
    // calculation.
    n->value = std::numeric_limits<double>::quiet_NaN();
    t->Calculate(0.0, y);
    EXPECT_EQ(t->status, tbCalcError);
    EXPECT_EQ(t->error_str, TermMessage(RS_RangeOverflow));
    // An earlier range fault must not stick: the next good value clears it, and 1 + (-1.5) gives
    // -0.5.
    n->value = -1.5;
    t->Calculate(0.0, y);
    EXPECT_TRUE(t->is_okay());
    EXPECT_DOUBLE_EQ(y, -0.5);
}

} // namespace
} // namespace termtest
