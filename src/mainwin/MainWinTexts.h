#pragma once
// German texts of the main window (resource ids 23020-23079; the command modes use 23000-23019).
#include <QString>

namespace planora {

enum TMainWinText : int {
    MW_CaptionStart = 23020,      // "TARVIK Planora - [ "
    MW_CaptionEnd,                // " ]"
    MW_NoName,                    // "KEINNAME"
    MW_GlobalIniNotWritable,
    MW_IniNotUpToDate,
    MW_WrongLanguage,
    MW_CursorMissing,
    MW_FileArgMissing,
    MW_Loading,
    MW_LoadDropped,
    MW_LoadNoResize,
    MW_LoadBadLinks,
    MW_LoadUnknownFormat,
    MW_LoadNotFound,
    MW_LoadBadHeader,
    MW_LoadUnknownOrigin,
    MW_LoadXmlSyntax,
    MW_LoadReadError,
    MW_LoadMysterious,
    MW_LoadSeveral,
    MW_OldAngleTerms,
    MW_Saving,
    MW_SaveFailed,
    MW_SaveReadOnly,
    MW_SaveNoMemory,
    MW_SaveUnknownType,
    MW_SaveUnknownError,
    MW_GeoxReadOnly,
    MW_OpenTitle,
    MW_OpenFilter,
    MW_SaveTitle,
    MW_SaveFilter,
    MW_ExtensionTitle,
    MW_ExtensionMismatch,
    MW_NoHiddenObjects,
    MW_ShowAllHidden,
    MW_MacroExportQuestion,
    MW_MacroSaveTitle,
    MW_MacroFilter,
    MW_MacroWriteFailed,
    MW_Preselected,
    MW_LoadObjectsMoved,
    MW_LoadObjectsOutside,
    MW_NothingToUndo,
    MW_NothingToRedo,
    MW_RedoRenamed,
    MW_HelpFileMissing,
    MW_LoadDroppedOne,
    MW_SaveFolderLocked,          // after MW_SaveFailed: the folder takes no file
    MW_SaveDiskFull,              // after MW_SaveFailed: the disk is full
    MW_SaveNotReplaceable,        // after MW_SaveFailed: another user's file the folder keeps
};

void RegisterMainWinTexts();
[[nodiscard]] QString MainWinText(TMainWinText id);
// The message on a drawing that loaded without count objects (singular for one).
[[nodiscard]] QString LoadDroppedMessage(int count);

} // namespace planora
