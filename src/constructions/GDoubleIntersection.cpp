/*
 * Solves for the intersections of two parent curves and keeps each solution in a numbered slot, so
 * that a child point reading a slot stays on the same geometric point while the curves move. An
 * update clears the valid flags, computes raw points, drops those outside the extent of a parent
 * and then decides which solution belongs to which slot. With two slots that decision is at most
 * one exchange, steered by a known common point or by the curve parameters of the last update.
 * With four slots the cheapest of the 24 possible assignments wins. Parents 0 and 1 are the curves
 * and later parents are points known to lie on both. The slots, their parameters and a pending
 * orientation check belong together, so saving and restoring handle them as one stack.
 */
#include "constructions/GDoubleIntersection.h"

#include "constructions/GConic.h"
#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"
#include "platform/DebugLog.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "primitives/GArc.h"
#include "primitives/GCircle.h"
#include "primitives/GLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GMappedCircle.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace planora {

namespace {

bool IsDegenerateCircle(const TGeoObj* GO)
{
    return GO && GO->IsA<TGMappedCircle>() && static_cast<const TGMappedCircle*>(GO)->IsDegenerated();
}

// A straight line of any kind, or a mapped circle that became one.
bool IsLineForm(const TGeoObj* GO)
{
    return GO && (GO->IsA<TGStraightLine>() || IsDegenerateCircle(GO));
}

// Tells circles with a usable centre and radius from mapped ones that turned into a line;
// ComputePoints relies on this before it reads Radius.
bool IsProperCircle(const TGeoObj* GO)
{
    return GO && GO->IsA<TGCircle>() && !IsDegenerateCircle(GO);
}

bool IsUsableParent(const TGeoObj* GO)
{
    return GO != nullptr && GO->DataValid();
}

double PtDist(const TFloatPoint& a, const TFloatPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

double PtDist(const TFloatPoint& a, const TGeoObj* Q)
{
    return std::hypot(a.x - Q->X, a.y - Q->Y);
}

// Tests coordinates against the curve, whereas LiesOn asks the point itself about its incidence.
bool Includes(const TGeoObj* GO, const TFloatPoint& p)
{
    return GO->IsA<TGLine>() && static_cast<const TGLine*>(GO)->Includes(p.x, p.y);
}

// The extent test of a parent: a full circle cuts nothing off its own intersections (its
// absolute tolerance would only drop points of large circles for rounding).
bool WithinExtent(const TGeoObj* GO, const TFloatPoint& p)
{
    if (IsProperCircle(GO) && static_cast<const TGLine*>(GO)->IsClosedLine())
        return true;
    return Includes(GO, p);
}

// Fails for null and for objects that are not lines before the cast is reached. Callers have to
// test the result before they use t.
bool ParamOf(const TGeoObj* C, const TFloatPoint& p, double& t)
{
    return C && C->IsA<TGLine>() && static_cast<const TGLine*>(C)->GetParamFromCoords(p.x, p.y, t);
}

bool LiesOn(const TGeoObj* P, const TGeoObj* L)
{
    return IsPointObj(P) && L && L->IsA<TGLine>() &&
           static_cast<const TGPoint*>(P)->IsIncidentWith(static_cast<const TGLine*>(L));
}

// The sign is dropped before the whole part is removed: 2.75 gives 0.75 and -0.25 gives 0.25. The
// result lies in [0, 1), the range ParamDist expects of periodic parameters.
double Frac(double v)
{
    const double a = std::abs(v);
    return a - std::floor(a);
}

} // namespace

// On a periodic curve 0.95 and 0.05 differ by 0.9 directly, so the way across the seam counts and
// the result is 0.1. Both values must lie within one period, since a difference above 1 would come
// out negative.
double ParamDist(double a, double b, bool periodic)
{
    const double e = std::abs(a - b);
    return periodic && e > 0.5 ? 1.0 - e : e;
}

bool HasPeriodicParam(const TGeoObj* GO)
{
    // Arcs and circles that became lines are sorted out before the circle test can answer true:
    // their two ends are different points, so distances must not wrap around.
    if (GO == nullptr || GO->IsA<TGArc>() || IsDegenerateCircle(GO))
        return false;
    if (GO->IsA<TGCircle>())
        return true;
    if (GO->IsA<TGConic>()) {
        const auto* C = static_cast<const TGConic*>(GO);
        // Any other conic, such as a parabola, has an open parameter and gives false.
        return C->IsEllipse() || C->IsHyperbel();
    }
    return false;
}

// =========================================================== TGDoubleIntersection

void TGDoubleIntersection::Init(TGeoObjListe* iObjList, TGeoObj* iS1, TGeoObj* iS2, bool CheckP3)
{
    TGeoObj::Init(iObjList, false);
    // The order of these two calls fixes the indices: the computation reads Parent[0] as the first
    // curve and Parent[1] as the circle or conic that carries the parameters.
    BecomesChildOf(iS1);
    BecomesChildOf(iS2);
    // A derived class passes through here only for the common part and sets up its own slots and
    // further parents afterwards.
    if (!IsExactly<TGDoubleIntersection>())
        return;
    SetPointCount(2);
    // The sum of these two marks is -3, so the test tv1 + tv2 >= 0 in ContinuityStep fails until
    // real parameters have been stored.
    tv1 = -1.0;
    tv2 = -2.0;
    if (CheckP3) {
        CheckParent3(true);
        UpdateParams();
    }
}

void TGDoubleIntersection::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    SetPointCount(2);
    tv1 = -1.0;
    tv2 = -2.0;
}

