// The German texts of the construction families.
#include "mainwin/ConstructionCommands.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

constexpr ResourceText constructionTexts[] = {
    {CT_InputsNotDistinct, u"Die Eingabe-Objekte müssen alle verschieden voneinander sein."},
    {CT_AreaNotFinite, u"Diese Fläche hat keinen endlichen Inhalt."},
    {CT_LineEnclosesNoArea, u"Diese Linie umschließt keine messbare Fläche."},
    {CT_AngleNotMeasured, u"Der Winkel konnte nicht gemessen werden."},
    {CT_NoMappingFound, u"Kein Abbildungsobjekt gefunden!"},
    {CT_MappingNotApplicable, u"Die aktuelle Abbildung ist auf dieses Objekt nicht anwendbar."},
    {CT_BadVertexCount, u"Die eingegebene Anzahl der Ecken ist ungültig.\r\nPlanora kann nur reguläre Polygone mit "
                        u"mindestens 3\r\nund höchstens 100 Ecken darstellen.\r\n\nDer Befehl wird abgebrochen."},
    {CT_LocusIsLine, u"Die Ortslinienpunkte scheinen auf einer Geraden zu liegen.\r\n\nSoll Planora in Zukunft "
                     u"versuchen, an Stelle der eigentlichen\r\nOrtslinie diese Gerade zu verwenden und anzuzeigen?"},
    {CT_LocusIsCircle, u"Die Ortslinienpunkte scheinen auf einem Kreis zu liegen.\r\n\nSoll Planora in Zukunft "
                       u"versuchen, an Stelle der eigentlichen\r\nOrtslinie diesen Kreis zu verwenden und anzuzeigen?"},
    {CT_LocusIsConic, u"Die Ortslinienpunkte scheinen auf einem Kegelschnitt zu liegen.\r\n\nSoll Planora in "
                      u"Zukunft versuchen, an Stelle der eigentlichen\r\nOrtslinie diesen Kegelschnitt zu verwenden "
                      u"und anzuzeigen?"},
    {CT_CollectGenerators, u"Alle erzeugenden Punkte eingeben..."},
    {CT_VertexCountCaption, u" Anzahl der Ecken : "},
};

} // namespace

void RegisterConstructionTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(constructionTexts);
}

QString ConstructionText(TConstructionText id)
{
    RegisterConstructionTexts();
    return ResStr(id);
}

} // namespace planora
