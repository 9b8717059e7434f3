// The executor's line and circle commands: each entered, fed and executed, the orientation of a
// plain angle, segments of fixed length with their dependency test, tangents whose curve is found
// from the point or still has to be picked, and the refusals.
#include "ExecutorTestEnv.h"

#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GVergingLine.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>


namespace exectest {
namespace {

const QString kTooClose = QStringLiteral("Die beiden Punkte liegen zu dicht beieinander!");
const QString kReleased =
    QStringLiteral("Um zirkuläre Verwandtschaften zu vermeiden, musste eine Punktbindung aufgehoben werden.");
// The tests compare whole message texts, so the mixed line breaks belong to the expected value.
const QString kCircular = QStringLiteral(
    "Diese Strecke fester Länge kann nicht erzeugt werden, weil dabei\r\neine zirkuläre "
    "Verwandtschaftsbeziehung entstehen würde.\r\n\nWollen Sie stattdessen eine gewöhnliche Strecke erzeugen?");
const QString kStickInvalid = QStringLiteral(
    "Die neu erzeugte Strecke ist ungültig, weil ihre Endpunkte ungünstig zueinander liegen.\r\nSie wird "
    "sichtbar, wenn Sie sie (durch Verziehen) günstiger positionieren.");

double Dist(const TGeoObj* a, const TGeoObj* b) { return std::hypot(b->X - a->X, b->Y - a->Y); }

// Adds the line and circle texts to the executor environment, and helpers that build the kinds of
// points the commands treat differently: free, bound to a line, or constructed.
class LineCircleCommandTest : public ExecutorTest {
protected:
    void SetUp() override
    {
        ExecutorTest::SetUp();
        RegisterLineCircleCommandTexts();
    }
    // A plain point bound to L near the world position (x, y).
    TGPoint* BoundPoint(TGLine* L, double x, double y)
    {
        TGPoint* P = AddPoint(x, y);
        // The point is made free first and then tied to L; UpdateParams() runs once the parent is
        // set, so that it works with the binding in place.
        P->BecomesChildOf(L);
        P->SetIsWaiting(true);
        P->UpdateParams();
        return P;
    }
    // A midpoint is fixed by its two parents, so it serves as an end that a command cannot move:
    // (-5, 0) and (-3, 0) give one at (-4, 0).
    TGMiddlePt* Midpoint(double x1, double y1, double x2, double y2)
    {
        return Add<TGMiddlePt>(static_cast<TGeoObj*>(AddPoint(x1, y1)), static_cast<TGeoObj*>(AddPoint(x2, y2)));
    }
    // A wrong class is recorded as a failure and gives null, so callers check the pointer before
    // using it.
    template <class T>
    T* LastAs() const
    {
        TGeoObj* GO = LastValid();
        EXPECT_TRUE(GO->IsExactly<T>()) << GO->ClassName().toStdString();
        return GO->IsExactly<T>() ? static_cast<T*>(GO) : nullptr;
    }
    // The fixed-length segment standing last in the drawing joins a and b.
    void ExpectStickBetween(const TGeoObj* a, const TGeoObj* b)
    {
        auto* stick = LastAs<TGFixLine>();
        ASSERT_NE(stick, nullptr);
        // The order of the two parents is left open, because either end may come first.
        EXPECT_TRUE(IsSameUnorderedPair(stick->Parent[0], stick->Parent[1], a, b));
        EXPECT_NEAR(Dist(a, b), ex.FixLength, 1e-9);
    }
};

// Runs each command through the same steps from a table: set the value, enter, feed the inputs,
// execute, then check the class, the parents and the geometry of the newest object. All rows work
// in one drawing, so later rows see the objects of earlier ones.
TEST_F(LineCircleCommandTest, EveryCommandIsEnteredFedAndExecuted)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    TGPoint* C = AddPoint(1, 2);
    TGPoint* D = AddPoint(0, 3);
    TGPoint* G = AddPoint(2, 2);
    // E and F stand 2 apart and the fixed segment must bring them to 3. No other row uses them, so
    // moving them disturbs nothing else.
    TGPoint* E = AddPoint(5, -2);
    TGPoint* F = AddPoint(7, -2);
    // With these points g is the x axis and h the y axis, so expected results can be read off: the
    // bisector at A passes through (1, 1) and the exterior one through (1, -1).
    auto* g = Add<TGLongLine>(static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(B));
    auto* h = Add<TGLongLine>(static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(D));
    auto* k = Add<TGCircle>(static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(C));
    // The circle about A through (1, 2) has radius √5, and (2, 1) lies on it as well, so binding T
    // should leave it in place.
    TGPoint* T = BoundPoint(k, 2, 1);
    ASSERT_NEAR(Dist(A, T), std::sqrt(5.0), 1e-9);

