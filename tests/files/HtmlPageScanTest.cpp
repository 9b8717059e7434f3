// Reading an existing page: the viewer tags it holds, the text block above a tag and the author.
#include "files/HtmlPageScan.h"

#include "support/GlobVars.h"
#include "support/TextHelpers.h"
#include "support_main/CasePrinters.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

// Line numbers in these tests are indexes into this list, so they count from 0.
QStringList Lines(const QString& text) { return text.split(u'\n'); }

const QString kId = QString::fromUtf16(ViewerClassId);

// The tag covers seven lines, from the opening object line to the closing one with its br; the
// line numbers expected below count on that. The height is fixed at 300.
QString ControlTag(const QString& file, int width)
{
    return QStringLiteral("<object\n\tclassid=\"clsid:%1\"\n\twidth=\"%2\"\n\theight=\"300\"\n>\n"
                          "<param name=\"DataFile\" value=\"%3\">\n</object><br>")
        .arg(kId)
        .arg(width)
        .arg(file);
}

// widthAddition is what the scan takes off the width written in the page: 450 with an addition of
// 50 is expected as 400.
struct ScanCase {
    const char* name;
    THtmlPageKind kind;
    QString page;
    int widthAddition;
    std::vector<TTagData> expected;    // line, archive, width, height, filename
};
using planora::test::PrintTo;

