#include "constructions/MakroCmd.h"

#include "constructions/GDoubleIntersection.h"
#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"
#include "platform/Errors.h"
#include "primitives/GCircle.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"

namespace planora {

namespace {

// The parent numbers an element's "parents" text names: its fields that are positive numbers.
int ParentNumbersIn(const pugi::xml_node& element)
{
    int count = 0;
    for (const QString& field : QString::fromUtf8(element.child("parents").child_value()).split(QLatin1Char(';'))) {
        bool ok = false;
        const int num = field.trimmed().toInt(&ok);
        count += ok && num > 0 ? 1 : 0;
    }
    return count;
}

} // namespace

TMakroCmd::TMakroCmd(const TGeoObj* GO, int iCmdType, int iNewGeoNum)
    : FOldNum(iNewGeoNum >= 1 ? iNewGeoNum : GO->GeoNum()), FCmdType(iCmdType)
{
    if (GO->IsExactly<TGDoublePt>()) {
        FProtoTyp = TGeoObj::CreateBlueprintOf(TGDoubleIntersection::StaticClassInfo(), nullptr, iNewGeoNum);
        for (int i = 0; i < 2 && i < GO->Parent.Count(); ++i)
            FProtoTyp->Parent.AddNum(GO->Parent.SafeGetGeoNum(i));
    } else {
        FProtoTyp = TGeoObj::CreateBlueprintOf(GO->GetClassInfo(), GO, -1);
    }
    GEO_ASSERT(FProtoTyp != nullptr, "Makro", "no prototype for a class that is not registered");
}

TMakroCmd::TMakroCmd(int iCmdType, std::unique_ptr<TGeoObj> ProtoTyp)
    : FOldNum(ProtoTyp->GeoNum()), FCmdType(iCmdType), FProtoTyp(std::move(ProtoTyp))
{
}

TMakroCmd::~TMakroCmd()
{
    // The prototype's parent list holds numbers, never objects.
    if (FProtoTyp)
        FProtoTyp->FreeBluePrint();
}

std::unique_ptr<TMakroCmd> TMakroCmd::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    const pugi::xml_attribute typeAttr = DE.attribute("cmd_type");
    GEO_ASSERT(typeAttr, "Makro", "a macro step without cmd_type");
    const int cmdType = xml::AttrInt(typeAttr, 0);
    // Comments and text between the elements are not the prototype.
    pugi::xml_node element = DE.first_child();
    while (element && element.type() != pugi::node_element)
        element = element.next_sibling();
    GEO_ASSERT(element, "Makro", "a macro step without prototype");
    bool deprecated = false;
    const QString className = TGeoObjListe::Get_ClassName(QString::fromUtf8(element.name()), deprecated);
    const ClassInfo* cls = GeoClassRegistry().Find(className);
    if (cls == nullptr)
        throw EStreamError(QStringLiteral("class %1 not found").arg(className));
    std::unique_ptr<TGeoObj> proto = TGeoObj::CreateProtoTypFromDomData(*cls, iObjList, element);
    GEO_ASSERT(proto != nullptr, "Makro", "no prototype read");
    // A parent list that names one object twice, where the kind keeps it once, leaves the step
    // with fewer parents than the file gave it.
    if (ParentNumbersIn(element) > proto->Parent.Count())
        throw EStreamError(QStringLiteral("step %1 loses parents its element names").arg(proto->GeoNum()));
    return std::make_unique<TMakroCmd>(cmdType, std::move(proto));
}

bool TMakroCmd::CreateCmdNode(pugi::xml_node parent) const
{
    pugi::xml_node cmd = parent.append_child("cmd");
    xml::SetAttrInt(cmd, "cmd_type", FCmdType);
    pugi::xml_node element;
    try {
        element = FProtoTyp->CreateProtoTypNode(cmd);
    } catch (const std::exception&) {
        element = pugi::xml_node();
    }
    if (!element) {
        parent.remove_child(cmd);
        return false;
    }
    return true;
}

int TMakroCmd::ExpType() const
{
    const TGeoObj* P = FProtoTyp.get();
    if (P->IsA<TGNumberObj>())
        return 93;
    if (P->IsA<TGPolygon>())
        return 51;
    if (P->IsA<TGCircle>())
        return 49;
    if (P->IsA<TGLongLine>())
        return 39;
    if (P->IsA<TGShortLine>())
        return 37;
    if (P->IsKindOf("TGPoint"))
        return 29;
    return -1;
}

