/*
 * Restricts a circle to the counter-clockwise sweep from StartAngle to EndAngle and measures,
 * draws and hit-tests that part. The circle base takes centre, rim point and radius from the first
 * two parents; SetAngles then adds the third parent's direction and swaps the angles for a
 * reversed arc. Drawing, distances and parameters therefore need no case for the direction, which
 * returns only in the sign of the area. They all rely on angles that a parameter update or loading
 * has set before.
 */
#include "primitives/GArc.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"

#include <QPainterPath>
#include <QPolygon>
#include <cmath>
#include <numbers>

namespace planora {

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;
// Larger than real distances yet finite, so callers can still compare it.
constexpr double NoDistance = 1e300;

// a - b turned into [0, 2 pi).
double AngleAfter(double a, double b)
{
    // One correction is enough for angles less than a full turn apart: 0.5 after 6.0 gives -5.5 +
    // 6.283 = 0.783. Equal angles give 0, not a full turn.
    double d = a - b;
    if (d < 0)
        d += TwoPi;
    return d;
}
} // namespace

void TGArc::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_reversed,
                 bool iis_visible)
{
    InitCircleBase(iObjList, false);
    // The linking order fixes the indices: centre 0, start point 1, end-direction point 2, as the
    // update code reads them. The direction must be set before UpdateParams, because SetAngles
    // uses it to order the angles.
    BecomesChildOf(iP2);
    BecomesChildOf(iP1);
    BecomesChildOf(iP3);
    SetIsReversed(iis_reversed);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

double TGArc::RotationAngle() const
{
    return AngleAfter(EndAngle, StartAngle);
}

bool TGArc::CoversAngle(double a) const
{
    // Measured from the start, so that the tolerance also holds across angle 0.
    const double eps = Settings().AngleEps;
    const double d = AngleAfter(a, StartAngle);
    // An angle just before the start comes out just below 2 pi, so the second test is what gives
    // the start its tolerance.
    return d <= RotationAngle() + eps || d >= TwoPi - eps;
}

QString TGArc::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("b"));
}

bool TGArc::HasSameDataAs(const TGeoObj* GO) const
{
    // The direction is not compared: two arcs over the same points are one object.
    if (GO == nullptr || !GO->IsExactly<TGArc>() || !IsExactly<TGArc>() || GO->Parent.Count() != Parent.Count())
        return false;
    for (int i = 0; i < Parent.Count(); ++i)
        if (GO->Parent[i] != Parent[i])
            return false;
    return true;
}

void TGArc::SetAngles()
{
    const TGeoObj* E = ParentAt(2);
    // A valid circle still makes no arc without its third point, so the validity that the circle
    // update granted is withdrawn.
    if (Parent.Count() <= 2 || E == nullptr || !E->DataValid()) {
        WriteDataValid(false);
        return;
    }
    X3 = E->X;
    Y3 = E->Y;
    const double s = VectorAngle(X2 - X1, Y2 - Y1);
    const double e = VectorAngle(X3 - X1, Y3 - Y1);
    // With s = 0.5 and e = 2.0 the arc sweeps 1.5; reversed, it runs from 2.0 through angle 0 to
    // 0.5 and sweeps 4.783.
    StartAngle = IsReversed() ? e : s;
    EndAngle = IsReversed() ? s : e;
}

void TGArc::UpdateParams()
{
    TGCircle::UpdateParams();
    if (DataValid())
        SetAngles();
}

void TGArc::AfterLoading(bool FromXML)
{
    // Construction files hold the third point and the direction but no angles, so these are
    // derived here.
    TGCircle::AfterLoading(FromXML);
    if (DataValid())
        SetAngles();
}

void TGArc::SetNewNameParamsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    double s = 0;
    GetParamFromCoords(Label->X, Label->Y, s);
    // The label is kept as a distance from the rim and a parameter along the arc, not as an angle,
    // so it moves along when the sweep changes.
    Label->SetNameOffset(std::hypot(Label->X - X1, Label->Y - Y1) - Radius, s);
}

