// Conditions over real lines and points: parall, ortho and incid follow the drawing as it is dragged.
#include "PrimTestUtil.h"

#include "math/BoolTerm.h"

namespace primtest {
namespace {

// Conditions are parsed from text against the drawing's own terms and evaluated on the present
// geometry. Each expectation is checked once before and once after a single drag, so a predicate
// that kept an earlier result would show up in the second pass.
class ConditionPredicates : public PrimTest {
protected:
    // Builds the term anew on each call. A condition that does not parse is reported with its
    // text, but EXPECT_TRUE does not stop the test, so Calculate still runs.
    bool Holds(const QString& condition)
    {
        TBoolBaum b(&list->Terms(), Rad, condition);
        EXPECT_TRUE(b.IsOkay()) << condition.toStdString();
        return b.Calculate(0.0);
    }
};

TEST_F(ConditionPredicates, ParallelOrthogonalAndIncidentFollowTheDrawing)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(4, 0);
    TGPoint* C = Pt(0, 2);
    TGPoint* D = Pt(4, 2);
    TGPoint* E = Pt(2, 5);
    A->PatchName(QStringLiteral("A"));
    B->PatchName(QStringLiteral("B"));
    C->PatchName(QStringLiteral("C"));
    D->PatchName(QStringLiteral("D"));
    E->PatchName(QStringLiteral("E"));
    auto* g = Add<TGLongLine>(A, B, true);
    auto* h = Add<TGLongLine>(C, D, true);
    g->PatchName(QStringLiteral("g"));
    h->PatchName(QStringLiteral("h"));

    // Only D moves. At first g is y = 0 and h is y = 2; with D at (4, 3) h gets slope 1/4, so the
    // parall rows turn false. Line CA is vertical and does not depend on D, C stays on h because
    // it defines it, and E at (2, 5) is above h both times (height 2, then 2.5).
    const struct {
        const char* condition;
        bool before;   // D at (4, 2)
        bool after;    // D dragged to (4, 3)
    } cases[] = {
        {"parall(g; h)", true, false},
        {"parall(g; C; D)", true, false},
        {"parall(A; B; h)", true, false},
        {"parall(A; B; C; D)", true, false},
        {"ortho(g; C; A)", true, true},
        {"ortho(g; h)", false, false},
        {"incid(C; h)", true, true},
        {"incid(E; h)", false, false},
        {"incid(E; g)", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Holds(QString::fromLatin1(c.condition)), c.before) << c.condition;
    Drag(D, {{4.0, 3.0}});
    EndDrag();
    for (const auto& c : cases)
        EXPECT_EQ(Holds(QString::fromLatin1(c.condition)), c.after) << c.condition << " after the drag";
}

} // namespace
} // namespace primtest
