#include "files/HtmlPageScan.h"

#include "platform/NumberText.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QRegularExpression>

namespace planora {

namespace {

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
    return kind == THtmlPageKind::Control ? QStringLiteral("DataFile") : QStringLiteral("geofile");
}

int AttrInt(const QString& name, const QStringList& lines, int start)
{
    QString value;
    int n = 0;
    if (GetAttrValueFromLines(name, lines, start, value) && TryStrToInt(value.trimmed(), n))
        return n;
    return 0;
}

QString AttrText(const QString& name, const QStringList& lines, int start)
{
    QString value;
    GetAttrValueFromLines(name, lines, start, value);
    return UnescapeXMLText(value);
}

// The value of the param whose name is paramName, between the lines first and last.
QString ParamValue(const QString& paramName, const QStringList& lines, int first, int last)
{
    static const QRegularExpression nameAttr(QStringLiteral("name\\s*=\\s*\"([^\"]*)\""),
                                             QRegularExpression::CaseInsensitiveOption);
    for (int i = first; i <= last && i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.contains(QStringLiteral("<param"), Qt::CaseInsensitive))
            continue;
        const auto m = nameAttr.match(line);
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

bool LineIs(const QStringList& lines, int i, const char* text)
{
    return i >= 0 && i < lines.size() && WithoutBlanks(lines[i]).compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ViewerTagIdentifier(THtmlPageKind kind)
{
    return kind == THtmlPageKind::Control ? QString::fromUtf16(ViewerClassId) : QStringLiteral("applet.PlanoraJ");
}

std::vector<TTagData> ScanViewerTags(THtmlPageKind kind, const QStringList& lines, int widthAddition)
{
    std::vector<TTagData> tags;
    const QString id = ViewerTagIdentifier(kind);
    int i = 0;
    int open = -1;
    while (FindLineWith(OpenText(kind), lines, i, open)) {
        int e1 = -1;
        int e2 = -1;
        if (FindLineWith(CloseText(kind), lines, open, e2) && FindLineWith(id, lines, open, e1) && e2 >= e1) {
            TTagData tag;
            tag.line = open;
            tag.width = AttrInt(QStringLiteral("width"), lines, open) - widthAddition;
            tag.height = AttrInt(QStringLiteral("height"), lines, open);
            tag.filename = ParamValue(FileParamName(kind), lines, open, e2);
            if (kind == THtmlPageKind::Applet)
                tag.archive = AttrText(QStringLiteral("archive"), lines, open);
            tags.push_back(tag);
            i = e2 + 1;
        } else {
            i = open + 1;
        }
    }
    return tags;
}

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

TTextBlock FindTextBlock(THtmlPageKind kind, const QStringList& lines, int tagStartLine, int chosen,
                         const std::vector<TTagData>& tags)
{
    TTextBlock block;
    if (tagStartLine < 0 || tagStartLine >= lines.size())
        return block;
    const int end = TextBlockEnd(lines, tagStartLine);
    if (chosen < 1 || chosen > int(tags.size())) {
        int body = -1;
        if (FindLineWith(QStringLiteral("<body"), lines, 0, body))
            return {body + 1, end};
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
    return UnescapeXMLText(GetHTMLTagAttr(QStringLiteral("CONTENT"), lines[at]));
}

} // namespace planora
