/*
 * Computes straight lines that depend on other objects: perpendicular and angle bisectors, radical
 * axes, perpendiculars, parallels, tangents, normals and polars. An UpdateParams reads the parents
 * by position, derives two points X1, Y1 and X2, Y2 and the Hesse form, marks the data valid and
 * then refreshes the screen image. The order of the parents therefore carries meaning. Where a
 * class converts between parameter and coordinates, the parameter is a signed distance from a
 * fixed point of the line, and both directions must use the same origin and unit vector.
 */
#include "primitives/GConstructedLine.h"

#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "platform/ClassRegistry.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"

#include <cmath>
#include <exception>

namespace planora {

namespace {
// A null object or an index past the last parent gives null, so callers test one pointer instead
// of the count. A negative index is not caught.
const TGeoObj* ParentOf(const TGeoObj* GO, int i)
{
    return GO && i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}

bool IsValidParent(const TGeoObj* GO)
{
    return GO != nullptr && GO->DataValid();
}

TGPoint* PointParent(const TGeoObj* GO, int i)
{
    // The type test must come before the cast: a parent that is not a point gives null instead of
    // a wrongly typed pointer.
    const TGeoObj* p = ParentOf(GO, i);
    return IsPointObj(p) ? const_cast<TGPoint*>(static_cast<const TGPoint*>(p)) : nullptr;
}

// The parameter along the unit direction (ux, uy) from (x0, y0), from the coordinate that moves
// more.
double ParamAlong(double x0, double y0, double ux, double uy, double px, double py)
{
    // For a unit direction the larger component is at least about 0.707, so the division stays
    // well conditioned. From (1, 1) along (0.6, 0.8) to (4, 5), y moves more and gives (5 - 1) /
    // 0.8 = 5. A point off the line is not projected first.
    return std::abs(ux) > std::abs(uy) ? (px - x0) / ux : (py - y0) / uy;
}

// The position of parent 0 and the unit direction of parent 1, a line: the carrier data of the
// perpendicular and the parallel through a point. False while the object or its data are not valid.
bool PointAndParentLineUnit(const TGeoObj* self, double& x, double& y, double& ux, double& uy)
{
    const TGeoObj* P = ParentOf(self, 0);
    const TGeoObj* L = ParentOf(self, 1);
    if (!self->DataValid() || P == nullptr || L == nullptr || !L->IsA<TGLine>())
        return false;
    const auto* l = static_cast<const TGLine*>(L);
    const double len = std::hypot(l->X2 - l->X1, l->Y2 - l->Y1);
    // A parent line whose two points nearly coincide has no usable direction, and dividing by len
    // would blow up.
    if (len <= Settings().DistEps)
        return false;
    x = P->X;
    y = P->Y;
    ux = (l->X2 - l->X1) / len;
    uy = (l->Y2 - l->Y1) / len;
    return true;
}

bool SameParentsInOrder(const TGeoObj* a, const TGeoObj* b, int n)
{
    if (a->Parent.Count() < n || b->Parent.Count() < n)
        return false;
    // Compares object identity position by position; the same parents in another order do not
    // match.
    for (int i = 0; i < n; ++i)
        if (a->Parent[i] != b->Parent[i])
            return false;
    return true;
}

QString Info(const TGeoObj* GO, int id, std::initializer_list<const TGeoObj*> names)
{
    return FillInfoTemplate(GO, ResStr(id), names);
}
} // namespace

// ==================================================================== TGMSenkr

void TGMSenkr::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* A = ParentOf(this, 0);
    const TGeoObj* B = ParentOf(this, 1);
    if (!IsValidParent(A) || !IsValidParent(B))
        return;
    // The direction is AB turned by a quarter turn. For A = (0, 0) and B = (4, 0) the midpoint is
    // (2, 0) and the direction (0, 4), so the second point is (2, 4).
    const double mx = (A->X + B->X) / 2, my = (A->Y + B->Y) / 2;
    const double dx = A->Y - B->Y, dy = B->X - A->X;
    // X1 to Y2 are written only after the Hesse form has been accepted; on failure they keep their
    // earlier values and the line stays invalid.
    if (!SetHesseFrom(mx, my, dx, dy))
        return;
    X1 = mx;
    Y1 = my;
    X2 = mx + dx;
    Y2 = my + dy;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGMSenkr::GetInfo() const
{
    return Info(this, RS_InfoPerpBisector, {this, ParentOf(this, 0), ParentOf(this, 1)});
}

bool TGMSenkr::GetCoordsFromParam(double param, double& px, double& py) const
{
    // No coordinates are given while the drawing is still loading. The reverse conversion below
    // does not have this condition.
    if ((ObjList && ObjList->IsLoading()) || !DataValid())
        return false;
    const TFloatPoint u = GetNormalizedDirection();
    px = X1 + param * u.x;
    py = Y1 + param * u.y;
    return true;
}

bool TGMSenkr::GetParamFromCoords(double px, double py, double& param) const
{
    if (!DataValid())
        return false;
    const TFloatPoint u = GetNormalizedDirection();
    param = ParamAlong(X1, Y1, u.x, u.y, px, py);
    return true;
}

TGPoint* TGMSenkr::GetParentPointOnSelf(int /*nr*/) const
{
    // The parents are the ends of the bisected segment, not points of the bisector, so there is
    // none to offer.
    return nullptr;
}

// =================================================================== TGChordal

void TGChordal::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* a = ParentOf(this, 0);
    const TGeoObj* b = ParentOf(this, 1);
    if (!IsValidParent(a) || !IsValidParent(b))
        return;
    // Treats a parent that is not a circle as a circle of radius 0 about its position. Two points
    // therefore give their perpendicular bisector, and a point and a circle can be mixed.
    auto centre = [](const TGeoObj* GO, double& x, double& y, double& r) {
        if (GO->IsA<TGCircle>()) {
            const auto* c = static_cast<const TGCircle*>(GO);
            x = c->X1;
            y = c->Y1;
            r = c->Radius;
        } else {
            x = GO->X;
            y = GO->Y;
            r = 0.0;
        }
    };
    double m1x = 0, m1y = 0, r1 = 0, m2x = 0, m2y = 0, r2 = 0;
    centre(a, m1x, m1y, r1);
    centre(b, m2x, m2y, r2);
    const double dx = m1x - m2x, dy = m1y - m2y;
    const double d = std::hypot(dx, dy);
    // Concentric circles have no such line. Written as a negated comparison, the test also stops a
    // distance that is NaN.
    if (!(d > Eps))
        return;
    // The points of equal power: P.d + e = 0.
    const double e = (r1 * r1 - r2 * r2 - (m1x + m2x) * dx - (m1y + m2y) * dy) / 2;
    // Dividing by d makes the normal a unit vector. Centres (0, 0) and (4, 0) with radii 3 and 1
    // give dx = -4, e = (9 - 1 + 16) / 2 = 12 and g = (-1, 0, 3), the line x = 3; both circles
    // have power 0 at (3, 0).
    const TVector3 g(dx / d, dy / d, e / d, 0);
    TFloatPoint p, q;
    if (!std::isfinite(g.Z) || !TwoPointsOfHesseLine(g, p, q))
        return;
    // Equation and points are stored together only once both exist, so a failure above leaves the
    // earlier ones untouched.
    FHesseEq = g;
    X1 = p.x;
    Y1 = p.y;
    X2 = q.x;
    Y2 = q.y;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGChordal::GetInfo() const
{
    return Info(this, RS_InfoChordal, {this, ParentOf(this, 0), ParentOf(this, 1)});
}

// ===================================================================== TGWHalb

void TGWHalb::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_visible)
{
    // The base is set up without parents and hidden, because this line needs three. They are then
    // linked in the order arm, vertex, arm, which ComputeArms and the parameter methods rely on.
    TGLongLine::Init(iObjList, nullptr, nullptr, false);
    BecomesChildOf(iP1);
    BecomesChildOf(iP2);
    BecomesChildOf(iP3);
    if (iis_visible)
        SetBit(gsShowsAlways, true);
    Set_CBDI();
    UpdateParams();
    DrawIt();
}

