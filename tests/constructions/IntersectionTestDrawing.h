#pragma once
// The conic drawing with the intersection objects registered, and helpers that build an
// intersection object with its points and move free points by hand (world positions, no pixel
// rounding), so that a path can step exactly onto a tangency.
#include "ConicTestDrawing.h"

#include "constructions/GDoubleIntersection.h"
#include "primitives/GIntersection.h"

#include <vector>

namespace conictest {

class IntersectionDrawing : public ConicDrawing {
protected:
    void SetUp() override
    {
        ConicDrawing::SetUp();
        RegisterIntersectionObjectClasses();
    }

public:
    // Public for the builders of the test tables.
    using ConicDrawing::Add;
    using ConicDrawing::Conic5;
    using ConicDrawing::Pt;

    // The intersection object of first and second (the circle or conic) and n points reading it.
    template <class T>
    T* Cut(TGeoObj* first, TGeoObj* second, int n, std::vector<TGIntersectPt*>& pts)
    {
        T* DI = Add<T>(first, second, true);
        pts.clear();
        for (int i = 0; i < n; ++i)
            pts.push_back(Add<TGIntersectPt>(DI, i, true));
        return DI;
    }
    void MoveTo(TGPoint* P, double x, double y)
    {
        P->X = x;
        P->Y = y;
        list->UpdateAllObjects();
    }
    TGFixCircle* FixCircle(TGPoint* M, double r) { return Add<TGFixCircle>(M, r, true); }
};

} // namespace conictest
