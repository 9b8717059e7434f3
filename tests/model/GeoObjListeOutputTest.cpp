// Output of the drawing beyond the screen: scaled export of a world rectangle, pixel copies and
// handing the visible canvas over, window objects kept inside the window, and the fill pattern
// and border queries for new areas.
#include "ModelTestClasses.h"

#include "model/GNumber.h"
#include "platform/Errors.h"
#include "platform/Settings.h"

#include <stdexcept>

namespace modeltest {
namespace {

class ThrowingObj : public TestObj {
    PLANORA_CLASS(ThrowingObj, TestObj)
public:
    void DrawForOutput() override { throw std::runtime_error("printer gone"); }
};

class GeoObjListeOutput : public ModelTest {
protected:
    struct View {
        double e1x, e2y, ppcmX, ppcmY;
        TPoint origin;
        TRect rect;
        int radius;
        TOutputStatus status;
        bool operator==(const View&) const = default;
    };
    View Now() const
    {
        return {list->e1x(), list->e2y(), Settings().PixPerCmX, Settings().PixPerCmY, list->WindowOrigin(),
                list->WindowRect(), Settings().PointRadius, list->OutputStatus()};
    }
    static bool Inked(const QImage& img, int x, int y) { return img.pixelColor(x, y) != QColor(Qt::white); }
};

TEST_F(GeoObjListeOutput, ScaledExportDrawsTheWorldRectangleFromTheCanvasOriginAndRestoresTheView)
{
    auto* P = Add<TGPoint>(*list, {}, true, 1.0, 1.0);
    const View before = Now();
    QImage out(200, 200, QImage::Format_RGB32);
    out.fill(Qt::white);
    TPainterCanvas canvas(out);
    // World (0, 2)-(2, 0) at scale 2: 80 pixels per cm, P at (80, 80) of the output.
    list->ExportScaled_To(canvas, TOutputStatus::outFile, 0.0, 2.0, 2.0, 0.0, 2.0, 1.0);
    EXPECT_TRUE(Inked(out, 80, 80));
    EXPECT_FALSE(Inked(out, 40, 40));
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(list->ScaleFactor(), 1.0);
    EXPECT_EQ(P->scrx, 240);   // the objects are back in screen coordinates
    EXPECT_EQ(P->scry, 110);

    // Aspect 0.5 halves the vertical scale: P at (80, 40) of a rectangle half as high.
    out.fill(Qt::white);
    list->ExportScaled_To(canvas, TOutputStatus::outPrinter, 0.0, 2.0, 2.0, 0.0, 2.0, 0.5);
    EXPECT_TRUE(Inked(out, 80, 40));
    EXPECT_FALSE(Inked(out, 80, 80));

    // A failure while painting passes on and leaves the view as it was.
    Add<ThrowingObj>(*list);
    EXPECT_THROW(list->ExportScaled_To(canvas, TOutputStatus::outFile, 0.0, 2.0, 2.0, 0.0, 3.0, 1.0),
                 std::runtime_error);
    EXPECT_TRUE(Now() == before);
    // A scale that is not usable draws nothing and changes nothing.
    out.fill(Qt::white);
    list->ExportScaled_To(canvas, TOutputStatus::outFile, 0.0, 2.0, 2.0, 0.0, 0.0, 1.0);
    EXPECT_FALSE(Inked(out, 80, 80));
    EXPECT_TRUE(Now() == before);
}

TEST_F(GeoObjListeOutput, PixelCopyAndCanvasHandOver)
{
    Add<TGPoint>(*list, {}, true, 1.0, 1.0);   // a square about (240, 110)
    for (bool buffered : {false, true}) {
        SCOPED_TRACE(buffered);
        list->WriteIsDoubleBuffered(buffered);
        list->Repaint();
        QImage bmp(10, 10, QImage::Format_RGB32);
        bmp.fill(Qt::white);
        list->Copy2Bitmap(bmp, TPoint{235, 105});
        EXPECT_TRUE(Inked(bmp, 5, 5));
        EXPECT_FALSE(Inked(bmp, 0, 0));
    }
    TGeoObjListe other(nullptr, nullptr, TRect{0, 0, 400, 300});
    other.InitScale(40.0, 40.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
    other.TakeCanvasFrom(*list);
    EXPECT_EQ(other.ActCanvas(), screenCanvas.get());
    EXPECT_TRUE(other.IsDoubleBuffered());
    EXPECT_EQ(list->ActCanvas(), nullptr);
    EXPECT_EQ(list->TargetCanvas(), nullptr);
    EXPECT_FALSE(list->IsDoubleBuffered());
    list->Repaint();   // without a canvas nothing is painted, nothing fails
}

TEST_F(GeoObjListeOutput, WindowObjectsOutsideAreCountedAndMovedInside)
{
    RegisterNumberClasses();
    AddCoordSystem(*list, true);
    auto slider = std::make_unique<TGNumberObj>();
    slider->Init(list.get(), 150, 0.0, 1.0, 2.0, true);
    auto* S = static_cast<TGNumberObj*>(list->InsertObject(std::move(slider)));
    ASSERT_FALSE(S->ObjRect.IsEmpty());
    const TRect screenRect{0, 0, 400, 300};
    EXPECT_EQ(list->CountWinObjsOutside(screenRect, screenRect), 0);
    const TRect right{600, 0, 1000, 300};
    EXPECT_EQ(list->CountWinObjsOutside(screenRect, right), 1);   // outside the screen part
    EXPECT_EQ(list->CountWinObjsOutside(right, screenRect), -1);  // only outside the window
    list->MoveWinObjsInside(right);
    EXPECT_FALSE(S->ObjRect.Intersected(right).IsEmpty());
    EXPECT_GE(S->ObjRect.Left, right.Left);
    EXPECT_EQ(list->CountWinObjsOutside(right, right), 0);
}

TEST_F(GeoObjListeOutput, FillPatternsAndBordersOfNewAreas)
{
    AddCoordSystem(*list, true);
    auto* k = Add<TGCircle>(*list);
    EXPECT_TRUE(list->HasEmptyBorders());
    auto* area = Add<TGArea>(*list, {k});
    EXPECT_FALSE(list->HasEmptyBorders());

    struct Case {
        TColor wish;
        TColor col;
        int hatch;
    };
    area->WriteMyColour(StdColours[2]);
    area->SetMyBrushStyle(2);
    const Case cases[] = {
        {0x123456, StdColours[2], 3},      // not a standard colour: from index 2; hatch 2 is in use
        {StdColours[4], StdColours[4], 2}, // from the wished colour on
    };
    for (const Case& c : cases) {
        TColor col = c.wish;
        int hatch = 0;
        list->GetFreeFillPattern(col, hatch);
        EXPECT_EQ(col, c.col);
        EXPECT_EQ(hatch, c.hatch);
    }
    // Every hatch of the colour in use: the next colour.
    for (int h = 3; h <= 7; ++h) {
        auto* more = Add<TGArea>(*list, {k}, true, 0.1 * h);
        more->WriteMyColour(StdColours[2]);
        more->SetMyBrushStyle(static_cast<std::uint8_t>(h));
    }
    TColor col = StdColours[2];
    int hatch = 0;
    list->GetFreeFillPattern(col, hatch);
    EXPECT_EQ(col, StdColours[3]);
    EXPECT_EQ(hatch, 2);
}

} // namespace
} // namespace modeltest
