// The drawing timer's states, stepped tick by tick.
#include "mainwin/shared/GeoTimer.h"

#include "mainwin/shared/Messages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace planora {
namespace {

// Steps a timer through its states by hand instead of waiting for real time: a test starts a state
// with an Init method, calls TimerEventProc itself where a tick is needed, and compares what was
// recorded. The fake drawing and the host keep calls and messages in order, so sequence is checked
// as well as content. The fake number decides through its step count when adjusting ends. Each
// test gets a new fixture, so its expected lists start from empty logs.
class FakeDrawing : public TGeoTimerDrawing {
public:
    void ToggleBlinkingObjs() override { calls.push_back("toggle"); }
    void StartBaseObjBlinking() override { calls.push_back("baseBlink"); }
    void EndBlinkingMode() override { calls.push_back("endBlink"); }
    void SetShowingCRText(bool showing) override { calls.push_back(showing ? "crOn" : "crOff"); }
    void Repaint() override { calls.push_back("repaint"); }
    void PaintWithBackground() override { calls.push_back("paintBg"); }
    std::vector<std::string> calls;
};

class FakeNumber : public TGeoTimerNumber {
public:
    // The count drops even when the answer is false: 2 gives true, true, then false, and later
    // calls stay false because the count is negative.
    bool AdjustValue() override { return steps-- > 0; }
    int steps = 0;
};

class GeoTimerTest : public ::testing::Test {
protected:
    FakeDrawing drawing;
    RecordingHostWindow host;
    TGeoTimer timer{nullptr, &drawing, &host};
};

using M = RecordingHostWindow::Message;

TEST_F(GeoTimerTest, BlinkingStartedTwiceIsNotRestarted)
{
    timer.InitObjBlinking(&drawing);
    EXPECT_EQ(timer.Status(), TGeoTimer::tsObjBlinking);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.interval(), 333);
    timer.InitObjBlinking(&drawing);
    timer.TimerEventProc();
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"toggle"}));

    timer.InitBaseObjBlinking(&drawing);   // another state ends the first
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"toggle", "endBlink", "baseBlink"}));
    timer.Reset(&drawing);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Status(), TGeoTimer::tsIdle);
}

TEST_F(GeoTimerTest, NumberStepsFasterDownTo48ms)
{
    FakeNumber number;
    number.steps = 100;
    EXPECT_TRUE(timer.InitNumberAdjust(&number));
    EXPECT_FALSE(timer.InitNumberAdjust(&number)) << "no second first step";
    std::vector<int> intervals{timer.interval()};
    for (int i = 0; i < 10; ++i) {
        timer.TimerEventProc();
        intervals.push_back(timer.interval());
    }
    // The first entry is the interval before any tick. Each tick takes three quarters, rounded
    // down, but not below 48: 375 gives 281, 65 gives 48, and 48 would give 36 but stays.
    EXPECT_EQ(intervals, (std::vector<int>{500, 375, 281, 210, 157, 117, 87, 65, 48, 48, 48}));
    number.steps = 0;
    timer.TimerEventProc();
    EXPECT_EQ(timer.Status(), TGeoTimer::tsIdle);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(GeoTimerTest, NoticeAndDeferredLoadEndByThemselves)
{
    timer.InitShowCRMsg(&drawing);
    EXPECT_EQ(timer.interval(), 2500);
    timer.TimerEventProc();
    // One list spans the start and the single tick, so it also proves the order: notice off,
    // background painted, and only then the blinking mode ended.
    EXPECT_EQ(drawing.calls, (std::vector<std::string>{"crOn", "crOff", "paintBg", "endBlink"}));
    EXPECT_EQ(timer.Status(), TGeoTimer::tsIdle);

    TGeoTimer viewerTimer(nullptr, nullptr, &host);   // before the viewer has a drawing
    viewerTimer.InitLoading();
    EXPECT_EQ(viewerTimer.interval(), 250);
    viewerTimer.TimerEventProc();
    EXPECT_EQ(host.Pending(), (std::vector<M>{{MSG_GEO_LOADING, 0, 0, true}}));
    EXPECT_FALSE(viewerTimer.Enabled());
}

TEST_F(GeoTimerTest, GroupNameShowsTenTimesThenHidesOnce)
{
    timer.InitShowGroupName(0);
    EXPECT_EQ(timer.interval(), 1000);
    // Twelve ticks run past the end: ten show messages and one hide make eleven, so at least one
    // tick sends nothing.
    for (int i = 0; i < 12; ++i)
        timer.TimerEventProc();
    std::vector<M> expected(10, M{MSG_GEO_COMMAND, NC_SHOW_GROUP_NAME, 0, false});
    expected.push_back({MSG_GEO_COMMAND, NC_HIDE_GROUP_NAME, 0, false});
    EXPECT_EQ(host.Messages(), expected);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Status(), TGeoTimer::tsIdle);
}

TEST_F(GeoTimerTest, AnotherGroupHidesTheOldNameFirst)
{
    timer.InitShowGroupName(2);
    timer.InitShowGroupName(2);
    timer.InitShowGroupName(3);
    // Three starts give two hides: the first carries 0, the number held before any name was
    // started, the repeated 2 sends nothing, and the change to 3 hides 2.
    EXPECT_EQ(host.Messages(), (std::vector<M>{{MSG_GEO_COMMAND, NC_HIDE_GROUP_NAME, 0, false},
                                               {MSG_GEO_COMMAND, NC_HIDE_GROUP_NAME, 2, false}}));
    EXPECT_EQ(timer.GroupNr(), 3);
    timer.InitObjBlinking(&drawing);
    timer.InitShowGroupName(4);   // only while idle or showing a name
    EXPECT_EQ(timer.Status(), TGeoTimer::tsObjBlinking);
}

// A handler that resets the timer when a name is hidden: one hide message, no recursion.
class ResettingHandler : public HostMessageHandler {
public:
    // Calls Reset from inside the hide message, while the Reset that caused it may still be
    // running. If the timer sent a hide each time, the two would call each other without end. The
    // timer pointer must be set before the first hide arrives.
    MsgResult HandleHostMessage(unsigned msg, MsgParam wParam, MsgParam) override
    {
        if (msg == MSG_GEO_COMMAND && wParam == NC_HIDE_GROUP_NAME) {
            ++hides;
            timer->Reset(timer->Drawing());
        }
        return 0;
    }
    TGeoTimer* timer = nullptr;
    int hides = 0;
};

TEST_F(GeoTimerTest, ResetHidesAShownNameOnceEvenWhenTheHandlerResetsAgain)
{
    ResettingHandler handler;
    handler.timer = &timer;
    host.SetHandler(&handler);
    timer.InitShowGroupName(0);
    timer.TimerEventProc();
    timer.Reset(&drawing);
    EXPECT_EQ(handler.hides, 1);
    EXPECT_EQ(host.Messages().back(), (M{MSG_GEO_COMMAND, NC_HIDE_GROUP_NAME, GROUP_NAME_ANY, false}));
}

TEST_F(GeoTimerTest, ResetWhileIdleOnlyChangesTheDrawing)
{
    FakeDrawing other;
    // No state is active, so there is nothing to end: neither the old nor the new drawing is
    // called.
    timer.Reset(&other);
    EXPECT_EQ(timer.Drawing(), &other);
    EXPECT_TRUE(drawing.calls.empty());
    EXPECT_TRUE(other.calls.empty());
    EXPECT_TRUE(host.Messages().empty());
}

} // namespace
} // namespace planora
