// German texts of the measurements.
#include "figures/GMeasurement.h"
#include "model/TextObjTexts.h"

#include "support/GlobVars.h"

namespace planora {

namespace {
// The number of question marks differs by measurement: two for a distance, three for an angle, one
// for an area.
const TextTableDefault MeasurementInfoTable[] = {
    {OI_MeasureDistance, u"Maß-Anzeige für den Abstand von  ?  und  ?"},
    {OI_MeasureAngle, u"Maß-Anzeige für den Winkel  ( ? ; ? ; ? )"},
    {OI_MeasureArea, u"Maß-Anzeige für den Flächeninhalt von  ?"},
};
bool g_registered = false;
} // namespace

void RegisterMeasurementTexts()
{
    // Repeated calls end here, so this function makes both registrations below at most once per
    // program run.
    if (g_registered)
        return;
    g_registered = true;
    RegisterTextTableDefaults(TextTable::ObjInfo, MeasurementInfoTable);
    RegisterTextObjTexts();
}

} // namespace planora
