#pragma once
// While the editor closes, every macro recorded in the drawing and never exported is offered for
// export to a macro file, one question per macro in list order.
#include <QString>

#include <functional>
#include <vector>

namespace planora {

struct TMacroExportEntry {
    QString Name;
    bool NotYetSaved = false;
};

// Writes macro index to the file; true on success.
using MacroFileWriter = std::function<bool(const QString& fileName, int index)>;

// A chosen name keeps an extension ".mak" in any letter case; any other extension is replaced by
// ".mak" (one is added to a name without).
[[nodiscard]] QString MacroFileName(const QString& chosen);

// The save dialog of a macro file; on confirmation macro index is written to the chosen name
// (with ".mak"; a file of that name is replaced only after the question) and a failure is
// reported. True when it was written.
bool ExportMacroWithDialog(int index, const MacroFileWriter& write);

// Asks for each macro whose NotYetSaved is set (through Ui()); on Yes and a confirmed save dialog
// the macro is written. Success clears NotYetSaved; a failed write is reported and the macro stays
// marked not saved. Cancelling the dialog keeps the mark as well.
void OfferMacroExports(std::vector<TMacroExportEntry>& macros, const MacroFileWriter& write);

} // namespace planora
