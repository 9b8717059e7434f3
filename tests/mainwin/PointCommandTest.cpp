// The point commands: base and lattice points, points on lines, intersections, binding and releasing,
// making free, merging, fixing, releasing fixed points and snapping to the lattice.
#include "ExecutorTestEnv.h"

#include "constructions/GDoubleIntersection.h"
#include "model/DerivedInterfaces.h"
#include "platform/ClassRegistry.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"

#include <cmath>
#include <functional>

namespace exectest {
namespace {

// Runs the point commands through the command executor on small drawings and checks the objects,
// links, error code and messages they leave behind. A test builds its drawing with AddPoint and
// Add, sets the click position where a command reads one, and then calls Run, or Enter, Feed and
// ExecuteCommand one by one. The outcome is read from the state shared with the base fixture:
// drawing, ex, mode and ui. A message box is announced with ui.ExpectMessage before the command
// that opens it. Commands that replace an object leave old pointers useless, so such objects are
// found again by number or through a dependant.
class PointCommandTest : public ExecutorTest {
protected:
    // A point bound to line at the world position nearest (x, y), made by command 109.
    TGPoint* PointOn(TGeoObj* line, double x, double y)
    {
        // The click has to come before Run: the line is the command's only input, and the place on
        // it is taken from the click.
        ClickAtWorld(x, y);
        Run(CMD_POINT_ON_LINE, {line});
        // The cast is unchecked and relies on the command having appended its point as the last
        // valid object.
        return static_cast<TGPoint*>(LastValid());
    }
    template <class T>
    [[nodiscard]] int CountOf() const
    {
        int n = 0;
        for (int i = 0; i < ValidCount(); ++i)
            n += drawing->Items(i)->IsExactly<T>() ? 1 : 0;
        return n;
    }
};

TEST_F(PointCommandTest, EveryPointCommandCanBeEnteredFedAndExecuted)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(4, 0);
    TGPoint* C = AddPoint(0, 3);
    TGeoObj* AB = Add<TGLongLine>(A, B);
    TGeoObj* AC = Add<TGLongLine>(A, C);
    TGeoObj* BC = Add<TGLongLine>(B, C);
    TGeoObj* M = Add<TGMiddlePt>(A, B);
    TGPoint* freeP = AddPoint(2, 2);
    TGPoint* other = AddPoint(-2, 2);
    // Numbers are kept instead of pointers because fixing, releasing and snapping put an object of
    // another class in the point's place, while its number stays.
    const int freeNum = freeP->GeoNum();
    const int snapNum = AddPoint(1.2, 2.7)->GeoNum();
    using Inputs = std::vector<TGeoObj*>;
    // Inputs and checks are functions so that they are evaluated when their row runs. Plain values
    // would be fixed while the table is built, before the earlier rows have replaced some of the
    // objects.
    struct Row {
        int cmd;
        double clickX, clickY;
        std::function<Inputs()> inputs;
        std::function<bool()> done;
    };
    // The rows share one drawing and depend on their order. Binding puts freeP on BC, at (2, 1.5),
    // which lies on the line from (4, 0) to (0, 3), and the next row releases it. Merging removes
    // other in favour of freeP, fixing turns freeP into a TGXPoint, and the row after that turns
    // it back into a TGPoint.
    const Row rows[] = {
        {CMD_BASE_POINT, -3, -2, [] { return Inputs{}; }, [&] { return LastValid()->IsExactly<TGPoint>(); }},
        {CMD_GRID_POINT, -5, -1,
         [] { return Inputs{}; },
         [&] { return static_cast<TGPoint*>(LastValid())->Quant() == 1.0 && LastValid()->X == -5.0; }},
        {CMD_POINT_ON_LINE, 3, 0.1, [&] { return Inputs{AB}; }, [&] { return LastValid()->Parent.Contains(AB); }},
        {CMD_INTERSECTION, 0, 0, [&] { return Inputs{AC, BC}; }, [&] { return LastValid()->IsExactly<TGLxLPt>(); }},
        {CMD_BIND_POINT, 2, 1.5, [&] { return Inputs{freeP, BC}; }, [&] { return freeP->Parent.Contains(BC); }},
        {CMD_RELEASE_POINT, 0, 0, [&] { return Inputs{freeP}; }, [&] { return freeP->Parent.IsEmpty(); }},
        {CMD_MAKE_FREE_POINT, 0, 0, [&] { return Inputs{M}; }, [&] { return !drawing->IsValidMember(M); }},
        {CMD_MERGE_POINTS, 0, 0, [&] { return Inputs{other, freeP}; }, [&] { return !drawing->IsValidMember(other); }},
        {CMD_FIX_POINT, 0, 0, [&] { return Inputs{drawing->GetObj(freeNum)}; },
         [&] { return drawing->GetObj(freeNum)->IsExactly<TGXPoint>(); }},
        {CMD_UNFIX_POINT, 0, 0, [&] { return Inputs{drawing->GetObj(freeNum)}; },
         [&] { return drawing->GetObj(freeNum)->IsExactly<TGPoint>(); }},
        {CMD_SNAP_TO_GRID, 1, 3, [&] { return Inputs{drawing->GetObj(snapNum)}; },
         [&] {
             // The point began at (1.2, 2.7) and must now stand exactly on the lattice at (1, 3),
             // as a fixed point.
             TGeoObj* S = drawing->GetObj(snapNum);
             return S->IsExactly<TGXPoint>() && S->X == 1.0 && S->Y == 3.0;
         }},
    };
    for (const Row& r : rows) {
        ClickAtWorld(r.clickX, r.clickY);
        ASSERT_TRUE(Enter(r.cmd)) << r.cmd;
        // The input function is called once, after Enter and before the first Feed, so the
        // pointers it returns are those valid for this row.
        for (TGeoObj* in : r.inputs())
            Feed(in);
        ex.ExecuteCommand();
        EXPECT_EQ(ex.ErrorCode, 0) << r.cmd;
        EXPECT_TRUE(r.done()) << r.cmd;
        // The executor has to be back in mode 0 with consistent links after each row, because the
        // next row enters its command on the same drawing.
        EXPECT_EQ(mode.Modus(), 0) << r.cmd;
        EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << r.cmd << ": " << drawing->CheckLinks().join('\n').toStdString();
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PointCommandTest, SmartBasePointBindsIntersectsOrRefusesByTheLinesUnderTheClick)
{
    // With this setting the base point command looks at the lines under the click; the cases below
    // differ only in how many it finds there.
    Settings().SmartPointCmd = true;
    // Off the axes of the coordinate system, which are lines too.
    TGPoint* A = AddPoint(-4, 1);
    TGPoint* B = AddPoint(4, 1);
    TGPoint* C = AddPoint(1, -4);
    TGPoint* D = AddPoint(1, 4);
    // H is y = 1 and V is x = 1, so a click at (3, 3) meets neither, (3, 1) only H, and (1, 1)
    // both.
    TGeoObj* H = Add<TGLongLine>(A, B);
    TGeoObj* V = Add<TGLongLine>(C, D);
    // Empty space: a free point.
    ClickAtWorld(3, 3);
    Run(CMD_BASE_POINT, {});
    EXPECT_TRUE(LastValid()->IsExactly<TGPoint>());
    EXPECT_TRUE(LastValid()->Parent.IsEmpty());
    // On one line: a point bound to it.
    ClickAtWorld(3, 1);
    Run(CMD_BASE_POINT, {});
    EXPECT_TRUE(LastValid()->IsExactly<TGPoint>());
    EXPECT_TRUE(LastValid()->Parent.Contains(H));
    EXPECT_NEAR(LastValid()->Y, 1.0, 1e-9);
    // Where two cross: their intersection.
    ClickAtWorld(1, 1);
    Run(CMD_BASE_POINT, {});
    EXPECT_TRUE(LastValid()->IsExactly<TGLxLPt>());
    // Three lines: the information with their number, nothing new.
    Add<TGLongLine>(AddPoint(-2, -2), AddPoint(-3, -3));
    // The added line is y = x, which also passes through (1, 1). The click set above still holds,
    // so the command now finds three lines there. The count is taken after the line and its two
    // points have been added.
    const int before = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_BASE_POINT, {});
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("An dieser Stelle kreuzen sich 3 Linien.\r\n\n")));
    EXPECT_TRUE(ui.Messages()[0].text.endsWith(QStringLiteral("Basispunkt an jede gewünschte andere Stelle ziehen.")));
    EXPECT_EQ(ValidCount(), before);
    (void)V;
}

