// The window's keys: Shift moves the drawing while held, F3 repeats the last command, Esc ends a
// command, unknown keys beep unless Alt is held, and Ctrl+X rescales once per press.
#include "MainWinTestEnv.h"

#include "mainwin/shared/Icons.h"

#include "mainwin/shared/CommandTable.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"

#include <QKeyEvent>

namespace mainwintest {

class KeysTest : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        Start();
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent e(type, key, mods, QString(), repeat);
        QApplication::sendEvent(window.get(), &e);
    }
};

TEST_F(KeysTest, ShiftMovesTheDrawingWhileHeld)
{
    Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(window->Mode().Modus(), CMD_MOVE_DRAWING);
    EXPECT_EQ(window->CursorId(), crHand);
    Key(QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_EQ(window->Mode().Modus(), 0);
}

TEST_F(KeysTest, F3RepeatsTheLastCommandAndEscEndsIt)
{
    ASSERT_TRUE(window->Mode().SetNewModus(CMD_SEGMENT, TSpBtn::None, false, false));
    Key(QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(window->Mode().Modus(), 0);
    Key(QEvent::KeyPress, Qt::Key_F3);
    EXPECT_EQ(window->Mode().Modus(), CMD_SEGMENT);
    Key(QEvent::KeyPress, Qt::Key_Escape);
    // A command that cannot repeat itself is not started again.
    ASSERT_TRUE(window->Mode().SetNewModus(CMD_MOVE_DRAWING, TSpBtn::None, false, false));
    Key(QEvent::KeyPress, Qt::Key_Escape);
    Key(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window->Mode().Modus(), 0);
    EXPECT_EQ(ui.BeepCount(), 0);
}

TEST_F(KeysTest, UnknownKeysBeepUnlessAltIsHeld)
{
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        int beeps;
    } cases[] = {
        {Qt::Key_Q, Qt::NoModifier, 1},
        {Qt::Key_Q, Qt::AltModifier, 0},
        {Qt::Key_X, Qt::NoModifier, 0},        // X without Ctrl: nothing
        {Qt::Key_Control, Qt::ControlModifier, 0},
        {Qt::Key_Plus, Qt::KeypadModifier, 1},  // keypad + outside an animation
    };
    for (const auto& c : cases) {
        ui.Reset();
        Key(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(ui.BeepCount(), c.beeps) << c.key;
    }
}

TEST_F(KeysTest, HeldCtrlXRescalesOnceEvenWithRepeatedReleases)
{
    const double x0 = window->Drawing()->e1x();
    Key(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    // Auto-repeat sends press and release pairs; only a real release allows the next step.
    Key(QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, true);
    Key(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier, true);
    // The scale is kept as a file gives it back: within the digits a file holds of the asked one.
    EXPECT_NEAR(window->Drawing()->e1x(), x0 * Settings().ZoomFactor, 1e-13 * x0);
    Key(QEvent::KeyRelease, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    Key(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NEAR(window->Drawing()->e1x(), x0 * Settings().ZoomFactor * Settings().ZoomFactor, 1e-13 * x0);
}

} // namespace mainwintest
