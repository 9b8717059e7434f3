// The construction commands end to end in the real window: tool buttons and mouse events make
// triangles, polygons, a regular hexagon, conics, a recorded locus, areas and measures, images
// under mappings; a vertex is dragged, steps are undone, and the drawing is saved and reopened.
#include "ByMouseTestEnv.h"
#include "support_main/GoldenImage.h"

#include "constructions/GConic.h"
#include "constructions/GLocLine.h"
#include "constructions/GMappings.h"
#include "constructions/GPolygon.h"
#include "dialogs/ValueDlg.h"
#include "figures/GArea.h"
#include "figures/GMeasurement.h"
#include "mainwin/shared/CommandTable.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

#include "math/Conic.h"

#include <QImage>
#include <QMenu>
#include <numbers>

namespace mainwintest {
namespace {

// Drives the construction commands through simulated clicks and drags, then inspects the resulting
// objects in the drawing. Clicks land on whole pixels, so a position is compared with the intended
// one loosely, while relations between objects are checked tightly against the coordinates they
// really have. Objects are found by class, by position or as the last one made. Several tests
// depend on the mode left by the previous command, so the order of the clicks matters.
class ConstructionsByMouse : public ByMouseTest {
protected:
    // Searches in index order and returns the first point less than 0.05 from p, or nullptr if
    // there is none. With two points that close together, the older index wins.
    [[nodiscard]] TGeoObj* PointAt(World p) const
    {
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            if (TGeoObj* GO = D().Items(i); GO->IsA<TGPoint>() && Dist(At(GO), p) < 0.05)
                return GO;
        return nullptr;
    }
    [[nodiscard]] QStringList Classes() const
    {
        QStringList names;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            names << D().Items(i)->ClassName();
        return names;
    }
};

TEST_F(ConstructionsByMouse, TriangleFilledMeasuredReflectedAndDragged)
{
    // Base 2 and height 2 give an area of 2 * 2 / 2 = 2, the value expected below.
    const World A{-3, 1}, B{-1, 1}, C{-2, 3};
    Clicks(CMD_TRIANGLE, {A, B, C});
    ASSERT_EQ(ValidOf<TGPolygon>().size(), 1u);
    TGPolygon* triangle = ValidOf<TGPolygon>()[0];
    EXPECT_EQ(ValidOf<TGShortLine>().size(), 3u);
    ASSERT_EQ(ValidOf<TGArea>().size(), 1u);
    EXPECT_EQ(window->Mode().Modus(), 0);

    // The click lies inside the triangle, clear of its sides, so it picks the filled area.
    Clicks(CMD_MEASURE_AREA, {{-2, 1.6}});
    ASSERT_EQ(ValidOf<TGAreaSize>().size(), 1u);
    EXPECT_NEAR(ValidOf<TGAreaSize>()[0]->GetValue(gvValue), std::fabs(triangle->area), 1e-9);
    EXPECT_NEAR(std::fabs(triangle->area), 2.0, 0.1);   // the clicks land on pixels

    // An axis y = 0 from two clicks, then the filled triangle reflected in it.
    Clicks(CMD_LINE, {{-4, 0}, {4, 0}});
    TGeoObj* axis = Made("TGLongLine");
    // The first click picks the filled triangle and the second the axis, at a spot away from the
    // other objects. The image brings its own polygon and its own area, hence two of each.
    Clicks(CMD_REFLECT_AXIS, {{-2, 1.6}, {3.5, 0}});
    const auto polygons = ValidOf<TGPolygon>();
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(ValidOf<TGArea>().size(), 2u);
    const TGeoObj* map = D().GetValidObj(window->Mode().LastMappingNum);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Parent[0], axis);