    // One command with its inputs in the order they are clicked, the value typed for it, and a
    // check of the result's geometry. Rows without a result class have no check, and the loop
    // leaves them before calling it.
    struct Row {
        int cmd;
        std::vector<TGeoObj*> inputs;
        QString value;
        const char* resultClass;   // null: no new object
        std::function<void(TGeoObj*)> check;
    };
    auto straight = [](TGeoObj* GO) { return static_cast<TGStraightLine*>(GO); };
    const std::vector<Row> rows = {
        {CMD_ANGLE_LINE, {B, A, C}, "30", "TGXLine",
         [&](TGeoObj* GO) { EXPECT_EQ(static_cast<TGXLine*>(GO)->WTerm().Source(), QStringLiteral("30")); }},
        {CMD_ANGLE_RAY, {B, A, C}, "30", "TGXRay", [&](TGeoObj* GO) { EXPECT_EQ(GO->Parent[1], A); }},
        {CMD_INSERT_SEGMENT, {G, g, h}, "1", "TGVergingLine",
         [&](TGeoObj* GO) {
             auto* v = static_cast<TGVergingLine*>(GO);
             EXPECT_TRUE(v->DataValid());
             // The tolerance is wider than the 1e-9 of the other rows.
             EXPECT_NEAR(std::hypot(v->X2 - v->X1, v->Y2 - v->Y1), 1.0, 1e-6);
         }},
        {CMD_FIXED_SEGMENT, {E, F}, "", "TGFixLine", [&](TGeoObj*) { EXPECT_NEAR(Dist(E, F), 3.0, 1e-9); }},
        {CMD_PERPENDICULAR, {C, g}, "", "TGSenkr",
         [&](TGeoObj* GO) {
             EXPECT_TRUE(straight(GO)->LiesOrthogonal(g));
             EXPECT_TRUE(straight(GO)->Includes(1, 0));
         }},
        {CMD_PERPENDICULAR_SEGMENT, {C, g}, "", "TGShortLine",
         [&](TGeoObj* GO) {
             // The foot is the second parent of the segment: the perpendicular from (1, 2) meets
             // the x axis at (1, 0).
             TGeoObj* foot = GO->Parent[1];
             EXPECT_TRUE(foot->IsExactly<TGLxLPt>() && foot->IsVisible());
             EXPECT_NEAR(foot->X, 1.0, 1e-9);
             EXPECT_NEAR(foot->Y, 0.0, 1e-9);
         }},
        {CMD_ANGLE_BISECTOR, {B, A, D}, "", "TGWHalb",
         [&](TGeoObj* GO) { EXPECT_TRUE(straight(GO)->Includes(1, 1)); }},
        {CMD_EXTERIOR_BISECTOR, {B, A, D}, "", "TGSenkr",
         [&](TGeoObj* GO) {
             EXPECT_TRUE(straight(GO)->Includes(1, -1));
             EXPECT_FALSE(straight(GO)->Includes(1, 1));
         }},
        {CMD_TANGENT, {T}, "", "TGTangent",
         [&](TGeoObj* GO) {
             EXPECT_EQ(GO->Parent[1], k);
             // The radius to T turned by a right angle gives a second point of the tangent: from
             // (2, 1) the step is (-1, 2), which leads to (1, 3).
             EXPECT_TRUE(straight(GO)->Includes(T->X - (T->Y - A->Y), T->Y + (T->X - A->X)));
         }},
        {CMD_NORMAL, {T}, "", "TGNormal", [&](TGeoObj* GO) { EXPECT_TRUE(straight(GO)->Includes(0, 0)); }},
        {CMD_DISTANCE_CIRCLE, {A, B, C}, "", "TGXCircle",
         [&](TGeoObj* GO) {
             auto* c = static_cast<TGXCircle*>(GO);
             // The radius is the distance from A to B, which is 3, and the centre is C.
             EXPECT_NEAR(c->Radius, 3.0, 1e-9);
             EXPECT_NEAR(c->X1, 1.0, 1e-9);
             EXPECT_NEAR(c->Y1, 2.0, 1e-9);
         }},
        {CMD_RADIUS_CIRCLE, {C}, "2", "TGXCircle",
         [&](TGeoObj* GO) { EXPECT_NEAR(static_cast<TGXCircle*>(GO)->Radius, 2.0, 1e-9); }},
        {CMD_DRAG_LINE, {}, "", nullptr, {}},
        {CMD_DRAG_CIRCLE, {}, "", nullptr, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cmd);
        // Cleared for each row, so that a set pen afterwards comes from the drag command of this
        // row.
        host.xorPen = false;
        // Sets the last mouse position, which the drag rows expect as the start of the rubber
        // band.
        ClickAtWorld(-2, -1);
        ex.LastValueWStr = r.value;
        const int before = ValidCount();
        ASSERT_TRUE(Enter(r.cmd));
        for (TGeoObj* obj : r.inputs)
            Feed(obj);
        ex.ExecuteCommand();
        EXPECT_TRUE(ui.Messages().empty()) << MessageTexts().join(u'|').toStdString();
        if (r.resultClass == nullptr) {
            // A drag command creates nothing when it is executed. It prepares a band of no length
            // and no radius at the mouse and stays active.
            EXPECT_EQ(ValidCount(), before);
            EXPECT_EQ(ex.RubberBand.Start, QPointF(host.lastX, host.lastY));
            EXPECT_EQ(ex.RubberBand.LastEnd, ex.RubberBand.Start);
            EXPECT_EQ(ex.RubberBand.LastRadius, 0.0);
            EXPECT_TRUE(host.xorPen);
            EXPECT_EQ(mode.Modus(), r.cmd) << "the band waits for the release";
            // The command is still running, so it is ended by hand before the next row enters its
            // own.
            mode.Reset2DragMode();
            continue;
        }
        // More than one object may appear, since the perpendicular segment also creates its foot
        // and a hidden line.
        EXPECT_GT(ValidCount(), before);
        TGeoObj* result = LastValid();
        EXPECT_EQ(result->ClassName().toStdString(), r.resultClass);
        EXPECT_TRUE(result->IsVisible());
        // At most the first two inputs are looked up, and the tangent has just one. Three commands
        // are left out; of these, the perpendicular segment and the exterior bisector have a
        // helper object as their second parent.
        for (int i = 0; i < std::min<int>(2, static_cast<int>(r.inputs.size())); ++i)
            if (r.cmd != CMD_DISTANCE_CIRCLE && r.cmd != CMD_EXTERIOR_BISECTOR && r.cmd != CMD_PERPENDICULAR_SEGMENT) {
                EXPECT_TRUE(result->Parent.Contains(r.inputs[std::size_t(i)])) << i;
            }
        r.check(result);
        EXPECT_EQ(mode.Modus(), CMD_DRAG_MODE);
    }
    EXPECT_TRUE(drawing->CheckLinks().isEmpty());
}

TEST_F(LineCircleCommandTest, HelpersOfPerpendicularSegmentAndExteriorBisectorStayHidden)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    TGPoint* D = AddPoint(0, 3);
    TGPoint* C = AddPoint(1, 2);
    auto* g = Add<TGLongLine>(static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(B));

