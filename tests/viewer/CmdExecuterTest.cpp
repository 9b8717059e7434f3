// The viewer's executor on drawings read from files: candidates under the mouse, the choice
// window, inputs by the command table, dragging and sliding, animation keys, a locus abandoned by
// Esc, the frame of ExecuteCommand, and handles that lapse when objects or drawings go away.
#include "constructions/GCheckControl.h"
#include "constructions/GLocLine.h"
#include "figures/GAngle.h"
#include "files/FileIO.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/EngineStartup.h"
#include "mainwin/shared/InsertResultTexts.h"
#include "mainwin/shared/Messages.h"
#include "model/GNumber.h"
#include "model/GeoConstants.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"
#include "support_main/TestPaths.h"
#include "viewer/CmdExecuter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace planora;

namespace {

constexpr int CMD_EDIT_TERM_MODE = 74;

class FakeHost : public TCmdExecuterHost {
public:
    bool Closing() const override { return false; }
    void SetDrawCursor(int id) override { cursor = id; }
    void RepaintDrawing() override { ++repaints; }
    int cursor = -1;
    int repaints = 0;
};

class RecordingHostWindow : public HostWindow {
public:
    MsgResult send(unsigned msg, MsgParam w, MsgParam) override
    {
        sent.emplace_back(msg, w);
        return 0;
    }
    bool post(unsigned msg, MsgParam w, MsgParam l) override { return send(msg, w, l) == 0; }
    [[nodiscard]] int Count(unsigned msg) const
    {
        return int(std::count_if(sent.begin(), sent.end(), [msg](const auto& m) { return m.first == msg; }));
    }
    std::vector<std::pair<unsigned, MsgParam>> sent;
};

class CmdExecuterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        InitEngine();
        InitGlobVars();
        InstallPointConversions();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        src = NewDrawing();
        ex.RunSelectWin = [this](const QStringList& names, QPoint) {
            shownLists.push_back(names);
            if (duringWindow)
                duringWindow();
            return nextChoice;
        };
    }
    void TearDown() override
    {
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ResetSettings();
    }

    // The coordinate system stays hidden unless a test shows it (its axes cross at the origin).
    std::unique_ptr<TGeoObjListe> NewDrawing(bool axes = false)
    {
        auto D = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 400, 300});
        D->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, axes);
        return D;
    }
    TGeoObj* AddPoint(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(src.get(), x, y, true);
        return src->InsertObject(std::move(P));
    }
    template <class T, class... Args>
    TGeoObj* Add(Args... args)
    {
        return src->InsertObject(NewGeoObj<T>(src.get(), args..., true));
    }
    // The drawing built so far, saved and read back; the executor shows the read drawing.
    void Load()
    {
        const QString file = dir.filePath(QStringLiteral("d.geo"));
        ASSERT_EQ(WriteGeoFile(file, *src, nullptr, false, 0, QDateTime(QDate(2026, 1, 2), QTime(3, 4))), wgWritten);
        std::unique_ptr<TGeoObjListe> read = NewDrawing();
        std::unique_ptr<TValTabData> vt;
        ASSERT_EQ(ReadGeoFile(file, read, vt), 0);
        ex.SetGeoListe(std::move(read));
    }
    TGeoObjListe& D() { return *ex.GeoListe(); }
    // The read drawing's object of the source object's number.
    TGeoObj* Read(const TGeoObj* original) { return D().GetValidObj(original->GeoNum()); }
    QPoint Screen(double x, double y)
    {
        int wx = 0;
        int wy = 0;
        D().GetWinCoords(x, y, wx, wy);
        return {wx, wy};
    }
    void Hover(QPoint p) { ex.MouseMoveProc(Qt::NoButton, {}, p.x(), p.y()); }
    void Press(QPoint p, Qt::KeyboardModifiers mods = {})
    {
        ex.MouseMoveProc(Qt::NoButton, mods, p.x(), p.y());
        ex.MouseDownProc(Qt::LeftButton, mods, p.x(), p.y());
    }
    // Hovers and takes the next input there (without executing).
    void TakeAt(QPoint p)
    {
        Hover(p);
        ex.TakeInput(p.x(), p.y());
    }

    QTemporaryDir dir;
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
    TRecordingCanvas canvas{TRect{0, 0, 400, 300}};
    std::unique_ptr<TGeoObjListe> src;
    FakeHost host;
    RecordingHostWindow win;
    TCmdExecuter ex{host, &win};
    std::vector<QStringList> shownLists;
    int nextChoice = 0;
    std::function<void()> duringWindow;
};

} // namespace

