/*
 * Supplies two captions for the viewer's value dialog by id, registering them as defaults before
 * the first lookup so that ResStr finds them.
 */
#include "dialogs/ViewerTermTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

constexpr ResourceText viewerTermTexts[] = {
    {VT_FunctionTitle, u" Funktions-Term f(x) = "},
    {VT_TermTitle, u" Term : "},
};

} // namespace

QString ViewerTermText(int id)
{
    static bool registered = false;
    if (!registered)
        ResourceStrings::RegisterDefaults(viewerTermTexts);
    registered = true;
    return ResStr(id);
}

} // namespace planora
