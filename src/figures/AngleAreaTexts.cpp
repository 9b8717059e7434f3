// Start-up registration of the angle marks and filled areas: their classes, their German texts and
// the term engine's factory of the hidden angles of w( ).
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "model/GeoTermDrawing.h"
#include "platform/ResourceStrings.h"
#include "support/GlobVars.h"

namespace planora {

namespace {
const TextTableDefault AngleAreaInfoTable[] = {
    {OI_Angle, u"?  ist der Winkel  ( ? ; ? ; ? )"},
    {OI_Area, u"?  ist die Füllung einer von %s berandeten Fläche."},
};
const ResourceText AngleAreaTextTable[] = {
    {RS_AreaInfoAnd, u" und "},
};
bool g_textsRegistered = false;
} // namespace

void RegisterAngleAreaTexts()
{
    if (g_textsRegistered)
        return;
    g_textsRegistered = true;
    RegisterTextTableDefaults(TextTable::ObjInfo, AngleAreaInfoTable);
    ResourceStrings::RegisterDefaults(AngleAreaTextTable);
}

void RegisterAngleAreaClasses()
{
    RegisterAngleAreaTexts();
    auto& reg = GeoClassRegistry();
    reg.Register<TGAngle>();
    reg.Register<TGArea>();
    SetHiddenAngleFactory(&NewHiddenAngle);
}

} // namespace planora
