/*
 * Converts the records of an older document format: strings, pens and brushes, class codes,
 * embedded bitmaps and file times. Pens and brushes go from a TLegacyReader into lists that keep
 * the stored values beside the drawable ones. Bitmaps arrive either as counted BMP bytes or as hex
 * text, which is unpacked with zlib first; both ways end in LoadBitmapFromBytes, which enforces
 * the size limit. Sizes claimed by the input are checked before memory is set aside for them.
 * InitTimeZoneInfo sets the one variable shared between calls and should run before file times are
 * converted.
 */
#include "support/LegacyRecords.h"

#include "platform/Errors.h"
#include "platform/ResourceStrings.h"
#include "platform/DebugLog.h"

#include <QBuffer>
#include <QImageReader>
#include <QTimeZone>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace planora {

namespace {

// Used twice: registered as default texts, and searched directly by LegacyRecordText, so errors
// have a message even before registration.
constexpr ResourceText RecordTexts[] = {
    {lrtPenExpected, u"Stift-Daten erwartet!"},
    {lrtBrushExpected, u"Pinsel-Daten erwartet!"},
    {lrtBadBitmapText, u"Ungültige Bilddaten im Text."},
    {lrtBadBitmap, u"Ungültige Bilddaten."},
    {lrtInflateFailed, u"Fehler beim Entpacken der Bilddaten."},
};

// Bytes on the stream of one pen (tag, style, width, width y, colour) and one brush entry (tag,
// style, colour, hatch).
constexpr qint64 PenEntryBytes = 2 + 2 + 2 + 2 + 4;
constexpr qint64 BrushEntryBytes = 2 + 2 + 4 + 2;
// zlib cannot expand data by more than about 1032 : 1; a larger claim is a lie.
constexpr qint64 MaxInflateRatio = 1032;
// A BMP of MaxBitmapPixels at 32 bits per pixel, with room for its headers and palette.
constexpr qint64 MaxBitmapBytes = MaxBitmapPixels * 4 + 4096;
// Eleven groups of eight hex digits make lines of 88 characters. The reader drops line breaks, so
// the value affects only the layout.
constexpr int HexGroupsPerLine = 11;

[[noreturn]] void ThrowRecordError(int id)
{
    throw EStreamError(LegacyRecordText(id));
}

// Reads "count, two ignored words", checking that count entries of entryBytes can follow.
int ReadTableHeader(TLegacyReader& s, qint64 entryBytes)
{
    // The count is a 16-bit word, so it is never negative. It is checked against the stream before
    // the callers reserve memory: 100 pens need 1200 bytes to follow, 100 brushes 1000.
    const int count = s.ReadU16();
    (void)s.ReadU16();
    (void)s.ReadU16();
    s.Require(count * entryBytes);
    return count;
}

// Succeeds only if the data unpacks to exactly size bytes; shorter, longer and damaged data all
// throw. The buffer is allocated from size at once, so the caller has to limit size beforehand.
QByteArray InflateExactly(const QByteArray& compressed, qint64 size)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream zs;
    // The zeroed allocator fields make zlib use its own default memory functions; inflateInit
    // reads them, so they must be set before it.
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK)
        ThrowRecordError(lrtInflateFailed);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = uInt(out.size());
    int rc = inflate(&zs, Z_FINISH);
    // With the output full, one more byte of room tells whether the data would go on.
    if (rc == Z_BUF_ERROR && zs.avail_out == 0) {
        // With size 100 and 101 bytes of data, the first call fills the buffer and this one writes
        // byte 101 into probe, which uses up avail_out. With exactly 100 bytes only the end of the
        // stream is left to process and probe stays untouched.
        Bytef probe = 0;
        zs.next_out = &probe;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        if (zs.avail_out == 0)
            rc = Z_DATA_ERROR; // longer than declared
    }
    // total_out adds up over both calls. The result is taken before inflateEnd, which must run
    // before the throw so that zlib's state is freed on failure too.
    const bool complete = rc == Z_STREAM_END && zs.total_out == uLong(size);
    inflateEnd(&zs);
    if (!complete)
        ThrowRecordError(lrtInflateFailed);
    return out;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Writes bytes at pos; false on a short write.
