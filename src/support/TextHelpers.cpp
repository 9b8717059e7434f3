/*
 * Turns texts into other texts for the rest of the program: caseless search and replace, trimmed
 * numbers, XML escapes, edits of the HTML subset and the mapping between Symbol-font characters
 * and Unicode. The routines share no state; they work on their arguments and on fixed character
 * tables, and signal a miss by -1, false or an empty text. Caseless searches go through
 * IndexOfNoCase, which keeps the character comparison beneath it inside the text. Several routines
 * are chains whose order matters: HTMLToPlainName must map Symbol runs before it strips tags and
 * decodes entities last.
 */
#include "support/TextHelpers.h"

#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "math/TermTree.h"
#include "support/GlobVars.h"

#include <QStringView>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace planora {

namespace {

// Adding 32 turns 'A' (65) into 'a' (97). HexValue relies on this folding too.
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Reads text without a range check, so callers must ensure pos + what.size() <= text.size().
// IndexOfNoCase does so by its loop condition, SameTextNoCase by comparing the sizes first.
bool MatchesNoCaseAt(const QString& text, int pos, const QString& what)
{
    for (int k = 0; k < what.size(); ++k)
        if (AsciiLower(text[pos + k].unicode()) != AsciiLower(what[k].unicode()))
            return false;
    return true;
}

void ReplaceNoCase(QString& text, const QString& what, const QString& with)
{
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not found again and the loop ends.
    for (int p = IndexOfNoCase(text, what); p >= 0; p = IndexOfNoCase(text, what, p + with.size()))
        text.replace(p, what.size(), with);
}

// Compares with the last character written, not the last one read: "a   b" becomes "a b" for a
// blank, while doubled characters other than ch stay.
void CollapseRuns(QString& text, QChar ch)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != ch || out.isEmpty() || out.back() != ch)
            out.append(c);
    text = out;
}

void ShowEndlessReplaceError(const QString& oldText, const QString& newText)
{
    Ui().ShowError(Format(ResStr(ST_ENDLESS_REPLACE), {oldText, newText}));
}

// Rounds of ReplaceAllText beyond this can only come from a replacement that feeds itself
// (through extra or across the joints of the text).
int MaxReplaceRounds(const QString& s) { return std::max<int>(1024, 4 * (int(s.size()) + 1)); }

// The first line with a matching name wins. The split is at the first "=", so a value may itself
// contain "=". A missing name and an empty value both give an empty text.
QString VarValue(const QStringList& vars, const QString& name)
{
    for (const QString& line : vars) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && SameTextNoCase(line.left(eq), name))
            return line.mid(eq + 1);
    }
    return {};
}

// Position n here pairs with entry n of SymbolUnicodeTable, so both tables must keep the same
// order and length. The explicit size makes the view cover the whole table instead of ending at a
// zero character.
constexpr std::u16string_view symbolFontChars(SymbolFontChars, SymbolTableSize);

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Expects a character that IsHexDigit accepts: 'F' folds to 'f' and gives 5 + 10 = 15.
int HexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    return AsciiLower(c.unicode()) - u'a' + 10;
}

// The characters of a Symbol-font run as Unicode; characters without a letter stay as they are.
QString SymbolRunText(const QString& inner)
{
    QString out;
    out.reserve(inner.size());
    for (QChar ch : inner) {
        const QChar u = SymbolCharToUnicode(ch);
        // A code below 22 is taken as "no letter", and the source character is kept instead.
        out.append(u.unicode() < 22 ? ch : u);
    }
    return out;
}

} // namespace

// --- ASCII case-insensitive searching -------------------------------------------------------

