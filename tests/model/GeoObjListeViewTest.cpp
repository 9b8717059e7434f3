// View transform, zoom, output state and painting in layer order into an offscreen image.
#include "ModelTestClasses.h"

#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"

#include <cmath>
#include <limits>

namespace modeltest {

class ViewTest : public ModelTest {};

TEST_F(ViewTest, WorldAndScreenMapBothWays)
{
    list->InitScale(40.0, 40.0, TPoint{200, 300}, TRect{0, 0, 400, 300});
    int wx = 0, wy = 0;
    list->GetWinCoords(1.0, 1.0, wx, wy);
    EXPECT_EQ(wx, 240);
    EXPECT_EQ(wy, 260);
    double lx = 0, ly = 0;
    list->GetLogCoords(240, 260, lx, ly);
    EXPECT_DOUBLE_EQ(lx, 1.0);
    EXPECT_DOUBLE_EQ(ly, 1.0);
    EXPECT_DOUBLE_EQ(list->xMin(), -5.0);
    EXPECT_DOUBLE_EQ(list->yMax(), 7.5);
    EXPECT_DOUBLE_EQ(list->PixelDist(), 1.0 / 40.0);
    EXPECT_EQ(list->LogWinKnows(list->xCenter(), list->yCenter()), 1);
    EXPECT_EQ(list->LogWinKnows(1000.0, 0.0), -1);
}

TEST_F(ViewTest, ZeroOrNonFiniteScalesAreRefused)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, std::nan(""), inf, -inf}) {
        EXPECT_FALSE(list->InitScale(bad, 40.0, TPoint{200, 150}, TRect{0, 0, 400, 300}));
        EXPECT_DOUBLE_EQ(list->e1x(), 40.0);
        EXPECT_FALSE(list->RescaleDrawing(bad));
        EXPECT_FALSE(list->RescaleCoordSys(40.0, bad));
        EXPECT_DOUBLE_EQ(list->e2y(), -40.0);
    }
    // A drawing made before the screen scale is known starts at the device scale.
    ResetSettings();
    TGeoObjListe fresh(nullptr, nullptr, TRect{0, 0, 100, 100});
    EXPECT_TRUE(std::isfinite(fresh.e1x()));
    EXPECT_GT(fresh.e1x(), 0.0);
}

TEST_F(ViewTest, ZoomKeepsTheCentrePointAndEmptyRectsChangeNothing)
{
    double cx = 0, cy = 0;
    list->GetLogCoords(200, 150, cx, cy);
    ASSERT_TRUE(list->RescaleDrawing(2.0));
    int wx = 0, wy = 0;
    list->GetWinCoords(cx, cy, wx, wy);
    EXPECT_EQ(wx, 200);
    EXPECT_EQ(wy, 150);
    EXPECT_DOUBLE_EQ(Settings().PixPerCmX, 80.0);
    list->WriteWindowRect(TRect{});
    EXPECT_EQ(list->WindowRect(), (TRect{0, 0, 400, 300}));
}

TEST_F(ViewTest, ReinitialisingTheCoordinateSystemKeepsTheOriginAtWorldZero)
{
    TGPoint* origin = nullptr;
    {
        // Stand-in for the coordinate-system classes: an object of class name TGOrigin.
        class TGOrigin : public TestObj {
            PLANORA_CLASS(TGOrigin, TestObj)
        };
        auto o = std::make_unique<TGOrigin>();
        o->Init(list.get(), true);
        list->InsertObject(std::move(o));
    }
    (void)origin;
    list->IsDirty = true;
    list->InitCoordSys(120, 80, TRect{0, 0, 400, 300}, 0, true);
    EXPECT_DOUBLE_EQ(list->Items(0)->X, 0.0);
    EXPECT_DOUBLE_EQ(list->Items(0)->Y, 0.0);
    EXPECT_EQ(list->Items(0)->WinPos(), (TPoint{120, 80}));
    EXPECT_EQ(list->WindowOrigin(), (TPoint{120, 80}));
    EXPECT_FALSE(list->IsDirty);
}

