/*
 * Checks helpers for numbers, formulas, HTML, XML and Symbol font text, mostly with tables of
 * input and expected output. The fixture installs a scripted user interface before the helpers
 * run, so an error message meets a planned answer, and its teardown fails if a planned answer was
 * left over. Settings are reset after each test, so that a change made in one does not reach the
 * next. Helpers that undo one another are also tested by sending a text there and back.
 */
#include "support/TextHelpers.h"

#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

class TextHelpersTest : public ::testing::Test {
protected:
    void SetUp() override { InitGlobVars(); }
    void TearDown() override
    {
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ResetSettings();
    }

    // The guard refers to this service, so the service must be declared first: members are
    // destroyed in reverse order, and the guard has to go before the object it points to.
    ScriptedUiService ui;
    UiServiceGuard guard{ui};
};

// Names the old and new text of the first refused case, ab and xaby, and is compared with the
// first message only.
const QString endlessMessage = QStringLiteral(
    "\"ab\" kann nicht durch \"xaby\" ersetzt werden,\r\nda dies zu einer Endlosschleife f\u00FChren w\u00FCrde.");

} // namespace

// The number is rounded first and trimmed afterwards: 1234.5678 with 2 decimals gives 1234.57.
// Zeros go from the fraction only, so 100 with 0 decimals stays 100. A negative number that rounds
// to zero loses its sign as well.
TEST_F(TextHelpersTest, FloatToStrTrimDropsTrailingZerosOnly)
{
    struct Case { double x; int decimals; const char* expected; };
    const Case cases[] = {
        {2.5, 3, "2.5"},   {3.0, 3, "3"},     {0.01, 3, "0.01"},  {12, 3, "12"},
        {-0.5, 2, "-0.5"}, {100, 0, "100"},   {10, 2, "10"},      {1234.5678, 2, "1234.57"},
        {-0.001, 2, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStrTrim(c.x, c.decimals), QString::fromUtf8(c.expected)) << c.x;

    // The comma must be both written and recognised when trimming, or 10,00 would not become 10.
    // This overload takes the decimals first and the number last.
    DecimalSeparatorGuard comma(QLatin1Char(','));
    QString result;
    FloatToStrTrim(3, result, 2.5);
    EXPECT_EQ(result, QStringLiteral("2,5"));
    FloatToStrTrim(2, result, 10.0);
    EXPECT_EQ(result, QStringLiteral("10"));
}

// The extra text goes in front of the next closing bracket behind a match: deg(30) becomes (30 and
// then (30*pi/180). The search also finds matches that a replacement has just formed, so aabb
// turns into aab and then into aa.
TEST_F(TextHelpersTest, ReplaceAllTextReplacesIgnoringAsciiCase)
{
    struct Case { const char16_t* oldText; const char16_t* newText; const char16_t* extra; const char16_t* s; const char16_t* expected; };
    const Case cases[] = {
        {u"AB", u"x", u"", u"ab-Ab", u"x-x"},
        {u"x", u"y", u"", u"x+x*X", u"y+y*y"},
        {u"deg(", u"(", u"*pi/180", u"deg(30)+deg(x)", u"(30*pi/180)+(x*pi/180)"},
        {u"deg(", u"(", u"*pi/180", u"deg(30", u"(30"},          // no ")" behind: no extra
        {u"\u00E4", u"\u00C4", u"", u"\u00E4x\u00C4", u"\u00C4x\u00C4"},  // umlauts compare exactly
        {u"ab", u"a", u"", u"aabb", u"aa"},                       // joints found again from the start
    };
    for (const Case& c : cases) {
        QString s = QString::fromUtf16(c.s);
        EXPECT_TRUE(ReplaceAllText(QString::fromUtf16(c.oldText), QString::fromUtf16(c.newText), s,
                                   QString::fromUtf16(c.extra)));
        EXPECT_EQ(s, QString::fromUtf16(c.expected));
    }
    EXPECT_TRUE(ui.Messages().empty());
}

// A replacement that would bring back its own search text is refused with one error message, and
// the string stays as it was. In the last case "(a" becomes "(", and the extra "a" in front of the
// bracket makes "(a)" again, although neither text holds the old one by itself.
TEST_F(TextHelpersTest, ReplaceAllTextRefusesEndlessReplacements)
{
    struct Case { const char16_t* oldText; const char16_t* newText; const char16_t* extra; const char16_t* s; };
    const Case cases[] = {
        {u"ab", u"xaby", u"", u"ab"},
        {u"sin(", u"arcsin(", u"", u"sin(x)"},
        {u"sin(", u"SIN(", u"", u"sin(x)"},      // the new text holds the old one in other case
        {u"a", u"b", u"xA", u"(a)"},            // the extra text holds the old one
        {u"(a", u"(", u"a", u"(a)"},            // feeds itself across the joints: stopped by the bound
    };
    for (const Case& c : cases) {
        // Has to be planned before the call, since the answer is needed while ReplaceAllText is
        // still running.
        ui.ExpectMessage(ModalResult::OK);
        const QString original = QString::fromUtf16(c.s);
        QString s = original;
        EXPECT_FALSE(ReplaceAllText(QString::fromUtf16(c.oldText), QString::fromUtf16(c.newText), s,
                                    QString::fromUtf16(c.extra)));
        EXPECT_EQ(s, original);
    }
    const auto messages = ui.Messages();
    // One message for each case; this would also catch a call that reports twice.
    ASSERT_EQ(messages.size(), std::size(cases));
    EXPECT_EQ(messages[0].type, MsgDlgType::Error);
    EXPECT_EQ(messages[0].text, endlessMessage);

    QString s = QStringLiteral("abc");
    EXPECT_FALSE(ReplaceAllText(QString(), QStringLiteral("x"), s));  // no dialog for an empty old text
    EXPECT_EQ(s, QStringLiteral("abc"));
}

// Variable names match regardless of case, so @B finds the entry @b. Type words do not: kreis
// gives 0, the code for an unknown word.
TEST_F(TextHelpersTest, SubstituteCheckVarsAndTypeCodes)
{
    const QStringList vars = {QStringLiteral("@A=P1"), QStringLiteral("@b=g")};
    QString result;
    SubstituteCheckVars(QStringLiteral("@A liegt auf @B"), vars, result);
    EXPECT_EQ(result, QStringLiteral("P1 liegt auf g"));

    EXPECT_EQ(CheckVarTypeCode(QStringLiteral("Kreis")), 49);
    EXPECT_EQ(CheckVarTypeCode(QStringLiteral("Kegelschnitt")), 57);
    EXPECT_EQ(CheckVarTypeCode(QStringLiteral("kreis")), 0);
}

TEST_F(TextHelpersTest, LineSearches)
{
    const QStringList lines = {QStringLiteral("<object width=\"\">"), QStringLiteral("<embed WIDTH=\"400\">"),
                               QStringLiteral("<param name=\"DataFile\" value=\"a.geo\">")};
    QString value;
    EXPECT_TRUE(GetAttrValueFromLines(QStringLiteral("width"), lines, 0, value));
    EXPECT_EQ(value, QStringLiteral("400"));
    EXPECT_FALSE(GetAttrValueFromLines(QStringLiteral("height"), lines, 0, value));
    EXPECT_TRUE(value.isEmpty());

    int index = -1;
    EXPECT_TRUE(FindLineWith(QStringLiteral("DATAFILE"), lines, 0, index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(FindLineWith(QStringLiteral("width"), lines, 1, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(FindLineWith(QStringLiteral("object"), lines, 1, index));
}

// Escaping and unescaping must be exact opposites, even for typed text that looks like an entity.
// Unknown or unfinished entities stay as they are, and entity names are read in upper or lower
// case.
TEST_F(TextHelpersTest, XmlEscapesArePairs)
{
    EXPECT_EQ(EscapeXMLText(QStringLiteral("a<b & c")), QStringLiteral("a&lt;b &amp; c"));
    EXPECT_EQ(EscapeXMLText(QStringLiteral("'x'>\"y\"")), QStringLiteral("&apos;x&apos;&gt;&quot;y&quot;"));
    // Decoding is one pass: an entity's character is not decoded a second time.
    EXPECT_EQ(UnescapeXMLText(QStringLiteral("x &amp;lt; y")), QStringLiteral("x &lt; y"));
    EXPECT_EQ(UnescapeXMLText(QStringLiteral("&GT;&Quot;&apos;&AMP;")), QStringLiteral(">\"'&"));
    EXPECT_EQ(UnescapeXMLText(QStringLiteral("a & b &x; &amp")), QStringLiteral("a & b &x; &amp"));
    // Texts that look like escapes themselves must come back as typed.
    for (const char* typed : {"f'(x) < \"g\" > 0", "&lt;1&gt;", "a &amp; b", "&&amp;;", "if(a<1 & b>2; 1; 0)"}) {
        const QString text = QString::fromUtf8(typed);
        EXPECT_EQ(UnescapeXMLText(EscapeXMLText(text)), text) << typed;
    }
    // An escaped break and a plain one both become a blank, which keeps the words on either side
    // apart.
    EXPECT_EQ(UnescapeXMLLine(QStringLiteral("a&lt;br&gt;b<br>c")), QStringLiteral("a b c"));

    // The sequence ]]> would end a CDATA section, so its last character is escaped and the
    // brackets are left alone.
    EXPECT_EQ(EscapeCDataEnd(QStringLiteral("a]]>b]]>")), QStringLiteral("a]]&gt;b]]&gt;"));
    EXPECT_EQ(UnescapeCDataEnd(EscapeCDataEnd(QStringLiteral("x]]>y"))), QStringLiteral("x]]>y"));
}

// A "<" that no ">" follows is text and must stay. Empty elements go from the inside out: without
// <i></i> the <b> around it is empty too, while a blank counts as content. For sub and sup, a
// closing tag without an opening one and a second opening one are dropped, so "<sub>1<sub>2</sub>"
// becomes "<sub>12</sub>". A run of line breaks shrinks to one CR LF, but a single LF stays.
TEST_F(TextHelpersTest, TagLevelOperations)
{
    // The helpers share one signature, so a function pointer lets a single table serve them all.
    struct Case { QString (*op)(const QString&); const char* in; const char* out; };
    const Case cases[] = {
        {StripHTMLTags, "a>b<i>c</i>", "abc"},
        {StripHTMLTags, "<b>x</b> < y", "x < y"},
        {StripHTMLTags, "a<b", "a<b"},
        {RemoveEmptyTags, "x<b><i></i></b>y", "xy"},
        {RemoveEmptyTags, "<b> x</b>", "<b> x</b>"},
        {RemoveEmptyTags, "<font face=\"Arial\"></font>a<sub></sub>", "a"},
        {RemoveEmptyTags, "a<b", "a<b"},
        {RemoveEmptyTags, "a<", "a<"},
        {NormalizeSupSubTags, "</sub>a<sub>1<sub>2</sub>", "a<sub>12</sub>"},
        {NormalizeSupSubTags, "  x</sup><sup>2</sup></sup>", "x<sup>2</sup>"},
        {NormalizeSupSubTags, "a<sub>1</sub><sup>2</sup>", "a<sub>1</sub><sup>2</sup>"},
        {HTMLBreaksToBlanks, " a<BR>b\r\n  c ", "a b c"},
        {NormalizeLineBreaks, "a\r\r\n\nb  c", "a\r\nb c"},
        {NormalizeLineBreaks, "a\rb\nc", "a\r\nb\nc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.op(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // Attribute names match in either case, values may stand without quotes, and blanks around the
    // equals sign are allowed. A missing attribute gives an empty string.
    EXPECT_EQ(GetHTMLTagAttr(QStringLiteral("face"), QStringLiteral("<font face=\"Symbol\">")), QStringLiteral("Symbol"));
    EXPECT_EQ(GetHTMLTagAttr(QStringLiteral("SIZE"), QStringLiteral("<font size = 3 color=red>")), QStringLiteral("3"));
    EXPECT_EQ(GetHTMLTagAttr(QStringLiteral("color"), QStringLiteral("<font color=red>")), QStringLiteral("red"));
    EXPECT_EQ(GetHTMLTagAttr(QStringLiteral("x"), QStringLiteral("<b>")), QString());

    // Tags and blanks are skipped: <b> takes 0 to 2, the blank 3 and </b> 4 to 7, so x is at 8.
    // The result is -1 if nothing visible follows.
    EXPECT_EQ(FindVisibleCharAfter(QStringLiteral("<b> </b>x"), 0), 8);
    EXPECT_EQ(FindVisibleCharAfter(QStringLiteral("a<b> </b>"), 1), -1);
}

// The function counts and also edits its argument. A rule with nothing visible behind it is
// removed and not counted, while a text that goes on after its rule gets a closing rule. So
// "a<hr>b" gives 2 with a rule added, and "a<hr>b<hr>" gives 2 unchanged.
TEST_F(TextHelpersTest, CountHRParagraphs)
{
    struct Case { const char* in; int count; const char* out; };
    const Case cases[] = {
        {"<hr>", 0, ""},
        {"a<hr>b", 2, "a<hr>b<br><hr><br>"},
        {"a<hr><b> </b>", 0, "a<b> </b>"},
        {"a<hr>b<hr>", 2, "a<hr>b<hr>"},
        {"abc", 0, "abc"},
    };
    for (const Case& c : cases) {
        QString html = QString::fromUtf8(c.in);
        EXPECT_EQ(CountHRParagraphs(html), c.count) << c.in;
        EXPECT_EQ(html, QString::fromUtf8(c.out)) << c.in;
    }
}

// The pairs f and j, and q and J, are easily confused, as both members are forms of phi or theta;
// the table fixes which is which. SymbolNone is the answer where there is no counterpart, so
// callers must test for it before they use the character.
TEST_F(TextHelpersTest, SymbolFontUsesTheStandardEncoding)
{
    struct Case { char16_t symbol; char16_t unicode; };
    const Case cases[] = {
        {u'a', u'\u03B1'}, {u'f', u'\u03C6'}, {u'F', u'\u03A6'}, {u'j', u'\u03D5'},
        {u'q', u'\u03B8'}, {u'Q', u'\u0398'}, {u'J', u'\u03D1'}, {u'W', u'\u03A9'},
        {u'\u00A3', u'\u2264'}, {u' ', u' '},
        {u'\u00E4', u'\u00E4'},    // a name character outside the table stays
        {u'#', u'#'},
        {u'^', SymbolNone}, {u'%', SymbolNone}, {u'\u20AC', SymbolNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SymbolCharToUnicode(QChar(c.symbol)).unicode(), c.unicode) << int(c.symbol);

    EXPECT_EQ(UnicodeToSymbolChar(QChar(u'\u03C6')), QChar(u'f'));
    EXPECT_EQ(UnicodeToSymbolChar(QChar(u'\u0398')), QChar(u'Q'));
    EXPECT_EQ(UnicodeToSymbolChar(QChar(u'x')), QChar(u'x'));
    EXPECT_EQ(UnicodeToSymbolChar(QChar(u'\u20AC')).unicode(), SymbolNone);
    // Every letter above 255 goes back to a Symbol character that stands for it.
    for (QChar u : SymbolUnicodeChars())
        EXPECT_EQ(SymbolCharToUnicode(UnicodeToSymbolChar(u)), u) << int(u.unicode());
}

// A plain name has no tags, entities or blanks: "a &amp; b" becomes a&b. The way back wraps Greek
// letters in Symbol font elements, and the last check proves that a name mixing them with other
// characters survives both steps.
TEST_F(TextHelpersTest, SymbolRunsAndPlainNames)
{
    EXPECT_EQ(HTMLToPlainName(QStringLiteral("<font face=\"Symbol\">a</font> 1")), QStringLiteral("\u03B11"));
    EXPECT_EQ(HTMLToPlainName(QStringLiteral("<font face=\"Arial\">P<sub>1</sub></font>")), QStringLiteral("P1"));
    EXPECT_EQ(HTMLToPlainName(QStringLiteral("a &amp; b")), QStringLiteral("a&b"));
    EXPECT_EQ(HTMLToPlainName(QString()), QString());
    // A character without a letter keeps its own form inside a Symbol run.
    EXPECT_EQ(SymbolRunsToUnicode(QStringLiteral("x<FONT FACE=symbol>a^</FONT>y")), QStringLiteral("x\u03B1^y"));
    // Only the Symbol element is dissolved. The element around it has to keep its own closing tag,
    // so tags must be matched by nesting.
    EXPECT_EQ(SymbolRunsToUnicode(QStringLiteral("<font size=2>a<font face=Symbol>b</font>")),
              QStringLiteral("<font size=2>a\u03B2</font>"));

    EXPECT_EQ(UnicodeToSymbolHTML(QStringLiteral("\u03B11")), QStringLiteral("<font face=\"Symbol\">a</font>1"));
    const QString name = QStringLiteral("\u03C6_2\u03D1");
    EXPECT_EQ(HTMLToPlainName(UnicodeToSymbolHTML(name)), name);
}

TEST_F(TextHelpersTest, CharacterClasses)
{
    for (QChar c : QStringLiteral("aZ_09\u00DF\u00E9'#\u03B1\u03A9\u03D1"))
        EXPECT_TRUE(IsNameChar(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("-+ ()\u20AC\u00D8"))
        EXPECT_FALSE(IsNameChar(c)) << int(c.unicode());
    for (QChar c : QStringLiteral(" .,:;+-()[]{}?!\"/\\"))
        EXPECT_TRUE(IsSeparatorChar(c)) << int(c.unicode());
    EXPECT_FALSE(IsSeparatorChar(QLatin1Char('*')));
    EXPECT_TRUE(IsDigitChar(QLatin1Char('7')));
    // Unicode classes the superscript two as a number, yet it has to be refused as a digit.
    EXPECT_FALSE(IsDigitChar(QChar(u'\u00B2')));
}

// Each call takes the next two hexadecimal digits and cuts the string behind them, so repeated
// calls walk through it. In x1F2 the x is skipped, 1F gives 31 and the 2 remains. The result is -1
// when no pair is left, which cannot be confused with a byte value.
TEST_F(TextHelpersTest, ParseHexByteAndProgramTitle)
{
    QString s = QStringLiteral("x1F2");
    EXPECT_EQ(ParseHexByte(s), 31);
    EXPECT_EQ(s, QStringLiteral("2"));
    s = QStringLiteral("0a0B");
    EXPECT_EQ(ParseHexByte(s), 10);
    EXPECT_EQ(ParseHexByte(s), 11);
    EXPECT_EQ(ParseHexByte(s), -1);
    s = QStringLiteral("xyz");
    EXPECT_EQ(ParseHexByte(s), -1);

    QString title;
    GetProgramTitle(title);
    EXPECT_EQ(title, QStringLiteral("TARVIK Planora"));
    EXPECT_EQ(title + QStringLiteral(" - [ KEINNAME.GEO ]"), QStringLiteral("TARVIK Planora - [ KEINNAME.GEO ]"));
}

TEST_F(TextHelpersTest, IsAngleTermNeedsACompiledAngle)
{
    const struct {
        const char16_t* text;
        bool angle;
    } rows[] = {
        {u"30\u00B0", true},          // degree sign
        {u"2*45\u00B0+1\u00B0", true},
        {u"2*x", false},              // a plain number term
        {u"pi/2", false},             // radians without a degree sign are no angle term
        {u"30\u00B0+", false},        // does not compile
        {u"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsAngleTerm(nullptr, QString::fromUtf16(row.text)), row.angle)
            << QString::fromUtf16(row.text).toStdString();
}
