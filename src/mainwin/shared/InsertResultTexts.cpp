/*
 * Supplies German message texts for insertion results by id; the lookup registers the table
 * itself, so a caller can ask for a text without any earlier setup.
 */
#include "mainwin/shared/InsertResultTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

constexpr ResourceText insertResultTexts[] = {
    {IR_ObjectExists, u"Ein solches Objekt existiert schon und wird daher nicht nochmals erzeugt."},
    {IR_HiddenObjectShown,
     u"Ein solches Objekt existierte schon als verborgenes Objekt;\r\nes wurde wieder sichtbar gemacht."},
    {IR_WrongObjectType, u"Falscher Objekt-Typ!"},
    {IR_UnknownError, u"Es ist ein unbekannter Fehler aufgetreten."},
};

} // namespace

void RegisterInsertResultTexts()
{
    static bool registered = false;
    if (registered)
        return;
    // Set before the registration, so that a second call returns at the check above.
    registered = true;
    ResourceStrings::RegisterDefaults(insertResultTexts);
}

QString InsertResultText(TInsertResultText id)
{
    RegisterInsertResultTexts();
    return ResStr(int(id));
}

} // namespace planora
