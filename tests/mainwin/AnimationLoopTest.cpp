// The editor's animation as posted steps, turned by the test one event-loop turn at a time: what
// ends it (Esc, the stop button, a click in the drawing, another command, the end of the range,
// a jump to the start), a second click that turns it without a second loop, and closing the
// window while it runs.
#include "ByMouseTestEnv.h"

#include "model/GNumber.h"

#include <QKeyEvent>

namespace mainwintest {

class AnimationLoop : public ByMouseTest {
protected:
    static constexpr double Step = 0.5;

    void SetUp() override
    {
        ByMouseTest::SetUp();
        N = static_cast<TGNumberObj*>(D().InsertObject(NewGeoObj<TGNumberObj>(&D(), 250, 0.0, 0.0, 5.0, true)));
        N->SetAniParams(0.0, 1.0, 5.0, Step);
        D().WriteAnimationSource(N);
        QApplication::processEvents();   // the drawing's notice of its new source
        window->RefreshAnimationButtons();
        window->ToolPages().ShowPage(6);
        D().IsDirty = false;
    }
    // One turn of the event loop for the window's posted calls.
    void Turn() { QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall); }
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
    }
    QToolButton* AniButton(TSpBtn btn) const { return window->ToolPages().Button(btn); }
    // The loop has ended and left the drawing as it is after an animation.
    void ExpectEnded() const
    {
        EXPECT_FALSE(window->AnimationLoopActive());
        EXPECT_FALSE(D().AnimationRunning);
        EXPECT_FALSE(AniButton(TSpBtn::SB_AniGoFD)->isChecked());
        EXPECT_FALSE(AniButton(TSpBtn::SB_AniGoBK)->isChecked());
    }

    TGNumberObj* N = nullptr;
};

TEST_F(AnimationLoop, OneStepPerTurnUntilAHandlerChangesTheMode)
{
    struct Case {
        const char* what;
        std::function<void()> stop;
        int modeAfter;
    } cases[] = {
        {"Esc", [this] { Key(Qt::Key_Escape); }, 0},
        {"stop button pressed", [this] { Q_EMIT AniButton(TSpBtn::SB_AniStop)->pressed(); }, 0},
        {"stop button clicked", [this] { AniButton(TSpBtn::SB_AniStop)->click(); }, 0},
        {"a click in the drawing", [this] { Click(World{3.0, -3.0}); }, 0},
        // A command chosen meanwhile is not ended by the loop's end.
        {"another command", [this] { Tool(CMD_SEGMENT); }, CMD_SEGMENT},
    };
    THauptfenster& w = *window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        N->SetAniValue(1.0);
        w.ToolPages().ShowPage(6);
        AniButton(TSpBtn::SB_AniGoFD)->click();
        EXPECT_EQ(w.Mode().Modus(), CMD_ANI_FORWARD);
        EXPECT_TRUE(D().AnimationRunning);
        EXPECT_TRUE(AniButton(TSpBtn::SB_AniGoFD)->isChecked());
        EXPECT_EQ(N->AniValue(), 1.0);   // nothing moves before the first turn
        Turn();
        Turn();
        EXPECT_EQ(N->AniValue(), 1.0 + 2 * Step);
        EXPECT_TRUE(w.AnimationLoopActive());
        c.stop();
        Turn();
        EXPECT_EQ(N->AniValue(), 1.0 + 2 * Step);   // no step after the mode changed
        ExpectEnded();
        EXPECT_EQ(w.Mode().Modus(), c.modeAfter);
        Turn();
        EXPECT_EQ(N->AniValue(), 1.0 + 2 * Step);
        w.Mode().Reset2DragMode();
    }
}

TEST_F(AnimationLoop, TheEndOfTheRangeEndsTheLoop)
{
    THauptfenster& w = *window;
    N->SetAniValue(4.0);
    AniButton(TSpBtn::SB_AniGoFD)->click();
    Turn();
    EXPECT_EQ(N->AniValue(), 4.5);
    EXPECT_TRUE(w.AnimationLoopActive());
    Turn();
    EXPECT_EQ(N->AniValue(), 5.0);
    ExpectEnded();
    EXPECT_EQ(w.Mode().Modus(), 0);
    EXPECT_EQ(w.StatusText(1), QStringLiteral("  Zugmodus"));
}

TEST_F(AnimationLoop, ASecondClickTurnsTheRunningLoopWithoutASecondOne)
{
    THauptfenster& w = *window;
    N->SetAniValue(2.0);
    AniButton(TSpBtn::SB_AniGoFD)->click();
    Turn();
    EXPECT_EQ(N->AniValue(), 2.5);
    AniButton(TSpBtn::SB_AniGoBK)->click();
    EXPECT_EQ(w.Mode().Modus(), CMD_ANI_BACKWARD);
    EXPECT_TRUE(AniButton(TSpBtn::SB_AniGoBK)->isChecked());
    EXPECT_FALSE(AniButton(TSpBtn::SB_AniGoFD)->isChecked());
    Turn();
    EXPECT_EQ(N->AniValue(), 2.0);   // one step back per turn, not two loops stepping
    Turn();
    EXPECT_EQ(N->AniValue(), 1.5);
    Key(Qt::Key_Escape);
    Turn();
    ExpectEnded();
}

TEST_F(AnimationLoop, AResizedWindowAnimatesOn)
{
    THauptfenster& w = *window;
    N->SetAniValue(1.0);
    AniButton(TSpBtn::SB_AniGoFD)->click();
    Turn();
    w.resize(700, 500);   // the new size forgets the drag list
    QApplication::processEvents();
    ASSERT_EQ(w.PaintBox1().width(), 700);
    EXPECT_TRUE(w.AnimationLoopActive());
    const double reached = N->AniValue();
    Turn();
    EXPECT_EQ(N->AniValue(), reached + Step);
    Key(Qt::Key_Escape);
    Turn();
    ExpectEnded();
}

TEST_F(AnimationLoop, JumpingToTheStartEndsTheRunningLoop)
{
    THauptfenster& w = *window;
    N->SetAniValue(3.0);
    AniButton(TSpBtn::SB_AniGoFD)->click();
    Turn();
    AniButton(TSpBtn::SB_AniFastBK)->click();
    EXPECT_EQ(N->AniValue(), 0.0);
    EXPECT_EQ(w.Mode().Modus(), 0);
    Turn();
    ExpectEnded();
    EXPECT_EQ(N->AniValue(), 0.0);
}

TEST_F(AnimationLoop, ClosingTheWindowWaitsForTheLoopThenRunsTheOrdinaryClose)
{
    THauptfenster& w = *window;
    AniButton(TSpBtn::SB_AniGoFD)->click();
    Turn();
    D().IsDirty = true;
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(MessageTexts().isEmpty());   // nothing is asked while a step may still run
    EXPECT_EQ(w.Mode().Modus(), 0);
    ui.ExpectMessage(ModalResult::No);       // the save question of the ordinary close
    Turn();
    EXPECT_FALSE(w.AnimationLoopActive());
    EXPECT_EQ(MessageTexts().size(), 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Drawing(), nullptr);   // released by the close, after the loop
}

} // namespace mainwintest
