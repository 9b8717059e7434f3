/*
 * Holds an INI text as an ordered list of sections and lines, answers typed lookups and writes the
 * text back with its comments, blank lines and order kept. Reload and FromBytes decode the bytes
 * and pass them to Parse. A line with a key is an entry; a line with an empty key is kept in raw
 * as it stood. The typed writers all end in WriteString, which changes memory only, so nothing
 * reaches the disk before UpdateFile. Names match without regard to ASCII case, and a lookup takes
 * the first match.
 */
#include "platform/IniFile.h"

#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace planora {

namespace {


// Windows-1252 in 0x80..0x9F; the five undefined codes map to the C1 controls, as Windows does.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Folds only A to Z, so "Main" equals "MAIN", but an umlaut in capitals differs from its small
// form.
bool EqualsAsciiCaseInsensitive(QStringView a, QStringView b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char16_t>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char16_t>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// Windows drops one pair of matching quotes around a value.
QString Unquote(QStringView value)
{
    // The size check keeps a value that is a single quote character from counting as its own
    // closing quote.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2).toString();
    return value.toString();
}

// The value as written: line breaks would start new lines (and could forge keys), so they become
// blanks; a value that would lose blanks or quotes on reading is quoted.
QString EncodeValue(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The added pair is the one Unquote takes off again: the value "a" with its quotes is written
    // as ""a"" and read back as "a", quotes included.
    const bool needsQuotes =
        !value.isEmpty() && (value.front().isSpace() || value.back().isSpace() ||
                             (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
                              value.back() == value.front()));
    return needsQuotes ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

// Refuses names that Parse would not read back as the same name: outer blanks are trimmed there, a
// key ends at its first "=", a leading "[" makes a header, a leading ";" a comment, and a section
// name ends at "]".
void CheckName(const QString& name, bool isSection)
{
    const bool bad = name.trimmed().isEmpty() || name.trimmed() != name ||
                     name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) ||
                     (isSection ? name.contains(QLatin1Char(']'))
                                : (name.contains(QLatin1Char('=')) || name.startsWith(QLatin1Char('[')) ||
                                   name.startsWith(QLatin1Char(';'))));
    if (bad)
        throw EInvalidOperation(QStringLiteral("IniFile: invalid %1 name \"%2\"")
                                    .arg(isSection ? QStringLiteral("section") : QStringLiteral("key"), name));
}

} // namespace

bool IsValidUtf8(QByteArrayView bytes) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra = 0;
        // minimum is the smallest code point that needs a sequence of this length; it serves to
        // reject overlong forms below.
        char32_t cp = 0, minimum = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1, cp = c & 0x1F, minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, cp = c & 0x0F, minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, cp = c & 0x07, minimum = 0x10000;
        } else
            return false;
        // Each following byte must have the form 10xxxxxx and adds six bits. E2 82 AC starts with
        // 2, becomes 0x82 and then 0x20AC, the euro sign. A sequence cut off by the end of the
        // data is invalid.
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms such as C0 80 (value 0, minimum 0x80), values beyond Unicode and
        // surrogates are refused, even though their bit pattern fits.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Outside 0x80..0x9F the byte value is the code point itself: 0xE4 stays U+00E4, while
        // 0x80 becomes U+20AC through the table.
        out += QChar(c >= 0x80 && c < 0xA0 ? cp1252High[c - 0x80] : char16_t(c));
    }
    return out;
}

QString DecodeUtf8OrWindows1252(QByteArrayView bytes)
{
    // One invalid sequence makes the whole text count as Windows-1252. Plain ASCII reads the same
    // either way. ToBytes writes UTF-8 in both cases, so saving converts an old file.
    if (!IsValidUtf8(bytes))
        return DecodeWindows1252(bytes);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

// ---- IniFile ----

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) { Reload(); }

IniFile IniFile::FromBytes(const QByteArray& bytes)
{
    IniFile ini;
    ini.Parse(DecodeUtf8OrWindows1252(bytes));
    return ini;
}

bool IniFile::Reload()
{
    // The old contents go before the read, so after a failed Reload the object has no sections and
    // lookups give their defaults.
    m_sections.clear();
    m_lineEnd = QStringLiteral("\n");
    m_modified = false;
    QByteArray bytes;
    switch (ReadRegularFile(m_fileName, kMaxIniFileSize, bytes)) {
    case FileRead::Ok:
        Parse(DecodeUtf8OrWindows1252(bytes));
        return true;
    case FileRead::Missing:
        return !QFileInfo::exists(m_fileName);   // a file that may not be read is no empty one
    default:
        return false;
    }
}

