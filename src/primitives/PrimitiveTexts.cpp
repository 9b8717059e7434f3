/*
 * Holds the default German wording for the info lines and menu entries of points, segments,
 * vectors, rays and lines, and hands it to ResourceStrings as one table. Registration is guarded
 * by a file-local flag, so repeated calls do nothing after the first.
 */
#include "primitives/PrimitiveTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
// Pairs each text id with its UTF-16 default. The ? and %s marks are placeholders, so a reworded
// text should keep their number and order: RS_InfoStick, for example, has three ? and one %s. The
// mapped line's text breaks off after "bei der " and keeps its trailing blank for what follows.
const ResourceText PrimitiveTextTable[] = {
    {RS_InfoFreeBasePoint, u"?  ist ein freier Basispunkt"},
    {RS_InfoBoundBasePoint, u"?  ist ein Basispunkt, der an ? gebunden ist."},
    {RS_InfoSegment, u"?  ist die Strecke  [ ? ; ? ] "},
    {RS_InfoStick, u"?  ist eine Strecke der festen Länge %s cm zwischen ? und ?"},
    {RS_InfoNullVector, u"?  ist ein Nullvektor."},
    {RS_InfoVector, u"?  ist der Vektor, der ? nach ? schiebt"},
    {RS_InfoVectorInstance, u"?  ist eine weitere Instanz des Vektors ?"},
    {RS_InfoRay, u"?  ist eine Halbgerade mit Startpunkt ? durch den Punkt ?"},
    {RS_InfoLine, u"?  ist die Gerade  ( ? ; ? ) "},
    {RS_InfoBaseLine, u"?  ist eine Basisgerade"},
    {RS_InfoMappedLine, u"?  ist das Bild der Geraden ? bei der "},
    {RS_InfoLocusLine, u"?  ist eine Gerade, auf der alle Punkte der Ortslinie ? liegen"},
    {RS_InfoLocusLineInvalid, u"?  ist eine Gerade, auf der alle Punkte der Ortslinie ? liegen sollten."},
    {RS_InfoObsolete, u"[=- ?  ist ein veraltetes Objekt vom Typ \"%s\") -=]"},
    {RS_AniCtrlName, u"%s auf %s"},
    {RS_MenuPointShape, u"Punktform..."},
    {RS_MenuHideCoords, u"Koordinaten verbergen"},
    {RS_MenuShowCoords, u"Koordinaten zeigen"},
    {RS_MenuRelease, u"Bindung aufheben"},
    {RS_MenuBind, u"An Linie binden..."},
    {RS_MenuFix, u"Fixieren"},
    {RS_MenuStep, u"Schrittweite..."},
    {RS_MenuTracePoint, u"Spurpunkt setzen"},
    {RS_MenuEditX, u"x-Koordinate editieren..."},
    {RS_MenuLineStyle, u"Linienart..."},
    {RS_MenuHideEquation, u"Gleichung verbergen"},
    {RS_MenuShowEquation, u"Gleichung zeigen"},
    {RS_MenuSegmentLength, u"Streckenlänge..."},
    {RS_MenuStandardCurve, u"Standard-Kurve"},
};
bool g_registered = false;
} // namespace

void RegisterPrimitiveTexts()
{
    if (g_registered)
        return;
    // Raised before the table is handed over, so a nested call would already return at the test
    // above.
    g_registered = true;
    ResourceStrings::RegisterDefaults(PrimitiveTextTable);
}

} // namespace planora