    Run(CMD_PERPENDICULAR_SEGMENT, {C, g});
    TGeoObj* segment = LastValid();
    TGeoObj* foot = segment->Parent[1];
    // The foot is the intersection of g with the helper line, and the two may stand in either
    // order, so the parent that is not g is taken.
    TGeoObj* perp = foot->Parent[0] == g ? foot->Parent[1] : foot->Parent[0];
    ASSERT_TRUE(perp->IsExactly<TGSenkr>());
    EXPECT_FALSE(perp->IsVisible());

    Run(CMD_EXTERIOR_BISECTOR, {B, A, D});
    TGeoObj* exterior = LastValid();
    // The exterior bisector is built as the perpendicular, at the vertex, to the inner bisector,
    // which has to exist but must not show.
    ASSERT_TRUE(exterior->Parent[1]->IsExactly<TGWHalb>());
    EXPECT_FALSE(exterior->Parent[1]->IsVisible());
    EXPECT_EQ(exterior->Parent[0], A) << "through the vertex";
}

TEST_F(LineCircleCommandTest, PlainAngleOpensTowardsTheOrientationPoint)
{
    // The leg runs from (0, 0) to (2, 0). An orientation point below it (oy = -1) turns a typed 30
    // into -30, one above it keeps 30.
    struct Row {
        int cmd;
        double oy;
        bool madeDuringCommand;
        const char* expected;
    } rows[] = {
        {CMD_ANGLE_LINE, -1.0, false, "-30"},
        {CMD_ANGLE_LINE, 1.0, false, "30"},
        {CMD_ANGLE_RAY, -1.0, true, "-30"},
        {CMD_ANGLE_LINE, 1.0, true, "30"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.expected) + (r.madeDuringCommand ? " made" : " existing"));
        TGPoint* S = AddPoint(0, 0);
        TGPoint* P = AddPoint(2, 0);
        // Objects with a higher index than this count as made during the command. For a made point
        // the mark is set before O is added; for an existing one, -1 holds the place until O is in
        // the drawing.
        ex.LastValidIndexAtStart = r.madeDuringCommand ? drawing->LastValidObjIndex : -1;
        TGPoint* O = AddPoint(1, r.oy);
        if (!r.madeDuringCommand)
            ex.LastValidIndexAtStart = drawing->LastValidObjIndex;
        // Set anew for each row, because the command writes the signed value back and the next row
        // would start from -30.
        ex.LastValueWStr = QStringLiteral("30");
        Run(r.cmd, {P, S, O});
        auto* line = static_cast<TGXLine*>(LastValid());
        // The ray command gives a class derived from TGXLine, so the test asks for the kind and
        // not for the exact class.
        ASSERT_TRUE(line->IsA<TGXLine>());
        EXPECT_EQ(line->WTerm().Source(), QString::fromLatin1(r.expected));
        EXPECT_EQ(ex.LastValueWStr, QString::fromLatin1(r.expected));
        EXPECT_EQ(line->dAngle < 0, r.oy < 0);
        // An orientation point made for this command is removed again, while one that stood there
        // before stays. In neither case does the line depend on it.
        EXPECT_EQ(drawing->IsMember(O), !r.madeDuringCommand);
        EXPECT_FALSE(line->Parent.Contains(O));
    }
    EXPECT_TRUE(drawing->CheckLinks().isEmpty());
}

