// Sliders: creation and place, box geometry of both looks, values written by terms, by the knob and
// by the buttons, the guards of empty ranges and non-finite values, hit codes and cursors, display,
// animation and loci, state stack, menus, and the file, prototype and legacy forms.
#include "NumberTestDrawing.h"

#include "support_main/TestPaths.h"
#include "model/ObjCast.h"

#include "platform/LegacyStream.h"
#include "support/GlobVars.h"

#include <QFile>
#include <cmath>
#include <limits>

namespace numbertest {

class NumberTest : public NumberDrawing {
protected:
    // The slider look of a 250-pixel slider at (20, 20): track from x 26 to 263 at y 46.
    static constexpr int TrackY = 46;
    // A value's share of its range times these 237 pixels gives the knob's offset from the left
    // end, the sum behind the valpx checks below.
    static constexpr int TrackLeft = 26;
    static constexpr int TrackRight = 263;
};

TEST_F(NumberTest, CreationTakesTheDefaultsAndTheNextFreePlace)
{
    // The arguments are minimum, value, maximum and width. The width of 200 asked for here is
    // raised to 250, while the 400 of the second slider is kept.
    TGNumberObj* a = Slider(0, 2, 10, 200);
    EXPECT_EQ(a->NumWidth, 250);
    EXPECT_EQ(a->NumHeight, 33);
    EXPECT_EQ(a->MyColour(), 8421504u);
    EXPECT_TRUE(a->ShowName());
    EXPECT_DOUBLE_EQ(a->Quant(), 0.001);
    EXPECT_DOUBLE_EQ(a->AniStep(), 0.001);
    EXPECT_EQ(a->Name(), QStringLiteral("Z1"));
    EXPECT_EQ(a->WinPos(), TPoint(20, 20));
    // The next box goes below the first one, 10 pixels apart.
    TGNumberObj* b = Slider(0, 2, 10, 400);
    EXPECT_EQ(b->NumWidth, 400);
    EXPECT_EQ(b->WinPos(), TPoint(20, 63));
    // The world anchor follows the screen anchor.
    int wx = 0, wy = 0;
    list->GetWinCoords(b->X, b->Y, wx, wy);
    EXPECT_EQ(TPoint(wx, wy), TPoint(20, 63));
}

TEST_F(NumberTest, FreePlaceStartsANewColumnAtTheWindowBottom)
{
    std::vector<TPoint> places;
    for (int i = 0; i < 8; ++i)
        places.push_back(Slider(0, 1, 2, 100)->WinPos());
    // Boxes of 33 pixels, 10 apart: six fit above the bottom at 300. Columns are 150 pixels apart;
    // the second column still meets the 250-pixel sliders of the first, so the seventh box starts
    // the third.
    EXPECT_EQ(places[5], TPoint(20, 235));
    // The sixth box ends at 235 + 33 = 268, and a seventh would end at 311, below the limit of
    // 300. A column at x 170 would cut into the first sliders, which reach to 270, so the next
    // free one is at 320.
    EXPECT_EQ(places[6], TPoint(320, 20));
    EXPECT_EQ(places[7], TPoint(320, 63));
}

TEST_F(NumberTest, GeometryOfBothLooks)
{
    TGNumberObj* s = Slider(0, 5, 10);
    // The label row on top holds two fields of 62 pixels at the ends and the value between them,
    // with a pixel left free on either side; the bar takes the lowest 14 pixels, and the track
    // runs through its middle, 39 + 7 = 46.
    EXPECT_EQ(s->ObjRect, TRect(20, 20, 270, 53));
    EXPECT_EQ(s->BarRect, TRect(20, 39, 270, 53));
    EXPECT_EQ(s->MinRect, TRect(20, 20, 82, 38));
    EXPECT_EQ(s->MaxRect, TRect(208, 20, 270, 38));
    EXPECT_EQ(s->ValRect, TRect(83, 20, 207, 38));
    EXPECT_EQ(s->valpy, TrackY);
    EXPECT_EQ(s->valpxmin, TrackLeft);
    EXPECT_EQ(s->valpxmax, TrackRight);
    // Half of the 237-pixel track is 118.5, rounded to even.
    EXPECT_EQ(s->valpx, TrackLeft + 118);

    s->WriteMyShape(nsMinimized);
    // The corner at (20, 20) stays put while the box shrinks to 83 by 19 pixels: 12 for the
    // buttons on the left, a pixel free, then 70 for the value.
    EXPECT_EQ(s->ObjRect, TRect(20, 20, 103, 39));
    EXPECT_EQ(s->BarRect, TRect(20, 20, 32, 39));
    EXPECT_EQ(s->ValRect, TRect(33, 20, 103, 39));
}

TEST_F(NumberTest, EmptyRangesAndNonFiniteValuesAreGuarded)
{
    TGNumberObj* s = Slider(0, 2, 10);
    // The order is minimum, value, maximum, step. With minimum and maximum equal no share of the
    // range can be formed, and the knob has to stay at the left end.
    s->SetAllValues(5, 5, 5, 0.5);
    EXPECT_EQ(s->valpx, s->valpxmin);
    EXPECT_DOUBLE_EQ(s->Value(), 5.0);
    s->UpdateParams();
    EXPECT_DOUBLE_EQ(s->Value(), 5.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    s->SetAllValues(0, 2, 10, 0.5);
    for (double bad : {nan, inf, -inf}) {
        s->WriteValue(bad);
        s->SetAniValue(bad);
        EXPECT_FALSE(s->SetLinePosition(bad));
        s->SetAllValues(bad, bad, bad, bad);
        EXPECT_DOUBLE_EQ(s->Value(), 2.0);
        EXPECT_DOUBLE_EQ(s->MinValue(), 0.0);
        EXPECT_DOUBLE_EQ(s->MaxValue(), 10.0);
        EXPECT_DOUBLE_EQ(s->Quant(), 0.5);
    }
    // Creation has no earlier state to fall back on, so it has to find finite numbers of its own.
    TGNumberObj* made = Slider(nan, inf, nan);
    EXPECT_TRUE(std::isfinite(made->Value()) && std::isfinite(made->MinValue()) && std::isfinite(made->MaxValue()));
    EXPECT_EQ(made->valpx, made->valpxmin);
}

TEST_F(NumberTest, ValueSetByATermIsExactAndReachesTheDescendants)
{
    TGNumberObj* s = Slider(0, 0, 10);
    // The step of 0.5 is there to be ignored at first: in the slider look a written 3.7 is kept as
    // it is.
    s->SetAllValues(0, 0, 10, 0.5);
    ValueFollower* f = Follow(s);

    s->WriteValue(3.7);
    EXPECT_DOUBLE_EQ(s->Value(), 3.7);
    EXPECT_EQ(s->valpx, TrackLeft + 88);   // 0.37 of the track
    EXPECT_DOUBLE_EQ(f->seen, 3.7);

    s->WriteValue(12);
    EXPECT_DOUBLE_EQ(s->Value(), 10.0);
    EXPECT_EQ(s->valpx, TrackRight);
    EXPECT_DOUBLE_EQ(f->seen, 10.0);

    // The minimised look snaps to the quant.
    s->WriteMyShape(nsMinimized);
    s->WriteValue(3.7);
    // 3.7 / 0.5 is 7.4, rounded to 7 steps, which gives 3.5.
    EXPECT_DOUBLE_EQ(s->Value(), 3.5);
    EXPECT_DOUBLE_EQ(f->seen, 3.5);
}

TEST_F(NumberTest, ChangeBelowEpsilonChangesAndRedrawsNothing)
{
    TGNumberObj* s = Slider(0, 2, 10);
    ValueFollower* f = Follow(s);
    const int updates = f->updates;
    rec.Clear();
    // The difference is small but far above what EXPECT_DOUBLE_EQ lets pass near 2.0, about 2e-15,
    // so storing it would be noticed.
    s->WriteValue(2.0 + 1e-13);
    EXPECT_DOUBLE_EQ(s->Value(), 2.0);
    EXPECT_EQ(f->updates, updates);
    EXPECT_TRUE(rec.Calls().empty());
}

TEST_F(NumberTest, DraggingTheKnobSnapsToTheQuantAndMovesTheDescendants)
{
    TGNumberObj* s = Slider(0, 0, 10);
    s->SetAllValues(0, 0, 10, 0.5);
    ValueFollower* f = Follow(s);
    // At value 0 the knob is at the left end, so this press hits it; a distance of 0 is what marks
    // the knob as the part being held.
    Press(s, {TrackLeft, TrackY});
    EXPECT_DOUBLE_EQ(s->LastDist, 0.0);
    // 114 - 26 = 88 pixels, 88 / 237 of the range is 3.71, and the step of 0.5 brings that to 3.5.
    DragTo({114, TrackY});   // 37 % of the track
    EXPECT_DOUBLE_EQ(s->Value(), 3.5);
    EXPECT_DOUBLE_EQ(s->BoundParam(), 3.5);
    EXPECT_DOUBLE_EQ(f->seen, 3.5);
    DragTo({400, TrackY});   // beyond the end of the track
    EXPECT_DOUBLE_EQ(s->Value(), 10.0);
    EXPECT_DOUBLE_EQ(f->seen, 10.0);
    Release();
}

TEST_F(NumberTest, OnlyTheDraggedSliderFollowsTheMouse)
{
    TGNumberObj* s = Slider(0, 2, 10);
    // The last hit test found the knob, but the slider is not dragged: a later update of the
    // drawing with the mouse elsewhere leaves value and box alone.
    Press(s, {s->valpx, TrackY});
    Release();
    // On the track: a slider still following the mouse would take a value near 7.3 from here.
    list->WriteLastMousePos({200, TrackY});
    list->UpdateAllObjects();
    EXPECT_DOUBLE_EQ(s->Value(), 2.0);

    Press(s, {50, 25});   // label row
    EXPECT_DOUBLE_EQ(s->LastDist, NumberHitBox);
    Release();
    list->WriteLastMousePos({90, 95});
    list->UpdateAllObjects();
    EXPECT_EQ(s->WinPos(), TPoint(20, 20));

    // Dragged by the label row, the whole box follows the mouse.
    Press(s, {50, 25});
    DragTo({60, 35});
    EXPECT_EQ(s->WinPos(), TPoint(30, 30));
    EXPECT_DOUBLE_EQ(s->Value(), 2.0);
    Release();
}

// One press of a button. A quant of 0 leaves the slider to find its step from the range; beeps
// counts the signals for a step cut off at either end.
struct StepCase {
    const char* what;
    double quant, vmin, vmax, start;
    bool up;
    double expected;
    int beeps;
};

TEST_F(NumberTest, ButtonStepsSnapToTheStepAndClampToTheRange)
{
    // The step leads to the next multiple, so 2.4 goes up to 3 and not to 3.4. Without a quant it
    // is about a tenth of the range in the two wide cases, 1 for a width of 11 and 100 for 1000.
    // The first case matters because 1.23 and 0.001 have no exact binary form: a small error in
    // their quotient could make 1.23 itself pass for the next multiple.
    const StepCase cases[] = {
        {"up from 1.23 goes up", 0.001, 0, 10, 1.23, true, 1.231, 0},
        {"up from 0.5", 0.001, 0, 10, 0.5, true, 0.501, 0},
        {"down by the quant", 0.25, 0, 10, 3.0, false, 2.75, 0},
        {"no quant: range -3..8 steps by 1", 0, -3, 8, 2, true, 3, 0},
        {"no quant: range 0..1000 steps by 100", 0, 0, 1000, 200, false, 100, 0},
        {"no quant, off the grid: up to the next multiple", 0, -3, 8, 2.4, true, 3, 0},
        {"no quant and no range: steps by 1", 0, 0, 0, 0, true, 0, 1},
        {"past the top: the top, with a beep", 0.001, 0, 10, 9.9995, true, 10, 1},
        {"past the bottom: the bottom, with a beep", 0.001, 0, 10, 0, false, 0, 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        TGNumberObj* s = Slider(c.vmin, c.start, c.vmax);
        s->SetAllValues(c.vmin, c.start, c.vmax, c.quant);
        s->WriteMyShape(nsMinimized);
        ValueFollower* f = Follow(s);
        const int beeps = ui.BeepCount();
        // The upper half of the bar steps up, the lower half down; both points keep 2 pixels off
        // the edge.
        const TPoint button{s->BarRect.Left + 5, c.up ? s->BarRect.Top + 2 : s->BarRect.Bottom - 2};
        Press(s, button);
        EXPECT_DOUBLE_EQ(s->LastDist, c.up ? NumberHitUp : NumberHitDown);
        DragTo(button);
        Release();
        EXPECT_NEAR(s->Value(), c.expected, 1e-12);
        EXPECT_NEAR(f->seen, c.expected, 1e-12);
        EXPECT_EQ(ui.BeepCount() - beeps, c.beeps);
        list->FreeObject(s);
    }
}

TEST_F(NumberTest, ClickedButtonStepsOnceWithoutADrag)
{
    TGNumberObj* s = Slider(0, 1.23, 10);
    s->WriteMyShape(nsMinimized);
    ValueFollower* f = Follow(s);
    // Sets the last hit to a place off the buttons, as AdjustBorders goes by the hit found before
    // it is called.
    s->Dist(0, 0);
    EXPECT_FALSE(s->AdjustBorders());   // not on a button
    Press(s, {s->BarRect.Left + 5, s->BarRect.Top + 2});
    Release();
    // The start value 1.23 may move by one step in total, so a step on the press as well as here
    // would show as 1.232.
    EXPECT_TRUE(s->AdjustBorders());
    EXPECT_NEAR(s->Value(), 1.231, 1e-12);
    EXPECT_NEAR(f->seen, 1.231, 1e-12);
}

TEST_F(NumberTest, HeldButtonAdjustsTheMinimisedLookOnly)
{
    TGNumberObj* s = Slider(0, 0.5, 10);
    ValueFollower* f = Follow(s);
    Press(s, {s->valpx, TrackY});
    Release();
    EXPECT_FALSE(s->AdjustValue());   // slider look

    s->WriteMyShape(nsMinimized);
    Press(s, {s->BarRect.Left + 5, s->BarRect.Top + 2});
    Release();
    EXPECT_TRUE(s->AdjustValue());
    EXPECT_NEAR(s->Value(), 0.501, 1e-12);
    EXPECT_NEAR(f->seen, 0.501, 1e-12);
    Press(s, {s->BarRect.Left + 5, s->BarRect.Bottom - 2});
    Release();
    EXPECT_TRUE(s->AdjustValue());
    // A second call without a new press steps again, as for a button held down: 0.501, 0.5, 0.499.
    EXPECT_TRUE(s->AdjustValue());
    EXPECT_NEAR(s->Value(), 0.499, 1e-12);
}

TEST_F(NumberTest, HitCodesAndCursors)
{
    TGNumberObj* s = Slider(0, 0, 10);
    struct Case {
        TPoint at;
        double code;   // negative codes exactly; 0 for the knob
        int cursor;
    };
    const Case slider[] = {
        {{50, 25}, NumberHitBox, NumberCursorHand},
        {{TrackLeft, TrackY}, 0.0, NumberCursorPliers},
        {{150, 10}, NumberMissed, NumberCursorArrow},
    };
    for (const Case& c : slider) {
        double x = 0.0, y = 0.0;
        list->GetLogCoords(c.at.x, c.at.y, x, y);
        EXPECT_DOUBLE_EQ(s->Dist(x, y), c.code) << c.at.x << "," << c.at.y;
        EXPECT_EQ(s->GetMatchingCursor(c.at), c.cursor) << c.at.x << "," << c.at.y;
    }
    // On the track away from the knob: the world distance to the knob.
    double x = 0.0, y = 0.0;
    list->GetLogCoords(TrackLeft + 40, TrackY, x, y);
    // The 40 pixels to the knob at the left end are 1.0 in world units, too far to count as near
    // the mouse.
    EXPECT_NEAR(s->Dist(x, y), 1.0, 1e-12);
    EXPECT_FALSE(s->IsNearMouse());

    s->WriteMyShape(nsMinimized);
    // The last point, at x 200, lay in the box of the slider look but is outside the minimised
    // one, which ends at 103.
    const Case minimised[] = {
        {{60, 30}, NumberHitBox, NumberCursorHand},
        {{25, 22}, NumberHitUp, NumberCursorArrow},
        {{25, 36}, NumberHitDown, NumberCursorArrow},
        {{200, 30}, NumberMissed, NumberCursorArrow},
    };
    for (const Case& c : minimised) {
        list->GetLogCoords(c.at.x, c.at.y, x, y);
        EXPECT_DOUBLE_EQ(s->Dist(x, y), c.code) << c.at.x << "," << c.at.y;
        EXPECT_EQ(s->GetMatchingCursor(c.at), c.cursor) << c.at.x << "," << c.at.y;
    }
}

// The label shows a value on the step's grid with every digit it has down to the step's last
// decimal, and its whole part whole (never "1E3"); without a step, eight digits.
TEST_F(NumberTest, DisplayLabelAndDigits)
{
    struct Case {
        const char* name;
        bool showName;
        double quant;
        double value;
        const char* shown;
    };
    // Names of one or two characters get blanks around the equals sign, the one of three does not.
    // The sign of the step makes no difference to the digits, and a step of 0.001 rounds 1.23456
    // to 1.235 on the label. Without a step 98765.4321 is brought to eight digits, 98765.432.
    const Case cases[] = {
        {"a", true, 0.001, 1.234, "a = 1.234"},      {"ab", true, 0.001, 1.234, "ab = 1.234"},
        {"abc", true, 0.001, 1.234, "abc=1.234"},    {"abc", false, 0.001, 1.234, "1.234"},
        {"a", true, 0.00001, 1.23456, "a = 1.23456"}, {"a", true, 0, 1.23456, "a = 1.23456"},
        {"a", true, -0.00001, 1.23456, "a = 1.23456"}, {"a", true, 0.001, 1.23456, "a = 1.235"},
        {"Z1", true, 1, 1000, "Z1 = 1000"},           {"Z1", true, 1, 1234, "Z1 = 1234"},
        {"a", true, 0.5, 1234.5, "a = 1234.5"},       {"a", true, 0.25, 8.75, "a = 8.75"},
        {"a", true, 1000, 12000, "a = 12000"},        {"a", true, 0.1, 0.5, "a = 0.5"},
        {"a", true, 0, 98765.4321, "a = 98765.432"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TGNumberObj* s = Slider(0, 0, 10);
        s->PatchName(QString::fromLatin1(c.name));
        s->WriteShowName(c.showName);
        // The range has to hold the largest value, 98765.4321. The value goes in through
        // WriteValue, which does not snap in this look, so the rounding seen is that of the label.
        s->SetAllValues(0, 0, 1e6, c.quant);
        s->WriteValue(c.value);
        rec.Clear();
        s->DrawIt();
        EXPECT_TRUE(DrawnTexts().contains(QString::fromLatin1(c.shown))) << c.shown << ": "
                                                                         << DrawnTexts().join(u'|').toStdString();
        list->FreeObject(s);
    }
}

TEST_F(NumberTest, DrawingPaintsTheBoxTheTrackAndTheKnob)
{
    TGNumberObj* s = Slider(0, 5, 10);
    rec.Clear();
    s->DrawIt();
    const auto rects = rec.CallsOf(TCanvasOp::Rectangle);
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0].Args, (std::vector<int>{20, 39, 270, 53}));
    const auto knob = rec.CallsOf(TCanvasOp::Polygon);
    ASSERT_EQ(knob.size(), 1u);
    const int px = s->valpx;
    // Five corners, 8 pixels wide: a flat top 4 pixels above the track at 46 and a tip 4 below it,
    // centred on valpx.
    EXPECT_EQ(knob[0].Args, (std::vector<int>{px - 4, 42, px - 4, 46, px, 50, px + 4, 46, px + 4, 42}));
    EXPECT_EQ(knob[0].Brush.Color, s->MyColour());
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("0")));
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("10")));

    s->WriteMyShape(nsMinimized);
    rec.Clear();
    s->DrawIt();
    EXPECT_EQ(rec.CallsOf(TCanvasOp::Rectangle).size(), 1u);
    EXPECT_EQ(rec.CallsOf(TCanvasOp::Polygon).size(), 2u);

    // A hidden slider draws nothing.
    s->WriteShowsAlways(false);
    rec.Clear();
    s->DrawIt();
    EXPECT_TRUE(rec.Calls().empty());
}

