/*
 * Records drawing calls as a list of operations and later plays that list into a sink, which
 * yields the bytes of an enhanced or a placeable metafile. The drawing methods drop what the clip
 * hides, cut what reaches outside the drawing area, and put state operations before a shape only
 * where the pen, brush, font or mode differs from what the file last selected. A clip change makes
 * the canvas forget that remembered state, because WriteOps restores the saved device context at
 * the same place. The helpers at the top encode numbers, fonts, brushes and bitmaps for the
 * records.
 */
#include "platform/Metafile.h"

#include "platform/MetafileClip.h"
#include "platform/MetafileSinks.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace planora {

// Saturates where a plain cast would wrap: 40000 becomes 32767, not -25536.
std::int16_t ClampToInt16(long long v)
{
    return std::int16_t(std::clamp<long long>(v, std::numeric_limits<std::int16_t>::min(),
                                              std::numeric_limits<std::int16_t>::max()));
}

std::int32_t ClampToInt32(long long v)
{
    return std::int32_t(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                              std::numeric_limits<std::int32_t>::max()));
}

// Copies the bit pattern, not the value: 1.0f goes to U32 as 0x3F800000.
void TLeBytes::F32(float v)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
}

// Overwrites four bytes in place, lowest first, for values known only after later data was
// written. The bytes at to at + 3 must already exist, since nothing is appended here.
void TLeBytes::PatchU32(qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_data[at + i] = char((v >> (8 * i)) & 0xFF);
}

void TLeBytes::PatchU16(qsizetype at, unsigned v)
{
    m_data[at] = char(v & 0xFF);
    m_data[at + 1] = char((v >> 8) & 0xFF);
}

// Writes a logical font up to, but without, the face name, which the caller has to add. The five
// leading numbers take 32 bits each when wide and 16 otherwise, so the head is 28 or 18 bytes
// long. The height is negative because Windows reads a negative height as the character height and
// a positive one as the cell height.
void WriteLogFontHead(TLeBytes& out, const TFont& font, int pixels, bool wide)
{
    const long long numbers[] = {-std::max(1, pixels), 0, 0, 0, (font.Style & fsBold) ? 700 : 400};
    for (long long v : numbers)
        wide ? out.I32(v) : out.I16(v);
    out.U8((font.Style & fsItalic) ? 1 : 0);
    out.U8((font.Style & fsUnderline) ? 1 : 0);
    out.U8((font.Style & fsStrikeOut) ? 1 : 0);
    out.U8(unsigned(std::clamp(font.Charset, 0, 255)));
    out.U8(0);
    out.U8(0);
    out.U8(4);   // ANTIALIASED_QUALITY
    out.U8(0);
}

namespace {
bool Hatched(const TBrush& brush)
{
    return brush.Style >= bsHorizontal && brush.Style <= bsDiagCross;
}
} // namespace

unsigned BrushStyleCode(const TBrush& brush)
{
    return brush.Style == bsClear ? 1 : Hatched(brush) ? 2 : 0;   // BS_NULL, BS_HATCHED, BS_SOLID
}

// The code is the distance from bsHorizontal, so the order of the enumerators up to bsDiagCross is
// part of the file format. Brushes without a hatch give 0.
unsigned BrushHatchCode(const TBrush& brush)
{
    return Hatched(brush) ? unsigned(brush.Style - bsHorizontal) : 0;
}

// Subtracts in 64 bits before clamping, so that points far apart saturate: 2000000000 relative to
// -1000000000 gives 2147483647 instead of overflowing.
TPoint RelativeTo(TPoint origin, TPoint p)
{
    return {ClampToInt32((long long)p.x - origin.x), ClampToInt32((long long)p.y - origin.y)};
}

TRect RelativeTo(TPoint origin, const TRect& r)
{
    const TPoint a = RelativeTo(origin, TPoint{r.Left, r.Top}), b = RelativeTo(origin, TPoint{r.Right, r.Bottom});
    return TRect{a.x, a.y, b.x, b.y};
}

int Rop2Code(TRasterOp rop)
{
    switch (rop) {
    case TRasterOp::Xor: return 7;      // R2_XORPEN
    case TRasterOp::NotXor: return 10;  // R2_NOTXORPEN
    case TRasterOp::Not: return 6;      // R2_NOT
    case TRasterOp::Copy: break;
    }
    return 13;   // R2_COPYPEN
}