bool TGWHalb::HasSameDataAs(const TGeoObj* GO) const
{
    return GO != nullptr && GO->IsExactly<TGWHalb>() && IsExactly<TGWHalb>() && SameParentsInOrder(this, GO, 3);
}

// Gives the unit vectors from the vertex to the two arm points. As a side effect X1, Y1 move to
// the vertex, even when an arm then proves too short and the result is false.
bool TGWHalb::ComputeArms(double& ux1, double& uy1, double& ux2, double& uy2)
{
    const TGeoObj* A = ParentOf(this, 0);
    const TGeoObj* S = ParentOf(this, 1);
    const TGeoObj* B = ParentOf(this, 2);
    if (A == nullptr || S == nullptr || B == nullptr || !A->DataValid() || !S->DataValid() || !B->DataValid())
        return false;
    X1 = S->X;
    Y1 = S->Y;
    const double ax = A->X - S->X, ay = A->Y - S->Y, bx = B->X - S->X, by = B->Y - S->Y;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double de = Settings().DistEps;
    if (la < de || lb < de)
        return false;
    ux1 = ax / la;
    uy1 = ay / la;
    ux2 = bx / lb;
    uy2 = by / lb;
    return true;
}

// The sum of two unit vectors halves the angle between them. Opposite arms cancel, so the quarter
// turn of their difference takes over: (1, 0) and (-1, 0) give (0, -2), at right angles to both.
// Needs X1, Y1 already at the vertex.
void TGWHalb::SetDeterministicDirection(double ux1, double uy1, double ux2, double uy2)
{
    double sx = ux1 + ux2, sy = uy1 + uy2;
    if (!(std::hypot(sx, sy) > Eps)) {
        sx = uy1 - uy2;
        sy = ux2 - ux1;
    }
    X2 = X1 + sx;
    Y2 = Y1 + sy;
}