bool PatchAt(QIODevice& stream, qint64 pos, const QByteArray& bytes)
{
    return stream.seek(pos) && stream.write(bytes) == bytes.size();
}

void ReportPatchFailure()
{
    WriteLogLine(QStringLiteral("Stream write error during DPI patch."));
}

// False until InitTimeZoneInfo has run; conversions then take Qt's local time instead of the
// system zone object.
bool g_timeZoneValid = false;

} // namespace

void RegisterLegacyRecordTexts()
{
    ResourceStrings::RegisterDefaults(RecordTexts);
}

// A registered text or one from a language file takes precedence over the built-in German one. An
// id found in neither place gives an empty string.
QString LegacyRecordText(int id)
{
    if (ResourceStrings::Has(id))
        return ResStr(id);
    for (const ResourceText& t : RecordTexts)
        if (t.id == id)
            return QString::fromUtf16(t.text);
    return QString();
}

// ------------------------------------------------------------------ integers and strings

int ReadStreamSmallInt(TLegacyReader& s)
{
    return s.ReadI16();
}

void WriteStreamStr(TLegacyWriter& s, const QString& text)
{
    // The length word counts encoded bytes, so it is taken after the conversion. Cutting the text
    // to 65535 characters keeps it in 16 bits as long as each character encodes to one byte.
    const QByteArray bytes = EncodeAnsi(text.left(0xFFFF));
    s.WriteU16(std::uint16_t(bytes.size()));
    s.WriteBytes(bytes);
}

// A maxLen of 0 or less, or above 255, means 255. The rest of a longer string is skipped so that
// the next record is read from its proper place: with n = 300 and maxLen = 40, 40 bytes are kept
// and 260 skipped.
void ReadStreamStr(TLegacyReader& s, int maxLen, QString& text)
{
    const int n = s.ReadU16();
    s.Require(n);
    const int limit = maxLen > 0 ? std::min(maxLen, 255) : 255;
    const int keep = std::min(n, limit);
    text = s.ReadAnsi(keep);
    s.Skip(n - keep);
}

// ------------------------------------------------------------------ pens and brushes

std::unique_ptr<TStift> TStift::Load(TLegacyReader& s)
{
    // The list has already consumed the tag, so the ten bytes of style, width x, width y and
    // colour follow, in this order. Daten keeps them as stored, while PenHandle gets values that
    // can be drawn.
    auto pen = std::make_unique<TStift>();
    pen->Daten.Style = s.ReadI16();
    pen->Daten.Width.x = s.ReadI16();
    pen->Daten.Width.y = s.ReadI16();
    pen->Daten.Color = s.ReadU32();
    // Styles beyond the clear pen (the inside-frame pen) draw solid.
    const int style = pen->Daten.Style >= psSolid && pen->Daten.Style <= psClear ? pen->Daten.Style : psSolid;
    // A stored width of 0 becomes 1, and the y width plays no part in drawing.
    pen->PenHandle = TPen{pen->Daten.Color, std::max(1, pen->Daten.Width.x), style};
    pen->HasPen = true;
    pen->is_used = true;
    return pen;
}

void TStift::Done()
{
    // Only the drawable pen is reset; Daten and is_used keep their values.
    PenHandle = TPen{};
    HasPen = false;
}

std::unique_ptr<TPinsel> TPinsel::Load(TLegacyReader& s)
{
    auto brush = std::make_unique<TPinsel>();
    brush->Daten.Style = s.ReadI16();
    brush->Daten.Color = s.ReadU32();
    brush->Daten.Hatch = s.ReadI16();
    // The platform's logical brush: solid 0, clear 1, hatched 2 with hatch codes 0..5.
    int style = bsSolid;
    // Styles other than 1 and 2 stay solid. A hatch code outside the range is moved to the nearest
    // end, so a negative one draws horizontal lines.
    if (brush->Daten.Style == 1)
        style = bsClear;
    else if (brush->Daten.Style == 2)
        style = std::clamp(bsHorizontal + brush->Daten.Hatch, int(bsHorizontal), int(bsDiagCross));
    brush->BrushHandle = TBrush{brush->Daten.Color, style};
    brush->HasBrush = true;
    brush->is_used = true;
    return brush;
}