// Builds the 40-byte BITMAPINFOHEADER. Its size field and the height's sign must agree with
// DibRows, which delivers the rows in that layout.
QByteArray DibHeader(const QImage& image, int bits)
{
    TLeBytes b;
    b.U32(40);
    b.I32(image.width());
    b.I32(image.height());   // positive: bottom-up rows
    b.U16(1);
    b.U16(unsigned(bits));
    b.U32(0);                // BI_RGB
    b.U32(std::uint32_t(DibRowBytes(image.width(), bits)) * std::uint32_t(image.height()));
    b.I32(0);
    b.I32(0);
    b.U32(0);
    b.U32(0);
    return b.Data();
}

// Rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 gives 3
// words, so 12 bytes with 3 of padding.
qsizetype DibRowBytes(int width, int bits)
{
    return ((qsizetype(width) * bits + 31) / 32) * 4;
}

// Writes the pixels bottom row first, each as blue, green, red and, with 32 bits, alpha; the
// colours are then premultiplied by it. Anything but 32 is written as three bytes per pixel, so
// bits has to be 24 or 32. The buffer starts zeroed, which leaves the padding bytes at the row
// ends zero.
QByteArray DibRows(const QImage& image, int bits)
{
    const QImage src = image.convertToFormat(bits == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const qsizetype rowBytes = DibRowBytes(src.width(), bits);
    QByteArray out(rowBytes * src.height(), '\0');
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(src.height() - 1 - y));
        auto* dst = reinterpret_cast<unsigned char*>(out.data() + rowBytes * y);
        for (int x = 0; x < src.width(); ++x) {
            *dst++ = static_cast<unsigned char>(qBlue(line[x]));
            *dst++ = static_cast<unsigned char>(qGreen(line[x]));
            *dst++ = static_cast<unsigned char>(qRed(line[x]));
            if (bits == 32)
                *dst++ = static_cast<unsigned char>(qAlpha(line[x]));
        }
    }
    return out;
}

// ------------------------------------------------------------------ the canvas

namespace {

// The box of the points, widened by the pen on each side; the further 1 makes right and bottom
// exclusive, as Shows expects. A line from (10, 10) to (20, 10) with pen width 1 gives 9, 9, 22,
// 12. Without the widening a horizontal or vertical line would have an empty box and be dropped.
TRect BoxOf(const std::vector<TPoint>& pts, int penWidth)
{
    TRect r{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
            std::numeric_limits<int>::min()};
    for (const TPoint& p : pts) {
        r.Left = std::min(r.Left, p.x);
        r.Top = std::min(r.Top, p.y);
        r.Right = std::max(r.Right, p.x);
        r.Bottom = std::max(r.Bottom, p.y);
    }
    const int grow = std::max(1, penWidth);
    return TRect{r.Left - grow, r.Top - grow, r.Right + grow + 1, r.Bottom + grow + 1};
}

std::vector<int> Flat(const std::vector<TPoint>& pts)
{
    std::vector<int> out;
    out.reserve(pts.size() * 2);
    for (const TPoint& p : pts) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// The radial point of an arc or pie moved along its ray onto the ellipse of the box, rounded
// outwards: only the ray's direction counts, and readers that take the points into the picture's
// bounds must not find them far outside it.
TPoint OnEllipse(int left, int top, int right, int bottom, TPoint p, double outside)
{
    const double cx = 0.5 * (double(left) + right), cy = 0.5 * (double(top) + bottom);
    // At least half a pixel, so that a flat box does not divide by zero below.
    const double a = std::max(0.5, 0.5 * std::abs(double(right) - left));
    const double b = std::max(0.5, 0.5 * std::abs(double(bottom) - top));
    const double dx = p.x - cx, dy = p.y - cy;
    // The distance from the centre measured in ellipse radii: 1 on the ellipse, 10 at ten times
    // its distance. At the centre there is no direction, and the point is returned as it is.
    const double q = std::hypot(dx / a, dy / b);
    if (!(q > 0) || !std::isfinite(q))
        return p;
    const double len = std::hypot(dx, dy) / q;   // the ray's length up to the ellipse
    // Points are only ever pulled inwards; one already this near stays where it is.
    if (len + outside >= std::hypot(dx, dy))
        return p;
    // For the box 0, 0, 100, 100 and the point (550, 50), q is 10 and len is 50. With outside = 1,
    // s is 51 / 50 / 10 = 0.102, and the offset of 500 shrinks to 51: the result is (101, 50), one
    // pixel outside the ellipse.
    const double s = (len + outside) / len / q;
    return TPoint{ClampToInt32(std::llround(cx + dx * s)), ClampToInt32(std::llround(cy + dy * s))};
}

std::vector<int> ArcArgs(int left, int top, int right, int bottom, TPoint from, TPoint to)
{
    // Two rays that rounding would make one would turn a short arc into the whole ellipse: such
    // points stay further out. (Offsets from the centre, doubled to stay whole.)
    const long long fx = 2LL * from.x - left - right, fy = 2LL * from.y - top - bottom;
    const long long tx = 2LL * to.x - left - right, ty = 2LL * to.y - top - bottom;
    // A zero cross product puts both offsets on one line, and a dot product that is not negative
    // puts them on the same side of the centre. Such an arc is meant as the whole ellipse, so its
    // points may coincide.
    const bool sameRay = fx * ty == fy * tx && fx * tx + fy * ty >= 0;
    // Each round leaves the points twice as far outside. The loop ends at the latest when outside
    // exceeds both distances, because OnEllipse then returns from and to unchanged.
    for (double outside = 1.0;; outside *= 2) {
        const TPoint f = OnEllipse(left, top, right, bottom, from, outside);
        const TPoint t = OnEllipse(left, top, right, bottom, to, outside);
        if (sameRay || !(f == t) || (f == from && t == to))
            return {left, top, right, bottom, f.x, f.y, t.x, t.y};
    }
}

// An arc's or pie's box corners and radial points (as ArcArgs gives them).
std::vector<TPoint> PointsOfArgs(const std::vector<int>& a)
{
    return {{a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]}, {a[6], a[7]}};
}

// Turns the arguments made by ArcArgs into points for shapes that have to be cut. The ray test
// runs again on the moved points, since those are what an uncut record would carry; one common ray
// asks for the whole ellipse.
std::vector<TPoint> ArcOutline(const std::vector<int>& a)
{
    const TPoint from{a[4], a[5]}, to{a[6], a[7]};
    const long long fx = 2LL * from.x - a[0] - a[2], fy = 2LL * from.y - a[1] - a[3];
    const long long tx = 2LL * to.x - a[0] - a[2], ty = 2LL * to.y - a[1] - a[3];
    const bool oneRay = fx * ty == fy * tx && fx * tx + fy * ty >= 0;
    return EllipseOutline(TRect{a[0], a[1], a[2], a[3]}, oneRay, from, to);
}

// Looks at the pixels and not just the format: an image with an alpha channel whose pixels are all
// opaque counts as opaque, and Bitmap then stores it without alpha.
bool HasTransparency(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return true;
    }
    return false;
}

} // namespace

