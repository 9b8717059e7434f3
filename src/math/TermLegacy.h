#pragma once
// A little-endian reader over the bytes of a legacy record: raw reads for the oldest binary term
// form and the value-kind reads of the component stream (integers, floats, strings, booleans).
// Every read checks the remaining length; a failed read sets the failure flag and returns false.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace planora {

class TermLegacyReader {
public:
    explicit TermLegacyReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    // Raw stream.
    bool ReadU8(std::uint8_t& v);
    bool ReadU16(std::uint16_t& v);
    bool ReadU64(std::uint64_t& v);
    bool ReadBytes(qsizetype n, QByteArray& out);
    bool Seek(qsizetype delta);

    // Value-kind stream.
    bool ReadInteger(int& v);
    bool ReadFloat(double& v);
    bool ReadString(QString& v);
    bool ReadBoolean(bool& v);
    [[nodiscard]] bool NextIsString() const;

    [[nodiscard]] bool Failed() const noexcept { return m_failed; }
    [[nodiscard]] qsizetype Pos() const noexcept { return m_pos; }

private:
    bool Need(qsizetype n);
    [[nodiscard]] std::uint64_t Le(qsizetype n) const;

    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

// Value kinds of the component stream.
inline constexpr std::uint8_t vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5, vaString = 6,
                              vaFalse = 8, vaTrue = 9, vaLString = 12, vaSingle = 15, vaWString = 18,
                              vaUTF8String = 20, vaDouble = 21;

// An 80-bit extended real (little-endian bytes) as a double; NaN payloads keep their top bits.
[[nodiscard]] double ExtendedToDouble(const unsigned char bytes[10]);
// Text in the Windows-1252 code page.
[[nodiscard]] QString DecodeWindows1252(const QByteArray& bytes);

} // namespace planora
