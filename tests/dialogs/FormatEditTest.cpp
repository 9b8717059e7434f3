// The formatted-text edit control driven offscreen with QTest keys and mouse: typing format,
// caret moves and selections, editing disabled, clipboard pastes (plain text stays text), links,
// the stored form both ways, the blink phases, scrolling the caret into view, the key routing to
// the owner and the default button, and a golden image of the control.
#include "dialogs/FormatEdit.h"
#include "platform/UiService.h"
#include "support_main/Golden.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace planora {
namespace {

// One key press for the case tables. The default modifier lets a table write a plain key with the
// key code alone.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};

// Holds a formatted-text control that is shown, active and focused, with a scripted UI service in
// place that counts its beeps. The tests send keys and mouse events to the control, then read back
// its plain text, caret, selection and stored form. Text positions are given as column and line,
// both from 0, and a column counts the gaps between characters: in a line abc, column 0 is before
// a and column 3 after c.
class FormatEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed font and size keep cell widths, and with them line wrapping and mouse positions,
        // the same from run to run.
        TFont f;
        f.Name = QStringLiteral("DejaVu Sans");
        f.Size = 12;
        edit.WriteDefaultFont(f);
        edit.resize(300, 120);
        edit.show();
        // Qt gives keyboard focus only to a widget in the active window. Without this step the
        // control would not have the focus that the blink test asserts.
        QApplication::setActiveWindow(&edit);
        edit.setFocus();
    }
    // Takes the stored form, so tags in the argument become formats and line breaks and don't show
    // up as characters.
    void Set(const QString& html) { edit.SetHTMLTextAsString(html); }
    void Press(const std::vector<Key>& keys)
    {
        for (const Key& k : keys)
            QTest::keyClick(&edit, k.key, k.mods);
    }
    QStringList Plain() const { return edit.PlainText(); }
    // The centre of the cell at a text position, in viewport pixels.
    QPoint CellCentre(TPoint pos)
    {
        // The rectangle follows the scrolled view, so the point fits mouse events sent to the
        // viewport.
        const TRect r = edit.Core().Shown().GetCharPosition(pos);
        return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    }

    // Members are destroyed in reverse order, so the control goes first, then the guard, and the
    // service they use goes last.
    ScriptedUiService ui;
    UiServiceGuard guard{ui};
    TFormatEdit edit;
};

