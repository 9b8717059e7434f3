// The placeable Windows metafile's records (16-bit coordinates). The records are written relative
// to the metafile's top-left corner, so that only coordinates truly far outside the picture reach
// the 16-bit limits (and are clamped there).
#include "platform/MetafileClip.h"
#include "platform/MetafileSinks.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <map>

namespace planora {

namespace {

// Function numbers that Begin puts in the word after a record's size field. The values belong to
// the file format, so they must not be renumbered.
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

// Windows-1252: Latin-1 except for the printable characters in 0x80..0x9F; anything else is '?'.
unsigned char To1252(char16_t c)
{
    // Entry i stands for byte 0x80 + i: 0x2022 is entry 21 and becomes 0x95. A 0 marks a byte
    // without a character, and the loop below skips it.
    static constexpr char16_t high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                          0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    // Codes 0x80 to 0x9F do not pass here: as Unicode they are control characters, which the table
    // does not hold, so they end as '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (int i = 0; i < 32; ++i)
        if (high[i] != 0 && high[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return '?';
}

// To1252 answers '?' both for a real question mark and for a character it lacks, so the question
// mark has to be tested by itself.
bool In1252(char16_t c) { return c == '?' || To1252(c) != '?'; }

// The letters and signs of the Symbol font's encoding that Windows-1252 lacks.
unsigned char ToSymbol(char16_t c)
{
    // The position in the string is the code: the letter at index i has the code of the i-th Latin
    // letter, so δ at index 3 is 'd'. Both strings must keep exactly 26 letters in this order,
    // since the loop below indexes them together.
    static constexpr char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static constexpr char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static constexpr std::pair<char16_t, unsigned char> signs[] = {
        {u'∀', 0x22}, {u'∃', 0x24}, {u'≅', 0x40}, {u'∴', 0x5C}, {u'⊥', 0x5E}, {u'∼', 0x7E}, {u'ϒ', 0xA1},
        {u'′', 0xA2}, {u'≤', 0xA3}, {u'∞', 0xA5}, {u'↔', 0xAB}, {u'←', 0xAC}, {u'↑', 0xAD}, {u'→', 0xAE},
        {u'↓', 0xAF}, {u'″', 0xB2}, {u'≥', 0xB3}, {u'∝', 0xB5}, {u'∂', 0xB6}, {u'≠', 0xB9}, {u'≡', 0xBA},
        {u'≈', 0xBB}, {u'⊃', 0xC9}, {u'⊇', 0xCA}, {u'⊂', 0xCC}, {u'⊆', 0xCD}, {u'∈', 0xCE}, {u'∉', 0xCF},
        {u'∠', 0xD0}, {u'∇', 0xD1}, {u'∏', 0xD5}, {u'√', 0xD6}, {u'⋅', 0xD7}, {u'∧', 0xD9}, {u'∨', 0xDA},
        {u'⇔', 0xDB}, {u'⇐', 0xDC}, {u'⇑', 0xDD}, {u'⇒', 0xDE}, {u'⇓', 0xDF}, {u'∑', 0xE5}, {u'∫', 0xF2},
        {u'∩', 0xC7}, {u'∪', 0xC8}, {u'∅', 0xC6}};
    for (int i = 0; i < 26; ++i) {
        if (lower[i] == c)
            return static_cast<unsigned char>('a' + i);
        if (upper[i] == c)
            return static_cast<unsigned char>('A' + i);
    }
    for (const auto& [u, code] : signs)
        if (u == c)
            return code;
    // No sign or letter above has the code 0, so callers can take 0 as "not in the Symbol font".
    return 0;
}

// How a piece of text goes into the file: in the selected font, in the Symbol font, or in the
// selected face with the character set of a code page.
struct TTextEncoding {
    int charset = -1;          // -1: the selected font's own
    const char* codec = nullptr;
    // The character set alone is compared, which is enough because each one stands only once in
    // kCodePages and so settles the codec too.
    friend bool operator==(const TTextEncoding& a, const TTextEncoding& b) { return a.charset == b.charset; }
};

// GDI's SYMBOL_CHARSET, written into the font record so that the reader takes the text bytes as
// the Symbol font's codes.
constexpr int SymbolCharset = 2;

// The order decides which page wins, as EncodingFor takes the first that has the character.
// Cyrillic letters also occur in Shift_JIS and GBK, but go out as windows-1251 because it stands
// earlier.
constexpr TTextEncoding kCodePages[] = {
    {238, "windows-1250"}, {204, "windows-1251"}, {161, "windows-1253"}, {162, "windows-1254"},
    {186, "windows-1257"}, {163, "windows-1258"}, {177, "windows-1255"}, {178, "windows-1256"},
    {222, "windows-874"},  {128, "Shift_JIS"},    {134, "GBK"},          {129, "windows-949"},
    {136, "Big5"}};

// The bytes of c in a code page; empty when the page lacks it.
QByteArray InCodePage(const char* codec, QChar c)
{
    QStringEncoder enc(codec);
    // Which codecs exist depends on how Qt was built. A page whose codec is unknown counts as
    // lacking the character, so the search simply goes on to the next page.
    if (!enc.isValid())
        return {};
    const QByteArray bytes = enc.encode(QStringView(&c, 1));
    // Decoding the bytes again and comparing catches an encoder that puts a substitute in place of
    // a character it lacks. Without this a wrong character could be written as if the page had it.
    QStringDecoder dec(codec);
    return !enc.hasError() && QString(dec.decode(bytes)) == QString(c) ? bytes : QByteArray();
}

// The bytes of c in an encoding (the selected font's: Windows-1252, or the Symbol font's own
// codes when its face is Symbol); empty when it has no such character.
QByteArray Encoded(const TTextEncoding& e, QChar c, bool symbolFace)
{
    const char16_t u = c.unicode();
    if (e.charset < 0) {
        // With a Symbol face the text is taken to hold the font's own codes already, so values up
        // to 0xFF pass unchanged and Windows-1252 plays no part.
        if (symbolFace)
            return u <= 0xFF ? QByteArray(1, char(u)) : QByteArray();
        return In1252(u) ? QByteArray(1, char(To1252(u))) : QByteArray();
    }
    if (e.charset == SymbolCharset) {
        const unsigned char code = ToSymbol(u);
        return code ? QByteArray(1, char(code)) : QByteArray();
    }
    return InCodePage(e.codec, c);
}

// The encoding for c when the present one lacks it: the selected font's, the Symbol font, then the
// code pages; the selected font's (with "?") when none has it.
TTextEncoding EncodingFor(QChar c, bool symbolFace)
{
    if (!Encoded(TTextEncoding{}, c, symbolFace).isEmpty())
        return {};
    if (ToSymbol(c.unicode()))
        return TTextEncoding{SymbolCharset, nullptr};
    for (const TTextEncoding& e : kCodePages)
        if (!InCodePage(e.codec, c).isEmpty())
            return e;
    // The same value as for a character the selected font has. Encoded still returns nothing for
    // it, and that is how Text knows to write "?".
    return {};
}

// Builds the whole metafile in memory: the constructor writes both headers, the drawing calls
// append records between Begin and End, and Finish patches the sizes. Setup has to come before any
// drawing, because it sets the origin that Dev subtracts. Most records hold their parameters in
// the reverse order of the GDI call, so y comes before x and bottom before left. The reader
// numbers objects itself, so m_used must mirror its table exactly.
class TPlaceableSink : public TMetaRecordSink {
public:
    TPlaceableSink(int width, int height, double ppcmX)
    {
        // Placeable header: key, no handle, bounding box, units per inch, reserved, checksum.
        m_out.U32(0x9AC6CDD7);
        m_out.U16(0);
        // The bounding box as left, top, right, bottom; here the order is not reversed as it is in
        // the records.
        m_out.I16(0);
        m_out.I16(0);
        m_out.I16(width);
        m_out.I16(height);
        // Pixels per centimetre become pixels per inch: 37.8 * 2.54 = 96.01, stored as 96. The
        // lower limit of 1 keeps a reader from dividing by zero.
        m_out.U16(unsigned(std::clamp<long>(std::lround(ppcmX * 2.54), 1, 0xFFFF)));
        m_out.U32(0);
        unsigned sum = 0;
        // The checksum is the XOR of the ten 16-bit words written so far, 20 bytes in all. The
        // casts to uint8_t stop a byte above 0x7F from being sign-extended into the high half.
        for (int i = 0; i < 10; ++i)
            sum ^= unsigned(std::uint8_t(m_out.Data()[2 * i])) | (unsigned(std::uint8_t(m_out.Data()[2 * i + 1])) << 8);
        m_out.U16(sum);
        // Standard header, sizes patched at the end.
        m_out.U16(1);       // in memory
        // The size of this header in 16-bit words: 9 words are 18 bytes.
        m_out.U16(9);
        m_out.U16(0x0300);
        // From here on the fields are placeholders. Finish fills in the file size at offset 28,
        // the object count at 32 and the largest record at 34.
        m_out.U32(0);
        m_out.U16(0);
        m_out.U32(0);
        m_out.U16(0);
    }

    void Setup(int width, int height, TPoint origin) override
    {
        // Dev reads this for every coordinate, so it must be set before the first drawing record.
        m_origin = origin;
        Words(META_SETMAPMODE, {1});   // MM_TEXT
        // Bottom, right, top, left. The picture's own area becomes the outermost clip, which later
        // IntersectClip calls can only narrow.
        Words(META_INTERSECTCLIPRECT, {height, width, 0, 0});
        Words(META_SETWINDOWEXT, {height, width});
        Words(META_SETWINDOWORG, {0, 0});
        Words(META_SETPOLYFILLMODE, {1, 0});
        Words(META_SETTEXTALIGN, {0, 0});
        Words(META_SETBKMODE, {1, 0});
    }
    void SaveDC() override { Words(META_SAVEDC, {}); }
    // -1 means the state saved last, so SaveDC and RestoreDC have to be called in pairs like
    // brackets.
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
        // The width is stored as a point of which only x counts, hence the 0 that follows. Widths
        // below 1 are raised to 1.
        m_out.I16(std::max(1, pen.Width));
        m_out.I16(0);
        m_out.U32(ColorToRGB(pen.Color));
        End();
        // Each created object must be reported here, or FreeSlot would later hand out a number
        // that the reader has already given away.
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
    bool SelectNullBrush() override { return false; }   // no stock objects in this format
    void CreateFont(int slot, const TFont& font, int pixels) override
    {
        // Kept with its pixel height so that Text can create a font of the same size with another
        // character set.
        m_fonts[slot] = {font, pixels};
        Begin(META_CREATEFONTINDIRECT);
        WriteLogFontHead(m_out, font, pixels, false);
        // The face name field of a GDI logical font has 32 characters including the closing zero,
        // which leaves 31 for the name.
        const QString face = font.Name.left(31);
        for (QChar c : face)
            m_out.U8(To1252(c.unicode()));
        m_out.U8(0);
        End();
        Took(slot);
    }
    void Select(int slot) override
    {
        Words(META_SELECTOBJECT, {slot});
        // Pens and brushes are selected through the same record. Only a slot that holds a font may
        // change m_font, otherwise Text would lose track of the current font.
        if (m_fonts.count(slot))
            m_font = slot;
    }
    void Delete(int slot) override
    {
        Words(META_DELETEOBJECT, {slot});
        if (std::size_t(slot) < m_used.size())
            m_used[std::size_t(slot)] = false;
        // The slot may next be given to a pen or brush, and a font left in the map would make
        // Select take that object for a font.
        m_fonts.erase(slot);
        if (m_font == slot)
            m_font = -1;
    }
    void RasterOp(int rop2) override { Words(META_SETROP2, {rop2, 0}); }
    void TextColor(TColor c) override { Color(META_SETTEXTCOLOR, c); }
    void TextBack(bool opaque, TColor c) override
    {
        Words(META_SETBKMODE, {opaque ? 2 : 1, 0});
        // The background colour has no effect while the mode is transparent, so it is written only
        // for opaque text.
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
        // The format has no Bezier record, so curves are turned into straight segments and written
        // as a polyline.
        const std::vector<TPoint> flat = kind == TMetaOpKind::PolyBezier ? FlattenBeziers(pts, TMetafileCanvas::BezierSteps) : pts;
        // A record holds at most 32767 points: a long polyline goes on in the next record.
        constexpr std::size_t limit = 32767;
        // A polygon is not split, because each record would be closed and filled by itself. One
        // with more than 32767 points keeps only the first 32767.
        if (kind == TMetaOpKind::Polygon || flat.size() <= limit) {
            PolyRecord(kind, flat, 0, std::min(flat.size(), limit));
            return;
        }
        // Steps of limit - 1 make neighbouring records share a point, so the line has no gap. With
        // 40000 points the first record holds points 0 to 32766 and the second the 7234 points
        // from 32766 to 39999. The loop condition prevents a last record of a single point.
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
        // Fully reversed: the end point, the start point, then the box from bottom to left.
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
    // Characters the selected font's encoding lacks go in pieces of their own, each in a font of
    // the same face and size that has them (Greek letters in the Symbol font).
    void Text(TPoint p, const QString& text, const std::vector<int>& dx) override
    {
        const auto font = m_fonts.find(m_font);
        const bool symbolFace = font != m_fonts.end() &&
                                font->second.first.Name.compare(u"Symbol", Qt::CaseInsensitive) == 0;
        const qsizetype n = std::min<qsizetype>(text.size(), 0x7FFF);
        int x = p.x;
        for (qsizetype i = 0; i < n;) {
            const TTextEncoding e = font == m_fonts.end() ? TTextEncoding{} : EncodingFor(text[i], symbolFace);
            QByteArray bytes;
            std::vector<int> spacing;
            int width = 0;
            for (; i < n; ++i) {
                // A piece goes on as long as its encoding has the next character, even if the
                // selected font has it too: Latin letters after a Japanese character stay in the
                // Shift_JIS piece and cause no further font change.
                QByteArray b = Encoded(e, text[i], symbolFace);
                if (b.isEmpty() && !(e == EncodingFor(text[i], symbolFace)))
                    break;
                if (b.isEmpty())
                    b = "?";
                const int d = dx[std::size_t(i)];
                bytes += b;
                spacing.push_back(d);
                // The reader expects one distance per byte, not per character. A two-byte
                // character with distance 12 therefore gets 12 and 0, which keeps the advance
                // right.
                spacing.resize(spacing.size() + std::size_t(b.size() - 1), 0);
                width += d;
            }
            if (e.charset < 0) {
                TextRecord({x, p.y}, bytes, spacing);
            } else {
                TFont other = font->second.first;
                other.Charset = e.charset;
                if (e.charset == SymbolCharset)
                    other.Name = QStringLiteral("Symbol");
                const int selected = m_font;
                // Must be the number the reader will assign to the font created next. A wrong one
                // would make the Select below pick another object.
                const int slot = FreeSlot();
                CreateFont(slot, other, font->second.second);
                Select(slot);
                TextRecord({x, p.y}, bytes, spacing);
                // The former font goes back before the other is deleted: a selected object must
                // not be deleted, and Delete would reset m_font to -1 if it still named this slot.
                Select(selected);
                Delete(slot);
            }
            // The next piece starts where the distances of this one end, so the text runs on
            // without a gap.
            x += width;
        }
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
            // The pixels are read as 32-bit values, so the image has to be in a 32-bit ARGB
            // format.
            const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
            auto* p = reinterpret_cast<QRgb*>(paint.scanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                // Transparency becomes all or nothing: alpha 128 and above is drawn fully,
                // anything below is left out.
                const bool shown = qAlpha(src[x]) >= 128;
                m[x] = shown ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                p[x] = shown ? (src[x] | 0xFF000000u) : qRgb(0, 0, 0);
            }
        }
        // The mask must be painted first. In the other order its black parts would wipe out the
        // picture just drawn.
        StretchDib(dest, mask, 0x008800C6);
        StretchDib(dest, paint, 0x00EE0086);
    }
    QByteArray Finish(int handles) override
    {
        Words(META_EOF, {});
        constexpr qsizetype headerAt = 22;
        // Sizes are counted in 16-bit words, and the 22 bytes of the placeable header are not part
        // of the metafile proper.
        m_out.PatchU32(headerAt + 6, std::uint32_t((m_out.Size() - headerAt) / 2));
        // The temporary fonts made in Text can use slots beyond the caller's count, so the larger
        // number is taken. Too small a table would leave the reader without room for them.
        m_out.PatchU16(headerAt + 10, unsigned(std::clamp(std::max(handles, m_slots), 0, 0xFFFF)));
        m_out.PatchU32(headerAt + 12, m_maxRecord);
        return m_out.Data();
    }

private:
    TPoint Dev(TPoint p) const { return RelativeTo(m_origin, p); }
    TRect Dev(const TRect& r) const { return RelativeTo(m_origin, r); }
    void Begin(unsigned function)
    {
        m_start = m_out.Size();
        // A placeholder for the record's length, patched by End. m_start holds just one position,
        // so records cannot be nested.
        m_out.U32(0);
        m_out.U16(function);
    }
    void End()
    {
        m_out.PadTo(2);
        // The length includes the size field and the function number: LineTo has 2 + 1 + 2 = 5
        // words. This is why the padding has to come first.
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
            // Unlike in MoveTo and LineTo, the points of a polygon or polyline are stored with x
            // first.
            const TPoint d = Dev(pts[i]);
            m_out.I16(d.x);
            m_out.I16(d.y);
        }
        End();
    }
    void Took(int slot)
    {
        // A high-water mark that Delete does not lower, since the reader's table must hold the
        // largest number of slots ever in use.
        m_slots = std::max(m_slots, slot + 1);
        if (std::size_t(slot) >= m_used.size())
            m_used.resize(std::size_t(slot) + 1, false);
        m_used[std::size_t(slot)] = true;
    }
    // The slot the reader puts the next object in: the lowest free one.
    int FreeSlot() const
    {
        // With slots 0 and 2 taken this gives 1. When none is free, find stops at the end and the
        // result is the next new slot, which Took then adds.
        const auto it = std::find(m_used.begin(), m_used.end(), false);
        return int(it - m_used.begin());
    }
    void TextRecord(TPoint p, const QByteArray& bytes, const std::vector<int>& dx)
    {
        const TPoint d = Dev(p);
        Begin(META_EXTTEXTOUT);
        m_out.I16(d.y);
        m_out.I16(d.x);
        m_out.I16(bytes.size());
        // No option flags, which also tells the reader that no rectangle stands between this word
        // and the text.
        m_out.U16(0);
        m_out.Bytes(bytes);
        // Text of odd length gets a filler byte, so that the distances start on a word boundary.
        // The count above does not include it.
        m_out.PadTo(2);
        for (int v : dx)
            m_out.I16(v);
        End();
    }
    void StretchDib(const TRect& dest, const QImage& image, std::uint32_t rop)
    {
        const TRect d = Dev(dest);
        Begin(META_STRETCHDIB);
        m_out.U32(rop);
        m_out.U16(0);   // DIB_RGB_COLORS
        // Source height and width, source y and x, then the target's height, width, top and left.
        m_out.I16(image.height());
        m_out.I16(image.width());
        m_out.I16(0);
        m_out.I16(0);
        // Widened before subtracting, because two 32-bit edges far apart would overflow an int.
        m_out.I16((long long)d.Bottom - d.Top);
        m_out.I16((long long)d.Right - d.Left);
        m_out.I16(d.Top);
        m_out.I16(d.Left);
        m_out.Bytes(DibHeader(image, 24));
        m_out.Bytes(DibRows(image, 24));
        End();
    }

    TLeBytes m_out;
    TPoint m_origin;
    qsizetype m_start = 0;
    // Starts at 3 words, the length of a record without parameters such as the closing one.
    std::uint32_t m_maxRecord = 3;
    int m_slots = 0;
    std::vector<bool> m_used;                          // the object slots taken
    std::map<int, std::pair<TFont, int>> m_fonts;      // font slots: the font and its pixel height
    int m_font = -1;                                   // the selected font's slot
};

} // namespace

std::unique_ptr<TMetaRecordSink> MakePlaceableSink(int width, int height, double ppcmX)
{
    return std::make_unique<TPlaceableSink>(width, height, ppcmX);
}

} // namespace planora