// Keeps both lists at the same length, which the index checks depend on. Old points and flags are
// discarded even when the count stays the same.
void TGDoubleIntersection::SetPointCount(int n)
{
    FPtList.assign(static_cast<size_t>(n), TFloatPoint{});
    FValidList.assign(static_cast<size_t>(n), false);
}

// An index outside the slots leaves pt untouched. The coordinates of an invalid slot are still
// handed out, so a caller that needs a real intersection must ask IsPointValid as well.
void TGDoubleIntersection::GetPoint(int index, TFloatPoint& pt) const
{
    if (index >= 0 && index < PointCount())
        pt = FPtList[static_cast<size_t>(index)];
}

bool TGDoubleIntersection::IsPointValid(int index) const
{
    return index >= 0 && index < PointCount() && FValidList[static_cast<size_t>(index)];
}

QString TGDoubleIntersection::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("DI_"));
}

// The copy takes over neither points nor parameters of the blueprint's slots here; it starts empty
// and gets them from its own update.
void TGDoubleIntersection::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGeoObj::GetSpecialDataFrom(BluePrint, MakNum);
    SetPointCount(2);
    tv1 = -1.0;
    tv2 = -2.0;
}

// ----------------------------------------------------------------- common points

void TGDoubleIntersection::AddCommonPointParents(int maxParents)
{
    if (Parent.Count() < 2)
        return;
    auto pointsOn = [](const TGeoObj* GO) {
        std::vector<TGPoint*> pts;
        if (GO == nullptr || !GO->IsA<TGLine>())
            return pts;
        // Numbers start at 1 and the first null ends the list. The upper bound keeps the loop
        // finite for a curve that would answer every number.
        for (int nr = 1; nr < 64; ++nr) {
            TGPoint* P = static_cast<const TGLine*>(GO)->GetParentPointOnSelf(nr);
            if (P == nullptr)
                break;
            pts.push_back(P);
        }
        return pts;
    };
    const std::vector<TGPoint*> a = pointsOn(Parent[0]);
    const std::vector<TGPoint*> b = pointsOn(Parent[1]);
    // Points are taken in the order of the first parent. The limit counts the two curves too, so 4
    // leaves room for two points and 6 for four.
    for (TGPoint* P : a)
        if (Parent.Count() < maxParents && std::find(b.begin(), b.end(), P) != b.end() && !Parent.Contains(P) &&
            !IsAncestorOf(P))
            BecomesChildOf(P);
}

void TGDoubleIntersection::CheckParent3(bool DoUpdate)
{
    // Removes the former common points from the back, so that the indices of the two curves stay
    // put and the search starts afresh.
    while (Parent.Count() > 2)
        Stops2BeChildOf(Parent[Parent.Count() - 1]);
    m_hadCommonPt = false;
    if (Parent.Count() < 2)
        return;
    TGeoObj* P0 = Parent[0];
    TGeoObj* P1 = Parent[1];
    // A point that depends on this object cannot become its parent: that would be a cycle.
    auto adopt = [&](TGeoObj* Q) {
        if (Q == nullptr || Q == this || Parent.Contains(Q) || IsAncestorOf(Q))
            return false;
        BecomesChildOf(Q);
        return true;
    };
    // The second parent of a circle or arc is tried before all other candidates. If it lies on the
    // first curve it becomes Parent[2], the point that ContinuityStep steers by.
    if ((P1->IsExactly<TGCircle>() || P1->IsExactly<TGArc>()) && P1->Parent.Count() > 1 &&
        LiesOn(P1->Parent[1], P0))
        adopt(P1->Parent[1]);
    // Two curves share at most two points: the search goes on until both are known, so that a
    // rim point and a bound point together leave nothing to intersect.
    for (const auto& [from, on] : {std::pair{P0, P1}, std::pair{P1, P0}})
        for (int i = 0; Parent.Count() < 4 && i < from->Children.Count(); ++i)
            if (TGeoObj* c = from->Children[i]; c != this && LiesOn(c, on))
                adopt(c);
    // For paired circles the rim point of one may lie on the other without a recorded incidence,
    // so it is accepted by its coordinates, tested against both circles. A rim point that is the
    // other circle's centre is passed over.
    if (Parent.Count() < 4 && P0->IsExactly<TGCircle>() && P1->IsExactly<TGCircle>() &&
        static_cast<TGCircle*>(P0)->IsPairedWith(static_cast<TGCircle*>(P1))) {
        for (const auto& [c, other] : {std::pair{P0, P1}, std::pair{P1, P0}}) {
            TGeoObj* rim = c->Parent.Count() > 1 ? c->Parent[1] : nullptr;
            const TGeoObj* centre = other->Parent.Count() > 0 ? other->Parent[0] : nullptr;
            if (Parent.Count() < 4 && rim && rim != centre && Includes(P0, {rim->X, rim->Y}) &&
                Includes(P1, {rim->X, rim->Y}))
                adopt(rim);
        }
    }
    // Last source, used only while there is room: points through which both curves are defined.
    if (Parent.Count() < 4)
        AddCommonPointParents(4);
    // Remembered so that a later update can tell a common point that was lost from one that never
    // existed.
    m_hadCommonPt = Parent.Count() > 2;
    // Loading passes false and leaves the computation to a later update. Descendants are refreshed
    // only if this object is already in the list.
    if (DoUpdate && Parent.Count() >= 2) {
        UpdateParams();
        if (ObjList && ObjList->IsMember(this))
            ObjList->UpdateAllDescendentsOf(this);
    }
}