// With nothing selected, setting bold changes no character; it is kept for the characters typed
// next. So ab stays plain, cd becomes bold, and the stored form puts one pair of bold tags around
// cd alone.
TEST_F(FormatEdit, TypingTakesTheFormatSetWithoutSelection)
{
    QTest::keyClicks(&edit, QStringLiteral("ab"));
    edit.Core().SetBold(true);
    EXPECT_FALSE(edit.Core().GetCharFont({0, 0})->IsBold());  // the existing text is unchanged
    QTest::keyClicks(&edit, QStringLiteral("cd"));
    EXPECT_EQ(Plain(), QStringList{QStringLiteral("abcd")});
    EXPECT_EQ(edit.Core().GetCharFont({0, 0})->Name, QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(edit.Core().GetCharFont({1, 0})->IsBold());
    EXPECT_TRUE(edit.Core().GetCharFont({2, 0})->IsBold());
    EXPECT_TRUE(edit.Core().GetCharFont({3, 0})->IsBold());
    EXPECT_EQ(edit.HTMLTextAsString(), QStringLiteral("ab<b>cd</b>"));
}

TEST_F(FormatEdit, KeysMoveEditAndSelect)
{
    // The start text in stored form, the caret before the keys, the keys, and then the expected
    // lines, caret and selected text, one string for each line.
    struct Case {
        const char16_t* html;
        TPoint caret;
        std::vector<Key> keys;
        QStringList plain;
        TPoint caretAfter;
        QStringList selected;
    };
    // Keys that meet an end of the text leave the caret where it is: Left at (0, 0), Right at (2,
    // 1). Control+Left goes to the start of a word, from 13 to 8 before three, while Control+Right
    // goes to the end of one, from 0 to 3 after one. Deleting everything leaves a single empty
    // line, not an empty list.
    const Case cases[] = {
        // Shift+Right three times from (1, 0) selects bc and stops at the line end.
        {u"abc", {1, 0}, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier},
                          {Qt::Key_Right, Qt::ShiftModifier}}, {"abc"}, {3, 0}, {"bc"}},
        // ... and a following Left drops the selection.
        {u"abc", {1, 0}, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier},
                          {Qt::Key_Left}}, {"abc"}, {2, 0}, {}},
        {u"abc", {3, 0}, {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}}, {"abc"}, {1, 0}, {"bc"}},
        {u"ab<br>cd", {2, 0}, {{Qt::Key_Delete}}, {"abcd"}, {2, 0}, {}},
        {u"ab<br>cd", {0, 1}, {{Qt::Key_Backspace}}, {"abcd"}, {2, 0}, {}},
        {u"ab<br>cd", {1, 0}, {{Qt::Key_Backspace}}, {"b", "cd"}, {0, 0}, {}},
        {u"abcd", {2, 0}, {{Qt::Key_Return}}, {"ab", "cd"}, {0, 1}, {}},
        {u"ab<br>cd", {2, 0}, {{Qt::Key_Right}}, {"ab", "cd"}, {0, 1}, {}},
        {u"ab<br>cd", {0, 1}, {{Qt::Key_Left}}, {"ab", "cd"}, {2, 0}, {}},
        {u"ab<br>cd", {2, 1}, {{Qt::Key_Right}}, {"ab", "cd"}, {2, 1}, {}},
        {u"ab<br>cd", {0, 0}, {{Qt::Key_Left}}, {"ab", "cd"}, {0, 0}, {}},
        {u"one two three", {13, 0}, {{Qt::Key_Left, Qt::ControlModifier}}, {"one two three"}, {8, 0}, {}},
        {u"one two three", {0, 0}, {{Qt::Key_Right, Qt::ControlModifier}}, {"one two three"}, {3, 0}, {}},
        {u"ab<br>cd", {1, 1}, {{Qt::Key_Home, Qt::ControlModifier}}, {"ab", "cd"}, {0, 0}, {}},
        {u"ab<br>cd", {1, 0}, {{Qt::Key_Down}}, {"ab", "cd"}, {1, 1}, {}},
        {u"ab<br>cd", {1, 1}, {{Qt::Key_Up}}, {"ab", "cd"}, {1, 0}, {}},
        {u"ab<br>cd", {1, 0}, {{Qt::Key_A, Qt::ControlModifier}}, {"ab", "cd"}, {2, 1}, {"ab", "cd"}},
        {u"ab<br>cd", {1, 0}, {{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete}}, {""}, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        // Each case sets its own text and caret, so that nothing is left over from the case
        // before.
        Set(QString::fromUtf16(c.html));
        edit.WriteActCursorPos(c.caret);
        Press(c.keys);
        const std::string label = QString::fromUtf16(c.html).toStdString();
        EXPECT_EQ(Plain(), c.plain) << label;
        EXPECT_EQ(edit.ActCursorPos(), c.caretAfter) << label;
        EXPECT_EQ(edit.SelPlainText(), c.selected) << label;
    }
    // One count for the whole table: the keys that could not move the caret any further must not
    // beep either.
    EXPECT_EQ(ui.BeepCount(), 0);
}

TEST_F(FormatEdit, DeleteJoinsTheLinesOfASelectionAcrossTheLineEnd)
{
    Set(QStringLiteral("ab<br>cd"));
    edit.WriteActSelection({{2, 0}, {0, 1}});
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(Plain(), QStringList{QStringLiteral("abcd")});
    EXPECT_EQ(edit.ActCursorPos(), (TPoint{2, 0}));
}