TEST_F(NumberTest, AnimationMovesTheValueAndItsDescendants)
{
    TGNumberObj* s = Slider(0, 0, 10);
    ValueFollower* f = Follow(s);
    // Minimum, value, maximum and step width. The range shrinks from 10 to 1, which is why the 5
    // set further down ends at 1.0.
    s->SetAniParams(0, 0, 1, 0.25);
    list->WriteAnimationSource(s);
    EXPECT_EQ(list->Animate(CMD_ANI_FORWARD), CMD_ANI_FORWARD);
    EXPECT_DOUBLE_EQ(s->Value(), 0.25);
    EXPECT_DOUBLE_EQ(f->seen, 0.25);
    s->SetAniValue(5);
    EXPECT_DOUBLE_EQ(s->Value(), 1.0);   // clamped to the range
    EXPECT_DOUBLE_EQ(f->seen, 1.0);

    TGeoObj* carrier = nullptr;
    EXPECT_TRUE(s->IsLineBound(carrier));
    EXPECT_EQ(carrier, s);
    TVector3List params;
    s->ResetOLCPList(params);
    // Both ends belong to the list: index 0 holds the minimum and index 51 the maximum, in Z. The
    // count is asserted because the items are then read by index.
    ASSERT_EQ(params.Count(), 52);
    EXPECT_DOUBLE_EQ(params.GetItem(0)->Z, 0.0);
    EXPECT_DOUBLE_EQ(params.GetItem(51)->Z, 1.0);

    // Deleting the source ends the animation.
    list->InvalidateObject(s);
    EXPECT_EQ(list->AnimationSource(), nullptr);
}

