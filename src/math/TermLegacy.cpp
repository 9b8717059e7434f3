// The legacy stored forms of terms: the oldest binary record and the component-stream record.
#include "math/TermLegacy.h"

#include "math/TermLimits.h"
#include "math/TermTree.h"

#include <QRegularExpression>
#include <bit>
#include <cmath>

namespace planora {

// Failure is sticky: once m_failed is set, later reads through here fail too, so callers may chain
// reads and test the result once.
bool TermLegacyReader::Need(qsizetype n)
{
    // Comparing the bytes left with n, rather than adding n to m_pos, cannot overflow for a huge
    // n. A negative n, which a string's signed length can give, is refused here.
    if (m_failed || n < 0 || m_bytes.size() - m_pos < n) {
        m_failed = true;
        return false;
    }
    return true;
}

// Builds the value from the highest byte down, so the bytes 8C 00 give 0x008C = 140. It neither
// checks the length nor moves the position: callers run Need first and advance m_pos themselves.
std::uint64_t TermLegacyReader::Le(qsizetype n) const
{
    std::uint64_t v = 0;
    for (qsizetype i = n - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(m_bytes[m_pos + i]);
    return v;
}

bool TermLegacyReader::ReadU8(std::uint8_t& v)
{
    if (!Need(1))
        return false;
    v = std::uint8_t(Le(1));
    m_pos += 1;
    return true;
}

bool TermLegacyReader::ReadU16(std::uint16_t& v)
{
    if (!Need(2))
        return false;
    v = std::uint16_t(Le(2));
    m_pos += 2;
    return true;
}

bool TermLegacyReader::ReadU64(std::uint64_t& v)
{
    if (!Need(8))
        return false;
    v = Le(8);
    m_pos += 8;
    return true;
}

bool TermLegacyReader::ReadBytes(qsizetype n, QByteArray& out)
{
    if (!Need(n))
        return false;
    out = m_bytes.mid(m_pos, n);
    m_pos += n;
    return true;
}

// A negative delta steps back. The position just behind the last byte is allowed, and a refused
// move leaves m_pos as it was.
bool TermLegacyReader::Seek(qsizetype delta)
{
    if (m_failed || m_pos + delta < 0 || m_pos + delta > m_bytes.size()) {
        m_failed = true;
        return false;
    }
    m_pos += delta;
    return true;
}

bool TermLegacyReader::ReadInteger(int& v)
{
    std::uint8_t kind = 0;
    if (!ReadU8(kind))
        return false;
    const qsizetype n = kind == vaInt8 ? 1 : kind == vaInt16 ? 2 : kind == vaInt32 ? 4 : 0;
    if (n == 0 || !Need(n)) {
        m_failed = true;
        return false;
    }
    const std::uint64_t raw = Le(n);
    m_pos += n;
    // Narrowing to the stored width before widening restores the sign: an int8 byte FF is raw 255
    // and becomes -1.
    v = n == 1 ? int(std::int8_t(raw)) : n == 2 ? int(std::int16_t(raw)) : int(std::int32_t(raw));
    return true;
}

bool TermLegacyReader::ReadFloat(double& v)
{
    std::uint8_t kind = 0;
    if (!ReadU8(kind))
        return false;
    switch (kind) {
    case vaExtended: {
        if (!Need(10))
            return false;
        unsigned char b[10];
        for (int i = 0; i < 10; ++i)
            b[i] = std::uint8_t(m_bytes[m_pos + i]);
        m_pos += 10;
        v = ExtendedToDouble(b);
        return true;
    }
    case vaDouble: {
        std::uint64_t raw = 0;
        if (!ReadU64(raw))
            return false;
        v = std::bit_cast<double>(raw);
        return true;
    }
    case vaSingle: {
        if (!Need(4))
            return false;
        v = double(std::bit_cast<float>(std::uint32_t(Le(4))));
        m_pos += 4;
        return true;
    }
    case vaInt8: case vaInt16: case vaInt32: {
        // Gives the kind byte back, because ReadInteger reads it again to choose the width.
        m_pos -= 1;
        int i = 0;
        if (!ReadInteger(i))
            return false;
        v = double(i);
        return true;
    }
    default:
        m_failed = true;
        return false;
    }
}

// Only peeks: neither the position nor the failure flag changes, so a caller can test for an
// optional string.
bool TermLegacyReader::NextIsString() const
{
    if (m_failed || m_pos >= m_bytes.size())
        return false;
    const std::uint8_t kind = std::uint8_t(m_bytes[m_pos]);
    return kind == vaString || kind == vaLString || kind == vaWString || kind == vaUTF8String;
}

bool TermLegacyReader::ReadString(QString& v)
{
    std::uint8_t kind = 0;
    if (!ReadU8(kind))
        return false;
    qsizetype len = 0;
    if (kind == vaString) {
        std::uint8_t l = 0;
        if (!ReadU8(l))
            return false;
        len = l;
    } else if (kind == vaLString || kind == vaWString || kind == vaUTF8String) {
        if (!Need(4))
            return false;
        len = qsizetype(std::int32_t(Le(4)));
        m_pos += 4;
    } else {
        m_failed = true;
        return false;
    }
    QByteArray raw;
    // A wide string's length counts 16-bit units, so 5 of them take 10 bytes.
    if (!ReadBytes(kind == vaWString ? len * 2 : len, raw))   // capped by the bytes left
        return false;
    if (kind == vaWString)
        v = QString(reinterpret_cast<const QChar*>(raw.constData()), len);
    else if (kind == vaUTF8String)
        v = QString::fromUtf8(raw);
    else
        v = DecodeWindows1252(raw);
    return true;
}

// The kind byte is itself the value; no payload follows it.
bool TermLegacyReader::ReadBoolean(bool& v)
{
    std::uint8_t kind = 0;
    if (!ReadU8(kind))
        return false;
    if (kind != vaTrue && kind != vaFalse) {
        m_failed = true;
        return false;
    }
    v = kind == vaTrue;
    return true;
}

double ExtendedToDouble(const unsigned char b[10])
{
    std::uint64_t mant = 0;
    for (int i = 7; i >= 0; --i)
        mant = (mant << 8) | b[i];
    const int se = b[8] | (b[9] << 8);
    const bool neg = (se & 0x8000) != 0;
    const int exp = se & 0x7FFF;
    if (exp == 0x7FFF) {
        const std::uint64_t frac = (mant << 1) >> 12;  // the 52 bits below the integer bit
        if ((mant << 1) == 0)
            return neg ? -HUGE_VAL : HUGE_VAL;
        // If the payload sat wholly in the dropped low bits, frac is 0 and the pattern would read
        // as infinity; setting bit 51 keeps it a NaN.
        return std::bit_cast<double>((neg ? 0x8000000000000000ull : 0) | 0x7FF0000000000000ull
                                     | (frac != 0 ? frac : 1ull << 51));
    }
    if (mant == 0)
        return neg ? -0.0 : 0.0;
    // The mantissa is an integer with its integer bit at 63, hence the extra -63. For 1.0 it is
    // 2^63 with exponent 16383, so ldexp(2^63, -63) gives 1.
    const double v = std::ldexp(double(mant), exp - 16383 - 63);
    return neg ? -v : v;
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = std::uint8_t(ch);
        // Outside 80 to 9F the code page agrees with Latin-1, so the byte is the code point. Byte
        // 80 takes high[0], the euro sign.
        s += (c >= 0x80 && c < 0xA0) ? QChar(high[c - 0x80]) : QChar(c);
    }
    return s;
}

// ---------------------------------------------------------------------------------------------

QString TTBaum::CleanLegacySource(const QString& s)
{
    QString r = s;
    // Spaces go first so that "CX (A)" becomes "CX(A)" and the next replacement finds it, giving
    // "x(A)".
    r.remove(u' ');
    r.replace(QLatin1String("cx("), QLatin1String("x("), Qt::CaseInsensitive);
    r.replace(QLatin1String("cy("), QLatin1String("y("), Qt::CaseInsensitive);
    return r;
}

namespace {

// The tokens whose children are not plain nodes cannot come from the node records.
bool IsPlainNodeToken(std::uint8_t t)
{
    // TKnoten casts the children of these tokens to condition or term objects and deletes them as
    // such, so plain nodes there would be destroyed as the wrong class.
    return t != tkIf && t != tkCompare;
}

// Reads a tree in preorder: a presence mark, the node, its left subtree, then its right. A null
// result means either no child or an error; the shared ok tells them apart and stops the remaining
// recursion.
template <class ReadChild>
TKnoten* ReadLegacyNode(ReadChild&& hasChild, TermLegacyReader& r, bool binary, int depth, bool& ok)
{
    if (!ok)
        return nullptr;
    if (!hasChild())
        return nullptr;
    // The root has depth 0, so 1000 levels are accepted. Testing after hasChild lets a node on the
    // last level still read its two marks for absent children.
    if (depth >= MaxTermHeight) {
        ok = false;
        return nullptr;
    }
    std::uint8_t token = 0;
    std::uint64_t bits = 0;
    if (binary) {
        ok = r.ReadU8(token) && r.ReadU64(bits);
    } else {
        int t = 0;
        double v = 0.0;
        // The range is checked before narrowing, since 256 would otherwise wrap to 0 and pass as
        // tkNumber.
        ok = r.ReadInteger(t) && r.ReadFloat(v) && t >= 0 && t <= 255;
        token = std::uint8_t(t);
        bits = DoubleBits(v);
    }
    if (!ok || !IsPlainNodeToken(token)) {
        ok = false;
        return nullptr;
    }
    // The owning pointer frees the partly built tree when a subtree fails; ownership passes to the
    // caller only on success.
    TKnotenPtr node(TKnoten::WithBits(token, bits));
    node->left_ch = ReadLegacyNode(hasChild, r, binary, depth + 1, ok);
    node->right_ch = ReadLegacyNode(hasChild, r, binary, depth + 1, ok);
    return ok ? node.release() : nullptr;
}

tbStatTyp StatusFromByte(int v)
{
    return (v >= tbEmpty && v <= tbOkay) ? tbStatTyp(v) : tbEmpty;
}

} // namespace

bool TTBaum::Load(TermDrawing* iDrawing, TermLegacyReader& S)
{
    Reset();
    Drawing = iDrawing;
    FAngleMode = Deg;
    std::uint16_t word = 0;
    // A leading word of 140 is skipped, and the next word takes its place.
    if (!S.ReadU16(word) || (word == 140 && !S.ReadU16(word))) {
        Reset();
        return false;
    }
    const tbStatTyp stored = StatusFromByte(word & 0xFF);
    QByteArray shortString;
    // The word's high byte already belongs to the string, so one byte is given back. Bytes 02 05
    // mean status 2 and length 5. The string field has a fixed 256 bytes, the length byte and 255
    // characters, whatever length is used.
    if (!S.Seek(-1) || !S.ReadBytes(256, shortString)) {
        Reset();
        return false;
    }
    source_str = CleanLegacySource(DecodeWindows1252(shortString.mid(1, std::uint8_t(shortString[0]))));
    bool ok = true;
    auto hasChild = [&S, &ok]() {
        std::uint16_t tag = 0;
        if (!S.ReadU16(tag)) {
            ok = false;
            return false;
        }
        // Any word other than 141 means there is no child here; only a failed read is an error.
        return tag == 141;
    };
    baum = ReadLegacyNode(hasChild, S, true, 0, ok);
    if (!ok) {
        Reset();
        return false;
    }
    status = stored;
    return true;
}

bool TTBaum::Load32(TermDrawing* iDrawing, TermLegacyReader& R)
{
    Reset();
    Drawing = iDrawing;
    int stored = 0;
    QString src;
    if (!R.ReadInteger(stored) || !R.ReadString(src)) {
        Reset();
        return false;
    }
    source_str = CleanLegacySource(src);
    FAngleMode = Deg;
    // The angle mode is optional. Without it a boolean mark for the root comes next, whose kind is
    // no string kind, so the peek tells the two layouts apart.
    if (R.NextIsString()) {
        QString key;
        int mode = 0;
        if (!R.ReadString(key) || (key == QLatin1String("AngleMode") && !R.ReadInteger(mode))) {
            Reset();
            return false;
        }
        // Another key is consumed without a value and leaves degrees in force, as does any mode
        // other than Rad.
        if (key == QLatin1String("AngleMode"))
            FAngleMode = mode == int(Rad) ? Rad : Deg;
    }
    bool ok = true;
    auto hasChild = [&R, &ok]() {
        bool present = false;
        if (!R.ReadBoolean(present))
            ok = false;
        return ok && present;
    };
    baum = ReadLegacyNode(hasChild, R, false, 0, ok);
    if (!ok) {
        Reset();
        return false;
    }
    // The status is set only once the whole tree is read; a value outside tbEmpty to tbOkay
    // becomes tbEmpty.
    status = StatusFromByte(stored);
    return true;
}

} // namespace planora
