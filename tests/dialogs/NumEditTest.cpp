// The number edits: both key filters typed through QTest with the refused keys counted as beeps,
// the strict grammars, and Value of a text that is no number (one complaint, the previous value).
#include "dialogs/NumEdit.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"

#include <QTest>
#include <gtest/gtest.h>

namespace planora {
namespace {

// Drives the integer and float edits through real key events and direct text changes, and checks
// the resulting text, beeps, values and messages. The key tests hand tables of rows to one shared
// runner, which builds a fresh edit and a fresh scripted service for each row, so no text or beep
// count carries over. The grammar test calls the two parse functions directly, without a widget.
// The tests of Value set a text, queue an answer where a message is due, and then compare the
// number returned.
struct KeyCase {
    const char16_t* start;
    int caret;
    const char16_t* typed;
    const char16_t* expected;
    int beeps;
    int selected = 0;  // characters selected from the caret on (the first typed one replaces them)
};

template <class Edit>
void RunKeyCases(const std::vector<KeyCase>& cases)
{
    for (const KeyCase& c : cases) {
        ScriptedUiService ui;
        UiServiceGuard guard(ui);
        Edit edit(nullptr, QString::fromUtf16(c.start));
        // The text is set again because creation turns a text that is no number into "0": rows
        // that start from "", "1e" or "-" would otherwise begin with the wrong text.
        edit.setText(QString::fromUtf16(c.start));
        edit.setCursorPosition(c.caret);
        if (c.selected > 0)
            edit.setSelection(c.caret, c.selected);
        QTest::keyClicks(&edit, QString::fromUtf16(c.typed));
        const QString label = QString::fromUtf16(c.start) + QStringLiteral(" + ") + QString::fromUtf16(c.typed);
        EXPECT_EQ(edit.text(), QString::fromUtf16(c.expected)) << label.toStdString();
        EXPECT_EQ(ui.BeepCount(), c.beeps) << label.toStdString();
    }
}

TEST(IntEdit, KeyFilter)
{
    // A sign is taken only at the front, where it replaces a sign already there: "-5" with "+"
    // typed at 0 gives "+5", not "+-5". In "+x.,e " each of the six keys is refused, hence six
    // beeps.
    RunKeyCases<TIntEdit>({
        {u"", 0, u"12", u"12", 0},
        {u"5", 0, u"-", u"-5", 0},
        {u"-5", 0, u"+", u"+5", 0},
        {u"+5", 0, u"-", u"-5", 0},
        {u"5", 1, u"-", u"5", 1},
        {u"5", 1, u"+x.,e ", u"5", 6},
        {u"12", 1, u"3", u"132", 0},
        // Over a selection the filter looks at what the typed character replaces.
        {u"4", 0, u"-4", u"-4", 0, 1},
        {u"-5", 0, u"+7", u"+7", 0, 2},
        {u"+5", 0, u"-", u"-5", 0, 1},
        {u"-5", 0, u"+", u"+5", 0, 1},
        {u"12", 1, u"-", u"12", 1, 1},
    });
}

TEST(IntEdit, BackspaceAndNavigationPass)
{
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TIntEdit edit(nullptr, QStringLiteral("123"));
    // From "123", Backspace at the end leaves "12", then Home and Delete remove the "1", leaving
    // "2".
    edit.setCursorPosition(3);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Home);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("2"));
    EXPECT_EQ(ui.BeepCount(), 0);
    EXPECT_EQ(edit.Value(), 2);
}

TEST(FloatEdit, KeyFilter)
{
    // The filter judges the text that would result. With ".5" selected in "3.5" a new point is
    // fine, since the old one goes; with "5" selected in "1e+5" a minus is refused, as it would
    // follow the plus. A point before "12" is refused although the grammar accepts ".5".
    RunKeyCases<TFloatEdit>({
        {u"", 0, u"3,5", u"3,5", 0},
        {u"", 0, u"3.5", u"3.5", 0},
        {u"1e", 2, u"-", u"1e-", 0},
        {u"1e", 2, u"e", u"1e", 1},
        {u"1e", 2, u".", u"1e", 1},
        {u"1E+", 2, u"-", u"1E-", 0},
        {u"-2", 0, u"+", u"+2", 0},
        {u"12", 1, u"-", u"12", 1},
        {u"12", 0, u".", u"12", 1},
        {u"12", 0, u"e", u"12", 1},
        {u"1.2", 3, u",", u"1.2", 1},
        {u"-", 1, u".", u"-", 1},
        {u"12e3", 4, u".", u"12e3", 1},
        {u"2", 1, u"x ", u"2", 2},
        {u"3,5", 0, u"-2,5", u"-2,5", 0, 3},
        {u"3.5", 1, u".", u"3.", 0, 2},
        {u"3.5", 1, u"e", u"3e", 0, 2},
        {u"1e5", 2, u"-", u"1e-", 0, 1},
        {u"1e+5", 3, u"-", u"1e+5", 1, 1},
        {u"1e3", 0, u"e", u"1e3", 1, 1},
        {u"12", 0, u".", u"12", 1, 1},
    });
}

