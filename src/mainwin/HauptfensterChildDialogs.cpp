// The dialogs that live as long as the main window, each made once at its place in the window's
// start-up order (their order among the window's children is that order).
#include "mainwin/Hauptfenster.h"

#include "dialogs/AboutBox.h"
#include "dialogs/AniParamsWin.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/FileProps.h"
#include "dialogs/MakHelp.h"
#include "dialogs/ObjNameDlg.h"
#include "dialogs/PrinterCfgDlg.h"
#include "dialogs/SelectDlg.h"
#include "dialogs/SysMemWin.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/EditDialogs.h"
#include "mainwin/TermDialogs.h"

namespace planora {

void THauptfenster::CreateFirstChildDialogs()
{
    CreateOptionsDialog();
    // The value, length, coordinate and term-edit dialogs.
    m_termDialogs = std::make_unique<TTermDialogs>(*this);
    m_nameEdit = new TObjNameDlg(this);
    m_windows.OkayButton = new TOkayButton(*this, this);
    m_constrTextWin = new TConstrTextWin(this);
    m_constrTextWin->OnRedraw = [this] { RepaintDrawing(); };
    m_windows.CoordDlg = new TCoordDlg(this);
    m_windows.CoordDlg->RefreshSetsquareButtons = [this] { RefreshSetsquareButtons(); };
    CreateHtmlDialogs();
    // The range and point-step dialogs.
    m_editDialogs = std::make_unique<TEditDialogs>(*this);
    m_aniParamsWin = new TAniParamsWin(this);
    // The Riemann-sum dialog.
    m_dialogOpeners = std::make_unique<TDialogOpeners>(*this);
    ConnectDialogRunners();
}

void THauptfenster::CreateFurtherChildDialogs(const TMainWindowSetup& setup)
{
    m_windows.PrinterCfgDlg = new TPrinterCfgDlg(this, setup.Printers, setup.PrintFile);
    m_windows.AboutBox = new TAboutBox(this);
    m_windows.SelectDlg = new TSelectDlg(this);
    m_editDialogs->CreateTextWin();
    m_windows.MakHelpDlg = new TMakHelpDlg(this);
    m_windows.MakHelpWin = new TMakHelpWin(*this, this);
    m_windows.FileProps = new TFileProps(this);
    m_dialogOpeners->CreateGroupWindows();
    m_windows.SysMemWin = new TSysMemWin(this);
    m_windows.AboutBox->SetMemoryWindow(m_windows.SysMemWin);
    m_windows.AboutBox->RunModal = [this](QDialog& d) { return RunModal ? RunModal(d) : d.exec(); };
    m_windows.PrinterCfgDlg->RunPreview = [this](QDialog& preview) { RunModal ? RunModal(preview) : preview.exec(); };
}

} // namespace planora