TEST_F(NumberTest, StateStackRestoresTheValue)
{
    TGNumberObj* s = Slider(0, 2, 10);
    s->SaveState();
    s->WriteValue(7);
    s->RestoreState();
    EXPECT_DOUBLE_EQ(s->Value(), 2.0);
    // Restoring has to take the saved entry off the stack again, or a later restore would find an
    // old value.
    EXPECT_TRUE(s->Old_Data.is_empty());
}

TEST_F(NumberTest, InfoMenuAndClassGroups)
{
    TGNumberObj* s = Slider(0, 2.5, 10);
    EXPECT_EQ(s->GetInfo(), QStringLiteral("Z<sub>1</sub>  ist ein Zahl-Objekt mit dem aktuellen Wert 2.5."));
    EXPECT_DOUBLE_EQ(s->GetValue(gvMin), 0.0);
    EXPECT_DOUBLE_EQ(s->GetValue(gvMax), 10.0);
    EXPECT_DOUBLE_EQ(s->GetValue(gvQuant), 0.001);

    // Builds a new menu on each call, because the last entry depends on the look: 285 for the
    // slider, 284 for the minimised box.
    auto tags = [&] {
        TPopupMenu m;
        s->LoadContextMenuEntriesInto(m);
        std::vector<int> t;
        for (const auto& item : m.items)
            t.push_back(item.tag);
        return t;
    };
    EXPECT_EQ(tags(), (std::vector<int>{CMD_HIDE_OBJECT, CMD_NAME_OBJECT, CMD_CHOOSE_COLOUR, 0, 73, 285}));
    s->WriteMyShape(nsMinimized);
    EXPECT_EQ(tags(), (std::vector<int>{CMD_HIDE_OBJECT, CMD_NAME_OBJECT, CMD_CHOOSE_COLOUR, 0, 73, 284}));

    for (int g : {CG_DRAGGABLE, CG_ANGLE_VALUE, CG_NUMBER_VALUE, CG_MACRO_START, CG_NUMBER_OBJECT, CG_PARENT_OBJ})
        EXPECT_TRUE(s->IsCompatibleWith(g)) << g;
    for (int g : {CG_POINT, CG_TERM_OBJECT, CG_LINE})
        EXPECT_FALSE(s->IsCompatibleWith(g)) << g;
    // Two sliders are never merged.
    Slider(0, 2.5, 10);
    // The second slider has the same numbers, so equal data alone must not be enough.
    EXPECT_EQ(s->HasSameDataAs(list->Items(list->LastValidObjIndex)), false);
}

