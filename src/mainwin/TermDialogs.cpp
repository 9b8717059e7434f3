#include "mainwin/TermDialogs.h"

#include "mainwin/Hauptfenster.h"

namespace planora {

TTermDialogs::TTermDialogs(THauptfenster& window) : m_window(window) {}
TTermDialogs::~TTermDialogs() = default;

bool TTermDialogs::TermDialogWaiting() const { return false; }
void TTermDialogs::AddObjToTerm(TGeoObj&) {}
void TTermDialogs::Focus() {}
void TTermDialogs::CloseActiveTermWin() {}
bool TTermDialogs::StartCommand(int) { return false; }
bool TTermDialogs::HandleMessage(unsigned, MsgParam, MsgParam) { return false; }

} // namespace planora