TEST_F(LineCircleCommandTest, SignedAngleTakesTwoInputsAndKeepsItsSign)
{
    TGPoint* S = AddPoint(0, 0);
    TGPoint* P = AddPoint(2, 0);
    ex.LastValueWStr = QStringLiteral("-30");
    ASSERT_TRUE(Enter(CMD_ANGLE_LINE));
    Feed(P);
    Feed(S);
    // An angle with its own sign needs no orientation point, so leg and vertex are enough. The
    // count is set by hand because the command function is called directly.
    mode.Start.ExpectedCount = 2;
    ASSERT_TRUE(ExecuteLineCircleCommand(ex, CMD_ANGLE_LINE));
    auto* line = static_cast<TGXLine*>(LastValid());
    ASSERT_TRUE(line->IsExactly<TGXLine>());
    EXPECT_EQ(line->WTerm().Source(), QStringLiteral("-30"));
    EXPECT_EQ(mode.Last2Show, -1);
}

// Covers the four combinations of free and constructed ends. Both kinds start at the same places,
// (-4, 0) and (-3, 1), so the rows differ just in what may move.
TEST_F(LineCircleCommandTest, FixedSegmentMovesTheEndThatCanMove)
{
    struct Row {
        bool firstFree, secondFree;
    } rows[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.firstFree) + std::to_string(r.secondFree));
        TGeoObj* first = r.firstFree ? static_cast<TGeoObj*>(AddPoint(-4, 0)) : Midpoint(-5, 0, -3, 0);
        TGeoObj* second = r.secondFree ? static_cast<TGeoObj*>(AddPoint(-3, 1)) : Midpoint(-4, 1, -2, 1);
        const double fx = first->X, fy = first->Y, sx = second->X, sy = second->Y;
        // The mouse position matters for the last row, where the new free end is created there.
        ClickAtWorld(-2, 3);
        Run(CMD_FIXED_SEGMENT, {first, second});
        ASSERT_TRUE(ui.Messages().empty()) << MessageTexts().join(u'|').toStdString();
        if (!r.firstFree && !r.secondFree) {
            // Neither can move: a new free end at the mouse, pulled to the length.
            auto* stick = LastAs<TGFixLine>();
            ASSERT_NE(stick, nullptr);
            TGeoObj* end = stick->Parent[0] == first ? stick->Parent[1] : stick->Parent[0];
            EXPECT_TRUE(end->IsExactly<TGPoint>());
            EXPECT_NE(end, second);
            EXPECT_TRUE(stick->Parent.Contains(first));
            ExpectStickBetween(first, end);
        } else {
            ExpectStickBetween(first, second);
        }
        // The constructed end (or, with two free ends, the first one) keeps its place.
        const bool firstStays = !r.firstFree || r.secondFree;
        // Comparing two truth values checks both directions: with only the first end free it must
        // have moved, and in the other three rows it must have kept its place.
        EXPECT_EQ(firstStays, std::hypot(first->X - fx, first->Y - fy) < 1e-9);
        if (!r.secondFree) {
            EXPECT_LT(std::hypot(second->X - sx, second->Y - sy), 1e-9);
        }
        EXPECT_TRUE(drawing->CheckLinks().isEmpty()) << drawing->CheckLinks().join(u'|').toStdString();
    }
}

