// The executor's frame: the input check, the report of insertion and file results, the commands
// that feed a waiting term dialog, the single-constructor commands and what follows an execution.
#include "ExecutorTestEnv.h"

#include "constructions/GPolygon.h"

#include "figures/GAngle.h"
#include "figures/GMeasurement.h"
#include "platform/ClassRegistry.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"

#include <functional>

namespace exectest {
namespace {

using CommandExecutorTest = ExecutorTest;

// The texts are compared whole, line breaks included, so a changed word in the program has to be
// changed here too.
const QString ObjectExists = QStringLiteral("Ein solches Objekt existiert schon und wird daher nicht nochmals erzeugt.");
const QString HiddenShown =
    QStringLiteral("Ein solches Objekt existierte schon als verborgenes Objekt;\r\nes wurde wieder sichtbar gemacht.");
const QString NotAvailable = QStringLiteral("Dieser Befehl ist leider noch nicht verfügbar.");

TEST_F(CommandExecutorTest, SamePointTwiceCreatesNothingSilentlyAndEndsTheCommand)
{
    TGPoint* A = AddPoint(1, 1);
    const int before = ValidCount();
    // Both ends of the segment are the same point. Error code 1 is the refusal for this, and it is
    // one of the codes for which ReportError shows no box.
    Run(CMD_SEGMENT, {A, A});
    EXPECT_EQ(ex.ErrorCode, 1);
    EXPECT_EQ(ValidCount(), before);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(mode.Modus(), 0);
    // Even a silent refusal asks for one redraw, in keeping with what ReportError does for every
    // code but 0 in the table below.
    EXPECT_EQ(host.invalidates, 1);
    // A third input equal to the second counts as well.
    TGPoint* B = AddPoint(2, 1);
    Run(CMD_MARK_ANGLE, {A, B, B});
    EXPECT_EQ(ex.ErrorCode, 1);
    // The one object more is the point B added just above; the angle command itself made nothing.
    EXPECT_EQ(ValidCount(), before + 1);
}

TEST_F(CommandExecutorTest, EqualObjectsAreMergedAndReported)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(4, 2);
    // A visible midpoint exists: the information, nothing new.
    TGeoObj* M = Add<TGMiddlePt>(A, B);
    int before = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_MIDPOINT, {A, B});
    EXPECT_EQ(MessageTexts(), QStringList{ObjectExists});
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Information);
    EXPECT_EQ(ValidCount(), before);

    // A hidden one is made visible, with its own information.
    M->WriteShowsAlways(false);
    ui.ExpectMessage(ModalResult::OK);
    // The points are given in the other order on purpose: the midpoint of B and A is the same
    // object as that of A and B, and must be recognised as such.
    Run(CMD_MIDPOINT, {B, A});
    EXPECT_EQ(MessageTexts().last(), HiddenShown);
    EXPECT_TRUE(M->ShowsAlways());
    // The hidden midpoint was counted as valid all along, so showing it does not change the
    // number.
    EXPECT_EQ(ValidCount(), before);

    // One that was undone is restored without a word.
    Run(CMD_SEGMENT, {A, B});
    TGeoObj* S = LastValid();
    ASSERT_TRUE(S->IsExactly<TGShortLine>());
    before = ValidCount();
    // Takes the segment out of the valid part as an undo does, while the object itself stays
    // available for being restored.
    drawing->InvalidateObject(S);
    ASSERT_EQ(ValidCount(), before - 1);
    Run(CMD_SEGMENT, {A, B});
    EXPECT_EQ(ex.ErrorCode, ioRestored);
    EXPECT_EQ(ValidCount(), before);
    // The old segment itself is back. Had an equal one been made in its place, the count would
    // agree but this check would fail.
    EXPECT_TRUE(drawing->IsValidMember(S));
    // The messages add up over the test. Two are the ones from the midpoints, so the restored
    // segment brought none.
    EXPECT_EQ(ui.Messages().size(), 2u);
}

TEST_F(CommandExecutorTest, MissingInputIsAWrongObjectType)
{
    TGPoint* A = AddPoint(1, 1);
    const int before = ValidCount();
    ASSERT_TRUE(Enter(CMD_SEGMENT));
    // Only one of the segment's two ends is given before the command is executed by hand.
    Feed(A);
    ui.ExpectMessage(ModalResult::OK);
    ex.ExecuteCommand();
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Falscher Objekt-Typ!")});
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
    EXPECT_EQ(ValidCount(), before);
}

