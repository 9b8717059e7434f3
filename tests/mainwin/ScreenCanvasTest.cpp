// The screen canvas keeps its drawing state across a resize and reports every change.
#include "mainwin/shared/ScreenCanvas.h"

#include <gtest/gtest.h>

namespace planora {
namespace {

TEST(ScreenCanvasTest, ResizeKeepsPenClipAndPositionAndReportsDrawing)
{
    int changes = 0;
    TScreenCanvas canvas(50, 40, [&] { ++changes; });
    canvas.SetPen(TPen{clRed, 1, psSolid});
    canvas.SetClipRect(TRect{0, 0, 60, 100});
    canvas.MoveTo(10, 10);
    const int before = changes;
    canvas.Resize(120, 90);
    EXPECT_EQ(canvas.Image().size(), QSize(120, 90));
    EXPECT_EQ(canvas.DeviceRect(), (TRect{0, 0, 120, 90}));
    EXPECT_GT(changes, before);   // the resized picture is shown
    // The pen position and colour survive; the clip still stops at x = 60.
    canvas.LineTo(100, 10);
    EXPECT_EQ(canvas.PenPos(), (TPoint{100, 10}));
    EXPECT_EQ(canvas.Pixel(30, 10), clRed);
    EXPECT_EQ(canvas.Pixel(80, 10), clWhite);
    const int afterLine = changes;
    canvas.TextOut(5, 50, QStringLiteral("Ab"));
    EXPECT_GT(canvas.PenPos().x, 5);
    EXPECT_GT(changes, afterLine);
    // Measuring draws nothing.
    const int afterText = changes;
    (void)canvas.TextWidth(QStringLiteral("Ab"));
    EXPECT_EQ(changes, afterText);
}

} // namespace
} // namespace planora
