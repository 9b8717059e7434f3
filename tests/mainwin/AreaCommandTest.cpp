// The area and measurement commands in the executor: filling (a half plane on the clicked side,
// restyling an existing filling), cutting, ordering, measuring areas and angles, the area under a
// graph with its ends bound to the x-axis, and the Riemann sum answered by its dialog.
#include "ExecutorTestEnv.h"

#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "constructions/GPolygon.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "figures/GMeasurement.h"
#include "mainwin/ConstructionCommands.h"
#include "model/GeoConstants.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"

#include <cmath>
#include <numbers>

namespace exectest {
namespace {

class AreaCommands : public ExecutorTest {
protected:
    [[nodiscard]] QPoint Pixel(double x, double y) const
    {
        int px = 0, py = 0;
        drawing->GetWinCoords(x, y, px, py);
        return {px, py};
    }
    TGPolygon* Square(double size)
    {
        std::vector<TGeoObj*> v{AddPoint(0, 0), AddPoint(size, 0), AddPoint(size, size), AddPoint(0, size)};
        v.push_back(v.front());
        auto* poly = static_cast<TGPolygon*>(drawing->InsertObject(NewGeoObj<TGPolygon>(drawing.get(), &v, true)));
        return poly;
    }
    // A click on empty space made P during the command.
    TGPoint* ClickedPoint(double x, double y)
    {
        ex.LastValidIndexAtStart = drawing->LastValidObjIndex;
        return AddPoint(x, y);
    }
};

TEST_F(AreaCommands, HalfPlaneOnTheClickedSideAndTheClickedPointIsFreed)
{
    TGeoObj* L = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(Enter(CMD_FILL_AREA));
        Feed(L);
        ex.ExecuteCommand();
        EXPECT_EQ(mode.Start.ExpectedCount, 2);
        EXPECT_EQ(mode.Start.ExpectedType, CG_POINT);
        EXPECT_EQ(host.hints.back(), HintHalfPlaneSide);
        EXPECT_EQ(mode.Modus(), CMD_FILL_AREA);
        TGPoint* P = ClickedPoint(0.5, side);
        const int pointNum = P->GeoNum();
        Feed(P);
        ex.ExecuteCommand();
        EXPECT_EQ(drawing->GetValidObj(pointNum), nullptr);
        EXPECT_EQ(mode.Modus(), 0);
    }
    const auto areas = ValidOf<TGArea>();
    ASSERT_EQ(areas.size(), 2u);
    for (TGArea* A : areas)
        A->UpdateScreenCoords();
    EXPECT_TRUE(areas[0]->Region().contains(Pixel(0.3, 1.5)));
    EXPECT_FALSE(areas[0]->Region().contains(Pixel(0.3, -1.5)));
    EXPECT_TRUE(areas[1]->Region().contains(Pixel(0.3, -1.5)));
    EXPECT_FALSE(areas[1]->Region().contains(Pixel(0.3, 1.5)));
}

TEST_F(AreaCommands, FillingAnAlreadyFilledCircleOnlyRestylesItsArea)
{
    TGeoObj* C = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
    host.style.FillPattern = 3;
    host.style.FillColour = 0x00FF00;
    Run(CMD_FILL_AREA, {C});
    ASSERT_EQ(ValidOf<TGArea>().size(), 1u);
    const int count = ValidCount();
    host.style.FillPattern = 5;
    host.style.FillColour = 0x0000FF;
    Run(CMD_FILL_AREA, {C});
    Run(CMD_FILL_AREA, {ValidOf<TGArea>()[0]});   // the area itself: restyled as well
    EXPECT_EQ(ValidCount(), count);
    int line = 0, point = 0, fill = 0;
    TColor colour = 0;
    ValidOf<TGArea>()[0]->GetGraphTools(line, point, fill, colour);
    EXPECT_EQ(fill, 5);
    EXPECT_EQ(colour, TColor(0x0000FF));
    EXPECT_TRUE(ui.Messages().empty());
}

// With Alt held the command is the pipette: an area gives its style, anything else (a circle not
// filled yet) is neither filled nor ends the command.
TEST_F(AreaCommands, WithAltHeldOnlyAnAreaGivesItsStyle)
{
    TGeoObj* C = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
    TGeoObj* filled = Add<TGCircle>(AddPoint(4, 0), AddPoint(5, 0));
    ASSERT_NE(drawing->InsertObject(NewGeoObj<TGArea>(drawing.get(), filled, true, true)), nullptr);
    host.altHeld = true;
    const int count = ValidCount();
    Run(CMD_FILL_AREA, {C});
    EXPECT_EQ(ValidCount(), count);
    TGeoObj* none = nullptr;
    EXPECT_FALSE(static_cast<TGLine*>(C)->IsFilled(none));
    EXPECT_TRUE(host.stylesTaken.empty());
    EXPECT_EQ(mode.Modus(), CMD_FILL_AREA);
    EXPECT_EQ(host.fillProposals, 0);
    TGeoObj* filling = nullptr;
    ASSERT_TRUE(static_cast<TGLine*>(filled)->IsFilled(filling));
    Run(CMD_FILL_AREA, {filling});
    EXPECT_EQ(host.stylesTaken, std::vector<TGeoObj*>{filling});
    EXPECT_EQ(ValidCount(), count);
}

// An erased area is no longer the border's filling, until the erase is undone; filling the border
// again fills it (the drawing brings the erased area back, as it does for every object made again).
TEST_F(AreaCommands, AnErasedAreaIsNoFillingUntilTheEraseIsUndone)
{
    TGeoObj* circle = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
    TGeoObj* square = Square(2);
    for (TGeoObj* border : {circle, square}) {
        SCOPED_TRACE(border->ClassName().toStdString());
        auto* B = static_cast<TGLine*>(border);
        Run(CMD_FILL_AREA, {B});
        TGeoObj* first = nullptr;
        ASSERT_TRUE(B->IsFilled(first));
        drawing->InvalidateObject(first);
        TGeoObj* found = nullptr;
        EXPECT_FALSE(B->IsFilled(found));
        EXPECT_EQ(found, nullptr);
        EXPECT_TRUE(drawing->HasEmptyBorders());
        EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << drawing->CheckLinks().join(u'\n').toStdString();
        // Undo of the erase: the area is the filling again.
        drawing->RevalidateObject(drawing->Items(drawing->LastValidObjIndex + 1));
        ASSERT_TRUE(B->IsFilled(found));
        EXPECT_EQ(found, first);
        EXPECT_EQ(drawing->HasEmptyBorders(), border == circle);   // the square is filled last
        // Erased again and filled again: filled by a valid area.
        drawing->InvalidateObject(first);
        Run(CMD_FILL_AREA, {B});
        ASSERT_TRUE(B->IsFilled(found));
        EXPECT_TRUE(drawing->IsValidMember(found));
        EXPECT_TRUE(found->DataValid());
        EXPECT_EQ(drawing->HasEmptyBorders(), border == circle);   // the square is filled last
        EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << drawing->CheckLinks().join(u'\n').toStdString();
    }
}

TEST_F(AreaCommands, FillProposesAFreeStyleWhileABorderHasNoArea)
{
    TGeoObj* C1 = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
    Add<TGCircle>(AddPoint(3, 0), AddPoint(4, 0));
    Run(CMD_FILL_AREA, {C1});
    EXPECT_EQ(host.fillProposals, 1);
    int line = 0, point = 0, fill = 0;
    TColor colour = 0;
    ValidOf<TGArea>()[0]->GetGraphTools(line, point, fill, colour);
    EXPECT_FALSE(host.style.FillColour == colour && host.style.FillPattern == fill);
}

TEST_F(AreaCommands, CutKeepsTheSideOfThePointAndToFrontReorders)
{
    TGPolygon* poly = Square(2);
    auto* area = static_cast<TGArea*>(drawing->InsertObject(NewGeoObj<TGArea>(drawing.get(), poly, true, true)));
    TGeoObj* cut = Add<TGLongLine>(AddPoint(1, -1), AddPoint(1, 3));
    TGeoObj* circle = Add<TGCircle>(AddPoint(5, 0), AddPoint(6, 0));
    auto* other = static_cast<TGArea*>(drawing->InsertObject(NewGeoObj<TGArea>(drawing.get(), circle, true, true)));
    TGPoint* P = ClickedPoint(0.5, 1);
    const int pointNum = P->GeoNum();   // the cut frees the clicked point
    Run(CMD_CUT_AREA, {area, cut, P});
    area->UpdateScreenCoords();
    EXPECT_TRUE(area->Region().contains(Pixel(0.5, 1)));
    EXPECT_FALSE(area->Region().contains(Pixel(1.5, 1)));
    EXPECT_EQ(drawing->GetValidObj(pointNum), nullptr);

    ASSERT_LT(area->ListIndex(), other->ListIndex());
    Run(CMD_AREA_TO_FRONT, {area});
    EXPECT_GT(area->ListIndex(), other->ListIndex());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AreaCommands, MeasuringAreas)
{
    TGPolygon* poly = Square(2);
    TGeoObj* line = Add<TGLongLine>(AddPoint(-1, -3), AddPoint(1, -3));
    auto* halfPlane = static_cast<TGArea*>(drawing->InsertObject(NewGeoObj<TGArea>(drawing.get(), line, true, true)));
    TGeoObj* circle = Add<TGCircle>(AddPoint(5, 0), AddPoint(6, 0));
    struct Row {
        TGeoObj* obj;
        QString message;   // empty: measured
        double value;
    } rows[] = {
        {poly, "", 4.0},
        {circle, "", std::numbers::pi},
        {halfPlane, "Diese Fläche hat keinen endlichen Inhalt.", 0},
        {line, "Diese Linie umschließt keine messbare Fläche.", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.obj->ClassName().toStdString());
        const int before = ValidCount();
        if (!r.message.isEmpty())
            ui.ExpectMessage(ModalResult::OK);
        Run(CMD_MEASURE_AREA, {r.obj});
        if (!r.message.isEmpty()) {
            EXPECT_EQ(MessageTexts().back(), r.message);
            EXPECT_EQ(ValidCount(), before);
            continue;
        }
        ASSERT_TRUE(LastValid()->IsExactly<TGAreaSize>());
        const TGeoObj* filling = LastValid()->Parent[0];
        EXPECT_TRUE(filling->IsA<TGArea>());
        EXPECT_EQ(filling->Parent[0], r.obj);
        EXPECT_NEAR(LastValid()->GetValue(gvValue), r.value, 1e-6);
    }
    // The polygon and the circle got their fillings made visible.
    EXPECT_EQ(ValidOf<TGArea>().size(), 3u);
}

TEST_F(AreaCommands, MeasuringAnAngleAndAnAngleThatCannotBeMeasured)
{
    TGPoint* A = AddPoint(2, 0);
    TGPoint* S = AddPoint(0, 0);
    TGPoint* B = AddPoint(0, 3);
    Run(CMD_MEASURE_ANGLE, {A, S, B});
    ASSERT_TRUE(LastValid()->IsExactly<TGAngleWidth>());
    EXPECT_TRUE(LastValid()->Parent[0]->IsExactly<TGAngle>());
    EXPECT_NEAR(std::fabs(LastValid()->GetValue(gvValue)), std::numbers::pi / 2, 1e-9);

    TGPoint* S2 = AddPoint(4, 4);
    TGPoint* A2 = AddPoint(4, 4);   // on the vertex: no first leg
    const int before = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_MEASURE_ANGLE, {A2, S2, AddPoint(5, 5)});
    EXPECT_EQ(MessageTexts().back(), "Der Winkel konnte nicht gemessen werden.");
    EXPECT_FALSE(LastValid()->IsA<TGAngleWidth>());
    EXPECT_LE(ValidCount(), before + 2);   // the new third point and at most the angle
}

