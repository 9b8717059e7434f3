#pragma once
// TGObjGroup: an object of older drawings that bundles other objects; hovering over any member
// reaches the group, and its description lists the members. The members are a list of object
// numbers, not children: a grouped free point stays free, deleting the group keeps its members,
// and a deleted member simply drops out of the group.
#include "model/GeoObj.h"

#include <vector>

namespace planora {

class TGObjGroup : public TGeoObj {
    PLANORA_CLASS(TGObjGroup, TGeoObj)

public:
    // Name labels are not taken as members.
    void Init(TGeoObjListe* iObjList, const std::vector<TGeoObj*>& members);

    // The members that are live objects of the drawing, in list order of the group.
    [[nodiscard]] std::vector<TGeoObj*> Members() const;

    // Another group of the same members.
    bool HasSameDataAs(const TGeoObj* GO) const override;
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("Gr")); }
    double Dist(double xm, double ym) override;
    bool IsNearMouse() override;
    QString GetInfo() const override;
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}

    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // A group read as the parent of its members becomes their member list.
    void AfterLoading(bool FromXML) override;

private:
    void AddMember(const TGeoObj* GO);

    std::vector<int> m_members;
};

inline constexpr int OI_GroupByCount = 90;
inline constexpr int OI_GroupByNames = 91;

void RegisterObjGroupClasses();

} // namespace planora
