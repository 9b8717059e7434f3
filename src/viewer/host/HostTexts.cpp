/*
 * Keeps the host's texts in one table, offers them to ResourceStrings as defaults and looks them
 * up by id. HostText asks ResourceStrings first and falls back to the table, so it also works
 * before RegisterHostTexts has run.
 */
#include "viewer/host/HostTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
// Lookup compares ids, so the order of the rows does not matter. A row with "%1" needs the
// HostText overload with an argument, or the mark stays in the text.
constexpr ResourceText hostTexts[] = {
    {HX_Properties, u"Eigenschaften..."},
    {HX_About, u"Über..."},
    {HX_LinkRefused, u"Der Link \"%1\" führt aus dieser Seite hinaus und wird nicht geöffnet."},
    {HX_Usage, u"Aufruf: planorax-host [ADRESSE | DATEI] oder planorax-host --data-file DATEI"},
    {HX_SchemeRefused, u"Die Adresse \"%1\" wird nicht angezeigt: nur http-, https- und lokale Seiten."},
    {HX_NoLibrary, u"Das Steuerelement konnte nicht geladen werden: %1"},
    {HX_PageFailed, u"Die Seite \"%1\" konnte nicht geladen werden."},
    {HX_LinkAsk, u"Der Link führt aus dieser Seite hinaus:\n%1\nSoll er im Browser geöffnet werden?"},
    {HX_LinkOpened, u"Der Link \"%1\" wurde im Browser geöffnet."},
    {HX_LinkNotOpened, u"Der Link \"%1\" konnte nicht im Browser geöffnet werden."},
    {HX_RootSandbox,
     u"planorax-host wurde als Benutzer root gestartet. So kann die Web-Engine ihre Sandbox nicht "
     u"einrichten, und das Programm kann keine Seite zeigen.\n"
     u"Starten Sie es als gewöhnlicher Benutzer, oder setzen Sie die Umgebungsvariable "
     u"QTWEBENGINE_DISABLE_SANDBOX=1 (die Seiten laufen dann ohne Sandbox)."},
};
} // namespace

void RegisterHostTexts() { ResourceStrings::RegisterDefaults(hostTexts); }

QString HostText(THostTextId id)
{
    if (ResourceStrings::Has(id))
        return ResourceStrings::Get(id);
    // An id that is not in the table gives an empty text.
    for (const ResourceText& t : hostTexts)
        if (t.id == id)
            return QString::fromUtf16(t.text);
    return {};
}

// Only one replacement is made, so percent signs in the address itself, as in "%20", stay as they
// are.
QString HostText(THostTextId id, const QString& arg) { return HostText(id).arg(arg); }

} // namespace planora
