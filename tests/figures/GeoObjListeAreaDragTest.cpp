// Dragging a filled area moves its free points directly: by the mouse move, by whole steps when
// the points snap to a quantum, or turned about the area's centre.
#include "primitives/PrimTestUtil.h"

#include "figures/GArea.h"
#include "primitives/GCircle.h"

#include <cmath>

namespace primtest {
namespace {

class GeoObjListeAreaDrag : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterCircleClasses();
        M = Pt(0, 0);
        P = Pt(1, 0);
        k = Add<TGCircle>(M, P, true);
        area = Add<TGArea>(k, true, true);
    }
    void MouseAt(double x, double y)
    {
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        list->WriteLastMousePos(TPoint{wx, wy});
    }
    void DragTo(double x, double y, bool rotate)
    {
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        list->DragObjects(wx, wy, rotate);
    }
    TGPoint* M = nullptr;
    TGPoint* P = nullptr;
    TGCircle* k = nullptr;
    TGArea* area = nullptr;
};

TEST_F(GeoObjListeAreaDrag, QuantisedAreaJumpsByWholeSteps)
{
    M->SetQuant(0.5);
    P->SetQuant(0.5);
    ASSERT_TRUE(area->CanBeDragged());
    ASSERT_EQ(area->Quant(), 0.5);
    MouseAt(0.1, 0.1);
    list->FillDragList(area);
    ASSERT_GE(list->DragList.Count(), 2);
    struct Step {
        double mx, my;   // mouse
        double x, y;     // centre afterwards
    };
    const Step steps[] = {
        {0.2, 0.1, 0.0, 0.0},   // still rounds to (0, 0)
        {0.3, 0.1, 0.5, 0.0},   // rounds to (0.5, 0): one step right
        {0.6, 0.8, 0.5, 1.0},   // (0.5, 1): one step up, the stored jump was updated
        {0.7, 0.9, 0.5, 1.0},
    };
    for (const Step& s : steps) {
        DragTo(s.mx, s.my, false);
        EXPECT_DOUBLE_EQ(M->X, s.x);
        EXPECT_DOUBLE_EQ(M->Y, s.y);
        EXPECT_NEAR(P->X - M->X, 1.0, 1e-12);   // moved as a whole
        EXPECT_NEAR(P->Y - M->Y, 0.0, 1e-12);
    }
    EXPECT_TRUE(k->DataValid());
    list->ResetDragList(true);
}

TEST_F(GeoObjListeAreaDrag, FreeAreaFollowsTheMouseOrTurnsAboutItsCentre)
{
    ASSERT_TRUE(area->CanBeDragged());
    MouseAt(0.5, 0.5);
    list->FillDragList(area);
    DragTo(1.5, 0.0, false);
    EXPECT_NEAR(M->X, 1.0, 1e-12);
    EXPECT_NEAR(M->Y, -0.5, 1e-12);
    EXPECT_NEAR(P->X, 2.0, 1e-12);
    list->ResetDragList(true);

    // Turning: the mouse goes a quarter round about the circle's centre (1, -0.5).
    MouseAt(3.0, -0.5);
    list->FillDragList(area);
    DragTo(1.0, 1.5, true);
    EXPECT_NEAR(M->X, 1.0, 1e-12);
    EXPECT_NEAR(M->Y, -0.5, 1e-12);
    EXPECT_NEAR(P->X, 1.0, 1e-12);
    EXPECT_NEAR(P->Y, 0.5, 1e-12);
    list->ResetDragList(true);
}

// The area's free points move directly; a stick from one of them to a point outside the area
// pulls that point along at its length.
TEST_F(GeoObjListeAreaDrag, AStickFromAPointOfADraggedAreaKeepsItsLength)
{
    TGPoint* F = Pt(2, 0);
    TGFixLine* S = Stick(P, F);
    MouseAt(0.5, 0.5);
    list->FillDragList(area);
    DragTo(1.5, 0.0, false);
    EXPECT_NEAR(P->X, 2.0, 1e-12);   // moved by the mouse, as before
    EXPECT_NEAR(P->Y, -0.5, 1e-12);
    EXPECT_TRUE(S->DataValid());
    EXPECT_NEAR(std::hypot(F->X - P->X, F->Y - P->Y), 1.0, 1e-9);
    list->ResetDragList(true);
    EXPECT_FALSE(F->Parent.Contains(P));
}

} // namespace
} // namespace primtest
