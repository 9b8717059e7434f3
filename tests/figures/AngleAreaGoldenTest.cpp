// Angle marks in every display form and orientation and areas with every operator and fill,
// painted offscreen and compared with golden images, and a drawing of both saved, read and saved
// again to the same bytes.
#include "primitives/PrimTestUtil.h"

#include "files/FileIO.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "platform/Random.h"
#include "primitives/GCircle.h"
#include "support/GlobVars.h"
#include "support_main/Golden.h"

#include <cmath>
#include <numbers>

namespace primtest {
namespace {

// Builds angle marks and filled areas from hidden points, paints them offscreen and compares the
// pictures with stored ones; the last test saves such a drawing, reads it and saves it again. The
// tests place objects through the fixture's helpers, and Paint then recalculates and draws the
// list onto the screen image. Two tests and the round trip share AngleRow, so a change there
// affects both golden images and the angle count. Both saves get this fixed time, since a clock
// reading could make their bytes differ.
const QDateTime kNow(QDate(2026, 3, 4), QTime(5, 6, 7));

void ExpectGolden(const QImage& picture, const char* name)
{
    planora::test::ExpectGoldenImage(QString::fromLatin1(name), picture, 0.005);
}

class AngleAreaDrawing : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterCircleClasses();
        RegisterAngleAreaClasses();
        // A fixed seed makes values from the global generator repeat in each run, which a
        // comparison with stored images needs.
        GlobalRandom().Seed(11);
    }
    TGPoint* HiddenPt(double x, double y)
    {
        TGPoint* P = Pt(x, y);
        // The construction points are hidden so that the pictures hold only marks, areas and
        // lines.
        P->WriteShowsAlways(false);
        return P;
    }
    // An angle at (vx, vy) with legs in the directions d1 and d2 (degrees).
    TGAngle* AngleAt(double vx, double vy, double d1, double d2, TColor colour = clBlack)
    {
        auto leg = [&](double d) {
            const double a = d * std::numbers::pi / 180.0;
            return HiddenPt(vx + 1.2 * std::cos(a), vy + 1.2 * std::sin(a));
        };
        TGPoint* A = leg(d1);
        TGPoint* V = HiddenPt(vx, vy);
        TGAngle* W = Add<TGAngle>(A, V, leg(d2), true);
        W->WriteMyColour(colour);
        return W;
    }
    TGCircle* Circle(double x, double y, double r)
    {
        // The second point lies r to the right of the centre and so fixes the radius.
        return Add<TGCircle>(HiddenPt(x, y), HiddenPt(x + r, y), true);
    }
    TGArea* Fill(TGeoObj* boundary, int fillStyle, TColor colour)
    {
        TGArea* F = Add<TGArea>(boundary, true, true);
        F->SetGraphTools(0, 0, fillStyle, colour);
        return F;
    }
    TPoint Screen(double x, double y) const
    {
        TPoint P;
        list->GetWinCoords(x, y, P.x, P.y);
        return P;
    }
    void Paint()
    {
        // The update comes first, so that the picture is drawn from the current positions.
        list->UpdateAllObjects();
        list->Repaint();
    }
    // The angles of one picture: acute, right, reflex, across the zero direction, in colours and
    // a wide pen.
    void AngleRow()
    {
        AngleAt(-3.0, 1.2, 20, 80);
        AngleAt(-1.0, 1.2, 0, 90, clRed);
        AngleAt(1.0, 1.2, 30, 290, clBlue);   // 260 degrees oriented, 100 unoriented
        // The sweep passes the zero direction: 40 - 330 = -290, and a full turn more gives 70
        // degrees.
        AngleAt(3.0, 1.2, 330, 40, StdColours[7]);
        AngleAt(-3.0, -1.5, 200, 110);        // 270: flips when unoriented, then a right angle
        // A right angle, 135 - 45 = 90, turned against the axes, so its square stands obliquely.
        TGAngle* wide = AngleAt(-1.0, -1.5, 45, 135, StdColours[5]);
        wide->SetGraphTools(1, 0, 0, StdColours[5]);
        AngleAt(1.0, -1.5, 90, 0, StdColours[6]);   // 270 the other way round
        // This angle must remain the last object added here, because the round trip reaches it
        // through LastValidObjIndex. Its radius of 1.1 stays just below the leg length of 1.2.
        TGAngle* big = AngleAt(3.0, -1.5, 100, 170);
        big->Radius = 1.1;
    }
};

TEST_F(AngleAreaDrawing, OrientedFilledSectorsAndSquares)
{
    AngleRow();
    Paint();
    ExpectGolden(screen, "angle_oriented_filled.png");
}

TEST_F(AngleAreaDrawing, UnorientedOutlinedSectorsWithDots)
{
    // Without orientation the two sweeps of 270 degrees count as 90, so four of the eight angles
    // are right angles.
    Settings().OrientedAngles = false;
    Settings().FilledAngles = false;
    Settings().RightAngleDot = true;
    AngleRow();
    Paint();
    ExpectGolden(screen, "angle_unoriented_dots.png");
}

