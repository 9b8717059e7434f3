// fuzz-link: planora_files
// fuzz-entry: HtmlPageScan
// Arbitrary bytes as an existing HTML page: decoded as the export reads it, scanned for both kinds of
// viewer tag, each tag's and a new tag's text block read, and the page rewritten for every choice.
// It must never crash, every tag must open on a line of the page, and every rewritten page must
// hold the new tag.
#include "FuzzEntries.h"
#include "files/HtmlPage.h"
#include "files/HtmlPageScan.h"
#include "platform/IniFile.h"

#include <QRegularExpression>
#include <cstdlib>

namespace planora::fuzz {

namespace {

void Rewrite(THtmlPageKind kind, const QStringList& lines, int tagStartLine, bool isNew, const TTextBlock& block)
{
    THtmlPageSettings s;
    s.TagStartLine = tagStartLine;
    s.IsNewTag = isNew;
    s.TextFirstLine = block.first;
    s.TextLastLine = block.last;
    s.GEOFilePath = QStringLiteral("/t/x.geo");
    s.PreText = TextBlockText(lines, block);
    s.AuthorName = QStringLiteral("A");
    const QStringList page = ComposeHtmlPage(kind, s, &lines, true);
    const QString tagLine = kind == THtmlPageKind::Control ? QStringLiteral("<param name=\"DataFile\" value=\"x.geo\">")
                                                           : QStringLiteral("<param name=\"geofile\" value=\"x.geo\">");
    if (!page.contains(tagLine))
        std::abort();
}

} // namespace

int HtmlPageScan(const std::uint8_t* data, std::size_t size)
{
    const QString text = DecodeUtf8OrWindows1252(QByteArrayView(data, qsizetype(size)));
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    (void)FindAuthorName(lines);
    const int newTag = FindNewTagLine(lines);
    for (THtmlPageKind kind : {THtmlPageKind::Control, THtmlPageKind::Applet}) {
        for (int addition : {0, 50}) {
            const auto tags = ScanViewerTags(kind, lines, addition);
            for (size_t i = 0; i < tags.size(); ++i) {
                if (tags[i].line < 0 || tags[i].line >= lines.size())
                    std::abort();
                const TTextBlock block = FindTextBlock(kind, lines, tags[i].line, int(i), tags);
                Rewrite(kind, lines, tags[i].line, false, block);
            }
            const TTextBlock block = FindTextBlock(kind, lines, newTag, int(tags.size()), tags);
            Rewrite(kind, lines, newTag, newTag >= 0, block);
        }
    }
    return 0;
}

} // namespace planora::fuzz
