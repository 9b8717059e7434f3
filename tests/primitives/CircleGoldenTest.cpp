// A drawing with circles, a tangent, a normal, perpendicular and angle bisectors, their
// intersection point and a polar, painted offscreen and compared with a golden image. A missing
// golden file is written only when PLANORA_UPDATE_GOLDEN=1 is set.
#include "CircleTestDrawing.h"

#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"

#include <QDir>
#include <QFileInfo>

namespace planora::circtest {
namespace {

double DifferingShare(const QImage& a, const QImage& b)
{
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differing;
    return double(differing) / (double(a.width()) * a.height());
}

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

    const QString path = QStringLiteral(PLANORA_FIXTURES_DIR "/golden/circ_construction.png");
    QImage golden(path);
    if (golden.isNull()) {
        ASSERT_EQ(qgetenv("PLANORA_UPDATE_GOLDEN"), QByteArray("1"))
            << "missing golden image " << path.toStdString() << " (set PLANORA_UPDATE_GOLDEN=1 to write it)";
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(screen.save(path));
        return;
    }
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(golden.size(), screen.size());
    EXPECT_LE(DifferingShare(screen, golden), 0.005) << path.toStdString();
}

} // namespace
} // namespace planora::circtest