void TPinsel::Done()
{
    BrushHandle = TBrush{};
    HasBrush = false;
}

TStiftListe TStiftListe::Load(TLegacyReader& s)
{
    TStiftListe list;
    const int count = ReadTableHeader(s, PenEntryBytes);
    list.Items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        // Each entry carries its own tag, so a stream that has lost its place is noticed at the
        // next pen. Items keeps the stream's order.
        s.ExpectTag(TagPen, LegacyRecordText(lrtPenExpected));
        list.Items.push_back(TStift::Load(s));
    }
    return list;
}

TPinselListe TPinselListe::Load(TLegacyReader& s)
{
    TPinselListe list;
    const int count = ReadTableHeader(s, BrushEntryBytes);
    list.Items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        s.ExpectTag(TagBrush, LegacyRecordText(lrtBrushExpected));
        list.Items.push_back(TPinsel::Load(s));
    }
    return list;
}

// ------------------------------------------------------------------ class tables

const char* ClassNameOfLegacyTypeCode(int code)
{
    struct Entry {
        int code;
        const char* name;
    };
    static constexpr Entry table[] = {
        {10, "TGPoint"},       {11, "TGLxLPt"},      {12, "TGDoublePt"},   {13, "TGSecondPt"},
        {14, "TGMiddlePt"},    {15, "TGMirrorPt"},   {16, "TGCoordPt"},    {17, "TGMovedPt"},
        {18, "TGRotatedPt"},   {20, "TGOrigin"},     {21, "TGaugePoint"},  {29, "TGAxis"},
        {30, "TGBaseLine"},    {31, "TGShortLine"},  {32, "TGLongLine"},   {33, "TGMSenkr"},
        {34, "TGLot"},         {35, "TGParall"},     {36, "TGWHalb"},      {37, "TGFixLine"},
        {38, "TGDirLine"},     {40, "TGBaseCircle"}, {41, "TGCircle"},     {42, "TGFixCircle"},
        {43, "TGXCircle"},     {44, "TGArc"},        {47, "TGVector"},     {48, "TGXLine"},
        {51, "TGPolygon"},     {52, "TGAngle"},      {61, "TGLocLine"},    {70, "TGTextObj"},
        {71, "TGName"},        {79, "TGComment"},    {81, "TGDistLine"},   {82, "TGAngleWidth"},
        {91, "TGNumberObj"},
    };
    // Codes between the listed ones, such as 19, fall through to "TGeoObj", so the result is never
    // null.
    for (const Entry& e : table)
        if (e.code == code)
            return e.name;
    return "TGeoObj";
}

bool IsAppletSupported(const ClassInfo& info)
{
    static constexpr const char* unsupported[] = {"TGOLLongLine", "TGOLCircle", "TGOLConic",
                                                  "TGVergingLine", "TGCheckControl"};
    // The walk goes up through the parents, so a class derived from a listed one is unsupported as
    // well.
    for (const ClassInfo* c = &info; c != nullptr; c = c->parent)
        for (const char* name : unsupported)
            if (std::strcmp(c->name, name) == 0)
                return false;
    return true;
}

// ------------------------------------------------------------------ bitmaps

bool LoadBitmapFromBytes(const QByteArray& bytes, QImage& bitmap)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, "BMP");
    // The limit is in whole megabytes; the added 1 makes up for the remainder the division drops.
    // In Qt it is a static setting and so applies to other image readers in the process too.
    reader.setAllocationLimit(int(MaxBitmapBytes / (1024 * 1024)) + 1);
    // The size comes from the header, before pixels are decoded, and is multiplied in 64 bits so
    // that huge dimensions cannot overflow.
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxBitmapPixels)
        return false;
    // Decoded into a local image first, so bitmap keeps its old content when reading fails.
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    bitmap = image;
    return true;
}