TEST_F(CommandExecutorTest, TranslationRotationAndPolygonTakeRepeatedInputs)
{
    TGPoint* A = AddPoint(1, 1);
    // Whatever these commands do with them, the same input twice is no refusal.
    ui.SetFailureHandler([](const QString&) {});
    for (int cmd : {CMD_TRANSLATE, CMD_ROTATE, CMD_POLYGON}) {
        ASSERT_TRUE(Enter(cmd));
        // The inputs are put straight into the start list, past Feed, so that the executor's own
        // check is what decides about the repeats.
        mode.Start.Add(A);
        mode.Start.Add(A);
        mode.Start.Add(A);
        ex.ExecuteCommand();
        // Only the refusal for equal inputs is ruled out. The commands may still fail for other
        // reasons, since three times the same point is hardly a sensible input for them.
        EXPECT_NE(ex.ErrorCode, 1) << cmd;
        mode.Reset2DragMode();
    }
}

TEST_F(CommandExecutorTest, TimerIsResetExceptWhileInputsMayKeepBlinking)
{
    TGPoint* A = AddPoint(1, 1);
    TGPoint* B = AddPoint(2, 1);
    // A segment resets the timer. A polygon does not, and neither does a segment while the locus
    // recording state is 2.
    struct Case {
        int cmd;
        int locusState;
        bool reset;
    } cases[] = {{CMD_SEGMENT, 0, true}, {CMD_POLYGON, 0, false}, {CMD_SEGMENT, 2, false}};
    // Only the timer counter matters here, so an unexpected message is not allowed to fail the
    // test.
    ui.SetFailureHandler([](const QString&) {});
    for (const Case& c : cases) {
        host.timerResets = 0;
        host.timerRunning = true;
        ASSERT_TRUE(Enter(c.cmd));
        // Set after the command has been entered and put back to 0 after the execution, because
        // the settings outlive the pass and would spoil the cases that follow.
        Settings().LocusRecState = c.locusState;
        mode.Start.Add(A);
        mode.Start.Add(B);
        ex.ExecuteCommand();
        EXPECT_EQ(host.timerResets, c.reset ? 1 : 0) << c.cmd << " " << c.locusState;
        Settings().LocusRecState = 0;
        mode.Reset2DragMode();
    }
}

TEST_F(CommandExecutorTest, ReportErrorShowsTheTextOfEachCode)
{
    const QString file = QStringLiteral("/tmp/a.geo");
    // The common first part of the write failures: 201 shows it alone, while 202, 203, 206 and 207
    // add their reason and advice.
    const QString failed = QStringLiteral("Die Datei \"/tmp/a.geo\"\r\nkonnte nicht korrekt geschrieben werden.");
    // A row with an empty text expects silence; its type is then not looked at. The last two rows,
    // -1 and 77, stand for codes without a text of their own, one below and one within the range
    // of the others.
    struct Case {
        int code;
        QString text;   // empty: no box
        MsgDlgType type;
    } cases[] = {
        {0, {}, MsgDlgType::Information},
        {1, {}, MsgDlgType::Information},
        {2, ObjectExists, MsgDlgType::Information},
        {3, QStringLiteral("Falscher Objekt-Typ!"), MsgDlgType::Error},
        {4, HiddenShown, MsgDlgType::Information},
        {5, {}, MsgDlgType::Information},
        {200, {}, MsgDlgType::Information},
        {201, failed, MsgDlgType::Error},
        {202,
         failed + QStringLiteral("\r\n\nOffenbar ist die Zieldatei schreibgeschützt.\r\nSpeichern Sie Ihre Zeichnung unter "
                                 "einem anderen Namen bzw. in einem\r\nanderen Verzeichnis, in dem Sie ausreichende "
                                 "Schreibrechte haben."),
         MsgDlgType::Error},
        {203,
         failed + QStringLiteral("\r\n\nEs ist nicht genügend Speicher verfügbar, um diese Datei zu erstellen.\r\nFalls Sie "
                                 "eine Bitmap-Datei mit hoher Auflösung speichern wollten,\r\nempfiehlt es sich, die "
                                 "gewünschte Auflösung zu reduzieren."),
         MsgDlgType::Error},
        {206,
         failed + QStringLiteral("\r\n\nOffenbar ist der Datenträger voll.\r\nSchaffen Sie dort Platz, oder speichern Sie "
                                 "Ihre Zeichnung\r\nauf einem anderen Datenträger."),
         MsgDlgType::Error},
        {207,
         failed + QStringLiteral("\r\n\nDie Datei gehört einem anderen Benutzer, und im Ordner \"/tmp\"\r\ndarf nur er "
                                 "sie ersetzen.\r\nSpeichern Sie Ihre Zeichnung unter einem anderen Namen bzw. in "
                                 "einem\r\nanderen Verzeichnis."),
         MsgDlgType::Error},
        {204,
         QStringLiteral("Der Typ der Datei \"/tmp/a.geo\"\r\nist unbekannt.\r\n\nPlanora kann keine Dateien dieses Typs "
                        "schreiben."),
         MsgDlgType::Warning},
        {-1, QStringLiteral("Es ist ein unbekannter Fehler aufgetreten."), MsgDlgType::Error},
        {77, QStringLiteral("Es ist ein unbekannter Fehler aufgetreten."), MsgDlgType::Error},
    };
    for (const Case& c : cases) {
        // Messages pile up over the whole table, so each row is measured against the number shown
        // before it.
        const std::size_t shown = ui.Messages().size();
        host.invalidates = 0;
        if (!c.text.isEmpty())
            ui.ExpectMessage(ModalResult::OK);
        ex.ReportError(c.code, file);
        if (c.text.isEmpty()) {
            EXPECT_EQ(ui.Messages().size(), shown) << c.code;
        } else {
            // Must hold before back() is read: without a new box that would be the message of an
            // earlier row, or there would be none at all.
            ASSERT_EQ(ui.Messages().size(), shown + 1) << c.code;
            EXPECT_EQ(ui.Messages().back().text, c.text) << c.code;
            EXPECT_EQ(ui.Messages().back().type, c.type) << c.code;
            EXPECT_EQ(ui.Messages().back().buttons, MbOK) << c.code;
        }
        // Every code but 0 asks for exactly one redraw, the silent ones 1, 5 and 200 included.
        EXPECT_EQ(host.invalidates, c.code == 0 ? 0 : 1) << c.code;
    }
}

