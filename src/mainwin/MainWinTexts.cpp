/*
 * Supplies the German wording of the main window's messages, dialog titles and file filters by id.
 * The table is handed to ResourceStrings as defaults and read back through ResStr, so no lookup
 * here searches the table itself. Asking for a text runs the registration first, which does its
 * work once and also brings in the insertion, file command and common texts. Four ids of the enum
 * have no entry in the table: their texts belong to the shared sets, and the static asserts stop
 * the build as soon as the numbers on the two sides differ.
 */
#include "mainwin/MainWinTexts.h"
#include "mainwin/FileCommandTexts.h"
#include "mainwin/shared/CommonTexts.h"
#include "mainwin/shared/InsertResultTexts.h"

#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Each entry is tied to its text by id, so the order here is free and differs from the enum's.
// Placeholders are a contract with the callers: MW_RedoRenamed names the lost name first and the
// new one second, so a rewording must keep their number, kind and order. Texts such as
// MW_SaveDiskFull begin with line breaks because they continue MW_SaveFailed. A filter is a row of
// caption and pattern pairs split by |, with ; between the patterns of one pair: MW_OpenFilter has
// two pairs, the first matching *.geo and *.geox.
constexpr ResourceText mainWinTexts[] = {
    {MW_CaptionStart, u"TARVIK Planora - [ "},
    {MW_CaptionEnd, u" ]"},
    {MW_NoName, u"KEINNAME"},
    {MW_GlobalIniNotWritable,
     u"In die Datei %s \r\nkonnte nicht geschrieben werden.\r\nMöglicherweise haben Sie dafür keine "
     u"ausreichenden Rechte\r\nin diesem Verzeichnis.\r\n\nDie Anwendung wird beendet."},
    {MW_IniNotUpToDate,
     u"Der Versuch, in die Datei PLANORA.INI zu schreiben, schlug fehl.\r\nBitte beachten Sie, dass "
     u"Neuinstallationen und Updates von Planora\r\nstets mit Administrator-Rechten durchgeführt werden müssen!"},
    {MW_WrongLanguage, u"Wrong language version!"},
    {MW_HelpFileMissing, u"Es ist keine Hilfe verfügbar, da die Datei\r\n%s\r\nnicht gefunden werden konnte !"},
    {MW_CursorMissing, u"Der Cursor \"%s\" konnte nicht geladen werden."},
    {MW_FileArgMissing, u"Die Datei \"%s\"\r\nkonnte nicht gefunden werden!"},
    {MW_Loading, u"Die Datei \"%s\" wird geladen..."},
    {MW_LoadDropped, u"Leider konnten %d Objekte aus der Datei\r\nnicht korrekt importiert werden."},
    {MW_LoadDroppedOne, u"Leider konnte 1 Objekt aus der Datei\r\nnicht korrekt importiert werden."},
    {MW_LoadBadLinks, u"Es wurden falsche Links gefunden und ein Reparaturversuch unternommen."},
    {MW_LoadUnknownFormat,
     u"Die Datei \"%s\"\r\nhat ein unbekanntes Format.\r\n\nMöglicherweise wurde sie mit einer neueren "
     u"Version von\r\nTARVIK Planora erzeugt. Schauen Sie doch einfach mal unter\r\n"
     u"https://planora.example.org nach, ob es dort nicht ein Update für\r\ndie derzeit auf Ihrem Rechner "
     u"installierte Version gibt!"},
    {MW_LoadUnknownOrigin, u"Die Datei \"%s\"\r\nenthält keine korrekten Planora-Daten (Herkunft unklar)!"},
    {MW_LoadXmlSyntax, u"Die Datei \"%s\"\r\nenthält einen XML-Syntaxfehler und kann daher nicht korrekt\r\n"
                       u"interpretiert werden. Der Ladevorgang wird abgebrochen."},
    {MW_LoadReadError, u"Beim Lesen des Inhalts der Datei\r\n \"%s\" \r\nsind Fehler aufgetreten.\r\n\n"
                       u"Planora kann die Daten nicht korrekt interpretieren.\r\nWahrscheinlich ist die "
                       u"Datei beschädigt."},
    {MW_LoadMysterious, u"Mysteriöser Datei-Fehler!"},
    {MW_LoadSeveral, u"Es gab mehrere Probleme beim Laden!"},
    {MW_OldAngleTerms,
     u"Die Zeichnung enthält Terme mit Winkelmaßen in einem alten Format.\r\nPlanora hat versucht, diese "
     u"Terme ins neue Format zu konvertieren;\r\nsollte sich die Zeichnung nicht korrekt verhalten, müssen "
     u"Sie die\r\nTerme überarbeiten. Details dazu finden Sie in der Hilfe-Datei im\r\nAbschnitt "
     u"\"Werkstatt-Berichte | Das Problem der Winkelmessung\"."},
    {MW_LoadObjectsMoved,
     u"Die vorliegende Datei wurde offenbar auf einem Computer mit einem größeren Bildschirm erstellt:\r\n"
     u"sie enthält Objekte, die außerhalb des hier verfügbaren Darstellungsbereichs liegen.\r\n\n"
     u"Planora wird diese Objekte in den darstellbaren Bereich verschieben. Möglicherweise werden\r\n"
     u"sie aber erst sichtbar, wenn das Planora-Fenster in den Vollbildmodus geschaltet wird."},
    {MW_LoadObjectsOutside,
     u"Die vorliegende Datei enthält Objekte, die außerhalb des aktuellen Fensters liegen\r\n"
     u"und nicht durch Zoomen sichtbar gemacht werden können.\r\n\n"
     u"Sie erscheinen erst, wenn das Planora-Fenster entsprechend vergrößert oder\r\n"
     u"in den Vollbild-Modus geschaltet wird."},
    {MW_NothingToUndo,
     u"Es ist kein gültiger Konstruktionsschritt registriert,\r\nder zurückgenommen werden könnte."},
    {MW_NothingToRedo, u"Es sind keine gelöschten Objekte (mehr) vorhanden."},
    {MW_RedoRenamed,
     u"Da Sie den ursprünglichen Namen \"%s\" des Objekts inzwischen\r\nanderweitig vergeben haben, musste das "
     u"wieder zum Leben\r\nerweckte Objekt umbenannt werden.\r\n\nSolange Sie nichts anderes beschließen, "
     u"heißt es nun \"%s\"."},
    {MW_Saving, u"Die Datei \"%s\"\r\nwird gespeichert..."},
    {MW_SaveFailed, u"Die Datei \"%s\"\r\nkonnte nicht korrekt geschrieben werden."},
    {MW_SaveReadOnly, u"\r\n\nOffenbar ist die Zieldatei schreibgeschützt.\r\nSpeichern Sie Ihre Zeichnung "
                      u"unter einem anderen Namen bzw. in einem\r\nanderen Verzeichnis, in dem Sie "
                      u"ausreichende Schreibrechte haben."},
    {MW_SaveNoMemory, u"\r\n\nEs ist nicht genügend Speicher verfügbar, um diese Datei zu erstellen.\r\nFalls "
                      u"Sie eine Bitmap-Datei mit hoher Auflösung speichern wollten,\r\nempfiehlt es sich, "
                      u"die gewünschte Auflösung zu reduzieren."},
    {MW_SaveFolderLocked, u"\r\n\nIn den Ordner \"%s\" kann Planora nicht schreiben.\r\nSpeichern Sie Ihre "
                          u"Zeichnung in einem anderen Verzeichnis, in dem Sie\r\nausreichende Schreibrechte haben."},
    {MW_SaveDiskFull, u"\r\n\nOffenbar ist der Datenträger voll.\r\nSchaffen Sie dort Platz, oder speichern Sie Ihre "
                      u"Zeichnung\r\nauf einem anderen Datenträger."},
    {MW_SaveNotReplaceable, u"\r\n\nDie Datei gehört einem anderen Benutzer, und im Ordner \"%s\"\r\ndarf nur er "
                            u"sie ersetzen.\r\nSpeichern Sie Ihre Zeichnung unter einem anderen Namen bzw. in "
                            u"einem\r\nanderen Verzeichnis."},
    {MW_SaveUnknownType, u"Der Typ der Datei \"%s\"\r\nist unbekannt.\r\n\nPlanora kann keine Dateien "
                         u"dieses Typs schreiben."},
    {MW_GeoxReadOnly, u"TARVIK Planora kann Dateien im veralteten GEOX-Format\r\nnur noch einlesen, aber "
                      u"nicht mehr schreiben.\r\n\nBitte speichern Sie die Zeichnung unter einem neuen "
                      u"Namen\r\nmit der Datei-Kennung \".geo\" ab!"},
    {MW_OpenTitle, u"Zeichnung öffnen"},
    {MW_OpenFilter, u"Geo-Dateien (*.geo, *.geox)|*.geo;*.geox|InterGeo-Dateien (*.i2g)|*.i2g"},
    {MW_SaveTitle, u"Zeichnung speichern"},
    {MW_SaveFilter, u"Geo-Datei (*.geo)|*.geo|Bitmap-Datei (*.bmp)|*.bmp|PNG-Datei (*.png)|*.png|"
                    u"JPEG-Datei (*.jpg)|*.jpg|Win32-Meta-Datei (*.emf)|*.emf|Windows-Meta-Datei (*.wmf)|*.wmf|"
                    u"I2G-Datei (*.i2g)|*.i2g"},
    {MW_ExtensionTitle, u"Datei-Typ unklar!"},
    {MW_ExtensionMismatch,
     u"Die Erweitertung des Dateinamens (\"%s\") passt nicht\r\nzum ausgewählten Datei-Filter (\"%s\").\r\n\n"
     u"Soll der Dateiname geändert werden, so dass eine\r\n\"%s\"-Datei abgespeichert wird?"},
    {MW_NoHiddenObjects, u"Es sind keine verborgenen gültigen Objekte (mehr) vorhanden."},
    {MW_ShowAllHidden,
     u"Alle verborgenen Objekte werden dauerhaft sichtbar gemacht.\r\nDieser Vorgang kann nur wieder "
     u"rückgängig gemacht werden,\r\nindem Sie alle unerwünschten Objekte einzeln verbergen.\r\n\nWollen Sie "
     u"wirklich alle Objekte sichtbar schalten?"},
    {MW_MacroExportQuestion,
     u"Das Makro \"%s\" ist neu aufgezeichnet worden und wird mit der aktuellen\r\nZeichnung abgespeichert. "
     u"Um es auch für andere Zeichnungen verfügbar zu\r\nmachen, müssen Sie es in eine \"*.mak\"-Datei "
     u"exportieren.\r\n\nWollen Sie das Makro jetzt exportieren? "},
    {MW_MacroSaveTitle, u"Makro speichern"},
    {MW_MacroFilter, u"Makro-Dateien (*.mak)|*.mak"},
    {MW_MacroWriteFailed, u"Die Datei \"%s\"\r\nkonnte nicht korrekt geschrieben werden."},
    {MW_Preselected, u" (%s vorselektiert)"},
};