int IndexOfNoCase(const QString& text, const QString& what, int from, TWorkTally* tally)
{
    // An empty pattern counts as not found, so ContainsNoCase is false for it and replace loops
    // end at once.
    if (what.isEmpty())
        return -1;
    const int start = std::max(from, 0);
    int p = start;
    // A pattern longer than the remaining text never enters the loop, so the result is -1 with no
    // places counted.
    for (; p + what.size() <= text.size(); ++p)
        if (MatchesNoCaseAt(text, p, what)) {
            // The place of the hit counts as tried, hence + 1: a hit right at the start counts 1.
            // A miss of a 2-character pattern in 5 characters counts 4.
            CountWork(tally, &TWorkTally::textPlacesSearched, p - start + 1);
            return p;
        }
    CountWork(tally, &TWorkTally::textPlacesSearched, p - start);
    return -1;
}

bool ContainsNoCase(const QString& text, const QString& what, TWorkTally* tally)
{
    return IndexOfNoCase(text, what, 0, tally) >= 0;
}

bool SameTextNoCase(const QString& a, const QString& b)
{
    return a.size() == b.size() && MatchesNoCaseAt(a, 0, b);
}

// --- numbers --------------------------------------------------------------------------------

void FloatToStrTrim(int decimals, QString& result, double x)
{
    QString t = FloatToStrFixed(x, std::clamp(decimals, 0, 18));
    int lead = 0;
    while (lead < t.size() && t[lead] == u' ')
        ++lead;
    t.remove(0, lead);
    const QChar sep = DecimalSeparator();
    // Zeros are cut only behind a separator; without this test "100" would shrink to "1".
    if (t.contains(sep)) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(sep))
            t.chop(1);
    }
    // A small negative number can round to "-0.00", which the trimming leaves as "-0"; the sign is
    // dropped here.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    result = t;
}

QString FloatToStrTrim(double x, int decimals)
{
    QString result;
    FloatToStrTrim(decimals, result, x);
    return result;
}

// --- removing and replacing -----------------------------------------------------------------

void RemoveChars(const QString& set, QString& s)
{
    // set is a collection of single characters, not a word: each of them is removed wherever it
    // occurs.
    s.removeIf([&set](QChar c) { return set.contains(c); });
}

bool ReplaceAllText(const QString& oldText, const QString& newText, QString& s, const QString& extra)
{
    if (oldText.isEmpty())
        return false;
    // Each search below starts again at the front, so an inserted text that contains oldText would
    // be found forever. The test ignores case because the search does.
    if (ContainsNoCase(newText, oldText) || ContainsNoCase(extra, oldText)) {
        ShowEndlessReplaceError(oldText, newText);
        return false;
    }
    // Work happens on a copy, so s is still unchanged when the round limit stops the loop halfway.
    QString work = s;
    // The limit grows with the text: 100 characters allow 1024 rounds, 1000 characters allow 4004.
    const int maxRounds = MaxReplaceRounds(s);
    int rounds = 0;
    // Starting at the front also catches occurrences that a replacement forms across its joints:
    // removing "ab" from "aabb" leaves "ab", which the second round removes as well.
    for (int p = IndexOfNoCase(work, oldText); p >= 0; p = IndexOfNoCase(work, oldText)) {
        if (++rounds > maxRounds) {
            ShowEndlessReplaceError(oldText, newText);
            return false;
        }
        work.remove(p, oldText.size());
        // extra goes in before newText, so p stays valid and a ")" inside newText cannot be
        // picked. Replacing "f(" by "g(" with extra ",1" in "f(x)" gives "x)", then "x,1)", then
        // "g(x,1)". Without a ")" behind p, extra is left out.
        if (!extra.isEmpty()) {
            const int close = work.indexOf(QLatin1Char(')'), p);
            if (close >= 0)
                work.insert(close, extra);
        }
        work.insert(p, newText);
    }
    s = work;
    return true;
}

void SubstituteCheckVars(const QString& text, const QStringList& vars, QString& result)
{
    result = text;
    // Lines are applied in order to the same result, so a value that names the variable of a later
    // line is resolved in turn. With "@r=5", "2*@r" becomes "2*5". A value that contains its own
    // name is refused by ReplaceAllText, and the variable stays in the text.
    for (const QString& line : vars) {
        const int at = line.indexOf(QLatin1Char('@'));
        if (at < 0 || at + 1 >= line.size())
            continue;
        const QString name = line.mid(at, 2);
        ReplaceAllText(name, VarValue(vars, name), result);
    }
}