void TGDoubleIntersection::CheckCommonPointStillUsable()
{
    if (Parent.Count() > 2) {
        TGeoObj* Q = Parent[2];
        // Deleted for undo or not on both curves any more (released, merged away).
        const bool member = ObjList == nullptr || ObjList->IsValidMember(Q);
        // On a curve by construction, or (the rim points of paired circles) where it lies.
        auto on = [Q](const TGeoObj* L) { return LiesOn(Q, L) || Includes(L, {Q->X, Q->Y}); };
        if (member && on(Parent[0]) && on(Parent[1]))
            return;
        // A living point that has left one of the curves is released here. One that is no longer a
        // valid member stays a parent, because undo can bring it back.
        if (member)
            Stops2BeChildOf(Q);
        else
            return;   // comes back with undo
    } else if (!m_hadCommonPt) {
        // There was no common point before, so none was lost. If there had been one and the parent
        // is gone by another way, the code below still reports it.
        return;
    }
    // Brought up to date with the present parents, so one loss is reported once and not again at
    // each following update.
    m_hadCommonPt = Parent.Count() > 2;
    // Only a request is noted, since this runs inside UpdateParams; the object list itself grows
    // later, in InsertPendingIntersectPt. Two existing points already cover both slots, so nothing
    // is requested then.
    if (PointChildren().size() < 2)
        m_needsPt = true;
}

std::vector<TGIntersectPt*> TGDoubleIntersection::PointChildren() const
{
    std::vector<TGIntersectPt*> pts;
    for (int i = 0; i < Children.Count(); ++i)
        if (TGeoObj* c = Children[i]; c && c->IsA<TGIntersectPt>())
            pts.push_back(static_cast<TGIntersectPt*>(c));
    return pts;
}

TGeoObj* TGDoubleIntersection::InsertPendingIntersectPt()
{
    if (!m_needsPt || ObjList == nullptr)
        return nullptr;
    // Cleared before the children are counted: a request that was met in the meantime is dropped
    // instead of coming up again.
    m_needsPt = false;
    if (PointChildren().size() >= 2)
        return nullptr;
    return ObjList->InsertObject(NewGeoObj<TGIntersectPt>(ObjList, this, 1, true));
}

int InsertPendingIntersectionPoints(TGeoObjListe& list)
{
    // The candidates are collected first and served in a second loop, because each insertion
    // changes the list that the first loop walks through.
    std::vector<TGDoubleIntersection*> pending;
    for (int i = 0; i <= list.LastValidObjIndex && i < list.Count(); ++i)
        if (TGeoObj* GO = list.Items(i); GO->IsA<TGDoubleIntersection>() &&
                                         static_cast<TGDoubleIntersection*>(GO)->NeedsIntersectPt())
            pending.push_back(static_cast<TGDoubleIntersection*>(GO));
    int n = 0;
    for (TGDoubleIntersection* D : pending)
        if (D->InsertPendingIntersectPt())
            ++n;
    return n;
}

// ----------------------------------------------------------------- computation

