// Measurements: distances of points, lines and circles, areas, their labels, hit test, label
// dragging, drawing, state stack, texts and the round trip through the construction file.
#include "model/MeasureTarget.h"
#include "model/TextObjTestDrawing.h"
#include "support/FormatText.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace measuretest {

using namespace planora;
using MeasurementDrawing = textdrawing::RealDrawing;

namespace {

// One row of the distance table. x1, y1 is the expected first end of the measured segment and x2,
// y2 the second; with valid false the four numbers are placeholders that are not compared.
struct DistCase {
    const char* what;
    // Called with the running fixture, so the parents of every row are added to the same drawing,
    // next to those of the earlier rows.
    std::function<TGDistLine*(MeasurementDrawing&)> build;
    bool valid;
    double x1, y1, x2, y2;
};

} // namespace

// Gives the fixture its own name for TEST_F. The table's lambdas reach the helpers through a
// reference to the base class, so those helpers have to be public there.
class MeasurementTest : public MeasurementDrawing {};

// Builds each row's parents, then compares validity, both end points and the value. The order of
// the ends matters: a point's end comes before a circle's or a line's, and a line's before a
// circle's, whichever was passed first. Two circles keep the order in which they are passed.
TEST_F(MeasurementTest, DistanceEndPointsFollowTheKindsOfTheParents)
{
    const std::vector<DistCase> cases = {
        {"two points", [](MeasurementDrawing& d) { return d.Dist(d.Pt(0, 0), d.Pt(3, 4)); }, true, 0, 0, 3, 4},
        {"point at the centre of a circle",
         [](MeasurementDrawing& d) {
             // The point is also the centre, so no direction leads from one to the other. The
             // expected end lies in positive x direction at the radius 2: (1 + 2, 1) = (3, 1).
             TGPoint* M = d.Pt(1, 1);
             return d.Dist(M, d.Circle(M, d.Pt(1, 3)));
         },
         true, 1, 1, 3, 1},
        {"point outside a circle",
         [](MeasurementDrawing& d) { return d.Dist(d.Circle(d.Pt(0, 0), d.Pt(1, 0)), d.Pt(0, -3)); }, true, 0, -3, 0,
         -1},
        {"point and segment",
         [](MeasurementDrawing& d) { return d.Dist(d.Segment(d.Pt(-1, 0), d.Pt(1, 0)), d.Pt(2, 2)); }, true, 2, 2, 2,
         0},
        {"circles outside each other",
         [](MeasurementDrawing& d) {
             // Radii 1 and 1 with centres 5 apart leave a gap of 5 - 1 - 1 = 3, from (1, 0) to (4,
             // 0).
             return d.Dist(d.Circle(d.Pt(0, 0), d.Pt(1, 0)), d.Circle(d.Pt(5, 0), d.Pt(6, 0)));
         },
         true, 1, 0, 4, 0},
        {"circles cutting each other",
         [](MeasurementDrawing& d) {
             // The centres are 1 apart, less than the sum of the radii 2 and more than their
             // difference 0, so the circles meet and the measurement has to be invalid.
             return d.Dist(d.Circle(d.Pt(0, 0), d.Pt(1, 0)), d.Circle(d.Pt(1, 0), d.Pt(2, 0)));
         },
         false, 0, 0, 0, 0},
        {"small circle inside a large one",
         [](MeasurementDrawing& d) {
             // The circle of radius 1 about (1, 0) reaches x = 2 and the large one x = 3, so the
             // shortest gap is 3 - 1 - 1 = 1, on the side to which the small centre is shifted.
             return d.Dist(d.Circle(d.Pt(0, 0), d.Pt(3, 0)), d.Circle(d.Pt(1, 0), d.Pt(2, 0)));
         },
         true, 3, 0, 2, 0},
        {"large circle around a small one",
         [](MeasurementDrawing& d) {
             // The same two circles passed the other way round: the segment is the same, but its
             // ends are swapped.
             return d.Dist(d.Circle(d.Pt(1, 0), d.Pt(2, 0)), d.Circle(d.Pt(0, 0), d.Pt(3, 0)));
         },
         true, 2, 0, 3, 0},
        {"concentric circles",
         [](MeasurementDrawing& d) {
             // A shared centre gives no direction either, so both ends are expected on the
             // positive x axis at the radii 1 and 2, although the second circle is defined by a
             // point on the y axis.
             TGPoint* M = d.Pt(0, 0);
             return d.Dist(d.Circle(M, d.Pt(1, 0)), d.Circle(M, d.Pt(0, 2)));
         },
         true, 1, 0, 2, 0},
        {"line above a circle",
         [](MeasurementDrawing& d) { return d.Dist(d.Line(-1, 5, 1, 5), d.Circle(d.Pt(0, 0), d.Pt(2, 0))); }, true, 0,
         5, 0, 2},
        {"circle below a line",
         [](MeasurementDrawing& d) { return d.Dist(d.Circle(d.Pt(0, 0), d.Pt(2, 0)), d.Line(-1, 5, 1, 5)); }, true, 0,
         5, 0, 2},
        {"line cutting a circle",
         [](MeasurementDrawing& d) { return d.Dist(d.Line(-1, 1, 1, 1), d.Circle(d.Pt(0, 0), d.Pt(2, 0))); }, false,
         0, 0, 0, 0},
        // The window centre is the world origin: the perpendicular runs through its foot.
        {"parallel lines", [](MeasurementDrawing& d) { return d.Dist(d.Line(-1, 1, 1, 1), d.Line(3, -2, 4, -2)); },
         true, 0, 1, 0, -2},
        {"meeting lines", [](MeasurementDrawing& d) { return d.Dist(d.Line(-1, 1, 1, 1), d.Line(0, 0, 1, 1)); },
         false, 0, 0, 0, 0},
    };
    for (const DistCase& c : cases) {
        SCOPED_TRACE(c.what);
        TGDistLine* m = c.build(*this);
        // An assertion that ends the test, because the pointer is dereferenced in the next step.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->DataValid(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_NEAR(m->X1, c.x1, 1e-9);
        EXPECT_NEAR(m->Y1, c.y1, 1e-9);
        EXPECT_NEAR(m->X2, c.x2, 1e-9);
        EXPECT_NEAR(m->Y2, c.y2, 1e-9);
        // The value must be the length between the expected ends, for instance hypot(3, 4) = 5 in
        // the first row.
        EXPECT_NEAR(m->GetValue(gvValue), std::hypot(c.x2 - c.x1, c.y2 - c.y1), 1e-9);
    }
}

