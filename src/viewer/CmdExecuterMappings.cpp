// The viewer's mapping commands: the mapping is found or made (a translation by its ancestor
// vector), becomes LastMapping, and the object's images come from the routines the editor
// shares, with the viewer's rules for circles.
#include "viewer/CmdExecuter.h"

#include "figures/GArea.h"
#include "mainwin/shared/ConstructionRoutines.h"
#include "mainwin/shared/MappedImages.h"
#include "model/GTransformation.h"
#include "model/GeoObjListe.h"
#include "platform/DebugLog.h"

namespace planora {

namespace {

constexpr int MapLastMapping = 0;
constexpr int LastPlainMapType = 8;

} // namespace

TGTransformation* TCmdExecuter::NewMapping(int type, TGeoObj* D, TGeoObj* M)
{
    if (type == MapLastMapping) {
        TGeoObj* last = LastMapping();
        return AsTransformation(last);
    }
    if (type > LastPlainMapType && type != MapInversion) {
        DebugLog("Falscher Aufruf von \"MakeMappedObj\" mit affinem Map-Typ: %d !", type);
        return nullptr;
    }
    bool made = false;
    TGTransformation* map = FindOrMakeMapping(*FGeoListe, type, D, M, made);
    if (map)
        FLastMapping = HandleOf(map);
    return map;
}

int TCmdExecuter::MakeMappedObj(int type, TGeoObj* O, TGeoObj* D, TGeoObj* M, bool trace)
{
    if (!FGeoListe || !O)
        return 0;
    TGTransformation* map = NewMapping(type, D, M);
    if (!map) {
        ShowMessageDlg(CommandRoutineText(CR_NoMappingFound), MsgDlgType::Error, MbOK);
        return 0;
    }
    // A filled area stands for its boundary.
    if (map->MapType() != MapInversion && O->IsA<TGArea>() && O->Parent.Count() > 0 && O->Parent[0])
        O = O->Parent[0];
    TMappedImages images(*FGeoListe, *map, trace, ViewerMapImageRules());
    images.ShowError = [this](const QString& text) { ShowMessageDlg(text, MsgDlgType::Error, MbOK); };
    return images.MapObject(O);
}

} // namespace planora