void TGDoubleIntersection::ComputePoints(TFloatPoint& p0, TFloatPoint& p1, bool& ok0, bool& ok1) const
{
    const TGeoObj* P0 = Parent[0];
    const TGeoObj* P1 = Parent[1];
    // Pairings without a branch below leave both flags false and so yield no points.
    ok0 = ok1 = false;
    if (!P0->IsA<TGLine>() || !P1->IsA<TGLine>())
        return;
    const auto* L0 = static_cast<const TGLine*>(P0);
    const auto* L1 = static_cast<const TGLine*>(P1);
    bool circleRow = true;
    // The second parent selects the branch: a real circle, a mapped circle that became a line, or
    // a conic. Within a branch the first parent selects the solver.
    if (IsProperCircle(P1)) {
        const auto* c1 = static_cast<const TGCircle*>(P1);
        if (IsLineForm(P0))
            IntersectLineCircle(c1->X1, c1->Y1, c1->Radius, L0->X1, L0->Y1, L0->X2, L0->Y2, p0.x, p0.y, p1.x, p1.y,
                                ok0, ok1);
        else if (P0->IsA<TGCircle>())
            IntersectCircles(c1->X1, c1->Y1, c1->Radius, L0->X1, L0->Y1, static_cast<const TGCircle*>(P0)->Radius, p0.x,
                             p0.y, p1.x, p1.y, ok0, ok1);
    } else if (IsDegenerateCircle(P1)) {
        // Two lines meet at most once, so only slot 0 can be filled and ok1 stays false.
        if (IsLineForm(P0)) {
            IntersectLines(L1->X1, L1->Y1, L1->X2, L1->Y2, L0->X1, L0->Y1, L0->X2, L0->Y2, p0.x, p0.y, ok0);
        } else if (P0->IsA<TGCircle>()) {
            // The roles are reversed here: the first parent supplies the circle and the second one
            // the line.
            const auto* c0 = static_cast<const TGCircle*>(P0);
            IntersectLineCircle(c0->X1, c0->Y1, c0->Radius, L1->X1, L1->Y1, L1->X2, L1->Y2, p0.x, p0.y, p1.x, p1.y,
                                ok0, ok1);
        }
    } else if (P1->IsA<TGConic>() && P0->IsA<TGStraightLine>()) {
        // Conic points are cut off by the first parent only. They are also sorted along the line:
        // for a line from (0, 0) to (2, 0) with p0 = (3, 0) and p1 = (1, 0) the product is 2 * (1
        // - 3) = -4, so the two change places.
        circleRow = false;
        static_cast<const TGConic*>(P1)->IntersectWithLine(static_cast<const TGStraightLine*>(P0)->HesseEq(), p0.x,
                                                           p0.y, p1.x, p1.y, ok0, ok1);
        // Point 0 first in the line's direction.
        if (ok0 && ok1 && (L0->X2 - L0->X1) * (p1.x - p0.x) + (L0->Y2 - L0->Y1) * (p1.y - p0.y) < 0)
            std::swap(p0, p1);
    }
    // Segments, rays and arcs cut off what lies outside them; a single point found on a conic
    // too (a segment parallel to a parabola's axis meets it once).
    ok0 = ok0 && WithinExtent(P0, p0) && (!circleRow || WithinExtent(P1, p0));
    ok1 = ok1 && WithinExtent(P0, p1) && (!circleRow || WithinExtent(P1, p1));
}

void TGDoubleIntersection::ContinuityStep(TFloatPoint& p0, TFloatPoint& p1, bool& ok0, bool& ok1)
{
    // Expects two valid points and no pending orientation check; UpdateParams makes sure of both.
    // A common point takes precedence over the parameters.
    const TGeoObj* C = Parent[1];
    bool exchange = false;
    if (Parent.Count() > 2) {
        const TGeoObj* Q = Parent[2];
        // Puts the solution nearer to the common point into slot 1, which leaves slot 0 for the
        // other intersection. With distances 0 for p0 and 5 for p1 the two are exchanged.
        exchange = PtDist(p0, Q) < PtDist(p1, Q);
    } else if (ObjList && ObjList->DragStrategy == 1 && tv1 + tv2 >= 0) {
        double n0 = 0, n1 = 0;
        // Compares the total movement with and without an exchange. For old parameters 0.1 and 0.6
        // and new ones 0.58 and 0.12, keeping the order costs 0.48 + 0.48 and exchanging costs
        // 0.02 + 0.02, so the points are exchanged. Equal costs keep the order, as does a point
        // without a parameter.
        if (ParamOf(C, p0, n0) && ParamOf(C, p1, n1)) {
            const bool per = HasPeriodicParam(C);
            exchange = ParamDist(tv1, n1, per) + ParamDist(tv2, n0, per) <
                       ParamDist(tv1, n0, per) + ParamDist(tv2, n1, per);
        }
    }
    if (exchange) {
        std::swap(p0, p1);
        std::swap(ok0, ok1);
    }
    // Only continuity reads the parameters: without it they are left unknown rather than computed
    // on every drag step, and the first update under continuity takes them up.
    const bool continuity = Parent.Count() == 2 && ObjList && ObjList->DragStrategy == 1;
    // Computed again after the possible exchange, so that tv1 belongs to the point now in slot 0
    // and tv2 to the one in slot 1. If either parameter cannot be found, the old pair stays.
    double n0 = 0, n1 = 0;
    if (!continuity) {
        tv1 = -1.0;
        tv2 = -2.0;
    } else if (ParamOf(C, p0, n0) && ParamOf(C, p1, n1)) {
        tv1 = n0;
        tv2 = n1;
    }
}

void TGDoubleIntersection::UpdateParams()
{
    if (PointCount() < 2)
        SetPointCount(2);
    FValidList.assign(FValidList.size(), false);
    if (Parent.Count() >= 2 && IsUsableParent(Parent[0]) && IsUsableParent(Parent[1])) {
        // Has to run before the solving, because ContinuityStep takes Parent[2] as a valid guide.
        CheckCommonPointStillUsable();
        // The old coordinates serve as starting values: a branch that computes nothing leaves the
        // last position in the slot, marked invalid.
        TFloatPoint p0 = FPtList[0], p1 = FPtList[1];
        bool ok0 = false, ok1 = false;
        ComputePoints(p0, p1, ok0, ok1);
        // While an orientation check is pending the solver's own order must survive, since it is
        // what gets compared with the stored old points.
        if (ok0 && ok1 && !CheckLater)
            ContinuityStep(p0, p1, ok0, ok1);
        FPtList[0] = p0;
        FPtList[1] = p1;
        FValidList[0] = ok0;
        FValidList[1] = ok1;
        if (CheckLater && (ok0 || ok1)) {
            CheckOrientation();
            CheckLater = false;
        }
    }
    // Set even when no intersection exists. Whether there is a point is told per slot by
    // FValidList.
    SetStatusBits(gsDataValid, true);
}

