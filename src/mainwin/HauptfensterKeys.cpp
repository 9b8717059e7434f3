// The main window's keys: Esc, the move-the-drawing Shift, repeating the last command, the axis
// scales, the animation keys of the numeric keypad, save, repaint and erase; any other key beeps.
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/ToolPages.h"
#include "model/GParentObj.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QToolButton>

#include <functional>

namespace planora {

namespace {

constexpr int ShiftBit = 1;
constexpr int AltBit = 2;
constexpr int CtrlBit = 4;
constexpr int ButtonBits = 8 | 16 | 32;
constexpr double AniFaster = 1.5;
constexpr double AniSlower = 0.666;

[[nodiscard]] bool IsAnimationMode(int mode) { return mode == CMD_ANI_BACKWARD || mode == CMD_ANI_FORWARD; }

// Keys that do nothing by themselves (no beep).
[[nodiscard]] bool IsSilentKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_M:
    case Qt::Key_R:
    case Qt::Key_W:
    case Qt::Key_X:
    case Qt::Key_Y:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
        return true;
    default:
        return false;
    }
}

// A menu chosen by its keys leaves the menu bar with the keyboard, in its keyboard mode, where Esc
// only ends that mode. Esc ends the command as well there; the bar still gets the key.
class TMenuBarEscape : public QObject {
public:
    TMenuBarEscape(QObject* parent, std::function<void(const QKeyEvent&)> escape)
        : QObject(parent), m_escape(std::move(escape)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !QApplication::activePopupWidget()) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape)
                m_escape(*key);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QKeyEvent&)> m_escape;
};

} // namespace

void THauptfenster::WatchMenuBarEscape()
{
    menuBar()->installEventFilter(new TMenuBarEscape(menuBar(), [this](const QKeyEvent& key) {
        FormKeyDown(key.key(), ShiftStateOf(key.modifiers(), {}));
    }));
}

void THauptfenster::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        m_spacePressed = true;
    FormKeyDown(event->key(), ShiftStateOf(event->modifiers(), {}), event->modifiers().testFlag(Qt::KeypadModifier));
}

void THauptfenster::keyReleaseEvent(QKeyEvent* event)
{
    // A held key repeats its press and release; only the real release counts.
    if (event->isAutoRepeat())
        return;
    FormKeyUp(event->key(), ShiftStateOf(event->modifiers(), {}));
}

void THauptfenster::FormKeyDown(int key, int shiftState, bool keypad)
{
    // The mouse buttons stay as they are; Shift, Alt and Ctrl come from the key.
    m_lastShiftState = (m_lastShiftState & ButtonBits) | (shiftState & (ShiftBit | AltBit | CtrlBit));
    const bool ctrl = (shiftState & CtrlBit) != 0;
    const int mode = m_mode.Modus();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mode == CMD_FLASHBACK)
            FlashbackStep();
        break;
    case Qt::Key_Shift:
        if (mode == 0)
            m_mode.SetNewModus(CMD_MOVE_DRAWING, TSpBtn::None, true, true);
        break;
    case Qt::Key_Escape:
        EscapePressed();
        RepaintDrawing();
        break;
    case Qt::Key_R:
    case Qt::Key_W:
        if (ctrl)
            RepeatPreviousCommand();
        break;
    case Qt::Key_M:
        if (ctrl)
            ShowLastMakroSteps();
        break;
    case Qt::Key_F3:
        RepeatPreviousCommand();
        break;
    case Qt::Key_X:
    case Qt::Key_Y:
        if (ctrl)
            RescaleAxisKey(key == Qt::Key_X, (shiftState & ShiftBit) != 0);
        break;
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (keypad && IsAnimationMode(mode))
            AnimationKey(key);
        else if ((shiftState & AltBit) == 0)
            Ui().Beep();
        break;
    case Qt::Key_F2:
        Speichern1Click();
        break;
    case Qt::Key_F5:
        RepaintDrawing();
        break;
    case Qt::Key_Delete:
        EraseByKey();
        break;
    default:
        if (!IsSilentKey(key) && (shiftState & AltBit) == 0)
            Ui().Beep();
        break;
    }
    UpdateCursor();
}

void THauptfenster::TakeKeysOfCommandStart()
{
    // A key let go while a menu or a tool button had the keyboard never reached the window: a
    // command starts with Shift, Alt and Ctrl as they are when it starts.
    const int keys = ShiftStateOf(QApplication::keyboardModifiers(), {}) & (ShiftBit | AltBit | CtrlBit);
    m_lastShiftState = (m_lastShiftState & ButtonBits) | keys;
}

void THauptfenster::FormKeyUp(int key, int shiftState)
{
    m_lastShiftState = (m_lastShiftState & ButtonBits) | (shiftState & (ShiftBit | AltBit | CtrlBit));
    if (key == Qt::Key_Shift && m_mode.Modus() == CMD_MOVE_DRAWING && (m_lastShiftState & 8) == 0) {
        m_mode.Reset2DragMode();
        RestoreDefaultCursor();
    }
    // Holding X or Y rescales once; the release allows the next step.
    if (key == Qt::Key_X || key == Qt::Key_Y)
        m_mode.ZoomKeyActive = true;
    UpdateCursor();
}

void THauptfenster::RescaleAxisKey(bool horizontal, bool enlarge)
{
    const int mode = m_mode.Modus();
    if (!m_drawing || (mode != 0 && mode != CMD_MOVE_DRAWING) || !m_mode.ZoomKeyActive)
        return;
    const double factor = enlarge ? Settings().ZoomFactor : 1.0 / Settings().ZoomFactor;
    double x = m_drawing->e1x(), y = -m_drawing->e2y();
    (horizontal ? x : y) *= factor;
    m_drawing->RescaleCoordSys(x, y);
    RepaintDrawing();
    m_mode.ZoomKeyActive = false;
}

void THauptfenster::EscapePressed()
{
    m_mode.SetAutoRepeat(false);
    m_mode.Reset2DragMode();
}

void THauptfenster::RepeatPreviousCommand()
{
    const int previous = m_mode.PrevModus();
    if (m_mode.Modus() != CMD_DRAG_MODE || !AutoRepeatCmds.Contains(previous) || !m_drawing)
        return;
    if (previous == CMD_HIDE_OBJECT)
        m_drawing->MakeHiddenObjectsTempVisible();
    m_mode.SetNewModus(previous, TSpBtn::None, true, true);
    if (previous == CMD_HIDE_OBJECT)
        InvalidateDrawing();
}

void THauptfenster::AnimationKey(int key)
{
    if (key == Qt::Key_Asterisk) {
        const int other = m_mode.Modus() == CMD_ANI_BACKWARD ? CMD_ANI_FORWARD : CMD_ANI_BACKWARD;
        m_mode.EnterPlainMode(other);
        const bool backDown = m_toolPages->Button(TSpBtn::SB_AniGoBK)->isChecked();
        const bool forwardDown = m_toolPages->Button(TSpBtn::SB_AniGoFD)->isChecked();
        m_toolPages->SetButtonDown(TSpBtn::SB_AniGoBK, forwardDown);
        m_toolPages->SetButtonDown(TSpBtn::SB_AniGoFD, backDown);
        QApplication::processEvents();
        return;
    }
    if (TGParentObj* source = m_drawing ? m_drawing->AnimationSource() : nullptr)
        source->ChangeAniSpeed(key == Qt::Key_Plus ? AniFaster : AniSlower);
}

} // namespace planora
