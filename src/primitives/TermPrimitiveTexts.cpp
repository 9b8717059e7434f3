// German texts of the term points, midpoints, mapped points, lines at an angle and term circles.
#include "platform/ResourceStrings.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"

namespace planora {

namespace {
// The number of ? and %s marks differs from text to text: the midpoint of two points has three ?
// and no %s, the term point one ? and two %s. A reworded text keeps their count and order, since
// the caller fills them without knowing the wording. The mapped-point text stops after "bei der "
// with its blank and is not a full sentence by itself.
const TextTableDefault TermPointInfoTable[] = {
    {OI_FixedCoordPoint, u"?  ist ein Punkt mit den festen Koordinaten  ( %s | %s ) "},
    {OI_MidPointOfPoints, u"?  ist der Mittelpunkt der Strecke [ ? ; ? ]"},
    {OI_MappedPoint, u"?  ist das Bild des Punktes ? bei der "},
    {OI_TermPoint, u"?  ist ein Punkt mit den bestimmten Koordinaten ( %s | %s )."},
    {OI_MidPointOfCircle, u"?  ist der Mittelpunkt des Kreises ?."},
    {OI_MidPointOfEllipse, u"?  ist der Mittelpunkt der Ellipse ?."},
    {OI_MidPointOfHyperbola, u"?  ist der Mittelpunkt der Hyperbel ?."},
    {OI_MidPointOfSegment, u"?  ist der Mittelpunkt der Strecke ?."},
};

const ResourceText TermPrimitiveTextTable[] = {
    {RS_MenuEditCoords, u"Koordinaten editieren..."},
    {RS_MenuUnfixPoint, u"In freien Basispunkt verwandeln"},
    {RS_MenuEditAngle, u"Winkel..."},
    {RS_MenuEditRadius, u"Radius..."},
    {RS_InfoDirLine, u"?  ist eine Gerade im festen Winkel von  %s° zur Geraden  ( ? ; ? )"},
    {RS_InfoXLine, u"?  ist eine Gerade durch ? im Winkel der Weite %s zur Geraden ( ? ; ? )"},
    {RS_InfoXRay, u"?  ist ein Strahl von ? aus, im Winkel der Weite %s zur Geraden ( ? ; ? )"},
    {RS_InfoXCircle, u"?  ist ein Kreis mit Mittelpunkt ? und Radius %s cm"},
    {RS_TermObjectExpected, u"TermObjekt erwartet!"},
};
// Set by the first registration and never cleared, so the tables are handed over once per program
// run.
bool g_registered = false;
} // namespace

void RegisterTermPrimitiveTexts()
{
    if (g_registered)
        return;
    // Set before the two calls, so a second call returns at once. The first table goes in under
    // object-info keys, the second under resource-string ids.
    g_registered = true;
    RegisterTextTableDefaults(TextTable::ObjInfo, TermPointInfoTable);
    ResourceStrings::RegisterDefaults(TermPrimitiveTextTable);
}

} // namespace planora