void TGArc::UpdateNameCoordsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    Label->WriteDataValid(DataValid());
    double r = 0, s = 0, px = 0, py = 0;
    if (!DataValid() || !Label->GetNameOffset(r, s) || !GetCoordsFromParam(s, px, py))
        return;
    const double dx = px - X1, dy = py - Y1;
    const double d = std::hypot(dx, dy);
    // On an arc shrunk to its centre there is no outward direction to divide by, so the label is
    // hidden through its validity.
    if (d <= Settings().DistEps) {
        Label->WriteDataValid(false);
        return;
    }
    Label->X = px + r * dx / d;
    Label->Y = py + r * dy / d;
}

void TGArc::DrawOrErase(bool draw)
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(draw);
    DrawArc(*ObjList->TargetCanvas(), draw ? DrawnPenStyle() : FMyPenStyle, Settings().PixPerCmX, Settings().PixPerCmY, sx1, sy1,
            Radius * ObjList->e1x(), Radius * ObjList->e2y(), StartAngle, EndAngle);
}

void TGArc::DrawIt()
{
    DrawOrErase(true);
}

void TGArc::EraseIt()
{
    DrawOrErase(false);
}

bool TGArc::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == 33 || ClassGroupId == CG_ANGLE_VALUE || TGCircle::IsCompatibleWith(ClassGroupId);
}

bool TGArc::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const double dx = ObjList->LastLogMouseX() - X1, dy = ObjList->LastLogMouseY() - Y1;
    const double d = std::hypot(dx, dy);
    if (d <= Eps)
        return false;
    // The mouse is projected radially onto the circle in world units, but the distance is judged
    // in pixels.
    const double px = X1 + dx * Radius / d, py = Y1 + dy * Radius / d;
    double fx = 0, fy = 0;
    ObjList->GetFWinCoords(px, py, fx, fy);
    const TPoint M = ObjList->LastMousePos();
    if (!(std::hypot(fx - M.x, fy - M.y) < Settings().CatchDistance))
        return false;
    // If the sweep is too small to divide by, -1 makes GetParamFromCoords answer 0 or 1, and the
    // strict test below rejects both.
    double t = -1;
    GetParamFromCoords(px, py, t);
    return t > 1e-6 && t < 0.999999;
}

void TGArc::SaveState()
{
    TGCircle::SaveState();
    Old_Data.push(X3);
    Old_Data.push(Y3);
    Old_Data.push(StartAngle);
    Old_Data.push(EndAngle);
}

void TGArc::RestoreState()
{
    // Popped in the reverse order of SaveState, with the circle's own values last; both methods
    // must change together.
    Old_Data.pop(EndAngle);
    Old_Data.pop(StartAngle);
    Old_Data.pop(Y3);
    Old_Data.pop(X3);
    TGCircle::RestoreState();
}

double TGArc::Dist(double xm, double ym)
{
    // Beyond the arc's ends nothing is near: only the angle decides, not the incidence with
    // the circle, so that a mouse point beside the arc still gets its distance.
    const double d = TGCircle::Dist(xm, ym);
    return CoversAngle(VectorAngle(xm - X1, ym - Y1)) ? d : NoDistance;
}

double TGArc::GetValue(int selector) const
{
    if (!DataValid())
        return 0.0;
    const double rot = RotationAngle();
    switch (selector) {
    case gvValue: return rot;
    // A radius of 2 and a sweep of pi/2 give a length of pi and, as a sector, an area of pi.
    case gvLength: return rot * Radius;
    case gvArea: {
        const double a = Radius * Radius * rot / 2;
        return Settings().AllAreasSigned && IsReversed() ? -a : a;
    }
    default: return TGCircle::GetValue(selector);
    }
}

QString TGArc::GetInfo() const
{
    const TGeoObj* centre = ParentAt(0);
    const TGeoObj* start = Parent.Count() >= 3 ? ParentAt(1) : ParentAt(0);
    const TGeoObj* end = Parent.Count() > 0 ? ParentAt(Parent.Count() - 1) : nullptr;
    return FillInfoTemplate(this, ObjInfoTexts(OI_Arc), {this, start, centre, centre, end});
}

