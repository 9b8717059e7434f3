/*
 * Gives concrete mappings their shared defaults: the type number is set, copied, compared and
 * stored here, while the mapping of points, lines and circles is left to derived classes. A type
 * arrives through Init, a blueprint, copied special data or the map_type attribute, and on each of
 * these paths the TGeoObj part runs before fType is set. Two mappings hold the same data only if
 * class, type and parents agree.
 */
#include "model/GTransformation.h"

#include "model/ModelTexts.h"
#include "model/XmlAttr.h"
#include "platform/ResourceStrings.h"

namespace planora {

void TGTransformation::Init(TGeoObjListe* iObjList, int iType)
{
    TGeoObj::Init(iObjList, false);
    fType = iType;
}

void TGTransformation::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    if (GO && GO->IsA<TGTransformation>())
        fType = static_cast<const TGTransformation*>(GO)->fType;
}

bool TGTransformation::HasSameParents(const TGTransformation* other) const
{
    if (other == nullptr || other->Parent.Count() != Parent.Count())
        return false;
    // Order counts: parents A, B do not match parents B, A.
    for (int i = 0; i < Parent.Count(); ++i)
        if (other->Parent[i] != Parent[i])
            return false;
    return true;
}

bool TGTransformation::GetInvMapPoint(const TFloatPoint& pt, TFloatPoint& bpt) const
{
    // Fits a reflection, where mapping twice gives the point back. A translation by 3 to the right
    // would land 6 away from the pre-image, so such a class has to override this.
    return GetMappedPoint(pt, bpt);
}

bool TGTransformation::GetMappedConic(const TCoeff6& /*cnc*/, TCoeff6& /*res*/) const
{
    return false;
}

QString TGTransformation::GetLinkableInfo() const
{
    const QString info = GetInfo();
    // The marker is a resource text, so that a language file moves it with the descriptions.
    const QString marker = ResourceStrings::Get(RS_MapInfoMarker);
    const int at = marker.isEmpty() ? -1 : info.indexOf(marker);
    // Skips the marker as well as what precedes it: found at index 4 with length 9, the result
    // starts at index 13.
    return at < 0 ? info : info.mid(at + marker.size());
}

double TGTransformation::Dist(double /*xm*/, double /*ym*/)
{
    // A fixed large distance, also stored in LastDist so that the field and the result agree.
    LastDist = 1e4;
    return LastDist;
}

QString TGTransformation::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("Abb"));
}

bool TGTransformation::HasSameDataAs(const TGeoObj* GO) const
{
    // Comparing the addresses of the class infos demands exactly the same class, which makes the
    // static_cast below valid.
    if (GO == nullptr || &GO->GetClassInfo() != &GetClassInfo())
        return false;
    const auto* other = static_cast<const TGTransformation*>(GO);
    return other->fType == fType && HasSameParents(other);
}

void TGTransformation::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGeoObj::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGTransformation>())
        fType = static_cast<const TGTransformation*>(BluePrint)->fType;
}

pugi::xml_node TGTransformation::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    xml::SetAttrInt(node, "map_type", fType);
    return node;
}

void TGTransformation::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    const pugi::xml_attribute a = DE.attribute("map_type");
    // A missing and an empty attribute both end at 0 before AttrInt is asked, so only non-empty
    // text is parsed.
    fType = a.empty() || *a.value() == '\0' ? 0 : xml::AttrInt(a, 0);
}

} // namespace planora
