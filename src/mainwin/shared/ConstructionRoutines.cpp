/*
 * Carries out construction steps on a drawing's object list: crossing two lines, tying a point to
 * a line, turning the sign of an angle term, releasing coordinate points and building a trace
 * point. InsertIntersections chooses the intersection object by the classes of its operands; that
 * object's parent list then tells which points the curves already share, so only the rest are
 * created. AttachPointToLine does not repeat the test of CheckPointBinding, so the caller asks
 * first. Inserted objects pass to the list, while a trace point stays with the caller.
 */
#include "mainwin/shared/ConstructionRoutines.h"

#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "figures/CoordSys.h"
#include "math/TermTree.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "primitives/GCircle.h"
#include "primitives/GIntersection.h"
#include "primitives/GLine.h"
#include "primitives/GTermPoint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace planora {

namespace {

constexpr ResourceText routineTexts[] = {
    {CR_BindTooClose, u"An diese Linie kann der Punkt nicht gebunden werden, weil er zu eng mit ihr verwandt ist !"},
    {CR_BindFixedSegment,
     u"Dieser Punkt ist schon über eine Strecke fester Länge an einen abgeleiteten Punkt gebunden;\r\neine "
     u"weitere Bindung ist in diesem Fall leider nicht mehr möglich. "},
    {CR_CoordSysOnlyHidden,
     u"Das Koordinatensystem kann nicht gelöscht, sondern nur verborgen werden.\r\nGelöscht werden lediglich "
     u"die Fixierungen von Koordinatenpunkten.\r\n\nWollen Sie alle Koordinatenpunkte in Basispunkte "
     u"verwandeln?"},
    {CR_EraseMarked, u"Wollen Sie wirklich alle markierten Objekte löschen?"},
    {CR_InputsNotDistinct, u"Die Eingabe-Objekte müssen alle verschieden voneinander sein."},
    {CR_NoMappingFound, u"Kein Abbildungsobjekt gefunden!"},
    {CR_MappingNotApplicable, u"Die aktuelle Abbildung ist auf dieses Objekt nicht anwendbar."},
};

constexpr int CoordSysShownObjects = 3;   // origin and the two axes
constexpr std::uint32_t TracePointColour = 0x0000FF;   // red

// Parents 0 and 1 are the crossed curves, and what follows are the points they share: a list of 4
// parents gives 2 points.
std::vector<TGeoObj*> CommonPoints(const TGeoObj& DI)
{
    std::vector<TGeoObj*> common;
    for (int i = 2; i < DI.Parent.Count(); ++i)
        common.push_back(DI.Parent[i]);
    return common;
}

// Only points not yet shown are changed and drawn; null entries are skipped.
void ShowAll(const std::vector<TGeoObj*>& points)
{
    for (TGeoObj* Q : points)
        if (Q && !Q->ShowsAlways()) {
            Q->WriteShowsAlways(true);
            Q->DrawIt();
        }
}

// D with the conic C: four points with a conic or circle, else two.
int InsertConicIntersections(TGeoObjListe& d, TGeoObj* D, TGeoObj* C)
{
    const bool quad = D->IsA<TGConic>() || D->IsA<TGCircle>();
    const int n = quad ? 4 : 2;
    std::unique_ptr<TGeoObj> DI = quad ? std::unique_ptr<TGeoObj>(NewGeoObj<TGQuadIntersection>(&d, D, C, false))
                                       : NewGeoObj<TGDoubleIntersection>(&d, D, C, true);
    const int p = DI->Parent.Count();
    const std::vector<TGeoObj*> common = CommonPoints(*DI);
    int code = 0;
    // p counts the two curves as well, hence n + 2. Two circular curves with 6 parents already
    // share all four points; DI then goes out of scope without entering the drawing.
    if (p >= n + 2) {
        ShowAll(common);
        return code;
    }
    TGeoObj* inserted = d.InsertObject(std::move(DI), code);
    if (inserted == nullptr)
        return code;
    // Creates only the points that are lacking: with n = 4 and one shared point p is 3, so three
    // points are made, with indices 0 to 2.
    for (int i = 0; i < n + 2 - p; ++i)
        d.InsertObject(NewGeoObj<TGIntersectPt>(&d, inserted, i, true), code);
    ShowAll(common);
    return code;
}

} // namespace

void RegisterCommandRoutineTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(routineTexts);
}

QString CommandRoutineText(TCommandRoutineText id)
{
    RegisterCommandRoutineTexts();
    return ResStr(int(id));
}

