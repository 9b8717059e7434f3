/*
 * Keeps circles that are images of other objects under a mapping, together with older kinds that
 * compute a moved, mirrored, rotated or stretched circle directly. A mapped circle recomputes
 * itself from parent 0, the pre-image, and parent 1, the mapping; the result is either a true
 * circle or, as under an inversion, a straight line. The vector dv records which, by its tag, and
 * the drawing, distance, label and tangent methods branch on that, handing the circle case to
 * TGCircle. Parameters of points on the image are those of the pre-image. The older kinds share
 * one update that calls MapCircle for the centre and radius.
 */
#include "primitives/GMappedCircle.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GArc.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"

#include <cmath>
#include <limits>

namespace planora {

// ============================================================== TGMappedCircle

void TGMappedCircle::InitMappedBase(TGeoObjListe* iObjList)
{
    InitCircleBase(iObjList, false);
    // Tag 1 marks a circle, so the object counts as one until UpdateParams has found out what the
    // image is.
    dv = TVector3(0, 0, 0, 1);
}

void TGMappedCircle::Init(TGeoObjListe* iObjList, TGeoObj* iOriCirc, TGeoObj* iMapObj, bool iis_visible)
{
    InitMappedBase(iObjList);
    // Without a pre-image the object stays a bare set-up: no parents, no update, no drawing.
    if (iOriCirc == nullptr)
        return;
    // The order is fixed: Mapping, UpdateParams and HasSameDataAs expect the pre-image at index 0
    // and the mapping at index 1. Both must be linked before the shape and the parameters are
    // taken from them.
    BecomesChildOf(iOriCirc);
    BecomesChildOf(iMapObj);
    TakeShapeFromParents();
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

TGTransformation* TGMappedCircle::Mapping() const
{
    // With fewer than two parents there is no mapping, and callers have to cope with null.
    return Parent.Count() > 1 ? AsTransformation(Parent[1]) : nullptr;
}

void TGMappedCircle::TakeShapeFromParents()
{
    const TGeoObj* pre = ParentAt(0);
    // The image of something with ends, or of an arc, is itself only an arc. A mapped circle as
    // pre-image passes its own flag on, so the property survives a chain of mappings.
    FIsArc = pre != nullptr &&
             (pre->IsA<TGShortLine>() || pre->IsA<TGHalfLine>() || pre->IsA<TGArc>() ||
              (pre->IsA<TGMappedCircle>() && static_cast<const TGMappedCircle*>(pre)->IsArc()));
    // Two reversals cancel: a reversing map applied to a reversed pre-image gives true != true,
    // hence an image that is not reversed. Without a mapping the flag keeps its former value.
    if (const TGTransformation* map = Mapping())
        SetIsReversed(map->IsReversing() != (pre != nullptr && pre->IsReversed()));
}

bool TGMappedCircle::HasSameDataAs(const TGeoObj* GO) const
{
    // Parents are compared by identity and position, and both objects must be of exactly this
    // class, so a subclass never counts as equal here.
    return GO != nullptr && GO->IsExactly<TGMappedCircle>() && IsExactly<TGMappedCircle>() &&
           Parent.Count() >= 2 && GO->Parent.Count() >= 2 && GO->Parent[0] == Parent[0] &&
           GO->Parent[1] == Parent[1];
}

TGeoObj* TGMappedCircle::ProvideParent(int N)
{
    // Only the centre, parent number 0, can be provided.
    if (N != 0 || ObjList == nullptr)
        return nullptr;
    TGTransformation* map = Mapping();
    std::unique_ptr<TGeoObj> centre;
    if (map != nullptr && map->IsKindOf("TGMatrixMap")) {
        // An affine map sends the pre-image's centre to the image's centre.
        TGeoObj* pre = Parent[0];
        TGeoObj* P0 = pre ? pre->ProvideParent(0) : nullptr;
        if (P0 == nullptr)
            return nullptr;
        centre = NewGeoObj<TGMappedPoint>(ObjList, P0, map, false);
    } else {
        // Under other maps the image of the centre need not be the centre of the image; an
        // inversion is the usual example. The point is therefore built from this circle itself and
        // not from the pre-image.
        centre = NewGeoObj<TGMiddlePt>(ObjList, this, nullptr, false);
    }
    return ObjList->InsertObject(std::move(centre));
}

void TGMappedCircle::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGCircle::GetSpecialDataFrom(BluePrint, MakNum);
    dv = TVector3(0, 0, 0, 1);
    // The shape can be read only once both the pre-image and the mapping are linked.
    if (Parent.Count() == 2)
        TakeShapeFromParents();
}

void TGMappedCircle::SetLineImage(const TVector3& line, double x, double y, double ux, double uy)
{
    // Keeps the line twice: as Hesse coefficients in dv, and as the point (X1, Y1) with a second
    // point one direction vector further on. Both forms are read later, so they have to change
    // together. Radius is left alone and means nothing for a line.
    dv = line;
    X1 = x;
    Y1 = y;
    X2 = x + ux;
    Y2 = y + uy;
}

void TGMappedCircle::UpdateLineScreenCoords()
{
    TFloatPoint A, B;
    // Data that are not valid, or a line for which no far points are found, hide the object and
    // leave the old screen pair untouched.
    if (!DataValid() || ObjList == nullptr || !GetFarPoints(A, B)) {
        SetDataCanShow(false);
        return;
    }
    SetDataCanShow(ObjList->LogWinKnows(X, Y) == 1);
    ObjList->GetWinCoords(A.x, A.y, sx1, sy1);
    ObjList->GetWinCoords(B.x, B.y, sx2, sy2);
}

void TGMappedCircle::UpdateScreenCoords()
{
    if (IsDegenerated())
        UpdateLineScreenCoords();
    else
        TGCircle::UpdateScreenCoords();
}

bool TGMappedCircle::LineUnit(double& ux, double& uy) const
{
    const double l = std::hypot(X2 - X1, Y2 - Y1);
    // Written as a negated comparison so that a NaN length is refused as well as one that is too
    // short; the division below needs a real length.
    if (!(l > Settings().DistEps))
        return false;
    ux = (X2 - X1) / l;
    uy = (Y2 - Y1) / l;
    return true;
}

void TGMappedCircle::UpdateNameCoordsIn(TGeoObj* Label)
{
    if (!IsDegenerated()) {
        TGCircle::UpdateNameCoordsIn(Label);
        return;
    }
    if (Label == nullptr)
        return;
    Label->WriteDataValid(DataValid());
    double r = 0, s = 0;
    if (!DataValid() || !Label->GetNameOffset(r, s))
        return;
    double ux = 0, uy = 0;
    if (!LineUnit(ux, uy))
        return;
    // The offset is held in the line's own frame: s runs along the line from (X1, Y1), r across it
    // along (uy, -ux). With (X1, Y1) = (0, 0), direction (1, 0), r = 2 and s = 3 the label lands
    // at (3, -2).
    Label->X = X1 + s * ux + r * uy;
    Label->Y = Y1 + s * uy - r * ux;
}

void TGMappedCircle::SetNewNameParamsIn(TGeoObj* Label)
{
    if (!IsDegenerated()) {
        TGCircle::SetNewNameParamsIn(Label);
        return;
    }
    double ux = 0, uy = 0;
    if (Label == nullptr || !LineUnit(ux, uy))
        return;
    const double dx = Label->X - X1, dy = Label->Y - Y1;
    // The inverse of UpdateNameCoordsIn: dx = 3, dy = -2 with direction (1, 0) gives back r = 2
    // and s = 3. A change of sign or order in one method must be made in the other, or labels jump
    // at the next update.
    Label->SetNameOffset(dx * uy - dy * ux, dx * ux + dy * uy);
}

void TGMappedCircle::DrawOrErase(bool draw)
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(draw);
    TCanvas& canvas = *ObjList->TargetCanvas();
    const int style = draw ? DrawnPenStyle() : FMyPenStyle;
    if (IsDegenerated()) {
        // For a line image (sx1, sy1) and (sx2, sy2) are the ends of the visible stretch, not
        // centre and rim.
        DrawStyledSegment(canvas, style, Settings().PixPerCmX, sx1, sy1, sx2, sy2);
        return;
    }
    // The rim point as the one sample: a circle too large for the device is drawn and erased as
    // the same piece through it.
    const TFloatPointList rim{TFloatPoint{double(sx2), double(sy2)}};
    DrawCircle(canvas, style, &rim, Settings().PixPerCmX, sx1, sy1, Radius * ObjList->e1x(),
               Radius * ObjList->e2y());
}

