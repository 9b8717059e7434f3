/*
 * Turns RTF text into HTML built from font elements, line breaks and b, i, u, sup and sub tags,
 * and separately picks a text colour from an RTF colour table. Convert works on its own copy of
 * the input: ReadDefaultFont, ReadFontTable and ConvertBody run in this order because each moves
 * m_pos on for the next, then the HTML is tidied. m_marks holds a letter for each style tag a
 * group end or \plain must close, and m_groups holds what a closing brace brings back. The control
 * word methods advance m_pos themselves and return the HTML to append.
 */
#include "support/RtfToHtml.h"

#include "support/TextHelpers.h"

#include <QLatin1StringView>
#include <array>

namespace planora {

namespace {

// Windows-1252 in 0x80..0x9F; the five codes it leaves undefined keep their value.
constexpr std::array<char16_t, 32> kCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Outside 0x80..0x9F the code is its own Unicode number. Inside, the table is indexed from 0x80:
// 0x85 takes entry 5, which is 0x2026.
char32_t FromCp1252(int code)
{
    return code >= 0x80 && code <= 0x9F ? char32_t(kCp1252High[code - 0x80]) : char32_t(code);
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Groups that open with one of these words hold data rather than text; OpenGroup skips them whole,
// or their contents would appear in the output.
constexpr std::array<const char*, 6> kDestinations{"fonttbl", "colortbl", "stylesheet", "info",
                                                   "pict",    "fldinst"};

constexpr char16_t kSymbolDot = 215;  // the multiplication dot in the Symbol face
constexpr int kBulletOperator = 8729;

// Visible: a character above the blank outside tags (a blank counts only behind such a
// character, so it never decides alone).
bool HasVisibleChar(const QString& s)
{
    bool inTag = false;
    for (QChar c : s) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag && c.unicode() > 32)
            return true;
    }
    return false;
}

} // namespace

QString TRtfToHtml::Convert(const QString& rtf)
{
    m_in = rtf;
    m_pos = 0;
    m_marks.clear();
    m_groups.clear();
    m_count = 0;
    m_supSub = 0;
    while (!m_in.isEmpty() && m_in.back().unicode() < 32)
        m_in.chop(1);
    // With a \deff or a font table in the input, the body starts behind the header, so the
    // outermost opening brace is never pushed to m_groups. Its closing brace then meets an empty
    // m_groups and gives at most a blank, which the trimming below takes off.
    ReadDefaultFont();
    ReadFontTable();
    // This element stays open through the whole body: FontSwitch closes it and opens the next, and
    // the last one is closed after the trimming.
    QString out = QLatin1StringView("<font face=\"") + FontName(m_font) +
                  QLatin1StringView("\" size=\"12\">");
    out += ConvertBody();
    out = TidyFontElements(out);
    // A line break is dropped only together with a blank behind it: "a<br> " becomes "a", while
    // "a<br><br> " becomes "a<br>".
    while (!out.isEmpty() && out.back().unicode() <= 32) {
        out.chop(1);
        if (out.endsWith(QLatin1StringView("<br>"), Qt::CaseInsensitive))
            out.chop(4);
    }
    out += QLatin1StringView("</font>");
    return RemoveEmptyTags(NormalizeSupSubTags(out));
}

void TRtfToHtml::ReadDefaultFont()
{
    // -1 fits no table entry, so FontName answers Arial until a font is chosen.
    m_font = -1;
    m_size = 12;
    const qsizetype at = m_in.indexOf(QLatin1StringView("\\deff"));
    if (at < 0)
        return;
    m_pos = at + 5;
    int n = 0;
    ReadNumber(n);
    m_font = n;
}