// A wrapped line stays one line of text shown in several rows, so the caret's line is 0 throughout
// and its column counts through all rows. The text has 24 characters: five words of four letters
// and four spaces.
TEST_F(FormatEdit, HomeAndEndInAWrappedLine)
{
    // Narrow enough to wrap the text. The row count is asserted below, since in a single row End
    // would go straight to 24 and the test would show nothing about rows.
    edit.resize(90, 200);
    Set(QStringLiteral("aaaa bbbb cccc dddd eeee"));
    const int rows = static_cast<int>(edit.Core().Shown().GetLine(0)->Rows().size());
    ASSERT_GE(rows, 2);
    edit.WriteActCursorPos({0, 0});
    // Plain End stops at the end of the row the caret is in, so the column lies between 0 and 24.
    // With Control it goes to the end of the text.
    QTest::keyClick(&edit, Qt::Key_End);
    const int rowEnd = edit.ActCursorPos().x;
    EXPECT_GT(rowEnd, 0);
    EXPECT_LT(rowEnd, 24);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(edit.ActCursorPos(), (TPoint{24, 0}));
    // The first Home goes to the start of the last row. A second Home, pressed at that row start,
    // goes on to the start of the whole line.
    QTest::keyClick(&edit, Qt::Key_Home);
    const int rowStart = edit.ActCursorPos().x;
    EXPECT_GT(rowStart, 0);
    EXPECT_EQ(rowStart, edit.Core().Shown().GetLine(0)->Rows().back().first);
    QTest::keyClick(&edit, Qt::Key_Home);
    EXPECT_EQ(edit.ActCursorPos(), (TPoint{0, 0}));
}

TEST_F(FormatEdit, EditingDisabledCopiesButChangesNothing)
{
    Set(QStringLiteral("abc"));
    edit.SetEditEnabled(false);
    edit.WriteActSelection({{0, 0}, {2, 0}});
    QApplication::clipboard()->clear();
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    // Copied text ends each line with a carriage return and line feed, the last one too, so two
    // selected characters arrive with a line end.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab\r\n"));
    // Another text goes into the clipboard first. Finding ab there again then proves that
    // Control+X did copy, although it may not delete anything.
    QApplication::clipboard()->setText(QStringLiteral("zz"));
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab\r\n"));
    const int copyBeeps = ui.BeepCount();
    EXPECT_EQ(copyBeeps, 0);
    // Each refused key beeps once and leaves the text alone, while the two allowed copies above
    // were silent.
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    Press({{Qt::Key_V, Qt::ControlModifier}, {Qt::Key_Backspace}, {Qt::Key_Delete}, {Qt::Key_Return}});
    EXPECT_EQ(Plain(), QStringList{QStringLiteral("abc")});
    EXPECT_EQ(ui.BeepCount(), 6);  // two characters, paste, backspace, delete, return
}

// Clipboard text is taken literally, by key or by Paste without a text of its own: tags and
// entities stay visible characters and set no format. The bold example therefore leaves the caret
// at column 8, behind its eight characters.
TEST_F(FormatEdit, PlainClipboardTextArrivesAsTypedCharacters)
{
    struct Case {
        const char16_t* clip;
        QStringList plain;
        TPoint after;   // the caret: after the pasted text
    };
    const Case cases[] = {
        {u"a\nb", {"a", "b"}, {1, 1}},
        {u"a\r\nb", {"a", "b"}, {1, 1}},
        {u"a\rb", {"a", "b"}, {1, 1}},
        {u"<b>x</b>", {"<b>x</b>"}, {8, 0}},
        {u"&auml;", {"&auml;"}, {6, 0}},
        {u"a&b<c", {"a&b<c"}, {5, 0}},
    };
    for (const Case& c : cases)
        for (bool byKey : {true, false}) {
            Set(QString());
            QApplication::clipboard()->setText(QString::fromUtf16(c.clip));
            if (byKey)
                QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
            else
                edit.Paste(QString());
            const std::string label = QString::fromUtf16(c.clip).toStdString();
            EXPECT_EQ(Plain(), c.plain) << label;
            EXPECT_EQ(edit.ActCursorPos(), c.after) << label;
            EXPECT_FALSE(edit.Core().GetCharFont({0, 0})->IsBold()) << label;
        }
    EXPECT_EQ(ui.BeepCount(), 0);
}

// A text handed to Paste is read as stored form, unlike clipboard text: the bold tags become a
// format. Only b, between columns 1 and 2, is selected and replaced.
TEST_F(FormatEdit, PastedStoredTextReplacesTheSelection)
{
    Set(QStringLiteral("abc"));
    edit.WriteActSelection({{1, 0}, {2, 0}});
    edit.Paste(QStringLiteral("<b>X</b>"));
    EXPECT_EQ(Plain(), QStringList{QStringLiteral("aXc")});
    EXPECT_TRUE(edit.Core().GetCharFont({1, 0})->IsBold());
}