void TGMappedCircle::DrawIt()
{
    DrawOrErase(true);
}

void TGMappedCircle::EraseIt()
{
    DrawOrErase(false);
}

void TGMappedCircle::GetDataFromOldMappedObj(const TGeoObj* OMO)
{
    TGCircle::GetDataFromOldMappedObj(OMO);
    // Takes over the last geometry of the replaced circle as it stands; dv is not derived from it
    // here.
    if (OMO != nullptr && OMO->IsA<TGCircle>()) {
        const auto* k = static_cast<const TGCircle*>(OMO);
        X1 = k->X1;
        Y1 = k->Y1;
        X2 = k->X2;
        Y2 = k->Y2;
        Radius = k->Radius;
    }
}

void TGMappedCircle::AfterLoading(bool FromXML)
{
    TGCircle::AfterLoading(FromXML);
    // What the image really is comes from the next UpdateParams; until then it is treated as a
    // circle.
    dv = TVector3(0, 0, 0, 1);
    TakeShapeFromParents();
}

void TGMappedCircle::UpdateParams()
{
    // Validity is withdrawn first and given back only at the end, so every early return leaves the
    // object not valid, with dv still holding the last good image.
    WriteDataValid(false);
    const TGeoObj* pre = ParentAt(0);
    const TGTransformation* map = Mapping();
    if (pre == nullptr || !pre->DataValid() || !pre->IsA<TGLine>() || map == nullptr || !map->DataValid())
        return;
    const auto* L = static_cast<const TGLine*>(pre);
    TVector3 v;
    TFloatPoint R;
    if (pre->IsA<TGCircle>()) {
        const auto* k = static_cast<const TGCircle*>(pre);
        k->GetDataVector(v);
        // R is a point on the pre-image whose image becomes the rim point. A circle whose second
        // parent is a point uses that point; others, such as a mapped circle with its mapping in
        // that place, use the point at angle zero.
        const TGeoObj* rim = pre->Parent.Count() > 1 ? pre->Parent[1] : nullptr;
        R = rim != nullptr && rim->IsA<TGPoint>() ? TFloatPoint{rim->X, rim->Y} : TFloatPoint{k->X1 + k->Radius, k->Y1};
    } else {
        if (!HesseLineByPointDir(L->X1, L->Y1, L->X2 - L->X1, L->Y2 - L->Y1, v))
            return;
        // A line can become a circle, so it needs a point to follow too: its first one.
        R = TFloatPoint{L->X1, L->Y1};
    }
    TVector3 w;
    if (!map->GetMappedCircle(v, w) || !std::isfinite(w.X) || !std::isfinite(w.Y) || !std::isfinite(w.Z))
        return;
    if (w.tag == 1) {
        // A negative radius is refused, while zero passes.
        if (w.Z < 0)
            return;
        dv = w;
        X1 = w.X;
        Y1 = w.Y;
        Radius = w.Z;
        TFloatPoint rim;
        if (map->GetMappedPoint(R, rim) && std::isfinite(rim.x) && std::isfinite(rim.y)) {
            X2 = rim.x;
            Y2 = rim.y;
        } else {
            // The followed point can lack a finite image although the circle has one, so the rim
            // point is set without it.
            PlaceRimAtAngleZero();
        }
    } else if (w.tag == 0) {
        double fx = 0, fy = 0;
        TFloatPoint d;
        // The foot of the perpendicular from the origin serves as base point, so it depends on the
        // line alone. Label offsets along the line are counted from it.
        if (!FootOnHesseLine(w, 0.0, 0.0, fx, fy) || !HesseLineDir(w, d))
            return;
        SetLineImage(w, fx, fy, d.x, d.y);
    } else {
        return;
    }
    // Must come before the screen update, which hides a line image whose data are not valid.
    WriteDataValid(true);
    UpdateScreenCoords();
}

