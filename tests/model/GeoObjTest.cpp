// The drawing object base: status bits and visibility, links, marks, names, style and state.
#include "ModelTestClasses.h"

#include "model/ObjCast.h"
#include "platform/Errors.h"

#include <string>

namespace modeltest {

// The tests build objects through the fixture's list, or bare with Init where the list must stay
// out of it. PatchStatus and PatchName put a raw state in place, so that a test starts from bits
// or a name that the normal calls might not produce.
class GeoObjTest : public ModelTest {};

TEST_F(GeoObjTest, VisibilityTestsTheBitsExplicitly)
{
    TGPoint* P = Add<TGPoint>(*list, {}, false);
    // 0x3000 is the two data bits alone. Made with false, the point carries no show bit, so it is
    // hidden although its data is valid.
    EXPECT_EQ(P->Status(), 0x3000);
    EXPECT_FALSE(P->IsVisible());
    TheJournal().Clear();
    P->WriteShowsAlways(true);
    EXPECT_TRUE(P->IsVisible());
    EXPECT_EQ(TheJournal().draws, std::vector<int>{P->GeoNum()});

    struct Case {
        int status;
        bool visible;
    };
    // Visible takes both data bits and at least one show bit. 0x3400, 0x3800 and 0x3100 each add a
    // different show bit to 0x3000. 0x2200 and 0x1200 do carry the show bit 0x0200, but each lacks
    // one data bit and stays hidden.
    for (const Case& c : {Case{0x3400, true}, Case{0x3800, true}, Case{0x3100, true}, Case{0x3000, false},
                          Case{0x2200, false}, Case{0x1200, false},
                          // bits above the known ones, as a damaged file may carry, are masked away
                          Case{static_cast<int>(0xFFFF0000u) | 0x3000, false},
                          Case{static_cast<int>(0x80000000u) | 0x3200, true}}) {
        P->PatchStatus(c.status);
        EXPECT_EQ(P->IsVisible(), c.visible) << std::hex << c.status;
        EXPECT_EQ(P->Status() & ~gsKnownBits, 0);
    }
    // Behind LastValidObjIndex nothing is visible, whatever the status.
    list->InvalidateObject(P);
    // Patched after the deletion, so the status by itself says visible and only the place in the
    // undo area can give false.
    P->PatchStatus(0x3200);
    EXPECT_FALSE(P->IsVisible());
}

TEST_F(GeoObjTest, DataValidWritesBothDataBitsButClearsOnlyOne)
{
    TGPoint* P = Add<TGPoint>(*list);
    // Starts with both data bits clear. Writing true adds 0x3000 and gives 0x3200; writing false
    // takes away only 0x2000 and leaves 0x1200. One missing data bit is enough to make the object
    // invalid, so code must test for both and not for either.
    P->PatchStatus(0x0200);
    P->WriteDataValid(true);
    EXPECT_EQ(P->Status(), 0x3200);
    P->WriteDataValid(false);
    EXPECT_EQ(P->Status(), 0x1200);
}

TEST_F(GeoObjTest, AncestorTestLeavesTheSelectionAlone)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {A, B});
    TGCircle* k = Add<TGCircle>(*list, {g});
    // Sets the bit on B alone. WriteIsMarked would spread to g and k as well, and the count of one
    // below would not hold.
    B->SetStatusBits(gsMarked, true);
    EXPECT_TRUE(A->IsAncestorOf(k));
    // An object counts as its own ancestor, so callers that want true ancestors must exclude it
    // themselves.
    EXPECT_TRUE(k->IsAncestorOf(k));
    EXPECT_FALSE(k->IsAncestorOf(A));
    EXPECT_FALSE(A->IsAncestorOf(nullptr));
    EXPECT_TRUE(B->IsMarked());           // untouched
    EXPECT_FALSE(A->IsMarked());
    EXPECT_EQ(list->MarkedObjCount(), 1);
}

TEST_F(GeoObjTest, SameDataNeedsTheExactClass)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGShortLine* s = Add<TGShortLine>(*list, {A, B});
    TGFixLine* f = Add<TGFixLine>(*list, {B, A});
    EXPECT_FALSE(s->HasSameDataAs(f));
    EXPECT_FALSE(f->HasSameDataAs(s));
    // t names the parents in the reverse order of s and still matches. The refusals above
    // therefore come from the class and not from the swapped parents of f.
    auto t = std::make_unique<TGShortLine>();
    t->Init(list.get(), true, {B, A});
    EXPECT_TRUE(t->HasSameDataAs(s));
}

