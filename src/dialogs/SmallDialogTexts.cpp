/*
 * Holds the default German texts of several small dialogs and hands them out by id, once they have
 * been registered with the resource strings.
 */
#include "dialogs/SmallDialogTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// The placeholders are part of the contract with the callers, whose arguments must match them in
// type and order. A doubled percent sign prints one, so 75 in "%d %%" reads "75 %".
constexpr ResourceText smallDialogTexts[] = {
    {SD_ScaleRange, u"%6.3f liegt nicht im Bereich 0,1 ... 10"},
    {SD_BorderRange, u"%6.0f liegt nicht im Bereich 0 ... 50"},
    {SD_WrongInput, u"Ein Eingabefeld enthält falsche Daten."},
    {SD_PdfPrinter, u"PDF-Datei %s"},
    {SD_Version, u"Version %s"},
    {SD_Rights, u"© 2026 die Entwickler von Planora. Alle Rechte vorbehalten."},
    {SD_Percent, u"%d %%"},
    {SD_KiloBytes, u"%d kB"},
    {SD_PrintFolderMissing, u"Der Ordner \"%s\"\r\nfür die PDF-Datei fehlt und kann nicht angelegt werden."},
    {SD_PdfNotWritable, u"Die PDF-Datei \"%s\"\r\nkann nicht geschrieben werden: %s"},
    {SD_PrinterRefused, u"Der Drucker \"%s\" nimmt keinen Auftrag an."},
    {SD_NotSaved, u" < noch nicht gespeichert > "},
    {SD_Unknown, u" < unbekannt > "},
    {SD_Editable, u"(editierbar)"},
    {SD_DateFormat, u"dd.MM.yyyy,  hh:mm 'Uhr'"},
};

} // namespace

// Must run before the first SmallDialogText call that relies on these defaults; the static flag
// makes repeated calls from several dialogs harmless.
void RegisterSmallDialogTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(smallDialogTexts);
}

QString SmallDialogText(TSmallDialogText id) { return ResStr(int(id)); }

} // namespace planora
