#pragma once
// Compares an offscreen image with a golden image under tests/fixtures/golden; with
// PLANORA_UPDATE_GOLDEN=1 a missing golden image is written instead.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

inline void ExpectMatchesGoldenImage(const QImage& image, const char* name, double maxDifferingShare)
{
    const QImage screen = image.convertToFormat(QImage::Format_RGB32);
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
    long differing = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            differing += screen.pixel(x, y) != golden.pixel(x, y) ? 1 : 0;
    EXPECT_LE(double(differing) / (double(screen.width()) * screen.height()), maxDifferingShare) << path.toStdString();
}
