// The viewer's commands on a small drawing: each command with its inputs clicked at positions
// from the world-to-screen transform creates the classes it names, and each result is checked as
// a geometric fact; then the polygon, intersections, the angle line, mappings with traces,
// erasing the axes, the insertion reports, the trace point under a comma locale, the envelope and
// the animation chain.
#include "constructions/GCheckControl.h"
#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "constructions/GLocLineKinds.h"
#include "constructions/GMappedConic.h"
#include "constructions/GPolygon.h"
#include "constructions/Makro.h"
#include "figures/CoordSys.h"
#include "figures/GArea.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/EngineStartup.h"
#include "mainwin/shared/GeoTimer.h"
#include "mainwin/shared/InsertResultTexts.h"
#include "mainwin/shared/Messages.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "model/GeoConstants.h"
#include "platform/NumberText.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"
#include "viewer/CmdExecuter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <variant>

using namespace planora;

namespace {

// Tolerance for values and for distances in world units.
constexpr double kEps = 1e-6;
// Conics measure their distance by an approximation.
constexpr double kConicEps = 1e-2;

// Plays the control around the executer. Its drawing area has the size of the canvas, 600 x 400,
// from which the expected places of centred dialogs are worked out.
class ViewerHost : public TCmdExecuterHost {
public:
    bool Closing() const override { return closing; }
    QSize DrawAreaSize() const override { return {600, 400}; }
    void RepaintDrawing() override { ++repaints; }
    // Set by the animation test to see that a step still queued then does nothing.
    bool closing = false;
    // A running count. A test compares two readings to tell whether a repaint came in between.
    int repaints = 0;
};

// The control's side of the chain: each delivered step runs the next one.
class AnimateHandler : public HostMessageHandler {
public:
    explicit AnimateHandler(TCmdExecuter& ex) : m_ex(ex) {}
    MsgResult HandleHostMessage(unsigned msg, MsgParam, MsgParam) override
    {
        // A step posts the next one, so answering this message keeps the chain going until the
        // executer posts no more.
        if (msg == MSG_VIEWER_ANIMATE)
            m_ex.RunAnimation();
        return 0;
    }

private:
    TCmdExecuter& m_ex;
};

// A slider whose value cannot be set once armed, as a step that fails.
class FailingNumber : public TGNumberObj {
public:
    void WriteAniValue(double V) override
    {
        if (armed)
            throw std::runtime_error("step failed");
        TGNumberObj::WriteAniValue(V);
    }
    // Off at first, so that the slider can be set up and registered like any other; the test arms
    // it just before the animation starts.
    bool armed = false;
};

// The drawing: A (0, 0), B (4, 0), C (1, 3), D (1, -1); g = AB, k = CD (x = 1), c around A through B.
class ViewerCommandsTest : public ::testing::Test {
public:
    // Settings and engine come first, since the drawing is built on them, and the drawing is
    // filled before the executer takes it over. One test calls SetUp a second time to get a
    // drawing with axes, so the method has to work on a fixture already in use.
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        InitEngine();
        InitGlobVars();
        InstallPointConversions();
        // What the scripted service reports as a failure becomes a failure of the running test.
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        auto drawing = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 600, 400});
        drawing->InitCoordSys(300, 200, TRect{0, 0, 600, 400}, 0, axes);
        // The executer owns the drawing from SetGeoListe on; d and the object pointers are only
        // borrowed. A test that gives the executer another drawing must set d again and leave A to
        // c alone.
        d = drawing.get();
        A = AddPoint(0, 0);
        B = AddPoint(4, 0);
        C = AddPoint(1, 3);
        D = AddPoint(1, -1);
        g = Add<TGLongLine>(A, B);
        k = Add<TGLongLine>(C, D);
        c = Add<TGCircle>(A, B);
        ex.SetGeoListe(std::move(drawing));
    }
    void TearDown() override
    {
        // An answer left over means that a dialog the test expected was never shown.
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ResetSettings();
    }
    TGeoObj* AddPoint(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(d, x, y, true);
        // The drawing takes the point over, and the pointer returned stays valid only while the
        // point is in the drawing.
        return d->InsertObject(std::move(P));
    }
    template <class T, class... Args>
    TGeoObj* Add(Args... args)
    {
        // For classes made from the drawing, their parents and a closing true. Objects with other
        // arguments, such as TGLocLine or TGTermObj, are made with NewGeoObj directly.
        return d->InsertObject(NewGeoObj<T>(d, args..., true));
    }
    QPoint Screen(double x, double y)
    {
        // The result is in whole pixels. A point made by a click can meet its world position to
        // within kEps only if that position falls on a pixel, as (2, 2) does at 40 pixels to the
        // unit.
        int wx = 0;
        int wy = 0;
        d->GetWinCoords(x, y, wx, wy);
        return {wx, wy};
    }
    // A click in the drawing area at a world point, as the mouse makes it.
    void ClickAt(double x, double y)
    {
        const QPoint p = Screen(x, y);
        // The move comes before the press, so that the executer already knows the object under the
        // mouse; ex.Selected() gives it after a move alone.
        ex.MouseMoveProc(Qt::NoButton, {}, p.x(), p.y());
        ex.MouseDownProc(Qt::LeftButton, {}, p.x(), p.y());
    }
    // The objects made since index from (its class names in order).
    std::vector<TGeoObj*> MadeSince(int from) const
    {
        std::vector<TGeoObj*> made;
        // from is the last index before the command and is itself left out. If nothing was made,
        // the list is empty.
        for (int i = from + 1; i <= d->LastValidObjIndex; ++i)
            made.push_back(d->Items(i));
        return made;
    }
    static std::vector<QString> Classes(const std::vector<TGeoObj*>& objects)
    {
        std::vector<QString> names;
        for (const TGeoObj* GO : objects)
            names.push_back(QString::fromLatin1(GO->GetClassInfo().name));
        return names;
    }
    static bool On(TGeoObj* curve, double x, double y)
    {
        // Dist also respects the ends of bounded lines: (5, 0) is on the line through A and B but
        // not on the segment AB.
        return curve->Dist(x, y) < (curve->IsA<TGConic>() ? kConicEps : kEps);
    }
    static bool At(const TGeoObj* P, double x, double y) { return std::hypot(P->X - x, P->Y - y) < kEps; }

    bool axes = false;
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
    TRecordingCanvas canvas{TRect{0, 0, 600, 400}};
    TGeoObjListe* d = nullptr;
    ViewerHost host;
    RecordingHostWindow win;
    // Declared after ui, canvas, host and win and so destroyed before them: it uses host and win,
    // and the drawing it owns points to canvas.
    TCmdExecuter ex{host, &win};
    TGeoObj *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *g = nullptr, *k = nullptr, *c = nullptr;
};

