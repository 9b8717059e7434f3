// Reading an existing page: the viewer tags it holds, the text block above a tag and the author.
#include "files/HtmlPageScan.h"

#include "support/GlobVars.h"
#include "support_main/CasePrinters.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

QStringList Lines(const QString& text) { return text.split(u'\n'); }

const QString kId = QString::fromUtf16(ViewerClassId);

QString ControlTag(const QString& file, int width)
{
    return QStringLiteral("<object\n\tclassid=\"clsid:%1\"\n\twidth=\"%2\"\n\theight=\"300\"\n>\n"
                          "<param name=\"DataFile\" value=\"%3\">\n</object><br>")
        .arg(kId)
        .arg(width)
        .arg(file);
}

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
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tags = ScanViewerTags(c.kind, Lines(c.page), c.widthAddition);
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
    const TTextBlock outside = FindTextBlock(THtmlPageKind::Control, lines, int(lines.size()), 0, tags);
    EXPECT_EQ(outside.first, 0);
    EXPECT_EQ(outside.last, -1);
}

TEST(HtmlPageScan, AuthorFromTheFirstAuthorLine)
{
    EXPECT_EQ(FindAuthorName(Lines("<head>\n<META NAME=\"Author\" CONTENT=\"A &amp; B\">\n<META NAME=\"Author\" "
                                   "CONTENT=\"C\">")),
              QStringLiteral("A & B"));
    EXPECT_EQ(FindAuthorName(Lines("<head>\n<meta name=\"Generator\" content=\"x\">")), QString());
}

TEST(HtmlPageScan, ButtonsFitBelowTheLogo)
{
    for (const auto& [height, count] : {std::pair{350, 7}, std::pair{379, 7}, std::pair{380, 8}, std::pair{76, 0}})
        EXPECT_EQ(MaxViewerCommandCount(height), count) << height;
}

} // namespace
