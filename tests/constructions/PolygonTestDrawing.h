#pragma once
// The mapping test drawing with the polygon classes and the areas registered, and helpers that
// build polygons the way the polygon commands do: the vertices, the polygon, its sides and its
// filling.
#include "MappingTestDrawing.h"

#include "constructions/GPolygon.h"
#include "figures/GArea.h"
#include "figures/GAngle.h"

namespace polytest {

using namespace planora;

class PolygonDrawing : public conictest::MappingDrawing {
protected:
    void SetUp() override
    {
        MappingDrawing::SetUp();
        RegisterAngleAreaClasses();
        RegisterPolygonClasses();
    }
    std::vector<TGPoint*> Pts(std::initializer_list<std::pair<double, double>> xy)
    {
        std::vector<TGPoint*> P;
        for (auto [x, y] : xy)
            P.push_back(Pt(x, y));
        return P;
    }
    // The polygon over the vertices as clicked (the first one repeated at the end).
    TGPolygon* Poly(const std::vector<TGPoint*>& V)
    {
        std::vector<TGeoObj*> clicked(V.begin(), V.end());
        clicked.push_back(V.front());
        return Add<TGPolygon>(&clicked, true);
    }
    TGPolygon* Poly(std::initializer_list<std::pair<double, double>> xy) { return Poly(Pts(xy)); }
    // Segments joining consecutive vertices, then the filling.
    std::vector<TGShortLine*> SidesOf(TGPolygon* N)
    {
        std::vector<TGShortLine*> S;
        const int n = N->VertexCount();
        for (int i = 0; i < n; ++i)
            S.push_back(Add<TGShortLine>(N->VertexObj(i), N->VertexObj((i + 1) % n), true));
        return S;
    }
    TGArea* Fill(TGPolygon* N) { return Add<TGArea>(N, true, true); }
    // The regular polygon with its vertex points (2 .. n - 1) as the command makes it.
    TGRegPoly* Reg(TGeoObj* P1, TGeoObj* P2, int n, bool reversed = false)
    {
        auto* R = Add<TGRegPoly>(P1, P2, n, reversed);
        for (int k = 2; k < n; ++k)
            Add<TGVertexPt>(R, k, true);
        return R;
    }
    TGMappedRegPoly* Image(TGRegPoly* R, TGeoObj* map)
    {
        auto* M = Add<TGMappedRegPoly>(R, map);
        for (int k = 0; k < M->VertexCount(); ++k)
            Add<TGVertexPt>(M, k, true);
        return M;
    }
};

} // namespace polytest