void TRtfToHtml::ReadFontTable()
{
    m_fontNames.clear();
    const QLatin1StringView head("{\\fonttbl");
    const qsizetype at = m_in.indexOf(head, m_pos);
    // Without a table m_pos stays where it was, FontName always gives Arial, and \f words produce
    // no switch.
    m_hasFontTable = at >= 0;
    if (!m_hasFontTable)
        return;
    m_pos = at + head.size();
    while (m_pos < m_in.size() && m_in[m_pos] != u'}') {
        const qsizetype before = m_pos;
        // Entries may stand in braces of their own or bare, one after the other; ReadFontEntry
        // leaves an entry's closing brace to this loop.
        if (m_in[m_pos] == u'{') {
            ++m_pos;
            ReadFontEntry();
            if (m_pos < m_in.size() && m_in[m_pos] == u'}')
                ++m_pos;
        } else {
            ReadFontEntry();
        }
        if (m_pos == before)  // nothing readable: the table ends here
            break;
    }
    if (m_pos < m_in.size() && m_in[m_pos] == u'}')
        ++m_pos;
}

// One entry: inner groups count as one blank each; the name follows the first blank and ends
// at ";" (or at the entry's closing brace).
void TRtfToHtml::ReadFontEntry()
{
    QString entry;
    int depth = 0;
    while (m_pos < m_in.size()) {
        const QChar c = m_in[m_pos];
        // Only a ";" outside inner groups ends the entry. "\f0\fnil{\*\panose 02;}Arial;" collects
        // "\f0\fnil Arial", the blank standing for the inner group, and so yields "Arial".
        if (depth == 0 && (c == u';' || c == u'}'))
            break;
        ++m_pos;
        if (c == u'{') {
            if (depth++ == 0)
                entry += u' ';
        } else if (c == u'}') {
            --depth;
        } else if (depth == 0) {
            entry += c;
        }
    }
    if (m_pos < m_in.size() && m_in[m_pos] == u';')
        ++m_pos;
    const qsizetype blank = entry.indexOf(u' ');
    // An entry without a blank still adds an empty name, so that the entries after it keep their
    // index.
    m_fontNames.append((blank < 0 ? QString() : entry.mid(blank + 1)).trimmed());
}

QString TRtfToHtml::FontName(int index) const
{
    return m_hasFontTable && index >= 0 && index < m_fontNames.size() ? m_fontNames[index]
                                                                       : QStringLiteral("Arial");
}

// Expects exactly one font element to be open in the output, the one begun by Convert or by the
// previous switch.
QString TRtfToHtml::FontSwitch() const
{
    return QLatin1StringView("</font><font face=\"") + FontName(m_font) +
           QLatin1StringView("\" size=\"") + QString::number(m_size) + QLatin1StringView("\">");
}

QString TRtfToHtml::Escaped(char32_t c)
{
    switch (c) {
    case U'<': return QStringLiteral("&lt;");
    case U'>': return QStringLiteral("&gt;");
    case U'&': return QStringLiteral("&amp;");
    default: return QString::fromUcs4(&c, 1);
    }
}

QString TRtfToHtml::ConvertBody()
{
    QString out;
    while (m_pos < m_in.size()) {
        const QChar c = m_in[m_pos];
        if (c == u'\\') {
            out += ControlWord();
        } else if (c == u'{') {
            out += OpenGroup();
        } else if (c == u'}' && !m_groups.empty()) {
            ++m_pos;
            out += CloseGroup();
        } else {
            ++m_pos;
            if (c == u'\n')
                continue;
            // These become a blank only once text has been counted, so none stands before the
            // first character. As "\n" is dropped, a CR LF pair gives one blank, not two.
            if (c == u'\r' || c == u'\b' || c == u'}') {
                if (m_count > 0) {
                    out += u' ';
                    ++m_count;
                }
                continue;
            }
            out += Escaped(c.unicode());
            ++m_count;
        }
    }
    return out;
}

