// The formatted-text model and its editing operations, checked through the stored form where
// the stored form says most about the result.
#include "support/FormatText.h"
#include "support_main/CasePrinters.h"

#include <gtest/gtest.h>

namespace planora {
namespace {

using test::PrintTo;

// Default-constructed font that serves as the base for the stored form, so only what differs from
// it appears as tags. Text built without a base font has characters equal to it, which
// ChangeFontCopiesWholeParts checks on its untouched second character.
const TFormatFont kArial12;

// Joining with nothing between the entries is deliberate: the <br> marks in the expected strings
// must come from GetHTMLText itself.
QString Stored(TFormatText& t) { return t.GetHTMLText(&kArial12).join(QString()); }

TEST(FormatTextModel, EmptyTextAndMissingPositions)
{
    TFormatText t(QStringList{});
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.Lines(), 1);
    EXPECT_EQ(t.CharactersInLine(0), 0);
    EXPECT_EQ(t.CharactersInLine(3), 0);
    EXPECT_EQ(t.GetLine(1), nullptr);
    EXPECT_EQ(t.GetCharacter({0, 0}), nullptr);
    EXPECT_EQ(t.GetCharFont({0, 0}), nullptr);
    EXPECT_EQ(t.GetCharFont({0, 1}), nullptr);
    EXPECT_EQ(t.GetLinkAddress(0), QString());
    EXPECT_EQ(t.GetLinkAddress(1), QString());
    // Editing a missing line does nothing.
    t.Insert({0, 4}, U'x', kArial12);
    t.Delete({0, 4});
    t.Separate({0, 4});
    EXPECT_EQ(t.Lines(), 1);
    EXPECT_TRUE(t.IsEmpty());
}

TEST(FormatTextModel, CharFontBehindTheLastCharacterIsTheLastOne)
{
    TFormatText t(QStringList{u"a<b>b</b>"_qs});
    // The line holds two characters, at 0 and 1. Column 2, just behind them, answers with the font
    // of the bold b, while column 3 is out of reach and gives null. The assertion stops the test
    // before the next line would dereference a null pointer.
    ASSERT_NE(t.GetCharFont({2, 0}), nullptr);
    EXPECT_TRUE(t.GetCharFont({2, 0})->IsBold());
    EXPECT_EQ(t.GetCharFont({3, 0}), nullptr);
}

// Positions are column first, then line. The end is the position behind the inserted text, where a
// caret would go on: inserting "c<BR>d" at {1, 0} into "ab" leaves "ac" and "db" and ends at {1,
// 1}, behind the d.
struct InsertCase {
    const char* name;
    QString before;
    TPoint at;
    QString inserted;
    QString after;
    TPoint end;
};

class FormatTextInsertHTML : public ::testing::TestWithParam<InsertCase> {};

TEST_P(FormatTextInsertHTML, GivesStoredTextAndEndPosition)
{
    const InsertCase& c = GetParam();
    TFormatText t(QStringList{c.before});
    const TPoint end = t.InsertHTMLText(c.at, c.inserted);
    EXPECT_EQ(Stored(t), c.after);
    EXPECT_EQ(end, c.end);
}

// Unrecognised markup is kept as text and counted character by character: "&nbsp;x" ends at column
// 7, and only its ampersand is escaped in the stored form. A rule takes a line of its own, so
// "<hr>" inside "ab" makes three lines and ends at {0, 2}, before the b.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextInsertHTML,
    ::testing::Values(
        InsertCase{"umlaut", "", {0, 0}, u"&auml;&Uuml;&szlig;"_qs, u"äÜß"_qs, {3, 0}},
        // One entity table for both readers: the stored form's entities are known here too.
        InsertCase{"storedEntities", "", {0, 0}, "&lt;&quot;&amp;", "&lt;&quot;&amp;", {3, 0}},
        InsertCase{"umlautNamesKeepCase", "", {0, 0}, "&AUML;", "&amp;AUML;", {6, 0}},
        InsertCase{"unknownEntity", "", {0, 0}, "&nbsp;x", "&amp;nbsp;x", {7, 0}},
        InsertCase{"ampersandAlone", "", {0, 0}, "x & y", "x &amp; y", {5, 0}},
        InsertCase{"boldPart", "", {0, 0}, "<b>x</b>y", "<b>x</b>y", {2, 0}},
        InsertCase{"sizeIgnoredFaceTaken", "", {0, 0}, "<font size=30 face=\"Times\">x",
                   "<font face=\"Times\">x</font>", {1, 0}},
        InsertCase{"formatOfInsertionPoint", "<b>ab</b>", {1, 0}, "c", "<b>acb</b>", {2, 0}},
        InsertCase{"breakSplitsLine", "ab", {1, 0}, "c<BR>d", "ac<br>db", {1, 1}},
        InsertCase{"ruleInTheMiddle", "ab", {1, 0}, "<hr>", "a<br><hr><br>b", {0, 2}},
        InsertCase{"ruleAtLineStart", "ab", {0, 0}, "<HR>", "<hr><br>ab", {0, 1}},
        // A tag that merely contains FONT is an unknown tag: its "<" is text.
        InsertCase{"fontNotAtStart", "", {0, 0}, "<xfont>x", "&lt;xfont&gt;x", {8, 0}},
        InsertCase{"unclosedTag", "", {0, 0}, "a<zz", "a&lt;zz", {4, 0}},
        InsertCase{"ltBeforeTag", "", {0, 0}, "<<b>x", "&lt;<b>x</b>", {2, 0}},
        InsertCase{"linkTagIsText", "", {0, 0}, "<a href=x>", "&lt;a href=x&gt;", {10, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatTextModel, OneCodePointIsOneCharacter)
{
    TFormatText t(QStringList{});
    // Three code points but five UTF-16 units, because the first and the last need surrogate
    // pairs. Counting QChars would give 5 instead of 3.
    const QString math = QString::fromUcs4(U"\U0001D465+\U0001F600", 3);
    EXPECT_EQ(t.InsertPlainText({0, 0}, math), TPoint(3, 0));
    EXPECT_EQ(t.CharactersInLine(0), 3);
    EXPECT_EQ(t.GetCharacter({0, 0})->Code(), U'\U0001D465');
    // The length counts code points: three for the opening tag, one for the character, four for
    // the closing tag.
    t.InsertHTMLText({3, 0}, QString::fromUcs4(U"<b>\U0001F600</b>", 8));
    EXPECT_EQ(t.CharactersInLine(0), 4);
    EXPECT_TRUE(t.GetCharFont({3, 0})->IsBold());
    EXPECT_EQ(t.GetText().value(0), QString::fromUcs4(U"\U0001D465+\U0001F600\U0001F600", 4));
    // Read back from the stored form, still one character per code point.
    TFormatText back(t.GetHTMLText(&kArial12));
    EXPECT_EQ(back.CharactersInLine(0), 4);
}

TEST(FormatTextModel, PlainTextTreatsNothingSpecially)
{
    TFormatText t(QStringList{u"<i>x</i>"_qs});
    // Four characters go in behind the x, so the end is column 1 + 4 = 5. The line feed is one of
    // them and does not split the line, and all take the italic of the x.
    EXPECT_EQ(t.InsertPlainText({1, 0}, u"a\nb<"_qs), TPoint(5, 0));
    EXPECT_EQ(t.Lines(), 1);
    EXPECT_EQ(t.GetText().value(0), u"xa\nb<"_qs);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(t.GetCharFont({i, 0})->IsItalic()) << i;
}

TEST(FormatTextModel, DeleteSeparateMerge)
{
    TFormatText t(QStringList{u"abc<br>de"_qs});
    t.Delete({3, 0});  // behind the last character: nothing
    EXPECT_EQ(t.GetText(), QStringList({u"abc"_qs, u"de"_qs}));
    // The position names the character to remove, here the b at column 1.
    t.Delete({1, 0});
    EXPECT_EQ(t.GetText(), QStringList({u"ac"_qs, u"de"_qs}));
    t.Merge(1);  // the last line: nothing
    EXPECT_EQ(t.Lines(), 2);
    // Merging appends the following line to the given one, so the last line has nothing to merge
    // with.
    t.Merge(0);
    EXPECT_EQ(t.GetText(), QStringList({u"acde"_qs}));
    t.Separate({1, 0});
    EXPECT_EQ(t.GetText(), QStringList({u"a"_qs, u"cde"_qs}));
    // Column 3 is the end of "cde"; separating there is valid and adds an empty line.
    t.Separate({3, 1});
    EXPECT_EQ(t.GetText(), QStringList({u"a"_qs, u"cde"_qs, QString()}));
}

TEST(FormatTextModel, ChangeFontOverSeveralLines)
{
    TFormatText t(QStringList{u"abcd<br>ef<br>gh"_qs});
    TFormatFont bold;
    bold.Style = fsBold;
    bold.Size = 30;  // not copied: only bold is named
    // The end of the selection is exclusive: {1, 2} takes in the g at column 0 of the last line
    // but not the h. In the stored form the bold tag stays open across the line breaks instead of
    // being closed and reopened on each line.
    t.ChangeFont(TSelection{{2, 0}, {1, 2}}, bold, fcBold);
    EXPECT_EQ(Stored(t), u"ab<b>cd<br>ef<br>g</b>h"_qs);
    // Unsetting a bit copies it too.
    t.ChangeFont(TSelection{{0, 1}, {1, 1}}, kArial12, fcBold | fcSize);
    EXPECT_EQ(Stored(t), u"ab<b>cd</b><br>e<b>f<br>g</b>h"_qs);
}

TEST(FormatTextModel, ChangeFontCopiesWholeParts)
{
    TFormatText t(QStringList{u"ab"_qs});
    TFormatFont f;
    f.Name = u"Courier"_qs;
    f.Size = 9;
    f.Color = 0x123456;
    f.Position = fpSub;
    // The tag is set here but has no flag in the call below, so it must stay 0 in the text.
    f.Tag = 2;
    t.ChangeFont(TSelection{{0, 0}, {1, 0}}, f, fcName | fcSize | fcColor | fcPosition);
    const TFormatFont& a = *t.GetCharFont({0, 0});
    EXPECT_EQ(a.Name, u"Courier"_qs);
    EXPECT_EQ(a.Size, 9);
    EXPECT_EQ(a.Color, 0x123456u);
    EXPECT_EQ(a.Position, fpSub);
    EXPECT_EQ(a.Tag, 0);
    EXPECT_EQ(*t.GetCharFont({1, 0}), kArial12);
}

TEST(FormatTextModel, AdjustFontDataPushesAndPops)
{
    TFormatFont f;
    // Each recognised opening tag saves the current font here before changing it, and a closing
    // tag restores the font saved last.
    TFormatFontStack stack;
    EXPECT_TRUE(f.AdjustFontData(u" <b"_qs, stack, false));
    EXPECT_TRUE(f.IsBold());
    EXPECT_TRUE(f.AdjustFontData(u"font face=\"Courier\" size=20"_qs, stack, true));
    EXPECT_EQ(f.Name, u"Courier"_qs);
    EXPECT_EQ(f.Size, 20);
    // A size of 0 leaves the size at 20, yet the tag is recognised and pushes an entry, so it
    // needs its own closing tag.
    EXPECT_TRUE(f.AdjustFontData(u"FONT size=0"_qs, stack, true));
    EXPECT_EQ(f.Size, 20);
    EXPECT_TRUE(f.AdjustFontData(u"s u p"_qs, stack, false));
    EXPECT_EQ(f.Position, fpSup);
    EXPECT_FALSE(f.AdjustFontData(u"basefont"_qs, stack, false));
    EXPECT_FALSE(f.AdjustFontData(u"span"_qs, stack, false));
    // Four entries for b, the two font tags and sup. The rejected basefont and span pushed
    // nothing, otherwise later closing tags would restore the wrong font.
    EXPECT_EQ(stack.Count(), 4);
    // The name behind the slash is not matched against the opening tag: four times "/x" unwinds
    // everything down to the default font.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f.AdjustFontData(u"/x"_qs, stack, false));
    EXPECT_EQ(f, TFormatFont());
    EXPECT_TRUE(f.AdjustFontData(u"/b"_qs, stack, false));  // empty stack: unchanged
    EXPECT_EQ(f, TFormatFont());
}

TEST(FormatTextModel, GetTextShowsRulesAsCharacter175)
{
    TFormatText t(QStringList{u"a<br><hr><br>b"_qs});
    EXPECT_EQ(t.GetText(), QStringList({u"a"_qs, QString(QChar(175)), u"b"_qs}));
    EXPECT_FALSE(t.IsEmpty());
}

} // namespace
} // namespace planora
