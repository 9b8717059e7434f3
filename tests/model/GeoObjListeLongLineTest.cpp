// Recomputing every long line with its turn-round flag, and locking every picture of a drawing.
#include "model/DerivedInterfaces.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <gtest/gtest.h>

namespace {

using namespace planora;

// Each test gets its own list without a canvas, so results are read from the objects' fields and
// flags, not from drawn output.
class LongLineUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterCoordSysClasses();
        list = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect{0, 0, 400, 300});
        list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    }
    // The list takes ownership, so the returned pointer is valid only as long as the list keeps
    // the object. Use the result of InsertObject, since it can hand back an equal object that is
    // already there.
    TGPoint* Pt(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(list.get(), x, y, true);
        return static_cast<TGPoint*>(list->InsertObject(std::move(P)));
    }
    // Sets only the coordinates. Lines through the point keep their old values until
    // UpdateAllLongLines runs.
    static void MoveTo(TGPoint* P, double x, double y)
    {
        P->X = x;
        P->Y = y;
    }
    std::unique_ptr<TGeoObjListe> list;
};

TEST_F(LongLineUpdateTest, LineWhosePointsSwapIsMarkedTurnedRoundUntilTheNextUpdate)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2, 1);
    auto* g = static_cast<TGLongLine*>(list->InsertObject(NewGeoObj<TGLongLine>(list.get(), A, B, true)));
    // A deleted line is recomputed as well.
    TGPoint* C = Pt(-1, 3);
    TGPoint* D = Pt(1, 3);
    auto* h = static_cast<TGLongLine*>(list->InsertObject(NewGeoObj<TGLongLine>(list.get(), C, D, true)));
    list->InvalidateObject(h);
    // Makes sure that h really lies behind the last valid index, or the test would not cover
    // deleted lines.
    ASSERT_GT(list->IndexOf(h), list->LastValidObjIndex);

    list->UpdateAllLongLines();
    EXPECT_FALSE(g->Reversed27());
    EXPECT_FALSE(h->Reversed27());

    // The direction of g goes from (2, 1) to (-2, -1), that of h from (2, 0) to (-2, 0.5). So h
    // shows that a turn need not be exactly opposite to count.
    MoveTo(A, 2, 1);
    MoveTo(B, 0, 0);
    MoveTo(C, 1, 3);
    MoveTo(D, -1, 3.5);
    list->UpdateAllLongLines();
    EXPECT_TRUE(g->Reversed27());
    EXPECT_TRUE(h->Reversed27());
    EXPECT_DOUBLE_EQ(g->X2 - g->X1, -2.0);

    // No point has moved since the last update, so old and new direction agree and the flag drops.
    list->UpdateAllLongLines();
    EXPECT_FALSE(g->Reversed27());
    EXPECT_FALSE(h->Reversed27());

    // A quarter turn is no turn round.
    MoveTo(A, 0, 0);
    // The direction goes from (-2, -1) to (-1, 2), whose scalar product is 2 - 2 = 0: the exact
    // limit, which must not count as turned.
    MoveTo(B, -1, 2);
    list->UpdateAllLongLines();
    EXPECT_FALSE(g->Reversed27());
    EXPECT_TRUE(list->CheckLinks().isEmpty());
}

// The least a picture needs for the drawing to lock it.
class TestPicture : public TGeoObj, public IPicture {
    PLANORA_CLASS(TestPicture, TGeoObj)
public:
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetDefaultName() override { return GetUniqueName(QStringLiteral("Bild")); }
    [[nodiscard]] bool ReadIsLocked() const override { return locked; }
    void WriteIsLocked(bool on) override { locked = on; }
    bool locked = false;
};

TEST_F(LongLineUpdateTest, LockAllImagesLocksEveryValidPictureOnly)
{
    auto make = [this]() {
        auto P = std::make_unique<TestPicture>();
        P->Init(list.get(), true);
        // Appended, not inserted: pictures without parents would merge into one.
        return static_cast<TestPicture*>(list->AppendLoaded(std::move(P)));
    };
    TestPicture* shown = make();
    TestPicture* hidden = make();
    hidden->WriteShowsAlways(false);
    TestPicture* deleted = make();
    TGPoint* plain = Pt(4, 0);
    // Invalidating keeps the object in the list, so its lock state can still be read below.
    list->InvalidateObject(deleted);

    list->LockAllImages();
    EXPECT_TRUE(shown->locked);
    EXPECT_TRUE(hidden->locked);
    EXPECT_FALSE(deleted->locked);
    EXPECT_EQ(AsPicture(plain), nullptr);

    // A second call must also catch a picture unlocked since the first, while others are still
    // locked.
    shown->WriteIsLocked(false);
    list->LockAllImages();
    EXPECT_TRUE(shown->locked);
}

} // namespace
