// Intersections made with the tool button and the mouse: two circles, a line and a circle, a
// circle and an ellipse, two ellipses. The points follow a drag and survive save, open, undo and
// redo; a line through a point of the circle gives only its second point.
#include "ByMouseTestEnv.h"
#include "support_main/GoldenImage.h"

#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "primitives/GCircle.h"
#include "primitives/GIntersection.h"
#include "primitives/GPoint.h"

#include <QFileInfo>

namespace mainwintest {

class DoubleIntersectionByMouse : public ByMouseTest {
protected:
    // The intersection points the last command made, in the drawing's order.
    std::vector<TGIntersectPt*> PointsSince(int index) const
    {
        std::vector<TGIntersectPt*> pts;
        for (int i = index + 1; i <= D().LastValidObjIndex; ++i)
            if (D().Items(i)->IsExactly<TGIntersectPt>())
                pts.push_back(static_cast<TGIntersectPt*>(D().Items(i)));
        return pts;
    }
    std::vector<TGIntersectPt*> Intersect(World onA, World onB)
    {
        const int before = D().LastValidObjIndex;
        Tool(CMD_INTERSECTION);
        Click(onA);
        Click(onB);
        EXPECT_EQ(window->Mode().Modus(), 0);
        return PointsSince(before);
    }
    // Each valid point lies on both curves of its intersection object (their own distance, in
    // pixels).
    static int ValidOnBoth(const std::vector<TGIntersectPt*>& pts)
    {
        int n = 0;
        for (TGIntersectPt* P : pts) {
            if (!P->DataValid())
                continue;
            ++n;
            TGeoObj* H = P->Parent[0];
            EXPECT_LT(H->Parent[0]->Dist(P->X, P->Y), 0.5) << P->Name().toStdString();
            EXPECT_LT(H->Parent[1]->Dist(P->X, P->Y), 0.5) << P->Name().toStdString();
        }
        return n;
    }
    struct Snap {
        QString name;
        int index;
        double x, y;
        bool valid;
        bool operator==(const Snap&) const = default;
    };
    std::vector<Snap> Points() const
    {
        std::vector<Snap> all;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            if (auto* P = dynamic_cast<TGIntersectPt*>(D().Items(i)))
                all.push_back({P->Name(), P->PtIndex, P->X, P->Y, P->DataValid()});
        return all;
    }
};

TEST_F(DoubleIntersectionByMouse, CirclesLinesAndConicsCutByMouseFollowADragAndSurvive)
{
    THauptfenster& w = *window;
    const World m1{-1, 0}, r1{1, 0};   // k1: radius 2
    const World m2{1.5, 0.5}, r2{1.5, -1.5};
    Tool(CMD_CIRCLE);
    Click(m1);
    Click(r1);
    TGeoObj* k1 = Made("TGCircle");
    Tool(CMD_CIRCLE);
    Click(m2);
    Click(r2);
    TGeoObj* k2 = Made("TGCircle");
    TGeoObj* M2 = k2->Parent[0];

    const auto circles = Intersect({-3, 0}, {3.5, 0.5});
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_TRUE(circles[0]->Parent[0]->IsExactly<TGDoubleIntersection>());
    EXPECT_EQ(ValidOnBoth(circles), 2);

    Tool(CMD_LINE);
    Click({-3.5, -1.5});
    Click({3.5, -1.2});
    TGeoObj* line = Made("TGLongLine");
    const auto lineCircle = Intersect(Along({-3.5, -1.5}, {3.5, -1.2}, 0.05), {-1, -2});
    ASSERT_EQ(lineCircle.size(), 2u);
    EXPECT_EQ(lineCircle[0]->Parent[0]->Parent[1], k1) << "the circle goes second";
    EXPECT_EQ(lineCircle[0]->Parent[0]->Parent[0], line);

    Tool(CMD_ELLIPSE_FOCI);
    Click({-2.5, 1.5});
    Click({0.5, 1.5});
    Click({1.5, 1.5});
    TGeoObj* e1 = Made("TGEllipseF");
    const auto circleEllipse = Intersect({-1, 2}, {-1, 3.5});
    ASSERT_EQ(circleEllipse.size(), 4u);
    auto* quad = circleEllipse[0]->Parent[0];
    EXPECT_TRUE(quad->IsExactly<TGQuadIntersection>());
    EXPECT_EQ(quad->Parent[1], e1) << "the conic goes second";
    EXPECT_EQ(ValidOnBoth(circleEllipse), 2);   // k1 leaves e1 through its lower part only

    // A tall ellipse about the same centre as the wide one: four points.
    const double c2 = std::sqrt(9.0 - 2.25);
    Tool(CMD_ELLIPSE_FOCI);
    Click({-1, 1.5 + c2});
    Click({-1, 1.5 - c2});
    Click({-1, 4.5});
    TGeoObj* e2 = Made("TGEllipseF");
    const auto twoConics = Intersect({-1, 3.5}, {-0.25, 1.5 + 3 * std::sqrt(0.75)});
    ASSERT_EQ(twoConics.size(), 4u);
    EXPECT_EQ(twoConics[0]->Parent[0]->Parent[1], e1);
    EXPECT_EQ(twoConics[0]->Parent[0]->Parent[0], e2);
    EXPECT_EQ(ValidOnBoth(twoConics), 4);

    // The centre of k2 dragged: its intersections follow.
    const World m2b{1.0, 0.2};
    Drag(m2, m2b);
    EXPECT_NEAR(Dist(At(M2), m2b), 0.0, 0.05);
    EXPECT_EQ(ValidOnBoth(circles), 2);
    EXPECT_EQ(ValidOnBoth(lineCircle), 2);

    // Saved, closed, opened: the same points.
    const std::vector<Snap> made = Points();
    const QString file = Path(QStringLiteral("schnitte.geo"));
    ui.ExpectSaveFile(file);
    w.Speichernunter1Click();
    ASSERT_TRUE(QFileInfo::exists(file));
    w.Neu1Click();
    w.DoLoadGeoFile(file);
    const std::vector<Snap> loaded = Points();
    ASSERT_EQ(loaded.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(loaded[i].name, made[i].name);
        EXPECT_EQ(loaded[i].index, made[i].index);
        EXPECT_EQ(loaded[i].valid, made[i].valid);
        EXPECT_NEAR(loaded[i].x, made[i].x, 1e-9);
        EXPECT_NEAR(loaded[i].y, made[i].y, 1e-9);
    }

    // Undo takes the last intersection back with its points, redo brings them again.
    const int full = D().LastValidObjIndex;
    w.RunMenuCommand(CMD_UNDO);
    EXPECT_LT(D().LastValidObjIndex, full);
    while (D().LastValidObjIndex < full)
        w.RunMenuCommand(CMD_REDO);
    const std::vector<Snap> redone = Points();
    ASSERT_EQ(redone.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(redone[i].name, made[i].name);
        EXPECT_NEAR(redone[i].x, made[i].x, 1e-9);
        EXPECT_NEAR(redone[i].y, made[i].y, 1e-9);
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DoubleIntersectionByMouse, ALineThroughAPointOfTheCircleGivesOnlyTheSecondPoint)
{
    Tool(CMD_CIRCLE);
    Click({0, 0});
    Click({2, 0});
    TGeoObj* k = Made("TGCircle");
    TGeoObj* R = k->Parent[1];
    Tool(CMD_LINE);
    Click({2, 0});
    Click({-1, 2.5});
    TGeoObj* line = Made("TGLongLine");
    EXPECT_EQ(line->Parent[0], R);
    const auto pts = Intersect(Along({2, 0}, {-1, 2.5}, 1.2), {0, -2});
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_EQ(pts[0]->PtIndex, 0);
    ASSERT_TRUE(pts[0]->DataValid());
    EXPECT_GT(Dist(At(pts[0]), At(R)), 1.0);
    EXPECT_LT(static_cast<TGCircle*>(k)->Dist(pts[0]->X, pts[0]->Y), 0.5);
    EXPECT_TRUE(R->ShowsAlways());
    // The other point follows when the line turns about R.
    const World q{-1, 2.5};
    Drag(q, {-2, 1});
    EXPECT_LT(static_cast<TGCircle*>(k)->Dist(pts[0]->X, pts[0]->Y), 0.5);
    EXPECT_LT(line->Dist(pts[0]->X, pts[0]->Y), 0.5);

    // The drawing as the area shows it, against the golden image.
    D().Repaint();
    const QImage* shown = D().DoubleBuffer();
    ASSERT_NE(shown, nullptr);
    ExpectMatchesGoldenImage(*shown, "intersection_by_mouse.png", 0.005);
}

} // namespace mainwintest