// Returns 0 for success and 1 for failure. A count of 0 or less is a valid empty picture: it gives
// 0 and leaves bitmap as it was.
int LoadBitmapFromReader(TValueReader& r, QImage& bitmap)
{
    const qsizetype start = r.Position();
    try {
        const TValueKind k = r.NextValue();
        if (k != TValueKind::Int8 && k != TValueKind::Int16 && k != TValueKind::Int32)
            return 1;
        const std::int32_t count = r.ReadInteger();
        if (count <= 0)
            return 0;
        // The count is compared with the bytes left before they are read. On failure the reader
        // goes back to the start, so the caller can try to read the value in another way.
        if (count > r.Stream().BytesLeft() || !LoadBitmapFromBytes(r.Stream().ReadBytes(count), bitmap)) {
            r.SetPosition(start);
            return 1;
        }
        return 0;
    } catch (const PlanoraError&) {
        r.SetPosition(start);
        return 1;
    }
}

void BitmapToHexStr(const QImage& bitmap, QString& text)
{
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        bitmap.save(&buffer, "BMP");
    }
    // compressedLen goes in as the buffer's capacity, the worst case for this input, and comes
    // back as the length really used, to which the array is then cut.
    uLongf compressedLen = compressBound(uLong(bmp.size()));
    QByteArray compressed(qsizetype(compressedLen), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &compressedLen,
                  reinterpret_cast<const Bytef*>(bmp.constData()), uLong(bmp.size()), 9) != Z_OK)
        compressedLen = 0;
    compressed.truncate(qsizetype(compressedLen));

    QString out = QString::number(bmp.size()) + QStringLiteral(";\r\n");
    out.reserve(out.size() + compressed.size() * 2 + compressed.size() / 16 + 16);
    // Groups of four bytes; the last group holds the 0..3 remaining bytes and zero filler.
    int groups = 0;
    // The "<=" is deliberate: 8 bytes give three groups, the last all zero, and 10 bytes also give
    // three, the last with two bytes and two zeros.
    for (qsizetype pos = 0; pos <= compressed.size(); pos += 4) {
        std::uint32_t word = 0;
        // The first byte goes into the lowest bits, so the bytes 01 02 03 04 are written as
        // "04030201".
        for (int i = 0; i < 4 && pos + i < compressed.size(); ++i)
            word |= std::uint32_t(static_cast<unsigned char>(compressed[pos + i])) << (8 * i);
        out += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0')).toUpper();
        if (++groups % HexGroupsPerLine == 0)
            out += QStringLiteral("\r\n");
    }
    text += out;
}

// The reverse of BitmapToHexStr. Malformed text throws EConvertError; well-formed text whose
// picture data is unusable throws EStreamError.
void HexStrToBitmap(const QString& text, QImage& bitmap)
{
    const qsizetype semi = text.indexOf(QLatin1Char(';'));
    if (semi < 0)
        throw EConvertError(LegacyRecordText(lrtBadBitmapText));
    bool ok = false;
    const qint64 size = text.left(semi).trimmed().toLongLong(&ok);
    if (!ok || size <= 0)
        throw EConvertError(LegacyRecordText(lrtBadBitmapText));

    QString hex = text.mid(semi + 1);
    hex.remove(QLatin1Char('\r'));
    hex.remove(QLatin1Char('\n'));
    QByteArray compressed;
    compressed.reserve(hex.size() / 2 + 4);
    // Undoes the byte order: "04030201" gives 01 02 03 04 again. A short last group counts as the
    // low digits, so "AB" gives AB 00 00 00. Blanks are not skipped and make the text invalid.
    for (qsizetype pos = 0; pos < hex.size(); pos += 8) {
        std::uint32_t word = 0;
        for (qsizetype i = pos; i < std::min(pos + 8, hex.size()); ++i) {
            const int d = HexDigit(hex.at(i));
            if (d < 0)
                throw EConvertError(LegacyRecordText(lrtBadBitmapText));
            word = (word << 4) | std::uint32_t(d);
        }
        for (int i = 0; i < 4; ++i)
            compressed.append(char((word >> (8 * i)) & 0xFF));
    }
    // Tested before InflateExactly allocates size bytes: four compressed bytes may claim at most 5
    // * 1032 = 5160.
    if (size > MaxBitmapBytes || size > (compressed.size() + 1) * MaxInflateRatio)
        ThrowRecordError(lrtBadBitmap);
    // The filler after the end of the zlib data is ignored by the inflater.
    const QByteArray bmp = InflateExactly(compressed, size);
    if (!LoadBitmapFromBytes(bmp, bitmap))
        ThrowRecordError(lrtBadBitmap);
}