TEST_F(NumberTest, RenamingRedrawsWithTheNewLabel)
{
    TGNumberObj* s = Slider(0, 2, 10);
    s->SetNewName(QStringLiteral("t"));
    EXPECT_EQ(s->Name(), QStringLiteral("t"));
    EXPECT_DOUBLE_EQ(s->LastDist, NumberMissed);
    // No DrawIt is called here; the text must come from SetNewName itself.
    EXPECT_TRUE(DrawnTexts().contains(QStringLiteral("t = 2")));
}

TEST_F(NumberTest, DrawingWithSlidersRoundTripsThroughTheFileByteForByte)
{
    TGNumberObj* a = Slider(-3, 0, 8);
    a->SetAllValues(-3, 0, 8, 0.5);
    a->WriteValue(3.7);   // set by a term between two steps
    a->SetAniParams(-3, 3.7, 8, 0.125);
    a->WriteValue(3.7);
    TGNumberObj* b = Slider(0, 0.25, 1, 300);
    b->WriteMyShape(nsMinimized);
    b->WriteShowName(false);
    b->WriteMyColour(clRed);

    const QByteArray first = Save(*list);
    EXPECT_TRUE(first.contains("show_name=\"true\""));
    EXPECT_TRUE(first.contains("actual=\"3.7\""));
    auto back = Load(first);
    EXPECT_EQ(ObjectsAfterCoordSys(Save(*back)), ObjectsAfterCoordSys(first));

    auto* ra = FirstOf<TGNumberObj>(*back);
    ASSERT_NE(ra, nullptr);
    EXPECT_DOUBLE_EQ(ra->Value(), 3.7);
    EXPECT_DOUBLE_EQ(ra->Quant(), 0.5);
    EXPECT_DOUBLE_EQ(ra->AniStep(), 0.125);
    EXPECT_EQ(ra->WinPos(), a->WinPos());
    EXPECT_EQ(ra->valpx, a->valpx);
}