using Click = std::pair<double, double>;
// One row of the command table: a command, the input that completes it and what must exist
// afterwards.
struct CommandCase {
    const char* name;
    int cmd;
    // World positions in the order of the clicks; ClickAt turns them into pixels.
    std::vector<Click> clicks;
    // All objects the command inserts, in their order, with points made on empty space and helper
    // objects included. fact uses the same indices.
    std::vector<QString> classes;
    // The geometric fact of the result (the fixture, the objects made).
    std::function<bool(ViewerCommandsTest&, const std::vector<TGeoObj*>&)> fact;
};

} // namespace

// Runs the rows one after another on the same drawing. Each row removes what it made, so the next
// one starts from the seven objects of SetUp again.
TEST_F(ViewerCommandsTest, EachCommandMakesItsClassesAndTheirGeometry)
{
    using T = ViewerCommandsTest;
    using V = std::vector<TGeoObj*>;
    // To pick a line, a click goes to a spot away from the named points: (3, 0) on g, (1, 2) on k,
    // (0, 4) on c. The facts are worked out by hand: the ray from A through C reaches (2, 6) but
    // not (-1, -3), and the ellipse with foci A and B through (1, 3) also holds (3, 3), its mirror
    // image in x = 2.
    const std::vector<CommandCase> cases = {
        {"segment", CMD_SEGMENT, {{0, 0}, {4, 0}}, {"TGShortLine"},
         [](T&, const V& m) { return On(m[0], 2, 0) && !On(m[0], 5, 0); }},
        {"ray", CMD_RAY, {{0, 0}, {1, 3}}, {"TGHalfLine"},
         [](T&, const V& m) { return On(m[0], 2, 6) && !On(m[0], -1, -3); }},
        {"midpoint", CMD_MIDPOINT, {{0, 0}, {4, 0}}, {"TGMiddlePt"}, [](T&, const V& m) { return At(m[0], 2, 0); }},
        {"perpendicular bisector", CMD_PERP_BISECTOR, {{0, 0}, {4, 0}}, {"TGMSenkr"},
         [](T&, const V& m) { return On(m[0], 2, 5) && On(m[0], 2, -7); }},
        {"perpendicular", CMD_PERPENDICULAR, {{1, 3}, {3, 0}}, {"TGSenkr"},
         [](T&, const V& m) { return On(m[0], 1, -5); }},
        {"parallel", CMD_PARALLEL, {{1, 3}, {3, 0}}, {"TGParall"}, [](T&, const V& m) { return On(m[0], 7, 3); }},
        {"circle", CMD_CIRCLE, {{1, 3}, {0, 0}}, {"TGCircle"},
         [](T&, const V& m) { return On(m[0], 1 + std::sqrt(10.0), 3); }},
        {"base point on empty space", CMD_BASE_POINT, {{2, 2}}, {"TGPoint"},
         [](T&, const V& m) { return At(m[0], 2, 2); }},
        {"free points clicked on empty space", CMD_LINE, {{-2, 2}, {-3, 3}}, {"TGPoint", "TGPoint", "TGLongLine"},
         [](T&, const V& m) { return On(m[2], 0, 0); }},
        {"distance", CMD_MEASURE_LENGTH, {{0, 0}, {4, 0}}, {"TGDistLine"},
         [](T& t, const V& m) { return m[0]->Parent[0] == t.A && m[0]->Parent[1] == t.B; }},
        {"two lines", CMD_INTERSECTION, {{3, 0}, {1, 2}}, {"TGLxLPt"},
         // Made from (k, g): its parents are the lines in the order they were clicked.
         [](T& t, const V& m) { return At(m[0], 1, 0) && m[0]->Parent[0] == t.g && m[0]->Parent[1] == t.k; }},
        {"circle and line", CMD_INTERSECTION, {{0, 4}, {1, 2}},
         {"TGDoubleIntersection", "TGIntersectPt", "TGIntersectPt"},
         [](T& t, const V& m) {
             // c has radius 4 and k is x = 1, so they meet at y = ±√15. Which of the two comes
             // first is left open: the points must lie on both curves and differ.
             return m[1] != m[2] && On(t.c, m[1]->X, m[1]->Y) && On(t.k, m[1]->X, m[1]->Y) &&
                    On(t.c, m[2]->X, m[2]->Y) && On(t.k, m[2]->X, m[2]->Y) && !At(m[1], m[2]->X, m[2]->Y);
         }},
        {"ellipse by foci", CMD_ELLIPSE_FOCI, {{0, 0}, {4, 0}, {1, 3}}, {"TGEllipseF"},
         [](T&, const V& m) { return On(m[0], 1, 3) && On(m[0], 3, 3); }},
    };
    for (const CommandCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int before = d->LastValidObjIndex;
        ex.SetModus(tc.cmd);
        for (const Click& click : tc.clicks)
            ClickAt(click.first, click.second);
        const std::vector<TGeoObj*> made = MadeSince(before);
        // Ends the test on a mismatch, because fact reads m by fixed indices.
        ASSERT_EQ(Classes(made), tc.classes);
        EXPECT_TRUE(tc.fact(*this, made));
        // The last click has run the command and returned the executer to drag mode, which is 0.
        EXPECT_EQ(ex.Modus(), 0);
        // Freed from the end, so dependents go before what they depend on. The index is read anew
        // each time, since one call may take more than one object away.
        while (d->LastValidObjIndex > before)
            d->FreeObject(d->Items(d->LastValidObjIndex));
    }
}

