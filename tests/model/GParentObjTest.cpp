// The parent-object base: animation range and speed, adopting children, the base context menu.
#include "ModelTestClasses.h"

#include "platform/Errors.h"

namespace modeltest {

class ParentObjTest : public ModelTest {};

TEST_F(ParentObjTest, ClampAndSpeed)
{
    TGPoint* P = Add<TGPoint>(*list);
    EXPECT_DOUBLE_EQ(P->ClampToAniRange(2.0), 1.0);
    EXPECT_DOUBLE_EQ(P->ClampToAniRange(-1.0), 0.0);
    EXPECT_DOUBLE_EQ(P->ClampToAniRange(0.5), 0.5);
    struct Case {
        double step, factor, expected;
    };
    // Speeding up stops at 0.1, slowing down at 1e-5, whatever the step's sign.
    for (const Case& c : {Case{0.08, 1.5, 0.1}, Case{0.09, 1.5, 0.1}, Case{-0.09, 1.5, -0.1}, Case{0.05, 1.5, 0.075},
                          Case{0.12, 1.5, 0.12}, Case{0.000008, 0.5, 0.000008}, Case{0.000012, 0.5, 0.00001},
                          Case{-0.000012, 0.666, -0.00001}, Case{0.01, -2.0, 0.02}, Case{0.01, 1.0, 0.01}}) {
        P->SetAniParams(0, 0, 1, c.step);
        P->ChangeAniSpeed(c.factor);
        EXPECT_DOUBLE_EQ(P->AniStep(), c.expected) << c.step << " x " << c.factor;
    }
}

TEST_F(ParentObjTest, BaseAnimationValueIsAbstract)
{
    TGParentObj plain;
    plain.Init(nullptr, true);
    EXPECT_THROW((void)plain.AniValue(), EInvalidOperation);
    EXPECT_THROW(plain.SetAniValue(1.0), EInvalidOperation);
    EXPECT_TRUE(plain.IsCompatibleWith(CG_PARENT_OBJ));
    EXPECT_TRUE(plain.IsCompatibleWith(CG_NAMEABLE));
}

TEST_F(ParentObjTest, AdoptChildrenSkipsAChildWithoutTheParentLink)
{
    TGPoint* old = Add<TGPoint>(*list);
    TGPoint* fresh = Add<TGPoint>(*list);
    TGLine* g = Add<TGLine>(*list, {old});
    TGLine* broken = Add<TGLine>(*list, {old}, true, 1.0);
    broken->Parent.RemoveAll(old);   // one-sided: old lists it, it does not list old
    fresh->AdoptChildrenOf(old);
    EXPECT_EQ(g->Parent[0], fresh);
    EXPECT_TRUE(fresh->Children.Contains(g));
    EXPECT_FALSE(fresh->Children.Contains(broken));
    EXPECT_TRUE(old->Children.IsEmpty());
    EXPECT_EQ(list->LogLines.size(), 1);
    // fresh now stands behind g in the list: restore construction order for the final check.
    list->SortObjects();
}

TEST_F(ParentObjTest, ContextMenuOfANamedObject)
{
    TGPoint* P = Add<TGPoint>(*list);
    TPopupMenu menu;
    P->LoadContextMenuEntriesInto(menu);
    EXPECT_EQ(menu.items.size(), 4u);
    P->WriteShowNameInNameObj(true);   // no label factory installed: only the flag changes
    P->LoadContextMenuEntriesInto(menu);
    ASSERT_EQ(menu.items.size(), 5u);
    QStringList captions;
    for (const auto& item : menu.items)
        captions << item.caption;
    EXPECT_EQ(captions, (QStringList{"Verbergen", "Umbenennen...", "Name verbergen", "-", "Farbe..."}));
    RecordingHostWindow host;
    list->HostWinHandle = &host;
    menu.items[4].onClick(menu.items[4].tag);
    ASSERT_EQ(host.Pending().size(), 1u);
    EXPECT_EQ(host.Pending()[0], (RecordingHostWindow::Message{MSG_OBJ_COMMAND, CMD_CHOOSE_COLOUR, 0, true}));
    list->HostWinHandle = nullptr;
}

} // namespace modeltest
