#include "platform/Canvas.h"

#include "platform/LineClip.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QLineF>
#include <QPolygon>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace planora {

QFont ToQFont(const TFont& font, int dpi)
{
    QFont f(font.Name);
    // The device's pixel height of a point size, rounded like the platform's MulDiv.
    const int size = std::max(1, font.Size);
    const int pixels = int(std::lround(double(size) * double(dpi) / 72.0));
    f.setPixelSize(std::max(1, pixels));
    f.setBold((font.Style & fsBold) != 0);
    f.setItalic((font.Style & fsItalic) != 0);
    f.setUnderline((font.Style & fsUnderline) != 0);
    f.setStrikeOut((font.Style & fsStrikeOut) != 0);
    return f;
}

// ---------------------------------------------------------------------------------------------
// TCanvas

void TCanvas::TextOutSpaced(int x, int y, const QString& text, const std::vector<int>& advances)
{
    int at = x;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        TextOut(at, y, text.mid(i, n));
        for (qsizetype j = i; j < i + n; ++j)
            at += j < qsizetype(advances.size()) ? advances[std::size_t(j)] : 0;
        i += n;
    }
    SetPenPosition({at, y});
}

void TCanvas::SetPenColor(TColor c)
{
    TPen p = m_pen;
    p.Color = c;
    SetPen(p);
}

void TCanvas::SetPenWidth(int w)
{
    TPen p = m_pen;
    p.Width = w;
    SetPen(p);
}

void TCanvas::SetPenStyle(int style)
{
    TPen p = m_pen;
    p.Style = style;
    SetPen(p);
}

void TCanvas::SetBrushColor(TColor c)
{
    TBrush b = m_brush;
    b.Color = c;
    SetBrush(b);
}

void TCanvas::SetBrushStyle(int style)
{
    TBrush b = m_brush;
    b.Style = style;
    SetBrush(b);
}

void TCanvas::PolyBezierF(const std::vector<QPointF>& pts)
{
    std::vector<TPoint> whole;
    whole.reserve(pts.size());
    for (const QPointF& p : pts)
        whole.push_back(TPoint{int(std::lround(p.x())), int(std::lround(p.y()))});
    PolyBezier(whole);
}

TRect TCanvas::ClipRect() const
{
    return m_hasClip ? m_clip.Intersected(DeviceRect()) : DeviceRect();
}

void TCanvas::SetClipRect(const TRect& r)
{
    m_clip = r;
    m_hasClip = true;
}

void TCanvas::ResetClip()
{
    m_clip = TRect{};
    m_hasClip = false;
}

// ---------------------------------------------------------------------------------------------
// TPainterCanvas

