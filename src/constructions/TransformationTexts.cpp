// The mapping descriptions and the registration of the mapping classes.
#include "constructions/GMappings.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
const ResourceText TransformationTexts[] = {
    {RS_InfoLineReflection, u"?  ist eine Achsenspiegelung an ?"},
    {RS_InfoPointReflection, u"?  ist eine Punktspiegelung an ?"},
    {RS_InfoTranslation, u"?  ist eine Verschiebung um den Vektor ?"},
    {RS_InfoRotation, u"?  ist eine Drehung um den Punkt ? um %s°"},
    {RS_InfoDilation, u"?  ist eine zentrische Streckung an ? mit dem Streckfaktor %s."},
    {RS_LinkDilation, u"zentrischen Streckung an ? mit dem Streckfaktor %s."},
    {RS_InfoInversion, u"?  ist eine Kreisspiegelung an ?"},
    {RS_InfoMappedConic, u"?  ist das Bild des Kegelschnitts ? bei der "},
};
bool g_textsRegistered = false;
} // namespace

void RegisterTransformationTexts()
{
    if (g_textsRegistered)
        return;
    g_textsRegistered = true;
    ResourceStrings::RegisterDefaults(TransformationTexts);
}

void RegisterTransformationClasses()
{
    RegisterTransformationTexts();
    auto& reg = GeoClassRegistry();
    reg.Register<TGSimiliarity>();
    reg.Register<TGInversion>();
}

} // namespace planora
