// The drawing as a store: numbering, lookup, names, insertion with the merge codes, sorting and
// the class table.
#include "ModelTestClasses.h"

#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace modeltest {

class StoreTest : public ModelTest {};

TEST_F(StoreTest, NumbersAreHandedOutOnceAndFoundThroughTheIndex)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    EXPECT_EQ(A->GeoNum(), 1);
    EXPECT_EQ(B->GeoNum(), 2);
    EXPECT_EQ(list->GetObj(2), B);
    EXPECT_EQ(list->GetObj(0), nullptr);
    EXPECT_EQ(list->GetObj(99), nullptr);
    list->InvalidateObject(B);
    ExpectSound();
    EXPECT_EQ(list->GetObj(2), B);         // the whole list, deleted ones included
    EXPECT_EQ(list->GetValidObj(2), nullptr);
    list->FreeObject(B);
    EXPECT_EQ(list->GetObj(2), nullptr);
    EXPECT_EQ(Add<TGPoint>(*list)->GeoNum(), 3);   // never reused
}

TEST_F(StoreTest, InsertionMergeCodes)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list);
    TGMiddlePt* M = Add<TGMiddlePt>(*list, {P, Q});
    const int count = list->Count();

    struct Case {
        const char* what;
        bool visible;
        int expected;
    };
    // The same two parents in the other order make an equal midpoint.
    for (const Case& c : {Case{"visible duplicate of a visible object", true, ioExists},
                          Case{"hidden duplicate of a visible object", false, ioExists}}) {
        auto dup = std::make_unique<TGMiddlePt>();
        dup->Init(list.get(), c.visible, {Q, P});
        int err = -99;
        EXPECT_EQ(list->InsertObject(std::move(dup), err), M) << c.what;
        EXPECT_EQ(err, c.expected) << c.what;
        EXPECT_EQ(list->Count(), count) << c.what;
        ExpectSound();   // the destroyed duplicate left no link behind
    }

    M->WriteShowsAlways(false);
    auto shown = std::make_unique<TGMiddlePt>();
    shown->Init(list.get(), true, {P, Q});
    int err = -99;
    EXPECT_EQ(list->InsertObject(std::move(shown), err), M);
    EXPECT_EQ(err, ioShown);
    EXPECT_TRUE(M->ShowsAlways());

    list->InvalidateObject(M);
    EXPECT_EQ(M->Name().at(0), u'_');
    auto restored = std::make_unique<TGMiddlePt>();
    restored->Init(list.get(), true, {P, Q});
    EXPECT_EQ(list->InsertObject(std::move(restored), err), M);
    EXPECT_EQ(err, ioRestored);
    EXPECT_TRUE(M->IsInValidPart());
    EXPECT_FALSE(M->Name().startsWith(u'_'));

    // A subclass with the same parents is no duplicate.
    auto other = std::make_unique<TGPoint>();
    other->Init(list.get(), true, {P, Q});
    TGeoObj* plain = list->InsertObject(std::move(other), err);
    EXPECT_EQ(err, ioInserted);
    EXPECT_NE(plain, M);
    EXPECT_TRUE(list->IsDirty);
}

TEST_F(StoreTest, InsertionPositionOutsideTheValidPartIsRefused)
{
    TGPoint* P = Add<TGPoint>(*list);
    Add<TGPoint>(*list);
    TGPoint* R = Add<TGPoint>(*list, {P});
    list->InvalidateObject(R);
    auto item = std::make_unique<TGPoint>();
    item->Init(list.get(), true);
    int err = 0;
    EXPECT_EQ(list->InsertObject(std::move(item), err, list->Count()), nullptr);
    EXPECT_EQ(err, ioRejected);
    EXPECT_EQ(list->Count(), 3);

    auto front = std::make_unique<TGPoint>();
    front->Init(list.get(), true);
    TGeoObj* F = list->InsertObject(std::move(front), err, 0);
    EXPECT_EQ(err, ioInserted);
    EXPECT_EQ(list->IndexOf(F), 0);
    EXPECT_EQ(list->LastValidObjIndex, 2);
}

