// The element of the arc in construction files.
#include "model/GeoObjListeXml.h"
#include "primitives/GArc.h"

namespace planora {

pugi::xml_node TGArc::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGCircle::CreateObjNode(ListNode);
    pugi::xml_node dir = node.append_child("direction");
    xml::SetAttrFloat(dir, "x3", X3);
    xml::SetAttrFloat(dir, "y3", Y3);
    if (IsReversed())
        xml::SetAttr(dir, "inverted", QStringLiteral("true"));
    return node;
}

void TGArc::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGCircle::CreateFromDomData(iObjList, DE);
    const pugi::xml_node dir = DE.child("direction");
    X3 = xml::AttrFloat(dir, "x3", 0.0);
    Y3 = xml::AttrFloat(dir, "y3", 0.0);
    // Only inverted="true" (any case) reverses; the stored status bit does not.
    SetIsReversed(xml::AttrIs(dir, "inverted", "true"));
}

} // namespace planora
