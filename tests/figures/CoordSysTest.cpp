// The coordinate system: tick spacing in the 1-2-5 sequence, ticks and numbers off the axes,
// capped loops for absurd views, axes and unit points.
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/RegisterPrimitives.h"

#include <gtest/gtest.h>
#include <memory>

namespace coordsystest {

using namespace planora;

class CoordSysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterCoordSysClasses();
        rec = std::make_unique<TRecordingCanvas>(TRect{0, 0, 400, 300});
        list = std::make_unique<TGeoObjListe>(nullptr, rec.get(), TRect{0, 0, 400, 300});
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        list->WriteOutputStatus(TOutputStatus::outScreen);
        list->WriteIsDoubleBuffered(false);   // paint straight into the recording canvas
        origin = static_cast<TGOrigin*>(list->Items(0));
    }
    // Rescales to ppcm pixels per cm and repaints into the recording canvas.
    void Paint(double ppcm, TPoint originAt = TPoint{200, 150})
    {
        list->InitScale(ppcm, ppcm, originAt, TRect{0, 0, 400, 300});
        origin->UpdateParams();
        rec->Clear();
        origin->DrawIt();
    }
    std::vector<QString> Texts() const
    {
        std::vector<QString> t;
        for (const TCanvasCall& c : rec->CallsOf(TCanvasOp::TextOut))
            t.push_back(c.Text);
        return t;
    }
    std::unique_ptr<TRecordingCanvas> rec;
    std::unique_ptr<TGeoObjListe> list;
    TGOrigin* origin = nullptr;
};

TEST_F(CoordSysTest, TickStepsFollowTheOneTwoFiveSequence)
{
    struct Row {
        double u, b, step;
    } rows[] = {{1, 1, 1}, {1, 1.0 / 3, 5}, {1, 3, 0.5}, {2, 0.5, 2}, {1, 0.01, 100}, {1, 40, 0.02}};
    for (const Row& r : rows)
        EXPECT_NEAR(FitTickStep(r.u, r.b), r.step, 1e-12) << r.u << " " << r.b;
    double s = 1;
    for (double expected : {2.0, 5.0, 10.0, 20.0})
        EXPECT_NEAR(s = GrowTickStep(s), expected, 1e-12);
    for (double expected : {10.0, 5.0, 2.0, 1.0, 0.5, 0.2, 0.1})
        EXPECT_NEAR(s = ShrinkTickStep(s), expected, 1e-12);
    // Views that cannot be fitted end the search instead of looping.
    for (double b : {0.0, 1e-300, 1e300, std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(std::isfinite(FitTickStep(1, b))) << b;
}

TEST_F(CoordSysTest, OriginSpacingFollowsTheZoom)
{
    Paint(40.0);
    EXPECT_DOUBLE_EQ(origin->dsx, 1.0);
    Paint(40.0 / 3);
    EXPECT_DOUBLE_EQ(origin->dsx, 5.0);
    Paint(120.0);
    EXPECT_DOUBLE_EQ(origin->dsx, 0.5);
    origin->SetCSType(2);
    Paint(40.0);
    EXPECT_DOUBLE_EQ(origin->dsx, 2.0);
    EXPECT_DOUBLE_EQ(origin->dsy, 2.0);
}

TEST_F(CoordSysTest, TicksAndNumbersAvoidTheAxesAndCanBeSwitchedOff)
{
    Paint(40.0);
    const std::vector<QString> texts = Texts();
    // x from -4 to 4 (-5 would stand half outside) and y from -3 to 3 without 0, plus the two captions.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("0")), 0);
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("-4")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("x")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), QStringLiteral("y")), texts.end());
    origin->SetAxisNoNumbers(true);
    Paint(40.0);
    EXPECT_EQ(Texts().size(), 2u);   // only the captions
    // A grid of crosses: none on the axes.
    origin->SetCSType(1);
    Paint(40.0);
    for (const TCanvasCall& c : rec->CallsOf(TCanvasOp::LineTo))
        if (c.From.y == c.Args[1] && c.From.x != c.Args[0]) {   // horizontal strokes: y ticks and crosses
            EXPECT_NE(c.From.y, 150) << "a horizontal stroke on the x axis";
        }
}

// A number at the window's edge would be cut into another one ("-12" read as "2"): it is left out
// whole, and every number drawn lies inside the window.
TEST_F(CoordSysTest, TickNumbersAreDrawnWholeOrNotAtAll)
{
    const struct {
        double ppcm;
        TPoint origin;
        std::vector<const char*> present;   // the numbers that fit stay
    } cases[] = {
        {40.0, {200, 150}, {"-4", "4", "3", "-3"}},   // -5 on x stands half outside
        {40.0 / 3, {200, 150}, {"-10", "10"}},         // -15 too
        {40.0, {388, 150}, {"-9", "-1"}},              // y numbers right of an axis at the edge go
        {40.0, {200, 292}, {"1", "2", "7"}},           // x numbers below an axis at the bottom go
    };
    for (const auto& c : cases) {
        Paint(c.ppcm, c.origin);
        for (const TCanvasCall& call : rec->CallsOf(TCanvasOp::TextOut)) {
            if (call.Text == QStringLiteral("x") || call.Text == QStringLiteral("y"))
                continue;   // the captions follow the arrowheads
            rec->SetFont(call.Font);
            const TRect box{call.Args[0], call.Args[1], call.Args[0] + rec->TextWidth(call.Text),
                            call.Args[1] + rec->TextHeight(call.Text)};
            EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= 400 && box.Bottom <= 300)
                << call.Text.toStdString() << " at " << box.Left << "," << box.Top << " for origin " << c.origin.x << "," << c.origin.y;
        }
        const std::vector<QString> texts = Texts();
        for (const char* p : c.present)
            EXPECT_NE(std::find(texts.begin(), texts.end(), QLatin1String(p)), texts.end()) << p;
    }
}

