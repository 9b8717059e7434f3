/*
 * Checks the drawing helpers mostly by recording: a helper draws on a TRecordingCanvas, and the
 * test compares the recorded calls, with their coordinates, pens and fonts, against numbers worked
 * out by hand. Colour, bitmap, rectangle and region helpers are checked by their results alone. At
 * the end a sheet of sample drawings is painted into a real image and compared with a stored one.
 * The switches in Settings() decide whether dashes come from the pen or are drawn piece by piece;
 * they are global, so the fixture resets them around each test.
 */
#include "support/DrawPrimitives.h"

#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "support_main/Golden.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegion>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using namespace planora;

namespace {

constexpr double Pi = std::numbers::pi;

// A line in whole device pixels. Equality and the stream operator let the tests compare whole
// lists and print readable differences.
struct TSeg {
    int x1, y1, x2, y2;
    friend bool operator==(const TSeg&, const TSeg&) = default;
};

std::ostream& operator<<(std::ostream& os, const TSeg& s)
{
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// The MoveTo/LineTo pairs that were drawn, as segments.
std::vector<TSeg> Segments(const TRecordingCanvas& cv)
{
    std::vector<TSeg> out;
    // From is the pen position before the LineTo, so a MoveTo without a line after it leaves no
    // segment.
    for (const TCanvasCall& c : cv.Calls())
        if (c.Op == TCanvasOp::LineTo)
            out.push_back({c.From.x, c.From.y, c.Args[0], c.Args[1]});
    return out;
}

double AngleOf(int x, int y, double cx, double cy)
{
    // Screen y grows downwards, so it is negated to make angles run anticlockwise. The result is
    // moved from atan2's range to 0 up to 2 Pi: the point (100, 50) seen from (100, 100) gives Pi
    // / 2.
    double a = std::atan2(-(y - cy), x - cx);
    return a < 0 ? a + 2 * Pi : a;
}

// Distance to the endless line through s, not to the segment: the cross product divided by the
// length. For (0, 3) and the segment (0,0)-(4,0) that is 12 / 4 = 3. The two ends of s must
// differ.
double DistToLine(double px, double py, const TSeg& s)
{
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    return std::abs(dx * (py - s.y1) - dy * (px - s.x1)) / std::hypot(dx, dy);
}

class DrawPrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

} // namespace

TEST_F(DrawPrimitivesTest, LongLineCoversTheViewOrNothing)
{
    TRecordingCanvas cv(TRect{0, 0, 200, 100});
    // Two equal points give no direction, so nothing can be drawn.
    DrawLongLine(cv, 50, 50, 50, 50);
    DrawLongLine(cv, 0, 500, 10, 501); // misses the view
    EXPECT_TRUE(Segments(cv).empty());

    DrawLongLine(cv, 10, 40, 20, 40);
    ASSERT_EQ(Segments(cv).size(), 1u);
    // The ends lie at -1 and 200, just outside the pixel columns 0 to 199, so the line crosses the
    // whole view.
    EXPECT_EQ(Segments(cv)[0], (TSeg{-1, 40, 200, 40}));
}

TEST_F(DrawPrimitivesTest, LongLineThroughOnlyACornerOfTheView)
{
    TRecordingCanvas cv(TRect{0, 0, 100, 100});
    // The slope is 2 / 10, so the line meets y = 0 at x = 90 - 5 = 85 and leaves on the right at
    // (100, 3). Just this short piece is visible, although the first given point is close to the
    // top edge.
    DrawLongLine(cv, 90, 1, 100, 3);
    const auto segs = Segments(cv);
    ASSERT_EQ(segs.size(), 1u);
    const TSeg s = segs[0];
    // Runs along the line from just above the top edge to the right edge.
    EXPECT_LT(DistToLine(85, 0, s), 1.0);
    EXPECT_LT(DistToLine(100, 3, s), 1.0);
    EXPECT_LE(std::min(s.x1, s.x2), 85);
    EXPECT_GE(std::max(s.x1, s.x2), 100);
    EXPECT_GE(std::min(s.y1, s.y2), -1);
    EXPECT_LE(std::max(s.x1, s.x2), 100);
}

TEST_F(DrawPrimitivesTest, ClippedSegmentKeepsInnerEndsAndDropsOutsideSegments)
{
    TRecordingCanvas cv(TRect{0, 0, 100, 100});
    DrawClippedSegment(cv, 10, 10, 60, 20);
    // The inner end stays exact while the far one is cut at the view's right bound, 100. The two
    // calls after it, one wholly outside and one with a NaN coordinate, add no segment.
    DrawClippedSegment(cv, 50, 50, 1e9, 50);
    DrawClippedSegment(cv, 200, 0, 300, 50);
    DrawClippedSegment(cv, 1, std::nan(""), 5, 5);
    const auto segs = Segments(cv);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0], (TSeg{10, 10, 60, 20}));
    EXPECT_EQ(segs[1], (TSeg{50, 50, 100, 50}));
}

