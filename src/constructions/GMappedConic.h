#pragma once
// TGMappedConic: the image of a conic or a circle under a mapping. Its coefficients are the
// pre-image's pulled back through the mapping, and a point bound to it keeps the parameter of the
// corresponding pre-image point. A mapping that maps no conics (the inversion) leaves it not valid.
#include "constructions/GConic.h"

namespace planora {

class TGTransformation;

class TGMappedConic : public TGConic {
    PLANORA_CLASS(TGMappedConic, TGConic)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iPO, TGeoObj* iMapObj, bool iis_visible);

    [[nodiscard]] TGTransformation* Mapping() const;

    void UpdateParams() override;
    void AfterLoading(bool FromXML) override;
    bool IsClosedLine() const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    QString GetInfo() const override;
    // The pre-image's point at the parameter, mapped.
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    // The pre-image's parameter of the point's pre-image.
    bool GetParamFromCoords(double px, double py, double& param) const override;

private:
    // The pre-image's coefficients and type; false for anything but a conic or a circle.
    bool PreImageCoefficients(TCoeff6& k, int& type) const;
    void TakeOrientation();
};

void RegisterMappedConicClass();

} // namespace planora
