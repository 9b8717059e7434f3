// The command modes without widgets: entering a command from the table, refusing to abandon a
// half-done one, and the end of every command with its clean-up and auto-repeat.
#include "mainwin/CommandMode.h"

#include "constructions/GImage.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/RecordingCanvas.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"
#include "primitives/RegisterPrimitives.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace planora {
namespace {

// Drives a TCommandMode without a window: a fake host records what the mode asks of its
// surroundings, and a scripted UI service answers its questions. The fixture builds a fresh
// drawing with a coordinate system and lends it to the host, where the mode reaches it through
// ModeDrawing. Tests enter a command with SetNewModus or EnterPlainMode, may add a picked input,
// then leave through Reset2DragMode or MayLeaveActCommand and check the recorded calls. Answers
// must be queued before the call that asks, since TearDown expects none left over. The host's
// callbacks let a test re-enter the mode in the middle of a clean-up.
class FakeHost : public TCommandModeHost {
public:
    TGeoObjListe* ModeDrawing() override { return drawing; }
    void ShowMyHint(int hintId) override { hints.push_back(hintId); }
    void SelectToolPageOf(int cmd) override { pages.push_back(cmd); }
    void SetButtonDown(TSpBtn btn, bool down) override
    {
        // Releases leave no trace here, so pressed.back() is the button most recently put down,
        // not the latest change of any button.
        if (down)
            pressed.push_back(btn);
    }
    void ReleaseAllButtons() override { ++releases; }
    void ClickToolButton(TSpBtn btn) override
    {
        // Recorded before the callback runs, so the click is already in the list if onClick enters
        // another command.
        clicked.push_back(btn);
        if (onClick)
            onClick(btn);
    }
    bool ShiftHeld() const override { return shift; }
    void StartObjBlinking() override { ++blinkStarts; }
    void ResetTimer() override { ++timerResets; }
    void InvalidateDrawing() override {}
    void RepaintDrawing() override
    {
        ++repaints;
        if (onRepaint)
            onRepaint();
    }
    void InvalidateStatusBar() override {}
    void RestoreDefaultCursor() override {}
    void DiscardSelRect() override { ++selRectsDiscarded; }
    void CloseActiveTermWin() override {}
    void AbandonLocusRecording() override { ++lociAbandoned; }
    void DropUnfinishedMacro() override { ++macrosDropped; }
    void RunSaveCommand() override
    {
        // Counted even when the save is set to fail. Success shows solely in the cleared IsDirty,
        // which is how QuerySaveChanges can tell the two apart.
        ++saves;
        if (drawing && saveSucceeds)
            drawing->IsDirty = false;
    }

    // Borrowed from the fixture. It has to be set again whenever the host is replaced or the
    // drawing is rebuilt.
    TGeoObjListe* drawing = nullptr;
    std::vector<int> hints, pages;
    std::vector<TSpBtn> pressed, clicked;
    int releases = 0, blinkStarts = 0, timerResets = 0, repaints = 0, selRectsDiscarded = 0;
    int lociAbandoned = 0, macrosDropped = 0, saves = 0;
    bool shift = false;
    bool saveSucceeds = true;
    std::function<void()> onRepaint;
    std::function<void(TSpBtn)> onClick;
};

class ModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings are global, so they are reset before and after a test. Otherwise a changed
        // value such as LocusRecState would leak into the next one.
        ResetSettings();
        // At 40 pixels per cm the 400 x 300 canvas covers 10 by 7.5 cm.
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 40.0;
        Settings().PixPerCmX = Settings().PixPerCmY = 40.0;
        RegisterGeoClasses();
        RegisterPrimitiveClasses();
        RegisterCoordSysClasses();
        RegisterCoordSysClasses();
        // A failure reported by the scripted service becomes a test failure, but ADD_FAILURE lets
        // the test run on.
        ui.SetFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        canvas = std::make_unique<TRecordingCanvas>(TRect{0, 0, 400, 300});
        drawing = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        // The origin pixel (200, 150) is the centre of the 400 x 300 rectangle. The drawing now
        // holds the coordinate system's five objects, so it is not empty when a test starts.
        drawing->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        host.drawing = drawing.get();
    }
    void TearDown() override
    {
        // An answer still queued means that an expected question was not asked.
        EXPECT_EQ(ui.PendingAnswers(), 0);
        ResetSettings();
    }
    // Takes world coordinates. Ownership moves into the drawing, so the returned pointer is valid
    // only as long as the drawing keeps the object.
    TGeoObj* AddPoint(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(drawing.get(), x, y, true);
        return drawing->InsertObject(std::move(P));
    }
    // A picked input of the running command.
    void PickInput() { mode.Start.Add(AddPoint(1, 1)); }

    ScriptedUiService ui;
    UiServiceGuard guard{ui};
    std::unique_ptr<TRecordingCanvas> canvas;
    // Declared after the canvas so that it is destroyed first, as it was given a raw pointer to
    // it.
    std::unique_ptr<TGeoObjListe> drawing;
    FakeHost host;
    TSpBtnDataList buttons;
    // Must stay below host and buttons: members are built in declaration order, and this one is
    // built from both.
    TCommandMode mode{host, buttons};
};

