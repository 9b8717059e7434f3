#include "platform/Canvas.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace planora;

namespace {

QImage WhiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.setDotsPerMeterX(3780); // 96 dpi
    img.setDotsPerMeterY(3780);
    img.fill(Qt::white);
    return img;
}

// The inclusive bounding box of the pixels that are not white; an empty QRect for none.
QRect InkBox(const QImage& img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

bool IsInk(const QImage& img, int x, int y)
{
    return img.pixel(x, y) != qRgb(255, 255, 255);
}

} // namespace

TEST(CanvasTest, LineToLeavesOutLastPixelAndMovesPen)
{
    struct Case { int x1, y1, x2, y2; };
    for (const Case c : {Case{2, 5, 10, 5}, Case{10, 5, 2, 5}, Case{3, 3, 3, 12}, Case{2, 2, 12, 12},
                         Case{2, 2, 20, 9}}) {
        QImage img = WhiteImage(32, 32);
        {
            TPainterCanvas cv(img);
            cv.MoveTo(c.x1, c.y1);
            cv.LineTo(c.x2, c.y2);
            EXPECT_EQ(cv.PenPos(), (TPoint{c.x2, c.y2}));
        }
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        EXPECT_TRUE(IsInk(img, c.x1, c.y1));
        EXPECT_FALSE(IsInk(img, c.x2, c.y2));
    }
}

// A hatch brush of scale s draws its lines s times as wide and s times as far apart: an output at
// a higher resolution hatches as the screen does, at its size.
TEST(CanvasTest, HatchGrowsWithTheBrushScale)
{
    // The widest run of ink along the middle row, and how many runs there are.
    auto runs = [](const QImage& img, int& widest) {
        int count = 0, run = 0;
        widest = 0;
        const int y = img.height() / 2;
        for (int x = 0; x <= img.width(); ++x) {
            if (x < img.width() && IsInk(img, x, y)) {
                ++run;
                continue;
            }
            if (run > 0)
                ++count;
            widest = std::max(widest, run);
            run = 0;
        }
        return count;
    };
    int widest[2] = {}, count[2] = {};
    const double scales[] = {1.0, 6.0};
    for (int k = 0; k < 2; ++k) {
        QImage img = WhiteImage(480, 48);
        {
            TPainterCanvas cv(img);
            cv.SetPen(TPen{clWhite, 1, psClear});
            cv.SetBrush(TBrush{clBlack, bsVertical, scales[k]});
            cv.FillRect(TRect{0, 0, 480, 48});
        }
        count[k] = runs(img, widest[k]);
    }
    EXPECT_EQ(widest[0], 1);
    EXPECT_GE(widest[1], 5);
    EXPECT_LE(widest[1], 7);
    EXPECT_GE(count[0], 5 * count[1]);
    EXPECT_GE(count[1], 8);
}

TEST(CanvasTest, BoxesHaveExclusiveRightAndBottom)
{
    QImage img = WhiteImage(40, 40);
    {
        TPainterCanvas cv(img);
        cv.SetBrushStyle(bsClear);
        cv.Ellipse(10, 10, 21, 21);
    }
    EXPECT_EQ(InkBox(img), QRect(QPoint(10, 10), QPoint(20, 20)));

    img = WhiteImage(40, 40);
    {
        TPainterCanvas cv(img);
        cv.SetBrushColor(clRed);
        cv.Rectangle(5, 6, 15, 12);
    }
    EXPECT_EQ(InkBox(img), QRect(QPoint(5, 6), QPoint(14, 11)));
    EXPECT_EQ(img.pixel(10, 9), qRgb(255, 0, 0)); // brush inside, colour 0x00BBGGRR
    EXPECT_EQ(img.pixel(5, 9), qRgb(0, 0, 0));    // pen outline
}

