// Fixing a free point in place and releasing it again: the new point takes the old one's list
// position, number, name and children; the old one waits hidden behind it for the caller.
#include "model/GeoObjListe.h"
#include "model/GeoObjListeConvert.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"
#include "mainwin/shared/EngineStartup.h"

#include <gtest/gtest.h>

#include <memory>

namespace planora {
namespace {

// Swaps points between their free and fixed kinds inside a small drawing and checks that
// everything around them stays intact. SetUp puts the pixel scale, the engine and the conversions
// in place before it builds the drawing on a recording canvas. AddPoint then inserts free points,
// and Convert exchanges one and frees the object it replaces. The tests therefore keep numbers and
// list positions, since a pointer passed to a successful Convert dangles afterwards. The canvas is
// declared ahead of the drawing, which holds a raw pointer to it, so the drawing is destroyed
// first.
class PointConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        InitEngine();
        InstallPointConversions();
        canvas = std::make_unique<TRecordingCanvas>(TRect{0, 0, 400, 300});
        drawing = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        drawing->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    }
    // The settings outlive the fixture, so the 40 pixels per cm used here would otherwise reach
    // the next test.
    void TearDown() override { ResetSettings(); }

    TGPoint* AddPoint(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(drawing.get(), x, y, true);
        return static_cast<TGPoint*>(drawing->InsertObject(std::move(P)));
    }
    // The conversion as the commands run it: convert, then free the old object.
    TGeoObj* Convert(TGeoObj* old, bool fix)
    {
        // Null means the object is not of the kind this direction takes; it then stays in the
        // drawing and is not freed.
        TGeoObj* fresh = fix ? drawing->ConvertBase2CoordPt(old) : drawing->ConvertCoord2BasePt(old);
        if (fresh) {
            // For a moment both objects are in the list, the old one directly behind the new.
            // Count only returns to its former value with the FreeObject below.
            EXPECT_EQ(drawing->IndexOf(old), drawing->IndexOf(fresh) + 1);
            EXPECT_FALSE(old->ShowsAlways());
            drawing->FreeObject(old);
        }
        return fresh;
    }

    std::unique_ptr<TRecordingCanvas> canvas;
    std::unique_ptr<TGeoObjListe> drawing;
};

TEST_F(PointConversionTest, RoundTripKeepsPlaceNumberNameChildrenAndSticks)
{
    TGPoint* P = AddPoint(1.25, -2.5);
    P->SetNewName(QStringLiteral("Z"));
    TGPoint* Q = AddPoint(4, 1);
    auto* stick = static_cast<TGFixLine*>(drawing->InsertObject(NewGeoObj<TGFixLine>(drawing.get(), P, Q, 3.0, true)));
    // Makes the two free ends partners, the state that fixing P must turn into a parent link and
    // releasing it must restore.
    stick->AdjustFriendlyLinks();
    ASSERT_TRUE(P->IsFriendOf(Q));
    // Taken now because Convert frees P; number and position are what identify the point later.
    const int num = P->GeoNum();
    const int at = drawing->IndexOf(P);
    const int count = drawing->Count();

    TGeoObj* X = Convert(P, true);
    ASSERT_TRUE(X && X->IsExactly<TGXPoint>());
    EXPECT_EQ(drawing->GetObj(num), X);
    EXPECT_EQ(drawing->IndexOf(X), at);
    EXPECT_EQ(drawing->Count(), count);
    EXPECT_EQ(X->Name(), QStringLiteral("Z"));
    EXPECT_DOUBLE_EQ(X->X, 1.25);
    EXPECT_DOUBLE_EQ(X->Y, -2.5);
    EXPECT_TRUE(stick->Parent.Contains(X));
    // The partner now hangs on the fixed point.
    EXPECT_TRUE(Q->Parent.Contains(X));
    // CheckLinks returns its complaints as a list of strings, so an empty list means sound links,
    // and a failure prints them.
    EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << drawing->CheckLinks().join('\n').toStdString();

    TGeoObj* F = Convert(X, false);
    ASSERT_TRUE(F && F->IsExactly<TGPoint>());
    EXPECT_EQ(drawing->GetObj(num), F);
    EXPECT_EQ(drawing->IndexOf(F), at);
    EXPECT_EQ(drawing->Count(), count);
    EXPECT_EQ(F->Name(), QStringLiteral("Z"));
    EXPECT_TRUE(F->ShowsAlways());
    EXPECT_TRUE(stick->Parent.Contains(F));
    // Two free points joined by a stick are partners again, without a parent link.
    auto* FP = static_cast<TGPoint*>(F);
    EXPECT_TRUE(FP->IsFriendOf(Q));
    EXPECT_FALSE(Q->Parent.Contains(F));
    EXPECT_TRUE(F->Parent.IsEmpty());
    EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << drawing->CheckLinks().join('\n').toStdString();
}

TEST_F(PointConversionTest, OtherKindsAreNotConverted)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(2, 2);
    // A midpoint depends on its parents and is not a free point, while A is free already, so each
    // is refused in the direction tried below.
    TGeoObj* M = drawing->InsertObject(NewGeoObj<TGMiddlePt>(drawing.get(), A, B, true));
    const int count = drawing->Count();
    EXPECT_EQ(drawing->ConvertBase2CoordPt(M), nullptr);
    EXPECT_EQ(drawing->ConvertCoord2BasePt(A), nullptr);
    EXPECT_EQ(drawing->ConvertBase2CoordPt(nullptr), nullptr);
    // A refused conversion must not leave a new object in the list, nor hide the one it was asked
    // about.
    EXPECT_EQ(drawing->Count(), count);
    EXPECT_TRUE(M->ShowsAlways());
    EXPECT_TRUE(A->ShowsAlways());
}

} // namespace
} // namespace planora
