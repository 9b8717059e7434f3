/*
 * The fixture wires a mode object and an executor to one shared drawing, so a test can run a whole
 * command and then read what changed. A command is first entered in the mode, which sets up the
 * list of inputs; objects are then fed into that list, and the executor works on what was
 * collected. Requests to the window end in counters and lists on the two hosts, while questions to
 * it are answered from plain fields that a test sets beforehand. The drawing pointers of both
 * hosts are filled in during set-up, so no command can be entered before that has run.
 */
#pragma once
// A command executor without widgets: fake hosts of the modes and the executor that record what
// the window would be asked to do, a drawing with its coordinate system, the engine registered,
// a scripted UiService that fails the test on any unexpected box, and helpers that enter a
// command, feed it inputs as the command table expects them and execute it.
#include "mainwin/CommandExecutor.h"
#include "mainwin/CommandMode.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace exectest {

using namespace planora;

// Stands in for the window on the mode's side. Hints, clicked buttons and timer resets are
// recorded, the other requests are swallowed, and Shift always counts as released.
class FakeModeHost : public TCommandModeHost {
public:
    TGeoObjListe* ModeDrawing() override { return drawing; }
    void ShowMyHint(int hintId) override { hints.push_back(hintId); }
    void SelectToolPageOf(int) override {}
    void SetButtonDown(TSpBtn, bool) override {}
    void ReleaseAllButtons() override {}
    void ClickToolButton(TSpBtn btn) override { clicked.push_back(btn); }
    bool ShiftHeld() const override { return false; }
    void StartObjBlinking() override {}
    void ResetTimer() override { ++timerResets; }
    void InvalidateDrawing() override {}
    void RepaintDrawing() override {}
    void InvalidateStatusBar() override {}
    void RestoreDefaultCursor() override {}
    void DiscardSelRect() override {}
    void CloseActiveTermWin() override {}
    void AbandonLocusRecording() override {}
    void DropUnfinishedMacro() override {}
    void RunSaveCommand() override {}

    // Borrowed from the fixture, which owns the drawing; null until SetUp assigns it.
    TGeoObjListe* drawing = nullptr;
    std::vector<int> hints;
    std::vector<TSpBtn> clicked;
    int timerResets = 0;
};