TEST(CanvasTest, ArcRunsCounterClockwiseBetweenRadialPoints)
{
    QImage img = WhiteImage(120, 120);
    {
        TPainterCanvas cv(img);
        // From the ray to the right to the ray upwards: the upper right quarter only.
        cv.Arc(10, 10, 111, 111, 500, 60, 60, -500);
    }
    const QRect box = InkBox(img);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 58);
    EXPECT_LE(box.bottom(), 62);
    EXPECT_GE(box.right(), 109);
    EXPECT_LE(box.top(), 11);

    img = WhiteImage(120, 120);
    {
        TPainterCanvas cv(img);
        // The other way round: three quarters, reaching the left and bottom of the box.
        cv.Arc(10, 10, 111, 111, 60, -500, 500, 60);
    }
    const QRect box3 = InkBox(img);
    EXPECT_LE(box3.left(), 11);
    EXPECT_GE(box3.bottom(), 109);
}

TEST(CanvasTest, TextOutDrawsFromTopLeftAndAdvancesPen)
{
    QImage img = WhiteImage(200, 60);
    int width = 0;
    TTextMetrics tm;
    {
        TPainterCanvas cv(img);
        TFont f;
        f.Name = QStringLiteral("DejaVu Sans");
        f.Size = 12;
        cv.SetFont(f);
        cv.SetBrushStyle(bsClear);
        width = cv.TextWidth(QStringLiteral("Hallo"));
        tm = cv.TextMetrics();
        cv.TextOut(10, 20, QStringLiteral("Hallo"));
        EXPECT_EQ(cv.PenPos(), (TPoint{10 + width, 20}));
    }
    EXPECT_EQ(tm.Height, tm.Ascent + tm.Descent);
    TFont twelve;
    twelve.Size = 12;
    EXPECT_EQ(ToQFont(twelve, 96).pixelSize(), 16); // 12 pt at 96 dpi
    EXPECT_EQ(ToQFont(twelve, 300).pixelSize(), 50);
    const QRect box = InkBox(img);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GE(box.left(), 10);
    EXPECT_GE(box.top(), 20);
    EXPECT_LE(box.right(), 10 + width);
    EXPECT_LE(box.bottom(), 20 + tm.Height);
}

TEST(CanvasTest, NotXorTwiceRestoresAndXorInverts)
{
    QImage img = WhiteImage(30, 30);
    {
        TPainterCanvas cv(img);
        cv.SetPixel(3, 3, RGBColor(10, 20, 30));
        cv.SetRasterOp(TRasterOp::NotXor);
        cv.SetPenWidth(3);
        for (int i = 0; i < 2; ++i) {
            cv.MoveTo(0, 3);
            cv.LineTo(29, 3);
        }
    }
    EXPECT_EQ(InkBox(img), QRect(3, 3, 1, 1));
    EXPECT_EQ(img.pixel(3, 3), qRgb(10, 20, 30));

    img = WhiteImage(30, 30);
    {
        TPainterCanvas cv(img);
        cv.SetRasterOp(TRasterOp::Xor);
        cv.SetPenColor(RGBColor(255, 0, 255));
        cv.MoveTo(0, 5);
        cv.LineTo(20, 5);
        EXPECT_EQ(cv.Pixel(4, 5), RGBColor(0, 255, 0));
    }
}

TEST(CanvasTest, ThinPensKeepDevicePatternWidePensDrawSolid)
{
    auto gapsOnRow = [](const QImage& img, int y, int from, int to) {
        int gaps = 0;
        for (int x = from; x < to; ++x)
            gaps += IsInk(img, x, y) ? 0 : 1;
        return gaps;
    };
    QImage img = WhiteImage(100, 20);
    {
        TPainterCanvas cv(img);
        cv.SetPen(TPen{clBlack, 1, psDash});
        cv.MoveTo(0, 5);
        cv.LineTo(96, 5);
        cv.SetPen(TPen{clBlack, 3, psDash});
        cv.MoveTo(0, 12);
        cv.LineTo(96, 12);
    }
    // 18 on, 6 off: four gaps of 6 pixels in 96.
    EXPECT_EQ(gapsOnRow(img, 5, 0, 96), 24);
    EXPECT_TRUE(IsInk(img, 0, 5));
    EXPECT_FALSE(IsInk(img, 19, 5));
    EXPECT_EQ(gapsOnRow(img, 12, 1, 95), 0);
}

