/*
 * Keeps a table of German messages under numeric ids and hands it to the resource strings as their
 * defaults on first use. CommonText registers the table before each lookup, so a caller needs no
 * start-up step of its own. Some texts hold a %s for a file name, which CommonText has no
 * parameter to fill.
 */
#include "mainwin/shared/CommonTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

constexpr ResourceText commonTexts[] = {
    {CT_UnknownCommand, u"Dies ist ein unbekannter Befehl!"},
    {CT_LoadNoResize, u"Die automatische Größenkorrektur kann nicht durchgeführt werden.\r\nDie Objekte "
                      u"dieser Zeichnung haben eventuell falsche Maße."},
    {CT_LoadNotFound, u"Die Datei \"%s\"\r\nkonnte nicht gefunden werden!"},
    {CT_LoadBadHeader, u"Die Datei \"%s\"\r\nenthält keine korrekten Planora-Daten (Header unlesbar)!"},
    {CT_LoadStopped, u"Das Laden wurde abgebrochen. Die bisherige Zeichnung bleibt geöffnet."},
    {CT_LoadStoppedEmpty, u"Das Laden der Datei \"%s\"\r\nwurde abgebrochen."},
    {CT_ExportStopped, u"Der Export wurde abgebrochen. Es wurde keine Datei geschrieben."},
    {CT_CheckNotInitialised, u"Der Korrektheits-Test für die Konstruktion\r\nkonnte nicht initialisiert "
                             u"werden.\r\n\nMöglicherweise ist die Zeichnung beschädigt,\r\noder Sie haben falsche "
                             u"Zielobjekte angegeben."},
};

} // namespace

void RegisterCommonTexts()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the table is handed over, so the texts go in once and later lookups cost only
    // this test.
    registered = true;
    ResourceStrings::RegisterDefaults(commonTexts);
}

QString CommonText(TCommonText id)
{
    RegisterCommonTexts();
    return ResStr(int(id));
}

} // namespace planora