// Typing and pasting in turn: each paste goes where the caret is and leaves it after the pasted
// text, so the text reads in the order it was entered.
TEST_F(FormatEdit, EachPasteGoesOnAtTheCaret)
{
    for (bool byKey : {true, false}) {
        Set(QString());
        QTest::keyClicks(&edit, QStringLiteral("abc"));
        // The caret moves from 3 to 4 here, to 5 with the t and to 6 with the typed X. A paste
        // that left the caret in place would mix up the order.
        edit.Paste(QStringLiteral("<font face=\"Symbol\">s</font>"));
        if (byKey) {
            QApplication::clipboard()->setText(QStringLiteral("t"));
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        } else {
            edit.Paste(QStringLiteral("t"));
        }
        QTest::keyClicks(&edit, QStringLiteral("X"));
        EXPECT_EQ(Plain(), QStringList{QStringLiteral("abcstX")}) << byKey;
        EXPECT_EQ(edit.ActCursorPos(), (TPoint{6, 0})) << byKey;
        EXPECT_EQ(edit.Core().GetCharFont({3, 0})->Name, QStringLiteral("Symbol"));
    }
}

TEST_F(FormatEdit, LinkAtAPositionAndInsertedLinks)
{
    Set(QStringLiteral("<a href=\"x.geo\">go</a> on"));
    TFormatEditCore& core = edit.Core();
    // Looking up a link does more than return it: it selects the link's text and makes its index
    // the current one. The insertion below relies on both to replace this link and not add a
    // second.
    EXPECT_EQ(core.GetHTMLLinkAt({1, 0}), QStringLiteral("<a href=\"x.geo\">go</a>"));
    EXPECT_EQ(edit.SelPlainText(), QStringList{QStringLiteral("go")});
    EXPECT_EQ(core.ActLinkIndex(), 1);
    // The chosen link gets a new text and address.
    ASSERT_TRUE(core.InsertHTMLLinkAt(edit.ActCursorPos(), QStringLiteral("come"), QStringLiteral("z.geo")));
    EXPECT_EQ(Plain(), QStringList{QStringLiteral("come on")});
    // The address is exchanged in its place, so the list still has one entry.
    EXPECT_EQ(core.Shown().LinkList(), QStringList{QStringLiteral("z.geo")});
    EXPECT_EQ(core.GetHTMLLinkAt({0, 0}), QStringLiteral("<a href=\"z.geo\">come</a>"));

    // Column 6 is in the word on, outside the link. The lookup returns an empty text, drops the
    // selection and sets the index to 2, one past the only entry, which stands for a new link.
    EXPECT_EQ(core.GetHTMLLinkAt({6, 0}), QString());
    EXPECT_EQ(core.ActLinkIndex(), 2);
    EXPECT_TRUE(edit.SelPlainText().isEmpty());
    EXPECT_FALSE(core.InsertHTMLLinkAt({0, 1}, QStringLiteral("x"), QStringLiteral("w.geo")));
    EXPECT_FALSE(core.InsertHTMLLinkAt({8, 0}, QStringLiteral("x"), QStringLiteral("w.geo")));
}

TEST_F(FormatEdit, InsertingALinkWithoutLookingOneUpAddsIt)
{
    Set(QStringLiteral("ab"));
    TFormatEditCore& core = edit.Core();
    ASSERT_TRUE(core.InsertHTMLLinkAt({1, 0}, QStringLiteral("xy"), QStringLiteral("y.geo")));
    EXPECT_EQ(Plain(), QStringList{QStringLiteral("axyb")});
    EXPECT_EQ(core.Shown().LinkList(), QStringList{QStringLiteral("y.geo")});
    // The tag of a character's font is the number of its link, counted from 1; 0 means no link.
    // Columns 1 and 2 hold x and y, column 3 the old b.
    EXPECT_EQ(core.GetCharFont({1, 0})->Tag, 1);
    EXPECT_EQ(core.GetCharFont({2, 0})->Tag, 1);
    EXPECT_EQ(core.GetCharFont({3, 0})->Tag, 0);
    EXPECT_EQ(core.GetCharFont({1, 0})->Color, LinkColor);
    // The caret ends up behind the inserted text: column 1 plus two characters.
    EXPECT_EQ(edit.ActCursorPos(), (TPoint{3, 0}));
    EXPECT_TRUE(edit.HTMLTextAsString().contains(QStringLiteral("href=\"y.geo\"")));
}