TEST(CanvasTest, ClipBoxLiesWithinDeviceAndRestrictsDrawing)
{
    QImage img = WhiteImage(50, 40);
    TPainterCanvas cv(img);
    EXPECT_EQ(cv.ClipRect(), (TRect{0, 0, 50, 40}));
    cv.SetClipRect(TRect{10, 10, 80, 20});
    EXPECT_EQ(cv.ClipRect(), (TRect{10, 10, 50, 20}));
    cv.SetPenWidth(5);
    cv.MoveTo(0, 15);
    cv.LineTo(49, 15);
    cv.MoveTo(25, 0);
    cv.LineTo(25, 39);
    cv.ResetClip();
    EXPECT_EQ(cv.ClipRect(), (TRect{0, 0, 50, 40}));
    EXPECT_EQ(cv.Pixel(5, 15), clWhite);
    EXPECT_EQ(cv.Pixel(25, 5), clWhite);
    EXPECT_EQ(cv.Pixel(30, 15), clBlack);
    EXPECT_EQ(cv.Pixel(-1, 15), clNone);
}

TEST(CanvasTest, PolygonFillsAndPolyBezierDrawsOutlineOnly)
{
    QImage img = WhiteImage(60, 60);
    {
        TPainterCanvas cv(img);
        cv.SetBrushColor(clBlue);
        cv.Polygon({{5, 5}, {25, 5}, {25, 25}, {5, 25}});
        cv.PolyBezier({{30, 50}, {30, 30}, {55, 30}, {55, 50}});
    }
    EXPECT_EQ(img.pixel(15, 15), qRgb(0, 0, 255));
    EXPECT_TRUE(IsInk(img, 30, 50));
    EXPECT_FALSE(IsInk(img, 42, 45)); // inside the Bezier's hull, not filled
}

TEST(CanvasTest, ColoursAreBgrIntegersAndSystemColoursResolve)
{
    EXPECT_EQ(ToQColor(0x000080FF), QColor(255, 128, 0));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201u);
    EXPECT_EQ(ColorToRGB(clWindow), clWhite);
    EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
    EXPECT_EQ(ColorToRGB(0x12345678), 0x345678u);
}

// Antialiasing smooths slanted strokes, curves and text, while axis-parallel thin lines, outlines,
// single pixels and raster-operation rubber bands keep exact whole pixels (a slanted XOR band too,
// or drawing it twice would not restore the picture).
TEST(CanvasTest, SlantedStrokesAndTextAreSmoothStraightLinesPixelsAndXorBandsExact)
{
    struct Case {
        const char* name;
        bool smooth;
        std::function<void(TCanvas&)> draw;
    };
    const auto slanted = [](TCanvas& cv) {
        cv.MoveTo(2, 3);
        cv.LineTo(37, 21);
    };
    const Case cases[] = {
        {"slanted line", true, slanted},
        {"wide slanted line", true, [&](TCanvas& cv) { cv.SetPenWidth(3); slanted(cv); }},
        {"circle", true, [](TCanvas& cv) { cv.Ellipse(4, 4, 30, 24); }},
        {"text", true, [](TCanvas& cv) { cv.TextOut(2, 2, QStringLiteral("Ag")); }},
        {"horizontal and vertical lines", false,
         [](TCanvas& cv) { cv.MoveTo(2, 5); cv.LineTo(30, 5); cv.MoveTo(7, 2); cv.LineTo(7, 20); }},
        {"rectangle outline", false, [](TCanvas& cv) { cv.Rectangle(3, 4, 20, 15); }},
        {"single pixels", false, [](TCanvas& cv) { cv.SetPixel(5, 5, clBlack); cv.SetPixel(9, 7, clBlack); }},
        {"xor band", false, [&](TCanvas& cv) { cv.SetRasterOp(TRasterOp::NotXor); slanted(cv); }},
    };
    const auto hasGrey = [](const QImage& img) {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (const QRgb p = img.pixel(x, y); p != qRgb(255, 255, 255) && p != qRgb(0, 0, 0))
                    return true;
        return false;
    };
    for (const Case& c : cases) {
        QImage own = WhiteImage(40, 26);
        {
            TPainterCanvas cv(own);
            cv.SetBrushStyle(bsClear);
            c.draw(cv);
        }
        EXPECT_FALSE(InkBox(own).isEmpty()) << c.name;
        EXPECT_EQ(hasGrey(own), c.smooth) << c.name;
        // A canvas over a painter begun elsewhere (widget, printer) paints the same.
        QImage begun = WhiteImage(40, 26);
        {
            QPainter painter(&begun);
            TPainterCanvas cv(painter, TRect{0, 0, 40, 26});
            cv.SetBrushStyle(bsClear);
            c.draw(cv);
        }
        EXPECT_EQ(begun, own) << c.name;
    }
}

