// Mapped conics: images of conics and circles lie where the mapping sends their points, bound
// points keep their pre-image's parameter, the orientation follows the mapping, and an inversion
// (which maps no conics) leaves the image not valid.
#include "MappingTestDrawing.h"

#include <numbers>

namespace conictest {
namespace {

constexpr double Pi = std::numbers::pi;

class MappedConicTest : public MappingDrawing {
protected:
    // A figure (point, line, circle, ellipse) and its images under a reflection, a rotation, a
    // dilation and an inversion; one circle passes through the inversion centre, so its image is a
    // line. The inversion maps no conic: that image stays not valid.
    void BuildFigureAndImages()
    {
        TGPoint* P = Pt(0.3, 0.6);
        auto* g = Add<TGLongLine>(Pt(-1, 2.5), Pt(1, 2.1), true);
        auto* k = Circle(0.75, 1.25, 0.5);   // free points exact in binary: the file keeps 15 digits
        auto* ell = Add<TGEllipseF>(Pt(-0.6, 0.9), Pt(0.4, 0.9), Pt(-0.1, 1.4), true);
        TGPoint* Z = Pt(0, -1.5);
        auto* through = Add<TGCircle>(Pt(0, -1), Z, true);
        auto* mirror = Add<TGLongLine>(Pt(-1.3, -3), Pt(-1.3, 3), true);
        TGTransformation* maps[] = {Sim(1, mirror), Sim(4, Pt(0, 0), Value(-1.75)), Sim(7, Pt(1, 0), Value(-0.6)),
                                    Add<TGInversion>(Add<TGCircle>(Z, Pt(1, -1.5), true))};
        for (TGTransformation* map : maps) {
            Add<TGMappedPoint>(P, map, true);
            Add<TGMappedLine>(g, map, true);
            Add<TGMappedCircle>(k, map, true);
            Add<TGMappedConic>(ell, map, true);
        }
        auto* line = Add<TGMappedCircle>(through, maps[3], true);
        ASSERT_TRUE(line->DataValid());
        ASSERT_TRUE(line->IsDegenerated());
    }
    // Every image of a point of the pre-image (by parameter) lies on the image and has the same
    // parameter there.
    void ExpectImageOf(const TGParentObj* pre, const TGMappedConic* img)
    {
        const TGTransformation* map = img->Mapping();
        for (double t : {0.1, 0.3, 0.45, 0.6, 0.85}) {
            double x = 0, y = 0;
            ASSERT_TRUE(pre->GetCoordsFromParam(t, x, y));
            TFloatPoint q;
            ASSERT_TRUE(map->GetMappedPoint({x, y}, q));
            EXPECT_NEAR(ConicValue(img->coeff(), q.x, q.y), 0, 1e-9) << t;
            double s = -1;
            ASSERT_TRUE(img->GetParamFromCoords(q.x, q.y, s));
            EXPECT_NEAR(s, t, 1e-9);
        }
    }
};

TEST_F(MappedConicTest, ImagesOfConicsAndCirclesFollowPreImageAndMapping)
{
    TGNumberObj* angle = Value(Pi / 3);
    TGPoint* C = Pt(1, -1);
    auto* rot = Sim(4, C, angle);
    auto* ell = Add<TGEllipseF>(Pt(-1, 0), Pt(1, 0.5), Pt(0, 1.5), true);
    auto* img = Add<TGMappedConic>(ell, rot, true);
    ASSERT_TRUE(img->DataValid());
    EXPECT_TRUE(img->IsEllipse());
    EXPECT_TRUE(img->IsClosedLine());
    ExpectImageOf(ell, img);
    EXPECT_NEAR(img->a, ell->a, 1e-9) << "a turn keeps the axes";

    angle->WriteValue(-0.4);
    ExpectImageOf(ell, img);
    Drag(C, {{-1, 2}});
    EndDrag();
    ExpectImageOf(ell, img);

    // A circle is mapped through its equation; a dilation by 1.5 gives a circle-shaped ellipse.
    auto* k = Circle(0.5, 0.5, 1);
    auto* big = Add<TGMappedConic>(k, Sim(7, Pt(0, 0), Value(1.5)), true);
    ASSERT_TRUE(big->DataValid());
    EXPECT_TRUE(big->IsEllipse());
    EXPECT_NEAR(big->a, 1.5, 1e-9);
    EXPECT_NEAR(big->b, 1.5, 1e-9);
    ExpectImageOf(k, big);

    // A parabola stays open.
    auto* par = Add<TGParabelF>(Pt(0, 1), Add<TGLongLine>(Pt(0, -1), Pt(1, -1), true), true);
    auto* parImg = Add<TGMappedConic>(par, rot, true);
    ASSERT_TRUE(parImg->DataValid());
    EXPECT_TRUE(parImg->IsParabel());
    EXPECT_FALSE(parImg->IsClosedLine());
    ExpectImageOf(par, parImg);

    EXPECT_EQ(Add<TGMappedConic>(ell, rot, true), img) << "the same pre-image and mapping merge";
}

TEST_F(MappedConicTest, ABoundPointKeepsItsParameterWhileTheMappingChanges)
{
    TGNumberObj* angle = Value(0.5);
    auto* rot = Sim(4, Pt(0, 0), angle);
    auto* ell = Add<TGEllipseF>(Pt(-1, 0), Pt(1, 0), Pt(0, 1), true);
    auto* img = Add<TGMappedConic>(ell, rot, true);
    double x = 0, y = 0;
    ASSERT_TRUE(img->GetCoordsFromParam(0.3, x, y));
    TGPoint* P = BoundPt(img, x, y);
    ASSERT_TRUE(P->DataValid());
    for (double phi : {1.2, -2.0, 3.0}) {
        SCOPED_TRACE(phi);
        angle->WriteValue(phi);
        double px = 0, py = 0;
        ASSERT_TRUE(ell->GetCoordsFromParam(0.3, px, py));
        TFloatPoint q;
        ASSERT_TRUE(rot->GetMappedPoint({px, py}, q));
        EXPECT_NEAR(P->X, q.x, 1e-9);
        EXPECT_NEAR(P->Y, q.y, 1e-9);
    }
}

TEST_F(MappedConicTest, OrientationFollowsTheMappingAndThePreImage)
{
    auto* g = Add<TGLongLine>(Pt(0, -2), Pt(1, -2), true);
    auto* ell = Add<TGEllipseF>(Pt(-1, 0), Pt(1, 0), Pt(0, 1), true);
    auto* mirrored = Add<TGMappedConic>(ell, Sim(1, g), true);
    auto* moved = Add<TGMappedConic>(ell, Sim(3, Add<TGVector>(Pt(0, 0), Pt(1, 1), true)), true);
    EXPECT_TRUE(mirrored->IsReversed());
    EXPECT_FALSE(moved->IsReversed());
    ell->SetIsReversed(true);
    mirrored->UpdateParams();
    moved->UpdateParams();
    EXPECT_FALSE(mirrored->IsReversed()) << "reversed twice";
    EXPECT_TRUE(moved->IsReversed());
}

TEST_F(MappedConicTest, AnInversionMapsNoConicEvenWhenAFilePairsThem)
{
    auto* inv = Add<TGInversion>(Circle(0, 0, 2));
    auto* ell = Add<TGEllipseF>(Pt(-1, 0), Pt(1, 0), Pt(0, 1), true);
    auto* img = Add<TGMappedConic>(ell, inv, true);
    EXPECT_FALSE(img->DataValid());
    auto* singular = Add<TGMappedConic>(ell, Sim(7, Pt(0, 0), Value(0)), true);
    EXPECT_FALSE(singular->DataValid()) << "a factor 0 squeezes the conic into a point";

    const QByteArray bytes = Bytes(*list);
    const TGeoReadResult r = Read(bytes);
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    const TGeoObj* back = read->GetObj(img->GeoNum());
    ASSERT_TRUE(back && back->IsA<TGMappedConic>());
    EXPECT_FALSE(back->DataValid());
}

TEST_F(MappedConicTest, ADrawingWithEveryMappingRoundTripsByteForByte)
{
    BuildFigureAndImages();
    ExpectSameBytesAfterReading();
    const QByteArray bytes = Bytes(*list);
    ExpectGoldenBytes(bytes, QStringLiteral("mappings_drawing.geo"));
    // The images come back where they were, the line form and the conic's missing image included.
    ASSERT_EQ(read->Count(), list->Count());
    for (int i = 5; i < list->Count(); ++i) {
        const TGeoObj* a = list->Items(i);
        const TGeoObj* b = read->Items(i);
        SCOPED_TRACE(a->ClassName().toStdString());
        ASSERT_EQ(&a->GetClassInfo(), &b->GetClassInfo());
        EXPECT_EQ(a->DataValid(), b->DataValid());
        EXPECT_EQ(a->IsReversed(), b->IsReversed());
        if (a->IsA<TGMappedCircle>()) {
            EXPECT_EQ(static_cast<const TGMappedCircle*>(a)->IsDegenerated(),
                      static_cast<const TGMappedCircle*>(b)->IsDegenerated());
        }
        if (a->IsA<TGTransformation>()) {
            EXPECT_EQ(static_cast<const TGTransformation*>(a)->MapType(),
                      static_cast<const TGTransformation*>(b)->MapType());
        }
        if (a->IsA<TGMappedPoint>() && a->DataValid()) {
            EXPECT_NEAR(a->X, b->X, 1e-12);
            EXPECT_NEAR(a->Y, b->Y, 1e-12);
        }
    }
}

TEST_F(MappedConicTest, AFigureAndItsImagesDrawAsTheGoldenImage)
{
    BuildFigureAndImages();
    screen.fill(Qt::white);
    list->Repaint();
    ExpectGoldenImage(QStringLiteral("mappings_figure.png"));
}

} // namespace
} // namespace conictest
