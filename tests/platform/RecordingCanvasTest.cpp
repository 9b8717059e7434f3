/*
 * Checks a canvas that keeps a list of the calls made on it, each with its integer arguments and
 * the pen and position that held at that moment. Its text measures are compared with those of a
 * painter canvas on a real image.
 */
#include "platform/RecordingCanvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace planora;

TEST(RecordingCanvasTest, RecordsCallsWithArgumentsAndState)
{
    TRecordingCanvas cv(TRect{0, 0, 100, 80});
    cv.SetPen(TPen{clRed, 2, psDot});
    cv.MoveTo(1, 2);
    cv.LineTo(30, 40);
    cv.Arc(0, 0, 10, 10, 20, 5, 5, -20);
    cv.PolyBezier({{0, 0}, {1, 1}, {2, 2}, {3, 3}});

    const auto& calls = cv.Calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Op, TCanvasOp::SetPen);
    EXPECT_EQ(calls[2].Op, TCanvasOp::LineTo);
    EXPECT_EQ(calls[2].Args, (std::vector<int>{30, 40}));
    // The position before the line, as MoveTo left it; the end of the line is in Args.
    EXPECT_EQ(calls[2].From, (TPoint{1, 2}));
    EXPECT_EQ(calls[2].Pen, (TPen{clRed, 2, psDot}));
    EXPECT_EQ(calls[3].Args, (std::vector<int>{0, 0, 10, 10, 20, 5, 5, -20}));
    // Four points flattened to x, y pairs.
    EXPECT_EQ(calls[4].Args.size(), 8u);
    // Arc and PolyBezier leave the position where LineTo put it.
    EXPECT_EQ(cv.PenPos(), (TPoint{30, 40}));
    EXPECT_EQ(cv.CallsOf(TCanvasOp::LineTo).size(), 1u);
}

TEST(RecordingCanvasTest, ClipAndTextMeasureLikeAnImageCanvas)
{
    TRecordingCanvas rec(TRect{0, 0, 200, 100});
    rec.SetClipRect(TRect{-10, 20, 50, 300});
    // Cut to the canvas bounds: left -10 becomes 0, bottom 300 becomes 100.
    EXPECT_EQ(rec.ClipRect(), (TRect{0, 20, 50, 100}));

    QImage img(200, 100, QImage::Format_RGB32);
    // 3780 dots per metre are 96 dpi (3780 * 0.0254 = 96).
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    TPainterCanvas real(img);
    TFont f;
    f.Size = 14;
    f.Style = fsBold;
    rec.SetFont(f);
    real.SetFont(f);
    const QString text = QStringLiteral("Abstand = 3,5 cm");
    EXPECT_EQ(rec.TextWidth(text), real.TextWidth(text));
    EXPECT_EQ(rec.TextMetrics().Ascent, real.TextMetrics().Ascent);
    rec.TextOut(5, 6, text);
    EXPECT_EQ(rec.PenPos(), (TPoint{5 + real.TextWidth(text), 6}));
    EXPECT_EQ(rec.Calls().back().Text, text);
}