TEST_F(DrawPrimitivesTest, ThinDashedSegmentUsesTheDevicePattern)
{
    TRecordingCanvas cv;
    // Here the style goes to the pen and one plain line is drawn, in contrast to the separate
    // dashes of OwnDashGeometry.
    DrawStyledSegment(cv, psDash, 40, 0, 10, 100, 10);
    EXPECT_EQ(cv.Pen().Style, psDash);
    EXPECT_EQ(Segments(cv), (std::vector<TSeg>{{0, 10, 100, 10}}));
}

TEST_F(DrawPrimitivesTest, OwnDashGeometry)
{
    // Either a pen wider than 1 or IntLineStyleActive leads to dashes drawn one by one. The unit
    // length is 40 throughout, which gives the steps 16, 4 and 10 named below.
    struct Case {
        const char* name;
        int style;
        int penWidth;
        bool intActive;
        double x2;
        std::vector<TSeg> expected;
    };
    const std::vector<Case> cases = {
        // step 16: dashes of 16 and gaps of 8; the last dash stops at the end.
        {"dash wide pen", psDash, 3, false, 100,
         {{0, 10, 16, 10}, {24, 10, 40, 10}, {48, 10, 64, 10}, {72, 10, 88, 10}, {96, 10, 100, 10}}},
        {"short dash is one dash", psDash, 3, false, 10, {{0, 10, 10, 10}}},
        // step 4: first dash 4, then gaps of 4 and dots of 2; a gap at the end stays empty.
        {"dots by the system", psDot, 1, true, 23,
         {{0, 10, 4, 10}, {8, 10, 10, 10}, {14, 10, 16, 10}, {20, 10, 22, 10}}},
        // step 10: first dash 10, gaps of 10 and dashes of 5.
        {"dash-dot", psDashDot, 2, false, 60, {{0, 10, 10, 10}, {20, 10, 25, 10}, {35, 10, 40, 10}, {50, 10, 55, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().IntLineStyleActive = c.intActive;
        TRecordingCanvas cv;
        cv.SetPen(TPen{clBlack, c.penWidth, c.style});
        DrawStyledSegment(cv, c.style, 40, 0, 10, c.x2, 10);
        // The pen came in with the dashed style and must be solid by now, or each dash would be
        // broken up again by the device.
        EXPECT_EQ(cv.Pen().Style, psSolid);
        EXPECT_EQ(Segments(cv), c.expected);
    }
}

TEST_F(DrawPrimitivesTest, HugeDashedSegmentWalksOnlyTheVisiblePiece)
{
    // Raises the coordinate limit to 67108863, so that ends at 60 million count as drawable; with
    // the default limit even 40000 is refused.
    Settings().MaxGDICoord = 0x3ffffff;
    TRecordingCanvas cv(TRect{0, 0, 640, 480});
    cv.SetPenWidth(2);
    // The start is 24 * -2500000, so unbroken dashes in the view begin at 0, 24, 48 and so on.
    const double x1 = -60000000.0;
    DrawStyledSegment(cv, psDash, 40, x1, 100, 60000000.0, 100);
    const auto segs = Segments(cv);
    // About 640 / 24 = 27 dashes fit the view. Walking the whole segment would take 5 million of
    // them.
    ASSERT_GT(segs.size(), 20u);
    EXPECT_LT(segs.size(), 30u);
    for (const TSeg& s : segs) {
        EXPECT_GE(s.x1, -1);
        EXPECT_LE(s.x2, 640);
        // The phase is the segment's own: dashes start at multiples of 24 from its start.
        if (s.x1 > -1) {
            // A dash cut at the left edge would start at -1 and tell nothing about the phase,
            // hence the condition.
            EXPECT_EQ(std::fmod(s.x1 - x1, 24.0), 0.0) << s;
        }
    }
}

TEST_F(DrawPrimitivesTest, StyledSegmentBeyondDeviceRangeDrawsNothing)
{
    TRecordingCanvas cv;
    // An end outside the coordinate range drops the whole segment; it is not shortened.
    DrawStyledSegment(cv, psSolid, 40, 0, 0, 40000, 0);
    EXPECT_TRUE(Segments(cv).empty());
}

TEST_F(DrawPrimitivesTest, DashesFinerThanAPixelDrawSolid)
{
    Settings().IntLineStyleActive = true;
    Settings().IntCurveStyleActive = true;
    // With a step of zero, next to nothing, below zero or NaN, a loop that adds it up would not
    // reach the end in any useful time. The fallback is one undashed call for each shape.
    for (double unitLen : {0.0, 1e-9, -40.0, std::nan("")}) {
        TRecordingCanvas cv;
        DrawStyledSegment(cv, psDash, unitLen, 0, 10, 300, 10);
        DrawCircle(cv, psDot, nullptr, unitLen, 100, 100, 50, -50);
        // Just the first of the arc's two unit lengths is bad here; the second stays 40, so one
        // alone must trigger the fallback.
        DrawArc(cv, psDashDot, unitLen, 40, 100, 100, 50, -50, 0, 2);
        EXPECT_EQ(Segments(cv), (std::vector<TSeg>{{0, 10, 300, 10}})) << unitLen;
        EXPECT_EQ(cv.CallsOf(TCanvasOp::Ellipse).size(), 1u) << unitLen;
        EXPECT_EQ(cv.CallsOf(TCanvasOp::Arc).size(), 1u) << unitLen;
        EXPECT_EQ(cv.Pen().Style, psSolid);
    }
}

TEST_F(DrawPrimitivesTest, SmallCircleIsADeviceEllipse)
{
    TRecordingCanvas cv;
    // The second radius is negative, as y runs downwards on the screen. The box is still in order:
    // 100 - 30, 80 - 20, 100 + 30, 80 + 20. With IntCurveStyleActive off the pen carries the dots.
    DrawCircle(cv, psDot, nullptr, 40, 100, 80, 30, -20);
    const auto ellipses = cv.CallsOf(TCanvasOp::Ellipse);
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0].Args, (std::vector<int>{70, 60, 130, 100}));
    EXPECT_EQ(ellipses[0].Pen.Style, psDot);
}

TEST_F(DrawPrimitivesTest, OwnCircleDashesAreArcsAroundTheCircle)
{
    Settings().IntCurveStyleActive = true;
    TRecordingCanvas cv;
    const double cx = 200;
    const double cy = 150;
    const double r = 100;
    DrawCircle(cv, psDash, nullptr, 40, cx, cy, r, -r);
    const auto arcs = cv.CallsOf(TCanvasOp::Arc);
    // A dash of 16 pixels on radius 100 spans 0.16 radians, and with its gap 0.24. Dashes start at
    // 0, 0.24 and so on up to 6.24, which makes 27.
    const double step = 16.0 / r;
    // One dash per 1.5 steps around the full turn.
    EXPECT_EQ(int(arcs.size()), int(std::ceil((2 * Pi - step) / (1.5 * step))) + 1);
    ASSERT_FALSE(arcs.empty());
    // An Arc call holds the box in values 0 to 3, the start point in 4 and 5 and the end point in
    // 6 and 7.
    EXPECT_EQ(arcs[0].Args[0], 100);
    EXPECT_EQ(arcs[0].Args[3], 250);
    // The points only give directions. Rounded to a pixel on the circle itself they could be off
    // by some 0.005 radians, so this tolerance asks for points further out.
    EXPECT_NEAR(AngleOf(arcs[0].Args[4], arcs[0].Args[5], cx, cy), 0.0, 1e-3);
    EXPECT_NEAR(AngleOf(arcs[0].Args[6], arcs[0].Args[7], cx, cy), step, 1e-3);
    EXPECT_NEAR(AngleOf(arcs[1].Args[4], arcs[1].Args[5], cx, cy), 1.5 * step, 1e-3);
    EXPECT_EQ(arcs[0].Pen.Style, psSolid);
}

TEST_F(DrawPrimitivesTest, LargeCircleIsABezierThroughFifteenDegreePoints)
{
    TRecordingCanvas cv(TRect{0, 0, 640, 480});
    const double r = 100000;
    const double cx = 320;
    const double cy = 240 + r; // passes through the view's centre
    DrawCircle(cv, psSolid, nullptr, 40, cx, cy, r, -r);
    EXPECT_TRUE(cv.CallsOf(TCanvasOp::Ellipse).empty());
    const auto bez = cv.CallsOf(TCanvasOp::PolyBezier);
    ASSERT_EQ(bez.size(), 1u);
    const auto& a = bez[0].Args;
    const int n = int(a.size()) / 2;
    // Neighbouring curve points have two control points between them, so k samples make 3k - 2
    // points: 3 samples are 7 points, and 25 samples, a full turn in 15 degree pieces, are 73.
    ASSERT_EQ((n + 2) % 3, 0);
    const int samples = (n + 2) / 3;
    EXPECT_GE(samples, 3);
    EXPECT_LE(samples, 25);
    bool viewCentreBetween = false;
    for (int i = 0; i + 3 < n; i += 3) {
        // Three points further on is the next point on the circle, six values later; the control
        // points between are skipped.
        const double x0 = a[2 * i], y0 = a[2 * i + 1], x1 = a[2 * i + 6], y1 = a[2 * i + 7];
        EXPECT_NEAR(std::hypot(x0 - cx, y0 - cy), r, 1.0);
        // The chord of 15 degrees is 2 r sin(7.5 degrees), here about 26105 pixels.
        EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0), 2 * r * std::sin(Pi / 24), 2.0);
        // The product is zero or negative when the two points lie on opposite sides of x = 320, so
        // the visible part falls inside a piece.
        viewCentreBetween |= (x0 - 320) * (x1 - 320) <= 0;
    }
    EXPECT_TRUE(viewCentreBetween);
}