// A thin polyline is one continuous stroke: a curve of many short pieces shows no gap at its
// joints (as the chain of its LineTo steps does under antialiasing, every step shortened by its
// last pixel), only the very last pixel is left out, and the pen position stays.
TEST(CanvasTest, ThinPolylineIsOneStrokeWithoutItsLastPixel)
{
    std::vector<TPoint> sine;   // a function graph in steps of 2 pixels
    for (int x = 2; x <= 120; x += 2)
        sine.push_back(TPoint{x, int(std::lround(60 + 40 * std::sin(x / 9.0)))});
    std::vector<TPoint> circle;   // one-pixel steps, many of them single points
    for (int k = 0; k <= 90; ++k)
        circle.push_back(TPoint{int(std::lround(60 + 40 * std::cos(k * 0.07))), int(std::lround(60 + 40 * std::sin(k * 0.07)))});
    auto darkness = [](const QImage& img, int x, int y) {
        const QRgb p = img.pixel(x, y);
        return 1.0 - std::min({qRed(p), qGreen(p), qBlue(p)}) / 255.0;
    };
    // Places along the pieces (a tenth of a step apart) where no pixel nearby is dark.
    auto gaps = [&](const QImage& img, const std::vector<TPoint>& pts) {
        int n = 0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            for (int k = 0; k < 10; ++k) {
                const int px = int(std::lround(pts[i].x + (pts[i + 1].x - pts[i].x) * k / 10.0));
                const int py = int(std::lround(pts[i].y + (pts[i + 1].y - pts[i].y) * k / 10.0));
                double d = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        d = std::max(d, darkness(img, px + dx, py + dy));
                n += d < 0.6 ? 1 : 0;
            }
        return n;
    };
    auto draw = [](const std::vector<TPoint>& pts, bool asPolyline, TPoint* penAfter = nullptr) {
        QImage img = WhiteImage(128, 128);
        TPainterCanvas cv(img);
        cv.SetPen(TPen{clBlack, 1, psSolid});
        cv.MoveTo(1, 126);
        if (asPolyline) {
            cv.Polyline(pts);
        } else {
            cv.MoveTo(pts.front().x, pts.front().y);
            for (std::size_t i = 1; i < pts.size(); ++i)
                cv.LineTo(pts[i].x, pts[i].y);
        }
        if (penAfter)
            *penAfter = cv.PenPos();
        cv.Painter().end();
        return img.copy();
    };
    for (const auto* pts : {&sine, &circle}) {
        TPoint pen;
        const QImage stroke = draw(*pts, true, &pen);
        EXPECT_EQ(pen, (TPoint{1, 126}));
        EXPECT_GT(gaps(draw(*pts, false), *pts), 0);   // the measure sees the gaps of the step chain
        EXPECT_EQ(gaps(stroke, *pts), 0);
    }
    // The last pixel stays out, repeated points change nothing, a single step draws one pixel as LineTo does.
    const QImage repeated = draw({{5, 5}, {5, 5}, {6, 6}, {6, 6}, {40, 6}}, true);
    EXPECT_TRUE(IsInk(repeated, 39, 6));
    EXPECT_FALSE(IsInk(repeated, 40, 6));
    const std::vector<TPoint> single = {{20, 20}, {21, 21}};
    const QImage step = draw(single, true);
    EXPECT_EQ(InkBox(step).size(), QSize(1, 1));
    EXPECT_EQ(step, draw(single, false));
}

