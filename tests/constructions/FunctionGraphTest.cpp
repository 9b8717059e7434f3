// Function graphs: sampling over the window (constant stretches, jumps, poles, random dots and
// their bounds), derivative and tangent, the carrier protocol, refused edits, extreme values, and
// graphs that sample again once their term evaluates again.
#include "GraphTestDrawing.h"

#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "platform/LongWork.h"
#include "platform/RecordingCanvas.h"
#include "support_main/ScriptedProgress.h"

#include <QStringList>

#include <cmath>
#include <functional>

namespace graphtest {

namespace {

int GapMarkersNear(const TGFunktion& F, double z, double within)
{
    int n = 0;
    for (const auto& p : F.points)
        n += !p.IsValid() && std::abs(p.Z - z) < within ? 1 : 0;
    return n;
}

} // namespace

using GraphSampling = GraphDrawing<primtest::PrimTest>;

TEST_F(GraphSampling, ConstantOverTheWindowKeepsSixSamples)
{
    TGFunktion* F = Graph(QStringLiteral("1"));
    ASSERT_TRUE(F->DataValid());
    ASSERT_EQ(F->points.Count(), 6);
    const double xs[] = {-4.8, -4, -4 + 1e-6, 4 - 1e-6, 4, 4.8};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(F->points.GetItem(i)->X, xs[i], 1e-9) << i;
        EXPECT_EQ(F->points.GetItem(i)->Y, 1.0);
    }
}

// A graph's paint is steps of the work running (an export's, at print resolution): stopped at a
// step inside the graph, it paints no further, so an export stops inside a graph, not only
// between objects.
TEST_F(GraphSampling, AGraphsPaintStopsInsideItWhenItsWorkIsStopped)
{
    Graph(QStringLiteral("sin(97*x)*cos(31*x)"));
    const TRect area{0, 0, 1200, 900};
    // The points painted by an export stopped at a step (0: never), and the steps it took.
    auto exportStoppedAt = [&](int stopAt, long long& steps) {
        ScriptedProgress progress;
        const ProgressServiceGuard guard(progress);
        if (stopAt > 0)
            progress.ExpectStop(stopAt);
        TRecordingCanvas rec(area);
        {
            const TLongWorkScope work(LongWorkKind::Export);
            list->Export_To(rec, area, 3.0);
        }
        steps = progress.Runs().empty() ? 0 : progress.Runs().front().steps;
        std::size_t points = 0;
        for (const TCanvasCall& c : rec.CallsOf(TCanvasOp::Polyline))
            points += c.Args.size() / 2;
        return points;
    };
    long long steps = 0;
    const std::size_t all = exportStoppedAt(0, steps);
    ASSERT_GT(all, 2 * PointsPerPaintStep);
    // Stopped at each of its steps in turn, the export paints some of the graph at some step.
    std::size_t partial = 0;
    for (long long at = 1; at <= steps && partial == 0; ++at) {
        long long stoppedSteps = 0;
        const std::size_t painted = exportStoppedAt(int(at), stoppedSteps);
        EXPECT_EQ(stoppedSteps, at);
        if (painted > 0 && painted < all)
            partial = painted;
    }
    EXPECT_GT(partial, 0u) << "the paint stops only between objects";
}

TEST_F(GraphSampling, StepFunctionJumpsGetGapMarkersAndPlateausShrink)
{
    TGFunktion* F = Graph(QStringLiteral("int(x)"));
    ASSERT_TRUE(F->DataValid());
    // int( ) truncates toward zero: one plateau spans (-1, 1), every other integer is a jump.
    EXPECT_EQ(GapMarkersNear(*F, 0, 1e-5), 0);
    for (int k : {-4, -3, -2, -1, 1, 2, 3, 4})
        EXPECT_EQ(GapMarkersNear(*F, k, 1e-5), 1) << "jump at " << k;
    // Each plateau of width 1 keeps its ends and the two samples just inside them.
    int onPlateau = 0;
    for (const auto& p : F->points)
        onPlateau += p.IsValid() && p.X > 0.5 && p.X < 1.5 ? 1 : 0;
    EXPECT_LE(onPlateau, 4);
    // No polyline joins two plateaus.
    for (const auto& line : F->IntPointLists)
        for (size_t j = 1; j < line.size(); ++j)
            EXPECT_LE(std::abs(line[j].y() - line[j - 1].y()), 1) << "a run crosses a jump";
}

