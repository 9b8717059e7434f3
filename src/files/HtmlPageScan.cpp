/*
 * Finds the viewer tags in an existing HTML page, and the text and author that belong to them, so
 * that the page can be edited. ScanViewerTags blanks out comments, prepares look-ahead tables in
 * one backward pass each, and then walks forward from tag to tag. FindTextBlock takes the
 * resulting tags to mark off the text above a tag, and TextBlockText joins its lines. Positions
 * are indices into the page's lines, so they hold only as long as the caller's list is unchanged.
 * The expected forms are those the page writer produces.
 */
#include "files/HtmlPageScan.h"

#include "platform/NumberText.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QRegularExpression>

namespace planora {

namespace {

// Without the closing bracket, because attributes may follow on this line or on later ones.
QString OpenText(THtmlPageKind kind)
{
    return kind == THtmlPageKind::Control ? QStringLiteral("<object") : QStringLiteral("<applet");
}

QString CloseText(THtmlPageKind kind)
{
    return kind == THtmlPageKind::Control ? QStringLiteral("</object") : QStringLiteral("</applet");
}

QString FileParamName(THtmlPageKind kind)
{
    // The names must stay the ones HtmlTagLines writes, or the drawing's file name is not found
    // again.
    return kind == THtmlPageKind::Control ? QStringLiteral("DataFile") : QStringLiteral("geofile");
}

// The value of the param whose name is paramName, between the lines first and last.
QString ParamValue(const QString& paramName, const QStringList& lines, int first, int last)
{
    // Needs double quotes around the name, as HtmlTagLines writes them.
    static const QRegularExpression nameAttr(QStringLiteral("name\\s*=\\s*\"([^\"]*)\""),
                                             QRegularExpression::CaseInsensitiveOption);
    for (int i = first; i <= last && i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.contains(QStringLiteral("<param"), Qt::CaseInsensitive))
            continue;
        const auto m = nameAttr.match(line);
        // The value is looked for behind the name attribute only, so an earlier attribute of the
        // line cannot be taken for it. Unescaping undoes what the writer did to the file name.
        if (m.hasMatch() && m.captured(1).compare(paramName, Qt::CaseInsensitive) == 0)
            return UnescapeXMLText(GetHTMLTagAttr(QStringLiteral("value"), line.mid(m.capturedEnd())));
    }
    return {};
}

QString WithoutBlanks(const QString& line)
{
    QString s = line;
    s.remove(u' ');
    s.remove(u'\t');
    return s;
}

// An index outside the page gives false, so callers may ask for lines before the first or behind
// the last. Indentation and inner blanks do not count.
bool LineIs(const QStringList& lines, int i, const char* text)
{
    return i >= 0 && i < lines.size() && WithoutBlanks(lines[i]).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

// Tells this program's viewer from other objects or applets on the page; HtmlTagLines writes the
// same text into the tag.
QString ViewerTagIdentifier(THtmlPageKind kind)
{
    return kind == THtmlPageKind::Control ? QString::fromUtf16(ViewerClassId) : QStringLiteral("applet.PlanoraJ");
}

namespace {

// The lines as a browser sees them: comments taken out, "<!--" to the next "-->", or to the end
// of the page when none follows ("<!-->" and "<!--->" end at once).
QStringList WithoutComments(const QStringList& lines, TWorkTally* tally)
{
    static const QString open = QStringLiteral("<!--");
    static const QString close = QStringLiteral("-->");
    QStringList out;
    out.reserve(lines.size());
    // Lives across lines, because a comment may span several. Every input line still yields one
    // output line, if only an empty one, so that indices stay those of the page.
    bool inComment = false;
    for (const QString& line : lines) {
        CountWork(tally, &TWorkTally::charsScanned, line.size() + 1);
        QString visible;
        qsizetype at = 0;
        while (at < line.size()) {
            if (inComment) {
                const qsizetype end = line.indexOf(close, at);
                if (end < 0)
                    break;
                inComment = false;
                at = end + close.size();
                continue;
            }
            // For "a<!-- b -->c" the text before position 1 is kept, the search resumes at 5
            // inside the comment, finds its end at 8 and goes on at 11: the visible line is "ac".
            const qsizetype start = line.indexOf(open, at);
            if (start < 0) {
                visible += QStringView(line).mid(at);
                break;
            }
            visible += QStringView(line).mid(at, start - at);
            at = start + open.size();
            inComment = true;
            // Without this check a comment that closes at once would hide everything up to the
            // next closing mark, real tags included.
            for (const QLatin1String abrupt : {QLatin1String(">"), QLatin1String("->")}) {
                if (QStringView(line).mid(at).startsWith(abrupt)) {
                    inComment = false;
                    at += abrupt.size();
                    break;
                }
            }
        }
        out << visible;
    }
    return out;
}

// For each line, the first line from it on that contains text (-1: none); one pass from the end.
std::vector<int> NextLineWith(const QStringList& lines, const QString& text, TWorkTally* tally)
{
    std::vector<int> next(std::size_t(lines.size()) + 1, -1);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        CountWork(tally, &TWorkTally::charsScanned, lines[i].size() + 1);
        next[std::size_t(i)] = ContainsNoCase(lines[i], text, tally) ? int(i) : next[std::size_t(i) + 1];
    }
    return next;
}

// For each line, the value of the first non-empty name="value" attribute from it on (the first
// occurrence of the name on a line counts, as GetAttrValueFromLines takes it); one pass.
std::vector<QString> NextAttrValue(const QStringList& lines, const QString& name, TWorkTally* tally)
{
    std::vector<QString> next(std::size_t(lines.size()) + 1);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        CountWork(tally, &TWorkTally::charsScanned, lines[i].size() + 1);
        QString value;
        // Handing over a list of just this line keeps the search from running on into later ones,
        // which the table already covers.
        GetAttrValueFromLines(name, lines.mid(i, 1), 0, value, tally);
        next[std::size_t(i)] = value.isEmpty() ? next[std::size_t(i) + 1] : value;
    }
    return next;
}

// A missing or unreadable number counts as 0, so that a damaged size does not stop the scan.
int IntOrZero(const QString& text)
{
    int n = 0;
    return TryStrToInt(text.trimmed(), n) ? n : 0;
}

} // namespace