TEST_F(AreaCommands, AreaUnderAGraphAsksForTheLowerBorderAndBindsFreeEnds)
{
    TGeoObj* F = drawing->InsertObject(NewGeoObj<TGFunktion>(drawing.get(), QStringLiteral("x^2")));
    TGPoint* A = AddPoint(0, 0.5);
    TGPoint* B = AddPoint(2, 0.3);
    ASSERT_TRUE(Enter(CMD_INTEGRAL_AREA));
    for (TGeoObj* in : {F, static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(B)})
        Feed(in);
    ex.ExecuteCommand();
    EXPECT_EQ(mode.Start.ExpectedCount, 4);
    EXPECT_EQ(mode.Start.ExpectedType, CG_GRAPH_OR_AXIS);
    EXPECT_EQ(host.hints.back(), HintLowerBoundary);
    EXPECT_EQ(mode.MacroState, 1);
    EXPECT_EQ(mode.Modus(), CMD_INTEGRAL_AREA);
    mode.Start.Add(drawing->Items(1));   // the x-axis
    ex.ExecuteCommand();
    EXPECT_EQ(mode.MacroState, 0);
    EXPECT_EQ(mode.Modus(), 0);
    const auto areas = ValidOf<TGIntArea>();
    ASSERT_EQ(areas.size(), 1u);
    for (TGPoint* P : {A, B}) {
        ASSERT_EQ(P->Parent.Count(), 1);
        EXPECT_EQ(P->Parent[0], drawing->Items(1));
        EXPECT_NEAR(P->Y, 0.0, 1e-9);
    }
    drawing->UpdateAllObjects();
    EXPECT_NEAR(areas[0]->GetValue(gvArea), 8.0 / 3.0, 1e-2);
}