bool TGMappedCircle::IsNearMouse()
{
    if (!IsDegenerated())
        return TGCircle::IsNearMouse();
    if (ObjList == nullptr)
        return false;
    const TPoint M = ObjList->LastMousePos();
    // Measured on the device, from the screen pair of the last UpdateScreenCoords.
    return DistPt2Line(sx1, sy1, sx2, sy2, M.x, M.y) < Settings().CatchDistance;
}

double TGMappedCircle::Dist(double xm, double ym)
{
    if (!IsDegenerated())
        return TGCircle::Dist(xm, ym);
    TVector3 g;
    // The absolute value is a distance only because the Hesse form has a unit normal: for y = 2
    // the point (5, 7) gives 5. Without a line the huge value keeps the object from being the
    // nearest.
    LastDist = HesseLineByPointDir(X1, Y1, X2 - X1, Y2 - Y1, g) ? std::abs(g.X * xm + g.Y * ym + g.Z) : 1e300;
    return LastDist;
}

QString TGMappedCircle::GetInfo() const
{
    QString s = FillInfoTemplate(this, ObjInfoTexts(OI_MappedCircle), {this, ParentAt(0)});
    if (const TGTransformation* map = Mapping())
        s += map->GetLinkableInfo();
    return s;
}

// The parameter belongs to the pre-image: it is turned into a point there, and that point is
// mapped. A point without a finite image gives false and leaves px and py unchanged.
bool MappedPointAtParam(const TGeoObj* pre, const TGTransformation* map, double param, double& px, double& py)
{
    if (pre == nullptr || map == nullptr || !pre->IsA<TGParentObj>())
        return false;
    double x = 0, y = 0;
    if (!static_cast<const TGParentObj*>(pre)->GetCoordsFromParam(param, x, y))
        return false;
    TFloatPoint image;
    if (!map->GetMappedPoint(TFloatPoint{x, y}, image) || !std::isfinite(image.x) || !std::isfinite(image.y))
        return false;
    px = image.x;
    py = image.y;
    return true;
}

