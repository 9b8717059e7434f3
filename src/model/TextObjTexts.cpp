// German texts of the text objects, name labels, text boxes and the link check.
#include "model/LinkPolicy.h"
#include "model/TextObjTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {
// The three link texts each hold one %s on a line of its own; an edited text has to keep it.
const ResourceText TextObjTexts[] = {
    {RS_LinkAskWebPage, u"Die Zeichnung verweist auf die Internet-Seite\n%s\nSoll sie im Browser geöffnet werden?"},
    {RS_LinkAskConstruction, u"Die Zeichnung verweist auf die Konstruktion\n%s\nSoll sie geöffnet werden?"},
    {RS_LinkRefused, u"Dieser Verweis wird nicht geöffnet:\n%s"},
    {RS_TextBoxInfo, u"Eine Text-Box."},
    {RS_TextBoxHide, u"Verbergen"},
    {RS_TextBoxColour, u"Farbe..."},
    {RS_TextBoxEdit, u"Editieren..."},
    {RS_TextBoxBind, u"Textbox an Objekt binden"},
    {RS_TextBoxRelease, u"Bindung der Textbox aufheben"},
    {RS_NameHide, u"Name verbergen"},
    {RS_NameEdit, u"Name editieren..."},
};
bool g_registered = false;
} // namespace

void RegisterTextObjTexts()
{
    if (g_registered)
        return;
    // Set before the table is handed over, so a call made during registration returns at once.
    g_registered = true;
    ResourceStrings::RegisterDefaults(TextObjTexts);
}

// The link check's texts are rows of the same table, so this registers all eleven; whichever of
// the two functions runs first does the work.
void RegisterLinkPolicyTexts()
{
    RegisterTextObjTexts();
}

} // namespace planora