TEST_F(ModesTest, EnteringACommandPreparesItsInputsPromptAndBlinking)
{
    struct Row {
        int cmd;
        int expectedCount;
        int firstKind;
        int hint;
        bool blinks;
    } rows[] = {
        {CMD_SEGMENT, 2, CG_POINT, 3, true},
        {CMD_BASE_POINT, 0, 0, 2, false},
        {CMD_POLYGON, 1, CG_POINT, 34, true},        // one input, but the vertices blink
        {CMD_HIDE_OBJECT, 1, CG_ANY, 33, false},
        {CMD_ROTATE, 3, CG_MAPPABLE, 53, true},
    };
    for (const Row& r : rows) {
        // Assigning a new host clears the counters and lists in place, so the mode still talks to
        // the same object. It also clears the drawing pointer, hence the next line.
        host = FakeHost{};
        host.drawing = drawing.get();
        ASSERT_TRUE(mode.SetNewModus(r.cmd, TSpBtn::None, true, true)) << r.cmd;
        EXPECT_EQ(mode.Modus(), r.cmd);
        EXPECT_EQ(mode.Start.ExpectedCount, r.expectedCount) << r.cmd;
        EXPECT_EQ(mode.Start.ExpectedType, r.firstKind) << r.cmd;
        // The row starts at 1 even for the base point, which expects no input at all.
        EXPECT_EQ(mode.Start.IL_Row, 1);
        EXPECT_EQ(mode.CommandTable().Row(mode.Start.IL_Line).Cmd, r.cmd);
        ASSERT_FALSE(host.hints.empty());
        EXPECT_EQ(host.hints.back(), r.hint) << r.cmd;
        EXPECT_EQ(host.blinkStarts, r.blinks ? 1 : 0) << r.cmd;
        EXPECT_EQ(host.pages, std::vector<int>{r.cmd});
        EXPECT_EQ(mode.LastSpeedButton(), buttons.GetSpeedBtnFromCommand(r.cmd));
        // Back to drag mode, which is modus 0, before the next row. The command just left stays
        // readable in PrevModus, and the last hint shown is 0.
        mode.Reset2DragMode();
        EXPECT_EQ(mode.Modus(), 0);
        EXPECT_EQ(mode.PrevModus(), r.cmd);
        EXPECT_EQ(host.hints.back(), 0);
    }
}