TEST_F(GeoObjTest, MarkSpreadsToChildrenExceptPlainPoints)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGShortLine* s = Add<TGShortLine>(*list, {A, B});
    // Only the exact class TGPoint stops the mark: M is a descendant of that class and still takes
    // it. behindPoint hangs on onS alone, so its staying unmarked shows that the walk ends at the
    // plain point and does not merely skip it.
    TGPoint* onS = Add<TGPoint>(*list, {s});
    TGMiddlePt* M = Add<TGMiddlePt>(*list, {s});
    TGCircle* k = Add<TGCircle>(*list, {M});
    TGLine* behindPoint = Add<TGLine>(*list, {onS});
    s->WriteIsMarked(true);
    EXPECT_TRUE(s->IsMarked());
    EXPECT_TRUE(M->IsMarked());
    EXPECT_TRUE(k->IsMarked());
    EXPECT_FALSE(onS->IsMarked());
    EXPECT_FALSE(behindPoint->IsMarked());
    EXPECT_FALSE(A->IsMarked());
}

TEST_F(GeoObjTest, FlagSpreadsToAllDescendantsOfALongChain)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGeoObj* last = P;
    // Each line has the one before as its only parent, so the flag reaches the last one only by
    // passing through all 3000 links.
    for (int i = 0; i < 3000; ++i)
        last = Add<TGLine>(*list, {last});
    P->WriteIsFlagged(true);
    EXPECT_TRUE(last->IsFlagged());
    list->EraseFlags();
    EXPECT_FALSE(last->IsFlagged());
}

TEST_F(GeoObjTest, RevalidateRenamesWhenTheNameWasTaken)
{
    TGPoint* P1 = Add<TGPoint>(*list);
    list->InvalidateObject(P1);
    // Deletion puts an underscore before the name, which frees "P1" for another object.
    // Revalidation wants the old name back, finds it held by the middle point and takes P2
    // instead.
    EXPECT_EQ(P1->Name(), QStringLiteral("_P1"));
    TGMiddlePt* other = Add<TGMiddlePt>(*list);
    other->PatchName(QStringLiteral("P1"));
    list->RevalidateObject(P1);
    EXPECT_TRUE(P1->IsInValidPart());
    EXPECT_NE(P1->Name(), QStringLiteral("P1"));
    EXPECT_EQ(P1->Name(), QStringLiteral("P2"));
}

TEST_F(GeoObjTest, GraphToolsRoundTrip)
{
    TGLine* g = Add<TGLine>(*list);
    for (int style = 0; style <= 5; ++style) {
        g->SetGraphTools(style, 0, 4, 0x0000FF);
        // The start values lie outside what is set, so a value that was not written shows up. A
        // line has no point style: ps must come back as the 77 it went in with.
        int ls = -1, ps = 77, fs = -1;
        TColor col = 0;
        g->GetGraphTools(ls, ps, fs, col);
        EXPECT_EQ(ls, style);
        EXPECT_EQ(ps, 77);
        EXPECT_EQ(fs, 4);
        EXPECT_EQ(col, 0x0000FFu);
    }
}

TEST_F(GeoObjTest, TakeOverChildrenChecksEveryChildFirst)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {P});
    TGLine* h = Add<TGLine>(*list, {P}, true, 1.0);
    Q->TakeOverChildrenOf(P);
    EXPECT_TRUE(P->Children.IsEmpty());
    EXPECT_EQ(g->Parent[0], Q);
    EXPECT_EQ(h->Parent[0], Q);
    ExpectSound();

    // h loses its back link to Q: nothing may move, and the German message says why.
    TGPoint* R = Add<TGPoint>(*list);
    // Cuts one side only: Q still lists h as a child, but h no longer names Q as a parent.
    h->Parent.RemoveAll(Q);
    try {
        R->TakeOverChildrenOf(Q);
        ADD_FAILURE() << "expected the relation error";
    } catch (const EInvalidOperation& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Fataler Verwandtschafts-Fehler")));
    }
    EXPECT_EQ(Q->Children.Count(), 2);
    // The link between g and Q is intact, so g could have been moved. That it was not shows that
    // the check covers all children before the first one changes hands.
    EXPECT_EQ(g->Parent[0], Q);
    EXPECT_TRUE(R->Children.IsEmpty());
    h->Parent.Add(Q);   // mend for the final check
}

TEST_F(GeoObjTest, DestructorUnlinksParentsAndChildren)
{
    auto A = std::make_unique<TGPoint>();
    A->Init(nullptr, true);
    auto B = std::make_unique<TGPoint>();
    B->Init(nullptr, true, {A.get()});
    auto C = std::make_unique<TGPoint>();
    C->Init(nullptr, true, {B.get()});
    // B is the middle of the chain and no list is there to help, so its destructor must take it
    // out of both neighbours. Otherwise A and C would keep pointers to a freed object.
    B.reset();
    EXPECT_TRUE(A->Children.IsEmpty());
    EXPECT_TRUE(C->Parent.IsEmpty());
}

