// Reading grows with what it reads: graphs and term objects whose terms name objects (and the
// variable x, which no object bears here) cost the same per object at 200 and at 2,000, since every
// name is found through the drawing's name index, not by a search of the drawing; each term is
// compiled once; every pass of the read steps its progress, so that it shows and stops in any of
// them; and a deeper term costs in proportion to its depth.
#include "files/DrawingXml.h"
#include "files/EngineFileTest.h"
#include "files/FileIO.h"
#include "files/FileTestClasses.h"

#include "constructions/GFunktion.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "support/GlobVars.h"
#include "support_main/ScriptedProgress.h"
#include "support_main/WorkGrowth.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

constexpr int kFew = 200;
constexpr int kMany = 10 * kFew;

struct ReadScalingTest : filetest::EngineFileTest {};

// What reading the naming drawing of n graphs (or term objects) counted; every one of them read
// and computed.
TWorkTally ReadCounted(int n, bool terms)
{
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    const TGeoReadResult r = ReadGeoData(drawingxml::NamingDrawing(n, terms), D, vt);
    EXPECT_EQ(r.Code(), 0) << n;
    int read = 0;
    for (int i = 0; i < D->Count(); ++i) {
        const TGeoObj* GO = D->Items(i);
        if ((terms ? GO->IsA<TGTermObj>() : GO->IsA<TGFunktion>()) && GO->DataValid())
            ++read;
    }
    EXPECT_EQ(read, n) << "every object that names points is read and computed";
    EXPECT_EQ(D->Terms().WorkBudget().compiled, n) << "each term is compiled once as it is read";
    return D->WorkTally();
}

// The terms compiled by a read of bytes that is stopped at step stopAt (none: runs to its end), and
// the steps it asked.
struct StoppedRead {
    std::int64_t compiled = 0;
    long long steps = 0;
    bool stopped = false;
};
StoppedRead ReadStoppedAt(const QByteArray& bytes, int stopAt)
{
    ScriptedProgress progress;
    const ProgressServiceGuard installed(progress);
    if (stopAt > 0)
        progress.ExpectStop(stopAt);
    std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
    std::unique_ptr<TValTabData> vt;
    const TGeoReadResult r = ReadGeoData(bytes, D, vt);
    StoppedRead result;
    result.stopped = r.status == TGeoReadResult::Status::Stopped;
    result.compiled = D ? D->Terms().WorkBudget().compiled : 0;
    result.steps = progress.Runs().empty() ? 0 : progress.Runs().front().steps;
    return result;
}

} // namespace

TEST_F(ReadScalingTest, NamesInTermsAreFoundAtTheSameCostAtAnySize)
{
    for (const bool terms : {false, true}) {
        SCOPED_TRACE(terms ? "term objects" : "graphs");
        const TWorkTally few = ReadCounted(kFew, terms);
        const TWorkTally many = ReadCounted(kMany, terms);
        planora::test::ExpectLinearWork(few, kFew, many, kMany, "object read", {&TWorkTally::listItemsSearched});
    }
}

// Every pass of a read steps its progress, those that compile the terms too: stopped at any step,
// the read ends having compiled at most a term or two more than at the steps before, wherever the
// step falls (reading the elements, the terms' names and faults, compiling, the first update).
TEST_F(ReadScalingTest, EveryPassOfAReadStepsAndStops)
{
    const QByteArray bytes = drawingxml::NamingDrawing(kFew, false);
    const StoppedRead whole = ReadStoppedAt(bytes, 0);
    ASSERT_FALSE(whole.stopped);
    ASSERT_EQ(whole.compiled, kFew);
    constexpr int stride = 5;
    std::int64_t before = 0;
    for (int at = stride; at <= whole.steps; at += stride) {
        const StoppedRead cut = ReadStoppedAt(bytes, at);
        ASSERT_TRUE(cut.stopped) << "stopped at step " << at;
        EXPECT_LE(cut.compiled - before, 2 * stride)
            << "between steps " << at - stride << " and " << at << " the read compiled " << cut.compiled - before
            << " terms without a step";
        before = cut.compiled;
    }
}

// Reading a term four times as deep costs about four times the work: graphs of nested sines charge,
// at depth 160, at most five times the units of depth 40, in about as many evaluations (a sample
// count that walked each function's argument on its own would walk the square of the depth).
TEST_F(ReadScalingTest, NestedTermsReadWithWorkLinearInTheirDepth)
{
    static constexpr int graphs = 20;
    struct Work {
        std::int64_t evaluated = 0, charged = 0;
    };
    const auto read = [](int depth) {
        std::unique_ptr<TGeoObjListe> D = filetest::NewTestDrawing();
        std::unique_ptr<TValTabData> vt;
        EXPECT_EQ(ReadGeoData(drawingxml::NestedSinesDrawing(graphs, depth), D, vt).Code(), 0) << depth;
        int valid = 0;
        for (int i = 0; i < D->Count(); ++i)
            valid += D->Items(i)->IsA<TGFunktion>() && D->Items(i)->DataValid() ? 1 : 0;
        EXPECT_EQ(valid, graphs) << depth;
        const TermWorkBudget& w = D->Terms().WorkBudget();
        EXPECT_EQ(w.refused, 0) << depth;
        return Work{w.evaluated, w.charged};
    };
    const Work few = read(40), many = read(160);
    EXPECT_LE(double(many.evaluated), 1.25 * double(few.evaluated))
        << few.evaluated << " evaluations at depth 40, " << many.evaluated << " at 160";
    EXPECT_LE(double(many.charged), 5.0 * double(few.charged))
        << few.charged << " units at depth 40, " << many.charged << " at 160";
}
