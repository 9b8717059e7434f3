// The inversion in a circle of radius 2: points, lines to circles through the centre and back,
// circles through the centre to lines, concentric circles, no conics, and one tolerance for
// lines that pass the centre.
#include "MappingTestDrawing.h"

#include "math/LineCircle.h"

#include <numbers>

namespace conictest {
namespace {

// The tests build one inversion in the circle about the origin with radius 2 and compare its
// images with values worked out by hand. ExpectMapsOnto adds a check that does not use the
// expected table: it maps sample points of the original and tests that they lie on the computed
// image. Circles and lines share one vector form: with tag 1, X and Y are the centre and Z the
// radius; with tag 0 the line is X*x + Y*y + Z = 0. The last test drags the circle, invalidates it
// by hand and reads an inversion from document text.
constexpr double Pi = std::numbers::pi;

class InversionTest : public MappingDrawing {
protected:
    void SetUp() override
    {
        MappingDrawing::SetUp();
        inv = Add<TGInversion>(Circle(0, 0, 2));
    }
    // Whether the image of a sample point of the circle or line v lies on the image w.
    void ExpectMapsOnto(const TVector3& v, const TVector3& w)
    {
        // On a circle t from 0 to 1 is one full turn. On a line t = 0.5 is the foot of the
        // perpendicular from the origin, and t = 0 and t = 1 lie 10 direction lengths to either
        // side of it.
        auto at = [&](double t) {
            if (v.tag == 1)
                return TFloatPoint{v.X + v.Z * std::cos(2 * Pi * t), v.Y + v.Z * std::sin(2 * Pi * t)};
            TFloatPoint d;
            double fx = 0, fy = 0;
            EXPECT_TRUE(HesseLineDir(v, d) && FootOnHesseLine(v, 0, 0, fx, fy));
            return TFloatPoint{fx + (t - 0.5) * 20 * d.x, fy + (t - 0.5) * 20 * d.y};
        };
        ExpectImagesOn(inv, at,
                       [&](TFloatPoint q) {
                           // The line residual is a true distance only while (w.X, w.Y) has length
                           // 1, so the mapped line must come back normalised for the tolerance to
                           // mean the same as for circles.
                           return w.tag == 1 ? std::abs(std::hypot(q.x - w.X, q.y - w.Y) - w.Z) < 1e-9
                                             : std::abs(w.X * q.x + w.Y * q.y + w.Z) < 1e-9;
                       },
                       "image");
    }
    TGInversion* inv = nullptr;
};

TEST_F(InversionTest, PointsLinesAndCirclesMapAsTheReflectionInTheCircle)
{
    ASSERT_TRUE(inv->DataValid());
    EXPECT_EQ(inv->MapType(), 20);
    EXPECT_TRUE(inv->IsReversing());
    TFloatPoint q;
    // The image lies on the same ray at distance radius squared over distance: 4 / 1 = 4.
    ASSERT_TRUE(inv->GetMappedPoint({1, 0}, q));
    EXPECT_NEAR(q.x, 4, 1e-15);
    EXPECT_NEAR(q.y, 0, 1e-15);
    ASSERT_TRUE(inv->GetInvMapPoint({4, 0}, q)) << "its own inverse";
    EXPECT_NEAR(q.x, 1, 1e-15);
    ASSERT_TRUE(inv->GetMappedPoint({std::sqrt(2.0), -std::sqrt(2.0)}, q));
    EXPECT_NEAR(q.x, std::sqrt(2.0), 1e-15) << "a point of the circle stays";
    EXPECT_FALSE(inv->GetMappedPoint({0, 0}, q)) << "the centre has no image";

    struct Case {
        const char* what;
        TVector3 pre, image;
    };
    // The foot (1, 0) of x = 1 goes to (4, 0), so the image has the diameter from (0, 0) to (4,
    // 0). For the circle about (1, 1) with radius 3 the factor is 4 / (2 - 9) = -4/7, which gives
    // the centre (-4/7, -4/7) and the radius 3 * 4/7 = 12/7.
    const Case cases[] = {
        {"x = 1 to the circle about (2, 0) of radius 2", TVector3(1, 0, -1, 0), TVector3(2, 0, 2, 1)},
        {"y = -4 to a circle of diameter 4 / 4", TVector3(0, 1, 4, 0), TVector3(0, -0.5, 0.5, 1)},
        {"the line through the centre to itself", TVector3(0.6, 0.8, 0, 0), TVector3(0.6, 0.8, 0, 0)},
        {"a circle through the centre to the line x = 2", TVector3(1, 0, 1, 1), TVector3(1, 0, -2, 0)},
        {"a concentric circle of radius 1 to radius 4", TVector3(0, 0, 1, 1), TVector3(0, 0, 4, 1)},
        {"a circle around the centre", TVector3(1, 1, 3, 1), TVector3(-4.0 / 7, -4.0 / 7, 12.0 / 7, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines and circles go through either operation.
        for (bool asLine : {true, false}) {
            TVector3 w;
            ASSERT_TRUE(asLine ? inv->GetMappedLine(c.pre, w) : inv->GetMappedCircle(c.pre, w));
            ASSERT_EQ(w.tag, c.image.tag);
            // A line keeps its place when X, Y and Z all change sign, so a normal pointing the
            // other way is flipped before comparing. Circles keep the factor 1.
            const double s = w.tag == 0 && w.X * c.image.X + w.Y * c.image.Y < 0 ? -1 : 1;   // the normal's sense
            EXPECT_NEAR(s * w.X, c.image.X, 1e-12);
            EXPECT_NEAR(s * w.Y, c.image.Y, 1e-12);
            EXPECT_NEAR(s * w.Z, c.image.Z, 1e-12);
            ExpectMapsOnto(c.pre, w);
            // And back within 1e-9.
            TVector3 back;
            // The way back uses GetMappedCircle even when w is a line, so the tag alone must
            // decide how the vector is read.
            ASSERT_TRUE(inv->GetMappedCircle(w, back));
            ASSERT_EQ(back.tag, c.pre.tag);
            const double sb = back.tag == 0 && back.X * c.pre.X + back.Y * c.pre.Y < 0 ? -1 : 1;
            EXPECT_NEAR(sb * back.X, c.pre.X, 1e-9);
            EXPECT_NEAR(sb * back.Y, c.pre.Y, 1e-9);
            EXPECT_NEAR(sb * back.Z, c.pre.Z, 1e-9);
        }
    }
    TCoeff6 k{};
    EXPECT_FALSE(inv->GetMappedConic({1, 0, 1, -2, 0, 0}, k)) << "no conics";
}

TEST_F(InversionTest, ALineJustMissingTheCentreCountsAsThroughIt)
{
    // Closer than the distance tolerance but farther than the numeric one: as through the centre.
    for (double d : {5e-9, 1e-10, 0.0}) {
        SCOPED_TRACE(d);
        TVector3 w;
        // The line is y = -d. Treated exactly, d = 5e-9 would give a circle of radius 4 / (2 *
        // 5e-9) = 4e8 instead of a line.
        ASSERT_TRUE(inv->GetMappedLine(TVector3(0, 1, d, 0), w));
        EXPECT_EQ(w.tag, 0);
        EXPECT_NEAR(w.Y, 1, 1e-15);
    }
    TVector3 w;
    ASSERT_TRUE(inv->GetMappedLine(TVector3(0, 1, 1e-3, 0), w));
    EXPECT_EQ(w.tag, 1) << "a line that misses the centre gives a circle through it";
    // The foot at distance 1e-3 goes to distance 4 / 1e-3 = 4000, which is the diameter of the
    // image circle.
    EXPECT_NEAR(w.Z, 2000, 1e-6);
}

TEST_F(InversionTest, FollowsItsCircleAndIsTypeTwentyWhateverTheFileSays)
{
    auto* k = static_cast<TGCircle*>(inv->Parent[0]);
    TGPoint* P = Pt(1, 0);
    auto* img = Add<TGMappedPoint>(P, inv, true);
    EXPECT_NEAR(img->X, 4, 1e-12);
    // Parent[1] of the circle is the point that sets its radius; at (3, 0) the image of (1, 0)
    // moves to 9 / 1 = 9.
    Drag(k->Parent[1], {{3, 0}});   // radius 3
    EndDrag();
    EXPECT_NEAR(img->X, 9, 1e-12);
    k->WriteDataValid(false);
    // The inversion is updated before the mapped point, because the point takes its validity from
    // the inversion.
    inv->UpdateParams();
    img->UpdateParams();
    EXPECT_FALSE(inv->DataValid());
    EXPECT_FALSE(img->DataValid());

    // The variants are another number, an empty value, a text that is no number, and no attribute.
    for (const char* type : {"map_type=\"4\"", "map_type=\"\"", "map_type=\"x\"", ""}) {
        SCOPED_TRACE(type);
        const QByteArray doc = Doc("<Point id=\"6\" name=\"M\"><position x=\"0\" y=\"0\"/></Point>"
                                   "<Point id=\"7\" name=\"R\"><position x=\"2\" y=\"0\"/></Point>"
                                   "<Circle id=\"8\" name=\"c\"><parents>6;7</parents><position x1=\"0\" y1=\"0\" "
                                   "x2=\"2\" y2=\"0\"/><radius>2</radius></Circle><Inversion id=\"9\" name=\"Abb1\" " +
                                   QByteArray(type) + "><parents>8</parents></Inversion>");
        const TGeoReadResult r = Read(doc);
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        const TGeoObj* back = read->GetObj(9);
        ASSERT_TRUE(back && back->IsA<TGInversion>());
        EXPECT_EQ(static_cast<const TGInversion*>(back)->MapType(), 20);
        TFloatPoint q;
        ASSERT_TRUE(static_cast<const TGInversion*>(back)->GetMappedPoint({1, 0}, q));
        EXPECT_NEAR(q.x, 4, 1e-12);
    }
}

} // namespace
} // namespace conictest