TEST_F(ViewerCommandsTest, IntersectionsSharingAPointAndOfAConicAndACircle)
{
    // The line through B and (2, 2) meets c in B and (0, 4): one new point only.
    TGeoObj* F = AddPoint(2, 2);
    // The line is y = 4 - x, and c has radius 4 about A, hence the two meeting points.
    TGeoObj* h = Add<TGLongLine>(B, F);
    int before = d->LastValidObjIndex;
    EXPECT_EQ(ex.MakeIntersections(h, c), 0);
    std::vector<TGeoObj*> made = MadeSince(before);
    ASSERT_EQ(Classes(made), (std::vector<QString>{"TGDoubleIntersection", "TGIntersectPt"}));
    EXPECT_EQ(made[0]->Parent.Count(), 3);
    EXPECT_TRUE(At(made[1], 0, 4));

    // An ellipse with foci (-3, 0), (3, 0) through (0, 2) and the circle of radius 3 about A.
    TGeoObj* E = Add<TGEllipseF>(AddPoint(-3, 0), AddPoint(3, 0), AddPoint(0, 2));
    // Through (3, 0.5) the radius is √9.25, about 3.04. That lies between the half axes of the
    // ellipse, 2 and √13 (about 3.61), so the two curves meet in four points.
    TGeoObj* circle = Add<TGCircle>(A, AddPoint(3, 0.5));
    // Taken again here, so that the helper points, the ellipse and the circle are not counted as
    // made.
    before = d->LastValidObjIndex;
    ex.MakeIntersections(circle, E);
    made = MadeSince(before);
    ASSERT_EQ(Classes(made), (std::vector<QString>{"TGQuadIntersection", "TGIntersectPt", "TGIntersectPt",
                                                   "TGIntersectPt", "TGIntersectPt"}));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(On(E, made[std::size_t(i)]->X, made[std::size_t(i)]->Y)) << i;
        EXPECT_TRUE(On(circle, made[std::size_t(i)]->X, made[std::size_t(i)]->Y)) << i;
    }

    // Both points of c and k made twice: the larger of the two results, which the report shows.
    EXPECT_EQ(ex.MakeIntersections(c, k), 0);
    // The first call makes both points and returns 0; the second finds them there and returns 2,
    // the code reported as an object that exists already.
    EXPECT_EQ(ex.MakeIntersections(c, k), 2);
}

TEST_F(ViewerCommandsTest, TriangleClosesOnItsFirstVertexAndRefusesARepeatedOne)
{
    const int before = d->LastValidObjIndex;
    ex.SetModus(CMD_POLYGON);
    ClickAt(-2, -2);
    ClickAt(-4, -2);
    // The answer is queued before the click, because the message is shown and answered while the
    // click is being handled.
    ui.ExpectMessage(ModalResult::OK);
    ClickAt(-4, -2);   // the second vertex again
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Die Eingabe-Objekte müssen alle verschieden voneinander sein."));
    EXPECT_EQ(ex.InputCount(), 3);   // two vertices and the next one asked for
    ClickAt(-3, -4);
    // The third vertex does not end the command; the click on the first one does.
    EXPECT_EQ(ex.Modus(), CMD_POLYGON);
    ClickAt(-2, -2);
    EXPECT_EQ(ex.Modus(), 0);
    const std::vector<TGeoObj*> made = MadeSince(before);
    EXPECT_EQ(Classes(made), (std::vector<QString>{"TGPoint", "TGPoint", "TGShortLine", "TGPoint", "TGShortLine",
                                                   "TGShortLine", "TGPolygon", "TGArea"}));
    // The order above gives the indices: 5 is the closing side, 6 the polygon and 7 its filling.
    auto* polygon = static_cast<TGPolygon*>(made[6]);
    EXPECT_EQ(polygon->VCount(), 3);
    EXPECT_TRUE(On(made[5], -2.5, -3));   // the closing side from (-3, -4) to (-2, -2)
}

TEST_F(ViewerCommandsTest, AngleLineOpensTowardsItsSidePointWhichGoesWhenItWasNew)
{
    // P is at (1, 0) and the vertex at the origin. An angle of 30° opening towards O below passes
    // through (cos 30°, -sin 30°), about (0.866, -0.5), and not through its mirror image above.
    const double s = std::sin(M_PI / 6);
    const double co = std::cos(M_PI / 6);
    struct Side {
        const char* name;
        bool existing;
    };
    for (const Side side : {Side{"clicked on empty space", false}, Side{"an existing point", true}}) {
        SCOPED_TRACE(side.name);
        // Inserted before the count is taken, so it is neither in the list of made objects nor
        // removed by the clean-up loop.
        TGeoObj* O = side.existing ? AddPoint(0, -1) : nullptr;
        const int before = d->LastValidObjIndex;
        // The angle has to be in the buffer before the clicks, since the command asks for none
        // here.
        ex.SetTermBuf(QStringLiteral("30°"), true);
        ex.SetModus(CMD_ANGLE_LINE);
        ClickAt(1, 0);    // P, on empty space
        ClickAt(0, 0);    // the vertex S = A
        ClickAt(0, -1);   // O
        const std::vector<TGeoObj*> made = MadeSince(before);
        // The same list holds for both sides. The one point is P: an O made by the click is gone
        // again, and an existing O was there before.
        ASSERT_EQ(Classes(made), (std::vector<QString>{"TGPoint", "TGXLine"}));
        EXPECT_TRUE(On(made[1], co, -s));
        EXPECT_FALSE(On(made[1], co, s));
        if (O) {
            EXPECT_TRUE(d->IsValidMember(O));
        }
        while (d->LastValidObjIndex > before)
            d->FreeObject(d->Items(d->LastValidObjIndex));
        if (O)
            d->FreeObject(O);
    }
}

TEST_F(ViewerCommandsTest, NumberObjectHasItsRangeAndWidth)
{
    ex.SetModus(CMD_NUMBER_OBJECT);
    // The command takes no object as input, so it is run directly and not by a click.
    ex.ExecuteCommand(0, 0);
    auto* number = dynamic_cast<TGNumberObj*>(d->Items(d->LastValidObjIndex));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->MinValue(), -3.0);
    EXPECT_EQ(number->Value(), 1.0);
    EXPECT_EQ(number->MaxValue(), 5.0);
    EXPECT_GE(number->NumWidth, 250);
}

