// Constructions built through the drawing's interface and dragged: free, bound and stick-held
// points, lines through dragged points, validity and the branch choice of two-stick points.
#include "PrimTestUtil.h"

#include "primitives/GCircle.h"

#include <cmath>
#include <functional>

namespace primtest {

class PointDrag : public PrimTest {
protected:
    // Presses the mouse at the world position (x, y): the start of a drag.
    void PressAt(double x, double y)
    {
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        list->WriteLastMousePos(TPoint{wx, wy});
    }
    TGBaseCircle* FreeCircle(double x, double y, double r)
    {
        RegisterCircleClasses();
        auto k = std::make_unique<TGBaseCircle>();
        k->InitPtRad(list.get(), TVector3{x, y, 1.0, 0}, r, true);
        return static_cast<TGBaseCircle*>(list->InsertObject(std::move(k)));
    }
};

TEST_F(PointDrag, FreePointSnapsToItsStepOrFollowsTheMouse)
{
    TGPoint* P = Pt(0, 0);
    P->SetQuant(0.5);
    Drag(P, {{1.26, -0.74}});
    EXPECT_DOUBLE_EQ(P->X, 1.5);
    EXPECT_DOUBLE_EQ(P->Y, -0.5);
    EndDrag();
    TGPoint* Q = Pt(0, 0);
    Drag(Q, {{1.26, -0.74}});
    EXPECT_DOUBLE_EQ(Q->X, 1.26);
    EXPECT_DOUBLE_EQ(Q->Y, -0.74);
    EXPECT_DOUBLE_EQ(Q->Lastdx(), 1.26);
    EndDrag();
}

TEST_F(PointDrag, CreationTakesPixelsOnceTheDrawingHoldsObjects)
{
    // Items 0..4 exist: (250, 100) are pixels, i.e. world (1, 1) at 50 pixels per cm.
    auto P = NewGeoObj<TGPoint>(list.get(), 250.0, 100.0, true);
    EXPECT_DOUBLE_EQ(P->X, 1.0);
    EXPECT_DOUBLE_EQ(P->Y, 1.0);
    TGeoObjListe empty(nullptr, nullptr, TRect{0, 0, 400, 300});
    auto Q = NewGeoObj<TGPoint>(&empty, 250.0, 100.0, true);
    EXPECT_DOUBLE_EQ(Q->X, 250.0);
}

TEST_F(PointDrag, LinesFollowTheirPointsAndBoundPointsFollowTheLine)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 0);
    auto* g = Add<TGLongLine>(A, B, true);
    TGPoint* P = BoundPt(g, 1.0, 0.5);
    EXPECT_NEAR(P->X, 1.0, 1e-12);
    EXPECT_NEAR(P->Y, 0.0, 1e-12);   // put onto the line from its stored position
    Drag(B, {{2, 2}});
    EXPECT_TRUE(g->DataValid());
    EXPECT_NEAR(P->X, 1.0, 1e-12);
    EXPECT_NEAR(P->Y, 1.0, 1e-12);   // same parameter 0.5
    Drag(B, {{0, 0}});               // both parents in one place: the line and its point fail
    EXPECT_FALSE(g->DataValid());
    EXPECT_FALSE(P->DataValid());
    Drag(B, {{0, 4}});
    EXPECT_TRUE(g->DataValid());
    EXPECT_TRUE(P->DataValid());
    EXPECT_NEAR(P->Y, 2.0, 1e-12);
    EndDrag();
}

TEST_F(PointDrag, PointOnSegmentStopsAtTheNearerEnd)
{
    auto* s = Add<TGShortLine>(Pt(0, 0), Pt(2, 0), true);
    TGPoint* P = BoundPt(s, 1, 0);
    Drag(P, {{3, 1}});
    EXPECT_DOUBLE_EQ(P->X, 2.0);
    Drag(P, {{-5, 1}});
    EXPECT_DOUBLE_EQ(P->X, 0.0);
    Drag(P, {{1.5, -1}});
    EXPECT_NEAR(P->X, 1.5, 1e-12);
    EXPECT_NEAR(P->BoundParam(), 0.75, 1e-12);
    EndDrag();
}

TEST_F(PointDrag, StickPointKeepsItsDistanceAndStaysPutOnTheCentre)
{
    TGPoint* C = Pt(0, 0);
    TGPoint* A = Pt(3, 0);
    auto* S = Stick(C, A);
    ASSERT_TRUE(C->IsFriendOf(A));
    EXPECT_FALSE(A->Parent.Contains(C));   // friends, not parent and child, outside a drag
    // Dragging C carries A along at the fixed distance.
    Drag(C, {{0, 1}});
    EXPECT_NEAR(std::hypot(A->X - C->X, A->Y - C->Y), 3.0, 1e-9);
    EXPECT_TRUE(S->DataValid());
    EndDrag();
    EXPECT_FALSE(A->Parent.Contains(C));
    // Held by one stick only (the far end as its parent): the mouse direction decides.
    A->BecomesChildOf(C);
    Drag(A, {{0, 10}});
    EXPECT_NEAR(A->X, 0.0, 1e-9);
    EXPECT_NEAR(A->Y, 4.0, 1e-9);   // C at (0, 1), length 3
    const double ax = A->X, ay = A->Y;
    // The same drag goes on exactly onto the centre: A stays (a new drag would release the
    // temporary parent made above).
    int wx = 0, wy = 0;
    list->GetWinCoords(0, 1, wx, wy);
    list->DragObjects(wx, wy, false);
    EXPECT_DOUBLE_EQ(A->X, ax);
    EXPECT_DOUBLE_EQ(A->Y, ay);
    EndDrag();
    A->Stops2BeChildOf(C);
}