int CheckVarTypeCode(const QString& typeName)
{
    for (const ObjKind& kind : ObjKinds)
        if (typeName == QStringView(kind.name))
            return kind.code;
    return 0;
}

// --- lines of a document --------------------------------------------------------------------

bool FindLineWith(const QString& text, const QStringList& lines, int start, int& index)
{
    // A negative start counts as 0. Without a hit, index keeps its old value.
    for (int i = std::max(start, 0); i < lines.size(); ++i) {
        if (ContainsNoCase(lines[i], text)) {
            index = i;
            return true;
        }
    }
    return false;
}

bool GetAttrValueFromLines(const QString& name, const QStringList& lines, int start, QString& value,
                           TWorkTally* tally)
{
    // The quote is part of the pattern, so a blank around "=" or an unquoted value does not match.
    const QString pattern = name + QStringLiteral("=\"");
    for (int i = std::max(start, 0); i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int p = IndexOfNoCase(line, pattern, 0, tally);
        if (p < 0)
            continue;
        const int begin = p + int(pattern.size());
        const int end = line.indexOf(QLatin1Char('"'), begin);
        // A value without a closing quote runs to the end of the line. Only the first match in a
        // line is looked at; if its value is empty, the search goes on with the next line.
        const QString v = end < 0 ? line.mid(begin) : line.mid(begin, end - begin);
        if (!v.isEmpty()) {
            value = v;
            return true;
        }
    }
    // Unlike FindLineWith, a failed search clears the output.
    value.clear();
    return false;
}

// --- XML ------------------------------------------------------------------------------------