TEST_F(StoreTest, UniqueNamesAndNameClashes)
{
    TGPoint* P1 = Add<TGPoint>(*list);
    Add<TGPoint>(*list);
    TGPoint* P3 = Add<TGPoint>(*list);
    Add<TGPoint>(*list)->PatchName(QStringLiteral("P4"));
    EXPECT_EQ(P1->Name(), QStringLiteral("P1"));
    list->InvalidateObject(P3);                       // now "_P3": no longer blocks P3
    EXPECT_EQ(list->GetUniqueName(QStringLiteral("P")), QStringLiteral("P3"));
    P3->PatchName(QStringLiteral("P3"));              // a deleted object still named P3 blocks it
    EXPECT_EQ(list->GetUniqueName(QStringLiteral("P")), QStringLiteral("P5"));

    TGCircle* k = Add<TGCircle>(*list);
    P1->PatchName(QStringLiteral("A"));
    EXPECT_FALSE(list->NameAlreadyUsed(QStringLiteral("A"), k));   // unrelated classes
    EXPECT_TRUE(list->NameAlreadyUsed(QStringLiteral("A"), P1));   // the object itself counts
    auto mid = std::make_unique<TGMiddlePt>();
    EXPECT_TRUE(list->NameAlreadyUsed(QStringLiteral("A"), mid.get()));   // a point subclass clashes
}

// A reader that names its objects itself defers the default names: an object it names keeps that
// name, one it leaves unnamed gets the default name on insertion, and afterwards Init names again.
TEST_F(StoreTest, DeferredDefaultNamesFallBackOnInsertion)
{
    Add<TGPoint>(*list);
    list->DeferDefaultNames(true);
    auto named = std::make_unique<TGPoint>();
    named->Init(list.get(), true);
    EXPECT_TRUE(named->Name().isEmpty());
    named->PatchName(QStringLiteral("P2"));
    list->InsertObject(std::move(named));
    auto unnamed = std::make_unique<TGPoint>();
    unnamed->Init(list.get(), true);
    const TGeoObj* U = list->InsertObject(std::move(unnamed));
    EXPECT_EQ(U->Name(), QStringLiteral("P3"));
    EXPECT_TRUE(list->HasMemberNamed(QStringLiteral("P2")));
    EXPECT_FALSE(list->HasMemberNamed(QStringLiteral("P4")));
    list->DeferDefaultNames(false);
    EXPECT_EQ(Add<TGPoint>(*list)->Name(), QStringLiteral("P4"));
}

// Handing out names remembers how far each prefix is taken; through a random run of naming,
// renaming, deleting, restoring and freeing it must still give the smallest free number, also
// for prefixes that end in a digit ("P1" makes "P12", which "P" might have made too).
TEST_F(StoreTest, UniqueNamesStayTheSmallestFreeNumberThroughChanges)
{
    const QString prefixes[] = {QStringLiteral("P"), QStringLiteral("P1"), QStringLiteral("g"), QString()};
    auto smallestFree = [this](const QString& p) {
        for (int n = 1;; ++n) {
            bool taken = false;
            for (int i = 0; i < list->Count() && !taken; ++i)
                taken = list->Items(i)->Name() == p + QString::number(n);
            if (!taken)
                return p + QString::number(n);
        }
    };
    std::mt19937 rng(4711);
    std::vector<TGPoint*> points;
    for (int step = 0; step < 600; ++step) {
        const QString& p = prefixes[rng() % std::size(prefixes)];
        TGPoint* some = points.empty() ? nullptr : points[rng() % points.size()];
        switch (points.size() < 8 ? 0 : rng() % 5) {
        case 0:
            points.push_back(Add<TGPoint>(*list));
            points.back()->PatchName(list->GetUniqueName(p));
            break;
        case 1:
            some->PatchName(p + QString::number(rng() % 30));
            break;
        case 2:
            list->InvalidateObject(some);
            break;
        case 3:
            list->RevalidateObject(some);
            break;
        default:
            list->FreeObject(some);
            std::erase(points, some);
            break;
        }
        for (const QString& q : prefixes)
            ASSERT_EQ(list->GetUniqueName(q), smallestFree(q)) << "step " << step << ", prefix " << q.toStdString();
    }
}

TEST_F(StoreTest, NamesDuringLoadingStartAtTheStoredSuffix)
{
    list->WriteIsLoading(true);
    EXPECT_EQ(list->GetUniqueName(QStringLiteral("P")), QStringLiteral("P1"));
    EXPECT_EQ(list->GetUniqueName(QStringLiteral("p")), QStringLiteral("p2"));   // shared counter
    list->WriteIsLoading(false);
    EXPECT_EQ(list->GetUniqueName(QStringLiteral("P")), QStringLiteral("P1"));
}

