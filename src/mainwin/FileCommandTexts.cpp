/*
 * Holds the messages for printing, copying and the coordinate system's group, and hands them out
 * by id. FileCommandText registers the table on first use, so callers need no set-up call.
 */
#include "mainwin/FileCommandTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Each entry carries its own id, so the order here need not follow the enum: FC_PrintedToPdf is
// second here but fourth there. The %s stands for the PDF file's name or the group's name and is
// left for the caller to fill.
constexpr ResourceText fileCommandTexts[] = {
    {FC_PrintNotBegun, u"Der Druckauftrag konnte nicht begonnen werden.\r\n"
                       u"Bitte prüfen Sie den gewählten Drucker und die Druckausgabe."},
    {FC_PrintedToPdf, u"Kein Drucker eingerichtet: Die Zeichnung wurde in die PDF-Datei \"%s\" geschrieben."},
    {FC_PrintStopped, u"Das Drucken wurde abgebrochen."},
    {FC_CopyStopped, u"Das Kopieren wurde abgebrochen. Die Zwischenablage bleibt unverändert."},
    {FC_CoSysGroupShown,
     u"Das Koordinatensystem ist in einer Gruppe enthalten, die seine Sichtbarkeit\r\nregelt. Daher ist im "
     u"folgenden Dialog das entsprechende Feld zur Einstellung\r\nder Sichtbarkeit deaktiviert. Es wird erst "
     u"wieder aktiviert, wenn Sie das\r\nKoordinatensystem aus der Gruppe \"%s\"\r\nentfernen."},
    {FC_CoSysGroupHidden,
     u"Das Koordinatensystem ist in einer Gruppe enthalten, die seine Sichtbarkeit\r\nregelt. Aktuell sind "
     u"alle Elemente dieser Gruppe verborgen. Daher ist auch\r\nder Dialog zum Editieren der Einstellungen des "
     u"Koordinatensystems deaktiviert.\r\n\nWenn Sie diesen Dialog nun aber trotzdem aufrufen wollen, muss\r\n"
     u"das Koordinatensystem zuvor aus allen Gruppen entfernt werden.\r\nSoll Planora das jetzt für Sie tun?"},
};

} // namespace

void RegisterFileCommandTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(fileCommandTexts);
}

QString FileCommandText(TFileCommandText id)
{
    // Cheap to repeat, since the flag ends every call after the first.
    RegisterFileCommandTexts();
    return ResStr(int(id));
}

} // namespace planora
