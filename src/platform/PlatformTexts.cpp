#include "platform/PlatformTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
constexpr ResourceText platformTexts[] = {
    {PT_INVALID_FLOAT, u"'%s' ist kein gültiger Gleitkommawert."},
    {PT_INVALID_INTEGER, u"'%s' ist kein gültiger Integerwert."},
    {PT_INVALID_FORMAT, u"Format '%s' ungültig oder nicht kompatibel mit Argument."},
    {PT_HELP_MISSING, u"Die Hilfe zu diesem Thema wurde nicht gefunden:\r\n%s"},
    {PT_UNEXPECTED_ERROR, u"Ein unerwarteter Fehler ist aufgetreten:\r\n%s"},
};
} // namespace

void RegisterPlatformTexts() { ResourceStrings::RegisterDefaults(platformTexts); }

QString PlatformText(PlatformTextId id)
{
    if (ResourceStrings::Has(id))
        return ResourceStrings::Get(id);
    for (const ResourceText& t : platformTexts)
        if (t.id == id)
            return QString::fromUtf16(t.text);
    return {};
}

} // namespace planora
