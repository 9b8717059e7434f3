// The main window as the command executor's host.
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"

namespace planora {

bool THauptfenster::TimerRunning() const { return m_timer && m_timer->isActive(); }

bool THauptfenster::TermDialogWaiting() const { return m_termDialogs && m_termDialogs->TermDialogWaiting(); }
void THauptfenster::AddObjToTermDialog(TGeoObj& obj) { m_termDialogs->AddObjToTerm(obj); }
void THauptfenster::FocusTermDialog() { m_termDialogs->Focus(); }

// The rubber bands are drawn by the drawing area, which does not offer a pen-mode switch yet:
// until it does, the call changes nothing.
void THauptfenster::SetXorPenMode(bool) {}

} // namespace planora
