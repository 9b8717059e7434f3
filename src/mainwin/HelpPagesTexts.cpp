// What each help page says beyond the names the program's tables give: what the command, menu,
// tool page, dialog or message is for and how it is used. Topics that only a dialog or a message
// asks for carry their own title here.
#include "mainwin/HelpPages.h"

#include <algorithm>
#include <iterator>

namespace planora {

namespace {

// Each row fills THelpText in member order: context, title, what, how and, where given, the status
// line. Adjacent literals join into one string, so the comma after a text's last piece is what
// separates the fields; without it the "how" text would run on into "what" and leave How null. A
// row that stops after four values gets StatusLine null from the member's default; only 145 and 30
// supply a fifth. Row 101 has a null title and so takes its name from the program's tables, while
// 97 brings its own. Context must be unique, because the lookup below stops at the first match.
constexpr THelpText helpTexts[] = {
    // --- menus ---
    {1281, nullptr, u"Das Menü „Datei“ enthält alles, was eine ganze Zeichnung betrifft: eine neue beginnen, eine öffnen, "
                    u"sie speichern, als Bild, Metadatei oder HTML-Seite ausgeben, drucken und das Programm beenden.",
     u"Klicken Sie in der Menüleiste auf „Datei“ (oder drücken Sie Alt+D) und wählen Sie einen der Befehle unten. "
     u"Die zuletzt benutzten Dateien stehen über „Ende“ und öffnen sich mit einem Klick."},
    {1282, nullptr, u"Das Menü „Bearbeiten“ ändert, was schon gezeichnet ist: Schritte zurücknehmen und Löschungen "
                    u"widerrufen, kopieren, Objekte benennen, gestalten oder löschen, Punkte binden und fixieren, Textboxen "
                    u"und Hintergrundbilder.",
     u"Klicken Sie auf „Bearbeiten“ und wählen Sie einen Befehl; die meisten erwarten danach, dass Sie ein Objekt "
     u"im Zeichenblatt anklicken. Die Statuszeile sagt, welches."},
    {1284, nullptr, u"Das Menü „Konstruieren“ enthält die Grundkonstruktionen: Punkte, Strecken, Geraden, Kreise, Vielecke, "
                    u"Schnittpunkte, Mittelpunkte, Senkrechte, Parallele und Winkelhalbierende.",
     u"Wählen Sie eine Konstruktion und klicken Sie dann nacheinander die Objekte an, aus denen sie entsteht. Ein "
     u"Klick auf eine freie Stelle erzeugt dort einen neuen Punkt, wo ein Punkt verlangt ist."},
    {1285, nullptr, u"Das Menü „Abbilden“ bildet Objekte ab: Spiegelungen an Achse, Punkt und Kreis, Verschiebung, "
                    u"Drehung, zentrische Streckung und selbst festgelegte affine Abbildungen.",
     u"Wählen Sie die Abbildung, klicken Sie das abzubildende Objekt an und dann, was die Abbildung bestimmt "
     u"(Achse, Zentrum, Vektor, Winkel oder Faktor). Eine schon benutzte Abbildung lässt sich über „Objekt abbilden "
     u"mit“ erneut anwenden."},
    {1286, nullptr, u"Das Menü „Messen“ misst Längen, Abstände, Winkel und Flächeninhalte und erzeugt Zahl- und "
                    u"Termobjekte, deren Werte sich beim Ziehen mitändern.",
     u"Wählen Sie eine Messung und klicken Sie die Objekte an, die gemessen werden sollen; das Ergebnis erscheint "
     u"als Text in der Zeichnung und kann in Termen weiterverwendet werden."},
    {1287, nullptr, u"Das Menü „Makro“ zeichnet Konstruktionsfolgen als Makros auf, führt sie aus, löscht sie und tauscht "
                    u"sie als Makro-Dateien (*.mak) mit anderen Zeichnungen aus.",
     u"Mit „Neues Makro erstellen“ geben Sie Start- und Zielobjekte einer fertigen Konstruktion an; danach steht "
     u"das Makro in diesem Menü und wird mit einem Klick auf seine Startobjekte angewendet."},
    {1288, nullptr, u"Das Menü „Verschiedenes“ enthält die Einstellungen, das Koordinatensystem, die Rückblende, den "
                    u"Konstruktionstext, die Animation, das Geodreieck und die Befehle für Übungsaufgaben.",
     u"Wählen Sie einen Befehl; viele öffnen ein eigenes Fenster, das Sie mit OK übernehmen oder mit Abbrechen "
     u"verlassen."},
    {1289, nullptr, u"Das Menü „Hilfe“ öffnet diese Hilfe: das Inhaltsverzeichnis, die Grundlagen, die Beschreibung des "
                    u"Fensters, von Tastatur und Maus und die Hilfe zum aktuellen Befehl.",
     u"Wählen Sie einen Eintrag; F1 zeigt jederzeit die Seite zum Befehl, der gerade läuft, oder zur Schaltfläche "
     u"unter der Maus. Links in den Seiten führen zu den verwandten Themen."},
    {1290, nullptr, u"Das Untermenü „Kegelschnitte“ im Menü „Kurven“ konstruiert Ellipsen, Parabeln, Hyperbeln und allgemeine Kegelschnitte aus "
                    u"Punkten, Brennpunkten, Leitgeraden und Asymptoten, dazu Pol und Polare.",
     u"Klicken Sie in der Menüleiste auf „Kurven“, dann auf „Kegelschnitte“, wählen Sie die Art des "
     u"Kegelschnitts und geben Sie die verlangten Punkte und Linien der Reihe nach an."},
    // --- tool pages ---
    {1241, nullptr, u"Die Werkzeugseite „Hauptleiste“ bietet die häufigsten Befehle: Dateien, Drucken, Rücknahme, Zugmodus, "
                    u"Verbergen, Benennen, Löschen und die Ansicht der Zeichnung.",
     u"Klicken Sie auf den Reiter „Hauptleiste“ über dem Zeichenblatt und dann auf eine Schaltfläche. Zeigt die Maus "
     u"auf eine Schaltfläche, nennt die Statuszeile ihren Befehl; F1 zeigt seine Hilfeseite."},
    {1242, nullptr, u"Die Werkzeugseite „Form & Farbe“ stellt Punktform, Linienart, Farbe, Füllmuster und Füllfarbe ein: für "
                    u"neue Objekte und, nach einem Klick auf ein Objekt, für dieses.",
     u"Wählen Sie Form oder Farbe mit den Schaltflächen; „Objektdarstellung bearbeiten“ überträgt sie auf das Objekt, "
     u"das Sie danach anklicken."},
    {1243, nullptr, u"Die Werkzeugseite „Konstruieren“ enthält die Grundkonstruktionen als Schaltflächen.",
     u"Klicken Sie die Schaltfläche einer Konstruktion und dann die Objekte an, die sie braucht. Ein Klick mit "
     u"gedrückter Alt-Taste startet bei manchen Schaltflächen eine Variante."},
    {1244, nullptr, u"Die Werkzeugseite „Abbilden“ enthält die Abbildungen: Spiegelungen, Verschiebung, Drehung, Streckung "
                    u"und affine Abbildungen.",
     u"Klicken Sie die Abbildung an, dann das abzubildende Objekt und die bestimmenden Objekte."},
    {1245, nullptr, u"Die Werkzeugseite „Messen & Rechnen“ misst Längen, Winkel, Abstände und Flächen und erzeugt Zahl- und "
                    u"Termobjekte.",
     u"Klicken Sie eine Messung an und dann die Objekte, die gemessen werden sollen."},
    {1246, nullptr, u"Die Werkzeugseite „Animation“ bewegt die Zeichnung von selbst: ein Zahlobjekt oder ein an eine Linie "
                    u"gebundener Punkt läuft vor oder zurück.",
     u"Legen Sie mit „Animations-Parameter“ fest, was sich bewegt; die Pfeil-Schaltflächen starten die Bewegung, "
     u"„Stop“ oder Esc hält sie an, die Sprung-Schaltflächen gehen an Anfang oder Ende."},
    {1247, nullptr, u"Die Werkzeugseite „Kurven“ enthält Funktions-Schaubilder, Tangenten und Normalen, Ortslinien, "
                    u"Einhüllende, Kegelschnitte, Flächen unter Kurven und Riemann-Summen.",
     u"Klicken Sie eine Schaltfläche an und folgen Sie der Statuszeile. Die Riemann-Summen beginnen mit einem Klick "
     u"bei gedrückter Alt-Taste auf die Schaltfläche der Fläche unter einer Kurve."},
    // --- file ---
    {101, nullptr, u"Beginnt eine neue, leere Zeichnung mit dem Koordinatensystem, das die Startoptionen vorsehen.",
     u"Ist die bisherige Zeichnung geändert, fragt Planora zuerst, ob sie gespeichert werden soll: „Ja“ speichert "
     u"sie als Zeichnung, „Nein“ verwirft die Änderungen, „Abbrechen“ behält sie."},
    {102, nullptr, u"Öffnet eine Zeichnung aus einer Datei (*.geo, ältere *.geox und InterGeo-Dateien *.i2g).",
     u"Wählen Sie im Dialog „Zeichnung öffnen“ die Datei und klicken Sie auf „Öffnen“. Eine geänderte Zeichnung wird "
     u"vorher zum Speichern angeboten."},
    {103, nullptr, u"Speichert die Zeichnung unter ihrem Namen als Zeichnungsdatei.",
     u"Hat die Zeichnung noch keinen Namen, öffnet sich der Dialog „Zeichnung speichern“ mit den Zeichnungsformaten "
     u"Geo-Datei und I2G-Datei; geben Sie den Namen ein und klicken Sie auf „Speichern“. F2 speichert ebenso."},
    {104, nullptr, u"Speichert die Zeichnung unter einem neuen Namen oder gibt sie als Bild (BMP, PNG, JPEG) oder Metadatei "
                   u"(EMF, WMF) aus.",
     u"Wählen Sie im Dialog den Dateityp und den Namen. Ein Bild oder eine Metadatei zeigt das Zeichenblatt oder das "
     u"Innere eines aufgezogenen Auswahlrechtecks; die Zeichnung behält dabei ihren Namen und gilt weiter als "
     u"ungespeichert."},
    {39, nullptr, u"Schreibt eine HTML-Seite, auf der das Viewer-Steuerelement die Zeichnung zeigt, und speichert die "
                  u"Zeichnung daneben.",
     u"Speichern Sie die Zeichnung zuerst. Geben Sie im Dialog Seitentitel, Texte über und unter der Zeichnung, Größe "
     u"und Zielpfad an und klicken Sie auf „Speichern“. Die Seite öffnet sich in planorax-host."},
    {38, nullptr, u"Schreibt eine HTML-Seite für das Applet mit der Zeichnung und speichert die Zeichnung daneben.",
     u"Speichern Sie die Zeichnung zuerst. Objekte, die das Applet nicht zeigen kann, werden vorher genannt; im "
     u"Dialog geben Sie Titel, Texte und Zielpfad an."},
    {105, nullptr, u"Öffnet die Drucker-Einstellungen: Seitenformat, Skalierungsfaktor, Randbreite und Drucker.",
     u"Wählen Sie das Ausgabe-Format, tragen Sie Faktor (0,1 bis 10) und Rand (0 bis 50 %) ein und wählen Sie mit "
     u"„Drucker ändern / einrichten“ den Drucker. „Vorschau“ zeigt die Seite, „Drucken“ druckt, „Schließen“ behält "
     u"die Einstellungen, „Abbrechen“ stellt die alten wieder her. Ohne Drucker geht der Druck in eine PDF-Datei."},
    {205, nullptr, u"Zeigt die Seite, wie sie gedruckt wird, mit Rand und Maßstab der Drucker-Einstellungen.",
     u"Das Fenster zeigt das Blatt verkleinert; Eingabe oder Esc schließen es."},
    {106, nullptr, u"Druckt die Zeichnung mit den Drucker-Einstellungen; ohne eingerichteten Drucker entsteht eine "
                   u"PDF-Datei (Planora.pdf im Dokumente-Ordner oder, wo es keinen gibt, im persönlichen Ordner).",
     u"Wählen Sie „Drucken“ oder drücken Sie Strg+P. Kann der Auftrag nicht beginnen, nennt die Meldung die Datei "
     u"oder den Drucker und den Grund."},
    {107, nullptr, u"Beendet Planora; alle Fenster des Programms schließen sich mit dem Hauptfenster.",
     u"Ist die Zeichnung geändert, fragt Planora, ob sie gespeichert werden soll; neu aufgezeichnete Makros werden "
     u"zum Export angeboten. Die Einstellungen werden gespeichert."},
    // --- edit ---
    {203, nullptr, u"Nimmt den letzten Konstruktionsschritt zurück: das zuletzt erzeugte Objekt und seine Abhängigen "
                   u"verschwinden.",
     u"Wählen Sie den Befehl oder drücken Sie Strg+Z, auch mehrmals hintereinander."},
    {204, nullptr, u"Holt das zuletzt gelöschte oder zurückgenommene Objekt wieder zurück.",
     u"Wählen Sie den Befehl oder drücken Sie Strg+Umschalt+Z. Ist sein Name inzwischen vergeben, bekommt es einen "
     u"neuen, den eine Meldung nennt."},
    {201, nullptr, u"Kopiert die Zeichnung (oder das Innere eines Auswahlrechtecks) als Bild und als Metadatei in die "
                   u"Zwischenablage.",
     u"Ziehen Sie bei Bedarf mit der Maus ein Rechteck auf und wählen Sie „Kopieren“ (Strg+Einfg); fügen Sie die "
     u"Zeichnung dann in einem anderen Programm ein."},
    {113, nullptr, u"Gibt einem Objekt einen Namen oder ändert ihn; der Name kann formatiert werden und wird auf Wunsch "
                   u"neben dem Objekt gezeigt.",
     u"Klicken Sie das Objekt an; im Dialog „Objekt benennen“ tippen Sie den Namen und bestätigen mit „Okay“."},
    {119, nullptr, u"Gibt einem Objekt die Form und Farbe, die auf der Werkzeugseite „Form & Farbe“ eingestellt ist.",
     u"Wählen Sie den Befehl, stellen Sie Form und Farbe ein und klicken Sie das Objekt an."},
    {114, nullptr, u"Löscht ein Objekt mit allen Objekten, die von ihm abhängen.",
     u"Klicken Sie das Objekt an; hängen andere davon ab, werden sie vorher gezeigt. „Letzte Löschung widerrufen“ "
     u"holt es zurück. Die Taste Entf löscht das Objekt unter der Maus."},
    {152, nullptr, u"Bindet einen freien Basispunkt an eine Linie: er lässt sich danach nur noch auf ihr ziehen.",
     u"Klicken Sie zuerst den Punkt, dann die Linie an."},
    {153, nullptr, u"Löst die Bindung eines Punktes an seine Linie: er wird wieder frei beweglich.",
     u"Klicken Sie den gebundenen Punkt an."},
    {242, nullptr, u"Fixiert einen freien Basispunkt an seinen Koordinaten, die Sie eingeben; er lässt sich dann nicht "
                   u"mehr ziehen.",
     u"Klicken Sie den Punkt an und geben Sie die Koordinaten (auch als Terme) ein."},
    {244, nullptr, u"Schiebt einen Punkt auf den nächsten Gitterpunkt des Koordinatensystems.",
     u"Klicken Sie den Punkt an."},
    {243, nullptr, u"Hebt die Fixierung eines Koordinatenpunktes auf: er wird wieder ein frei ziehbarer Basispunkt.",
     u"Klicken Sie den fixierten Punkt an."},
    {237, nullptr, u"Verwandelt einen konstruierten Punkt in einen freien Basispunkt an seiner Stelle; seine Abhängigen "
                   u"bleiben erhalten.",
     u"Klicken Sie den Punkt an."},
    {238, nullptr, u"Führt zwei Punkte zusammen: der erste wird durch den zweiten ersetzt, alles, was vom ersten abhing, "
                   u"hängt danach vom zweiten ab.",
     u"Klicken Sie die beiden Punkte nacheinander an."},
    {90, nullptr, u"Erzeugt eine Textbox mit formatiertem Text.",
     u"Schreiben Sie im Text-Editor „Kommentartext editieren“ den Text, formatieren Sie ihn mit den Schaltflächen, "
     u"schieben Sie den Editor an die Stelle, an der die Textbox stehen soll, und schließen Sie ihn (mit seinem "
     u"Schließfeld oder mit Esc); die Textbox erscheint dort und lässt sich ziehen. Ein leerer Text erzeugt keine "
     u"Textbox."},
    {95, nullptr, u"Erzeugt ein dynamisches Hilfefenster: eine Textbox, die einem Lernenden beim Bearbeiten der Zeichnung "
                  u"Hinweise gibt.",
     u"Schreiben Sie den Text im Text-Editor, in dem hier auch „Link einfügen“, „Sonderzeichen“ und „Absatz-Ende“ "
     u"bereitstehen, und schließen Sie den Editor (mit seinem Schließfeld oder mit Esc)."},
    {88, nullptr, u"Öffnet eine vorhandene Textbox im Text-Editor.",
     u"Klicken Sie die Textbox an, ändern Sie den Text und schließen Sie den Editor (mit seinem Schließfeld oder mit "
     u"Esc); wer den ganzen Text löscht, löscht die Textbox. Ein Doppelklick auf eine Textbox, die kein dynamisches "
     u"Hilfefenster ist, tut dasselbe."},
    {245, nullptr, u"Bindet eine Textbox an ein Objekt, so dass sie mit ihm wandert.",
     u"Klicken Sie zuerst die Textbox, dann das Objekt an."},
    {246, nullptr, u"Löst eine Textbox von ihrem Objekt; sie bleibt dann an ihrer Stelle im Fenster.",
     u"Klicken Sie die Textbox an."},
    {91, nullptr, u"Lädt ein Bild (PNG, JPEG, BMP, TIFF, ICO, EMF, WMF) als Hintergrund der Zeichnung.",
     u"Wählen Sie die Bilddatei im Dialog. Kann Planora die Datei nicht lesen, nennt die Meldung ihren Typ (etwa "
     u"„.PNG“)."},
    {81, nullptr, u"Holt eine gefüllte Fläche vor die anderen Flächen, so dass sie nicht mehr verdeckt wird.",
     u"Klicken Sie die Fläche an."},
    {108, nullptr, u"Legt einen Copyright-Vermerk der Zeichnung fest, der beim Öffnen einige Sekunden allein gezeigt wird.",
     u"Geben Sie den Text im Dialog ein und bestätigen Sie."},
    // --- view ---
    {112, nullptr, u"Verbirgt ein sichtbares Objekt oder zeigt ein verborgenes wieder; verborgene Objekte bleiben Teil der "
                   u"Konstruktion.",
     u"Nach dem Start des Befehls erscheinen auch die verborgenen Objekte blass; klicken Sie das Objekt an."},
    {118, nullptr, u"Macht alle verborgenen Objekte der Zeichnung wieder sichtbar.", u"Wählen Sie den Befehl im Menü."},
    {262, nullptr, u"Fasst Objekte zu Gruppen zusammen, die gemeinsam gezeigt oder verborgen werden können, auch abhängig "
                   u"von einer Bedingung.",
     u"Wählen Sie im Untermenü „Objekte gruppieren“ eine vorhandene Gruppe, um ihre Eigenschaften zu bearbeiten, oder "
     u"„Neue Gruppe einrichten“. Die "
     u"Gruppen erscheinen als Symbole in der Statuszeile; ein Klick darauf zeigt oder verbirgt sie."},
    {94, nullptr, u"Richtet eine neue Objektgruppe ein.",
     u"Klicken Sie die Objekte an, die zur Gruppe gehören sollen (ein zweiter Klick nimmt ein Objekt wieder heraus), "
     u"und beenden Sie die Auswahl mit der Schaltfläche „Fertig“."},
    {115, nullptr, u"Vergrößert die Darstellung der Zeichnung um den Zoomfaktor der Einstellungen.",
     u"Wählen Sie den Befehl; die Mitte des Zeichenblatts bleibt stehen."},
    {116, nullptr, u"Verkleinert die Darstellung der Zeichnung um den Zoomfaktor der Einstellungen.",
     u"Wählen Sie den Befehl; die Mitte des Zeichenblatts bleibt stehen."},
    {111, nullptr, u"Stellt die Darstellung wieder in Originalgröße dar.", u"Wählen Sie den Befehl im Menü."},
    {117, nullptr, u"Verschiebt die ganze Zeichnung im Fenster.",
     u"Ziehen Sie das Zeichenblatt mit gedrückter Maustaste; die Umschalt-Taste startet den Befehl ebenso, solange "
     u"sie gedrückt ist."},
    {97, u"Spurpunkt setzen", u"Macht einen Punkt zum Spurpunkt: wenn Sie die Zeichnung ziehen, hinterlässt er seine Bahn "
                              u"als Spur.",
     u"Öffnen Sie mit einem Rechtsklick das Kontextmenü des Punktes und wählen Sie „Spurpunkt setzen“."},
    {3, nullptr, u"Lässt die Basisobjekte der Zeichnung blinken: die freien Objekte, von denen alle anderen abhängen.",
     u"Rechtsklicken Sie auf eine freie Stelle des Zeichenblatts und wählen Sie „Basisobjekte blinken“."},
    // --- construct ---
    {121, nullptr, u"Erzeugt einen freien Punkt, der sich ziehen lässt.", u"Klicken Sie an die gewünschte Stelle."},
    {109, nullptr, u"Erzeugt einen Punkt auf einer Linie, der sich nur auf ihr ziehen lässt.",
     u"Klicken Sie die Linie an der gewünschten Stelle an."},
    {98, nullptr, u"Erzeugt einen Punkt auf einem Gitterpunkt des Koordinatensystems.",
     u"Klicken Sie in die Nähe des Gitterpunktes."},
    {42, nullptr, u"Erzeugt einen Punkt an den Koordinaten, die Sie eingeben; die Koordinaten dürfen Terme sein, die sich "
                  u"beim Ziehen mitändern.",
     u"Geben Sie im Dialog x- und y-Koordinate ein; ein Klick auf ein Zahl- oder Messobjekt fügt dessen Namen in den "
     u"Term ein."},
    {122, nullptr, u"Zeichnet die Strecke zwischen zwei Punkten.",
     u"Klicken Sie Anfangs- und Endpunkt an; ein Klick auf eine freie Stelle erzeugt dort einen Punkt."},
    {123, nullptr, u"Zeichnet die Gerade durch zwei Punkte.", u"Klicken Sie die beiden Punkte an."},
    {43, nullptr, u"Zeichnet eine Halbgerade von einem Anfangspunkt aus durch einen zweiten Punkt.",
     u"Klicken Sie zuerst den Anfangspunkt, dann den Richtungspunkt an."},
    {45, nullptr, u"Zeichnet einen Vektor (Pfeil) vom Fußpunkt zur Spitze oder einen Vektor gleich einem anderen ab einem "
                  u"neuen Fußpunkt.",
     u"Klicken Sie Fußpunkt und Spitze an, oder Fußpunkt und den Vatervektor."},
    {124, nullptr, u"Zeichnet den Kreis um einen Mittelpunkt durch einen Kreispunkt.",
     u"Klicken Sie zuerst den Mittelpunkt, dann den Kreispunkt an."},
    {125, nullptr, u"Zeichnet ein Dreieck aus drei Ecken mit seinen Seiten.", u"Klicken Sie die drei Ecken an."},
    {131, nullptr, u"Zeichnet ein Vieleck (N-Eck) aus beliebig vielen Ecken.",
     u"Klicken Sie die Ecken der Reihe nach an und schließen Sie mit einem Klick auf die erste Ecke."},
    {33, nullptr, u"Zeichnet ein regelmäßiges N-Eck über einer Strecke; die Zahl der Ecken fragt ein Dialog ab.",
     u"Geben Sie zuerst im Dialog, der sich beim Start des Befehls öffnet, die Eckenzahl ein und bestätigen Sie; "
     u"klicken Sie dann die beiden Endpunkte der ersten Seite an."},
    {126, nullptr, u"Zeichnet eine Gerade, indem Sie sie mit der Maus aufziehen; ihre beiden Punkte entstehen dabei.",
     u"Drücken Sie die Maustaste am ersten Punkt, ziehen Sie und lassen Sie am zweiten los."},
    {127, nullptr, u"Zeichnet einen Kreis, indem Sie ihn vom Mittelpunkt aus aufziehen.",
     u"Drücken Sie die Maustaste am Mittelpunkt, ziehen Sie und lassen Sie am Kreispunkt los."},
    {128, nullptr, u"Zeichnet eine Strecke fester Länge von einem Punkt aus; die Länge darf ein Term sein.",
     u"Klicken Sie den Anfangspunkt an und geben Sie die Länge ein."},
    {129, nullptr, u"Zeichnet einen Kreis mit einem Radius, den Sie eingeben; der Radius darf ein Term sein.",
     u"Klicken Sie den Mittelpunkt an und geben Sie den Radius ein."},
    {37, u"Kreis mit Radius-Strecke", u"Zeichnet einen Kreis, dessen Radius so lang ist wie eine gegebene Strecke (wie mit "
                                      u"dem Zirkel abgegriffen).",
     u"Klicken Sie zuerst die Strecke an, dann den Mittelpunkt."},
    {130, u"Kreis durch 3 Punkte", u"Zeichnet den Kreis durch drei Punkte.", u"Klicken Sie die drei Punkte an."},
    {44, nullptr, u"Zeichnet einen Kreisbogen um einen Mittelpunkt von einem Startpunkt bis zur Richtung eines dritten "
                  u"Punktes.",
     u"Klicken Sie Startpunkt, Mittelpunkt und den Punkt in Richtung des Endpunktes an."},
    {132, nullptr, u"Erzeugt den Schnittpunkt oder die Schnittpunkte zweier Linien (Geraden, Strecken, Kreise, "
                   u"Kegelschnitte); zwei Schnittpunkte bleiben beim Ziehen sicher unterschieden.",
     u"Klicken Sie die beiden Linien an; ein Klick auf ihren Schnittpunkt genügt auch."},
    {133, nullptr, u"Erzeugt den Mittelpunkt einer Strecke oder zweier Punkte.", u"Klicken Sie die Strecke oder die "
                                                                              u"beiden Punkte an."},
    {135, nullptr, u"Zeichnet die Mittelsenkrechte einer Strecke oder zweier Punkte.",
     u"Klicken Sie die Strecke oder die beiden Punkte an."},
    {136, nullptr, u"Zeichnet die Winkelhalbierende eines Winkels aus drei Punkten.",
     u"Klicken Sie einen Schenkelpunkt, den Scheitel und den anderen Schenkelpunkt an."},
    {137, nullptr, u"Zeichnet die Parallele zu einer Geraden oder Strecke durch einen Punkt.",
     u"Klicken Sie den Punkt und die Gerade an."},
    {138, nullptr, u"Zeichnet die Senkrechte (Orthogonale) zu einer Geraden oder Strecke durch einen Punkt.",
     u"Klicken Sie den Punkt und die Gerade an."},
    {134, u"Lot fällen", u"Fällt das Lot von einem Punkt auf eine Gerade oder Strecke und erzeugt seinen Fußpunkt.",
     u"Klicken Sie den Punkt und die Gerade an."},
    {139, nullptr, u"Zeichnet eine Gerade, die mit einer gegebenen Geraden einen Winkel bildet, den Sie eingeben; der Winkel "
                   u"darf ein Term sein.",
     u"Klicken Sie die Gerade und den Punkt an und geben Sie die Winkelgröße ein."},
    {41, nullptr, u"Schiebt eine Strecke gegebener Länge so zwischen zwei Geraden ein, dass ihre Verlängerung durch einen "
                  u"Punkt geht (Einschiebung).",
     u"Klicken Sie den Punkt und die beiden Geraden an und geben Sie die Länge ein."},
    {32, u"Potenzgerade", u"Zeichnet die Potenzgerade zweier Kreise (oder die Mittelsenkrechte zweier Punkte): die Punkte, "
                          u"von denen aus gleich lange Tangenten an beide Kreise gehen.",
     u"Klicken Sie die beiden Kreise oder Punkte an."},
    {1353, nullptr, u"Zeigt oder verbirgt das Geodreieck, mit dem sich Winkel und Längen am Bildschirm abmessen lassen.",
     u"Wählen Sie den Befehl; ziehen Sie das Geodreieck an seiner Fläche, drehen Sie es an seinen Ecken."},
    // --- mapping ---
    {47, nullptr, u"Spiegelt ein Objekt an einer Geraden (Achsenspiegelung).",
     u"Klicken Sie das Objekt und dann die Spiegelachse an."},
    {49, nullptr, u"Spiegelt ein Objekt an einem Punkt (Punktspiegelung).", u"Klicken Sie das Objekt und das Zentrum an."},
    {51, nullptr, u"Verschiebt ein Objekt um einen Vektor.", u"Klicken Sie das Objekt und den Vektor an."},
    {53, nullptr, u"Dreht ein Objekt um ein Zentrum um einen Winkel, den ein Objekt der Zeichnung angibt.",
     u"Klicken Sie das Objekt und das Drehzentrum an, dann den Drehwinkel: einen markierten Winkel, ein "
     u"Winkelmaß, einen Kreisbogen, ein Zahl- oder ein Termobjekt."},
    {55, nullptr, u"Streckt ein Objekt von einem Zentrum aus mit einem Faktor, den ein Objekt der Zeichnung angibt.",
     u"Klicken Sie das Objekt und das Streckzentrum an, dann den Faktor: ein Maß (etwa eine gemessene Länge), ein "
     u"Zahl- oder ein Termobjekt."},
    {56, nullptr, u"Spiegelt einen Punkt, eine Gerade oder einen Kreis an einem Kreis (Inversion).",
     u"Klicken Sie das Objekt und dann den Kreis an."},
    {57, nullptr, u"Legt eine affine Abbildung fest, Schritt für Schritt mit dem Assistenten: aus Punkten und ihren Bildern "
                  u"oder aus einer Matrix.",
     u"Folgen Sie den Seiten des Assistenten und geben Sie die verlangten Punkte an; die fertige Abbildung steht dann "
     u"im Menü „Objekt abbilden mit“."},
    {58, nullptr, u"Wendet eine schon festgelegte Abbildung auf ein weiteres Objekt an.",
     u"Wählen Sie die Abbildung im Untermenü und klicken Sie das Objekt an."},
    {59, u"Abbildung wiederholen", u"Wendet die zuletzt benutzte Abbildung noch einmal an, etwa auf das gerade erzeugte Bild.",
     u"Klicken Sie das abzubildende Objekt an."},
    {96, nullptr, u"Zeigt die Matrix einer Abbildung und lässt ihre Einträge als Terme bearbeiten.",
     u"Wählen Sie die Abbildung im Untermenü „Abbildungs-Matrix anschauen / editieren“, ändern Sie die Einträge und "
     u"bestätigen Sie mit „Okay“."},
    // --- measure ---
    {89, u"Länge messen", u"Misst die Länge einer Strecke und zeigt sie als Zahl in der Zeichnung.",
     u"Klicken Sie die Strecke an."},
    {156, nullptr, u"Misst den Abstand zweier Objekte (Punkte, Geraden, Kreise).", u"Klicken Sie die beiden Objekte an."},
    {154, nullptr, u"Markiert einen Winkel mit einem Bogen.", u"Klicken Sie Schenkelpunkt, Scheitel und Schenkelpunkt an."},
    {155, nullptr, u"Misst die Weite eines Winkels und zeigt sie an.",
     u"Klicken Sie einen markierten Winkel an oder drei Punkte wie beim Markieren."},
    {210, u"Außenwinkelhalbierende", u"Zeichnet die Halbierende des Außenwinkels eines Winkels aus drei Punkten.",
     u"Klicken Sie einen Schenkelpunkt, den Scheitel und den anderen Schenkelpunkt an."},
    {159, nullptr, u"Misst den Flächeninhalt einer gefüllten Fläche oder eines Vielecks.", u"Klicken Sie die Fläche an."},
    {78, nullptr, u"Erzeugt ein Zahlobjekt: eine Zahl in der Zeichnung, die sich über einen Schieberegler oder die Tastatur "
                  u"ändern lässt und in Termen verwendet werden kann.",
     u"Wählen Sie den Befehl: das Zahlobjekt erscheint sofort in der Zeichnung und lässt sich an seinen Platz "
     u"ziehen. Den Bereich ändern Sie über „Bereich editieren...“ in seinem Kontextmenü."},
    {79, nullptr, u"Erzeugt ein Termobjekt, das den Wert eines Terms aus Zahlen und Messwerten der Zeichnung anzeigt.",
     u"Wählen Sie den Befehl: der Dialog öffnet sich sofort. Geben Sie den Term ein (ein Klick auf ein Zahl- oder "
     u"Messobjekt fügt seinen Namen ein) und bestätigen Sie; das Termobjekt erscheint in der Zeichnung und lässt "
     u"sich an seinen Platz ziehen."},
    {74, u"Term editieren", u"Ändert den Term eines Termobjekts, einer Koordinate, eines Radius oder eines Winkels.",
     u"Öffnen Sie das Kontextmenü des Objekts, wählen Sie „Term editieren“, geben Sie den neuen Term ein oder ändern "
     u"Sie den vorhandenen und bestätigen Sie mit „Okay“."},
    {157, u"Terme überwachen", u"Zeigt die Werte von Termen fortlaufend an, während Sie die Zeichnung ziehen.",
     u"Geben Sie die Terme ein, deren Werte beobachtet werden sollen."},
    {280, u"x-Koordinate ändern", u"Ändert die x-Koordinate eines Punktes, der an eine Funktion gebunden ist.",
     u"Geben Sie im Dialog die neue x-Koordinate ein und bestätigen Sie."},
    {36, u"Halbgerade in bestimmtem Winkel", u"Zeichnet eine Halbgerade, die mit einer gegebenen Geraden einen Winkel "
                                             u"bildet, den Sie eingeben; der Winkel darf ein Term sein.",
     u"Klicken Sie mit gedrückter Alt-Taste auf die Schaltfläche „Gerade in bestimmtem Winkel“ (Werkzeugseite "
     u"„Konstruieren“), geben Sie die Punkte an, die die Statuszeile verlangt, und dann die Winkelgröße."},
    {65, u"Radius ändern", u"Ändert den Radius eines Kreises mit vorgegebenem Radius.",
     u"Öffnen Sie das Kontextmenü des Kreises, wählen Sie „Radius“, geben Sie einen Wert oder Term ein und bestätigen "
     u"Sie."},
    {68, u"Streckenlänge ändern", u"Ändert die Länge einer Strecke fester Länge.",
     u"Öffnen Sie das Kontextmenü der Strecke, wählen Sie „Streckenlänge“, geben Sie den neuen Wert ein und bestätigen "
     u"Sie."},
    {67, u"Koordinaten editieren", u"Ändert die Koordinatenterme eines Punktes mit Koordinaten.",
     u"Öffnen Sie das Kontextmenü des Punktes, wählen Sie „Koordinaten editieren“, geben Sie die Terme für x und y ein "
     u"und bestätigen Sie."},
    {66, u"Winkel ändern", u"Ändert die Größe des vorgegebenen Winkels einer Geraden in bestimmtem Winkel.",
     u"Öffnen Sie das Kontextmenü der Geraden, wählen Sie „Winkel“, geben Sie einen Wert oder Term ein und bestätigen "
     u"Sie."},
    {82, u"N-Eck wählen", u"Wählt ein Vieleck als Eingabe eines Befehls.", u"Klicken Sie das N-Eck an."},
    {206, nullptr, u"Füllt eine von Linien umschlossene Fläche mit dem eingestellten Muster und der Füllfarbe oder ändert "
                   u"eine vorhandene Füllung.",
     u"Klicken Sie die Randlinien der Fläche der Reihe nach an oder eine vorhandene Füllung."},
    {207, nullptr, u"Schneidet eine Füllung an einer Linie ab; übrig bleibt die Teilfläche, die Sie wählen.",
     u"Klicken Sie die Füllung, dann die Schnittlinie, dann die gewünschte Teilfläche an."},
    // --- curves ---
    {230, nullptr, u"Zeichnet das Schaubild einer Funktion, deren Term Sie eingeben; der Term darf Zahlobjekte enthalten, "
                   u"die das Schaubild beim Ziehen verändern.",
     u"Geben Sie den Funktionsterm in x ein (etwa „a*x^2+1“) und bestätigen Sie."},
    {231, nullptr, u"Zeichnet die Tangente an eine Kurve in einem ihrer Punkte.", u"Klicken Sie den Berührpunkt auf der "
                                                                                 u"Kurve an."},
    {232, u"Normale an eine Kurve", u"Zeichnet die Normale einer Kurve in einem ihrer Punkte.",
     u"Klicken Sie den Kurvenpunkt an."},
    {158, nullptr, u"Zeichnet die Ortslinie eines Punktes auf, während ein anderer Punkt gezogen wird oder die Animation "
                   u"läuft.",
     u"Klicken Sie den Punkt an, dessen Spur entstehen soll, und ziehen Sie dann den bewegenden Punkt."},
    {235, nullptr, u"Zeichnet die Einhüllende einer Geraden auf, während ein Punkt gezogen wird.",
     u"Klicken Sie die Gerade an und ziehen Sie dann den bewegenden Punkt."},
    {233, nullptr, u"Füllt die Fläche zwischen einer Kurve und der x-Achse in einem Intervall und misst ihren Inhalt "
                   u"(Integral).",
     u"Klicken Sie die obere Randfunktion und die beiden Punkte an, die das Intervall begrenzen."},
    {234, nullptr, u"Zeichnet Ober-, Unter- oder Mittelsummen unter einer Kurve und zeigt ihren Wert.",
     u"Klicken Sie die Funktion und die beiden Intervallpunkte an und geben Sie die Zahl der Teilintervalle und die Art "
     u"der Summe ein."},
    {76, u"Funktions-Term editieren", u"Ändert den Term eines Funktions-Schaubildes.",
     u"Öffnen Sie das Kontextmenü des Schaubildes, wählen Sie „Funktions-Term editieren“, geben Sie den neuen Term ein "
     u"und bestätigen Sie."},
    {77, u"Riemann-Summe ändern", u"Ändert Zahl der Teilintervalle und Art einer Riemann-Summe.",
     u"Geben Sie die neuen Werte ein und bestätigen Sie."},
    {221, nullptr, u"Zeichnet den Kegelschnitt durch fünf Punkte.", u"Klicken Sie die fünf Punkte an."},
    {222, nullptr, u"Zeichnet eine Ellipse aus ihren beiden Brennpunkten und einem Kurvenpunkt.",
     u"Klicken Sie die Brennpunkte und den Kurvenpunkt an."},
    {223, nullptr, u"Zeichnet eine Ellipse aus Mittelpunkt, Hauptscheitel und einem Punkt des Nebenkreises.",
     u"Klicken Sie die drei Punkte der Reihe nach an."},
    {224, nullptr, u"Zeichnet eine Ellipse aus Mittelpunkt und zwei konjugierten Punkten.",
     u"Klicken Sie den Mittelpunkt und die beiden Punkte an."},
    {225, nullptr, u"Zeichnet eine Parabel aus Brennpunkt und Leitgerade.", u"Klicken Sie Brennpunkt und Leitgerade an."},
    {226, nullptr, u"Zeichnet eine Parabel aus zwei Kurvenpunkten und den Richtungen ihrer Tangenten.",
     u"Klicken Sie den ersten Punkt und seine Tangentenrichtung an, dann den zweiten mit seiner Richtung."},
    {227, nullptr, u"Zeichnet eine Hyperbel aus ihren beiden Asymptoten und einem Kurvenpunkt.",
     u"Klicken Sie die Asymptoten und den Punkt an."},
    {228, nullptr, u"Zeichnet eine Hyperbel aus ihren beiden Brennpunkten und einem Kurvenpunkt.",
     u"Klicken Sie die Brennpunkte und den Punkt an."},
    {34, nullptr, u"Zeichnet die Polare eines Punktes bezüglich eines Kegelschnitts.", u"Klicken Sie Pol und Kegelschnitt an."},
    {35, nullptr, u"Konstruiert den Pol einer Geraden bezüglich eines Kegelschnitts.",
     u"Klicken Sie die Polare und den Kegelschnitt an."},
    // --- macros ---
    {141, nullptr, u"Zeichnet eine fertige Konstruktion als Makro auf: von den Startobjekten zu den Zielobjekten.",
     u"Klicken Sie die Startobjekte an und danach die Schaltfläche „Alle Startobjekte eingeben...“ im Fenster "
     u"„Fertig ?“, dann die Zielobjekte und „Alle Zielobjekte eingeben...“; geben Sie dem Makro zuletzt einen Namen "
     u"und eine Beschreibung."},
    {1217, nullptr, u"Führt ein Makro aus: die aufgezeichnete Konstruktion entsteht neu an den Startobjekten, die Sie angeben.",
     u"Wählen Sie das Makro im Menü „Makro“, oder klicken Sie die Schaltfläche „Makro ausführen“ der Werkzeugseite "
     u"„Hauptleiste“, die das zuletzt erstellte oder eingelesene Makro ausführt; klicken Sie dann die Startobjekte an, nach denen "
     u"die Statuszeile der Reihe nach fragt. F1 zeigt dabei die Beschreibung des Makros."},
    {145, u"Startobjekte eines Makros", u"Während ein Makro läuft, gibt es hier seine Startobjekte an.",
     u"Klicken Sie die Startobjekte in der verlangten Reihenfolge an; F1 zeigt die Beschreibung des Makros, Esc "
     u"bricht ab.",
     u"Die Statuszeile fragt dabei nach jedem Startobjekt mit seiner Nummer und seiner Art, etwa „1. Startobjekt: "
     u"Geben Sie einen Punkt ein !“, nach einem Startobjekt anderer Art mit „Die Startobjekte angeben.“"},
    {142, nullptr, u"Löscht ein Makro aus der Zeichnung.", u"Wählen Sie das Makro in der Liste und bestätigen Sie."},
    {143, nullptr, u"Liest ein Makro aus einer Makro-Datei (*.mak, auch ältere Formate) in die Zeichnung ein.",
     u"Wählen Sie im Dialog eine oder mehrere Dateien; jedes Makro erscheint danach im Menü „Makro“."},
    {144, nullptr, u"Schreibt ein Makro der Zeichnung in eine Makro-Datei (*.mak), damit andere Zeichnungen es importieren "
                   u"können.",
     u"Wählen Sie das Makro und den Dateinamen; die Endung .mak wird ergänzt."},
    {146, nullptr, u"Ändert Name und Beschreibung eines Makros.",
     u"Wählen Sie das Makro, ändern Sie die Texte und bestätigen Sie."},
    // --- misc ---
    {20, nullptr, u"Öffnet den Dialog „Einstellungen“ mit den Seiten Startoptionen, Darstellung, Messen, Internes, "
                  u"Menükonfiguration, Texte, Export, Abbildungen und Ortslinien.",
     u"Wählen Sie eine Seite mit ihrem Reiter, ändern Sie die Werte und klicken Sie auf „Neue Einstellungen "
     u"übernehmen“; „Abbrechen“ verwirft die Änderungen. F1 zeigt die Hilfe der gewählten Seite."},
    {241, nullptr, u"Bearbeitet das Koordinatensystem der Zeichnung: Sichtbarkeit von Ursprung und Achsen, Zahlen an "
                   u"den Achsen, das Gitter (Abstand und Art der Marken), die Achsenbeschriftung und den Maßstab, auf "
                   u"beiden Achsen gleich oder verschieden.",
     u"Ändern Sie die Angaben im Dialog und bestätigen Sie mit „Okay“."},
    {151, nullptr, u"Zeigt die Konstruktion Schritt für Schritt in der Reihenfolge ihrer Entstehung.",
     u"Mit der Eingabetaste oder einem Klick in die Zeichnung gehen Sie einen Schritt weiter, die Statuszeile "
     u"beschreibt den Schritt; nach dem letzten Schritt oder mit Esc endet die Rückblende."},
    {92, nullptr, u"Zeigt den Konstruktionstext: die Beschreibung jedes Konstruktionsschritts in Worten.",
     u"Das Fenster listet die Schritte; die zugehörigen Objekte blinken. Schließen Sie es mit „Okay“."},
    {212, nullptr, u"Legt fest, was die Animation bewegt (ein Zahlobjekt oder einen gebundenen Punkt), wie weit und wie "
                   u"schnell.",
     u"Wählen Sie das Objekt und die Werte im Fenster und bestätigen Sie; danach starten die Pfeil-Schaltflächen der "
     u"Seite „Animation“ die Bewegung."},
    {1350, nullptr, u"Prüft die Lösung einer Übungsaufgabe, wie es die Korrektheits-Prüfung der Zeichnung vorsieht.",
     u"Bearbeiten Sie die Aufgabe, klicken Sie dann auf die Schaltfläche „Korrektheit prüfen“ der Werkzeugseite "
     u"„Hauptleiste“ und, wenn die Statuszeile darum bittet, auf die Zielobjekte: das erste steht in der Bedingung "
     u"für „@1“, das zweite für „@2“ und so fort."},
    {30, nullptr, u"Prüft, ob die Lösung einer Übungsaufgabe richtig ist, und meldet das Ergebnis; danach kann die nächste "
                  u"Aufgabe folgen.",
     u"Klicken Sie die Zielobjekte an: das erste steht in der Bedingung für „@1“, das zweite für „@2“ und so fort.",
     u"Die Statuszeile zeigt dabei den Hinweistext der Aufgabe; hat sie keinen: „Geben Sie das Zielobjekt bzw. die "
     u"Zielobjekte an!“"},
    {1351, nullptr, u"Richtet die Korrektheits-Prüfung einer Übungsaufgabe ein: Hinweistext, Variablen, die Bedingung und "
                    u"die Dateien, die nach richtiger oder falscher Lösung geöffnet werden.",
     u"Füllen Sie die Felder des Dialogs aus und bestätigen Sie mit OK; eine leere Bedingung entfernt die Prüfung. In "
     u"der Bedingung steht „@1“ für das erste Zielobjekt, das der Lernende anklickt, „@2“ für das zweite und so fort "
     u"bis „@9“; die Variablen nennen zu jedem die Art des Objekts, etwa „@1=Gerade“. Eine Variable steht in jeder "
     u"Funktion, wo ein Objekt stehen kann, etwa „abs(d(P1; @1) - d(P2; @1)) < 0.01“ für eine Gerade @1, von der "
     u"P1 und P2 gleich weit entfernt sind."},
    {1352, nullptr, u"Wählt die Befehle, die das Viewer-Steuerelement auf einer HTML-Seite in seiner Werkzeugleiste anbietet.",
     u"Haken Sie die gewünschten Befehle an und bestätigen Sie; werden es mehr, prüfen Sie die Größe des Fensters in "
     u"der HTML-Seite."},
    // --- help ---
    {164, nullptr, u"Erklärt die Grundlagen: Basisobjekte und abhängige Objekte, Zugmodus, Konstruieren durch Anklicken und "
                   u"das Rücknehmen von Schritten.",
     u"Wählen Sie „Grundlagen“ im Menü „Hilfe“; beginnen Sie mit einem Punkt, einer Strecke und einem Kreis und ziehen "
     u"Sie danach die Basispunkte."},
    {165, nullptr, u"Beschreibt das Fenster: Menüleiste, Werkzeugseiten mit ihren Reitern, das Zeichenblatt und die "
                   u"Statuszeile mit Hinweisen und Gruppensymbolen.",
     u"Zeigen Sie mit der Maus auf eine Schaltfläche; ihr Hinweis nennt sie, F1 zeigt ihre Hilfeseite."},
    {166, nullptr, u"Beschreibt Tastatur und Maus: Esc beendet einen Befehl, F1 zeigt die Hilfe, F2 speichert, F3 wiederholt "
                   u"den letzten Befehl, F5 zeichnet neu, Entf löscht, die Umschalttaste verschiebt das Blatt, ein "
                   u"Rechtsklick öffnet das Kontextmenü eines Objekts.",
     u"Wählen Sie „Tastatur und Maus“ im Menü „Hilfe“."},
    {169, nullptr, u"Zeigt Version und Rechte des Programms.", u"Schließen Sie das Fenster mit „Okay“."},
    {1220, nullptr, u"Das Inhaltsverzeichnis nennt alle Menüs, Werkzeugseiten, Dialoge und Meldungen mit ihren Befehlen.",
     u"Klicken Sie auf ein Thema; jede Seite führt über „Inhaltsverzeichnis“ hierher zurück."},
    // --- dialogs and messages that ask for a topic of their own ---
    {1221, u"Einstellungen: Startoptionen", u"Die Seite „Startoptionen“ legt fest, wie das Fenster beim Programmstart "
                                            u"erscheint (Standardgröße, voller Bildschirm oder letzte Position) und ob eine "
                                            u"neue Zeichnung kein Koordinatensystem, nur Achsen oder Achsen mit Gitter zeigt.",
     u"Wählen Sie je eine Möglichkeit und übernehmen Sie mit „Neue Einstellungen übernehmen“."},
    {1222, u"Einstellungen: Darstellung", u"Die Seite „Darstellung“ legt die Form freier, fixierter und konstruierter "
                                          u"Punkte fest, die Linienart einfacher Linien und von Ortslinien, die Punktgröße, "
                                          u"die Farbe des Koordinatensystems, ob Namen die Objektfarbe tragen und ob rechte "
                                          u"Winkel mit einem Punkt markiert werden.",
     u"Klicken Sie die Schaltflächen an, um Form und Linienart zu wählen, und übernehmen Sie die Einstellungen."},
    {1223, u"Einstellungen: Messen", u"Die Seite „Messen“ legt die Nachkommastellen von Längen, Winkeln und Flächen fest, "
                                     u"ihre Einheiten, ob Winkel und Flächen orientiert gemessen werden und wie viele "
                                     u"Teilintervalle eine Riemannsumme höchstens hat.",
     u"Tragen Sie die Werte ein und übernehmen Sie die Einstellungen; ein Wert außerhalb seines Bereichs wird gemeldet."},
    {1224, u"Einstellungen: Internes", u"Die Seite „Internes“ legt Maus-Fangbereich, Standard-Zoom-Faktor, die "
                                       u"Genauigkeit von Winkel- und Längenvergleichen, das XML-Ausgabe-Format und das "
                                       u"Verhalten des Punkt-Befehls fest; „Experten-Optionen“ öffnet weitere.",
     u"Ändern Sie diese Werte nur, wenn Sie wissen, wozu, und übernehmen Sie die Einstellungen."},
    {1225, u"Einstellungen: Menükonfiguration", u"Die Seite „Menükonfiguration“ wählt, welche Befehle verfügbar sind, etwa "
                                                u"eine vereinfachte Auswahl für den Unterricht.",
     u"Wählen Sie eine Konfiguration aus der Liste; eine eigene bearbeiten Sie mit „Editieren...“. Übernehmen Sie "
     u"die Einstellungen."},
    {1226, u"Einstellungen: Texte", u"Die Seite „Texte“ legt Schriftart und -größe der Namen und Texte fest, ob Namen und "
                                    u"Maße im Konstruktionstext stehen und in welcher Form Geradengleichungen erscheinen.",
     u"Wählen Sie Schrift und Größe; die Vorschau zeigt sie. Übernehmen Sie die Einstellungen."},
    {1227, u"Einstellungen: Export", u"Die Seite „Export“ legt fest, wie Linien und Füllungen beim Drucken und Kopieren "
                                     u"gebildet werden und mit welchen Streckfaktoren die Zeichnung in die Zwischenablage "
                                     u"geht.",
     u"Setzen Sie die Haken und Faktoren und übernehmen Sie die Einstellungen."},
    {1228, u"Einstellungen: Abbildungen", u"Die Seite „Abbildungen“ legt fest, bei welchen Abbildungen (Achsen- und "
                                          u"Punktspiegelung, Verschiebung, Drehung, zentrische Streckung) automatisch Spuren "
                                          u"ergänzt werden.",
     u"Haken Sie die Abbildungen an und übernehmen Sie die Einstellungen."},
    {1229, u"Einstellungen: Ortslinien", u"Die Seite „Ortslinien“ legt den kleinsten Abstand der Stützpunkte fest und ob "
                                         u"neue Ortslinien und Einhüllende dynamisch, als Kurven oder, wo möglich, als "
                                         u"Standardkurven entstehen.",
     u"Tragen Sie den Abstand ein, setzen Sie die Haken und übernehmen Sie die Einstellungen."},
    {1231, u"Menükonfiguration bearbeiten", u"Der Editor der Menükonfigurationen legt fest, welche Befehle eine "
                                            u"Konfiguration sperrt.",
     u"Haken Sie die Befehle an, die verfügbar sein sollen, und speichern Sie die Konfiguration unter einem Namen."},
    {239, u"Schrittweite für den Zugmodus", u"Legt fest, ob sich ein Punkt beim Ziehen möglichst kontinuierlich "
                                           u"über den Bildschirm bewegt oder in Schritten einer Größe, die Sie angeben.",
     u"Öffnen Sie das Kontextmenü des Punktes und wählen Sie „Schrittweite“; wählen Sie eine der beiden Möglichkeiten, "
     u"tragen Sie gegebenenfalls die Schrittweite ein und klicken Sie auf „Okay“."},
    {140, u"Makro-Hilfe", u"Das Fenster zeigt die Beschreibung, die der Autor dem Makro mitgegeben hat, das gerade "
                          u"läuft; F1 öffnet es während des Laufs.",
     u"Lesen Sie die Beschreibung, schließen Sie das Fenster mit „Schließen“ und klicken Sie die Startobjekte an, "
     u"nach denen die Statuszeile der Reihe nach fragt."},
    {1218, u"Viewer-Befehle wählen", u"Der Dialog listet die Befehle, die das Viewer-Steuerelement in seiner Werkzeugleiste "
                                     u"zeigen kann.",
     u"Haken Sie die gewünschten Befehle an und bestätigen Sie mit „Okay“."},
    {HelpTermFunctionsContext, u"Funktionen und Operatoren in Termen",
     u"Ein Term ist ein Rechenausdruck aus Zahlen, Rechenzeichen, Funktionen und den Namen von Objekten der "
     u"Zeichnung; sein Wert ändert sich mit, wenn Sie die Zeichnung ziehen. Die Listen unten nennen alles, was ein "
     u"Term enthalten darf.",
     u"Tippen Sie den Term in das Eingabefeld eines Term-Dialogs; ein Klick auf ein Objekt der Zeichnung fügt "
     u"seinen Namen ein. Die Hilfeseite jedes Term-Dialogs führt hierher."},
    {27004, u"Standardkurve", u"Eine Ortslinie, die eine Gerade, ein Kreis oder ein Kegelschnitt ist, kann als "
                             u"Standardkurve dargestellt werden: sie wird dann genau gezeichnet und lässt sich wie eine "
                             u"solche Linie weiterverwenden.",
     u"Wählen Sie im Kontextmenü der Ortslinie die Standardkurven-Darstellung; eine Meldung sagt, ob die Umwandlung "
     u"gelungen ist. Schalten Sie sie wieder ab, gehen die Objekte verloren, die von der Standardkurve abhängen; "
     u"Planora fragt vorher."},
    {27005, u"Große Variation einer Funktion", u"Die Warnung erscheint, wenn die Werte einer eingegebenen Funktion sehr "
                                              u"stark schwanken: ihr Schaubild ist dann mühsam zu zeichnen.",
     u"Vergrößern Sie die Zeichnung oder verkleinern Sie den Anzeigebereich, so dass nur der Teil des Schaubildes "
     u"gezeigt wird, der Sie interessiert."},
    {27014, u"Winkel ohne Gradzeichen", u"Ein konstanter Winkelwert ohne Gradzeichen wird als Bogenmaß gelesen; die Frage "
                                       u"erinnert daran, bevor der Wert übernommen wird.",
     u"Meinen Sie Grad, antworten Sie „Nein“ und fügen Sie das Gradzeichen (°) an; „Ja“ übernimmt den Wert als "
     u"Bogenmaß."},
};

// The dialogs where terms are typed: the commands that ask for a value first, the context commands
// that edit a term, the term overview, the matrix editor and the correctness check.
constexpr int termDialogTopics[] = {36, 41, 42, 65, 66, 67, 68, 74, 76, 79, 96, 128, 129, 139, 157, 230, 280, 1351};

} // namespace

// Converts the array to a span, which takes its length from the array type, so an id added above
// is passed on without a count to maintain. The caller gets a read-only view and no copy; it stays
// valid for the whole run because the array has static storage. Each id listed also has a row in
// helpTexts, for instance 36 and 1351, so HelpTextOf finds a text for each of them; keep that true
// when adding one. The ids stand in ascending order, but nothing in this file depends on it.
std::span<const int> TermDialogTopics() { return termDialogTopics; }

// Looks a page's text up by its help context with a linear search over helpTexts, so rows can be
// grouped by menu and need no sorting by number. Context 145 yields the row titled "Startobjekte
// eines Makros" with its own StatusLine; HelpTermFunctionsContext, which is 1355, yields the row
// on terms; 0 or 2 match no row and yield null. Callers must therefore test the result before
// reading it, and then test Title and StatusLine too, since these may be null in a row that was
// found.
const THelpText* HelpTextOf(int context)
{
    // The search runs from the first row to the last and ends at the first equal Context, so a
    // second row with the same number would compile but could not be reached from here. The lambda
    // copies the context, a plain int, and takes each row by reference, so no row is copied while
    // comparing. With no match the result is the end position, one past the last row, which must
    // not be dereferenced.
    const auto it = std::find_if(std::begin(helpTexts), std::end(helpTexts),
                                 [context](const THelpText& t) { return t.Context == context; });
    // The end position has to be tested first, as it refers to no row; it becomes null, the sign
    // for "no text for this context". Otherwise the address of the row inside the static table is
    // returned, not that of a temporary, so the pointer stays valid for the whole run. It is not
    // owned by the caller and must not be deleted, and the row behind it is constant.
    return it == std::end(helpTexts) ? nullptr : &*it;
}

// Gives callers the whole table for walking through every row, where HelpTextOf fetches a single
// one. Rows come in the order written above, which begins with the menus and ends with the dialogs
// and messages, not in numeric order: 1281 is first and 27014 last. The span's length follows the
// array, so a new row appears here and in HelpTextOf without further changes. As with the term
// dialog ids, it is a read-only view of static data that the caller may keep, and pointers to its
// rows equal those HelpTextOf returns.
std::span<const THelpText> HelpTexts() { return helpTexts; }

} // namespace planora
