#include "constructions/DerivedTexts.h"

#include "support/GlobVars.h"

namespace planora {

namespace {
const TextTableDefault DerivedCurveInfoTable[] = {
    {OI_FunctionGraph, u"?  ist ein Funktions-Schaubild mit ?(x) = %s."},
    {OI_DynamicEnvelope, u"?  ist eine Einhüllende der geraden Linie ?, wenn ? gezogen wird."},
    {OI_TraceOfALine, u"Eine Spur einer Geraden."},
    {OI_TraceOfLine, u"Eine Spur der Geraden ?."},
    {OI_MappedLocus, u"?  ist das Bild der Ortslinie ? bei der "},
    {OI_AreaBetweenCurves, u"?  ist eine Fläche zwischen den Kurven ? und ?."},
    {OI_AreaUnderCurve, u"?  ist eine Fläche zwischen der Kurve ? und der x-Achse."},
    {OI_UpperSum, u"?  ist die Obersumme einer Fläche unter der Kurve ?."},
    {OI_LowerSum, u"?  ist die Untersumme einer Fläche unter der Kurve ?."},
};
} // namespace

void RegisterDerivedCurveTexts()
{
    RegisterTextTableDefaults(TextTable::ObjInfo, DerivedCurveInfoTable);
}

} // namespace planora
