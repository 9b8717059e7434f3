#pragma once
// The small windows the main window creates once and keeps: the done button, the coordinate-system
// dialog, the printer settings, the about box, the object picker, the two macro windows, the file
// properties and the memory window (owned by the main window as their Qt parent).
namespace planora {

class TOkayButton;
class TAboutBox;
class TSysMemWin;
class TFileProps;
class TCoordDlg;
class TPrinterCfgDlg;
class TMakHelpDlg;
class TMakHelpWin;
class TSelectDlg;

struct TDialogWindows {
    TOkayButton* OkayButton = nullptr;
    TCoordDlg* CoordDlg = nullptr;
    TPrinterCfgDlg* PrinterCfgDlg = nullptr;
    TMakHelpDlg* MakHelpDlg = nullptr;
    TMakHelpWin* MakHelpWin = nullptr;
    TFileProps* FileProps = nullptr;
    TAboutBox* AboutBox = nullptr;
    TSysMemWin* SysMemWin = nullptr;
    TSelectDlg* SelectDlg = nullptr;
};

} // namespace planora