// Sizes below 1 become 1, and a resolution that is zero, negative or not finite becomes 96 dpi,
// about 37.8 pixels per centimetre. Later code can therefore divide by these values.
TMetafileCanvas::TMetafileCanvas(int width, int height, TPoint origin, double ppcmX, double ppcmY)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_origin(origin),
      m_ppcmX(ppcmX > 0 && std::isfinite(ppcmX) ? ppcmX : 96.0 / 2.54),
      m_ppcmY(ppcmY > 0 && std::isfinite(ppcmY) ? ppcmY : 96.0 / 2.54)
{
}

TRect TMetafileCanvas::DeviceRect() const
{
    return TRect{m_origin.x, m_origin.y, ClampToInt32((long long)m_origin.x + m_width),
                 ClampToInt32((long long)m_origin.y + m_height)};
}

// Taken from the horizontal resolution alone: 37.795 pixels per centimetre times 2.54 rounds to
// 96. Font sizes and text measurements depend on it.
int TMetafileCanvas::Dpi() const
{
    return std::max(1, int(std::lround(m_ppcmX * 2.54)));
}

// The comparisons are strict, so a box that merely touches the clip, or an empty one, is not
// shown.
bool TMetafileCanvas::Shows(const TRect& box) const
{
    const TRect clip = ClipRect();
    return std::max(box.Left, clip.Left) < std::min(box.Right, clip.Right) &&
           std::max(box.Top, clip.Top) < std::min(box.Bottom, clip.Bottom);
}

void TMetafileCanvas::Push(TMetaOpKind kind, std::vector<int> args)
{
    TMetaOp& op = m_ops.emplace_back();
    op.Kind = kind;
    op.Args = std::move(args);
}

// m_filePen is the pen the file has selected at this point of the list, not the canvas's own.
// Everything that pushes a pen has to go through here, or the two drift apart and a needed change
// is left out.
void TMetafileCanvas::SyncPen(const TPen& pen)
{
    if (m_penValid && pen == m_filePen)
        return;
    Push(TMetaOpKind::Pen, {});
    m_ops.back().Pen = pen;
    m_filePen = pen;
    m_penValid = true;
}