TEST_F(ViewerCommandsTest, CircleReflectedWithTraceAndStretched)
{
    // Makes the command add a line from each point to its image. TearDown resets the settings, so
    // other tests do not see it.
    Settings().AutoTraceReflections = true;
    int before = d->LastValidObjIndex;
    ex.SetModus(CMD_REFLECT_AXIS);
    ClickAt(0, 4);   // the circle c
    ClickAt(1, 2);   // the mirror k
    std::vector<TGeoObj*> made = MadeSince(before);
    std::vector<TGeoObj*> images;
    std::vector<TGeoObj*> traces;
    TGeoObj* circle = nullptr;
    // Sorted by class, so the test does not depend on the order in which images, traces and circle
    // were made.
    for (TGeoObj* GO : made) {
        if (GO->IsA<TGMappedPoint>())
            images.push_back(GO);
        else if (GO->IsExactly<TGShortLine>())
            traces.push_back(GO);
        else if (GO->IsExactly<TGCircle>())
            circle = GO;
    }
    ASSERT_EQ(images.size(), 2u);
    ASSERT_EQ(traces.size(), 2u);
    ASSERT_NE(circle, nullptr);
    // The mirror x = 1 takes A (0, 0) to (2, 0) and B (4, 0) to (-2, 0). The image circle has
    // radius 4 about (2, 0) and so passes through (2, 4).
    EXPECT_TRUE(At(images[0], 2, 0));
    EXPECT_TRUE(At(images[1], -2, 0));
    EXPECT_TRUE(On(circle, 2, 4));
    for (TGeoObj* trace : traces) {
        int ls = 0, ps = 0, fs = 0;
        TColor colour = 0;
        trace->GetGraphTools(ls, ps, fs, colour);
        EXPECT_NE(ls, 0);   // dotted
        EXPECT_TRUE(trace->ShowsAlways());
        // Each trace joins a point and its image: at right angles to the mirror, halved by it.
        const TGeoObj* p0 = trace->Parent[0];
        const TGeoObj* p1 = trace->Parent[1];
        // The mirror is vertical, so a trace at right angles to it has ends of equal height.
        EXPECT_NEAR(p0->Y, p1->Y, kEps);
        EXPECT_NEAR((p0->X + p1->X) / 2, 1.0, kEps);
    }

    // A central stretch from C by 2 gives a mapped conic, whose points are those of the
    // stretched circle.
    TGeoObj* factor = d->InsertObject(NewGeoObj<TGTermObj>(d, QStringLiteral("2"), QString(), false, true));
    // Counted after the factor was inserted, which is an input and not a result.
    before = d->LastValidObjIndex;
    ex.MakeMappedObj(7, c, C, factor, false);
    made = MadeSince(before);
    ASSERT_FALSE(made.empty());
    // The conic is the last object made; what comes before it is not looked at.
    TGeoObj* conic = made.back();
    EXPECT_TRUE(conic->IsA<TGMappedConic>());
    // (4, 0) goes to C + 2 ((4, 0) - C) = (7, -3).
    EXPECT_TRUE(On(conic, 7, -3));
}

