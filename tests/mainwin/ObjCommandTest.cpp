// The editing commands without widgets: hiding and showing with name labels, the erase rules
// (questions by count, plain points kept, objects freed for good, the coordinate system),
// restyling and taking a style, naming through the stand-in objects, binding text boxes.
#include "ExecutorTestEnv.h"

#include "constructions/GDoubleIntersection.h"
#include "figures/CoordSys.h"
#include "figures/GArea.h"
#include "model/GComment.h"
#include "model/GName.h"
#include "platform/ResourceStrings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"

namespace exectest {
namespace {

// Commands run on a small drawing, and the fakes of the base class record what they ask of their
// surroundings: ui keeps the messages, host the refreshes, hints, styles taken and objects named.
// Two kinds of removal are told apart. An erased object stays in the drawing behind the last valid
// index and can come back, while a freed one is no longer a member at all.
class ObjCommandTest : public ExecutorTest {
protected:
    TGShortLine* Segment(TGeoObj* A, TGeoObj* B) { return Add<TGShortLine>(A, B); }
    TGeoObj* LabelOf(TGeoObj* GO) const
    {
        // HasNameObj hands the label out through its argument. Without a label the result is null,
        // so a test has to check it before following it.
        TGeoObj* label = nullptr;
        return GO->HasNameObj(label) ? label : nullptr;
    }
    bool IsDeleted(const TGeoObj* GO) const
    {
        // False for a freed object too, because that one is no member any more. Use IsMember to
        // test for freeing.
        return drawing->IsMember(GO) && drawing->IndexOf(GO) > drawing->LastValidObjIndex;
    }
    QString EraseQuestion() const { return ResStr(23303); }
    // As a context menu runs a command: its object is the input, whatever the picking accepts.
    void RunOn(int cmd, TGeoObj* GO)
    {
        // The command is entered first and gets its object afterwards. A failed assertion ends
        // this helper but not the calling test.
        ASSERT_TRUE(Enter(cmd));
        mode.Start.Add(GO);
        ex.ExecuteCommand();
    }
};

TEST_F(ObjCommandTest, HidingAndShowingTakesTheNameLabelAlongAndAShownLabelShowsItsObject)
{
    TGPoint* P = AddPoint(1, 1);
    // Switching the name on gives the point a label that is an object of its own, with its own
    // visibility.
    P->WriteShowNameInNameObj(true);
    TGeoObj* label = LabelOf(P);
    ASSERT_NE(label, nullptr);

    // The same command works both ways: it hides an object that is shown and shows one that is
    // hidden. Here it hides the point, and the label has to follow.
    Run(CMD_HIDE_OBJECT, {P});
    EXPECT_FALSE(P->ShowsAlways());
    EXPECT_FALSE(label->ShowsAlways());
    // The command is over after one object; compare restyling, which stays active.
    EXPECT_EQ(mode.Modus(), 0);

    // The label of a hidden object, shown again on its own, brings its object back.
    Run(CMD_HIDE_OBJECT, {label});
    EXPECT_TRUE(label->ShowsAlways());
    EXPECT_TRUE(P->ShowsAlways());

    // Objects shown for the moment during the command are hidden again first.
    TGPoint* Q = AddPoint(2, 2, false);
    // Q was created hidden, so this makes it visible for the moment without changing its lasting
    // state.
    drawing->MakeHiddenObjectsTempVisible();
    EXPECT_TRUE(Q->ShowsOnlyNow());
    // P is what the command works on; Q is not an input. Its momentary visibility still has to
    // end, and it must not turn into a lasting one.
    Run(CMD_HIDE_OBJECT, {P});
    EXPECT_FALSE(Q->ShowsOnlyNow());
    EXPECT_FALSE(Q->ShowsAlways());
}

// What counts is the number of objects marked for erasing. AB alone is one, so nothing is asked. A
// takes AB with it, which makes two, so the question comes. B is an end of the segment but depends
// on nothing, so it stays.
TEST_F(ObjCommandTest, ErasingAsksByTheNumberOfMarkedObjectsAndKeepsDependentPlainPoints)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    TGShortLine* AB = Segment(A, B);
    const int before = ValidCount();

    // A segment and nothing on it: no question, gone, and undo brings it back.
    Run(CMD_ERASE_OBJECT, {AB});
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(IsDeleted(AB));
    EXPECT_EQ(ValidCount(), before - 1);
    EXPECT_EQ(host.eraseRefreshes, 1);
    // Erasing has just moved the segment behind the valid objects, so revalidating the same
    // pointer is enough to restore the count.
    drawing->RevalidateObject(AB);
    EXPECT_EQ(ValidCount(), before);

    // A point the segment hangs on: the counted question; No keeps everything and every mark.
    ui.ExpectMessage(ModalResult::No);
    Run(CMD_ERASE_OBJECT, {A});
    ASSERT_EQ(MessageTexts().size(), 1);
    EXPECT_EQ(MessageTexts()[0], EraseQuestion());
    EXPECT_EQ(ValidCount(), before);
    // The marks are set before the question is asked, so the No branch has to take them off again.
    EXPECT_EQ(drawing->MarkedObjCount(), 0);