void IniFile::Parse(const QString& text)
{
    m_sections.clear();
    // A single CRLF is enough for the whole file to be written back with CRLF.
    m_lineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_sections.push_back(Section{});   // the lines before the first header
    QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();            // the final line break ends the last line
    for (QStringView line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QStringView t = line.trimmed();
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            Section s;
            // For "[Main] x" the bracket is at 5, so four characters from position 1 give "Main"
            // and the rest is dropped. Without a closing bracket the name runs to the end of the
            // line.
            s.name = t.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            s.hasHeader = true;
            m_sections.push_back(std::move(s));
            continue;
        }
        Section& current = m_sections.back();
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // Comments, lines without "=" or with nothing before it, and everything ahead of the first
        // header stay raw: lookups pass over them, but they are written back unchanged.
        if (!current.hasHeader || t.startsWith(QLatin1Char(';')) || eq <= 0 || t.left(eq).trimmed().isEmpty()) {
            current.lines.push_back(Line{QString(), QString(), line.toString()});
            continue;
        }
        // Only the first "=" separates, so a value may contain more of them. A line such as "size
        // = 5" is stored without the blanks and will be written as "size=5".
        current.lines.push_back(Line{t.left(eq).trimmed().toString(), Unquote(t.mid(eq + 1).trimmed()), QString()});
    }
}

const IniFile::Section* IniFile::FindSection(const QString& name) const
{
    // Where a header occurs twice, the first one answers; entries under the second are not seen by
    // lookups. The headerless lines at the top are never a match, not even for an empty name.
    for (const Section& s : m_sections)
        if (s.hasHeader && EqualsAsciiCaseInsensitive(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::FindSection(const QString& name)
{
    // Dropping const is allowed here because this overload runs on a non-const object.
    return const_cast<Section*>(static_cast<const IniFile*>(this)->FindSection(name));
}

const IniFile::Line* IniFile::FindLine(const QString& section, const QString& key) const
{
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    for (std::size_t i = 0; i < s->lines.size(); ++i) {
        const Line& l = s->lines[i];
        if (!l.key.isEmpty() && EqualsAsciiCaseInsensitive(l.key, key)) {
            // The tally counts the lines walked over, raw ones included: a hit at index 3 counts
            // 4, a miss counts the whole section.
            CountWork(m_tally, &TWorkTally::iniEntriesVisited, std::int64_t(i) + 1);
            return &l;
        }
    }
    CountWork(m_tally, &TWorkTally::iniEntriesVisited, std::int64_t(s->lines.size()));
    return nullptr;
}

IniFile::Section& IniFile::SectionForWriting(const QString& name)
{
    if (Section* s = FindSection(name))
        return *s;
    // Checked only when a section has to be created, and before the list is touched, so a bad name
    // throws without leaving a change behind.
    CheckName(name, true);
    // A blank line sets a new section off from the text before it.
    const bool textBefore = std::any_of(m_sections.begin(), m_sections.end(),
                                        [](const Section& s) { return s.hasHeader || !s.lines.empty(); });
    if (textBefore) {
        Section& last = m_sections.back();
        // An empty key with blank raw text is an empty line; if the last section already ends in
        // one, no second is added.
        const bool endsBlank = !last.lines.empty() && last.lines.back().key.isEmpty() &&
                               last.lines.back().raw.trimmed().isEmpty();
        if (!endsBlank)
            last.lines.push_back(Line{});
    }
    Section s;
    s.name = name;
    s.hasHeader = true;
    m_sections.push_back(std::move(s));
    return m_sections.back();
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* l = FindLine(section, key);
    return l ? l->value : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const Line* l = FindLine(section, key);
    int v = 0;
    // A missing key and a text that is no integer both give the default.
    return l && TryStrToInt(l->value, v) ? v : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Any number other than 0 counts as true; a word such as "yes" is no integer and gives the
    // default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    const Line* l = FindLine(section, key);
    double v = 0;
    // The decimal point is fixed to "." here and in WriteFloat, so that a written number reads
    // back.
    return l && TryStrToFloat(l->value, v, QLatin1Char('.')) ? v : defaultValue;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Comes first so that an invalid key throws before SectionForWriting can add a section.
    CheckName(key, false);
    Section& s = SectionForWriting(section);
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        Line& l = s.lines[i];
        if (!l.key.isEmpty() && EqualsAsciiCaseInsensitive(l.key, key)) {
            CountWork(m_tally, &TWorkTally::iniEntriesVisited, std::int64_t(i) + 1);
            // Writing the value already held does not mark the file as modified.
            if (l.value != value) {
                l.value = value;
                m_modified = true;
            }
            return;
        }
    }
    CountWork(m_tally, &TWorkTally::iniEntriesVisited, std::int64_t(s.lines.size()));
    // A new key goes behind the last entry or comment, before the blank lines that end a section.
    auto pos = s.lines.end();
    // With the lines a=1, blank, blank, pos steps back from the end to index 1, so the new key
    // follows a=1 and both blanks stay behind it.
    while (pos != s.lines.begin() && std::prev(pos)->key.isEmpty() && std::prev(pos)->raw.trimmed().isEmpty())
        --pos;
    s.lines.insert(pos, Line{key, value, QString()});
    m_modified = true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, FloatToStr(value, QLatin1Char('.')));
}

bool IniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return FindLine(section, key) != nullptr;
}

