// Dependency updates: list order, the descendant walk and its once-only rule, deep chains.
#include "ModelTestClasses.h"

#include "platform/LongWork.h"
#include "support_main/ScriptedProgress.h"

namespace modeltest {

class UpdateTest : public ModelTest {};

TEST_F(UpdateTest, DescendantsLinkedAgainstTheListOrderAreComputedAfterTheirParents)
{
    // C stands before its parent B (a temporary link, as a drag's stick makes): the walk still
    // computes C after B, from B's new place.
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* C = Add<TGPoint>(*list, {}, true, 5.0, 0.0);
    TGPoint* B = Add<TGPoint>(*list, {P}, true, 1.0, 0.0);
    TGPoint* D = Add<TGPoint>(*list, {B}, true, 1.0, 0.0);
    C->BecomesChildOf(B);
    ASSERT_LT(C->ListIndex(), B->ListIndex());
    P->X = 10.0;
    TheJournal().Clear();
    list->UpdateAllDescendentsOf(P);
    EXPECT_DOUBLE_EQ(B->X, 11.0);
    EXPECT_DOUBLE_EQ(C->X, 11.0 + C->dx);
    EXPECT_DOUBLE_EQ(D->X, 12.0);
    const std::vector<int>& u = TheJournal().updates;
    const auto lastOf = [&u](const TGeoObj* o) { return std::find(u.rbegin(), u.rend(), o->GeoNum()) - u.rbegin(); };
    EXPECT_LT(lastOf(C), lastOf(B));   // counted from the end: C's last computation comes after B's
    for (const TGeoObj* o : {static_cast<TGeoObj*>(P), static_cast<TGeoObj*>(B), static_cast<TGeoObj*>(C),
                             static_cast<TGeoObj*>(D)})
        EXPECT_FALSE(o->IsFlagged());
    C->Stops2BeChildOf(B);
}

TEST_F(UpdateTest, DescendantsAreComputedOnceAfterAllTheirParents)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list);
    TGMiddlePt* M = Add<TGMiddlePt>(*list, {P, Q});
    TGShortLine* s = Add<TGShortLine>(*list, {M, P});
    TGLine* a = Add<TGLine>(*list, {P});
    TGLine* b = Add<TGLine>(*list, {a});
    TGCircle* both = Add<TGCircle>(*list, {b, a});   // two parents that both descend from P
    TheJournal().Clear();
    list->UpdateAllDescendentsOf(P);
    const std::vector<int>& u = TheJournal().updates;
    auto pos = [&u](const TGeoObj* o) { return std::find(u.begin(), u.end(), o->GeoNum()) - u.begin(); };
    EXPECT_EQ(u.size(), 5u);   // M, s, a, b, both: each once, P itself not
    EXPECT_EQ(std::count(u.begin(), u.end(), P->GeoNum()), 0);
    EXPECT_LT(pos(M), pos(s));
    EXPECT_LT(pos(b), pos(both));
    EXPECT_LT(pos(a), pos(both));
    for (const TGeoObj* o : {static_cast<TGeoObj*>(P), static_cast<TGeoObj*>(M), static_cast<TGeoObj*>(both)})
        EXPECT_FALSE(o->IsFlagged());
    EXPECT_EQ(Q->updateCount, 1);   // only its own creation
}

TEST_F(UpdateTest, AChainOfHundredThousandUpdatesWithoutRecursion)
{
    TGPoint* P = Add<TGPoint>(*list);
    // Built as a reader builds: insertion would merge-check each object, and the loading state
    // keeps the name search linear.
    list->WriteIsLoading(true);
    TGeoObj* last = P;
    for (int i = 0; i < 100000; ++i) {
        auto g = std::make_unique<TGLine>();
        g->Init(list.get(), false, {last});
        last = list->AppendLoaded(std::move(g));
    }
    list->WriteIsLoading(false);
    TheJournal().Clear();
    P->dx = 1.0;
    P->UpdateParams();
    list->UpdateAllDescendentsOf(P);
    EXPECT_EQ(TheJournal().updates.size(), 100001u);
    EXPECT_DOUBLE_EQ(last->X, 1.0);
    EXPECT_FALSE(last->IsFlagged());
    // Deleting the chain's root and taking it back works on the same depth.
    list->InvalidateObject(P);
    EXPECT_EQ(list->LastValidObjIndex, -1);
    list->RevalidateObject(P);
    EXPECT_EQ(list->LastValidObjIndex, 0);
    list->KillInvalidObjects();
    EXPECT_EQ(list->Count(), 1);
}

TEST_F(UpdateTest, UpdateAllObjectsWalksOnlyTheValidPartInOrder)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {P});
    TGLine* h = Add<TGLine>(*list, {g});
    list->InvalidateObject(h);
    TheJournal().Clear();
    list->UpdateAllObjects();
    EXPECT_EQ(TheJournal().updates, (std::vector<int>{P->GeoNum(), g->GeoNum()}));

    TGeoObjListe empty(nullptr, nullptr, TRect{0, 0, 10, 10});
    TheJournal().Clear();
    empty.UpdateAllObjects();
    EXPECT_TRUE(TheJournal().updates.empty());
    EXPECT_EQ(empty.UpdateGroupVisibility(), 0);
}

TEST_F(UpdateTest, AnInvalidParentMakesTheChildInvalid)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {P});
    P->failing = true;
    P->UpdateParams();
    list->UpdateAllDescendentsOf(P);
    EXPECT_FALSE(g->DataValid());
    P->failing = false;
    P->UpdateParams();
    list->UpdateAllDescendentsOf(P);
    EXPECT_TRUE(g->DataValid());
}

} // namespace modeltest

namespace modeltest {

// A recomputation of everything stopped by the user, at any step: what it computed stands, what
// it did not reach is not valid (never the values of before, as if computed), and the next one
// computes all and gives back the validity of those that do not compute their own (pictures).
TEST_F(UpdateTest, AStoppedUpdateLeavesWhatItDidNotComputeNotValid)
{
    for (int i = 0; i < 20; ++i) {
        if (i % 3 == 1)
            Add<TGImage>(*list, {}, true, double(i), 1.0);
        else
            Add<TGPoint>(*list, {}, true, double(i), 0.0);
    }
    const int count = list->LastValidObjIndex + 1;
    for (int stop = 1; stop <= count; ++stop) {
        SCOPED_TRACE(stop);
        ScriptedProgress progress;
        const ProgressServiceGuard guard(progress);
        progress.ExpectStop(stop);
        TheJournal().Clear();
        list->UpdateAllObjects();
        EXPECT_EQ(TheJournal().updates.size(), size_t(stop - 1));
        ASSERT_EQ(progress.Runs().size(), 1u);
        EXPECT_EQ(progress.Runs()[0].label, QStringLiteral("Zeichnung wird berechnet ..."));
        EXPECT_TRUE(progress.Runs()[0].stopped);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(list->Items(i)->DataValid(), i < stop - 1) << i;
        list->UpdateAllObjects();
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(list->Items(i)->DataValid()) << list->Items(i)->ClassName().toStdString() << " " << i;
    }
}

} // namespace modeltest