TEST_F(LineCircleCommandTest, FixedSegmentReleasesABindingThatWouldCloseACircle)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* C = AddPoint(2, 2);
    auto* g = Add<TGLongLine>(static_cast<TGeoObj*>(A), static_cast<TGeoObj*>(C));
    // B is tied to g, and g runs through A, so B already depends on A. A length between A and B
    // would close that circle unless the binding goes.
    TGPoint* B = BoundPoint(g, 1, 1);
    ASSERT_TRUE(B->Parent.Contains(g));

    // The answer to a message is queued before the command runs, since the box opens in the middle
    // of it.
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_FIXED_SEGMENT, {A, B});
    EXPECT_EQ(MessageTexts(), QStringList{kReleased});
    // The link is stored at both ends, so parent and child lists are checked separately.
    EXPECT_FALSE(B->Parent.Contains(g));
    EXPECT_FALSE(g->Children.Contains(B));
    ExpectStickBetween(A, B);
    EXPECT_TRUE(drawing->CheckLinks().isEmpty());
}

TEST_F(LineCircleCommandTest, FixedSegmentOnADependentEndOffersAnOrdinarySegment)
{
    for (ModalResult answer : {ModalResult::Yes, ModalResult::No}) {
        SCOPED_TRACE(int(answer));
        ui.Reset();
        TGPoint* B = AddPoint(0, 0);
        // M is computed from B, so it depends on the other end by construction. There is no
        // binding to release here, which leaves the question whether an ordinary segment will do.
        auto* M = Add<TGMiddlePt>(static_cast<TGeoObj*>(B), static_cast<TGeoObj*>(AddPoint(2, 2)));
        // Counted after the points are made, so that the ordinary segment is the one object a Yes
        // may add and a No adds none.
        const int before = ValidCount();
        ui.ExpectMessage(answer);
        Run(CMD_FIXED_SEGMENT, {M, B});
        ASSERT_EQ(MessageTexts(), QStringList{kCircular});
        EXPECT_EQ(ui.Messages().front().type, MsgDlgType::Error);
        if (answer == ModalResult::Yes) {
            ASSERT_EQ(ValidCount(), before + 1);
            auto* segment = LastAs<TGShortLine>();
            ASSERT_NE(segment, nullptr);
            EXPECT_TRUE(segment->Parent.Contains(M) && segment->Parent.Contains(B));
        } else {
            EXPECT_EQ(ValidCount(), before);
        }
        EXPECT_FALSE(M->IsFlagged() || B->IsFlagged()) << "the test leaves no flags behind";
    }
}

