/*
 * Reads and writes little-endian binary data and, on top of it, tagged values whose kind byte
 * precedes the payload. TLegacyReader keeps a byte array and a position; its numeric and text
 * reads go through Take, which checks the remaining length before it advances, and TLegacyWriter
 * appends the same layouts to its array. TValueReader and TValueWriter work through such a reader
 * or writer, so calls must follow the order of the values in the stream. NextValue peeks at a kind
 * and ReadValue consumes it. Bad input raises EStreamError, and ThrowStreamError looks up its text
 * by id.
 */
#include "platform/LegacyStream.h"

#include "platform/Errors.h"
#include "platform/ResourceStrings.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace planora {

namespace {

// Serves twice: as the defaults handed to ResourceStrings and as the fallback that StreamErrorText
// searches itself.
constexpr ResourceText StreamTexts[] = {
    {steEndOfData, u"Unerwartetes Ende der Daten."},
    {steBadValue, u"Ungültiger Wert im Datenstrom."},
    {steTooLarge, u"Längenangabe im Datenstrom zu groß."},
    {steBadPosition, u"Ungültige Position im Datenstrom."},
    {steWrongTag, u"Unerwartete Datensatzkennung."},
};

// Windows-1252 code points of the bytes 0x80..0x9F (0 where the code page leaves the byte unused);
// every other byte is the Latin-1 character of the same value.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char EncodeAnsiChar(char16_t u)
{
    // Returning here for everything below 0x80 also keeps U+0000 away from the table search, where
    // it would match the zeros that mark unused bytes.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    // The index is the offset from 0x80: the euro sign U+20AC is entry 0 and gives byte 0x80,
    // U+201E is entry 4 and gives 0x84.
    for (std::size_t i = 0; i < Cp1252High.size(); ++i)
        if (Cp1252High[i] == u)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString DecodeAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // miss the range test below.
        const auto b = static_cast<unsigned char>(ch);
        // An unused byte keeps its own value, so 0x81 becomes U+0081 instead of a null character.
        if (b >= 0x80 && b <= 0x9F && Cp1252High[b - 0x80] != 0)
            out.append(QChar(Cp1252High[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

// Gives exactly one byte per UTF-16 unit, so a character stored as a surrogate pair becomes two
// question marks.
QByteArray EncodeAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(EncodeAnsiChar(c.unicode()));
    return out;
}

void RegisterLegacyStreamTexts()
{
    ResourceStrings::RegisterDefaults(StreamTexts);
}

QString StreamErrorText(int id)
{
    // The built-in table answers when no text is registered for the id, so errors stay readable
    // before RegisterLegacyStreamTexts has run. An id unknown to both gives a null string.
    if (ResourceStrings::Has(id))
        return ResStr(id);
    for (const ResourceText& t : StreamTexts)
        if (t.id == id)
            return QString::fromUtf16(t.text);
    return QString();
}

void ThrowStreamError(int id)
{
    throw EStreamError(StreamErrorText(id));
}

// ---------------------------------------------------------------------------------------------
// TLegacyReader

TLegacyReader::TLegacyReader(QByteArray data) : m_data(std::move(data)) {}

void TLegacyReader::SetPosition(qsizetype pos)
{
    // A position equal to the size is valid and means the end of the data.
    if (pos < 0 || pos > m_data.size())
        ThrowStreamError(steBadPosition);
    m_pos = pos;
}

// Takes 64 bits so that an unsigned 32-bit length from the stream arrives without turning
// negative, and compares with the bytes left instead of adding to the position, which cannot
// overflow.
void TLegacyReader::Require(qint64 n) const
{
    if (n < 0)
        ThrowStreamError(steTooLarge);
    if (n > BytesLeft())
        ThrowStreamError(steEndOfData);
}

// Checks first and moves second, so a failed read leaves the position where it was. The result
// points into m_data and is not null-terminated; callers may use only n bytes of it.
const char* TLegacyReader::Take(qint64 n)
{
    Require(n);
    const char* p = m_data.constData() + m_pos;
    m_pos += qsizetype(n);
    return p;
}

void TLegacyReader::Skip(qint64 n)
{
    (void)Take(n);
}

QByteArray TLegacyReader::ReadBytes(qint64 n)
{
    const char* p = Take(n);
    return QByteArray(p, qsizetype(n));
}

std::uint8_t TLegacyReader::ReadU8()
{
    return static_cast<std::uint8_t>(*Take(1));
}

std::int8_t TLegacyReader::ReadI8()
{
    return static_cast<std::int8_t>(ReadU8());
}

namespace {

// Assembles the value byte by byte, lowest first, so neither the host's byte order nor the
// alignment of p matters: bytes 34 12 (hex) give 0x1234. Working in the unsigned type avoids sign
// extension until the final cast.
template <typename T>
T LoadLE(const char* p)
{
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v |= U(static_cast<unsigned char>(p[i])) << (8 * i);
    return static_cast<T>(v);
}

} // namespace

std::uint16_t TLegacyReader::ReadU16()
{
    return LoadLE<std::uint16_t>(Take(2));
}

std::int16_t TLegacyReader::ReadI16()
{
    return LoadLE<std::int16_t>(Take(2));
}

std::uint32_t TLegacyReader::ReadU32()
{
    return LoadLE<std::uint32_t>(Take(4));
}

std::int32_t TLegacyReader::ReadI32()
{
    return LoadLE<std::int32_t>(Take(4));
}

std::int64_t TLegacyReader::ReadI64()
{
    return LoadLE<std::int64_t>(Take(8));
}

float TLegacyReader::ReadSingle()
{
    return std::bit_cast<float>(ReadU32());
}

double TLegacyReader::ReadDouble()
{
    return std::bit_cast<double>(static_cast<std::uint64_t>(ReadI64()));
}

double TLegacyReader::ReadExtended()
{
    // 64-bit mantissa with an explicit integer bit, then sign and a 15-bit exponent (bias 16383).
    const char* p = Take(10);
    const std::uint64_t mantissa = LoadLE<std::uint64_t>(p);
    const std::uint16_t se = LoadLE<std::uint16_t>(p + 8);
    const bool negative = (se & 0x8000) != 0;
    const int exponent = se & 0x7FFF;
    double value;
    if (exponent == 0x7FFF) {
        // The shift drops the explicit integer bit; only when no fraction bits remain is the value
        // infinity, otherwise it is NaN.
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa == 0) {
        value = 0.0;
    } else {
        // value = mantissa * 2^(exponent - 16383 - 63); ldexp saturates to infinity or zero.
        const int e = (exponent == 0 ? 1 : exponent) - 16383 - 63;
        // The cast rounds the 64-bit mantissa to the 53 bits of a double. For 1.0 the mantissa is
        // 2^63 and the exponent 16383, so e is -63 and the result 1. A stored exponent of 0 counts
        // as 1, the rule for denormals.
        value = std::ldexp(static_cast<double>(mantissa), e);
    }
    return negative ? -value : value;
}

QString TLegacyReader::ReadAnsi(qint64 n)
{
    return DecodeAnsi(ReadBytes(n));
}

void TLegacyReader::ExpectTag(std::uint16_t expected, const QString& errorText)
{
    // The length test comes first so that data ending too early also reports the caller's text and
    // not the general end-of-data error. After a mismatch the two tag bytes are already consumed.
    if (BytesLeft() < 2 || ReadU16() != expected)
        throw EStreamError(errorText);
}

std::uint16_t TLegacyReader::PeekU16() const
{
    Require(2);
    return LoadLE<std::uint16_t>(m_data.constData() + m_pos);
}

// ---------------------------------------------------------------------------------------------
// TLegacyWriter

namespace {

// Counterpart of LoadLE: appends sizeof(T) bytes, lowest first, so the type of the argument
// decides how many bytes are written.
template <typename T>
void StoreLE(QByteArray& out, T value)
{
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

void TLegacyWriter::WriteU8(std::uint8_t v)
{
    m_data.append(char(v));
}

void TLegacyWriter::WriteU16(std::uint16_t v)
{
    StoreLE(m_data, v);
}

void TLegacyWriter::WriteU32(std::uint32_t v)
{
    StoreLE(m_data, v);
}

void TLegacyWriter::WriteI64(std::int64_t v)
{
    StoreLE(m_data, v);
}

void TLegacyWriter::WriteSingle(float v)
{
    WriteU32(std::bit_cast<std::uint32_t>(v));
}

void TLegacyWriter::WriteDouble(double v)
{
    WriteI64(static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v)));
}

void TLegacyWriter::WriteExtended(double v)
{
    std::uint64_t mantissa = 0;
    // signbit, unlike a comparison with zero, also sees the sign of -0.0, which ReadExtended
    // restores.
    std::uint16_t se = std::signbit(v) ? 0x8000 : 0;
    const double a = std::fabs(v);
    if (std::isnan(v)) {
        se |= 0x7FFF;
        // The integer bit plus the top fraction bit; the fraction bit is what makes ReadExtended
        // see NaN and not infinity.
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(v)) {
        se |= 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (a != 0.0) {
        int e = 0;
        const double m = std::frexp(a, &e); // a = m * 2^e, m in [0.5, 1)
        // As m is at least 0.5 and below 1, the product lies in [2^63, 2^64): the integer bit is
        // set and the cast cannot overflow. For 1.0, frexp gives m = 0.5 and e = 1, so the
        // mantissa is 2^63 and the exponent field 1 - 1 + 16383 = 16383.
        mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
        se |= static_cast<std::uint16_t>(e - 1 + 16383);
    }
    StoreLE(m_data, mantissa);
    StoreLE(m_data, se);
}

// ---------------------------------------------------------------------------------------------
// TValueReader

namespace {

// Relies on Double being the highest kind; a kind added behind it is rejected until this bound
// moves too.
bool IsKnownKind(std::uint8_t k)
{
    return k <= std::uint8_t(TValueKind::Double);
}

} // namespace

// Validates the kind byte without consuming it, so the readers that branch on it can pass the
// value on to another reader unread.
TValueKind TValueReader::NextValue() const
{
    if (m_r.AtEnd())
        ThrowStreamError(steEndOfData);
    const auto k = static_cast<std::uint8_t>(m_r.Data().at(m_r.Position()));
    if (!IsKnownKind(k))
        ThrowStreamError(steBadValue);
    return TValueKind(k);
}

TValueKind TValueReader::ReadValue()
{
    const TValueKind k = NextValue();
    m_r.Skip(1);
    return k;
}

void TValueReader::ReadListBegin()
{
    if (ReadValue() != TValueKind::List)
        ThrowStreamError(steBadValue);
}

// A list has no stored count; a Null kind byte closes it.
void TValueReader::ReadListEnd()
{
    if (ReadValue() != TValueKind::Null)
        ThrowStreamError(steBadValue);
}

// Accepts the three kinds that fit 32 bits. Any other kind, Int64 included, throws before its kind
// byte is consumed.
std::int32_t TValueReader::ReadInteger()
{
    switch (NextValue()) {
    case TValueKind::Int8: (void)ReadValue(); return m_r.ReadI8();
    case TValueKind::Int16: (void)ReadValue(); return m_r.ReadI16();
    case TValueKind::Int32: (void)ReadValue(); return m_r.ReadI32();
    default: ThrowStreamError(steBadValue);
    }
}

std::int64_t TValueReader::ReadInt64()
{
    if (NextValue() == TValueKind::Int64) {
        (void)ReadValue();
        return m_r.ReadI64();
    }
    // The kind byte is still unread here, so ReadInteger can handle the narrower kinds and reject
    // the rest.
    return ReadInteger();
}

double TValueReader::ReadFloat()
{
    switch (NextValue()) {
    case TValueKind::Extended: (void)ReadValue(); return m_r.ReadExtended();
    case TValueKind::Double:
    case TValueKind::Date: (void)ReadValue(); return m_r.ReadDouble();
    case TValueKind::Single: (void)ReadValue(); return m_r.ReadSingle();
    // Currency is stored as an integer count of ten-thousandths: 12345 reads as 1.2345.
    case TValueKind::Currency: (void)ReadValue(); return double(m_r.ReadI64()) / 10000.0;
    // Whole numbers are accepted as floats too; a kind that is no number throws in ReadInteger.
    default: return double(ReadInt64());
    }
}

QString TValueReader::ReadString()
{
    switch (ReadValue()) {
    case TValueKind::String: return m_r.ReadAnsi(m_r.ReadU8());
    case TValueKind::LString: return m_r.ReadAnsi(m_r.ReadU32());
    case TValueKind::Utf8String: return QString::fromUtf8(m_r.ReadBytes(m_r.ReadU32()));
    case TValueKind::WString: {
        const std::uint32_t n = m_r.ReadU32();
        // The count is in UTF-16 units of two bytes. Checking it before the reserve stops a wrong
        // count from requesting a huge buffer, and widening first keeps the doubling from wrapping
        // at 32 bits.
        m_r.Require(qint64(n) * 2);
        QString s;
        s.reserve(qsizetype(n));
        for (std::uint32_t i = 0; i < n; ++i)
            s.append(QChar(char16_t(m_r.ReadU16())));
        return s;
    }
    default: ThrowStreamError(steBadValue);
    }
}

// Expects the kind byte to be consumed already. Only Ident has a payload, a length byte and the
// name; the other kinds are the whole value.
QString TValueReader::ReadIdentBody(TValueKind kind)
{
    switch (kind) {
    case TValueKind::Ident: return m_r.ReadAnsi(m_r.ReadU8());
    case TValueKind::False: return QStringLiteral("False");
    case TValueKind::True: return QStringLiteral("True");
    case TValueKind::Nil: return QStringLiteral("nil");
    case TValueKind::Null: return QStringLiteral("Null");
    default: ThrowStreamError(steBadValue);
    }
}

QString TValueReader::ReadIdent()
{
    return ReadIdentBody(ReadValue());
}

bool TValueReader::ReadBoolean()
{
    switch (ReadValue()) {
    case TValueKind::True: return true;
    case TValueKind::False: return false;
    default: ThrowStreamError(steBadValue);
    }
}

QByteArray TValueReader::ReadBinary()
{
    if (ReadValue() != TValueKind::Binary)
        ThrowStreamError(steBadValue);
    return m_r.ReadBytes(m_r.ReadU32());
}

QStringList TValueReader::ReadSet()
{
    if (ReadValue() != TValueKind::Set)
        ThrowStreamError(steBadValue);
    QStringList names;
    for (;;) {
        const QString name = m_r.ReadAnsi(m_r.ReadU8());
        // A zero length byte ends the set, so an empty name cannot be an element.
        if (name.isEmpty())
            return names;
        names.append(name);
    }
}

// Moves past one complete value of any supported kind, calling itself for nested ones, and leaves
// the position on the next kind byte. Scalars are skipped by reading and discarding them, so
// malformed ones raise the same errors as a normal read.
void TValueReader::SkipValue()
{
    switch (NextValue()) {
    case TValueKind::List:
        (void)ReadValue();
        while (!EndOfList())
            SkipValue();
        ReadListEnd();
        return;
    case TValueKind::Collection:
        // Items: an optional order value, then a list of properties (name, value) ending in null.
        (void)ReadValue();
        while (!EndOfList()) {
            const TValueKind k = NextValue();
            // The order value is told from the item's property list by its kind alone, which is
            // why it is peeked at first.
            if (k == TValueKind::Int8 || k == TValueKind::Int16 || k == TValueKind::Int32)
                (void)ReadInteger();
            ReadListBegin();
            while (!EndOfList()) {
                m_r.Skip(m_r.ReadU8()); // property name
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        return;
    case TValueKind::Int8:
    case TValueKind::Int16:
    case TValueKind::Int32:
    case TValueKind::Int64: (void)ReadInt64(); return;
    case TValueKind::Extended:
    case TValueKind::Double:
    case TValueKind::Date:
    case TValueKind::Single:
    case TValueKind::Currency: (void)ReadFloat(); return;
    case TValueKind::String:
    case TValueKind::LString:
    case TValueKind::WString:
    case TValueKind::Utf8String: (void)ReadString(); return;
    case TValueKind::Binary: (void)ReadBinary(); return;
    case TValueKind::Set: (void)ReadSet(); return;
    // Takes identifiers and the keyword kinds. A Null counts as a value here, so the loops above
    // must test for the end of the list before they call SkipValue.
    default: (void)ReadIdent(); return;
    }
}

// ---------------------------------------------------------------------------------------------
// TValueWriter

void TValueWriter::WriteInteger(std::int64_t v)
{
    // Picks the narrowest kind that holds the value: 127 goes out as Int8, 128 as Int16, 40000 as
    // Int32. Values beyond 32 bits become Int64, which ReadInt64 reads but ReadInteger rejects.
    if (v >= -128 && v <= 127) {
        WriteValue(TValueKind::Int8);
        m_w.WriteI8(std::int8_t(v));
    } else if (v >= -32768 && v <= 32767) {
        WriteValue(TValueKind::Int16);
        m_w.WriteI16(std::int16_t(v));
    } else if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
        WriteValue(TValueKind::Int32);
        m_w.WriteI32(std::int32_t(v));
    } else {
        WriteValue(TValueKind::Int64);
        m_w.WriteI64(v);
    }
}

void TValueWriter::WriteFloat(double v)
{
    WriteValue(TValueKind::Extended);
    m_w.WriteExtended(v);
}

void TValueWriter::WriteDouble(double v)
{
    WriteValue(TValueKind::Double);
    m_w.WriteDouble(v);
}

void TValueWriter::WriteString(const QString& s)
{
    // Encoding comes first because the length prefix counts bytes. Up to 255 fit the one-byte
    // length of String; 256 and more need LString with its four-byte length.
    const QByteArray bytes = EncodeAnsi(s);
    if (bytes.size() <= 255) {
        WriteValue(TValueKind::String);
        m_w.WriteU8(std::uint8_t(bytes.size()));
    } else {
        WriteValue(TValueKind::LString);
        m_w.WriteU32(std::uint32_t(bytes.size()));
    }
    m_w.WriteBytes(bytes);
}

void TValueWriter::WriteWString(const QString& s)
{
    WriteValue(TValueKind::WString);
    // Counts UTF-16 units, not bytes, as ReadString expects.
    m_w.WriteU32(std::uint32_t(s.size()));
    for (QChar c : s)
        m_w.WriteU16(c.unicode());
}

void TValueWriter::WriteIdent(const QString& ident)
{
    // The four words have kinds of their own and ReadIdentBody turns them back into the same
    // spelling. The comparison is case-sensitive, so "true" is written as an ordinary Ident.
    if (ident == QLatin1String("False"))
        WriteValue(TValueKind::False);
    else if (ident == QLatin1String("True"))
        WriteValue(TValueKind::True);
    else if (ident == QLatin1String("nil"))
        WriteValue(TValueKind::Nil);
    else if (ident == QLatin1String("Null"))
        WriteValue(TValueKind::Null);
    else {
        // The length is a single byte, so longer names are cut to their first 255 bytes; without
        // the cut, length and payload would disagree.
        const QByteArray bytes = EncodeAnsi(ident).left(255);
        WriteValue(TValueKind::Ident);
        m_w.WriteU8(std::uint8_t(bytes.size()));
        m_w.WriteBytes(bytes);
    }
}

void TValueWriter::WriteBinary(const QByteArray& bytes)
{
    WriteValue(TValueKind::Binary);
    m_w.WriteU32(std::uint32_t(bytes.size()));
    m_w.WriteBytes(bytes);
}

} // namespace planora
