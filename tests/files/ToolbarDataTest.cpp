// The viewer's command table and the command string both the picker and the viewer read.
#include "files/ToolbarData.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace planora;

namespace {

TEST(ToolbarData, TableRowsAndCommandNumbers)
{
    QSet<int> ids;
    for (int row = 0; row < ToolbarDataCount; ++row)
        ids.insert(GetToolbarCmdId(row));
    EXPECT_EQ(ids.size(), ToolbarDataCount);    // every command once: a string names rows unambiguously
    // The bad rows lie just below the table, at the first index past its end and far beyond it.
    for (int row : {-1, ToolbarDataCount, 1000})
        EXPECT_EQ(GetToolbarCmdId(row), -1) << row;
    // 121 is hex 79 and 215 is hex D7, so the string "79D7" in the tests below names rows 0 and
    // 30.
    EXPECT_EQ(GetToolbarCmdId(0), 121);
    EXPECT_EQ(GetToolbarCmdId(30), 215);
    EXPECT_EQ(ToolbarDataTable[17].img_id, ToolbarDataTable[40].img_id);
    EXPECT_EQ(ToolbarDataTable[29].btn_style, TToolButtonStyle::tbsButton);
}

TEST(ToolbarData, CommandStringsReadTolerantly)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> rows;
    };
    // In the separator case 79, 2d and 1E are read as hex pairs for rows 0, 5 and 35, while the
    // comma, x, blanks, semicolon and minus drop out.
    for (const Case& c : {Case{"TableOrder", "79D7", {0, 30}},
                          Case{"LowerCase", "79d7", {0, 30}},
                          Case{"UnknownCommand", "7F", {}},
                          Case{"SeparatorsAndSingleDigit", " 79,x 2d;-1E", {0, 5, 35}},
                          Case{"RepeatCountsOnce", "797979", {0}},
                          Case{"Garbage", "\x01zz\xff", {}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseViewerCommands(QString::fromLatin1(c.text)), c.rows);
    }
}

TEST(ToolbarData, AtMostTwelveKnownCommandsCount)
{
    std::array<bool, ToolbarDataCount> all{};
    all.fill(true);
    const QString every = ViewerCommandString(all);
    ASSERT_EQ(every.size(), 2 * ToolbarDataCount);
    // 26 characters are 13 known commands, one more than the limit, so row 12 must be cut off.
    const auto rows = ParseViewerCommands(QStringLiteral("7F") + every.left(26));
    ASSERT_EQ(rows.size(), 12u);    // the unknown 7F takes no place
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(rows[size_t(i)], i);
}

TEST(ToolbarData, CommandStringWritesCheckedRowsInTableOrder)
{
    std::array<bool, ToolbarDataCount> checked{};
    // Row 30 is set before row 0, yet 79 must come first.
    checked[30] = true;
    checked[0] = true;
    EXPECT_EQ(ViewerCommandString(checked), QStringLiteral("79D7"));
    checked[35] = true;    // command 30: two digits, leading zero
    // 1E is the smallest number but comes last, because the order follows rows, not command
    // numbers.
    EXPECT_EQ(ViewerCommandString(checked), QStringLiteral("79D71E"));
}

} // namespace
