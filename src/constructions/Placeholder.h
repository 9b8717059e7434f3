#pragma once
// TGUnknown: stands in for an object element that this version cannot read (an unknown element
// name, or an element whose reading failed). It keeps the element's number, name, look and parent
// links, so that later objects still resolve their references, and the element's XML as it was,
// which it writes back unchanged: a drawing of a newer version survives a save here. It is never
// valid, so everything that depends on it stays invalid.
#include "model/GeoObj.h"

#include <pugixml.hpp>

namespace planora {

class TGUnknown : public TGeoObj {
    PLANORA_CLASS(TGUnknown, TGeoObj)

public:
    // Reads the common part as far as it is readable (a broken common part leaves the defaults)
    // and keeps a copy of the element.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // Appends the kept element unchanged; the drawing writer puts it out as read, without
    // indenting inside it.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    [[nodiscard]] QString ElementName() const { return QString::fromUtf8(m_element.first_child().name()); }

    bool ReadDataValid() const override { return false; }
    void WriteDataValid(bool) override {}
    double Dist(double, double) override { return 1e300; }
    bool IsNearMouse() override { return false; }
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    QString GetInfo() const override { return QString(); }
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("unk")); }

private:
    pugi::xml_document m_element;
};

// Registers TGUnknown and installs it as the drawing reader's placeholder.
void RegisterPlaceholderClasses();

} // namespace planora
