/*
 * Keeps the German texts of the window's own commands and returns them by id, registering them as
 * resource defaults on the first request, so WindowCmdText needs no set-up call before it.
 */
#include "mainwin/WindowCmdTexts.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// A %s is still in the returned text and is left to the caller to fill. The picture filter
// alternates label and pattern between bars, so add or remove them in pairs.
constexpr ResourceText windowCmdTexts[] = {
    {WT_FlashbackNotNeeded, u"In einer (so) leeren Zeichnung ist keine Rückblende nötig."},
    {WT_PictureFormat, u"Planora kann keine Bilddateien vom Typ \"%s\" importieren."},
    {WT_PictureFilter,
     u"Alle (*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;*.emf;*.wmf)|*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff;*.ico;"
     u"*.emf;*.wmf|Portable Network Graphics (*.png)|*.png|JPEG-Grafikdatei (*.jpg)|*.jpg|JPEG-Grafikdatei "
     u"(*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|TIFF-Grafiken (*.tif)|*.tif|TIFF-Grafiken (*.tiff)|*.tiff|Symbole "
     u"(*.ico)|*.ico|Erweiterte Metadateien (*.emf)|*.emf|Metadateien (*.wmf)|*.wmf"},
    {WT_GroupNotFound, u"Die Gruppe \"%s\" konnte nicht gefunden werden!"},
};

} // namespace

void RegisterWindowCmdTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(windowCmdTexts);
}

QString WindowCmdText(TWindowCmdText id)
{
    RegisterWindowCmdTexts();
    return ResStr(id);
}

} // namespace planora
