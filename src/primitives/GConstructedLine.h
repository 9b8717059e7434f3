#pragma once
// The infinite lines that a construction derives from other objects by a fixed formula: the
// perpendicular bisector (TGMSenkr) and radical axis (TGChordal), the angle bisector (TGWHalb),
// the perpendicular (TGSenkr, with its older form TGLot that only legacy files hold), the
// parallel (TGParall), the tangent and normal to a curve at a point on it (TGTangent,
// TGNormal), and the polar of a point (TGPolare). They are drawn, hit, named and stored like the
// line through two points and differ in parents, formula, degenerate cases, parameter and texts.
#include "primitives/GLongLine.h"

namespace planora {

// Parents: two points A, B. A bound point's parameter is its signed distance from the midpoint.
class TGMSenkr : public TGLongLine {
    PLANORA_CLASS(TGMSenkr, TGLongLine)

public:
    void UpdateParams() override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
};

// Parents: two objects, each a circle or a point (radius 0).
class TGChordal : public TGMSenkr {
    PLANORA_CLASS(TGChordal, TGMSenkr)

public:
    void UpdateParams() override;
    QString GetInfo() const override;
};

// Parents: points A, S (the vertex), B.
class TGWHalb : public TGLongLine {
    PLANORA_CLASS(TGWHalb, TGLongLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_visible);

    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 3; }
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    // "line_angular_bisector_of_three_points" of the line and its three points.
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const override;

private:
    // Steps shared by the update and the after-loading pass: validity, vertex, unit arms.
    bool ComputeArms(double& ux1, double& uy1, double& ux2, double& uy2);
    void SetDeterministicDirection(double ux1, double uy1, double ux2, double uy2);
};

// The older perpendicular (legacy files only): parents point P, straight line L.
class TGLot : public TGLongLine {
    PLANORA_CLASS(TGLot, TGLongLine)

public:
    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    void VirtualizeCoords() override;
    void UpdateParams() override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;

protected:
    // P's position and L's direction turned by a right angle (unit); false when L is too short.
    bool PointAndNormal(double& x, double& y, double& nx, double& ny) const;
    // The old perpendicular's formula without Hesse form and screen update.
    bool ComputeOldPoints();
};

class TGSenkr : public TGLot {
    PLANORA_CLASS(TGSenkr, TGLot)

public:
    // Replaces the older perpendicular oldObj: same parents, children, style, and also its object
    // number, name, groups and name label (oldObj gets a number that no lookup finds and is left
    // for the caller to free).
    void InitFrom(TGLot* oldObj);
    // "line_perpendicular_to_line_through_point".
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                           const QStringList& ObjNames) const override;

    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void UpdateParams() override;
};

class TGParall : public TGLongLine {
    PLANORA_CLASS(TGParall, TGLongLine)

public:
    // "line_parallel_to_line_through_point".
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                           const QStringList& ObjNames) const override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    void VirtualizeCoords() override;
    void UpdateParams() override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;

private:
    bool PointAndDirection(double& x, double& y, double& ux, double& uy) const;
};

// Parents: point P, curve C (any line). Valid only while P lies on C and C gives a tangent.
class TGTangent : public TGLongLine {
    PLANORA_CLASS(TGTangent, TGLongLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iP, TGeoObj* iL, bool iis_visible);

    void UpdateParams() override;
    QString GetInfo() const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;

protected:
    // The tangent's Hesse form at P; false when P or C is not valid, P is not on C, C gives no
    // tangent there, or C raises.
    bool TangentAtPoint(TVector3& v) const;
};

class TGNormal : public TGTangent {
    PLANORA_CLASS(TGNormal, TGTangent)

public:
    void UpdateParams() override;
    QString GetInfo() const override;
};

// Parents: pole point P, circle or conic C.
class TGPolare : public TGLongLine {
    PLANORA_CLASS(TGPolare, TGLongLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iP, TGeoObj* iL, bool iis_visible);

    void UpdateParams() override;
    QString GetInfo() const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
};

template <class Base> class ClassRegistry;
void RegisterConstructedLineClasses(ClassRegistry<TGeoObj>& reg);

} // namespace planora