namespace {

// Clips seg to box; false when nothing of it lies inside.
bool ClipToRect(QLineF& seg, const QRectF& box)
{
    const double dx = seg.dx(), dy = seg.dy();
    double t0 = 0.0, t1 = 1.0;
    if (!ClipLineParams(seg.x1(), seg.y1(), dx, dy, box.left(), box.top(), box.right(), box.bottom(), t0, t1))
        return false;
    const QPointF a = seg.p1();
    seg = QLineF(a + QPointF(dx, dy) * t0, a + QPointF(dx, dy) * t1);
    return true;
}

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

// The box of an outline that covers the pixels left..right-1 and top..bottom-1: QPainter's
// outline of QRect(x, y, w, h) covers x..x+w.
QRect OutlineBox(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(left, top, std::max(0, right - left - 1), std::max(0, bottom - top - 1));
}

// The last pixel before (x2, y2) on the line from (x1, y1): the device leaves it out.
QPoint LineEndBefore(int x1, int y1, int x2, int y2)
{
    const long long dx = (long long)x2 - x1;
    const long long dy = (long long)y2 - y1;
    if (std::llabs(dx) >= std::llabs(dy)) {
        const long long sx = dx > 0 ? 1 : -1;
        const long long major = dx - sx;
        const double y = double(y1) + double(dy) * double(major) / double(dx);
        return QPoint(int(x1 + major), int(std::lround(y)));
    }
    const long long sy = dy > 0 ? 1 : -1;
    const long long major = dy - sy;
    const double x = double(x1) + double(dx) * double(major) / double(dy);
    return QPoint(int(std::lround(x)), int(y1 + major));
}

Qt::BrushStyle ToQtBrushStyle(int style)
{
    switch (style) {
    case bsSolid: return Qt::SolidPattern;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

// The brush of b; a hatch of a scale other than 1 is its device pattern scaled as one tile, so that
// its lines are as wide and as far apart as the scale says (the device pattern stays 8 pixels).
QBrush ScaledHatch(const TBrush& b)
{
    const Qt::BrushStyle style = ToQtBrushStyle(b.Style);
    const bool hatch = style != Qt::SolidPattern && style != Qt::NoBrush;
    if (!hatch || !(b.Scale > 0.0) || std::abs(b.Scale - 1.0) < 1e-9)
        return QBrush(ToQColor(b.Color), style);
    constexpr int PatternSize = 8;
    QImage tile(PatternSize, PatternSize, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter p(&tile);
        p.fillRect(tile.rect(), QBrush(ToQColor(b.Color), style));
    }
    const int size = std::clamp(int(std::lround(PatternSize * b.Scale)), 1, 4096);
    return QBrush(tile.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

// Angle in degrees, counter-clockwise on the screen, of the ray from the centre towards (x, y),
// turned into the ellipse-parameter angle that QPainterPath's arcs use.
double ArcParamDegrees(const QRectF& box, int x, int y)
{
    const QPointF c = box.center();
    const double theta = std::atan2(-(double(y) - c.y()), double(x) - c.x());
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    const double t = std::atan2(a * std::sin(theta), b * std::cos(theta));
    return t * 180.0 / std::numbers::pi;
}

QPainterPath ArcPath(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4,
                     bool pie)
{
    const QRectF box(OutlineBox(left, top, right, bottom));
    const double start = ArcParamDegrees(box, x3, y3);
    double span = ArcParamDegrees(box, x4, y4) - start;
    while (span <= 0.0)
        span += 360.0;
    if (span > 360.0)
        span = 360.0;
    QPainterPath path;
    if (pie) {
        path.moveTo(box.center());
        path.arcTo(box, start, span);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, start);
        path.arcTo(box, start, span);
    }
    return path;
}

} // namespace

TPainterCanvas::TPainterCanvas(QImage& image)
    : m_ownPainter(std::make_unique<QPainter>(&image)), m_painter(m_ownPainter.get()),
      m_image(&image), m_device{0, 0, image.width(), image.height()}
{
    ApplyRasterOp();
    ApplyPen();
    ApplyBrush();
    m_painter->setFont(ToQFont(Font(), Dpi()));
}

TPainterCanvas::TPainterCanvas(QPainter& painter, const TRect& deviceRect)
    : m_painter(&painter), m_device(deviceRect)
{
    if (painter.device() && painter.device()->devType() == QInternal::Image)
        m_image = static_cast<QImage*>(painter.device());
    ApplyRasterOp();
    ApplyPen();
    ApplyBrush();
    m_painter->setFont(ToQFont(Font(), Dpi()));
}

TPainterCanvas::TPainterCanvas(QPainter& painter, const TRect& deviceRect, int dpi)
    : TPainterCanvas(painter, deviceRect)
{
    m_dpi = dpi;
    m_painter->setFont(ToQFont(Font(), Dpi()));
}

TPainterCanvas::~TPainterCanvas() = default;

int TPainterCanvas::Dpi() const
{
    if (m_dpi > 0)
        return m_dpi;
    const QPaintDevice* d = m_painter->device();
    return d ? d->logicalDpiY() : 96;
}

void TPainterCanvas::ApplyPen()
{
    const TPen& p = Pen();
    if (p.Style == psClear) {
        m_painter->setPen(Qt::NoPen);
        return;
    }
    QPen qp(ToQColor(p.Color));
    if (p.Width <= 1) {
        qp.setWidth(1);
        qp.setCosmetic(true);
        // Square caps draw both end pixels; LineTo shortens the line itself (QPainter's flat caps
        // drop the right or bottom end whichever way the line runs).
        qp.setCapStyle(Qt::SquareCap);
        // The device's own patterns of thin pens, in pixels.
        switch (p.Style) {
        case psDash: qp.setDashPattern({18, 6}); break;
        case psDot: qp.setDashPattern({3, 3}); break;
        case psDashDot: qp.setDashPattern({9, 6, 3, 6}); break;
        case psDashDotDot: qp.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
    } else {
        // Wide pens draw solid whatever their style, with round ends and joins.
        qp.setWidth(p.Width);
        qp.setCapStyle(Qt::RoundCap);
        qp.setJoinStyle(Qt::RoundJoin);
    }
    m_painter->setPen(qp);
}

void TPainterCanvas::ApplyBrush()
{
    const TBrush& b = Brush();
    m_painter->setBrush(ScaledHatch(b));
}

void TPainterCanvas::ApplyRasterOp()
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Bitwise raster operations exist only on raster devices; elsewhere the pen copies.
    const bool raster = m_painter->paintEngine() && m_painter->paintEngine()->type() == QPaintEngine::Raster;
    if (raster) {
        switch (RasterOp()) {
        case TRasterOp::Xor: mode = QPainter::RasterOp_SourceXorDestination; break;
        case TRasterOp::NotXor: mode = QPainter::RasterOp_NotSourceXorDestination; break;
        case TRasterOp::Not: mode = QPainter::RasterOp_NotDestination; break;
        case TRasterOp::Copy: break;
        }
    }
    m_painter->setCompositionMode(mode);
    const bool smooth = mode == QPainter::CompositionMode_SourceOver;
    m_painter->setRenderHint(QPainter::Antialiasing, smooth);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

template <class StrokeCall>
void TPainterCanvas::Stroke(StrokeCall draw)
{
    const TPen& p = Pen();
    const bool odd = p.Width <= 1 || p.Width % 2 != 0;
    const bool shift = odd && p.Style != psClear && m_painter->testRenderHint(QPainter::Antialiasing);
    if (shift)
        m_painter->translate(0.5, 0.5);
    draw();
    if (shift)
        m_painter->translate(-0.5, -0.5);
}

void TPainterCanvas::SetPen(const TPen& pen)
{
    TCanvas::SetPen(pen);
    ApplyPen();
}

void TPainterCanvas::SetBrush(const TBrush& brush)
{
    TCanvas::SetBrush(brush);
    ApplyBrush();
}

void TPainterCanvas::SetFont(const TFont& font)
{
    TCanvas::SetFont(font);
    m_painter->setFont(ToQFont(font, Dpi()));
}

void TPainterCanvas::SetRasterOp(TRasterOp rop)
{
    TCanvas::SetRasterOp(rop);
    ApplyRasterOp();
}

void TPainterCanvas::SetClipRect(const TRect& r)
{
    TCanvas::SetClipRect(r);
    m_painter->setClipRect(ToQRect(r));
}

void TPainterCanvas::ResetClip()
{
    TCanvas::ResetClip();
    m_painter->setClipping(false);
}

void TPainterCanvas::LineTo(int x, int y)
{
    const TPoint from = PenPos();
    SetPenPosition({x, y});
    if (from.x == x && from.y == y)
        return;
    Stroke([&] {
        if (Pen().Width <= 1) {
            const QPoint end = LineEndBefore(from.x, from.y, x, y);
            if (end == QPoint(from.x, from.y))
                m_painter->drawPoint(end);
            else
                m_painter->drawLine(QPoint(from.x, from.y), end);
        } else {
            m_painter->drawLine(QPoint(from.x, from.y), QPoint(x, y));
        }
    });
}

void TPainterCanvas::Polyline(const std::vector<TPoint>& pts)
{
    if (pts.empty())
        return;
    // The pen position is not changed by the platform's polyline.
    QPolygon poly;
    poly.reserve(qsizetype(pts.size()));
    for (const TPoint& p : pts)
        if (poly.isEmpty() || poly.back() != QPoint(p.x, p.y))
            poly << QPoint(p.x, p.y);
    if (poly.size() < 2)
        return;
    // One stroke: a curve of many short pieces stays continuous under antialiasing, where pieces
    // drawn one by one, each shortened by its last pixel, leave a gap at every joint. A thin pen
    // leaves out only the very last pixel, as the device does.
    if (Pen().Width <= 1) {
        const QPoint from = poly[poly.size() - 2];
        const QPoint end = LineEndBefore(from.x(), from.y(), poly.back().x(), poly.back().y());
        if (end == from)
            poly.removeLast();
        else
            poly.back() = end;
    }
    if (poly.size() == 1)
        Stroke([&] { m_painter->drawPoint(poly.front()); });
    else if (Pen().Width > 1 && m_painter->paintEngine() != nullptr
             && m_painter->paintEngine()->type() == QPaintEngine::Raster
             && m_painter->compositionMode() == QPainter::CompositionMode_SourceOver)
        Stroke([&] { StrokeWidePolyline(poly); });
    else
        Stroke([&] { m_painter->drawPolyline(poly); });
}

// Qt strokes a polyline of a wide pen as one outline path, whose fill costs about its edges times
// the rows they cross: a graph of thousands of steep steps took seconds to minutes at print
// resolutions. The same shape with round joins and ends, a band per segment and a disc at each
// vertex, goes through the rasterizer's way for single lines and costs what its points do. That
// way takes no ends far outside the device, so each segment is clipped to the device first (with
// room for the pen). Where pieces overlap, they are painted over again, which only a colour that
// lets the one below show through (or a bitwise raster operation) would show; neither reaches here.
void TPainterCanvas::StrokeWidePolyline(const QPolygon& poly)
{
    const QPen pen = m_painter->pen();
    const double r = pen.widthF() / 2.0;
    const QRectF room = QRectF(m_device.Left, m_device.Top, m_device.Width(), m_device.Height())
                            .adjusted(-pen.widthF() - 2, -pen.widthF() - 2, pen.widthF() + 2, pen.widthF() + 2);
    QVector<QLineF> segments;
    segments.reserve(poly.size() - 1);
    for (qsizetype i = 1; i < poly.size(); ++i) {
        QLineF seg(poly[i - 1], poly[i]);
        if (ClipToRect(seg, room))
            segments.append(seg);
    }
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    const QBrush brush = m_painter->brush();
    m_painter->setPen(flat);
    m_painter->drawLines(segments);
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(pen.color());
    for (const QPoint& p : poly)
        if (room.contains(p))
            m_painter->drawEllipse(QPointF(p), r, r);
    m_painter->setBrush(brush);
    m_painter->setPen(pen);
}

void TPainterCanvas::Polygon(const std::vector<TPoint>& pts)
{
    QPolygon poly;
    for (const TPoint& p : pts)
        poly << QPoint(p.x, p.y);
    Stroke([&] { m_painter->drawPolygon(poly, Qt::OddEvenFill); });
}

void TPainterCanvas::PolyBezier(const std::vector<TPoint>& pts)
{
    if (pts.size() < 4)
        return;
    QPainterPath path(QPointF(pts[0].x, pts[0].y));
    for (std::size_t i = 1; i + 2 < pts.size(); i += 3)
        path.cubicTo(QPointF(pts[i].x, pts[i].y), QPointF(pts[i + 1].x, pts[i + 1].y),
                     QPointF(pts[i + 2].x, pts[i + 2].y));
    StrokeBezierPath(path);
}

void TPainterCanvas::PolyBezierF(const std::vector<QPointF>& pts)
{
    if (pts.size() < 4)
        return;
    QPainterPath path(pts[0]);
    for (std::size_t i = 1; i + 2 < pts.size(); i += 3)
        path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    StrokeBezierPath(path);
}

void TPainterCanvas::StrokeBezierPath(const QPainterPath& path)
{
    m_painter->save();
    m_painter->setBrush(Qt::NoBrush);
    Stroke([&] { m_painter->drawPath(path); });
    m_painter->restore();
}

void TPainterCanvas::Ellipse(int left, int top, int right, int bottom)
{
    Stroke([&] { m_painter->drawEllipse(OutlineBox(left, top, right, bottom)); });
}

void TPainterCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    const QPainterPath path = ArcPath(left, top, right, bottom, x3, y3, x4, y4, false);
    m_painter->save();
    m_painter->setBrush(Qt::NoBrush);
    Stroke([&] { m_painter->drawPath(path); });
    m_painter->restore();
}

void TPainterCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    Stroke([&] { m_painter->drawPath(ArcPath(left, top, right, bottom, x3, y3, x4, y4, true)); });
}

void TPainterCanvas::Rectangle(int left, int top, int right, int bottom)
{
    // A box is axis-parallel: aliased, its corners are whole pixels (antialiased thin strokes
    // leave the corner pixels grey whatever the join).
    const bool smooth = m_painter->testRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->drawRect(OutlineBox(left, top, right, bottom));
    m_painter->setRenderHint(QPainter::Antialiasing, smooth);
}

void TPainterCanvas::FillRect(const TRect& r)
{
    if (Brush().Style == bsClear)
        return;
    m_painter->fillRect(ToQRect(r), m_painter->brush());
}

void TPainterCanvas::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics fm(m_painter->font());
    const int width = fm.horizontalAdvance(text);
    if (Brush().Style != bsClear)
        m_painter->fillRect(QRect(x, y, width, fm.height()), ToQColor(Brush().Color));
    m_painter->save();
    m_painter->setPen(ToQColor(Font().Color));
    m_painter->drawText(QPoint(x, y + fm.ascent()), text);
    m_painter->restore();
    SetPenPosition({x + width, y});
}

int TPainterCanvas::TextWidth(const QString& text)
{
    return QFontMetrics(m_painter->font()).horizontalAdvance(text);
}

int TPainterCanvas::TextHeight(const QString& text)
{
    return QFontMetrics(m_painter->font()).height();
}

TTextMetrics TPainterCanvas::TextMetrics()
{
    const QFontMetrics fm(m_painter->font());
    return TTextMetrics{fm.ascent(), fm.descent(), fm.ascent() + fm.descent()};
}

void TPainterCanvas::Draw(int x, int y, const QImage& image)
{
    m_painter->drawImage(QPoint(x, y), image);
}

void TPainterCanvas::StretchDraw(const TRect& r, const QImage& image)
{
    m_painter->drawImage(ToQRect(r), image);
}

void TPainterCanvas::DrawParallelogram(const QImage& image, TPoint upperLeft, TPoint upperRight, TPoint lowerLeft)
{
    if (image.isNull())
        return;
    const double w = image.width(), h = image.height();
    // Picture pixel (u, v) goes to upperLeft + u/w (upperRight - upperLeft) + v/h (lowerLeft - upperLeft).
    const QTransform map((upperRight.x - upperLeft.x) / w, (upperRight.y - upperLeft.y) / w,
                         (lowerLeft.x - upperLeft.x) / h, (lowerLeft.y - upperLeft.y) / h, upperLeft.x, upperLeft.y);
    m_painter->save();
    m_painter->setTransform(map, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter->drawImage(QPointF(0, 0), image);
    m_painter->restore();
}

TColor TPainterCanvas::Pixel(int x, int y) const
{
    if (!m_image || !m_device.Contains(x, y) || !m_image->rect().contains(x, y))
        return clNone;
    return FromQColor(m_image->pixelColor(x, y));
}

void TPainterCanvas::SetPixel(int x, int y, TColor c)
{
    m_painter->save();
    if (RasterOp() == TRasterOp::Copy)
        m_painter->setCompositionMode(QPainter::CompositionMode_Source);
    m_painter->fillRect(QRect(x, y, 1, 1), ToQColor(c));
    m_painter->restore();
}

} // namespace planora
