// The locus and envelope commands in the executor and the end of a recording: the new curve of
// the generator, the recording armed or the next generator asked for, and what FinishLocLines
// makes of each curve.
#include "ExecutorTestEnv.h"

#include "constructions/GLocLine.h"
#include "constructions/GLocLineKinds.h"
#include "mainwin/ConstructionCommands.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"

#include <cmath>
#include <numbers>

namespace exectest {
namespace {

// Builds small drawings whose locus is known in advance, runs locus commands on them and compares
// the curves' flags and points with that result. MidpointOnCircle supplies a driver and its
// dependent generator, and Recorded adds a curve for that generator with hand-made samples in
// place of a real drag. The tests that finish a recording note LastValidObjIndex before calling
// Recorded and hand it to FinishLocLines afterwards. The others send a command through Run and
// look at what it left in the host or the curve.
class LocusCommands : public ExecutorTest {
protected:
    // A midpoint of a fixed point and a driver bound to a unit circle about (cx, 0).
    struct Chain {
        TGPoint* driver;
        TGeoObj* generator;
    };
    // With cx = -3 the driver starts at (-2, 0) and the fixed point is (-3, 2), so the midpoint
    // starts at (-2.5, 1) and really runs on the circle about (-3, 1) with radius 0.5.
    Chain MidpointOnCircle(double cx)
    {
        TGeoObj* C = Add<TGCircle>(AddPoint(cx, 0), AddPoint(cx + 1, 0));
        TGPoint* D = AddPoint(cx + 1, 0);
        D->BecomesChildOf(C);
        D->UpdateParams();
        return {D, Add<TGMiddlePt>(D, AddPoint(cx, 2))};
    }
    // The curve as a recording drag of the driver left it.
    template <class T>
    T* Recorded(TGeoObj* driver, TGeoObj* generator, int samples)
    {
        auto* L = static_cast<T*>(drawing->InsertObject(NewGeoObj<T>(drawing.get(), generator)));
        // The curve has to be updated while the drag list is filled for the driver, so this comes
        // before UpdateParams and the reset after it.
        drawing->FillDragList(driver);
        L->UpdateParams();
        drawing->ResetDragList(true);
        for (int k = 0; k < samples; ++k) {
            // Samples are 9 degrees apart: 40 make a full turn, 2 cover just one step.
            const double a = 2 * std::numbers::pi * k / 40;
            L->points.Add(generator->X + 0.5 * std::cos(a), 1 + 0.5 * std::sin(a), a, 0);
        }
        return L;
    }
};

TEST_F(LocusCommands, NewCurveArmsTheRecordingOrAsksForTheNextGenerator)
{
    const Chain c = MidpointOnCircle(0);
    TGeoObj* line = Add<TGLongLine>(c.driver, c.generator);
    struct Row {
        int cmd;
        TGeoObj* input;
        int recState;
        const char* cls;
    } rows[] = {
        {CMD_LOCUS, c.generator, 1, "TGLocLine"},
        {CMD_ENVELOPE, line, 1, "TGEnvelopLine"},
        {CMD_LOCUS, c.driver, 2, "TGLocLine"},
    };
    // A recording state of 1 must arm the command, while 2 must ask for another generator and arm
    // nothing.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cmd);
        // The host collects across runs, so both records are cleared to judge each row alone.
        host.armed.clear();
        host.generatorRequests = 0;
        Settings().LocusRecState = r.recState;
        Run(r.cmd, {r.input});
        EXPECT_EQ(LastValid()->ClassName(), QString::fromLatin1(r.cls));
        EXPECT_EQ(LastValid()->Parent.Last(), r.input);
        EXPECT_TRUE(r.input->IsBlinking());
        if (r.recState == 2) {
            EXPECT_TRUE(host.armed.empty());
            EXPECT_EQ(host.generatorRequests, 1);
        } else {
            EXPECT_EQ(host.armed, (std::vector<int>{r.cmd}));
        }
        // Recording state and drag mode are put back so that the next row's command starts from
        // rest.
        Settings().LocusRecState = 0;
        mode.Reset2DragMode();
    }
}

TEST_F(LocusCommands, FinishingMakesRecordedLociDynamicAndAsksForTheCircle)
{
    drawing->WriteNewLocLineStatus(olsDynamic | olsSpline);
    Settings().LocLinesToStdCurves = true;
    const Chain a = MidpointOnCircle(-3);
    const Chain b = MidpointOnCircle(3);
    // Taken after both chains and before both curves, so the curves are the only objects beyond
    // this index.
    const int before = drawing->LastValidObjIndex;
    TGLocLine* recorded = Recorded<TGLocLine>(a.driver, a.generator, 40);
    TGLocLine* tooShort = Recorded<TGLocLine>(b.driver, b.generator, 2);
    // The answer must be queued first, because the question comes up inside FinishLocLines.
    ui.ExpectMessage(ModalResult::Yes);
    FinishLocLines(*drawing, before, false);
    EXPECT_TRUE(MessageTexts().back().startsWith("Die Ortslinienpunkte scheinen auf einem Kreis zu liegen."));
    EXPECT_TRUE(recorded->ReadIsDynamic());
    EXPECT_TRUE(recorded->ReadIsSpline());
    EXPECT_TRUE(recorded->ReadIsCircle());
    EXPECT_FALSE(tooShort->ReadIsDynamic());
    EXPECT_TRUE(tooShort->ReadIsSpline());
    // The dynamic locus lies on the circle the midpoint runs on.
    for (int i = 0; i < recorded->points.Count(); ++i)
        if (const TVector3* s = recorded->points.GetItem(i); s->X < LocusGapCoord) {
            // The hand-made samples circle about (-2.5, 1), and the first one, (-2, 1), lies 1
            // away from (-3, 1). Only points computed anew from the driver's circle give 0.5 here.
            EXPECT_NEAR(std::hypot(s->X + 3, s->Y - 1), 0.5, 1e-6);
        }
}

TEST_F(LocusCommands, AltStartAndNoStandardCurvesKeepStaticTraces)
{
    drawing->WriteNewLocLineStatus(olsDynamic);
    const Chain a = MidpointOnCircle(0);
    const int before = drawing->LastValidObjIndex;
    TGLocLine* L = Recorded<TGLocLine>(a.driver, a.generator, 40);
    // The last argument, true, outweighs the olsDynamic status set above: the same 40 samples stay
    // a static trace.
    FinishLocLines(*drawing, before, true);
    EXPECT_FALSE(L->ReadIsDynamic());
    EXPECT_FALSE(L->ReadIsCircle());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LocusCommands, ReleasingTheDriverMakesTheLocusStatic)
{
    drawing->WriteNewLocLineStatus(olsDynamic);
    const Chain a = MidpointOnCircle(0);
    const int before = drawing->LastValidObjIndex;
    TGLocLine* L = Recorded<TGLocLine>(a.driver, a.generator, 40);
    FinishLocLines(*drawing, before, false);
    // Checked before the release, since otherwise the final expectation would also hold for a
    // locus that never was dynamic.
    ASSERT_TRUE(L->ReadIsDynamic());
    Run(CMD_RELEASE_POINT, {a.driver});
    EXPECT_EQ(a.driver->Parent.Count(), 0);
    EXPECT_FALSE(L->ReadIsDynamic());
}

// A drawing without the coordinate system's objects (written by hand or by another program): a
// locus among its first five objects is the user's as any other and stops being dynamic too.
TEST_F(LocusCommands, ReleasingTheDriverInADrawingWithoutCoordinateSystem)
{
    drawing = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    drawing->InitScale(40.0, 40.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    // Replacing the drawing destroyed the old one, so both hosts must point to the new one before
    // a command runs.
    modeHost.drawing = drawing.get();
    host.drawing = drawing.get();
    TGeoObj* C = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
    TGPoint* D = AddPoint(1, 0);
    D->BecomesChildOf(C);
    D->UpdateParams();
    auto* L = static_cast<TGLocLine*>(drawing->InsertObject(NewGeoObj<TGLocLine>(drawing.get(), D)));
    // Set directly, as no recording is finished here.
    L->WriteIsDynamic(true);
    ASSERT_EQ(drawing->CoSysCount(), 0);
    // Two points, the circle, D and the locus make five objects, which puts the locus at index 4.
    ASSERT_LT(drawing->IndexOf(L), 5);
    Run(CMD_RELEASE_POINT, {D});
    EXPECT_EQ(D->Parent.Count(), 0);
    EXPECT_FALSE(L->ReadIsDynamic());
}

TEST_F(LocusCommands, EnvelopeTakesTheEnvelopeSettings)
{
    const Chain a = MidpointOnCircle(0);
    TGeoObj* line = Add<TGLongLine>(a.generator, AddPoint(1, 4));
    // The envelope's dynamic state is requested through these settings, without a call to
    // WriteNewLocLineStatus as in the locus tests.
    Settings().EnvelopesDynamic = true;
    Settings().EnvShowCurve = true;
    Settings().EnvShowLines = true;
    const int before = drawing->LastValidObjIndex;
    auto* E = Recorded<TGEnvelopLine>(a.driver, line, 40);
    FinishLocLines(*drawing, before, false);
    EXPECT_TRUE(E->ReadIsDynamic());
    EXPECT_TRUE(E->ReadShowCurve());
    EXPECT_TRUE(E->ReadShowLines());
    EXPECT_TRUE(E->ReadIsSpline());
}

} // namespace
} // namespace exectest
