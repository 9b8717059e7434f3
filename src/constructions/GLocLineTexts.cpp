/*
 * Holds the German default templates that describe locus lines, keyed by their OI numbers;
 * RegisterLocusTexts enters them in the object-information table.
 */
#include "constructions/GLocLineTexts.h"

#include "support/GlobVars.h"

namespace planora {

namespace {
const TextTableDefault LocusInfoTable[] = {
    {OI_DynamicLocus, u"?  ist eine Ortslinie des Punktes ?, wenn ? gezogen wird"},
    {OI_TraceOfAPoint, u"Eine Spur eines Punktes."},
    {OI_TraceOfPoint, u"Eine Spur des Punktes ?"},
};
} // namespace

void RegisterLocusTexts()
{
    RegisterTextTableDefaults(TextTable::ObjInfo, LocusInfoTable);
}

} // namespace planora
