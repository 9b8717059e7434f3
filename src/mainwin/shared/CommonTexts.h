#pragma once
// German texts that the editor and the viewer show alike: the reader's reports of a drawing that
// cannot be used, the word on a load or an export the user stopped, the unknown-command report and the check that cannot start. Their ids stay
// those of the editor's tables.
#include <QString>

namespace planora {

enum TCommonText : int {
    CT_UnknownCommand = 23000,
    CT_LoadNoResize = 23030,
    CT_LoadNotFound = 23033,
    CT_LoadBadHeader = 23034,
    CT_LoadStopped = 23071,        // the drawing before stays open
    CT_LoadStoppedEmpty = 23072,   // there was none before
    CT_ExportStopped = 23073,
    CT_CheckNotInitialised = 25203,
};

// Registers the texts (idempotent).
void RegisterCommonTexts();
[[nodiscard]] QString CommonText(TCommonText id);

} // namespace planora
