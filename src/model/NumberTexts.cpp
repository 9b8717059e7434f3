// Start-up registration of the number objects, sliders and term objects, and their texts.
#include "model/GNumber.h"
#include "model/GTermObj.h"

#include "platform/ResourceStrings.h"
#include "support/GlobVars.h"

namespace planora {

namespace {
constexpr TextTableDefault NumberInfoTexts[] = {
    {53, u"?  ist ein Zahl-Objekt mit dem aktuellen Wert %s."},
    {55, u"?  ist der Term %s."},
};
constexpr TextTableDefault NumberMsgTexts[] = {
    {10, u" <  ungültig  > "},
};
bool g_textsRegistered = false;
} // namespace

// Fills the object-info and message tables once; the flag turns every later call into a no-op, so
// callers need not track whether it has run.
void RegisterNumberTexts()
{
    if (g_textsRegistered)
        return;
    g_textsRegistered = true;
    RegisterTextTableDefaults(TextTable::ObjInfo, NumberInfoTexts);
    RegisterTextTableDefaults(TextTable::Msg, NumberMsgTexts);
}

// Only the texts are guarded against a repeat: each call passes both classes to the registry
// again.
void RegisterNumberClasses()
{
    RegisterNumberTexts();
    auto& reg = GeoClassRegistry();
    reg.Register<TGNumberObj>();
    reg.Register<TGTermObj>();
}

} // namespace planora
