#pragma once
// The arc: the part of the circle about a centre through a start point that runs counter-clockwise
// (world orientation) from the start point's direction to the direction of a third point. A
// reversed arc runs from the third point's direction to the start point instead; the direction is
// fixed at creation and stored. An arc is also a rotation angle (its sweep).
#include "primitives/GCircle.h"

namespace planora {

class TGArc : public TGCircle {
    PLANORA_CLASS(TGArc, TGCircle)

public:
    // iP1 the start point, iP2 the centre, iP3 the point towards the end; linked as centre, start
    // point, end-direction point.
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_reversed, bool iis_visible);

    // Direction angles about the centre in [0, 2 pi); the arc runs from StartAngle to EndAngle.
    double StartAngle = 0.0;
    double EndAngle = 0.0;
    // The point that fixes the end direction.
    double X3 = 0.0;
    double Y3 = 0.0;
    // The sweep, in [0, 2 pi).
    [[nodiscard]] double RotationAngle() const;
    // Whether the direction angle a lies on the arc (AngleEps of tolerance at both ends).
    [[nodiscard]] bool CoversAngle(double a) const;

    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void DrawIt() override;
    void EraseIt() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    void SaveState() override;
    void RestoreState() override;
    double Dist(double xm, double ym) override;
    double GetValue(int selector) const override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    // Always true; a point beyond the ends gets the parameter of the nearer end by angle.
    bool GetParamFromCoords(double px, double py, double& param) const override;
    QRegion GetFillHandle(bool Ori) override;
    bool IsClosedLine() const override;
    bool Includes(double xp, double yp) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;

    // --- persistence (ArcXml.cpp) ---
    // The circle's element and "direction" with the end-direction point and, for a reversed
    // arc, inverted="true".
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The circle's record, then X3, Y3, StartAngle, EndAngle.
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

private:
    // The end direction and both angles from the parents; not valid without a valid third point.
    void SetAngles();
    void DrawOrErase(bool draw);
};

inline constexpr int OI_Arc = 38;

} // namespace planora
