// TGeoObj's part of the macro protocol: prototypes, objects made from them, and the registration
// and binding of start objects.
#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "model/MacroAccess.h"
#include "platform/Errors.h"

namespace planora {

namespace {

IMacroSteps* MacroOf(const TGeoObjListe* list, int MakroNum)
{
    return list && list->MakroList ? list->MakroList->MacroSteps(MakroNum) : nullptr;
}

} // namespace

std::unique_ptr<TGeoObj> TGeoObj::CreateBlueprintOf(const ClassInfo& cls, const TGeoObj* GO, int iGeoNum)
{
    std::unique_ptr<TGeoObj> proto = GeoClassRegistry().Create(QString::fromLatin1(cls.name));
    if (proto)
        proto->InitBlueprintOf(GO, iGeoNum);
    return proto;
}

std::unique_ptr<TGeoObj> TGeoObj::CreateProtoTypFromDomData(const ClassInfo& cls, TGeoObjListe* iObjList,
                                                            const pugi::xml_node& DE)
{
    std::unique_ptr<TGeoObj> proto = GeoClassRegistry().Create(QString::fromLatin1(cls.name));
    if (proto)
        proto->CreateProtoTypFromDomData(iObjList, DE);
    return proto;
}

std::unique_ptr<TGeoObj> TGeoObj::CreateFromBlueprint(TGeoObjListe& target, int MakroNum, int /*MaCmdNum*/,
                                                      bool visible) const
{
    std::unique_ptr<TGeoObj> obj = GeoClassRegistry().Create(ClassName());
    GEO_ASSERT(obj != nullptr, "Makro", "the class of a macro prototype is not registered");
    obj->Init(&target, visible);
    obj->FMyColour = FMyColour;
    obj->FMyPenStyle = FMyPenStyle;
    obj->FMyBrushStyle = FMyBrushStyle;
    obj->FMyShape = FMyShape;
    obj->FMyLineWidth = FMyLineWidth;
    obj->FShowDataInNameObj = FShowDataInNameObj;
    obj->FShowNameInNameObj = FShowNameInNameObj;
    const IMacroSteps* macro = MacroOf(&target, MakroNum);
    for (int i = 0; i < Parent.Count(); ++i) {
        const int num = Parent.SafeGetGeoNum(i);
        TGeoObj* P = num > 0 && macro ? macro->NewObjOf(num) : nullptr;
        // The classes read their parents by position: one that is missing would be read
        // out of range, so the step fails here and the run rolls back.
        GEO_ASSERT(P != nullptr, "Makro", "a parent of a macro step is missing");
        obj->BecomesChildOf(P);
    }
    obj->GetSpecialDataFrom(this, MakroNum);
    obj->UpdateParams();
    return obj;
}

pugi::xml_node TGeoObj::CreateProtoTypNode(pugi::xml_node& ListNode) const
{
    return CreateObjNode(ListNode);
}

void TGeoObj::CreateProtoTypFromDomData(TGeoObjListe* /*iObjList*/, const pugi::xml_node& DE)
{
    CreateFromDomData(nullptr, DE);
    ObjList = nullptr;
    FStatus = gsNewHidden;
}

IMacroSteps* TGeoObj::RecordingMacro() const
{
    return ObjList && ObjList->MakroList ? ObjList->MakroList->LastMacroSteps() : nullptr;
}

void TGeoObj::RegisterAsMacroStartObject()
{
    if (IMacroSteps* macro = RecordingMacro())
        macro->AddStepFor(this, 0);
}

void TGeoObj::RegisterParentsAsBound(int count)
{
    if (IMacroSteps* macro = RecordingMacro())
        for (int i = 0; i < count && i < Parent.Count(); ++i)
            if (Parent.Items(i) != nullptr)
                macro->AddStepFor(Parent.Items(i), -1);
}

void TGeoObj::SetAsStartObject4MacroRun(int MakroNum, int CmdNum)
{
    IMacroSteps* macro = MacroOf(ObjList, MakroNum);
    if (macro == nullptr)
        return;
    macro->BindStep(CmdNum, this);
    const TGeoObj* proto = macro->StepProtoTyp(CmdNum);
    if (proto == nullptr)
        return;
    // An object whose own parents are not the recorded kind's (an image of a line or circle)
    // provides them: asked only for a step that still waits for its object.
    for (int i = 0; i < proto->Parent.Count() && i < Parent.Count(); ++i)
        macro->BindDefiningPoint(proto->Parent.SafeGetGeoNum(i), [this, i] { return ProvideParent(i); });
}

} // namespace planora