TEST_F(ViewerCommandsTest, ApplyingTheLastMappingAgainAndAfterItWentAway)
{
    // C reflected in A; the same mapping then applied to D.
    ex.SetModus(CMD_REFLECT_POINT);
    // The first click takes the object, the second the centre.
    ClickAt(1, 3);
    ClickAt(0, 0);
    TGeoObj* mapping = ex.LastMapping();
    ASSERT_NE(mapping, nullptr);
    ex.SetModus(CMD_APPLY_MAPPING);
    ClickAt(1, -1);
    TGeoObj* image = d->Items(d->LastValidObjIndex);
    ASSERT_TRUE(image->IsA<TGMappedPoint>());
    // D (1, -1) reflected in A (0, 0).
    EXPECT_TRUE(At(image, -1, 1));
    // The image hangs on the first command's mapping object, so the command did not make a new
    // one.
    EXPECT_EQ(image->Parent[1], mapping);

    d->FreeObject(mapping);
    // Counted once the mapping is gone, so that the last line shows the refused command inserted
    // nothing.
    const int count = d->LastValidObjIndex;
    ex.SetModus(CMD_APPLY_MAPPING);
    ui.ExpectMessage(ModalResult::OK);
    ClickAt(4, 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Kein Abbildungsobjekt gefunden!"));
    EXPECT_EQ(d->LastValidObjIndex, count);
}

TEST_F(ViewerCommandsTest, InsertionResultsAreReportedWithTextAndIcon)
{
    // InsertResultText and the reports read the registered texts, so they have to be there first.
    RegisterInsertResultTexts();
    struct Report {
        int code;
        bool shown;
        MsgDlgType type;
        TInsertResultText text;
    };
    // Codes 0, 1 and 5 stay silent; 6 shows the unknown-error text.
    const Report reports[] = {
        {0, false, {}, {}},
        {1, false, {}, {}},
        {2, true, MsgDlgType::Information, IR_ObjectExists},
        {3, true, MsgDlgType::Error, IR_WrongObjectType},
        {4, true, MsgDlgType::Information, IR_HiddenObjectShown},
        {5, false, {}, {}},
        {6, true, MsgDlgType::Error, IR_UnknownError},
    };
    for (const Report& r : reports) {
        SCOPED_TRACE(r.code);
        // Empties the message list, so that its size is 0 or 1 in each round, and the failure
        // handler is set again afterwards.
        ui.Reset();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        if (r.shown)
            ui.ExpectMessage(ModalResult::OK);
        ex.ReportInsertResult(r.code);
        ASSERT_EQ(ui.Messages().size(), r.shown ? 1u : 0u);
        if (r.shown) {
            EXPECT_EQ(ui.Messages()[0].type, r.type);
            EXPECT_EQ(ui.Messages()[0].text, InsertResultText(r.text));
        }
    }
}

TEST_F(ViewerCommandsTest, TracePointUnderACommaLocaleStandsOnThePoint)
{
    DecimalSeparatorGuard comma(u',');
    // Both coordinates have decimal places on purpose: whole numbers would look the same under
    // either separator and prove nothing.
    TGeoObj* P = AddPoint(1.5, -0.25);
    ex.SetModus(CMD_SET_TRACE_POINT);
    ClickAt(1.5, -0.25);
    auto* trace = dynamic_cast<TGXPoint*>(d->Items(d->LastValidObjIndex));
    ASSERT_NE(trace, nullptr);
    EXPECT_TRUE(trace->DataValid());
    EXPECT_TRUE(At(trace, P->X, P->Y));
    EXPECT_EQ(trace->MyColour(), TColor(0x0000FF));
}

TEST_F(ViewerCommandsTest, EnvelopeOfALineWaitsForTheNextDrag)
{
    ex.SetModus(CMD_ENVELOPE);
    EXPECT_EQ(Settings().LocusRecState, 1);
    ClickAt(3, 0);
    auto* envelope = dynamic_cast<TGEnvelopLine*>(d->Items(d->LastValidObjIndex));
    ASSERT_NE(envelope, nullptr);
    // The command is over and the mode is 0, while the recording state stays at 3. It lives in the
    // settings, not in the mode.
    EXPECT_EQ(Settings().LocusRecState, 3);
    EXPECT_EQ(ex.Modus(), 0);
}

TEST_F(ViewerCommandsTest, ErasingTheXAxisTurnsCoordinatePointsIntoBasePoints)
{
    // The first drawing goes before SetUp builds the second, this time with axes. A to c then
    // point into the new drawing.
    ex.FreeGeoListe();
    axes = true;
    SetUp();
    ASSERT_GE(d->Count(), 5);
    TGeoObj* axis = nullptr;
    // The coordinate system's objects take the first five places; the first axis among them is
    // used.
    for (int i = 0; i < 5; ++i)
        if (d->Items(i)->IsExactly<TGAxis>() && !axis)
            axis = d->Items(i);
    ASSERT_NE(axis, nullptr);
    auto coordPoint = std::make_unique<TGCoordPt>();
    coordPoint->InitAtWorld(d, 2.5, 3, true);
    d->InsertObject(std::move(coordPoint));
    const double fx = 2.5;
    // Erasing an axis asks first, and the queued Yes lets it go on.
    ui.ExpectMessage(ModalResult::Yes);
    ex.EraseObject(axis);
    // The first three objects are hidden, not deleted: their indices still hold.
    for (int i = 0; i <= 2; ++i)
        EXPECT_FALSE(d->Items(i)->ShowsAlways()) << i;
    int coordPoints = 0;
    bool baseThere = false;
    for (int i = 0; i <= d->LastValidObjIndex; ++i) {
        // Adds 1 for each coordinate point. IsExactly is needed here and below, so that a
        // coordinate point and a base point are not taken for one another through a common base
        // class.
        coordPoints += d->Items(i)->IsExactly<TGCoordPt>();
        baseThere = baseThere || (d->Items(i)->IsExactly<TGPoint>() && std::abs(d->Items(i)->X - fx) < kEps &&
                                  std::abs(d->Items(i)->Y - 3) < kEps);
    }
    EXPECT_EQ(coordPoints, 0);
    EXPECT_TRUE(baseThere);
}

TEST_F(ViewerCommandsTest, AnimationChainStepsByPostsAndStopsWithoutAnotherStep)
{
    auto number = std::make_unique<TGNumberObj>();
    // The value starts at the maximum 5, which lets the first step show the restart from the
    // minimum.
    number->Init(d, 0, 0.0, 5.0, 5.0, true);
    auto* source = static_cast<TGNumberObj*>(d->InsertObject(std::move(number)));
    source->SetAniParams(0.0, 5.0, 5.0, 1.0);
    d->WriteAnimationSource(source);
    // Counts the messages posted and not yet delivered.
    const auto posted = [this] { return int(win.Pending().size()); };

    // Forward from the maximum starts again at the minimum; each step posts the next.
    ex.SetModus(215);
    EXPECT_TRUE(d->AnimationRunning);
    ASSERT_EQ(posted(), 1);
    EXPECT_EQ(win.Pending()[0].msg, MSG_VIEWER_ANIMATE);
    // The first step runs within SetModus: back to the minimum 0, then one step of 1.
    EXPECT_NEAR(source->Value(), 1.0, kEps);
    ex.RunAnimation();
    EXPECT_NEAR(source->Value(), 2.0, kEps);
    // Called directly, so the message of the first step is still queued and a second joins it.
    EXPECT_EQ(posted(), 2);

    // Delivered by the event loop, the chain runs to the source's end, then drag mode follows.
    AnimateHandler handler(ex);
    win.SetHandler(&handler);
    // Goes on from 2 to 5 in steps of 1. Reaching the end ends the animation by itself, without an
    // error.
    win.DeliverPosted();
    EXPECT_NEAR(source->Value(), 5.0, kEps);
    EXPECT_FALSE(d->AnimationRunning);
    EXPECT_EQ(ex.Modus(), 0);
    // The handler is a local object and must be detached before it goes out of scope.
    win.SetHandler(nullptr);

    // A step still queued when the control goes away or the mode changed does nothing.
    struct Stop {
        const char* name;
        std::function<void()> stop;
    };
    const Stop stops[] = {
        {"closing", [this] { host.closing = true; }},
        {"new mode", [this] { ex.SetModus(CMD_SEGMENT); }},
    };
    for (const Stop& st : stops) {
        SCOPED_TRACE(st.name);
        host.closing = false;
        ex.SetModus(0);
        ex.SetModus(214);
        // Read after the start, which has already made its first step, so that a later difference
        // could come only from the step run after the stop.
        const double before = source->Value();
        st.stop();
        // Stands for the queued message arriving late. The step must notice the stop by itself and
        // clear the running flag.
        ex.RunAnimation();
        EXPECT_NEAR(source->Value(), before, kEps);
        EXPECT_FALSE(d->AnimationRunning);
    }
    // Left true, it would stop the animation below before the failing step is reached.
    host.closing = false;
    ex.SetModus(0);

    // A step that fails ends the animation: drag mode, no further step.
    auto failing = std::make_unique<FailingNumber>();
    failing->Init(d, 0, 0.0, 2.0, 5.0, true);
    auto* broken = static_cast<FailingNumber*>(d->InsertObject(std::move(failing)));
    broken->SetAniParams(0.0, 2.0, 5.0, 1.0);
    d->WriteAnimationSource(broken);
    // Armed after Init and the registration, which may write the value themselves.
    broken->armed = true;
    // Messages from the rounds above are still queued, so the count is compared with this one and
    // not with 0.
    const int queued = posted();
    ex.SetModus(215);
    EXPECT_EQ(ex.Modus(), 0);
    EXPECT_FALSE(d->AnimationRunning);
    EXPECT_EQ(posted(), queued);
}

TEST_F(ViewerCommandsTest, DialogCommandsTakeTheirValuesFromTheModalDialog)
{
    std::vector<QPoint> places;
    std::vector<bool> waited;
    std::vector<TGeoObj*> edited;
    TTermDialogAnswer answer;
    // Stands in for the dialog and returns answer, which is captured by reference: what a test
    // step puts there beforehand is what its dialog "enters". It also notes the place, the object
    // and whether the executer was waiting.
    ex.RunValueDialog = [&](int, TGeoObj* GO, QPoint pos) {
        places.push_back(pos);
        waited.push_back(ex.Waiting());
        edited.push_back(GO);
        return answer;
    };

    // The radius and the angle are asked by the tool buttons, before any click: the dialog at
    // (150, 100) of the drawing area moved by (10, 10), with the object under the mouse.
    answer = {true, QStringLiteral("30"), {}, true, true};
    ex.MouseMoveProc(Qt::NoButton, {}, Screen(4, 0).x(), Screen(4, 0).y());
    TGeoObj* moused = ex.Selected();
    ASSERT_NE(moused, nullptr);
    ASSERT_TRUE(ex.ReadLinesAngle());
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0], QPoint(160, 110));
    EXPECT_EQ(edited[0], moused);
    EXPECT_TRUE(waited[0]);
    // Emptied so that index 0 belongs to the next dialog.
    places.clear();
    waited.clear();
    answer = {true, QStringLiteral("2"), {}, true, true};
    ASSERT_TRUE(ex.ReadCirclesRadius());
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0], QPoint(160, 110));
    EXPECT_TRUE(waited[0]);
    places.clear();
    waited.clear();
    ex.SetModus(CMD_RADIUS_CIRCLE);
    ClickAt(1, 3);
    auto* circle = dynamic_cast<TGXCircle*>(d->Items(d->LastValidObjIndex));
    ASSERT_NE(circle, nullptr);
    // Radius 2 about C (1, 3) passes through (3, 3).
    EXPECT_TRUE(On(circle, 3, 3));
    EXPECT_EQ(ex.Modus(), 0);

    // A term object shows its term unless it is a constant; a cancelled dialog makes nothing.
    answer = {true, QStringLiteral("3+4"), {}, false, false};
    ex.SetModus(CMD_TERM_OBJECT);
    ex.ExecuteCommand(0, 0);
    auto* term = dynamic_cast<TGTermObj*>(d->Items(d->LastValidObjIndex));
    ASSERT_NE(term, nullptr);
    EXPECT_NEAR(term->Value(), 7.0, kEps);
    EXPECT_TRUE(term->ShowTerm());
    const int count = d->LastValidObjIndex;
    // A default answer stands for the cancelled dialog.
    answer = {};
    ex.SetModus(CMD_TERM_OBJECT);
    ex.ExecuteCommand(0, 0);
    EXPECT_EQ(d->LastValidObjIndex, count);
    EXPECT_EQ(ex.Modus(), 0);

    // The term object's dialog is centred on the drawing area for a dialog of 516 x 356, with mouse
    // input waiting meanwhile.
    ASSERT_EQ(places.size(), 2u);
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Gives (42, 22).
        EXPECT_EQ(places[i], QPoint((600 - 516) / 2, (400 - 356) / 2)) << i;
        EXPECT_TRUE(waited[i]) << i;
    }
    EXPECT_FALSE(ex.Waiting());

    // The radius edited from the circle's context menu: the dialog beside the centre.
    answer = {true, QStringLiteral("3"), {}, true, true};
    ex.SetModus(65);
    ex.ProcessPopupObj(circle, 0);
    // The same circle object now has radius 3 about (1, 3).
    EXPECT_TRUE(On(circle, 4, 3));
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[2], Screen(1, 3) + QPoint(10, 10));

    // The name dialog of a filled area is that of its boundary, centred on the mouse.
    TGeoObj* area = d->InsertObject(NewGeoObj<TGArea>(d, c, true, true));
    std::vector<TGeoObj*> named;
    int repaintsBeforeClosing = 0;
    ex.RunNameDialog = [&](TGeoObj* GO, QPoint) {
        named.push_back(GO);
        EXPECT_TRUE(ex.Waiting());
        GO->WriteShowNameInNameObj(true);   // "Name anzeigen": the dialog made a label
        // The last thing the dialog does, so a higher count afterwards comes from a repaint after
        // it closed.
        repaintsBeforeClosing = host.repaints;
    };
    ex.SetModus(CMD_NAME_OBJECT);
    ex.ProcessPopupObj(area, 0);
    EXPECT_EQ(named, std::vector<TGeoObj*>{c});
    EXPECT_FALSE(ex.Waiting());
    // The new label is drawn at once, not at the next repaint.
    EXPECT_GT(host.repaints, repaintsBeforeClosing);
}

