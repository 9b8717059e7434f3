#pragma once
// Comparison of an offscreen painting with a golden image under fixtures/golden/. A missing golden
// file is written only when PLANORA_UPDATE_GOLDEN=1 is set.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace goldentest {

inline double DifferingShare(const QImage& a, const QImage& b)
{
    long long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return double(differing) / (double(a.width()) * a.height());
}

inline void ExpectGoldenImage(const QImage& screen, const char* name, double tolerance = 0.005)
{
    const QString path = QStringLiteral(PLANORA_FIXTURES_DIR "/golden/") + QLatin1String(name);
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
    EXPECT_LE(DifferingShare(screen.convertToFormat(QImage::Format_RGB32), golden), tolerance) << path.toStdString();
}

} // namespace goldentest
