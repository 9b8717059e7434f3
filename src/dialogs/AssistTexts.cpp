/*
 * Supplies the German wording of several dialogs: a table pairs ids with texts, and one
 * registration hands the whole table to the resource string store as defaults. A text is then
 * asked for by id through the store, not from the table, so registration has to come before the
 * first lookup. Some texts are templates: a "#" is filled in by ReplaceFirstHash, while a "%s" is
 * left to the caller's own formatting. Others are fragments of one sentence that are joined around
 * a quoted word. The only state is the flag that lets the registration happen once.
 */
#include "dialogs/AssistTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Blanks at the ends of a text matter where it is a fragment: "Der ", the quoted AT_NextWord and
// "-Knopf ist nur aktiviert, ..." form one sentence, so trimming would glue words together.
// Literals split over several source lines are joined without a separator, so each break needs its
// blank inside the quotes. The number and order of the "%s" marks are part of the contract with
// the caller: AT_AskText takes the point first and the line second, AT_EditGroup and
// AT_DeleteEmptyGroup take the group name.
constexpr ResourceText assistTexts[] = {
    {AT_RiemannCaption, u"Riemann-Summe erzeugen"},
    {AT_RiemannCount, u"Anzahl der Teilintervalle: "},
    {AT_RiemannKind, u"Art der Riemann-Summe: "},
    {AT_UpperSum, u"Obersumme"},
    {AT_LowerSum, u"Untersumme"},

    {AT_MappingCaption, u"Abbildung editieren"},
    {AT_MappingEditCaption, u"Abbildungsmatrix editieren"},
    {AT_MappingEditInfo, u"Sie können die Koeffizienten der Abbildungsmatrix hier direkt editieren. Bitte geben Sie "
                         u"die gewünschten Terme ein!"},
    {AT_MappingViewCaption, u"Abbildungsmatrix anschauen"},
    {AT_MappingViewInfo, u"Die Terme für die Koeffizienten der Abbildungsmatrix sind durch die Elternobjekte dieser "
                         u"Abbildung festgelegt und können daher nicht direkt editiert werden."},
    {AT_SyntaxError, u"Ein Term enthält einen Syntax-Fehler."},

    {AT_DialogCaption, u"Dialog"},
    {AT_Next, u"Weiter >>"},
    {AT_Help, u"&Hilfe"},
    {AT_Finish, u"Fertigstellen"},

    {AT_AssistantCaption, u"Assistent für das Erstellen affiner Abbildungen"},
    {AT_ChooseKind, u"Wählen Sie bitte zunächst die Art der gewünschten affinen Abbildung aus:"},
    {AT_AxisGroup, u"Affinitäten mit einer Fixpunkt-Geraden (Achse) :"},
    {AT_FixPointGroup, u"Affinitäten mit genau einem Fixpunkt :"},
    {AT_GeneralGroup, u"Allgemeine Affinität :"},
    {AT_KindShear, u"Scherung"},
    {AT_KindStretch, u"Orthogonale axiale Streckung"},
    {AT_KindObliqueReflection, u"Schrägspiegelung"},
    {AT_KindAxial, u"Allgemeine axiale Affinität"},
    {AT_KindEuler, u"Euler'sche Affinität"},
    {AT_KindRotation, u"Affin-Drehung"},
    {AT_KindThreePairs, u"festgelegt durch 3 Punkt-Bildpunkt-Paare"},
    {AT_KindMatrix, u"festgelegt durch 6 Koeffizienten (Matrix)"},
    {AT_NameShear, u"Scherung"},
    {AT_NameStretch, u"orthogonalen axialen Streckung"},
    {AT_NameObliqueReflection, u"Schrägspiegelung"},
    {AT_NameAxial, u"allgemeinen Achsenaffinität"},
    {AT_NameEuler, u"Euler'schen Affinität"},
    {AT_NameRotation, u"Affin-Drehung"},
    {AT_NameGeneral, u"allgemeinen Affinität"},

    {AT_Page2Caption, u"Festlegen einer #"},
    {AT_Page2aCaption, u"Festlegen einer Euler'schen Affinität"},
    {AT_Page2bCaption, u"Festlegen einer allgemeinen Achsen-Affinität"},
    {AT_Page2cCaption, u"Festlegen einer Affin-Drehung"},
    {AT_Page2dCaption, u"Festlegen einer allgemeinen Affinität"},
    {AT_Page2eCaption, u"Festlegen einer affinen Abbildung durch eine Matrix"},
    {AT_Page2Head, u"Zur Festlegung einer jeden Achsenaffinität müssen Sie die Affinitätsachse sowie ein "
                   u"Punkt-Bildpunkt-Paar angeben."},
    {AT_Page2aHead, u"Eine Euler'sche Affinität hat zwei Fixgeraden, die sich in dem einzigen Fixpunkt der Abbildung "
                    u"schneiden. "},
    {AT_Page2bHead, u"Um eine Achsenaffinität zu definieren, müssen Sie die Affinitätsachse sowie ein "
                    u"Punkt-Bildpunkt-Paar angeben."},
    {AT_Page2cHead, u"Um eine Affin-Drehung zu definieren, müssen Sie den Drehpunkt sowie zwei Punkt-Bildpunkt-Paare "
                    u"angeben."},
    {AT_Page2dHead, u"Eine allgemeine Affinität ist durch drei Punkt-Bildpunkt-Paare festgelegt. Dabei müssen sowohl "
                    u"die drei Punkte als auch die drei Bildpunkte jeweils paarweise voneinander verschieden sein."},
    {AT_Page2eHead, u"Zur Festlegung einer Affinität durch eine Abbildungs-Matrix geben Sie bitte die folgenden 6 "
                    u"Koeffizienten ein:"},

    {AT_Axis2, u"Geben Sie zunächst eine Gerade an, die die Achse (Fixpunktgerade) Ihrer # werden soll."},
    {AT_PointNearAxis, u"Geben Sie nun einen Punkt an, der nicht zu dicht bei der Achse liegt."},
    {AT_Image2, u"Geben Sie als letztes den Bildpunkt des zuvor angegebenen Punktes an. Bei einer # muss er auf der "
                u"rot blinkenden Geraden liegen. Auch wenn Sie nicht genau auf diese Gerade klicken, wird ein schon "
                u"existierender Bildpunkt automatisch an sie gebunden bzw. ein neuer auf ihr erzeugt. "},
    {AT_Euler1, u"Geben Sie zunächst eine Geraden an, die eine Fixgerade Ihrer Euler'schen Affinität werden soll."},
    {AT_Euler2, u"Geben Sie nun eine zweite Gerade ein, die die erste Gerade in genau einem Punkt schneidet. "},
    {AT_Euler3, u"Geben Sie nun einen Punkt an, der auf keiner der beiden Fixgeraden liegt."},
    {AT_Euler4, u"Geben Sie als letztes den Bildpunkt des zuvor angegebenen Punktes an. Er darf ebenfalls nicht auf "
                u"einer der Fixgeraden liegen. "},
    {AT_Axis2b, u"Geben Sie zunächst eine Gerade an, die die Achse (Fixpunktgerade) Ihrer allgemeinen "
                u"Achsen-Affinität werden soll."},
    {AT_Image2b, u"Geben Sie als letztes den Bildpunkt des zuvor angegebenen Punktes an. Er darf ebenfalls nicht zu "
                 u"dicht bei der Achse liegen."},
    {AT_Rot1, u"Geben Sie zunächst den Drehpunkt (Fixpunkt) Ihrer Affin-Drehung an."},
    {AT_Rot2, u"Geben Sie nun einen ersten Punkt an, der nicht zu dicht beim Drehpunkt liegt."},
    {AT_Rot3, u"Geben Sie dann den Bildpunkt des ersten Punktes an. "},
    {AT_Rot4, u"Geben Sie nun einen zweiten Punkt ein, der ebenfalls nicht zu dicht beim Drehpunkt liegt."},
    {AT_Rot5, u"Geben Sie schließlich den Bildpunkt des zweiten Punktes ein."},
    {AT_Pair1, u"Geben Sie den ersten Punkt an."},
    {AT_PairImage, u"Geben Sie den zugehörigen Bildpunkt an."},
    {AT_Pair2, u"Geben Sie den zweiten Punkt an."},
    {AT_Pair3, u"Geben Sie den dritten Punkt an."},

    {AT_MatrixNote, u"Die 6 Koeffizienten können Konstanten sein, aber auch Terme, die Referenzen auf andere Objekte "
                    u"der Zeichnung enthalten."},
    {AT_NextButtonNote1, u"Der "},
    {AT_NextWord, u"Weiter"},
    {AT_NextButtonNote2, u"-Knopf ist nur aktiviert, wenn alle 6 Koeffizienten gültige Konstanten oder Terme "
                         u"enthalten."},

    {AT_Page3Caption, u"Festlegen einer #"},
    {AT_FailureCaption, u"Fehler !!!"},
    {AT_Success, u"Die Erstellung der gewünschten # war erfolgreich."},
    {AT_SuccessHow1, u"Um Ihre neue Abbildung auf geometrische Objekte anzuwenden, klicken Sie auf den (nun aktiven) "
                     u"Knopf "},
    {AT_SuccessHowButton, u"Objekt abbilden mit..."},
    {AT_SuccessHow3, u" auf der Werkzeugleiste "},
    {AT_SuccessHowPage, u"Abbildungen"},
    {AT_SuccessHow5, u" und wählen Sie aus dem dann erscheinenden Menü diese Abbildung aus. Danach müssen Sie nur noch "
                     u"das abzubildende Objekt angeben."},
    {AT_ApplyAtOnce, u"Ich will meine neue Abbildung sofort auf ein schon existierendes Objekt meiner Zeichnung "
                     u"anwenden."},
    {AT_Failed, u"Die Erstellung der gewünschten # ist fehlgeschlagen. Die eingegebenen Daten bestimmen keine gültige "
                u"affine Abbildung."},
    {AT_FailedWhy, u"Die Abbildung kann nicht erstellt werden. Möglicherweise haben Sie die definierenden Objekte nicht "
                   u"in der richtigen Reihenfolge angegeben. Oder Sie haben bei der Eingabe ein ungeeignetes Objekt "
                   u"angegeben."},
    {AT_FailedRepeat, u"Sie können die Definition der gewünschten # jederzeit wiederholen."},
    {AT_Exists, u"Die Erstellung der gewünschten # ist fehlgeschlagen, weil diese Abbildung schon in Ihrer Zeichnung "
                u"vorhanden ist."},
    {AT_ExistsWhy, u"Dieselbe Abbildung kann nicht mehrfach erstellt werden. Benutzen Sie bitte die schon vorhandene "
                   u"Abbildung! "},

    {AT_AskCaption, u"Planora braucht Ihre Hilfe!"},
    {AT_AskText, u"Planora kann nicht entscheiden, ob der Punkt %s wirklich immer auf der Geraden %s liegen wird. Dies "
                 u"ist jedoch für eine korrekte Definition der gewünschten Achsenaffinität unbedingt notwendig. Bitte "
                 u"wählen Sie eine der folgenden 3 Möglichkeiten aus:"},
    {AT_AskYes, u"Ja, ich bin sicher, dass der Punkt immer auf der Geraden liegen wird, wie auch immer man die "
                u"Zeichnung verzieht."},
    {AT_AskNew, u"Nein, ich bin nicht sicher. Daher soll Planora einen neuen Punkt erzeugen, der an die Gerade "
                u"gebunden ist und daher immer auf ihr liegen wird."},
    {AT_AskAbandon, u"Ich möchte die Definition der Achsenaffinität abbrechen."},

    {AT_NewGroup, u"Neue Gruppe anlegen"},
    {AT_EditGroup, u"Gruppe \"%s\" editieren"},
    {AT_GroupName, u" Gruppen-Name : "},
    {AT_Visibility, u" Sichtbarkeit : "},
    {AT_Static, u"statisch, mit folgendem Startwert :"},
    {AT_Visible, u"sichtbar"},
    {AT_Invisible, u"unsichtbar"},
    {AT_Dynamic, u"dynamisch, über die Bedingung :"},
    {AT_AddObjects, u"Objekte hinzufügen / entfernen"},
    {AT_Close, u"Schließen"},
    {AT_NeedName, u"Bitte geben Sie der Gruppe eine eindeutige Bezeichnung!"},
    {AT_BadCondition, u"Ungültige Boolsche Bedingung!"},
    {AT_MembersCaption, u"Objekte zur Gruppe hinzufügen oder entfernen"},
    {AT_MembersText1, u"Um ein Objekt hinzuzufügen oder zu entfernen, klicken Sie es in der Zeichnung an. Wenn Sie "
                      u"auf "},
    {AT_MembersOkay, u"Okay"},
    {AT_MembersText2, u" klicken, werden alle blinkenden Objekte in die Gruppe übernommen. "},
    {AT_SelectAll, u"Alle Objekte anwählen"},
    {AT_UnselectAll, u"Alle Objekte abwählen"},
    {AT_DeleteEmptyGroup, u"Eine gültige Gruppe muss mindestens ein Objekt enthalten.\r\nDie aktuelle Gruppe ist "
                          u"jedoch derzeit leer.\r\n\nWollen Sie die Gruppe \"%s\" löschen?"},
};

} // namespace