std::vector<TTagData> ScanViewerTags(THtmlPageKind kind, const QStringList& page, int widthAddition,
                                     TWorkTally* tally)
{
    const QStringList lines = WithoutComments(page, tally);
    const std::vector<int> nextOpen = NextLineWith(lines, OpenText(kind), tally);
    const std::vector<int> nextClose = NextLineWith(lines, CloseText(kind), tally);
    const std::vector<int> nextId = NextLineWith(lines, ViewerTagIdentifier(kind), tally);
    const std::vector<QString> width = NextAttrValue(lines, QStringLiteral("width"), tally);
    const std::vector<QString> height = NextAttrValue(lines, QStringLiteral("height"), tally);
    std::vector<QString> archive;
    if (kind == THtmlPageKind::Applet)
        archive = NextAttrValue(lines, QStringLiteral("archive"), tally);

    std::vector<TTagData> tags;
    for (int i = 0; i < lines.size();) {
        const int open = nextOpen[std::size_t(i)];
        if (open < 0)
            break;
        const int e2 = nextClose[std::size_t(open)];
        const int e1 = nextId[std::size_t(open)];
        if (e2 < 0 || e1 < 0 || e2 < e1) {
            i = open + 1;
            continue;
        }
        TTagData tag;
        tag.line = open;
        // Takes off what the writer added for the tool buttons: 550 in the page with an addition
        // of 50 gives 500 again.
        tag.width = IntOrZero(width[std::size_t(open)]) - widthAddition;
        tag.height = IntOrZero(height[std::size_t(open)]);
        // The tags taken do not overlap: their lines are looked at once.
        for (int k = open; k <= e2; ++k)
            CountWork(tally, &TWorkTally::charsScanned, lines[k].size() + 1);
        tag.filename = ParamValue(FileParamName(kind), lines, open, e2);
        if (kind == THtmlPageKind::Applet)
            tag.archive = UnescapeXMLText(archive[std::size_t(open)]);
        tags.push_back(tag);
        i = e2 + 1;
    }
    return tags;
}

// The line before which a new tag can go: the end of the body, else the end of the document, or -1
// when the page has neither.
int FindNewTagLine(const QStringList& lines)
{
    int at = -1;
    if (FindLineWith(QStringLiteral("</body>"), lines, 0, at) || FindLineWith(QStringLiteral("</html>"), lines, 0, at))
        return at;
    return -1;
}

int TextBlockEnd(const QStringList& lines, int s)
{
    if (!LineIs(lines, s - 1, "<center>"))
        return s - 1;
    return LineIs(lines, s - 2, "<br>") ? s - 3 : s - 2;
}

// chosen counts from 1 and names the tag behind which the text begins; the text ends before the
// frame of tagStartLine. The tags must come from a scan of these same lines.
TTextBlock FindTextBlock(THtmlPageKind kind, const QStringList& lines, int tagStartLine, int chosen,
                         const std::vector<TTagData>& tags)
{
    TTextBlock block;
    if (tagStartLine < 0 || tagStartLine >= lines.size())
        return block;
    const int end = TextBlockEnd(lines, tagStartLine);
    // No such tag: the text then starts right behind the body's opening line.
    if (chosen < 1 || chosen > int(tags.size())) {
        int body = -1;
        if (FindLineWith(QStringLiteral("<body"), lines, 0, body))
            return {body + 1, end};
        // A last line before the first stands for an empty block, which TextBlockText turns into
        // empty text.
        return {end, end - 1};
    }
    int close = -1;
    if (FindLineWith(CloseText(kind), lines, tags[size_t(chosen - 1)].line + 1, close)) {
        int next = close + 1;
        if (LineIs(lines, next, "</center>")) {
            ++next;
            if (LineIs(lines, next, "<br>"))
                ++next;
        } else if (LineIs(lines, next, "</center><br>")) {
            ++next;
        }
        block.first = next;
    } else {
        block.first = tagStartLine - 1;
    }
    block.last = end;
    return block;
}

QString TextBlockText(const QStringList& lines, const TTextBlock& block)
{
    if (block.first <= 0 || block.last < block.first || block.last >= lines.size())
        return {};
    return lines.mid(block.first, block.last - block.first + 1).join(QStringLiteral("\n"));
}

QString FindAuthorName(const QStringList& lines)
{
    int at = -1;
    if (!FindLineWith(QStringLiteral("<META NAME=\"Author\""), lines, 0, at))
        return {};
    // Reverses PutAuthorLine, which escapes the name when writing it.
    return UnescapeXMLText(GetHTMLTagAttr(QStringLiteral("CONTENT"), lines[at]));
}

} // namespace planora