void TGWHalb::AfterLoading(bool FromXML)
{
    TGLongLine::AfterLoading(FromXML);
    // Sets X2, Y2 from the parents alone, so the continuity branch of UpdateParams has a defined
    // orientation to compare with.
    double ux1 = 0, uy1 = 0, ux2 = 0, uy2 = 0;
    if (ComputeArms(ux1, uy1, ux2, uy2))
        SetDeterministicDirection(ux1, uy1, ux2, uy2);
}

void TGWHalb::UpdateParams()
{
    // Kept before anything is overwritten; the continuity branch measures both candidates against
    // this earlier direction point.
    const double oldX2 = X2, oldY2 = Y2;
    double ux1 = 0, uy1 = 0, ux2 = 0, uy2 = 0;
    if (!ComputeArms(ux1, uy1, ux2, uy2)) {
        WriteDataValid(false);
        return;
    }
    if (ObjList && ObjList->DragStrategy == 1) {
        // Continuity first: of the two orientations take the one nearer the previous one, so
        // points bound to the line never jump while dragging.
        double sx = ux1 + ux2, sy = uy1 + uy2;
        // The sum has length 2 cos(w / 2) for an angle w between the arms, so it falls below 1
        // beyond 120 degrees. There the turned difference, of length 2 sin(w / 2), is the longer
        // vector on the same line. Its sign may differ from that of the sum, which the comparison
        // below settles.
        if (std::hypot(sx, sy) < 1.0) {
            sx = uy1 - uy2;
            sy = ux2 - ux1;
        }
        // Both candidates lie on the same line on opposite sides of the vertex. A tie keeps the
        // computed sign.
        if (std::hypot(X1 + sx - oldX2, Y1 + sy - oldY2) <= std::hypot(X1 - sx - oldX2, Y1 - sy - oldY2)) {
            X2 = X1 + sx;
            Y2 = Y1 + sy;
        } else {
            X2 = X1 - sx;
            Y2 = Y1 - sy;
        }
    } else {
        SetDeterministicDirection(ux1, uy1, ux2, uy2);
    }
    // Valid only if the Hesse form could be built from the new direction.
    WriteDataValid(SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1));
    UpdateScreenCoords();
}