namespace {

// A raster device whose engine draws nothing and notes what it is asked to draw: the largest
// number of points any one outline, polyline or path holds, and the single lines and discs.
class TStrokeCountingDevice : public QPaintDevice {
public:
    struct Counts {
        int largestOutline = 0;
        int lines = 0;
        int discs = 0;
    };
    class Engine : public QPaintEngine {
    public:
        explicit Engine(Counts& c) : QPaintEngine(QPaintEngine::AllFeatures), m_c(c) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::Raster; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int n, PolygonDrawMode) override { Note(n); }
        void drawPolygon(const QPoint*, int n, PolygonDrawMode) override { Note(n); }
        void drawPath(const QPainterPath& path) override { Note(path.elementCount()); }
        void drawLines(const QLine*, int n) override { m_c.lines += n; }
        void drawLines(const QLineF*, int n) override { m_c.lines += n; }
        void drawEllipse(const QRectF&) override { ++m_c.discs; }
        void drawEllipse(const QRect&) override { ++m_c.discs; }

    private:
        void Note(int n) { m_c.largestOutline = std::max(m_c.largestOutline, n); }
        Counts& m_c;
    };

    TStrokeCountingDevice() : m_engine(counts) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    Counts counts;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 3000;
        case PdmHeight: return 2000;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    mutable Engine m_engine;
};

// A graph that swings across the picture in steep steps.
std::vector<TPoint> SteepSteps(int n, int width, int height)
{
    std::vector<TPoint> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(TPoint{i * width / n, int(std::lround(height / 2.0 * (1 + 0.9 * std::sin(i * 2.1))))});
    return pts;
}

} // namespace

// A wide pen's polyline costs what its points do: no outline handed to the rasterizer holds more
// than one segment, whose fill would otherwise cost about its edges times the rows they cross (a
// graph of steep steps at print resolution took minutes), and the shape is the one of a single
// stroke with round joins and ends: a band per segment and a disc per vertex, the same pixels.
TEST(CanvasTest, AWidePolylineIsStrokedSegmentBySegmentAsTheSameShape)
{
    for (const int n : {500, 2500}) {
        SCOPED_TRACE(n);
        TStrokeCountingDevice device;
        QPainter painter(&device);
        TPainterCanvas cv(painter, TRect{0, 0, 3000, 2000});
        cv.SetPen(TPen{clBlue, 4, psSolid});
        cv.Polyline(SteepSteps(n, 3000, 2000));
        painter.end();
        EXPECT_LE(device.counts.largestOutline, 2);
        EXPECT_EQ(device.counts.lines, n - 1);
        EXPECT_EQ(device.counts.discs, n);
    }
    const std::vector<TPoint> pts = SteepSteps(60, 400, 300);
    QImage ours = WhiteImage(400, 300);
    {
        TPainterCanvas cv(ours);
        cv.SetPen(TPen{clBlack, 5, psSolid});
        cv.Polyline(pts);
    }
    QImage qts = WhiteImage(400, 300);
    {
        QPainter p(&qts);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(0.5, 0.5);
        QPen pen(Qt::black, 5);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        QPolygon poly;
        for (const TPoint& q : pts)
            poly << QPoint(q.x, q.y);
        p.drawPolyline(poly);
    }
    // Only the smoothed edge pixels may differ, and only a little.
    int ink = 0, differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const int a = qGray(ours.pixel(x, y)), b = qGray(qts.pixel(x, y));
            ink += b < 128 ? 1 : 0;
            differing += std::abs(a - b) > 96 ? 1 : 0;
        }
    EXPECT_GT(ink, 5000);
    EXPECT_LT(differing, ink / 200) << differing << " of " << ink;
}
