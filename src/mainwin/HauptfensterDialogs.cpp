// The main window's small windows: their creation and what the macro windows ask of the window.
#include "mainwin/Hauptfenster.h"

#include "dialogs/MakHelp.h"
#include "platform/Settings.h"

namespace planora {

void THauptfenster::CreateDialogWindows()
{
    m_windows.OkayButton = new TOkayButton(*this, this);
    m_windows.MakHelpDlg = new TMakHelpDlg(this);
    m_windows.MakHelpWin = new TMakHelpWin(*this, this);
}

int THauptfenster::MakLocusRecState() const { return Settings().LocusRecState; }

int THauptfenster::MakMacroState() const { return m_mode.MacroState; }

// Locus and macro recording fill these in.
void THauptfenster::MakRecordTraceClick() {}

void THauptfenster::MakSetNewMakroMode(int /*state*/) {}

QString THauptfenster::MakCurrentMacroName() const { return {}; }

QString THauptfenster::MakCurrentMacroHelpText() const { return {}; }

} // namespace planora
