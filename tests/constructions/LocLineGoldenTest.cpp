// Loci painted offscreen and compared with a golden image: a dynamic curve, a recorded trace
// drawn as a Bezier curve, a series of points and a curve with a gap. A missing golden file is
// written only when PLANORA_UPDATE_GOLDEN=1 is set.
#include "LocTestDrawing.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace loctest {
namespace {

double DifferingShare(const QImage& a, const QImage& b)
{
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return double(differing) / (double(a.width()) * a.height());
}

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
    const QString path = QStringLiteral(PLANORA_FIXTURES_DIR "/golden/locus_shapes.png");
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
} // namespace loctest
