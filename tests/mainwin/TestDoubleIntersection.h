#pragma once
// A stand-in for the stable intersections of the derived constructions in the executor tests.
#include "ExecutorTestEnv.h"

#include "model/DerivedInterfaces.h"
#include "primitives/GIntersection.h"

namespace exectest {

// The intersection object of a line or circle with a circle: it adopts as further parents the
// points that both curves already share (a parent or child point of each), as the stable
// intersections do. Its points are never valid: the tests look at the command's bookkeeping.
class TestDoubleIntersection : public TGDoubleIntersection, public IIntersectionSource {
    PLANORA_CLASS(TestDoubleIntersection, TGDoubleIntersection)

public:
    void Init(TGeoObjListe* list, TGeoObj* first, TGeoObj* second)
    {
        TGeoObj::Init(list, false);
        BecomesChildOf(first);
        BecomesChildOf(second);
        const TObjPtrList shared = PointsOf(second);
        const TObjPtrList own = PointsOf(first);
        for (int i = 0; i < own.Count(); ++i)
            if (shared.Contains(own[i]) && Parent.Count() < 4)
                BecomesChildOf(own[i]);
    }
    void GetPoint(int, TFloatPoint&) const override {}
    bool IsPointValid(int) const override { return false; }
    void CheckOrientation() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    void UpdateParams() override {}
    bool IsNearMouse() override { return false; }
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    double Dist(double, double) override { return 1e9; }
    QString GetInfo() const override { return {}; }

private:
    static TObjPtrList PointsOf(const TGeoObj* curve)
    {
        TObjPtrList points;
        for (const TObjPtrList* l : {&curve->Parent, &curve->Children})
            for (int i = 0; i < l->Count(); ++i)
                if ((*l)[i] && (*l)[i]->IsA<TGPoint>())
                    points.Add((*l)[i]);
        return points;
    }
};

inline std::unique_ptr<TGeoObj> MakeTestDoubleIntersection(TGeoObjListe& d, TGeoObj* first, TGeoObj* second, bool)
{
    auto DI = std::make_unique<TestDoubleIntersection>();
    DI->Init(&d, first, second);
    return DI;
}

} // namespace exectest