// Entering any command locks every picture first: one whose frame was shown for dragging is not
// draggable in the next command.
TEST_F(ModesTest, EnteringACommandLocksEveryPicture)
{
    QImage bmp(8, 8, QImage::Format_RGB32);
    bmp.fill(Qt::red);
    auto made = std::make_unique<TGImage>();
    made->InitFromBMP(drawing.get(), bmp, -2.0, 2.0, 2.0, -2.0);
    auto* picture = static_cast<TGImage*>(drawing->InsertObject(std::move(made)));
    ASSERT_NE(picture, nullptr);
    // By the table test above these expect two inputs, none and one, so the locking is shown not
    // to depend on the inputs.
    for (int cmd : {CMD_SEGMENT, CMD_BASE_POINT, CMD_HIDE_OBJECT}) {
        // The previous pass left the picture locked. Unlocking it and asserting that it is
        // draggable makes the check after SetNewModus meaningful.
        picture->WriteIsLocked(false);
        ASSERT_TRUE(picture->IsCompatibleWith(CG_DRAGGABLE));
        ASSERT_TRUE(mode.SetNewModus(cmd, TSpBtn::None, true, true)) << cmd;
        EXPECT_TRUE(picture->ReadIsLocked()) << cmd;
        EXPECT_FALSE(picture->IsCompatibleWith(CG_DRAGGABLE)) << cmd;
        mode.Reset2DragMode();
    }
}

TEST_F(ModesTest, UnknownCommandIsRefusedWithAMessage)
{
    ui.ExpectMessage(ModalResult::OK);
    EXPECT_FALSE(mode.SetNewModus(4711, TSpBtn::None, true, true));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Dies ist ein unbekannter Befehl!"));
    EXPECT_EQ(mode.Modus(), 0);
}

TEST_F(ModesTest, HalfDoneCommandsAskBeforeTheyAreAbandoned)
{
    // No input yet: another command may follow without a question.
    ASSERT_TRUE(mode.SetNewModus(CMD_SEGMENT, TSpBtn::None, true, true));
    EXPECT_TRUE(mode.SetNewModus(CMD_LINE, TSpBtn::None, true, true));
    // With a picked input the user is asked; No keeps the running command and its button.
    PickInput();
    ui.ExpectMessage(ModalResult::No);
    EXPECT_FALSE(mode.SetNewModus(CMD_CIRCLE, TSpBtn::None, true, true));
    EXPECT_EQ(mode.Modus(), CMD_LINE);
    EXPECT_EQ(mode.Start.Count(), 1);
    EXPECT_EQ(host.pressed.back(), TSpBtn::SB_LongLine);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Dieses Kommando würde die Ausführung des laufenden Befehls "
                                                     "abbrechen.\r\nWollen Sie das wirklich ?"));
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
    // Yes ends it and enters the new one.
    ui.ExpectMessage(ModalResult::Yes);
    EXPECT_TRUE(mode.SetNewModus(CMD_CIRCLE, TSpBtn::None, true, true));
    EXPECT_EQ(mode.Modus(), CMD_CIRCLE);
    EXPECT_TRUE(mode.Start.IsEmpty());
    // The running command itself may always be asked for again.
    PickInput();
    // No answer is queued here, so a question would make the test fail.
    EXPECT_TRUE(mode.MayLeaveActCommand(CMD_CIRCLE));
    EXPECT_EQ(mode.Start.Count(), 1);
}

TEST_F(ModesTest, GroupCommandsRefuseOthersSilently)
{
    mode.EnterPlainMode(CMD_GROUP_MEMBERS);
    // Nothing has been picked, yet the group mode refuses. A table command without inputs would
    // let the other one in.
    EXPECT_FALSE(mode.MayLeaveActCommand(CMD_SEGMENT));
    EXPECT_EQ(mode.Modus(), CMD_GROUP_MEMBERS);
    mode.EnterPlainMode(CMD_EDIT_GROUP);
    EXPECT_FALSE(mode.MayLeaveActCommand(CMD_SEGMENT));
    EXPECT_TRUE(mode.MayLeaveActCommand(CMD_GROUP_MEMBERS));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ModesTest, ResetInDragModeOnlyReleasesTheButtons)
{
    mode.Reset2DragMode();
    EXPECT_EQ(host.releases, 1);
    // With no command to end, the reset stops before the timer and the prompt are touched.
    EXPECT_EQ(host.timerResets, 0);
    EXPECT_TRUE(host.hints.empty());
}