// The way back of MappedPointAtParam: the point is sent through the inverse map, then the
// pre-image names the parameter. Both must use the same pre-image and map for a point to keep its
// place.
bool PreImageParamOf(const TGeoObj* pre, const TGTransformation* map, double px, double py, double& param)
{
    if (pre == nullptr || map == nullptr || !pre->IsA<TGParentObj>())
        return false;
    TFloatPoint orig;
    if (!map->GetInvMapPoint(TFloatPoint{px, py}, orig) || !std::isfinite(orig.x) || !std::isfinite(orig.y))
        return false;
    return static_cast<const TGParentObj*>(pre)->GetParamFromCoords(orig.x, orig.y, param);
}

bool TGMappedCircle::GetCoordsFromParam(double param, double& px, double& py) const
{
    const TGeoObj* pre = ParentAt(0);
    return pre != nullptr && pre->IsA<TGLine>() && MappedPointAtParam(pre, Mapping(), param, px, py);
}

bool TGMappedCircle::GetParamFromCoords(double px, double py, double& param) const
{
    const TGeoObj* pre = ParentAt(0);
    return pre != nullptr && pre->IsA<TGLine>() && PreImageParamOf(pre, Mapping(), px, py, param);
}

bool TGMappedCircle::Includes(double xp, double yp) const
{
    if (!IsDegenerated())
        return TGCircle::Includes(xp, yp);
    return std::abs(dv.X * xp + dv.Y * yp + dv.Z) < Settings().DistEps;
}

