/*
 * Holds the German texts of the term dialogs as a constant table and hands them to the shared
 * resource strings as defaults. RegisterDialogTexts passes the table on once per program run, and
 * DialogText then looks a text up by its number. Neither the table nor the registration flag is
 * visible outside this code.
 */
#include "dialogs/DialogTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Each row carries its own id, so the order of the rows does not matter, but the ids must match
// the enum, which counts up from 23340: DT_RecursionQuestion is 23341 and DT_SegmentLengthTitle
// 23371. The line breaks are part of the message texts.
constexpr ResourceText dialogTexts[] = {
    {DT_EmptyTerm, u"Ein leerer Term ist hier nicht zulässig."},
    {DT_RecursionQuestion,
     u"Mit diesem Term schließen Sie eine rekursive Definition ab.\r\nRekursive Funktionen sind jedoch in ihrem "
     u"Laufzeit-Verhalten\r\nschwer einzuschätzen: in extremen Fällen kann der Rechner\r\nfür Stunden \"einfrieren\". "
     u"Sie sollten sich daher auf solche\r\nAbenteuer nur einlassen, wenn Sie genau wissen, was Sie tun.\r\n\nSoll "
     u"Planora diese rekursive Funktion wirklich darstellen?"},
    {DT_CircularLink, u"Dieser Term ist ungültig.\r\nEr enthält einen Link, der zu einer zirkulären "
                      u"Verwandtschaftsbeziehung führen würde."},
    {DT_NoValues, u"Der eingegebene Funktionsterm scheint keine gültigen Werte\r\nproduzieren zu können. Es wird "
                  u"daher keine solche Funktion\r\nerstellt.\r\n\nBitte ändern Sie den Funktionsterm ab!"},
    {DT_EstimatedArea,
     u"Ein Term enthält eine Referenz auf einen Flächeninhalt, den\r\nPlanora nicht exakt berechnen kann. "
     u"Ersatzweise wird ein\r\nSchätzwert verwendet. Wenn Sie allerdings mit diesem unsicheren\r\nWert weitere "
     u"Objekte konstruieren, dann kann es zu seltsamen\r\nKomplikationen kommen. \r\n\nEs wird empfohlen, "
     u"weiterführende Konstruktionen nicht von\r\nSchätzwerten abhängig zu machen. Soll Planora den Term\r\n"
     u"trotzdem wie eingegeben verwenden?"},
    {DT_AngleWithoutDegree,
     u"Der eingegebene Winkelwert ist eine Konstante, die von Planora als\r\nein Bogenmaß interpretiert wird. Wenn "
     u"Sie hingegen den Winkelwert im\r\nGradmaß meinen, dann müssen Sie das Gradzeichen (°) hinzufügen.\r\n\n"
     u"Wollen Sie den Wert wirklich ohne Gradzeichen eingeben?"},
    {DT_InvalidValue, u"Der aktuelle Wert ist ungültig."},
    {DT_ButtonOkay, u"Okay"},
    {DT_ButtonOK, u"OK"},
    {DT_ButtonCancel, u"Abbrechen"},
    {DT_ValueCaption, u"Wert-Eingabe"},
    {DT_CoordCaption, u"Koordinaten eingeben :"},
    {DT_TermEditCaption, u"Term editieren"},
    {DT_LengthCaption, u"Streckenlänge:"},
    {DT_LabelX, u"x : "},
    {DT_LabelY, u"y :"},
    {DT_LabelTerm, u"Term : "},
    {DT_DisplayOptions, u" Anzeige-Optionen : "},
    {DT_ShowName, u"Name anzeigen"},
    {DT_ShowTerm, u"Term anzeigen"},
    {DT_ShowComment, u"Kommentar anzeigen :"},
    {DT_DecimalsRange, u"Bereich: 2...8"},
    {DT_DecimalsLabel, u"Anzahl der geltenden Stellen für die Wert-Anzeige : "},
    {DT_OutputFormat, u" Ausgabe-Format : "},
    {DT_FormatNormal, u"normal"},
    {DT_FormatDegrees, u"Gradmaß"},
    {DT_FormatPi, u"Vielfaches von pi"},
    {DT_Centimetres, u"cm"},
    {DT_EditTermObject, u"Termobjekt %s editieren"},
    {DT_RadiusTitle, u" Kreisradius : "},
    {DT_AngleTitle, u" Winkelgröße : "},
    {DT_SegmentLengthTitle, u" Streckenlänge : "},
};

} // namespace

// Repeated calls are cheap, so each dialog may call this without knowing whether another already
// did.
void RegisterDialogTexts()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the table is handed over, so a nested call would return at once.
    registered = true;
    ResourceStrings::RegisterDefaults(dialogTexts);
}

// Registers nothing itself, so RegisterDialogTexts has to run first. Placeholders come back
// unfilled: the "%s" in DT_EditTermObject is left to the caller.
QString DialogText(TDialogText id) { return ResStr(int(id)); }

} // namespace planora