// Has to run before the first AssistText or Quoted, since neither of them registers anything by
// itself. Each dialog that uses these texts may call it without knowing whether another one
// already did: the first call does the work and later ones return at the flag.
void RegisterAssistTexts()
{
    // The flag lives as long as the program, not as long as a dialog, so opening a second dialog
    // does not hand the table over again.
    static bool registered = false;
    if (registered)
        return;
    // Set before the table is handed over, so a call that came in during the registration would
    // already return above.
    registered = true;
    // The array is passed whole, so a new row needs no change here. A new id without a row in the
    // table gets no default from this call.
    ResourceStrings::RegisterDefaults(assistTexts);
}

// The enum value itself is the resource id, so the numbers must stay distinct. Within a group they
// count up from a fixed start, and a group may grow only as far as the next start: AT_KindMatrix
// comes out as 24442 and AT_NameShear is set to 24450, which leaves 24443 to 24449 free.
QString AssistText(TAssistText id) { return ResStr(int(id)); }

// Puts the name of the chosen kind of mapping into a template. "Festlegen einer #" with
// AT_NameShear becomes "Festlegen einer Scherung". The AT_Name texts are inflected for this place,
// after words such as "einer", "Ihrer" or "der gewünschten": AT_NameStretch reads "orthogonalen
// axialen Streckung", whereas the radio button text AT_KindStretch reads "Orthogonale axiale
// Streckung" and would not fit the sentence. The text parameter is taken by value, so the caller's
// string stays unchanged.
QString ReplaceFirstHash(QString text, const QString& s)
{
    // In "Festlegen einer #" the mark is found at index 16; a text without one gives -1.
    const int at = int(text.indexOf(QLatin1Char('#')));
    // One character is replaced by the whole of s, and the search is not repeated. A "#" inside s
    // therefore stays as it is, and so would a second one in the template; the templates in the
    // table hold one each.
    if (at >= 0)
        text.replace(at, 1, s);
    // Without a "#" the text comes back as it was, so fixed captions such as AT_Page2aCaption can
    // take the same path as templates.
    return text;
}

// Used for words that name a control within a sentence: AT_NextWord yields "Weiter" with the marks
// included. The marks are added here and not stored in the table, so the same entry also serves as
// a plain word through AssistText.
QString Quoted(TAssistText id) { return QLatin1Char('"') + AssistText(id) + QLatin1Char('"'); }

} // namespace planora