// Stands in for the window on the executor's side. Nothing is cleared between commands, so a test
// that runs two commands sees the sum of both in the counters and lists.
class FakeExecHost : public TCommandExecutorHost {
public:
    TGeoObjListe* ExecDrawing() override { return drawing; }
    int LastXM() const override { return lastX; }
    int LastYM() const override { return lastY; }
    bool TimerRunning() const override { return timerRunning; }
    void ExecResetTimer() override
    {
        // Besides being counted, the reset clears the flag, so a test that set timerRunning to
        // true sees TimerRunning() answer false from here on.
        ++timerResets;
        timerRunning = false;
    }
    void ExecShowHint(int hintId) override { hints.push_back(hintId); }
    void ExecInvalidateDrawing() override { ++invalidates; }
    void ExecRepaintDrawing() override { ++repaints; }
    void ExecRefreshAnimationButtons() override { ++animationRefreshes; }
    bool TermDialogWaiting() const override { return termDialogWaiting; }
    void AddObjToTermDialog(TGeoObj& obj) override { termObjects.push_back(&obj); }
    void FocusTermDialog() override { ++termFocus; }
    void SetXorPenMode(bool on) override { xorPen = on; }
    void ExecNameObject(TGeoObj& obj) override { named.push_back(&obj); }
    bool ExecAltHeld() const override { return altHeld; }
    TCurrentStyle ExecCurrentStyle() const override { return style; }
    void ExecTakeStyleFromObj(TGeoObj& obj) override { stylesTaken.push_back(&obj); }
    void ExecRefreshAfterErase() override { ++eraseRefreshes; }
    void ExecStartObjBlinking() override { ++blinkStarts; }
    void ExecSetCurrentFill(std::uint32_t colour, int pattern) override
    {
        // The proposal is written into the style that ExecCurrentStyle hands out, so a later
        // command in the same test picks up the new fill.
        style.FillColour = colour;
        style.FillPattern = pattern;
        ++fillProposals;
    }
    QString ExecValueText(int index) const override
    {
        // Any index outside the list gives an empty text: with two entries, 0 and 1 return them,
        // while -1 and 2 return an empty string.
        return index >= 0 && index < valueTexts.size() ? valueTexts[index] : QString();
    }
    void ExecOpenRiemannDialog(const QString& count) override { riemannCounts.push_back(count); }
    void ExecUpdateValueTable() override { ++valueTableUpdates; }
    void ExecArmRecording(int cmd) override { armed.push_back(cmd); }
    void ExecCollectNextGenerator() override { ++generatorRequests; }
    void ExecAdvanceAffinePage() override { ++affinePageSteps; }
    QString ExecCloseAffinePage() override
    {
        ++affinePageCloses;
        return QStringLiteral("Scherung");
    }
    int ExecAskImagePoint(const QString&, const QString&) override
    {
        ++imagePointQuestions;
        return imagePointAnswer;
    }
    bool ExecAffineSuccessPage(const QString&) override
    {
        // Each closing page adds one letter, S, F or E, so the string keeps the order as well as
        // the number: a failure page followed by a success page reads "FS".
        closingPages.push_back('S');
        return applyAtOnce;
    }
    bool ExecAffineFailurePage(const QString&) override
    {
        closingPages.push_back('F');
        return keepInvalid;
    }
    void ExecAffineExistsPage(const QString&) override { closingPages.push_back('E'); }
    int ExecMacroNum() const override { return macroNum; }
    int ExecMacroStep() const override { return macroStep; }
    // Written to the same field that ExecMacroStep reads, so the step reached carries over to the
    // next call.
    void ExecSetMacroStep(int step) override { macroStep = step; }
    bool ExecCheckResultWindow(bool success, bool linkOffered) override
    {
        resultWindows.push_back({success, linkOffered});
        return goOnChecked;
    }
    void ExecOpenLinkedDrawing(const QString& link) override { openedLinks << link; }

    TGeoObjListe* drawing = nullptr;
    int lastX = 0, lastY = 0;
    bool timerRunning = false;
    bool termDialogWaiting = false;
    bool xorPen = false;
    std::vector<int> hints;
    std::vector<TGeoObj*> termObjects;
    std::vector<TGeoObj*> named;
    std::vector<TGeoObj*> stylesTaken;
    bool altHeld = false;
    TCurrentStyle style;
    int eraseRefreshes = 0;
    int blinkStarts = 0;
    int fillProposals = 0;
    QStringList valueTexts;
    QStringList riemannCounts;
    std::vector<int> armed;
    int generatorRequests = 0;
    int affinePageSteps = 0, affinePageCloses = 0, imagePointQuestions = 0;
    int imagePointAnswer = 2;
    bool applyAtOnce = false, keepInvalid = false;
    std::string closingPages;
    int macroNum = -1, macroStep = 0;
    // The check's result windows (success, link offered) and whether the link option was checked.
    std::vector<std::pair<bool, bool>> resultWindows;
    bool goOnChecked = false;
    QStringList openedLinks;
    int timerResets = 0, invalidates = 0, repaints = 0, animationRefreshes = 0, termFocus = 0;
    int valueTableUpdates = 0;
};