TEST_F(StoreTest, LookupByName)
{
    TGPoint* P1 = Add<TGPoint>(*list);
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"P1", P1->GeoNum()}, Case{"(P1)", P1->GeoNum()}, Case{" -P1+2", P1->GeoNum()},
                          Case{"@12", -12}, Case{"Q7", 0}, Case{"", 0}, Case{"((", 0}})
        EXPECT_EQ(list->GetGeoObjNumByName(QString::fromUtf8(c.text)), c.expected) << c.text;
    list->InvalidateObject(P1);
    EXPECT_EQ(list->GetGeoObjByName(QStringLiteral("_P1")), nullptr);   // only valid objects
}

// The name index follows every change of the drawing: through a random run of inserting, renaming,
// deleting (which renames), restoring, repeating a name and freeing, each look-up answers what a
// search of the valid part answers (the first object for the drawing, the last for a term), and
// costs one probe of the index and one look per member of that name, however many objects there are.
TEST_F(StoreTest, NamesAreFoundThroughAnIndexKeptThroughChanges)
{
    for (int i = 0; i < 2000; ++i)
        Add<TGPoint>(*list)->PatchName(QStringLiteral("Q") + QString::number(i));
    const QString names[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("_A"), QStringLiteral("x")};
    auto searched = [this](const QString& name, bool last) -> TGeoObj* {
        TGeoObj* found = nullptr;
        for (int i = 0; i <= list->LastValidObjIndex; ++i)
            if (list->Items(i)->Name() == name && (last || found == nullptr))
                found = list->Items(i);
        return found;
    };
    std::mt19937 rng(92);
    std::vector<TGeoObj*> mine;
    for (int step = 0; step < 400; ++step) {
        const QString& name = names[rng() % std::size(names)];
        TGeoObj* some = mine.empty() ? nullptr : mine[rng() % mine.size()];
        switch (mine.size() < 4 ? 0 : rng() % 6) {
        case 0:
            mine.push_back(Add<TGPoint>(*list));
            mine.back()->PatchName(name);
            break;
        case 1:
            some->PatchName(name);
            break;
        case 2:
            list->InvalidateObject(some);
            break;
        case 3:
            list->RevalidateObject(some);
            break;
        case 4:
            mine.push_back(Add<TGCircle>(*list));   // a name borne by an object of another kind too
            mine.back()->PatchName(name);
            break;
        default:
            list->FreeObject(some);
            std::erase(mine, some);
            break;
        }
        for (const QString& q : names) {
            const auto bearers = static_cast<std::int64_t>(list->MembersNamed(q).size());
            list->WorkTally().Reset();
            EXPECT_EQ(list->GetGeoObjByName(q), searched(q, false)) << "step " << step << ", " << q.toStdString();
            EXPECT_EQ(list->Terms().FindNamedObj(q, std::nullopt), searched(q, true)) << "step " << step;
            EXPECT_LE(list->WorkTally().listItemsSearched, 2 * (1 + bearers))
                << "step " << step << ": a look-up searched the drawing";
            EXPECT_EQ(list->HasMemberNamed(q), bearers > 0);
        }
        const TGeoObj* point = list->Terms().FindNamedObj(QStringLiteral("A"), TermObjKind::Point);
        EXPECT_TRUE(point == nullptr || point->IsA<TGPoint>());
    }
    const TGeoObj* far = list->Terms().FindNamedObj(QStringLiteral("Q1999"), TermObjKind::Point);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Name(), QStringLiteral("Q1999"));
}

TEST_F(StoreTest, SortObjectsMovesAChildBehindItsParent)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGPoint* C = Add<TGPoint>(*list);
    // A reader may deliver a child before its parent: C depends on A and sits in front of it.
    C->BecomesChildOf(A);
    list->MoveObject(2, 0);
    ASSERT_EQ(list->Items(0), C);
    list->SortObjects();
    EXPECT_EQ(list->Items(0), A);
    EXPECT_EQ(list->Items(1), C);
    EXPECT_EQ(list->Items(2), B);
    ExpectSound();
}