// Reading the text back gives the very form that was set, so storing and loading again does not
// alter it. Formats are closed before a line break and not carried across it.
TEST_F(FormatEdit, HTMLTextAsStringBothWays)
{
    edit.SetHTMLTextAsString(QStringLiteral("a<br>b"));
    EXPECT_EQ(Plain(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(edit.HTMLTextAsString(), QStringLiteral("a<br>b"));
    edit.SetHTMLTextAsString(QStringLiteral("<b>x</b><br><i>y</i>"));
    EXPECT_EQ(edit.HTMLTextAsString(), QStringLiteral("<b>x</b><br><i>y</i>"));
}

TEST_F(FormatEdit, CaretBlinksOnTheTicksOfTheTest)
{
    Set(QStringLiteral("abc"));
    ASSERT_TRUE(edit.hasFocus());
    EXPECT_TRUE(edit.BlinkTimerActive());
    QTest::keyClick(&edit, Qt::Key_Right);
    // A caret height of 0 means that no caret is drawn. The list starts with the state after the
    // key and gets one entry for each of the seven ticks, called by hand so that no test waits for
    // the clock.
    std::vector<bool> shown{edit.DrawnCaret().Height() > 0};
    for (int i = 0; i < 7; ++i) {
        edit.CaretTimerTick();
        shown.push_back(edit.DrawnCaret().Height() > 0);
    }
    // Two ticks visible after the key, then one of three.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, false, false, true}));
    // Without focus the timer has to stop and a drawn caret has to vanish.
    edit.clearFocus();
    EXPECT_FALSE(edit.BlinkTimerActive());
    EXPECT_EQ(edit.DrawnCaret().Height(), 0);
}

TEST_F(FormatEdit, CaretMovedBelowTheRowsIsScrolledIntoView)
{
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("line %1<br>").arg(i);
    edit.WriteText(lines);
    // Makes sure the thirty lines do not fit into the control; otherwise nothing would have to
    // scroll and the checks below would mean nothing.
    EXPECT_GT(edit.Core().MaxTopLeft().y, 0);
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.ActCursorPos().y, 20);
    // The cell is read after the scrolling, so it gives the caret's place in the viewport, which
    // must be wholly visible with a pixel to spare above and below.
    const TRect cell = edit.Core().Shown().GetCharPosition(edit.ActCursorPos());
    EXPECT_GT(edit.Core().TopLeft().y, 0);
    EXPECT_GE(cell.Top, 1);
    EXPECT_LE(cell.Bottom, edit.viewport()->height() - 1);
    EXPECT_EQ(edit.verticalScrollBar()->value(), edit.Core().TopLeft().y);
    QTest::keyClick(&edit, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(edit.Core().TopLeft().y, 0);
}

TEST_F(FormatEdit, MouseDragSelectsAndComposedInputTypes)
{
    Set(QStringLiteral("abcd"));
    // Three pixels left of the centre of a puts the caret before it, three pixels right of the
    // centre of c puts it behind, so the drag covers abc.
    const QPoint a = CellCentre({0, 0}) - QPoint(3, 0);
    const QPoint c = CellCentre({2, 0}) + QPoint(3, 0);
    QTest::mousePress(edit.viewport(), Qt::LeftButton, Qt::NoModifier, a);
    // Built by hand to carry the left button as held down: a move names no button as its cause,
    // but a drag is recognised by the buttons still pressed.
    QMouseEvent move(QEvent::MouseMove, c, edit.viewport()->mapToGlobal(c), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, Qt::NoModifier, c);
    EXPECT_EQ(edit.SelPlainText(), QStringList{QStringLiteral("abc")});
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("ä"));
    // Composed text goes to the control, not to the viewport, and replaces the selection just as
    // typed text does.
    QApplication::sendEvent(&edit, &composed);
    EXPECT_EQ(Plain(), QStringList{QStringLiteral("äd")});
}

TEST_F(FormatEdit, ShiftClickAfterTheTextGotShorterSelectsInsideIt)
{
    Set(QStringLiteral("abcdef"));
    edit.WriteActCursorPos({6, 0});
    QTest::keyPress(&edit, Qt::Key_Shift);  // the anchor at the end
    QTest::keyRelease(&edit, Qt::Key_Shift);
    // The text shrinks from six characters to three, while the remembered anchor still stands at
    // column 6. The Shift click must bring it back to 3 before it selects.
    Press({{Qt::Key_Backspace}, {Qt::Key_Backspace}, {Qt::Key_Backspace}});
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre({0, 0}) - QPoint(3, 0));
    EXPECT_EQ(edit.SelPlainText(), QStringList{QStringLiteral("abc")});
    EXPECT_EQ(edit.ActSelection().Ende, (TPoint{3, 0}));
}