TEST_F(ViewerCommandsTest, BindingAPointLandsItOnTheLineUnlessTheLineDependsOnIt)
{
    TGeoObj* P = AddPoint(2, 2);
    // This line has P as a parent. Binding P to it would make each depend on the other, which the
    // last part expects to be refused.
    TGeoObj* through = Add<TGLongLine>(P, C);
    ex.SetModus(CMD_BIND_POINT);
    ClickAt(2, 2);
    ClickAt(3, 0);
    // P started at (2, 2) and now has to lie on y = 0.
    EXPECT_TRUE(On(g, P->X, P->Y));
    EXPECT_TRUE(P->Parent.Contains(g));

    ex.SetModus(CMD_RELEASE_POINT);
    // Clicked where the binding has put it, not at its first position.
    ClickAt(P->X, P->Y);
    EXPECT_FALSE(P->Parent.Contains(g));

    ui.ExpectMessage(ModalResult::OK);
    ex.BindPoint(P, through);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_EQ(ui.Messages()[0].text,
              QStringLiteral("An diese Linie kann der Punkt nicht gebunden werden, weil er zu eng mit ihr verwandt ist !"));
    EXPECT_FALSE(P->Parent.Contains(through));
}

// A drawing without the coordinate system's objects (written by hand or by another program): a
// locus among its first five objects stops being dynamic when its driver is released, as any other.
TEST_F(ViewerCommandsTest, ReleasingTheDriverOfAnEarlyLocusInADrawingWithoutCoordinateSystem)
{
    auto bare = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 600, 400});
    bare->InitScale(40.0, 40.0, TPoint(300, 200), TRect{0, 0, 600, 400});
    // Set before the drawing is handed over, because AddPoint and Add work on d.
    d = bare.get();
    TGeoObj* circle = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
    TGeoObj* P = AddPoint(1, 0);
    // Binds P to the circle, which makes the circle the guide of the locus that P drives.
    P->BecomesChildOf(circle);
    P->UpdateParams();
    auto* L = static_cast<TGLocLine*>(d->InsertObject(NewGeoObj<TGLocLine>(d, P)));
    L->WriteIsDynamic(true);
    ex.SetGeoListe(std::move(bare));
    d = ex.GeoListe();
    ASSERT_EQ(d->CoSysCount(), 0);
    // Two points, the circle, P and the locus fill the places 0 to 4, where the coordinate
    // system's objects would otherwise be.
    ASSERT_LT(d->IndexOf(L), 5);
    ex.ReleasePoint(P);
    EXPECT_FALSE(P->Parent.Contains(circle));
    // Without its guide P no longer runs along a curve, so the locus has nothing to follow.
    EXPECT_FALSE(L->ReadIsDynamic());
}

