#pragma once
// The German reports of an insertion result that the editor's and the viewer's executors share
// (their ids stay those of the editor's executor and main-window tables).
#include <QString>

namespace planora {

enum TInsertResultText : int {
    IR_ObjectExists = 23101,
    IR_HiddenObjectShown = 23102,
    IR_WrongObjectType = 23103,
    IR_UnknownError = 23046,
};

// Registers the texts (idempotent).
void RegisterInsertResultTexts();
[[nodiscard]] QString InsertResultText(TInsertResultText id);

} // namespace planora