QString TGWHalb::GetInfo() const
{
    return Info(this, RS_InfoBisector, {this, ParentOf(this, 0), ParentOf(this, 1), ParentOf(this, 2)});
}

bool TGWHalb::GetCoordsFromParam(double param, double& px, double& py) const
{
    const double l = std::hypot(X2 - X1, Y2 - Y1);
    const TGeoObj* S = ParentOf(this, 1);
    if ((ObjList && ObjList->IsLoading()) || !DataValid() || l <= Settings().DistEps || S == nullptr)
        return false;
    // The parameter is the signed distance from the vertex, parent 1, towards X2, Y2. Reversing
    // that direction would move a bound point to the other side of the vertex.
    px = S->X + param * (X2 - X1) / l;
    py = S->Y + param * (Y2 - Y1) / l;
    return true;
}

bool TGWHalb::GetParamFromCoords(double px, double py, double& param) const
{
    const double l = std::hypot(X2 - X1, Y2 - Y1);
    const TGeoObj* S = ParentOf(this, 1);
    if (!DataValid() || l <= Settings().DistEps || S == nullptr)
        return false;
    double fx = px, fy = py;
    // Projects the point onto the line first, so a position beside the line gets the parameter of
    // its foot. If there is no foot, the raw coordinates are used.
    if (!FootOfPerpendicular(X1, Y1, X2, Y2, px, py, fx, fy)) {
        fx = px;
        fy = py;
    }
    param = ParamAlong(S->X, S->Y, (X2 - X1) / l, (Y2 - Y1) / l, fx, fy);
    return true;
}

TGPoint* TGWHalb::GetParentPointOnSelf(int nr) const
{
    // The vertex is parent 1, not parent 0; the arm points are not offered.
    return nr == 1 ? PointParent(this, 1) : nullptr;
}

// ======================================================================= TGLot

bool TGLot::HasSameDataAs(const TGeoObj* GO) const
{
    // Unlike the exact type test of the angle bisector and the parallel, IsA also accepts an
    // object of a class derived from TGLot.
    return GO != nullptr && GO->IsA<TGLot>() && SameParentsInOrder(this, GO, 2);
}

// Puts the parent point in X2, Y2 and its foot on the line in X1, Y1. X2, Y2 are already written
// when a missing or invalid line makes the result false.
bool TGLot::ComputeOldPoints()
{
    const TGeoObj* P = ParentOf(this, 0);
    const TGeoObj* L = ParentOf(this, 1);
    if (!IsValidParent(P))
        return false;
    X2 = P->X;
    Y2 = P->Y;
    if (!IsValidParent(L) || !L->IsA<TGLine>())
        return false;
    const auto* l = static_cast<const TGLine*>(L);
    double fx = 0, fy = 0;
    if (!FootOfPerpendicular(l->X1, l->Y1, l->X2, l->Y2, X2, Y2, fx, fy))
        return false;
    X1 = fx;
    Y1 = fy;
    // A point on the line coincides with its foot and leaves no direction, so the line's normal is
    // added instead. For the line (0, 0) to (4, 0) and the point (1, 0), X1, Y1 become (1, 4).
    if (std::abs(X1 - X2) + std::abs(Y1 - Y2) < Settings().DistEps) {
        X1 = X2 + (l->Y1 - l->Y2);
        Y1 = Y2 + (l->X2 - l->X1);
    }
    return true;
}

void TGLot::VirtualizeCoords()
{
    // The result is ignored on purpose of position only: the validity flag and the Hesse form are
    // not touched here.
    ComputeOldPoints();
}

void TGLot::UpdateParams()
{
    WriteDataValid(false);
    if (!ComputeOldPoints())
        return;
    SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1);
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGLot::GetInfo() const
{
    return Info(this, RS_InfoPerpendicular, {this, ParentOf(this, 0), ParentOf(this, 1)});
}