TEST_F(ViewerCommandsTest, MacroRunWhoseDrawingWasReplacedEndsInDragMode)
{
    TMakro* macro = MakroListOf(*d).Add(std::make_unique<TMakro>(d, QStringLiteral("m"), QString()));
    macro->RegisterStartObj(A);
    ex.StartMakro(0);
    ASSERT_EQ(ex.Modus(), CMD_RUN_MACRO);
    // The next input wanted is a point, like the registered start object A.
    EXPECT_EQ(ex.GetNextExpType(), CG_POINT);

    auto other = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 600, 400});
    other->InitCoordSys(300, 200, TRect{0, 0, 600, 400}, 0, false);
    ex.SetGeoListe(std::move(other));
    // The old drawing and its macro went with the exchange, so d is taken anew; A to c must not be
    // used from here on.
    d = ex.GeoListe();
    ClickAt(1, 1);
    // The click finds no macro to feed, so the run is given up: drag mode, and -1 for no macro.
    EXPECT_EQ(ex.Modus(), 0);
    EXPECT_EQ(ex.MacroNumber(), -1);
}

TEST_F(ViewerCommandsTest, ExerciseCheckAnsweredRightAndWrong)
{
    struct Answer {
        const char* name;
        const char* condition;
        bool success;
        bool linkChosen;
        MsgParam link;   // 0: none sent
    };
    // C stands at x = 1, so x(@1) > -100 holds and x(@1) > 100 does not.
    const Answer answers[] = {
        {"right, link followed", "x(@1) > -100", true, true, LINK_FORWARD},
        {"right, link left", "x(@1) > -100", true, false, 0},
        {"wrong, link followed", "x(@1) > 100", false, true, LINK_BACK},
        {"wrong, put back", "x(@1) > 100", false, false, 0},
    };
    // Both links are set, so the result window offers one for a right answer and for a wrong one.
    d->LinkForward = QStringLiteral("next.html");
    d->LinkBack = QStringLiteral("back.html");
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        TGeoObj* check = d->InsertObject(
            NewGeoObj<TGCheckControl>(d, QString::fromLatin1(a.condition), QStringLiteral("@1=Punkt"), QString()));
        std::vector<bool> shown;
        // Stands in for the result window: it gets the outcome and whether a link is offered, and
        // returns whether the user follows it.
        ex.RunResultWin = [&](bool success, bool offered) {
            shown.push_back(success);
            EXPECT_TRUE(offered);
            return a.linkChosen;
        };
        // Messages of the previous round would otherwise be counted again.
        win.Clear();
        ex.SetModus(CMD_CHECK_SOLUTION);
        ClickAt(1, 3);   // C is the variable's point
        ASSERT_EQ(shown, std::vector<bool>{a.success});
        int links = 0;
        for (const auto& m : win.Messages())
            if (m.msg == MSG_VIEWER_LINK) {
                ++links;
                EXPECT_EQ(m.wParam, a.link);
            }
        // Exactly one link message when the link was followed, none when it was left.
        EXPECT_EQ(links, a.link ? 1 : 0);
        // The free objects stand where they stood.
        EXPECT_TRUE(At(C, 1, 3));
        EXPECT_TRUE(At(A, 0, 0));
        EXPECT_EQ(ex.Modus(), 0);
        // Removed so that the next round finds only its own check.
        d->FreeObject(check);
    }
}

