#pragma once
// The one timer of a window that shows a drawing: a small state machine whose state says what a
// tick does (let objects blink, step a number object while the mouse is held, show the drawing's
// notice for a while, start a deferred load, show a group's name). Every start of a new state
// ends the old one. The timer never calls its window: it sends or posts private messages to the
// host window it was given. Tests step it by calling TimerEventProc directly.
#include "platform/HostMessages.h"

#include <QTimer>

namespace planora {

// What the timer needs of the drawing it serves.
class TGeoTimerDrawing {
public:
    virtual ~TGeoTimerDrawing() = default;
    virtual void ToggleBlinkingObjs() = 0;     // one blink step
    virtual void StartBaseObjBlinking() = 0;   // the base objects start blinking
    virtual void EndBlinkingMode() = 0;
    virtual void SetShowingCRText(bool showing) = 0;   // the copyright notice instead of objects
    virtual void Repaint() = 0;                // repaint after a number step
    virtual void PaintWithBackground() = 0;    // full repaint after the notice
};

// A number object stepped while the mouse is held on its step button.
class TGeoTimerNumber {
public:
    virtual ~TGeoTimerNumber() = default;
    // One step; false when the number cannot step further.
    virtual bool AdjustValue() = 0;
};

class TGeoTimer : public QTimer {
public:
    enum State : int {
        tsIdle = 0,
        tsBaseObjBlinking = 3,
        tsNumberAdjust = 7,
        tsObjBlinking = 8,
        tsShowCRMsg = 9,
        tsLoading = 102,
        tsGroupName = 260,
    };
    static constexpr int BlinkInterval = 333;
    static constexpr int NumberStartInterval = 500;
    static constexpr int NumberMinInterval = 50;   // the interval shrinks while above this
    static constexpr int CRMsgInterval = 2500;
    static constexpr int LoadingInterval = 250;
    static constexpr int GroupNameInterval = 1000;
    static constexpr int GroupNameShowTicks = 10;  // ticks that send the name before it is hidden

    // The timer of owner, bound to drawing (may be null) and the host window; idle, stopped.
    TGeoTimer(QObject* owner, TGeoTimerDrawing* drawing, HostWindow* winHandle);
    static TGeoTimer* GeoCreate(QObject* owner, TGeoTimerDrawing* drawing, HostWindow* winHandle)
    {
        return new TGeoTimer(owner, drawing, winHandle);
    }

    void InitObjBlinking(TGeoTimerDrawing* drawing);
    void InitBaseObjBlinking(TGeoTimerDrawing* drawing);
    // Stores the number, starts stepping and makes the first step at once; its result. Already
    // stepping: nothing, false.
    bool InitNumberAdjust(TGeoTimerNumber* number);
    void InitShowCRMsg(TGeoTimerDrawing* drawing);
    // Deferred load; keeps the drawing (the viewer starts it before it has one).
    void InitLoading();
    // Only while idle or showing a group name.
    void InitShowGroupName(int groupNr);
    // The drawing becomes the timer's; any running state ends (a shown group name is hidden).
    void Reset(TGeoTimerDrawing* drawing);

    // The tick, by the state.
    void TimerEventProc();

    [[nodiscard]] int Status() const noexcept { return FStatus; }
    [[nodiscard]] bool Enabled() const { return isActive(); }
    [[nodiscard]] int GroupNr() const noexcept { return FGroupNr; }
    [[nodiscard]] TGeoTimerDrawing* Drawing() const noexcept { return GeoListe; }

private:
    void Enter(State state, int interval);
    void SendGroupName(MsgParam code, MsgParam groupNr);

    int FStatus = tsIdle;
    int FGroupNr = 0;
    int gnCount = 0;
    HostWindow* WinHandle = nullptr;
    TGeoTimerDrawing* GeoListe = nullptr;
    TGeoTimerNumber* ActNumObj = nullptr;
};

} // namespace planora
