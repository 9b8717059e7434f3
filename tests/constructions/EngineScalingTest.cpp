// Reading recorded dynamic loci and running a macro of many inputs, or one that hangs many objects
// on one point, do work in proportion to the objects: the steps per object that the drawing
// counts (objects visited, links followed, list items searched, merge candidates, macro steps
// searched) for many stay those for a twentieth of them, where searching the whole drawing or
// macro per object makes them twenty times as many.
#include "MacroTestDrawing.h"
#include "files/DrawingXml.h"
#include "primitives/FileTestDrawing.h"
#include "support_main/WorkGrowth.h"

#include "constructions/GLocLine.h"

namespace {

using namespace planora;
using namespace drawingxml;
using planora::test::ExpectLinearWork;
using planora::test::WorkOf;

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
    // The work of reading doc, counted in the drawing it is read into.
    TWorkTally ReadingWork(const QByteArray& doc)
    {
        EXPECT_EQ(Read(doc).Code(), 0);
        return read->WorkTally();
    }
    // The work of reading n loci, each about the midpoint of the driver and a point of its own.
    TWorkTally ManyLociWork(int n)
    {
        const TWorkTally work = ReadingWork(Doc(ManyLoci(n)));
        const std::vector<TGLocLine*> loci = Loci();
        EXPECT_EQ(static_cast<int>(loci.size()), n);
        for (const TGLocLine* L : loci)
            EXPECT_EQ(L->Parent.Count(), 2);   // the driver and the generator: nothing lies between
        EXPECT_GE(work.objectsVisited, n) << "each locus's walk to its driver is counted";
        return work;
    }
};

TEST_F(LocusLoadScaling, ManyLociAreReadInLinearTime)
{
    RegisterLocusClasses();
    RegisterTermPrimitiveClasses();
    const TWorkTally few = ManyLociWork(250);
    const TWorkTally many = ManyLociWork(5000);
    ExpectLinearWork(few, 250, many, 5000, "locus", {&TWorkTally::objectsVisited, &TWorkTally::linksFollowed});
}

TEST_F(LocusLoadScaling, TheLocusAtTheEndOfALongChainKeepsTheWholePath)
{
    RegisterLocusClasses();
    RegisterTermPrimitiveClasses();
    // A chain of midpoints from the driver, a locus of its last point: the locus's parents are
    // the driver, every midpoint in order and (last) the generator.
    auto work = [this](int n) {
        const TWorkTally tally = ReadingWork(Doc(ChainWithLocus(n)));
        EXPECT_GE(tally.objectsVisited, n) << "the walk along the chain is counted";
        const std::vector<TGLocLine*> loci = Loci();
        EXPECT_EQ(loci.size(), 1u);
        if (loci.size() == 1) {
            const TGLocLine* L = loci[0];
            EXPECT_EQ(L->Parent.Count(), n + 1);
            for (int k = 0; k < L->Parent.Count() && k <= n; ++k)
                EXPECT_EQ(L->Parent.SafeGetGeoNum(k), k == 0 ? 9 : 10 + k) << k;
        }
        return tally;
    };
    const TWorkTally few = work(500);
    const TWorkTally many = work(10000);
    ExpectLinearWork(few, 500, many, 10000, "midpoint", {&TWorkTally::objectsVisited, &TWorkTally::linksFollowed});
}

namespace macrotest {

class MacroScaling : public MacroDrawing {
protected:
    // A macro of n start points whose target gathers them all (a chain of midpoints, each of the
    // last one and the next start point), replayed on n new points: the work of binding the
    // inputs and running it.
    TWorkTally ManyInputsWork(int n)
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
        // The inputs bound as the run command binds them.
        const TWorkTally work = WorkOf(list->WorkTally(), [&] {
            M->Reset(list.get());
            for (TGeoObj* S : inputs) {
                int cmd = -1;
                ASSERT_NE(M->GetMakroCmd4Input(&cmd), nullptr);
                S->SetAsStartObject4MacroRun(makNum, cmd);
            }
            EXPECT_EQ(M->GetMakroCmd4Input(), nullptr);
            M->RunIt(makNum);
        });
        EXPECT_GE(work.macroStepsSearched, n) << "the search for each input is counted";
        EXPECT_EQ(M->MakroStatus, 0);
        EXPECT_EQ(list->LastValidObjIndex, before + n - 1);
        EXPECT_NEAR(list->Items(list->LastValidObjIndex)->Y, -1, 1e-9);
        Macros().Clear();
        return work;
    }
    // A macro of start points A and B whose target is the chain M1 = mid(A, B), Mk = mid(A, Mk-1),
    // run on two new points: every object it makes hangs on the point bound to A. The work of
    // the run.
    TWorkTally ManyChildrenWork(int n)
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
        const TWorkTally work = WorkOf(list->WorkTally(), [&] { Replay(M, {P, Q}); });
        EXPECT_EQ(M->MakroStatus, 0);
        EXPECT_EQ(list->LastValidObjIndex, before + n);
        EXPECT_EQ(P->Children.Count(), n);
        // The last midpoint lies next to P: (P + Q) / 2 moved n - 1 times halfway to P.
        EXPECT_NEAR(list->Items(list->LastValidObjIndex)->X, -1, 1e-9);
        std::vector<TGeoObj*> made;
        for (int i = before + 1; i <= list->LastValidObjIndex; ++i)
            made.push_back(list->Items(i));
        list->FreeObjects(made);   // in one sweep: one by one, each sweeps the whole drawing
        Macros().Clear();
        return work;
    }
};

TEST_F(MacroScaling, AMacroOfManyInputsRunsInLinearTime)
{
    const TWorkTally few = ManyInputsWork(200);
    const TWorkTally many = ManyInputsWork(4000);
    ExpectLinearWork(few, 200, many, 4000, "input", {&TWorkTally::macroStepsSearched});
}

TEST_F(MacroScaling, AMacroHangingManyObjectsOnOnePointRunsInLinearTime)
{
    const TWorkTally few = ManyChildrenWork(500);
    const TWorkTally many = ManyChildrenWork(10000);
    ExpectLinearWork(few, 500, many, 10000, "object made", {&TWorkTally::listItemsSearched, &TWorkTally::mergeCandidates});
}

} // namespace macrotest
