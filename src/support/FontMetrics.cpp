/*
 * Measures fonts and glyphs and caches the results per font format. The public look-ups count each
 * query, consult the cache entry and call the virtual Measure methods on a miss. One subclass asks
 * Qt, the other computes fixed numbers.
 */
#include "support/FontMetrics.h"

#include "platform/Canvas.h"
#include "platform/NumberText.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>

namespace planora {

size_t qHash(const TFontKey& key, size_t seed) noexcept
{
    const unsigned flags = (key.Bold ? 1u : 0u) | (key.Italic ? 2u : 0u);
    return qHashMulti(seed, key.Name, key.Size, flags);
}

TFontInfo TFontMetricsProvider::FontInfo(const TFontKey& key)
{
    ++m_queries;
    // e refers into m_cache, so a Measure override must not look up another font here: a growing
    // hash would move the entry.
    Entry& e = EntryFor(key);
    if (!e.HasInfo) {
        ++m_measurements;
        e.Info = MeasureFont(key);
        e.HasInfo = true;
    }
    return e.Info;
}

TGlyphMetrics TFontMetricsProvider::Glyph(const TFontKey& key, char32_t code)
{
    ++m_queries;
    Entry& e = EntryFor(key);
    auto it = e.Glyphs.constFind(code);
    if (it != e.Glyphs.constEnd())
        return *it;
    ++m_measurements;
    const TGlyphMetrics g = MeasureGlyph(key, code);
    e.Glyphs.insert(code, g);
    return g;
}

int TQtFontMetrics::PixelSize(int pointSize) const
{
    // pixelSize() is -1 for a font sized in points, hence the lower bound.
    return std::max(1, ToQFont(TFont{QString(), pointSize}, m_dpi).pixelSize());
}

// The same QFont as the canvas makes for this format, so that measuring and painting agree.
QFont TQtFontMetrics::MakeFont(const TFontKey& key) const
{
    TFont f;
    f.Name = key.Name;
    f.Size = key.Size;
    f.Style = (key.Bold ? fsBold : 0u) | (key.Italic ? fsItalic : 0u);
    return ToQFont(f, m_dpi);
}

// Integer metrics as the canvas uses them to place text (QFontMetrics rounds like it).
TFontInfo TQtFontMetrics::MeasureFont(const TFontKey& key)
{
    const QFontMetrics fm(MakeFont(key));
    TFontInfo info;
    info.Ascent = fm.ascent();
    info.Height = fm.height();
    info.PixelSize = PixelSize(key.Size);
    return info;
}

TGlyphMetrics TQtFontMetrics::MeasureGlyph(const TFontKey& key, char32_t code)
{
    const QFontMetricsF fm(MakeFont(key));
    TGlyphMetrics g;
    g.Width = QFontMetrics(MakeFont(key)).horizontalAdvance(QString::fromUcs4(&code, 1));
    // The bearing calls take one QChar; characters above 0xFFFF keep A = C = 0.
    if (code <= 0xFFFF) {
        const QChar ch(static_cast<char16_t>(code));
        g.A = Round(fm.leftBearing(ch));
        g.C = Round(fm.rightBearing(ch));
    }
    g.B = g.Width - g.A - g.C;
    return g;
}

TFontInfo TFakeFontMetrics::MeasureFont(const TFontKey& key)
{
    return TFontInfo{key.Size + key.Size / 4, key.Size, key.Size};
}

TGlyphMetrics TFakeFontMetrics::MeasureGlyph(const TFontKey& key, char32_t code)
{
    TGlyphMetrics g;
    // Bold italic "W" at size 12: Width 6 * 2 + 1 = 13, A = -1, C = -3, so B = 17.
    g.Width = key.Size / 2 * ((code == U'W' || code == U'M') ? 2 : 1) + (key.Bold ? 1 : 0);
    if (key.Italic) {
        g.A = -1;
        g.C = -(key.Size / 6 + 1);
    }
    g.B = g.Width - g.A - g.C;
    return g;
}

} // namespace planora