// ----------------------------------------------------------------- orientation

void TGDoubleIntersection::StoreOldPoints(double X_1, double Y_1, double X_2, double Y_2, bool v1, bool v2)
{
    if (PointCount() < 2)
        SetPointCount(2);
    FPtList[0] = {X_1, Y_1};
    FPtList[1] = {X_2, Y_2};
    FValidList[0] = v1;
    FValidList[1] = v2;
    if (!imp_Data)
        imp_Data = std::make_unique<TDataStack>();
    // JudgeExchanged pops these six values in exactly the opposite order and with the same types,
    // so both places have to change together.
    imp_Data->push(static_cast<std::uint8_t>(v1));
    imp_Data->push(static_cast<std::uint8_t>(v2));
    imp_Data->push(X_1);
    imp_Data->push(Y_1);
    imp_Data->push(X_2);
    imp_Data->push(Y_2);
}

void TGDoubleIntersection::SwapChildren()
{
    const std::vector<TGIntersectPt*> pts = PointChildren();
    if (pts.size() < 2) {
        if (!pts.empty())
            pts[0]->PtIndex = 1;
    } else {
        // Only the indices change hands; the slots keep their points. Each child therefore jumps
        // to the other intersection at its next update.
        std::swap(pts[0]->PtIndex, pts[1]->PtIndex);
    }
}

bool TGDoubleIntersection::JudgeExchanged()
{
    const std::vector<TGIntersectPt*> pts = PointChildren();
    const int nChildren = static_cast<int>(pts.size());
    const TFloatPoint p0 = FPtList[0], p1 = FPtList[1];
    const bool ok0 = FValidList[0], ok1 = FValidList[1];
    if (Parent.Count() == 3 && nChildren == 1)
        return PtDist(p1, Parent[2]) > PtDist(p0, Parent[2]);
    // Without stored old points there is nothing to judge, so the pending check is called off as
    // well.
    if (!imp_Data || imp_Data->is_empty()) {
        CheckLater = false;
        return false;
    }
    TFloatPoint o0, o1;
    std::uint8_t v1 = 0, v2 = 0;
    imp_Data->pop(o1.y);
    imp_Data->pop(o1.x);
    imp_Data->pop(o0.y);
    imp_Data->pop(o0.x);
    imp_Data->pop(v2);
    imp_Data->pop(v1);
    // The old points coincided, so no distance can tell them apart. The first parent's Reversed27
    // decides if it is a TGLongLine; with any other parent nothing counts as exchanged.
    if (PtDist(o0, o1) <= Settings().DistEps) {
        const TGeoObj* P0 = Parent.Count() > 0 ? Parent[0] : nullptr;
        return P0 && P0->IsA<TGLongLine>() && static_cast<const TGLongLine*>(P0)->Reversed27();
    }
    // Without a pair of children only the old point 0 is compared. With o0 = (0, 0), p0 = (4, 0)
    // and p1 = (1, 0) the old point is nearer to slot 1, so the order counts as exchanged.
    if (nChildren != 2)
        return PtDist(p0, o0) > PtDist(p1, o0);
    // A deferred check may have just one valid point. Each valid point adds its distance to the
    // old point of the same slot and to that of the other slot, and the smaller sum wins.
    if (CheckLater) {
        double sId = 0, sX = 0;
        if (ok0) {
            sId += PtDist(p0, o0);
            sX += PtDist(p0, o1);
        }
        if (ok1) {
            sId += PtDist(p1, o1);
            sX += PtDist(p1, o0);
        }
        return sX < sId;
    }
    // Compares directions instead of positions, so a common shift of both points does no harm. Old
    // points (0, 0) and (2, 0) against new ones (3, 0) and (1, 0) give 2 * -2 = -4, which means
    // exchanged.
    if (v1 && v2)
        return (o1.x - o0.x) * (p1.x - p0.x) + (o1.y - o0.y) * (p1.y - p0.y) < 0;
    if (!v1 && !v2) {
        // Nothing to compare with yet: again at the first update that yields a point.
        imp_Data->push(v1);
        // The popped values go back in the order StoreOldPoints uses, so that the next judgement
        // can read them in the same way.
        imp_Data->push(v2);
        imp_Data->push(o0.x);
        imp_Data->push(o0.y);
        imp_Data->push(o1.x);
        imp_Data->push(o1.y);
        CheckLater = true;
        return false;
    }
    // Exactly one old point was valid here. The order counts as exchanged only if the new flags
    // are the mirror image: old true, false against new false, true. Two valid new points give no
    // exchange.
    return ok1 == bool(v1) && ok0 == bool(v2);
}

void TGDoubleIntersection::CheckOrientation()
{
    // Without children there is nothing to move.
    if (PointCount() < 2 || PointChildren().empty())
        return;
    if (JudgeExchanged()) {
        SwapChildren();
        const bool later = CheckLater;
        // Switched off during the recomputation, since UpdateParams would otherwise call this
        // method again. The former value is put back afterwards.
        CheckLater = false;
        UpdateParams();
        CheckLater = later;
    }
    // A stack that still holds values belongs to a postponed check and must survive.
    if (imp_Data && imp_Data->is_empty())
        imp_Data.reset();
}

// ----------------------------------------------------------------- loading, state