TEST_F(CmdExecuterTest, CandidatesComeByClassPrecedenceThenTopmostWithinTheCatchDistance)
{
    TGeoObj* A = AddPoint(0, 0);
    TGeoObj* B = AddPoint(2, 2);
    TGeoObj* L1 = Add<TGLongLine>(A, B);
    TGeoObj* L2 = Add<TGLongLine>(A, AddPoint(2, -2));
    Load();
    const QPoint at = Screen(0, 0);

    EXPECT_EQ(ex.GetMousedObject(at.x(), at.y(), CG_ANY), Read(A));
    const std::vector<TGeoObj*> expected{Read(A), Read(L2), Read(L1)};
    EXPECT_EQ(ex.Candidates(), expected);
    EXPECT_EQ(ex.GetMousedObject(at.x(), at.y(), CG_STRAIGHT_LINE), Read(L2));

    // Five pixels is the catch distance: four away still catches, six does not.
    const QPoint b = Screen(2, 2);
    EXPECT_EQ(ex.GetMousedObject(b.x() + 3, b.y(), CG_POINT), Read(B));
    EXPECT_EQ(ex.GetMousedObject(b.x() + 6, b.y(), CG_POINT), nullptr);
}

TEST_F(CmdExecuterTest, PointsOnTopOfEachOtherAskOnceThenTheNextPressDrags)
{
    AddPoint(1, 1);
    TGeoObj* Q = AddPoint(1, 1);
    Load();
    const QPoint at = Screen(1, 1);
    nextChoice = 1;

    Press(at);
    ASSERT_EQ(shownLists.size(), 1u);
    EXPECT_EQ(shownLists[0].size(), 2);
    EXPECT_EQ(ex.Selected(), nullptr);   // nothing dragged by the press that asked
    EXPECT_EQ(ex.PreSelected(), ex.Candidates()[1]);
    ex.MouseUpProc(Qt::LeftButton, {}, at.x(), at.y());

    Press(at);
    EXPECT_EQ(shownLists.size(), 1u);
    TGeoObj* chosen = ex.Selected();
    ASSERT_NE(chosen, nullptr);
    ex.MouseMoveProc(Qt::LeftButton, {}, at.x() + 40, at.y());
    ex.MouseUpProc(Qt::LeftButton, {}, at.x() + 40, at.y());
    EXPECT_NEAR(chosen->X, 2.0, 1e-9);
    const TGeoObj* other = chosen == Read(Q) ? D().Items(1) : Read(Q);
    EXPECT_NEAR(other->X, 1.0, 1e-9);

    // Pressed again where the drag ended, before the mouse moves: only the dragged point lies
    // there, so it is dragged on without a choice.
    ex.MouseDownProc(Qt::LeftButton, {}, at.x() + 40, at.y());
    EXPECT_EQ(shownLists.size(), 1u);
    EXPECT_EQ(ex.Selected(), chosen);
    ex.MouseUpProc(Qt::LeftButton, {}, at.x() + 40, at.y());
}

TEST_F(CmdExecuterTest, ChoiceWindowOnlyForTwoOrMoreAndClicksWaitMeanwhile)
{
    AddPoint(1, 1);
    AddPoint(1, 1);
    AddPoint(3, 1);
    Load();
    const QPoint lone = Screen(3, 1);
    Hover(lone);
    EXPECT_EQ(ex.SelectFromList(lone.x(), lone.y()), ex.Candidates().front());
    Hover(Screen(0, 3));
    EXPECT_EQ(ex.SelectFromList(0, 0), nullptr);
    EXPECT_TRUE(shownLists.empty());

    // Clicks while the window is open are ignored.
    const QPoint both = Screen(1, 1);
    Hover(both);
    TGeoObj* first = ex.Candidates().front();
    const QPoint mouseBefore = ex.LastMousePos();
    duringWindow = [&] {
        EXPECT_TRUE(ex.Waiting());
        ex.MouseDownProc(Qt::LeftButton, {}, lone.x(), lone.y());
        ex.MouseMoveProc(Qt::NoButton, {}, lone.x(), lone.y());
        EXPECT_EQ(ex.GetMousedObject(lone.x(), lone.y(), CG_ANY), nullptr);
    };
    nextChoice = 0;
    EXPECT_EQ(ex.SelectFromList(both.x(), both.y()), first);
    EXPECT_FALSE(ex.Waiting());
    EXPECT_EQ(ex.LastMousePos(), mouseBefore);
    EXPECT_EQ(ex.Candidates().size(), 2u);

    // A choice the window's loop erased is no object.
    duringWindow = [&] { D().FreeObject(first); };
    EXPECT_EQ(ex.SelectFromList(both.x(), both.y()), nullptr);
}

