// German texts of the command engine: the status-bar prompts of the command table and the
// prompts of a macro's start objects.
#include "mainwin/shared/CommandTable.h"

#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "support/GlobVars.h"

namespace planora {

namespace {

// The rows of StandardCommandRows refer to these prompts by number: CMD_SEGMENT holds 3 and so
// asks for the two ends of the segment. Renumbering an entry would give commands a wrong prompt
// without any compile error, because IsValidHintId tests only the range. Ids 113 to 119 are empty
// and fill the table up to HintTextCount. HintText does no formatting for this table, so the %s in
// entry 60 is left to whoever asks for it.
constexpr TextTableDefault hintDefaults[] = {
    {0, u"Zugmodus"},
    {1, u"Irgend ein Objekt angeben."},
    {2, u"Einen Punkt (durch Klicken) erzeugen."},
    {3, u"Anfangs- und Endpunkt der Strecke angeben."},
    {4, u"Zwei Punkte angeben."},
    {5, u"Mittelpunkt und Kreispunkt angeben."},
    {6, u"Die drei Ecken angeben."},
    {7, u"Die Gerade aufziehen."},
    {8, u"Den Kreis aufziehen."},
    {9, u"Einen Punkt angeben."},
    {10, u"Zwei Linien angeben."},
    {11, u"Eine Strecke (oder zwei Punkte) angeben."},
    {12, u"Den zu spiegelnden Punkt und die Spiegelachse bzw. das Symmetriezentrum angeben. "},
    {13, u"Schenkel-, Scheitel- und Schenkelpunkt angeben."},
    {14, u"Einen Punkt und eine Gerade (oder Strecke) angeben."},
    {15, u"Die Startobjekte angeben."},
    {16, u"Einen Basispunkt und eine Linie angeben."},
    {17, u"Einen gebundenen Punkt angeben."},
    {18, u"Zwei Objekte angeben."},
    {19, u"Die Zeichnung verschieben."},
    {20, u"Einen Punkt angeben, dessen Ortslinie aufgezeichnet werden soll."},
    {21, u"An einem Basispunkt ziehen...."},
    {22, u"Rückblende : "},
    {23, u"Einen neuen Wert (oder Term) für den Radius eingeben."},
    {24, u"Den Mittelpunkt angeben."},
    {25, u"Einen neuen Wert für die Länge der Strecke eingeben."},
    {26, u"Anfangspunkt und Richtung zum Endpunkt angeben."},
    {27, u"Einen neuen Wert (oder Term) für die Winkelgröße eingeben."},
    {28, u"Einen Punkt auf dem 1. Schenkel, den Scheitelpunkt und die Orientierung angeben."},
    {29, u"Die Linie angeben, auf der der Punkt erzeugt werden soll."},
    {30, u"Einen Winkel (direkt oder durch drei Punkte) angeben."},
    {31, u"Das zu benennende Objekt eingeben."},
    {32, u"Das zu löschende Objekt eingeben."},
    {33, u"Das zu verbergende bzw. sichtbar zu machende Objekt eingeben."},
    {34, u"Die Eckpunkte des N-Ecks eingeben."},
    {35, u"Die zu überwachenden Terme eingeben."},
    {36, u"Den (neuen) Ort für den Ursprung angeben."},
    {37, u"Das zu bearbeitende Objekt angeben."},
    {38, u"Die Terme für die Koordinaten des Punktes eingeben."},
    {39, u"Einen ungebundenen Basispunkt angeben."},
    {40, u"Einen Koordinatenpunkt angeben."},
    {41, u"Einen ungebundenen Basispunkt oder einen Koordinatenpunkt angeben."},
    {42, u"Einen Punkt auf dem 1. Schenkel und den Scheitelpunkt angeben."},
    {43, u"Die zu messende Strecke eingeben."},
    {44, u"Einen Punkt auf dem 1. Schenkel und den Scheitelpunkt angeben."},
    {45, u"Den Startpunkt des Bogens, den Mittelpunkt und einen Punkt in Richtung zum Endpunkt angeben."},
    {46, u"Ein N-Eck angeben."},
    {47, u"Das zu spiegelnde Objekt und die Spiegelachse angeben."},
    {48, u"Den Anfangspunkt und einen Punkt auf der Halbgeraden angeben."},
    {49, u"Editieren..."},
    {50, u"Einen Punkt und den zugehörigen verschobenden Punkt angeben."},
    {51, u"Das zu verschiebende Objekt und den Verschiebungsvektor angeben."},
    {52, u"Einen zu drehenden Punkt, das Drehzentrum und einen Zielpunkt angeben."},
    {53, u"Das zu drehende Objekt, das Drehzentrum und einen Drehwinkel angeben."},
    {54, u"Den Fußpunkt und die Spitze angeben, oder: den Fußpunkt und einen \"Vatervektor\" angeben."},
    {55, u"Das zu spiegelnde Objekt und das Symmetriezentrum angeben."},
    {56, u"Einen Punkt und seinen Spiegelpunkt angeben."},
    {57, u"Das zu spiegelnde Objekt (Punkt, Gerade oder Kreis) und den Kreis angeben, an dem gespiegelt werden soll."},
    {58, u"Geben Sie den Zahlbereich und den aktuellen Wert des Zahl-Objekts ein."},
    {59, u"Geben Sie den Ort an, an dem das Zahl-Objekt erscheinen soll."},
    {60, u" (%s vorselektiert)"},
    {61, u"Klicken Sie auf die Stelle, an der die Term-Anzeige erzeugt werden soll."},
    {62, u"Geben Sie einen neuen Term ein oder editieren Sie den vorhandenen!"},
    {63, u"Einen Punkt, das Streckzentrum und den Bildpunkt des ersten Punktes angeben."},
    {64, u"Das zu streckende Objekt, das Streckzentrum und den Streckfaktor angeben."},
    {65, u"Mit der ESC-Taste können Sie das Blinken beenden."},
    {66, u"Wählen Sie die zu editierende Textbox aus!"},
    {67, u"Geben Sie erst die Textbox an und dann das Objekt, an das sie gebunden werden soll."},
    {68, u"Geben Sie das Objekt an, an das die Textbox gebunden werden soll."},
    {69, u"Geben Sie den Rand des neu zu füllenden Bereiches an oder klicken Sie auf eine schon existierende Füllung."},
    {70, u"Geben Sie die zu bearbeitende Füllung an, dann die Schnittlinie und schließlich die gewünschte Teilfläche!"},
    {71, u"Klicken Sie auf diejenige der beiden Halbebenen, die Sie meinen!"},
    {72, u"Geben Sie die Textbox an, deren Bindung Sie lösen wollen!"},
    {73, u"Geben Sie die Fläche an, die Sie nach vorne holen wollen!"},
    {74, u"Wählen Sie zunächst das Objekt aus, das die Animation steuern soll!"},
    {75, u"Animation läuft..."},
    {76, u"Geben Sie die Linie an, an die der Punkt gebunden werden soll!"},
    {77, u"Geben Sie 5 Punkte an, durch die der Kegelschnitt gehen soll!"},
    {78, u"Geben Sie einen Punkt an, sowie zwei Geraden, auf denen die Streckenendpunkte liegen sollen."},
    {79, u"Klicken Sie ein Objekt an, um es zur Gruppe hinzuzufügen oder aus ihr zu entfernen."},
    {80, u"Gruppen-Eigenschaften editieren..."},
    {81, u"Geben Sie den Funktionsterm ein!"},
    {82, u"Geben Sie den Berührpunkt der gewünschten Tangente an!"},
    {83, u"Geben Sie den Kurvenpunkt an, in dem die Normale errichtet werden soll."},
    {84, u"Geben Sie die beiden Brennpunkte und einen Punkt auf der Ellipse an."},
    {85, u"Geben Sie den Mittelpunkt, einen Hauptscheitel und einen Punkt auf dem Nebenkreis an."},
    {86, u"Geben Sie den Mittelpunkt an, sowie zwei konjugierte Punkte auf der Ellipse."},
    {87, u"Geben Sie den Brennpunkt und die Leitgerade an."},
    {88, u"Geben Sie die beiden Brennpunkte und einen Punkt auf der Hyperbel an."},
    {89, u"Geben Sie den ersten Parabelpunkt und die Tangentenrichtung an!"},
    {90, u"Geben Sie den zweiten Parabelpunkt und die Tangentenrichtung an!"},
    {91, u"Geben Sie die beiden Asymptoten und einen Punkt auf der Hyperbel an!"},
    {92, u"Das abzubildende Objekt angeben."},
    {93, u"Geben Sie die (obere) Randfunktion und das Integrationsintervall (2 Punkte) an!"},
    {94, u"Geben Sie die untere Randfunktion an oder klicken Sie auf die x-Achse!"},
    {95, u"Geben Sie das Zielobjekt bzw. die Zielobjekte an!"},
    {96, u"Geben Sie die Kurve an, an die die Tangente gelegt werden soll."},
    {97, u"Geben Sie die Kurve an, auf der die Normale errichtet werden soll."},
    {98, u"Geben Sie die 3 Punkte an, durch die der Kreis laufen soll."},
    {99, u"Geben Sie 2 Punkte oder Kreise ein."},
    {100, u"Geben Sie den Pol und den Kegelschnitt ein."},
    {101, u"Geben Sie die Polare und den Kegelschnitt ein."},
    {102, u"Geben Sie die Fläche an, deren Inhalt gemessen werden soll."},
    {103, u"Geben Sie die zwei Endpunkte einer Strecke ein."},
    {104, u"Geben Sie die gewünschte Anzahl der Ecken für das regelmäßige N-Eck ein."},
    {105, u"Geben Sie die Randfunktion und das Integrationsintervall (2 Punkte) an!"},
    {106, u"Geben Sie die Anzahl der Teilintervalle und die Art der Riemann-Summe ein."},
    {107, u"Geben Sie eine Radius-Strecke ein, und dann den Mittelpunkt."},
    {108, u"Geben Sie den Punkt an, den Sie in einen freien Basispunkt verwandeln wollen."},
    {109, u"Geben Sie die zwei Punkte an, die Sie zusammenführen wollen."},
    {110, u"Geben Sie die neue x-Koordinate ein."},
    {111, u"Klicken Sie an die Stelle, wo der Gitterpunkt erzeugt werden soll."},
    {112, u"Eine Gerade angeben, deren Einhüllende aufgezeichnet werden soll."},
    {113, u""},
    {114, u""},
    {115, u""},
    {116, u""},
    {117, u""},
    {118, u""},
    {119, u""},
};
// Compares only the number of entries, so a doubled or skipped id goes unnoticed here.
// HintTextCount also bounds IsValidHintId and the range test in HintText; when a prompt is added
// at the end, raising it lets the rows use the new id.
static_assert(std::size(hintDefaults) == HintTextCount);

// Resource ids of the macro start prompts: MacroStartTextBase + k for hint id -k.
constexpr int MacroStartTextBase = 22000;
// Lies above the ids 22001 to 22007 that the seven start prompts take, so it cannot meet one of
// them. A further start prompt would have to stay below 22010 and would also need IsMacroStartHint
// widened.
constexpr int MacroStartSeparatorId = 22010;

// The offsets mirror the HINT_MACRO_ constants with the sign turned: HINT_MACRO_CONIC is -6 and
// its text has offset 6. Keep both in step, since HintText computes the id instead of searching
// for it. Only the polygon text has a %d, and only that one is formatted. The separator carries
// its own full stop and blanks because HintText joins the parts without adding any.
constexpr ResourceText macroStartTexts[] = {
    {MacroStartTextBase + 1, u"Geben Sie einen Punkt ein !"},
    {MacroStartTextBase + 2, u"Geben Sie eine Strecke ein !"},
    {MacroStartTextBase + 3, u"Geben Sie eine Gerade (oder Strecke) ein !"},
    {MacroStartTextBase + 4, u"Geben Sie einen Kreis ein !"},
    {MacroStartTextBase + 5, u"Geben Sie ein %d-Eck ein !"},
    {MacroStartTextBase + 6, u"Geben Sie einen Kegelschnitt ein !"},
    {MacroStartTextBase + 7, u"Geben Sie ein Zahlobjekt ein !"},
    {MacroStartSeparatorId, u". Startobjekt: "},
};

} // namespace

// Fills two separate stores: HintText reads the prompts 0 to 119 through HintTexts and the macro
// start texts through ResStr. HintText does not call this function itself, unlike WindowCmdText,
// which registers its texts on request, so call it before the first prompt is needed.
void InitCommandTexts()
{
    // The flag is shared by all callers and lasts as long as the program, so the two tables are
    // handed over by the first call only.
    static bool registered = false;
    if (registered)
        return;
    // Set before the registrations, so a call that came back here while they run would return at
    // once and not register a second time.
    registered = true;
    RegisterTextTableDefaults(TextTable::Hint, hintDefaults);
    ResourceStrings::RegisterDefaults(macroStartTexts);
}

// The id alone chooses the path: 0 to 119 and -15 give a finished prompt and ignore startNo and
// vertexCount, while -1 to -7 build one. For example, HintText(-4, 2) gives "2. Startobjekt: Geben
// Sie einen Kreis ein !", and HintText(-5, 1, 4) gives "1. Startobjekt: Geben Sie ein 4-Eck ein
// !".
QString HintText(int hintId, int startNo, int vertexCount)
{
    // Needs its own case because -15 lies outside the macro start range of -1 to -7; without it
    // the test further down would return an empty text. RewriteRunMacroRow stores this id for
    // start objects of the Other kind.
    if (hintId == HINT_MACRO_OTHER)
        return HintTexts(HINT_RUN_MACRO);
    // The bounds are checked before the id is used for the lookup. An empty result is possible
    // here too, for the unused ids 113 to 119.
    if (hintId >= 0 && hintId < HintTextCount)
        return HintTexts(hintId);
    // Ids such as -8 or 120 end here. From this point on hintId is known to be between -7 and -1,
    // which the subtraction below relies on.
    if (!IsMacroStartHint(hintId))
        return {};
    // The id is negative, so subtracting it adds: -4 gives 22000 + 4 = 22004, the circle text.
    QString prompt = ResStr(MacroStartTextBase - hintId);
    // Only this text has a placeholder. A caller that leaves out vertexCount gets the default 0
    // and so the words "0-Eck", so pass the real number of corners with this id.
    if (hintId == HINT_MACRO_POLYGON)
        prompt = Format(prompt, {vertexCount});
    // startNo is printed as given, without counting from 0 or 1 here. Its default of 0 would read
    // "0. Startobjekt: ", so callers using a macro start id should pass the number to be shown.
    return QString::number(startNo) + ResStr(MacroStartSeparatorId) + prompt;
}

} // namespace planora
