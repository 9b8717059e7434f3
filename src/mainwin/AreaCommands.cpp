// The executor's area and measurement commands: filling an area (a half plane on the side of a
// clicked point), cutting an area at a line, bringing an area to the front, measuring an area or
// an angle, the area between two graphs (or a graph and the x-axis) and Riemann sums.
#include "mainwin/ConstructionCommands.h"

#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "figures/GMeasurement.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "primitives/GArc.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"

namespace planora {

namespace {

constexpr int XAxisIndex = 1;

// A point made by a click on empty space during this command served only the command.
bool MadeByThisCommand(const TCommandExecutor& ex, const TGeoObj* GO)
{
    // A negative start index means that no starting point was recorded, so then no object counts
    // as made here. With a start index of 12, the object at 13 passes and the one at 12 does not.
    return GO && ex.LastValidIndexAtStart >= 0 && GO->ListIndex() > ex.LastValidIndexAtStart;
}

// Deletes P only if this command made it; a point that was there before stays, and null is
// ignored. After the call the caller must not use P again.
void FreeHelperPoint(TCommandExecutor& ex, TGeoObj* P)
{
    if (!MadeByThisCommand(ex, P))
        return;
    P->WriteShowsAlways(false);
    // The input list holds plain pointers, so P has to leave it before the object is freed.
    ex.Mode().Start.RemoveAll(P);
    ex.Drawing().FreeObject(P);
}

void ApplyCurrentFill(TCommandExecutor& ex, TGeoObj& area)
{
    const TCurrentStyle st = ex.Host().ExecCurrentStyle();
    area.SetGraphTools(st.LineStyle, st.PointShape, st.FillPattern, st.FillColour);
}

// The side of P on the long line L (its two defining points in order).
bool HalfPlaneSide(const TGLine& L, const TGeoObj& P)
{
    // The sign of a cross product gives the side, and a point on the line counts as true. For L
    // through (0,0) and (1,0) the sum reduces to P.Y, so (5,2) gives true and (5,-2) false.
    // Swapping the two defining points swaps the sides.
    return (P.X - L.X1) * (L.Y1 - L.Y2) + (P.Y - L.Y1) * (L.X2 - L.X1) >= 0.0;
}

// A long line takes two executions: the first asks for a point on the wanted side, the second
// fills. Any other border is filled, or its filling restyled, in one.
void FillArea(TCommandExecutor& ex)
{
    TObjPtrList& S = ex.Mode().Start;
    TGeoObj* B = ex.Input(0);
    if (!B)
        return;
    if (B->IsA<TGLongLine>() && S.ExpectedCount < 2) {
        ex.Host().ExecStartObjBlinking();
        B->WriteIsBlinking(true);
        ex.Host().ExecShowHint(HintHalfPlaneSide);
        // Besides asking for the point, this count makes the next execution skip this branch and
        // go on to the filling.
        S.ExpectedCount = 2;
        S.ExpectedType = CG_POINT;
        return;
    }
    // With Alt the command is the pipette: an area's style becomes the current one (the command
    // starts again); anything else is neither filled nor ends the command.
    if (ex.Host().ExecAltHeld()) {
        if (B->IsA<TGArea>())
            ex.Host().ExecTakeStyleFromObj(*B);
        return;
    }
    // A negative count keeps AfterExecution out of its branch that only repaints and leaves the
    // command waiting.
    S.ExpectedCount = -1;
    bool orientation = true;
    if (B->IsA<TGLongLine>()) {
        TGeoObj* P = ex.Input(1);
        if (P) {
            // The side must be worked out before the next call, which may delete P.
            orientation = HalfPlaneSide(static_cast<const TGLine&>(*B), *P);
            FreeHelperPoint(ex, P);
        }
        B->WriteIsBlinking(false);
    } else if (B->IsA<TGArc>()) {
        orientation = !B->IsReversed();
    }
    // An existing area, or the filling a line already has, is only restyled; a new area is
    // inserted just when neither is found, so filling a border twice does not stack areas.
    TGeoObj* filling = nullptr;
    if (B->IsA<TGArea>()) {
        ApplyCurrentFill(ex, *B);
    } else if (B->IsA<TGLine>() && static_cast<TGLine*>(B)->IsFilled(filling) && filling) {
        ApplyCurrentFill(ex, *filling);
    } else if (TGeoObj* area = ex.Insert(NewGeoObj<TGArea>(&ex.Drawing(), B, true, orientation))) {
        ApplyCurrentFill(ex, *area);
        ex.Mode().Last2Show = -1;
    }
    std::uint32_t colour = 0;
    int pattern = 0;
    if (ProposedFreeFill(ex.Drawing(), colour, pattern))
        ex.Host().ExecSetCurrentFill(colour, pattern);
}

} // namespace

// On false both output values stay as the caller set them. Otherwise the pattern passed in goes to
// the search as its starting value.
bool ProposedFreeFill(const TGeoObjListe& drawing, std::uint32_t& colour, int& pattern)
{
    if (!drawing.HasEmptyBorders())
        return false;
    TColor free = 0;   // from the first colour of the proposals on
    drawing.GetFreeFillPattern(free, pattern);
    colour = free;
    return true;
}

namespace {

// The third input only marks a place: its window position is handed to the cut, so a point clicked
// for this command can be deleted afterwards.
void CutArea(TCommandExecutor& ex)
{
    TGeoObj* A = ex.Input(0);
    TGeoObj* L = ex.Input(1);
    TGeoObj* P = ex.Input(2);
    // Set before the inputs are checked, so the count is also reset when nothing can be cut.
    ex.Mode().Start.ExpectedCount = -1;
    if (!A || !A->IsA<TGArea>() || !L || !P)
        return;
    int x = 0, y = 0;
    ex.Drawing().GetWinCoords(P->X, P->Y, x, y);
    static_cast<TGArea*>(A)->CutAtLine(L, TPoint{x, y});
    FreeHelperPoint(ex, P);
    ex.Mode().Last2Show = -1;
}

void AreaToFront(TCommandExecutor& ex)
{
    TGeoObj* A = ex.Input(0);
    TGeoObjListe& d = ex.Drawing();
    if (!A || !d.IsValidMember(A))
        return;
    // The area takes the last valid place in the object list, and the list is sorted again before
    // the repaint.
    d.MoveObject(A->ListIndex(), d.LastValidObjIndex);
    d.SortObjects();
    ex.Host().ExecRepaintDrawing();
}

// Reduces the pick to an area object and then attaches a size measurement to it. A closed line
// without a filling first gets an area of its own, while an open line or an area with an open
// border ends in a message.
void MeasureArea(TCommandExecutor& ex)
{
    TGeoObj* O = ex.Input(0);
    if (!O)
        return;
    TGeoObj* area = nullptr;
    // Integral areas are accepted before the general area case, so they skip its test for a closed
    // border.
    if (O->IsA<TGIntArea>()) {
        area = O;
    } else if (O->IsA<TGArea>()) {
        // An area without a parent is treated like one whose border is not closed.
        const TGeoObj* border = O->Parent.Count() > 0 ? O->Parent[0] : nullptr;
        if (!border || !border->IsA<TGParentObj>() || !static_cast<const TGParentObj*>(border)->IsClosedLine()) {
            Ui().ShowError(ConstructionText(CT_AreaNotFinite));
            return;
        }
        area = O;
    } else if (O->IsA<TGLine>() && static_cast<TGLine*>(O)->IsClosedLine()) {
        if (!static_cast<TGLine*>(O)->IsFilled(area) || !area)
            area = InsertArea(ex, O, O->IsReversed());
    } else {
        Ui().ShowError(ConstructionText(CT_LineEnclosesNoArea));
        return;
    }
    if (area)
        ex.Insert(NewGeoObj<TGAreaSize>(&ex.Drawing(), area, true));
}

// The angle mark is inserted first because the width is built on it. If the width turns out
// invalid, only the width is dropped and the mark stays in the drawing.
void MeasureAngle(TCommandExecutor& ex)
{
    TGeoObj* angle = ex.Insert(NewGeoObj<TGAngle>(&ex.Drawing(), ex.Input(0), ex.Input(1), ex.Input(2), true));
    if (!angle)
        return;
    std::unique_ptr<TGAngleWidth> width = NewGeoObj<TGAngleWidth>(&ex.Drawing(), angle, true);
    if (!width->DataValid()) {
        Ui().ShowError(ConstructionText(CT_AngleNotMeasured));
        return;
    }
    ex.Insert(std::move(width));
}

// A free point at an interval end goes onto the x-axis, where it stays.
void BindEndsToXAxis(TCommandExecutor& ex, std::initializer_list<TGeoObj*> ends, bool skipSnapping)
{
    TGeoObjListe& d = ex.Drawing();
    if (d.LastValidObjIndex < XAxisIndex)
        return;
    TGeoObj* axis = d.Items(XAxisIndex);
    for (TGeoObj* E : ends) {
        // Only plain points without parents are moved; points that depend on other objects, and
        // those of derived classes, keep their place.
        if (!E || !E->IsExactly<TGPoint>() || E->Parent.Count() != 0)
            continue;
        auto* P = static_cast<TGPoint*>(E);
        // With skipSnapping, a point whose Quant is at least 1e-12 is left where it is. The
        // Riemann sum asks for this, the integral area does not.
        if (skipSnapping && P->Quant() >= 1e-12)
            continue;
        int x = 0, y = 0;
        d.GetWinCoords(P->X, P->Y, x, y);
        BindPointAt(ex, P, axis, x, y);
    }
}

// Runs twice: with three inputs it asks for the lower boundary, with the fourth it builds the
// area. The nonzero MacroState in between stops AfterExecution from returning to drag mode.
void IntegralArea(TCommandExecutor& ex)
{
    TObjPtrList& S = ex.Mode().Start;
    if (S.Count() == 3) {
        S.ExpectedType = CG_GRAPH_OR_AXIS;
        S.ExpectedCount = 4;
        ex.Host().ExecShowHint(HintLowerBoundary);
        ex.Mode().MacroState = 1;
        return;
    }
    TGeoObj* F1 = ex.Input(0);
    TGeoObj* A = ex.Input(1);
    TGeoObj* B = ex.Input(2);
    TGeoObj* lower = ex.Input(3);
    // A lower boundary that is not a function, such as the x-axis, is passed on as null.
    TGeoObj* F2 = lower && lower->IsA<TGFunktion>() ? lower : nullptr;
    ex.Insert(NewGeoObj<TGIntArea>(&ex.Drawing(), F1, F2, A, B));
    BindEndsToXAxis(ex, {A, B}, false);
    ex.Mode().MacroState = 0;
}

void RiemannSum(TCommandExecutor& ex)
{
    TObjPtrList& S = ex.Mode().Start;
    // An empty value text marks the first execution, which only opens the dialog; the sum is built
    // when the command runs again with the text filled in.
    if (ex.LastValueWStr.isEmpty()) {
        // Objects may be erased while the dialog is open, so the inputs are kept by number and not
        // by pointer.
        SaveInputsByNumber(S);
        ex.Host().ExecShowHint(HintRiemannDialog);
        ex.Host().ExecOpenRiemannDialog(QStringLiteral("4"));
        return;
    }
    // Inputs erased while the dialog was open end the command without a sum.
    if (!RestoreInputsByNumber(S, ex.Drawing()) || ex.Input(1) == ex.Input(2)) {
        ex.Mode().Reset2DragMode();
        return;
    }
    const int type = ex.Host().ExecValueText(1) == QLatin1String("0") ? TGRiemannArea::UpperSum
                                                                        : TGRiemannArea::LowerSum;
    TGeoObj* F = ex.Input(0);
    TGeoObj* A = ex.Input(1);
    TGeoObj* B = ex.Input(2);
    if (!F || !A || !B)
        return;
    TGeoObjListe& d = ex.Drawing();
    std::unique_ptr<TGRiemannArea> sum = NewGeoObj<TGRiemannArea>(&d, F, A, B, type, ex.LastValueWStr);
    TGeoObj* sibling = nullptr;
    // An upper sum whose sibling is already in the drawing is inserted at the sibling's index, for
    // example 9; in all other cases -1 is passed. The sibling has to be looked up before the sum
    // is moved away.
    const int at = type == TGRiemannArea::UpperSum && sum->HasSibling(sibling) && sibling ? sibling->ListIndex() : -1;
    // Called directly because the executor's Insert has no parameter for the position; ErrorCode
    // is still filled for the report after the command.
    d.InsertObject(std::move(sum), ex.ErrorCode, at);
    BindEndsToXAxis(ex, {A, B}, true);
    ex.Mode().Reset2DragMode();
}

} // namespace

// True means the command belongs to this family, even if it did nothing or showed an error. False
// lets the dispatcher try the next family.
bool ExecuteAreaCommand(TCommandExecutor& ex, int cmd)
{
    switch (cmd) {
    case CMD_FILL_AREA:
        FillArea(ex);
        return true;
    case CMD_CUT_AREA:
        CutArea(ex);
        return true;
    case CMD_AREA_TO_FRONT:
        AreaToFront(ex);
        return true;
    case CMD_MEASURE_AREA:
        MeasureArea(ex);
        return true;
    case CMD_MEASURE_ANGLE:
        MeasureAngle(ex);
        return true;
    case CMD_INTEGRAL_AREA:
        IntegralArea(ex);
        return true;
    case CMD_RIEMANN_SUM:
        RiemannSum(ex);
        return true;
    default:
        return false;
    }
}

} // namespace planora
