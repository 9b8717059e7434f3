// Mouse handling on the real drawing area: inputs of commands (segment expansion, free points,
// the point that outranks a segment), the 10-pixel rule of the selection rectangle, the rubber
// band released too early, the right click that cancels, the polygon's double click.
#include "MainWinTestEnv.h"

#include "constructions/GPolygon.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/shared/Icons.h"
#include "platform/PopupMenu.h"
#include "mainwin/shared/CommandTable.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"

#include <QMouseEvent>

namespace mainwintest {

class MouseInputTest : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        THauptfenster& w = Start();
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
        D = w.Drawing();
    }
    TGeoObj* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(D, x, y, true);
        return D->InsertObject(std::move(P));
    }
    TGeoObj* Segment(TGeoObj* a, TGeoObj* b)
    {
        auto s = std::make_unique<TGShortLine>();
        s->Init(D, a, b, true);
        TGeoObj* made = D->InsertObject(std::move(s));
        D->UpdateAllObjects();
        return made;
    }
    QPoint Pixel(double x, double y) const
    {
        int px = 0, py = 0;
        D->GetWinCoords(x, y, px, py);
        return {px, py};
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        TDrawingArea& area = window->PaintBox1();
        QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&area, &event);
    }
    void Press(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Send(QEvent::MouseButtonPress, at, button, button); }
    void Move(QPoint at, Qt::MouseButtons held = Qt::LeftButton) { Send(QEvent::MouseMove, at, Qt::NoButton, held); }
    void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) { Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton); }
    void Click(QPoint at)
    {
        Move(at, Qt::NoButton);
        Press(at);
        Release(at);
    }
    void Enter(int cmd) { ASSERT_TRUE(window->Mode().SetNewModus(cmd, TSpBtn::None, false, false)); }

    TGeoObjListe* D = nullptr;
};

TEST_F(MouseInputTest, SegmentClickInTheTriangleCommandTakesBothEndsAndAsksForAPoint)
{
    TGeoObj* A = Point(-2.0, 0.0);
    TGeoObj* B = Point(2.0, 0.0);
    Segment(A, B);
    Enter(CMD_TRIANGLE);
    Click(Pixel(0.5, 0.0));
    TCommandMode& mode = window->Mode();
    ASSERT_EQ(mode.Start.Count(), 2);
    EXPECT_EQ(mode.Start[0], A);
    EXPECT_EQ(mode.Start[1], B);
    EXPECT_EQ(mode.Start.ExpectedType, CG_POINT);
    EXPECT_EQ(window->CursorId(), crCrossCircle);   // the segment is still a candidate under the mouse
}

TEST_F(MouseInputTest, TwoClicksOnEmptySpaceMakeACircleWithTwoNewPoints)
{
    const int before = D->LastValidObjIndex;
    Enter(CMD_CIRCLE);
    Click(Pixel(-1.0, 1.0));
    EXPECT_EQ(window->Mode().Start.Count(), 1);
    EXPECT_EQ(D->LastValidObjIndex, before + 1);
    Click(Pixel(1.0, 1.0));
    EXPECT_EQ(D->LastValidObjIndex, before + 3);   // centre, circle point, circle
    EXPECT_TRUE(D->Items(D->LastValidObjIndex)->IsKindOf("TGCircle"));
    EXPECT_EQ(window->Mode().Modus(), 0);
}

TEST_F(MouseInputTest, SamePointClickedTwiceForASegmentEndsTheCommandWithNothingMade)
{
    TGeoObj* A = Point(-2.0, 0.0);
    D->UpdateAllObjects();
    const int before = D->LastValidObjIndex;
    Enter(CMD_SEGMENT);
    Click(Pixel(-2.0, 0.0));
    Click(Pixel(-2.0, 0.0));
    // The second click is an input like any other: the command runs, refuses silently and ends.
    EXPECT_EQ(window->Mode().Modus(), 0);
    EXPECT_EQ(window->Mode().PrevModus(), CMD_SEGMENT);
    EXPECT_EQ(D->LastValidObjIndex, before);
    EXPECT_EQ(D->Items(before), A);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MouseInputTest, FreeObjectsUnderTheMouseShowThePliersInDragMode)
{
    TGeoObj* A = Point(-2.0, 0.0);
    TGeoObj* B = Point(2.0, 0.0);
    Segment(A, B);
    // A free point is taken with the pliers; the hand is the cursor of texts and of moving the drawing.
    Move(Pixel(-2.0, 0.0), Qt::NoButton);
    EXPECT_EQ(window->CursorId(), crPliers);
    Move(Pixel(-4.0, 3.0), Qt::NoButton);
    EXPECT_EQ(window->CursorId(), 0);
}

TEST_F(MouseInputTest, PointOverASegmentIsTakenWithoutAPicker)
{
    TGeoObj* A = Point(-2.0, 0.0);
    TGeoObj* B = Point(2.0, 0.0);
    Segment(A, B);
    // The midpoint command highlights: the point outranks the segment, so no picker opens (the
    // scripted service would fail the test on an unexpected picker).
    Enter(CMD_MIDPOINT);
    Click(Pixel(-2.0, 0.0));
    ASSERT_EQ(window->Mode().Start.Count(), 1);
    EXPECT_EQ(window->Mode().Start[0], A);
    EXPECT_TRUE(ui.CallsOf(ScriptedUiService::CallKind::Pick).empty());
    // Two points on one spot in a command that does not skip the picker: it asks.
    TGeoObj* A2 = Point(2.0, 0.0);
    D->UpdateAllObjects();
    ui.ExpectPick(1);
    Enter(CMD_ERASE_OBJECT);
    window->Mode().Start.ExpectedCount = 5;   // keep the command from running: only the pick counts
    Click(Pixel(2.0, 0.0));
    ASSERT_EQ(ui.CallsOf(ScriptedUiService::CallKind::Pick).size(), 1u);
    ASSERT_EQ(window->Mode().Start.Count(), 1);
    EXPECT_TRUE(window->Mode().Start[0] == B || window->Mode().Start[0] == A2);
    EXPECT_EQ(window->Mode().Start[0]->Name(), ui.CallsOf(ScriptedUiService::CallKind::Pick)[0].pick.items[1]);
}