TEST_F(CmdExecuterTest, IntersectionTwiceOnOneCrossingTakesBothLines)
{
    TGeoObj* L1 = Add<TGLongLine>(AddPoint(-2, -2), AddPoint(2, 2));
    TGeoObj* L2 = Add<TGLongLine>(AddPoint(-2, 2), AddPoint(2, -2));
    Load();
    ex.SetModus(CMD_INTERSECTION);
    const QPoint crossing = Screen(0, 0);
    TakeAt(crossing);
    TakeAt(crossing);
    EXPECT_TRUE(ex.CommandComplete());
    const std::vector<TGeoObj*> taken{ex.GetInputObj(0), ex.GetInputObj(1)};
    EXPECT_TRUE((taken == std::vector<TGeoObj*>{Read(L1), Read(L2)} || taken == std::vector<TGeoObj*>{Read(L2), Read(L1)}));
}

TEST_F(CmdExecuterTest, EmptySpaceGivesAFreePointOnlyWhereAPointMayCome)
{
    AddPoint(-3, -3);
    Load();
    const int before = D().LastValidObjIndex;
    ex.SetModus(CMD_SEGMENT);
    TakeAt(Screen(1, 2));
    ASSERT_EQ(D().LastValidObjIndex, before + 1);
    TGeoObj* P = ex.GetInputObj(0);
    ASSERT_NE(P, nullptr);
    EXPECT_TRUE(P->IsA<TGPoint>());
    EXPECT_NEAR(P->X, 1.0, 1e-9);
    EXPECT_NEAR(P->Y, 2.0, 1e-9);
    EXPECT_EQ(ex.NextInputIndex(), 1);

    // A line is expected: empty space takes nothing and the command waits.
    ex.SetModus(CMD_INTERSECTION);
    TakeAt(Screen(1, -2));
    EXPECT_EQ(D().LastValidObjIndex, before + 1);
    EXPECT_EQ(ex.NextInputIndex(), 0);
}

TEST_F(CmdExecuterTest, SegmentAndAngleGiveTheirPointsOnlyIntoInputsThatExist)
{
    TGeoObj* A = AddPoint(-2, 0);
    TGeoObj* B = AddPoint(2, 0);
    Add<TGShortLine>(A, B);
    Load();
    const QPoint onSegment = Screen(0, 0);
    ex.SetModus(CMD_MIDPOINT);   // a command whose inputs come as the kinds below
    struct Case { std::vector<int> kinds; int next; bool taken; };
    const Case cases[] = {
        {{CG_SEGMENT_OR_POINT, CG_POINT}, 2, true},
        {{CG_SEGMENT_OR_POINT, CG_SEGMENT_OR_POINT, CG_POINT}, 2, true},
        {{CG_SEGMENT_OR_POINT}, 0, false},   // one slot left: the segment is not taken
    };
    for (const Case& c : cases) {
        ex.SetInputKinds(c.kinds);
        TakeAt(onSegment);
        EXPECT_EQ(ex.NextInputIndex(), c.next) << c.kinds.size();
        EXPECT_EQ(ex.GetInputObj(0), c.taken ? Read(A) : nullptr) << c.kinds.size();
        EXPECT_EQ(ex.GetInputObj(1), c.taken ? Read(B) : nullptr) << c.kinds.size();
    }
    // In a later slot the same holds.
    ex.SetInputKinds({CG_POINT, CG_SEGMENT_OR_POINT});
    TakeAt(Screen(-2, 0));
    TakeAt(onSegment);
    EXPECT_EQ(ex.NextInputIndex(), 1);
    EXPECT_EQ(ex.GetInputObj(1), nullptr);
}