TEST_F(ViewTest, PaintListFollowsTheLayers)
{
    AddCoordSystem(*list, true);
    std::vector<TGeoObj*> coSys;
    for (int i = 0; i < 5; ++i)
        coSys.push_back(list->Items(i));
    TGPoint* pt = Add<TGPoint>(*list);
    TGShortLine* seg = Add<TGShortLine>(*list, {pt, coSys[0]});
    TGArea* area = Add<TGArea>(*list, {pt});
    TGImage* pic = Add<TGImage>(*list);
    std::vector<TGeoObj*> expected{pic, area};
    expected.insert(expected.end(), coSys.begin(), coSys.end());
    expected.insert(expected.end(), {seg, pt});
    EXPECT_EQ(list->BuildPaintList(list->LastValidObjIndex), expected);
    for (int i = 0; i < list->Count(); ++i)
        EXPECT_FALSE(list->Items(i)->flag);
}

// In a file without a coordinate system the first objects are the user's and take their layers:
// the points over the segment, the area under it.
TEST_F(ViewTest, FirstObjectsOfADrawingWithoutCoordinateSystemPaintInTheirLayers)
{
    TGPoint* P = Add<TGPoint>(*list);
    TGPoint* Q = Add<TGPoint>(*list);
    TGShortLine* seg = Add<TGShortLine>(*list, {P, Q});
    TGArea* area = Add<TGArea>(*list, {P});
    TGPoint* R = Add<TGPoint>(*list);
    EXPECT_EQ(list->CoSysCount(), 0);
    const std::vector<TGeoObj*> expected{area, seg, P, Q, R};
    EXPECT_EQ(list->BuildPaintList(list->LastValidObjIndex), expected);
}

TEST_F(ViewTest, RepaintDrawsIntoTheBackBufferAndCopiesIt)
{
    ASSERT_TRUE(list->IsDoubleBuffered());
    TGArea* area = Add<TGArea>(*list, {}, true, 0.0, 0.0);
    TGPoint* P = Add<TGPoint>(*list, {}, true, 0.0, 0.0);   // on top of the area, drawn later
    area->WriteMyColour(0x0000FF);
    P->WriteMyColour(0xFF0000);
    screen.fill(Qt::black);
    list->Repaint();
    EXPECT_EQ(screen.pixelColor(200, 150), QColor(0, 0, 255));       // the point over the area
    EXPECT_EQ(screen.pixelColor(200 + 20, 150 + 20), QColor(255, 0, 0));   // the area around it
    EXPECT_EQ(screen.pixelColor(5, 5), QColor(255, 255, 255));       // background cleared
    ASSERT_NE(list->DoubleBuffer(), nullptr);
    EXPECT_EQ(list->DoubleBuffer()->pixelColor(200, 150), QColor(0, 0, 255));

    // An object drawn outside a paint event goes into the persistent buffer first.
    TGPoint* late = Add<TGPoint>(*list, {}, true, 3.0, 0.0);
    EXPECT_EQ(list->DoubleBuffer()->pixelColor(320, 150), QColor(0, 0, 0));
    EXPECT_EQ(screen.pixelColor(320, 150), QColor(0, 0, 0));
    late->WriteShowsAlways(false);
    EXPECT_EQ(list->DoubleBuffer()->pixelColor(320, 150), QColor(255, 255, 255));
}


