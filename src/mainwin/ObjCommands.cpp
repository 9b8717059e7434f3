// The executor's commands that change an existing object instead of making a new one: hide or
// show (112), name (113), erase (114), restyle (119), and binding a text box to an object and
// releasing it (245, 246).
#include "mainwin/CommandExecutor.h"

#include "figures/CoordSys.h"
#include "model/DerivedInterfaces.h"
#include "figures/GArea.h"
#include "model/GComment.h"
#include "model/GName.h"
#include "mainwin/shared/ConstructionRoutines.h"
#include "model/GeoObjListe.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GIntersection.h"
#include "primitives/GTermPoint.h"

namespace planora {

namespace {

enum : int {
    TxtCoordSysOnlyHidden = 23300,
    TxtCheckInvalidTwo,
    TxtCheckInvalidMore,
    TxtEraseMarked,
    TxtTextBoxNotBound,
};

constexpr ResourceText objCommandTexts[] = {
    {TxtCheckInvalidTwo, u"Wenn Sie dieses Objekt löschen, wird auch die vorhandene\r\nKorrektheits-Prüfung "
                         u"ungültig und muss gelöscht werden.\r\n\nWollen Sie das wirklich?"},
    {TxtCheckInvalidMore,
     u"Wenn Sie dieses Objekt löschen, wird auch die vorhandene\r\nKorrektheits-Prüfung ungültig und muss "
     u"gelöscht werden.\r\nAußerdem hängen weitere Objekte von dem zu löschenden\r\nObjekt ab und müssten "
     u"ebenfalls gelöscht werden.\r\n\nWollen Sie das wirklich?"},
    {TxtTextBoxNotBound, u"Diese Textbox ist nicht gebunden, daher\r\nkann auch keine Bindung gelöst werden."},
};

// The viewer's executor asks these as well.
static_assert(int(TxtCoordSysOnlyHidden) == int(CR_CoordSysOnlyHidden) && int(TxtEraseMarked) == int(CR_EraseMarked));

constexpr int HintEditing = 49;

TGeoObj* NameLabelOf(TGeoObj& GO)
{
    TGeoObj* label = nullptr;
    return GO.HasNameObj(label) ? label : nullptr;
}

void HideOrShow(TCommandExecutor& ex, TGeoObj& GO)
{
    TGeoObjListe& D = ex.Drawing();
    D.HideHiddenObjects();
    if (GO.IsKindOf("TGSetsquare")) {
        // The set square is not hidden but taken away; its button follows the drawing.
        D.FreeObject(&GO);
        ex.Host().ExecRefreshAfterErase();
        return;
    }
    const bool show = !GO.ShowsAlways();
    GO.WriteShowsAlways(show);
    if (TGeoObj* label = NameLabelOf(GO)) {
        if (D.IndexOf(label) > D.LastValidObjIndex)
            D.RevalidateObject(label);
        label->WriteShowsAlways(show);
    }
    if (show && GO.IsA<TGName>() && !GO.Parent.IsEmpty() && GO.Parent[0])
        GO.Parent[0]->WriteShowsAlways(true);
    D.IsDirty = true;
}

void Name(TCommandExecutor& ex, TGeoObj* GO)
{
    ex.Host().ExecShowHint(HintEditing);
    // A plain area and a name label are named through the object they belong to.
    if ((GO->IsExactly<TGArea>() || GO->IsA<TGName>()) && !GO->Parent.IsEmpty() && GO->Parent[0])
        GO = GO->Parent[0];
    if (GO->IsA<TGComment>()) {
        ex.Host().ExecEditTextBox(static_cast<TGComment&>(*GO));
        return;
    }
    if (GO->IsA<TGTextObj>())
        return;
    ex.Host().ExecNameObject(*GO);
}

// Asks before erasing more than the object itself; true when it may go.
bool MayEraseMarked(TGeoObjListe& D, TGeoObj& GO)
{
    GO.WriteIsMarked(true);
    const int marked = D.MarkedObjCount();
    bool answer = true;
    if (marked >= 2) {
        const TGeoObj* check = D.CheckControl();
        int question = TxtEraseMarked;
        if (check && check->IsMarked())
            question = marked == 2 ? TxtCheckInvalidTwo : TxtCheckInvalidMore;
        answer = Ui().Confirm(ResStr(question));
    }
    // The question may have let messages run: the object is looked up again.
    if (D.IsMember(&GO))
        GO.WriteIsMarked(false);
    return answer;
}

bool IsFreedForGood(TGeoObj& GO)
{
    if (GO.IsKindOf("TGFunktion") || GO.IsKindOf("TGFixLine") || GO.IsA<TGName>())
        return true;
    const ILocusLine* locus = GO.IsKindOf("TGLocLine") ? AsLocusLine(&GO) : nullptr;
    return locus && !locus->ReadIsDynamic();
}

void EraseObject(TCommandExecutor& ex, TGeoObj* GO)
{
    TGeoObjListe& D = ex.Drawing();
    const int num = GO->GeoNum();
    if (!MayEraseMarked(D, *GO))
        return;
    GO = D.GetValidObj(num);
    if (!GO)
        return;
    // The recognised line or circle of a locus stands for the locus.
    if ((GO->IsKindOf("TGOLLongLine") || GO->IsKindOf("TGOLCircle")) && !GO->Parent.IsEmpty() && GO->Parent[0])
        GO = GO->Parent[0];
    ex.Mode().Selected.clear();
    ex.Mode().LastSelectedObjNum = 0;
    if (IsFreedForGood(*GO)) {
        D.FreeObject(GO);
        return;
    }
    TGeoObj* intersection = GO->IsA<TGIntersectPt>() && !GO->Parent.IsEmpty() ? GO->Parent[0] : nullptr;
    const int intersectionNum = intersection ? intersection->GeoNum() : 0;
    D.InvalidateObject(GO);
    // An intersection object whose last point went has nothing left to show (deleted points
    // keep their links for undo, so only valid children count).
    intersection = D.GetValidObj(intersectionNum);
    if (!intersection)
        return;
    for (int i = 0; i < intersection->Children.Count(); ++i)
        if (D.IsValidMember(intersection->Children[i]))
            return;
    D.InvalidateObject(intersection);
}

void Erase(TCommandExecutor& ex, TGeoObj* GO)
{
    TGeoObjListe& D = ex.Drawing();
    if (IsCoordSysObject(*GO)) {
        if (Ui().Confirm(ResStr(TxtCoordSysOnlyHidden)))
            ReleaseCoordSystem(D);
    } else {
        EraseObject(ex, GO);
    }
    ex.Host().ExecRefreshAfterErase();
}

void Restyle(TCommandExecutor& ex, TGeoObj& GO)
{
    if (ex.Host().ExecAltHeld()) {
        ex.Host().ExecTakeStyleFromObj(GO);
        return;
    }
    const TCurrentStyle style = ex.Host().ExecCurrentStyle();
    const TColor colour = GO.IsA<TGArea>() ? style.FillColour : style.Colour;
    GO.SetGraphTools(style.LineStyle, style.PointShape, style.FillPattern, colour);
    if (Settings().AutoNameColour && !GO.IsKindOf("TGPolygon"))
        if (TGeoObj* label = NameLabelOf(GO))
            label->WriteMyColour(colour);
    if (GO.ObjList)
        GO.ObjList->IsDirty = true;
    // The command waits for the next object; a repeat by Shift goes on as it was.
    TCommandMode& mode = ex.Mode();
    const bool autoRepeat = mode.AutoRepeat();
    mode.SetNewModus(CMD_EDIT_STYLE, mode.LastSpeedButton(), true, true);
    mode.SetAutoRepeat(autoRepeat);
}

void BindTextBox(TCommandExecutor& ex)
{
    TGeoObj* box = ex.Input(0);
    DetachFromAllParents(*box);
    box->BecomesChildOf(ex.Input(1));
    ex.Drawing().SortObjects();
    ex.Drawing().IsDirty = true;
}

void ReleaseTextBox(TCommandExecutor& ex)
{
    TGeoObj* box = ex.Input(0);
    if (box->Parent.IsEmpty()) {
        Ui().ShowInfo(ResStr(TxtTextBoxNotBound));
        return;
    }
    DetachFromAllParents(*box);
}

} // namespace

void DetachFromAllParents(TGeoObj& GO)
{
    for (int i = GO.Parent.Count() - 1; i >= 0; --i)
        if (TGeoObj* p = GO.Parent[i])
            GO.Stops2BeChildOf(p);
    if (GO.ObjList)
        GO.ObjList->IsDirty = true;
}

void RegisterObjCommandTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(objCommandTexts);
    RegisterCommandRoutineTexts();
}

bool ExecuteObjCommand(TCommandExecutor& ex, int cmd)
{
    TGeoObj* GO = ex.Input(0);
    switch (cmd) {
    case CMD_HIDE_OBJECT:
        HideOrShow(ex, *GO);
        return true;
    case CMD_NAME_OBJECT:
        Name(ex, GO);
        return true;
    case CMD_ERASE_OBJECT:
        Erase(ex, GO);
        return true;
    case CMD_EDIT_STYLE:
        Restyle(ex, *GO);
        return true;
    case CMD_EDIT_TEXTBOX:
        if (GO->IsA<TGComment>())
            ex.Host().ExecEditTextBox(static_cast<TGComment&>(*GO));
        return true;
    case CMD_BIND_TEXTBOX:
        BindTextBox(ex);
        return true;
    case CMD_RELEASE_TEXTBOX:
        ReleaseTextBox(ex);
        return true;
    default:
        return false;
    }
}

} // namespace planora