TEST_F(StoreTest, ReorderTakesOnlyAPermutationOfTheMembers)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGPoint* C = Add<TGPoint>(*list);
    TGPoint outsider;
    const std::vector<std::vector<TGeoObj*>> refused = {
        {A, B}, {A, B, B}, {A, B, nullptr}, {A, B, &outsider}, {C, B, A, A}};
    for (const auto& order : refused) {
        EXPECT_FALSE(list->ReorderObjects(order));
        EXPECT_EQ(list->Items(0), A);
        EXPECT_EQ(list->Items(2), C);
    }
    ASSERT_TRUE(list->ReorderObjects({C, A, B}));
    const TGeoObj* expected[] = {C, A, B};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->Items(i), expected[i]);
        EXPECT_EQ(list->IndexOf(expected[i]), i);
    }
    ExpectSound();
}

TEST(ClassTable, ElementNamesAndDeprecatedKinds)
{
    bool deprecated = true;
    EXPECT_EQ(TGeoObjListe::Get_ClassName(QStringLiteral("PointWDC"), deprecated), QStringLiteral("TGXPoint"));
    EXPECT_FALSE(deprecated);
    EXPECT_EQ(TGeoObjListe::Get_ClassName(QStringLiteral("MovedLine"), deprecated), QStringLiteral("TGMovedLongLine"));
    EXPECT_TRUE(deprecated);
    EXPECT_EQ(TGeoObjListe::Get_ClassName(QStringLiteral("MirroredLine"), deprecated), QStringLiteral("TGMirrorLongLine"));
    EXPECT_TRUE(TGeoObjListe::Get_ClassName(QStringLiteral("Nothing"), deprecated).isEmpty());
    EXPECT_FALSE(deprecated);
    EXPECT_EQ(TGeoObjListe::Get_XMLTypeName(QStringLiteral("TGCoordPt")), QStringLiteral("PointWDC"));
    EXPECT_EQ(TGeoObjListe::ClassXMLTypeTable().size(), 92u);
    EXPECT_TRUE(TGeoObjListe::SupportsAppletExport(QStringLiteral("TGPoint")));
    EXPECT_FALSE(TGeoObjListe::SupportsAppletExport(QStringLiteral("TGSetsquare")));
    EXPECT_FALSE(TGeoObjListe::SupportsAppletExport(QStringLiteral("TGUnknownThing")));
}

} // namespace modeltest

namespace modeltest {

// A damaged file can repeat an object number: the number index must then hand the number on to
// the remaining object when the one it names leaves the list.
TEST_F(ModelTest, RepeatedNumberPassesToTheRemainingObject)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list);
    Q->PatchGeoNum(P->GeoNum());
    const int num = P->GeoNum();
    EXPECT_EQ(list->GetObj(num), Q);   // the later object holds the slot
    list->FreeObject(Q);
    EXPECT_EQ(list->GetObj(num), P);
}

} // namespace modeltest