TEST_F(GraphSampling, PoleIsNeverCrossed)
{
    TGFunktion* F = Graph(QStringLiteral("1/x"));
    ASSERT_TRUE(F->DataValid());
    const int zero = ScreenX(0);
    ASSERT_FALSE(F->IntPointLists.empty());
    for (const auto& line : F->IntPointLists) {
        bool left = false, right = false;
        for (const QPoint& q : line) {
            left |= q.x() < zero;
            right |= q.x() > zero;
        }
        EXPECT_FALSE(left && right);
    }
}

TEST_F(GraphSampling, RandomTermIsDrawnAsBoundedDots)
{
    TGFunktion* F = Graph(QStringLiteral("random(1)"));
    ASSERT_TRUE(F->DataValid());
    EXPECT_FALSE(F->ReadIsSpline());
    EXPECT_EQ(F->points.Count(), 8 * RandomDotsPerUnit + 2);
    ASSERT_EQ(F->IntPointLists.size(), 1u);
    // Zoomed far out the window is 40000 units wide: a few dots per pixel, not four million.
    ASSERT_TRUE(list->RescaleCoordSys(0.01, 0.01));
    F->Rescale();
    EXPECT_LE(F->points.Count(), RandomDotsPerPixel * 400 + 2);
    // Zoomed far in the window is a tiny fraction of a unit wide: the floor holds.
    ASSERT_TRUE(list->RescaleCoordSys(1e5, 1e5));
    F->Rescale();
    EXPECT_GE(F->points.Count(), MinRandomDots);
}

using GraphValues = GraphDrawing<primtest::PrimTest>;

// A graph keeps a derivative only within its bound of nodes: of a sum of 200 chains of 30 nested
// functions (whose derivative would hold 90,000 copied nodes) it keeps none, and its slope is
// not available, while a sum of 20 such chains has its derivative.
TEST_F(GraphValues, AGraphKeepsNoDerivativeBeyondItsBound)
{
    auto chains = [](int count) {
        QString chain = QStringLiteral("x");
        for (int i = 0; i < 30; ++i)
            chain = QStringLiteral("sin(") + chain + QLatin1Char(')');
        QStringList sum;
        for (int i = 0; i < count; ++i)
            sum << chain;
        return sum.join(QLatin1Char('+'));
    };
    TGFunktion* small = Graph(chains(20));
    TGFunktion* large = Graph(chains(200));
    ASSERT_TRUE(small->DataValid());
    EXPECT_TRUE(small->IsDerivable());
    EXPECT_FALSE(large->IsDerivable());
    double y = 0;
    EXPECT_TRUE(small->GetDerivationValue(0.5, 1, y));
    EXPECT_FALSE(large->GetDerivationValue(0.5, 1, y));
    EXPECT_TRUE(large->GetDerivationValue(0.5, 0, y));
}

TEST_F(GraphValues, DerivativeTangentAndCarrier)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    ASSERT_TRUE(F->IsDerivable());
    double y = 0;
    ASSERT_TRUE(F->GetDerivationValue(3, 1, y));
    EXPECT_NEAR(y, 6, 1e-12);
    ASSERT_TRUE(F->GetDerivationValue(3, 0, y));
    EXPECT_NEAR(y, 9, 1e-12);
    y = 7;
    EXPECT_FALSE(F->GetDerivationValue(3, 2, y));
    TVector3 t;
    ASSERT_TRUE(F->GetTangentIn(1, 1, t));
    EXPECT_NEAR(t.X, 2 / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(t.Y, -1 / std::sqrt(5.0), 1e-12);
    EXPECT_NEAR(t.X * 1 + t.Y * 1 + t.Z, 0, 1e-12);
    double px = 0, py = 0, param = 0;
    ASSERT_TRUE(F->GetCoordsFromParam(-1.5, px, py));
    EXPECT_DOUBLE_EQ(px, -1.5);
    EXPECT_DOUBLE_EQ(py, 2.25);
    ASSERT_TRUE(F->GetParamFromCoords(0.7, 123, param));
    EXPECT_DOUBLE_EQ(param, 0.7);
    // The mouse point snaps to the quantum.
    ASSERT_TRUE(F->GetLinePtWithMinMouseDist(1.23, 5, 0.5, px, py));
    EXPECT_DOUBLE_EQ(px, 1.0);
    EXPECT_DOUBLE_EQ(py, 1.0);
    ASSERT_TRUE(F->GetLinePtWithMinMouseDist(1.23, 5, 0, px, py));
    EXPECT_DOUBLE_EQ(px, 1.23);
    TVector3List cp;
    F->ResetOLCPList(cp);
    EXPECT_EQ(cp.Count(), 45);
    EXPECT_NEAR(cp.GetItem(0)->Z, -4.8, 1e-12);
    EXPECT_TRUE(F->IsCompatibleWith(CG_FUNCTION_GRAPH));
    EXPECT_TRUE(F->IsCompatibleWith(CG_GRAPH_OR_AXIS));
}