void TGDoubleIntersection::CheckLoadedIndices()
{
    const std::vector<TGIntersectPt*> pts = PointChildren();
    // The comparison needs one child per slot; with any other set of children the loaded indices
    // stand.
    if (Children.Count() != 2 || pts.size() != 2)
        return;
    TGIntersectPt* c0 = pts[0];
    TGIntersectPt* c1 = pts[1];
    // Indices outside the slots (a damaged file) are left alone.
    if (c0->PtIndex < 0 || c0->PtIndex >= PointCount() || c1->PtIndex < 0 || c1->PtIndex >= PointCount())
        return;
    const TFloatPoint a = FPtList[static_cast<size_t>(c0->PtIndex)];
    const TFloatPoint b = FPtList[static_cast<size_t>(c1->PtIndex)];
    // Compares the loaded child positions with the slots they refer to, once straight and once
    // crosswise. The indices are swapped only if crosswise is strictly closer, so coinciding
    // points change nothing.
    const double sId = PtDist(a, c0) + PtDist(b, c1);
    const double sX = PtDist(b, c0) + PtDist(a, c1);
    if (sId > sX) {
        std::swap(c0->PtIndex, c1->PtIndex);
        WriteFormattedLogLine(QStringLiteral("Unexpected switch of IntersectPt.PtIndex with %s and %s"),
                              {c0->Name(), c1->Name()});
    }
}

void TGDoubleIntersection::AfterLoading(bool FromXML)
{
    TGeoObj::AfterLoading(FromXML);
    CheckLoadedIndices();
    // Common points that came with the file as further parents are kept; the search runs only if
    // there are none.
    if (Parent.Count() < 3)
        CheckParent3(false);
}

void TGDoubleIntersection::SaveState()
{
    Old_Data.push(static_cast<std::int32_t>(FStatus));
    for (int i = 0; i < PointCount(); ++i) {
        Old_Data.push(static_cast<std::uint8_t>(FValidList[static_cast<size_t>(i)]));
        Old_Data.push(FPtList[static_cast<size_t>(i)].x);
        Old_Data.push(FPtList[static_cast<size_t>(i)].y);
    }
    // The identity of the points lives in the parameters and the pending check: restoring only
    // the points would let the next update swap the children.
    Old_Data.push(tv1);
    Old_Data.push(tv2);
    Old_Data.push(static_cast<std::uint8_t>(CheckLater));
}

void TGDoubleIntersection::RestoreState()
{
    // Pops in the exact reverse of SaveState: flag, parameters, slots from the last to the first,
    // then the status.
    std::uint8_t later = 0;
    Old_Data.pop(later);
    Old_Data.pop(tv2);
    Old_Data.pop(tv1);
    CheckLater = later != 0;
    // The number of values taken depends on the present slot count, which therefore has to equal
    // the one at saving.
    for (int i = PointCount() - 1; i >= 0; --i) {
        std::uint8_t v = 0;
        Old_Data.pop(FPtList[static_cast<size_t>(i)].y);
        Old_Data.pop(FPtList[static_cast<size_t>(i)].x);
        Old_Data.pop(v);
        FValidList[static_cast<size_t>(i)] = v != 0;
    }
    std::int32_t status = 0;
    Old_Data.pop(status);
    PatchStatus(status);
}

// ----------------------------------------------------------------- invisibility

double TGDoubleIntersection::Dist(double, double)
{
    // A constant distance, independent of the mouse position, so this object never comes out as
    // close to the pointer.
    return 10000.0;
}
bool TGDoubleIntersection::IsNearMouse()
{
    return false;
}
void TGDoubleIntersection::DrawIt() {}
void TGDoubleIntersection::EraseIt() {}
void TGDoubleIntersection::UpdateScreenCoords() {}
void TGDoubleIntersection::LoadContextMenuEntriesInto(TPopupMenu&) {}
QString TGDoubleIntersection::GetInfo() const
{
    return {};
}

// ----------------------------------------------------------------- XML

pugi::xml_node TGDoubleIntersection::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    QStringList pairs;
    // Writes the coordinates of all slots, valid or not, without their flags. The decimal sign is
    // fixed to a point, so the text does not depend on the system's number format.
    for (const TFloatPoint& p : FPtList)
        pairs << FloatToStr(p.x, u'.') + u';' + FloatToStr(p.y, u'.');
    node.append_child("pointlist").text().set(pairs.join(u' ').toUtf8().constData());
    return node;
}

void TGDoubleIntersection::ReadPointList(const pugi::xml_node& DE)
{
    QString s = xml::Text(DE.child("pointlist"));
    // Line breaks and tabs from a formatted file are removed first, which leaves the pairs apart
    // only by the blanks they were written with.
    s.remove(u'\t');
    s.remove(u'\n');
    s.remove(u'\r');
    for (TFloatPoint& p : FPtList)
        ExtractXYPair(s, p.x, p.y);
}

void TGDoubleIntersection::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    // The slots have to exist before the reading, because ReadPointList fetches one pair per slot.
    SetPointCount(2);
    ReadPointList(DE);
    tv1 = -1.0;
    tv2 = -2.0;
}

// ============================================================= TGQuadIntersection

