#pragma once
// The text records of a written metafile read back as a reader of the format would: each with its
// reference point, its characters decoded through the font selected for it (a Symbol face by the
// Symbol encoding, any other by the code page of its character set) and its character spacing.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace metatest {

struct TextRecord {
    int x = 0, y = 0;
    QString face;
    int charset = 0;
    QString text;
    std::vector<int> dx;   // one per character
    int height = 0;        // the selected font's height (negative: of its characters without leading)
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
        int height = 0;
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
                fonts[int(slot)] = Font{QString::fromLatin1(face), int(std::uint8_t(wmf[p + 13])), I16(wmf, p)};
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
            r.height = selected.height;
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
    std::map<unsigned, std::pair<QString, int>> faces;   // face and height of each font
    std::pair<QString, int> face;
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
            faces[U32(emf, at + 8)] = {f, I32(emf, at + 12)};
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
            r.face = face.first;
            r.height = face.second;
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

// Every record of a metafile: its kind (the enhanced record's type or the placeable record's
// function) and its parameters as signed 32-bit (enhanced) or 16-bit (placeable) values.
struct Record {
    unsigned kind = 0;
    std::vector<int> params;
};

inline std::vector<Record> EmfRecords(const QByteArray& emf)
{
    using namespace detail;
    std::vector<Record> out;
    for (qsizetype at = 0; at + 8 <= emf.size();) {
        const qsizetype size = U32(emf, at + 4);
        if (size < 8 || at + size > emf.size())
            break;
        Record r;
        r.kind = U32(emf, at);
        for (qsizetype p = at + 8; p + 4 <= at + size; p += 4)
            r.params.push_back(I32(emf, p));
        out.push_back(std::move(r));
        at += size;
    }
    return out;
}

inline std::vector<Record> WmfRecords(const QByteArray& wmf)
{
    using namespace detail;
    std::vector<Record> out;
    for (qsizetype at = 22 + 18; at + 6 <= wmf.size();) {
        const qsizetype size = qsizetype(U32(wmf, at)) * 2;
        if (size < 6 || at + size > wmf.size())
            break;
        Record r;
        r.kind = U16(wmf, at + 4);
        for (qsizetype p = at + 6; p + 2 <= at + size; p += 2)
            r.params.push_back(I16(wmf, p));
        out.push_back(std::move(r));
        if (r.kind == 0)
            break;
        at += size;
    }
    return out;
}

// The brush a record is drawn with.
struct Brush {
    bool stock = true;          // a stock object (the default brush is the stock white one)
    unsigned stockIndex = 0;    // WHITE_BRUSH 0 .. NULL_BRUSH 5
    unsigned style = 0;         // BS_SOLID 0, BS_NULL 1, BS_HATCHED 2
    std::uint32_t colour = 0;
    [[nodiscard]] bool Null() const { return stock ? stockIndex == 5 : style == 1; }
};

// Each record with the brush selected when it comes, through object creation, selection,
// deletion and the saved states of the device (enhanced objects by their handle, placeable ones
// in the lowest free slot).
inline std::vector<std::pair<Record, Brush>> WithBrushes(const std::vector<Record>& records, bool emf)
{
    std::map<int, std::optional<Brush>> objects;   // handle or slot: a brush, or another object
    std::vector<Brush> saved;
    Brush selected;
    std::vector<std::pair<Record, Brush>> out;
    auto freeSlot = [&] {
        int slot = 0;
        while (objects.count(slot))
            ++slot;
        return slot;
    };
    for (const Record& r : records) {
        const auto& a = r.params;
        const unsigned create = emf ? 39 : 0x02FC, select = emf ? 37 : 0x012D, remove = emf ? 40 : 0x01F0;
        const unsigned save = emf ? 33 : 0x001E, restore = emf ? 34 : 0x0127;
        const bool createsOther = emf ? (r.kind == 38 || r.kind == 82 || r.kind == 95)
                                      : (r.kind == 0x02FA || r.kind == 0x02FB || r.kind == 0x00F7 || r.kind == 0x0142 ||
                                         r.kind == 0x06FF);
        if (r.kind == create && a.size() >= (emf ? 4u : 4u)) {
            Brush b;
            b.stock = false;
            b.style = unsigned(emf ? a[1] : a[0]);
            b.colour = emf ? std::uint32_t(a[2]) : (std::uint32_t(std::uint16_t(a[1])) | std::uint32_t(std::uint16_t(a[2])) << 16);
            objects[emf ? a[0] : freeSlot()] = b;
        } else if (createsOther) {
            objects[emf ? a.at(0) : freeSlot()] = std::nullopt;
        } else if (r.kind == select && !a.empty()) {
            const std::uint32_t h = emf ? std::uint32_t(a[0]) : std::uint32_t(std::uint16_t(a[0]));
            if (emf && (h & 0x80000000u)) {
                const unsigned index = h & 0x7FFFFFFFu;
                if (index <= 5) {
                    selected = Brush{};
                    selected.stockIndex = index;
                }
            } else if (const auto it = objects.find(int(h)); it != objects.end() && it->second) {
                selected = *it->second;
            }
        } else if (r.kind == remove && !a.empty()) {
            objects.erase(emf ? a[0] : int(std::uint16_t(a[0])));
        } else if (r.kind == save) {
            saved.push_back(selected);
        } else if (r.kind == restore && !saved.empty()) {
            selected = saved.back();
            saved.pop_back();
        }
        out.emplace_back(r, selected);
    }
    return out;
}

// The shapes that fill with the selected brush: ellipse, rectangle, polygon, pie (and chord).
inline bool Fills(const Record& r, bool emf)
{
    return emf ? (r.kind == 42 || r.kind == 43 || r.kind == 3 || r.kind == 47 || r.kind == 46)
               : (r.kind == 0x0418 || r.kind == 0x041B || r.kind == 0x0324 || r.kind == 0x081A || r.kind == 0x0830);
}

// The points a drawing record puts on the device (x, y pairs): the corners of boxes, the points of
// lines and curves, the radial points of arcs, the reference points of texts and pixels and the
// corners of pictures. Records that draw nothing give none.
inline std::vector<std::pair<int, int>> DrawnPoints(const Record& r, bool emf)
{
    const auto& a = r.params;
    std::vector<std::pair<int, int>> pts;
    auto pairs = [&](std::size_t from, std::size_t count, bool yFirst) {
        for (std::size_t i = 0; i < count && from + 2 * i + 1 < a.size(); ++i)
            pts.emplace_back(yFirst ? a[from + 2 * i + 1] : a[from + 2 * i], yFirst ? a[from + 2 * i] : a[from + 2 * i + 1]);
    };
    if (emf) {
        switch (r.kind) {
        case 2: case 3: case 4: case 5: case 6: pairs(5, std::size_t(a.at(4)), false); break;   // bounds, count, points
        case 27: case 54: case 15: pairs(0, 1, false); break;                                     // moveto, lineto, pixel
        case 42: case 43: pairs(0, 2, false); break;                                              // box
        case 45: case 46: case 47: pairs(0, 4, false); break;                                     // box, start, end
        case 84: pairs(7, 1, false); break;                                                       // text's reference
        case 81:   // picture: destination corner, its size at the end
            pairs(4, 1, false);
            if (a.size() >= 18)
                pts.emplace_back(a[4] + a[16], a[5] + a[17]);
            break;
        case 114:   // alpha picture: destination corner and size
            pairs(4, 1, false);
            if (a.size() >= 8)
                pts.emplace_back(a[4] + a[6], a[5] + a[7]);
            break;
        default: break;
        }
        return pts;
    }
    switch (r.kind) {
    case 0x0324: case 0x0325: pairs(1, std::size_t(a.at(0)), false); break;   // count, x y pairs
    case 0x0213: case 0x0214: pairs(0, 1, true); break;                       // y, x
    case 0x041F: pairs(2, 1, true); break;                                    // colour, y, x
    case 0x0418: case 0x041B: pairs(0, 2, true); break;                       // bottom right, top left
    case 0x0817: case 0x081A: case 0x0830: pairs(0, 4, true); break;          // end, start, bottom right, top left
    case 0x0A32: pairs(0, 1, true); break;                                    // y, x
    case 0x0F43:   // raster operation, usage, source, then destination height, width, y, x
        if (a.size() >= 11) {
            pts.emplace_back(a[10], a[9]);
            pts.emplace_back(a[10] + a[8], a[9] + a[7]);
        }
        break;
    default: break;
    }
    return pts;
}

} // namespace metatest