// Turns the parent line's unit direction by a quarter turn, (1, 0) to (0, -1). The direction from
// foot to point would reverse when the point crosses the line; this one depends on the line alone,
// so parameters keep their sense.
bool TGLot::PointAndNormal(double& x, double& y, double& nx, double& ny) const
{
    double ux = 0, uy = 0;
    if (!PointAndParentLineUnit(this, x, y, ux, uy))
        return false;
    nx = uy;
    ny = -ux;
    return true;
}

bool TGLot::GetCoordsFromParam(double param, double& px, double& py) const
{
    double x = 0, y = 0, nx = 0, ny = 0;
    if ((ObjList && ObjList->IsLoading()) || !PointAndNormal(x, y, nx, ny))
        return false;
    // The parameter counts from the parent point, not from the foot.
    px = x + param * nx;
    py = y + param * ny;
    return true;
}

bool TGLot::GetParamFromCoords(double px, double py, double& param) const
{
    double x = 0, y = 0, nx = 0, ny = 0;
    if (!PointAndNormal(x, y, nx, ny))
        return false;
    param = ParamAlong(x, y, nx, ny, px, py);
    return true;
}

TGPoint* TGLot::GetParentPointOnSelf(int nr) const
{
    return nr == 1 ? PointParent(this, 0) : nullptr;
}

// ===================================================================== TGSenkr

void TGSenkr::InitFrom(TGLot* oldObj)
{
    // Both parents are fetched before the old object is unlinked below, since its parent list no
    // longer serves afterwards.
    TGeoObj* P = const_cast<TGeoObj*>(ParentOf(oldObj, 0));
    TGeoObj* L = const_cast<TGeoObj*>(ParentOf(oldObj, 1));
    TGLongLine::Init(oldObj->ObjList, P, L, oldObj->IsVisible());
    // Counts down so that the indices still to come stay right while links are being removed.
    for (int i = oldObj->Parent.Count() - 1; i >= 0; --i)
        oldObj->Stops2BeChildOf(oldObj->Parent[i]);
    // The children change over before the old list is cleared; cleared first, there would be none
    // left to adopt.
    AdoptChildrenOf(oldObj);
    oldObj->Children.Clear();
    FMyColour = oldObj->MyColour();
    FMyLineWidth = oldObj->MyLineWidth();
    FMyPenStyle = oldObj->MyPenStyle();
    // The new line stands for the old one everywhere: number, name, groups and label.
    const int num = oldObj->GeoNum();
    // The old object gives up the number by taking its negative before the new line receives it,
    // so the two never share one.
    oldObj->PatchGeoNum(-num);
    PatchGeoNum(num);
    PatchName(oldObj->Name());
    AddToGroup(oldObj->Groups());
    const bool hadLabel = (oldObj->Status() & gsHasNameObj) != 0;
    // The label now belongs to the new line, so its flag is copied here and cleared on the old
    // object.
    SetBit(gsHasNameObj, hadLabel);
    oldObj->SetStatusBits(gsHasNameObj, false);
    FShowNameInNameObj = oldObj->ShowNameInNameObj();
    FShowDataInNameObj = oldObj->ShowDataInNameObj();
    if (hadLabel) {
        TGeoObj* label = nullptr;
        // Moves the label to the front of the adopted children.
        if (HasNameObj(label) && label)
            Children.Move(Children.IndexOf(label), 0);
    }
    // Runs last, when parents, children and identity are in place. The old object is not freed
    // here.
    UpdateParams();
}

// The label keeps its place beside the point the perpendicular goes through.
void TGSenkr::UpdateNameCoordsIn(TGeoObj* Label) { PlaceLabelFrom(Label, X2, Y2); }

// Must use the same anchor as UpdateNameCoordsIn, or the label would shift when its stored offset
// is applied again.
void TGSenkr::SetNewNameParamsIn(TGeoObj* Label) { StoreLabelOffsetFrom(Label, X2, Y2); }