int InsertIntersections(TGeoObjListe& d, TGeoObj* A, TGeoObj* B)
{
    int code = 0;
    if (A == nullptr || B == nullptr)
        return code;
    // The conic travels as the last argument. If both are conics, A takes that place and B becomes
    // the other curve.
    if (A->IsA<TGConic>() || B->IsA<TGConic>())
        return InsertConicIntersections(d, A->IsA<TGConic>() ? B : A, A->IsA<TGConic>() ? A : B);
    const bool circleA = A->IsA<TGCircle>();
    const bool circleB = B->IsA<TGCircle>();
    if (!circleA && !circleB) {
        d.InsertObject(NewGeoObj<TGLxLPt>(&d, A, B, true), code);
        return code;
    }
    // The circle always goes second.
    TGeoObj* first = circleB ? A : B;
    TGeoObj* second = circleB ? B : A;
    std::unique_ptr<TGeoObj> DI = NewGeoObj<TGDoubleIntersection>(&d, first, second, true);
    const int p = DI->Parent.Count();
    const std::vector<TGeoObj*> common = CommonPoints(*DI);
    if (p >= 4) {
        ShowAll(common);
        return code;   // DI is freed without being inserted
    }
    TGeoObj* inserted = d.InsertObject(std::move(DI), code);
    if (inserted == nullptr)
        return code;
    // Nothing is shared, so both points are new. Each insertion reports into its own variable, and
    // a nonzero result is passed on only if both have one: 0 and 5 answer 0, while 3 and 5 answer
    // 5.
    if (p == 2) {
        int code0 = 0, code1 = 0;
        d.InsertObject(NewGeoObj<TGIntersectPt>(&d, inserted, 0, true), code0);
        d.InsertObject(NewGeoObj<TGIntersectPt>(&d, inserted, 1, true), code1);
        return code0 != 0 && code1 != 0 ? std::max(code0, code1) : 0;
    }
    // One point is shared already, so a single new one completes the pair.
    d.InsertObject(NewGeoObj<TGIntersectPt>(&d, inserted, 0, true), code);
    ShowAll(common);
    return code;
}

TBindRefusal CheckPointBinding(TGPoint& P, TGeoObj& L)
{
    // P is marked just long enough to ask L about the mark, and unmarked before either return, so
    // that no later query meets a leftover flag.
    P.WriteIsFlagged(true);
    const bool related = L.IsFlagged();
    P.WriteIsFlagged(false);
    if (related)
        return TBindRefusal::Related;
    // Only the first parent counts. A point of a class derived from TGPoint refuses the binding; a
    // plain TGPoint or a parent that is no point does not.
    TGeoObj* first = P.Parent.Count() > 0 ? P.Parent[0] : nullptr;
    if (first && first->IsA<TGPoint>() && !first->IsExactly<TGPoint>())
        return TBindRefusal::FixedSegment;
    return TBindRefusal::None;
}

void AttachPointToLine(TGeoObjListe& drawing, TGPoint& P, TGeoObj& L, int x, int y)
{
    // The order matters: P must have L as its parent before the drag to (x, y), or the move would
    // not be governed by L. The drag list is reset only after the drag has used it.
    P.BecomesChildOf(&L);
    drawing.SortObjects();
    drawing.FillDragList(&P);
    drawing.DragObjects(x, y, false);
    drawing.ResetDragList(true);
    P.CheckChildLinesCBDI();
}

void OrientAngleTerm(TGeoObjListe& drawing, QString& term, const TGeoObj& P, const TGeoObj& S, const TGeoObj& O)
{
    TTBaum tree(&drawing.Terms(), Rad);
    tree.BuildTree(term);
    double value = 0.0;
    if (!tree.is_okay())
        return;
    tree.Calculate(1.0, value);
    if (!tree.is_okay() || !std::isfinite(value))
        return;
    // The sign of the cross product gives the side of O. With S (0,0), P (1,0) and O (0,1) it is
    // 1, so a term worth -30 gives a negative product and has its sign changed. Points in one line
    // give 0 and leave the term alone, as does a term that cannot be parsed or has no finite
    // value.
    const double cross = (P.X - S.X) * (O.Y - S.Y) - (P.Y - S.Y) * (O.X - S.X);
    if (cross * value < 0.0) {
        tree.ChangeSign();
        term = tree.source_str;
    }
}

bool IsCoordSysObject(const TGeoObj& GO)
{
    return GO.IsExactly<TGOrigin>() || GO.IsExactly<TGaugePoint>() || GO.IsExactly<TGAxis>();
}

void ReleaseCoordSystem(TGeoObjListe& D)
{
    // Origin and axes, as far as the drawing has them: behind them stand the user's objects.
    for (int i = 0; i < std::min(CoordSysShownObjects, D.CoSysCount()); ++i)
        D.Items(i)->WriteShowsAlways(false);
    // The numbers are collected first because converting and freeing change the list; an index
    // loop doing both could skip objects. Each number is looked up again, and an object that is
    // gone or was not converted is not freed.
    std::vector<int> numbers;
    for (int i = 0; i <= D.LastValidObjIndex; ++i)
        if (D.Items(i)->IsExactly<TGCoordPt>())
            numbers.push_back(D.Items(i)->GeoNum());
    for (int num : numbers) {
        TGeoObj* old = D.GetValidObj(num);
        if (old && D.ConvertCoord2BasePt(old))
            D.FreeObject(old);
    }
}

std::unique_ptr<TGeoObj> NewTracePoint(TGeoObjListe& drawing, const TGeoObj& P)
{
    // The terms are compiled, so the decimal point never follows the process's locale.
    auto point = std::make_unique<TGXPoint>();
    point->Init(&drawing, FloatToStr(P.GetValue(gvX), u'.'), FloatToStr(P.GetValue(gvY), u'.'), true);
    point->SetMyBrushStyle(bsClear);
    point->WriteMyColour(TracePointColour);
    return point;
}

} // namespace planora