TEST_F(CommandExecutorTest, WaitingTermDialogTakesNumberObjectsAndKeepsTheCommand)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    // A measured distance has a number as its value, which makes it an object the term dialog can
    // take, unlike the points it is made from.
    TGeoObj* D = Add<TGDistLine>(A, B);
    host.termDialogWaiting = true;
    Run(CMD_PICK_TERM_OBJECT, {D});
    EXPECT_EQ(host.termObjects, std::vector<TGeoObj*>{D});
    EXPECT_EQ(host.termFocus, 1);
    // The command stays active, so that further objects can be picked for the same term.
    EXPECT_EQ(mode.Modus(), CMD_PICK_TERM_OBJECT);
    // A point is no number: the dialog only gets the focus.
    Run(CMD_EDIT_GROUP, {A});
    // Both counters run on through the test: still one object handed over, but the focus given a
    // second time.
    EXPECT_EQ(host.termObjects.size(), 1u);
    EXPECT_EQ(host.termFocus, 2);
    // The group command does not take the focus when it handed over an object.
    Run(CMD_EDIT_GROUP, {D});
    EXPECT_EQ(host.termObjects.size(), 2u);
    EXPECT_EQ(host.termFocus, 2);
    EXPECT_EQ(mode.Modus(), CMD_EDIT_GROUP);
    // Without a waiting dialog the commands whose result comes from a dialog do nothing.
    host.termDialogWaiting = false;
    const int before = ValidCount();
    // Nothing is picked and no dialog supplied a result, so the command must end without an object
    // and without a message.
    Run(CMD_COORD_POINT, {});
    EXPECT_EQ(ValidCount(), before);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(mode.Modus(), 0);
}

TEST_F(CommandExecutorTest, CommandsWithoutACaseAreNotAvailable)
{
    ui.ExpectMessage(ModalResult::OK);
    std::vector<TGeoObj*> v{AddPoint(0, 0), AddPoint(1, 1), AddPoint(0, 1)};
    // The first point is repeated to close the outline: three corners make a list of four.
    v.push_back(v.front());
    // The polygon is a proper object, so the message comes from the executor having no case for
    // the command and not from a wrong input.
    Run(CMD_PICK_POLYGON, {drawing->InsertObject(NewGeoObj<TGPolygon>(drawing.get(), &v, true))});
    EXPECT_EQ(MessageTexts(), QStringList{NotAvailable});
    EXPECT_EQ(mode.Modus(), 0);
}

