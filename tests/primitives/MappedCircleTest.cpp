// Mapped circles: images of circles and lines that follow their mapping and pre-image, the
// straight-line image of an inversion, orientation, parameters, merging, texts, the file element,
// and the older mirrored, moved, rotated and stretched circles.
#include "ArcTestDrawing.h"

#include "constructions/GMappings.h"
#include "model/DerivedInterfaces.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GTermPoint.h"

#include <cmath>
#include <numbers>

namespace arctest {
namespace {

constexpr double Pi = std::numbers::pi;

// A value object (angle or factor) for the older kinds.
class StandInValue : public TGParentObj {
    PLANORA_CLASS(StandInValue, TGParentObj)
public:
    void Init(TGeoObjListe* l, double v)
    {
        TGParentObj::Init(l, false);
        value = v;
        WriteDataValid(true);
    }
    double value = 0;
    double GetValue(int) const override { return value; }
    bool HasSameDataAs(const TGeoObj*) const override { return false; }
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
};

class MappedCircleTest : public ArcDrawing {
protected:
    void SetUp() override
    {
        ArcDrawing::SetUp();
        RegisterTransformationClasses();
    }
    // The inversion in the hidden circle about Z through a hidden point 2 to the right of Z.
    TGInversion* Inv(TGPoint* Z)
    {
        auto R = std::make_unique<TGPoint>();
        R->InitAtWorld(list.get(), Z->X + 2, Z->Y, false);
        TGeoObj* rim = list->InsertObject(std::move(R));
        return Add<TGInversion>(Add<TGCircle>(Z, rim, false));
    }
    // Updates the inversion after its centre changed by hand.
    static void Refresh(TGInversion* inv)
    {
        inv->Parent[0]->UpdateParams();
        inv->UpdateParams();
    }
    // Every image of a point of the pre-image lies on the image (checked at a few parameters).
    void ExpectImageOf(const TGLine* pre, const TGMappedCircle* img, const TGInversion* map)
    {
        for (double t : {0.1, 0.3, 0.55, 0.8}) {
            double x = 0, y = 0;
            ASSERT_TRUE(pre->GetCoordsFromParam(t, x, y));
            TFloatPoint b;
            if (!map->GetMappedPoint({x, y}, b))
                continue;
            EXPECT_TRUE(img->Includes(b.x, b.y)) << t;
            double ix = 0, iy = 0;
            ASSERT_TRUE(img->GetCoordsFromParam(t, ix, iy));   // the image keeps the pre-image's parameter
            EXPECT_NEAR(ix, b.x, 1e-9);
            EXPECT_NEAR(iy, b.y, 1e-9);
        }
    }
};

TEST_F(MappedCircleTest, ImageFollowsItsPreImageAndItsMapping)
{
    TGPoint* Z = Pt(-1, 0);
    auto* inv = Inv(Z);
    TGPoint* M = Pt(2, 0);
    TGPoint* R = Pt(2, 1);
    auto* k = Add<TGCircle>(M, R, true);
    auto* img = Add<TGMappedCircle>(k, inv, true);
    ASSERT_TRUE(img->DataValid());
    EXPECT_FALSE(img->IsDegenerated());
    EXPECT_TRUE(img->IsReversed()) << "an inversion reverses";
    ExpectImageOf(k, img, inv);
    TFloatPoint rim;
    ASSERT_TRUE(inv->GetMappedPoint({R->X, R->Y}, rim));
    EXPECT_NEAR(img->X2, rim.x, 1e-12) << "the rim point is the image of the pre-image's rim point";
    EXPECT_NEAR(img->Y2, rim.y, 1e-12);

    Drag(M, {{1.5, 1}});
    EndDrag();
    ExpectImageOf(k, img, inv);
    Drag(Z, {{0, -2}});
    EndDrag();
    ExpectImageOf(k, img, inv);
    double t = -1;
    ASSERT_TRUE(img->GetParamFromCoords(img->X2, img->Y2, t));
    EXPECT_NEAR(std::remainder(t, 1.0), 0.0, 1e-9) << "the pre-image's rim point, at parameter 0 of the closed curve";

    // A reversed pre-image gives an image of the same orientation again.
    k->SetIsReversed(true);
    auto* img2 = Add<TGMappedCircle>(k, Inv(M), true);
    EXPECT_FALSE(img2->IsReversed());
}

TEST_F(MappedCircleTest, ACircleThroughTheInversionCentreBecomesAStraightLineAndBack)
{
    TGPoint* Z = Pt(0, 0);
    auto* inv = Inv(Z);
    TGPoint* M = Pt(1, 0);
    auto* k = Add<TGCircle>(M, Z, true);   // through the centre of the inversion
    auto* img = Add<TGMappedCircle>(k, inv, true);
    ASSERT_TRUE(img->DataValid());
    ASSERT_TRUE(img->IsDegenerated());
    TVector3 g;
    img->GetDataVector(g);
    EXPECT_EQ(g.tag, 0);
    // The image is the line x = 2: drawn, hit and included as that line.
    EXPECT_TRUE(img->Includes(2, -1));
    EXPECT_TRUE(img->Includes(2, 1.3));
    EXPECT_FALSE(img->Includes(1, 0));
    EXPECT_NEAR(img->Dist(3, 5), 1.0, 1e-12);
    EXPECT_TRUE(img->GetFillHandle(true).isEmpty()) << "a line bounds no disc";
    EXPECT_TRUE(img->IsVisible());
    EXPECT_NE(screen.pixel(300, 20), qRgb(255, 255, 255));
    MouseAt(2.02, -2.5);
    EXPECT_TRUE(img->IsNearMouse());
    MouseAt(2.4, -2.5);
    EXPECT_FALSE(img->IsNearMouse());
    double px = 0, py = 0;
    ASSERT_TRUE(img->GetLinePtWithMinMouseDist(0, 1, 0, px, py));
    EXPECT_NEAR(px, 2, 1e-12);
    EXPECT_NEAR(py, 1, 1e-12);
    TGPoint* P = Pt(0, 0.5);
    double qx = 2, qy = 3;
    ASSERT_TRUE(img->GetLinePtWithDistFrom(P, std::sqrt(5.0), qx, qy));   // (2, 1.5) and (2, -0.5)
    EXPECT_NEAR(qx, 2, 1e-12);
    EXPECT_NEAR(qy, 1.5, 1e-12);

    Drag(M, {{1, 1}});   // the circle no longer passes through Z
    EndDrag();
    EXPECT_TRUE(img->IsDegenerated()) << "still through Z: the rim point is Z";
    auto* k2 = Add<TGCircle>(M, Pt(1, 2), true);
    auto* img2 = Add<TGMappedCircle>(k2, inv, true);
    ASSERT_TRUE(img2->DataValid());
    EXPECT_FALSE(img2->IsDegenerated());
    ExpectImageOf(k2, img2, inv);
}

TEST_F(MappedCircleTest, TheStraightLineImageAnswersValuesAsALineAndTheCircularImageAsACircle)
{
    TGPoint* Z = Pt(0, 0);
    auto* inv = Inv(Z);
    TGPoint* M = Pt(1, 0);
    TGPoint* R = Pt(1, 0.5);
    auto* img = Add<TGMappedCircle>(Add<TGCircle>(M, R, true), inv, true);
    const int selectors[] = {gvValue, gvX, gvY, gvLength, gvRadius, gvArea, gvSlope};
    auto expectSameValues = [&](const TGeoObj* a, const TGeoObj* b) {
        for (int sel : selectors) {
            const double va = a->GetValue(sel), vb = b->GetValue(sel);
            if (std::isnan(vb))
                EXPECT_TRUE(std::isnan(va)) << "selector " << sel;
            else
                EXPECT_NEAR(va, vb, 1e-9) << "selector " << sel;
        }
    };
    // A circular image answers as the circle with its centre and rim point.
    ASSERT_FALSE(img->IsDegenerated());
    const auto* circle = Add<TGCircle>(Pt(img->X1, img->Y1), Pt(img->X2, img->Y2), true);
    ASSERT_NEAR(circle->Radius, img->Radius, 1e-9);
    expectSameValues(img, circle);
    EXPECT_EQ(img->GetDataStr(), circle->GetDataStr());

    // Once the pre-image passes through the inversion centre the image answers as a long line
    // through its two spanning points: vertical (no slope), then turned with its pre-image.
    Drag(R, {{0, 0}});
    EndDrag();
    for (TFloatPoint centre : {TFloatPoint{1, 0}, TFloatPoint{1, 1}}) {
        Drag(M, {{centre.x, centre.y}});
        EndDrag();
        ASSERT_TRUE(img->DataValid());
        ASSERT_TRUE(img->IsDegenerated());
        SCOPED_TRACE(img->X2 - img->X1);
        const auto* line = Add<TGLongLine>(Pt(img->X1, img->Y1), Pt(img->X2, img->Y2), true);
        ASSERT_TRUE(line->DataValid());
        expectSameValues(img, line);
        EXPECT_FALSE(img->GetDataStr().contains(QStringLiteral("²"))) << "no circle equation for a line";
        EXPECT_EQ(img->GetDataStr(), line->GetDataStr());
    }
}

// A stand-in label that keeps the offset its carrier gives it.
class OffsetLabel : public TGParentObj {
    PLANORA_CLASS(OffsetLabel, TGParentObj)
public:
    bool GetNameOffset(double& r, double& s) const override
    {
        r = R;
        s = S;
        return true;
    }
    void SetNameOffset(double r, double s) override
    {
        R = r;
        S = s;
    }
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
    double R = 0, S = 0;
};

TEST_F(MappedCircleTest, TheStraightLineImageGivesTangentsPolesAndLabelPlacesOfALine)
{
    TGPoint* Z = Pt(0, 0);
    auto* inv = Inv(Z);
    TGPoint* M = Pt(1, 0);
    auto* img = Add<TGMappedCircle>(Add<TGCircle>(M, Z, true), inv, true);   // the line x = 2
    ASSERT_TRUE(img->IsDegenerated());

    // At a point on it the line is its own tangent; the normal stands across it.
    TGPoint* P = BoundPt(img, 2, 1);
    auto* tan = Add<TGTangent>(P, img, true);
    auto* nor = Add<TGNormal>(P, img, true);
    ASSERT_TRUE(tan->DataValid());
    ASSERT_TRUE(nor->DataValid());
    for (auto [x, y] : {std::pair{2.0, -3.0}, std::pair{2.0, 4.0}})
        EXPECT_TRUE(tan->Includes(x, y)) << x << " " << y;
    EXPECT_TRUE(nor->Includes(-1, 1));
    // A line has no pole and no polar with respect to a line.
    auto* pole = Add<TGPol>(Add<TGLongLine>(Pt(-1, -1), Pt(1, -2), true), img, true);
    auto* polar = Add<TGPolare>(Pt(0.5, 0.5), img, true);
    EXPECT_FALSE(pole->DataValid());
    EXPECT_FALSE(polar->DataValid());

    // A label keeps its place beside the line while the line turns with its pre-image.
    OffsetLabel label;
    label.X = 3;
    label.Y = 1.5;
    img->SetNewNameParamsIn(&label);
    img->UpdateNameCoordsIn(&label);
    EXPECT_NEAR(label.X, 3, 1e-12);
    EXPECT_NEAR(label.Y, 1.5, 1e-12);
    Drag(M, {{0, 1}});   // now the line y = 2
    EndDrag();
    ASSERT_TRUE(img->IsDegenerated());
    img->UpdateNameCoordsIn(&label);
    EXPECT_NEAR(img->Dist(label.X, label.Y), 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(label.X - img->X1, label.Y - img->Y1), std::hypot(1.0, 1.5), 1e-9);
    int wx = 0, wy = 0;
    list->GetWinCoords(1, 2, wx, wy);
    EXPECT_EQ(img->GetAnchorPos(1, 7), (TPoint{wx, wy}));
    EXPECT_FALSE(img->IsClosedLine());
}

TEST_F(MappedCircleTest, ALineIsMappedToACircleAndNoValidMappingMeansNoImage)
{
    TGPoint* Z = Pt(0, 0);
    auto* inv = Inv(Z);
    auto* g = Add<TGLongLine>(Pt(1, -1), Pt(1, 1), true);
    auto* img = Add<TGMappedCircle>(g, inv, true);
    ASSERT_TRUE(img->DataValid());
    // x = 1 becomes the circle through Z and the image (4, 0) of the line's nearest point.
    EXPECT_NEAR(img->X1, 2.0, 1e-12);
    EXPECT_NEAR(img->Y1, 0.0, 1e-12);
    EXPECT_NEAR(img->Radius, 2.0, 1e-12);
    EXPECT_FALSE(img->IsArc());
    auto* s = Add<TGShortLine>(Pt(1, -1), Pt(1, 2), true);
    EXPECT_TRUE(Add<TGMappedCircle>(s, inv, true)->IsArc());

    Z->WriteDataValid(false);
    Refresh(inv);
    img->UpdateParams();
    EXPECT_FALSE(img->DataValid());
    Z->WriteDataValid(true);
    Refresh(inv);
    img->UpdateParams();
    EXPECT_TRUE(img->DataValid());
}

TEST_F(MappedCircleTest, SameImageMergesAndTheDescriptionNamesThePreImageAndTheMapping)
{
    TGPoint* Z = Pt(0, 0);
    auto* inv = Inv(Z);
    auto* k = Add<TGCircle>(Pt(2, 0), Pt(3, 0), true);
    auto* img = Add<TGMappedCircle>(k, inv, true);
    EXPECT_EQ(Add<TGMappedCircle>(k, inv, true), img);
    EXPECT_NE(Add<TGMappedCircle>(k, Inv(Pt(1, 1)), true), img);
    k->PatchName(QStringLiteral("k"));
    img->PatchName(QStringLiteral("k'"));
    inv->Parent[0]->PatchName(QStringLiteral("c"));
    EXPECT_EQ(img->GetInfo(), QStringLiteral("k'  ist das Bild des Kreises k bei der Kreisspiegelung an c"));
    // Its centre for a macro: the midpoint of the image.
    TGeoObj* centre = img->ProvideParent(0);
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->IsA<TGMiddlePt>());
    EXPECT_NEAR(centre->X, img->X1, 1e-12);
    EXPECT_EQ(img->ProvideParent(1), nullptr);
}

TEST_F(MappedCircleTest, SavesAndReopensToTheSameBytes)
{
    TGPoint* Z = Pt(0, 0);
    auto* inv = Inv(Z);
    auto* k = Add<TGCircle>(Pt(2, 0), Pt(3, 0), true);
    auto* img = Add<TGMappedCircle>(k, inv, true);
    auto* line = Add<TGMappedCircle>(Add<TGCircle>(Pt(1, 0), Z, true), inv, true);
    ASSERT_TRUE(line->IsDegenerated());
    ExpectSameBytesAfterReading();
    pugi::xml_document doc;
    pugi::xml_node objlist = doc.append_child("objlist");
    EXPECT_STREQ(img->CreateObjNode(objlist).name(), "MappedCircle");
    const auto* back = static_cast<const TGMappedCircle*>(read->GetObj(img->GeoNum()));
    ASSERT_TRUE(back && back->IsA<TGMappedCircle>());
    EXPECT_TRUE(back->IsReversed());
    EXPECT_NEAR(back->Radius, img->Radius, 1e-12);
    const auto* lineBack = static_cast<const TGMappedCircle*>(read->GetObj(line->GeoNum()));
    ASSERT_TRUE(lineBack && lineBack->DataValid());
    EXPECT_TRUE(lineBack->IsDegenerated());
}

TEST_F(MappedCircleTest, OlderKindsComputeTheirImageUntilTheyAreReplaced)
{
    TGPoint* M = Pt(1, 1);
    auto* k = Add<TGCircle>(M, Pt(1, 2), true);   // radius 1
    TGPoint* Z = Pt(0, 0);
    auto* v = Add<TGVector>(Pt(0, 0), Pt(2, -1), true);
    auto* g = Add<TGLongLine>(Pt(0, -1), Pt(1, -1), true);   // y = -1
    auto* angle = Add<StandInValue>(Pi / 2);
    auto* factor = Add<StandInValue>(-2.0);
    struct Case {
        TGCircle* c;
        double x, y, r;
    };
    const Case cases[] = {
        {Add<TGMirrorCircle>(std::initializer_list<TGeoObj*>{k, g}, true), 1, -3, 1},
        {Add<TGMirrorCircle>(std::initializer_list<TGeoObj*>{k, Z}, true), -1, -1, 1},
        {Add<TGMovedCircle>(std::initializer_list<TGeoObj*>{k, v}, true), 3, 0, 1},
        {Add<TGRotatedCircle>(std::initializer_list<TGeoObj*>{k, Z, angle}, true), -1, 1, 1},
        {Add<TGStretchedCircle>(std::initializer_list<TGeoObj*>{k, Z, factor}, true), -2, -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c->ClassName().toStdString());
        ASSERT_TRUE(c.c->DataValid());
        EXPECT_NEAR(c.c->X1, c.x, 1e-12);
        EXPECT_NEAR(c.c->Y1, c.y, 1e-12);
        EXPECT_NEAR(c.c->Radius, c.r, 1e-12);
    }
    TGCircle* moved = cases[2].c;
    moved->PatchName(QStringLiteral("kz"));
    EXPECT_EQ(moved->GetInfo(), QStringLiteral("[=- kz  ist ein veraltetes Objekt vom Typ \"TGMovedCircle\") -=]"));
    EXPECT_EQ(Add<TGMovedCircle>(std::initializer_list<TGeoObj*>{k, v}, true), moved);
    g->WriteDataValid(false);
    cases[0].c->UpdateParams();
    EXPECT_FALSE(cases[0].c->DataValid());
}

} // namespace
} // namespace arctest