QStringList IniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const Section* s = FindSection(section)) {
        CountWork(m_tally, &TWorkTally::iniEntriesVisited, std::int64_t(s->lines.size()));
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                keys << l.key;
    }
    return keys;
}

QStringList IniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const Section* s = FindSection(section)) {
        CountWork(m_tally, &TWorkTally::iniEntriesVisited, std::int64_t(s->lines.size()));
        for (const Line& l : s->lines)
            if (!l.key.isEmpty())
                lines << l.key + QLatin1Char('=') + l.value;
    }
    return lines;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    // A repeated header is listed once, in the spelling of its first occurrence.
    for (const Section& s : m_sections)
        if (s.hasHeader && !std::any_of(names.cbegin(), names.cend(), [&](const QString& n) {
                return EqualsAsciiCaseInsensitive(n, s.name);
            }))
            names << s.name;
    return names;
}

void IniFile::EraseSection(const QString& section)
{
    const auto before = m_sections.size();
    // Removes every section of that name, since a second one would otherwise become visible to
    // lookups once the first is gone.
    std::erase_if(m_sections, [&](const Section& s) {
        return s.hasHeader && EqualsAsciiCaseInsensitive(s.name, section);
    });
    m_modified = m_modified || m_sections.size() != before;
}

void IniFile::DeleteKey(const QString& section, const QString& key)
{
    // Goes through all sections of the name and drops each occurrence of the key; removing only
    // the first a=1 would let a later a=2 take its place in FindLine.
    for (Section& s : m_sections) {
        if (!s.hasHeader || !EqualsAsciiCaseInsensitive(s.name, section))
            continue;
        const auto before = s.lines.size();
        CountWork(m_tally, &TWorkTally::iniEntriesVisited, std::int64_t(before));
        std::erase_if(s.lines, [&](const Line& l) { return !l.key.isEmpty() && EqualsAsciiCaseInsensitive(l.key, key); });
        m_modified = m_modified || s.lines.size() != before;
    }
}

QByteArray IniFile::ToBytes() const
{
    QString text;
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            text += QLatin1Char('[') + s.name + QLatin1Char(']') + m_lineEnd;
        // Entries are rebuilt from key and value, with EncodeValue adding quotes where needed,
        // while raw lines go out as they were read. Every line gets a line end, including the
        // last.
        for (const Line& l : s.lines)
            text += (l.key.isEmpty() ? l.raw : l.key + QLatin1Char('=') + EncodeValue(l.value)) + m_lineEnd;
    }
    return text.toUtf8();
}

bool IniFile::UpdateFile()
{
    QByteArray bytes;
    try {
        bytes = ToBytes();
    } catch (const std::bad_alloc&) {   // the file stays as it was
        return false;
    }
    if (!WriteFileSafely(m_fileName, bytes))
        return false;
    // Cleared only after the write succeeded, so a failed save leaves the changes marked as
    // unsaved.
    m_modified = false;
    return true;
}

} // namespace planora
