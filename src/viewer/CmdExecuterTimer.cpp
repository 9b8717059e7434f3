// The timer's view of the executor's drawing: blinking inputs and the repaints of its states.
#include "viewer/CmdExecuter.h"

#include "model/GeoObjListe.h"

namespace planora {

void TExecTimerDrawing::ToggleBlinkingObjs()
{
    if (TGeoObjListe* D = m_ex.GeoListe(); D && !m_ex.Host().Closing())
        D->ToggleBlinkingObjs();
}

void TExecTimerDrawing::StartBaseObjBlinking()
{
    if (TGeoObjListe* D = m_ex.GeoListe())
        D->StartBaseObjBlinking(true);
}

void TExecTimerDrawing::EndBlinkingMode()
{
    if (TGeoObjListe* D = m_ex.GeoListe())
        D->EndBlinkingMode();
}

void TExecTimerDrawing::SetShowingCRText(bool showing)
{
    if (TGeoObjListe* D = m_ex.GeoListe())
        D->ShowingCRText = showing;
}

void TExecTimerDrawing::Repaint()
{
    if (m_ex.GeoListe() && !m_ex.Host().Closing())
        m_ex.Host().RepaintDrawing();
}

} // namespace planora
