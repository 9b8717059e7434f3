// The drawing with the real points and sticks: a drag leaves no temporary stick links behind, and
// the conversion of the oldest drawings puts the window origin where the stored origin was.
#include "primitives/PrimTestUtil.h"

#include "figures/CoordSys.h"

namespace primtest {
namespace {

class GeoObjListeSticks : public PrimTest {};

TEST_F(GeoObjListeSticks, EndOfADragReleasesTheTemporaryStickParents)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 0);
    TGPoint* C = Pt(2, 2);
    Stick(A, B);
    Stick(B, C);
    list->FillDragList(A);
    EXPECT_TRUE(B->Parent.Contains(A));   // the partners follow the dragged end
    EXPECT_TRUE(C->Parent.Contains(B));
    int wx = 0, wy = 0;
    list->GetWinCoords(-1, 0, wx, wy);
    list->DragObjects(wx, wy, false);
    list->ResetDragList(true);
    for (TGPoint* P : {A, B, C})
        EXPECT_TRUE(P->Parent.IsEmpty()) << P->Name().toStdString();
    EXPECT_TRUE(A->IsFriendOf(B));
    EXPECT_TRUE(B->IsFriendOf(C));
    EXPECT_NEAR(std::hypot(B->X - A->X, B->Y - A->Y), 2.0, 1e-9);
    // The next drag starts from free points again: dragging C moves B and A along.
    list->FillDragList(C);
    EXPECT_TRUE(B->Parent.Contains(C));
    list->ResetDragList(true);
    EXPECT_TRUE(B->Parent.IsEmpty());
}

TEST_F(GeoObjListeSticks, ConversionOfOldDrawingsTakesTheWindowOriginFromTheStoredOrigin)
{
    TGeoObj* O = list->Items(0);
    TGPoint* P = Pt(1, 1);
    struct Case {
        int scrx, scry;
        double x, y, legacyScale;
        TPoint origin;
    };
    const Case cases[] = {
        {100, 80, 0, 0, 1.0, {100, 80}},
        {100, 80, 0, 0, 1.5, {150, 120}},
        {0, 0, 120.4, 90.6, 1.5, {181, 136}},  // no stored screen point: the stored values, which
        {0, 0, 120.4, 90.6, 1.0, {120, 91}},   // are pixels of the writer's screen like every position
    };
    for (const Case& c : cases) {
        Settings().LegacyScreenScale = c.legacyScale;
        O->scrx = c.scrx;
        O->scry = c.scry;
        O->X = c.x;
        O->Y = c.y;
        list->DragStrategy = 1;
        list->VirtualizeCoords();
        EXPECT_EQ(list->WindowOrigin(), c.origin);
        EXPECT_EQ(O->X, 0.0);
        EXPECT_EQ(O->Y, 0.0);
        EXPECT_EQ(list->DragStrategy, 0);
    }
    // The points convert their stored screen positions in the new view.
    O->scrx = 120;
    O->scry = 90;
    P->X = 250;
    P->Y = 100;
    list->VirtualizeCoords();
    EXPECT_NEAR(P->X, (250 - 120) / 50.0, 1e-12);
    EXPECT_NEAR(P->Y, (100 - 90) / -50.0, 1e-12);
}

} // namespace
} // namespace primtest