TEST_F(NumberTest, MissingAttributesReadAsTheirDefaults)
{
    TGNumberObj* s = Slider(0, 2, 10);
    s->WriteMyShape(5);
    QByteArray bytes = Save(*list);
    // The attributes are cut out of the saved text. A pattern that no longer matched would leave
    // true and 0.001 in place, and the checks below would fail, since reading falls back to false
    // and 0, unlike creation.
    bytes.replace(" show_name=\"true\"", "");
    bytes.replace(" quant=\"0.001\"", "");
    bytes.replace(" ani_step=\"0.001\"", "");
    auto back = Load(bytes);
    auto* r = FirstOf<TGNumberObj>(*back);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->ShowName());
    EXPECT_DOUBLE_EQ(r->Quant(), 0.0);
    EXPECT_DOUBLE_EQ(r->AniStep(), 0.0);
    EXPECT_EQ(r->MyShape(), nsSlider);
    EXPECT_DOUBLE_EQ(r->Value(), 2.0);
}

// A file can hold a negative step, which is kept as read; a step given afterwards (the range
// dialog's) replaces it, and the knob then snaps to it.
TEST_F(NumberTest, ASliderReadWithANegativeStepTakesTheStepItIsGiven)
{
    QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/slider-negative-step.geo"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto back = Load(f.readAll());
    TGNumberObj* z5 = nullptr;
    for (int i = 0; i < back->Count(); ++i)
        if (back->Items(i)->Name() == QLatin1String("Z5"))
            z5 = AsA<TGNumberObj>(back->Items(i));
    ASSERT_NE(z5, nullptr);
    EXPECT_DOUBLE_EQ(z5->Quant(), -0.5);
    z5->SetAllValues(0, 3.75, 10, 0.25);
    EXPECT_DOUBLE_EQ(z5->Quant(), 0.25);
    EXPECT_DOUBLE_EQ(z5->Value(), 3.75);
    // The three attributes are sought as one piece, so they must belong to the same object and
    // keep this order.
    EXPECT_NE(Save(*back).indexOf("actual=\"3.75\" max=\"10\" quant=\"0.25\""), -1) << Save(*back).toStdString();
    z5->SetAllValues(0, 3.6, 10, 0.5);
    EXPECT_DOUBLE_EQ(z5->Quant(), 0.5);
    // 3.6 / 0.5 is 7.2, rounded to 7 steps of 0.5; the 3.75 before was already a multiple of 0.25
    // and stayed.
    EXPECT_DOUBLE_EQ(z5->Value(), 3.5);
}