// Looks ahead without moving m_pos, which stays on the opening brace for SkipGroup to count. Line
// breaks between the brace and the word are passed over, and "\*" marks a group to skip whatever
// word follows.
bool TRtfToHtml::AtDestinationGroup() const
{
    qsizetype p = m_pos + 1;
    while (p < m_in.size() && (m_in[p] == u'\r' || m_in[p] == u'\n'))
        ++p;
    if (p + 1 >= m_in.size() || m_in[p] != u'\\')
        return false;
    if (m_in[p + 1] == u'*')
        return true;
    qsizetype e = p + 1;
    while (e < m_in.size() && IsAsciiLetter(m_in[e]))
        ++e;
    // The whole word is compared, so a longer word that merely begins with "info" does not hide
    // its group.
    const QString word = m_in.mid(p + 1, e - p - 1);
    for (const char* d : kDestinations)
        if (word == QLatin1StringView(d))
            return true;
    return false;
}

void TRtfToHtml::SkipGroup()
{
    // The first character read is the group's own opening brace, which raises depth to 1; the
    // matching brace brings it back to 0. A group that is never closed is skipped to the end of
    // the input.
    int depth = 0;
    while (m_pos < m_in.size()) {
        const QChar c = m_in[m_pos++];
        if (c == u'\\') {
            ++m_pos;  // an escaped brace does not count
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return;
        }
    }
}

QString TRtfToHtml::OpenGroup()
{
    if (AtDestinationGroup()) {
        SkipGroup();
        return {};
    }
    ++m_pos;
    // Stores the number of open marks, not the marks themselves; CloseGroup closes whatever was
    // added above that number.
    m_groups.push_back(GroupState{m_marks.size(), m_font, m_size, m_supSub});
    return {};
}

// Formatting switched on inside a group ends with it.
QString TRtfToHtml::CloseGroup()
{
    const GroupState g = m_groups.back();
    m_groups.pop_back();
    // Must come before m_supSub is restored, because closing an "h" or "l" mark sets it to 0. For
    // "{\b x}" the saved count is 0 and one mark is open, so "</b>" is returned.
    QString out = CloseMarksDownTo(g.marks);
    m_supSub = g.supSub;
    if (g.font != m_font || g.size != m_size) {
        m_font = g.font;
        m_size = g.size;
        out += FontSwitch();
    }
    return out;
}

QString TRtfToHtml::CloseMarksDownTo(qsizetype keep)
{
    QString out;
    // Closes the newest mark first, so the tags nest properly. "h" stands for sup and "l" for sub.
    while (m_marks.size() > keep) {
        const QChar m = m_marks.back();
        m_marks.chop(1);
        if (m == u'b')
            out += QLatin1StringView("</b>");
        else if (m == u'i')
            out += QLatin1StringView("</i>");
        else if (m == u'u')
            out += QLatin1StringView("</u>");
        else if (m == u'h' || m == u'l') {
            out += m == u'h' ? QLatin1StringView("</sup>") : QLatin1StringView("</sub>");
            m_supSub = 0;
        }
    }
    return out;
}

// A number is an optional minus sign and digits; without digits it is 0. A blank behind it
// belongs to the control word.
bool TRtfToHtml::ReadNumber(int& value)
{
    bool negative = false;
    qsizetype p = m_pos;
    if (p < m_in.size() && m_in[p] == u'-') {
        negative = true;
        ++p;
    }
    qint64 v = 0;
    bool digits = false;
    while (p < m_in.size() && IsDigit(m_in[p])) {
        // Keeps the value within int: v can reach at most 99999999, and further digits are read
        // but not added. "123456789" gives 12345678.
        if (v < 10000000)
            v = v * 10 + (m_in[p].unicode() - u'0');
        digits = true;
        ++p;
    }
    // Nothing is consumed here, not even a blank, so the caller can tell a missing number from a
    // written 0. A lone minus sign counts as a number with value 0.
    if (!digits && !negative) {
        value = 0;
        return false;
    }
    m_pos = p;
    value = int(negative ? -v : v);
    if (m_pos < m_in.size() && m_in[m_pos] == u' ')
        ++m_pos;
    return true;
}

