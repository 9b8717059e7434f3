// A drawing with the coordinate system, a grid, points, lines, a segment, a vector and a ray,
// painted offscreen and compared with a golden image (the one golden policy of support_main/Golden.h).
#include "PrimTestUtil.h"
#include "support_main/Golden.h"

#include <QColor>

namespace primtest {

class DrawingGolden : public PrimTest {};

TEST_F(DrawingGolden, PointsLinesSegmentVectorRayAndGrid)
{
    list->StartFont = TFont{};
    list->StartFont.Name = QStringLiteral("DejaVu Sans");
    list->StartFont.Size = 7;
    list->WriteOutputStatus(TOutputStatus::outScreen);
    auto* O = static_cast<TGOrigin*>(list->Items(0));
    O->SetCSType(1);
    O->SetGridType(0);
    TGPoint* A = Pt(-2.5, -1.5);
    TGPoint* B = Pt(1.5, 1.0);
    TGPoint* C = Pt(2.5, -1.0);
    TGPoint* D = Pt(-1.0, 2.0);
    auto* g = Add<TGLongLine>(A, B, true);
    g->WriteMyColour(0x0000FF);
    auto* s = Add<TGShortLine>(B, C, true);
    s->SetMyLineWidth(3);
    auto* v = Add<TGVector>(C, D, true);
    v->WriteMyColour(0x008000);
    auto* h = Add<TGHalfLine>(D, A, true);
    h->SetMyPenStyle(psDash);
    BoundPt(s, 2.0, 0.0)->SetGraphTools(0, 2, 0, 0xFF0000);
    list->UpdateAllObjects();
    list->Repaint();

    // At most 60 pixels may differ by more than 24 in a channel (font and antialiasing details).
    planora::test::ExpectGoldenImage(QStringLiteral("prim_drawing.png"), screen,
                                     60.0 / (double(screen.width()) * screen.height()), 24);
    // Something was drawn: the line's colour and the vector's colour appear.
    bool red = false, green = false;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            green = green || (c.green() > 100 && c.red() < 60 && c.blue() < 60);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(green);
}

} // namespace primtest
