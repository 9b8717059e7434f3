#include "constructions/XXCode.h"

namespace planora {

namespace {
std::array<std::uint8_t, 256> MakeTable()
{
    std::array<std::uint8_t, 256> t{};
    t.fill(255);
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(XXAlphabet[i])] = static_cast<std::uint8_t>(i);
    return t;
}

std::array<std::uint8_t, 256>& Table()
{
    static std::array<std::uint8_t, 256> table = MakeTable();
    return table;
}

void AppendChars(QString& out, std::uint32_t v, int count)
{
    for (int k = 0; k < count; ++k) {
        out += QLatin1Char(XXAlphabet[v & 63u]);
        v >>= 6;
    }
}

// The 6-bit value of a character; one outside the alphabet counts as 63.
std::uint32_t CharValue(char16_t c, int* invalidCount)
{
    const std::uint8_t v = c <= 255 ? Table()[c] : 255;
    if (v != 255)
        return v;
    if (invalidCount)
        ++*invalidCount;
    return 63;
}
} // namespace

const std::array<std::uint8_t, 256>& XXDecodeTable() { return Table(); }

void BuildXXDecodeTable() { Table() = MakeTable(); }

void XXEncodeBytes(const QByteArray& Bytes, QString& Text)
{
    const qsizetype n = Bytes.size();
    const auto* b = reinterpret_cast<const unsigned char*>(Bytes.constData());
    QString out;
    out.reserve(n / 3 * 4 + n / 57 * 2 + 8);
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        AppendChars(out, b[i] | (b[i + 1] << 8) | (std::uint32_t(b[i + 2]) << 16), 4);
        if (i % 57 == 27)
            out += QStringLiteral("\r\n");
    }
    const qsizetype r = n - i;
    if (r == 1)
        AppendChars(out, b[i], 2);
    else if (r == 2)
        AppendChars(out, b[i] | (b[i + 1] << 8), 3);
    Text = out;
}

void XXDecodeString(const QString& Text, QByteArray& Bytes, int* invalidCount)
{
    QByteArray out;
    out.reserve(Text.size() / 4 * 3 + 3);
    std::uint32_t v = 0;
    int have = 0;
    for (const QChar qc : Text) {
        const char16_t c = qc.unicode();
        if (c <= 32)
            continue;
        v |= CharValue(c, invalidCount) << (6 * have);
        if (++have == 4) {
            out.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)).append(char((v >> 16) & 0xFF));
            v = 0;
            have = 0;
        }
    }
    for (int k = 0; k + 1 < have; ++k)
        out.append(char((v >> (8 * k)) & 0xFF));
    Bytes = out;
}

bool XXEncodeStream(const QBuffer& Stream, QString& Text)
{
    const QByteArray& data = Stream.data();
    if (data.size() >= XXMaxStreamSize)
        return false;
    XXEncodeBytes(data, Text);
    return true;
}

bool XXDecodeToStream(const QString& Text, QBuffer& Stream, int* invalidCount)
{
    QByteArray bytes;
    XXDecodeString(Text, bytes, invalidCount);
    if (Stream.isOpen())
        Stream.close();
    Stream.setData(bytes);
    Stream.open(QIODevice::ReadWrite);
    Stream.seek(0);
    return true;
}

} // namespace planora
