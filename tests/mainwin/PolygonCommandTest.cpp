// The polygon commands and the step-by-step conics in the executor: vertices taken one per
// execution, the refused repeats, the closing, the triangle and the regular polygon, and which
// command the repeat keys start after each of them.
#include "ExecutorTestEnv.h"

#include "constructions/GConic.h"
#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "mainwin/ConstructionCommands.h"
#include "math/Conic.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"

#include <cmath>
#include <set>

namespace exectest {
namespace {

// Runs the polygon and conic commands and checks the figures, sides and fillings they make. Step
// feeds one input and executes at once, so the inputs gathered in mode.Start and the count and
// kind expected next can be checked between clicks; Run serves the commands that get all their
// inputs together. Parents and SegmentEnds turn the result into containers that can be compared
// directly. When a command has finished, mode.Modus() is 0 and mode.PrevModus() holds the command
// the repeat keys start.
class PolygonCommands : public ExecutorTest {
protected:
    // One execution per input, as the mouse gives them.
    void Step(TGeoObj* obj)
    {
        Feed(obj);
        ex.ExecuteCommand();
    }
    // The order is kept, so a comparison also checks the order in which the figure stores its
    // parents.
    [[nodiscard]] static std::vector<TGeoObj*> Parents(const TGeoObj* GO)
    {
        std::vector<TGeoObj*> p;
        for (int i = 0; i < GO->Parent.Count(); ++i)
            p.push_back(GO->Parent[i]);
        return p;
    }
    // The unordered end points of every segment.
    [[nodiscard]] std::set<std::set<TGeoObj*>> SegmentEnds() const
    {
        // The inner sets ignore a segment's direction, and the outer set drops duplicates. A side
        // made twice therefore does not show here; only counting the segments reveals it.
        std::set<std::set<TGeoObj*>> ends;
        for (TGShortLine* s : ValidOf<TGShortLine>())
            ends.insert({s->Parent[0], s->Parent[1]});
        return ends;
    }
};

TEST_F(PolygonCommands, PolygonClosesOnItsFirstVertexWithSidesPolygonAndFilling)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(2, 0);
    TGPoint* C = AddPoint(2, 2);
    TGPoint* D = AddPoint(0, 2);
    ASSERT_TRUE(Enter(CMD_POLYGON));
    for (TGeoObj* P : {A, B, C, D}) {
        Step(P);
        EXPECT_EQ(mode.Modus(), CMD_POLYGON);
        // The polygon has no fixed number of vertices, so the list always asks for one more: after
        // two points it expects three.
        EXPECT_EQ(mode.Start.ExpectedCount, mode.Start.Count() + 1);
        EXPECT_EQ(mode.Start.ExpectedType, CG_POINT);
    }
    EXPECT_EQ(host.blinkStarts, 4);
    // The fifth click returns to A and closes the figure. It is not stored as a vertex, so the
    // polygon has four parents.
    Step(A);
    const auto polygons = ValidOf<TGPolygon>();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(Parents(polygons[0]), (std::vector<TGeoObj*>{A, B, C, D}));
    // Only the size of the area matters here, 2 by 2 giving 4; the absolute value keeps the check
    // independent of the sign.
    EXPECT_NEAR(std::fabs(polygons[0]->area), 4.0, 1e-9);
    EXPECT_EQ(SegmentEnds(), (std::set<std::set<TGeoObj*>>{{A, B}, {B, C}, {C, D}, {D, A}}));
    const auto areas = ValidOf<TGArea>();
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0]->Parent[0], polygons[0]);
    EXPECT_TRUE(mode.Start.IsEmpty());
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.PrevModus(), CMD_POLYGON);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PolygonCommands, RepeatedVertexIsRefusedAndNotKept)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(2, 0);
    TGPoint* C = AddPoint(2, 2);
    struct Row {
        std::vector<TGeoObj*> clicks;
        int keptCount;
    } rows[] = {
        {{A, B, A}, 2},      // closing after only two vertices
        {{A, B, C, B}, 3},   // a repeat that does not close
        {{A, A}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.clicks.size());
        ASSERT_TRUE(Enter(CMD_POLYGON));
        for (std::size_t i = 0; i < r.clicks.size(); ++i) {
            // Only the last click of a row is refused, so the message is announced just before it
            // and the earlier clicks must pass silently.
            if (i + 1 == r.clicks.size())
                ui.ExpectMessage(ModalResult::OK);
            Step(r.clicks[i]);
        }
        ASSERT_FALSE(ui.Messages().empty());
        EXPECT_EQ(ui.Messages().back().text, "Die Eingabe-Objekte müssen alle verschieden voneinander sein.");
        // The refused point is not stored and the command stays active: after A, B, C, B three
        // points are kept and a fourth is expected.
        EXPECT_EQ(mode.Start.Count(), r.keptCount);
        EXPECT_EQ(mode.Start.ExpectedCount, r.keptCount + 1);
        EXPECT_EQ(mode.Modus(), CMD_POLYGON);
        EXPECT_TRUE(ValidOf<TGPolygon>().empty());
        // Leaves the unfinished polygon, so that the next row enters the command afresh.
        mode.Reset2DragMode();
    }
}

