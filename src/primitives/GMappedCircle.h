#pragma once
// The image of a circle or of a straight line under a mapping (TGMappedCircle), and the four older
// kinds that old drawings hold until they are converted into mapped circles (mirrored, moved,
// rotated and stretched circles). An inversion can map a circle through its centre, or a line, to
// a straight line: the mapped circle then is that line ("degenerated") and is drawn, hit and
// intersected as one. The three-point circle (GCircle3P.h) shares this straight-line form.
#include "primitives/GCircle.h"

#include <initializer_list>

namespace planora {

class TGTransformation;

class TGMappedCircle : public TGCircle {
    PLANORA_CLASS(TGMappedCircle, TGCircle)

public:
    // Parents: the pre-image (a circle of any kind or a straight line), then the mapping.
    void Init(TGeoObjListe* iObjList, TGeoObj* iOriCirc, TGeoObj* iMapObj, bool iis_visible);

    // The image: tag 1 a circle (X, Y centre, Z radius), tag 0 a Hesse line.
    [[nodiscard]] const TVector3& ImageVector() const noexcept { return dv; }
    [[nodiscard]] bool IsDegenerated() const noexcept { return dv.tag == 0; }
    // The pre-image is a segment, a ray, an arc or a mapped circle that is an arc.
    [[nodiscard]] bool IsArc() const noexcept { return FIsArc; }

    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    TGeoObj* ProvideParent(int N) override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateScreenCoords() override;
    // The straight-line image places its label like a straight line: s along it from (X1, Y1),
    // r across it.
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void DrawIt() override;
    void EraseIt() override;
    void GetDataFromOldMappedObj(const TGeoObj* OMO) override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    bool IsNearMouse() override;
    double Dist(double xm, double ym) override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    TPoint GetAnchorPos(double x, double y) override;
    bool IsClosedLine() const override;
    bool Includes(double xp, double yp) const override;
    // A straight-line image is its own tangent and has no pole or polar.
    bool GetTangentIn(double bx, double by, TVector3& tanCoeff) const override;
    bool GetPolOf(const TVector3& polare, double& px, double& py) const override;
    bool GetPolareOf(double bx, double by, TVector3& polCoeff) const override;
    // A straight-line image bounds no disc: no region.
    QRegion GetFillHandle(bool Ori) override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;
    void GetDataVector(TVector3& v) const override;
    // The straight-line image answers as a straight line does: the base point for x and y, its
    // slope, and none of a circle's centre, radius, length or area.
    double GetValue(int selector) const override;
    // The straight-line image shows no circle equation.
    QString GetDataStr() const override;

protected:
    // The creation body shared with the three-point circle: no parents, image a circle.
    void InitMappedBase(TGeoObjListe* iObjList);
    // The straight-line image through (x, y) with unit direction (ux, uy).
    void SetLineImage(const TVector3& line, double x, double y, double ux, double uy);
    // Screen pair of the straight-line image; DataCanShow when its base point lies in the window.
    void UpdateLineScreenCoords();
    // The unit direction of the straight-line image from (X1, Y1) to (X2, Y2).
    [[nodiscard]] bool LineUnit(double& ux, double& uy) const;
    void DrawOrErase(bool draw);

    TVector3 dv{0, 0, 0, 1};

private:
    [[nodiscard]] TGTransformation* Mapping() const;
    // IsArc and the orientation from the pre-image and the mapping.
    void TakeShapeFromParents();

    bool FIsArc = false;
};

// --- older kinds (only read; converted into mapped circles after loading) ---

// Common rules: not valid unless the first two parents are valid; the rim point is not
// recomputed.
class TGLegacyMappedCircle : public TGCircle {
    PLANORA_CLASS(TGLegacyMappedCircle, TGCircle)

public:
    void Init(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents, bool iis_visible);
    // Exactly the same class with the same parents in order.
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    QString GetInfo() const override;

protected:
    // Centre and radius of the image of the circle (mx, my, r); false when the parents give none.
    virtual bool MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr) = 0;
};

// Parents: circle, mirror (a straight line or a point).
class TGMirrorCircle : public TGLegacyMappedCircle {
    PLANORA_CLASS(TGMirrorCircle, TGLegacyMappedCircle)

protected:
    bool MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr) override;
};

// Parents: circle, vector.
class TGMovedCircle : public TGLegacyMappedCircle {
    PLANORA_CLASS(TGMovedCircle, TGLegacyMappedCircle)

protected:
    bool MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr) override;
};

// Parents: circle, centre point, angle object.
class TGRotatedCircle : public TGLegacyMappedCircle {
    PLANORA_CLASS(TGRotatedCircle, TGLegacyMappedCircle)

public:
    void SaveState() override;
    void RestoreState() override;
    double RotAngle = 0.0;

protected:
    bool MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr) override;
};

// Parents: circle, centre point, factor object.
class TGStretchedCircle : public TGLegacyMappedCircle {
    PLANORA_CLASS(TGStretchedCircle, TGLegacyMappedCircle)

public:
    void SaveState() override;
    void RestoreState() override;
    double sFactor = 0.0;

protected:
    bool MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr) override;
};

// A mapped curve's parameter is its pre-image's: the pre-image's point at param, mapped; and the
// pre-image's parameter of a point's pre-image. False when the pre-image is no curve or a step fails.
bool MappedPointAtParam(const TGeoObj* pre, const TGTransformation* map, double param, double& px, double& py);
bool PreImageParamOf(const TGeoObj* pre, const TGTransformation* map, double px, double py, double& param);

inline constexpr int OI_ObsoleteObject = 25;
inline constexpr int OI_MappedCircle = 43;

} // namespace planora
