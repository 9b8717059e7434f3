// A drawing with the coordinate system, a grid, points, lines, a segment, a vector and a ray,
// painted offscreen and compared with a golden image (written only with PLANORA_UPDATE_GOLDEN=1).
#include "PrimTestUtil.h"

#include <QColor>

namespace primtest {

namespace {
int DifferingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) > 24 || std::abs(p.green() - q.green()) > 24 ||
                std::abs(p.blue() - q.blue()) > 24)
                ++n;
        }
    return n;
}
} // namespace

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

    const QString path = QStringLiteral(PLANORA_FIXTURES_DIR "/golden/prim_drawing.png");
    if (qEnvironmentVariable("PLANORA_UPDATE_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(screen.save(path));
        GTEST_SKIP() << "golden image written: " << path.toStdString();
    }
    QImage golden;
    ASSERT_TRUE(golden.load(path)) << "missing golden image " << path.toStdString()
                                   << " (write it with PLANORA_UPDATE_GOLDEN=1)";
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), screen.size());
    EXPECT_LE(DifferingPixels(screen, golden), 60);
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