TEST_F(DrawPrimitivesTest, LargeCircleGuards)
{
    TRecordingCanvas cv(TRect{0, 0, 640, 480});
    // Centred on the view: no nearest point (w = 0), and far from the view anyway.
    DrawCircle(cv, psSolid, nullptr, 40, 320, 240, 100000, -100000);
    // Far away from the view.
    DrawCircle(cv, psSolid, nullptr, 40, 320, 240 + 300000, 100000, -100000);
    EXPECT_TRUE(cv.Calls().empty());
    // A circle that only touches the view's corner region still gets three points at least.
    DrawCircle(cv, psSolid, nullptr, 40, 320 + 1000 + 4000, 240, 4000, -4000);
    DrawCircle(cv, psSolid, nullptr, 40, 320 - 1000 + 4000, 240 - 5000, 4000, -4000);
    // Three samples make 7 points, that is 14 values.
    for (const TCanvasCall& c : cv.CallsOf(TCanvasOp::PolyBezier))
        EXPECT_GE(c.Args.size(), 14u);
}

TEST_F(DrawPrimitivesTest, LargeCircleStartsAtAVisibleSample)
{
    TRecordingCanvas cv(TRect{0, 0, 640, 480});
    const double r = 50000;
    const double cx = 320;
    const double cy = 240 + r;
    // The second sample lies about 50 pixels left of the view's centre and is visible; the first
    // is more than 20000 pixels away. The curve has to pass through the visible one, so that it
    // agrees with the sample points where it can be seen.
    const double a = Pi / 2 + 0.001;
    const TFloatPointList samples = {{cx + r * std::cos(Pi / 2 + 0.5), cy - r * std::sin(Pi / 2 + 0.5)},
                                     {cx + r * std::cos(a), cy - r * std::sin(a)}};
    DrawCircle(cv, psSolid, &samples, 40, cx, cy, r, -r);
    const auto bez = cv.CallsOf(TCanvasOp::PolyBezier);
    ASSERT_EQ(bez.size(), 1u);
    bool hasSample = false;
    // Six values are three points, so the loop looks at points on the circle and not at control
    // points.
    for (std::size_t i = 0; i < bez[0].Args.size(); i += 6)
        hasSample |= std::abs(bez[0].Args[i] - samples[1].x) <= 1 && std::abs(bez[0].Args[i + 1] - samples[1].y) <= 1;
    EXPECT_TRUE(hasSample);
}