// Each test gets a fresh fixture with its own drawing, hosts, mode and executor; the settings are
// global and are therefore reset at both ends.
class ExecutorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSettings();
        // Set after the reset, which would otherwise discard them. At 40 pixels per cm the 400 by
        // 300 canvas spans 10 by 7.5 cm, whatever screen the test runs on.
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        InitEngine();
        InstallPointConversions();
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        canvas = std::make_unique<TRecordingCanvas>(TRect{0, 0, 400, 300});
        drawing = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        // 200 and 150 are half the canvas width and height.
        drawing->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        modeHost.drawing = drawing.get();
        host.drawing = drawing.get();
    }
    void TearDown() override
    {
        // An answer still queued means that a box the test expected never appeared; the failure
        // handler covers the opposite case.
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ResetSettings();
    }

    // A free point at the world position (x, y).
    TGPoint* AddPoint(double x, double y, bool visible = true)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(drawing.get(), x, y, visible);
        // Ownership moves into the drawing, so the returned pointer must not be deleted by the
        // test.
        return static_cast<TGPoint*>(drawing->InsertObject(std::move(P)));
    }
    template <class T, class... Args>
    T* Add(Args&&... args)
    {
        // A final true is added after the caller's arguments: Add<TGCircle>(M, R) builds from the
        // drawing, M, R and true. A class that takes no such last argument has to be made with
        // NewGeoObj directly.
        return static_cast<T*>(drawing->InsertObject(NewGeoObj<T>(drawing.get(), std::forward<Args>(args)..., true)));
    }
    // The next click lands on the world position (x, y).
    void ClickAtWorld(double x, double y)
    {
        // Fills the host's last mouse position, and the next line gives the drawing the same
        // pixel, so both sources agree on where the click was.
        drawing->GetWinCoords(x, y, host.lastX, host.lastY);
        drawing->WriteLastMousePos(TPoint{host.lastX, host.lastY});
    }

    // Enters cmd as a menu item would.
    bool Enter(int cmd) { return mode.SetNewModus(cmd, TSpBtn::None, false, false); }
    // Adds an input the way picking does: it must fit the kind the table expects next.
    void Feed(TGeoObj* obj)
    {
        // The row is looked up before the object is added, using the line the input list is on at
        // that moment.
        const TCmdRow& row = mode.CommandTable().Row(mode.Start.IL_Line);
        if (mode.Start.ExpectedType > 0) {
            // A misfit is reported but does not stop the helper; the object is still added. An
            // expected type of zero or less skips the check.
            EXPECT_TRUE(obj->IsCompatibleWith(mode.Start.ExpectedType))
                << obj->ClassName().toStdString() << " for input kind " << mode.Start.ExpectedType;
        }
        mode.Start.Add(obj);
        // Must follow the Add, because the next kind is looked up by the number of inputs already
        // collected.
        mode.Start.ExpectedType = NextInputKind(row, mode.Start.Count());
        ++mode.Start.IL_Row;
    }
    // Enters cmd, feeds the inputs and executes it.
    void Run(int cmd, std::initializer_list<TGeoObj*> inputs)
    {
        // A refused command leaves only this helper, so nothing is fed or executed, but the
        // calling test carries on with its next statement.
        ASSERT_TRUE(Enter(cmd)) << cmd;
        for (TGeoObj* obj : inputs)
            Feed(obj);
        ex.ExecuteCommand();
    }

    // The field is an index, hence the plus one: a last valid index of 6 means 7 objects.
    [[nodiscard]] int ValidCount() const { return drawing->LastValidObjIndex + 1; }
    // The valid objects of exactly class T, in list order.
    template <class T>
    [[nodiscard]] std::vector<T*> ValidOf() const
    {
        std::vector<T*> found;
        // The bound is inclusive and stops before the objects kept behind it, such as erased ones
        // waiting for undo.
        for (int i = 0; i <= drawing->LastValidObjIndex; ++i)
            if (drawing->Items(i)->IsExactly<T>())
                found.push_back(static_cast<T*>(drawing->Items(i)));
        return found;
    }
    [[nodiscard]] TGeoObj* LastValid() const { return drawing->Items(drawing->LastValidObjIndex); }
    [[nodiscard]] QStringList MessageTexts() const
    {
        QStringList texts;
        for (const MessageBoxRequest& m : ui.Messages())
            texts << m.text;
        return texts;
    }

    // The order of these members matters. The guard needs a constructed service, the drawing holds
    // a raw pointer to the canvas, and the mode and executor hold on to members declared above
    // them. Destruction runs in reverse, so each user goes before what it uses.
    ScriptedUiService ui;
    UiServiceGuard uiGuard{ui};
    std::unique_ptr<TRecordingCanvas> canvas;
    std::unique_ptr<TGeoObjListe> drawing;
    FakeModeHost modeHost;
    FakeExecHost host;
    TSpBtnDataList buttons;
    TCommandMode mode{modeHost, buttons};
    TCommandExecutor ex{host, mode};
};

} // namespace exectest