TPoint TGMappedCircle::GetAnchorPos(double x, double y)
{
    if (!IsDegenerated())
        return TGCircle::GetAnchorPos(x, y);
    double fx = X1, fy = Y1;
    // The nearest point of the line is the anchor; if no foot can be computed, the stored base
    // point stands in.
    if (!FootOnHesseLine(dv, x, y, fx, fy)) {
        fx = X1;
        fy = Y1;
    }
    TPoint P;
    if (ObjList)
        ObjList->GetWinCoords(fx, fy, P.x, P.y);
    return P;
}

bool TGMappedCircle::IsClosedLine() const
{
    return !IsDegenerated();
}

bool TGMappedCircle::GetTangentIn(double bx, double by, TVector3& tanCoeff) const
{
    if (!IsDegenerated())
        return TGCircle::GetTangentIn(bx, by, tanCoeff);
    // A line is its own tangent, so (bx, by) plays no part and is not checked to lie on it. Only a
    // vanishing normal, which describes no line, is refused.
    if (!(std::hypot(dv.X, dv.Y) > Eps))
        return false;
    tanCoeff = dv;
    return true;
}

bool TGMappedCircle::GetPolOf(const TVector3& polare, double& px, double& py) const
{
    // Pole and polar exist for the circle only; a line image answers false.
    return !IsDegenerated() && TGCircle::GetPolOf(polare, px, py);
}

bool TGMappedCircle::GetPolareOf(double bx, double by, TVector3& polCoeff) const
{
    return !IsDegenerated() && TGCircle::GetPolareOf(bx, by, polCoeff);
}

QRegion TGMappedCircle::GetFillHandle(bool Ori)
{
    return IsDegenerated() ? QRegion() : TGCircle::GetFillHandle(Ori);
}

bool TGMappedCircle::GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py)
{
    if (!IsDegenerated())
        return TGCircle::GetLinePtWithMinMouseDist(xm, ym, quant, px, py);
    return FootOnHesseLine(dv, xm, ym, px, py);
}

bool TGMappedCircle::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    if (!IsDegenerated())
        return TGCircle::GetLinePtWithDistFrom(EP, r, px, py);
    if (EP == nullptr)
        return false;
    double ax = 0, ay = 0, bx = 0, by = 0;
    bool okA = false, okB = false;
    // The points at distance r from EP are where the circle of radius r about EP meets the line:
    // two, one or none, as okA and okB tell.
    IntersectLineCircle(EP->X, EP->Y, r, X1, Y1, X2, Y2, ax, ay, bx, by, okA, okB);
    return PickNearer(ax, ay, okA, bx, by, okB, px, py);
}

void TGMappedCircle::GetDataVector(TVector3& v) const
{
    // The reader must look at the tag: with 1 the vector is centre and radius, with 0 the
    // coefficients of a line.
    v = dv;
}

double TGMappedCircle::GetValue(int selector) const
{
    if (!IsDegenerated() || !DataValid())
        return TGCircle::GetValue(selector);
    if (selector != gvSlope)
        return TGeoObj::GetValue(selector);
    TFloatPoint d;
    if (!HesseLineDir(dv, d) || std::abs(d.x) <= Eps)
        return std::numeric_limits<double>::quiet_NaN();   // a vertical line has no slope
    return d.y / d.x;
}

QString TGMappedCircle::GetDataStr() const
{
    // The straight-line image shows a long line's equation.
    return IsDegenerated() ? LineEquationText(X1, Y1, X2, Y2, Settings().LineEquationType == 0) : TGCircle::GetDataStr();
}

// ======================================================== older mapped circles

