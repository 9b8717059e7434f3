// The German texts of the construction families.
#include "mainwin/ConstructionCommands.h"

#include "mainwin/shared/ConstructionRoutines.h"
#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// The table holds nine of the twelve ids of TConstructionText. The three named in the assertion
// below have no entry here, so their texts have to come from another table.
constexpr ResourceText constructionTexts[] = {
    {CT_AreaNotFinite, u"Diese Fläche hat keinen endlichen Inhalt."},
    {CT_LineEnclosesNoArea, u"Diese Linie umschließt keine messbare Fläche."},
    {CT_AngleNotMeasured, u"Der Winkel konnte nicht gemessen werden."},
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

// The ids here count up from 25100 by position, which puts CT_NoMappingFound at 25104. An id
// inserted ahead of it would shift that number away from its CR_ twin, and the build stops here
// before a wrong text can appear.
static_assert(int(CT_InputsNotDistinct) == int(CR_InputsNotDistinct) && int(CT_NoMappingFound) == int(CR_NoMappingFound) &&
              int(CT_MappingNotApplicable) == int(CR_MappingNotApplicable));

} // namespace

void RegisterConstructionTexts()
{
    // The flag is set before the registering starts, so a repeated or nested call returns at once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(constructionTexts);
    // The texts the viewer's executor shows as well.
    RegisterCommandRoutineTexts();
}

QString ConstructionText(TConstructionText id)
{
    // Each lookup registers first, so a caller such as DropRepeatedLastInput depends on no
    // start-up order.
    RegisterConstructionTexts();
    return ResStr(id);
}

} // namespace planora