TEST_F(GeoObjTest, ClassTestsByNameCompareWholeNames)
{
    const TGMiddlePt M;
    // "TGPoin" and "TGPointX" catch a comparison that stops at the shorter name, "tgpoint" one
    // that ignores case.
    struct Case {
        std::string name;
        bool kindOf;
        bool exactly;
    };
    // Built at run time, so that no name is the literal the class information holds.
    const Case cases[] = {
        {"TGMiddlePt", true, true}, {"TGPoint", true, false},  {"TestObj", true, false},
        {"TGParentObj", true, false}, {"TGeoObj", true, false}, {"TGLine", false, false},
        {"TGPoin", false, false},   {"TGPointX", false, false}, {"tgpoint", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(M.IsKindOf(c.name.c_str()), c.kindOf) << c.name;
        EXPECT_EQ(M.IsExactlyNamed(c.name.c_str()), c.exactly) << c.name;
    }
}

// The checked cast answers by the object's own class: the class or a descendant gives the object,
// an ancestor or another branch gives null.
TEST_F(GeoObjTest, CheckedCastFollowsTheObjectsOwnClass)
{
    TGMiddlePt M;
    TGPoint P;
    TGCircle k;
    struct Case {
        TGeoObj* obj;
        const TGeoObj* asPoint;
        const TGeoObj* asMiddle;
        const TGeoObj* asLine;
    };
    const Case cases[] = {
        {&M, &M, &M, nullptr}, {&P, &P, nullptr, nullptr}, {&k, nullptr, nullptr, &k}, {nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Runs the cast on a pointer to const too, which must give a pointer to const back.
        const TGeoObj* readOnly = c.obj;
        EXPECT_EQ(AsA<TGPoint>(c.obj), c.asPoint);
        EXPECT_EQ(AsA<TGMiddlePt>(readOnly), c.asMiddle);
        EXPECT_EQ(AsA<TGLine>(c.obj), c.asLine);
        EXPECT_EQ(AsA<TGeoObj>(c.obj), c.obj);
    }
}

TEST_F(GeoObjTest, ReadingTakesTheFirstOfEachAttributeAndChild)
{
    pugi::xml_document doc;
    // The parser keeps repeated attributes and elements in document order, so it is the reading
    // code that has to settle on the first.
    ASSERT_TRUE(doc.load_string("<point name=\"A\" id=\"7\" name=\"B\" id=\"9\"><!--note-->text"
                                "<appearance color=\"$0000FF\" shape=\"3\"/><parents>3;4</parents>"
                                "<appearance color=\"$00FF00\" groups=\"2\"/><parents>5</parents></point>"));
    TGPoint P;
    P.CreateFromDomData(list.get(), doc.first_child());
    EXPECT_EQ(P.GeoNum(), 7);
    EXPECT_EQ(P.Name(), QStringLiteral("A"));
    EXPECT_EQ(P.MyColour(), 0x0000FFu);
    EXPECT_EQ(P.MyShape(), 3);
    // The second appearance element is ignored whole: its groups value is not taken, even though
    // the first element has none.
    EXPECT_EQ(P.Groups(), 0);
    ASSERT_EQ(P.Parent.Count(), 2);
    // After reading, the parent list holds the numbers from the file, not yet links to objects.
    EXPECT_EQ(P.Parent.SafeGetGeoNum(0), 3);
    EXPECT_EQ(P.Parent.SafeGetGeoNum(1), 4);
    // The element name is the class table's, as for an object made in the editor.
    EXPECT_EQ(P.XMLTypeName(), TGeoObjListe::Get_XMLTypeName(QStringLiteral("TGPoint")));
    EXPECT_FALSE(P.XMLTypeName().isEmpty());
    // No objects stand behind the numbers 3 and 4. The list is emptied before P is destroyed,
    // since the destructor unlinks an object from its parents.
    P.Parent.Clear();

    ASSERT_TRUE(doc.load_string("<point/>"));
    TGPoint Q;
    Q.CreateFromDomData(list.get(), doc.first_child());
    EXPECT_EQ(Q.GeoNum(), 0);
    EXPECT_TRUE(Q.Name().isEmpty());
    EXPECT_TRUE(Q.Parent.IsEmpty());
    TGArea unread;   // no Init, no element: no element name yet
    EXPECT_TRUE(unread.XMLTypeName().isEmpty());
}

TEST_F(GeoObjTest, StateStackRestoresPositionAndStatus)
{
    TGPoint* P = Add<TGPoint>(*list, {}, true, 1.5, -2.0);
    P->SaveState();
    P->X = 9;
    P->scrx = 1;
    P->PatchStatus(0x1000);
    P->RestoreState();
    EXPECT_DOUBLE_EQ(P->X, 1.5);
    EXPECT_DOUBLE_EQ(P->Y, -2.0);
    // 1.5 units at 40 pixels each, from the origin at 200, give 260.
    EXPECT_EQ(P->scrx, 260);
    EXPECT_EQ(P->Status(), 0x3200);
    // Restoring also takes the saved entry off the stack, so each save serves one restore.
    EXPECT_TRUE(P->Old_Data.is_empty());
}

TEST_F(GeoObjTest, FormattedNameSubscriptsTheDigits)
{
    TGPoint* P = Add<TGPoint>(*list);
    // The subscript runs from the first digit to the end of the name, letters included: "A1b2"
    // becomes A with 1b2 below.
    for (auto [name, formatted] : {std::pair{"P12", "P<sub>12</sub>"}, std::pair{"A", "A"},
                                   std::pair{"A1b2", "A<sub>1b2</sub>"}}) {
        P->PatchName(QString::fromLatin1(name));
        EXPECT_EQ(P->GetFormattedName(), QString::fromLatin1(formatted));
    }
    QString info = QStringLiteral("Punkt ? auf ?");
    P->PatchName(QStringLiteral("P3"));
    // Each call fills only the first question mark, so a text with several places needs its names
    // inserted in order.
    P->InsertNameOf(P, info);
    EXPECT_EQ(info, QStringLiteral("Punkt P<sub>3</sub> auf ?"));
}

TEST_F(GeoObjTest, AbstractOperationsRaiseTheGermanMessage)
{
    TGeoObj plain;
    plain.Init(nullptr, true);
    try {
        plain.UpdateParams();
        ADD_FAILURE();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Abstrakte Methode (UpdateParams) aufgerufen!"));
    }
    EXPECT_EQ(plain.Name(), QStringLiteral("go1"));
    EXPECT_TRUE(plain.IsCompatibleWith(CG_ANY));
    EXPECT_FALSE(plain.IsCompatibleWith(CG_PARENT_OBJ));
}

TEST_F(GeoObjTest, ParentOrderPrefersPointsOverLines)
{
    auto P = std::make_unique<TGPoint>();
    auto k = std::make_unique<TGCircle>();
    auto area = std::make_unique<TGArea>();
    EXPECT_TRUE(P->IsPriorTo(TGCircle::StaticClassInfo()));
    EXPECT_TRUE(k->IsPriorTo(TGArea::StaticClassInfo()));
    EXPECT_FALSE(area->IsPriorTo(TGPoint::StaticClassInfo()));
    // The order is strict: a class does not come before itself.
    EXPECT_FALSE(P->IsPriorTo(TGPoint::StaticClassInfo()));
}

namespace {
std::unique_ptr<TGeoObj> MakeLabel(TGeoObj& owner, double r, double s)
{
    auto label = std::make_unique<TGName>();
    label->Init(owner.ObjList, true, {&owner});
    label->rConst = r;
    label->sConst = s;
    // Computes the position before the label is handed over, so the caller receives it ready to
    // use. Ownership passes with the pointer.
    label->UpdateParams();
    return label;
}
} // namespace

TEST_F(GeoObjTest, LabelsComeAndGoWithTheLabelFlags)
{
    // The factory is shared by all objects, so the test takes it out again at the end, lest later
    // tests get labels from it.
    TGeoObj::SetNameLabelFactory(&MakeLabel);
    TGPoint* P = Add<TGPoint>(*list, {}, true, 1.0, 1.0);
    // Added before the label, so that the label has to go in front of an existing child.
    TGLine* g = Add<TGLine>(*list, {P});
    P->WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(P->HasNameObj(label));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(P->Children[0], label);   // the label is kept first
    // The owner stands at (1, 1); the label goes 0.15 to its right, at the same height.
    EXPECT_DOUBLE_EQ(label->X, 1.15);
    EXPECT_DOUBLE_EQ(label->Y, 1.0);
    EXPECT_EQ(g->Parent[0], P);
    ExpectSound();
    P->WriteShowNameInNameObj(false);
    // Count includes the undo area, so 2 means that the label was freed at once and only P and g
    // remain.
    EXPECT_EQ(list->Count(), 2);
    EXPECT_FALSE(P->Children.Contains(label));
    TGeoObj::SetNameLabelFactory(nullptr);
}

} // namespace modeltest