TEST_F(NumberTest, PrototypeFormAndMacroReplay)
{
    TGNumberObj* s = Slider(-1, 0.75, 4, 320);
    s->SetAllValues(-1, 0.75, 4, 0.25);
    pugi::xml_document doc;
    pugi::xml_node macro = doc.append_child("macro");
    const pugi::xml_node node = s->CreateProtoTypNode(macro);
    EXPECT_STREQ(node.name(), "Number");
    EXPECT_TRUE(node.attribute("show_name").empty());
    EXPECT_STREQ(node.attribute("name").value(), "Z1");

    TGNumberObj proto;
    proto.CreateProtoTypFromDomData(list.get(), node);
    EXPECT_EQ(proto.ObjList, nullptr);
    EXPECT_EQ(proto.GeoNum(), s->GeoNum());
    EXPECT_EQ(proto.NumWidth, 320);
    EXPECT_DOUBLE_EQ(proto.Value(), 0.75);
    EXPECT_DOUBLE_EQ(proto.MinValue(), -1.0);
    EXPECT_DOUBLE_EQ(proto.Quant(), 0.25);

    TGNumberObj standard;
    standard.InitBlueprintOf(nullptr, 17);
    EXPECT_EQ(standard.GeoNum(), 17);
    EXPECT_EQ(standard.NumWidth, 150);
    EXPECT_DOUBLE_EQ(standard.MinValue(), -3.0);
    EXPECT_DOUBLE_EQ(standard.MaxValue(), 8.0);
    EXPECT_DOUBLE_EQ(standard.Value(), 1.0);

    // A macro run copies the range and sets the value through the writer.
    TGNumberObj* made = Slider(0, 0, 1);
    // The follower is there before the copy, so that seen proves the value reached the descendants
    // and not just the field.
    ValueFollower* f = Follow(made);
    made->GetSpecialDataFrom(&proto, 0);
    EXPECT_DOUBLE_EQ(made->MinValue(), -1.0);
    EXPECT_DOUBLE_EQ(made->Value(), 0.75);
    EXPECT_DOUBLE_EQ(f->seen, 0.75);
    // Both prototypes are local objects outside the drawing's list, so the test has to release
    // them itself.
    proto.FreeBluePrint();
    standard.FreeBluePrint();
}