TEST_F(LineCircleCommandTest, FixedSegmentRefusals)
{
    // Two points at one place.
    TGPoint* A = AddPoint(1, 1);
    TGPoint* A2 = AddPoint(1, 1);
    int before = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_FIXED_SEGMENT, {A, A2});
    EXPECT_EQ(MessageTexts(), QStringList{kTooClose});
    EXPECT_EQ(ValidCount(), before);

    // An end bound to a line too far away for the length: created, but not valid, and said so.
    ui.Reset();
    TGPoint* P = AddPoint(0, 0);
    auto far = std::make_unique<TGBaseLine>();
    // The line lies at height 5 and P at the origin, so no point of the line is nearer than 5,
    // while the length asked for is 2.
    far->InitWorld(drawing.get(), -5, 5, 5, 5, true);
    // The drawing takes ownership of the line; the returned pointer just refers to it.
    auto* line = static_cast<TGLine*>(drawing->InsertObject(std::move(far)));
    TGPoint* Q = BoundPoint(line, 0, 5);
    ex.FixLength = 2.0;
    before = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_FIXED_SEGMENT, {P, Q});
    EXPECT_EQ(MessageTexts(), QStringList{kStickInvalid});
    ASSERT_EQ(ValidCount(), before + 1);
    EXPECT_TRUE(LastValid()->IsExactly<TGFixLine>());
    EXPECT_FALSE(LastValid()->DataValid());
}

// The same point clicked twice: the command says why, forgets the second click and waits for
// the second point, with the length typed before it kept.
TEST_F(LineCircleCommandTest, FixedSegmentWaitsWhenItsFirstPointIsClickedAgain)
{
    TGPoint* B = AddPoint(3, 3);
    ex.FixLength = 2.5;
    const int before = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_FIXED_SEGMENT, {B, B});
    ASSERT_EQ(MessageTexts(), QStringList{QStringLiteral("Die Eingabe-Objekte müssen alle verschieden voneinander sein.")});
    EXPECT_EQ(ui.Messages().front().type, MsgDlgType::Error);
    EXPECT_EQ(ValidCount(), before);
    ASSERT_EQ(mode.Modus(), CMD_FIXED_SEGMENT);   // the command still runs
    // The second click is taken back and the first one stays, so one more point completes the
    // command without entering it again.
    ASSERT_EQ(mode.Start.Count(), 1);
    EXPECT_EQ(mode.Start[0], B);
    EXPECT_EQ(mode.Start.ExpectedType, CG_POINT);
    EXPECT_EQ(mode.Start.IL_Row, 2);

    // C stands 2 away from B, so an end has to be pulled for the segment to reach the length set
    // in the executor.
    TGPoint* C = AddPoint(5, 3);
    Feed(C);
    ex.ExecuteCommand();
    ExpectStickBetween(B, C);
    EXPECT_EQ(mode.Modus(), 0);
}

