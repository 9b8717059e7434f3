// A drawing with circles, a tangent, a normal, perpendicular and angle bisectors, their
// intersection point and a polar, painted offscreen and compared with a golden image.
#include "CircleTestDrawing.h"

#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"

#include "support_main/Golden.h"

namespace planora::circtest {
namespace {

class CircleGolden : public CircleDrawing {};

TEST_F(CircleGolden, ConstructionDrawingMatchesTheGoldenImage)
{
    TGPoint* A = Pt(-3, -2);
    TGPoint* B = Pt(2, -2.5);
    TGPoint* C = Pt(-0.5, 2.5);
    auto* m1 = Add<TGMSenkr>(A, B, true);
    auto* m2 = Add<TGMSenkr>(B, C, true);
    auto* U = Add<TGLxLPt>(m1, m2, true);
    auto* k = Add<TGCircle>(U, A, true);
    Add<TGWHalb>(B, A, C, true);
    Add<TGTangent>(A, k, true);
    Add<TGNormal>(C, Add<TGCircle>(U, C, false), true);
    auto* f = Add<TGFixCircle>(Pt(3.5, 2), 0.75, true);
    Add<TGPolare>(Pt(2, 1), f, true);
    ASSERT_TRUE(U->DataValid());
    for (int i = 0; i < list->Count(); ++i)
        ASSERT_TRUE(list->Items(i)->DataValid()) << list->Items(i)->ClassName().toStdString();

    list->StartFont.Name = QStringLiteral("DejaVu Sans");
    list->Repaint();
    list->DrawTempText({QStringLiteral("Umkreis, Tangente, Polare")}, 9, 5, 5);

    test::ExpectGoldenImage(QStringLiteral("circ_construction.png"), screen, 0.005);
}

} // namespace
} // namespace planora::circtest
