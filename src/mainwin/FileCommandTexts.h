#pragma once
// German texts of the print, copy and coordinate-system commands that have no id of their own
// (resource ids 25300-25349).
#include <QString>

namespace planora {

enum TFileCommandText : int {
    FC_PrintNotBegun = 25300,
    FC_CoSysGroupShown,
    FC_CoSysGroupHidden,
    FC_PrintedToPdf,
    FC_PrintStopped,
    FC_CopyStopped,
};

void RegisterFileCommandTexts();
[[nodiscard]] QString FileCommandText(TFileCommandText id);

} // namespace planora
