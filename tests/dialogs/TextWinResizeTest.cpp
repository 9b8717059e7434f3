// The text editor's resize rule: the edit follows the window and the growth rule runs again; this
// repeats until the height stays, and stops after a bounded number of rounds when it never does.
#include "dialogs/TextWin.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QResizeEvent>

#include <functional>

using namespace planora;

namespace {

// A text window whose line height the test gives; every measure of the growth rule is counted.
class MeasuredTextWin : public TTextWin {
public:
    explicit MeasuredTextWin(std::function<int(int call)> lineHeight)
        : TTextWin(nullptr), m_lineHeight(std::move(lineHeight))
    {
    }
    mutable int calls = 0;

protected:
    [[nodiscard]] int LineHeight() const override { return m_lineHeight(++calls); }

private:
    std::function<int(int)> m_lineHeight;
};

TEST(TextWinResize, TheRuleRepeatsUntilTheHeightStaysButOnlyBoundedTimes)
{
    const struct {
        const char* name;
        std::function<int(int)> lineHeight;
        int rounds;
        bool grows;
    } cases[] = {
        {"two lines free already", [](int) { return 10; }, 1, false},
        {"grows once, then the height stays", [](int) { return 120; }, 2, true},
        {"a line that is higher at every measure", [](int call) { return 100 + 10 * call; },
         TTextWin::MaxResizeRounds, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MeasuredTextWin win(c.lineHeight);
        const int before = win.height();
        win.calls = 0;
        QResizeEvent event(win.size(), win.size());
        QApplication::sendEvent(&win, &event);
        EXPECT_EQ(win.calls, c.rounds);
        EXPECT_EQ(win.height() > before, c.grows) << win.height();
        // The height is fixed at what the last round asked for.
        EXPECT_EQ(win.minimumHeight(), win.height());
        EXPECT_EQ(win.maximumHeight(), win.height());
    }
}

} // namespace