void TGQuadIntersection::Init(TGeoObjListe* iObjList, TGeoObj* iS1, TGeoObj* iS2, bool /*CheckP3*/)
{
    TGDoubleIntersection::Init(iObjList, iS1, iS2, false);
    // The base class leaves the slots to this class, and four of them must exist before the first
    // update.
    SetPointCount(4);
    OIPP.fill(0.0);
    OIPPValid.fill(false);
    AddCommonPointParents(6);
    UpdateParams();
}

void TGQuadIntersection::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGDoubleIntersection::InitBlueprintOf(GO, iGeoNum);
    // Widens the two slots that the base class has just set up.
    SetPointCount(4);
}

void TGQuadIntersection::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGDoubleIntersection::GetSpecialDataFrom(BluePrint, MakNum);
    SetPointCount(4);
    OIPP.fill(0.0);
    OIPPValid.fill(false);
}

void TGQuadIntersection::ComputeSolutions(std::array<TFloatPoint, 4>& pts, std::array<bool, 4>& ok) const
{
    ok.fill(false);
    const TGeoObj* L = Parent[0];
    // The cast rests on UpdateParams, which calls this method only when the second parent is a
    // conic.
    const auto* C = static_cast<const TGConic*>(Parent[1]);
    bool cutByL = true;
    if (L->IsA<TGConic>()) {
        IntersectConics(static_cast<const TGConic*>(L)->FCoeff, C->FCoeff, pts, ok);
        cutByL = false;
    } else if (IsProperCircle(L)) {
        // A circle is rewritten as conic coefficients, so the same solver serves it and a pair of
        // conics.
        TCoeff6 k{};
        static_cast<const TGCircle*>(L)->GetConicCoeff(k);
        IntersectConics(k, C->FCoeff, pts, ok);
    } else if (L->IsA<TGLine>()) {
        // A line yields at most two solutions; entries 2 and 3 stay false from the fill above.
        TVector3 g;
        static_cast<const TGLine*>(L)->GetDataVector(g);
        IntersectLineConic(C->FCoeff, g, pts[0].x, pts[0].y, pts[1].x, pts[1].y, ok[0], ok[1]);
    }
    if (cutByL)
        for (int i = 0; i < 4; ++i)
            ok[i] = ok[i] && WithinExtent(L, pts[i]);
}

void TGQuadIntersection::MatchSolutions(const std::array<TFloatPoint, 4>& pts, const std::array<bool, 4>& ok)
{
    const TGeoObj* C = Parent[1];
    const bool per = HasPeriodicParam(C);
    std::array<double, 4> NP{};
    std::array<bool, 4> nv{};
    // A solution for which the conic gives no parameter cannot be compared and is treated as not
    // found.
    for (int j = 0; j < 4; ++j)
        nv[j] = ok[j] && ParamOf(C, pts[j], NP[j]);
    // Every solution goes to a slot at once. The slots that held a point keep one as long as there
    // are enough solutions, and among those distributions the one wins that moves them least in
    // all; only then do parked slots take what is left, again by the least total distance. (A
    // greedy closest-pair-first choice sends two points across each other where the curves nearly
    // touch; a parked slot compared with live ones by distance alone takes a live slot's point.)
    // A slot left without a point stays parked at its own parameter (an inherited one would pull
    // the slot away from a point that reappears near it). Among equal costs the lowest slots take
    // the closest points, so the first distribution, from parameters all zero, follows the curve
    // parameter.
    struct Cost {
        // Fields in the order of their weight: live slots left without a point, then the movement
        // of the live slots, then that of the parked ones. The single distances in d only break
        // ties.
        int liveLeftOut = 0;
        double live = 0.0, parked = 0.0;
        std::array<double, 4> d{};
    };
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A live slot where two solutions met (an exact tangency) lies midway between the two it splits
    // into, up to the error of a double root: live distributions whose costs agree to a thousandth
    // cost the same, and the parked slots' distances choose, which keeps the sides they came from.
    auto liveTie = [](double a, double b) { return std::abs(a - b) <= 1e-12 + 1e-3 * std::min(a, b); };
    // Here p[i] is the solution that slot i would take. An index without a solution leaves the
    // slot empty, which counts against the distribution only if the slot was live.
    auto costOf = [&](const std::array<int, 4>& p) {
        Cost c;
        for (int i = 0; i < 4; ++i) {
            if (!nv[p[i]]) {
                c.d[i] = inf;
                c.liveLeftOut += OIPPValid[i] ? 1 : 0;
                continue;
            }
            c.d[i] = ParamDist(NP[p[i]], OIPP[i], per);
            (OIPPValid[i] ? c.live : c.parked) += c.d[i];
        }
        return c;
    };
    auto cheaper = [&liveTie](const Cost& a, const Cost& b) {
        if (a.liveLeftOut != b.liveLeftOut)
            return a.liveLeftOut < b.liveLeftOut;
        // With costs of 0.2 and 0.2001 the difference 0.0001 is below the tolerance of 0.0002, so
        // the two count as equal and the next criterion decides.
        if (!liveTie(a.live, b.live))
            return a.live < b.live;
        if (std::abs(a.parked - b.parked) > 1e-12)
            return a.parked < b.parked;
        // Compares slot by slot from the lowest. With all parameters at 0 and solutions at 0.2 and
        // 0.7 on a periodic curve, the distances are 0.2 and 0.3; slot 0 gets 0.2, slot 1 gets
        // 0.7, and the empty slots with their infinite distance come last.
        return a.d < b.d;
    };
    // Starts in ascending order, which next_permutation needs in order to reach all the other
    // arrangements before it returns false.
    std::array<int, 4> p{0, 1, 2, 3};
    std::array<int, 4> best = p;
    Cost bestCost = costOf(p);
    while (std::next_permutation(p.begin(), p.end())) {
        const Cost c = costOf(p);
        if (cheaper(c, bestCost)) {
            best = p;
            bestCost = c;
        }
    }
    std::array<int, 4> perm{};
    // Turns the winning arrangement into a solution index per slot, with -1 for a slot that stays
    // empty.
    for (int i = 0; i < 4; ++i)
        perm[i] = nv[best[i]] ? best[i] : -1;
    for (int i = 0; i < 4; ++i) {
        const int j = perm[i];
        FValidList[i] = j >= 0;
        if (j >= 0) {
            FPtList[i] = pts[j];
            OIPP[i] = NP[j];
        } else {
            // A parked slot travels with the conic: its coordinates follow from the kept parameter
            // on the curve's present shape. If the curve gives none, the last coordinates remain.
            double x = FPtList[i].x, y = FPtList[i].y;
            if (C->IsA<TGLine>() && static_cast<const TGLine*>(C)->GetCoordsFromParam(OIPP[i], x, y))
                FPtList[i] = {x, y};
        }
        OIPPValid[i] = j >= 0;
    }
}