// The circle is passed first on purpose: the measurement has to swap its parents, and the kinds in
// TypComp, the name and the info text must all follow the swapped order.
TEST_F(MeasurementTest, PointComesFirstAndNamesTheTermOfTheValue)
{
    TGPoint* A = Pt(0, 0);
    A->PatchName(QStringLiteral("A"));
    TGCircle* k = Circle(Pt(4, 0), Pt(5, 0));
    k->PatchName(QStringLiteral("k"));
    TGDistLine* m = Dist(k, A);
    ASSERT_EQ(m->Parent.Count(), 2);
    EXPECT_EQ(m->Parent[0], A);
    EXPECT_EQ(m->TypComp[0], CG_POINT);
    EXPECT_EQ(m->TypComp[1], CG_CIRCLE);
    EXPECT_EQ(m->Name(), QStringLiteral("d(A;k)"));
    // The centre is 4 away from A and the radius is 1, so 3 remains.
    EXPECT_NEAR(m->GetValue(gvValue), 3.0, 1e-12);
    EXPECT_EQ(m->GetInfo(), QStringLiteral("Maß-Anzeige für den Abstand von  A  und  k"));
    EXPECT_TRUE(m->IsCompatibleWith(CG_NUMBER_VALUE));
    EXPECT_TRUE(m->IsCompatibleWith(CG_DRAGGABLE));
    EXPECT_FALSE(m->IsCompatibleWith(CG_ANGLE_VALUE));

    TPopupMenu menu;
    // An entry that is already in the menu. Only two entries are expected after loading, the first
    // being the hide command, so loading has to replace the old content and not append to it.
    menu.Add(QStringLiteral("alt"), 1, nullptr);
    m->LoadContextMenuEntriesInto(menu);
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].caption, QStringLiteral("Verbergen"));
    EXPECT_EQ(menu.items[0].tag, CMD_HIDE_OBJECT);
    EXPECT_EQ(menu.items[1].caption, QStringLiteral("Farbe..."));
    EXPECT_EQ(menu.items[1].tag, CMD_CHOOSE_COLOUR);
}