TEST_F(PolygonCommands, SideThatExistsIsNotMadeAgainAndFillingFollowsTheSetting)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(2, 0);
    TGPoint* C = AddPoint(1, 2);
    // A-B exists beforehand, so closing the triangle adds only B-C and C-A, which makes three
    // segments in all.
    Add<TGShortLine>(A, B);
    Settings().PolygonAutoFill = false;
    ASSERT_TRUE(Enter(CMD_POLYGON));
    for (TGeoObj* P : {A, B, C, A})
        Step(P);
    EXPECT_EQ(ValidOf<TGShortLine>().size(), 3u);
    EXPECT_EQ(ValidOf<TGPolygon>().size(), 1u);
    EXPECT_TRUE(ValidOf<TGArea>().empty());
}

TEST_F(PolygonCommands, TriangleFromPointsOrSegmentAndPoint)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    TGPoint* C = AddPoint(0, 4);
    // The triangle is complete with its third point; unlike the general polygon it needs no
    // closing click on A.
    Run(CMD_TRIANGLE, {A, B, C});
    const auto polygons = ValidOf<TGPolygon>();
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(Parents(polygons[0]), (std::vector<TGeoObj*>{A, B, C}));
    EXPECT_NEAR(std::fabs(polygons[0]->area), 6.0, 1e-9);
    EXPECT_EQ(SegmentEnds(), (std::set<std::set<TGeoObj*>>{{A, B}, {B, C}, {C, A}}));
    EXPECT_EQ(ValidOf<TGArea>().size(), 1u);
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.PrevModus(), CMD_TRIANGLE);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PolygonCommands, RegularPolygonVertexCountsAndItsVertices)
{
    struct Row {
        QString count;
        // The text may have a comma or a point, halves go to the even neighbour and the sign is
        // dropped: "4,5" and "3.5" both give 4, and "-5" gives 5.
        int n;
    } rows[] = {{"6", 6}, {"3", 3}, {"4,5", 4}, {"3.5", 4}, {"-5", 5}, {"100", 100}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count.toStdString());
        // Called again by hand to start each row afresh; otherwise the counts below would include
        // the polygons of earlier rows.
        SetUp();
        TGPoint* A = AddPoint(0, 0);
        TGPoint* B = AddPoint(1, 0);
        // The vertex count reaches the command through this text, not through its inputs, so it
        // must be set before Run.
        ex.LastValueWStr = r.count;
        Run(CMD_REGULAR_POLYGON, {A, B});
        const auto polys = ValidOf<TGRegPoly>();
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_EQ(polys[0]->VCount(), r.n);
        const auto vertices = ValidOf<TGVertexPt>();
        // A and B are two of the vertices, so only n - 2 new ones are made: four for a hexagon,
        // one for a triangle.
        ASSERT_EQ(int(vertices.size()), r.n - 2);
        // Every side has the length of A-B, and the sides close the polygon.
        EXPECT_EQ(int(ValidOf<TGShortLine>().size()), r.n);
        for (TGShortLine* s : ValidOf<TGShortLine>())
            EXPECT_NEAR(std::hypot(s->Parent[0]->X - s->Parent[1]->X, s->Parent[0]->Y - s->Parent[1]->Y), 1.0, 1e-9);
        EXPECT_EQ(ValidOf<TGArea>().size(), 1u);
        EXPECT_TRUE(ui.Messages().empty());
    }
}