TEST(NumEdit, CreationMakesAnInvalidTextZero)
{
    struct Case {
        const char16_t* text;
        const char16_t* intText;
        const char16_t* floatText;
    };
    const Case cases[] = {{u"", u"0", u"0"}, {u"abc", u"0", u"0"}, {u"7", u"7", u"7"}, {u"2,5", u"0", u"2,5"}};
    for (const Case& c : cases) {
        TIntEdit i(nullptr, QString::fromUtf16(c.text));
        TFloatEdit f(nullptr, QString::fromUtf16(c.text));
        EXPECT_EQ(i.text(), QString::fromUtf16(c.intText));
        EXPECT_EQ(f.text(), QString::fromUtf16(c.floatText));
    }
}

TEST(NumEdit, OnlyTheGrammarIsANumber)
{
    struct Case {
        const char16_t* text;
        bool isInt;
        bool isFloat;
    };
    // 2147483648 is one more than a 32-bit int holds, so it is only a float, while 1e999 exceeds
    // the range of a double and is neither. "1e" can be typed on the way to an exponent but is not
    // yet a number.
    const Case cases[] = {
        {u"12", true, true},     {u"-12", true, true},     {u"+0", true, true},
        {u"3,5", false, true},   {u"3.", false, true},     {u".5", false, true},
        {u"1e5", false, true},   {u"1E-3", false, true},   {u"1e", false, false},
        {u"inf", false, false},  {u"nan", false, false},   {u"$1F", false, false},
        {u"0x1p3", false, false}, {u"1e999", false, false}, {u" 1", false, false},
        {u"1 ", false, false},   {u"", false, false},      {u"-", false, false},
        {u"2147483647", true, true}, {u"-2147483648", true, true}, {u"2147483648", false, true},
        {u"99999999999999999999", false, true}, {u"1,2,3", false, false}, {u"e5", false, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf16(c.text);
        int i = 0;
        double d = 0;
        EXPECT_EQ(ParseIntEditText(t, i), c.isInt) << t.toStdString();
        EXPECT_EQ(ParseFloatEditText(t, d), c.isFloat) << t.toStdString();
    }
}

TEST(IntEdit, ValueOfAnInvalidTextComplainsAndKeepsThePrevious)
{
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TIntEdit edit(nullptr, QStringLiteral("12"));
    // setText gets past the key filter, which would have refused the "a".
    edit.setText(QStringLiteral("12a"));
    // The answer has to be queued before Value is called, since that call raises the message.
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_EQ(edit.Value(), 12);
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("\"12a\" stellt keine gültige Integerzahl dar."));
    EXPECT_EQ(messages[0].type, MsgDlgType::Error);
    edit.setText(QStringLiteral("-5"));
    EXPECT_EQ(edit.Value(), -5);
    // Still one message: reading the valid "-5" added none.
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST(FloatEdit, ValueReadsCommaAndWritesTheGeneralForm)
{
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TFloatEdit edit(nullptr, QStringLiteral("3,5"));
    EXPECT_EQ(edit.Value(), 3.5);
    edit.SetValue(1.0 / 3.0);
    EXPECT_EQ(edit.text(), FloatToStr(1.0 / 3.0));
    EXPECT_EQ(edit.text().size(), 17);  // "0." and 15 significant digits
    const double written = edit.Value();  // follows the text, not the exact third
    EXPECT_EQ(written, 0.333333333333333);
    edit.setText(QStringLiteral("1e999"));
    ui.ExpectMessage(ModalResult::OK);
    // The fallback is the number Value last read, 0.333333333333333, not the 3.5 from creation.
    EXPECT_EQ(edit.Value(), written);
    const auto messages = ui.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("\"1e999\" stellt keine gültige Fließkommazahl dar."));
}

} // namespace
} // namespace planora
