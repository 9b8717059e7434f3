// German texts of circles, arcs, intersection points and constructed lines.
#include "platform/ResourceStrings.h"
#include "primitives/GArc.h"
#include "primitives/GCircle.h"
#include "primitives/GCircle3P.h"
#include "primitives/GMappedCircle.h"
#include "support/GlobVars.h"

namespace planora {

namespace {
// Each entry pairs a text index with a template. FillInfoTemplate puts the value in place of "%s"
// or "%d" and then inserts the names one after another, so the order of the question marks must
// match the name list in the matching GetInfo. The arc text, for example, takes five names: arc,
// start, centre, centre again, end.
const TextTableDefault CircleInfoTable[] = {
    {OI_Circle, u"?  ist ein Kreis um ? durch ?"},
    {OI_BaseCircle, u"?  ist ein Basiskreis"},
    {OI_FixCircle, u"?  ist ein Kreis um ? mit dem festen Radius %s cm"},
    {OI_ConicsIntersection, u"?  ist der %d. Schnittpunkt der Kegelschnitte ? und ?"},
    {OI_LineConicIntersection, u"?  ist der %d. Schnittpunkt der Linie ? mit dem Kegelschnitt ?"},
    {OI_CirclesIntersection, u"?  ist der %d. Schnittpunkt der Kreise ? und ?"},
    {OI_LineCircleIntersection, u"?  ist der %d. Schnittpunkt der Linie ? mit dem Kreis ?"},
    {OI_ObsoleteObject, u"[=- ?  ist ein veraltetes Objekt vom Typ \"%s\") -=]"},
    {OI_LinesIntersection, u"?  ist der Schnittpunkt der Linien ? und ?"},
    {OI_Arc, u"?  ist ein Bogen mit Startpunkt ? um den Mittelpunkt ? bis zum Strahl [ ? ; ? )"},
    {OI_MappedCircle, u"?  ist das Bild des Kreises ? bei der "},
    {OI_LocusCircle, u"?  ist ein Kreis, auf dem alle Punkte der Ortslinie ? liegen"},
    {OI_LocusCircleInvalid, u"?  ist ein Kreis, auf dem alle Punkte der Ortslinie ? liegen sollten."},
    {OI_Pole, u"?  ist der Pol zur Polaren ? beim Kegelschnitt ?."},
    {OI_Vertex, u"?  ist ein Eckpunkt des regulären N-Ecks ?."},
    {OI_Circle3P, u"?  ist der Kreis durch die 3 Punkte ?, ? und ?."},
};

// These texts are found by resource id. RS_BadRadiusText differs from its neighbours: its "%1" is
// filled by QString::arg with the text that ReadRadiusText rejected.
const ResourceText ConstructedLineTextTable[] = {
    {RS_InfoPerpBisector, u"?  ist die Mittelsenkrechte der Strecke [ ? ; ? ]"},
    {RS_InfoChordal, u"?  ist die Chordale zu ? und ?."},
    {RS_InfoBisector, u"?  ist die Halbierende des Winkels ( ? ; ? ; ? )"},
    {RS_InfoPerpendicular, u"?  ist das Lot von ? auf  ?"},
    {RS_InfoParallel, u"?  ist die Parallele zu ? durch ?"},
    {RS_InfoTangent, u"?  ist eine Tangente an die Kurve ? im Punkt ?."},
    {RS_InfoNormal, u"?  ist die Normale auf die Kurve ? im Punkt ?."},
    {RS_InfoPolar, u"?  ist die Polare zum Pol ? beim Kegelschnitt ?."},
    {RS_BadRadiusText, u"'%1' ist kein gültiger Radius."},
};
bool g_registered = false;
} // namespace

// Can be called repeatedly: the first call registers, later ones return at once.
void RegisterCircleTexts()
{
    if (g_registered)
        return;
    // Set before the tables are handed over, so a nested call would return too.
    g_registered = true;
    // The two tables go to different stores: the object-info templates and the general resource
    // strings.
    RegisterTextTableDefaults(TextTable::ObjInfo, CircleInfoTable);
    ResourceStrings::RegisterDefaults(ConstructedLineTextTable);
}

} // namespace planora
