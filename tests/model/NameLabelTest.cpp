// Name labels: first child of their owner, following it at the stored offset, dragged alone.
#include "ModelTestClasses.h"

#include "model/GName.h"

namespace modeltest {

// The model tests have a stand-in class of the same name; these tests are about the real one.
class NameLabelTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        owner = static_cast<TestObj*>(list->InsertObject(NewGeoObj<TestObj>(list.get(), true)));
        owner->PatchName(QStringLiteral("P"));
        // With the name switched off the label made below starts out invisible, which the last
        // test relies on.
        owner->WriteShowNameInNameObj(false);
        // Inserted before the label, so finding the label at Children[0] shows that it moved ahead
        // of an older child.
        child = static_cast<TestObj*>(list->InsertObject(NewGeoObj<TestObj>(list.get(), true,
                                                                           std::initializer_list<TGeoObj*>{owner})));
        label = static_cast<planora::TGName*>(list->InsertObject(NewGeoObj<planora::TGName>(list.get(), owner, 0.5, 0.25)));
    }
    // Sets the coordinates directly and updates the label alone, so a test sees just what
    // UpdateParams makes of them.
    void MoveOwnerTo(double x, double y)
    {
        owner->X = x;
        owner->Y = y;
        label->UpdateParams();
    }
    TestObj* owner = nullptr;
    TestObj* child = nullptr;
    planora::TGName* label = nullptr;
};

TEST_F(NameLabelTest, LabelIsFirstChildAndFollowsItsOwner)
{
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(owner->Children[0], label);
    EXPECT_TRUE(owner->Status() & gsHasNameObj);
    TGeoObj* found = nullptr;
    EXPECT_TRUE(owner->HasNameObj(found));
    EXPECT_EQ(found, label);
    MoveOwnerTo(1.0, -1.0);
    // Owner plus offset: 1.0 + 0.5 and -1.0 + 0.25.
    EXPECT_DOUBLE_EQ(label->X, 1.5);
    EXPECT_DOUBLE_EQ(label->Y, -0.75);
    ExpectSound();
}

TEST_F(NameLabelTest, DraggingMovesOnlyTheLabelAndLeavesTheNewOffset)
{
    MoveOwnerTo(0.0, 0.0);
    // The label is grabbed 3 pixels right of its screen anchor, and that gap has to stay while
    // dragging, hence grab.x - 3 in the loop.
    const TPoint grab{label->scrx + 3, label->scry + 4};
    label->InitMoving(grab.x, grab.y);
    for (int step = 1; step <= 4; ++step) {   // 40 pixels right, 20 up, in steps
        list->WriteLastMousePos({grab.x + 10 * step, grab.y - 5 * step});
        label->UpdateParams();
        EXPECT_EQ(label->scrx, grab.x - 3 + 10 * step);
    }
    label->SetNewRelativPos();
    EXPECT_FALSE(label->IsMoving());
    EXPECT_DOUBLE_EQ(owner->X, 0.0);
    // At 40 pixels to the unit the drag adds 1.0 to the right and 0.5 upwards; screen y grows
    // downwards, so 20 pixels less are a gain.
    EXPECT_NEAR(label->rConst, 0.5 + 1.0, 1e-9);
    EXPECT_NEAR(label->sConst, 0.25 + 0.5, 1e-9);
    MoveOwnerTo(2.0, 1.0);
    // The owner at 2.0 plus the new offset 1.5; the old offset would give 2.5.
    EXPECT_NEAR(label->X, 3.5, 1e-9);
    EXPECT_NEAR(label->Y, 1.75, 1e-9);
}

TEST_F(NameLabelTest, InvalidOwnerMakesTheLabelInvalid)
{
    owner->WriteDataValid(false);
    label->UpdateParams();
    EXPECT_FALSE(label->DataValid());
    owner->WriteDataValid(true);
    label->UpdateParams();
    EXPECT_TRUE(label->DataValid());
}

TEST_F(NameLabelTest, LabelIsVisibleOnlyWhileItsOwnerShowsNameOrData)
{
    EXPECT_FALSE(label->IsVisible());
    owner->WriteShowNameInNameObj(true);
    EXPECT_TRUE(label->IsVisible());
}

} // namespace modeltest