bool TGArc::GetCoordsFromParam(double param, double& px, double& py) const
{
    // The angles are not dependable until loading has finished; px and py stay untouched.
    if (ObjList && ObjList->IsLoading())
        return false;
    const double a = StartAngle + param * RotationAngle();
    px = X1 + Radius * std::cos(a);
    py = Y1 + Radius * std::sin(a);
    return true;
}

bool TGArc::GetParamFromCoords(double px, double py, double& param) const
{
    const double a = VectorAngle(px - X1, py - Y1);
    const double rot = RotationAngle();
    // A sweep too small to divide by keeps a parameter passed in that lies on the arc.
    double t = param;
    if (std::abs(rot) > Settings().AngleEps)
        t = AngleAfter(a, StartAngle) / rot;
    if (t >= 0.0 && t <= 1.0) {
        param = t;
        return true;
    }
    // Off the arc, e is the share of the gap already passed after the end. For an arc from 0 to
    // pi/2, a point at 3 pi/4 gives 0.17 and gets 1.0; one at 7 pi/4 gives 0.83 and gets 0.0.
    const double e = AngleAfter(a, EndAngle) / (TwoPi - rot);
    param = e > 0.5 ? 0.0 : 1.0;
    return true;
}

QRegion TGArc::GetFillHandle(bool Ori)
{
    if (ObjList == nullptr)
        return {};
    double cx = 0, cy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    ObjList->GetFWinCoords(X1, Y1, cx, cy);
    ObjList->GetFWinCoords(X1 + Radius * std::cos(StartAngle), Y1 + Radius * std::sin(StartAngle), ax, ay);
    ObjList->GetFWinCoords(X1 + Radius * std::cos(EndAngle), Y1 + Radius * std::sin(EndAngle), bx, by);
    const int h = Round(Radius * ObjList->e1x());
    if (h <= 0)
        return {};
    // Screen directions (counter-clockwise as seen, y down): the sector of the arc itself, or the
    // rest of the disc.
    const double sa = std::atan2(cy - ay, ax - cx), ea = std::atan2(cy - by, bx - cx);
    const double from = Ori ? sa : ea;
    double sweep = AngleAfter(Ori ? ea : sa, from);
    // Coinciding directions fill the whole disc instead of nothing.
    if (sweep <= 0)
        sweep = TwoPi;
    const QPointF c(Round(cx), Round(cy));
    QPainterPath pie(c);
    pie.arcTo(QRectF(c.x() - h, c.y() - h, 2.0 * h, 2.0 * h), from * 180.0 / std::numbers::pi,
              sweep * 180.0 / std::numbers::pi);
    pie.closeSubpath();
    return QRegion(pie.toFillPolygon().toPolygon(), Qt::WindingFill);
}

bool TGArc::IsClosedLine() const
{
    return false;
}

bool TGArc::Includes(double xp, double yp) const
{
    return TGCircle::Includes(xp, yp) && CoversAngle(VectorAngle(xp - X1, yp - Y1));
}

TGPoint* TGArc::GetParentPointOnSelf(int nr) const
{
    // Only the start point is sure to lie on the arc; the third point merely gives a direction.
    if (nr != 1 || Parent.Count() < 2 || !IsPointObj(Parent[1]))
        return nullptr;
    return static_cast<TGPoint*>(Parent[1]);
}

bool TGArc::GetLinePtWithMinMouseDist(double xm, double ym, double /*quant*/, double& px, double& py)
{
    double t = 0;
    GetParamFromCoords(xm, ym, t);
    return GetCoordsFromParam(t, px, py);
}

bool TGArc::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    // Passing true drops candidates outside the sweep, through the arc's own Includes.
    return PickCirclePtWithDistFrom(EP, r, true, px, py);
}

void TGArc::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGCircle::Load32(R, iObjList);
    X3 = R.ReadFloat();
    Y3 = R.ReadFloat();
    StartAngle = R.ReadFloat();
    EndAngle = R.ReadFloat();
}

} // namespace planora
