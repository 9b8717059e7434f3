/*
 * Holds the built-in German wording for the HTML export and hands it out by number. A constant
 * table pairs each id with its text; the first request passes the table to the resource strings as
 * defaults, and every lookup then goes through them by the same number. Lookups trigger the
 * registration themselves, so callers need no set-up call of their own. A function-local flag is
 * the only state, and it keeps the table from being passed on twice.
 */
#include "files/HtmlPageTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Placeholders stay in the texts for the caller to fill, and their order is part of the contract:
// HT_TooManyCommands takes the number of active commands first, then the number that fits.
// HT_MaybeReadOnly opens with line breaks because it reads as the continuation of another message,
// and HT_AppletCannotShow ends with one so that a list can follow. The filter texts keep their
// "label|pattern" form. Ids after HT_PageWithoutEnd count up from 25000, so HT_WritingFile is
// 25001, and an enumerator put in between renumbers those behind it.
constexpr ResourceText htmlPageTexts[] = {
    {HT_NotSaved, u"Die aktuelle Zeichnung ist offenbar noch nicht gespeichert worden.\r\n\nBitte speichern Sie die "
                  u"Zeichnung erst ab, ehe Sie sie in\r\neine HTML-Seite exportieren!"},
    {HT_ChangedSinceSave,
     u"Die aktuelle Zeichnung ist offenbar seit dem letzten Speichern\r\nverändert worden. Wenn Sie den Vorgang "
     u"fortsetzen, wird die\r\nZeichnung im zuletzt gespeicherten Zustand exportiert, welcher\r\nnicht mit dem "
     u"aktuellen Zustand übereinstimmt.\r\n\nWollen Sie die Zeichnung wirklich im alten Zustand exportieren?"},
    {HT_UnknownWriteError, u"Es ist ein unbekannter Fehler beim Schreiben der Datei\r\n\"%s\"\r\naufgetreten."},
    {HT_NotWritten, u"Die Datei \"%s\"\r\nkonnte nicht korrekt geschrieben werden."},
    {HT_MaybeReadOnly, u"\r\n\nMöglicherweise existiert sie schon und ist schreibgeschützt,\r\noder Sie haben keine "
                       u"Schreibrechte im Zielverzeichnis."},
    {HT_AppletCannotShow,
     u"Von den %s Objekten der Zeichnung können im aktuellen\r\nJava-Viewer %s Objekte nicht korrekt dargestellt "
     u"werden,\r\nentweder weil der Java-Viewer diese Objekte noch nicht\r\nkennt oder weil sie von solchen "
     u"unbekannten Objekten\r\nabhängen.\r\n\nListe der nicht darstellbaren Objekte\r\n   (in der Zeichnung grün "
     u"markiert):\r\n"},
    {HT_ExportAnyway, u"Wollen Sie die Zeichnung trotzdem exportieren?"},
    {HT_LargeViewer, u"Das Viewer-Fenster ist ziemlich groß. Möglicherweise kann es auf\r\nmanchen Bildschirmen "
                     u"Probleme bei der Darstellung geben.\r\n\nWollen Sie die Fenster-Abmessungen trotzdem so "
                     u"beibehalten?"},
    {HT_TooManyCommands,
     u"Sie haben %d Befehle für den Viewer aktiviert, das aktuelle Viewer-Fenster\r\nkann aber höchstens %d Befehle "
     u"darstellen.\r\r\nSie können entweder die Höhe des Viewer-Fensters vergrößern\r\noder die Anzahl der aktiven "
     u"Befehle vermindern."},
    {HT_PageWithoutEnd, u"Die Datei \"%s\"\r\nenthält weder \"</body>\" noch \"</html>\" und ist daher wohl keine "
                        u"HTML-Seite.\r\n\nSoll sie durch eine neue HTML-Seite ersetzt werden?"},
    {HT_WritingFile, u"Die Datei \"%s\"\r\nwird gespeichert..."},
    {HT_ViewerWindowTooSmall, u"Bitte überprüfen Sie, ob das PlanoraX-Fenster in der\r\nentsprechenden HTML-Datei "
                              u"auch groß genug ist, um alle\r\ngewählten Befehle anzeigen zu können!"},
    {HT_XCaption, u"Zeichnung in PlanoraX-HTML-Seite speichern"},
    {HT_JCaption, u"Zeichnung in PlanoraJ-HTML-Seite speichern"},
    {HT_TargetLabel, u"Zielpfad für die HTML-Datei :"},
    {HT_Browse, u"Durchsuchen..."},
    {HT_XViewerLabel, u"Pfad zum PlanoraX-Viewer  ( nicht direkt editierbar ! ) :"},
    {HT_JViewerLabel, u"Pfad zum PlanoraJ-Viewer  ( nicht direkt editierbar ! ) :"},
    {HT_ViewerPathMode, u" Standard-Viewer-Pfad zeigt "},
    {HT_ViewerPathInternet, u"ins Internet (zur TARVIK Planora Homepage)"},
    {HT_ViewerPathLocal, u"auf diesen Rechner bzw. ins lokale Netz"},
    {HT_ResetViewerPath, u"Zurücksetzen auf den Standard-Pfad"},
    {HT_ResetViewerPathHint, u"Setzt den Pfad zum Viewer auf den gewählten Standardpfad zurück"},
    {HT_XPreTextLabel, u"Text oberhalb des PlanoraX-Objekts :"},
    {HT_JPreTextLabel, u"Text oberhalb des PlanoraJ-Objekts :"},
    {HT_ViewerDimensions, u" Viewer-Fenster "},
    {HT_WidthLabel, u"Breite :"},
    {HT_HeightLabel, u"Höhe :"},
    {HT_AuthorLabel, u"Name des Autors:"},
    {HT_ViewerCmds, u"Viewer-Befehle..."},
    {HT_ViewerCmdsHint, u"Konfiguriert die im Viewer verfügbaren Konstruktionsbefehle"},
    {HT_Save, u"Speichern"},
    {HT_Cancel, u"Abbrechen"},
    {HT_SaveHtmlTitle, u"Als HTML-Seite speichern"},
    {HT_HtmlFilter, u"HTML-Dateien (*.html)|*.html"},
    {HT_XFindViewerTitle, u"PlanoraX-Viewer suchen"},
    {HT_JFindViewerTitle, u"PlanoraJ-Viewer suchen"},
    {HT_XViewerFilter, u"PlanoraX-Viewer|libplanorax3.so"},
    {HT_JViewerFilter, u"PlanoraJ-Viewer|planoraj.jar"},
    {HT_TagSelectCaption, u"PlanoraX-Objekt auswählen"},
    {HT_TagSelectGroup, u" Bitte wählen Sie, ob die aktuelle Zeichnung ... "},
    {HT_TagReplace, u"...eine schon in der HTML-Datei vorhandene ersetzen soll;"},
    {HT_TagReplaceLabel, u"die folgende Liste zeigt die derzeit in der HTML-Datei referenzierten GEOX-Dateien; "
                         u"wählen Sie die zu ersetzende Zeichnung aus!"},
    {HT_TagAdd, u"...der HTML-Datei hinzugefügt werden soll;"},
    {HT_TagAddLabel, u"in diesem Fall wird ein neues PlanoraX-Objekt-Tag erzeugt und am Ende der HTML-Datei "
                     u"eingefügt."},
    {HT_Okay, u"Okay"},
    {HT_PickerCaption, u"Befehle auswählen..."},
    {HT_PickerLabel, u"Verfügbare Befehle :"},
    {HT_PickerClear, u"Auswahl löschen"},
};

} // namespace

void RegisterHtmlPageTexts()
{
    // Lives for the whole run of the program, so the second and later calls return at the test
    // below.
    static bool registered = false;
    if (registered)
        return;
    // Set before the table is handed over, so a call that came back here during the registration
    // would return at once instead of starting it again.
    registered = true;
    ResourceStrings::RegisterDefaults(htmlPageTexts);
}

// The enum value is the resource number itself, hence the plain cast. The text comes back with its
// placeholders still in it, and replacing "%s" or "%d" is the caller's part.
QString HtmlPageText(THtmlPageText id)
{
    RegisterHtmlPageTexts();
    return ResStr(int(id));
}

} // namespace planora