    // Yes: the point and the segment go; the other end stays.
    ui.ExpectMessage(ModalResult::Yes);
    // The same input as before with the other answer, which shows that the refused attempt left
    // nothing behind.
    Run(CMD_ERASE_OBJECT, {A});
    EXPECT_TRUE(IsDeleted(A));
    EXPECT_TRUE(IsDeleted(AB));
    EXPECT_TRUE(drawing->IsValidMember(B));
    EXPECT_EQ(drawing->MarkedObjCount(), 0);
}

TEST_F(ObjCommandTest, ErasingALineDetachesAPointBoundToItAndFreesAFixedSegmentForGood)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(4, 0);
    TGShortLine* AB = Segment(A, B);
    auto bound = std::make_unique<TGPoint>();
    bound->InitAtWorld(drawing.get(), 2, 0, true);
    auto* Q = static_cast<TGPoint*>(drawing->InsertObject(std::move(bound)));
    // The point is created free at (2, 0), on the segment from (0, 0) to (4, 0), and bound
    // afterwards. This makes it a child that would go with the segment if plain points were not
    // kept.
    Q->BecomesChildOf(AB);

    // The bound point is a plain point: it is not marked, so nothing is asked.
    Run(CMD_ERASE_OBJECT, {AB});
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_TRUE(drawing->IsValidMember(Q));
    // Surviving is not enough: a link to the erased segment has to be removed from the point as
    // well.
    EXPECT_TRUE(Q->Parent.IsEmpty());

    TGPoint* C = AddPoint(0, 2);
    TGPoint* D = AddPoint(3, 2);
    // C and D are 3 apart, which agrees with the 3.0 passed for the segment.
    auto* fixed = static_cast<TGFixLine*>(
        drawing->InsertObject(NewGeoObj<TGFixLine>(drawing.get(), C, D, 3.0, true)));
    Run(CMD_ERASE_OBJECT, {fixed});
    // Unlike AB above, the fixed segment leaves the drawing altogether and cannot be revalidated.
    // From here on its pointer may be compared but not followed.
    EXPECT_FALSE(drawing->IsMember(fixed));
}

// The line is the x axis and the circle has its centre at (0, 1) and radius 2, so they meet at x =
// -√3 and x = √3. Both intersection points therefore exist, and the crossing has two children to
// lose.
TEST_F(ObjCommandTest, AnIntersectionObjectGoesWithItsLastPoint)
{
    TGPoint* A = AddPoint(-3, 0);
    TGPoint* B = AddPoint(3, 0);
    TGPoint* M = AddPoint(0, 1);
    TGPoint* R = AddPoint(0, 3);
    TGeoObj* line = Add<TGLongLine>(A, B);
    TGeoObj* circle = Add<TGCircle>(M, R);
    TGeoObj* crossing = drawing->InsertObject(NewGeoObj<TGDoubleIntersection>(drawing.get(), line, circle, false));
    TGIntersectPt* points[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto P = std::make_unique<TGIntersectPt>();
        P->Init(drawing.get(), crossing, i, true);
        points[i] = static_cast<TGIntersectPt*>(drawing->InsertObject(std::move(P)));
    }
    // One point is still left, so the crossing has to stay valid.
    Run(CMD_ERASE_OBJECT, {points[0]});
    EXPECT_TRUE(IsDeleted(points[0]));
    EXPECT_TRUE(drawing->IsValidMember(crossing));
    // With the second point the crossing has no use left and goes too. Two objects disappear here,
    // yet no question is asked.
    Run(CMD_ERASE_OBJECT, {points[1]});
    EXPECT_TRUE(IsDeleted(points[1]));
    EXPECT_TRUE(IsDeleted(crossing));
    EXPECT_TRUE(drawing->IsValidMember(line) && drawing->IsValidMember(circle));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ObjCommandTest, TheCoordinateSystemIsOnlyHiddenAndItsOldCoordinatePointsFreed)
{
    auto old = std::make_unique<TGCoordPt>();
    old->InitAtWorld(drawing.get(), 1, 2, true);
    TGeoObj* coordPt = drawing->InsertObject(std::move(old));
    // The number is noted because the object behind it gets replaced. Later checks look it up by
    // number instead of using the old pointer.
    const int num = coordPt->GeoNum();
    const int before = ValidCount();
    TGeoObj* axis = nullptr;
    // The coordinate system takes up the first three places of the drawing; the loop picks an axis
    // from them as the object to erase.
    for (int i = 0; i < 3; ++i)
        if (drawing->Items(i)->IsExactly<TGAxis>())
            axis = drawing->Items(i);
    ASSERT_NE(axis, nullptr);

    // With No, nothing may change: the axis stays shown and the point keeps its type.
    ui.ExpectMessage(ModalResult::No);
    Run(CMD_ERASE_OBJECT, {axis});
    EXPECT_TRUE(MessageTexts().value(0).startsWith(QStringLiteral("Das Koordinatensystem kann nicht gelöscht")));
    EXPECT_TRUE(axis->ShowsAlways());
    EXPECT_TRUE(drawing->GetObj(num)->IsExactly<TGCoordPt>());

    ui.ExpectMessage(ModalResult::Yes);
    Run(CMD_ERASE_OBJECT, {axis});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(drawing->Items(i)->ShowsAlways()) << i;
    EXPECT_TRUE(drawing->IsValidMember(axis));
    // The coordinate point is replaced by a plain point under the same number, one for one, so the
    // count of valid objects stays equal even though a type changed.
    ASSERT_NE(drawing->GetValidObj(num), nullptr);
    EXPECT_TRUE(drawing->GetValidObj(num)->IsExactly<TGPoint>());
    EXPECT_EQ(ValidCount(), before);
}