QString PlainTextToHTML(const QString& plain)
{
    QString out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        if (c == u'<')
            out += QStringLiteral("&lt;");
        else if (c == u'>')
            out += QStringLiteral("&gt;");
        else if (c == u'&')
            out += QStringLiteral("&amp;");
        else if (c == u'\r' || c == u'\n') {
            // Stepping over the LF keeps a CR LF pair from giving two breaks.
            if (c == u'\r' && i + 1 < plain.size() && plain[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("<br>");
        } else
            out += c;
    }
    return out;
}

QString EscapeXMLText(const QString& text)
{
    // "&" goes first so that a typed entity such as "&lt;" comes back as typed.
    QString s = text;
    s.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    s.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    s.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    s.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    s.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    return s;
}

QString UnescapeXMLText(const QString& text)
{
    // One pass from left to right: the character an entity stands for is never read again,
    // so "&amp;lt;" gives "&lt;". An "&" that starts no known entity stays as it is.
    static const std::pair<QLatin1StringView, QChar> entities[] = {
        {QLatin1StringView("&amp;"), u'&'}, {QLatin1StringView("&gt;"), u'>'},
        {QLatin1StringView("&lt;"), u'<'}, {QLatin1StringView("&apos;"), u'\''},
        {QLatin1StringView("&quot;"), u'"'}};
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool decoded = false;
        if (text[i] == u'&') {
            const QStringView rest = QStringView(text).mid(i);
            for (const auto& [entity, ch] : entities) {
                if (rest.startsWith(entity, Qt::CaseInsensitive)) {
                    out += ch;
                    i += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded)
            out += text[i++];
    }
    return out;
}

// Entities are decoded first, so an escaped "&lt;br&gt;" also ends up as a blank.
QString UnescapeXMLLine(const QString& text) { return HTMLBreaksToBlanks(UnescapeXMLText(text)); }

// "]]>" would end a CDATA section early. XML readers do not decode entities inside CDATA, so the
// text must go through UnescapeCDataEnd after reading.
QString EscapeCDataEnd(const QString& text)
{
    return QString(text).replace(QStringLiteral("]]>"), QStringLiteral("]]&gt;"));
}

QString UnescapeCDataEnd(const QString& text)
{
    return QString(text).replace(QStringLiteral("]]&gt;"), QStringLiteral("]]>"));
}

// --- HTML subset ----------------------------------------------------------------------------

QString StripHTMLTags(const QString& text)
{
    QString s = text;
    // Each round removes the first tag: "a>b<i>c" loses the stray ">" first, then "<i>", and gives
    // "abc". A "<" that is never closed stays, together with the text behind it.
    for (int open = s.indexOf(QLatin1Char('<')); open >= 0; open = s.indexOf(QLatin1Char('<'))) {
        // A stray ">" before the tag would otherwise close it early.
        for (int gt = s.indexOf(QLatin1Char('>')); gt >= 0 && gt < open; gt = s.indexOf(QLatin1Char('>'))) {
            s.remove(gt, 1);
            // The removed ">" stood before the tag, so the tag moves one place to the left.
            --open;
        }
        const int close = s.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        s.remove(open, close - open + 1);
    }
    return s;
}

// The value starts behind the name and any blanks and "=". Quoted, it runs to the next quote, or
// to the end of tag if there is none; unquoted, to the next blank or ">". For "size" in "<font
// size=4>" this gives "4".
QString GetHTMLTagAttr(const QString& name, const QString& tag)
{
    int p = IndexOfNoCase(tag, name);
    if (p < 0)
        return {};
    p += int(name.size());
    while (p < tag.size() && (tag[p] == u' ' || tag[p] == u'='))
        ++p;
    if (p < tag.size() && tag[p] == u'"') {
        const int end = tag.indexOf(QLatin1Char('"'), p + 1);
        return end < 0 ? tag.mid(p + 1) : tag.mid(p + 1, end - p - 1);
    }
    int end = p;
    while (end < tag.size() && tag[end] != u' ' && tag[end] != u'>')
        ++end;
    return tag.mid(p, end - p);
}

QString RemoveEmptyTags(const QString& text)
{
    QString s = text;
    int from = 0;
    for (;;) {
        const int open = s.indexOf(QLatin1Char('<'), from);
        // A "<" as the last character cannot start a tag and ends the scan.
        if (open < 0 || open == s.size() - 1)
            break;
        int nameEnd = open + 1;
        while (nameEnd < s.size() && s[nameEnd] != u' ' && s[nameEnd] != u'>')
            ++nameEnd;
        const int gt = s.indexOf(QLatin1Char('>'), open);
        if (nameEnd >= s.size() || gt < 0)
            break;
        // The name ends at a blank or ">", so attributes do not matter: "<font size=2>" looks for
        // "</font>". The comparison is case-sensitive.
        const QString closing = QStringLiteral("</") + s.mid(open + 1, nameEnd - open - 1) + QLatin1Char('>');
        if (QStringView(s).mid(gt + 1).startsWith(closing)) {
            s.remove(open, gt + 1 - open + closing.size());
            // "<b><i></i></b>" first becomes "<b></b>", and the restart then removes that too. The
            // loop ends because each restart follows a removal that shortened the text.
            from = 0;  // the enclosing element may be empty now
        } else {
            from = gt + 1;
        }
    }
    return s;
}

// Makes the opening and closing tags alternate, separately for sup and for sub, and drops leading
// blanks. In "<sup>a<sup>b</sup></sup>" the second opening and the second closing tag go, leaving
// "<sup>ab</sup>".
QString NormalizeSupSubTags(const QString& text)
{
    QString s = text;
    int lead = 0;
    while (lead < s.size() && s[lead] == u' ')
        ++lead;
    s.remove(0, lead);
    for (const QString& name : {QStringLiteral("sup>"), QStringLiteral("sub>")}) {
        const QString opening = QLatin1Char('<') + name;
        const QString closing = QStringLiteral("</") + name;
        struct Tag { int pos; int len; bool open; };
        std::vector<Tag> drop;
        bool seenOpen = false;
        bool haveLast = false;
        bool lastOpen = false;
        for (int p = s.indexOf(QLatin1Char('<')); p >= 0; p = s.indexOf(QLatin1Char('<'), p + 1)) {
            const bool isOpen = QStringView(s).mid(p).startsWith(opening);
            const bool isClose = !isOpen && QStringView(s).mid(p).startsWith(closing);
            if (!isOpen && !isClose)
                continue;
            const Tag tag{p, int(isOpen ? opening.size() : closing.size()), isOpen};
            // Drops a closing tag before any opening one, and a tag of the same kind as the last
            // one kept. Dropped tags leave lastOpen alone, so a whole run of repeats is measured
            // against the kept tag.
            if ((!seenOpen && !isOpen) || (haveLast && lastOpen == isOpen)) {
                drop.push_back(tag);
                continue;
            }
            seenOpen = seenOpen || isOpen;
            haveLast = true;
            lastOpen = isOpen;
        }
        // Removing from back to front keeps the recorded positions of the earlier tags valid.
        for (auto it = drop.rbegin(); it != drop.rend(); ++it)
            s.remove(it->pos, it->len);
    }
    return s;
}

// start must lie outside a tag, since the scan begins with inTag false. Control characters do not
// count as visible, but a no-break space does.
int FindVisibleCharAfter(const QString& text, int start)
{
    bool inTag = false;
    for (int i = std::max(start, 0); i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag && c > u' ')
            return i;
    }
    return -1;
}

// Text behind the last "<hr>" gets a closing one: "a<hr>b" becomes "a<hr>b<br><hr><br>" and gives
// 2. A single "<hr>" with nothing visible behind it is removed and gives 0. The result is
// therefore never 1.
int CountHRParagraphs(QString& html)
{
    const QString hr = QStringLiteral("<hr>");
    const int count = int(html.count(hr));
    if (count >= 1 && FindVisibleCharAfter(html, int(html.lastIndexOf(hr) + hr.size())) >= 0) {
        html.append(QStringLiteral("<br><hr><br>"));
        return count + 1;
    }
    if (count == 1) {
        html.remove(html.indexOf(hr), hr.size());
        return 0;
    }
    return count;
}

QString HTMLBreaksToBlanks(const QString& text)
{
    QString s = text;
    ReplaceNoCase(s, QStringLiteral("<br>"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Must follow the three replacements, so that mixed breaks merge into one blank: "a<br>\r\nb"
    // gives "a b".
    CollapseRuns(s, QLatin1Char(' '));
    return s.trimmed();
}

QString NormalizeLineBreaks(const QString& text)
{
    QString s = text;
    // Each CR becomes CR LF, and a LF that already followed it is merged by the next collapse:
    // "a\r\r\nb" ends as "a\r\nb". A lone LF stays a LF, and runs of LF shrink to one.
    CollapseRuns(s, QLatin1Char('\r'));
    s.replace(QLatin1Char('\r'), QStringLiteral("\r\n"));
    CollapseRuns(s, QLatin1Char('\n'));
    CollapseRuns(s, QLatin1Char(' '));
    return s;
}

// --- Symbol font and name characters --------------------------------------------------------

QChar SymbolCharToUnicode(QChar ch)
{
    // The table takes precedence. A character outside it is returned as it is only if its code is
    // at most 255 and NameChars contains it; otherwise the result is SymbolNone.
    const auto pos = symbolFontChars.find(ch.unicode());
    if (pos != std::u16string_view::npos)
        return QChar(SymbolUnicodeTable[pos]);
    if (ch.unicode() > 255 || !NameChars().contains(ch))
        return QChar(SymbolNone);
    return ch;
}

// Codes below 256 pass through without a lookup; above that, the first table entry with this
// letter decides.
QChar UnicodeToSymbolChar(QChar ch)
{
    if (ch.unicode() < 256)
        return ch;
    const auto it = std::find(SymbolUnicodeTable.begin(), SymbolUnicodeTable.end(), ch.unicode());
    if (it == SymbolUnicodeTable.end())
        return QChar(SymbolNone);
    return QChar(symbolFontChars[std::size_t(it - SymbolUnicodeTable.begin())]);
}

QString SymbolRunsToUnicode(const QString& text)
{
    const QString fontOpen = QStringLiteral("<font");
    const QString fontClose = QStringLiteral("</font");
    QString out;
    int pos = 0;
    for (;;) {
        const int open = IndexOfNoCase(text, fontOpen, pos);
        const int openEnd = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open);
        // With no further font tag, or one that lacks its ">", the rest is copied unchanged.
        if (openEnd < 0) {
            out.append(QStringView(text).mid(pos));
            return out;
        }
        out.append(QStringView(text).mid(pos, open - pos));
        const QString openTag = text.mid(open, openEnd - open + 1);
        int close = IndexOfNoCase(text, fontClose, openEnd + 1);
        // A run without a closing tag reaches to the end of the text.
        if (close < 0)
            close = int(text.size());
        int closeEnd = text.indexOf(QLatin1Char('>'), close);
        closeEnd = closeEnd < 0 ? int(text.size()) : closeEnd + 1;
        const QString inner = text.mid(openEnd + 1, close - openEnd - 1);
        // A Symbol run loses its font tags, because its characters are now plain Unicode. Another
        // font keeps its tags, and its content is searched for Symbol runs by recursion on the
        // shorter inner text.
        if (ContainsNoCase(openTag, QStringLiteral("SYMBOL"))) {
            out.append(SymbolRunText(inner));
        } else {
            out.append(openTag);
            out.append(SymbolRunsToUnicode(inner));
            out.append(QStringView(text).mid(close, closeEnd - close));
        }
        pos = closeEnd;
    }
}

QString HTMLToPlainName(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Stripping first would lose the font information that the Symbol mapping needs. Entities are
    // decoded last, or the "<" from "&lt;" would be taken for a tag.
    QString s = StripHTMLTags(SymbolRunsToUnicode(text));
    s.remove(QLatin1Char(' '));
    return UnescapeXMLText(s);
}

QString UnicodeToSymbolHTML(const QString& text)
{
    QString out;
    for (QChar ch : text) {
        // Codes up to 255 skip the lookup, since UnicodeToSymbolChar would return them unchanged
        // and they would be wrapped in a Symbol font. Letters without a Symbol partner are also
        // copied as they are.
        const QChar symbol = ch.unicode() > 255 ? UnicodeToSymbolChar(ch) : QChar(SymbolNone);
        if (symbol.unicode() != SymbolNone)
            out += QStringLiteral("<font face=\"Symbol\">") + symbol + QStringLiteral("</font>");
        else
            out += ch;
    }
    return out;
}

// Accepts the ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts.
bool IsDigitChar(QChar ch) { return ch >= u'0' && ch <= u'9'; }

bool IsSeparatorChar(QChar ch) { return SeparatorChars().contains(ch); }

bool IsNameChar(QChar ch) { return NameCharStr().contains(ch) || SymbolUnicodeChars().contains(ch); }

// --- small parsers --------------------------------------------------------------------------

int ParseHexByte(QString& s)
{
    int skip = 0;
    while (skip < s.size() && !IsHexDigit(s[skip]))
        ++skip;
    s.remove(0, skip);
    if (s.isEmpty())
        return -1;
    int value = HexValue(s[0]);
    int used = 1;
    if (s.size() > 1 && IsHexDigit(s[1])) {
        value = value * 16 + HexValue(s[1]);
        used = 2;
    }
    s.remove(0, used);
    return value;
}

void GetProgramTitle(QString& title)
{
    title = StartMsgTexts(8);
    while (!title.isEmpty() && QStringView(u" -[").contains(title.back()))
        title.chop(1);
}

bool IsAngleTerm(TermDrawing* drawing, const QString& text)
{
    // Declared before term, so the scope outlives it and also covers its destruction.
    const HiddenMeasurementScope probe(drawing);
    TTBaum term(drawing, Rad);
    term.BuildTree(text);
    return term.is_okay() && term.is_angle();
}

} // namespace planora