TEST_F(MeasurementTest, LabelShowsTheValueWithTheUnitAndFollowsADrag)
{
    // Three decimals are an upper limit: 5 is shown without trailing zeros, while the square root
    // of 2 becomes 1.414.
    Settings().LengthDecimals = 3;
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(3, 4);
    TGDistLine* m = Dist(A, B);
    EXPECT_EQ(m->LabelText(), QStringLiteral("5") + list->LengthUnit);
    // Drag takes the target position, not a shift: B goes to (0, 2), which is 2 away from A.
    Drag(B, 0, 2);
    EXPECT_NEAR(m->GetValue(gvValue), 2.0, 1e-9);
    EXPECT_EQ(m->LabelText(), QStringLiteral("2") + list->LengthUnit);
    Drag(B, 1, 1);
    EXPECT_EQ(m->LabelText(), QStringLiteral("1.414") + list->LengthUnit);
    // The label box is centred on the segment's midpoint.
    int mx = 0, my = 0;
    // B is now at (1, 1) and A at (0, 0), so the midpoint is (0.5, 0.5). One pixel of tolerance
    // allows for the rounding to whole pixels.
    list->GetWinCoords(0.5, 0.5, mx, my);
    EXPECT_NEAR((m->OutRect.Left + m->OutRect.Right) / 2.0, mx, 1.0);
    EXPECT_NEAR((m->OutRect.Top + m->OutRect.Bottom) / 2.0, my, 1.0);
}

TEST_F(MeasurementTest, CuttingCirclesHideTheMeasurementUntilTheyPartAgain)
{
    TGPoint* M = Pt(0, 0);
    // The first circle has the fixed radius 1 and moves along with M; the second has radius 1
    // about (5, 0). The distance starts at 5 - 1 - 1 = 3.
    TGDistLine* m = Dist(Add<TGFixCircle>(M, 1.0, true), Circle(Pt(5, 0), Pt(6, 0)));
    ASSERT_TRUE(m->DataValid());
    // The centres are now only 1 apart, so the circles cut each other.
    Drag(M, 4, 0);
    EXPECT_FALSE(m->DataValid());
    EXPECT_NEAR(m->GetValue(gvValue), 3.0, 1e-9);   // the last distance stays
    // The centres are 6 apart, which gives 6 - 1 - 1 = 4 and makes the measurement valid again.
    Drag(M, -1, 0);
    EXPECT_TRUE(m->DataValid());
    EXPECT_NEAR(m->GetValue(gvValue), 4.0, 1e-9);
}

// A click counts only on the label, so that the measured segment does not compete with the objects
// it runs between.
TEST_F(MeasurementTest, OnlyTheLabelBoxIsHit)
{
    TGDistLine* m = Dist(Pt(-4, 0), Pt(4, 0));
    const TRect r = m->OutRect;
    ASSERT_FALSE(r.IsEmpty());
    double lx = 0, ly = 0;
    // One pixel inside the lower left corner. Window y grows downwards, so Bottom - 1 is the inner
    // side.
    list->GetLogCoords(r.Left + 1, r.Bottom - 1, lx, ly);
    EXPECT_EQ(m->Dist(lx, ly), 0.0);
    EXPECT_EQ(m->LastDist, 0.0);
    // 1e300 stands for a miss: it is larger than any real distance in the drawing.
    EXPECT_EQ(m->Dist(-3.0, 0.0), 1e300);   // on the measured segment, outside the box
    // IsNearMouse takes no position but works with the one stored in the list, so that has to be
    // written first.
    list->WriteLastMousePos({r.Left + 1, r.Top + 1});
    EXPECT_TRUE(m->IsNearMouse());
}