TEST_F(ObjCommandTest, RestylingAppliesTheCurrentStyleAndWaitsForTheNextObject)
{
    TGPoint* A = AddPoint(0, 0);
    TGPoint* B = AddPoint(3, 0);
    TGShortLine* AB = Segment(A, B);
    AB->WriteShowNameInNameObj(true);
    // Both values are set before the command runs, so that the segment can be seen to take them
    // from the current style. Its name label has to take the colour too.
    host.style.LineStyle = 3;
    host.style.Colour = 0xFF0000;

    Run(CMD_EDIT_STYLE, {AB});
    int line = 0, point = 0, fill = 0;
    TColor colour = 0;
    AB->GetGraphTools(line, point, fill, colour);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(colour, 0xFF0000u);
    ASSERT_NE(LabelOf(AB), nullptr);
    EXPECT_EQ(LabelOf(AB)->MyColour(), 0xFF0000u);
    EXPECT_EQ(mode.Modus(), CMD_EDIT_STYLE);
    // The input is emptied while the command stays active, so the next object picked is restyled
    // without choosing the command again.
    EXPECT_TRUE(mode.Start.IsEmpty());

    // With Alt the object gives its style instead of taking one.
    host.altHeld = true;
    // Changed to 5 so that a style applied by mistake would show: the segment still has 3 from the
    // first run.
    host.style.LineStyle = 5;
    Run(CMD_EDIT_STYLE, {AB});
    ASSERT_EQ(host.stylesTaken.size(), 1u);
    EXPECT_EQ(host.stylesTaken[0], AB);
    AB->GetGraphTools(line, point, fill, colour);
    EXPECT_EQ(line, 3);
}

TEST_F(ObjCommandTest, NamingGoesToTheOwnerOfALabelAndAPlainArea)
{
    TGPoint* A = AddPoint(0, 0);
    A->WriteShowNameInNameObj(true);
    TGPoint* B = AddPoint(3, 0);
    TGPoint* C = AddPoint(0, 3);
    TGShortLine* AB = Segment(A, B);
    // The label and the area go through RunOn, the segment through the normal input.
    RunOn(CMD_NAME_OBJECT, LabelOf(A));
    Run(CMD_NAME_OBJECT, {AB});
    // The area is set up on C, so naming the area has to reach C and not the area itself.
    auto circleArea = std::make_unique<TGArea>();
    circleArea->Init(drawing.get(), C, true, true);
    TGeoObj* area = drawing->InsertObject(std::move(circleArea));
    RunOn(CMD_NAME_OBJECT, area);
    EXPECT_EQ(host.named, (std::vector<TGeoObj*>{A, AB, C}));
    EXPECT_EQ(host.hints.back(), 49);
}

TEST_F(ObjCommandTest, ATextBoxIsBoundToAnObjectAndReleasedOnlyWhenBound)
{
    TGPoint* A = AddPoint(0, 0);
    auto box = std::make_unique<TGComment>();
    box->Init(drawing.get(), 0, TPoint{20, 20});
    TGeoObj* T = drawing->InsertObject(std::move(box));

    ui.ExpectMessage(ModalResult::OK);
    // Nothing is bound yet, so the command has to explain itself in a message.
    Run(CMD_RELEASE_TEXTBOX, {T});
    EXPECT_TRUE(MessageTexts().value(0).startsWith(QStringLiteral("Diese Textbox ist nicht gebunden")));

    Run(CMD_BIND_TEXTBOX, {T, A});
    ASSERT_EQ(T->Parent.Count(), 1);
    EXPECT_EQ(T->Parent[0], A);
    // Parents come before their children in the drawing's list, and binding has to keep it so.
    EXPECT_LT(drawing->IndexOf(A), drawing->IndexOf(T));
    Run(CMD_RELEASE_TEXTBOX, {T});
    // The link exists in both directions, so releasing has to clear the box's parent and the
    // point's child.
    EXPECT_TRUE(T->Parent.IsEmpty());
    EXPECT_FALSE(A->Children.Contains(T));
}

} // namespace
} // namespace exectest
