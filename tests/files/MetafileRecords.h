#pragma once
// The text records of a written metafile read back as a reader of the format would: each with its
// reference point, its characters decoded through the font selected for it (a Symbol face by the
// Symbol encoding, any other by the code page of its character set) and its character spacing.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <map>
#include <vector>

namespace metatest {

struct TextRecord {
    int x = 0, y = 0;
    QString face;
    int charset = 0;
    QString text;
    std::vector<int> dx;   // one per character
};

namespace detail {
inline unsigned U16(const QByteArray& b, qsizetype at)
{
    return unsigned(std::uint8_t(b[at])) | unsigned(std::uint8_t(b[at + 1])) << 8;
}
inline std::uint32_t U32(const QByteArray& b, qsizetype at) { return U16(b, at) | std::uint32_t(U16(b, at + 2)) << 16; }
inline int I16(const QByteArray& b, qsizetype at) { return std::int16_t(U16(b, at)); }
inline int I32(const QByteArray& b, qsizetype at) { return std::int32_t(U32(b, at)); }

// The Greek letters of the Symbol encoding ("a" alpha ... "Z" Zeta).
inline QChar FromSymbol(unsigned char c)
{
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    if (c >= 'a' && c <= 'z')
        return QChar(lower[c - 'a']);
    if (c >= 'A' && c <= 'Z')
        return QChar(upper[c - 'A']);
    return QChar(c);
}

inline QString Decode(const QByteArray& bytes, const QString& face, int charset)
{
    if (face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 || charset == 2) {
        QString s;
        for (char c : bytes)
            s += FromSymbol(static_cast<unsigned char>(c));
        return s;
    }
    static const std::map<int, const char*> pages{{0, "windows-1252"}, {1, "windows-1252"}, {238, "windows-1250"},
                                                  {204, "windows-1251"}, {161, "windows-1253"}, {162, "windows-1254"},
                                                  {177, "windows-1255"}, {178, "windows-1256"}, {186, "windows-1257"},
                                                  {163, "windows-1258"}, {222, "windows-874"}, {128, "Shift_JIS"},
                                                  {134, "GBK"}, {129, "windows-949"}, {136, "Big5"}};
    const auto it = pages.find(charset);
    QStringDecoder dec(it == pages.end() ? "windows-1252" : it->second);
    return dec.isValid() ? QString(dec(bytes)) : QString::fromLatin1(bytes);
}
} // namespace detail

// The text records of a placeable Windows metafile. Objects go into the lowest free slot.
inline std::vector<TextRecord> WmfTextRecords(const QByteArray& wmf)
{
    using namespace detail;
    struct Font {
        QString face;
        int charset = 0;
    };
    std::vector<int> kinds;              // per slot: 0 free, 1 font, 2 other
    std::map<int, Font> fonts;
    Font selected;
    std::vector<TextRecord> out;
    for (qsizetype at = 22 + 18; at + 6 <= wmf.size();) {
        const qsizetype size = qsizetype(U32(wmf, at)) * 2;
        const unsigned fn = U16(wmf, at + 4);
        const qsizetype p = at + 6;
        if (size < 6 || fn == 0)
            break;
        const bool creates = fn == 0x02FA || fn == 0x02FB || fn == 0x02FC || fn == 0x00F7 || fn == 0x0142 || fn == 0x06FF;
        if (creates) {
            std::size_t slot = 0;
            while (slot < kinds.size() && kinds[slot] != 0)
                ++slot;
            if (slot == kinds.size())
                kinds.push_back(0);
            kinds[slot] = fn == 0x02FB ? 1 : 2;
            if (fn == 0x02FB) {
                QByteArray face = wmf.mid(p + 18, 32);
                face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
                fonts[int(slot)] = Font{QString::fromLatin1(face), int(std::uint8_t(wmf[p + 13]))};
            }
        } else if (fn == 0x012D) {   // select
            const int slot = int(U16(wmf, p));
            if (fonts.count(slot) && slot < int(kinds.size()) && kinds[std::size_t(slot)] == 1)
                selected = fonts[slot];
        } else if (fn == 0x01F0) {   // delete
            const std::size_t slot = U16(wmf, p);
            if (slot < kinds.size())
                kinds[slot] = 0;
            fonts.erase(int(slot));
        } else if (fn == 0x0A32) {   // ExtTextOut: y, x, count, options, [rect], string, dx
            TextRecord r;
            r.y = I16(wmf, p);
            r.x = I16(wmf, p + 2);
            const int n = I16(wmf, p + 4);
            const unsigned options = U16(wmf, p + 6);
            qsizetype s = p + 8 + ((options & 0x0006) ? 8 : 0);
            r.face = selected.face;
            r.charset = selected.charset;
            r.text = Decode(wmf.mid(s, n), selected.face, selected.charset);
            qsizetype d = s + n + (n % 2);
            for (int i = 0; i < n && d + 2 <= at + size; ++i, d += 2)
                r.dx.push_back(I16(wmf, d));
            out.push_back(r);
        }
        at += size;
    }
    return out;
}

// The text records of an enhanced metafile (UTF-16 text).
inline std::vector<TextRecord> EmfTextRecords(const QByteArray& emf)
{
    using namespace detail;
    std::map<unsigned, QString> faces;
    QString face;
    std::vector<TextRecord> out;
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const std::uint32_t type = U32(emf, at);
        const qsizetype size = U32(emf, at + 4);
        if (size < 8)
            break;
        if (type == 82) {   // EMR_EXTCREATEFONTINDIRECTW: ihFont, LOGFONTW (28 bytes, then the face)
            QString f;
            for (int i = 0; i < 32; ++i) {
                const unsigned c = U16(emf, at + 12 + 28 + 2 * i);
                if (c == 0)
                    break;
                f += QChar(char16_t(c));
            }
            faces[U32(emf, at + 8)] = f;
        } else if (type == 37) {   // EMR_SELECTOBJECT
            const auto it = faces.find(U32(emf, at + 8));
            if (it != faces.end())
                face = it->second;
        } else if (type == 84) {   // EMR_EXTTEXTOUTW: bounds, mode, scales, then EMRTEXT
            const qsizetype t = at + 8 + 16 + 4 + 8;
            TextRecord r;
            r.x = I32(emf, t);
            r.y = I32(emf, t + 4);
            const std::uint32_t n = U32(emf, t + 8);
            const std::uint32_t offString = U32(emf, t + 12);
            const std::uint32_t offDx = U32(emf, t + 16 + 4 + 16);
            r.face = face;
            for (std::uint32_t i = 0; i < n; ++i) {
                r.text += QChar(char16_t(U16(emf, at + offString + 2 * i)));
                r.dx.push_back(I32(emf, at + offDx + 4 * i));
            }
            out.push_back(r);
        }
        at += size;
    }
    return out;
}

} // namespace metatest