// Every single-constructor command creates its class with the inputs as parents in the order
// picked; a class that does not exist (yet) answers that the command is not available.
TEST_F(CommandExecutorTest, SingleConstructorCommandsCreateTheirClass)
{
    // The rows share one drawing and what they create stays in it. The inputs must therefore not
    // describe an object that is already there, or it would be merged and the count would not
    // rise. The circle row, for example, takes C and A because the circles about A and about C
    // through B exist already.
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(4, 0);
    TGPoint* C = AddPoint(1, 3);
    TGeoObj* L = Add<TGLongLine>(B, C);
    TGeoObj* L2 = Add<TGLongLine>(A, C);
    TGeoObj* K = Add<TGCircle>(A, B);
    TGeoObj* K2 = Add<TGCircle>(C, B);
    TGPoint* Far = AddPoint(9, 1);
    struct Row {
        int cmd;
        const char* cls;
        std::vector<TGeoObj*> inputs;
    } rows[] = {
        {CMD_RADICAL_AXIS, "TGChordal", {K, K2}},
        {CMD_POLAR, "TGPolare", {Far, K}},
        {CMD_POLE, "TGPol", {L, K}},
        {CMD_RAY, "TGHalfLine", {A, B}},
        {CMD_ARC, "TGArc", {B, A, C}},
        {CMD_VECTOR, "TGVector", {A, C}},
        {CMD_MEASURE_LENGTH, "TGDistLine", {A, Far}},
        {CMD_MEASURE_DISTANCE, "TGDistLine", {C, L2}},
        {CMD_SEGMENT, "TGShortLine", {A, B}},
        {CMD_LINE, "TGLongLine", {A, B}},
        {CMD_CIRCLE, "TGCircle", {C, A}},
        {CMD_CIRCLE_3P, "TGCircle3P", {A, B, Far}},
        {CMD_MIDPOINT, "TGMiddlePt", {A, C}},
        {CMD_PERP_BISECTOR, "TGMSenkr", {A, B}},
        {CMD_PARALLEL, "TGParall", {Far, L}},
        {CMD_MARK_ANGLE, "TGAngle", {B, A, C}},
        {CMD_ELLIPSE_FOCI, "TGEllipseF", {A, B, C}},
        {CMD_ELLIPSE_VERTEX, "TGEllipseS", {A, B, C}},
        {CMD_ELLIPSE_CONJUGATE, "TGEllipseK", {A, B, C}},
        {CMD_PARABOLA_FOCUS, "TGParabelF", {Far, L}},
        {CMD_HYPERBOLA_ASYMPTOTES, "TGHyperbelA", {L, L2, Far}},
        {CMD_HYPERBOLA_FOCI, "TGHyperbelF", {A, B, Far}},
    };
    for (const Row& r : rows) {
        const int shown = int(ui.Messages().size());
        const int before = ValidCount();
        // The registry decides what is expected of a row, so the table may name a class before it
        // is registered. Once it is, the same row demands the object and no longer the message.
        const bool exists = GeoClassRegistry().Find(QString::fromLatin1(r.cls)) != nullptr;
        if (!exists)
            ui.ExpectMessage(ModalResult::OK);
        // Entering, feeding and executing are done one by one here, so that a failed start is
        // reported with its command number.
        ASSERT_TRUE(Enter(r.cmd)) << r.cmd;
        for (TGeoObj* in : r.inputs)
            Feed(in);
        ex.ExecuteCommand();
        EXPECT_EQ(mode.Modus(), 0) << r.cmd;
        if (!exists) {
            ASSERT_EQ(int(ui.Messages().size()), shown + 1) << r.cmd;
            EXPECT_EQ(MessageTexts().last(), NotAvailable) << r.cmd;
            EXPECT_EQ(ValidCount(), before) << r.cmd;
            continue;
        }
        EXPECT_EQ(int(ui.Messages().size()), shown) << r.cmd;
        // Exactly one new valid object: fewer would mean a refusal or a merge, more a helper
        // object left in the valid part. The check also makes sure that LastValid below is the
        // row's own object.
        ASSERT_EQ(ValidCount(), before + 1) << r.cmd;
        TGeoObj* made = LastValid();
        EXPECT_EQ(made->ClassName(), QString::fromLatin1(r.cls)) << r.cmd;
        EXPECT_TRUE(made->ShowsAlways()) << r.cmd;
        // A class may keep more parents than were picked, so only the leading ones are compared,
        // and in picking order. The arc picked as B, A, C must have B as parent 0, A as parent 1
        // and C as parent 2.
        ASSERT_GE(made->Parent.Count(), int(r.inputs.size())) << r.cmd;
        for (std::size_t i = 0; i < r.inputs.size(); ++i)
            EXPECT_EQ(made->Parent[int(i)], r.inputs[i]) << r.cmd << " parent " << i;
    }
}

} // namespace
} // namespace exectest
