// The HTML page writers: golden pages for new and edited pages, each also read by an HTML5 parser
// as a browser would; escaped attribute values, the author line, write failures and a width that
// survives being read back and written again.
#include "files/HtmlPage.h"
#include "files/HtmlPageScan.h"
#include "files/HtmlPageTexts.h"

#include "platform/NumberText.h"
#include "support/GlobVars.h"
#include "support_main/CasePrinters.h"
#include "support_main/GoldenText.h"
#include "support_main/HtmlPageCheck.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace planora;
using planora::test::ParseViewerElements;

namespace {

// The expected classid is built from the same ViewerClassId constant the program uses, so the
// hand-made page and the attribute check share one value.
const QString kClassId = QStringLiteral("clsid:") + QString::fromUtf16(ViewerClassId);

// An existing page with two control tags, each framed and with a text above it.
QString TwoTagPage()
{
    // The two tags are laid out differently on purpose of the tests below: the first has "<object"
    // alone on its line, the second carries its classid there, so a search for the full opening
    // line finds only the second. The second tag is exactly four lines long. The trailing comment
    // holds a stray "</object>" that must not count as a tag.
    return QStringLiteral("<html>\n<head>\n<title>Zwei</title>\n</head>\n<body>\n<p>Erster Text</p>\n<br>\n<center>\n"
                          "<object\n\tclassid=\"%1\"\n\twidth=\"450\"\n\theight=\"300\"\n>\n"
                          "<param name=\"DataFile\" value=\"erste.geo\">\n</object><br>\n</center><br>\n"
                          "<p>Zweiter Text</p>\n<br>\n<center>\n"
                          "<object classid=\"%1\"\n\twidth=\"400\" height=\"250\">\n"
                          "<param name=\"DataFile\" value=\"zweite.geo\">\n</object>\n</center>\n<br>\n"
                          "<p>Schluss</p>\n</body>\n<!-- Ende </object> -->\n</html>\n")
        .arg(kClassId);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE leaves only this helper, not the calling test, so a caller has to check for itself
// that the page can be read.
void WriteText(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// One greedy pass: j is the index of the next line still wanted, and it moves on only when that
// line turns up. With whole = {a, b, c}, part {a, c} reaches j = 2 and passes, while {c, a} stops
// at j = 1 and fails. An empty part passes.
bool IsSubsequence(const QStringList& part, const QStringList& whole)
{
    int j = 0;
    for (const QString& line : whole)
        if (j < part.size() && line == part[j])
            ++j;
    return j == part.size();
}

enum class Edit { NewPage, ReplaceSecond, AddTag };

struct PageCase {
    // The name is both the test's suffix and the golden file's name (html/<name>.html), so
    // renaming a case means renaming its golden file.
    const char* name;
    THtmlPageKind kind;
    Edit edit;
    const char* geoFile;
    // An empty memo in an edited page stands for the text already there, which the test reads from
    // the page before writing.
    const char16_t* memo;
    const char16_t* author;
    const char16_t* viewerPath;
    // This is the width without the viewer's commands; with hasCommands the written attribute is
    // 50 larger, so 500 becomes 550.
    int width;
    bool hasCommands;
    const char* expectedPath;     // the value written into the tag's path attribute
};
using planora::test::PrintTo;

class HtmlPageGolden : public ::testing::TestWithParam<PageCase> {
protected:
    static void SetUpTestSuite() { InitGlobVars(); }    // the program title of the generator line
    QTemporaryDir dir;
};

// An edit first puts the two-tag page on disk and takes its line numbers from the scan functions.
// The written page is then checked three ways: byte for byte against the golden text, through the
// HTML parser, and, for edits, for old lines that got lost.
TEST_P(HtmlPageGolden, WritesThePageABrowserReadsBack)
{
    const PageCase& c = GetParam();
    THtmlPageSettings s;
    s.HTMLFilePath = dir.filePath(QStringLiteral("seite.html"));
    s.GEOFilePath = dir.filePath(QString::fromLatin1(c.geoFile));
    s.PreText = QString::fromUtf16(c.memo);
    s.AuthorName = QString::fromUtf16(c.author);
    s.ViewerPath = QString::fromUtf16(c.viewerPath);
    s.Width = c.width;
    s.Height = 350;
    QStringList old;
    if (c.edit != Edit::NewPage) {
        WriteText(s.HTMLFilePath, TwoTagPage());
        ASSERT_TRUE(ReadHtmlPageLines(s.HTMLFilePath, old));
        const auto tags = ScanViewerTags(c.kind, old, 0);
        ASSERT_EQ(tags.size(), 2u);
        // This is the index of the tag being edited. A new tag gets 2, one past the two existing
        // ones.
        const int chosen = c.edit == Edit::ReplaceSecond ? 1 : 2;
        s.IsNewTag = c.edit == Edit::AddTag;
        // The line numbers refer to the page as read into old, so the file must not change between
        // this read and the write.
        s.TagStartLine = s.IsNewTag ? FindNewTagLine(old) : tags[1].line;
        const TTextBlock block = FindTextBlock(c.kind, old, s.TagStartLine, chosen, tags);
        s.TextFirstLine = block.first;
        s.TextLastLine = block.last;
        if (s.PreText.isEmpty())
            s.PreText = TextBlockText(old, block);    // as the dialog shows it
    }
    const QString page = s.HTMLFilePath;
    if (c.kind == THtmlPageKind::Control)
        EXPECT_EQ(WriteControlHTMLPage(page, s, c.hasCommands), 0);
    else
        EXPECT_EQ(WriteAppletHTMLPage(page, s, c.hasCommands), 0);
    const QByteArray bytes = ReadAll(page);
    planora::test::ExpectMatchesGoldenText(QStringLiteral("html/%1.html").arg(QString::fromLatin1(c.name)), bytes);

    const bool control = c.kind == THtmlPageKind::Control;
    const auto elements = ParseViewerElements(bytes, control ? "object" : "applet");
    const QString file = QString::fromLatin1(c.geoFile);
    const QString param = control ? QStringLiteral("datafile") : QStringLiteral("geofile");
    // Edited pages hold several viewer elements, and the one just written is recognised by its
    // file name. The replacement reuses "zweite.geo", so a leftover of the old tag would make the
    // count 2, and a tag that was not written would make it 0.
    int ours = 0;
    for (const auto& e : elements) {
        if (e.params.value(param) != file)
            continue;
        ++ours;
        EXPECT_EQ(e.attrs.value(QStringLiteral("width")), QString::number(c.width + (c.hasCommands ? 50 : 0)));
        EXPECT_EQ(e.attrs.value(QStringLiteral("height")), QStringLiteral("350"));
        if (control) {
            EXPECT_EQ(e.attrs.value(QStringLiteral("classid")), kClassId);
            EXPECT_EQ(e.attrs.value(QStringLiteral("codebase")),
                      QString::fromLatin1(c.expectedPath) + QStringLiteral("#version=3,8,0,0"));
        } else {
            EXPECT_EQ(e.attrs.value(QStringLiteral("code")), QStringLiteral("applet.PlanoraJ"));
            EXPECT_EQ(e.attrs.value(QStringLiteral("archive")), QString::fromLatin1(c.expectedPath));
            EXPECT_EQ(e.params.value(QStringLiteral("language_id")), QStringLiteral("de"));
        }
    }
    EXPECT_EQ(ours, 1);
    if (c.edit != Edit::NewPage) {
        // Everything outside the replaced tag and its text block stays, in order.
        QStringList kept = old;
        if (c.edit == Edit::ReplaceSecond) {
            // indexOf compares whole lines, so it skips the first tag, whose opening line has no
            // classid.
            const int open = int(old.indexOf(QStringLiteral("<object classid=\"%1\"").arg(kClassId)));
            // The four lines are the opening line, the sizes, the param and "</object>". The
            // surrounding center and br lines stay in kept and must therefore survive the edit.
            kept.remove(open, 4);              // the second tag
            kept.removeAll(QStringLiteral("<p>Zweiter Text</p>"));
        }
        QStringList written;
        ASSERT_TRUE(ReadHtmlPageLines(page, written));
        // A subsequence is asked for rather than equality because the new tag and its text stand
        // between the old lines.
        EXPECT_TRUE(IsSubsequence(kept, written)) << written.join(u'\n').toStdString();
        // Replacing must leave two objects and adding must give three; this also shows that the
        // first tag still parses.
        EXPECT_EQ(ParseViewerElements(bytes, "object").size(), 2u + (c.edit == Edit::AddTag ? 1 : 0));
    }
}

constexpr const char16_t* kWeb = u"https://viewer.example.org/planorax3.tar.gz";

// The last argument builds the test names, which GoogleTest requires to be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    HtmlPage, HtmlPageGolden,
    ::testing::Values(
        PageCase{"NewControl", THtmlPageKind::Control, Edit::NewPage, "bild.geo", u"", u"", kWeb, 500, false,
                 "https://viewer.example.org/planorax3.tar.gz"},
        PageCase{"NewControlMemoAuthor", THtmlPageKind::Control, Edit::NewPage, "bild.geo", u"Wort", u"Anna Muster",
                 kWeb, 500, false, "https://viewer.example.org/planorax3.tar.gz"},
        PageCase{"NewApplet", THtmlPageKind::Applet, Edit::NewPage, "bild.geo", u"", u"",
                 u"https://viewer.example.org/planoraj.jar", 480, false, "https://viewer.example.org/planoraj.jar"},
        PageCase{"ReplaceSecondTag", THtmlPageKind::Control, Edit::ReplaceSecond, "zweite.geo", u"Neuer Text", u"",
                 kWeb, 400, false, "https://viewer.example.org/planorax3.tar.gz"},
        PageCase{"AddTagBeforeBodyEnd", THtmlPageKind::Control, Edit::AddTag, "dritte.geo", u"", u"", kWeb, 300,
                 false, "https://viewer.example.org/planorax3.tar.gz"},
        PageCase{"MemoCrLfUmlaut", THtmlPageKind::Control, Edit::NewPage, "bild.geo",
                 u"Zeile eins\r\nGrüße<BR>\r\nEnde", u"", kWeb, 500, false,
                 "https://viewer.example.org/planorax3.tar.gz"},
        PageCase{"WidthWithViewerCommands", THtmlPageKind::Control, Edit::NewPage, "bild.geo", u"", u"", kWeb, 500,
                 true, "https://viewer.example.org/planorax3.tar.gz"},
        PageCase{"ArchiveForwardSlashes", THtmlPageKind::Applet, Edit::NewPage, "bild.geo", u"", u"",
                 u"..\\Viewer\\planoraj.jar", 500, false, "../Viewer/planoraj.jar"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HtmlPage, TextToHTMLMakesEveryBreakOneBrAndUmlautsEntities)
{
    struct Case {
        const char16_t* in;
        const char* out;
    };
    // A br tag followed by a line break counts as one break, so "a<BR>\r\nb" does not get an empty
    // line. Markup and ampersands typed into the text pass through unchanged, unlike attribute
    // values, which are escaped.
    for (const Case& c : {Case{u"a\r\nb", "a<br>\r\nb"}, Case{u"a<BR>\r\nb<br>c", "a<br>\r\nb<br>\r\nc"},
                          Case{u"a\nb", "a<br>\r\nb"}, Case{u"äöüßÄÖÜ", "&auml;&ouml;&uuml;&szlig;&Auml;&Ouml;&Uuml;"},
                          Case{u"<b>fett</b> & mehr", "<b>fett</b> & mehr"}}) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(TextToHTML(QString::fromUtf16(c.in)), QString::fromLatin1(c.out));
    }
}

TEST(HtmlPage, AttributeValuesAreEscapedSoNoMarkupGetsIn)
{
    QTemporaryDir dir;
    THtmlPageSettings s;
    s.HTMLFilePath = dir.filePath(QStringLiteral("a&b.html"));
    // The quote and the angle bracket would end the attribute and open a script element if written
    // raw. Only the page is created on disk; this drawing file exists merely as a name.
    s.GEOFilePath = dir.filePath(QStringLiteral("x\"><script>y&z.geo"));
    s.ViewerPath = QStringLiteral("file:///opt/\"a<b>/libplanorax3.so");
    s.AuthorName = QStringLiteral("Eve\"><script>alert(1)</script>");
    ASSERT_EQ(WriteControlHTMLPage(s.HTMLFilePath, s, false), 0);
    const QByteArray bytes = ReadAll(s.HTMLFilePath);
    const auto objects = ParseViewerElements(bytes, "object");
    ASSERT_EQ(objects.size(), 1u);
    // The parser decodes the entities, so getting the original name back shows that it was escaped
    // exactly once. The page and the drawing share a folder, hence no path in front.
    EXPECT_EQ(objects[0].params.value(QStringLiteral("datafile")), QStringLiteral("x\"><script>y&z.geo"));
    EXPECT_EQ(objects[0].attrs.value(QStringLiteral("codebase")), s.ViewerPath + QStringLiteral("#version=3,8,0,0"));
    EXPECT_TRUE(ParseViewerElements(bytes, "script").empty());
    bool author = false;
    // A page may have several meta elements, so one match is enough.
    for (const auto& meta : ParseViewerElements(bytes, "meta"))
        author |= meta.attrs.value(QStringLiteral("content")) == s.AuthorName;
    EXPECT_TRUE(author);
    // The scan reads the same names back.
    QStringList lines;
    ASSERT_TRUE(ReadHtmlPageLines(s.HTMLFilePath, lines));
    const auto tags = ScanViewerTags(THtmlPageKind::Control, lines, 0);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].filename, QStringLiteral("x\"><script>y&z.geo"));
    EXPECT_EQ(FindAuthorName(lines), s.AuthorName);
}

TEST(HtmlPage, AuthorLineReplacedWhereItStandsElseBehindTheHead)
{
    struct Case {
        const char* name;
        QStringList page;
        // Index 5 is the old author line itself. Index 3 is the line right behind "<head>" (index
        // 2), which pushes "</head>" down to 4.
        int expectedAt;
    };
    const QStringList withAuthor{"<html>", "<head>", "<title>t</title>", "<meta name=\"x\">", "<meta charset=\"a\">",
                                 "<META NAME=\"Author\" CONTENT=\"Alt\">", "</head>", "<body>", "</body>", "</html>"};
    const QStringList withoutAuthor{"<!DOCTYPE html>", "<html>", "<head>", "</head>", "<body>", "</body>", "</html>"};
    for (const Case& c : {Case{"replace", withAuthor, 5}, Case{"insert", withoutAuthor, 3}}) {
        SCOPED_TRACE(c.name);
        THtmlPageSettings s;
        s.IsNewTag = true;
        s.TagStartLine = FindNewTagLine(c.page);
        s.AuthorName = QStringLiteral("Neu");
        const QStringList out = ComposeHtmlPage(THtmlPageKind::Control, s, &c.page, false);
        // The old line contains NAME="Author" too, so a count of 1 shows that it was replaced and
        // not joined by a second one.
        EXPECT_EQ(out.filter(QStringLiteral("NAME=\"Author\"")).size(), 1);
        // value() gives an empty string when the index is out of range, so a page that is too
        // short fails the comparison instead of crashing.
        EXPECT_EQ(out.value(c.expectedAt), QStringLiteral("<META NAME=\"Author\" CONTENT=\"Neu\">"));
    }
}

TEST(HtmlPage, WriteFailuresBecomeTheGermanMessages)
{
    QTemporaryDir dir;
    THtmlPageSettings s;
    // The folder "fehlt" is never created, so the page cannot be opened for writing.
    s.HTMLFilePath = dir.filePath(QStringLiteral("fehlt/seite.html"));
    s.GEOFilePath = dir.filePath(QStringLiteral("bild.geo"));
    try {
        WriteControlHTMLPage(s.HTMLFilePath, s, false);
        // Reached only if the writer returns normally; a failed write has to arrive as an
        // exception, not as a return code.
        FAIL() << "no error";
    } catch (const EHtmlPageError& e) {
        EXPECT_EQ(e.message(),
                  Format(HtmlPageText(HT_NotWritten), {s.HTMLFilePath}) + HtmlPageText(HT_MaybeReadOnly));
    }
}

TEST(HtmlPage, WidthWithViewerCommandsSurvivesReadingBackAndWritingAgain)
{
    QTemporaryDir dir;
    THtmlPageSettings s;
    s.HTMLFilePath = dir.filePath(QStringLiteral("seite.html"));
    s.GEOFilePath = dir.filePath(QStringLiteral("bild.geo"));
    s.Width = 500;
    // Each round writes 550 and must read back 500. If the scan did not take the commands' width
    // off again, the tag would grow from 550 to 600 and 650 over the three rounds.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(WriteControlHTMLPage(s.HTMLFilePath, s, true), 0);
        QStringList lines;
        ASSERT_TRUE(ReadHtmlPageLines(s.HTMLFilePath, lines));
        const auto tags = ScanViewerTags(THtmlPageKind::Control, lines, ViewerCommandsWidth(true));
        ASSERT_EQ(tags.size(), 1u);
        EXPECT_EQ(tags[0].width, 500);
        // The test sets no height before the first round, so 350 is the default of the settings.
        EXPECT_EQ(tags[0].height, 350);
        // Starting from new settings leaves only the two paths and what was read from the page, so
        // no other value of the previous round can hide a loss.
        THtmlPageSettings fresh;
        fresh.GEOFilePath = s.GEOFilePath;
        fresh.HTMLFilePath = s.HTMLFilePath;
        s = fresh;
        s.TagStartLine = tags[0].line;
        const TTextBlock block = FindTextBlock(THtmlPageKind::Control, lines, s.TagStartLine, 0, tags);
        s.TextFirstLine = block.first;
        s.TextLastLine = block.last;
        s.Width = tags[0].width;
        s.Height = tags[0].height;
    }
}

TEST(HtmlPage, PagesAreReadAsUtf8ElseAsWindows1252)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.html"));
    // The same text in two encodings. The bytes fc and df do not form valid UTF-8, which is what
    // forces the fallback. The literals are split before the "e" because a hex escape would
    // otherwise take it in as another digit.
    for (const QByteArray& bytes : {QByteArray("<p>Gr\xc3\xbc\xc3\x9f" "e</p>\r\n"), QByteArray("<p>Gr\xfc\xdf" "e</p>\r\n")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the buffered bytes; without it the reader could find an empty file.
        f.close();
        QStringList lines;
        ASSERT_TRUE(ReadHtmlPageLines(path, lines));
        // The list has one entry: the CR LF is stripped and the break at the end adds no empty
        // line.
        EXPECT_EQ(lines, QStringList{QStringLiteral("<p>Grüße</p>")});
    }
}

} // namespace
