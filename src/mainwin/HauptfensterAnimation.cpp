// The editor's animation commands: the jump to the animated object's first or last value, the
// animation itself and the stop button. The animation runs as steps posted to the event loop, one
// Animate per turn, so every other handler (Stop, Esc, a click, closing the window) runs between
// two steps and none inside one; it ends at the first turn after the mode left the animation modes.
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/ToolPages.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"
#include "platform/LongWork.h"
#include "platform/Settings.h"

#include <QToolButton>

namespace planora {

namespace {

constexpr int HintAnimation = 75;

} // namespace

void THauptfenster::ConnectAnimationStop()
{
    // Pressing the stop button ends the animation at once; its click only releases it.
    connect(m_toolPages->Button(TSpBtn::SB_AniStop), &QToolButton::pressed, this, [this] { SB_AniStopMouseDown(); });
}

void THauptfenster::SB_AniFastFDBKClick(TSpBtn sender)
{
    if (!m_drawing)
        return;
    m_mode.EnterPlainMode(CMD_ANI_FAST);
    TGParentObj* source = m_drawing->AnimationSource();
    m_drawing->FillDragList(source);
    if (m_drawing->AnimationRunning && source)
        source->SetAniValue(sender == TSpBtn::SB_AniFastBK ? source->AniMinValue() : source->AniMaxValue());
    m_drawing->AnimationRunning = false;
    if (m_drawing->GroupList)
        m_drawing->GroupList->UpdateConditions();
    m_drawing->WriteIsDoubleBuffered(true);
    RepaintDrawing();
    m_mode.Reset2DragMode();
}

void THauptfenster::SB_AnimateClick(int cmd)
{
    if (!m_drawing || !IsAnimationMode(cmd))
        return;
    const TSpBtn button = cmd == CMD_ANI_BACKWARD ? TSpBtn::SB_AniGoBK : TSpBtn::SB_AniGoFD;
    const TSpBtn other = cmd == CMD_ANI_BACKWARD ? TSpBtn::SB_AniGoFD : TSpBtn::SB_AniGoBK;
    // The value table would follow every step; it goes before the first.
    DropValueTable();
    m_toolPages->SetButtonDown(other, false);
    m_toolPages->SetButtonDown(button, true);
    m_mode.EnterPlainMode(cmd);
    m_mode.SetLastSpeedButton(button);
    ShowMyHint(HintAnimation);
    m_drawing->AnimationRunning = true;
    m_drawing->WriteIsDoubleBuffered(true);
    m_drawing->FillDragList(m_drawing->AnimationSource());
    m_toolPages->update();
    // A loop already running takes the new direction at its next step: never a second loop.
    if (m_aniLoopActive)
        return;
    m_aniLoopActive = true;
    PostAnimationStep();
}

void THauptfenster::PostAnimationStep()
{
    QMetaObject::invokeMethod(this, [this] {
        // Long work lets events run from its progress window: the step waits for its end.
        if (!DeferWhileLongWork(this, [this] { AnimationStep(); }))
            AnimationStep();
    }, Qt::QueuedConnection);
}

void THauptfenster::AnimationStep()
{
    const int mode = m_mode.Modus();
    if (m_drawing && IsAnimationMode(mode)) {
        // A new window size forgets the drag list: the animation goes on all the same.
        TGParentObj* source = m_drawing->AnimationSource();
        if (source && (m_drawing->DragList.IsEmpty() || m_drawing->DragList[0] != source))
            m_drawing->FillDragList(source);
        const int result = m_drawing->Animate(mode);
        TellCutObjects();   // as a drag step does
        m_paintBox->update();
        if (IsAnimationMode(result)) {
            PostAnimationStep();
            return;
        }
    }
    EndAnimationLoop();
}

void THauptfenster::EndAnimationLoop()
{
    m_aniLoopActive = false;
    m_toolPages->update();
    if (m_drawing) {
        m_drawing->WriteIsDoubleBuffered(UseDoubleBuffer);
        m_drawing->AnimationRunning = false;
    }
    // A command the user entered meanwhile goes on; the animation's own mode ends here.
    if (IsAnimationMode(m_mode.Modus()) || m_mode.Modus() == CMD_DRAG_MODE)
        m_mode.Reset2DragMode();
    AnimationLoopEnded();
}

void THauptfenster::SB_AniStopMouseDown() { m_mode.Reset2DragMode(); }

void THauptfenster::SB_AniStopClick()
{
    if (IsAnimationMode(m_mode.Modus()))
        m_mode.Reset2DragMode();
    m_toolPages->SetButtonDown(TSpBtn::SB_AniStop, false);
}

} // namespace planora