TEST_F(DrawPrimitivesTest, ArcEndPoints)
{
    TRecordingCanvas cv;
    const double cx = 200, cy = 200, r = 80;
    // The arc runs through angle zero. Start and end must keep their order, or the long way round
    // would be drawn.
    DrawArc(cv, psSolid, 40, 40, cx, cy, r, -r, 350 * Pi / 180, 10 * Pi / 180);
    auto arcs = cv.CallsOf(TCanvasOp::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].Args[0], 120);
    EXPECT_EQ(arcs[0].Args[2], 280);
    EXPECT_NEAR(AngleOf(arcs[0].Args[4], arcs[0].Args[5], cx, cy), 350 * Pi / 180, 1e-3);
    EXPECT_NEAR(AngleOf(arcs[0].Args[6], arcs[0].Args[7], cx, cy), 10 * Pi / 180, 1e-3);

    // Different axis scales: the screen angle of a world direction.
    cv.Clear();
    // The x axis has twice the scale of the y axis, so a world direction of 45 degrees has the
    // slope 20 / 40 = 0.5 on the screen.
    DrawArc(cv, psSolid, 40, 20, cx, cy, r, -r / 2, 0, Pi / 4);
    arcs = cv.CallsOf(TCanvasOp::Arc);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(AngleOf(arcs[0].Args[6], arcs[0].Args[7], cx, cy), std::atan(0.5), 1e-3);
    EXPECT_NEAR(ScreenAngle(Pi / 4, 2), std::atan(0.5), 1e-12);
    // An angle beyond Pi keeps its quadrant and its turn; a bare atan would lose both.
    EXPECT_NEAR(ScreenAngle(3 * Pi / 2, 1), 3 * Pi / 2, 1e-12);

    // Too short, too small, too far: nothing.
    cv.Clear();
    // At radius 80 this sweep is 0.08 pixels long. The third call fails because its box would
    // reach x = 33000.
    DrawArc(cv, psSolid, 40, 40, cx, cy, r, -r, 1.0, 1.0 + 0.001);
    DrawArc(cv, psSolid, 40, 40, cx, cy, 1e-9, -1e-9, 0, 1);
    DrawArc(cv, psSolid, 40, 40, 32000, cy, 1000, -1000, 0, 1);
    EXPECT_TRUE(cv.Calls().empty());
}