TEST_F(PointCommandTest, CircleAndLineThroughACirclePointGiveOnlyTheSecondPoint)
{
    TGPoint* M = AddPoint(0, 0);
    // R is hidden at first and lies on both curves, so it already is one of their two
    // intersections. The command must show it again instead of putting a second point on top of
    // it.
    TGPoint* R = AddPoint(3, 0, false);
    TGPoint* Q = AddPoint(-1, 5);
    TGeoObj* K = Add<TGCircle>(M, R);
    TGeoObj* L = Add<TGLongLine>(R, Q);
    // The curves meet at (3, 0), which is R, and near (0.66, 2.93). Only the latter gets a new
    // point, although the double intersection stands for both.
    Run(CMD_INTERSECTION, {L, K});
    EXPECT_EQ(ex.ErrorCode, 0);
    EXPECT_EQ(CountOf<TGDoubleIntersection>(), 1);
    ASSERT_EQ(CountOf<TGIntersectPt>(), 1);
    auto* P = static_cast<TGIntersectPt*>(LastValid());
    ASSERT_TRUE(P->IsExactly<TGIntersectPt>());
    EXPECT_EQ(P->PtIndex, 0);
    // The circle goes second, whatever the order of the clicks.
    EXPECT_EQ(P->Parent[0]->Parent[1], K);
    EXPECT_TRUE(R->ShowsAlways());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PointCommandTest, CurvesSharingBothPointsCreateNothing)
{
    TGPoint* M = AddPoint(0, 0);
    TGPoint* R = AddPoint(3, 0);
    TGeoObj* K = Add<TGCircle>(M, R);
    // S lands at (0, 3) on the circle of radius 3. The line through R and S then meets the circle
    // in just these two points, so both intersections exist before the command runs.
    TGPoint* S = PointOn(K, 0, 3);
    // Hidden on purpose: showing S again is the one change the command may make here.
    S->WriteShowsAlways(false);
    TGeoObj* L = Add<TGLongLine>(R, S);
    const int before = ValidCount();
    Run(CMD_INTERSECTION, {K, L});
    EXPECT_EQ(ValidCount(), before);
    EXPECT_EQ(CountOf<TGDoubleIntersection>(), 0);
    EXPECT_TRUE(S->ShowsAlways());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PointCommandTest, TwoCirclesWithBothPointsPresentReportTheLargerCode)
{
    TGeoObj* K1 = Add<TGCircle>(AddPoint(0, 0), AddPoint(3, 0));
    // Both circles have radius 3 and their centres are 4 apart, so they cross at x = 2, y = ±√5,
    // and no existing point lies there.
    TGeoObj* K2 = Add<TGCircle>(AddPoint(4, 0), AddPoint(4, 3));
    Run(CMD_INTERSECTION, {K1, K2});
    EXPECT_EQ(ex.ErrorCode, 0);
    ASSERT_EQ(CountOf<TGIntersectPt>(), 2);
    TGeoObj* second = LastValid();
    const int before = ValidCount();
    // Both visible: code 2 twice, the usual information.
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_INTERSECTION, {K1, K2});
    EXPECT_EQ(ex.ErrorCode, ioExists);
    EXPECT_EQ(ValidCount(), before);
    // One hidden: code 4 beats code 2.
    second->WriteShowsAlways(false);
    ui.ExpectMessage(ModalResult::OK);
    // The circles are given in the opposite order, and the pair must still be recognised as the
    // one already intersected.
    Run(CMD_INTERSECTION, {K2, K1});
    EXPECT_EQ(ex.ErrorCode, ioShown);
    EXPECT_TRUE(second->ShowsAlways());
    EXPECT_EQ(ValidCount(), before);
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].text, QStringLiteral("Ein solches Objekt existierte schon als verborgenes "
                                                     "Objekt;\r\nes wurde wieder sichtbar gemacht."));
}