// The unknown-error report lives with the shared insertion reports, under this id.
static_assert(int(MW_SaveUnknownError) == int(IR_UnknownError));
// So do the reader's reports that the viewer shows as well.
static_assert(int(MW_LoadNoResize) == int(CT_LoadNoResize) && int(MW_LoadNotFound) == int(CT_LoadNotFound) &&
              int(MW_LoadBadHeader) == int(CT_LoadBadHeader));

} // namespace

// Can be called any number of times and from any place that needs the texts: the first call
// registers this table and the three shared sets, later calls return at once. MainWinText calls it
// on its own, so an explicit call is needed only by code that reads one of these ids directly
// through ResStr.
void RegisterMainWinTexts()
{
    // Lives across calls and starts as false, so the first caller does the work whoever it is.
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations below, not after them: should one of them lead back here, the
    // nested call returns at the check above instead of recursing.
    registered = true;
    // These are the defaults for the ids in the table only. MW_LoadNoResize, MW_LoadNotFound,
    // MW_LoadBadHeader and MW_SaveUnknownError are not among them.
    ResourceStrings::RegisterDefaults(mainWinTexts);
    // Needed for MW_SaveUnknownError, which has the same number as IR_UnknownError and no text of
    // its own in the table. Without this call the id would depend on some other code having
    // registered the insertion reports.
    RegisterInsertResultTexts();
    RegisterFileCommandTexts();
    // Covers the three load reports whose numbers equal CT_LoadNoResize, CT_LoadNotFound and
    // CT_LoadBadHeader, so MainWinText can be asked for them like for any other id.
    RegisterCommonTexts();
}

// Returns the text with its placeholders still in it; a caller fills them with Format, as
// LoadDroppedMessage does.
QString MainWinText(TMainWinText id)
{
    // Makes the lookup independent of start-up order: the first text asked for triggers the
    // registration, and afterwards this costs one check of the flag.
    RegisterMainWinTexts();
    return ResStr(id);
}

// Singular and plural are separate texts because verb and noun both change in German ("konnte 1
// Objekt", "konnten 3 Objekte"). Just the count 1 takes the singular, so 0 would give the plural
// sentence with a 0 in it; whether there is anything to report is for the caller to decide.
QString LoadDroppedMessage(int count)
{
    // The singular text has its 1 written out and needs no Format, while the plural puts count in
    // place of %d.
    return count == 1 ? MainWinText(MW_LoadDroppedOne) : Format(MainWinText(MW_LoadDropped), {count});
}

} // namespace planora
