// Loci painted offscreen and compared with a golden image: a dynamic curve, a recorded trace
// drawn as a Bezier curve, a series of points and a curve with a gap. A missing golden file is
// written and the test fails until it has been looked at; PLANORA_UPDATE_GOLDEN=1 rewrites one
// that differs, and fails as well (support_main/Golden.h).
#include "GoldenImage.h"
#include "LocTestDrawing.h"

#include <cmath>

namespace loctest {
namespace {

using LocusGolden = LocTest;

TEST_F(LocusGolden, CurveBezierTracePointSeriesAndGap)
{
    const MidpointCircle m = MakeMidpointCircle(-1.0, 1.0);
    TGLocLine* curve = Locus(m.onCircle, m.mid, true);

    TGPoint* P = Pt(-3.5, -1);
    auto* trace = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), P)));
    Settings().LocusRecState = 4;
    list->FillDragList(P);
    for (int i = 0; i <= 12; ++i) {
        P->X = -3.5 + 0.25 * i;
        P->Y = -1.5 + std::sin(i * 0.6);
        trace->UpdateParams();
    }
    list->ResetDragList(true);
    Settings().LocusRecState = 0;
    trace->WriteIsSpline(true);

    TestDriver* D1 = Driver(Evenly(15));
    TGLocLine* series = Locus(D1, Generator(D1, [](double z, double& x, double& y) {
        x = 1 + 2.5 * z;
        y = -2.5 + 2 * (z - 0.5) * (z - 0.5);
        return true;
    }), false);

    TestDriver* D2 = Driver(Evenly(21));
    TGLocLine* gap = Locus(D2, Generator(D2, [](double z, double& x, double& y) {
        x = -3.5 + 3 * z;
        y = 2.2 + (z > 0.5 ? 0.5 : 0.0) + 0.2 * std::sin(6 * z);
        return true;
    }), true);
    // A gap marker splits the curve: two runs.
    ASSERT_EQ(gap->IntPointLists.size(), 2u);
    for (TGLocLine* L : {curve, trace, series, gap})
        ASSERT_TRUE(L->IsVisible());

    list->Repaint();
    goldentest::ExpectGoldenImage(screen, "locus_shapes.png");
}

} // namespace
} // namespace loctest