TEST_F(DrawPrimitivesTest, DashedArcThroughZeroStaysWithinItsAngles)
{
    Settings().IntCurveStyleActive = true;
    TRecordingCanvas cv;
    const double cx = 200, cy = 200, r = 100;
    const double start = 300 * Pi / 180;
    const double end = 60 * Pi / 180;
    DrawArc(cv, psDash, 40, 40, cx, cy, r, -r, start, end);
    const auto arcs = cv.CallsOf(TCanvasOp::Arc);
    const double step = 16.0 / r;
    // 120 degrees: every complete dash of 1 step plus gap of 0.5 step.
    EXPECT_EQ(int(arcs.size()), int((2 * Pi / 3 + 0.5 * step) / (1.5 * step)));
    for (const TCanvasCall& c : arcs) {
        for (int k : {4, 6}) {
            // Measures from the arc's start. Angles past zero come out negative and get a full
            // turn added; the small margin keeps a start point that rounding put slightly early
            // from becoming almost a full turn.
            double a = AngleOf(c.Args[k], c.Args[k + 1], cx, cy) - start;
            if (a < -1e-3)
                a += 2 * Pi;
            EXPECT_LE(a, 2 * Pi / 3 + 1e-3);
        }
    }
}

TEST_F(DrawPrimitivesTest, RectanglesAndMarks)
{
    TRecordingCanvas cv;
    DrawStyledRect(cv, psSolid, 40, 10, 20, 50, 60);
    EXPECT_EQ(cv.CallsOf(TCanvasOp::Rectangle).at(0).Args, (std::vector<int>{10, 20, 50, 60}));

    cv.Clear();
    cv.SetPenWidth(2);
    DrawStyledRect(cv, psDash, 40, 10, 20, 50, 60);
    EXPECT_TRUE(cv.CallsOf(TCanvasOp::Rectangle).empty());
    // The outline is made of dashed sides, the first going up from the bottom left corner: one
    // dash of 16 from y = 60 to 44.
    EXPECT_EQ(Segments(cv).front(), (TSeg{10, 60, 10, 44}));

    cv.Clear();
    cv.SetPenWidth(1);
    DrawPlusMark(cv, 40, 100, 100, 3);
    DrawCrossMark(cv, 40, 100, 100, 3);
    cv.SetPenWidth(2);
    DrawPlusMark(cv, 40, 100, 100, 3);
    // A mark of size 3 around 100 spans 97 to 103. With pen width 1 the end is given one pixel
    // further, as 104; with width 2 it stays 103. The segments of all three calls are compared in
    // drawing order.
    EXPECT_EQ(Segments(cv), (std::vector<TSeg>{{97, 100, 104, 100}, {100, 97, 100, 104},
                                              {97, 97, 104, 104}, {97, 103, 104, 96},
                                              {97, 100, 103, 100}, {100, 97, 100, 103}}));
    cv.Clear();
    // The right end would be 32769. The mark is dropped as a whole, including its vertical line at
    // 32766.
    DrawPlusMark(cv, 40, 32766, 100, 3);
    EXPECT_TRUE(Segments(cv).empty());
}

TEST_F(DrawPrimitivesTest, HtmlTextSubscriptAndFont)
{
    TRecordingCanvas cv;
    TFont f;
    f.Name = QStringLiteral("DejaVu Sans");
    f.Size = 12;
    cv.SetFont(f);
    // The widths are measured first, with the fonts the helper is expected to use, so that the
    // expected positions do not depend on the installed font.
    const int wa = cv.TextWidth(QStringLiteral("a"));
    TFont small = f;
    small.Size = 9;
    cv.SetFont(small);
    const int w1 = cv.TextWidth(QStringLiteral("1"));
    cv.SetFont(f);
    // Drops the calls recorded while measuring.
    cv.Clear();

    const int end = DrawHTMLText(cv, 10, 20, QStringLiteral("a<sub>1</sub>b"));
    auto texts = cv.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Text, QStringLiteral("a"));
    EXPECT_EQ(texts[0].Args, (std::vector<int>{10, 20}));
    EXPECT_EQ(texts[1].Text, QStringLiteral("1"));
    // The subscript starts where "a" ended and sits 6 lower, half the font size of 12; its own
    // size is three quarters, 9.
    EXPECT_EQ(texts[1].Args, (std::vector<int>{10 + wa, 26}));
    EXPECT_EQ(texts[1].Font.Size, 9);
    EXPECT_EQ(texts[2].Args, (std::vector<int>{10 + wa + w1, 20}));
    EXPECT_EQ(texts[2].Font.Size, 12);
    // The return value is the x position behind the last piece, so a caller can go on writing
    // there.
    EXPECT_EQ(end, cv.PenPos().x);
    EXPECT_EQ(cv.Font(), f);

    cv.Clear();
    DrawHTMLText(cv, 0, 0, QStringLiteral("<font face=\"Liberation Serif\" size=\"16\">X</font><sup>2</sup> &lt;"));
    texts = cv.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Font.Name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(texts[0].Font.Size, 16);
    EXPECT_EQ(texts[1].Args[1], -2);
    // The blank before the entity is kept, and the decoded sign joins it in a single output call.
    EXPECT_EQ(texts[2].Text, QStringLiteral(" <"));
}

