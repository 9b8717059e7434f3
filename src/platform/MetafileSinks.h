#pragma once
// The two record writers behind TMetafileCanvas, and the little-endian appender they share.
#include "platform/Metafile.h"

#include <cstdint>
#include <memory>

namespace planora {

class TLeBytes {
public:
    void U8(unsigned v) { m_data.append(char(v & 0xFF)); }
    void U16(unsigned v) { U8(v); U8(v >> 8); }
    void I16(long long v) { U16(std::uint16_t(ClampToInt16(v))); }
    void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
    void I32(long long v) { U32(std::uint32_t(ClampToInt32(v))); }
    void F32(float v);
    void Bytes(const QByteArray& b) { m_data.append(b); }
    void PadTo(int multiple) { while (m_data.size() % multiple) U8(0); }
    void PatchU32(qsizetype at, std::uint32_t v);
    void PatchU16(qsizetype at, unsigned v);
    [[nodiscard]] qsizetype Size() const { return m_data.size(); }
    [[nodiscard]] const QByteArray& Data() const { return m_data; }
    void Reserve(qsizetype n) { m_data.reserve(n); }

private:
    QByteArray m_data;
};

// The logical font up to its face name: height (negative: the character height), width, escapement,
// orientation and weight as 32-bit (wide) or 16-bit values, then the eight flag and class bytes.
void WriteLogFontHead(TLeBytes& out, const TFont& font, int pixels, bool wide);
// The logical brush's style and hatch codes.
[[nodiscard]] unsigned BrushStyleCode(const TBrush& brush);
[[nodiscard]] unsigned BrushHatchCode(const TBrush& brush);

// A point or rectangle relative to the picture's top-left corner (both writers put their records
// so), clamped to 32 bits.
[[nodiscard]] TPoint RelativeTo(TPoint origin, TPoint p);
[[nodiscard]] TRect RelativeTo(TPoint origin, const TRect& r);

// The GDI binary raster mode of a canvas raster operation.
[[nodiscard]] int Rop2Code(TRasterOp rop);

[[nodiscard]] std::unique_ptr<TMetaRecordSink> MakeEnhancedSink(int width, int height, double ppcmX, double ppcmY,
                                                                const QString& description);
[[nodiscard]] std::unique_ptr<TMetaRecordSink> MakePlaceableSink(int width, int height, double ppcmX);

} // namespace planora