TGeoObj* TMakroCmd::Insert(TGeoObjListe& list, std::unique_ptr<TGeoObj> GO, bool visible, TMacroRunJournal& journal)
{
    int err = 0;
    const TGeoObj* made = GO.get();
    const int num = made->GeoNum();
    TGeoObj* result = list.InsertObject(std::move(GO), err, -1);
    // A step merged into an object of the drawing gives back the number its object took, when it
    // was the last one handed out: a run that makes nothing new uses up no number.
    if (result != made && num > 0 && list.NextGeoNum() == num + 1 && list.GetObj(num) == nullptr)
        list.SetNextGeoNum(num);
    // A refused insertion leaves the step without object: the run has failed.
    GEO_ASSERT(result != nullptr, "Makro", "the drawing refused a macro step's object");
    if (err == ioRestored) {
        journal.restored.push_back(result);
        // A deleted object brought back is made the step's way; a merged one is only ever shown.
        result->WriteShowsAlways(visible);
    } else if (err == ioShown) {
        journal.shown.push_back(result);
    }
    return result;
}

int TMakroCmd::ExecuteMC(TGeoObjListe& targetList, int MakroNum, int MaCmdNum, TMacroRunJournal& journal)
{
    const bool visible = FCmdType == mcTarget;
    std::unique_ptr<TGeoObj> obj = FProtoTyp->CreateFromBlueprint(targetList, MakroNum, MaCmdNum, visible);
    const TGeoObj* made = obj.get();
    FNewObj = Insert(targetList, std::move(obj), visible, journal);
    const bool isNew = FNewObj == made;
    const ClassInfo& cls = FProtoTyp->GetClassInfo();
    if (&cls == &TGFixLine::StaticClassInfo() && isNew) {
        static_cast<TGFixLine*>(FNewObj)->AdjustFriendlyLinks();
    } else if (&cls == &TGPolygon::StaticClassInfo()) {
        if (isNew)
            FNewObj->WriteShowsAlways(visible);
        MakePolygonSides(targetList, FNewObj, visible, journal);
    } else if (&cls == &TGRegPoly::StaticClassInfo() || &cls == &TGMappedRegPoly::StaticClassInfo()) {
        if (isNew)
            FNewObj->WriteShowsAlways(visible);
        MakeRegPolySides(targetList, FNewObj, visible, journal);
    } else if (FProtoTyp->IsA<TGArea>() && FNewObj->ShowsAlways()) {
        ShowAreaSides(targetList, FNewObj, journal);
    }
    return 0;
}

void TMakroCmd::MakePolygonSides(TGeoObjListe& list, TGeoObj* poly, bool visible, TMacroRunJournal& journal)
{
    const int n = poly->Parent.Count();
    for (int i = 0; i < n; ++i)
        Insert(list, NewGeoObj<TGShortLine>(&list, poly->Parent[i], poly->Parent[(i + 1) % n], visible), visible,
               journal);
}

// A regular polygon: its vertex points from index 2 and every side round the polygon, the one
// from the first to the second defining point included: that side is no ancestor of the recorded
// polygon, so the macro has no step for it, and without it the new polygon would stay open there,
// unlike the one the regular-polygon command makes (an existing segment there is merged, not
// doubled). Its image under a mapping has only vertex points (all n of them) and the sides
// between them.
void TMakroCmd::MakeRegPolySides(TGeoObjListe& list, TGeoObj* poly, bool visible, TMacroRunJournal& journal)
{
    auto* R = static_cast<TGRegPoly*>(poly);
    const int n = R->VCount();
    const bool image = R->IsA<TGMappedRegPoly>();
    std::vector<TGeoObj*> corners;
    if (!image) {
        GEO_ASSERT(R->Parent.Count() >= 2, "Makro", "a regular polygon without its two points");
        corners = {R->Parent[0], R->Parent[1]};
    }
    for (int k = image ? 0 : 2; k < n; ++k) {
        TGeoObj* v = R->VertexPoint(k);
        if (v == nullptr)
            v = Insert(list, NewGeoObj<TGVertexPt>(&list, R, k, visible), visible, journal);
        corners.push_back(v);
    }
    for (int k = 0; k < n; ++k)
        Insert(list, NewGeoObj<TGShortLine>(&list, corners[k], corners[(k + 1) % n], visible), visible, journal);
}

void TMakroCmd::ShowAreaSides(TGeoObjListe& list, TGeoObj* area, TMacroRunJournal& journal)
{
    if (area->Parent.Count() == 0 || area->Parent[0] == nullptr || !area->Parent[0]->IsA<TGPolygon>())
        return;
    const auto* poly = static_cast<const TGPolygon*>(area->Parent[0]);
    const int n = poly->VertexCount();
    for (int i = 0; i < n; ++i) {
        const TGeoObj* A = poly->VertexObj(i);
        const TGeoObj* B = poly->VertexObj((i + 1) % n);
        for (int k = 0; k < list.LastValidObjIndex; ++k) {
            TGeoObj* S = list.Items(k);
            if (S->IsA<TGShortLine>() && S->Parent.Contains(A) && S->Parent.Contains(B)) {
                if (!S->ShowsAlways()) {
                    S->WriteShowsAlways(true);
                    journal.shown.push_back(S);
                }
                break;
            }
        }
    }
}

} // namespace planora
