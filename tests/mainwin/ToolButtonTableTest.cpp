// The tool-button table: lookups and the layout of pages narrower than their buttons.
#include "mainwin/shared/ToolButtonTable.h"

#include "mainwin/shared/CommandTable.h"

#include <gtest/gtest.h>

namespace planora {
namespace {

// Tests the layout first as free functions on a hand-made row of buttons, then through the list
// that keeps geometry and scroll state per page. LayoutToolPage turns a wanted offset and a bar
// width into the shown buttons, a corrected offset and the state of both scroll buttons. The two
// scroll functions only propose the next offset, which has to go through LayoutToolPage again to
// take effect. In the list, the scroll button width and the button geometry are set before the
// first resize.
constexpr int BtnWidth = 24;
// Button i spans 2 + 25i to 26 + 25i, which leaves one pixel before the next; the expected counts
// and offsets below rest on these numbers.
constexpr int BtnPitch = 25;
constexpr int FirstLeft = 2;
constexpr int ScrollWidth = 12;

TEST(ToolButtonLookups, CommandsButtonsPagesAndHelp)
{
    const TSpBtnDataList list;
    // Two commands can share one button, but the way back from the button gives a single command,
    // so the two lookups are not inverses of each other.
    EXPECT_EQ(list.GetSpeedBtnFromCommand(CMD_PERPENDICULAR_SEGMENT), TSpBtn::SB_Perpendicular);
    EXPECT_EQ(list.GetCommandFromSpeedBtn(TSpBtn::SB_Perpendicular), CMD_PERPENDICULAR) << "the main command";
    EXPECT_EQ(list.GetHelpIdFromCommand(CMD_PERPENDICULAR_SEGMENT), CMD_PERPENDICULAR);
    EXPECT_EQ(list.GetSpeedBtnFromCommand(CMD_REPEAT_MAPPING), TSpBtn::SB_MapObj);
    // This command has a button and still no page, so -1 does not mean that the command is
    // unknown.
    EXPECT_EQ(list.GetToolPageFromCommand(CMD_REPEAT_MAPPING), -1);
    EXPECT_EQ(list.GetHelpIdFromCommand(CMD_RUN_MACRO), 1217);
    EXPECT_EQ(list.GetHelpIdFromSpeedBtn(TSpBtn::SB_AniFastFD), 1246);
    EXPECT_EQ(list.GetToolPageFromSpeedBtn(TSpBtn::SB_AniFastFD), 6);
    EXPECT_EQ(list.GetToolPageFromCommand(CMD_ENVELOPE), 3);
    EXPECT_EQ(list.GetSpeedBtnFromCommand(CMD_FILE_NEW), TSpBtn::SB_FileNew);
    EXPECT_EQ(list.GetSpeedBtnFromCommand(9999), TSpBtn::None);
    EXPECT_EQ(list.GetCommandFromSpeedBtn(TSpBtn::None), -1);
    EXPECT_EQ(list.PageButtons(1).size(), 20u);
    // A button left out of the pages, or put on two of them, moves this sum away from SpBtnCount.
    int buttons = 0;
    for (int page = 0; page < list.PageCount(); ++page)
        buttons += int(list.PageButtons(page).size());
    EXPECT_EQ(buttons, SpBtnCount);
}

std::vector<TPageButton> Row(int n)
{
    std::vector<TPageButton> buttons;
    for (int i = 0; i < n; ++i)
        buttons.push_back({FirstLeft + i * BtnPitch, BtnWidth, true});
    return buttons;
}

// Shown buttons form one run inside [0, RightBorder]; the scroll buttons show exactly when not
// every button does, the left one enabled when the first is hidden, the right one when the last is.
void ExpectSound(const std::vector<TPageButton>& b, const TPageLayout& l, int barWidth)
{
    int shown = 0, firstShown = -1, lastShown = -1;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (l.Shown[i]) {
            ++shown;
            if (firstShown < 0)
                firstShown = int(i);
            lastShown = int(i);
            // The border counts only while the page scrolls. Without scrolling the buttons may
            // reach the end of the bar: at width 501 the last one ends at 501, past the border of
            // 470.
            if (l.ScrollRight.Visible) {
                EXPECT_GE(b[i].OrgLeft + l.Offset, 0);
                EXPECT_LE(b[i].OrgLeft + l.Offset + b[i].Width, l.RightBorder);
            }
        }
    ASSERT_GT(shown, 0) << barWidth;
    // Equality holds only for a run without gaps: shown buttons 3, 4 and 6 would give 6 - 3 + 1 =
    // 4 against a count of 3.
    EXPECT_EQ(lastShown - firstShown + 1, shown) << "gap in the shown buttons at width " << barWidth;
    const bool all = shown == int(b.size());
    EXPECT_EQ(l.ScrollLeft.Visible, !all) << barWidth;
    EXPECT_EQ(l.ScrollRight.Visible, !all) << barWidth;
    if (!all) {
        EXPECT_EQ(l.ScrollLeft.Enabled, firstShown > 0);
        EXPECT_EQ(l.ScrollRight.Enabled, lastShown < int(b.size()) - 1);
        EXPECT_EQ(l.ScrollRight.Left, barWidth - ScrollWidth - 2);
        EXPECT_EQ(l.ScrollLeft.Left, l.ScrollRight.Left - ScrollWidth);
    }
}

TEST(ToolPageLayout, SeveralBarWidths)
{
    const std::vector<TPageButton> buttons = Row(20);   // the last ends at 501
    const struct {
        int width;
        int shown;
    } cases[] = {{800, 20}, {501, 20}, {500, 18}, {300, 10}, {120, 3}};   // border = width - 31
    // At 501 the row just fits. One pixel less brings in the scroll buttons and a border of 469:
    // button 17 ends at 451 and stays, button 18 would end at 476, so 18 remain. At 120 the border
    // is 89 and button 2, ending at 76, is the last.
    for (const auto& c : cases) {
        const TPageLayout l = LayoutToolPage(buttons, 0, c.width, ScrollWidth);
        ExpectSound(buttons, l, c.width);
        EXPECT_EQ(std::count(l.Shown.begin(), l.Shown.end(), true), c.shown) << c.width;
    }
}

TEST(ToolPageLayout, ScrollingReachesBothEndsAndGrowingClosesTheGap)
{
    const std::vector<TPageButton> buttons = Row(20);
    TPageLayout l = LayoutToolPage(buttons, 0, 300, ScrollWidth);
    EXPECT_EQ(ScrollPageLeftOffset(buttons, l), 0) << "the first button shows already";
    // Shared by both loops as a bound, so that a page which never reaches its end fails the test
    // instead of hanging it.
    int steps = 0;
    while (!l.Shown.back() && steps++ < 20) {
        const int offset = ScrollPageRightOffset(buttons, l);
        ASSERT_LT(offset, l.Offset);
        EXPECT_GE(offset, l.Offset - l.RightBorder / 2);
        l = LayoutToolPage(buttons, offset, 300, ScrollWidth);
        ExpectSound(buttons, l, 300);
    }
    EXPECT_TRUE(l.Shown.back());
    // At width 300 the border is 269 and the row ends at 501, so the final offset is -232.
    EXPECT_EQ(buttons.back().OrgLeft + buttons.back().Width + l.Offset, l.RightBorder) << "not beyond the last";
    EXPECT_EQ(ScrollPageRightOffset(buttons, l), l.Offset);
    const TPageLayout atEnd = l;
    while (!l.Shown.front() && steps++ < 40) {
        const int offset = ScrollPageLeftOffset(buttons, l);
        ASSERT_GT(offset, l.Offset);
        l = LayoutToolPage(buttons, offset, 300, ScrollWidth);
        ExpectSound(buttons, l, 300);
    }
    EXPECT_EQ(l.Offset, 0);

    // A wider bar after scrolling to the end moves the page back: no gap behind the last button.
    const TPageLayout wider = LayoutToolPage(buttons, atEnd.Offset, 400, ScrollWidth);
    // The border of 369 needs an offset of -132 to meet the row's end, so the old -232 is pulled
    // back by 100; at 800 the whole row fits and the offset returns to 0.
    ExpectSound(buttons, wider, 400);
    EXPECT_EQ(buttons.back().OrgLeft + buttons.back().Width + wider.Offset, wider.RightBorder);
    const TPageLayout wide = LayoutToolPage(buttons, atEnd.Offset, 800, ScrollWidth);
    EXPECT_EQ(wide.Offset, 0);
    EXPECT_FALSE(wide.ScrollLeft.Visible);
}

TEST(ToolPageLayout, TrailingDisabledButtonsAreNotPartOfThePage)
{
    std::vector<TPageButton> buttons = Row(20);
    for (std::size_t i = 15; i < buttons.size(); ++i)
        buttons[i].Enabled = false;
    buttons[3].Enabled = false;   // inside the page: still laid out
    const TPageLayout l = LayoutToolPage(buttons, 0, 400, ScrollWidth);   // enabled ones end at 376
    // If the five disabled buttons at the end counted, the row would need 501 pixels and the
    // scroll buttons would show.
    EXPECT_FALSE(l.ScrollRight.Visible);
    EXPECT_EQ(std::count(l.Shown.begin(), l.Shown.end(), true), 15);
    EXPECT_TRUE(l.Shown[3]);
    EXPECT_FALSE(l.Shown[15]);
}

TEST(ToolButtonTable, ResizeAndScrollThroughTheList)
{
    TSpBtnDataList list;
    list.SetScrollButtonWidth(ScrollWidth);
    for (int page = 0; page < list.PageCount(); ++page) {
        int i = 0;
        for (TSpBtn b : list.PageButtons(page))
            list.SetButtonGeometry(b, FirstLeft + BtnPitch * i++, BtnWidth);
    }
    list.ResizeSpeedBar(800);
    for (int page = 0; page < list.PageCount(); ++page)
        EXPECT_FALSE(list.PageLayout(page).ScrollLeft.Visible) << page;
    EXPECT_TRUE(list.ButtonVisible(TSpBtn::SB_Polygon));

    list.ResizeSpeedBar(300);
    EXPECT_FALSE(list.ButtonVisible(TSpBtn::SB_Polygon));
    EXPECT_TRUE(list.PageLayout(1).ScrollRight.Enabled);
    EXPECT_FALSE(list.PageLayout(2).ScrollRight.Visible) << "eight buttons fit";
    // More calls than needed: 232 pixels take at least two steps when one covers no more than half
    // the border of 269, and at the end of the page a further step changes nothing.
    for (int i = 0; i < 5; ++i)
        list.ScrollRight(1);
    EXPECT_TRUE(list.ButtonVisible(TSpBtn::SB_Polygon));
    EXPECT_FALSE(list.ButtonVisible(TSpBtn::SB_BasePoint));
    EXPECT_LT(list.ButtonLeft(TSpBtn::SB_BasePoint), 0);
    EXPECT_EQ(list.ButtonLeft(TSpBtn::SB_MirrorAxisObj), FirstLeft) << "other pages stay";

    list.SetButtonDown(TSpBtn::SB_Circle, true);
    list.UpperAllButtons();
    EXPECT_FALSE(list.IsButtonDown(TSpBtn::SB_Circle));
}

} // namespace
} // namespace planora
