// The editing commands on the derived objects, without widgets: which erased curves go for good
// and which wait for undo, a recognised curve standing for its locus; a term object's new term
// without a waiting dialog; group membership toggled with the name label.
#include "ExecutorTestEnv.h"

#include "constructions/GFunktion.h"
#include "constructions/GLocLine.h"
#include "model/GTermObj.h"
#include "primitives/GCircle.h"

#include <cmath>
#include <numbers>

namespace exectest {
namespace {

class EditingCommandsTest : public ExecutorTest {
protected:
    // A locus of the midpoint of a fixed point and a driver on a circle, recorded once round.
    TGLocLine* Locus(bool dynamic)
    {
        TGeoObj* C = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
        TGPoint* D = AddPoint(1, 0);
        D->BecomesChildOf(C);
        D->UpdateParams();
        TGeoObj* mid = Add<TGMiddlePt>(D, AddPoint(0, 2));
        auto* L = static_cast<TGLocLine*>(drawing->InsertObject(NewGeoObj<TGLocLine>(drawing.get(), mid)));
        drawing->FillDragList(D);
        L->UpdateParams();
        drawing->ResetDragList(true);
        for (int k = 0; k < 40; ++k) {
            const double a = 2 * std::numbers::pi * k / 40;
            L->points.Add(0.5 * std::cos(a), 1 + 0.5 * std::sin(a), a, 0);
        }
        L->WriteIsDynamic(dynamic);
        return L;
    }
    void RunOn(int cmd, TGeoObj* GO)
    {
        ASSERT_TRUE(Enter(cmd));
        mode.Start.Add(GO);
        ex.ExecuteCommand();
    }
    bool IsDeleted(const TGeoObj* GO) const
    {
        return drawing->IsMember(GO) && drawing->IndexOf(GO) > drawing->LastValidObjIndex;
    }
};

struct EraseCase {
    const char* name;
    int kind;            // 0 graph, 1 static locus, 2 dynamic locus, 3 the locus's recognised circle
    bool freedForGood;   // else it waits behind the valid objects for undo
};

void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }

class ErasedCurves : public EditingCommandsTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(ErasedCurves, GoForGoodOrWaitForUndo)
{
    const EraseCase& c = GetParam();
    TGeoObj* curve = nullptr;
    TGeoObj* clicked = nullptr;
    if (c.kind == 0) {
        curve = drawing->InsertObject(NewGeoObj<TGFunktion>(drawing.get(), QStringLiteral("x^2")));
    } else {
        TGLocLine* L = Locus(c.kind >= 2);
        if (c.kind == 3) {
            L->WriteIsCircle(true);
            ASSERT_NE(L->GetStandardLineChild(), nullptr);
            clicked = L->GetStandardLineChild();
        }
        curve = L;
    }
    RunOn(CMD_ERASE_OBJECT, clicked ? clicked : curve);
    if (c.freedForGood)
        EXPECT_FALSE(drawing->IsMember(curve));
    else
        EXPECT_TRUE(IsDeleted(curve));
    EXPECT_EQ(host.eraseRefreshes, 1);
    EXPECT_EQ(mode.Modus(), 0);
}

const EraseCase kEraseCases[] = {
    {"Graph", 0, true},
    {"StaticLocus", 1, true},
    {"DynamicLocus", 2, false},
    {"RecognisedCircle", 3, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, ErasedCurves, ::testing::ValuesIn(kEraseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditingCommandsTest, ATermWithoutAWaitingDialogGoesToTheLastSelectedTermObject)
{
    auto* T = Add<TGTermObj>(QStringLiteral("2"), QString(), false);
    mode.ActPopupObjNum = 0;
    ex.LastValueWStr = QStringLiteral("3+4");
    ASSERT_TRUE(Enter(CMD_EDIT_TERM));
    mode.LastSelectedObjNum = T->GeoNum();
    Feed(T);
    ex.ExecuteCommand();
    EXPECT_EQ(T->GetTermString().remove(QLatin1Char(' ')), QStringLiteral("3+4"));
    EXPECT_DOUBLE_EQ(T->Value(), 7.0);
    EXPECT_EQ(mode.Modus(), 0);
}

TEST_F(EditingCommandsTest, GroupMembershipIsToggledWithTheNameLabelAndTheCommandWaitsForMore)
{
    TGPoint* P = AddPoint(1, 1);
    P->WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(P->HasNameObj(label) && label);
    drawing->IsDirty = false;
    for (const bool grouped : {true, false}) {
        RunOn(CMD_GROUP_MEMBERS, P);
        EXPECT_EQ(P->IsGrouped(), grouped);
        EXPECT_EQ(label->IsGrouped(), grouped);
        EXPECT_TRUE(drawing->IsDirty);
        EXPECT_EQ(mode.Modus(), CMD_GROUP_MEMBERS);
        EXPECT_TRUE(mode.Start.IsEmpty());
    }
}

} // namespace
} // namespace exectest