TEST_F(CmdExecuterTest, DraggingTheOriginOrShiftDraggingSpaceSlidesTheDrawing)
{
    src = NewDrawing(true);
    TGeoObj* A = AddPoint(2, 1);
    Load();
    for (const bool viaOrigin : {true, false}) {
        const QPoint before = Screen(2, 1);
        const QPoint start = viaOrigin ? Screen(0, 0) : Screen(-3, -2);
        const Qt::KeyboardModifiers mods = viaOrigin ? Qt::NoModifier : Qt::ShiftModifier;
        Press(start, mods);
        if (viaOrigin) {
            EXPECT_EQ(ex.Selected(), D().Items(0));
        }
        ex.MouseMoveProc(Qt::LeftButton, mods, start.x() + 30, start.y() + 20);
        ex.MouseUpProc(Qt::LeftButton, mods, start.x() + 30, start.y() + 20);
        const QPoint after = Screen(2, 1);
        EXPECT_EQ(after - before, QPoint(30, 20)) << viaOrigin;
        EXPECT_NEAR(Read(A)->X, 2.0, 1e-9);
    }
    EXPECT_EQ(host.cursor, 1);
}

// A drawing without the coordinate system's objects (another program's, or written by hand): its
// first object is the user's, dragged as any other, and the view stays where it is.
TEST_F(CmdExecuterTest, TheFirstObjectOfADrawingWithoutCoordinateSystemIsDraggedNotSlid)
{
    auto bare = std::make_unique<TGeoObjListe>(nullptr, &canvas, TRect{0, 0, 400, 300});
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(bare.get(), 1, 1, true);
    TGeoObj* first = bare->InsertObject(std::move(P));
    ASSERT_EQ(bare->CoSysCount(), 0);
    ex.SetGeoListe(std::move(bare));
    ASSERT_EQ(D().Items(0), first);
    const TPoint origin = D().WindowOrigin();
    const QPoint start = Screen(1, 1);
    Press(start);
    ASSERT_EQ(ex.Selected(), first);
    ex.MouseMoveProc(Qt::LeftButton, {}, start.x() + 40, start.y());
    ex.MouseUpProc(Qt::LeftButton, {}, start.x() + 40, start.y());
    EXPECT_EQ(D().WindowOrigin(), origin);
    EXPECT_NEAR(first->X, 2.0, 1e-9);
}

// A drawing whose list starts with an origin but no axes: hiding and showing the coordinate system
// toggles the origin alone, and erasing it (which only hides it) hides the origin alone; the user's
// points behind it stay as they are.
TEST_F(CmdExecuterTest, HidingAnOriginWithoutAxesLeavesThePointsBehindIt)
{
    std::unique_ptr<TGeoObjListe> read = NewDrawing();
    std::unique_ptr<TValTabData> vt;
    ASSERT_EQ(ReadGeoFile(planora::test::FixturesDir() + QStringLiteral("/repro/origin-without-axes.geo"), read, vt), 0);
    ex.SetGeoListe(std::move(read));
    ASSERT_EQ(D().CoSysCount(), 1);
    ASSERT_GE(D().LastValidObjIndex, 4);
    const bool shownAtFirst = D().Items(0)->ShowsAlways();
    for (const bool originShown : {!shownAtFirst, shownAtFirst}) {
        ex.ToggleHidden(D().Items(0));
        EXPECT_EQ(D().Items(0)->ShowsAlways(), originShown);
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(D().Items(i)->ShowsAlways()) << D().Items(i)->Name().toStdString();
    }
    ui.ExpectMessage(ModalResult::Yes);
    ex.EraseObject(D().Items(0));
    EXPECT_FALSE(D().Items(0)->ShowsAlways());
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(D().Items(i)->ShowsAlways()) << "erased: " << D().Items(i)->Name().toStdString();
}

TEST_F(CmdExecuterTest, AnimationKeysSwapDirectionWithoutTouchingTheButton)
{
    Load();
    ex.SetModus(215);
    EXPECT_EQ(win.Count(MSG_VIEWER_ANI_BUTTONS), 1);
    ex.KeyPressedProc(u'*', {});
    EXPECT_EQ(ex.Modus(), 214);
    ex.KeyPressedProc(u'*', {});
    EXPECT_EQ(ex.Modus(), 215);
    ex.KeyPressedProc(u'+', {});   // no animation source: nothing
    EXPECT_EQ(win.Count(MSG_VIEWER_ANI_BUTTONS), 1);
    // Outside an animation the keys do nothing; a click ends the animation.
    Press(Screen(1, 1));
    EXPECT_EQ(ex.Modus(), 0);
    ex.KeyPressedProc(u'*', {});
    EXPECT_EQ(ex.Modus(), 0);
}