void TGQuadIntersection::UpdateParams()
{
    if (PointCount() < 4)
        SetPointCount(4);
    const TGeoObj* C = Parent.Count() > 1 ? Parent[1] : nullptr;
    // The old state, slot by slot, on the curve as it is now.
    for (int i = 0; i < 4; ++i) {
        double t = 0;
        // The parameter is taken anew from the old coordinates, because the conic may have changed
        // since the last update and the stored value would refer to its former shape.
        if (FValidList[i] && C && ParamOf(C, FPtList[i], t)) {
            OIPP[i] = t;
            OIPPValid[i] = true;
        } else {
            // Keeps the parameter of a parked slot within [0, 1), as the cyclic distance requires.
            OIPP[i] = Frac(OIPP[i]);
            OIPPValid[i] = false;
        }
    }
    // Must come after the loop above, which still reads the flags of the previous update.
    FValidList.assign(4, false);
    if (C && C->IsA<TGConic>() && IsUsableParent(Parent[0]) && IsUsableParent(C)) {
        std::array<TFloatPoint, 4> pts{};
        std::array<bool, 4> ok{};
        ComputeSolutions(pts, ok);
        MatchSolutions(pts, ok);
    }
    SetStatusBits(gsDataValid, true);
}

void TGQuadIntersection::AfterLoading(bool FromXML)
{
    // Calls the common base directly and so skips the search for common points that the two-slot
    // class makes after loading.
    TGeoObj::AfterLoading(FromXML);
    CheckLoadedIndices();
    // The file holds no flags for the slots, so they are derived from the children: a child whose
    // Age is below Eps marks its slot as live.
    OIPPValid.fill(false);
    for (TGIntersectPt* c : PointChildren())
        if (c->PtIndex >= 0 && c->PtIndex < 4 && c->Age < Eps)
            OIPPValid[static_cast<size_t>(c->PtIndex)] = true;
    const TGeoObj* C = Parent.Count() > 1 ? Parent[1] : nullptr;
    for (int i = 0; i < 4; ++i) {
        double t = 0;
        if (OIPPValid[i] && ParamOf(C, FPtList[i], t)) {
            OIPP[i] = t;
        } else {
            // Slots without such a child, or without a parameter on the conic, start at 0 like
            // those of a new object.
            OIPP[i] = 0.0;
            OIPPValid[i] = false;
        }
    }
}

void TGQuadIntersection::SaveState()
{
    // The base part goes onto the stack first, so RestoreState has to take off the parameters of
    // this class before it calls the base version.
    TGDoubleIntersection::SaveState();
    for (int i = 0; i < 4; ++i) {
        Old_Data.push(OIPP[i]);
        Old_Data.push(static_cast<std::uint8_t>(OIPPValid[i]));
    }
}

void TGQuadIntersection::RestoreState()
{
    for (int i = 3; i >= 0; --i) {
        std::uint8_t v = 0;
        Old_Data.pop(v);
        Old_Data.pop(OIPP[i]);
        OIPPValid[i] = v != 0;
    }
    TGDoubleIntersection::RestoreState();
}

void TGQuadIntersection::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    // Passes over the two-slot version, which would read only two pairs from the list, and repeats
    // its steps with four slots.
    TGeoObj::CreateFromDomData(iObjList, DE);
    SetPointCount(4);
    ReadPointList(DE);
    tv1 = -1.0;
    tv2 = -2.0;
    OIPP.fill(0.0);
    OIPPValid.fill(false);
}

void RegisterIntersectionObjectClasses()
{
    auto& reg = GeoClassRegistry();
    reg.Register<TGDoubleIntersection>();
    reg.Register<TGQuadIntersection>();
}

} // namespace planora