TEST_F(AreaCommands, RiemannSumWaitsForItsDialogAndTakesItsAnswers)
{
    TGeoObj* F = drawing->InsertObject(NewGeoObj<TGFunktion>(drawing.get(), QStringLiteral("x^2")));
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(2, 0);
    for (const QString type : {"0", "1"}) {
        SCOPED_TRACE(type.toStdString());
        ex.LastValueWStr.clear();
        ASSERT_TRUE(Enter(CMD_RIEMANN_SUM));
        for (TGeoObj* in : {F, static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(B)})
            Feed(in);
        ex.ExecuteCommand();
        EXPECT_EQ(host.riemannCounts.back(), "4");
        EXPECT_EQ(host.hints.back(), HintRiemannDialog);
        EXPECT_EQ(mode.Modus(), CMD_RIEMANN_SUM);
        // The dialog's OK: the count and the type, then the command again (its inputs were
        // replaced meanwhile by the dialog's own picking).
        mode.Start.Clear();
        ex.LastValueWStr = "6";
        host.valueTexts = {"6", type};
        ex.ExecuteCommand();
        EXPECT_EQ(mode.Modus(), 0);
    }
    const auto sums = ValidOf<TGRiemannArea>();
    ASSERT_EQ(sums.size(), 2u);
    // The upper sum stands at its sibling's place, before the lower one.
    EXPECT_EQ(sums[0]->RiemannType(), TGRiemannArea::UpperSum);
    EXPECT_EQ(sums[1]->RiemannType(), TGRiemannArea::LowerSum);
    for (TGRiemannArea* s : sums)
        EXPECT_EQ(s->Intervals(), 6);

    // An end point erased while the dialog is open: the answer makes nothing.
    TGPoint* C = AddPoint(3, 0);
    ex.LastValueWStr.clear();
    ASSERT_TRUE(Enter(CMD_RIEMANN_SUM));
    for (TGeoObj* in : {F, static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(C)})
        Feed(in);
    ex.ExecuteCommand();
    drawing->FreeObject(C);
    const int before = ValidCount();
    ex.LastValueWStr = "6";
    ex.ExecuteCommand();
    EXPECT_EQ(ValidCount(), before);
    EXPECT_EQ(mode.Modus(), 0);
}

} // namespace
} // namespace exectest