void TGSenkr::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentOf(this, 0);
    const TGeoObj* L = ParentOf(this, 1);
    if (!IsValidParent(P) || !IsValidParent(L) || !L->IsA<TGLine>())
        return;
    const auto* l = static_cast<const TGLine*>(L);
    X2 = P->X;
    Y2 = P->Y;
    // Steps from the point along the line's normal instead of to the foot, so a point on the line
    // needs no special case. For the line (0, 0) to (4, 0) and the point (1, 3), X1, Y1 are (1,
    // -1).
    X1 = X2 + (l->Y2 - l->Y1);
    Y1 = Y2 + (l->X1 - l->X2);
    WriteDataValid(true);
    SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1);
    UpdateScreenCoords();
}

// ==================================================================== TGParall

bool TGParall::HasSameDataAs(const TGeoObj* GO) const
{
    return GO != nullptr && GO->IsExactly<TGParall>() && IsExactly<TGParall>() && SameParentsInOrder(this, GO, 2);
}

// Moves the anchor even if the point's data are not valid; the second point follows only when the
// line is usable. Validity and Hesse form stay as they are.
void TGParall::VirtualizeCoords()
{
    const TGeoObj* P = ParentOf(this, 0);
    const TGeoObj* L = ParentOf(this, 1);
    if (P == nullptr)
        return;
    X1 = P->X;
    Y1 = P->Y;
    if (IsValidParent(L) && L->IsA<TGLine>()) {
        const auto* l = static_cast<const TGLine*>(L);
        X2 = X1 + (l->X2 - l->X1);
        Y2 = Y1 + (l->Y2 - l->Y1);
    }
}

void TGParall::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentOf(this, 0);
    const TGeoObj* L = ParentOf(this, 1);
    if (!IsValidParent(P) || !IsValidParent(L) || !L->IsA<TGLine>())
        return;
    const auto* l = static_cast<const TGLine*>(L);
    X1 = P->X;
    Y1 = P->Y;
    // Shifts the parent line's own vector to the point, so length and sense of direction carry
    // over.
    X2 = X1 + (l->X2 - l->X1);
    Y2 = Y1 + (l->Y2 - l->Y1);
    SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1);
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGParall::GetInfo() const
{
    // The names fill the template in the order line, then point, the reverse of the parent order.
    return Info(this, RS_InfoParallel, {this, ParentOf(this, 1), ParentOf(this, 0)});
}

bool TGParall::PointAndDirection(double& x, double& y, double& ux, double& uy) const
{
    return PointAndParentLineUnit(this, x, y, ux, uy);
}

bool TGParall::GetCoordsFromParam(double param, double& px, double& py) const
{
    double x = 0, y = 0, ux = 0, uy = 0;
    if ((ObjList && ObjList->IsLoading()) || !PointAndDirection(x, y, ux, uy))
        return false;
    // The parameter is the distance from the parent point in the parent line's sense; reversing
    // that line reverses its sign.
    px = x + param * ux;
    py = y + param * uy;
    return true;
}

bool TGParall::GetParamFromCoords(double px, double py, double& param) const
{
    double x = 0, y = 0, ux = 0, uy = 0;
    if (!PointAndDirection(x, y, ux, uy))
        return false;
    param = ParamAlong(x, y, ux, uy, px, py);
    return true;
}

TGPoint* TGParall::GetParentPointOnSelf(int nr) const
{
    return nr == 1 ? PointParent(this, 0) : nullptr;
}

// =================================================================== TGTangent

void TGTangent::Init(TGeoObjListe* iObjList, TGeoObj* iP, TGeoObj* iL, bool iis_visible)
{
    TGLongLine::Init(iObjList, iP, iL, iis_visible);
}