TEST_F(DrawPrimitivesTest, HtmlFontSizeFallsBackToStartFont)
{
    // DefStartFont() hands out a reference to a shared font, so the old value is kept and put back
    // at the end.
    const QFont saved = DefStartFont();
    DefStartFont().setPointSize(11);
    // A size counts with or without quotes. Text, an empty value, zero and a number too large for
    // an int all fall back to the start font's 11.
    struct Case { const char* html; int size; };
    for (const Case c : {Case{"<font size=\"abc\">X</font>", 11}, Case{"<font size=14>X</font>", 14},
                         Case{"<font size=\"\">X</font>", 11}, Case{"<font size=\"99999999999\">X</font>", 11},
                         Case{"<font size=\"0\">X</font>", 11}}) {
        TRecordingCanvas cv;
        DrawHTMLText(cv, 0, 0, QString::fromUtf8(c.html));
        const auto texts = cv.CallsOf(TCanvasOp::TextOut);
        ASSERT_EQ(texts.size(), 1u) << c.html;
        EXPECT_EQ(texts[0].Font.Size, c.size) << c.html;
    }
    DefStartFont() = saved;
}

TEST_F(DrawPrimitivesTest, HtmlTextSurvivesBrokenAndDeepTags)
{
    TRecordingCanvas cv;
    DrawHTMLText(cv, 0, 0, QStringLiteral("x</b>y<b>z"));
    QString drawn;
    for (const TCanvasCall& c : cv.CallsOf(TCanvasOp::TextOut))
        drawn += c.Text;
    EXPECT_EQ(drawn, QStringLiteral("xyz"));

    cv.Clear();
    // Five thousand open tags must neither exhaust the stack nor stop the output.
    DrawHTMLText(cv, 0, 0, QStringLiteral("<sub>").repeated(5000) + QStringLiteral("k"));
    EXPECT_FALSE(cv.CallsOf(TCanvasOp::TextOut).empty());
}

TEST_F(DrawPrimitivesTest, ColourHelpers)
{
    EXPECT_EQ(EnsureContrast(RGBColor(200, 200, 200), clWhite), clBlack);
    // The distance is the mean of the three channel differences: 55 for this grey, (0 + 255 + 255)
    // / 3 = 170 for red. A distance of 55 is too little, so the colour gives way to black; 170 is
    // enough and red stays.
    EXPECT_EQ(ColorDistance(RGBColor(200, 200, 200), clWhite), 55);
    EXPECT_EQ(EnsureContrast(clRed, clWhite), clRed);
    EXPECT_EQ(ColorDistance(clRed, clWhite), 170);
    EXPECT_EQ(EnsureContrast(RGBColor(40, 40, 40), clBlack), clWhite);
    EXPECT_EQ(EnsureContrast(clBlack, clWindow), clBlack);

    EXPECT_EQ(LightenColor(RGBColor(0, 100, 255), 1.0), RGBColor(0, 100, 255));
    EXPECT_EQ(LightenColor(RGBColor(0, 100, 255), 0.0), clWhite);
    // The amount taken from white is what gets rounded: 127.5 becomes 128 and 77.5 becomes 78,
    // which leaves 127 and 177.
    EXPECT_EQ(LightenColor(RGBColor(0, 100, 255), 0.5), RGBColor(127, 177, 255)); // 127.5 and 77.5 to even
    EXPECT_EQ(DarkenColor(RGBColor(0, 100, 255), 0.5), RGBColor(0, 50, 128));
    EXPECT_EQ(DarkenColor(RGBColor(10, 10, 10), 7.0), RGBColor(10, 10, 10)); // factor clamped

    EXPECT_EQ(ColorDepthIndexOfBits(0), 0);
    EXPECT_EQ(ColorDepthIndexOfBits(15), 4);
    EXPECT_EQ(ColorDepthIndexOfBits(32), 7);
    // The index does not follow the depth: 30 bits come after 32.
    EXPECT_EQ(ColorDepthIndexOfBits(30), 8);
}

