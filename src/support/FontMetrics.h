#pragma once
// Text metrics for the formatted text: the cell height, ascent and em size of a font, and the
// advance width with the A and C widths of one glyph (A and C are negative where an italic glyph
// reaches beyond its cell). Every result is cached per font format, so re-measuring a text at a
// size it had before costs hash look-ups only. TQtFontMetrics measures with QFontMetricsF;
// TFakeFontMetrics gives fixed, font-independent numbers for layout tests.
#include <QFont>
#include <QHash>
#include <QString>
#include <cstdint>

namespace planora {

// One font format as the metrics see it: face, size in points (already scaled), bold, italic.
struct TFontKey {
    QString Name;
    int Size = 12;
    bool Bold = false;
    bool Italic = false;
    friend bool operator==(const TFontKey&, const TFontKey&) = default;
};
size_t qHash(const TFontKey& key, size_t seed = 0) noexcept;

struct TFontInfo {
    int Height = 0;     // cell height (ascent + descent)
    int Ascent = 0;
    int PixelSize = 0;  // em height in pixels
};

struct TGlyphMetrics {
    int Width = 0;  // advance width
    int A = 0;      // left bearing
    int B = 0;      // ink width
    int C = 0;      // right bearing
};

class TFontMetricsProvider {
public:
    virtual ~TFontMetricsProvider() = default;
    [[nodiscard]] TFontInfo FontInfo(const TFontKey& key);
    [[nodiscard]] TGlyphMetrics Glyph(const TFontKey& key, char32_t code);

    // Look-ups asked for, and those that missed the cache and really measured.
    [[nodiscard]] std::int64_t Queries() const noexcept { return m_queries; }
    [[nodiscard]] std::int64_t Measurements() const noexcept { return m_measurements; }
    void ResetCounters() noexcept { m_queries = m_measurements = 0; }
    void ClearCache() { m_cache.clear(); }

protected:
    virtual TFontInfo MeasureFont(const TFontKey& key) = 0;
    virtual TGlyphMetrics MeasureGlyph(const TFontKey& key, char32_t code) = 0;

private:
    struct Entry {
        bool HasInfo = false;
        TFontInfo Info;
        QHash<char32_t, TGlyphMetrics> Glyphs;
    };
    Entry& EntryFor(const TFontKey& key) { return m_cache[key]; }
    QHash<TFontKey, Entry> m_cache;
    std::int64_t m_queries = 0;
    std::int64_t m_measurements = 0;
};

// Metrics of real fonts at a device resolution (96 dpi like the screen and the canvas's images).
class TQtFontMetrics : public TFontMetricsProvider {
public:
    explicit TQtFontMetrics(int dpi = 96) : m_dpi(dpi) {}
    [[nodiscard]] QFont MakeFont(const TFontKey& key) const;
    [[nodiscard]] int PixelSize(int pointSize) const;

protected:
    TFontInfo MeasureFont(const TFontKey& key) override;
    TGlyphMetrics MeasureGlyph(const TFontKey& key, char32_t code) override;

private:
    int m_dpi;
};

// Deterministic metrics: em size = Size pixels, ascent = Size, height = Size + Size / 4; advance
// Size / 2 (a "W" or "M" twice that), bold one pixel wider; italic glyphs have A = -1 and
// C = -(Size / 6 + 1).
class TFakeFontMetrics : public TFontMetricsProvider {
protected:
    TFontInfo MeasureFont(const TFontKey& key) override;
    TGlyphMetrics MeasureGlyph(const TFontKey& key, char32_t code) override;
};

} // namespace planora