TEST_F(ModesTest, ResetCalledFromItsOwnCleanUpReturnsAtOnce)
{
    ASSERT_TRUE(mode.SetNewModus(CMD_EDIT_STYLE, TSpBtn::None, true, true));   // ends with a repaint
    int nestedResets = 0;
    host.onRepaint = [&] {
        ++nestedResets;
        mode.Reset2DragMode();
    };
    mode.Reset2DragMode();
    // Had the nested reset run in full, it would have repainted again and raised this count.
    EXPECT_EQ(nestedResets, 1);
    EXPECT_EQ(host.timerResets, 1);   // the nested call did nothing
    EXPECT_EQ(mode.Modus(), 0);
    EXPECT_EQ(mode.PrevModus(), CMD_EDIT_STYLE);
}

TEST_F(ModesTest, CommandEnteredDuringTheCleanUpKeepsItsPrompt)
{
    ASSERT_TRUE(mode.SetNewModus(CMD_EDIT_STYLE, TSpBtn::None, true, true));
    host.onRepaint = [&] {
        host.onRepaint = nullptr;
        mode.SetNewModus(CMD_SEGMENT, TSpBtn::None, true, true);
    };
    mode.Reset2DragMode();
    EXPECT_EQ(mode.Modus(), CMD_SEGMENT);
    // Hint 3 is the segment's prompt. A plain reset ends on hint 0, which must not overwrite the
    // prompt of a command entered meanwhile.
    EXPECT_EQ(host.hints.back(), 3);
}

TEST_F(ModesTest, UnfinishedMacroIsDroppedOnlyWhenFlagged)
{
    for (bool unfinished : {true, false}) {
        host.macrosDropped = 0;
        mode.EnterPlainMode(CMD_NEW_MACRO);
        mode.MacroState = 1;
        mode.MacroUnfinished = unfinished;
        mode.Reset2DragMode();
        // The flag alone decides whether the host drops the macro; MacroState goes back to 0 in
        // both passes.
        EXPECT_EQ(host.macrosDropped, unfinished ? 1 : 0);
        EXPECT_EQ(mode.MacroState, 0);
        EXPECT_FALSE(mode.MacroUnfinished);
    }
}

TEST_F(ModesTest, AbandonedLocusRecordingIsCleanedUp)
{
    Settings().LocusRecState = 1;
    ui.ExpectMessage(ModalResult::Yes);
    EXPECT_TRUE(mode.MayLeaveActCommand(CMD_SEGMENT));   // drag mode counts as the recording
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Dieser Befehl würde die laufende Ortslinien-Aufzeichnung "
                                                    "abbrechen.\r\nWollen Sie das wirklich ?"));
    EXPECT_EQ(host.lociAbandoned, 1);
    EXPECT_EQ(Settings().LocusRecState, 0);
}

TEST_F(ModesTest, AutoRepeatRestartsTheButtonsCommand)
{
    // Shift held while the command is entered switches the repetition on.
    host.shift = true;
    host.onClick = [&](TSpBtn btn) { mode.SetNewModus(buttons.GetCommandFromSpeedBtn(btn), btn, true, true); };
    ASSERT_TRUE(mode.SetNewModus(CMD_SEGMENT, TSpBtn::SB_ShortLine, true, true));
    EXPECT_TRUE(mode.AutoRepeat());
    // Released before the reset to show that the repetition, once switched on, no longer depends
    // on the key and survives the restart by onClick.
    host.shift = false;
    mode.Reset2DragMode();   // as after executing
    EXPECT_EQ(host.clicked, std::vector<TSpBtn>{TSpBtn::SB_ShortLine});
    EXPECT_EQ(mode.Modus(), CMD_SEGMENT);
    EXPECT_TRUE(mode.AutoRepeat());
    // Abandoning it for another command ends the repetition.
    EXPECT_TRUE(mode.SetNewModus(CMD_LINE, TSpBtn::None, true, true));
    EXPECT_EQ(host.clicked.size(), 1u);
    EXPECT_FALSE(mode.AutoRepeat());
}