TEST_F(DrawPrimitivesTest, BitmapHelpers)
{
    QImage img(10, 10, QImage::Format_RGB32);
    FillBitmap(&img, clWhite);
    // A null image must be accepted and ignored.
    FillBitmap(nullptr, clWhite);
    img.setPixel(5, 2, qRgb(0, 0, 0));
    img.setPixel(1, 9, qRgb(0, 0, 0));
    QImage cropped;
    CropToContent(&img, cropped, clWhite);
    // The black pixel furthest right is at x = 5 and the width is 5 + 2. The lowest is at y = 9,
    // but the height stops at the image's own 10 rows.
    EXPECT_EQ(cropped.size(), QSize(7, 10));
    img.setPixel(9, 0, qRgb(0, 0, 0));
    CropToContent(&img, cropped, clWhite);
    EXPECT_EQ(cropped.size(), QSize(10, 10));
    FillBitmap(&img, clWhite);
    CropToContent(&img, cropped); // transparent: the bottom-left pixel
    // The whole image equals its bottom-left pixel, so there is no content; the result is a single
    // pixel and not an empty image.
    EXPECT_EQ(cropped.size(), QSize(1, 1));

    QImage rc(4, 1, QImage::Format_RGB32);
    rc.setPixel(0, 0, qRgb(255, 255, 255)); // background stays
    rc.setPixel(1, 0, qRgb(0, 0, 0));       // old colour becomes new
    rc.setPixel(2, 0, qRgb(128, 128, 128)); // between: scaled
    rc.setPixel(3, 0, qRgb(0, 0, 0));
    RecolorBitmap(&rc, clWhite, RGBColor(0, 0, 0), RGBColor(0, 0, 255));
    EXPECT_EQ(rc.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(rc.pixel(1, 0), qRgb(0, 0, 255));
    // Each channel keeps its relative place between background and old colour. Red and green go
    // from 255 to 0 as before and stay 128; blue now goes from 255 to 255.
    EXPECT_EQ(rc.pixel(2, 0), qRgb(128, 128, 255));

    // A pixel darker than the old colour: channels clamp instead of wrapping.
    QImage dark(1, 1, QImage::Format_RGB32);
    dark.setPixel(0, 0, qRgb(0, 0, 0));
    // Here the scaling gives 255 - 255 * 255 / 127 = -257, which has to end at 0.
    RecolorBitmap(&dark, clWhite, RGBColor(128, 128, 128), RGBColor(0, 0, 0));
    EXPECT_EQ(dark.pixel(0, 0), qRgb(0, 0, 0));
    dark.setPixel(0, 0, qRgb(10, 10, 10));
    RecolorBitmap(&dark, clWhite, RGBColor(200, 200, 200), RGBColor(100, 100, 100));
    EXPECT_EQ(qRed(dark.pixel(0, 0)), 0);
}

TEST_F(DrawPrimitivesTest, RectangleAndRegionHelpers)
{
    TRect d;
    ShrinkRect(TRect{0, 0, 10, 6}, 2, d);
    EXPECT_EQ(d, (TRect{2, 2, 8, 4}));
    ShrinkRect(TRect{0, 0, 3, 3}, 2, d);
    // Taking 2 from each side of a width of 3 would put the right edge left of the left one; the
    // result is an empty rectangle at (2, 2).
    EXPECT_EQ(d, (TRect{2, 2, 2, 2}));

    const TRect bounds{0, 0, 100, 100};
    // The result is the new top left corner, not a shift; the size is kept. A width of 20 that
    // sticks out on the right lands at 100 - 20 = 80.
    struct Case { TRect inner; TPoint expected; };
    for (const Case c : {Case{{120, 10, 140, 30}, {80, 10}}, Case{{-50, 10, -30, 30}, {0, 10}},
                         Case{{10, -40, 30, -20}, {10, 0}}, Case{{10, 130, 30, 150}, {10, 80}},
                         Case{{10, 10, 30, 30}, {10, 10}}}) {
        TPoint p;
        KeepRectInside(bounds, c.inner, p);
        EXPECT_EQ(p, c.expected);
    }

    EXPECT_EQ(RegionArea(nullptr), 0);
    const QRegion region = QRegion(0, 0, 10, 10).united(QRegion(20, 0, 5, 4));
    // The two parts do not touch: 10 * 10 + 5 * 4.
    EXPECT_EQ(RegionArea(&region), 120);
}

namespace {

// Every primitive once, on a fixed 96-dpi image with a named font.
QImage RenderSampleSheet()
{
    QImage img(480, 320, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    TPainterCanvas cv(img);
    TFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = 11;
    cv.SetFont(font);
    // Without a clear brush, closed shapes would fill and hide what was drawn earlier.
    cv.SetBrushStyle(bsClear);

    cv.SetPen(TPen{clBlue, 1, psSolid});
    DrawLongLine(cv, 0, 10, 50, 20);
    DrawLongLine(cv, 470, 1, 480, 3); // only the top right corner
    // Each style gets its own row, 12 pixels apart: on the left with a thin pen, on the right with
    // a wide one. The pen is set anew each time because the helper changes its style.
    for (int style = psSolid; style <= psDashDotDot; ++style) {
        cv.SetPen(TPen{clBlack, 1, psSolid});
        DrawStyledSegment(cv, style, 40, 10, 40 + 12 * style, 200, 40 + 12 * style);
        cv.SetPen(TPen{clRed, 3, psSolid});
        DrawStyledSegment(cv, style, 40, 230, 40 + 12 * style, 470, 40 + 12 * style);
    }
    cv.SetPen(TPen{RGBColor(0, 128, 0), 1, psSolid});
    DrawCircle(cv, psSolid, nullptr, 40, 60, 160, 40, -40);
    DrawCircle(cv, psDot, nullptr, 40, 60, 160, 30, -20);
    // Switched on just for the next two curves, so the sheet shows dashes drawn piece by piece
    // next to those made by the pen.
    Settings().IntCurveStyleActive = true;
    DrawCircle(cv, psDash, nullptr, 40, 160, 160, 40, -40);
    DrawArc(cv, psDashDot, 40, 40, 260, 160, 40, -40, 0, 3 * std::numbers::pi / 2);
    Settings().IntCurveStyleActive = false;
    DrawArc(cv, psSolid, 40, 40, 260, 160, 25, -25, 350 * std::numbers::pi / 180, 190 * std::numbers::pi / 180);
    cv.SetPen(TPen{RGBColor(128, 0, 128), 2, psSolid});
    DrawCircle(cv, psSolid, nullptr, 40, 400, 160 + 100000, 100000, -100000); // Bezier case
    cv.SetPen(TPen{clBlack, 1, psSolid});
    cv.SetBrush(TBrush{RGBColor(255, 255, 160), bsSolid});
    DrawStyledRect(cv, psSolid, 40, 320, 190, 380, 230);
    cv.SetBrushStyle(bsClear);
    cv.SetPenWidth(2);
    DrawStyledRect(cv, psDash, 40, 390, 190, 460, 230);
    cv.SetPen(TPen{clBlack, 1, psSolid});
    DrawPlusMark(cv, 40, 20, 290, 4);
    DrawCrossMark(cv, 40, 40, 290, 4);
    cv.SetPenWidth(2);
    DrawPlusMark(cv, 40, 60, 290, 4);
    cv.SetPen(TPen{clBlack, 1, psSolid});
    cv.SetBrush(TBrush{RGBColor(160, 200, 255), bsSolid});
    cv.Polygon({{80, 280}, {120, 270}, {110, 305}});
    cv.Pie(130, 265, 170, 305, 200, 285, 150, 200);
    cv.SetBrushStyle(bsClear);
    DrawHTMLText(cv, 190, 270,
                 QStringLiteral("a<sub>1</sub>b <b>fett</b> x<sup>2</sup> <i>k</i> "
                                "<font size=\"14\">gro\u00DF</font> &lt;A&gt;"));
    // Combines the stroke with what lies beneath it; the normal mode is put back afterwards.
    cv.SetRasterOp(TRasterOp::NotXor);
    cv.SetPen(TPen{clBlack, 5, psSolid});
    cv.MoveTo(300, 100);
    cv.LineTo(470, 130);
    cv.SetRasterOp(TRasterOp::Copy);
    return img;
}

} // namespace

TEST_F(DrawPrimitivesTest, SampleSheetMatchesGoldenImage)
{
    const QImage sheet = RenderSampleSheet();
    // Pixels whose channels differ by more than 64 count; at most one in 200 may differ.
    planora::test::ExpectGoldenImage(QStringLiteral("primitives_sheet.png"), sheet, 1.0 / 200, 64);
    // The sheet is not blank: the golden comparison compares something.
    QImage blank(sheet.size(), QImage::Format_RGB32);
    blank.fill(Qt::white);
    // Turns the share back into a number of pixels. The comparison above lets 768 of the 153600
    // pixels differ, so with more than 3000 drawn a blank sheet could not pass as a match.
    EXPECT_GT(planora::test::DifferingShare(sheet, blank, 64) * sheet.width() * sheet.height(), 3000);
}