// Shared by tangent and normal. The point must lie on the carrier, and v is written only on
// success, as a line equation whose X, Y form the normal vector.
bool TGTangent::TangentAtPoint(TVector3& v) const
{
    const TGeoObj* P = ParentOf(this, 0);
    const TGeoObj* C = ParentOf(this, 1);
    if (!IsValidParent(P) || !IsValidParent(C) || !IsPointObj(P) || !C->IsA<TGLine>())
        return false;
    const auto* line = static_cast<const TGLine*>(C);
    try {
        if (!static_cast<const TGPoint*>(P)->IsIncidentWith(line))
            return false;
        // A carrier that cannot give a tangent answers false: the line is then not valid
        // instead of showing the coefficients of an earlier position.
        TVector3 g;
        if (!line->GetTangentIn(P->X, P->Y, g) || !(std::hypot(g.X, g.Y) > Eps))
            return false;
        v = g;
        return true;
    } catch (const std::exception&) {
        // An exception from the carrier counts as having no tangent, so it does not escape into
        // the update.
        return false;
    }
}

void TGTangent::UpdateParams()
{
    WriteDataValid(false);
    TVector3 g;
    if (!TangentAtPoint(g))
        return;
    const TGeoObj* P = ParentOf(this, 0);
    FHesseEq = g;
    X1 = P->X;
    Y1 = P->Y;
    // The direction is the equation's normal turned by a quarter turn. With g = (1, 0, -1) at (1,
    // 0) the second point is (1, -1), again on x = 1.
    X2 = X1 + g.Y;
    Y2 = Y1 - g.X;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGTangent::GetInfo() const
{
    return Info(this, RS_InfoTangent, {this, ParentOf(this, 1), ParentOf(this, 0)});
}

TGPoint* TGTangent::GetParentPointOnSelf(int nr) const
{
    return nr == 1 ? PointParent(this, 0) : nullptr;
}

// ==================================================================== TGNormal

void TGNormal::UpdateParams()
{
    WriteDataValid(false);
    TVector3 v;
    if (!TangentAtPoint(v))
        return;
    const TGeoObj* P = ParentOf(this, 0);
    X1 = P->X;
    Y1 = P->Y;
    // The tangent's normal vector serves directly as the direction: (1, 0, -1) at (1, 0) leads to
    // (2, 0).
    X2 = X1 + v.X;
    Y2 = Y1 + v.Y;
    SetHesseFrom(X1, Y1, v.X, v.Y);
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGNormal::GetInfo() const
{
    return Info(this, RS_InfoNormal, {this, ParentOf(this, 1), ParentOf(this, 0)});
}

// ==================================================================== TGPolare

void TGPolare::Init(TGeoObjListe* iObjList, TGeoObj* iP, TGeoObj* iL, bool iis_visible)
{
    TGLongLine::Init(iObjList, iP, iL, iis_visible);
}

void TGPolare::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentOf(this, 0);
    const TGeoObj* C = ParentOf(this, 1);
    if (!IsValidParent(P) || !IsValidParent(C) || !C->IsA<TGLine>())
        return;
    // Works on a copy, so a failure in either step below leaves the stored equation as it was.
    TVector3 g = FHesseEq;
    if (!static_cast<const TGLine*>(C)->GetPolareOf(P->X, P->Y, g))
        return;
    TFloatPoint p, q;
    if (!TwoPointsOfHesseLine(g, p, q))
        return;
    FHesseEq = g;
    X1 = p.x;
    Y1 = p.y;
    X2 = q.x;
    Y2 = q.y;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGPolare::GetInfo() const
{
    return Info(this, RS_InfoPolar, {this, ParentOf(this, 0), ParentOf(this, 1)});
}

TGPoint* TGPolare::GetParentPointOnSelf(int /*nr*/) const
{
    // A pole lies on its polar only when it lies on the conic itself, so the parent point is not
    // offered.
    return nullptr;
}

void RegisterConstructedLineClasses(ClassRegistry<TGeoObj>& reg)
{
    reg.Register<TGMSenkr>();
    reg.Register<TGChordal>();
    reg.Register<TGWHalb>();
    reg.Register<TGLot>();
    reg.Register<TGSenkr>();
    reg.Register<TGParall>();
    reg.Register<TGTangent>();
    reg.Register<TGNormal>();
    reg.Register<TGPolare>();
}

} // namespace planora