void SetBmpStreamDPI(QIODevice& stream, int dpi)
{
    // The BMP header counts pixels per metre: 96 dpi is 3779.53, rounded to 3780. A result outside
    // the 32-bit range is stored as 0.
    const double ppm = std::nearbyint(double(dpi) * 100.0 / 2.54);
    const std::int32_t value = std::isfinite(ppm) && std::abs(ppm) < 2147483647.0 ? std::int32_t(ppm) : 0;
    TLegacyWriter w;
    w.WriteI32(value);
    // Bytes 38 and 42 of a BMP file hold the horizontal and vertical resolution. A failed write is
    // only logged, and the stream is left at its start either way.
    if (!PatchAt(stream, 38, w.Data()) || !PatchAt(stream, 42, w.Data()))
        ReportPatchFailure();
    stream.seek(0);
}

void SetJpegStreamDPI(QIODevice& stream, int dpi)
{
    if (!stream.seek(0)) {
        stream.seek(0);
        return;
    }
    const QByteArray head = stream.read(60);
    // The JFIF header stands at the very start of a file, so 60 bytes are enough to find it.
    // Without it the stream stays unchanged.
    const qsizetype at = head.indexOf("JFIF");
    if (at >= 0) {
        // The units byte sits 6 bytes behind the (1-based) position of "JFIF", the densities after it.
        const auto d = std::uint16_t(std::clamp(dpi, 0, 0xFFFF));
        QByteArray patch;
        // Unit 1 means dots per inch. JPEG stores the high byte first, so 300 dpi is written as 01
        // 2C, once for each direction. With "JFIF" at offset 6 the patch starts at byte 13.
        patch.append(char(1));
        for (int i = 0; i < 2; ++i) {
            patch.append(char(d >> 8));
            patch.append(char(d & 0xFF));
        }
        if (!PatchAt(stream, at + 1 + 6, patch))
            ReportPatchFailure();
    }
    stream.seek(0);
}

// ------------------------------------------------------------------ file times

void InitTimeZoneInfo()
{
    g_timeZoneValid = QTimeZone::systemTimeZone().isValid();
}

QDateTime FileTimeToLocalDateTime(std::uint64_t fileTime)
{
    // 100-ns ticks from 1601-01-01 to 1970-01-01.
    constexpr std::int64_t EpochDiffMs = 11644473600000LL;
    // Dividing while still unsigned brings the value into signed range before the subtraction.
    // Ticks below a millisecond are dropped, and times before the Unix epoch come out negative.
    const std::int64_t ms = std::int64_t(fileTime / 10000u) - EpochDiffMs;
    if (g_timeZoneValid)
        return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::systemTimeZone());
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

QDateTime DosDateTimeToLocalDateTime(std::uint32_t dosTime)
{
    // The high word is the date, the low word the time, with seconds in steps of two: 0x6BCA is
    // hour 13, minute 30 and 10 * 2 = 20 seconds.
    const std::uint32_t d = dosTime >> 16;
    const std::uint32_t t = dosTime & 0xFFFF;
    const QDate date(int(1980 + (d >> 9)), int((d >> 5) & 0x0F), int(d & 0x1F));
    const QTime time(int(t >> 11), int((t >> 5) & 0x3F), int((t & 0x1F) * 2));
    // Bit patterns can hold impossible values, such as month 0 in an all-zero word or 62 seconds;
    // these give a null QDateTime.
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const QDateTime local(date, time);
    // Goes through a file time so that both conversions share the same time zone handling. The
    // year is at least 1980, so the sum is positive before the cast.
    const std::uint64_t fileTime = std::uint64_t(local.toMSecsSinceEpoch() + 11644473600000LL) * 10000u;
    return FileTimeToLocalDateTime(fileTime);
}

} // namespace planora