namespace modeltest {

// Numbers far from the others (damaged or odd files), some of which the drawing later grows past,
// and the near numbers that fill in: each is found, a freed one is gone, and a renumbered one moves
// with its object, whether it moves out to a far number or in among the near ones.
TEST_F(ModelTest, NumberIndexKeepsFarAndNearNumbers)
{
    // 1,500 and 1,800 are far from the first objects but near once a thousand objects stand.
    const std::vector<int> far = {7, 3, 1'500, 1'800, 60'000, 1'000'000, 2'147'483'647};
    constexpr int nearCount = 1'200;
    constexpr int firstNear = 10;
    std::vector<TGeoObj*> objects;
    for (int n : far) {
        TGPoint* P = Add<TGPoint>(*list);
        P->PatchGeoNum(n);
        objects.push_back(P);
    }
    list->SetNextGeoNum(firstNear);
    for (int i = 0; i < nearCount; ++i) {
        auto P = std::make_unique<TGPoint>();
        P->Init(list.get(), true);
        objects.push_back(list->AppendLoaded(std::move(P)));
    }
    const int lastNear = firstNear + nearCount - 1;
    ASSERT_EQ(objects.back()->GeoNum(), lastNear);
    for (const TGeoObj* GO : objects)
        ASSERT_EQ(list->GetObj(GO->GeoNum()), GO) << GO->GeoNum();
    for (int gap : {lastNear + 1, 1'499, 1'501, 1'799, 59'999, 1'000'001})
        EXPECT_EQ(list->GetObj(gap), nullptr) << gap;

    const int freedNear = objects[far.size() + 100]->GeoNum();
    list->FreeObject(objects[3]);   // 1800
    list->FreeObject(objects[4]);   // 60000
    list->FreeObject(objects[6]);   // the largest int
    list->FreeObject(objects[far.size() + 100]);
    for (int gone : {1'800, 60'000, 2'147'483'647, freedNear})
        EXPECT_EQ(list->GetObj(gone), nullptr) << gone;

    objects[2]->PatchGeoNum(70'000);   // out to a far number
    objects[5]->PatchGeoNum(1'900);    // in among the near ones
    for (int gone : {1'500, 1'000'000})
        EXPECT_EQ(list->GetObj(gone), nullptr) << gone;
    EXPECT_EQ(list->GetObj(70'000), objects[2]);
    EXPECT_EQ(list->GetObj(1'900), objects[5]);
    EXPECT_EQ(list->GetObj(7), objects[0]);
    EXPECT_EQ(list->GetObj(lastNear), objects.back());
    ExpectSound();
}

} // namespace modeltest

namespace modeltest {

// The member set against a plain set over a long random run of inserts and removals: removal
// must keep every other member findable (the probe runs are closed up after a removal).
TEST(MemberSet, AgreesWithAPlainSet)
{
    std::mt19937 rng(12345);
    // Stand-in addresses 16 bytes apart, as allocations lie; they are compared, never used.
    auto address = [](unsigned k) { return reinterpret_cast<const TGeoObj*>(std::uintptr_t{0x10000} + 16u * k); };
    TObjMemberSet set;
    std::set<const TGeoObj*> model;
    for (int step = 0; step < 60'000; ++step) {
        const TGeoObj* GO = address(rng() % 3000);
        if (rng() % 3 == 0) {
            set.remove(GO);
            model.erase(GO);
        } else {
            set.insert(GO);
            model.insert(GO);
        }
        if (step % 997 == 0) {
            ASSERT_EQ(set.size(), static_cast<qsizetype>(model.size())) << step;
            for (unsigned k = 0; k < 3000; ++k)
                ASSERT_EQ(set.contains(address(k)), model.count(address(k)) == 1) << step << " " << k;
        }
    }
    EXPECT_FALSE(set.contains(nullptr));
    set.clear();
    EXPECT_FALSE(set.contains(address(1)));
    set.insert(address(1));
    EXPECT_TRUE(set.contains(address(1)));
}

} // namespace modeltest

namespace modeltest {

namespace {
// Records, as it dies, every link it still holds to an object that is no longer alive.
class TLinkProbe : public TestObj {
    PLANORA_CLASS(TLinkProbe, TestObj)
public:
    ~TLinkProbe() override
    {
        alive->erase(this);
        for (const TObjPtrList* links : {&Parent, &Children})
            for (int i = 0; i < links->Count(); ++i)
                if (!alive->contains((*links)[i]))
                    ++*deadLinks;
    }
    std::set<const TGeoObj*>* alive = nullptr;
    int* deadLinks = nullptr;
};
} // namespace

// Releasing a whole drawing: parents behind their children (as damaged files give them), a
// child of two parents and a flagged family; no dying member may still reach a freed one, and a
// released drawing takes new objects as before.
TEST_F(StoreTest, ReleasingTheDrawingLeavesNoDyingObjectAFreedLink)
{
    for (const bool keepUsing : {true, false}) {   // the second round destroys the drawing
        std::set<const TGeoObj*> alive;
        int deadLinks = 0;
        auto probe = [&](std::initializer_list<TGeoObj*> parents) {
            TLinkProbe* p = Add<TLinkProbe>(*list, parents);
            p->alive = &alive;
            p->deadLinks = &deadLinks;
            alive.insert(p);
            return p;
        };
        TLinkProbe* A = probe({});
        TLinkProbe* B = probe({A});
        TLinkProbe* C = probe({A, B});
        TLinkProbe* late = probe({});
        B->BecomesChildOf(late);   // a parent behind its child
        list->MoveObject(A->ListIndex(), list->Count() - 1);
        A->WriteIsFlagged(true);
        ASSERT_TRUE(C->IsFlagged());
        ASSERT_EQ(alive.size(), 4u);
        if (keepUsing) {
            list->KillAllObjects();
            EXPECT_EQ(list->Count(), 0);
            TGPoint* P = Add<TGPoint>(*list);
            ASSERT_NE(P, nullptr);
            EXPECT_EQ(list->GetObj(P->GeoNum()), P);
            ExpectSound();
        } else {
            list.reset();
        }
        EXPECT_TRUE(alive.empty()) << keepUsing;
        EXPECT_EQ(deadLinks, 0) << keepUsing;
    }
}

} // namespace modeltest