TEST_F(NumberTest, LegacyDataWithAndWithoutTheOptionalPairs)
{
    // The order is fixed, as the reader takes one value after the other: place, size, value,
    // minimum, maximum, and the flag for the name. The value stands ahead of the range here,
    // unlike in SetAllValues. An optional pair opens with a string where a number or a Boolean
    // would follow, which is how the reader can tell it is there.
    auto write = [](bool optional) {
        TLegacyWriter w;
        TValueWriter v(w);
        v.WriteInteger(40);
        v.WriteInteger(60);
        if (optional) {
            v.WriteString(QStringLiteral("AniStep"));
            v.WriteFloat(0.5);
        }
        v.WriteInteger(260);
        v.WriteInteger(33);
        v.WriteFloat(2.0);
        v.WriteFloat(-1.0);
        v.WriteFloat(5.0);
        if (optional) {
            v.WriteString(QStringLiteral("Quant"));
            v.WriteFloat(0.25);
        }
        v.WriteBoolean(false);
        return w.Data();
    };
    for (bool optional : {true, false}) {
        TLegacyReader r(write(optional));
        TValueReader values(r);
        TGNumberObj* s = Slider(0, 0, 1);
        // Set to the other look first, so the check for nsSlider shows that loading resets it.
        s->WriteMyShape(nsMinimized);
        s->LoadLegacyData(values);
        EXPECT_TRUE(r.AtEnd());
        EXPECT_EQ(s->WinPos(), TPoint(40, 60));
        EXPECT_EQ(s->NumWidth, 260);
        EXPECT_DOUBLE_EQ(s->Value(), 2.0);
        EXPECT_DOUBLE_EQ(s->MinValue(), -1.0);
        EXPECT_DOUBLE_EQ(s->MaxValue(), 5.0);
        EXPECT_DOUBLE_EQ(s->AniStep(), optional ? 0.5 : DefAniStep);
        EXPECT_DOUBLE_EQ(s->Quant(), optional ? 0.25 : DefNumberQuant);
        EXPECT_FALSE(s->ShowName());
        EXPECT_EQ(s->MyShape(), nsSlider);
        list->FreeObject(s);
    }
}

} // namespace numbertest
