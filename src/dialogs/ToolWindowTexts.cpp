/*
 * Holds the German wording of the tool windows in one constant table and hands out single texts by
 * id. ToolWinText first makes sure that the table is registered as defaults with ResourceStrings
 * and then looks the id up through ResStr, so a caller needs no set-up step of its own. A flag
 * local to the registering function limits the registration to one run per process, however many
 * lookups follow.
 */
#include "dialogs/ToolWindowTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Each row ties an id of TToolWinText to its text. The marks %s and %d stay unfilled here, so
// whoever shows such a text has to put the values in, in the order of the marks. Leading and
// trailing spaces belong to the text. TW_AniSourceHint holds a backslash and an n as two
// characters, whereas the other texts hold real line breaks.
constexpr ResourceText toolWinTexts[] = {
    {TW_TableCaption, u"Werte-Tabelle"},
    {TW_TableFunctions, u"  Funktionen  "},
    {TW_TableRange, u"  x-Bereich  "},
    {TW_TableXMin, u"xmin :"},
    {TW_TableXMax, u"xmax :"},
    {TW_TableDx, u"dx :"},
    {TW_TableUpdate, u"Anzeige aktualisieren"},
    {TW_TableCopy, u"In die Zwischenablage kopieren"},
    {TW_TableClose, u"Fenster schließen"},
    {TW_TableBadTerm, u"\"%s\" ist kein gültiger Term."},
    {TW_TableBadStep, u"Die Schrittweite dx muss eine positive Zahl sein."},
    {TW_TableTooManyRows, u"Mit diesem x-Bereich und dieser Schrittweite hätte die Tabelle mehr als %d Zeilen.\r\n"
                          u"Bitte wählen Sie eine größere Schrittweite oder einen kleineren x-Bereich."},
    {TW_CheckCaption, u"Korrektheits-Prüfung konfigurieren"},
    {TW_CheckCondition, u"Korrektheits-Bedingung : "},
    {TW_CheckVarTypes, u"Typen der darin verwendeten Variablen : "},
    {TW_CheckVariable, u"Variable"},
    {TW_CheckType, u"Typ"},
    {TW_CheckHint, u"Hinweis-Text :"},
    {TW_CheckLinks, u"Links zur nächsten Zeichnung : "},
    {TW_CheckOnSuccess, u"Bei Erfolg :"},
    {TW_CheckOnFailure, u"Bei Fehlschlag : "},
    {TW_ButtonOK, u"OK"},
    {TW_ButtonCancel, u"Abbrechen"},
    {TW_CheckInvalidVars,
     u"Der Term enthält mindestens eine ungültige @-Variable.\r\nZulässig sind nur:  @1, @2, @3,.... @9."},
    {TW_CheckEmptyCondition, u"Die Korrektheits-Bedingung ist leer. Eine eventuell in Ihrer\r\nZeichnung schon "
                             u"vorhandene Korrektheits-Prüfung wird gelöscht.\r\n\nWollen Sie das wirklich?"},
    {TW_CheckMissingLink,
     u"Die Datei \"%s\" \r\nexistiert (noch) nicht.\r\n\nWollen Sie den Link \"%s\" trotzdem beibehalten?"},
    {TW_TypePoint, u"Punkt"},
    {TW_TypeSegment, u"Strecke"},
    {TW_TypeLine, u"Gerade"},
    {TW_TypeCircle, u"Kreis"},
    {TW_TypeConic, u"Kegelschnitt"},
    {TW_ResultGood, u"Sehr gut !!!"},
    {TW_ResultPity, u"Schade !"},
    {TW_ResultCorrect, u"Diese Konstruktion ist korrekt."},
    {TW_ResultWrong, u"Diese Konstruktion ist falsch."},
    {TW_ResultTryAgain, u"Probier's nochmal !"},
    {TW_ResultGoOn, u"Automatisch zur nächsten Aufgabe weiterschalten !"},
    {TW_ConstrTextCaption, u"Konstruktionsbeschreibung"},
    {TW_AniCaption, u"Animations-Parameter"},
    {TW_AniSource, u"Steuer-Objekt : "},
    {TW_AniSourceHint, u"Wählen Sie das Zahlobjekt aus,\\ndas die Animation steuern soll !"},
    {TW_AniLower, u"Untere Grenze :"},
    {TW_AniStep, u"Schrittweite :"},
    {TW_AniUpper, u"Obere Grenze :"},
    {TW_ButtonOkay, u"Okay"},
    {TW_AniNoValue, u" -- "},
    {TW_AniNotPossible, u"Animationen können nur durch bestimmte Objekte gesteuert werden,\r\nz.B. durch Zahlobjekte "
                        u"oder durch Basispunkte, die an Strecken\r\noder Kreise gebunden sind.\r\n\nIhre Zeichnung "
                        u"enthält aber (noch) keine geeigneten Objekt."},
};

} // namespace

void RegisterToolWindowTexts()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the table is handed over, so a nested call during the registration would return
    // at once.
    registered = true;
    ResourceStrings::RegisterDefaults(toolWinTexts);
}

QString ToolWinText(TToolWinText id)
{
    // Has to precede the lookup, which otherwise could run before the defaults are known. After
    // the first call it costs one test of the flag.
    RegisterToolWindowTexts();
    return ResStr(int(id));
}

} // namespace planora