TEST_F(CmdExecuterTest, EscWhileALocusRecordsDeletesIt)
{
    TGeoObj* P = AddPoint(1, 1);
    Load();
    auto locus = std::make_unique<TGLocLine>();
    locus->Init(&D(), Read(P));
    TGeoObj* L = D().InsertObject(std::move(locus));
    ASSERT_NE(L, nullptr);
    const int withLocus = D().LastValidObjIndex;
    ex.SetModus(CMD_LOCUS);
    EXPECT_EQ(Settings().LocusRecState, 1);
    Settings().LocusRecState = 4;
    ex.Break2DragMode();
    EXPECT_EQ(Settings().LocusRecState, 0);
    EXPECT_EQ(D().LastValidObjIndex, withLocus - 1);
    EXPECT_EQ(ex.Modus(), 0);
}

TEST_F(CmdExecuterTest, RememberedObjectsLapseOnEraseAndReload)
{
    TGeoObj* A = AddPoint(1, 1);
    Load();
    Hover(Screen(1, 1));
    ASSERT_EQ(ex.Selected(), Read(A));
    ex.SetLastMapping(Read(A));
    D().FreeObject(Read(A));
    EXPECT_EQ(ex.Selected(), nullptr);
    EXPECT_EQ(ex.LastMapping(), nullptr);
    EXPECT_TRUE(ex.Candidates().empty());

    // The same file again: the numbers return, the handles do not.
    Load();
    ex.SetModus(CMD_SEGMENT);
    TakeAt(Screen(1, 1));
    ASSERT_EQ(ex.GetInputObj(0), Read(A));
    Load();
    EXPECT_EQ(ex.GetInputObj(0), nullptr);
    EXPECT_EQ(ex.Selected(), nullptr);
    EXPECT_EQ(ex.NextInputIndex(), -1);
}

TEST_F(CmdExecuterTest, CursorFollowsTheNextInput)
{
    AddPoint(1, 1);
    Load();
    ex.SetModus(CMD_INTERSECTION);
    Hover(Screen(1, 1));
    EXPECT_EQ(ex.Cursor(), 3);   // a point does not fit an intersection
    ex.SetModus(CMD_SEGMENT);
    Hover(Screen(1, 1));
    EXPECT_EQ(ex.Cursor(), 4);
    EXPECT_EQ(host.cursor, 4);
}

TEST_F(CmdExecuterTest, ExecuteWithoutAnEntryReturnsToDragModeAndResultsReport)
{
    Load();
    ex.SetModus(88);
    ex.ExecuteCommand(0, 0);
    EXPECT_EQ(ex.Modus(), 0);
    // Even a mode that would stay after its command returns when it has nothing to execute.
    ex.SetModus(CMD_EDIT_TERM_MODE);
    ex.ExecuteCommand(0, 0);
    EXPECT_EQ(ex.Modus(), 0);
    const int aniMessages = win.Count(MSG_VIEWER_ANI_BUTTONS);
    ex.ExecuteCommand(0, 0);   // drag mode: nothing at all
    EXPECT_EQ(win.Count(MSG_VIEWER_ANI_BUTTONS), aniMessages);

    struct Case { int code; const char* text; };
    const Case cases[] = {
        {0, nullptr}, {1, nullptr}, {5, nullptr},
        {2, "Ein solches Objekt existiert schon und wird daher nicht nochmals erzeugt."},
        {3, "Falscher Objekt-Typ!"},
        {4, "Ein solches Objekt existierte schon als verborgenes Objekt;\r\nes wurde wieder sichtbar gemacht."},
        {6, "Es ist ein unbekannter Fehler aufgetreten."},
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        if (c.text)
            ui.ExpectMessage(ModalResult::OK);
        const std::size_t before = ui.Messages().size();
        ex.ReportInsertResult(c.code);
        const auto messages = ui.Messages();
        ASSERT_EQ(messages.size(), before + (c.text ? 1 : 0)) << c.code;
        if (c.text) {
            EXPECT_EQ(messages.back().text, QString::fromUtf8(c.text)) << c.code;
        }
    }
}