TEST_F(PointDrag, StickValidityToATwentiethOfAPixel)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(5.00001, 0);
    auto* S = Add<TGFixLine>(A, B, 5.0, true);
    Settings().PixPerCmX = 40.0;
    S->UpdateParams();
    EXPECT_TRUE(S->DataValid());
    B->X = 5.01;
    S->UpdateParams();
    EXPECT_FALSE(S->DataValid());
}

// A rigid triangle: dragging one corner moves the far corner on the intersection of two
// circles; the branch stays continuous.
TEST_F(PointDrag, TwoStickPointChoosesTheContinuousBranch)
{
    for (int strategy : {0, 1}) {
        SCOPED_TRACE(strategy);
        list->DragStrategy = strategy;
        TGPoint* A = Pt(0, 0);
        TGPoint* B = Pt(2, 0);
        TGPoint* C = Pt(1, 1.5);
        Stick(A, B);
        Stick(B, C);
        Stick(A, C);
        EXPECT_TRUE(A->IsInLoopOfCLSegments());
        EXPECT_TRUE(C->IsInLoopOfCLSegments());
        // Dragging A: B follows A at distance 2, C is held by A and B.
        std::vector<std::pair<double, double>> path;
        bool stayedAbove = true;
        list->FillDragList(A);
        for (int k = 1; k <= 10; ++k) {
            int wx = 0, wy = 0;
            list->GetWinCoords(-0.05 * k, 0.03 * k, wx, wy);
            list->DragObjects(wx, wy, false);
            ASSERT_TRUE(C->DataValid());
            EXPECT_NEAR(std::hypot(B->X - A->X, B->Y - A->Y), 2.0, 1e-9);
            EXPECT_NEAR(std::hypot(C->X - A->X, C->Y - A->Y), std::hypot(1.0, 1.5), 1e-9);
            EXPECT_NEAR(std::hypot(C->X - B->X, C->Y - B->Y), std::hypot(1.0, 1.5), 1e-9);
            // C stays on the same side of AB as it started.
            const double side = (B->X - A->X) * (C->Y - A->Y) - (B->Y - A->Y) * (C->X - A->X);
            stayedAbove = stayedAbove && side > 0;
        }
        EXPECT_TRUE(stayedAbove);
        EndDrag();
        list->InvalidateObject(A);   // sticks go with it
        list->InvalidateObject(B);
        list->InvalidateObject(C);
    }
}

TEST_F(PointDrag, TwoStickPointWithoutSolutionComesBackOnTheNearerSide)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 0);
    TGPoint* C = Pt(1, 1);
    auto* s1 = Add<TGFixLine>(A, C, std::sqrt(2.0), true);
    auto* s2 = Add<TGFixLine>(B, C, std::sqrt(2.0), true);
    // C as a constructed end of both sticks: A and B are its parents (command state after fixing).
    C->BecomesChildOf(A);
    C->BecomesChildOf(B);
    (void)s1;
    (void)s2;
    Drag(B, {{4, 0}});   // circles of radius 1.41 around (0,0) and (4,0) do not meet
    EXPECT_FALSE(C->DataValid());
    Drag(B, {{2.5, 0}});
    ASSERT_TRUE(C->DataValid());
    EXPECT_GT(C->Y, 0.0);
    EndDrag();
    C->Stops2BeChildOf(A);
    C->Stops2BeChildOf(B);
}

TEST_F(PointDrag, LoopOfSticksIsFoundForRingsAndNotForChains)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    TGPoint* C = Pt(2, 0);
    TGPoint* D = Pt(3, 0);
    Stick(A, B);
    Stick(B, C);
    Stick(C, D);
    EXPECT_FALSE(B->IsInLoopOfCLSegments());   // middle of a chain
    EXPECT_FALSE(C->IsInLoopOfCLSegments());
    EXPECT_FALSE(A->IsInLoopOfCLSegments());
    Stick(D, A);   // a ring of four
    for (TGPoint* P : {A, B, C, D})
        EXPECT_TRUE(P->IsInLoopOfCLSegments());
    EXPECT_EQ(A->Status() & gsFlagged, 0);
}