// Brings the file's pen, brush and raster operation up to date before a shape. The pen is a
// parameter because fills pass an invisible one in place of Pen().
void TMetafileCanvas::SyncShapeState(const TPen& pen)
{
    SyncPen(pen);
    // A clear brush carries no colour: the one left from an earlier fill would be read as a fill.
    const TBrush brush = Brush().Style == bsClear ? TBrush{clBlack, bsClear} : Brush();
    if (!m_brushValid || brush != m_fileBrush) {
        Push(TMetaOpKind::Brush, {});
        m_ops.back().Brush = brush;
        m_fileBrush = brush;
        m_brushValid = true;
    }
    if (RasterOp() != m_fileRop) {
        Push(TMetaOpKind::RasterOp, {Rop2Code(RasterOp())});
        m_fileRop = RasterOp();
    }
}

// The counterpart of SyncShapeState for text, which needs font, text colour and background instead
// of pen and brush. The raster operation is shared with the shapes through m_fileRop.
void TMetafileCanvas::SyncTextState()
{
    if (!m_fontValid || Font() != m_fileFont) {
        Push(TMetaOpKind::Font, {});
        m_ops.back().Font = Font();
        // The pixel size is settled now, with this canvas's resolution, because WriteOps hands the
        // sink only what the operation holds.
        m_ops.back().FontPixels = ToQFont(Font(), Dpi()).pixelSize();
        m_fileFont = Font();
        m_fontValid = true;
    }
    const TColor color = ColorToRGB(Font().Color);
    if (!m_textColorValid || color != m_fileTextColor) {
        Push(TMetaOpKind::TextColor, {int(color)});
        m_fileTextColor = color;
        m_textColorValid = true;
    }
    const bool opaque = Brush().Style != bsClear;
    // A transparent background always carries colour 0, so a change of a brush colour that does
    // not show causes no operation. After a clip change m_fileTextBack is empty and differs from
    // this pair in any case, which forces a new one.
    std::vector<int> back{opaque ? 1 : 0, opaque ? int(ColorToRGB(Brush().Color)) : 0};
    if (back != m_fileTextBack) {
        Push(TMetaOpKind::TextBack, back);
        m_fileTextBack = std::move(back);
    }
    if (RasterOp() != m_fileRop) {
        Push(TMetaOpKind::RasterOp, {Rop2Code(RasterOp())});
        m_fileRop = RasterOp();
    }
}

// The state operations must come before the shape in the list, since they act on what follows. A
// hidden shape returns first and leaves no state change behind.
void TMetafileCanvas::Shape(TMetaOpKind kind, std::vector<int> args, const TRect& box)
{
    if (!Shows(box))
        return;
    SyncShapeState(Pen());
    Push(kind, std::move(args));
}

// The clip's right and bottom are exclusive, while the cutting works on points: a clip from 0 to
// 100 gives an area from 0 to 99.
TRect TMetafileCanvas::DrawArea() const
{
    const TRect clip = ClipRect();
    return TRect{clip.Left, clip.Top, clip.Right - 1, clip.Bottom - 1};
}

// A line that leaves the area and comes back falls into several runs, each with its own record, so
// no stroke joins the places where it was cut.
void TMetafileCanvas::ClippedPolyline(const std::vector<TPoint>& pts)
{
    for (const std::vector<TPoint>& run : ClipPolylineToArea(pts, DrawArea()))
        Shape(TMetaOpKind::Polyline, Flat(run), BoxOf(run, Pen().Width));
}

void TMetafileCanvas::ClippedPolygon(const std::vector<TPoint>& pts)
{
    const TRect area = DrawArea();
    if (WithinArea(pts, area)) {
        Shape(TMetaOpKind::Polygon, Flat(pts), BoxOf(pts, Pen().Width));
        return;
    }
    // The fill cut to the area without an outline (which would run along the area's edge), then
    // the outline cut as a line.
    if (Brush().Style != bsClear) {
        const std::vector<TPoint> inside = ClipPolygonToArea(pts, area);
        // Fewer than three points enclose nothing to fill.
        if (inside.size() >= 3) {
            SyncShapeState(TPen{Brush().Color, 1, psClear});
            Push(TMetaOpKind::Polygon, Flat(inside));
        }
    }
    if (Pen().Style != psClear) {
        std::vector<TPoint> ring = pts;
        // A polygon's closing edge is implicit; a line needs the first point again to draw it.
        ring.push_back(pts.front());
        ClippedPolyline(ring);
    }
}

