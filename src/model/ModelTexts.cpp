/*
 * Supplies the drawing model's default texts and builds from them the notices on objects that were
 * only partly calculated. The names are first shortened to one list, which then goes into the
 * sentence chosen for the place of display. Building the list registers the texts on first need,
 * so a notice does not depend on an earlier registration call.
 */
#include "model/ModelTexts.h"

#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"

namespace planora {

namespace {
const ResourceText ModelTexts[] = {
    {RS_FatalRelationError, u"Fataler Verwandtschafts-Fehler. Bitte schließen Sie TARVIK Planora."},
    {RS_AbstractMethod, u"Abstrakte Methode (%s) aufgerufen!"},
    {RS_NameLabelInfoPrefix, u"Namens-Anzeige für  ?"},
    {RS_UnexpectedObjectFlag, u"Unexpected object flag found !"},
    {RS_MapInfoMarker, u"ist eine "},
    {RS_WorkCutAfterReading,
     u"Diese Zeichnung verlangt mehr Rechenarbeit, als Planora für eine Aktualisierung aufwendet.\r\n\n"
     u"Darum wurden diese Objekte nur teilweise berechnet: %s.\r\nWo ihnen Werte fehlen, sind sie ungültig "
     u"und werden nicht gezeichnet."},
    {RS_WorkCutStatus, u"Rechenarbeit begrenzt: %s nur teilweise berechnet."},
    {RS_WorkCutMore, u"%s und %d weitere"},
    {RS_WorkCutInOutput,
     u"Diese Ausgabe verlangt mehr Rechenarbeit, als Planora für eine Aktualisierung aufwendet.\r\n\n"
     u"Darum wurden diese Objekte nur teilweise berechnet: %s.\r\nWo ihnen Werte fehlen, fehlen sie in der "
     u"Ausgabe."},
};

constexpr int NamesShown = 10;
bool g_registered = false;
} // namespace

void RegisterModelTexts()
{
    if (g_registered)
        return;
    g_registered = true;
    ResourceStrings::RegisterDefaults(ModelTexts);
}

QString WorkCutNotice(const QStringList& names, TWorkCutPlace place)
{
    if (names.isEmpty())
        return {};
    // Must come before the ResStr below: NoticeNameList registers the texts that it looks up.
    const QString list = NoticeNameList(names);
    const int text = place == TWorkCutPlace::StatusLine ? RS_WorkCutStatus
                     : place == TWorkCutPlace::Output   ? RS_WorkCutInOutput
                                                        : RS_WorkCutAfterReading;
    return Format(ResStr(text), {list});
}

QString NoticeNameList(const QStringList& names)
{
    RegisterModelTexts();
    const QString list = names.mid(0, NamesShown).join(QStringLiteral(", "));
    // Exactly ten names get no suffix; with 12, the first ten are followed by " und 2 weitere".
    // The arguments keep the order of %s and %d in the text.
    return names.size() > NamesShown ? Format(ResStr(RS_WorkCutMore), {list, int(names.size() - NamesShown)}) : list;
}

} // namespace planora
