#pragma once
// The small records that the two legacy binary generations share: 16-bit integers and counted
// strings, the oldest generation's pen and brush tables and its object type codes, the classes the
// applet viewer cannot show, bitmaps inside component streams and as zlib-compressed hexadecimal
// text inside XML, resolution patches of exported BMP and JPEG streams, and file times.
//
// Input is untrusted: every count and size is checked against the bytes that are there before
// anything is allocated, inflated data must have exactly the declared length, and pictures are
// capped at MaxBitmapPixels.
#include "platform/Canvas.h"
#include "platform/ClassRegistry.h"
#include "platform/LegacyStream.h"

#include <QDateTime>
#include <QImage>
#include <QIODevice>
#include <cstdint>
#include <memory>
#include <vector>

namespace planora {

// Record tags of the oldest generation.
inline constexpr std::uint16_t TagObjectList = 50;
inline constexpr std::uint16_t TagPen = 150;
inline constexpr std::uint16_t TagBrush = 151;
inline constexpr std::uint16_t TagObjectNumber = 152;

// Largest picture (width times height) that a reader accepts.
inline constexpr qint64 MaxBitmapPixels = 64LL * 1024 * 1024;

// German texts of this unit (resource ids 62000..62009).
enum TLegacyRecordText : int {
    lrtPenExpected = 62000,      // "Stift-Daten erwartet!"
    lrtBrushExpected = 62001,    // "Pinsel-Daten erwartet!"
    lrtBadBitmapText = 62002,    // "Ungültige Bilddaten im Text."
    lrtBadBitmap = 62003,        // "Ungültige Bilddaten."
    lrtInflateFailed = 62004,    // "Fehler beim Entpacken der Bilddaten."
};
void RegisterLegacyRecordTexts();
[[nodiscard]] QString LegacyRecordText(int id);

// --- integers and strings ---
[[nodiscard]] int ReadStreamSmallInt(TLegacyReader& s);
// The character count as 16 bits, then the characters, one byte each (Windows-1252); a text longer
// than 65535 characters is cut there.
void WriteStreamStr(TLegacyWriter& s, const QString& text);
// Reads the 16-bit count n and n characters; keeps at most maxLen of them (255 when maxLen <= 0 or
// above 255) and skips the rest, so the stream stays in step. A count beyond the data raises
// EStreamError.
void ReadStreamStr(TLegacyReader& s, int maxLen, QString& text);

// --- pens and brushes of the oldest generation ---
struct TLogPen {
    int Style = 0;
    TPoint Width;   // x is the width; y is unused
    TColor Color = 0;
};

struct TLogBrush {
    int Style = 0;
    TColor Color = 0;
    int Hatch = 0;
};

class TStift {
public:
    virtual ~TStift() = default;
    // Reads a pen record (after its tag) and makes the canvas pen from it.
    [[nodiscard]] static std::unique_ptr<TStift> Load(TLegacyReader& s);
    // Releases the device pen.
    virtual void Done();

    TLogPen Daten;
    TPen PenHandle;
    bool HasPen = false;
    bool is_used = false;
};

class TPinsel {
public:
    virtual ~TPinsel() = default;
    [[nodiscard]] static std::unique_ptr<TPinsel> Load(TLegacyReader& s);
    virtual void Done();

    TLogBrush Daten;
    TBrush BrushHandle;
    bool HasBrush = false;
    bool is_used = false;
};

class TStiftListe {
public:
    // Count, two ignored words, then count entries of tag 150 and a pen record; a wrong tag raises
    // EStreamError "Stift-Daten erwartet!".
    [[nodiscard]] static TStiftListe Load(TLegacyReader& s);
    std::vector<std::unique_ptr<TStift>> Items;
};

class TPinselListe {
public:
    // As TStiftListe with tag 151 and "Pinsel-Daten erwartet!".
    [[nodiscard]] static TPinselListe Load(TLegacyReader& s);
    std::vector<std::unique_ptr<TPinsel>> Items;
};

// --- class tables ---

// The class name for a type code of the oldest format; "TGeoObj" for any other code.
[[nodiscard]] const char* ClassNameOfLegacyTypeCode(int code);
// The registered class for a type code (TGeoObj's for unknown codes); null when not registered.
template <class Base>
[[nodiscard]] const ClassInfo* ClassOfLegacyTypeCode(int code, const ClassRegistry<Base>& registry)
{
    return registry.Find(QString::fromLatin1(ClassNameOfLegacyTypeCode(code)));
}

// False for objects of the classes the applet viewer cannot show or of classes derived from them.
[[nodiscard]] bool IsAppletSupported(const ClassInfo& info);
template <class Obj>
[[nodiscard]] bool IsAppletSupported(const Obj& obj)
{
    return IsAppletSupported(obj.GetClassInfo());
}

// --- bitmaps ---

// A picture from BMP file bytes, within MaxBitmapPixels; false (bitmap unchanged) otherwise.
[[nodiscard]] bool LoadBitmapFromBytes(const QByteArray& bytes, QImage& bitmap);
// Next value an integer byte count, then that many bytes of a BMP: 0 on success (also for a count
// of 0 or less, which reads nothing more). 1 when the next value is not an integer or reading or
// loading fails; the reader is then back where it was. Never throws.
[[nodiscard]] int LoadBitmapFromReader(TValueReader& r, QImage& bitmap);
// Appends the text form: uncompressed size, ";", CR LF, then the zlib data as 8-digit hexadecimal
// little-endian words, CR LF after every 11th, the last group padded with zero bytes.
void BitmapToHexStr(const QImage& bitmap, QString& text);
// Reads the text form; raises EConvertError on malformed text and EStreamError when the data do
// not inflate to exactly the declared size or do not hold a picture.
void HexStrToBitmap(const QString& text, QImage& bitmap);

// Resolution patches of exported pictures; the stream is at position 0 afterwards.
void SetBmpStreamDPI(QIODevice& stream, int dpi);
void SetJpegStreamDPI(QIODevice& stream, int dpi);

// --- file times ---

// Reads the system's time-zone information (once at start).
void InitTimeZoneInfo();
// A file time (100-ns intervals since 1601-01-01 UTC) as local date-time.
[[nodiscard]] QDateTime FileTimeToLocalDateTime(std::uint64_t fileTime);
// DOS date (upper 16 bits) and time (lower 16 bits), taken as local time; invalid fields give an
// invalid QDateTime.
[[nodiscard]] QDateTime DosDateTimeToLocalDateTime(std::uint32_t dosTime);

} // namespace planora
