#include "model/ModelTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
const ResourceText ModelTexts[] = {
    {RS_FatalRelationError, u"Fataler Verwandtschafts-Fehler. Bitte schließen Sie TARVIK Planora."},
    {RS_AbstractMethod, u"Abstrakte Methode (%s) aufgerufen!"},
    {RS_NameLabelInfoPrefix, u"Namens-Anzeige für  ?"},
    {RS_UnexpectedObjectFlag, u"Unexpected object flag found !"},
    {RS_MapInfoMarker, u"ist eine "},
};
bool g_registered = false;
} // namespace

void RegisterModelTexts()
{
    if (g_registered)
        return;
    g_registered = true;
    ResourceStrings::RegisterDefaults(ModelTexts);
}

} // namespace planora