TEST_F(CmdExecuterTest, PressingANumberObjectStepsItUntilTheMouseIsUp)
{
    auto number = std::make_unique<TGNumberObj>();
    number->Init(src.get(), 250, 0.0, 1.0, 5.0, true);
    TGeoObj* N = src->InsertObject(std::move(number));
    Load();
    // A pixel where the number object is the first candidate.
    QPoint at(-1, -1);
    for (int y = 0; y < 300 && at.x() < 0; y += 2)
        for (int x = 0; x < 400 && at.x() < 0; x += 2)
            if (ex.GetMousedObject(x, y, CG_DRAGGABLE) == Read(N))
                at = QPoint(x, y);
    ASSERT_GE(at.x(), 0);
    Press(at);
    EXPECT_EQ(ex.GeoTimer().Status(), TGeoTimer::tsNumberAdjust);
    ex.MouseUpProc(Qt::LeftButton, {}, at.x(), at.y());
    EXPECT_EQ(ex.GeoTimer().Status(), TGeoTimer::tsIdle);
    // Erased while the timer steps it: the step looks it up and finds nothing (the sanitizer
    // build would catch a freed object reached).
    Press(at);
    D().FreeObject(Read(N));
    ex.GeoTimer().TimerEventProc();
    EXPECT_EQ(ex.Selected(), nullptr);
}

TEST_F(CmdExecuterTest, TheDragThatRecordsALocusEndsItWithTheDrawingsLocusOptions)
{
    TGeoObj* P = AddPoint(1, 1);
    Load();
    for (const int status : {0, 2}) {
        auto locus = std::make_unique<TGLocLine>();
        locus->Init(&D(), Read(P));
        auto* L = static_cast<TGLocLine*>(D().InsertObject(std::move(locus)));
        ASSERT_NE(L, nullptr);
        D().WriteNewLocLineStatus(status);
        Settings().LocusRecState = 3;   // the locus waits for its driving drag
        const QPoint at = Screen(Read(P)->X, Read(P)->Y);
        Press(at);
        EXPECT_EQ(Settings().LocusRecState, 4);
        ex.MouseMoveProc(Qt::LeftButton, {}, at.x() + 10, at.y());
        ex.MouseUpProc(Qt::LeftButton, {}, at.x() + 10, at.y());
        EXPECT_EQ(Settings().LocusRecState, 0);
        EXPECT_EQ(L->ReadIsSpline(), status == 2) << status;
        EXPECT_FALSE(L->ReadIsDynamic()) << status;   // a free generator is bound to no line
        EXPECT_EQ(ex.Selected(), nullptr);
    }
}

TEST_F(CmdExecuterTest, AnAngleGivesItsThreePointsOnlyIntoThreeInputs)
{
    TGeoObj* A = AddPoint(3, 0);
    TGeoObj* S = AddPoint(0, 0);
    TGeoObj* C = AddPoint(0, 3);
    TGeoObj* W = Add<TGAngle>(A, S, C);
    Load();
    QPoint at(-1, -1);
    for (int y = 0; y < 300 && at.x() < 0; y += 2)
        for (int x = 0; x < 400 && at.x() < 0; x += 2)
            if (ex.GetMousedObject(x, y, CG_ANY) == Read(W))
                at = QPoint(x, y);
    ASSERT_GE(at.x(), 0);
    ex.SetModus(CMD_MIDPOINT);
    ex.SetInputKinds({CG_ANGLE_OR_POINT, CG_POINT, CG_POINT});
    TakeAt(at);
    EXPECT_EQ(ex.NextInputIndex(), 3);
    EXPECT_EQ((std::vector<TGeoObj*>{ex.GetInputObj(0), ex.GetInputObj(1), ex.GetInputObj(2)}),
              (std::vector<TGeoObj*>{Read(A), Read(S), Read(C)}));
    // Two slots left: the angle is not taken.
    ex.SetInputKinds({CG_POINT, CG_ANGLE_OR_POINT, CG_POINT});
    TakeAt(Screen(3, 0));
    TakeAt(at);
    EXPECT_EQ(ex.NextInputIndex(), 1);
    EXPECT_EQ(ex.GetInputObj(1), nullptr);
}

TEST_F(CmdExecuterTest, TheExerciseCheckAsksForItsVariablesOfKnownKinds)
{
    AddPoint(1, 1);
    src->InsertObject(NewGeoObj<TGCheckControl>(src.get(), QStringLiteral("1"),
                                                QStringLiteral("P=Punkt\r\nx=Zahl\r\ng=Gerade\r\nk=Kreis"), QString()));
    Load();
    ex.SetModus(CMD_CHECK_SOLUTION);
    ASSERT_EQ(ex.InputCount(), 3);
    EXPECT_EQ(ex.GetNextExpType(), CG_POINT);
    TakeAt(Screen(1, 1));
    EXPECT_EQ(ex.GetNextExpType(), CheckVarTypeCode(QStringLiteral("Gerade")));
}