TEST_F(PointCommandTest, BindingRefusals)
{
    TGPoint* P = AddPoint(0, 0);
    TGPoint* Q = AddPoint(3, 1);
    TGeoObj* L = Add<TGLongLine>(P, Q);
    TGeoObj* other = Add<TGLongLine>(AddPoint(0, 2), AddPoint(4, 2));
    // A line made from the point.
    ui.ExpectMessage(ModalResult::OK);
    // L has P as a parent, so binding P to L would make each depend on the other.
    Run(CMD_BIND_POINT, {P, L});
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("An diese Linie kann der Punkt nicht gebunden werden, weil er "
                                                    "zu eng mit ihr verwandt ist !"));
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_TRUE(P->Parent.IsEmpty());
    // The refusal must clear the flags on both objects as well as leave the parents alone.
    EXPECT_FALSE(P->IsFlagged());
    EXPECT_FALSE(L->IsFlagged());
    // A point hanging on a fixed-length segment of a constructed point.
    TGeoObj* mid = Add<TGMiddlePt>(Q, AddPoint(5, 5));
    auto* stickEnd = AddPoint(7, 7);
    static_cast<TGFixLine*>(drawing->InsertObject(NewGeoObj<TGFixLine>(drawing.get(), mid, stickEnd, 2.0, true)))
        ->AdjustFriendlyLinks();
    // These two assertions check the setup, not the command: without the link to mid, stickEnd
    // would be an ordinary free point and the refusal below would not be reached.
    ASSERT_GT(stickEnd->Parent.Count(), 0);
    ASSERT_EQ(stickEnd->Parent[0], mid);
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_BIND_POINT, {stickEnd, other});
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_TRUE(ui.Messages()[1].text.endsWith(QStringLiteral("leider nicht mehr möglich. ")));
    EXPECT_FALSE(stickEnd->Parent.Contains(other));
}