TEST(HtmlPageScan, FindsTheViewerTagsOfItsKind)
{
    const QString otherObject = QStringLiteral("<object classid=\"clsid:0000\" width=\"10\">\n<param name=\"DataFile\" "
                                               "value=\"fremd.geo\">\n</object>");
    // The language parameter stands before geofile, so the file name must be found by the
    // parameter's name and not by its position.
    const QString applet = QStringLiteral("<applet\n\tcode=\"applet.PlanoraJ\"\n\tarchive=\"../v/planoraj.jar\"\n"
                                          "\twidth=\"520\"\n\theight=\"340\"\n>\n<param name=\"language_id\" "
                                          "value=\"de\">\n<param name=\"geofile\" value=\"kreis.geo\">\n</applet><br>");
    const std::vector<ScanCase> cases{
        {"OneTag", THtmlPageKind::Control, "<body>\n" + ControlTag("a.geo", 450) + "\n</body>", 0,
         {{1, {}, 450, 300, "a.geo"}}},
        {"TwoTagsWithCommands", THtmlPageKind::Control,
         ControlTag("a.geo", 450) + "\n<p>x</p>\n" + ControlTag("b.geo", 550), 50,
         {{0, {}, 400, 300, "a.geo"}, {8, {}, 500, 300, "b.geo"}}},
        {"NoTagOfTheViewer", THtmlPageKind::Control, "<body>\n" + otherObject + "\n" + applet + "\n</body>", 0, {}},
        {"AppletTakesTheGeofileParam", THtmlPageKind::Applet, otherObject + "\n" + applet, 0,
         {{3, "../v/planoraj.jar", 520, 340, "kreis.geo"}}},
        {"UnclosedTag", THtmlPageKind::Control, "<object classid=\"clsid:" + kId + "\" width=\"5\">", 0, {}},
        // What a browser does not show is not offered: a tag in a comment, also one left open.
        {"InAnUnterminatedComment", THtmlPageKind::Control,
         "<body>\n<!-- alt\n" + ControlTag("a.geo", 450) + "\n</body>", 0, {}},
        {"InAClosedComment", THtmlPageKind::Control,
         "<!--\n" + ControlTag("a.geo", 450) + "\n-->\n" + ControlTag("b.geo", 500), 0, {{9, {}, 500, 300, "b.geo"}}},
        {"BehindACommentOnItsLine", THtmlPageKind::Control, "<!-- x --><!--->" + ControlTag("c.geo", 450), 0,
         {{0, {}, 450, 300, "c.geo"}}},
        {"NoWidthAnywhere", THtmlPageKind::Control,
         "<object classid=\"clsid:" + kId + "\">\n<param name=\"DataFile\" value=\"a.geo\">\n</object>", 0,
         {{0, {}, 0, 0, "a.geo"}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tags = ScanViewerTags(c.kind, Lines(c.page), c.widthAddition);
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(tags.size(), c.expected.size());
        for (size_t i = 0; i < tags.size(); ++i) {
            EXPECT_EQ(tags[i].line, c.expected[i].line);
            EXPECT_EQ(tags[i].archive, c.expected[i].archive);
            EXPECT_EQ(tags[i].width, c.expected[i].width);
            EXPECT_EQ(tags[i].height, c.expected[i].height);
            EXPECT_EQ(tags[i].filename, c.expected[i].filename);
        }
    }
}

TEST(HtmlPageScan, NewTagGoesBeforeBodyEndElseHtmlEnd)
{
    // The closing body tag wins even where the closing html tag comes earlier, and letter case
    // does not matter. Without either the result is -1, which callers must not use as a line.
    EXPECT_EQ(FindNewTagLine(Lines("<html>\n<BODY>\n</html>\n</Body>")), 3);
    EXPECT_EQ(FindNewTagLine(Lines("<html>\n<p>\n</HTML>")), 2);
    EXPECT_EQ(FindNewTagLine(Lines("<p>kein Ende")), -1);
}

TEST(HtmlPageScan, TextBlockEndsAboveTheFrame)
{
    struct Case {
        const char* name;
        QString page;
        int s;
        int end;
    };
    for (const Case& c : {Case{"NoFrame", "<body>\n<p>t</p>\n<object>", 2, 1},
                          Case{"CenterOnly", "<body>\n<p>t</p>\n <center> \n<object>", 3, 1},
                          Case{"BrAndCenter", "<body>\n<p>t</p>\n<br>\n<center>\n<object>", 4, 1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextBlockEnd(Lines(c.page), c.s), c.end);
    }
}

TEST(HtmlPageScan, TextBlockStartsBehindTheBodyOrThePreviousTag)
{
    const QString page = "<html>\n<body>\n<p>eins</p>\n<br>\n<center>\n" + ControlTag("a.geo", 400) +
                         "\n</center>\n<br>\n<p>zwei</p>\n<p>drei</p>\n<br>\n<center>\n" + ControlTag("b.geo", 400) +
                         "\n</center><br>\n<p>vier</p>\n</body>\n</html>";
    const QStringList lines = Lines(page);
    const auto tags = ScanViewerTags(THtmlPageKind::Control, lines, 0);
    ASSERT_EQ(tags.size(), 2u);
    const int newTag = FindNewTagLine(lines);
    struct Case {
        const char* name;
        int start;
        int chosen;
        const char* text;
    };
    // chosen is the index of the tag in tags. A new tag is not in the list yet and takes the index
    // behind the last, here 2, so its block starts behind the second tag.
    for (const Case& c : {Case{"FirstTag", tags[0].line, 0, "<p>eins</p>"},
                          Case{"SecondTagBehindCenterAndBr", tags[1].line, 1, "<p>zwei</p>\n<p>drei</p>"},
                          Case{"NewTagBehindCenterBr", newTag, 2, "<p>vier</p>"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextBlockText(lines, FindTextBlock(THtmlPageKind::Control, lines, c.start, c.chosen, tags)),
                  QString::fromLatin1(c.text));
    }
    // Without a body line the block is empty; outside the page there is none.
    const QStringList noBody = Lines("<p>x</p>\n" + ControlTag("a.geo", 1));
    EXPECT_EQ(TextBlockText(noBody, FindTextBlock(THtmlPageKind::Control, noBody, 1, 0, {})), QString());
    // The start is one past the last line index. The expected range, first 0 and last -1, is the
    // empty one: a loop from first to last does not run.
    const TTextBlock outside = FindTextBlock(THtmlPageKind::Control, lines, int(lines.size()), 0, tags);
    EXPECT_EQ(outside.first, 0);
    EXPECT_EQ(outside.last, -1);
}

TEST(HtmlPageScan, AuthorFromTheFirstAuthorLine)
{
    // The first of two author lines wins, upper case is accepted, and the entity in the content is
    // decoded to a plain ampersand.
    EXPECT_EQ(FindAuthorName(Lines("<head>\n<META NAME=\"Author\" CONTENT=\"A &amp; B\">\n<META NAME=\"Author\" "
                                   "CONTENT=\"C\">")),
              QStringLiteral("A & B"));
    EXPECT_EQ(FindAuthorName(Lines("<head>\n<meta name=\"Generator\" content=\"x\">")), QString());
}

TEST(HtmlPageScan, ButtonsFitBelowTheLogo)
{
    // 379 and 380 lie on the two sides of a step, so a button that fits only in part is not
    // counted. A height too small for a single one gives 0.
    for (const auto& [height, count] : {std::pair{350, 7}, std::pair{379, 7}, std::pair{380, 8}, std::pair{76, 0}})
        EXPECT_EQ(MaxViewerCommandCount(height), count) << height;
}

// Pages of the reports, made at two sizes: viewer tags without width and height (each searched to
// the end of the page for its size), object tags without a class identifier, and "<object" lines
// that are never closed. The characters the scan looked at per line, and the places its searches
// of lines for a text or an attribute tried (where a search to the page's end from each tag
// spends its work), stay put at ten times the page.
TEST(HtmlPageScan, ScanIsLinearInThePage)
{
    const QString tagWithoutSize =
        "<object classid=\"clsid:" + kId + "\">\n<param name=\"DataFile\" value=\"a.geo\">\n</object><br>\n";
    const QString foreignTag = QStringLiteral("<object>\n<param name=\"DataFile\" value=\"a.geo\">\n</object>\n");
    const QString unclosed = QStringLiteral("<object\n");
    // tagsPerCopy times the number of copies is the number of tags the scan must find, which shows
    // that the work was counted on a scan with the right result.
    struct Case {
        const char* name;
        QString repeated;
        std::size_t tagsPerCopy;
    };
    for (const Case& c : {Case{"TagsWithoutSize", tagWithoutSize, 1}, Case{"TagsWithoutClassId", foreignTag, 0},
                          Case{"UnclosedObjects", unclosed, 0}}) {
        SCOPED_TRACE(c.name);
        struct TWork {
            double chars;
            double searchSteps;
        };
        // Returns the work divided by the number of lines, with a fresh tally for each page. Work
        // that grows in step with the page gives about the same quotient at both sizes, while work
        // growing with its square gives about ten times as much. Counting steps instead of time
        // keeps the result independent of the machine's load.
        const auto perLine = [&](int copies) {
            QString page = QStringLiteral("<html>\n<body>\n");
            for (int i = 0; i < copies; ++i)
                page += c.repeated;
            page += QStringLiteral("</body>\n</html>");
            const QStringList lines = Lines(page);
            TWorkTally work;
            EXPECT_EQ(ScanViewerTags(THtmlPageKind::Control, lines, 25, &work).size(), c.tagsPerCopy * copies);
            const double n = double(lines.size());
            return TWork{double(work.charsScanned) / n, double(work.textPlacesSearched) / n};
        };
        const TWork few = perLine(1000);
        const TWork many = perLine(10000);
        // Without these two checks a tally that was never filled would pass below, since 0 is not
        // more than 1.5 times 0.
        EXPECT_GT(few.chars, 0);
        EXPECT_GT(few.searchSteps, 0);
        // The factor leaves room for the four fixed lines of the page, which weigh more in the
        // small one. With 20 characters per line at 1000 copies, up to 30 pass, while a quadratic
        // scan would come near 200.
        EXPECT_LE(many.chars, 1.5 * few.chars) << few.chars << " characters per line at 1000 copies, " << many.chars
                                               << " at 10000";
        EXPECT_LE(many.searchSteps, 1.5 * few.searchSteps)
            << few.searchSteps << " search steps per line at 1000 copies, " << many.searchSteps << " at 10000";
    }
}

} // namespace
