// The set square's shipped picture: drawn here once (written with PLANORA_UPDATE_GOLDEN=1 when
// resources/setsquare.png is missing) and checked where the program relies on it: its size, one
// bit per pixel, the millimetre marks of the ruler over 16.2 cm with zero in the middle of the long
// side, and the protractor about that zero.
#include "support_main/TestPaths.h"
#include "constructions/GImage.h"

#include <QFileInfo>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using planora::TGSetsquare;

constexpr int PicW = TGSetsquare::PictureWidth, PicH = TGSetsquare::PictureHeight;
constexpr double PixPerMm = PicW / 162.0;
constexpr double ProtractorRadius = 300.0;

int MarkX(int mm) { return int(std::lround(PicW / 2.0 + mm * PixPerMm)); }
int MarkLength(int mm) { return mm % 10 == 0 ? 22 : mm % 5 == 0 ? 15 : 9; }

QImage DrawSetsquarePicture()
{
    QImage img(PicW, PicH, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(QPen(Qt::black, 1));
        p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(PicW - 1, 0), QPoint(PicW / 2, PicH - 1)}));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(14);
        p.setFont(f);
        for (int mm = -81; mm <= 81; ++mm) {
            const int x = MarkX(mm);
            p.drawLine(x, 0, x, MarkLength(mm));
            if (mm % 10 == 0 && std::abs(mm) <= 70)
                p.drawText(QRect(x - 15, MarkLength(mm) + 2, 30, 16), Qt::AlignCenter, QString::number(std::abs(mm) / 10));
        }
        const QPointF c(PicW / 2.0, 0.0);
        const double r = ProtractorRadius;
        p.drawArc(QRectF(c.x() - r, -r, 2 * r, 2 * r), 180 * 16, 180 * 16);
        for (int deg = 0; deg <= 180; ++deg) {
            const double a = deg * std::numbers::pi / 180.0;
            const double len = deg % 10 == 0 ? 18 : deg % 5 == 0 ? 12 : 7;
            const QPointF dir(std::cos(a), std::sin(a));
            p.drawLine(c + dir * r, c + dir * (r - len));
            if (deg % 10 == 0 && deg >= 20 && deg <= 160) {
                const QPointF at = c + dir * (r - 32);
                p.drawText(QRectF(at.x() - 15, at.y() - 8, 30, 16), Qt::AlignCenter, QString::number(deg));
            }
        }
        p.drawEllipse(c, 4.0, 4.0);
    }
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

bool Black(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

TEST(SetsquarePicture, ShippedPictureHasTheRulerAndTheProtractor)
{
    const QString shipped = (planora::test::FixturesDir() + QStringLiteral("/../../resources/setsquare.png"));
    if (!QFileInfo::exists(shipped) && qgetenv("PLANORA_UPDATE_GOLDEN") == "1") {
        ASSERT_TRUE(DrawSetsquarePicture().save(shipped));
    }

    const QImage& pic = TGSetsquare::SetsquarePicture();
    ASSERT_EQ(pic.size(), QSize(PicW, PicH));
    EXPECT_EQ(pic.depth(), 1);
    EXPECT_EQ(pic, QImage(shipped).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));

    // Each millimetre mark is black down to its length; the space between marks is white.
    // (The protractor's arc meets the long side near 51 mm either way.)
    for (int mm = -80; mm <= 80; ++mm) {
        const int x = MarkX(mm);
        EXPECT_TRUE(Black(pic, x, MarkLength(mm) - 1)) << mm;
        const int between = (x + MarkX(mm + 1)) / 2;
        if (mm < 80 && std::abs(std::abs(between - PicW / 2) - ProtractorRadius) > 4) {
            EXPECT_FALSE(Black(pic, between, 5)) << mm;
        }
    }
    // The protractor's arc crosses the vertical through zero at its radius.
    const int y = int(ProtractorRadius);
    EXPECT_TRUE(Black(pic, PicW / 2, y) || Black(pic, PicW / 2, y - 1));
    EXPECT_FALSE(Black(pic, PicW / 2, y + 40));
}

} // namespace