TEST_F(PointCommandTest, ReleasingATangentPointAsksFirst)
{
    TGeoObj* K = Add<TGCircle>(AddPoint(0, 0), AddPoint(3, 0));
    TGPoint* P = PointOn(K, 0, 3);
    ASSERT_TRUE(P->Parent.Contains(K));
    TGeoObj* T = Add<TGTangent>(P, K);
    // The number is noted because the tangent is deleted further down. After that T must not be
    // dereferenced, and only a lookup by number can show that it is gone.
    const int tangentNum = T->GeoNum();
    // No: the point stays bound and the tangent in place.
    ui.ExpectMessage(ModalResult::No);
    Run(CMD_RELEASE_POINT, {P});
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.startsWith(QStringLiteral("Der Punkt %1 ist Berührpunkt einer Tangente an eine "
                                                                "Kurve.\r\nWenn Sie die Bindung von %1 an diese")
                                                     .arg(P->Name())));
    EXPECT_EQ(ui.Messages()[0].buttons, MbYesNo);
    EXPECT_TRUE(P->Parent.Contains(K));
    EXPECT_EQ(drawing->GetObj(tangentNum), T);
    // Answering No must also take back the mark on the tangent, not just keep it in the drawing.
    EXPECT_FALSE(T->IsMarked());
    // Yes: the tangent goes, the point is free.
    ui.ExpectMessage(ModalResult::Yes);
    Run(CMD_RELEASE_POINT, {P});
    EXPECT_FALSE(P->Parent.Contains(K));
    EXPECT_EQ(drawing->GetObj(tangentNum), nullptr);
    // A lower bound over both runs of the command, not a count for the last one.
    EXPECT_GE(host.animationRefreshes, 2);
}