void TMetafileCanvas::SetClipRect(const TRect& r)
{
    TCanvas::SetClipRect(r);
    // Records what the base class holds after the call rather than r, so the file's clip matches
    // the one Shows and DrawArea test against.
    const TRect c = ClipRect();
    Push(TMetaOpKind::Clip, {c.Left, c.Top, c.Right, c.Bottom});
    // Restoring the device state for the new clip resets everything the file had selected.
    m_penValid = m_brushValid = m_fontValid = m_textColorValid = false;
    m_fileRop = TRasterOp::Copy;
    m_fileTextBack.clear();
    // Stands for an unknown position, so that the next LineTo writes a MoveTo first.
    m_filePos = {std::numeric_limits<int>::min(), 0};
}

void TMetafileCanvas::ResetClip()
{
    TCanvas::ResetClip();
    Push(TMetaOpKind::Unclip, {});
    m_penValid = m_brushValid = m_fontValid = m_textColorValid = false;
    m_fileRop = TRasterOp::Copy;
    m_fileTextBack.clear();
    m_filePos = {std::numeric_limits<int>::min(), 0};
}

void TMetafileCanvas::MoveTo(int x, int y)
{
    // Nothing is recorded here: LineTo writes the move when the file's position differs, so moves
    // that no line follows cost nothing.
    TCanvas::MoveTo(x, y);
}

void TMetafileCanvas::LineTo(int x, int y)
{
    TPoint from = PenPos(), to{x, y};
    // The position advances to the uncut end even when the line is hidden, because the next line
    // starts there.
    SetPenPosition(to);
    if (!Shows(BoxOf({from, to}, Pen().Width)) || !ClipSegmentToArea(from, to, DrawArea()))
        return;
    SyncShapeState(Pen());
    // Connected lines need one move: after (0, 0) to (10, 0), a line on to (10, 10) starts at
    // m_filePos and adds only a LineTo.
    if (!(m_filePos == from))
        Push(TMetaOpKind::MoveTo, {from.x, from.y});
    Push(TMetaOpKind::LineTo, {to.x, to.y});
    m_filePos = to;
}

// Curves and shapes reaching outside the area are written cut to it, as lines and polygons.
void TMetafileCanvas::Polyline(const std::vector<TPoint>& pts)
{
    if (pts.size() >= 2 && Shows(BoxOf(pts, Pen().Width)))
        ClippedPolyline(pts);
}

void TMetafileCanvas::Polygon(const std::vector<TPoint>& pts)
{
    if (pts.size() >= 2 && Shows(BoxOf(pts, Pen().Width)))
        ClippedPolygon(pts);
}

void TMetafileCanvas::PolyBezier(const std::vector<TPoint>& pts)
{
    // A chain of curves has one starting point and three more for each curve, so 4, 7 or 10 points
    // are valid; other counts draw nothing.
    if (pts.size() < 4 || (pts.size() - 1) % 3 != 0 || !Shows(BoxOf(pts, Pen().Width)))
        return;
    if (WithinArea(pts, DrawArea()))   // the curve lies within its control points' hull
        Shape(TMetaOpKind::PolyBezier, Flat(pts), BoxOf(pts, Pen().Width));
    else
        ClippedPolyline(FlattenBeziers(pts, BezierSteps));
}

void TMetafileCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const TRect box = BoxOf({{left, top}, {right, bottom}}, Pen().Width);
    if (!Shows(box))
        return;
    if (WithinArea({{left, top}, {right, bottom}}, DrawArea()))
        Shape(TMetaOpKind::Ellipse, {left, top, right, bottom}, box);
    else
        ClippedPolygon(EllipseOutline(TRect{left, top, right, bottom}, true, {}, {}));
}

void TMetafileCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    const TRect box = BoxOf({{left, top}, {right, bottom}}, Pen().Width);
    if (!Shows(box))
        return;
    const std::vector<int> args = ArcArgs(left, top, right, bottom, {x3, y3}, {x4, y4});
    // Both the box corners and the radial points have to lie inside, since the record holds all
    // four. Otherwise the arc is written as a cut line.
    if (WithinArea(PointsOfArgs(args), DrawArea()))
        Shape(TMetaOpKind::Arc, args, box);
    else
        ClippedPolyline(ArcOutline(args));
}

void TMetafileCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    const TRect box = BoxOf({{left, top}, {right, bottom}}, Pen().Width);
    if (!Shows(box))
        return;
    const std::vector<int> args = ArcArgs(left, top, right, bottom, {x3, y3}, {x4, y4});
    if (WithinArea(PointsOfArgs(args), DrawArea())) {
        Shape(TMetaOpKind::Pie, args, box);
        return;
    }
    std::vector<TPoint> outline = ArcOutline(args);
    // The centre joins both ends of the arc, which makes the outline a closed pie. The sum is
    // taken in 64 bits so that large coordinates cannot overflow.
    outline.push_back(TPoint{ClampToInt32(((long long)left + right) / 2), ClampToInt32(((long long)top + bottom) / 2)});
    ClippedPolygon(outline);
}

void TMetafileCanvas::Rectangle(int left, int top, int right, int bottom)
{
    const TRect box = BoxOf({{left, top}, {right, bottom}}, Pen().Width);
    if (!Shows(box))
        return;
    if (WithinArea({{left, top}, {right, bottom}}, DrawArea()))
        Shape(TMetaOpKind::Rectangle, {left, top, right, bottom}, box);
    else   // the device's rectangle ends one pixel short on the right and bottom
        ClippedPolygon({{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}});
}

void TMetafileCanvas::FillRect(const TRect& r)
{
    if (r.Right <= r.Left || r.Bottom <= r.Top || !Shows(r))
        return;
    // No fill record of its own: a rectangle without outline, which the device draws one pixel
    // short on the right and bottom; cut to the area, it ends on the area's last pixels.
    const TRect area = DrawArea();
    const TRect cut{std::max(r.Left, area.Left), std::max(r.Top, area.Top), std::min(r.Right, area.Right),
                    std::min(r.Bottom, area.Bottom)};
    SyncShapeState(TPen{Brush().Color, 1, psClear});
    // The added 1 makes up for the missing pixel: a fill from 10 to 20 that lies inside the area
    // is recorded as 10 to 21.
    Push(TMetaOpKind::Rectangle, {cut.Left, cut.Top, cut.Right + 1, cut.Bottom + 1});
}

void TMetafileCanvas::TextOut(int x, int y, const QString& text)
{
    const QFontMetrics fm(ToQFont(Font(), Dpi()));
    std::vector<int> advances;
    int done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Measures growing prefixes instead of single characters, so kerning is included and the
        // advances add up to the width of the whole text. Prefix widths of 7, 13 and 20 give the
        // advances 7, 6 and 7.
        const int upTo = fm.horizontalAdvance(text.left(i + 1));
        advances.push_back(upTo - done);
        done = upTo;
    }
    TextOutSpaced(x, y, text, advances);
}

// One record for the whole text, its character spacing in the record.
void TMetafileCanvas::TextOutSpaced(int x, int y, const QString& text, const std::vector<int>& advances)
{
    // The layout is x, y, then one advance per UTF-16 unit; WriteOps relies on it when it takes
    // the advances from index 2 on. Characters without an advance get 0, and surplus advances are
    // ignored.
    std::vector<int> args{x, y};
    long long done = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int d = i < qsizetype(advances.size()) ? advances[std::size_t(i)] : 0;
        args.push_back(d);
        done += d;
    }
    const int end = ClampToInt32(x + done);
    // The pen moves to the end of the text even when the text is hidden, so output that continues
    // from there keeps its place. Negative advances can put the end left of x, hence the min and
    // max below.
    SetPenPosition({end, y});
    if (text.isEmpty() || !Shows(TRect{std::min(x, end), y, std::max(x, end),
                                       y + QFontMetrics(ToQFont(Font(), Dpi())).height()}))
        return;
    SyncTextState();
    Push(TMetaOpKind::Text, std::move(args));
    m_ops.back().Text = text;
}

int TMetafileCanvas::TextWidth(const QString& text)
{
    return QFontMetrics(ToQFont(Font(), Dpi())).horizontalAdvance(text);
}

int TMetafileCanvas::TextHeight(const QString& text)
{
    return QFontMetrics(ToQFont(Font(), Dpi())).height();
}

TTextMetrics TMetafileCanvas::TextMetrics()
{
    const QFontMetrics fm(ToQFont(Font(), Dpi()));
    return TTextMetrics{fm.ascent(), fm.descent(), fm.ascent() + fm.descent()};
}

void TMetafileCanvas::Bitmap(const TRect& dest, const QImage& image)
{
    if (image.isNull() || dest.Right <= dest.Left || dest.Bottom <= dest.Top || !Shows(dest))
        return;
    Push(TMetaOpKind::Bitmap, {dest.Left, dest.Top, dest.Right, dest.Bottom});
    m_ops.back().Image = HasTransparency(image) ? image.convertToFormat(QImage::Format_ARGB32)
                                                : image.convertToFormat(QImage::Format_RGB32);
}