// Paints one measurement into the emptied recording and checks the dotted strokes on either side
// of the label, then the label itself, unmarked and marked.
TEST_F(MeasurementTest, SegmentIsDrawnOutsideTheLabelBoxOnly)
{
    TGDistLine* m = Dist(Pt(-4, 0), Pt(4, 0));
    rec.Clear();
    m->DrawIt();
    ASSERT_TRUE(m->_valid1 && m->_valid2);
    // The box is shrunk by one pixel on each side, so strokes may end on its border but not within
    // it.
    const TRect inner(m->OutRect.Left + 1, m->OutRect.Top + 1, m->OutRect.Right - 1, m->OutRect.Bottom - 1);
    // A stroke counts as left when its middle lies left of the box; comparing the sum of both x
    // values with 2 * Left avoids the halving. All others count as right.
    int leftInk = 0, rightInk = 0;
    for (const TCanvasCall& c : rec.CallsOf(TCanvasOp::LineTo)) {
        EXPECT_FALSE(inner.Contains(c.From) || inner.Contains(c.Args[0], c.Args[1]));
        EXPECT_EQ(c.Pen.Style, psDot);
        (c.From.x + c.Args[0] < 2 * m->OutRect.Left ? leftInk : rightInk) += 1;
    }
    EXPECT_GE(leftInk, 1);
    EXPECT_GE(rightInk, 1);
    const auto texts = rec.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, m->LabelText());
    EXPECT_EQ(texts[0].Args[0], m->OutRect.Left + 2);
    EXPECT_EQ(texts[0].Font.Color, clBlack);

    // A marked measurement shows its label in the mark's green.
    m->WriteIsMarked(true);
    rec.Clear();
    m->DrawIt();
    const auto marked = rec.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].Font.Color, StdColours[7]);
}

// Runs a label drag in the order it needs: InitMoving at the grab point, a new mouse position,
// UpdateParams to move the label, SetNewRelativPos to keep the offset and end the move.
TEST_F(MeasurementTest, DraggedLabelKeepsItsPixelOffsetFromTheMidpoint)
{
    TGPoint* B = Pt(2, 0);
    TGDistLine* m = Dist(Pt(0, 0), B);
    const TPoint grab{(m->OutRect.Left + m->OutRect.Right) / 2, (m->OutRect.Top + m->OutRect.Bottom) / 2};
    m->InitMoving(grab.x, grab.y);
    EXPECT_TRUE(m->IsMoving());
    list->WriteLastMousePos({grab.x + 30, grab.y - 20});
    m->UpdateParams();
    m->SetNewRelativPos();
    EXPECT_FALSE(m->IsMoving());
    // The offset of a distance label is kept in pixels with y downwards, so 20 pixels up is -20.
    EXPECT_DOUBLE_EQ(m->dx, 30.0);
    EXPECT_DOUBLE_EQ(m->dy, -20.0);
    // The segment now ends at (4, 0) and its midpoint is (2, 0); the label must still stand 30
    // pixels right of it and 20 above.
    Drag(B, 4, 0);
    int mx = 0, my = 0;
    list->GetWinCoords(2.0, 0.0, mx, my);
    EXPECT_NEAR((m->OutRect.Left + m->OutRect.Right) / 2.0, mx + 30, 1.0);
    EXPECT_NEAR((m->OutRect.Top + m->OutRect.Bottom) / 2.0, my - 20, 1.0);
}

TEST_F(MeasurementTest, SavedStateComesBackAfterAMove)
{
    TGPoint* B = Pt(3, 0);
    TGDistLine* m = Dist(Pt(0, 0), B);
    m->dx = 7;
    // dx is set directly, so the box takes it in only with this update; it must be done before the
    // box is copied for the comparison.
    m->UpdateParams();
    const TRect box = m->OutRect;
    const QString text = m->LabelText();
    m->SaveState();
    // Changes the parent without a drag. RestoreState must bring back the stored end point 3 from
    // the measurement's own data, as B itself stays at 1.
    B->X = 1;
    m->dx = 0;
    m->UpdateParams();
    // Makes sure that the state really changed, since otherwise the comparisons after the restore
    // would prove nothing.
    ASSERT_NE(m->LabelText(), text);
    m->RestoreState();
    EXPECT_EQ(m->LabelText(), text);
    EXPECT_EQ(m->OutRect, box);
    EXPECT_DOUBLE_EQ(m->X2, 3.0);
    EXPECT_DOUBLE_EQ(m->dx, 7.0);
    EXPECT_DOUBLE_EQ(m->GetValue(gvValue), 3.0);
    // One restore takes back one save, so nothing is left on the stack.
    EXPECT_TRUE(m->Old_Data.is_empty());
}

