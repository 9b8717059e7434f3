// Dragging, animation, blinking on a stepped timer and temporary visibility.
#include "ModelTestClasses.h"

#include "platform/HostMessages.h"
#include "platform/Settings.h"

namespace modeltest {

class DragTest : public ModelTest {
protected:
    RecordingHostWindow host;
    void SetUp() override
    {
        ModelTest::SetUp();
        list->HostWinHandle = &host;
        AddCoordSystem(*list, false);
    }
};

TEST_F(DragTest, DragListHoldsTheObjectAndItsDescendantsInDependencyOrder)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list, {}, true, 2.0, 0.0);
    TGMiddlePt* M = Add<TGMiddlePt>(*list, {P, Q});
    TGCircle* c = Add<TGCircle>(*list, {M});
    list->FillDragList(P);
    ASSERT_EQ(list->DragList.Count(), 3);
    EXPECT_EQ(list->DragList[0], P);
    EXPECT_EQ(list->DragList[1], M);
    EXPECT_EQ(list->DragList[2], c);
    EXPECT_EQ(list->DraggedObj(), P);

    int wx = 0, wy = 0;
    list->GetWinCoords(-1.0, 1.0, wx, wy);
    list->WriteLastMousePos(TPoint{wx - 10, wy});
    list->DragObjects(wx, wy, false);
    EXPECT_DOUBLE_EQ(P->X, -1.0);
    EXPECT_DOUBLE_EQ(P->Y, 1.0);
    EXPECT_DOUBLE_EQ(M->X, 0.5);
    EXPECT_DOUBLE_EQ(c->Y, 0.5);
    EXPECT_EQ(list->MouseGoes, TMouseDir::ForwardMove);
    EXPECT_DOUBLE_EQ(list->LastLogMouseDX(), 0.25);
    list->ResetDragList(true);
    EXPECT_TRUE(list->DragList.IsEmpty());
    EXPECT_EQ(list->DraggedObj(), nullptr);
}

TEST_F(DragTest, DraggingTheOriginMovesTheDrawingAndNotifiesTheHost)
{
    TGPoint* P = Add<TGPoint>(*list, {}, true, 1.0, 0.0);
    list->FillDragList(list->Items(0));
    list->DragObjects(100, 100, false);
    EXPECT_EQ(list->WindowOrigin(), (TPoint{100, 100}));
    EXPECT_EQ(P->scrx, 140);
    ASSERT_FALSE(host.Messages().empty());
    EXPECT_EQ(host.Messages().back(),
              (RecordingHostWindow::Message{MSG_GEO_COMMAND, CMD_DRAG_MODE, LP_RESCALE_REPAINT, false}));
}

// A file without the coordinate system's objects (another program's, or written by hand): its
// first object is the user's. Dragging it moves it, blinking takes it, sliding moves no object.
class DragWithoutCoordSystemTest : public ModelTest {
protected:
    RecordingHostWindow host;
    void SetUp() override
    {
        ModelTest::SetUp();
        list->HostWinHandle = &host;
    }
};

TEST_F(DragWithoutCoordSystemTest, TheFirstObjectIsDraggedAndBlinksAsAnyOther)
{
    TGPoint* first = Add<TGPoint>(*list, {}, true, 1.0, 0.0);
    TGLine* g = Add<TGLine>(*list, {first});
    ASSERT_EQ(list->Items(0), first);
    EXPECT_EQ(list->CoSysCount(), 0);
    const TPoint origin = list->WindowOrigin();
    list->FillDragList(first);
    int wx = 0, wy = 0;
    list->GetWinCoords(-2.0, 1.0, wx, wy);
    list->DragObjects(wx, wy, false);
    EXPECT_EQ(list->WindowOrigin(), origin);
    EXPECT_DOUBLE_EQ(first->X, -2.0);
    EXPECT_DOUBLE_EQ(first->Y, 1.0);
    EXPECT_DOUBLE_EQ(g->X, -2.0);
    for (const auto& m : host.Messages())
        EXPECT_NE(m.lParam, LP_RESCALE_REPAINT);
    list->ResetDragList(true);

    list->StartBaseObjBlinking(true);
    EXPECT_TRUE(first->IsBlinking());
    list->EndBlinkingMode();

    // Sliding the view drags no object: the first one does not jump to the mouse.
    list->WriteLastMousePos(TPoint{0, 0});
    list->Slide(10, 0);
    EXPECT_EQ(list->DraggedObj(), nullptr);
    EXPECT_EQ(list->WindowOrigin(), (TPoint{origin.x + 10, origin.y}));
    EXPECT_DOUBLE_EQ(first->X, 1.0);
}