QString TRtfToHtml::ControlWord()
{
    ++m_pos;  // the backslash
    if (m_pos >= m_in.size())
        return {};
    const QChar first = m_in[m_pos];
    if (first == u'\'') {
        ++m_pos;
        const int hi = m_pos < m_in.size() ? HexValue(m_in[m_pos]) : -1;
        const int lo = m_pos + 1 < m_in.size() ? HexValue(m_in[m_pos + 1]) : -1;
        // Only the backslash and the quote are consumed; what follows is read as ordinary text.
        if (hi < 0 || lo < 0)
            return {};
        m_pos += 2;
        ++m_count;
        // "\'e4" gives 14 * 16 + 4 = 228, the letter "ä".
        return Escaped(FromCp1252(hi * 16 + lo));
    }
    if (first == u'\\' || first == u'{' || first == u'}') {
        ++m_pos;
        ++m_count;
        return QString(first);
    }
    if (!IsAsciiLetter(first))
        return {};  // the character is read as ordinary input
    const qsizetype start = m_pos;
    while (m_pos < m_in.size() && IsAsciiLetter(m_in[m_pos]))
        ++m_pos;
    const QString name = m_in.mid(start, m_pos - start);
    // "\b0" ends bold; the blank behind the 0 is text (as these files were always shown).
    if ((name == u"b" || name == u"i" || name == u"ul") && m_pos < m_in.size() && m_in[m_pos] == u'0') {
        ++m_pos;
        return StyleWord(name, true, 0);
    }
    int n = 0;
    bool hasNumber = false;
    // One blank directly behind the name ends the word and is not text. Otherwise ReadNumber takes
    // the number together with the blank behind it.
    if (m_pos < m_in.size() && m_in[m_pos] == u' ')
        ++m_pos;
    else
        hasNumber = ReadNumber(n);

    if (name == u"f") {
        // The number is kept even when the table has no such entry; no switch is written then, but
        // the next size word will name Arial.
        m_font = n;
        return m_hasFontTable && n >= 0 && n < m_fontNames.size() ? FontSwitch() : QString();
    }
    if (name == u"fs") {
        if (m_supSub != 0)
            return {};  // the size is left to the sup or sub tag
        // RTF gives sizes in half points: "\fs24" sets 12, and "\fs17" is rounded down to 8. A
        // missing, zero or negative number leaves the size alone, though the switch is still
        // written.
        if (n > 0)
            m_size = n / 2;
        return FontSwitch();
    }
    if (name == u"b" || name == u"i" || name == u"ul" || name == u"ulnone")
        return StyleWord(name, hasNumber, n);
    if (name == u"par")
        return QStringLiteral("<br>");
    if (name == u"tab")
        return QStringLiteral("  ");
    if (name == u"dn" || name == u"up" || name == u"super" || name == u"nosupersub")
        return PositionWord(name, n);
    if (name == u"plain")
        return Plain();
    if (name == u"u") {
        const int code = (n < 0 ? n + 65536 : n) & 0xFFFF;
        // Done before the code is checked, so the substitute also disappears when the code itself
        // gives no text. It also lets the two halves of a pair meet in the output.
        SkipUnicodeSubstitute();
        if (code < 32)
            return {};
        ++m_count;
        if (code == kBulletOperator)
            return QLatin1StringView("<font face=\"Symbol\"> ") + QChar(kSymbolDot) +
                   QLatin1StringView(" </font>");
        // Characters outside the first plane come as two \u words, one per surrogate half.
        if (QChar::isSurrogate(char32_t(code)))
            return QString(QChar(char16_t(code)));
        return Escaped(char32_t(code));
    }
    return {};
}

QString TRtfToHtml::StyleWord(const QString& name, bool hasNumber, int number)
{
    const QChar mark = name == u"b" ? u'b' : name == u"i" ? u'i' : u'u';
    const QString tag = QString(mark);
    if (name == u"ulnone" || (hasNumber && number == 0)) {
        const qsizetype at = m_marks.indexOf(mark);
        if (at >= 0)
            m_marks.remove(at, 1);
        return QLatin1StringView("</") + tag + u'>';
    }
    m_marks += mark;
    return u'<' + tag + u'>';
}

