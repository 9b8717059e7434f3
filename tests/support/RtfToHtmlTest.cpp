// Conversion of the RTF of older drawing files into the stored form of formatted text.
#include "support/RtfToHtml.h"

#include "support/FormatText.h"
#include "support_main/CasePrinters.h"

#include <gtest/gtest.h>

namespace planora {
namespace {

using test::PrintTo;

// Opens the outer group without closing it; Doc adds the body and the last brace. Font 0 is Arial
// and the default, font 1 is Times New Roman for the cases that switch.
const QString kHead = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
                                     "{\\f1\\froman\\fcharset0 Times New Roman;}}");
// RTF counts sizes in half points, so \fs24 becomes size 12 and \fs32 becomes 16.
const QString kArialOpen = QStringLiteral("<font face=\"Arial\" size=\"12\">");

// The blank behind \fs24 ends the control word and is not text, so the body begins without a stray
// blank.
QString Doc(const QString& body) { return kHead + QStringLiteral("\\f0\\fs24 ") + body + u'}'; }
// A case that switches fonts closes this element inside its own html and opens the next, which the
// closing tag here then ends.
QString InArial(const QString& html) { return kArialOpen + html + QStringLiteral("</font>"); }

// The name becomes part of the test name, so it may hold only letters, digits and underscores and
// must be unique within its table.
struct RtfCase {
    const char* name;
    QString rtf;
    QString html;
};

class RtfToHtmlConversion : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfToHtmlConversion, GivesTheStoredForm)
{
    EXPECT_EQ(RTFToHTML(GetParam().rtf), GetParam().html);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfToHtmlConversion,
    ::testing::Values(
        RtfCase{"plainParagraph",
                QStringLiteral("{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 Hallo\\par }"),
                InArial(u"Hallo"_qs)},
        RtfCase{"superscriptWithSizes", Doc(u"x\\up6\\fs16 2\\up0\\fs24 "_qs), InArial(u"x<sup>2</sup>"_qs)},
        RtfCase{"subscript", Doc(u"H\\dn4 2\\dn0 O"_qs), InArial(u"H<sub>2</sub>O"_qs)},
        RtfCase{"boldOffKeepsBlank", Doc(u"\\b fett\\b0 normal"_qs), InArial(u"<b>fett</b> normal"_qs)},
        RtfCase{"plainClosesAll", Doc(u"\\b\\i x\\plain y"_qs), InArial(u"<b><i>x</i></b>y"_qs)},
        RtfCase{"underlineNone", Doc(u"\\ul a\\ulnone b"_qs), InArial(u"<u>a</u>b"_qs)},
        RtfCase{"fontSwitch", Doc(u"a\\f1 b"_qs),
                InArial(u"a</font><font face=\"Times New Roman\" size=\"12\">b"_qs)},
        RtfCase{"sizeSwitch", Doc(u"a\\fs32 b"_qs), InArial(u"a</font><font face=\"Arial\" size=\"16\">b"_qs)},
        RtfCase{"tabAndParagraphs", Doc(u"a\\tab b\\par c\\par "_qs), InArial(u"a  b<br>c"_qs)},
        RtfCase{"hexEscapeIsWindows1252", Doc(u"\\'e4\\'80\\'3c"_qs), InArial(u"ä€&lt;"_qs)},
        RtfCase{"badHexEscapeIsSkipped", Doc(u"a\\'zzb"_qs), InArial(u"azzb"_qs)},
        RtfCase{"markupCharactersEscaped", Doc(u"a & b <c>"_qs), InArial(u"a &amp; b &lt;c&gt;"_qs)},
        RtfCase{"escapedBraces", Doc(u"\\{x\\}\\\\"_qs), InArial(u"{x}\\"_qs)},
        RtfCase{"unicodeCharacter", Doc(u"\\u8364?x"_qs), InArial(u"€x"_qs)},
        RtfCase{"negativeUnicodeIs16Bit", Doc(u"\\u-200?"_qs), InArial(QString(QChar(0xFF38)))},
        RtfCase{"bulletOperatorAsSymbolDot", Doc(u"a\\u8729?b"_qs),
                InArial(u"a<font face=\"Symbol\"> "_qs + QChar(215) + u" </font>b"_qs)},
        // A missing number counts as 0: the size stays, "\\up" ends a superscript that is not there.
        RtfCase{"controlWordWithoutDigits", Doc(u"a\\fs b\\f c\\up d\\up0 e"_qs), InArial(u"abcde"_qs)},
        RtfCase{"ordinaryGroupKeepsText", Doc(u"{\\b fett} normal"_qs), InArial(u"<b>fett</b> normal"_qs)},
        RtfCase{"fieldKeepsItsResult",
                Doc(u"{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Text}}!"_qs), InArial(u"Text!"_qs)},
        RtfCase{"destinationsSkipped",
                Doc(u"{\\*\\generator Riched20;}{\\pict\\wmetafile8 0a0b}{\\info{\\title T}}ok"_qs),
                InArial(u"ok"_qs)},
        RtfCase{"colourTableSkipped",
                QStringLiteral("{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                               "\\cf1\\f0\\fs24 rot}"),
                InArial(u"rot"_qs)},
        RtfCase{"noFontTable", QStringLiteral("{\\rtf1 Hallo}"), InArial(u"Hallo"_qs)},
        RtfCase{"unterminatedGroup", Doc(u"a{\\pict 0102"_qs), InArial(u"a"_qs)}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives the converted text to TFormatText, so that converter and reader have to agree on the
// markup and not just on the strings in the table above.
TEST(RtfToHtml, ResultIsReadAsStoredText)
{
    // Of the two blanks behind \fs24 the first ends the control word and the second is text, which
    // gives the blank in "x2 yz".
    const QString html = RTFToHTML(Doc(u"x\\up6\\fs16 2\\up0\\fs24  \\b y\\b0\\f1 z"_qs));
    const TFormatFont arial12;
    TFormatText text(QStringList{html}, &arial12);
    EXPECT_EQ(text.ParseComplaints(), 0);
    EXPECT_EQ(text.GetText(), QStringList({u"x2 yz"_qs}));
    // The first number is the character index in "x2 yz": 1 is the raised 2, 3 the bold y and 4
    // the z in the second font.
    EXPECT_EQ(text.GetCharFont({1, 0})->Position, fpSup);
    EXPECT_TRUE(text.GetCharFont({3, 0})->IsBold());
    EXPECT_EQ(text.GetCharFont({4, 0})->Name, u"Times New Roman"_qs);
}

// The same object converts twice, so marks and fonts kept from the first text would show in the
// second result. The first result is compared last, which also proves that the second run left it
// unchanged.
TEST(RtfToHtml, ConverterObjectsAreIndependent)
{
    TRtfToHtml converter;
    const QString first = converter.Convert(Doc(u"\\b a"_qs));
    // The open bold mark of the first text does not leak into the next.
    EXPECT_EQ(converter.Convert(Doc(u"\\plain b"_qs)), InArial(u"b"_qs));
    EXPECT_EQ(first, InArial(u"<b>a"_qs));
}

struct ColourCase {
    const char* name;
    QString rtf;
    TColor colour;
};

class RtfTextColour : public ::testing::TestWithParam<ColourCase> {};

// Here the number behind \cf counts from 0, starting with the first entry after the table's
// leading semicolon: \cf0 gives the first colour and \cf1 the second. The colour is 0 if the table
// is absent or not closed, or if no entry matches.
TEST_P(RtfTextColour, ComesFromTheColourTable)
{
    EXPECT_EQ(GetRTFTextColor(GetParam().rtf), GetParam().colour);
}

// Pure red is 255 because red fills the lowest byte of a TColor. The case with \cf10 makes sure
// that the whole number is compared; a search for the text \cf1 would wrongly find the green
// entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfTextColour,
    ::testing::Values(
        ColourCase{"noTable", QStringLiteral("{\\rtf1 \\cf0 x}"), 0},
        ColourCase{"firstEntryUsed", QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;}\\cf0 x"), 255},
        ColourCase{"entryNotUsed", QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x"), 0},
        ColourCase{"secondEntry",
                   QStringLiteral("{\\colortbl;\\red1\\green2\\blue3;\\red0\\green128\\blue0;}\\cf1 x"),
                   RGBColor(0, 128, 0)},
        ColourCase{"numberNotAPrefix",
                   QStringLiteral("{\\colortbl;\\red1\\green2\\blue3;\\red0\\green128\\blue0;}\\cf10 x"), 0},
        ColourCase{"unterminatedTable", QStringLiteral("{\\colortbl;\\red9\\green8\\blue7"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace planora
