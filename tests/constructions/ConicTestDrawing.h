#pragma once
// The drawing of the file tests (50 pixels per cm, window 400 x 300, origin in the middle: the
// world window is x in [-4, 4], y in [-3, 3]) with the conic classes registered, and helpers that
// compare conics up to the factor of their equation.
#include "primitives/FileTestDrawing.h"

#include "constructions/GConic.h"

#include <cmath>

namespace conictest {

using namespace planora;

class ConicDrawing : public primtest::FileDrawing {
protected:
    void SetUp() override
    {
        FileDrawing::SetUp();
        RegisterConicClasses();
    }

    TGConic* Conic5(std::initializer_list<std::pair<double, double>> pts)
    {
        std::vector<TGeoObj*> P;
        for (auto [x, y] : pts)
            P.push_back(Pt(x, y));
        return Add<TGConic>(P[0], P[1], P[2], P[3], P[4], true);
    }
    TGConic* FromMat(const TCoeff6& k)
    {
        auto C = std::make_unique<TGConic>();
        C->InitFromMat(list.get(), {k[0], k[1], k[3], k[1], k[2], k[4], k[3], k[4], k[5]}, true);
        return static_cast<TGConic*>(list->InsertObject(std::move(C)));
    }
};

// Whether two coefficient sets describe the same conic (proportional within tol).
inline ::testing::AssertionResult SameConic(const TCoeff6& got, const TCoeff6& want, double tol = 1e-7)
{
    double ng = 0, nw = 0;
    for (int i = 0; i < 6; ++i) {
        ng = std::max(ng, std::abs(got[i]));
        nw = std::max(nw, std::abs(want[i]));
    }
    // Scale both to the sign and size of their largest entry.
    int im = 0;
    for (int i = 0; i < 6; ++i)
        if (std::abs(want[i]) > std::abs(want[im]))
            im = i;
    if (!(ng > 0) || std::abs(got[im]) < 1e-12)
        return ::testing::AssertionFailure() << "no comparable coefficient";
    const double f = want[im] / got[im];
    for (int i = 0; i < 6; ++i)
        if (std::abs(got[i] * f - want[i]) > tol * nw)
            return ::testing::AssertionFailure()
                   << "coefficient " << i << ": " << got[i] * f << " instead of " << want[i];
    return ::testing::AssertionSuccess();
}

} // namespace conictest
