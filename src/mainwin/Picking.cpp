// Hit tests of the editor.
#include "mainwin/Picking.h"

#include "mainwin/CommandMode.h"
#include "mainwin/shared/Icons.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "model/GeoConstants.h"
#include "platform/UiService.h"
#include "primitives/GLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"

#include <algorithm>

namespace planora {

namespace {

// Only b's class enters the comparison, so b's position and age play no part.
[[nodiscard]] bool Outranks(const TGeoObj* a, const TGeoObj* b) { return a->IsPriorTo(b->GetClassInfo()); }

constexpr int ShiftBit = 1;
constexpr int AltBit = 2;

// The kinds a point can satisfy. AcceptSelectedInput creates a free point for these alone, so a
// command waiting for a line never gets one from a click on empty ground.
[[nodiscard]] bool MayBeFreePoint(int kind)
{
    return kind == CG_POINT || kind == CG_SEGMENT_OR_POINT || kind == CG_VECTOR_OR_POINT || kind == CG_ANGLE_OR_POINT;
}

[[nodiscard]] bool HasPolygon(const std::vector<TGeoObj*>& selected)
{
    return std::any_of(selected.begin(), selected.end(), [](const TGeoObj* GO) { return GO->IsKindOf("TGPolygon"); });
}

} // namespace

TGeoObj* FindObjectsAt(TGeoObjListe& Drawing, int x, int y, int kind, const TGeoObj* excluded,
                       std::vector<TGeoObj*>& selected)
{
    selected.clear();
    // Has to come before the loop: IsNearMouse() takes no position and depends on the one stored
    // in the drawing.
    Drawing.WriteLastMousePos(TPoint{x, y});
    TGeoObj* fallback = nullptr;
    for (int i = Drawing.LastValidObjIndex; i >= 0; --i) {
        TGeoObj* GO = Drawing.Items(i);
        if (!GO || !GO->IsVisible() || !GO->IsNearMouse())
            continue;
        if (GO != excluded && GO->IsCompatibleWith(kind)) {
            auto at = selected.end();
            // Walks forward from the back and stops at the first entry GO does not outrank. Since
            // the drawing is searched from the last object down, equal ranks keep the later object
            // in front.
            while (at != selected.begin() && Outranks(GO, *(at - 1)))
                --at;
            selected.insert(at, GO);
        } else if (!fallback || Outranks(GO, fallback)) {
            // The excluded object comes here too, even if it fits kind, so it can be returned
            // although it is never in selected.
            fallback = GO;
        }
    }
    // A non-null result does not prove a fit; callers must look at selected for that.
    return selected.empty() ? fallback : selected.front();
}

void DropDominatedHits(std::vector<TGeoObj*>& selected)
{
    // After an erase the outranking entry sits at i - 1 and is compared again in the next round.
    // With [A, B, C] and C outranking both, B goes first, then A, leaving [C].
    for (size_t i = selected.size(); i-- > 1;)
        if (Outranks(selected[i], selected[i - 1]))
            selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i - 1));
    // i stays put after an erase, so the same predecessor meets the entry that moved up.
    for (size_t i = 1; i < selected.size();) {
        if (Outranks(selected[i - 1], selected[i]))
            selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

std::vector<TGeoObj*> InputsOfHit(TGeoObj* hit, int kind, int& rows)
{
    const auto firstParents = [hit, &rows](int n) {
        std::vector<TGeoObj*> inputs;
        for (int i = 0; i < n; ++i)
            inputs.push_back(hit->Parent.Items(i));
        rows = n;
        return inputs;
    };
    // A segment with fewer than two parents falls through and counts as a single input; the angle
    // below is guarded in the same way.
    if (kind == CG_SEGMENT_OR_POINT && hit->IsA<TGShortLine>() && hit->Parent.Count() >= 2)
        return firstParents(2);
    if (kind == CG_ANGLE_OR_POINT && hit->IsA<TGAngle>() && hit->Parent.Count() >= 3)
        return firstParents(3);
    rows = 1;
    return {hit};
}

void AdvanceExpectedKind(TCommandMode& mode, int rows)
{
    TObjPtrList& start = mode.Start;
    // IL_Row counts from 1. At row 1, a segment that supplies two points moves it to 3, and
    // Input[2] gives the next kind.
    start.IL_Row += rows;
    // Tested before the table is read; a finished row or a line outside the table ends the
    // expectation with kind 0.
    if (start.IL_Row > CommandInputCount || start.IL_Line < 0 || start.IL_Line >= mode.CommandTable().RowCount()) {
        start.ExpectedType = 0;
        return;
    }
    const int kind = mode.CommandTable().Row(start.IL_Line).Input[std::size_t(start.IL_Row - 1)];
    start.ExpectedType = kind > 0 ? kind : 0;
}

int PickAmongHits(const std::vector<TGeoObj*>& selected, QPoint pickerAt)
{
    PickListRequest request;
    request.position = pickerAt;
    // Names go in in list order, so the picker's index is also the index into selected.
    for (const TGeoObj* GO : selected)
        request.items << GO->ReadName();
    const int chosen = Ui().PickFromList(request);
    return chosen >= 0 && chosen < int(selected.size()) ? chosen : -1;
}

void ChooseAmongHits(TCommandMode& mode, QPoint pickerAt)
{
    std::vector<TGeoObj*>& selected = mode.Selected;
    const int cmd = mode.Modus();
    // Must precede the size test: if one hit is left after the dropping, no picker opens.
    if ((cmd == CMD_EDIT_STYLE || cmd == CMD_HIDE_OBJECT) && selected.size() > 1)
        DropDominatedHits(selected);
    if (selected.size() < 2)
        return;
    if (HighlightPickCmds.Contains(cmd) && Outranks(selected[0], selected[1]) && !HasPolygon(selected))
        return;
    const int chosen = PickAmongHits(selected, pickerAt);
    // The empty list tells AcceptSelectedInput that the user cancelled. The swap puts the former
    // first hit in the chosen one's place, so the list is no longer in rank order afterwards.
    if (chosen < 0)
        selected.clear();
    else
        std::swap(selected[0], selected[std::size_t(chosen)]);
}

bool AcceptSelectedInput(TCommandMode& mode, const TInputPick& pick)
{
    TObjPtrList& start = mode.Start;
    const auto append = [&](TGeoObj* GO) {
        if (pick.Blink)
            start.AddBlinking(GO, true);
        else
            start.Add(GO);
    };
    if (!mode.Selected.empty()) {
        ChooseAmongHits(mode, pick.PickerAt);
        // A cancelled choice ends here and does not go on to create a free point.
        if (mode.Selected.empty())
            return false;
        int rows = 1;
        // InputsOfHit reads the expected kind and sets rows once, before the first append; the
        // kind may therefore advance only after this loop.
        for (TGeoObj* input : InputsOfHit(mode.Selected.front(), start.ExpectedType, rows))
            append(input);
        AdvanceExpectedKind(mode, rows);
        return true;
    }
    // Both the command and the input it waits for must allow a free point.
    if (!FreePointCmds.Contains(mode.Modus()) || !MayBeFreePoint(start.ExpectedType))
        return false;
    auto point = std::make_unique<TGPoint>();
    point->Init(&pick.Drawing, pick.Mouse.x, pick.Mouse.y, true);
    int code = 0;
    // The drawing takes the point over and the local pointer is empty from here on, so only the
    // returned object may be used.
    TGeoObj* inserted = pick.Drawing.InsertObject(std::move(point), code);
    if (!inserted)
        return false;
    append(inserted);
    AdvanceExpectedKind(mode);
    return true;
}

int CursorForMode(int modus, const std::vector<TGeoObj*>& selected, const TGeoObj* lastSelected, int shiftState,
                  bool smartPointCmd, TPoint mouse)
{
    const bool candidate = !selected.empty();
    const bool alt = (shiftState & AltBit) != 0;
    switch (modus) {
    case 0:
        if (candidate)
            return selected.front()->GetMatchingCursor(mouse);
        return (shiftState & ShiftBit) != 0 ? crHand : 0;
    case CMD_TEXT_DRAGGED:
    case CMD_MOVE_DRAWING:
        return crHand;
    case CMD_ADJUST_NUMBER:
    case CMD_FLASHBACK:
    case CMD_ANI_BACKWARD:
    case CMD_ANI_FORWARD:
        return 0;
    case CMD_EDIT_STYLE:
        // Without a candidate Alt makes no difference; with one, Alt turns the circle into the
        // pipette.
        return !candidate ? crCross : alt ? crPipette : crCrossCircle;
    case CMD_BASE_POINT:
        return smartPointCmd && lastSelected && lastSelected->IsA<TGLine>() ? crCrossCircle : crCross;
    case CMD_FILL_AREA:
        if (!candidate)
            return crCross;
        if (!alt)
            return crCrossCircle;
        // With Alt held, a candidate that is not an area shows the plain cross, as if nothing had
        // been hit.
        return selected.front()->IsA<TGArea>() ? crPipette : crCross;
    default:
        return candidate ? crCrossCircle : crCross;
    }
}

bool UpdateCandidateHighlight(TGeoObjListe& drawing, int modus, const std::vector<TGeoObj*>& selected,
                              TGeoObj* lastSelected, bool smartPointCmd)
{
    if (!HighlightPickCmds.Contains(modus))
        return false;
    bool changed = false;
    // Writes only real differences, so changed stays false, and the caller need not repaint, when
    // the mouse moves within the same candidates.
    const auto mark = [&changed](TGeoObj* GO, bool on) {
        if (GO && GO->IsMakMarked() != on) {
            GO->WriteIsMakMarked(on);
            changed = true;
        }
    };
    TGeoObj* second = modus == CMD_INTERSECTION && smartPointCmd && selected.size() >= 2 ? selected[1] : nullptr;
    for (int i = 0; i <= drawing.LastValidObjIndex; ++i) {
        TGeoObj* GO = drawing.Items(i);
        // These two are skipped so that their marks are not cleared and set again, which would
        // report a change on each call.
        if (GO != lastSelected && GO != second)
            mark(GO, false);
    }
    // Without a candidate lastSelected keeps the mark it has, because the loop above passed it
    // over as well.
    if (!selected.empty() && modus != 0) {
        mark(lastSelected, true);
        mark(second, true);
    }
    return changed;
}

} // namespace planora