TEST_F(FormatEdit, BitmapOfTheTextLeavesTheSelectionOut)
{
    // Wide bold letters fill much of their cells, but less than half, so inverting them clearly
    // moves the dark share across one half.
    Set(QStringLiteral("<b>WWWW</b>"));
    edit.WriteActSelection({{0, 0}, {4, 0}});
    QImage withSelection = edit.viewport()->grab().toImage();
    QImage bmp;
    edit.LoadBMPDataInto(bmp);
    const TPoint extent = edit.Core().GetTextExtent();
    EXPECT_EQ(bmp.size(), QSize(extent.x, extent.y));
    // The share of pixels darker than mid-grey in a rectangle, from 0 to 1.
    const auto darkShare = [](const QImage& img, QRect r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return double(dark) / (r.width() * r.height());
    };
    EXPECT_GT(darkShare(withSelection, QRect(1, 1, extent.x, extent.y)), 0.5);  // inverted cells
    EXPECT_LT(darkShare(bmp, bmp.rect()), 0.5);
    EXPECT_EQ(edit.SelPlainText(), QStringList{QStringLiteral("WWWW")});  // shown again
}

// A parent that counts the keys reaching it.
class KeyCountingDialog : public QDialog {
public:
    // Qt passes a key event that a widget ignores on to its parent, so this counts the keys the
    // control did not use.
    int seen = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        ++seen;
        // The base class still has to see the key, since it is QDialog that turns Return into a
        // click on the default button.
        QDialog::keyPressEvent(e);
    }
};

TEST_F(FormatEdit, ArrowsStayReturnReachesTheDefaultButtonOtherKeysTheOwnerOnce)
{
    KeyCountingDialog dlg;
    auto* layout = new QVBoxLayout(&dlg);
    // This control hides the fixture's member of the same name; the keys below go to the one
    // inside the dialog.
    auto* edit = new TFormatEdit(&dlg);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dlg);
    layout->addWidget(edit);
    layout->addWidget(ok);
    ok->setDefault(true);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    edit->SetHTMLTextAsString(QStringLiteral("ab"));
    // With returns not wanted, Return makes no new line and is passed on, so the text stays a
    // single line, axb.
    edit->SetWantReturns(false);
    dlg.show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(dlg.seen, 0);
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(dlg.seen, 1);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(edit->PlainText(), QStringList{QStringLiteral("axb")});
    EXPECT_EQ(ui.BeepCount(), 0);
}

TEST_F(FormatEdit, GoldenImage)
{
    edit.resize(240, 70);
    edit.SetScrollBars(TFormatEdit::TScrollBars::None);
    // Base and frame colours are set explicitly, because the palette otherwise depends on the
    // platform and style and would show in the picture.
    QPalette pal = edit.palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Shadow, QColor(105, 105, 105));
    pal.setColor(QPalette::Midlight, QColor(227, 227, 227));
    edit.setPalette(pal);
    Set(QStringLiteral("<b>Fett</b> und <i>kursiv</i><br>ein <a href=\"x.geo\">Link</a> x<sup>2</sup>"));
    edit.WriteActSelection({{0, 0}, {4, 0}});
    edit.WriteActCursorPos({2, 1});
    const QImage picture = edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    planora::test::ExpectGoldenImage(QStringLiteral("format_edit.png"), picture, 0.005);
}

} // namespace
} // namespace planora