TEST_F(AngleAreaDrawing, AreasWithEveryOperator)
{
    const TColor colours[] = {StdColours[3], StdColours[2], StdColours[7]};
    const QChar ops[] = {u'*', u'+', u'-'};
    for (int i = 0; i < 3; ++i) {
        // The pairs stand at x = -2.6, 0 and 2.6. Their centres are 0.8 apart with a radius of
        // 0.9, so the circles overlap and each operator gives another shape.
        const double x = -2.6 + 2.6 * i;
        TGArea* F = Fill(Circle(x - 0.4, 1.3, 0.9), bsSolid, colours[i]);
        F->AddCutLine(Circle(x + 0.4, 1.3, 0.9), ops[i]);
    }
    // A half plane cut twice: a strip, less a disc.
    auto* g = Add<TGLongLine>(HiddenPt(-3.5, -1.0), HiddenPt(3.5, -1.6), true);
    auto* h = Add<TGLongLine>(HiddenPt(-3.5, -2.4), HiddenPt(3.5, -1.8), true);
    TGArea* S = Fill(h, bsFDiagonal, StdColours[5]);
    // The point tells which side to keep. At x = 0 the lines run at -1.3 and -2.1, so -1.7 lies in
    // the strip between them.
    S->CutAtLine(g, Screen(0.0, -1.7));
    // This point lies outside the circle of radius 0.5, so the disc is taken away.
    S->CutAtLine(Circle(0.0, -1.7, 0.5), Screen(3.0, -1.7));
    ASSERT_EQ(S->ops.size(), 2);
    Paint();
    ExpectGolden(screen, "area_operators.png");
}

TEST_F(AngleAreaDrawing, AreasWithEveryFill)
{
    const int fills[] = {bsSolid, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal,
                         bsCross, bsDiagCross, TGArea::PatternStyleNum, bsClear};
    for (int i = 0; i < 9; ++i) {
        // The nine fills make a grid of three by three: i = 5 gives column 2 and row 1, so x = 2.6
        // and y = 0.
        const double x = -2.6 + 2.6 * (i % 3), y = 1.9 - 1.9 * (i / 3);
        TGArea* F = Fill(Circle(x, y, 0.8), fills[i], StdColours[static_cast<size_t>(2 + i % 6)]);
        ASSERT_TRUE(F->DataValid());
    }
    Paint();
    ExpectGolden(screen, "area_fills.png");
}

TEST_F(AngleAreaDrawing, DrawingRoundTripsByteForByte)
{
    // A drawing without a coordinate system: only the angles, areas and what they stand on.
    list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    list->InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    AngleRow();
    // This has to follow AngleRow directly, while the last object is still an angle; the cast is
    // not checked.
    static_cast<TGAngle*>(list->Items(list->LastValidObjIndex))->Reversed = true;
    TGCircle* k = Circle(0.0, 0.0, 1.5);
    TGArea* F = Fill(k, TGArea::PatternStyleNum, StdColours[3]);
    F->AddCutLine(Circle(1.0, 0.0, 1.5), u'-');
    F->AddCutLine(Add<TGLongLine>(HiddenPt(0.0, -1.0), HiddenPt(0.5, 1.0), true), u'*');
    // A second area on the same circle makes the file hold two areas that share one boundary.
    TGArea* G = Add<TGArea>(k, true, false);
    G->SetGraphTools(0, 0, bsCross, StdColours[2]);
    list->UpdateAllObjects();

    QByteArray first;
    ASSERT_TRUE(BuildGeoFileBytes(*list, nullptr, false, 0, first, kNow));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(first.constData(), static_cast<size_t>(first.size())));
    const pugi::xml_node objlist = doc.document_element().child("objlist");
    const pugi::xml_node area = objlist.find_child_by_attribute("id", QByteArray::number(F->GeoNum()).constData());
    EXPECT_STREQ(area.name(), "Area");
    // The operators are written in the order of the cuts, first the minus and then the times.
    EXPECT_STREQ(area.child("operators").text().get(), "-*");
    EXPECT_STREQ(area.child("orientation").text().get(), "true");
    EXPECT_TRUE(area.attribute("brush_bmp"));
    const pugi::xml_node angle = objlist.child("Angle");
    EXPECT_TRUE(angle.child("position").attribute("x3"));
    EXPECT_TRUE(angle.child("line").attribute("radius"));

    std::unique_ptr<TGeoObjListe> read = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    // The scale and window match those of the saved list, because the regions compared below
    // depend on them.
    read->InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    std::unique_ptr<TValTabData> vt;
    const TGeoReadResult r = ReadGeoData(first, read, vt);
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    // Objects are found again by their number, so reading has to preserve the numbers.
    const auto* back = dynamic_cast<const TGArea*>(read->GetObj(F->GeoNum()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ops, F->ops);
    EXPECT_EQ(back->BrushBMP, F->BrushBMP);
    EXPECT_EQ(back->Region(), F->Region());
    int angles = 0;
    for (int i = 0; i <= list->LastValidObjIndex; ++i) {
        const auto* W = dynamic_cast<const TGAngle*>(list->Items(i));
        if (W == nullptr)
            continue;
        ++angles;
        const auto* B = dynamic_cast<const TGAngle*>(read->GetObj(W->GeoNum()));
        ASSERT_NE(B, nullptr);
        EXPECT_EQ(B->Reversed, W->Reversed);
        EXPECT_DOUBLE_EQ(B->Radius, W->Radius);
        // The sweep may differ in its last digits, so it gets a tolerance.
        EXPECT_NEAR(B->Sweep(), W->Sweep(), 1e-12);
    }
    // The count makes sure that the loop really compared the eight angles of AngleRow.
    EXPECT_EQ(angles, 8);
    QByteArray second;
    ASSERT_TRUE(BuildGeoFileBytes(*read, nullptr, false, 0, second, kNow));
    // Anything lost, reordered or rounded differently while reading would show up as a changed
    // byte.
    EXPECT_EQ(second, first);

}

} // namespace
} // namespace primtest
