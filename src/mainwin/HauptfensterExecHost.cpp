// The main window as the command executor's host.
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"

namespace planora {

bool THauptfenster::TimerRunning() const { return m_timer && m_timer->isActive(); }

bool THauptfenster::TermDialogWaiting() const { return m_termDialogs && m_termDialogs->TermDialogWaiting(); }
void THauptfenster::AddObjToTermDialog(TGeoObj& obj) { m_termDialogs->AddObjToTerm(obj); }
void THauptfenster::FocusTermDialog() { m_termDialogs->Focus(); }

void THauptfenster::SetXorPenMode(bool) {}

} // namespace planora