// Whether or not anything was painted yet, the buffer has the window's size, shows the present
// background where nothing is drawn, and an empty window paints directly.
TEST_F(ViewTest, BackBufferFollowsTheWindowBeforeAndAfterTheFirstPaint)
{
    for (bool paintedFirst : {false, true}) {
        SCOPED_TRACE(paintedFirst);
        TGeoObjListe d(nullptr, screenCanvas.get(), TRect{0, 0, 400, 300});
        ASSERT_TRUE(d.IsDoubleBuffered());
        if (paintedFirst)
            d.Repaint();
        d.BackgroundColor = 0x00FFFF;   // yellow
        d.WriteWindowRect(TRect{0, 0, 200, 100});
        screen.fill(Qt::black);
        d.FlushBackBuffer();
        ASSERT_NE(d.DoubleBuffer(), nullptr);
        EXPECT_EQ(d.DoubleBuffer()->size(), QSize(200, 100));
        EXPECT_EQ(screen.pixelColor(10, 10), QColor(255, 255, 0));
        EXPECT_EQ(screen.pixelColor(250, 150), QColor(0, 0, 0));   // beyond the buffer

        d.InitScale(40.0, 40.0, TPoint{0, 0}, TRect{0, 0, 0, 0});
        EXPECT_FALSE(d.IsDoubleBuffered());
        EXPECT_EQ(d.DoubleBuffer(), nullptr);
        EXPECT_EQ(d.TargetCanvas(), screenCanvas.get());
    }
}
TEST_F(ViewTest, DirectPaintingWithoutBuffer)
{
    list->WriteIsDoubleBuffered(false);
    EXPECT_EQ(list->TargetCanvas(), screenCanvas.get());
    EXPECT_EQ(list->DoubleBuffer(), nullptr);
    TGPoint* P = Add<TGPoint>(*list, {}, true, 1.0, 1.0);
    P->WriteMyColour(0x00FF00);
    list->Repaint();
    EXPECT_EQ(screen.pixelColor(240, 110), QColor(0, 255, 0));
}

// A scaled export of another size borrows the view; the screen's back buffer keeps its size and
// picture, and painting afterwards goes into it again.
TEST_F(ViewTest, ScaledExportLeavesTheBackBufferAndItsPictureAlone)
{
    ASSERT_TRUE(list->IsDoubleBuffered());
    TGPoint* P = Add<TGPoint>(*list, {}, true, 1.0, 1.0);   // a square about (240, 110)
    P->WriteMyColour(0x00FF00);
    list->Repaint();
    const QImage before = *list->DoubleBuffer();
    TRecordingCanvas big(TRect{0, 0, 800, 600});
    list->Export_To(big, TRect{0, 0, 800, 600}, 2.0);
    ASSERT_FALSE(big.CallsOf(TCanvasOp::Rectangle).empty());
    ASSERT_NE(list->DoubleBuffer(), nullptr);
    EXPECT_TRUE(*list->DoubleBuffer() == before);

    P->WriteMyColour(0xFF0000);
    screen.fill(Qt::black);
    list->Repaint();
    EXPECT_EQ(list->DoubleBuffer()->pixelColor(240, 110), QColor(0, 0, 255));
    EXPECT_EQ(screen.pixelColor(240, 110), QColor(0, 0, 255));
}

TEST_F(ViewTest, ExportAtScaleOneLeavesTheViewAlone)
{
    TGPoint* P = Add<TGPoint>(*list, {}, true, 1.0, 1.0);
    TRecordingCanvas out(TRect{0, 0, 800, 600});
    list->Export_To(out, TRect{0, 0, 800, 600}, 1.0);
    EXPECT_EQ(list->TargetCanvas(), list->IsDoubleBuffered() ? list->TargetCanvas() : screenCanvas.get());
    EXPECT_DOUBLE_EQ(list->e1x(), 40.0);
    EXPECT_FALSE(out.CallsOf(TCanvasOp::Rectangle).empty());

    TRecordingCanvas big(TRect{0, 0, 800, 600});
    list->Export_To(big, TRect{0, 0, 800, 600}, 2.0);
    const auto rects = big.CallsOf(TCanvasOp::Rectangle);
    ASSERT_FALSE(rects.empty());
    EXPECT_DOUBLE_EQ(list->e1x(), 40.0);
    EXPECT_EQ(P->scrx, 240);   // recomputed back after the export
}

} // namespace modeltest