TEST_F(MeasurementTest, AreaOfACircleIsShownAtItsCentre)
{
    Settings().AreaDecimals = 2;
    TGPoint* M = Pt(1, -1);
    M->PatchName(QStringLiteral("M"));
    TGCircle* k = Circle(M, Pt(3, -1));
    k->PatchName(QStringLiteral("k"));
    TGAreaSize* a = Area(k);
    ASSERT_TRUE(a->DataValid());
    // The radius is 2, from (1, -1) to (3, -1), so the area is 4 pi = 12.566, shown with two
    // decimals as 12.57.
    EXPECT_NEAR(a->GetValue(gvValue), 4.0 * std::numbers::pi, 1e-12);
    EXPECT_EQ(a->LabelText(), QStringLiteral(" 12.57") + list->AreaUnit);
    EXPECT_DOUBLE_EQ(a->X, 1.0);
    EXPECT_DOUBLE_EQ(a->Y, -1.0);
    EXPECT_DOUBLE_EQ(a->X1, 2.0);   // the default offset (1, 0.5) in world units
    EXPECT_DOUBLE_EQ(a->Y1, -0.5);
    EXPECT_EQ(a->Name(), QStringLiteral("area(k)"));
    EXPECT_EQ(a->InsertMeasureText(), QStringLiteral("area(k)"));
    EXPECT_EQ(a->GetInfo(), QStringLiteral("Maß-Anzeige für den Flächeninhalt von  k"));
    EXPECT_TRUE(a->IsCompatibleWith(CG_NUMBER_VALUE));

    // The label is dragged in world units relative to the anchor.
    const TPoint grab{a->sx1, a->sy1};
    a->InitMoving(grab.x, grab.y);
    // At 40 pixels per unit this is 1 unit right and 0.5 down: dx = 1 + 1 = 2 and dy = 0.5 - 0.5 =
    // 0.
    list->WriteLastMousePos({grab.x + 40, grab.y + 20});
    a->UpdateParams();
    a->SetNewRelativPos();
    EXPECT_NEAR(a->dx, 2.0, 1e-12);
    EXPECT_NEAR(a->dy, 0.0, 1e-12);
    Drag(M, 0, 0);
    EXPECT_NEAR(a->X1, 2.0, 1e-12);
    EXPECT_NEAR(a->Y1, 0.0, 1e-12);
    // The expected area uses the circle's current radius, because moving the centre alone can
    // change it.
    EXPECT_NEAR(a->GetValue(gvValue), std::numbers::pi * k->Radius * k->Radius, 1e-12);
}

// Gives each kind of measurement its own offset, writes the drawing, reads it back and writes it
// again. The object parts of both files must be equal, and the objects read must have the right
// class, parents, colour and values.
TEST_F(MeasurementTest, DrawingWithMeasurementsRoundTripsThroughTheFileByteForByte)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(3, 4);
    TGCircle* k = Circle(Pt(-2, 1), Pt(-2, 2));
    TGDistLine* d1 = Dist(A, B);
    d1->dx = 12;
    d1->dy = -8;
    Dist(A, k)->WriteMyColour(clRed);
    TGAreaSize* a = Area(k);
    a->dx = -1.25;
    a->dy = 0.75;
    a->UpdateParams();
    TGAngleWidth* aw = Width(Angle(1, 0, 0, 0, 0, 1));
    aw->dx = 0.625;
    aw->UpdateParams();
    // A renamed parent: the file gets the current name.
    A->PatchName(QStringLiteral("Q"));

    QByteArray first, second;
    std::unique_ptr<TGeoObjListe> back;
    RoundTrip(first, second, back);
    EXPECT_TRUE(first.contains("name=\"d(Q;"));
    EXPECT_EQ(ObjectsPart(second), ObjectsPart(first));

    std::vector<TGDistLine*> read;
    for (int i = 0; i < back->Count(); ++i)
        if (back->Items(i)->IsA<TGDistLine>())
            read.push_back(static_cast<TGDistLine*>(back->Items(i)));
    // Two distances, the area and the angle: the last two are also TGDistLine objects, so the IsA
    // filter collects all four, in the order of insertion. IsExactly then tells them apart.
    ASSERT_EQ(read.size(), 4u);
    EXPECT_TRUE(read[0]->IsExactly<TGDistLine>());
    EXPECT_NEAR(read[0]->GetValue(gvValue), 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(read[0]->dx, 12.0);
    EXPECT_EQ(read[0]->TypComp[1], CG_POINT);
    EXPECT_EQ(read[1]->TypComp[1], CG_CIRCLE);
    EXPECT_EQ(read[1]->MyColour(), clRed);
    EXPECT_TRUE(read[2]->IsExactly<TGAreaSize>());
    EXPECT_DOUBLE_EQ(read[2]->dx, -1.25);
    // The circle about (-2, 1) through (-2, 2) has radius 1, so its area is pi.
    EXPECT_NEAR(read[2]->GetValue(gvValue), std::numbers::pi, 1e-12);
    EXPECT_TRUE(read[3]->IsExactly<TGAngleWidth>());
    EXPECT_DOUBLE_EQ(read[3]->dx, 0.625);
    EXPECT_NEAR(read[3]->GetValue(gvValue), std::numbers::pi / 2, 1e-12);
}