void TMetafileCanvas::Draw(int x, int y, const QImage& image)
{
    Bitmap(TRect{x, y, x + image.width(), y + image.height()}, image);
}

void TMetafileCanvas::StretchDraw(const TRect& r, const QImage& image)
{
    Bitmap(r, image);
}

void TMetafileCanvas::DrawParallelogram(const QImage& image, TPoint upperLeft, TPoint upperRight, TPoint lowerLeft)
{
    if (image.isNull())
        return;
    // Neither format has a record that readers draw reliably for this: the picture is mapped here
    // into its bounding box, the corners outside the parallelogram left transparent.
    const TPoint lowerRight{upperRight.x + lowerLeft.x - upperLeft.x, upperRight.y + lowerLeft.y - upperLeft.y};
    const TRect box = BoxOf({upperLeft, upperRight, lowerLeft, lowerRight}, 0);
    // BoxOf widens by at least 1 even for pen width 0; this takes the widening back and keeps
    // right and bottom exclusive. Corners at 0 and 100 give a box from -1 to 102 and here 0 to
    // 101.
    const TRect inner{box.Left + 1, box.Top + 1, box.Right - 1, box.Bottom - 1};
    const long long w = inner.Right - inner.Left, h = inner.Bottom - inner.Top;
    // Above 64 Mi pixels, which is 256 MiB at four bytes each, the picture is left out instead of
    // being allocated.
    if (w <= 0 || h <= 0 || w * h > 64LL * 1024 * 1024 || !Shows(inner))
        return;
    QImage mapped(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    mapped.fill(Qt::transparent);
    const double iw = image.width(), ih = image.height();
    // Maps the image's top right corner to upperRight and its bottom left corner to lowerLeft,
    // relative to the corner of inner; the fourth corner follows from these.
    const QTransform t((upperRight.x - upperLeft.x) / iw, (upperRight.y - upperLeft.y) / iw,
                       (lowerLeft.x - upperLeft.x) / ih, (lowerLeft.y - upperLeft.y) / ih,
                       upperLeft.x - inner.Left, upperLeft.y - inner.Top);
    {
        // The block ends the painter before Bitmap reads the image; painting has to be finished by
        // then.
        QPainter p(&mapped);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setTransform(t);
        p.drawImage(0, 0, image);
    }
    Bitmap(inner, mapped);
}

void TMetafileCanvas::SetPixel(int x, int y, TColor c)
{
    if (Shows(TRect{x, y, x + 1, y + 1}))
        Push(TMetaOpKind::Pixel, {x, y, int(ColorToRGB(c))});
}

// ------------------------------------------------------------------ walking the operations

namespace {

// Hands out object numbers, the lowest free one first, so that numbers are used again after a
// deletion. The vector never shrinks, so maxUsed is the largest number of slots needed at once.
struct TSlots {
    std::vector<bool> used;
    int maxUsed = 0;
    int Take()
    {
        const auto it = std::find(used.begin(), used.end(), false);
        const int slot = int(it - used.begin());
        if (it == used.end())
            used.push_back(true);
        else
            *it = true;
        maxUsed = std::max(maxUsed, int(used.size()));
        return slot;
    }
    void Free(int slot) { used[std::size_t(slot)] = false; }
};

// Reads x, y pairs starting at index from; a single number left over at the end is ignored.
std::vector<TPoint> PointsOf(const std::vector<int>& args, std::size_t from = 0)
{
    std::vector<TPoint> pts;
    pts.reserve((args.size() - from) / 2);
    for (std::size_t i = from; i + 1 < args.size(); i += 2)
        pts.push_back({args[i], args[i + 1]});
    return pts;
}

// Plays the recorded list into the sink in order, turning pens, brushes and fonts into numbered
// objects with a create, select and delete of their own. The sink decides how each step is
// encoded, so both formats share this walk. One saved state stays open throughout, for clip
// changes to return to.
QByteArray WriteOps(const TMetafileCanvas& canvas, TMetaRecordSink& sink)
{
    sink.Setup(canvas.Width(), canvas.Height(), canvas.Origin());
    sink.SaveDC();
    TSlots slots;
    int pen = -1, brush = -1, font = -1;
    // Creates and selects the new object before deleting the old one, because a selected object
    // must not be deleted. The change therefore needs one slot more for a moment: a pen in slot 0
    // is replaced by one in slot 1, and the next may take 0 again. With pen, brush and font held,
    // four slots are the most in use.
    auto replace = [&](int& current, auto create) {
        const int slot = slots.Take();
        create(slot);
        sink.Select(slot);
        if (current >= 0) {
            sink.Delete(current);
            slots.Free(current);
        }
        current = slot;
    };
    for (const TMetaOp& op : canvas.Ops()) {
        const std::vector<int>& a = op.Args;
        switch (op.Kind) {
        case TMetaOpKind::Pen: replace(pen, [&](int s) { sink.CreatePen(s, op.Pen); }); break;
        case TMetaOpKind::Brush:
            // A sink that selects a null brush by itself needs no object, so the old brush, no
            // longer selected, can go and its slot becomes free. If it answers false, a clear
            // brush is created like any other.
            if (op.Brush.Style == bsClear && sink.SelectNullBrush()) {
                if (brush >= 0) {
                    sink.Delete(brush);
                    slots.Free(brush);
                    brush = -1;
                }
            } else {
                replace(brush, [&](int s) { sink.CreateBrush(s, op.Brush); });
            }
            break;
        case TMetaOpKind::Font: replace(font, [&](int s) { sink.CreateFont(s, op.Font, op.FontPixels); }); break;
        case TMetaOpKind::RasterOp: sink.RasterOp(a[0]); break;
        case TMetaOpKind::TextColor: sink.TextColor(TColor(a[0])); break;
        case TMetaOpKind::TextBack: sink.TextBack(a[0] != 0, TColor(a[1])); break;
        case TMetaOpKind::Clip:
        case TMetaOpKind::Unclip:
            // Back to the state saved at the start (base clip, nothing selected), then the new clip;
            // the canvas selects its objects again before it draws.
            sink.RestoreDC();
            // Restoring used up the saved state; saving again keeps one ready for the next clip
            // change and for the RestoreDC at the end.
            sink.SaveDC();
            for (int* s : {&pen, &brush, &font})
                if (*s >= 0) {
                    sink.Delete(*s);
                    slots.Free(*s);
                    *s = -1;
                }
            if (op.Kind == TMetaOpKind::Clip)
                sink.IntersectClip(TRect{a[0], a[1], a[2], a[3]});
            break;
        case TMetaOpKind::MoveTo: sink.MoveTo({a[0], a[1]}); break;
        case TMetaOpKind::LineTo: sink.LineTo({a[0], a[1]}); break;
        case TMetaOpKind::Polyline:
        case TMetaOpKind::Polygon:
        case TMetaOpKind::PolyBezier: sink.Poly(op.Kind, PointsOf(a)); break;
        case TMetaOpKind::Ellipse:
        case TMetaOpKind::Rectangle: sink.Box(op.Kind, TRect{a[0], a[1], a[2], a[3]}); break;
        case TMetaOpKind::Arc:
        case TMetaOpKind::Pie: sink.ArcPie(op.Kind, TRect{a[0], a[1], a[2], a[3]}, {a[4], a[5]}, {a[6], a[7]}); break;
        case TMetaOpKind::Pixel: sink.Pixel({a[0], a[1]}, TColor(a[2])); break;
        case TMetaOpKind::Text: sink.Text({a[0], a[1]}, op.Text, std::vector<int>(a.begin() + 2, a.end())); break;
        case TMetaOpKind::Bitmap: sink.Bitmap(TRect{a[0], a[1], a[2], a[3]}, op.Image); break;
        }
    }
    // Restoring first deselects the remaining objects, which may then be deleted.
    sink.RestoreDC();
    for (int s : {pen, brush, font})
        if (s >= 0)
            sink.Delete(s);
    // The sink learns the number of slots only now, after all objects have been handed out.
    return sink.Finish(slots.maxUsed);
}

} // namespace

QByteArray TMetafileCanvas::EnhancedBytes(const QString& creator, const QString& description) const
{
    // The two texts are each ended by a null, and one more null closes the pair: "A" and "B"
    // become A, 0, B, 0, 0.
    QString text = creator;
    text += QChar(0);
    text += description;
    text += QChar(0);
    text += QChar(0);
    const auto sink = MakeEnhancedSink(m_width, m_height, m_ppcmX, m_ppcmY, text);
    return WriteOps(*this, *sink);
}

QByteArray TMetafileCanvas::PlaceableBytes() const
{
    // Only the horizontal resolution is passed on, unlike the enhanced format, which takes both.
    const auto sink = MakePlaceableSink(m_width, m_height, m_ppcmX);
    return WriteOps(*this, *sink);
}

} // namespace planora