TEST_F(PointCommandTest, FixAndReleaseKeepNumberNameAndChildren)
{
    TGPoint* P = AddPoint(1.5, 2.5);
    P->SetNewName(QStringLiteral("Q"));
    TGeoObj* S = Add<TGShortLine>(P, AddPoint(4, 4));
    const int num = P->GeoNum();
    // The list position is compared as well, since a replacement appended at the end would stand
    // behind S, which depends on it.
    const int at = drawing->IndexOf(P);
    const int before = ValidCount();
    Run(CMD_FIX_POINT, {P});
    TGeoObj* X = drawing->GetObj(num);
    ASSERT_TRUE(X && X->IsExactly<TGXPoint>());
    EXPECT_EQ(drawing->IndexOf(X), at);
    EXPECT_EQ(X->Name(), QStringLiteral("Q"));
    // The segment held a pointer to P, so fixing has to redirect it to the new object; otherwise S
    // would hang on a point that has left the drawing.
    EXPECT_EQ(S->Parent[0], X);
    EXPECT_DOUBLE_EQ(X->X, 1.5);
    EXPECT_DOUBLE_EQ(X->Y, 2.5);
    EXPECT_EQ(ValidCount(), before);
    Run(CMD_UNFIX_POINT, {X});
    TGeoObj* F = drawing->GetObj(num);
    ASSERT_TRUE(F && F->IsExactly<TGPoint>());
    EXPECT_EQ(drawing->IndexOf(F), at);
    EXPECT_EQ(F->Name(), QStringLiteral("Q"));
    EXPECT_EQ(S->Parent[0], F);
    EXPECT_TRUE(F->ShowsAlways());
    EXPECT_EQ(ValidCount(), before);
    EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << drawing->CheckLinks().join('\n').toStdString();
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(PointCommandTest, MakeFreeAndMergeHandOverTheDependants)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(4, 2);
    TGeoObj* M = Add<TGMiddlePt>(A, B);
    // Copied now, because M is no longer a member of the drawing once the command has run.
    const QString name = M->Name();
    TGeoObj* S = Add<TGShortLine>(M, AddPoint(5, -1));
    Run(CMD_MAKE_FREE_POINT, {M});
    // The free point is reached through the segment, which also proves that the dependant was
    // handed over to it.
    TGeoObj* F = S->Parent[0];
    ASSERT_TRUE(F->IsExactly<TGPoint>());
    EXPECT_TRUE(F->Parent.IsEmpty());
    EXPECT_EQ(F->Name(), name);
    EXPECT_FALSE(drawing->IsValidMember(M));
    // The middle of (0, 0) and (4, 2) is (2, 1); the position is compared only to within 0.05.
    EXPECT_NEAR(F->X, 2.0, 0.05);
    EXPECT_NEAR(F->Y, 1.0, 0.05);

    // Merging into a descendant would make a cycle: refused.
    TGeoObj* M2 = Add<TGMiddlePt>(A, F);
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_MERGE_POINTS, {A, M2});
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.startsWith(
        QStringLiteral("Der Punkt %1 kann nicht die vom Punkt %2 abhängenden").arg(M2->Name(), A->Name())));
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
    EXPECT_TRUE(drawing->IsValidMember(A));
    // Otherwise the second point takes over the first one's dependants.
    TGPoint* G = AddPoint(-3, 3);
    Run(CMD_MERGE_POINTS, {F, G});
    EXPECT_EQ(S->Parent[0], G);
    // M2 was the middle of A and F, so after the merge it hangs on A and G.
    EXPECT_TRUE(M2->Parent.Contains(G));
    EXPECT_FALSE(drawing->IsValidMember(F));
    // G was added after S and M2 but has become their parent. The merge must therefore move it
    // ahead of both in the list.
    EXPECT_LT(drawing->IndexOf(G), drawing->IndexOf(S));
    EXPECT_LT(drawing->IndexOf(G), drawing->IndexOf(M2));
    EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << drawing->CheckLinks().join('\n').toStdString();
}

} // namespace
} // namespace exectest