TEST_F(GraphValues, PointBoundToTheGraphRunsAlongIt)
{
    TGFunktion* F = Graph(QStringLiteral("x^2 - 1"));
    TGPoint* P = BoundPt(F, 1, 0);
    for (double x : {-1.5, 0.25, 2.0}) {
        ASSERT_TRUE(P->SetLinePosition(x));
        P->UpdateParams();
        ASSERT_TRUE(P->DataValid());
        EXPECT_NEAR(P->Y, P->X * P->X - 1, 1e-9) << x;
    }
}

TEST_F(GraphValues, ExtremeValues)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    double v = 0;
    ASSERT_TRUE(F->GetMaxValueIn(2, -1, v));
    EXPECT_DOUBLE_EQ(v, 4);
    ASSERT_TRUE(F->GetMinValueIn(-1, 2, v));
    EXPECT_NEAR(v, 0, 1e-6);
    // Below zero everywhere: the search starts from the first value, not from a sentinel.
    TGFunktion* N = Graph(QStringLiteral("-1000 - x^2"));
    ASSERT_TRUE(N->GetMaxValueIn(-1, 1, v));
    EXPECT_DOUBLE_EQ(v, -1000);
    // A step below the spacing of doubles and a huge interval both end.
    ASSERT_TRUE(F->GetMaxValueIn(1e15, 1e15 + 1, v));
    ASSERT_TRUE(F->GetMinValueIn(-1e12, 1e12, v));
    // A failure somewhere leaves the out value as it was.
    TGFunktion* R = Graph(QStringLiteral("1/x"));
    v = 42;
    EXPECT_FALSE(R->GetMinValueIn(-1, 1, v));
    EXPECT_EQ(v, 42);
}

using GraphRecovery = GraphDrawing<primtest::PrimTest>;

