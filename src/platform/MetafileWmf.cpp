// The placeable Windows metafile's records (16-bit coordinates). The records are written relative
// to the metafile's top-left corner, so that only coordinates truly far outside the picture reach
// the 16-bit limits (and are clamped there).
#include "platform/MetafileSinks.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

enum : unsigned {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

constexpr int kBezierSteps = 16;

// Windows-1252: Latin-1 except for the printable characters in 0x80..0x9F; anything else is '?'.
unsigned char To1252(char16_t c)
{
    static constexpr char16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                          0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

class TPlaceableSink : public TMetaRecordSink {
public:
    TPlaceableSink(int width, int height, double ppcmX)
    {
        // Placeable header: key, no handle, bounding box, units per inch, reserved, checksum.
        m_out.U32(0x9AC6CDD7);
        m_out.U16(0);
        m_out.I16(0);
        m_out.I16(0);
        m_out.I16(width);
        m_out.I16(height);
        m_out.U16(unsigned(std::clamp<long>(std::lround(ppcmX * 2.54), 1, 0xFFFF)));
        m_out.U32(0);
        unsigned sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= unsigned(std::uint8_t(m_out.Data()[2 * i])) | (unsigned(std::uint8_t(m_out.Data()[2 * i + 1])) << 8);
        m_out.U16(sum);
        // Standard header, sizes patched at the end.
        m_out.U16(1);       // in memory
        m_out.U16(9);
        m_out.U16(0x0300);
        m_out.U32(0);
        m_out.U16(0);
        m_out.U32(0);
        m_out.U16(0);
    }

    void Setup(int width, int height, TPoint origin) override
    {
        m_origin = origin;
        Words(META_SETMAPMODE, {1});   // MM_TEXT
        Words(META_INTERSECTCLIPRECT, {height, width, 0, 0});
        Words(META_SETWINDOWEXT, {height, width});
        Words(META_SETWINDOWORG, {0, 0});
        Words(META_SETPOLYFILLMODE, {1, 0});
        Words(META_SETTEXTALIGN, {0, 0});
        Words(META_SETBKMODE, {1, 0});
    }
    void SaveDC() override { Words(META_SAVEDC, {}); }
    void RestoreDC() override { Words(META_RESTOREDC, {-1}); }
    void IntersectClip(const TRect& r) override
    {
        const TRect d = Dev(r);
        Words(META_INTERSECTCLIPRECT, {d.Bottom, d.Right, d.Top, d.Left});
    }
    void CreatePen(int slot, const TPen& pen) override
    {
        Begin(META_CREATEPENINDIRECT);
        m_out.U16(unsigned(std::clamp(pen.Style, 0, 5)));
        m_out.I16(std::max(1, pen.Width));
        m_out.I16(0);
        m_out.U32(ColorToRGB(pen.Color));
        End();
        Took(slot);
    }
    void CreateBrush(int slot, const TBrush& brush) override
    {
        Begin(META_CREATEBRUSHINDIRECT);
        m_out.U16(BrushStyleCode(brush));
        m_out.U32(ColorToRGB(brush.Color));
        m_out.U16(BrushHatchCode(brush));
        End();
        Took(slot);
    }
    void CreateFont(int slot, const TFont& font, int pixels) override
    {
        Begin(META_CREATEFONTINDIRECT);
        WriteLogFontHead(m_out, font, pixels, false);
        const QString face = font.Name.left(31);
        for (QChar c : face)
            m_out.U8(To1252(c.unicode()));
        m_out.U8(0);
        End();
        Took(slot);
    }
    void Select(int slot) override { Words(META_SELECTOBJECT, {slot}); }
    void Delete(int slot) override { Words(META_DELETEOBJECT, {slot}); }
    void RasterOp(int rop2) override { Words(META_SETROP2, {rop2, 0}); }
    void TextColor(TColor c) override { Color(META_SETTEXTCOLOR, c); }
    void TextBack(bool opaque, TColor c) override
    {
        Words(META_SETBKMODE, {opaque ? 2 : 1, 0});
        if (opaque)
            Color(META_SETBKCOLOR, c);
    }
    void MoveTo(TPoint p) override
    {
        const TPoint d = Dev(p);
        Words(META_MOVETO, {d.y, d.x});
    }
    void LineTo(TPoint p) override
    {
        const TPoint d = Dev(p);
        Words(META_LINETO, {d.y, d.x});
    }
    void Poly(TMetaOpKind kind, const std::vector<TPoint>& pts) override
    {
        const std::vector<TPoint> flat = kind == TMetaOpKind::PolyBezier ? Flatten(pts) : pts;
        // A record holds at most 32767 points: a long polyline goes on in the next record.
        constexpr std::size_t limit = 32767;
        if (kind == TMetaOpKind::Polygon || flat.size() <= limit) {
            PolyRecord(kind, flat, 0, std::min(flat.size(), limit));
            return;
        }
        for (std::size_t at = 0; at + 1 < flat.size(); at += limit - 1)
            PolyRecord(kind, flat, at, std::min(limit, flat.size() - at));
    }
    void Box(TMetaOpKind kind, const TRect& r) override
    {
        const TRect d = Dev(r);
        Words(kind == TMetaOpKind::Ellipse ? META_ELLIPSE : META_RECTANGLE, {d.Bottom, d.Right, d.Top, d.Left});
    }
    void ArcPie(TMetaOpKind kind, const TRect& r, TPoint from, TPoint to) override
    {
        const TRect d = Dev(r);
        const TPoint f = Dev(from), t = Dev(to);
        Words(kind == TMetaOpKind::Pie ? META_PIE : META_ARC, {t.y, t.x, f.y, f.x, d.Bottom, d.Right, d.Top, d.Left});
    }
    void Pixel(TPoint p, TColor c) override
    {
        const TPoint d = Dev(p);
        Begin(META_SETPIXEL);
        m_out.U32(c);
        m_out.I16(d.y);
        m_out.I16(d.x);
        End();
    }
    void Text(TPoint p, const QString& text, const std::vector<int>& dx) override
    {
        const TPoint d = Dev(p);
        const qsizetype n = std::min<qsizetype>(text.size(), 0x7FFF);
        Begin(META_EXTTEXTOUT);
        m_out.I16(d.y);
        m_out.I16(d.x);
        m_out.I16(n);
        m_out.U16(0);
        for (qsizetype i = 0; i < n; ++i)
            m_out.U8(To1252(text[i].unicode()));
        m_out.PadTo(2);
        for (qsizetype i = 0; i < n; ++i)
            m_out.I16(dx[std::size_t(i)]);
        End();
    }
    void Bitmap(const TRect& dest, const QImage& argb) override
    {
        if (!argb.hasAlphaChannel()) {
            StretchDib(dest, argb, 0x00CC0020);   // SRCCOPY
            return;
        }
        // No alpha in this format: the mask clears the opaque parts (SRCAND), then the picture,
        // black where transparent, is painted into them (SRCPAINT).
        QImage mask(argb.size(), QImage::Format_RGB32);
        QImage paint(argb.size(), QImage::Format_RGB32);
        for (int y = 0; y < argb.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
            auto* p = reinterpret_cast<QRgb*>(paint.scanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                const bool shown = qAlpha(src[x]) >= 128;
                m[x] = shown ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                p[x] = shown ? (src[x] | 0xFF000000u) : qRgb(0, 0, 0);
            }
        }
        StretchDib(dest, mask, 0x008800C6);
        StretchDib(dest, paint, 0x00EE0086);
    }
    QByteArray Finish(int handles) override
    {
        Words(META_EOF, {});
        constexpr qsizetype headerAt = 22;
        m_out.PatchU32(headerAt + 6, std::uint32_t((m_out.Size() - headerAt) / 2));
        m_out.PatchU16(headerAt + 10, unsigned(std::clamp(std::max(handles, m_slots), 0, 0xFFFF)));
        m_out.PatchU32(headerAt + 12, m_maxRecord);
        return m_out.Data();
    }

private:
    TPoint Dev(TPoint p) const
    {
        return {ClampToInt32((long long)p.x - m_origin.x), ClampToInt32((long long)p.y - m_origin.y)};
    }
    TRect Dev(const TRect& r) const
    {
        const TPoint a = Dev(TPoint{r.Left, r.Top}), b = Dev(TPoint{r.Right, r.Bottom});
        return TRect{a.x, a.y, b.x, b.y};
    }
    void Begin(unsigned function)
    {
        m_start = m_out.Size();
        m_out.U32(0);
        m_out.U16(function);
    }
    void End()
    {
        m_out.PadTo(2);
        const auto words = std::uint32_t((m_out.Size() - m_start) / 2);
        m_out.PatchU32(m_start, words);
        m_maxRecord = std::max(m_maxRecord, words);
    }
    void Words(unsigned function, std::initializer_list<long long> params)
    {
        Begin(function);
        for (long long v : params)
            m_out.I16(v);
        End();
    }
    void Color(unsigned function, TColor c)
    {
        Begin(function);
        m_out.U32(c);
        End();
    }
    void PolyRecord(TMetaOpKind kind, const std::vector<TPoint>& pts, std::size_t at, std::size_t n)
    {
        Begin(kind == TMetaOpKind::Polygon ? META_POLYGON : META_POLYLINE);
        m_out.U16(unsigned(n));
        for (std::size_t i = at; i < at + n; ++i) {
            const TPoint d = Dev(pts[i]);
            m_out.I16(d.x);
            m_out.I16(d.y);
        }
        End();
    }
    void Took(int slot) { m_slots = std::max(m_slots, slot + 1); }
    void StretchDib(const TRect& dest, const QImage& image, std::uint32_t rop)
    {
        const TRect d = Dev(dest);
        Begin(META_STRETCHDIB);
        m_out.U32(rop);
        m_out.U16(0);   // DIB_RGB_COLORS
        m_out.I16(image.height());
        m_out.I16(image.width());
        m_out.I16(0);
        m_out.I16(0);
        m_out.I16((long long)d.Bottom - d.Top);
        m_out.I16((long long)d.Right - d.Left);
        m_out.I16(d.Top);
        m_out.I16(d.Left);
        m_out.Bytes(DibHeader(image, 24));
        m_out.Bytes(DibRows(image, 24));
        End();
    }
    static std::vector<TPoint> Flatten(const std::vector<TPoint>& pts)
    {
        std::vector<TPoint> out{pts.front()};
        for (std::size_t i = 0; i + 3 < pts.size(); i += 3) {
            const TPoint p0 = pts[i], p1 = pts[i + 1], p2 = pts[i + 2], p3 = pts[i + 3];
            for (int k = 1; k <= kBezierSteps; ++k) {
                const double t = double(k) / kBezierSteps, u = 1.0 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                out.push_back({int(std::lround(a * p0.x + b * p1.x + c * p2.x + d * p3.x)),
                               int(std::lround(a * p0.y + b * p1.y + c * p2.y + d * p3.y))});
            }
        }
        return out;
    }

    TLeBytes m_out;
    TPoint m_origin;
    qsizetype m_start = 0;
    std::uint32_t m_maxRecord = 3;
    int m_slots = 0;
};

} // namespace

std::unique_ptr<TMetaRecordSink> MakePlaceableSink(int width, int height, double ppcmX)
{
    return std::make_unique<TPlaceableSink>(width, height, ppcmX);
}

} // namespace planora
