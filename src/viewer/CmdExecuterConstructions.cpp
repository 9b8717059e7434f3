// The viewer's command table and its constructions: the objects one constructor makes of the
// inputs, the polygon collected vertex by vertex, intersections, the line at an angle, the circle
// of a radius term, the number, term and trace points, loci and envelopes recorded by the next
// drag, and function graphs. The rules the editor shares come from src/mainwin/shared.
#include "viewer/CmdExecuter.h"

#include "constructions/GConic.h"
#include "constructions/GFunktion.h"
#include "constructions/GLocLine.h"
#include "constructions/GLocLineKinds.h"
#include "constructions/GPolygon.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "figures/GMeasurement.h"
#include "mainwin/shared/ConstructionRoutines.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GTermPoint.h"

#include <algorithm>

namespace planora {

namespace {

// A new number object starts at value 1 in the range -3 to 5.
constexpr int NumberObjMin = -3;
constexpr int NumberObjValue = 1;
constexpr int NumberObjMax = 5;
constexpr int NumberObjWidth = 100;   // the constructor raises it to its minimum
// MakeRecordedCurve runs only in the first state and moves to the second once its curve is in the
// drawing.
constexpr int LocusArmed = 1;
constexpr int LocusWaitsForDrag = 3;

// The commands that are one constructor call on the inputs in their order.
template <class T, int N>
int OnInputs(TCmdExecuter& ex, int /*x*/, int /*y*/)
{
    // The drawing and the N inputs must exist here. The drawing is dereferenced unchecked, and
    // Construct tests the inputs before it calls.
    TGeoObjListe& d = *ex.GeoListe();
    std::unique_ptr<TGeoObj> obj;
    if constexpr (N == 1)
        obj = NewGeoObj<T>(&d, ex.GetInputObj(0), true);
    else if constexpr (N == 2)
        obj = NewGeoObj<T>(&d, ex.GetInputObj(0), ex.GetInputObj(1), true);
    else
        obj = NewGeoObj<T>(&d, ex.GetInputObj(0), ex.GetInputObj(1), ex.GetInputObj(2), true);
    // The drawing takes ownership through the move, so obj is empty afterwards. The outcome comes
    // back only in code, which the caller passes on as the insertion result.
    int code = 0;
    d.InsertObject(std::move(obj), code);
    return code;
}

// Inputs are held as handles, so one that was clicked can still resolve to null if its object has
// since left the drawing. Testing the input count alone would not catch that.
template <int N>
bool HasInputs(const TCmdExecuter& ex)
{
    for (int i = 0; i < N; ++i)
        if (!ex.GetInputObj(i))
            return false;
    return true;
}

// The form used in the table: with an input missing it answers 0 and inserts nothing, so the
// constructors get no null parent.
template <class T, int N>
int Construct(TCmdExecuter& ex, int x, int y)
{
    return HasInputs<N>(ex) ? OnInputs<T, N>(ex, x, y) : 0;
}

int BasePoint(TCmdExecuter& ex, int x, int y)
{
    // The click position itself becomes the point's coordinates, so this command needs no input
    // object.
    auto P = std::make_unique<TGPoint>();
    P->Init(ex.GeoListe(), x, y, true);
    int code = 0;
    ex.GeoListe()->InsertObject(std::move(P), code);
    return code;
}

int PointOnLine(TCmdExecuter& ex, int x, int y)
{
    TGeoObj* line = ex.GetInputObj(0);
    if (!line)
        return 0;
    // The point is first made free at the click and inserted, then bound to the line. P is empty
    // after the move, so the binding has to use the pointer that InsertObject returns.
    auto P = std::make_unique<TGPoint>();
    P->Init(ex.GeoListe(), x, y, true);
    int code = 0;
    TGeoObj* point = ex.GeoListe()->InsertObject(std::move(P), code);
    ex.BindPoint(point, line);
    return code;
}

int NumberObject(TCmdExecuter& ex, int, int)
{
    auto number = std::make_unique<TGNumberObj>();
    // The order of the arguments is width, minimum, value, maximum. The value stands between the
    // limits, and swapping two of them would still compile.
    number->Init(ex.GeoListe(), NumberObjWidth, NumberObjMin, NumberObjValue, NumberObjMax, true);
    int code = 0;
    ex.GeoListe()->InsertObject(std::move(number), code);
    return code;
}

int TracePoint(TCmdExecuter& ex, int, int)
{
    TGeoObj* P = ex.GetInputObj(0);
    if (!P)
        return 0;
    int code = 0;
    ex.GeoListe()->InsertObject(NewTracePoint(*ex.GeoListe(), *P), code);
    return code;
}

// Serves two kinds of input: an existing angle as input 0, or three points from which the angle is
// made first. Either way the width object is then attached to the angle.
int MeasureAngle(TCmdExecuter& ex, int, int)
{
    TGeoObjListe& d = *ex.GeoListe();
    TGeoObj* angle = ex.GetInputObj(0);
    int code = 0;
    if (ex.InputCount() >= 3 && HasInputs<3>(ex))
        angle = d.InsertObject(NewGeoObj<TGAngle>(&d, ex.GetInputObj(0), ex.GetInputObj(1), ex.GetInputObj(2), true),
                               code);
    // Stops when the angle was rejected, returning its code, and also when input 0 is no angle.
    // The second case covers three inputs of which one is gone: angle is then still input 0, a
    // point, and the answer is 0.
    if (!angle || !angle->IsA<TGAngle>())
        return code;
    // This overwrites the code of the angle's own insertion, so the caller gets the result of the
    // width object.
    d.InsertObject(NewGeoObj<TGAngleWidth>(&d, angle, true), code);
    return code;
}

// Type 0 means the remembered last mapping instead of one built from inputs 1 and 2. The trace
// settings are read in the table's lambdas when a command runs, so a changed setting applies to
// the next mapping.
int Mapping(TCmdExecuter& ex, int type, bool trace)
{
    return ex.MakeMappedObj(type, ex.GetInputObj(0), ex.GetInputObj(1), ex.GetInputObj(2), trace);
}

// One function serves several rows because it reads the command from the current mode. The mode
// must therefore still be that command when the row runs.
int ContextCommand(TCmdExecuter& ex, int, int) { return ex.ApplyContextCommand(ex.Modus()); }

// Each row pairs a mode number with a plain function pointer, so the lambdas must stay without
// captures. Rows for commands that report no insertion result return 0. Two modes may share a
// construction, as 89 and 156 do.
constexpr TViewerCommand kCommands[] = {
        {30, [](TCmdExecuter& ex, int, int) { ex.CheckExercise(); return 0; }},
        {43, Construct<TGHalfLine, 2>},
        {45, Construct<TGVector, 2>},
        {47, [](TCmdExecuter& ex, int, int) { return Mapping(ex, 1, Settings().AutoTraceReflections); }},
        {49, [](TCmdExecuter& ex, int, int) { return Mapping(ex, 2, Settings().AutoTracePointReflections); }},
        {51, [](TCmdExecuter& ex, int, int) { return Mapping(ex, 3, Settings().AutoTraceTranslations); }},
        {53, [](TCmdExecuter& ex, int, int) { return Mapping(ex, 4, Settings().AutoTraceRotations); }},
        {55, [](TCmdExecuter& ex, int, int) { return Mapping(ex, 7, Settings().AutoTraceDilations); }},
        {56, [](TCmdExecuter& ex, int, int) { return Mapping(ex, 20, false); }},
        {58, [](TCmdExecuter& ex, int, int) { return Mapping(ex, 0, false); }},
        {61, ContextCommand},
        {62, ContextCommand},
        {63, ContextCommand},
        {64, ContextCommand},
        {65, [](TCmdExecuter& ex, int x, int y) { return ex.EditObjectTerm(x, y); }},
        {66, [](TCmdExecuter& ex, int x, int y) { return ex.EditObjectTerm(x, y); }},
        {67, [](TCmdExecuter& ex, int x, int y) { return ex.EditObjectTerm(x, y); }},
        {69, ContextCommand},
        {70, ContextCommand},
        {72, ContextCommand},
        {73, [](TCmdExecuter& ex, int, int) { return ex.EditNumberRange(); }},
        {74, [](TCmdExecuter& ex, int, int) { return ex.EditTerm(); }},
        {75, [](TCmdExecuter& ex, int, int) { return ex.MakeStandardCurve(); }},
        {76, [](TCmdExecuter& ex, int x, int y) { return ex.EditObjectTerm(x, y); }},
        {78, NumberObject},
        {79, [](TCmdExecuter& ex, int, int) { return ex.MakeTermObject(); }},
        {89, Construct<TGDistLine, 2>},
        {90, [](TCmdExecuter& ex, int, int) { return ex.MakeComment(); }},
        {97, TracePoint},
        {109, PointOnLine},
        {112, [](TCmdExecuter& ex, int, int) { ex.ToggleHidden(ex.GetInputObj(0)); return 0; }},
        {113,
         [](TCmdExecuter& ex, int, int) {
             // A selected object takes precedence over the clicked input. If neither exists, GO is
             // null and goes to the name branch, so EditObjectName has to cope with null.
             TGeoObj* GO = ex.Selected() ? ex.Selected() : ex.GetInputObj(0);
             if (GO && GO->IsA<TGComment>())
                 ex.EditTextObject(GO);
             else
                 ex.EditObjectName(GO);
             return 0;
         }},
        {114, [](TCmdExecuter& ex, int, int) { ex.EraseObject(ex.GetInputObj(0)); return 0; }},
        {121, BasePoint},
        {122, Construct<TGShortLine, 2>},
        {123, Construct<TGLongLine, 2>},
        {124, Construct<TGCircle, 2>},
        {129, [](TCmdExecuter& ex, int, int) { return ex.MakeCircleByRadius(); }},
        {131, [](TCmdExecuter& ex, int, int) { return ex.MakePolygon(); }},
        {132, [](TCmdExecuter& ex, int, int) { return ex.MakeIntersections(ex.GetInputObj(0), ex.GetInputObj(1)); }},
        {133, Construct<TGMiddlePt, 2>},
        {135, Construct<TGMSenkr, 2>},
        {136, Construct<TGWHalb, 3>},
        {137, Construct<TGParall, 2>},
        {138, Construct<TGSenkr, 2>},
        {139, [](TCmdExecuter& ex, int, int) { return ex.MakeLineByAngle(); }},
        {145, [](TCmdExecuter& ex, int, int) { return ex.ExecuteMakroInput(); }},
        {152, [](TCmdExecuter& ex, int, int) { ex.BindPoint(ex.GetInputObj(0), ex.GetInputObj(1)); return 0; }},
        {153, [](TCmdExecuter& ex, int, int) { ex.ReleasePoint(ex.GetInputObj(0)); return 0; }},
        {155, MeasureAngle},
        {156, Construct<TGDistLine, 2>},
        {158, [](TCmdExecuter& ex, int, int) { return ex.MakeRecordedCurve(false); }},
        {159, Construct<TGAreaSize, 1>},
        {222, Construct<TGEllipseF, 3>},
        {225, Construct<TGParabelF, 2>},
        {228, Construct<TGHyperbelF, 3>},
        {230, [](TCmdExecuter& ex, int, int) { return ex.MakeFunctionGraph(); }},
        {235, [](TCmdExecuter& ex, int, int) { return ex.MakeRecordedCurve(true); }},
};

} // namespace

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const TViewerCommand> ViewerCommands() { return kCommands; }

// --- polygons and intersections --------------------------------------------------------------

int TCmdExecuter::MakePolygon()
{
    // Works one vertex per call: it draws the side to the newest vertex, then asks for another
    // point. Clicking A, B, C, A draws AB at two inputs and BC at three; at four the last equals
    // the first, so CA and the polygon follow.
    TGeoObjListe& d = *FGeoListe;
    const int n = InputCount();
    std::vector<TGeoObj*> V;
    for (int i = 0; i < n; ++i)
        V.push_back(GetInputObj(i));
    // A vertex erased between two clicks resolves to null. The command is given up, since neither
    // a side nor the polygon can be built on it.
    if (std::find(V.begin(), V.end(), nullptr) != V.end()) {
        Reset2DragMode();
        return 0;
    }
    int code = 0;
    // Closing takes at least three corners plus the repeated first one. A, B, A has only three
    // inputs, so it falls through to the duplicate check below and its last click is refused.
    if (n >= 4 && V[std::size_t(n - 1)] == V[0]) {
        // Results of the closing side and of the fill are dropped; only the polygon's own code is
        // reported.
        int ignored = 0;
        d.InsertObject(NewGeoObj<TGShortLine>(&d, V[std::size_t(n - 2)], V[std::size_t(n - 1)], true), ignored);
        TGeoObj* polygon = d.InsertObject(NewGeoObj<TGPolygon>(&d, &V, true), code);
        // The polygon pointer is null when the insertion was refused, and a fill needs a polygon
        // as its parent.
        if (polygon && Settings().PolygonAutoFill)
            d.InsertObject(NewGeoObj<TGArea>(&d, polygon, true, true), ignored);
        // The inputs are used up, so the list is emptied and the mode is set directly, without
        // going through SetModus.
        ClearInpList();
        FModus = CMD_INPUT_COMPLETE;
        return code;
    }
    if (n >= 2) {
        TGeoObj* last = V[std::size_t(n - 1)];
        // The search leaves out the last element, which would otherwise find itself. After A, B, B
        // the repeated click is removed and A, B remain, so the user can go on from B. The code
        // stays 0 because the message is shown here.
        if (std::find(V.begin(), V.end() - 1, last) != V.end() - 1) {
            InpList.pop_back();
            ShowMessageDlg(CommandRoutineText(CR_InputsNotDistinct), MsgDlgType::Error, MbOK);
        } else {
            d.InsertObject(NewGeoObj<TGShortLine>(&d, V[std::size_t(n - 2)], last, true), code);
        }
    }
    // The index is taken before the slot is added: with two vertices in the list it becomes 2, the
    // position of the empty slot that AddInput appends.
    NextIObjIndex = InputCount();
    AddInput(CG_POINT);
    return code;
}

int TCmdExecuter::MakeIntersections(TGeoObj* A, TGeoObj* B)
{
    if (!A || !B)
        return 0;
    // The viewer makes the point of two straight lines from (B, A), so that its parents are the
    // inputs in the order they were clicked (the point takes its second line as parent 0).
    const auto straight = [](const TGeoObj* L) { return !L->IsA<TGConic>() && !L->IsA<TGCircle>(); };
    // Clicking g and then h passes (h, g), which makes g parent 0. As soon as a circle or conic
    // takes part, the clicked order is kept.
    if (straight(A) && straight(B))
        return InsertIntersections(*FGeoListe, B, A);
    return InsertIntersections(*FGeoListe, A, B);
}

// --- lines and circles of a term -------------------------------------------------------------

void TCmdExecuter::SetTermBuf(const QString& term, bool isUSC)
{
    // MakeLineByAngle and MakeCircleByRadius read this buffer, so it must be filled before they
    // run.
    FTermBuf = term;
    FTermIsUSC = isUSC;
}

void TCmdExecuter::AdjustAngleTermSign(const TGeoObj& P, const TGeoObj& S, const TGeoObj& O)
{
    // With S at (0,0), P at (1,0) and O at (0,-1) the product is 1*(-1) - 0*0 = -1, so a positive
    // plain angle changes its sign.
    OrientAngleTerm(*FGeoListe, FTermBuf, P, S, O);
}

int TCmdExecuter::MakeLineByAngle()
{
    TGeoObj* P = GetInputObj(0);
    TGeoObj* S = GetInputObj(1);
    int code = 0;
    if (P && S) {
        // The third input exists only when the side still had to be chosen; otherwise the term is
        // used as it stands.
        if (TGeoObj* O = InputCount() > 2 ? GetInputObj(2) : nullptr) {
            AdjustAngleTermSign(*P, *S, *O);
            // A side point clicked on empty space served only this command.
            if (O->ListIndex() > Last2Show) {
                // The input entry goes before the object is freed, and O must not be used after
                // that. P and S stay valid for the line below.
                InpList.pop_back();
                O->WriteShowsAlways(false);
                FGeoListe->FreeObject(O);
            }
        }
        // Cleared only now, because the test above compares the side point's list index with it.
        // The line is built after the sign was settled, since it takes the term from FTermBuf.
        Last2Show = -1;
        FGeoListe->InsertObject(NewGeoObj<TGXLine>(FGeoListe.get(), P, S, FTermBuf, true), code);
    }
    // Drag mode returns even if P or S was missing; the code is then 0 and nothing was inserted.
    Reset2DragMode();
    return code;
}

int TCmdExecuter::MakeCircleByRadius()
{
    int code = 0;
    // The radius is handed over as a term, not as a computed number. Without a centre the command
    // just ends with 0.
    if (TGeoObj* centre = GetInputObj(0))
        FGeoListe->InsertObject(NewGeoObj<TGXCircle>(FGeoListe.get(), centre, FTermBuf, true), code);
    Reset2DragMode();
    return code;
}

// --- loci and envelopes ----------------------------------------------------------------------

int TCmdExecuter::MakeRecordedCurve(bool envelope)
{
    TGeoObj* generator = GetInputObj(0);
    // The recording state lives in the settings, not in the executor. While a curve waits for its
    // drag the state is 3, so a second locus or envelope command does nothing.
    if (!generator || Settings().LocusRecState != LocusArmed)
        return 0;
    std::unique_ptr<TGeoObj> curve;
    if (envelope)
        curve = NewGeoObj<TGEnvelopLine>(FGeoListe.get(), generator);
    else
        curve = NewGeoObj<TGLocLine>(FGeoListe.get(), generator);
    int code = 0;
    // The state advances only if the drawing accepted the curve. After a refusal it stays 1, and
    // the command can be tried again.
    if (FGeoListe->InsertObject(std::move(curve), code))
        Settings().LocusRecState = LocusWaitsForDrag;
    return code;
}

} // namespace planora
