// Pictures and the set square painted offscreen and compared with golden images.
#include "GoldenImage.h"
#include "QuarterTurn.h"
#include "primitives/FileTestDrawing.h"

#include "constructions/GImage.h"

#include <QPainter>
#include <cmath>
#include <numbers>

namespace {

using namespace planora;

// The base SetUp runs first because the list and the screen used here are its members. The white
// fill then gives the golden images a known background.
class PictureGolden : public primtest::FileDrawing {
protected:
    void SetUp() override
    {
        FileDrawing::SetUp();
        RegisterPictureClasses();
        screen.fill(Qt::white);
    }
    // A picture with shapes in it, so that its look and its turn can be seen.
    TGImage* Picture(double x1, double y1, double x2, double y2)
    {
        QImage bmp(80, 40, QImage::Format_RGB32);
        bmp.fill(QColor(40, 90, 170));
        {
            // The painter has its own block so that it has finished with bmp before InitFromBMP
            // gets the image.
            QPainter p(&bmp);
            // The stripe at the left edge and the disc right of the middle leave the image without
            // left-right symmetry, so a turned or mirrored picture looks different.
            p.fillRect(0, 0, 20, 40, QColor(220, 60, 40));
            p.setBrush(QColor(250, 210, 40));
            p.drawEllipse(40, 8, 24, 24);
        }
        auto P = std::make_unique<TGImage>();
        P->InitFromBMP(list.get(), bmp, x1, y1, x2, y2);
        return static_cast<TGImage*>(list->InsertObject(std::move(P)));
    }
};

TEST_F(PictureGolden, LockedUnlockedShownForTheMomentAndMapped)
{
    Picture(-3.5, 2.8, -1.5, 1.8);
    Picture(2.0, 2.8, 3.8, 1.8)->IsLocked = false;
    TGImage* now = Picture(-3.5, -1.0, -1.5, -2.0);
    now->WriteShowsAlways(false);
    now->WriteShowsOnlyNow(true);
    TGImage* source = Picture(1.0, -0.5, 3.0, -1.5);
    auto T = std::make_unique<picturetest::QuarterTurn>();
    T->TGeoObj::Init(list.get(), false);
    TGeoObj* turn = list->InsertObject(std::move(T));
    auto M = std::make_unique<TGMappedImage>();
    M->Init(list.get(), source, turn, true);
    // Asserted here, because an invalid mapped picture would otherwise show up merely as a
    // difference between images.
    ASSERT_TRUE(list->InsertObject(std::move(M))->DataValid());
    list->Repaint();
    goldentest::ExpectGoldenImage(screen, "pictures.png");
}

TEST_F(PictureGolden, SetsquareAtTwoAngles)
{
    // At 20 pixels per unit the screen is 20 units wide, so a point 8.1 units left of the origin
    // lies at 200 - 162 = 38 and is still visible.
    list->InitScale(20.0, 20.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    auto S = std::make_unique<TGSetsquare>();
    S->Init(list.get(), true);
    auto* sq = static_cast<TGSetsquare*>(list->InsertObject(std::move(S)));
    list->Repaint();
    goldentest::ExpectGoldenImage(screen, "setsquare_0.png");
    const double a = std::numbers::pi / 6;
    // The point keeps its distance of 8.1 from the origin and goes to about (-7.01, -4.05), which
    // is 30 degrees below the negative x axis.
    sq->X = -8.1 * std::cos(a);
    sq->Y = -8.1 * std::sin(a);
    sq->UpdateParams();
    screen.fill(Qt::white);
    list->Repaint();
    goldentest::ExpectGoldenImage(screen, "setsquare_30.png");
}

} // namespace