TEST_F(PointDrag, FreeLineMovesParallelAndKeepsItsBoundPoint)
{
    TGBaseLine* g = FreeLine(0, 1, 1, 3);
    EXPECT_EQ(g->GetDataStr(), QStringLiteral("{ y = 2 x + 1 }"));
    TGPoint* P = BoundPt(g, 1, 3);
    const double t = P->BoundParam();
    Drag(g, {{2, 0}});
    EXPECT_DOUBLE_EQ(g->dx, 1.0);
    EXPECT_DOUBLE_EQ(g->dy, 2.0);
    EXPECT_NEAR(g->X1, 2.0, 1e-12);
    EXPECT_NEAR(P->BoundParam(), t, 1e-12);
    EXPECT_TRUE(g->Includes(P->X, P->Y));
    EndDrag();
}

TEST_F(PointDrag, SaveAndRestoreDuringADragGiveBackTheLinks)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    Stick(A, B);
    list->FillDragList(A);
    ASSERT_TRUE(B->Parent.Contains(A));   // temporary parent
    B->SaveState();
    EXPECT_FALSE(B->Parent.Contains(A));
    B->RestoreState();
    EXPECT_TRUE(B->Parent.Contains(A));
    EXPECT_TRUE(A->Children.Contains(B));
    EndDrag();
}

// Pressed on between its two free points, a line, a segment (a polygon's side is one), a ray or a
// vector moves with them by the mouse's move; one with a point that is not free stays, as before.
TEST_F(PointDrag, ALineThroughFreePointsMovesWithThemWhenPressedOn)
{
    struct Case {
        const char* kind;
        std::function<TGLine*(TGPoint*, TGPoint*)> make;
        bool boundEnd;   // the second end lies on a free circle: the line cannot be dragged
    };
    const Case cases[] = {
        {"line", [this](TGPoint* A, TGPoint* B) { return Add<TGLongLine>(A, B, true); }, false},
        {"segment", [this](TGPoint* A, TGPoint* B) { return Add<TGShortLine>(A, B, true); }, false},
        {"ray", [this](TGPoint* A, TGPoint* B) { return Add<TGHalfLine>(A, B, true); }, false},
        {"vector", [this](TGPoint* A, TGPoint* B) { return Add<TGVector>(A, B, true); }, false},
        {"segment to a bound point", [this](TGPoint* A, TGPoint* B) { return Add<TGShortLine>(A, B, true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TGPoint* A = Pt(-1, 0);
        TGPoint* B = c.boundEnd ? BoundPt(FreeCircle(1, 1, 1), 1, 0) : Pt(1, 0);
        TGLine* g = c.make(A, B);
        TGPoint* onG = BoundPt(g, 0.5, 0);
        const double t = onG->BoundParam();
        EXPECT_EQ(g->IsCompatibleWith(CG_DRAGGABLE), !c.boundEnd);
        PressAt(0, 0);
        list->FillDragList(g);
        EXPECT_TRUE(list->DragList.Contains(g));   // the window drags only what the list holds
        int wx = 0, wy = 0;
        list->GetWinCoords(0.5, 1.2, wx, wy);
        list->DragObjects(wx, wy, false);
        const double d = c.boundEnd ? 0.0 : 1.0;   // the mouse moved by (0.5, 1.2)
        EXPECT_NEAR(A->X, -1.0 + 0.5 * d, 1e-12);
        EXPECT_NEAR(A->Y, 1.2 * d, 1e-12);
        EXPECT_NEAR(B->X, 1.0 + 0.5 * d, 1e-12);
        EXPECT_NEAR(B->Y, 1.2 * d, 1e-12);
        EXPECT_TRUE(g->DataValid());
        EXPECT_NEAR(onG->BoundParam(), t, 1e-12);
        EXPECT_TRUE(g->Includes(onG->X, onG->Y));
        EndDrag();
    }
}

// A stick with one end on something that is dragged, not the end itself: the other end follows
// at the stick's length, whatever carries the first end.
TEST_F(PointDrag, AStickKeepsItsLengthWhenWhatCarriesOneEndIsDragged)
{
    struct Case {
        const char* kind;
        std::function<TGLine*()> carrier;
        std::pair<double, double> end;   // the stick's first end on the carrier
    };
    const Case cases[] = {
        {"free circle", [this] { return FreeCircle(0, 0, 2); }, {2, 0}},
        {"free line", [this] { return FreeLine(0, -1, 2, -1); }, {1, -1}},
        {"segment between free points", [this] { return Add<TGShortLine>(Pt(-2, 1), Pt(2, 1), true); }, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TGLine* carrier = c.carrier();
        TGPoint* A = BoundPt(carrier, c.end.first, c.end.second);
        TGPoint* B = Pt(A->X + 1.0, A->Y);
        TGFixLine* S = Stick(A, B);
        PressAt(A->X, A->Y);
        Drag(carrier, {{A->X + 0.5, A->Y + 0.75}, {A->X + 1.0, A->Y + 1.5}});
        EXPECT_NE(A->Y, c.end.second);   // the end moved with its carrier
        EXPECT_TRUE(S->DataValid());
        EXPECT_NEAR(std::hypot(B->X - A->X, B->Y - A->Y), 1.0, 1e-9);
        EndDrag();
        EXPECT_FALSE(B->Parent.Contains(A));   // the drag's link went with it
    }
}

} // namespace primtest