TEST_F(MouseInputTest, SelectionRectangleOnlyAfterTenPixelsInBothDirections)
{
    const QPoint p = Pixel(3.0, 3.0);
    // A click on empty space: no rectangle.
    Press(p);
    EXPECT_EQ(window->Mode().Modus(), TCommandMode::ModeSelRect);
    Move(p + QPoint(30, 8));   // far horizontally, too little vertically
    Release(p + QPoint(30, 8));
    EXPECT_EQ(window->Mode().FSelStatus, 0);
    EXPECT_EQ(window->Mode().Modus(), 0);
    // Dragged up and to the left beyond 10 pixels: finished and normalised.
    const QImage clean = window->PaintBox1().Picture();
    Press(p);
    Move(p + QPoint(-20, -15));
    EXPECT_NE(window->PaintBox1().Picture(), clean);   // the XOR rectangle shows
    Move(p + QPoint(-40, -25));
    Release(p + QPoint(-40, -25));
    EXPECT_EQ(window->Mode().FSelStatus, TCommandMode::SelRectDrawn);
    EXPECT_EQ(window->SelRect(), QRect(p + QPoint(-40, -25), p));
    // The next press discards it.
    Press(Pixel(-5.0, -5.0));
    EXPECT_EQ(window->Mode().FSelStatus, 1);
    Release(Pixel(-5.0, -5.0));
}

TEST_F(MouseInputTest, RubberBandLineReleasedNearItsStartOffersRetry)
{
    const int before = D->LastValidObjIndex;
    Enter(CMD_DRAG_LINE);
    const QPoint p = Pixel(0.0, 0.0);
    Press(p);
    Move(p + QPoint(3, 3));
    ui.ExpectMessage(ModalResult::Retry);
    Release(p + QPoint(3, 3));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("Die Gerade konnte nicht erzeugt werden.")));
    EXPECT_EQ(ui.Messages()[0].buttons, MsgDlgBtn::Cancel | MsgDlgBtn::Retry);
    EXPECT_EQ(window->Mode().Modus(), CMD_DRAG_LINE);   // another try
    EXPECT_EQ(D->LastValidObjIndex, before);
    // The second try is long enough: a free line through both points.
    Press(p);
    Move(p + QPoint(40, 10));
    Move(p + QPoint(80, 20));
    Release(p + QPoint(80, 20));
    EXPECT_EQ(D->LastValidObjIndex, before + 1);
    EXPECT_TRUE(D->Items(D->LastValidObjIndex)->IsKindOf("TGBaseLine"));
    EXPECT_EQ(window->Mode().Modus(), 0);
}

TEST_F(MouseInputTest, RightClickCancelsARunningCommandAndOpensTheDrawingMenuOtherwise)
{
    std::vector<int> tags;
    window->OnPopupMenu = [&tags](const TContextMenuItems& menu, QPoint) {
        for (const TPopupMenuItem& item : menu)
            tags.push_back(item.tag);
    };
    Enter(CMD_SEGMENT);
    Click(Pixel(1.0, 1.0));
    ASSERT_EQ(window->Mode().Start.Count(), 1);
    Press(Pixel(2.0, 2.0), Qt::RightButton);
    Release(Pixel(2.0, 2.0), Qt::RightButton);
    EXPECT_EQ(window->Mode().Modus(), 0);
    EXPECT_TRUE(tags.empty());
    Move(Pixel(-4.0, 4.0), Qt::NoButton);
    Press(Pixel(-4.0, 4.0), Qt::RightButton);
    EXPECT_EQ(tags, (std::vector<int>{CMD_REDRAW, CMD_BLINK_BASE_OBJECTS, CMD_COORD_SYSTEM, 0, 115, 111, 116}));
}

TEST_F(MouseInputTest, DoubleClickInThePolygonCommandClosesItWithoutAnotherVertex)
{
    TGeoObj* A = Point(-2.0, 0.0);
    TGeoObj* B = Point(2.0, 0.0);
    TGeoObj* C = Point(0.0, 2.0);
    D->UpdateAllObjects();
    Enter(CMD_POLYGON);
    TCommandMode& mode = window->Mode();
    Click(Pixel(-2.0, 0.0));
    Click(Pixel(2.0, 0.0));
    Click(Pixel(0.0, 2.0));
    ASSERT_EQ(mode.Start.Count(), 3);
    TDrawingArea& area = window->PaintBox1();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(Pixel(0.0, 2.0)), area.mapToGlobal(QPointF(Pixel(0.0, 2.0))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area, &dbl);
    // Closed on the first vertex; the double click's own press added nothing.
    TGeoObj* polygon = nullptr;
    for (int i = 0; i <= D->LastValidObjIndex; ++i)
        if (D->Items(i)->IsExactly<TGPolygon>())
            polygon = D->Items(i);
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(polygon->Parent.Count(), 3);
    const std::vector<TGeoObj*> vertices{polygon->Parent[0], polygon->Parent[1], polygon->Parent[2]};
    EXPECT_EQ(vertices, (std::vector<TGeoObj*>{A, B, C}));
    EXPECT_TRUE(mode.Start.IsEmpty());
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.PrevModus(), CMD_POLYGON);
    EXPECT_FALSE(window->DoubleClicked());
}

} // namespace mainwintest