TEST_F(ModesTest, AutoRepeatOfAMappingMapsWithTheSameMapping)
{
    host.shift = true;
    ASSERT_TRUE(mode.SetNewModus(CMD_ROTATE, TSpBtn::SB_RotateObj, true, true));
    mode.Reset2DragMode();
    // A mapping is repeated by changing to this mode, not by clicking its button again, so the
    // clicked list stays empty.
    EXPECT_EQ(mode.Modus(), CMD_REPEAT_MAPPING);
    EXPECT_TRUE(host.clicked.empty());
}

// Only the coordinate system's own objects are hidden again: an origin with fewer than two axes
// hides itself and the axis it has, never the objects behind it.
TEST_F(ModesTest, AreaCommandOffersToHideTheCoordinateSystemAgain)
{
    struct Case {
        const char* name;
        // Later objects move down when one is freed, so the same index can be named twice: freeing
        // 1 and then 1 again leaves just the origin at index 0.
        std::vector<int> freed;   // indices freed in turn (with their descendants)
        int coSys;                // the coordinate system's objects left
        int hidden;               // the leading objects hidden again
    } cases[] = {
        {"whole coordinate system", {}, 5, 3},
        {"origin and x axis", {2, 2}, 2, 2},
        {"origin alone", {1, 1}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawing = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        drawing->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        // The old drawing was destroyed by the assignment above, so the host needs the new pointer
        // before the mode is used.
        host.drawing = drawing.get();
        for (int i : c.freed)
            drawing->FreeObject(drawing->Items(i));
        AddPoint(1, 1);
        AddPoint(2, 1);
        ASSERT_EQ(drawing->CoSysCount(), c.coSys);
        mode.CoSysWasInvisible = true;
        ASSERT_TRUE(mode.SetNewModus(CMD_INTEGRAL_AREA, TSpBtn::None, true, true));
        // Queued after entering, because the question comes when the command ends. Yes hides the
        // objects again.
        ui.ExpectMessage(ModalResult::Yes);
        mode.Reset2DragMode();
        EXPECT_FALSE(mode.CoSysWasInvisible);
        EXPECT_EQ(ui.Messages().back().text,
                  QStringLiteral("Das Koordinatensystem war zuvor unsichtbar gewesen.\r\nSoll es nun wieder verborgen werden?"));
        for (int i = 0; i <= drawing->LastValidObjIndex; ++i) {
            if (!drawing->Items(i)->IsKindOf("TGaugePoint")) {
                // With the origin alone, index 0 must be hidden while the added points at 1 and 2
                // still show. With the whole system, 0 to 2 are hidden and the points sit at 5 and
                // 6.
                EXPECT_EQ(drawing->Items(i)->ShowsAlways(), i >= c.hidden) << i;
            }
        }
    }
}

TEST_F(ModesTest, SaveQuestionOnlyForAChangedDrawingWithObjects)
{
    drawing->IsDirty = true;
    EXPECT_TRUE(mode.QuerySaveChanges());   // only the coordinate system
    AddPoint(1, 2);
    drawing->IsDirty = true;
    struct Row {
        ModalResult answer;
        bool saveSucceeds;
        bool result;
        int saves;
    } rows[] = {
        {ModalResult::Cancel, true, false, 0},
        {ModalResult::No, true, true, 0},
        {ModalResult::Yes, true, true, 1},
        {ModalResult::Yes, false, false, 1},   // a failed save keeps the drawing
    };
    for (const Row& r : rows) {
        // A successful save in an earlier row clears the flag, and without it no question would be
        // asked.
        drawing->IsDirty = true;
        host.saves = 0;
        host.saveSucceeds = r.saveSucceeds;
        ui.ExpectMessage(r.answer);
        // True means the drawing may be given up: No allows it without saving, Cancel forbids it,
        // and Yes allows it only if the save worked.
        EXPECT_EQ(mode.QuerySaveChanges(), r.result) << int(r.answer);
        EXPECT_EQ(host.saves, r.saves);
    }
    EXPECT_EQ(ui.Messages().back().buttons, MbYesNoCancel);
}

} // namespace
} // namespace planora
