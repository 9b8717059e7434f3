#include "viewer/host/HostTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
constexpr ResourceText hostTexts[] = {
    {HX_Properties, u"Eigenschaften..."},
    {HX_About, u"Über..."},
    {HX_LinkRefused, u"Der Link \"%1\" führt aus dieser Seite hinaus und wird nicht geöffnet."},
    {HX_Usage, u"Aufruf: planorax-host [ADRESSE | DATEI] oder planorax-host --data-file DATEI"},
    {HX_SchemeRefused, u"Die Adresse \"%1\" wird nicht angezeigt: nur http-, https- und lokale Seiten."},
    {HX_NoLibrary, u"Das Steuerelement konnte nicht geladen werden: %1"},
    {HX_PageFailed, u"Die Seite \"%1\" konnte nicht geladen werden."},
};
} // namespace

void RegisterHostTexts() { ResourceStrings::RegisterDefaults(hostTexts); }

QString HostText(THostTextId id)
{
    if (ResourceStrings::Has(id))
        return ResourceStrings::Get(id);
    for (const ResourceText& t : hostTexts)
        if (t.id == id)
            return QString::fromUtf16(t.text);
    return {};
}

QString HostText(THostTextId id, const QString& arg) { return HostText(id).arg(arg); }

} // namespace planora