TEST_F(PolygonCommands, RegularPolygonThatExistsAddsNothing)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(1, 0);
    ex.LastValueWStr = "6";
    Run(CMD_REGULAR_POLYGON, {A, B});
    const int before = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_REGULAR_POLYGON, {A, B});
    EXPECT_EQ(ValidCount(), before);
    EXPECT_EQ(MessageTexts().back(), "Ein solches Objekt existiert schon und wird daher nicht nochmals erzeugt.");
}

TEST_F(PolygonCommands, StepByStepConicsAndTheCommandTheRepeatKeysStart)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    TGPoint* C = AddPoint(1, 2);
    TGPoint* D = AddPoint(-2, 1);
    TGPoint* E = AddPoint(-1, -1.5);
    TGeoObj* L = Add<TGLongLine>(AddPoint(-3, -2), AddPoint(2, -2.5));
    TGeoObj* L2 = Add<TGLongLine>(AddPoint(-1, 3), AddPoint(1, 2.5));

    ASSERT_TRUE(Enter(CMD_CONIC_5P));
    for (TGeoObj* P : {A, B, C, D}) {
        Step(P);
        EXPECT_EQ(mode.Start.ExpectedCount, mode.Start.Count() + 1);
        EXPECT_EQ(mode.Start.ExpectedType, CG_POINT);
        EXPECT_TRUE(ValidOf<TGConic>().empty());
    }
    Step(E);
    const auto conics = ValidOf<TGConic>();
    ASSERT_EQ(conics.size(), 1u);
    const TCoeff6& k = conics[0]->coeff();
    // A conic's coefficients are fixed only up to a common factor. Dividing by the largest one
    // keeps the tolerance meaningful whatever their size.
    double scale = 0.0;
    for (double c : k)
        scale = std::max(scale, std::fabs(c));
    for (TGPoint* P : {A, B, C, D, E})
        EXPECT_NEAR(ConicValue(k, P->X, P->Y) / scale, 0.0, 1e-9);
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.PrevModus(), CMD_CONIC_5P);

    // Point, direction, point, direction: the kinds alternate, the second point has its hint.
    ASSERT_TRUE(Enter(CMD_PARABOLA_TANGENTS));
    // Cleared after Enter so that the list holds only the hints given during the steps.
    host.hints.clear();
    Step(D);
    EXPECT_EQ(mode.Start.ExpectedType, CG_STRAIGHT_LINE);
    Step(L);
    EXPECT_EQ(mode.Start.ExpectedType, CG_POINT);
    EXPECT_EQ(host.hints, (std::vector<int>{HintSecondParabolaPoint}));
    Step(B);
    EXPECT_EQ(mode.Start.ExpectedType, CG_STRAIGHT_LINE);
    Step(L2);
    const auto parabolas = ValidOf<TGParabelT>();
    ASSERT_EQ(parabolas.size(), 1u);
    // The parabola stores both points first and then both lines, not the clicked order D, L, B,
    // L2.
    EXPECT_EQ(Parents(parabolas[0]), (std::vector<TGeoObj*>{D, B, L, L2}));
    EXPECT_EQ(mode.PrevModus(), CMD_PARABOLA_TANGENTS);

    ASSERT_TRUE(Enter(CMD_POLYGON));
    for (TGeoObj* P : {A, B, C, A})
        Step(P);
    EXPECT_EQ(mode.PrevModus(), CMD_POLYGON);
}

TEST_F(PolygonCommands, RepeatedConicPointIsRefused)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    ASSERT_TRUE(Enter(CMD_CONIC_5P));
    Step(A);
    Step(B);
    ui.ExpectMessage(ModalResult::OK);
    // Going back to the first point closes a polygon, but for a conic it is just a repeat and is
    // refused.
    Step(A);
    EXPECT_EQ(MessageTexts().back(), "Die Eingabe-Objekte müssen alle verschieden voneinander sein.");
    EXPECT_EQ(mode.Start.Count(), 2);
    EXPECT_EQ(mode.Start.ExpectedCount, 3);
}

} // namespace
} // namespace exectest
