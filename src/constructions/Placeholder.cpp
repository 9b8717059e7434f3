// The placeholder of unreadable object elements.
#include "constructions/Placeholder.h"

#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"

namespace planora {

void TGUnknown::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    m_element.reset();
    m_element.append_copy(DE);
    try {
        TGeoObj::CreateFromDomData(iObjList, DE);
    } catch (const std::exception&) {
        // Keep what was read; an unreadable number stays 0 and the reader drops the element.
        ObjList = iObjList;
    }
    SetBit(gsDataValid, false);
}

pugi::xml_node TGUnknown::CreateObjNode(pugi::xml_node& ListNode) const
{
    return ListNode.append_copy(m_element.first_child());
}

namespace {
std::unique_ptr<TGeoObj> MakePlaceholder(TGeoObjListe* list, const pugi::xml_node& element)
{
    auto P = std::make_unique<TGUnknown>();
    P->CreateFromDomData(list, element);
    return P;
}
} // namespace

void RegisterPlaceholderClasses()
{
    GeoClassRegistry().Register<TGUnknown>();
    SetPlaceholderFactory(&MakePlaceholder);
}

} // namespace planora
