/*
 * Runs one QTimer as a state machine in which the current state decides what a tick does. Most
 * Init methods do nothing if their state is already running; otherwise they end the old state
 * through Reset and start the new one through Enter. Ticks act on the drawing or number object
 * through their interfaces and reach the window only by host messages. The timer stores plain
 * pointers, so the drawing and the number must live as long as a state uses them.
 */
#include "mainwin/shared/GeoTimer.h"
#include "platform/LongWork.h"

#include "mainwin/shared/Messages.h"
#include "platform/Errors.h"
#include "platform/UiService.h"

namespace planora {

TGeoTimer::TGeoTimer(QObject* owner, TGeoTimerDrawing* drawing, HostWindow* winHandle)
    : QTimer(owner), WinHandle(winHandle), GeoListe(drawing)
{
    connect(this, &QTimer::timeout, this, [this] {
        // Long work lets events run from its progress window; a tick acts on the drawing and
        // waits for the next one after the work.
        if (LongWorkRunning())
            return;
        // No exception leaves a Qt event handler.
        try {
            TimerEventProc();
        } catch (const PlanoraError& error) {
            // The timer stops before the message appears; a tick arriving while it is open could
            // otherwise raise the same error again.
            Reset(GeoListe);
            Ui().ShowError(error.message());
        }
    });
}

void TGeoTimer::Enter(State state, int interval)
{
    FStatus = state;
    setInterval(interval);
    start();
}

void TGeoTimer::SendGroupName(MsgParam code, MsgParam groupNr)
{
    SendHostMessage(WinHandle, MSG_GEO_COMMAND, code, groupNr);
}

void TGeoTimer::InitObjBlinking(TGeoTimerDrawing* drawing)
{
    if (FStatus == tsObjBlinking)
        return;
    Reset(drawing);
    Enter(tsObjBlinking, BlinkInterval);
}

void TGeoTimer::InitBaseObjBlinking(TGeoTimerDrawing* drawing)
{
    if (FStatus == tsBaseObjBlinking)
        return;
    Reset(drawing);
    Enter(tsBaseObjBlinking, BlinkInterval);
    if (GeoListe)
        GeoListe->StartBaseObjBlinking();
}

bool TGeoTimer::InitNumberAdjust(TGeoTimerNumber* number)
{
    if (FStatus == tsNumberAdjust)
        return false;
    Reset(GeoListe);
    ActNumObj = number;
    Enter(tsNumberAdjust, NumberStartInterval);
    // A first step that answers false does not end the state here. The next tick tries again after
    // 500 ms and resets the timer if that fails too.
    return ActNumObj && ActNumObj->AdjustValue();
}

void TGeoTimer::InitShowCRMsg(TGeoTimerDrawing* drawing)
{
    if (FStatus == tsShowCRMsg)
        return;
    Reset(drawing);
    Enter(tsShowCRMsg, CRMsgInterval);
    if (GeoListe)
        GeoListe->SetShowingCRText(true);
}

void TGeoTimer::InitLoading()
{
    if (FStatus == tsLoading)
        return;
    Enter(tsLoading, LoadingInterval);
}

void TGeoTimer::InitShowGroupName(int groupNr)
{
    // Any other running state has priority and the request is dropped.
    if (FStatus != tsIdle && FStatus != tsGroupName)
        return;
    if (groupNr != FGroupNr) {
        SendGroupName(NC_HIDE_GROUP_NAME, FGroupNr);
        FGroupNr = groupNr;
    }
    // Counting starts over even for the group already shown, so asking again prolongs its display.
    gnCount = 0;
    Enter(tsGroupName, GroupNameInterval);
}

void TGeoTimer::Reset(TGeoTimerDrawing* drawing)
{
    GeoListe = drawing;
    if (FStatus == tsIdle)
        return;
    // Remembered now, because the state is overwritten before the hide message goes out.
    const bool wasGroupName = FStatus == tsGroupName;
    // Idle before anything is sent: a handler that resets the timer again finds nothing to end.
    FStatus = tsIdle;
    stop();
    ActNumObj = nullptr;
    if (GeoListe)
        GeoListe->EndBlinkingMode();
    if (wasGroupName)
        SendGroupName(NC_HIDE_GROUP_NAME, GROUP_NAME_ANY);
}

void TGeoTimer::TimerEventProc()
{
    switch (FStatus) {
    case tsBaseObjBlinking:
    case tsObjBlinking:
        if (GeoListe)
            GeoListe->ToggleBlinkingObjs();
        break;
    case tsNumberAdjust:
        if (ActNumObj && ActNumObj->AdjustValue()) {
            if (GeoListe)
                GeoListe->Repaint();
            // Holding the button speeds up the steps: 500, 375, 281, 210 and so on down to 65 and
            // 48 ms. At 48 the test fails, so the interval settles slightly below the limit.
            if (interval() > NumberMinInterval)
                setInterval(interval() * 3 / 4);
        } else {
            Reset(GeoListe);
        }
        break;
    case tsShowCRMsg:
        if (GeoListe) {
            GeoListe->SetShowingCRText(false);
            GeoListe->PaintWithBackground();
        }
        Reset(GeoListe);
        break;
    case tsLoading:
        // Idle before the message is posted, so the load is requested once and its handler finds
        // the timer free for another state.
        Reset(GeoListe);
        PostHostMessage(WinHandle, MSG_GEO_LOADING, 0, 0);
        break;
    case tsGroupName:
        // Ten ticks send the name, one per second, and the eleventh hides it. The state goes idle
        // before the hide message, as in Reset.
        if (gnCount < GroupNameShowTicks) {
            SendGroupName(NC_SHOW_GROUP_NAME, FGroupNr);
            ++gnCount;
        } else {
            FStatus = tsIdle;
            stop();
            SendGroupName(NC_HIDE_GROUP_NAME, FGroupNr);
        }
        break;
    default:
        break;
    }
}

} // namespace planora
