// Simulated drags on real constructions: free, bound and stick-held points are moved at random
// and put back exactly, the links the construction had survive the check, and a shown simulation
// moves a free point in equal steps.
#include "ModelTestClasses.h"
#include "primitives/GIntersection.h"
#include "primitives/PrimTestUtil.h"

#include "model/DerivedInterfaces.h"
#include "model/GNumber.h"
#include "platform/Random.h"

#include <map>
#include <utility>

namespace simtest {

using namespace planora;

// Follows its one parent and records the parent's position on every recomputation and how often
// it was painted.
class PosRecorder : public modeltest::TestObj {
    PLANORA_CLASS(PosRecorder, modeltest::TestObj)
public:
    void UpdateParams() override
    {
        if (!Parent.IsEmpty())
            seen.emplace_back(Parent[0]->X, Parent[0]->Y);
        TestObj::UpdateParams();
    }
    void DrawIt() override
    {
        ++paints;
        TestObj::DrawIt();
    }
    std::vector<std::pair<double, double>> seen;
    int paints = 0;
};

class SimDrag : public primtest::PrimTest {
protected:
    // Every object's parents by number: what a check must leave as it found it.
    std::map<int, std::vector<int>> Links() const
    {
        std::map<int, std::vector<int>> links;
        for (int i = 0; i < list->Count(); ++i) {
            const TGeoObj* GO = list->Items(i);
            for (int k = 0; k < GO->Parent.Count(); ++k)
                links[GO->GeoNum()].push_back(GO->Parent[k]->GeoNum());
        }
        return links;
    }
    static double Dist(const TGeoObj* A, const TGeoObj* B) { return std::hypot(A->X - B->X, A->Y - B->Y); }
};

TEST_F(SimDrag, EveryFreeBoundAndStickPointComesBackExactly)
{
    GlobalRandom().Seed(20261215);
    TGPoint* A = Pt(-1.0, 0.5);
    TGPoint* B = Pt(2.0, 1.0);
    auto* g = Add<TGLongLine>(A, B, true);
    TGPoint* P = BoundPt(g, 0.5, 0.75);
    TGBaseLine* h = FreeLine(-3.0, -2.0, 3.0, -1.0);
    TGPoint* Q = BoundPt(h, 1.0, -1.5);
    TGPoint* C = Pt(-2.0, -1.0);
    TGPoint* D = Pt(-1.0, -2.0);
    TGFixLine* CD = Stick(C, D);
    const double stick = Dist(C, D);
    RegisterNumberClasses();
    auto* n = Add<TGNumberObj>(250, -2.0, 1.25, 5.0, true);
    const auto links = Links();
    struct Saved {
        TGeoObj* obj;
        double x, y, param;
    };
    std::vector<Saved> before;
    for (TGPoint* pt : {A, B, P, Q, C, D})
        before.push_back({pt, pt->X, pt->Y, pt->BoundParam()});

    list->SimInit();
    ASSERT_EQ(list->QFA.size(), 7u);   // the six plain points and the slider, in list order
    list->SimDrag(false, 0);
    EXPECT_NE(n->Value(), 1.25);
    EXPECT_GE(n->Value(), -2.0);
    EXPECT_LT(n->Value(), 5.0);
    EXPECT_NE(A->X, before[0].x);
    EXPECT_TRUE(list->LogWinContains(A->X, A->Y));
    EXPECT_NE(Q->BoundParam(), before[3].param);
    EXPECT_NEAR(Dist(C, D), stick, 1e-9);   // the partner followed the free end
    EXPECT_TRUE(h->Includes(Q->X, Q->Y));
    list->SimDrag(false, 0);
    EXPECT_NEAR(Dist(C, D), stick, 1e-9);
    list->SimClose();

    EXPECT_TRUE(list->QFA.empty());
    EXPECT_EQ(Links(), links);
    for (const Saved& s : before) {
        EXPECT_EQ(s.obj->X, s.x) << s.obj->Name().toStdString();
        EXPECT_EQ(s.obj->Y, s.y) << s.obj->Name().toStdString();
    }
    EXPECT_EQ(P->BoundParam(), before[2].param);
    EXPECT_EQ(Q->BoundParam(), before[3].param);
    EXPECT_EQ(n->Value(), 1.25);
    EXPECT_TRUE(CD->DataValid());
    // The drawing is still usable as before: the stick ends stay partners, not parent and child.
    EXPECT_TRUE(C->IsFriendOf(D));
    EXPECT_TRUE(C->Parent.IsEmpty() && D->Parent.IsEmpty());
}

TEST_F(SimDrag, CheckKeepsTheLinksTheConstructionHad)
{
    // C hangs on the intersection point S by a stick (a link of the construction) and is the
    // stick partner of the free point D: during the check C follows D as well, and afterwards
    // only that added link is removed, not every point parent of a stick end.
    GlobalRandom().Seed(7);
    TGPoint* D = Pt(2.0, 2.0);
    TGBaseLine* g = FreeLine(-3.0, 0.0, 3.0, 0.0);
    TGBaseLine* h = FreeLine(0.0, -3.0, 0.0, 3.0);
    auto* S = Add<TGLxLPt>(g, h, true);
    TGPoint* C = Pt(1.0, 1.0);
    Stick(S, C);
    Stick(D, C);
    ASSERT_TRUE(C->Parent.Contains(S));
    const auto links = Links();
    const double cx = C->X, cy = C->Y;

    list->SimInit();
    EXPECT_TRUE(C->Parent.Contains(D));
    EXPECT_TRUE(C->Parent.Contains(S));
    EXPECT_TRUE(list->CheckLinks().isEmpty());
    list->SimDrag(false, 0);
    list->SimClose();

    EXPECT_EQ(Links(), links);
    EXPECT_TRUE(C->Parent.Contains(S));
    EXPECT_FALSE(C->Parent.Contains(D));
    EXPECT_EQ(D->X, 2.0);
    EXPECT_EQ(D->Y, 2.0);
    EXPECT_NEAR(C->X, cx, 1e-12);
    EXPECT_NEAR(C->Y, cy, 1e-12);
}

TEST_F(SimDrag, ShownMoveTakesFortyEqualStepsAndRepaintsEachTime)
{
    GlobalRandom().Seed(99);
    TGPoint* A = Pt(0.5, -0.5);
    auto* R = Add<PosRecorder>(true, std::initializer_list<TGeoObj*>{A});
    list->SimInit();
    R->seen.clear();
    R->paints = 0;
    list->SimDrag(true, 0);
    ASSERT_EQ(R->seen.size(), static_cast<size_t>(TGeoObjListe::SimStepCount));
    EXPECT_EQ(R->paints, TGeoObjListe::SimStepCount);
    const double sx = (R->seen.back().first - 0.5) / TGeoObjListe::SimStepCount;
    const double sy = (R->seen.back().second + 0.5) / TGeoObjListe::SimStepCount;
    for (size_t k = 0; k < R->seen.size(); ++k) {
        EXPECT_NEAR(R->seen[k].first, 0.5 + sx * double(k + 1), 1e-12);
        EXPECT_NEAR(R->seen[k].second, -0.5 + sy * double(k + 1), 1e-12);
    }
    EXPECT_TRUE(list->LogWinContains(A->X, A->Y));
    // Forward again (mode 2) replays the move from the saved place to where the point is now.
    const double tx = A->X, ty = A->Y;
    R->seen.clear();
    list->SimDrag(true, 2);
    ASSERT_EQ(R->seen.size(), static_cast<size_t>(TGeoObjListe::SimStepCount));
    EXPECT_NEAR(R->seen.front().first, 0.5 + (tx - 0.5) / TGeoObjListe::SimStepCount, 1e-12);
    EXPECT_EQ(A->X, tx);
    EXPECT_EQ(A->Y, ty);
    list->SimDrag(false, 1);
    EXPECT_EQ(A->X, 0.5);
    list->SimClose();
    EXPECT_EQ(A->X, 0.5);
    EXPECT_EQ(A->Y, -0.5);
}

TEST_F(SimDrag, DrawingWithoutSimulatedObjectsIsOnlyRecomputed)
{
    TGBaseLine* g = FreeLine(-3.0, 0.0, 3.0, 0.0);
    TGBaseLine* h = FreeLine(0.0, -3.0, 3.0, 3.0);
    auto* S = Add<TGLxLPt>(g, h, true);
    S->X = S->Y = 5.0;   // stale until recomputed
    list->SimInit();
    EXPECT_TRUE(list->QFA.empty());
    list->SimDrag(false, 0);
    EXPECT_NEAR(S->X, 1.5, 1e-12);
    EXPECT_NEAR(S->Y, 0.0, 1e-12);
    list->SimClose();
}

// A stand-in exercise check that answers with a fixed verdict and records what it was given.
class FakeCheck : public modeltest::TestObj, public ICheckControl {
    PLANORA_CLASS(FakeCheck, modeltest::TestObj)
public:
    int CheckSolution(const std::vector<TGeoObj*>& Objects) override
    {
        given = Objects;
        return 2;
    }
    TGeoObj* GetVarObj(int) const override { return nullptr; }
    std::vector<TGeoObj*> given;
};

TEST_F(SimDrag, CheckSolutionAsksTheCheckObjectOrGivesThree)
{
    TGPoint* A = Pt(0.0, 0.0);
    EXPECT_EQ(list->CheckControl(), nullptr);
    EXPECT_EQ(list->CheckSolution({A}), 3);
    auto* F = Add<FakeCheck>(false);
    EXPECT_EQ(list->CheckControl(), F);
    EXPECT_EQ(list->CheckSolution({A}), 2);
    EXPECT_EQ(F->given, std::vector<TGeoObj*>{A});
    list->InvalidateObject(F);   // a deleted check object no longer judges
    EXPECT_EQ(list->CheckSolution({A}), 3);
}

} // namespace simtest
