// Undo as a cursor over the list, final deletion and the clean-ups.
#include "ModelTestClasses.h"

namespace modeltest {

class UndoTest : public ModelTest {};

TEST_F(UndoTest, DeletingASegmentKeepsItsPointsAndUndoRestoresIt)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGShortLine* s = Add<TGShortLine>(*list, {A, B});
    const QString name = s->Name();
    list->InvalidateObject(s);
    ExpectSound();
    EXPECT_EQ(list->LastValidObjIndex, 1);
    EXPECT_TRUE(A->IsInValidPart());
    EXPECT_FALSE(s->IsVisible());
    EXPECT_EQ(s->Parent.Count(), 2);   // links kept in the undo area
    list->RevalidateObject(list->Items(list->LastValidObjIndex + 1));
    ExpectSound();
    EXPECT_EQ(s->Name(), name);
    EXPECT_TRUE(s->IsVisible());
}

TEST_F(UndoTest, DependantsGoIntoTheUndoAreaAndComeBackStepByStep)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list);
    TGMiddlePt* M = Add<TGMiddlePt>(*list, {P, Q});
    TGCircle* k = Add<TGCircle>(*list, {M});
    TGPoint* plain = Add<TGPoint>(*list, {P});   // a plain point child only lets go
    list->InvalidateObject(P);
    ExpectSound();
    EXPECT_EQ(list->LastValidObjIndex, 1);   // Q and the freed plain point stay
    EXPECT_TRUE(plain->IsInValidPart());
    EXPECT_TRUE(plain->Parent.IsEmpty());
    // The undo area holds parent first, then its children.
    EXPECT_EQ(list->Items(2), P);
    EXPECT_EQ(list->Items(3), M);
    EXPECT_EQ(list->Items(4), k);

    for (TGeoObj* expected : {static_cast<TGeoObj*>(P), static_cast<TGeoObj*>(M), static_cast<TGeoObj*>(k)}) {
        TGeoObj* next = list->Items(list->LastValidObjIndex + 1);
        EXPECT_EQ(next, expected);
        list->RevalidateObject(next);
        ExpectSound();
    }
    EXPECT_EQ(list->LastValidObjIndex, 4);
    // Redo: one step back again.
    list->InvalidateObject(list->Items(list->LastValidObjIndex));
    EXPECT_EQ(list->LastValidObjIndex, 3);
    ExpectSound();
}

TEST_F(UndoTest, LabelsAndSticksAreFreedAtOnce)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list);
    Add<TGName>(*list, {P});
    Add<TGFixLine>(*list, {P, Q});
    list->InvalidateObject(list->Items(3));
    list->InvalidateObject(list->Items(2));
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->LastValidObjIndex, 1);
    EXPECT_TRUE(P->Children.IsEmpty());
    ExpectSound();
}

TEST_F(UndoTest, FreeLeavesPlainPointChildrenAsFreePoints)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* child = Add<TGPoint>(*list, {P});
    TGLine* g = Add<TGLine>(*list, {P});
    TGLine* h = Add<TGLine>(*list, {g});
    list->FreeObject(P);
    ExpectSound();
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Items(0), child);
    EXPECT_TRUE(child->Parent.IsEmpty());
    (void)h;
}

TEST_F(UndoTest, FreeRemovesTheObjectFromEveryListTheUndoAreaIncluded)
{
    // An area cut by a stick: the area is deleted, then the stick, then the area's deletion is
    // taken back. Nothing may name the freed stick afterwards.
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGPoint* C = Add<TGPoint>(*list);
    TGFixLine* stick = Add<TGFixLine>(*list, {A, B});
    TGArea* area = Add<TGArea>(*list, {C, stick});   // the stick is not its first parent
    list->InvalidateObject(area);
    ExpectSound();
    list->InvalidateObject(stick);                   // a stick cannot be undone: freed now
    ExpectSound();
    EXPECT_FALSE(list->IsMember(stick));
    for (int i = 0; i < list->Count(); ++i) {
        EXPECT_FALSE(list->Items(i)->Parent.Contains(stick));
        EXPECT_FALSE(list->Items(i)->Children.Contains(stick));
    }
    if (list->Count() > list->LastValidObjIndex + 1)
        list->RevalidateObject(list->Items(list->LastValidObjIndex + 1));
    ExpectSound();
    list->UpdateAllObjects();
    list->Repaint();
}

TEST_F(UndoTest, AMemberThatLosesAParentBecomesInvalid)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {A, B});
    // A damaged file made B a child of its own child g. Freeing B cuts the cycle: g survives
    // (it is an ancestor of B) but has lost a parent.
    B->BecomesChildOf(g);
    list->FreeObject(B);
    EXPECT_FALSE(list->IsMember(B));
    EXPECT_TRUE(list->IsMember(g));
    EXPECT_FALSE(g->DataValid());
    EXPECT_EQ(g->Parent.Count(), 1);
}