TEST_F(DragTest, AFreedObjectLeavesNoDanglingDragReference)
{
    TGPoint* P = Add<TGPoint>(*list);
    Add<TGLine>(*list, {P});
    list->FillDragList(P);
    list->FreeObject(P);
    EXPECT_TRUE(list->DragList.IsEmpty());
    EXPECT_EQ(list->DraggedObj(), nullptr);
    list->DragObjects(10, 10, false);   // nothing to do
}

TEST_F(DragTest, AnimationWrapsOnAClosedCarrierAndStopsOnAnOpenOne)
{
    TGCircle* k = Add<TGCircle>(*list);
    k->m_closed = true;
    TGShortLine* s = Add<TGShortLine>(*list);
    TGPoint* P = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {P});
    P->carrier = k;
    EXPECT_EQ(list->Animate(CMD_ANI_FORWARD), 0);   // no drag list yet
    list->WriteAnimationSource(P);
    EXPECT_DOUBLE_EQ(P->AniStep(), DefAniStep);
    EXPECT_EQ(host.Pending().back(),
              (RecordingHostWindow::Message{MSG_GEO_COMMAND, CMD_DRAG_MODE, LP_ANI_SOURCE_CHANGED, true}));
    list->FillDragList(P);
    P->SetAniParams(0, 0.9995, 1, 0.001);
    EXPECT_EQ(list->Animate(CMD_ANI_FORWARD), CMD_ANI_FORWARD);
    EXPECT_NEAR(P->AniValue(), 0.0005, 1e-12);   // continued from the minimum
    EXPECT_NEAR(g->X, 0.0005, 1e-12);            // the rest of the drag list followed

    P->carrier = s;
    P->SetAniParams(0, 0.9995, 1, 0.001);
    EXPECT_EQ(list->Animate(CMD_ANI_FORWARD), 0);
    EXPECT_DOUBLE_EQ(P->AniValue(), 1.0);        // stopped at the end
    EXPECT_EQ(list->AnimationCtrlObjCount(), list->Count());   // every test object can drive one
}

TEST_F(DragTest, BlinkingOnASteppedTimer)
{
    TGPoint* free = Add<TGPoint>(*list, {}, true, 2.0, 1.0);
    TGLine* g = Add<TGLine>(*list, {free});
    TGMiddlePt* M = Add<TGMiddlePt>(*list, {}, true, 1.0, 1.0);
    list->StartBaseObjBlinking(true);
    EXPECT_TRUE(free->IsBlinking());
    EXPECT_FALSE(g->IsBlinking());
    EXPECT_FALSE(M->IsBlinking());   // only exactly the base classes blink
    TheJournal().Clear();
    list->ToggleBlinkingObjs();      // phase off: everything is drawn
    EXPECT_TRUE(list->IsBlinkOn);
    EXPECT_TRUE(std::count(TheJournal().draws.begin(), TheJournal().draws.end(), free->GeoNum()) == 1);
    TheJournal().Clear();
    list->ToggleBlinkingObjs();      // phase on: painted afresh without the blinking objects
    EXPECT_TRUE(TheJournal().erases.empty());
    EXPECT_EQ(std::count(TheJournal().draws.begin(), TheJournal().draws.end(), free->GeoNum()), 0);
    EXPECT_FALSE(list->IsBlinkOn);
    // Points are drawn last, over the lines.
    EXPECT_EQ(TheJournal().draws.back(), M->GeoNum());
    EXPECT_EQ(TheJournal().draws.front(), g->GeoNum());
    list->EndBlinkingMode();
    EXPECT_FALSE(free->IsBlinking());
}

TEST_F(DragTest, HiddenObjectsShownForTheMoment)
{
    Add<TGPoint>(*list, {}, false);
    Add<TGLine>(*list, {}, false);
    Add<TGPoint>(*list);
    list->MakeHiddenObjectsTempVisible();
    EXPECT_EQ(list->HideHiddenObjects(), 5);   // the hidden origin and axes too, never the unit points
    EXPECT_EQ(list->HideHiddenObjects(), 0);
}

} // namespace modeltest
