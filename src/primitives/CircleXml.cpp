// The elements of the circle kinds in construction files.
#include "model/GeoObjListeXml.h"
#include "platform/NumberText.h"
#include "primitives/GCircle.h"
#include "primitives/GCircle3P.h"

namespace planora {

void TGCircle::WriteCirclePart(pugi::xml_node node) const
{
    node.append_child("radius").text().set(RadiusText().toUtf8().constData());
}

void TGCircle::ReadCirclePart(const pugi::xml_node& DE)
{
    Radius = 0.0;
    if (const pugi::xml_node r = DE.child("radius"))
        Radius = ReadRadiusText(std::string_view(r.child_value()));
    F_CCTP = true;
}

pugi::xml_node TGCircle::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGLine::CreateObjNode(ListNode);
    WriteCirclePart(node);
    return node;
}

void TGCircle::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGLine::CreateFromDomData(iObjList, DE);
    ReadCirclePart(DE);
}

// The orientation of a three-point circle follows from nothing else in the file, so a reversed
// one says so as the arc does; an unreversed one writes nothing more than a plain circle.
pugi::xml_node TGCircle3P::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGCircle::CreateObjNode(ListNode);
    if (IsReversed())
        xml::SetAttr(node.append_child("direction"), "inverted", QStringLiteral("true"));
    return node;
}

void TGCircle3P::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGCircle::CreateFromDomData(iObjList, DE);
    SetIsReversed(xml::AttrIs(DE.child("direction"), "inverted", "true"));
}

} // namespace planora
