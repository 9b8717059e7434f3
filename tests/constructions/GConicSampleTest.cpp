// The samples of conics in the window, the screen pieces drawn from them, the fill region and an
// offscreen golden image.
#include "ConicTestDrawing.h"
#include "support_main/GoldenImage.h"

#include "figures/GArea.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace conictest {
namespace {

class GConicSampleTest : public ConicDrawing {
protected:
    static int CountTag(const TGConic* K, int tag)
    {
        int n = 0;
        for (const auto& v : K->points)
            n += v.tag == tag;
        return n;
    }
    static bool HasParam(const TGConic* K, double z)
    {
        for (const auto& v : K->points)
            if (std::abs(v.Z - z) < 1e-12)
                return true;
        return false;
    }
};

TEST_F(GConicSampleTest, ASmallEllipseHas52SamplesInOnePieceAndItsLabelAnchorLiesOnIt)
{
    TGConic* E = Conic5({{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1.8, 1.6}});
    EXPECT_EQ(E->points.Count(), 52);
    EXPECT_EQ(E->points.ValidPointCount(), 52);
    ASSERT_EQ(E->IntPointLists.size(), 1u);
    // The piece closes on itself: 53 screen points (the first again) as 3n - 2 Bezier points.
    EXPECT_EQ(E->IntPointLists[0].size(), 3u * 53 - 2);
    EXPECT_EQ(E->IntPointLists[0].front(), E->IntPointLists[0].back());
    EXPECT_TRUE(E->DataCanShow());
    EXPECT_TRUE(E->Includes(E->X, E->Y));
    // The anchor slides along the curve: it follows a label placed near another part.
    E->UpdateAnchor(0.2, -2.6);
    EXPECT_TRUE(E->Includes(E->X, E->Y));
    EXPECT_NEAR(E->Y, -2, 0.05);
}

// A name label as the conic sees it: a position and an offset.
class OffsetLabel : public TGParentObj {
    PLANORA_CLASS(OffsetLabel, TGParentObj)
public:
    bool GetNameOffset(double& r, double& s) const override
    {
        r = R;
        s = S;
        return true;
    }
    void SetNameOffset(double r, double s) override
    {
        R = r;
        S = s;
    }
    double R = 0, S = 0;
};

TEST_F(GConicSampleTest, TheLabelSlidesAlongTheCurveWhenTheConicChanges)
{
    std::vector<TGPoint*> P;
    for (auto [x, y] : {std::pair{3.0, 0.0}, {-3.0, 0.0}, {0.0, 2.0}, {0.0, -2.0}, {1.8, 1.6}})
        P.push_back(Pt(x, y));
    auto* K = Add<TGConic>(P[0], P[1], P[2], P[3], P[4], true);
    OffsetLabel label;
    label.X = 0.6;
    label.Y = 2.3;
    K->SetNewNameParamsIn(&label);
    EXPECT_TRUE(K->Includes(K->X, K->Y));
    K->UpdateNameCoordsIn(&label);
    EXPECT_NEAR(label.X, 0.6, 1e-12);
    EXPECT_NEAR(label.Y, 2.3, 1e-12);
    const double ax = K->X, ay = K->Y;
    Drag(P[2], {{0, 2.4}});
    EndDrag();
    // The anchor moved to the nearest point of the new curve, the label with it.
    EXPECT_TRUE(K->Includes(K->X, K->Y));
    EXPECT_LT(std::hypot(K->X - ax, K->Y - ay), 0.5);
    EXPECT_GT(K->Y, ay);
    K->UpdateNameCoordsIn(&label);
    EXPECT_NEAR(label.X - K->X, 0.6 - ax, 1e-12);
    EXPECT_NEAR(label.Y - K->Y, 2.3 - ay, 1e-12);
}

TEST_F(GConicSampleTest, AHyperbolaBreaksBetweenItsBranchesAndNoPieceCrossesABreak)
{
    TGConic* H = Conic5({{1, 0}, {-1, 0}, {std::sqrt(2.0), 1}, {std::sqrt(2.0), -1}, {-std::sqrt(5.0), 2}});
    ASSERT_EQ(H->FConicType, ConicHyperbola);
    EXPECT_EQ(CountTag(H, InvalidVectorTag), 2);
    EXPECT_TRUE(HasParam(H, 0.25));
    EXPECT_TRUE(HasParam(H, 0.75));
    for (int k = 0; k <= 62; ++k)
        EXPECT_TRUE(HasParam(H, ParamEps + k * (1 - 2 * ParamEps) / 62)) << k;
    EXPECT_GE(H->points.ValidPointCount(), 63);
    // Both branches show; every piece keeps to one side of the centre (screen x = 200).
    ASSERT_GE(H->IntPointLists.size(), 2u);
    bool left = false, right = false;
    for (const auto& piece : H->IntPointLists) {
        const bool isLeft = piece.front().x() < 200;
        for (const QPoint& q : piece)
            EXPECT_EQ(q.x() < 200, isLeft) << q.x();
        (isLeft ? left : right) = true;
    }
    EXPECT_TRUE(left && right);
    // The last sample before a break that the pieces reach lies near the window, not far out.
    for (const auto& piece : H->IntPointLists)
        for (const QPoint& q : piece)
            EXPECT_LT(std::hypot(q.x() - 200.0, q.y() - 150.0), 5 * 500.0);
}

TEST_F(GConicSampleTest, ParabolasSampleBetweenTheirWindowCrossings)
{
    // Missing the window: the default list, nothing shows.
    TGConic* away = FromMat({1, 0, 0, 0, -0.5, 10});   // y = x² + 10
    ASSERT_EQ(away->FConicType, ConicParabola);
    EXPECT_EQ(away->points.Count(), 52);
    EXPECT_FALSE(away->DataCanShow());
    EXPECT_TRUE(away->IntPointLists.empty());
    // Crossing the top edge twice: one piece, every sample on the curve.
    TGConic* up = FromMat({0.5, 0, 0, 0, -0.5, -1});   // y = x²/2 - 1
    ASSERT_EQ(up->FConicType, ConicParabola);
    EXPECT_EQ(up->IntPointLists.size(), 1u);
    for (const auto& v : up->points)
        EXPECT_TRUE(up->Includes(v.X, v.Y)) << v.Z;
    // Crossing top and bottom twice each: two arms with a break between them.
    TGConic* down = FromMat({-0.5, 0, 0, 0, -0.5, 4});   // y = 4 - x²/2
    ASSERT_EQ(down->FConicType, ConicParabola);
    EXPECT_EQ(CountTag(down, InvalidVectorTag), 1);
    EXPECT_EQ(down->IntPointLists.size(), 2u);
}

TEST_F(GConicSampleTest, ACurveMostlyFarOutsideIsRefinedWhereItIsVisible)
{
    // x²/10000 + y²/6.25 = 1: two long flat arcs cross the window at y = +-2.5.
    TGConic* E = FromMat({1.0 / 10000, 0, 1 / 6.25, 0, 0, -1});
    ASSERT_EQ(E->FConicType, ConicEllipse);
    const int standard = std::max(50, ClampedRound(E->a + E->b)) + 2;
    EXPECT_GT(E->points.Count(), standard);
    ASSERT_EQ(E->IntPointLists.size(), 2u);
    for (const auto& piece : E->IntPointLists)
        EXPECT_GT(piece.size(), 6u);
    EXPECT_TRUE(E->DataCanShow());
}

TEST_F(GConicSampleTest, LinePairsAreTwoWindowChordsDrawnAsEndlessLines)
{
    TGConic* X = Conic5({{1, 0}, {2, 0}, {-1, 0}, {0.5, 1}, {1, 2}});
    ASSERT_EQ(X->FConicType, ConicCrossingLines);
    EXPECT_EQ(X->points.Count(), 4);
    ASSERT_EQ(X->IntPointLists.size(), 2u);
    for (const auto& v : X->points)
        EXPECT_TRUE(X->Includes(v.X, v.Y));
    // A line of the pair that misses the window gives no chord.
    TGConic* P = FromMat({0, 0, 1, 0, 0, -25});   // y = +-5, both outside
    ASSERT_EQ(P->FConicType, ConicParallelLines);
    EXPECT_FALSE(P->DataCanShow());
    TGConic* Q = FromMat({0, 0, 1, 0, -3, 5});   // y = 1 and y = 5
    ASSERT_EQ(Q->FConicType, ConicParallelLines);
    EXPECT_EQ(Q->IntPointLists.size(), 1u);
    // One line touching the window at a corner only: each chord keeps to one line.
    TGConic* T = FromMat({1, 0.5, 0, 2, -1.5, -21});   // x = 3 and x + y = -7 through (-4, -3)
    ASSERT_EQ(T->FConicType, ConicCrossingLines);
    ASSERT_FALSE(T->IntPointLists.empty());
    for (const auto& chord : T->IntPointLists) {
        ASSERT_EQ(chord.size(), 2u);
        EXPECT_TRUE(chord[0].x() == chord[1].x() || chord[0] == chord[1]) << chord[0].x() << " " << chord[1].x();
    }
}

TEST_F(GConicSampleTest, TheFillRegionOfAnEllipseLeavingTheWindowTakesTheCornerItEncloses)
{
    // About the top left corner (-4, 3): the inside of the window part is a quarter ellipse.
    TGConic* E = FromMat({1, 0, 4, 4, -12, 16 + 36 - 4});   // (x + 4)² + 4 (y - 3)² = 4
    ASSERT_EQ(E->FConicType, ConicEllipse);
    const QRegion r = E->GetFillHandle(true);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(r.contains(QPoint(5, 5)));       // near the corner, inside the ellipse
    EXPECT_FALSE(r.contains(QPoint(200, 150)));  // the middle of the window
    EXPECT_FALSE(r.contains(QPoint(390, 290)));
    const double share = double(r.boundingRect().width()) * r.boundingRect().height() / (400.0 * 300.0);
    EXPECT_LT(share, 0.1);
    // Hyperbolas bound no region.
    EXPECT_TRUE(FromMat({1, 0, -1, 0, 0, -1})->GetFillHandle(true).isEmpty());
}

TEST_F(GConicSampleTest, DrawingMatchesTheGoldenImage)
{
    TGConic* E = Conic5({{-3.5, 1}, {-1.5, 1}, {-2.5, 2.2}, {-2.5, -0.2}, {-1.8, 1.8}});
    auto* fill = Add<TGArea>(E, true, true);
    fill->SetGraphTools(0, 0, 3, 0x00C0A080);
    Conic5({{1, 0}, {-1, 0}, {std::sqrt(2.0), 1}, {std::sqrt(2.0), -1}, {-std::sqrt(5.0), 2}});
    FromMat({0.5, 0, 0, -1, -0.5, 1.5});   // y = x²/2 - 2x + 1.5, leaving through the top and right edges
    Conic5({{-3, -2}, {-1, -2}, {1, -2}, {-2, -2.5}, {2, -1.5}});
    for (int i = 5; i < list->Count(); ++i)
        ASSERT_TRUE(list->Items(i)->DataValid()) << list->Items(i)->ClassName().toStdString();
    screen.fill(Qt::white);
    list->Repaint();

    ExpectMatchesGoldenImage(screen, "conic_drawing.png", 0.005);
}

} // namespace
} // namespace conictest
