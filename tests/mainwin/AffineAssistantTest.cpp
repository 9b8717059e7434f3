// The affine-map assistant's step machine: each kind fed input by input, the help line it adds,
// the image point kept on that line, and the closing pages (result, failure, duplicate).
#include "ExecutorTestEnv.h"

#include "constructions/GAffinMapping.h"
#include "mainwin/AffineAssistant.h"
#include "mainwin/shared/CommandTable.h"
#include "primitives/GLongLine.h"

#include <cmath>

namespace exectest {
namespace {

class AffineAssistant : public ExecutorTest {
protected:
    // Enters the assistant with kind tag as the kind page's choice.
    void Start(int tag)
    {
        mode.LastMappingNum = 0;
        mode.LastLVOIndex = drawing->LastValidObjIndex;
        ASSERT_TRUE(Enter(CMD_DEFINE_AFFINE_MAP));
        mode.AffinMapSubVers = tag * 10;
        if (tag == 6 || tag == 7)
            mode.Start.ExpectedType = CG_POINT;
    }
    // One click: the input, then the step it completes.
    void Step(TGeoObj* obj)
    {
        ASSERT_TRUE(obj->IsCompatibleWith(mode.Start.ExpectedType))
            << obj->ClassName().toStdString() << " for kind " << mode.Start.ExpectedType;
        mode.Start.Add(obj);
        ex.ExecuteCommand();
    }
    [[nodiscard]] TGAffinMapping* Current() const
    {
        TGeoObj* GO = drawing->GetValidObj(mode.LastMappingNum);
        return GO && GO->IsA<TGAffinMapping>() ? static_cast<TGAffinMapping*>(GO) : nullptr;
    }
    static void ExpectMaps(const TGTransformation& T, TFloatPoint from, TFloatPoint to)
    {
        TFloatPoint got{};
        ASSERT_TRUE(T.GetMappedPoint(from, got));
        EXPECT_NEAR(got.x, to.x, 1e-9);
        EXPECT_NEAR(got.y, to.y, 1e-9);
    }
};

TEST(AffineAssistantTable, InputKindsOfTheSteps)
{
    const std::pair<int, int> rows[] = {{10, CG_STRAIGHT_LINE}, {12, CG_POINT}, {13, 0},  {51, CG_STRAIGHT_LINE},
                                        {53, CG_POINT},         {54, 0},        {64, CG_POINT}, {65, 0},
                                        {75, CG_POINT},         {76, 0},        {80, 0},  {-1, 0}};
    for (const auto& [step, kind] : rows)
        EXPECT_EQ(AffineAssistantInputKind(step), kind) << step;
}

// Every kind step by step: the page advances once per input but the last, the mapping is kept
// and sends each point to the image it was given.
TEST_F(AffineAssistant, EveryKindStepByStep)
{
    TGeoObj* xAxis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    TGeoObj* yAxis = Add<TGLongLine>(AddPoint(0, -1), AddPoint(0, 1));
    struct Row {
        int tag;
        int type;
        std::vector<std::pair<double, double>> points; // after the lines: point, image, ...
        int lines;
    } rows[] = {
        {1, MapShear, {{0, 2}, {3, 2}}, 1},
        {2, MapAxialStretch, {{0, 2}, {0, 3}}, 1},
        {3, MapObliqueReflection, {{1, 2}, {3, -2}}, 1},
        {4, MapAxialAffinity, {{1, 2}, {2, 3}}, 1},
        {5, MapEulerAffinity, {{1, 1}, {2, 3}}, 2},
        {6, MapAffineRotation, {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {-1, 0}}, 0},
        {7, MapAffinity3Pairs, {{0, 0}, {1, 1}, {1, 0}, {3, 1}, {0, 1}, {1, 3}}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        host.affinePageSteps = 0;
        host.closingPages.clear();
        Start(r.tag);
        std::vector<TGPoint*> pts;
        if (r.lines > 0)
            Step(xAxis);
        if (r.lines > 1)
            Step(yAxis);
        for (const auto& [x, y] : r.points) {
            pts.push_back(AddPoint(x, y));
            ClickAtWorld(x, y);
            Step(pts.back());
        }
        const int inputs = r.lines + int(r.points.size());
        EXPECT_EQ(host.affinePageSteps, inputs - 1);
        EXPECT_EQ(host.closingPages, "S");
        TGAffinMapping* T = Current();
        ASSERT_NE(T, nullptr);
        EXPECT_EQ(T->MapType(), r.type);
        // The axial kinds map the point (after the axis) to the image; the others every pair.
        const std::size_t first = r.tag == 6 ? 1 : 0;
        for (std::size_t k = first; k + 1 < pts.size(); k += 2)
            ExpectMaps(*T, {pts[k]->X, pts[k]->Y}, {pts[k + 1]->X, pts[k + 1]->Y});
        EXPECT_EQ(mode.Modus(), 0);
    }
}

// The shear's image point off the help line: a free point is bound to it, a constructed one is
// asked about; a new point takes its place, abandoning makes no mapping and removes the help line.
TEST_F(AffineAssistant, ImagePointOnTheHelpLine)
{
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    {
        Start(1);
        Step(axis);
        TGPoint* P = AddPoint(0, 2);
        Step(P);
        ASSERT_EQ(mode.Start.Count(), 3);
        auto* help = dynamic_cast<TGLine*>(mode.Start[2]);
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->IsBlinking());
        TGPoint* B = AddPoint(3, 2.5);
        ClickAtWorld(3, 2.5);
        Step(B);
        TGeoObj* bound = nullptr;
        EXPECT_TRUE(B->IsLineBound(bound) && bound == help);
        EXPECT_NEAR(B->Y, 2, 1e-6);
        EXPECT_EQ(host.imagePointQuestions, 0);
        ASSERT_NE(Current(), nullptr);
    }
    struct Row {
        int answer;
        bool mapped;
    } rows[] = {{1, true}, {2, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        host.imagePointAnswer = r.answer;
        host.imagePointQuestions = 0;
        const int before = ValidCount();
        Start(1);
        Step(axis);
        TGPoint* P = AddPoint(-1, 3);
        Step(P);
        // A midpoint cannot be bound: the question decides.
        TGeoObj* B = Add<TGMiddlePt>(AddPoint(4, 2), AddPoint(4, 5));
        Step(B);
        EXPECT_EQ(host.imagePointQuestions, 1);
        TGAffinMapping* T = Current();
        EXPECT_EQ(T != nullptr, r.mapped);
        if (T) {
            ASSERT_NE(mode.Start.Count(), 0);
            EXPECT_NE(T->Parent[2], B);
            EXPECT_NEAR(T->Parent[2]->X, 4, 1e-6);
            EXPECT_NEAR(T->Parent[2]->Y, 3, 1e-6);
        } else {
            EXPECT_EQ(ValidCount(), before);
        }
    }
}

// Closing pages: the same shear again opens the duplicate page and is not kept; points that
// give no valid map open the failure page, confirmed keeps it; the result page's OK asks for 58.
TEST_F(AffineAssistant, ClosingPages)
{
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    TGPoint* P = AddPoint(0, 2);
    TGPoint* B = AddPoint(3, 2);
    auto shear = [&] {
        Start(1);
        Step(axis);
        Step(P);
        ClickAtWorld(3, 2);
        Step(B);
    };
    host.applyAtOnce = true;
    shear();
    EXPECT_EQ(host.closingPages, "S");
    EXPECT_EQ(mode.Modus(), CMD_APPLY_MAPPING);
    ex.FollowUpCommand = -1;
    mode.Reset2DragMode();
    const int maps = int(ValidOf<TGAffinMapping>().size());
    shear();
    EXPECT_EQ(host.closingPages, "SE");
    EXPECT_EQ(int(ValidOf<TGAffinMapping>().size()), maps);
    EXPECT_EQ(mode.LastMappingNum, 0);

    // Three collinear points give no affinity.
    for (bool keep : {false, true}) {
        host.keepInvalid = keep;
        host.closingPages.clear();
        Start(7);
        for (double x : {0.0, 1.0, 1.0, 2.0, 2.0, 3.0}) {
            TGPoint* Q = AddPoint(x, x);
            Step(Q);
        }
        EXPECT_EQ(host.closingPages, "F");
        EXPECT_EQ(Current() != nullptr, keep);
    }
}

} // namespace
} // namespace exectest
