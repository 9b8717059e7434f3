// The main window as the command executor's host.
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"
#include "model/GeoObjListe.h"

namespace planora {

// Objects behind this index were made while the command collected its inputs (free points of
// clicks on empty space), so the command may take them back.
void THauptfenster::CommandEntered(int)
{
    m_executor.LastValidIndexAtStart = m_drawing ? m_drawing->LastValidObjIndex : -1;
}

bool THauptfenster::TimerRunning() const { return m_timer && m_timer->isActive(); }

bool THauptfenster::TermDialogWaiting() const { return m_termDialogs && m_termDialogs->TermDialogWaiting(); }
void THauptfenster::AddObjToTermDialog(TGeoObj& obj) { m_termDialogs->AddObjToTerm(obj); }
void THauptfenster::FocusTermDialog() { m_termDialogs->Focus(); }

// The rubber-band previews are drawn in not-XOR on the drawing area's screen canvas.
void THauptfenster::SetXorPenMode(bool on) { m_paintBox->SetXorPenMode(on); }

} // namespace planora
