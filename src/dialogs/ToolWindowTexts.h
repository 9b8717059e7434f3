#pragma once
// German texts of the value table, the correctness-check dialogs, the construction text and the
// animation parameters (resource ids 24600-24799).
#include <QString>

namespace planora {

enum TToolWinText : int {
    // value table
    TW_TableCaption = 24600,   // "Werte-Tabelle"
    TW_TableFunctions,
    TW_TableRange,
    TW_TableXMin,
    TW_TableXMax,
    TW_TableDx,
    TW_TableUpdate,
    TW_TableCopy,
    TW_TableClose,
    TW_TableBadTerm,           // "\"%s\" ist kein gültiger Term."
    TW_TableBadStep,
    TW_TableTooManyRows,
    // correctness check
    TW_CheckCaption = 24620,
    TW_CheckCondition,
    TW_CheckVarTypes,
    TW_CheckVariable,
    TW_CheckType,
    TW_CheckHint,
    TW_CheckLinks,
    TW_CheckOnSuccess,
    TW_CheckOnFailure,
    TW_ButtonOK,
    TW_ButtonCancel,
    TW_CheckInvalidVars,
    TW_CheckEmptyCondition,
    TW_CheckMissingLink,
    TW_TypePoint,              // the five variable kinds, in this order
    TW_TypeSegment,
    TW_TypeLine,
    TW_TypeCircle,
    TW_TypeConic,
    // result window
    TW_ResultGood = 24640,
    TW_ResultPity,
    TW_ResultCorrect,
    TW_ResultWrong,
    TW_ResultTryAgain,
    TW_ResultGoOn,
    // construction text
    TW_ConstrTextCaption = 24650,
    // animation parameters
    TW_AniCaption = 24660,
    TW_AniSource,
    TW_AniSourceHint,
    TW_AniLower,
    TW_AniStep,
    TW_AniUpper,
    TW_ButtonOkay,
    TW_AniNoValue,             // " -- "
    TW_AniNotPossible,
};

// Registers the texts (idempotent).
void RegisterToolWindowTexts();
[[nodiscard]] QString ToolWinText(TToolWinText id);

} // namespace planora
