#pragma once
// Readers and writers of the two legacy binary generations.
//
// TLegacyReader: little-endian integers, reals and single-byte (Windows-1252) strings on a byte
// buffer, with 16-bit record tags. Every length is checked against the bytes left before anything
// is allocated or read; a short or lying stream raises EStreamError with a German text, so a file
// reader can report the file as unreadable and never reads out of step or out of bounds.
//
// TValueReader: the typed value stream of the second generation's component streams: each value
// starts with a value-kind byte (TValueKind); lists end with a null byte; 80-bit extended reals are
// decoded by hand. TLegacyWriter and TValueWriter produce the same bytes (tests, fixtures).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace planora {

// Windows-1252, the code page of the legacy files. Characters that it cannot hold become "?".
[[nodiscard]] QString DecodeAnsi(const QByteArray& bytes);
[[nodiscard]] QByteArray EncodeAnsi(const QString& text);

// The German texts of stream errors (also registered as resource strings by
// RegisterLegacyStreamTexts; ids 61100..61109).
enum TStreamErrorText : int {
    steEndOfData = 61100,     // "Unerwartetes Ende der Daten."
    steBadValue = 61101,      // "Ungültiger Wert im Datenstrom."
    steTooLarge = 61102,      // "Längenangabe im Datenstrom zu groß."
    steBadPosition = 61103,   // "Ungültige Position im Datenstrom."
    steWrongTag = 61104,      // "Unerwartete Datensatzkennung."
};
void RegisterLegacyStreamTexts();
// The text of id (the language file's or the default one, even before registration).
[[nodiscard]] QString StreamErrorText(int id);
[[noreturn]] void ThrowStreamError(int id);

class TLegacyReader {
public:
    explicit TLegacyReader(QByteArray data);

    [[nodiscard]] qsizetype Position() const { return m_pos; }
    // Moves to an absolute position in 0..Size(); anything else raises EStreamError.
    void SetPosition(qsizetype pos);
    [[nodiscard]] qsizetype Size() const { return m_data.size(); }
    [[nodiscard]] qsizetype BytesLeft() const { return m_data.size() - m_pos; }
    [[nodiscard]] bool AtEnd() const { return m_pos >= m_data.size(); }
    [[nodiscard]] const QByteArray& Data() const { return m_data; }

    // Raises EStreamError unless n bytes (n >= 0) are left.
    void Require(qint64 n) const;
    void Skip(qint64 n);
    [[nodiscard]] QByteArray ReadBytes(qint64 n);
    [[nodiscard]] std::uint8_t ReadU8();
    [[nodiscard]] std::int8_t ReadI8();
    [[nodiscard]] std::uint16_t ReadU16();
    [[nodiscard]] std::int16_t ReadI16();
    [[nodiscard]] std::uint32_t ReadU32();
    [[nodiscard]] std::int32_t ReadI32();
    [[nodiscard]] std::int64_t ReadI64();
    [[nodiscard]] float ReadSingle();
    [[nodiscard]] double ReadDouble();
    // 80-bit extended real; values beyond the double range become +-infinity.
    [[nodiscard]] double ReadExtended();
    // n single-byte characters (Windows-1252).
    [[nodiscard]] QString ReadAnsi(qint64 n);
    // Reads a 16-bit tag; raises EStreamError with errorText when it is not expected.
    void ExpectTag(std::uint16_t expected, const QString& errorText);
    // The next 16-bit tag without consuming it.
    [[nodiscard]] std::uint16_t PeekU16() const;

private:
    const char* Take(qint64 n);

    QByteArray m_data;
    qsizetype m_pos = 0;
};

class TLegacyWriter {
public:
    TLegacyWriter() = default;
    [[nodiscard]] const QByteArray& Data() const { return m_data; }
    [[nodiscard]] qsizetype Size() const { return m_data.size(); }

    void WriteBytes(const QByteArray& bytes) { m_data.append(bytes); }
    void WriteU8(std::uint8_t v);
    void WriteI8(std::int8_t v) { WriteU8(std::uint8_t(v)); }
    void WriteU16(std::uint16_t v);
    void WriteI16(std::int16_t v) { WriteU16(std::uint16_t(v)); }
    void WriteU32(std::uint32_t v);
    void WriteI32(std::int32_t v) { WriteU32(std::uint32_t(v)); }
    void WriteI64(std::int64_t v);
    void WriteSingle(float v);
    void WriteDouble(double v);
    void WriteExtended(double v);
    // The characters only (no count), Windows-1252.
    void WriteAnsi(const QString& text) { m_data.append(EncodeAnsi(text)); }

private:
    QByteArray m_data;
};

// Value kinds of the component streams.
enum class TValueKind : std::uint8_t {
    Null = 0,   // end of a list
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,     // 8-bit count, ANSI
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,    // 32-bit count, bytes
    Set = 11,       // identifiers up to an empty one
    LString = 12,   // 32-bit count, ANSI
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,  // 64-bit integer / 10000
    Date = 17,      // double
    WString = 18,   // 32-bit count of UTF-16 units
    Int64 = 19,
    Utf8String = 20,// 32-bit count, UTF-8
    Double = 21,
};

class TValueReader {
public:
    explicit TValueReader(TLegacyReader& reader) : m_r(reader) {}

    [[nodiscard]] TLegacyReader& Stream() { return m_r; }
    [[nodiscard]] qsizetype Position() const { return m_r.Position(); }
    void SetPosition(qsizetype pos) { m_r.SetPosition(pos); }

    // The kind of the next value without consuming it; an unknown kind raises EStreamError.
    [[nodiscard]] TValueKind NextValue() const;
    [[nodiscard]] TValueKind ReadValue();
    [[nodiscard]] bool EndOfList() const { return NextValue() == TValueKind::Null; }
    void ReadListBegin();
    void ReadListEnd();

    // Each raises EStreamError when the next value is of another kind.
    [[nodiscard]] std::int32_t ReadInteger();   // Int8, Int16, Int32
    [[nodiscard]] std::int64_t ReadInt64();     // any integer kind
    [[nodiscard]] double ReadFloat();           // Extended, Double, Single, Currency, Date, integers
    [[nodiscard]] QString ReadString();         // String, LString, WString, Utf8String
    [[nodiscard]] QString ReadIdent();          // Ident, False, True, Nil, Null
    [[nodiscard]] bool ReadBoolean();
    [[nodiscard]] QByteArray ReadBinary();
    [[nodiscard]] QStringList ReadSet();
    // Skips one value of any kind, lists and collections with their contents.
    void SkipValue();

private:
    [[nodiscard]] QString ReadIdentBody(TValueKind kind);

    TLegacyReader& m_r;
};

class TValueWriter {
public:
    explicit TValueWriter(TLegacyWriter& writer) : m_w(writer) {}

    void WriteValue(TValueKind kind) { m_w.WriteU8(std::uint8_t(kind)); }
    void WriteListBegin() { WriteValue(TValueKind::List); }
    void WriteListEnd() { WriteValue(TValueKind::Null); }
    // The smallest integer kind that holds v.
    void WriteInteger(std::int64_t v);
    void WriteFloat(double v);   // Extended
    void WriteDouble(double v);  // Double
    // String when it fits 255 bytes, else LString (ANSI); WriteWString: UTF-16.
    void WriteString(const QString& s);
    void WriteWString(const QString& s);
    void WriteIdent(const QString& ident);
    void WriteBoolean(bool b) { WriteValue(b ? TValueKind::True : TValueKind::False); }
    void WriteBinary(const QByteArray& bytes);

private:
    TLegacyWriter& m_w;
};

} // namespace planora