TEST_F(UndoTest, KillInvalidObjectsEmptiesTheUndoAreaAndDropsUnusedMappings)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {P});
    Add<TGTransformation>(*list, {P});
    TGLine* h = Add<TGLine>(*list, {P}, true, 1.0);
    list->InvalidateObject(g);
    list->KillInvalidObjects();
    ExpectSound();
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Items(1), h);
    EXPECT_EQ(list->LastValidObjIndex, 1);
    list->KillAllObjects();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->LastValidObjIndex, -1);
}

// Deletions in a row only mark their objects; the list closes up when it is next read. Whenever
// that happens, the list is the one that moving each tree at once gives: the valid part in its
// order, then the trees, the last deleted first and each parent first, then the undo area of before.
struct DeletionRun {
    const char* name;
    bool readAfter[4];   // read the list after each of the four deletions
};
void PrintTo(const DeletionRun& r, std::ostream* os) { *os << r.name; }

class DeletionRunTest : public ModelTest, public ::testing::WithParamInterface<DeletionRun> {};

TEST_P(DeletionRunTest, GivesTheOrderOfMovingEachTreeAtOnce)
{
    TGPoint* old = Add<TGPoint>(*list);
    list->InvalidateObject(old);
    EXPECT_EQ(list->Items(0), old);   // the undo area before the run
    TGPoint* P0 = Add<TGPoint>(*list);
    TGPoint* P1 = Add<TGPoint>(*list);
    TGPoint* P2 = Add<TGPoint>(*list);
    TGMiddlePt* M = Add<TGMiddlePt>(*list, {P1, P2});
    TGPoint* P3 = Add<TGPoint>(*list);
    TGPoint* P4 = Add<TGPoint>(*list);
    TGShortLine* s = Add<TGShortLine>(*list, {P3, P4});
    TGPoint* P5 = Add<TGPoint>(*list);
    const QString nameP0 = P0->Name();
    const int numP0 = P0->GeoNum();
    const std::vector<TGeoObj*> deleted{P1, P0, s, P5};
    for (size_t k = 0; k < deleted.size(); ++k) {
        list->InvalidateObject(deleted[k]);
        if (GetParam().readAfter[k])
            ExpectSound();
    }
    if (!GetParam().readAfter[3]) {
        // Answered before the list closes up.
        EXPECT_EQ(list->LastValidObjIndex, 2);
        EXPECT_FALSE(list->IsValidMember(P0));
        EXPECT_FALSE(M->IsInValidPart());
        EXPECT_TRUE(P4->IsInValidPart());
        EXPECT_EQ(list->GetValidObj(numP0), nullptr);
        EXPECT_EQ(list->GetObj(numP0), P0);
        EXPECT_EQ(list->GetGeoObjByName(nameP0), nullptr);
        EXPECT_EQ(list->GetGeoObjByName(P3->Name()), P3);
        EXPECT_EQ(list->Terms().FindNamedObj(P4->Name(), std::nullopt), P4);
    }
    const std::vector<TGeoObj*> expected{P2, P3, P4, P5, s, P0, P1, M, old};
    ASSERT_EQ(list->Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < list->Count(); ++i) {
        EXPECT_EQ(list->Items(i), expected[static_cast<size_t>(i)]) << "place " << i;
        EXPECT_EQ(expected[static_cast<size_t>(i)]->ListIndex(), i);
    }
    ExpectSound();
    // Redo brings back the last deleted first.
    list->RevalidateObject(list->Items(list->LastValidObjIndex + 1));
    EXPECT_TRUE(P5->IsInValidPart());
    EXPECT_FALSE(s->IsInValidPart());
    ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Reads, DeletionRunTest,
                         ::testing::Values(DeletionRun{"AfterEach", {true, true, true, true}},
                                           DeletionRun{"AtTheEnd", {false, false, false, false}},
                                           DeletionRun{"AfterTheSecond", {false, true, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A deletion, its undo and the next deletion, with no read between: the undo brings back the
// deletion just made, and the next one goes in front of what was deleted before.
TEST_F(UndoTest, UndoBetweenDeletionsInARowTakesTheLastOne)
{
    TGPoint* A = Add<TGPoint>(*list);
    TGPoint* B = Add<TGPoint>(*list);
    TGPoint* C = Add<TGPoint>(*list);
    TGPoint* D = Add<TGPoint>(*list);
    list->InvalidateObject(A);
    list->InvalidateObject(C);
    list->RevalidateObject(C);
    EXPECT_TRUE(C->IsInValidPart());
    list->InvalidateObject(B);
    const std::vector<TGeoObj*> expected{D, C, B, A};
    ASSERT_EQ(list->Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list->Items(i), expected[static_cast<size_t>(i)]) << "place " << i;
    EXPECT_EQ(list->LastValidObjIndex, 1);
    ExpectSound();
}

} // namespace modeltest
