// The executor's line and circle commands that do more than call one constructor: lines and rays
// at an angle (a plain angle opens towards an orientation point), the inserted segment, segments
// of fixed length (refused where they would close a dependency circle), perpendiculars and the
// perpendicular segment, the angle bisectors, tangents and normals (the curve found from the
// point where it is unambiguous), the circles with a distance or a term as radius, and the start
// of the rubber-band line and circle.
#include "mainwin/CommandExecutor.h"
#include "mainwin/shared/ConstructionRoutines.h"

#include "math/TermTree.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GCurve.h"
#include "primitives/GIntersection.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermLine.h"
#include "primitives/GVergingLine.h"

#include <cmath>

namespace planora {

namespace {

enum TLineCircleText : int {
    LC_PointsTooClose = 23200,
    LC_CircularRelation,
    LC_BindingReleased,
    LC_FixLineInvalid,
    LC_TermInvalid,
};

constexpr ResourceText lineCircleTexts[] = {
    {LC_PointsTooClose, u"Die beiden Punkte liegen zu dicht beieinander!"},
    {LC_CircularRelation, u"Diese Strecke fester Länge kann nicht erzeugt werden, weil dabei\r\neine zirkuläre "
                          u"Verwandtschaftsbeziehung entstehen würde.\r\n\nWollen Sie stattdessen eine "
                          u"gewöhnliche Strecke erzeugen?"},
    {LC_BindingReleased, u"Um zirkuläre Verwandtschaften zu vermeiden, musste eine Punktbindung aufgehoben werden."},
    {LC_FixLineInvalid, u"Die neu erzeugte Strecke ist ungültig, weil ihre Endpunkte ungünstig zueinander "
                        u"liegen.\r\nSie wird sichtbar, wenn Sie sie (durch Verziehen) günstiger positionieren."},
    {LC_TermInvalid, u"Der Term \"%s\" ist ungültig; das Objekt wird nicht erzeugt."},
};

constexpr int HintTangentCurve = 96;
constexpr int HintNormalCurve = 97;

QString Text(int id)
{
    RegisterLineCircleCommandTexts();
    return ResStr(id);
}

// A term that compiled; one that only cannot be computed at the moment (an object it names is
// not valid) is fine.
[[nodiscard]] bool Compiled(const OwnedTerm& term)
{
    const tbStatTyp status = term.Term().status;
    return status == tbOkay || status == tbCalcError;
}

// A term object whose text did not compile would stay not valid for ever: it is refused with a
// message instead of being inserted.
bool RefuseBrokenTerm(bool termOkay, const QString& text)
{
    if (termOkay)
        return false;
    Ui().ShowError(Text(LC_TermInvalid).replace(QStringLiteral("%s"), text));
    return true;
}

// ------------------------------------------------------------------ lines and rays at an angle

// An orientation point made by a click on empty space during the command served only this
// command; one that stood in the drawing before stays.
void FreeTemporaryOrientationPoint(TCommandExecutor& ex, TGeoObj* O)
{
    if (ex.LastValidIndexAtStart < 0 || O->ListIndex() <= ex.LastValidIndexAtStart)
        return;
    ex.Mode().Start.RemoveAll(O);
    ex.Drawing().FreeObject(O);
}

void ExecuteAngleLine(TCommandExecutor& ex, bool ray)
{
    TGeoObj* P = ex.Input(0);
    TGeoObj* S = ex.Input(1);
    if (TGeoObj* O = ex.Input(2)) {
        OrientAngleTerm(ex.Drawing(), ex.LastValueWStr, *P, *S, *O);
        FreeTemporaryOrientationPoint(ex, O);
    }
    ex.Mode().Last2Show = -1;
    std::unique_ptr<TGXLine> line;
    if (ray)
        line = NewGeoObj<TGXRay>(&ex.Drawing(), P, S, ex.LastValueWStr, true);
    else
        line = NewGeoObj<TGXLine>(&ex.Drawing(), P, S, ex.LastValueWStr, true);
    if (RefuseBrokenTerm(Compiled(line->WTerm()), ex.LastValueWStr))
        return;
    ex.Insert(std::move(line));
}

void ExecuteVergingLine(TCommandExecutor& ex)
{
    auto line = std::make_unique<TGVergingLine>();
    const bool okay = line->Init(&ex.Drawing(), ex.LastValueWStr, ex.Input(0), ex.Input(1), ex.Input(2), true);
    if (RefuseBrokenTerm(okay, ex.LastValueWStr))
        return;
    ex.Insert(std::move(line));
}

// ------------------------------------------------------------------ segments of fixed length

// A plain point that does not hang on another point (through a stick) can be moved to the
// segment's length.
[[nodiscard]] bool CanMove(const TGeoObj* B)
{
    return IsPlainPoint(B) && (B->Parent.IsEmpty() || B->Parent[0] == nullptr || !B->Parent[0]->IsA<TGPoint>());
}

// Whether Y may be tied to X without making Y an ancestor of itself. Y hanging on X only through
// its binding to a line is released from that line (and told so); any other dependency fails.
bool PassesRelationTest(TGeoObj* X, TGeoObj* Y)
{
    X->WriteIsFlagged(true);
    bool passes = true;
    if (Y->IsFlagged()) {
        TGeoObj* line = nullptr;
        if (IsPlainPoint(Y) && static_cast<TGPoint*>(Y)->IsLineBound(line) && line) {
            auto* Ypt = static_cast<TGPoint*>(Y);
            X->WriteIsFlagged(false);
            Ypt->ReleaseFromCarrier();
            X->WriteIsFlagged(true);
            if (Y->IsFlagged()) {
                Ypt->BecomesChildOf(line);
                static_cast<TGLine*>(line)->Set_CBDI();
                passes = false;
            } else {
                Ui().ShowInfo(Text(LC_BindingReleased));
            }
        } else {
            passes = false;
        }
    }
    X->WriteIsFlagged(false);
    return passes;
}

// Moves GO once to where it stands, so that the new stick pulls its far end to the length.
void DragInPlace(TGeoObjListe& drawing, TGeoObj* GO)
{
    drawing.FillDragList(GO);
    const TPoint at = GO->WinPos();
    drawing.DragObjects(at.x, at.y, false);
    drawing.ResetDragList(true);
}

// Inserts the stick from A to B and links its ends; null when an equal one stood there already.
TGFixLine* InsertFixLine(TCommandExecutor& ex, TGeoObj* A, TGeoObj* B)
{
    TGeoObj* GO = ex.Insert(NewGeoObj<TGFixLine>(&ex.Drawing(), A, B, ex.FixLength, true));
    if (GO == nullptr || ex.ErrorCode == ioExists || !GO->IsA<TGFixLine>())
        return nullptr;
    auto* stick = static_cast<TGFixLine*>(GO);
    stick->AdjustFriendlyLinks();
    // A plain end that became the child of a constructed end made after it must move behind it.
    ex.Drawing().SortObjects();
    return stick;
}

void ExecuteFixedSegment(TCommandExecutor& ex)
{
    TGeoObj* A = ex.Input(0);
    TGeoObj* B = ex.Input(1);
    if (std::hypot(B->X - A->X, B->Y - A->Y) < Settings().DistEps) {
        Ui().ShowError(Text(LC_PointsTooClose));
        return;
    }
    if (!IsPlainPoint(B) && IsPlainPoint(A))
        std::swap(A, B);
    TGeoObjListe& drawing = ex.Drawing();
    if (!CanMove(B)) {
        auto N = std::make_unique<TGPoint>();
        N->Init(&drawing, ex.Host().LastXM(), ex.Host().LastYM(), true);
        TGeoObj* end = ex.Insert(std::move(N));
        if (end == nullptr)
            return;
        if (InsertFixLine(ex, A, end))
            DragInPlace(drawing, end);
        return;
    }
    if (!PassesRelationTest(A, B) || !PassesRelationTest(B, A)) {
        if (Ui().MessageDlg(Text(LC_CircularRelation), MsgDlgType::Error, MbYesNo) == ModalResult::Yes)
            ex.Insert(NewGeoObj<TGShortLine>(&drawing, A, B, true));
        return;
    }
    TGFixLine* stick = InsertFixLine(ex, A, B);
    if (stick == nullptr)
        return;
    DragInPlace(drawing, A);
    if (!stick->DataValid())
        Ui().ShowError(Text(LC_FixLineInvalid));
}

// ------------------------------------------------------------------ perpendiculars and bisectors

// A helper object of a construction: inserted (or an equal one taken) without its code being
// reported, since the visible result decides the report.
TGeoObj* InsertHelper(TCommandExecutor& ex, std::unique_ptr<TGeoObj> obj)
{
    int code = 0;
    return ex.InsertKeepCode(std::move(obj), code);
}

void ExecutePerpendicularSegment(TCommandExecutor& ex)
{
    TGeoObj* P = ex.Input(0);
    TGeoObj* line = ex.Input(1);
    TGeoObjListe& drawing = ex.Drawing();
    TGeoObj* perp = InsertHelper(ex, NewGeoObj<TGSenkr>(&drawing, P, line, false));
    if (perp == nullptr)
        return;
    TGeoObj* foot = InsertHelper(ex, NewGeoObj<TGLxLPt>(&drawing, perp, line, true));
    if (foot == nullptr)
        return;
    ex.Insert(NewGeoObj<TGShortLine>(&drawing, P, foot, true));
}

void ExecuteExteriorBisector(TCommandExecutor& ex)
{
    TGeoObjListe& drawing = ex.Drawing();
    TGeoObj* vertex = ex.Input(1);
    TGeoObj* bisector = InsertHelper(ex, NewGeoObj<TGWHalb>(&drawing, ex.Input(0), vertex, ex.Input(2), false));
    if (bisector == nullptr)
        return;
    ex.Insert(NewGeoObj<TGSenkr>(&drawing, vertex, bisector, true));
}

// ------------------------------------------------------------------ tangents and normals

// The curve a point on a curve unambiguously belongs to: its carrier, or the one curve or circle
// among its children that it lies on; null when there is none or more than one.
TGeoObj* CurveOfPoint(TGeoObj* P)
{
    if (P == nullptr || !P->IsA<TGPoint>())
        return nullptr;
    auto* pt = static_cast<TGPoint*>(P);
    TGeoObj* carrier = nullptr;
    if (pt->IsLineBound(carrier) && carrier)
        return carrier;
    TGeoObj* found = nullptr;
    int count = 0;
    for (int i = 0; i < P->Children.Count(); ++i) {
        TGeoObj* c = P->Children[i];
        if (c && (c->IsA<TGCurve>() || c->IsA<TGCircle>()) && pt->IsIncidentWith(static_cast<TGLine*>(c))) {
            found = c;
            ++count;
        }
    }
    return count == 1 ? found : nullptr;
}

void ExecuteTangentOrNormal(TCommandExecutor& ex, bool normal)
{
    TCommandMode& mode = ex.Mode();
    if (ex.InputCount() == 1)
        if (TGeoObj* curve = CurveOfPoint(ex.Input(0)))
            mode.Start.Add(curve);
    if (ex.InputCount() == 2) {
        mode.MacroState = 0;
        TGeoObjListe& drawing = ex.Drawing();
        if (normal)
            ex.Insert(NewGeoObj<TGNormal>(&drawing, ex.Input(0), ex.Input(1), true));
        else
            ex.Insert(NewGeoObj<TGTangent>(&drawing, ex.Input(0), ex.Input(1), true));
        return;
    }
    // The user has to pick the curve; MacroState keeps the command active meanwhile.
    mode.Start.ExpectedCount = 2;
    mode.Start.ExpectedType = CG_TANGENT_CURVE;
    ex.Host().ExecShowHint(normal ? HintNormalCurve : HintTangentCurve);
    mode.MacroState = 1;
}

// ------------------------------------------------------------------ circles

void InsertTermCircle(TCommandExecutor& ex, TGeoObj* centre, const QString& radius)
{
    auto circle = NewGeoObj<TGXCircle>(&ex.Drawing(), centre, radius, true);
    if (RefuseBrokenTerm(Compiled(circle->RTerm()), radius))
        return;
    ex.Insert(std::move(circle));
}

void ExecuteDistanceCircle(TCommandExecutor& ex)
{
    const QString radius =
        QStringLiteral("d(") + ex.Input(0)->Name() + u';' + ex.Input(1)->Name() + u')';
    InsertTermCircle(ex, ex.Input(2), radius);
}

// The press starts the band; the release (mouse handling) creates the object.
void StartRubberBand(TCommandExecutor& ex)
{
    ex.RubberBand.Start = QPointF(ex.Host().LastXM(), ex.Host().LastYM());
    ex.RubberBand.LastEnd = ex.RubberBand.Start;
    ex.RubberBand.LastRadius = 0.0;
    ex.Host().SetXorPenMode(true);
}

// The commands that are one constructor call on the inputs in their order.
template <class T, int InputCount>
void InsertOnInputs(TCommandExecutor& ex)
{
    TGeoObjListe& drawing = ex.Drawing();
    if constexpr (InputCount == 2)
        ex.Insert(NewGeoObj<T>(&drawing, ex.Input(0), ex.Input(1), true));
    else
        ex.Insert(NewGeoObj<T>(&drawing, ex.Input(0), ex.Input(1), ex.Input(2), true));
}

} // namespace

bool ExecuteLineCircleCommand(TCommandExecutor& ex, int cmd)
{
    switch (cmd) {
    case CMD_ANGLE_LINE: ExecuteAngleLine(ex, false); return true;
    case CMD_ANGLE_RAY: ExecuteAngleLine(ex, true); return true;
    case CMD_INSERT_SEGMENT: ExecuteVergingLine(ex); return true;
    case CMD_FIXED_SEGMENT: ExecuteFixedSegment(ex); return true;
    case CMD_PERPENDICULAR: InsertOnInputs<TGSenkr, 2>(ex); return true;
    case CMD_PERPENDICULAR_SEGMENT: ExecutePerpendicularSegment(ex); return true;
    case CMD_ANGLE_BISECTOR: InsertOnInputs<TGWHalb, 3>(ex); return true;
    case CMD_EXTERIOR_BISECTOR: ExecuteExteriorBisector(ex); return true;
    case CMD_TANGENT: ExecuteTangentOrNormal(ex, false); return true;
    case CMD_NORMAL: ExecuteTangentOrNormal(ex, true); return true;
    case CMD_DISTANCE_CIRCLE: ExecuteDistanceCircle(ex); return true;
    case CMD_RADIUS_CIRCLE: InsertTermCircle(ex, ex.Input(0), ex.LastValueWStr); return true;
    case CMD_DRAG_LINE:
    case CMD_DRAG_CIRCLE: StartRubberBand(ex); return true;
    default: return false;
    }
}

void RegisterLineCircleCommandTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(lineCircleTexts);
}

} // namespace planora