// A graph whose term could not be evaluated for a while (a parent not valid, a value outside the
// domain) samples again once it can, and the integral area over it follows: it ends as a graph
// made afresh with the same term at that moment.
TEST_F(GraphRecovery, AGraphComesBackWhenItsTermCanBeEvaluatedAgain)
{
    struct Case {
        const char* what;
        QString term;
        std::function<void()> spoil, mend;
    };
    auto* a = Add<TGNumberObj>(250, -5.0, 1.0, 5.0, true);
    a->SetNewName(QStringLiteral("a"));
    TGPoint* C = Pt(0, 1);
    TGPoint* D = Pt(1, 0);
    auto* S = Add<TGLxLPt>(Add<TGLongLine>(Pt(0, 0), Pt(1, 1), true), Add<TGLongLine>(C, D, true), true);
    S->SetNewName(QStringLiteral("S"));
    const Case cases[] = {
        {"a slider at a pole", QStringLiteral("x/a + 1"), [&] { a->WriteValue(0); }, [&] { a->WriteValue(2); }},
        {"an intersection of lines made parallel", QStringLiteral("x + y(S)"),
         [&] { Drag(D, {{1, 1.5}, {1, 2}}); EndDrag(); }, [&] { Drag(D, {{1, 0}}); EndDrag(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGFunktion* F = Graph(c.term);
        auto* area = Add<TGIntArea>(F, nullptr, Pt(-1, 0), Pt(2, 0));
        ASSERT_TRUE(F->DataValid());
        ASSERT_TRUE(area->DataValid());
        c.spoil();
        EXPECT_FALSE(F->DataValid());
        EXPECT_FALSE(area->DataValid());
        c.mend();
        TGFunktion* fresh = Graph(c.term);
        auto* freshArea = Add<TGIntArea>(fresh, nullptr, Pt(-1, 0), Pt(2, 0));
        ASSERT_TRUE(fresh->DataValid());
        EXPECT_TRUE(F->DataValid());
        ASSERT_EQ(F->points.Count(), fresh->points.Count());
        for (int i = 0; i < F->points.Count(); ++i)
            EXPECT_EQ(F->points.GetItem(i)->Y, fresh->points.GetItem(i)->Y) << i;
        EXPECT_EQ(F->ReadTermString(), fresh->ReadTermString());
        double y = 0, want = 0;
        ASSERT_TRUE(fresh->GetFunctionValue(0.5, want));
        EXPECT_TRUE(F->GetFunctionValue(0.5, y));
        EXPECT_EQ(y, want);
        ASSERT_TRUE(freshArea->DataValid());
        EXPECT_TRUE(area->DataValid());
        EXPECT_EQ(area->Integral(), freshArea->Integral());
    }
}

// The last sample of sqrt(-x) fails: the graph must still follow a change of the view.
TEST_F(GraphRecovery, AGraphFailingAtTheRightEndFollowsTheView)
{
    TGFunktion* F = Graph(QStringLiteral("sqrt(-x)"));
    ASSERT_TRUE(F->DataValid());
    ASSERT_TRUE(list->RescaleDrawing(0.5));
    TGFunktion* fresh = Graph(QStringLiteral("sqrt(-x)"));
    const double w = list->xMax() - list->xMin();
    EXPECT_DOUBLE_EQ(fresh->points.GetItem(0)->X, list->xMin() - w / 10);
    ASSERT_EQ(F->points.Count(), fresh->points.Count());
    for (int i = 0; i < F->points.Count(); ++i)
        EXPECT_EQ(F->points.GetItem(i)->X, fresh->points.GetItem(i)->X) << i;
}

using GraphTerm = GraphDrawing<primtest::PrimTest>;

TEST_F(GraphTerm, EditsThatDoNotCompileOrFormACycleAreRefused)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    F->WriteTermString(QStringLiteral("x^^2+"));
    EXPECT_EQ(F->Term().Source(), QStringLiteral("x^2"));
    EXPECT_TRUE(F->DataValid());
    EXPECT_TRUE(F->IsDerivable());
    F->WriteTermString(QStringLiteral("sin(x)"));
    EXPECT_EQ(F->Term().Source(), QStringLiteral("sin(x)"));
    double y = 0;
    ASSERT_TRUE(F->GetDerivationValue(0, 1, y));
    EXPECT_NEAR(y, 1, 1e-12);

    // A point bound to the graph is its descendant: naming it would close a cycle.
    TGPoint* P = BoundPt(F, 1, 0);
    P->SetNewName(QStringLiteral("P"));
    Settings().RecursionAllowed = false;
    F->WriteTermString(QStringLiteral("x + x(P)"));
    EXPECT_EQ(F->Term().Source(), QStringLiteral("sin(x)"));
    EXPECT_FALSE(F->Parent.Contains(P));
    EXPECT_TRUE(F->IsDerivable());

    // Where recursion is allowed the graph may call itself, and still names nothing that
    // depends on it.
    Settings().RecursionAllowed = true;
    F->PatchName(QStringLiteral("f"));
    F->WriteTermString(QStringLiteral("x + x(P)"));
    EXPECT_EQ(F->Term().Source(), QStringLiteral("sin(x)"));
    EXPECT_FALSE(F->Parent.Contains(P));
    F->WriteTermString(QStringLiteral("if(x < 0; 0; f(x - 1) + 1) + 0*x(P)"));
    EXPECT_EQ(F->Term().Source(), QStringLiteral("sin(x)"));
    F->WriteTermString(QStringLiteral("if(x < 0; 0; f(x - 1) + 1)"));
    EXPECT_EQ(F->Term().Source(), QStringLiteral("if(x < 0; 0; f(x - 1) + 1)"));
    EXPECT_TRUE(list->CheckLinks().isEmpty());
}

TEST_F(GraphTerm, MenuAndTexts)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    F->SetNewName(QStringLiteral("f"));
    EXPECT_EQ(F->GetInfo(), QStringLiteral("f  ist ein Funktions-Schaubild mit f(x) = x^2."));
    TPopupMenu menu;
    F->LoadContextMenuEntriesInto(menu);
    std::vector<int> tags;
    for (const auto& item : menu.items)
        tags.push_back(item.tag);
    EXPECT_EQ(tags, (std::vector<int>{CMD_HIDE_OBJECT, CMD_NAME_OBJECT, CMD_SHOW_DATA, 0, CMD_CHOOSE_COLOUR,
                                      CMD_LINE_STYLE_MENU, 0, CMD_EDIT_FUNCTION, CMD_VALUE_TABLE}));
}

} // namespace graphtest
