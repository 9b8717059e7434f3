#pragma once
// German texts of the printer settings, the coordinate-system and file-properties dialogs, the
// about box and the memory window (resource ids 24800-24999 and the file-attribute texts).
#include <QString>

namespace planora {

enum TSmallDialogText : int {
    SD_ScaleRange = 24800,       // "%6.3f liegt nicht im Bereich 0,1 ... 10"
    SD_BorderRange,              // "%6.0f liegt nicht im Bereich 0 ... 50"
    SD_WrongInput,               // "Ein Eingabefeld enthält falsche Daten."
    SD_PdfPrinter,               // the printer's name when output goes to a PDF file
    SD_Version,                  // the about box's version line
    SD_Rights,                   // the about box's rights line
    SD_Percent,                  // "%d %%"
    SD_KiloBytes,                // "%d kB"
    SD_PrintFolderMissing,       // why a print job did not begin: the PDF file's folder
    SD_PdfNotWritable,           // ... the PDF file, with the system's reason
    SD_PrinterRefused,           // ... the printer
    SD_NotSaved = 64805,         // " < noch nicht gespeichert > "
    SD_Unknown = 64804,          // " < unbekannt > "
    SD_Editable = 64965,         // "(editierbar)"
    SD_DateFormat = 64821,       // Qt's date form of the file dates
};

// Registers the texts (idempotent).
void RegisterSmallDialogTexts();
[[nodiscard]] QString SmallDialogText(TSmallDialogText id);

} // namespace planora
