#pragma once
// What the drawing model and the geometric primitives call of the derived constructions (mappings,
// double intersections, loci, function graphs, conics, polygons). They are declared here, below the
// primitives, so that the primitives compile before the constructions exist; the construction
// classes implement them. Mapping and double intersection are drawing classes of their own; the
// curve kinds derive from the primitives' curve base and add the interface as a second base, so
// callers reach it through AsLocusLine() and its kin.
#include "math/MathBasics.h"
#include "math/Vector3.h"
#include "model/GeoObj.h"
#include "model/GTransformation.h"
#include "model/ObjCast.h"

#include <vector>

namespace planora {

// The intersection object of two curves, sole parent of its intersection points: the drawing's
// pass after reading a legacy file runs its orientation check against the old points.
class IDoubleIntersection {
public:
    virtual ~IDoubleIntersection() = default;
    virtual void CheckOrientation() = 0;
};

// A locus line.
class ILocusLine {
public:
    virtual ~ILocusLine() = default;
    [[nodiscard]] virtual bool ReadIsDynamic() const = 0;
    [[nodiscard]] virtual bool ReadIsStandardLine() const = 0;
    // -2 off, -1 being set up, 0 static trace, above 0 dynamic.
    [[nodiscard]] virtual int OLStatus() const = 0;
    virtual void AutoUpdate() = 0;
    virtual void SetNameRefPtCoords() = 0;
    virtual void WriteIsStraightLine(bool on) = 0;
    virtual void WriteIsCircle(bool on) = 0;
};

// A function graph (a locus line as well).
class IFunctionGraph {
public:
    virtual ~IFunctionGraph() = default;
    // False when the term cannot be evaluated at x.
    virtual bool GetFunctionValue(double x, double& y) const = 0;
    // n = 0: f(x); n = 1: the first derivative; anything else false.
    virtual bool GetDerivationValue(double x, int n, double& y) const = 0;
};

// A conic.
class IConic {
public:
    virtual ~IConic() = default;
    [[nodiscard]] virtual bool ReadIsEllipse() const = 0;
    [[nodiscard]] virtual bool ReadIsHyperbel() const = 0;
    // The pole of a Hesse line; false when unsolvable or at infinity.
    virtual bool GetPolOf(const TVector3& polare, double& px, double& py) const = 0;
};

// A polygon's vertices: a regular polygon has more vertices than parents, so code that walks a
// polygon's corners asks here instead of reading its parent list.
class IPolygon {
public:
    virtual ~IPolygon() = default;
    [[nodiscard]] virtual int VertexCount() const = 0;
    // The point object at vertex i; null outside 0 .. VertexCount() - 1 or when it does not exist.
    [[nodiscard]] virtual TGeoObj* VertexObj(int i) const = 0;
    // False outside 0 .. VertexCount() - 1.
    virtual bool VertexPos(int i, double& x, double& y) const = 0;
};

// The exercise-check object: judges a construction by simulated drags. Never a parent of another object.
class ICheckControl {
public:
    virtual ~ICheckControl() = default;
    // 0 condition held in every test, 1 it does not compile, 2 it failed (or too many invalid tests).
    virtual int CheckSolution(const std::vector<TGeoObj*>& Objects) = 0;
    // The object bound to variable @k while a check runs; null otherwise.
    [[nodiscard]] virtual TGeoObj* GetVarObj(int k) const = 0;
};

// The interfaces of an object, null when it does not have them.
// An infinite line as the drawing sees it when it recomputes all of them: its direction
// (X2 - X1, Y2 - Y1) and the flag that records whether the last recomputation turned it round.
class ILongLine {
public:
    virtual ~ILongLine() = default;
    virtual void GetDirection(double& dx, double& dy) const = 0;
    virtual void SetReversed27(bool on) = 0;
};

// A filled area: dragging it moves the free points of its boundary, in jumps of its snap quantum
// (below Eps: smoothly).
class IArea {
public:
    virtual ~IArea() = default;
    [[nodiscard]] virtual double Quant() const noexcept = 0;
};

// A picture object: while locked it can be neither moved nor resized.
class IPicture {
public:
    virtual ~IPicture() = default;
    [[nodiscard]] virtual bool ReadIsLocked() const = 0;
    virtual void WriteIsLocked(bool on) = 0;
};

[[nodiscard]] inline ILocusLine* AsLocusLine(TGeoObj* GO) { return dynamic_cast<ILocusLine*>(GO); }
[[nodiscard]] inline const ILocusLine* AsLocusLine(const TGeoObj* GO) { return dynamic_cast<const ILocusLine*>(GO); }
[[nodiscard]] inline ILongLine* AsLongLine(TGeoObj* GO) { return dynamic_cast<ILongLine*>(GO); }
[[nodiscard]] inline IArea* AsArea(TGeoObj* GO) { return dynamic_cast<IArea*>(GO); }
[[nodiscard]] inline IPicture* AsPicture(TGeoObj* GO) { return dynamic_cast<IPicture*>(GO); }
[[nodiscard]] inline IFunctionGraph* AsFunctionGraph(TGeoObj* GO) { return dynamic_cast<IFunctionGraph*>(GO); }
[[nodiscard]] inline IConic* AsConic(TGeoObj* GO) { return dynamic_cast<IConic*>(GO); }
[[nodiscard]] inline const IPolygon* AsPolygon(const TGeoObj* GO) { return dynamic_cast<const IPolygon*>(GO); }
[[nodiscard]] inline ICheckControl* AsCheckControl(TGeoObj* GO) { return dynamic_cast<ICheckControl*>(GO); }
[[nodiscard]] inline TGTransformation* AsTransformation(TGeoObj* GO) { return AsA<TGTransformation>(GO); }
[[nodiscard]] inline IDoubleIntersection* AsDoubleIntersection(TGeoObj* GO)
{
    return dynamic_cast<IDoubleIntersection*>(GO);
}

} // namespace planora
