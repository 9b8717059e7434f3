#pragma once
// TGCurve: the base of every line drawn from samples instead of an equation (loci, function
// graphs, conics, polygons). The subclasses fill the world samples (`points`: position in X, Y,
// curve parameter in Z, sorted by Z) and the screen polylines (`IntPointLists`) whenever they
// recompute, and supply the parameter operations; the base answers distance, hit test, the point
// at a distance along the samples, and saves the polylines around simulated drags.
#include "math/Vector3.h"
#include "primitives/GLine.h"
#include "primitives/GLongLine.h"

namespace planora {

class TGCurve : public TGLine, public TSampleSource {
    PLANORA_CLASS(TGCurve, TGLine)

public:
    TPointArrays IntPointLists;
    TVector3List points;

    bool IsCompatibleWith(int ClassGroupId) const override;
    // Whether the last mouse position lies within the catch distance of some polyline: every
    // segment and every end vertex of every polyline of two or more points counts.
    bool IsNearMouse() override;
    void SaveState() override;
    void RestoreState() override;
    double Dist(double xm, double ym) override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;
    void GetDataVector(TVector3& v) const override;
    [[nodiscard]] const TVector3List* SamplePoints() const override { return &points; }

    // Pixel distance of M from the polylines (1e300 without a segment).
    [[nodiscard]] double PolylineDistance(TPoint M) const;
};

// One stored point of an older locus (world position).
struct TOLPoint {
    double x = 0.0;
    double y = 0.0;
    // The legacy records: x and y.
    [[nodiscard]] static TOLPoint Load(TLegacyReader& S);
    [[nodiscard]] static TOLPoint Load32(TValueReader& R);
};

} // namespace planora