TEST_F(ViewerCommandsTest, ContextCommandsChangeTheChosenObject)
{
    using T = ViewerCommandsTest;
    struct ContextCase {
        const char* name;
        int cmd;
        int param;
        std::function<TGeoObj*(T&)> target;
        std::vector<ModalResult> answers;
        std::function<bool(T&)> fact;
    };
    // The rows build on one another: "thin again" undoes "wide line", "show again" undoes "hide".
    // The erasing stands last, because it takes A and the line g with it.
    const std::vector<ContextCase> cases = {
        {"colour", 61, 0x00FF00, [](T& t) { return t.A; }, {}, [](T& t) { return t.A->MyColour() == 0x00FF00; }},
        {"wide line", 69, 0, [](T& t) { return t.g; }, {}, [](T& t) { return t.g->MyLineWidth() == 3; }},
        {"thin again", 69, 0, [](T& t) { return t.g; }, {}, [](T& t) { return t.g->MyLineWidth() == 1; }},
        {"hide", CMD_HIDE_OBJECT, 0, [](T& t) { return t.D; }, {}, [](T& t) { return !t.D->ShowsAlways(); }},
        {"show again", CMD_HIDE_OBJECT, 0, [](T& t) { return t.D; }, {}, [](T& t) { return t.D->ShowsAlways(); }},
        {"show the coordinate system", CMD_HIDE_OBJECT, 0, [](T& t) { return t.d->Items(0); }, {},
         [](T& t) {
             // The one command acts on the system as a whole: objects 0 to 2 appear, 3 and 4 stay
             // hidden.
             return t.d->Items(0)->ShowsAlways() && t.d->Items(2)->ShowsAlways() && !t.d->Items(3)->ShowsAlways() &&
                    !t.d->Items(4)->ShowsAlways();
         }},
        // A has children: erasing it asks first.
        {"erase refused", CMD_ERASE_OBJECT, 0, [](T& t) { return t.A; }, {ModalResult::No},
         [](T& t) { return t.d->IsValidMember(t.A); }},
        {"erase", CMD_ERASE_OBJECT, 0, [](T& t) { return t.A; }, {ModalResult::Yes},
         [](T& t) { return !t.d->IsValidMember(t.A) && !t.d->IsValidMember(t.g); }},
    };
    for (const ContextCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        for (ModalResult answer : tc.answers)
            ui.ExpectMessage(answer);
        ex.SetModus(tc.cmd);
        // The mode says what is to be done, this call to which object and with which value, as
        // from a context menu.
        ex.ProcessPopupObj(tc.target(*this), tc.param);
        EXPECT_TRUE(tc.fact(*this));
        EXPECT_EQ(ex.Modus(), 0);
        EXPECT_EQ(ui.PendingAnswers(), 0);
    }
}

TEST_F(ViewerCommandsTest, TakenInputsBlinkUntilTheCommandRuns)
{
    ex.SetModus(CMD_SEGMENT);
    ClickAt(0, 0);
    EXPECT_EQ(ex.GeoTimer().Status(), TGeoTimer::tsObjBlinking);
    // Read before the tick, which may change the blinking state.
    const bool drawnBefore = A->IsBlinking();
    ex.GeoTimer().TimerEventProc();
    EXPECT_TRUE(drawnBefore);
    ClickAt(4, 0);
    // The second input completes the segment, so the timer stops and A goes back to its normal
    // look.
    EXPECT_EQ(ex.GeoTimer().Status(), TGeoTimer::tsIdle);
    EXPECT_FALSE(A->IsBlinking());

    // A tick after the drawing went away touches nothing.
    ex.SetModus(CMD_SEGMENT);
    ClickAt(0, 0);
    // The drawing is freed while its object is still blinking, so the timer must not reach for
    // that object any more.
    ex.FreeGeoListe();
    ex.GeoTimer().TimerEventProc();
    EXPECT_EQ(ex.GeoListe(), nullptr);
}

TEST_F(ViewerCommandsTest, MacroRunsOnItsStartObjectsClickedOneByOne)
{
    // The example the macro learns from: the midpoint M is built on A and B, so it can be made
    // again on two other points.
    TGeoObj* M = Add<TGMiddlePt>(A, B);
    TMakro* macro = MakroListOf(*d).Add(std::make_unique<TMakro>(d, QStringLiteral("m"), QString()));
    macro->RegisterStartObj(A);
    macro->RegisterStartObj(B);
    macro->RegisterTargetObj(M);
    ASSERT_TRUE(macro->NewMakroIsOkay());

    ex.StartMakro(0);
    ASSERT_EQ(ex.Modus(), CMD_RUN_MACRO);
    const int before = d->LastValidObjIndex;
    ClickAt(1, 3);
    EXPECT_EQ(ex.Modus(), CMD_RUN_MACRO);   // the second start object is asked for
    // The start objects are matched in the order of the clicks: C takes the place of A, D that of
    // B.
    ClickAt(1, -1);
    EXPECT_EQ(ex.Modus(), 0);
    EXPECT_EQ(ex.MacroNumber(), -1);
    EXPECT_EQ(macro->MakroStatus, 0);
    const std::vector<TGeoObj*> made = MadeSince(before);
    // Only the target is new, since the clicked points serve as start objects. The middle of (1,
    // 3) and (1, -1) is (1, 1).
    ASSERT_EQ(Classes(made), std::vector<QString>{"TGMiddlePt"});
    EXPECT_TRUE(At(made[0], 1, 1));
}

TEST_F(ViewerCommandsTest, TextBoxEditedStaysOrGoesWithItsText)
{
    struct Ending {
        const char* name;
        bool textLeft;
    };
    for (const Ending e : {Ending{"text kept", true}, Ending{"text emptied", false}}) {
        SCOPED_TRACE(e.name);
        auto* box = static_cast<TGComment*>(d->InsertObject(NewGeoObj<TGComment>(d, 0, TPoint{50, 60})));
        std::vector<TGComment*> edited;
        // Stands in for the text window, which hands the box back, or null when its text was
        // emptied.
        ex.RunTextWin = [&](TGComment* T, QPoint) {
            edited.push_back(T);
            EXPECT_TRUE(ex.Waiting());
            return e.textLeft ? T : nullptr;
        };
        ex.SetModus(CMD_NAME_OBJECT);
        ex.ProcessPopupObj(box, 0);
        EXPECT_EQ(edited, std::vector<TGComment*>{box});
        // After a null the command has removed the box itself, so box is then compared as a
        // pointer and no longer read.
        EXPECT_EQ(d->IsValidMember(box), e.textLeft);
        if (e.textLeft) {
            EXPECT_TRUE(box->ShowsAlways());
            // Only the box that stayed is freed here; the other is gone already.
            d->FreeObject(box);
        }
    }
}
