/*
 * Keeps the German defaults in one table that serves two paths. RegisterPlatformTexts hands the
 * table to ResourceStrings, and PlatformText asks ResourceStrings first, scanning the table itself
 * only when the id is not known there. A text held by ResourceStrings therefore takes precedence
 * over the row here.
 */
#include "platform/PlatformTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
// Each row pairs an id with its text, so a new enum value needs a row here too. Keep the single %s
// where a text has one: it marks the place of the argument.
constexpr ResourceText platformTexts[] = {
    {PT_INVALID_FLOAT, u"'%s' ist kein gültiger Gleitkommawert."},
    {PT_INVALID_INTEGER, u"'%s' ist kein gültiger Integerwert."},
    {PT_INVALID_FORMAT, u"Format '%s' ungültig oder nicht kompatibel mit Argument."},
    {PT_HELP_MISSING, u"Die Hilfe zu diesem Thema wurde nicht gefunden."},
    {PT_UNEXPECTED_ERROR, u"Ein unerwarteter Fehler ist aufgetreten:\r\n%s"},
    {PT_REPLACE_FILE, u"Die Datei \"%s\" existiert bereits.\r\nSoll sie überschrieben werden?"},
    {PT_CAPTION_WARNING, u"Warnung"},
    {PT_CAPTION_ERROR, u"Fehler"},
    {PT_CAPTION_INFORMATION, u"Information"},
    {PT_CAPTION_CONFIRMATION, u"Bestätigen"},
    {PT_BUTTON_YES, u"&Ja"},
    {PT_BUTTON_NO, u"&Nein"},
    {PT_BUTTON_OK, u"OK"},
    {PT_BUTTON_CANCEL, u"Abbrechen"},
    {PT_BUTTON_ABORT, u"&Abbrechen"},
    {PT_BUTTON_RETRY, u"&Wiederholen"},
    {PT_BUTTON_IGNORE, u"&Ignorieren"},
    {PT_BUTTON_ALL, u"&Alle"},
    {PT_BUTTON_NO_TO_ALL, u"N&ein für alle"},
    {PT_BUTTON_YES_TO_ALL, u"Ja für a&lle"},
    {PT_BUTTON_HELP, u"&Hilfe"},
    {PT_PROGRESS_LOAD, u"Zeichnung wird geladen ..."},
    {PT_PROGRESS_UPDATE, u"Zeichnung wird berechnet ..."},
    {PT_PROGRESS_EXPORT, u"Bild wird exportiert ..."},
    {PT_PROGRESS_PRINT, u"Zeichnung wird gedruckt ..."},
    {PT_PROGRESS_COPY, u"Zeichnung wird in die Zwischenablage kopiert ..."},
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
    // An id without a row, such as 61006, ends here as a null string, not an error.
    return {};
}

} // namespace planora
