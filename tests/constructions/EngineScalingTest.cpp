// Reading recorded dynamic loci and running a macro of many inputs, or one that hangs many objects
// on one point, take time in proportion to the objects: the time per object for many stays near that for a twentieth of them (searching
// the whole drawing or macro per object makes it many times as much; caches alone a few times).
#include "MacroTestDrawing.h"
#include "files/DrawingXml.h"
#include "primitives/FileTestDrawing.h"
#include "support_main/Stopwatch.h"

#include "constructions/GLocLine.h"

#include <algorithm>

namespace {

using namespace planora;

// Linear work gives 1 to 2; a search per object 13 and more.
constexpr double kMaxGrowthPerObject = 9.0;

using namespace drawingxml;
using planora::test::Seconds;

} // namespace

class LocusLoadScaling : public primtest::FileDrawing {
protected:
    std::vector<TGLocLine*> Loci() const
    {
        std::vector<TGLocLine*> out;
        for (int i = 0; i <= read->LastValidObjIndex; ++i)
            if (read->Items(i)->IsExactly<TGLocLine>())
                out.push_back(static_cast<TGLocLine*>(read->Items(i)));
        return out;
    }
    // Seconds per locus to read n loci, each about the midpoint of the driver and a point of its own.
    double PerLocus(int n)
    {
        const QByteArray doc = Doc(ManyLoci(n));
        const double t = Seconds([&] { EXPECT_EQ(Read(doc).Code(), 0); });
        const std::vector<TGLocLine*> loci = Loci();
        EXPECT_EQ(static_cast<int>(loci.size()), n);
        for (const TGLocLine* L : loci)
            EXPECT_EQ(L->Parent.Count(), 2);   // the driver and the generator: nothing lies between
        return t / n;
    }
};

TEST_F(LocusLoadScaling, ManyLociAreReadInLinearTime)
{
    RegisterLocusClasses();
    RegisterTermPrimitiveClasses();
    const double few = PerLocus(250);
    const double many = PerLocus(5000);
    EXPECT_LT(many / few, kMaxGrowthPerObject) << many << " s against " << few << " s per locus";
}

TEST_F(LocusLoadScaling, TheLocusAtTheEndOfALongChainKeepsTheWholePath)
{
    RegisterLocusClasses();
    RegisterTermPrimitiveClasses();
    // A chain of midpoints from the driver, a locus of its last point: the locus's parents are
    // the driver, every midpoint in order and (last) the generator.
    auto perPoint = [this](int n) {
        const QByteArray doc = Doc(ChainWithLocus(n));
        const double t = Seconds([&] { EXPECT_EQ(Read(doc).Code(), 0); });
        const std::vector<TGLocLine*> loci = Loci();
        EXPECT_EQ(loci.size(), 1u);
        if (loci.size() == 1) {
            const TGLocLine* L = loci[0];
            EXPECT_EQ(L->Parent.Count(), n + 1);
            for (int k = 0; k < L->Parent.Count() && k <= n; ++k)
                EXPECT_EQ(L->Parent.SafeGetGeoNum(k), k == 0 ? 9 : 10 + k) << k;
        }
        return t / n;
    };
    const double few = perPoint(500);
    const double many = perPoint(10000);
    EXPECT_LT(many / few, kMaxGrowthPerObject) << many << " s against " << few << " s per midpoint";
}

namespace macrotest {

class MacroScaling : public MacroDrawing {
protected:
    // A macro of n start points whose target gathers them all (a chain of midpoints, each of the
    // last one and the next start point), replayed on n new points: seconds per input bound.
    double PerInput(int n)
    {
        std::vector<TGeoObj*> starts;
        for (int i = 0; i < n; ++i)
            starts.push_back(Pt(-3 + 6.0 * i / n, 1));
        TGeoObj* last = starts[0];
        for (int i = 1; i < n; ++i)
            last = Add<TGMiddlePt>(last, starts[static_cast<size_t>(i)], i + 1 == n);
        TMakro* M = Record();
        for (TGeoObj* S : starts)
            M->RegisterStartObj(S);
        M->RegisterTargetObj(last);
        EXPECT_TRUE(M->NewMakroIsOkay());
        std::vector<TGeoObj*> inputs;
        for (int i = 0; i < n; ++i)
            inputs.push_back(Pt(-3 + 6.0 * i / n, -1));
        const int before = list->LastValidObjIndex;
        const int makNum = IndexOf(M);
        // The inputs bound as the run command binds them, the fastest of five rounds.
        double t = 1e300;
        for (int round = 0; round < 5; ++round)
            t = std::min(t, Seconds([&] {
                M->Reset(list.get());
                for (TGeoObj* S : inputs) {
                    int cmd = -1;
                    ASSERT_NE(M->GetMakroCmd4Input(&cmd), nullptr);
                    S->SetAsStartObject4MacroRun(makNum, cmd);
                }
            }));
        EXPECT_EQ(M->GetMakroCmd4Input(), nullptr);
        M->RunIt(makNum);
        EXPECT_EQ(M->MakroStatus, 0);
        EXPECT_EQ(list->LastValidObjIndex, before + n - 1);
        EXPECT_NEAR(list->Items(list->LastValidObjIndex)->Y, -1, 1e-9);
        Macros().Clear();
        return t / n;
    }
    // A macro of start points A and B whose target is the chain M1 = mid(A, B), Mk = mid(A, Mk-1),
    // run on two new points: every object it makes hangs on the point bound to A. Seconds per
    // object made, the fastest of three runs.
    double PerChild(int n)
    {
        TGeoObj* A = Pt(-2, 0);
        TGeoObj* last = Pt(2, 1);
        TMakro* M = Record();
        M->RegisterStartObj(A);
        M->RegisterStartObj(last);
        for (int i = 0; i < n; ++i)
            last = Add<TGMiddlePt>(A, last, i + 1 == n);
        M->RegisterTargetObj(last);
        EXPECT_TRUE(M->NewMakroIsOkay());
        TGeoObj* P = Pt(-1, -1);
        TGeoObj* Q = Pt(1, -2);
        const int before = list->LastValidObjIndex;
        double t = 1e300;
        for (int round = 0; round < 3; ++round) {
            t = std::min(t, Seconds([&] { Replay(M, {P, Q}); }));
            EXPECT_EQ(M->MakroStatus, 0);
            EXPECT_EQ(list->LastValidObjIndex, before + n);
            EXPECT_EQ(P->Children.Count(), n);
            // The last midpoint lies next to P: (P + Q) / 2 moved n - 1 times halfway to P.
            EXPECT_NEAR(list->Items(list->LastValidObjIndex)->X, -1, 1e-9);
            std::vector<TGeoObj*> made;
            for (int i = before + 1; i <= list->LastValidObjIndex; ++i)
                made.push_back(list->Items(i));
            list->FreeObjects(made);   // in one sweep: one by one, each sweeps the whole drawing
        }
        Macros().Clear();
        return t / n;
    }
};

TEST_F(MacroScaling, AMacroOfManyInputsRunsInLinearTime)
{
    const double few = PerInput(200);
    const double many = PerInput(4000);
    EXPECT_LT(many / few, kMaxGrowthPerObject) << many << " s against " << few << " s per input";
}

TEST_F(MacroScaling, AMacroHangingManyObjectsOnOnePointRunsInLinearTime)
{
    const double few = PerChild(500);
    const double many = PerChild(20000);
    EXPECT_LT(many / few, kMaxGrowthPerObject) << many << " s against " << few << " s per object made";
}

} // namespace macrotest
