// Hit tests: ranking by class, the fallback when nothing fits, the excluded context-menu object,
// and the thinning of dominated neighbours.
#include "MainWinTestEnv.h"

#include "mainwin/Picking.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "mainwin/DrawingArea.h"
#include "primitives/GCircle.h"
#include "primitives/PolyCurve.h"

#include <QMouseEvent>
#include <stdexcept>

namespace mainwintest {

// Each test gets a visible window whose drawing holds the segment AB from A at (-2, 0) to B at (2,
// 0). Tests name places in drawing coordinates and check both what the pick returns and the list
// it fills.
class PickingTest : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        THauptfenster& w = Start();
        w.resize(640, 480);
        w.show();
        QApplication::processEvents();
        D = w.Drawing();
        A = Point(-2.0, 0.0);
        B = Point(2.0, 0.0);
        auto s = std::make_unique<TGShortLine>();
        s->Init(D, A, B, true);
        AB = D->InsertObject(std::move(s));
        // A and B had to exist before the segment could be built on them; this update then brings
        // all three up to date before the first pick.
        D->UpdateAllObjects();
    }
    TGeoObj* Point(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(D, x, y, true);
        return D->InsertObject(std::move(P));
    }
    [[nodiscard]] TPoint Pixel(double x, double y) const
    {
        int px = 0, py = 0;
        D->GetWinCoords(x, y, px, py);
        return {px, py};
    }
    TGeoObj* Find(double x, double y, int kind, const TGeoObj* excluded = nullptr)
    {
        const TPoint p = Pixel(x, y);
        return FindObjectsAt(*D, p.x, p.y, kind, excluded, hits);
    }

    // The drawing owns the objects, since the unique_ptrs are moved into it; these pointers only
    // refer to them.
    TGeoObjListe* D = nullptr;
    TGeoObj* A = nullptr;
    TGeoObj* B = nullptr;
    TGeoObj* AB = nullptr;
    std::vector<TGeoObj*> hits;
};

// At (-2, 0) the end of AB and the point A lie under the same pixel. A comes first although AB was
// inserted later.
TEST_F(PickingTest, PointOutranksTheSegmentDrawnAboveIt)
{
    EXPECT_EQ(Find(-2.0, 0.0, CG_SEGMENT_OR_POINT), A);
    EXPECT_EQ(hits, (std::vector<TGeoObj*>{A, AB}));
    EXPECT_EQ(Find(0.0, 0.0, CG_SEGMENT_OR_POINT), AB);
    EXPECT_EQ(hits, (std::vector<TGeoObj*>{AB}));
    EXPECT_EQ(Find(0.0, 3.0, CG_SEGMENT_OR_POINT), nullptr);
    EXPECT_TRUE(hits.empty());
}

// While a tangent or normal waits for its curve, the pick takes curves and circles only.
TEST_F(PickingTest, TangentAndNormalPickTheirCurve)
{
    auto curve = std::make_unique<test::PolyCurve>();
    // The curve runs level from (-3, 2) to (3, 2), then up to (3, 3), so (0, 2) tests its first
    // leg and (3, 2.5) its second.
    curve->Init(D, TFloatPointList{{-3.0, 2.0}, {3.0, 2.0}, {3.0, 3.0}});
    TGeoObj* c = D->InsertObject(std::move(curve));
    auto circle = std::make_unique<TGCircle>();
    // The radius is 1, so (1, -2) is on the rim and also on a defining point, which must stay out
    // of the hits.
    circle->Init(D, Point(0.0, -2.0), Point(1.0, -2.0), true);
    TGeoObj* k = D->InsertObject(std::move(circle));
    D->UpdateAllObjects();
    const struct {
        double x, y;
        TGeoObj* picked;
    } cases[] = {{0.0, 2.0, c}, {3.0, 2.5, c}, {1.0, -2.0, k}};
    for (const auto& p : cases) {
        EXPECT_EQ(Find(p.x, p.y, CG_TANGENT_CURVE), p.picked) << p.x << "," << p.y;
        EXPECT_EQ(hits, std::vector<TGeoObj*>{p.picked});
    }
    // A straight segment is no curve a tangent can be laid to.
    Find(0.0, 0.0, CG_TANGENT_CURVE);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PickingTest, NothingFittingYieldsTheBestOtherObject)
{
    // Only points are wanted: the segment under the mouse stands in, so that drag mode can move
    // the parents of an object that cannot be dragged itself.
    EXPECT_EQ(Find(0.0, 0.0, CG_POINT), AB);
    EXPECT_TRUE(hits.empty());
    // The excluded point (an open context menu's object) is no candidate: the segment is taken.
    EXPECT_EQ(Find(-2.0, 0.0, CG_SEGMENT_OR_POINT, A), AB);
    EXPECT_EQ(hits, (std::vector<TGeoObj*>{AB}));
}

