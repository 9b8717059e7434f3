// Arcs: start and end angles and the direction, the part of the circle that counts (incidence,
// parameters, snapping in the gap, hit test, drawing), values, merging, texts, the element in
// construction files and the legacy record.
#include "ArcTestDrawing.h"

#include "platform/Errors.h"
#include "platform/LegacyStream.h"

#include <cmath>
#include <numbers>

namespace arctest {
namespace {

constexpr double Pi = std::numbers::pi;
// Factor from degrees to radians; the tests state angles in degrees, the arcs keep radians.
constexpr double Deg = Pi / 180.0;

// Adds arcs about the origin to the drawing fixture. M, S and E are the points of the arc made
// last by ArcAbout0; a further call replaces them, while earlier arcs stay linked to their own
// points.
class ArcTest : public ArcDrawing {
protected:
    // Points on the circle of radius r about M at the given angles (degrees).
    TGPoint* PolarPt(double mx, double my, double r, double deg) { return Pt(mx + r * std::cos(deg * Deg), my + r * std::sin(deg * Deg)); }
    // The arc about (0, 0) with radius 2 from fromDeg towards toDeg.
    TGArc* ArcAbout0(double fromDeg, double toDeg, bool reversed)
    {
        M = Pt(0, 0);
        S = PolarPt(0, 0, 2, fromDeg);
        E = PolarPt(0, 0, 3, toDeg);   // only its direction counts
        // Passed as start, centre, end direction, though the arc links the centre first, as
        // Parent[0].
        return Add<TGArc>(S, M, E, reversed, true);
    }
    // Null until ArcAbout0 has run, so a test must call it before using the points.
    TGPoint* M = nullptr;
    TGPoint* S = nullptr;
    TGPoint* E = nullptr;
};

TEST_F(ArcTest, AnglesDirectionAndWhatLiesOnTheArc)
{
    // from and to place the points; start, end and sweep are what the arc must make of them. on
    // and off are angles tested at radius 2.
    struct Case {
        double from, to;
        bool reversed;
        double start, end, sweep;   // degrees
        std::vector<double> on, off;
    };
    // Arcs run counterclockwise from start to end. Reversing swaps the two ends rather than the
    // sense, so points at 0 and 90 degrees give an arc from 90 through 180 and 270 to 0.
    const Case cases[] = {
        {0, 90, false, 0, 90, 90, {0, 45, 90}, {135, 270, 350}},
        {350, 10, false, 350, 10, 20, {0, 355, 5}, {180, 20, 340}},   // across angle 0
        {0, 90, true, 90, 0, 270, {180, 270, 0, 90}, {45}},           // runs from the end direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.reversed ? " reversed" : ""));
        TGArc* b = ArcAbout0(c.from, c.to, c.reversed);
        ASSERT_TRUE(b->DataValid());
        EXPECT_EQ(b->Parent[0], M);   // linked as centre, start point, end-direction point
        EXPECT_EQ(b->Parent[1], S);
        EXPECT_NEAR(b->Radius, 2.0, 1e-12);
        EXPECT_NEAR(b->StartAngle, c.start * Deg, 1e-12);
        EXPECT_NEAR(b->EndAngle, c.end * Deg, 1e-12);
        // End minus start, plus a full turn if negative: 10 - 350 + 360 = 20, and 0 - 90 + 360 =
        // 270.
        EXPECT_NEAR(b->RotationAngle(), c.sweep * Deg, 1e-12);
        for (double a : c.on)
            EXPECT_TRUE(b->Includes(2 * std::cos(a * Deg), 2 * std::sin(a * Deg))) << a;
        for (double a : c.off)
            EXPECT_FALSE(b->Includes(2 * std::cos(a * Deg), 2 * std::sin(a * Deg))) << a;
        // Angle 0 belongs to the arc in each of the three cases, so here the radius alone rules
        // the point out.
        EXPECT_FALSE(b->Includes(0.5, 0.0)) << "inside the circle";
        EXPECT_FALSE(b->IsClosedLine());
    }
}

TEST_F(ArcTest, ParametersRunFromStartToEndAndTheGapSnapsToTheNearerEnd)
{
    TGArc* b = ArcAbout0(0, 90, false);
    double x = 0, y = 0;
    // Half of the quarter turn is 45 degrees, at radius 2 the point (sqrt 2, sqrt 2).
    ASSERT_TRUE(b->GetCoordsFromParam(0.5, x, y));
    EXPECT_NEAR(x, std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(y, std::sqrt(2.0), 1e-12);
    struct Case {
        double deg, param;
    };
    // The gap runs from 90 to 360 degrees with its middle at 225. So 200 snaps to the end, 110
    // degrees away against 160, and 260 snaps to the start, 100 degrees away against 170.
    for (const Case c : {Case{45, 0.5}, Case{90, 1}, Case{100, 1}, Case{200, 1}, Case{260, 0}, Case{350, 0}}) {
        // Outside 0 to 1, so a parameter left unset fails the check.
        double t = -7;
        // The point lies at radius 1, off the arc: its direction alone decides the parameter.
        ASSERT_TRUE(b->GetParamFromCoords(std::cos(c.deg * Deg), std::sin(c.deg * Deg), t));
        EXPECT_NEAR(t, c.param, 1e-12) << c.deg;
        // A mouse point beyond the ends lands on the nearer end point.
        double px = 0, py = 0;
        ASSERT_TRUE(b->GetLinePtWithMinMouseDist(3 * std::cos(c.deg * Deg), 3 * std::sin(c.deg * Deg), 0, px, py));
        // The sweep is Pi / 2, so parameter 0 or 1 gives the start or end point and 0.5 the
        // middle.
        EXPECT_NEAR(px, 2 * std::cos(b->StartAngle + c.param * Pi / 2), 1e-9) << c.deg;
        EXPECT_NEAR(py, 2 * std::sin(b->StartAngle + c.param * Pi / 2), 1e-9) << c.deg;
    }
    // Of the two circle points at a distance from a point only those on the arc count.
    TGPoint* P = Pt(2, 2);
    // Starts on the circle but in the gap, so an untouched result would fail the check with
    // Includes.
    double qx = -2, qy = 0;
    ASSERT_TRUE(b->GetLinePtWithDistFrom(P, 2.0, qx, qy));   // (0, 2) and (2, 0), both on the arc
    EXPECT_TRUE(b->Includes(qx, qy));
    TGPoint* Q = Pt(-2, -2);
    double rx = 0, ry = 0;
    EXPECT_FALSE(b->GetLinePtWithDistFrom(Q, 2.0, rx, ry));   // (-2, 0) and (0, -2) lie in the gap
    // While the list is marked as loading, the arc gives no coordinates although its data are
    // valid.
    list->WriteIsLoading(true);
    EXPECT_FALSE(b->GetCoordsFromParam(0.5, x, y));
    list->WriteIsLoading(false);
}

TEST_F(ArcTest, HitTestOnlyOnTheArcItself)
{
    TGArc* b = ArcAbout0(0, 90, false);   // 100 pixels about (200, 150)
    struct Case {
        double r, deg;
        bool hit;
    };
    // One unit is 50 pixels: radius 2.05 is 2.5 pixels off the arc and hits, 2.5 is 25 pixels off
    // and misses.
    const Case cases[] = {
        {2.0, 45, true}, {2.05, 30, true}, {2.5, 45, false}, {2.0, 180, false},
        {2.0, 270, false}, {0.0, 0, false}, {2.0, 0, false},   // the end points themselves do not count
    };
    for (const Case& c : cases) {
        MouseAt(c.r * std::cos(c.deg * Deg), c.r * std::sin(c.deg * Deg));
        EXPECT_EQ(b->IsNearMouse(), c.hit) << c.r << " at " << c.deg;
    }
    // The distance of a point beside the arc counts; beyond its ends nothing is near.
    EXPECT_NEAR(b->Dist(2.5 * std::cos(Pi / 4), 2.5 * std::sin(Pi / 4)), 0.5, 1e-12);
    // The direction of 180 degrees lies in the gap, so a huge value stands for "not near".
    EXPECT_GE(b->Dist(-2.5, 0), 1e299);
    // LastDist reads 0.5 although the call just before returned the huge value; that point, too,
    // is 0.5 away from the full circle.
    EXPECT_NEAR(b->LastDist, 0.5, 1e-12);
}

TEST_F(ArcTest, IsDrawnOnlyOverItsSweep)
{
    ArcAbout0(0, 90, false);
    // Tells whether anything but white lies within two pixels of the circle point at this angle.
    // The margin allows for rounding and line width; y is subtracted because window rows count
    // downwards.
    auto inked = [&](double deg) {
        const int cx = 200 + int(std::lround(100 * std::cos(deg * Deg)));
        const int cy = 150 - int(std::lround(100 * std::sin(deg * Deg)));
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (screen.pixel(cx + dx, cy + dy) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(45));
    EXPECT_TRUE(inked(80));
    EXPECT_FALSE(inked(135));
    EXPECT_FALSE(inked(225));
    EXPECT_FALSE(inked(315));
}

TEST_F(ArcTest, FillRegionIsTheSectorOfTheArcOrTheRestOfTheDisc)
{
    TGArc* b = ArcAbout0(0, 90, false);
    TGArc* r = Add<TGArc>(S, M, Pt(0, -1), true, true);   // from 270 to 0 degrees
    // Maps a point at radius 1, halfway between centre and arc, to the window, so it is clear of
    // the region's rounded edge.
    auto pixel = [&](double deg) {
        int wx = 0, wy = 0;
        list->GetWinCoords(std::cos(deg * Deg), std::sin(deg * Deg), wx, wy);
        return QPoint(wx, wy);
    };
    // true asks for the sector swept by the arc, false for the rest of the disc.
    const QRegion sector = b->GetFillHandle(true);
    const QRegion rest = b->GetFillHandle(false);
    EXPECT_TRUE(sector.contains(pixel(45)));
    EXPECT_FALSE(sector.contains(pixel(180)));
    EXPECT_FALSE(sector.contains(pixel(300)));
    EXPECT_TRUE(rest.contains(pixel(180)));
    EXPECT_FALSE(rest.contains(pixel(45)));
    // At 45 degrees, within the sector's angles, but 75 * sqrt 2 = 106 pixels from the centre.
    EXPECT_FALSE(sector.contains(QPoint(200 + 75, 150 - 75))) << "outside the radius of 100 pixels";
    const QRegion reversed = r->GetFillHandle(true);
    // Reversed, the arc starts at the end direction, 270 degrees, and reaches S at 0, so 315 is
    // inside and 45 is not.
    EXPECT_TRUE(reversed.contains(pixel(315)));
    EXPECT_FALSE(reversed.contains(pixel(45)));
}

TEST_F(ArcTest, ValuesOfTheSweep)
{
    TGArc* b = ArcAbout0(0, 90, false);
    // With radius 2 and sweep Pi / 2 the length is 2 * Pi / 2 = Pi and the area 2 * 2 * Pi / 4 =
    // Pi, so the two agree by chance of the numbers.
    EXPECT_DOUBLE_EQ(b->GetValue(gvValue), Pi / 2);
    EXPECT_DOUBLE_EQ(b->GetValue(gvLength), Pi);
    EXPECT_DOUBLE_EQ(b->GetValue(gvArea), Pi);
    EXPECT_DOUBLE_EQ(b->GetValue(gvRadius), 2.0);
    EXPECT_TRUE(b->IsCompatibleWith(CG_ANGLE_VALUE));
    EXPECT_TRUE(b->IsCompatibleWith(CG_CIRCLE));
    TGArc* r = Add<TGArc>(S, M, Pt(0, -1), true, true);   // from 270 to 0 degrees: a quarter again
    EXPECT_DOUBLE_EQ(r->GetValue(gvArea), Pi);
    // With signed areas a reversed arc counts as negative, while the plain one keeps its sign.
    Settings().AllAreasSigned = true;
    EXPECT_DOUBLE_EQ(r->GetValue(gvArea), -Pi);
    EXPECT_DOUBLE_EQ(b->GetValue(gvArea), Pi);
    // Validity passes from the points to the arc when UpdateParams runs; an invalid arc has the
    // value 0.
    E->WriteDataValid(false);
    b->UpdateParams();
    EXPECT_FALSE(b->DataValid()) << "no valid end direction, no arc";
    EXPECT_DOUBLE_EQ(b->GetValue(gvValue), 0.0);
}

TEST_F(ArcTest, FollowsItsPointsAndMergesArcsOverTheSamePointsWhateverTheirDirection)
{
    TGArc* b = ArcAbout0(0, 90, false);
    Drag(E, {{-1, 0}});
    EndDrag();
    EXPECT_NEAR(b->EndAngle, Pi, 1e-12);
    // X3 follows the x coordinate of E itself, not of a point on the circle.
    EXPECT_DOUBLE_EQ(b->X3, -1.0);
    // The start point sets both radius and start angle. The end angle stays at Pi, so the sweep
    // becomes Pi - 1.5 Pi + 2 Pi = 1.5 Pi.
    Drag(S, {{0, -3}});
    EndDrag();
    EXPECT_NEAR(b->Radius, 3.0, 1e-12);
    EXPECT_NEAR(b->StartAngle, 1.5 * Pi, 1e-12);
    EXPECT_NEAR(b->RotationAngle(), 1.5 * Pi, 1e-12);

    // Adding the same points with the other direction gives back the existing arc; swapping start
    // and end point makes a new one.
    EXPECT_EQ(Add<TGArc>(S, M, E, true, true), b);
    EXPECT_NE(Add<TGArc>(E, M, S, false, true), b);
    EXPECT_EQ(b->GetParentPointOnSelf(1), S);
    // E gives a mere direction and need not lie on the arc, so it is not listed after S.
    EXPECT_EQ(b->GetParentPointOnSelf(2), nullptr);
}

TEST_F(ArcTest, NameAndDescription)
{
    TGArc* b = ArcAbout0(0, 90, false);
    EXPECT_TRUE(b->Name().startsWith(u'b'));
    // Fixed names make the expected sentence independent of the automatic naming.
    M->PatchName(QStringLiteral("M"));
    S->PatchName(QStringLiteral("S"));
    E->PatchName(QStringLiteral("E"));
    b->PatchName(QStringLiteral("bx"));
    EXPECT_EQ(b->GetInfo(), QStringLiteral("bx  ist ein Bogen mit Startpunkt S um den Mittelpunkt M bis zum Strahl [ M ; E )"));
}

TEST_F(ArcTest, SavesAndReopensToTheSameBytesWithItsDirection)
{
    TGArc* b = ArcAbout0(30, 120, false);
    // Shares start and centre with b, but has its own end point and runs reversed.
    TGArc* r = Add<TGArc>(S, M, Pt(1, -1), true, true);
    // Has to come before the loop below, which looks the arcs up in the drawing read back.
    ExpectSameBytesAfterReading();
    pugi::xml_document doc;
    pugi::xml_node objlist = doc.append_child("objlist");
    const pugi::xml_node el = r->CreateObjNode(objlist);
    EXPECT_STREQ(el.name(), "Arc");
    EXPECT_STREQ(el.child("direction").attribute("inverted").value(), "true");
    // The attribute is left out for a plain arc rather than written as false.
    EXPECT_FALSE(b->CreateObjNode(objlist).child("direction").attribute("inverted"));
    for (TGArc* a : {b, r}) {
        const auto* back = static_cast<const TGArc*>(read->GetObj(a->GeoNum()));
        ASSERT_NE(back, nullptr);
        // The cast above checks nothing, so the type is confirmed before arc members are used.
        ASSERT_TRUE(back->IsA<TGArc>());
        EXPECT_EQ(back->IsReversed(), a->IsReversed());
        EXPECT_TRUE(back->DataValid());
        EXPECT_NEAR(back->StartAngle, a->StartAngle, 1e-12);
        EXPECT_NEAR(back->EndAngle, a->EndAngle, 1e-12);
        EXPECT_NEAR(back->X3, a->X3, 1e-12);
    }
}

TEST_F(ArcTest, DamagedElementsBecomePlaceholdersAndOnlyInvertedTrueReverses)
{
    // M at the origin, S at 0 and E at 90 degrees: a plain arc sweeps 90 degrees, a reversed one
    // 270.
    const QByteArray pts = R"(<Point id="1" name="M"><position x="0" y="0"/></Point>)"
                           R"(<Point id="2" name="S"><position x="2" y="0"/></Point>)"
                           R"(<Point id="3" name="E"><position x="0" y="2"/></Point>)";
    struct Case {
        const char* element;
        bool placeholder;
        bool reversed;
    };
    // A coordinate that is no number and a negative radius each make a placeholder. A missing
    // direction or radius element is accepted, as the points supply the geometry. "TRUE" counts
    // whatever its case, while "ja" leaves the arc plain.
    const Case cases[] = {
        {R"(<Arc id="4" name="b"><parents>1;2;3</parents><radius>2</radius><direction x3="null" y3="2"/></Arc>)", true, false},
        {R"(<Arc id="4" name="b"><parents>1;2;3</parents><radius>-2</radius></Arc>)", true, false},
        {R"(<Arc id="4" name="b"><parents>1;2;3</parents><radius>2</radius></Arc>)", false, false},
        {R"(<Arc id="4" name="b"><parents>1;2;3</parents><direction x3="0" y3="2" inverted="TRUE"/></Arc>)", false, true},
        {R"(<Arc id="4" name="b"><parents>1;2;3</parents><direction x3="0" y3="2" inverted="ja"/></Arc>)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // Reading a damaged element shows a message, so its answer must be queued before Read.
        if (c.placeholder)
            ui.ExpectMessage(ModalResult::OK);
        const TGeoReadResult r = Read(Doc(pts + c.element));
        // A damaged element does not fail the whole read: the code is 0 and the placeholder keeps
        // its place as the fourth object.
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        ASSERT_EQ(read->Count(), 4);
        EXPECT_EQ(read->Items(3)->IsA<TGUnknown>(), c.placeholder);
        // A placeholder is no TGArc, so the cast below must not be reached.
        if (c.placeholder)
            continue;
        const auto* b = static_cast<const TGArc*>(read->Items(3));
        EXPECT_EQ(b->IsReversed(), c.reversed);
        EXPECT_TRUE(b->DataValid());
        EXPECT_NEAR(b->RotationAngle(), c.reversed ? 1.5 * Pi : Pi / 2, 1e-12);
    }
}

TEST_F(ArcTest, LegacyRecordReadsTheEndDirectionAndAnglesAfterTheCircle)
{
    // Writes a record with the given number of floats at its end: 9 make it complete, 8 stop just
    // before the end angle.
    auto record = [](int floats) {
        TLegacyWriter lw;
        TValueWriter w(lw);
        w.WriteInteger(9);
        w.WriteString(QStringLiteral("b"));
        for (int v : {0, 0, 1, 1, 0x3200})
            w.WriteInteger(v);
        // Two empty lists, which the reader has to step over.
        for (int k = 0; k < 2; ++k) {
            w.WriteListBegin();
            w.WriteListEnd();
        }
        w.WriteFloat(0.0);
        w.WriteFloat(0.0);
        w.WriteInteger(0);
        w.WriteInteger(0);
        const double values[] = {0, 0, 2, 0, 2, 0, 3, 0.0, Pi / 2};   // circle, then X3, Y3, angles
        for (int i = 0; i < floats; ++i)
            w.WriteFloat(values[i]);
        return lw.Data();
    };
    const QByteArray full = record(9);
    TLegacyReader lr(full);
    TValueReader vr(lr);
    TGArc b;
    b.Load32(vr, list.get());
    // The record must be used up exactly; bytes left over would shift whatever is read after it.
    EXPECT_EQ(lr.Position(), full.size());
    EXPECT_DOUBLE_EQ(b.Radius, 2.0);
    EXPECT_DOUBLE_EQ(b.Y3, 3.0);
    EXPECT_DOUBLE_EQ(b.EndAngle, Pi / 2);

    const QByteArray cut = record(8);
    TLegacyReader lr2(cut);
    TValueReader vr2(lr2);
    TGArc c;
    // Running out of data inside the angles throws instead of leaving a default end angle.
    EXPECT_THROW(c.Load32(vr2, list.get()), EStreamError);
}

TEST(ArcRegistration, EveryClassOfTheFamilyIsCreatedByName)
{
    // Needed first, since this test has no fixture and creates objects by name alone.
    RegisterCircleClasses();
    for (const char* name : {"TGArc", "TGCircle3P", "TGMappedCircle", "TGMirrorCircle", "TGMovedCircle",
                             "TGRotatedCircle", "TGStretchedCircle"}) {
        auto obj = GeoClassRegistry().Create(QString::fromLatin1(name));
        ASSERT_NE(obj, nullptr) << name;
        EXPECT_EQ(obj->ClassName(), QString::fromLatin1(name));
        // The arc and the mapped, moved or rotated kinds count as circles too, so code that asks
        // for TGCircle accepts them.
        EXPECT_TRUE(obj->IsA<TGCircle>()) << name;
    }
}

} // namespace
} // namespace arctest
