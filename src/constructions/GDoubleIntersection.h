#pragma once
// The invisible intersection objects that compute all intersections of two curves at once and keep
// each point's identity stable while the drawing is dragged: TGDoubleIntersection (up to two
// points of a line or circle with a circle, or of a line with a conic) and TGQuadIntersection (up
// to four points of a conic with a conic, circle or line). The visible points are TGIntersectPt
// children, each reading one slot.
#include "math/MathBasics.h"
#include "model/DataStack.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObj.h"
#include "primitives/GIntersection.h"

#include <array>
#include <memory>
#include <vector>

namespace planora {

class TGLine;

class TGDoubleIntersection : public TGeoObj, public IIntersectionSource, public IDoubleIntersection {
    PLANORA_CLASS(TGDoubleIntersection, TGeoObj)

public:
    // Hidden, child of iS1 (first parent) and then of iS2 (second parent, the circle or conic).
    // With CheckP3 the known common points are sought and the points computed.
    void Init(TGeoObjListe* iObjList, TGeoObj* iS1, TGeoObj* iS2, bool CheckP3);
    // The macro prototype: the common part with empty points.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    // An orientation check against stored old points is pending (see CheckOrientation).
    bool CheckLater = false;
    // Parameters on the second parent of point 0 and point 1 at the last update; -1, -2 unknown.
    double tv1 = -1.0;
    double tv2 = -2.0;
    // Old points of a converted legacy double point, consumed by CheckOrientation.
    std::unique_ptr<TDataStack> imp_Data;
    TFloatPointList FPtList;
    std::vector<bool> FValidList;

    // --- IIntersectionSource ---
    void GetPoint(int index, TFloatPoint& pt) const override;
    [[nodiscard]] bool IsPointValid(int index) const override;

    // Makes the points that both curves are known to share further parents.
    void CheckParent3(bool DoUpdate);
    // Every defining point of one parent that also defines the other becomes a parent, while
    // there are fewer than maxParents.
    void AddCommonPointParents(int maxParents);
    // --- IDoubleIntersection ---
    void CheckOrientation() override;
    void StoreOldPoints(double X_1, double Y_1, double X_2, double Y_2, bool v1, bool v2);

    // The known common point was lost while fewer than two intersection points hang on this
    // object: InsertPendingIntersectPt adds the missing one after the update pass.
    [[nodiscard]] bool NeedsIntersectPt() const noexcept { return m_needsPt; }
    TGeoObj* InsertPendingIntersectPt();

    QString GetDefaultName() override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateParams() override;
    void AfterLoading(bool FromXML) override;
    void SaveState() override;
    void RestoreState() override;
    double Dist(double xm, double ym) override;
    bool IsNearMouse() override;
    void DrawIt() override;
    void EraseIt() override;
    void UpdateScreenCoords() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    // The common part and "pointlist" with every point as x;y.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

protected:
    void SetPointCount(int n);
    [[nodiscard]] int PointCount() const noexcept { return static_cast<int>(FPtList.size()); }
    // Reads as many x;y pairs from "pointlist" as there are slots (missing pairs give 0, 0).
    void ReadPointList(const pugi::xml_node& DE);
    // The inherited loading step: swaps the indices of two children that the stored positions
    // show exchanged.
    void CheckLoadedIndices();
    // The intersection points hanging on this object, in child order.
    [[nodiscard]] std::vector<TGIntersectPt*> PointChildren() const;

private:
    bool m_needsPt = false;
    bool m_hadCommonPt = false;
    // Points 0 and 1 of the two parents, unordered, by the computation table.
    void ComputePoints(TFloatPoint& p0, TFloatPoint& p1, bool& ok0, bool& ok1) const;
    void ContinuityStep(TFloatPoint& p0, TFloatPoint& p1, bool& ok0, bool& ok1);
    // Drops a third parent that no longer lies on both curves; notes a missing point.
    void CheckCommonPointStillUsable();
    void SwapChildren();
    [[nodiscard]] bool JudgeExchanged();
};

class TGQuadIntersection : public TGDoubleIntersection {
    PLANORA_CLASS(TGQuadIntersection, TGDoubleIntersection)

public:
    // iS1 a line, circle or conic, iS2 the conic; the common points both curves are defined
    // through become further parents (CheckP3 is not used).
    void Init(TGeoObjListe* iObjList, TGeoObj* iS1, TGeoObj* iS2, bool CheckP3);
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    // Per slot the parameter on the second parent of its point at the last update, and whether
    // that point was valid then (an invalid slot stays parked at its last parameter).
    std::array<double, 4> OIPP{};
    std::array<bool, 4> OIPPValid{};

    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void UpdateParams() override;
    void AfterLoading(bool FromXML) override;
    void SaveState() override;
    void RestoreState() override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

private:
    void ComputeSolutions(std::array<TFloatPoint, 4>& pts, std::array<bool, 4>& ok) const;
    void MatchSolutions(const std::array<TFloatPoint, 4>& pts, const std::array<bool, 4>& ok);
};

// The cyclic distance of two curve parameters in [0, 1) where the curve's parameter is periodic,
// else their plain distance.
[[nodiscard]] double ParamDist(double a, double b, bool periodic);
// Whether the parameter of the curve GO runs round (circles, ellipses, hyperbolas, their
// images), so that 0 and 1 are the same point.
[[nodiscard]] bool HasPeriodicParam(const TGeoObj* GO);

// After an update pass: every intersection object that lost its known common point gets its
// missing intersection point. Returns how many were inserted.
int InsertPendingIntersectionPoints(TGeoObjListe& list);

// Registers both intersection classes with the drawing's class registry.
void RegisterIntersectionObjectClasses();

} // namespace planora
