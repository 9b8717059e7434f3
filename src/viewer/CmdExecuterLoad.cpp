// The executor's side of a load: reading the local file into a new drawing and fitting it to the
// drawing area.
#include "files/FileIO.h"
#include "mainwin/shared/ScreenCanvas.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "viewer/CmdExecuter.h"

#include <QPointer>

namespace planora {

namespace {

// The window a drawing being read talks to: the executor's, as long as the executor lives.
class TReadingHost : public HostWindow {
public:
    TReadingHost(const QPointer<TCmdExecuter>& ex, HostWindow* inner) : m_ex(ex), m_inner(inner) {}
    MsgResult send(unsigned msg, MsgParam wParam, MsgParam lParam) override
    {
        return m_ex ? SendHostMessage(m_inner, msg, wParam, lParam) : 0;
    }
    bool post(unsigned msg, MsgParam wParam, MsgParam lParam) override
    {
        return m_ex && PostHostMessage(m_inner, msg, wParam, lParam);
    }

private:
    QPointer<TCmdExecuter> m_ex;
    HostWindow* m_inner;
};

} // namespace

int TCmdExecuter::LoadGeoFile(const TRect& Rect)
{
    // The reader works on a drawing of its own, with a window and a canvas of its own, so that
    // nothing the executor holds is replaced under it: a message box of the reader may even see
    // the control go. The drawing takes the control's window and canvas once it is read.
    QPointer<TCmdExecuter> self(this);
    TReadingHost readingHost(self, FWinHandle);
    TScreenCanvas readingCanvas(Rect.Width(), Rect.Height(), nullptr);
    auto drawing = std::make_unique<TGeoObjListe>(&readingHost, &readingCanvas, Rect);
    std::unique_ptr<TValTabData> valTab;   // the viewer has no value table
    const int code = ReadGeoFile(LocalFileName, drawing, valTab);
    if (!self)
        return code >= 1 ? code : 8;
    if (code == kReadStopped)
        return code;   // stopped by the user: the drawing before stays, and so does the timer
    if (code < 1) {
        drawing->HostWinHandle = FWinHandle;
        TGeoObjListe screen(FWinHandle, FHost.DrawCanvas(), Rect);
        drawing->TakeCanvasFrom(screen);
    }
    // Freeing the old drawing resets the timer; it keeps serving the same window.
    TGeoTimerDrawing* timerDrawing = FGeoTimer->Drawing();
    if (code >= 1)
        FreeGeoListe();
    else
        SetGeoListe(std::move(drawing));
    FGeoTimer->Reset(timerDrawing);
    if (FGeoListe && FGeoListe->CRNr != 0)
        FGeoTimer->InitShowCRMsg(timerDrawing);
    return code;
}

void TCmdExecuter::RealizeNewFile(const TRect& Rect)
{
    if (!FGeoListe)
        return;
    TGeoObjListe& D = *FGeoListe;
    D.WriteIsDoubleBuffered(UseDoubleBuffer);
    // The reader computed the drawing for this window; only another size asks for it anew.
    const bool viewChanged = D.ShowInWindow(Rect);
    TGeoObj* setSquare = nullptr;
    // The viewer offers no set square.
    if (D.HasSetsquare(setSquare) && setSquare)
        D.FreeObject(setSquare);
    if (viewChanged)
        D.UpdateAllObjects();
}

} // namespace planora
