#pragma once
// The circle through three points. Three collinear points give the straight line through the
// second point along the longest of the three connecting segments (the mapped circle's
// straight-line form); three points within Eps of each other give nothing.
#include "primitives/GMappedCircle.h"

namespace planora {

class TGCircle3P : public TGMappedCircle {
    PLANORA_CLASS(TGCircle3P, TGMappedCircle)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_visible);

    // The same three points in any order.
    bool HasSameDataAs(const TGeoObj* GO) const override;
    // The circle's element; a reversed circle adds a child "direction" with inverted="true".
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    QString GetInfo() const override;
    // Parameter 0 at angle 0; the straight-line form carries no parameter.
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;

protected:
    double ParamOriginAngle() const override;
};

inline constexpr int OI_Circle3P = 106;

} // namespace planora