    // Dragging a vertex moves its image, the image's area and the measure with it.
    TGeoObj* vertexA = PointAt(A);
    ASSERT_NE(vertexA, nullptr);
    Drag(At(vertexA), {-3.5, 0.5});
    // Read back after the drag because the vertex lands on a pixel, not exactly on the target.
    // Reflection in y = 0 keeps x and negates y, so a vertex near (-3.5, 0.5) has its image near
    // (-3.5, -0.5).
    const World moved = At(vertexA);
    bool imageFollows = false;
    for (TGMappedPoint* Q : ValidOf<TGMappedPoint>())
        imageFollows = imageFollows || (Q->Parent[0] == vertexA && Dist(At(Q), {moved.x, -moved.y}) < 1e-9);
    EXPECT_TRUE(imageFollows);
    EXPECT_NEAR(ValidOf<TGAreaSize>()[0]->GetValue(gvValue), std::fabs(triangle->area), 1e-9);
    // With the vertex at (-3.5, 0.5) the area is about 2.75, so exceeding 2 shows that the polygon
    // was recalculated.
    EXPECT_GT(std::fabs(triangle->area), 2.0);
    EXPECT_TRUE(ui.Messages().empty());

    // The drawing as the area shows it: both filled triangles, the axis and the measure.
    D().Repaint();
    const QImage* shown = D().DoubleBuffer();
    ASSERT_NE(shown, nullptr);
    ExpectMatchesGoldenImage(*shown, "constructions_by_mouse.png", 0.005);
}

TEST_F(ConstructionsByMouse, PolygonsClosedOnTheFirstVertexAndByDoubleClickAndARegularHexagon)
{
    // The fifth click hits the first vertex again and closes the polygon without adding a corner,
    // so five clicks give four vertices.
    Clicks(CMD_POLYGON, {{-4, 0}, {-2, 0}, {-2, 2}, {-4, 2}, {-4, 0}});
    ASSERT_EQ(ValidOf<TGPolygon>().size(), 1u);
    EXPECT_EQ(ValidOf<TGPolygon>()[0]->VCount(), 4);
    EXPECT_EQ(window->Mode().PrevModus(), CMD_POLYGON);

    Tool(CMD_POLYGON);
    Click({1, 0});
    Click({3, 0});
    // The double click both sets the third vertex and ends the polygon.
    DoubleClick({2, 2});
    ASSERT_EQ(ValidOf<TGPolygon>().size(), 2u);
    EXPECT_EQ(ValidOf<TGPolygon>()[1]->VCount(), 3);
    EXPECT_EQ(window->Mode().Modus(), 0);

    // Stands in for the dialog: it leaves the vertex count where the executor reads it and returns
    // true as if the entry had been confirmed. It must be in place before the button is clicked.
    window->RunVertexCountDialog = [this](TWertEingabeDlg&) {
        window->Executor().LastValueWStr = QStringLiteral("6");
        return true;
    };
    window->ToolPages().ShowPage(window->SpBtnDataList().GetToolPageFromCommand(CMD_POLYGON));
    window->ToolButtonClick(TSpBtn::SB_Polygon, true);
    ASSERT_EQ(window->Mode().Modus(), CMD_REGULAR_POLYGON);
    // Two clicks are enough, since the count of 6 is already known and the two points span one
    // side.
    Click({0, -3});
    Click({1, -3});
    const auto hexagons = ValidOf<TGRegPoly>();
    ASSERT_EQ(hexagons.size(), 1u);
    EXPECT_EQ(hexagons[0]->VCount(), 6);
    const TGeoObj* P1 = hexagons[0]->Parent[0];
    const TGeoObj* P2 = hexagons[0]->Parent[1];
    // The side is measured between the real parent points. A regular hexagon has the area 3 *
    // sqrt(3) / 2 * side², about 2.598 for side 1.
    const double side = Dist(At(P1), At(P2));
    EXPECT_NEAR(std::fabs(hexagons[0]->area), 3 * std::sqrt(3.0) / 2 * side * side, 1e-9);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ConstructionsByMouse, FivePointConicAndParabolaFromTangentsThenF3RepeatsTheConic)
{
    const std::vector<World> five{{-3, 0}, {-1, 2}, {1, 2.2}, {3, 0.5}, {0, -2}};
    Tool(CMD_CONIC_5P);
    for (World p : five)
        Click(p);
    ASSERT_EQ(ValidOf<TGConic>().size(), 1u);
    const TGConic* conic = ValidOf<TGConic>()[0];
    ASSERT_EQ(conic->Parent.Count(), 5);
    // A conic's coefficients are fixed only up to a common factor, so the value at a point says
    // little by itself. Dividing by the largest coefficient makes the bound of 1e-9 meaningful.
    double scale = 0.0;
    for (double c : conic->coeff())
        scale = std::max(scale, std::fabs(c));
    for (int i = 0; i < 5; ++i) {
        EXPECT_LT(Dist(At(conic->Parent[i]), five[std::size_t(i)]), 0.05);
        EXPECT_NEAR(ConicValue(conic->coeff(), conic->Parent[i]->X, conic->Parent[i]->Y) / scale, 0.0, 1e-9);
    }
    EXPECT_EQ(window->Mode().PrevModus(), CMD_CONIC_5P);
    window->FormKeyDown(Qt::Key_F3, 0);
    EXPECT_EQ(window->Mode().Modus(), CMD_CONIC_5P);
    // F3 has started the conic command again; Escape leaves it so that the next clicks do not
    // count as its inputs.
    window->FormKeyDown(Qt::Key_Escape, 0);

    Clicks(CMD_LINE, {{-4, -3}, {-2, -4}});
    Clicks(CMD_LINE, {{2, -4}, {4, -3}});
    Tool(CMD_PARABOLA_TANGENTS);
    Click({-3, -3.5});
    Click({-2.5, -3.75});   // on the first line
    Click({3, -3.5});
    Click({3.5, -3.25});    // on the second line
    ASSERT_EQ(ValidOf<TGParabelT>().size(), 1u);
    EXPECT_TRUE(ValidOf<TGParabelT>()[0]->DataValid());
    EXPECT_EQ(window->Mode().PrevModus(), CMD_PARABOLA_TANGENTS);
}

TEST_F(ConstructionsByMouse, LocusOfAMidpointDrivenOnACircleBecomesACircle)
{
    Settings().LocLinesToStdCurves = true;
    D().WriteNewLocLineStatus(olsDynamic);
    Clicks(CMD_CIRCLE, {{0, 0}, {2, 0}});
    const auto* circle = static_cast<const TGCircle*>(Made("TGCircle"));
    Clicks(CMD_POINT_ON_LINE, {{0, 2}});
    TGeoObj* driver = Made("TGPoint");
    Clicks(CMD_MIDPOINT, {At(driver), {4, 0}});
    TGeoObj* M = Made("TGMiddlePt");
    // The midpoint's parents may come in either order, so the fixed one is whichever is not the
    // driver.
    const World fixed = At(M->Parent[0] == driver ? M->Parent[1] : M->Parent[0]);
    // Halfway between a fixed point and a point on a circle lies a circle of half the radius,
    // centred midway between the fixed point and the centre. Here that is about (2, 0) with radius
    // 1.
    const World centre = Mid({circle->X1, circle->Y1}, fixed);
    Tool(CMD_LOCUS);
    Click(At(M));
    EXPECT_EQ(Settings().LocusRecState, 3);
    EXPECT_EQ(window->Mode().Modus(), 0);
    // The answer has to be queued before the drag, because the question comes up while the mouse
    // events are being handled.
    ui.ExpectMessage(ModalResult::Yes);   // taken as a circle
    // The driver dragged round a part of its circle.
    Send(QEvent::MouseMove, Pixel(At(driver)), Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, Pixel(At(driver)), Qt::LeftButton, Qt::LeftButton);
    // The driver starts at the top of the circle, angle pi / 2, and moves on by 12 * 0.2 = 2.4
    // radians, well short of a full turn.
    for (int i = 1; i <= 12; ++i) {
        const double a = std::numbers::pi / 2 + i * 0.2;
        Send(QEvent::MouseMove, Pixel({2 * std::cos(a), 2 * std::sin(a)}), Qt::NoButton, Qt::LeftButton);
    }
    Send(QEvent::MouseButtonRelease, Pixel(At(driver)), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Settings().LocusRecState, 0);
    const auto loci = ValidOf<TGLocLine>();
    ASSERT_EQ(loci.size(), 1u);
    EXPECT_TRUE(loci[0]->ReadIsCircle());
    ASSERT_GE(loci[0]->points.Count(), 3);
    // Entries with X at or beyond LocusGapCoord are not curve points and are left out of the
    // distance check.
    for (int i = 0; i < loci[0]->points.Count(); ++i) {
        const TVector3* s = loci[0]->points.GetItem(i);
        if (s->X < LocusGapCoord) {
            EXPECT_NEAR(std::hypot(s->X - centre.x, s->Y - centre.y), circle->Radius / 2, 1e-6);
        }
    }
    EXPECT_TRUE(MessageTexts().back().startsWith("Die Ortslinienpunkte scheinen auf einem Kreis zu liegen."));
    // The recorded trace is not erased sample by sample: what the screen shows after the drag is
    // what a repaint from scratch shows, no stale trace left.
    const QImage shown = window->PaintBox1().Canvas().Image().copy();
    window->RepaintDrawing();
    EXPECT_TRUE(shown == window->PaintBox1().Canvas().Image());
}

TEST_F(ConstructionsByMouse, MappingFromTheMappingsMenuThenUndoAndSavedAndReopened)
{
    Clicks(CMD_VECTOR, {{0, 0}, {2, 1}});
    EXPECT_FALSE(window->ToolPages().Button(TSpBtn::SB_MapObj)->isVisible() &&
                 window->ToolPages().Button(TSpBtn::SB_MapObj)->isEnabled());
    Clicks(CMD_BASE_POINT, {{-3, 2}});
    Clicks(CMD_BASE_POINT, {{-3, -2}});
    // The second click meets the vector at its middle, (1, 0.5), away from its end points.
    Clicks(CMD_TRANSLATE, {{-3, 2}, {1, 0.5}});
    ASSERT_EQ(ValidOf<TGMappedPoint>().size(), 1u);
    // The menu is read directly without being opened, so it has to be refreshed first to list the
    // new translation.
    window->RefreshMappingMenus();
    QMenu* menu = window->MappingsMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_TRUE(window->ToolPages().Button(TSpBtn::SB_MapObj)->isEnabled());
    menu->actions()[0]->trigger();
    EXPECT_EQ(window->Mode().Modus(), CMD_APPLY_MAPPING);
    Click({-3, -2});
    const auto images = ValidOf<TGMappedPoint>();
    ASSERT_EQ(images.size(), 2u);
    const TGeoObj* v = ValidOf<TGVector>()[0];
    const TGeoObj* P = images[1]->Parent[0];
    EXPECT_LT(Dist(At(P), {-3, -2}), 0.05);
    // The image must be displaced by the vector's real extent, about (2, 1), which takes (-3, -2)
    // to about (-1, -1).
    EXPECT_NEAR(images[1]->X - P->X, v->Parent[1]->X - v->Parent[0]->X, 1e-9);
    EXPECT_NEAR(images[1]->Y - P->Y, v->Parent[1]->Y - v->Parent[0]->Y, 1e-9);

    const QStringList before = Classes();
    ASSERT_EQ(window->DoSaveGeoFile(Path("mapped.geo")), 0);
    // Undo after saving makes the drawing differ from the file, so the match after loading shows
    // that the objects came from there.
    window->RunMenuCommand(CMD_UNDO);
    EXPECT_LT(Classes().size(), before.size());
    window->DoLoadGeoFile(Path("mapped.geo"));
    EXPECT_EQ(Classes(), before);
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
} // namespace mainwintest
