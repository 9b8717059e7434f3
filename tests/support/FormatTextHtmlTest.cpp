// Reader and writer of the stored form of formatted text.
#include "support/FormatText.h"

#include "platform/UiService.h"
#include "support_main/CasePrinters.h"

#include <gtest/gtest.h>

namespace planora {
namespace {

using test::PrintTo;

// The tests below rely on a default-constructed font being Arial at size 12.
const TFormatFont kArial12;

// The stored list is both the input and the expected output. The name becomes part of the test
// name, so it must be unique and made of letters, digits or underscores.
struct RoundTrip {
    const char* name;
    QStringList stored;
};

class FormatTextStoredForm : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(FormatTextStoredForm, ParsesAndWritesBackIdentically)
{
    // Reader and writer get the same default font, since the writer emits font tags only for what
    // differs from the one it is given.
    TFormatText t(GetParam().stored, &kArial12);
    EXPECT_EQ(t.ParseComplaints(), 0);
    EXPECT_EQ(t.GetHTMLText(&kArial12), GetParam().stored);
}

// Entries do not stand alone: in boldOverBreak the bold opened in the first is closed in the
// second. A link still open at the end of the text is stored without its closing tag, as
// linkToTheEnd shows, but linkThenText needs it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextStoredForm,
    ::testing::Values(
        RoundTrip{"empty", {u""_qs}},
        RoundTrip{"escapes", {u"a&lt;b&gt;&quot;&amp;ä"_qs}},
        RoundTrip{"supAndBold", {u"x<sup>2</sup><br>"_qs, u"<b>Te</b>st"_qs}},
        RoundTrip{"boldOverBreak", {u"<b>ab<br>"_qs, u"cd</b>"_qs}},
        RoundTrip{"faceAndSize", {u"<font face=\"Times New Roman\" size=14>T</font>"_qs}},
        RoundTrip{"nestedStyles", {u"<i>a<u>b<b>c</b></u>d</i>e<sub>1</sub>"_qs}},
        RoundTrip{"styleClosedInside", {u"<i>a<b>b</b></i><b>c</b>"_qs}},
        RoundTrip{"linkToTheEnd", {u"<a href=\"x.geo\"><u>go</u>"_qs}},
        RoundTrip{"linkThenText", {u"<a href=\"x.geo\"><u>go</u></a> on"_qs}},
        // A link right behind another keeps its own address.
        RoundTrip{"linkAfterLink", {u"<a href=\"x\"><u>a</u></a><a href=\"y\"><u>b</u>"_qs}},
        // A link that spans a font change is closed before the font and opened again inside.
        RoundTrip{"linkOverFontChange",
                  {u"<a href=\"x\"><u>a</u></a><font size=14><a href=\"x\"><u>b</u></a></font>"_qs}},
        RoundTrip{"linkInsideFont", {u"<font face=\"Courier\">c<a href=\"y\"><u>d</u></a></font>"_qs}},
        RoundTrip{"symbolFace", {u"<font face=\"Symbol\">a</font>1"_qs}},
        RoundTrip{"rule", {u"a<br>"_qs, u"<hr><br>"_qs, u"b"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatTextHtml, ReadsCharactersAndFormats)
{
    TFormatText t(QStringList{u"<FONT FACE=\"Times New Roman\" SIZE=14>T</FONT>x<sub>2</sub>"_qs});
    // Positions are column, then line, both from 0, so {2, 0} is the lowered 2 behind x.
    const TFormatFont& f = *t.GetCharFont({0, 0});
    EXPECT_EQ(f.Name, u"Times New Roman"_qs);
    EXPECT_EQ(f.Size, 14);
    EXPECT_EQ(*t.GetCharFont({1, 0}), kArial12);
    EXPECT_EQ(t.GetCharFont({2, 0})->Position, fpSub);
}

TEST(FormatTextHtml, FontStaysInForceOverLineBreaks)
{
    TFormatText t(QStringList{u"<font size=14>a<br>b</font>c"_qs});
    ASSERT_EQ(t.Lines(), 2);
    EXPECT_EQ(t.GetCharFont({0, 1})->Size, 14);
    EXPECT_EQ(t.GetCharFont({1, 1})->Size, 12);
}

TEST(FormatTextHtml, LinksGetTagUnderlineAndBlue)
{
    TFormatText t(QStringList{u"<a href=\"x.geo\">go</a>!"_qs});
    const TFormatFont& g = *t.GetCharFont({0, 0});
    // Tag is the link's place in LinkList counted from 1, and 0 marks text outside a link, such as
    // the ! checked below.
    EXPECT_EQ(g.Tag, 1);
    EXPECT_TRUE(g.IsUnderlined());
    EXPECT_EQ(g.Color, LinkColor);
    EXPECT_EQ(t.GetCharFont({2, 0})->Tag, 0);
    EXPECT_EQ(t.LinkList(), QStringList({u"x.geo"_qs}));
    EXPECT_EQ(t.GetLinkAddress(1), u"x.geo"_qs);
    // A new parse starts a new link list.
    t.SetHTMLText(QStringList{u"<a href=\"y\">z</a>"_qs});
    EXPECT_EQ(t.LinkList(), QStringList({u"y"_qs}));
    EXPECT_EQ(t.GetCharFont({0, 0})->Tag, 1);
}

struct ReadCase {
    const char* name;
    QString stored;
    QString plain;
    int complaints;
};

class FormatTextReader : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FormatTextReader, ReadsOnOverMalformedText)
{
    TFormatText t(QStringList{GetParam().stored});
    EXPECT_EQ(t.GetText().join(u'|'), GetParam().plain);
    EXPECT_EQ(t.ParseComplaints(), GetParam().complaints);
}

// A bad & or < is dropped and what follows is read as text: "&x;" gives "x;" and one complaint. A
// well-formed but unknown entity vanishes without one. The link without an address counts twice,
// for its opening tag and for the closing tag that then has nothing to close.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextReader,
    ::testing::Values(ReadCase{"unknownEntityIsNothing", "a&nbsp;b", "ab", 0},
                      ReadCase{"umlautEntity", "&auml;&Auml;", u"äÄ"_qs, 0},
                      ReadCase{"entityTooShort", "&x;", "x;", 1},
                      ReadCase{"entityTooLong", "&abcdef;g", "abcdef;g", 1},
                      ReadCase{"entityWithoutEnd", "a&b", "ab", 1},
                      ReadCase{"tagWithoutEnd", "a<b", "ab", 1},
                      ReadCase{"linkWithoutAddress", "<a name=x>y</a>z", "yz", 2},
                      ReadCase{"closingBase", "</font>a</a>", "a", 2},
                      ReadCase{"endsWithBreak", "a<br>", "a", 0},
                      ReadCase{"unknownTagIgnored", "<span>a</span>", "a", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Malformed text from a file costs linear time: every "&" and "<" here fails to end.
TEST(FormatTextHtml, LongMalformedTextIsReadQuickly)
{
    const int n = 100000;
    TFormatText t(QStringList{QString(n, u'&') + QString(n, u'<') + u"x"_qs});
    // Each & and each < costs one complaint, 200000 in all, and only the x is left as text.
    EXPECT_EQ(t.ParseComplaints(), 2 * n);
    EXPECT_EQ(t.CharactersInLine(0), 1);
    TFormatText edit(QStringList{});
    // Inserting keeps what parsing drops: 10000 & and 10000 < stay as characters and the unknown
    // tag adds 3, so the returned column is 20003.
    EXPECT_EQ(edit.InsertHTMLText({0, 0}, QString(n / 10, u'&') + QString(n / 10, u'<') + u"<x>"_qs).x,
              2 * n / 10 + 3);
}

TEST(FormatTextHtml, ComplaintsAreReportedOnce)
{
    // One complaint each for the short "&x;", the "<q" without an end and the short "&y;".
    TFormatText t(QStringList{u"&x; <q &y;"_qs});
    EXPECT_EQ(t.ParseComplaints(), 3);
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    ui.ExpectMessage(ModalResult::OK);
    t.ReportParseComplaints();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_EQ(ui.Messages()[0].text, u"Der HTML-Text ist nicht korrekt!"_qs);
    // A clean parse sets the count back to zero, so the second report adds no message.
    t.SetHTMLText(QStringList{u"fine"_qs});
    t.ReportParseComplaints();
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST(FormatTextHtml, WriterIsRelativeToTheDefaultFont)
{
    TFormatText t(QStringList{u"ab"_qs}, &kArial12);
    TFormatFont courier;
    courier.Name = u"Courier"_qs;
    courier.Size = 10;
    courier.Style = fsBold;  // the default font's style does not count
    EXPECT_EQ(t.GetHTMLText(&courier), QStringList({u"<font face=\"Arial\" size=12>ab</font>"_qs}));
}

TEST(FormatTextHtml, TrailingEmptyLineIsNotStored)
{
    TFormatText t(QStringList{u"a"_qs});
    // Splitting behind a leaves an empty second line, which is written as an empty entry and is
    // gone after the next read.
    t.Separate({1, 0});
    EXPECT_EQ(t.GetHTMLText(&kArial12), QStringList({u"a<br>"_qs, QString()}));
    TFormatText back(t.GetHTMLText(&kArial12));
    EXPECT_EQ(back.GetText(), QStringList({u"a"_qs}));
}

TEST(FormatTextHtml, SetHTMLFontSizeGivesTheFirstEntry)
{
    // Only the part up to the first break comes back, and its font tag stays open because the size
    // runs on. Size 12 is the default and needs no tag.
    EXPECT_EQ(SetHTMLFontSize(u"a<br>b"_qs, 20), u"<font size=20>a<br>"_qs);
    EXPECT_EQ(SetHTMLFontSize(u"<b>x</b>"_qs, 12), u"<b>x</b>"_qs);
}

TEST(FormatTextHtml, MeasuredTextIsWrittenOneEntryPerRow)
{
    TFakeFontMetrics fake;
    // Seven pixels per bold character: "ab cd" wraps behind the blank at a width of 21.
    TFormatText t(QStringList{u"<b>ab cd</b><br>e"_qs}, TRect{0, 0, 21, 100}, &fake);
    ASSERT_EQ(t.GetLine(0)->Rows().size(), 2u);
    // A row end inside a line starts a new entry without a br tag, which is written only where a
    // line really ends and another follows.
    EXPECT_EQ(t.GetHTMLText(&kArial12), QStringList({u"<b>ab "_qs, u"cd</b><br>"_qs, u"e"_qs}));
}

} // namespace
} // namespace planora