TEST_F(LineCircleCommandTest, TangentFindsTheCurveOrWaitsForIt)
{
    // The hint is compared in the rows with two circles; the first row finds its curve at once and
    // leaves the 0 unused.
    struct Row {
        int cmd;
        bool onTwoCircles;
        int hint;
    } rows[] = {
        {CMD_TANGENT, false, 0},
        {CMD_TANGENT, true, 96},
        {CMD_NORMAL, true, 97},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cmd + r.onTwoCircles);
        // P is the rim point of one circle, or a free intersection point of two.
        TGPoint* P = AddPoint(2, 0);
        // P is the rim point of the circle about (0, 0), and in the other rows also of the one
        // about (4, 0). With one circle the curve is clear, with two it has to be picked.
        auto* k1 = Add<TGCircle>(static_cast<TGeoObj*>(AddPoint(0, 0)), static_cast<TGeoObj*>(P));
        if (r.onTwoCircles)
            Add<TGCircle>(static_cast<TGeoObj*>(AddPoint(4, 0)), static_cast<TGeoObj*>(P));
        const int before = ValidCount();
        host.hints.clear();
        Run(r.cmd, {P});
        if (r.onTwoCircles) {
            // While it waits the command has created nothing. It now expects two inputs, and
            // feeding the curve completes it.
            EXPECT_EQ(ValidCount(), before);
            EXPECT_EQ(mode.Modus(), r.cmd);
            EXPECT_EQ(mode.Start.ExpectedCount, 2);
            EXPECT_EQ(mode.Start.ExpectedType, 58);
            EXPECT_EQ(mode.MacroState, 1);
            EXPECT_EQ(host.hints, std::vector<int>{r.hint});
            Feed(k1);
            ex.ExecuteCommand();
        }
        // Both ways end in the same checks, so a picked curve must give the same kind of result as
        // one that was found.
        ASSERT_EQ(ValidCount(), before + 1);
        TGeoObj* result = LastValid();
        // True on both sides or on neither: the tangent command gives exactly a TGTangent and the
        // normal command does not, though its result is still a kind of TGTangent.
        EXPECT_TRUE(result->IsExactly<TGTangent>() == (r.cmd == CMD_TANGENT));
        EXPECT_TRUE(result->IsA<TGTangent>());
        EXPECT_EQ(result->Parent[0], P);
        EXPECT_EQ(result->Parent[1], k1);
        EXPECT_TRUE(result->DataValid());
        EXPECT_EQ(mode.MacroState, 0);
        EXPECT_EQ(mode.Modus(), CMD_DRAG_MODE);
    }
}

// The term "2+" breaks off after its operator. Each command must report it in one error message
// that quotes the term, and leave the drawing as it was.
TEST_F(LineCircleCommandTest, TermThatDoesNotCompileCreatesNothing)
{
    TGPoint* C = AddPoint(1, 1);
    TGPoint* P = AddPoint(3, 1);
    for (int cmd : {CMD_RADIUS_CIRCLE, CMD_ANGLE_LINE}) {
        SCOPED_TRACE(cmd);
        ui.Reset();
        ex.LastValueWStr = QStringLiteral("2+");
        const int before = ValidCount();
        ui.ExpectMessage(ModalResult::OK);
        ASSERT_TRUE(Enter(cmd));
        Feed(cmd == CMD_RADIUS_CIRCLE ? static_cast<TGeoObj*>(C) : P);
        // The angle command needs a vertex as its second input. Its count is set to 2 by hand,
        // since no orientation point is fed.
        if (cmd == CMD_ANGLE_LINE) {
            Feed(C);
            mode.Start.ExpectedCount = 2;
        }
        // The call returns true although nothing was created, so the result tells nothing about
        // success; the message and the object count do.
        ASSERT_TRUE(ExecuteLineCircleCommand(ex, cmd));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages().front().type, MsgDlgType::Error);
        EXPECT_TRUE(ui.Messages().front().text.contains(QStringLiteral("2+")));
        EXPECT_EQ(ValidCount(), before);
        // Returns to drag mode, so that the second command is entered from the same state as the
        // first.
        mode.Reset2DragMode();
    }
    EXPECT_TRUE(drawing->CheckLinks().isEmpty());
}

} // namespace
} // namespace exectest