QString TRtfToHtml::PositionWord(const QString& name, int number)
{
    if (name == u"super") {
        ConsumeSizeWord();
        m_marks += u'h';
        return QStringLiteral("<sup>");
    }
    if (name == u"nosupersub") {
        ConsumeSizeWord();
        m_marks.remove(u'h');
        return QStringLiteral("</sup>");
    }
    const bool down = name == u"dn";
    if (number > 0) {
        m_supSub = down ? -1 : 1;
        m_marks += down ? u'l' : u'h';
        return down ? QStringLiteral("<sub>") : QStringLiteral("<sup>");
    }
    const bool closesSub = down ? m_supSub == -1 : m_supSub != 1;
    const QString out = closesSub ? QStringLiteral("</sub>") : QStringLiteral("</sup>");
    m_supSub = 0;
    m_marks.remove(down ? u'l' : u'h');
    ConsumeSizeWord();
    return out;
}

QString TRtfToHtml::Plain()
{
    // The test has to come before the marks are closed, since closing them can reset m_supSub to
    // 0.
    if (m_supSub == 0)
        RemoveSizeWordBeforeBlank();
    // Closes the marks of enclosing groups as well. The font and size stay as they are.
    return CloseMarksDownTo(0);
}

// Behind a position word the size word that restores the size has no effect of its own.
void TRtfToHtml::ConsumeSizeWord()
{
    const QStringView rest = QStringView(m_in).mid(m_pos);
    qsizetype len = 0;
    if (rest.startsWith(u"\\fs"))
        len = 3;
    else if (rest.startsWith(u"\\f") && rest.size() > 2 && (IsDigit(rest[2]) || rest[2] == u'-'))
        len = 2;
    if (len == 0)
        return;
    m_pos += len;
    int ignored = 0;
    ReadNumber(ignored);
}

// "\plain\up6\fs16 ...": the size word of a following position change belongs to the position.
void TRtfToHtml::RemoveSizeWordBeforeBlank()
{
    qsizetype blank = m_in.indexOf(u' ', m_pos);
    if (blank < 0)
        blank = m_in.size();
    const QStringView segment = QStringView(m_in).mid(m_pos, blank - m_pos);
    if (!segment.contains(u"\\up") && !segment.contains(u"\\dn"))
        return;
    const qsizetype fs = segment.indexOf(u"\\fs");
    if (fs < 0)
        return;
    qsizetype end = m_pos + fs + 3;
    while (end < m_in.size() && IsDigit(m_in[end]))
        ++end;
    // Changes only the converter's copy of the input. The cut lies at or behind m_pos, which
    // therefore stays valid; segment views the same string and must not be used after this.
    m_in.remove(m_pos + fs, end - m_pos - fs);
}

// The substitute shown by readers without Unicode: one character or one "\'hh" escape.
void TRtfToHtml::SkipUnicodeSubstitute()
{
    if (m_pos >= m_in.size())
        return;
    if (m_in[m_pos] == u'\\') {
        if (m_pos + 1 < m_in.size() && m_in[m_pos + 1] == u'\'')
            m_pos = std::min(m_in.size(), m_pos + 4);
        return;
    }
    // Braces are left in place because ConvertBody needs them to keep m_groups balanced.
    if (m_in[m_pos] != u'{' && m_in[m_pos] != u'}')
        ++m_pos;
}