TEST_F(CoordSysTest, AbsurdViewsDrawABoundedNumberOfMarks)
{
    origin->SetCSType(1);
    origin->SetGridType(1);
    list->InitScale(40.0, 40.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
    origin->dsx = origin->dsy = 1e-9;   // as after printing a huge view
    list->WriteOutputStatus(TOutputStatus::outPrinter);
    rec->Clear();
    origin->DrawIt();
    EXPECT_LE(rec->CallsOf(TCanvasOp::TextOut).size(), size_t(2 * TGOrigin::MaxTicks + 2));
}

TEST_F(CoordSysTest, AxesAndUnitPoints)
{
    auto* xa = static_cast<TGAxis*>(list->Items(1));
    auto* ya = static_cast<TGAxis*>(list->Items(2));
    EXPECT_EQ(xa->Name(), QStringLiteral("xa"));
    EXPECT_EQ(ya->caption, QStringLiteral("y"));
    EXPECT_TRUE(xa->Includes(7, 0));
    EXPECT_TRUE(ya->Includes(0, -7));
    double px = 0, py = 0;
    ASSERT_TRUE(xa->GetCoordsFromParam(2.5, px, py));
    EXPECT_DOUBLE_EQ(px, 2.5);
    EXPECT_EQ(xa->GetParentPointOnSelf(1), origin);
    xa->WriteMyColour(0x0000FF);
    EXPECT_EQ(ya->MyColour(), 0x0000FFu);
    TGeoObj* X1 = list->Items(3);
    X1->WriteShowsAlways(true);
    list->Repaint();
    EXPECT_FALSE(X1->IsVisible());
    EXPECT_DOUBLE_EQ(X1->X, 1.0);
    EXPECT_EQ(X1->Name(), QStringLiteral("X_1"));
}

// While hidden objects are picked they are shown for the moment in a dashed light-grey pen of one
// pixel, the coordinate system as every other object; shown again, an object takes its own pen.
TEST_F(CoordSysTest, HiddenObjectsShownForTheMomentAreDrawnDashedInLightGrey)
{
    RegisterCircleClasses();
    for (int i = 0; i < 3; ++i)
        list->Items(i)->WriteShowsAlways(false);
    auto point = [this](double x, double y) {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, false);
        return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    };
    TGPoint* A = point(-2, 1);
    TGPoint* B = point(2, 1);
    auto line = std::make_unique<TGBaseLine>();
    line->InitWorld(list.get(), -1, -2, 1, -2.5, false);
    const std::pair<const char*, TGeoObj*> objects[] = {
        {"origin", list->Items(0)},
        {"x axis", list->Items(1)},
        {"y axis", list->Items(2)},
        {"point", A},
        {"segment", list->InsertObject(NewGeoObj<TGShortLine>(list.get(), A, B, false))},
        {"vector", list->InsertObject(NewGeoObj<TGVector>(list.get(), B, A, false))},
        {"circle", list->InsertObject(NewGeoObj<TGCircle>(list.get(), A, B, false))},
        {"free line", list->InsertObject(std::move(line))},
    };
    auto strokes = [this] {
        std::vector<TCanvasCall> found;
        for (const TCanvasCall& c : rec->Calls())
            if (c.Op == TCanvasOp::LineTo || c.Op == TCanvasOp::Polyline || c.Op == TCanvasOp::Ellipse ||
                c.Op == TCanvasOp::Arc || c.Op == TCanvasOp::Rectangle)
                found.push_back(c);
        return found;
    };
    list->MakeHiddenObjectsTempVisible();
    for (const auto& [name, GO] : objects) {
        SCOPED_TRACE(name);
        rec->Clear();
        GO->DrawIt();
        const std::vector<TCanvasCall> drawn = strokes();
        ASSERT_FALSE(drawn.empty());
        for (const TCanvasCall& c : drawn)
            EXPECT_EQ(c.Pen, (TPen{StdColours[1], 1, psDash}));
    }
    list->HideHiddenObjects();
    for (const auto& [name, GO] : objects) {
        SCOPED_TRACE(name);
        GO->WriteShowsAlways(true);
        rec->Clear();
        GO->DrawIt();
        for (const TCanvasCall& c : strokes())
            EXPECT_EQ(c.Pen.Style, psSolid);
    }
}

} // namespace coordsystest