TEST_F(MeasurementTest, RightAngleShowsNinetyDegreesOnTheBisector)
{
    Settings().AngleDecimals = 0;
    TGAngle* w = Angle(2, 0, 0, 0, 0, 2);
    TGAngleWidth* m = Width(w);
    ASSERT_TRUE(m->DataValid());
    EXPECT_NEAR(m->GetValue(gvValue), std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(m->LabelText(), QStringLiteral("90") + list->AngleUnit);
    // The anchor lies on the bisector at 0.66 of the angle's radius. For arms along both axes that
    // is 45 degrees, so x and y are equal, each the length divided by the square root of 2.
    const double r = 0.66 * w->Radius / std::sqrt(2.0);
    EXPECT_NEAR(m->X, r, 1e-12);
    EXPECT_NEAR(m->Y, r, 1e-12);
    // The label stands at the default offset (1, 0.5) from the anchor, in world units.
    EXPECT_NEAR(m->X1, r + 1.0, 1e-12);
    EXPECT_NEAR(m->Y1, r + 0.5, 1e-12);
    EXPECT_EQ(m->Name(), QStringLiteral("w(A;V;C)"));
    EXPECT_EQ(m->GetInfo(), QStringLiteral("Maß-Anzeige für den Winkel  ( A ; V ; C )"));
    EXPECT_TRUE(m->IsCompatibleWith(CG_ANGLE_VALUE));
    EXPECT_TRUE(m->IsCompatibleWith(CG_NUMBER_VALUE));

    // A named angle with its label: the measurement takes the angle's name.
    w->SetNewName(QStringLiteral("\u03B1"));
    w->WriteShowNameInNameObj(true);
    EXPECT_EQ(m->Name(), QStringLiteral("w(\u03B1)"));
    EXPECT_TRUE(m->InsertMeasureText().startsWith(QStringLiteral("w(")));
    EXPECT_TRUE(m->InsertMeasureText().contains(QStringLiteral("Symbol")));

    // The connector runs from the anchor to the edge of the label box.
    rec.Clear();
    m->DrawIt();
    const auto lines = rec.CallsOf(TCanvasOp::LineTo);
    ASSERT_FALSE(lines.empty());
    const auto texts = rec.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, m->LabelText());
}

TEST_F(MeasurementTest, AngleLabelFollowsItsAngleAtTheDraggedOffset)
{
    TGAngle* w = Angle(2, 0, 0, 0, 0, 2);
    TGAngleWidth* m = Width(w);
    const TPoint grab{m->sx1, m->sy1};
    m->InitMoving(grab.x, grab.y);
    // 20 pixels left and 40 down are -0.5 and -1 world units, added to the default offset (1,
    // 0.5): the result is (0.5, -0.5).
    list->WriteLastMousePos({grab.x - 20, grab.y + 40});
    m->UpdateParams();
    m->SetNewRelativPos();
    EXPECT_NEAR(m->dx, 1.0 - 0.5, 1e-12);
    EXPECT_NEAR(m->dy, 0.5 - 1.0, 1e-12);
    // The second parent is the vertex; it moves to (1, 1), while the offset between anchor and
    // label must stay.
    Drag(w->Parent[1], 1, 1);
    EXPECT_NEAR(m->X1 - m->X, 0.5, 1e-12);
    EXPECT_NEAR(m->Y1 - m->Y, -0.5, 1e-12);
    EXPECT_NEAR(m->X, 1.0 + 0.66 * w->Radius * std::cos((w->Angle1 + w->Angle2) / 2), 1e-12);
}

