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

} // namespace modeltest