// Font switches that were overtaken by the next one leave font elements without visible text:
// they are dropped (their tags move behind the next font tag), then adjacent elements of the
// same font are joined.
QString TRtfToHtml::TidyFontElements(QString html)
{
    const QLatin1StringView openTag("<font");
    const QLatin1StringView closeTag("</font>");
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = html.indexOf(openTag, pos);
        const qsizetype gt = open < 0 ? -1 : html.indexOf(u'>', open);
        const qsizetype close = gt < 0 ? -1 : html.indexOf(closeTag, gt);
        // The last font element has no closing tag yet when Convert calls this, so it is never
        // dropped and can receive what earlier ones leave behind.
        if (close < 0)
            break;
        const QString inner = html.mid(gt + 1, close - gt - 1);
        if (HasVisibleChar(inner)) {
            pos = gt + 1;
            continue;
        }
        html.remove(open, close + closeTag.size() - open);
        // The next element has moved up to this position, so the search resumes here instead of
        // further on.
        pos = open;
        if (inner.isEmpty())
            continue;
        const qsizetype next = html.indexOf(openTag, open);
        const qsizetype nextGt = next < 0 ? -1 : html.indexOf(u'>', next);
        // Tags and blanks of the dropped element survive: "<font A><b></font><font B>x" becomes
        // "<font B><b>x".
        html.insert(nextGt < 0 ? open : nextGt + 1, inner);
    }
    for (qsizetype open = html.indexOf(openTag); open >= 0; open = html.indexOf(openTag, open + 1)) {
        const qsizetype gt = html.indexOf(u'>', open);
        if (gt < 0)
            break;
        const QString tag = html.mid(open, gt + 1 - open);
        qsizetype close = html.indexOf(closeTag, gt);
        // Elements are joined only when the next tag is identical character for character. The
        // search goes on from the same place, so a whole run of equal fonts ends up as one
        // element.
        while (close >= 0 && QStringView(html).mid(close + closeTag.size()).startsWith(tag)) {
            html.remove(close, closeTag.size() + tag.size());
            close = html.indexOf(closeTag, close);
        }
    }
    return html;
}

// Returns the colour of the last table entry that some \cf word in the text uses, or 0 when there
// is no table or no entry is used.
TColor TRtfToHtml::GetRTFTextColor(const QString& rtf)
{
    const qsizetype at = rtf.indexOf(QLatin1StringView("colortbl"));
    if (at < 0)
        return 0;
    QString rest = rtf.mid(at + 8);
    const qsizetype slash = rest.indexOf(u'\\');
    rest = slash < 0 ? QString() : rest.mid(slash);
    const auto numberAfter = [&rest](qsizetype at) {
        int v = 0;
        // Stops after four digits at most, so v cannot overflow; the mask then brings it into
        // 0..255.
        while (at < rest.size() && IsDigit(rest[at]) && v < 1000)
            v = v * 10 + (rest[at++].unicode() - u'0');
        return v & 0xFF;
    };
    const auto usesColour = [&rtf](int entry) {
        const QString word = QStringLiteral("\\cf") + QString::number(entry);
        for (qsizetype p = rtf.indexOf(word); p >= 0; p = rtf.indexOf(word, p + 1)) {
            const qsizetype end = p + word.size();
            // The number must end here, or "\cf1" would also be found inside "\cf12".
            if (end >= rtf.size() || !IsDigit(rtf[end]))
                return true;
        }
        return false;
    };
    TColor result = 0;
    for (int entry = 0; !rest.isEmpty() && !rest.startsWith(u'}'); ++entry) {
        const qsizetype r = rest.indexOf(QLatin1StringView("\\red"));
        const qsizetype g = rest.indexOf(QLatin1StringView("\\green"));
        const qsizetype b = rest.indexOf(QLatin1StringView("\\blue"));
        if (r < 0 || g < 0 || b < 0)
            break;
        if (usesColour(entry))
            result = RGBColor(numberAfter(r + 4), numberAfter(g + 6), numberAfter(b + 5));
        // Moves behind whichever component comes last, so their order does not matter. For
        // "\red255\green0\blue16;\red0" the maximum is 14 + 5 = 19, and skipping "16;" gives 22,
        // the start of the next entry. As end is always above 0, rest gets shorter with each turn
        // and the loop ends.
        qsizetype end = std::max({r + 4, g + 6, b + 5});
        while (end < rest.size() && (rest[end] == u' ' || rest[end] == u';' || IsDigit(rest[end])))
            ++end;
        rest = rest.mid(end);
    }
    return result;
}

} // namespace planora
