// The enhanced metafile's records (32-bit coordinates).
#include "platform/MetafileSinks.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

// Record type numbers are fixed by the EMF format; readers recognise a record by them alone.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_STRETCHDIBITS = 81,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_ALPHABLEND = 114,
};

constexpr std::uint32_t ENHMETA_STOCK_OBJECT = 0x80000000u;
constexpr std::uint32_t NULL_BRUSH = 5;

// The description text starts at this offset, so the fields WriteHeader puts before it must add up
// to exactly this many bytes.
constexpr qsizetype kHeaderFixed = 108;   // with both header extensions

// Writes each call as one or more EMF records into a single growing buffer. The constructor writes
// the header, Setup must come next because it stores the origin that Dev uses, and Finish comes
// last because it fills in the totals the header left open. A record is built by Begin, its fields
// in format order, then End. Pens, brushes and fonts are numbered by the caller's slots, and the
// sink does not check that a slot is free or filled.
class TEnhancedSink : public TMetaRecordSink {
public:
    TEnhancedSink(int width, int height, double ppcmX, double ppcmY, const QString& description)
    {
        WriteHeader(width, height, ppcmX, ppcmY, description);
    }

    void Setup(int width, int height, TPoint origin) override
    {
        Simple(EMR_SETMAPMODE, 1);        // MM_TEXT: one logical unit per device pixel
        // These are device pixels already, so the rectangle is written without Dev; m_origin is
        // not set yet at this point either.
        Begin(EMR_INTERSECTCLIPRECT);
        Rect(TRect{0, 0, width, height});
        End();
        Pair(EMR_SETWINDOWEXTEX, width, height);
        // The records are relative to the picture's top-left corner, as in the placeable file:
        // readers that leave the window origin out still draw everything in place.
        m_origin = origin;
        Pair(EMR_SETWINDOWORGEX, 0, 0);
        Simple(EMR_SETPOLYFILLMODE, 1);   // ALTERNATE
        Simple(EMR_SETTEXTALIGN, 0);      // top left, current position not moved
        Simple(EMR_SETBKMODE, 1);         // TRANSPARENT until a text asks for its background
    }
    void SaveDC() override
    {
        Begin(EMR_SAVEDC);
        End();
    }
    // A negative number counts back from the current state, so -1 restores the state saved last.
    void RestoreDC() override { Simple(EMR_RESTOREDC, std::uint32_t(-1)); }
    void IntersectClip(const TRect& r) override
    {
        Begin(EMR_INTERSECTCLIPRECT);
        Rect(Dev(r));
        End();
    }
    void CreatePen(int slot, const TPen& pen) override
    {
        Begin(EMR_CREATEPEN);
        // Handle 0 stands for the metafile itself, so slots counted from 0 are written one higher:
        // slot 0 becomes handle 1.
        m_out.U32(std::uint32_t(slot + 1));
        m_out.U32(std::uint32_t(std::clamp(pen.Style, 0, 5)));
        // The format stores the width as a point whose y is unused, hence the zero after it.
        m_out.I32(std::max(1, pen.Width));
        m_out.I32(0);
        m_out.U32(ColorToRGB(pen.Color));
        End();
    }
    void CreateBrush(int slot, const TBrush& brush) override
    {
        Begin(EMR_CREATEBRUSHINDIRECT);
        m_out.U32(std::uint32_t(slot + 1));
        m_out.U32(BrushStyleCode(brush));
        m_out.U32(ColorToRGB(brush.Color));
        m_out.U32(BrushHatchCode(brush));
        End();
    }
    void CreateFont(int slot, const TFont& font, int pixels) override
    {
        Begin(EMR_EXTCREATEFONTINDIRECTW);
        m_out.U32(std::uint32_t(slot + 1));
        WriteLogFontHead(m_out, font, pixels, true);
        // The name field is exactly 32 UTF-16 units. Cutting at 31 leaves room for the closing
        // zero, and shorter names are filled up with zeros.
        const QString face = font.Name.left(31);
        for (int i = 0; i < 32; ++i)
            m_out.U16(i < face.size() ? face[i].unicode() : 0);
        End();
    }
    bool SelectNullBrush() override
    {
        // The high bit marks a stock object, which takes no slot and is neither created nor
        // deleted in the file.
        Simple(EMR_SELECTOBJECT, ENHMETA_STOCK_OBJECT | NULL_BRUSH);
        return true;
    }
    void Select(int slot) override { Simple(EMR_SELECTOBJECT, std::uint32_t(slot + 1)); }
    void Delete(int slot) override { Simple(EMR_DELETEOBJECT, std::uint32_t(slot + 1)); }
    void RasterOp(int rop2) override { Simple(EMR_SETROP2, std::uint32_t(rop2)); }
    void TextColor(TColor c) override { Simple(EMR_SETTEXTCOLOR, c); }
    void TextBack(bool opaque, TColor c) override
    {
        Simple(EMR_SETBKMODE, opaque ? 2 : 1);
        if (opaque)
            Simple(EMR_SETBKCOLOR, c);
    }
    void MoveTo(TPoint p) override { Pair(EMR_MOVETOEX, Dev(p).x, Dev(p).y); }
    void LineTo(TPoint p) override { Pair(EMR_LINETO, Dev(p).x, Dev(p).y); }
    void Poly(TMetaOpKind kind, const std::vector<TPoint>& points) override
    {
        // Points are moved to device coordinates first, so that the bounds and the points in the
        // record agree.
        std::vector<TPoint> pts;
        pts.reserve(points.size());
        for (const TPoint& p : points)
            pts.push_back(Dev(p));
        Begin(kind == TMetaOpKind::Polygon ? EMR_POLYGON : kind == TMetaOpKind::PolyBezier ? EMR_POLYBEZIER
                                                                                           : EMR_POLYLINE);
        Rect(Bounds(pts));
        m_out.U32(std::uint32_t(pts.size()));
        for (const TPoint& p : pts) {
            m_out.I32(p.x);
            m_out.I32(p.y);
        }
        End();
    }
    void Box(TMetaOpKind kind, const TRect& r) override
    {
        Begin(kind == TMetaOpKind::Ellipse ? EMR_ELLIPSE : EMR_RECTANGLE);
        Rect(Dev(r));
        End();
    }
    void ArcPie(TMetaOpKind kind, const TRect& r, TPoint from, TPoint to) override
    {
        Begin(kind == TMetaOpKind::Pie ? EMR_PIE : EMR_ARC);
        Rect(Dev(r));
        m_out.I32(Dev(from).x);
        m_out.I32(Dev(from).y);
        m_out.I32(Dev(to).x);
        m_out.I32(Dev(to).y);
        End();
    }
    void Pixel(TPoint at, TColor c) override
    {
        const TPoint p = Dev(at);
        Begin(EMR_SETPIXELV);
        m_out.I32(p.x);
        m_out.I32(p.y);
        m_out.U32(c);
        End();
    }
    void Text(TPoint at, const QString& text, const std::vector<int>& dx) override
    {
        const TPoint p = Dev(at);
        // Summed in 64 bits and clamped only when written, so long texts with wide advances cannot
        // wrap around.
        long long width = 0;
        for (int d : dx)
            width += d;
        const qsizetype start = m_out.Size();
        Begin(EMR_EXTTEXTOUTW);
        // The bounds cover the advance width but have no height, as the sink does not measure the
        // font.
        Rect(TRect{p.x, p.y, ClampToInt32(p.x + width), p.y});
        m_out.U32(1);        // GM_COMPATIBLE
        m_out.F32(0.0f);
        m_out.F32(0.0f);
        m_out.I32(p.x);
        m_out.I32(p.y);
        m_out.U32(std::uint32_t(text.size()));
        // Both offsets count from the start of the record and are patched once the position is
        // known. The fixed part is 76 bytes, so a text of three units ends at 82, is padded to 84,
        // and the advances start there.
        const qsizetype offStringAt = m_out.Size();
        m_out.U32(0);
        m_out.U32(0);        // no options
        Rect(TRect{0, 0, -1, -1});
        const qsizetype offDxAt = m_out.Size();
        m_out.U32(0);
        m_out.PatchU32(offStringAt, std::uint32_t(m_out.Size() - start));
        for (QChar c : text)
            m_out.U16(c.unicode());
        m_out.PadTo(4);
        m_out.PatchU32(offDxAt, std::uint32_t(m_out.Size() - start));
        // The record carries a count for the text only, so dx must hold exactly one advance per
        // UTF-16 unit.
        for (int d : dx)
            m_out.I32(d);
        End();
    }
    void Bitmap(const TRect& to, const QImage& argb) override
    {
        const TRect dest = Dev(to);
        // The record type depends on the image's format, not its pixels: an image with an alpha
        // channel is blended even when it is fully opaque, and one without is written as 24 bits
        // and copied.
        const bool alpha = argb.hasAlphaChannel();
        const int bits = alpha ? 32 : 24;
        const QByteArray bmi = DibHeader(argb, bits);
        const QByteArray rows = DibRows(argb, bits);
        const int w = dest.Right - dest.Left, h = dest.Bottom - dest.Top;
        if (alpha) {
            Begin(EMR_ALPHABLEND);
            // Record bounds include their right and bottom edges while dest excludes them, hence
            // the -1.
            Rect(TRect{dest.Left, dest.Top, dest.Right - 1, dest.Bottom - 1});
            m_out.I32(dest.Left);
            m_out.I32(dest.Top);
            m_out.I32(w);
            m_out.I32(h);
            m_out.U8(0);     // AC_SRC_OVER
            m_out.U8(0);
            m_out.U8(255);
            m_out.U8(1);     // AC_SRC_ALPHA: per-pixel alpha, premultiplied
            m_out.I32(0);
            m_out.I32(0);
            // The identity transform: the source pixels are taken as they are.
            for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
                m_out.F32(f);
            m_out.U32(0);    // background colour
            m_out.U32(0);    // DIB_RGB_COLORS
            // 108 is the size of this record's fixed part, including the source width and height
            // that follow the offsets. Adding or removing a field means changing it too.
            BitmapOffsets(108, bmi, rows);
            m_out.I32(argb.width());
            m_out.I32(argb.height());
        } else {
            Begin(EMR_STRETCHDIBITS);
            Rect(TRect{dest.Left, dest.Top, dest.Right - 1, dest.Bottom - 1});
            m_out.I32(dest.Left);
            m_out.I32(dest.Top);
            m_out.I32(0);
            m_out.I32(0);
            m_out.I32(argb.width());
            m_out.I32(argb.height());
            // The fixed part is 80 bytes here, counting the four fields written after the offsets.
            BitmapOffsets(80, bmi, rows);
            m_out.U32(0);             // DIB_RGB_COLORS
            m_out.U32(0x00CC0020);    // SRCCOPY
            m_out.I32(w);
            m_out.I32(h);
        }
        // The header and then the rows, without a gap, as BitmapOffsets has promised.
        m_out.Bytes(bmi);
        m_out.Bytes(rows);
        End();
    }
    QByteArray Finish(int handles) override
    {
        // The end record has no palette; its last field repeats its own size of 20 bytes, so that
        // it can be found from the end of the file.
        Begin(EMR_EOF);
        m_out.U32(0);
        m_out.U32(16);
        m_out.U32(20);
        End();
        // Patched after End, so the size and the record count include the end record. The
        // positions 48, 52 and 56 are those of the zero and one placeholders in WriteHeader.
        m_out.PatchU32(48, std::uint32_t(m_out.Size()));
        m_out.PatchU32(52, std::uint32_t(m_records));
        // One more than the slots, for the reserved handle 0: three slots are written as 4. The
        // field has 16 bits, so the number is capped.
        m_out.PatchU16(56, unsigned(std::min(handles + 1, 0xFFFF)));
        return m_out.Data();
    }

private:
    void WriteHeader(int width, int height, double ppcmX, double ppcmY, const QString& description)
    {
        Begin(EMR_HEADER);
        // Inclusive bounds: a width of 200 pixels gives 0 to 199.
        Rect(TRect{0, 0, width - 1, height - 1});
        // The frame in hundredths of a millimetre, from the screen's resolution.
        m_out.I32(0);
        m_out.I32(0);
        // One centimetre is 1000 units, so 378 pixels at 37.8 per cm give 10000. The resolutions
        // are divisors and must not be zero.
        m_out.I32(std::llround(width * 1000.0 / ppcmX));
        m_out.I32(std::llround(height * 1000.0 / ppcmY));
        m_out.U32(0x464D4520);   // " EMF"
        m_out.U32(0x10000);
        m_out.U32(0);            // bytes, patched
        m_out.U32(0);            // records, patched
        m_out.U16(1);            // handles, patched
        m_out.U16(0);
        // Counted in UTF-16 units, including the NULs that separate and end the parts.
        m_out.U32(std::uint32_t(description.size()));
        m_out.U32(std::uint32_t(kHeaderFixed));
        m_out.U32(0);            // no palette
        // The reference device: the metafile's own size on the screen.
        m_out.I32(width);
        m_out.I32(height);
        // Whole millimetres, at least 1, so that a tiny picture does not give a device of size
        // zero.
        m_out.I32(std::max(1LL, std::llround(width * 10.0 / ppcmX)));
        m_out.I32(std::max(1LL, std::llround(height * 10.0 / ppcmY)));
        m_out.U32(0);            // no pixel format
        m_out.U32(0);
        m_out.U32(0);            // no OpenGL
        // The same size in micrometres, which keeps the precision lost in the millimetres above.
        m_out.I32(std::llround(width * 10000.0 / ppcmX));
        m_out.I32(std::llround(height * 10000.0 / ppcmY));
        for (QChar c : description)
            m_out.U16(c.unicode());
        End();
    }
    void Begin(std::uint32_t type)
    {
        // Only one start is remembered, so records cannot be nested: each Begin needs its End
        // before the next one.
        m_start = m_out.Size();
        m_out.U32(type);
        m_out.U32(0);
    }
    void End()
    {
        // EMF records are multiples of four bytes long. Padding comes before the size is patched,
        // so the size covers it and the next record starts aligned.
        m_out.PadTo(4);
        m_out.PatchU32(m_start + 4, std::uint32_t(m_out.Size() - m_start));
        ++m_records;
    }
    void Simple(std::uint32_t type, std::uint32_t value)
    {
        Begin(type);
        m_out.U32(value);
        End();
    }
    void Pair(std::uint32_t type, long long a, long long b)
    {
        Begin(type);
        m_out.I32(a);
        m_out.I32(b);
        End();
    }
    void Rect(const TRect& r)
    {
        m_out.I32(r.Left);
        m_out.I32(r.Top);
        m_out.I32(r.Right);
        m_out.I32(r.Bottom);
    }
    void BitmapOffsets(qsizetype fixed, const QByteArray& bmi, const QByteArray& rows)
    {
        // Offsets count from the start of the record. With a fixed part of 108 and a 40-byte
        // header, the header is at 108 and the rows at 148.
        m_out.U32(std::uint32_t(fixed));
        m_out.U32(std::uint32_t(bmi.size()));
        m_out.U32(std::uint32_t(fixed + bmi.size()));
        m_out.U32(std::uint32_t(rows.size()));
    }
    static TRect Bounds(const std::vector<TPoint>& pts)
    {
        // Starts from the first point, so the list must not be empty; Poly relies on its caller
        // for that.
        TRect r{pts.front().x, pts.front().y, pts.front().x, pts.front().y};
        for (const TPoint& p : pts) {
            r.Left = std::min(r.Left, p.x);
            r.Top = std::min(r.Top, p.y);
            r.Right = std::max(r.Right, p.x);
            r.Bottom = std::max(r.Bottom, p.y);
        }
        return r;
    }

    TPoint Dev(TPoint p) const { return RelativeTo(m_origin, p); }
    TRect Dev(const TRect& r) const { return RelativeTo(m_origin, r); }

    TLeBytes m_out;
    TPoint m_origin;
    qsizetype m_start = 0;
    // Counted in End, so the header and the end record are included.
    int m_records = 0;
};

} // namespace

// The returned sink already holds the header record; the caller owns it and calls Setup before
// drawing.
std::unique_ptr<TMetaRecordSink> MakeEnhancedSink(int width, int height, double ppcmX, double ppcmY,
                                                  const QString& description)
{
    return std::make_unique<TEnhancedSink>(width, height, ppcmX, ppcmY, description);
}

} // namespace planora