void TGLegacyMappedCircle::Init(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents, bool iis_visible)
{
    InitCircleBase(iObjList, false);
    // The order given is the order MapCircle relies on: circle first, then the object that defines
    // the map, then an angle or factor where one is needed.
    for (TGeoObj* p : parents)
        BecomesChildOf(p);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
}

bool TGLegacyMappedCircle::HasSameDataAs(const TGeoObj* GO) const
{
    // The class must match exactly, since a moved and a mirrored circle may well share the same
    // parents.
    if (GO == nullptr || &GO->GetClassInfo() != &GetClassInfo() || GO->Parent.Count() != Parent.Count())
        return false;
    for (int i = 0; i < Parent.Count(); ++i)
        if (GO->Parent[i] != Parent[i])
            return false;
    return true;
}

// Checks the first two parents once for all the older kinds, so MapCircle may use parent 1 without
// a null test; a third parent it has to test itself. The mapped values reach the fields only when
// all are finite.
void TGLegacyMappedCircle::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* C = ParentAt(0);
    const TGeoObj* S = ParentAt(1);
    if (C == nullptr || S == nullptr || !C->DataValid() || !S->DataValid() || !C->IsA<TGCircle>())
        return;
    const auto* k = static_cast<const TGCircle*>(C);
    double cx = 0, cy = 0, cr = 0;
    if (!MapCircle(k->X1, k->Y1, k->Radius, cx, cy, cr) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(cr))
        return;
    X1 = cx;
    Y1 = cy;
    Radius = cr;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGLegacyMappedCircle::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_ObsoleteObject), {this}, ClassName());
}

bool TGMirrorCircle::MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr)
{
    cr = r;
    return ReflectIn(ParentAt(1), mx, my, cx, cy);
}

bool TGMovedCircle::MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr)
{
    const TGeoObj* V = ParentAt(1);
    cx = mx + V->GetValue(gvX);
    cy = my + V->GetValue(gvY);
    cr = r;
    return true;
}

bool TGRotatedCircle::MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr)
{
    const TGeoObj* Z = ParentAt(1);
    const TGeoObj* A = ParentAt(2);
    if (A == nullptr)
        return false;
    // The angle is kept in the object, not just used, so that SaveState can store it along with
    // the geometry.
    RotAngle = A->GetValue(gvValue);
    double rx = 0, ry = 0;
    // Only the offset from the centre of rotation is turned, then added to that centre again.
    RotateVector(mx - Z->X, my - Z->Y, RotAngle, rx, ry);
    cx = Z->X + rx;
    cy = Z->Y + ry;
    cr = r;
    return true;
}

void TGRotatedCircle::SaveState()
{
    TGLegacyMappedCircle::SaveState();
    Old_Data.push(RotAngle);
}

void TGRotatedCircle::RestoreState()
{
    // Values come back in the reverse order of saving: the angle was pushed last, so it is popped
    // before the base class takes its own.
    Old_Data.pop(RotAngle);
    TGLegacyMappedCircle::RestoreState();
}

bool TGStretchedCircle::MapCircle(double mx, double my, double r, double& cx, double& cy, double& cr)
{
    const TGeoObj* Z = ParentAt(1);
    const TGeoObj* F = ParentAt(2);
    if (F == nullptr)
        return false;
    sFactor = F->GetValue(gvValue);
    // With Z = (1, 1), a centre (3, 1), radius 2 and factor -0.5 the new centre is (0, 1) and the
    // radius 1.
    cx = Z->X + sFactor * (mx - Z->X);
    cy = Z->Y + sFactor * (my - Z->Y);
    // A negative factor turns the circle about the centre; its radius stays a length.
    cr = std::abs(sFactor) * r;
    return true;
}

void TGStretchedCircle::SaveState()
{
    TGLegacyMappedCircle::SaveState();
    Old_Data.push(sFactor);
}

void TGStretchedCircle::RestoreState()
{
    // The factor was pushed after the base data and so has to be popped before them.
    Old_Data.pop(sFactor);
    TGLegacyMappedCircle::RestoreState();
}

} // namespace planora