// Terms refer to measurements by object number. Asking again for the same measure must return the
// existing number instead of inserting a second object.
TEST_F(MeasurementTest, TermsInsertAndReuseHiddenMeasurements)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(0, 3);
    TermDrawing& terms = list->Terms();
    const int n = terms.InsertDistMeasurement(A->GeoNum(), B->GeoNum());
    ASSERT_GT(n, 0);
    auto* m = static_cast<TGDistLine*>(list->GetObj(n));
    ASSERT_TRUE(m->IsExactly<TGDistLine>());
    EXPECT_FALSE(m->ShowsAlways());
    EXPECT_NEAR(m->GetValue(gvValue), 3.0, 1e-12);
    // The points are given in reverse order: d(B;A) is the same measure as d(A;B) and must be
    // found again.
    EXPECT_EQ(terms.InsertDistMeasurement(B->GeoNum(), A->GeoNum()), n);

    TGAngle* w = Angle(1, 0, 0, 0, 1, 1);
    const int k = terms.FindOrInsertAngleWidth(w->GeoNum());
    ASSERT_GT(k, 0);
    // The arms run from (0, 0) to (1, 0) and (1, 1), which makes 45 degrees or pi / 4.
    EXPECT_NEAR(list->GetObj(k)->GetValue(gvValue), std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(terms.FindOrInsertAngleWidth(w->GeoNum()), k);
}

} // namespace measuretest

namespace measuretest {

// A term field stand-in: a formatted text that takes the pasted HTML at its caret.
class FieldTarget : public TMeasureTarget {
public:
    // InsertHTMLText returns the position behind the inserted text. It is kept as the new caret,
    // so a further insertion would continue there.
    void PasteHTMLAtCaret(const QString& html) override { caret = text.InsertHTMLText(caret, html); }
    [[nodiscard]] QString Plain() const { return text.GetLine(0)->Text(); }
    TFormatText text{QStringList{QStringLiteral("2*")}};
    TPoint caret{2, 0};
};

// Each object passes its measure to a field as HTML. The test checks the plain text that results,
// the caret behind it and, for the angle, the font of the name.
TEST_F(MeasurementTest, ClickedObjectsInsertTheirMeasureAtTheCaret)
{
    TGPoint* A = Pt(0, 0);
    A->PatchName(QStringLiteral("A<sub>1</sub>"));
    TGPoint* B = Pt(3, 0);
    B->PatchName(QStringLiteral("B"));
    TGCircle* k = Circle(A, B);
    k->PatchName(QStringLiteral("k"));
    TGAngle* w = Angle(2, 0, 0, 0, 0, 2);
    w->SetNewName(QStringLiteral("\u03B1"));
    w->WriteShowNameInNameObj(true);
    struct Case {
        const char* what;
        const TGeoObj* obj;
        QString plain;
        bool symbolAt4;  // the angle's Greek name stays a Symbol-face letter
    };
    // In plain text the markup is gone: the subscript of A leaves "A1", and the alpha becomes the
    // letter a, which looks Greek only in the Symbol face.
    const Case cases[] = {
        {"point", A, QStringLiteral("2*A1"), false},
        {"area", Area(k), QStringLiteral("2*area(k)"), false},
        {"angle", Width(w), QStringLiteral("2*w(a)"), true},
    };
    for (const Case& c : cases) {
        // A new field for each case, so that every insertion starts from "2*" with the caret at
        // its end.
        FieldTarget field;
        c.obj->InsertMeasureInto(field);
        EXPECT_EQ(field.Plain(), c.plain) << c.what;
        EXPECT_EQ(field.caret, (TPoint{int(c.plain.size()), 0})) << c.what;
        if (c.symbolAt4) {
            // In "2*w(a)" the characters count from 0, so index 4 is the angle's name between the
            // brackets.
            EXPECT_EQ(field.text.GetCharFont({4, 0})->Name, QStringLiteral("Symbol")) << c.what;
        }
    }
}

} // namespace measuretest