// The list is thinned in place. A displaces AB, which is built on it, whichever comes first; the
// unrelated C stays, and the survivors keep their order.
TEST_F(PickingTest, DominatedNeighboursAreDropped)
{
    TGeoObj* C = Point(5.0, 5.0);
    const struct {
        std::vector<TGeoObj*> in, out;
    } cases[] = {
        {{A, AB}, {A}},
        {{AB, A}, {A}},
        {{AB, A, C}, {A, C}},
        {{A, C}, {A, C}},
    };
    for (const auto& c : cases) {
        std::vector<TGeoObj*> list = c.in;
        DropDominatedHits(list);
        EXPECT_EQ(list, c.out);
    }
}

// Only the kind that accepts a segment or a point splits AB into A and B, giving two rows; other
// kinds take the segment itself as one input.
TEST_F(PickingTest, SegmentWhereASegmentOrPointIsExpectedGivesItsEndPoints)
{
    const struct {
        TGeoObj* hit;
        int kind;
        std::vector<TGeoObj*> inputs;
        int rows;
    } cases[] = {
        {AB, CG_SEGMENT_OR_POINT, {A, B}, 2},
        {A, CG_SEGMENT_OR_POINT, {A}, 1},
        {AB, CG_ANGLE_OR_POINT, {AB}, 1},
        {AB, CG_LINE, {AB}, 1},
    };
    for (const auto& c : cases) {
        int rows = 0;
        EXPECT_EQ(InputsOfHit(c.hit, c.kind, rows), c.inputs);
        EXPECT_EQ(rows, c.rows);
    }
}

// A point whose update fails while armed.
class FailingPoint : public TGPoint {
public:
    // Off at first, so that inserting the point and the first updates succeed.
    bool armed = false;
    void UpdateParams() override
    {
        if (armed)
            throw std::runtime_error("update failed");
        TGPoint::UpdateParams();
    }
};

// As in Qt, a move names no button of its own, while buttons holds the state after the event: left
// on a press, none on a release. sendEvent returns after delivery, so callers can check results at
// once.
void SendMouse(QWidget& area, QEvent::Type type, TPoint p, Qt::MouseButtons buttons)
{
    const QPointF at(p.x, p.y);
    QMouseEvent event(type, at, area.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(&area, &event);
}

TEST_F(PickingTest, MouseDragsAPointAndTheSegmentFollows)
{
    TDrawingArea& area = window->PaintBox1();
    const auto send = [&area](QEvent::Type type, TPoint p, Qt::MouseButtons buttons) { SendMouse(area, type, p, buttons); };
    // Cleared so that the check below sees only what the drag did.
    D->IsDirty = false;
    send(QEvent::MouseButtonPress, Pixel(-2.0, 0.0), Qt::LeftButton);
    send(QEvent::MouseMove, Pixel(-2.0, 1.0), Qt::LeftButton);
    send(QEvent::MouseMove, Pixel(-2.0, 2.0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Pixel(-2.0, 2.0), Qt::NoButton);
    // The mouse position is rounded to whole pixels, hence the wide tolerance; B is not dragged
    // and must keep its value.
    EXPECT_NEAR(A->X, -2.0, 0.05);
    EXPECT_NEAR(A->Y, 2.0, 0.05);
    EXPECT_NEAR(B->Y, 0.0, 1e-9);
    EXPECT_TRUE(D->IsDirty);
    // The segment now runs through the middle of the moved point and B.
    EXPECT_EQ(Find(0.0, 1.0, CG_SEGMENT_OR_POINT), AB);
    EXPECT_EQ(Find(0.0, 0.0, CG_SEGMENT_OR_POINT), nullptr);
    // Moves after the release drag nothing.
    send(QEvent::MouseMove, Pixel(3.0, 3.0), Qt::NoButton);
    EXPECT_NEAR(A->Y, 2.0, 0.05);
}

TEST_F(PickingTest, AnErrorWhileDraggingEndsTheDrag)
{
    auto made = std::make_unique<FailingPoint>();
    made->InitAtWorld(D, 4.0, 4.0, true);
    auto* F = static_cast<FailingPoint*>(D->InsertObject(std::move(made)));
    D->UpdateAllObjects();
    TDrawingArea& area = window->PaintBox1();
    SendMouse(area, QEvent::MouseButtonPress, Pixel(4.0, 4.0), Qt::LeftButton);
    SendMouse(area, QEvent::MouseMove, Pixel(4.0, 3.0), Qt::LeftButton);
    // Shows that the drag is really running before the failure is provoked.
    EXPECT_NEAR(F->Y, 3.0, 0.05);
    F->armed = true;
    SendMouse(area, QEvent::MouseMove, Pixel(4.0, 2.0), Qt::LeftButton);   // fails: the drag ends
    // Disarmed before the next move, so a drag still alive would visibly move the point instead of
    // failing again.
    F->armed = false;
    // Taken after the failed move, so the test does not depend on where that move left the point.
    const double x = F->X, y = F->Y;
    SendMouse(area, QEvent::MouseMove, Pixel(1.0, 1.0), Qt::LeftButton);
    EXPECT_EQ(F->X, x);
    EXPECT_EQ(F->Y, y);
    EXPECT_EQ(D->DragList.Count(), 0);
    SendMouse(area, QEvent::MouseButtonRelease, Pixel(1.0, 1.0), Qt::NoButton);
}

} // namespace mainwintest
