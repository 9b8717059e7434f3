/*
 * Holds circles in world coordinates as centre, rim point and radius, and answers drawing,
 * hit-testing, measuring and parameter questions from these values. The classes differ in their
 * source: two parent points, own data, a centre with a stored radius, or a fit through the samples
 * of a locus. An update settles centre and radius first and then calls UpdateScreenCoords, which
 * decides whether the circle can show and gives drawing its pixel centre. Parameters run
 * counter-clockwise from 0 to 1, starting at ParamOriginAngle, which classes without a rim parent
 * override with angle 0.
 */
#include "primitives/GCircle.h"

#include "math/CurveFit.h"
#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/LegacyStream.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GLongLine.h"
#include "primitives/GIntersection.h"
#include "primitives/GPoint.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planora {

namespace {
constexpr double TwoPi = 2.0 * std::numbers::pi;
} // namespace

QString FillInfoTemplate(const TGeoObj* GO, QString text, std::initializer_list<const TGeoObj*> names,
                         const QString& value)
{
    // The value goes in before the names, so a "%s" inside an object's name is not mistaken for
    // the placeholder. A null value means that there is none; an empty one still replaces the
    // placeholder.
    if (!value.isNull()) {
        int at = text.indexOf(QStringLiteral("%s"));
        if (at < 0)
            at = text.indexOf(QStringLiteral("%d"));
        if (at >= 0)
            text.replace(at, 2, value);
    }
    for (const TGeoObj* name : names)
        GO->InsertNameOf(name, text);
    return text;
}

// ==================================================================== TGCircle

void TGCircle::InitCircleBase(TGeoObjListe* iObjList, bool iis_visible)
{
    // Common start of the circle kinds. It links no parents, so each Init adds its own afterwards,
    // in the order its update expects.
    TGParentObj::Init(iObjList, iis_visible);
    F_CCTP = true;
    SetGraphTools(Settings().DefNormalLineStyle, 0, 0, clBlack);
    FMyBrushStyle = bsClear;
}

void TGCircle::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, bool iis_visible)
{
    InitCircleBase(iObjList, iis_visible);
    // The centre must be linked first: UpdateParams reads parent 0 as centre and parent 1 as rim
    // point.
    BecomesChildOf(iP1);
    BecomesChildOf(iP2);
    UpdateParams();
    Set_CBDI();
}

void TGCircle::GetConicCoeff(TCoeff6& coeff) const
{
    // The linear entries are half the factors of x and y in the expanded equation. Centre (1, 2)
    // with radius 3 gives 1, 0, 1, -1, -2, -4, the last being 1 + 4 - 9.
    coeff = {1.0, 0.0, 1.0, -X1, -Y1, X1 * X1 + Y1 * Y1 - Radius * Radius};
}

bool TGCircle::IsPairedWith(const TGCircle* pc) const
{
    if (pc == nullptr || !IsExactly<TGCircle>() || !pc->IsExactly<TGCircle>())
        return false;
    // Two circles are paired when each has its centre on the other's rim point, so that both have
    // the same radius.
    if (Parent.Count() >= 2 && pc->Parent.Count() >= 2 && Parent[0] == pc->Parent[1] && Parent[1] == pc->Parent[0])
        return true;
    const TGeoObj* centre = ParentAt(0);
    if (centre == nullptr || !centre->IsA<TGIntersectPt>() || centre->Parent.Count() < 1)
        return false;
    const TGeoObj* H = centre->Parent[0];
    if (H == nullptr || H->Parent.Count() < 2 || !H->Parent[0]->IsA<TGCircle>() || !H->Parent[1]->IsA<TGCircle>())
        return false;
    // If the centre is itself an intersection point of two circles, the question passes on to
    // these two, and so climbs step by step through the construction.
    return static_cast<const TGCircle*>(H->Parent[1])->IsPairedWith(static_cast<const TGCircle*>(H->Parent[0]));
}

void TGCircle::ResetOLCPSamples(TVector3List& PointList)
{
    // Both ends are left out by ParamEps, because parameters 0 and 1 name the same point of a
    // circle.
    PointList.Reset2StandardList(ParamEps, 1.0 - ParamEps, 40);
}

double TGCircle::ReadRadiusText(const QString* text)
{
    // No text counts as radius 0, whereas text that is no finite, non-negative number throws
    // EConvertError with the rejected text in its message.
    if (text == nullptr)
        return 0.0;
    const QString t = UnescapeXMLLine(*text);
    double r = 0.0;
    if (!TryStrToFloat(t, r, u'.') || !std::isfinite(r) || r < 0.0)
        throw EConvertError(ResStr(RS_BadRadiusText).arg(t));
    return r;
}

double TGCircle::ReadRadiusText(std::string_view utf8)
{
    // Digits, sign, point and exponent only: no entity, break or blank that the text path would
    // change, so the number reads the same from the bytes.
    const bool plain = !utf8.empty() && std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
    });
    double r = 0.0;
    // Whatever fails here is not yet an error: it goes through the text path below, which resolves
    // escapes and raises the exception if needed.
    if (plain && TryCharsToFloat(utf8, r) && std::isfinite(r) && r >= 0.0)
        return r;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return ReadRadiusText(&text);
}

QString TGCircle::RadiusText() const
{
    // Written with a point as decimal separator, the one ReadRadiusText expects, so the text does
    // not depend on the locale.
    return FloatToStr(Radius, u'.');
}

void TGCircle::WriteIsFlagged(bool Value)
{
    // Dragging a filled circle drags its free defining points: they join the descendant update.
    const TGeoObj* dragged = ObjList ? ObjList->DraggedObj() : nullptr;
    if (dragged && dragged->IsKindOf("TGArea") && dragged->Parent.Count() > 0 && dragged->Parent[0] == this) {
        for (int i = 0; i < Parent.Count(); ++i) {
            TGeoObj* p = Parent[i];
            if (!IsPlainPoint(p))
                continue;
            auto* pt = static_cast<TGPoint*>(p);
            TGeoObj* carrier = nullptr;
            // Points bound to a line or tied to friends are left out; only points that can move
            // freely follow the drag.
            if (!pt->IsLineBound(carrier) && pt->friends.IsEmpty())
                pt->WriteIsFlagged(Value);
        }
    }
    TGLine::WriteIsFlagged(Value);
}

QString TGCircle::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("k"));
}

bool TGCircle::HasSameDataAs(const TGeoObj* GO) const
{
    // Order matters: the circle about A through B is not the circle about B through A. Circles of
    // equal size over other parents also count as different.
    return GO != nullptr && GO->IsExactly<TGCircle>() && IsExactly<TGCircle>() && Parent.Count() == 2 &&
           GO->Parent.Count() == 2 && GO->Parent[0] == Parent[0] && GO->Parent[1] == Parent[1];
}

void TGCircle::UpdateScreenCoords()
{
    if (ObjList == nullptr)
        return;
    bool canShow = false;
    const double lwr = ObjList->LogWinRadius();
    if (ObjList->LogWinContains(X1, Y1)) {
        // With LogWinRadius 10 and the centre in the window, a radius of 21 still shows and one of
        // 23 does not, as its rim lies wholly outside.
        canShow = 2.2 * lwr > Radius;
    } else {
        const double d = std::hypot(X1 - ObjList->xCenter(), Y1 - ObjList->yCenter());
        // With the centre outside, the rim must pass near the window's middle. For LogWinRadius 10
        // and a distance of 30, radius 25 shows (5 against 11) and radius 45 does not (15).
        canShow = 1.1 * lwr >= std::abs(Radius - d);
    }
    SetDataCanShow(canShow);
    // A circle that cannot show keeps its old pixel coordinates, so these are meaningful only
    // while it can.
    if (canShow) {
        ObjList->GetWinCoords(X1, Y1, sx1, sy1);
        ObjList->GetWinCoords(X2, Y2, sx2, sy2);
    }
}

void TGCircle::VirtualizeCoords()
{
    TGLine::VirtualizeCoords();
    // The base call may change both points, so the radius has to be taken from them again.
    Radius = std::hypot(X2 - X1, Y2 - Y1);
}

void TGCircle::UpdateNameCoordsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    Label->WriteDataValid(DataValid());
    double r = 0, s = 0;
    if (!DataValid() || !Label->GetNameOffset(r, s))
        return;
    // Here s is a direction angle and r the distance beyond the rim. With radius 3 and r = 0.5 the
    // label sits 3.5 from the centre and keeps that gap when the circle grows.
    Label->X = X1 + (Radius + r) * std::cos(s);
    Label->Y = Y1 + (Radius + r) * std::sin(s);
}

void TGCircle::SetNewNameParamsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    const double dx = Label->X - X1, dy = Label->Y - Y1;
    Label->SetNameOffset(std::hypot(dx, dy) - Radius, VectorAngle(dx, dy));
}

void TGCircle::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    DrawCircle(*ObjList->TargetCanvas(), DrawnPenStyle(), nullptr, Settings().PixPerCmX, sx1, sy1,
               Radius * ObjList->e1x(), Radius * ObjList->e2y());
}

void TGCircle::EraseIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(false);
    DrawCircle(*ObjList->TargetCanvas(), FMyPenStyle, nullptr, Settings().PixPerCmX, sx1, sy1,
               Radius * ObjList->e1x(), Radius * ObjList->e2y());
}

void TGCircle::AfterLoading(bool FromXML)
{
    TGLine::AfterLoading(FromXML);
    F_CCTP = true;
    if (IsExactly<TGCircle>())
        Set_CBDI();
}

void TGCircle::UpdateParams()
{
    // Validity is withdrawn first and granted only when both parents are valid. With a valid
    // centre alone, the centre still follows, while rim point and radius keep their last values.
    WriteDataValid(false);
    const TGeoObj* c = ParentAt(0);
    const TGeoObj* p = ParentAt(1);
    if (c && c->DataValid()) {
        X1 = c->X;
        Y1 = c->Y;
        if (p && p->DataValid()) {
            X2 = p->X;
            Y2 = p->Y;
            WriteDataValid(true);
        }
    }
    if (DataValid())
        Radius = std::hypot(X2 - X1, Y2 - Y1);
    // Has to follow the radius, which decides whether the circle can show.
    UpdateScreenCoords();
}

bool TGCircle::IsCompatibleWith(int ClassGroupId) const
{
    switch (ClassGroupId) {
    case CG_CIRCLE_OR_POINT:
    case CG_MACRO_START:
    case CG_CIRCLE:
    case CG_CUTTING_LINE:
    case CG_INTERSECTABLE:
    case CG_CONIC_OR_CIRCLE:
    case CG_TANGENT_CURVE:
    case CG_AREA_BOUNDARY: return true;
    default: return TGLine::IsCompatibleWith(ClassGroupId);
    }
}

bool TGCircle::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint M = ObjList->LastMousePos();
    const double catchDist = Settings().CatchDistance;
    if (std::abs(ObjList->yAspect - 1.0) >= Eps) {
        // Drawn as an ellipse: compare with the screen image of the radial foot of the mouse.
        const double dx = ObjList->LastLogMouseX() - X1, dy = ObjList->LastLogMouseY() - Y1;
        const double d = std::hypot(dx, dy);
        if (d <= Eps)
            return false;
        double fx = 0, fy = 0;
        ObjList->GetFWinCoords(X1 + dx * Radius / d, Y1 + dy * Radius / d, fx, fy);
        return std::hypot(fx - M.x, fy - M.y) < catchDist;
    }
    // With equal scales on both axes the circle stays round on screen, so one pixel distance from
    // its centre is enough.
    return std::abs(std::hypot(double(M.x - sx1), double(M.y - sy1)) - Radius * ObjList->e1x()) < catchDist;
}

void TGCircle::SaveState()
{
    TGLine::SaveState();
    Old_Data.push(Radius);
}

void TGCircle::RestoreState()
{
    // Taken back before the base restores its values, as it was pushed after them.
    Old_Data.pop(Radius);
    TGLine::RestoreState();
}

double TGCircle::Dist(double xm, double ym)
{
    // The result is also kept in LastDist, so the call changes the object.
    LastDist = std::abs(std::hypot(xm - X1, ym - Y1) - Radius);
    return LastDist;
}

double TGCircle::GetValue(int selector) const
{
    if (!DataValid())
        return 0.0;
    switch (selector) {
    case gvX: return X1;
    case gvY: return Y1;
    case gvLength: return TwoPi * Radius;
    case gvRadius: return Radius;
    case gvArea: {
        const double a = std::numbers::pi * Radius * Radius;
        // The area turns negative only if areas are signed by setting and the circle is reversed.
        return Settings().AllAreasSigned && IsReversed() ? -a : a;
    }
    default: return 0.0;
    }
}

QString TGCircle::GetDataStr() const
{
    auto coord = [](double v) {
        // The equation subtracts the centre, so the sign flips: a centre x of 3 is written as "-
        // 3", one of -3 as "+ 3".
        return v >= 0 ? QStringLiteral("- ") + FloatToStrTrim(v, 2) : QStringLiteral("+ ") + FloatToStrTrim(-v, 2);
    };
    return QStringLiteral("{ (x ") + coord(X1) + QStringLiteral(")² + (y ") + coord(Y1) + QStringLiteral(")² = ") +
           FloatToStrTrim(Radius, 2) + QStringLiteral("² }");
}

QString TGCircle::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_Circle), {this, ParentAt(0), ParentAt(1)});
}

TPoint TGCircle::GetAnchorPos(double x, double y)
{
    // From the centre no direction leads outward, so the rim point serves as anchor there.
    double px = X2, py = Y2;
    const double dx = x - X1, dy = y - Y1;
    const double d = std::hypot(dx, dy);
    if (d > Eps) {
        px = X1 + dx * Radius / d;
        py = Y1 + dy * Radius / d;
    }
    TPoint P;
    if (ObjList)
        ObjList->GetWinCoords(px, py, P.x, P.y);
    return P;
}

double TGCircle::ParamOriginAngle() const
{
    return VectorAngle(X2 - X1, Y2 - Y1);
}

void TGCircle::PlaceRimAtAngleZero()
{
    X2 = X1 + Radius;
    Y2 = Y1;
}

bool TGCircle::GetCoordsFromParam(double param, double& px, double& py) const
{
    if (ObjList && ObjList->IsLoading())
        return false;
    // Parameter 0 is the rim point. If that lies at angle pi/2, parameter 0.25 leads to angle pi.
    const double a = ParamOriginAngle() + TwoPi * param;
    px = X1 + Radius * std::cos(a);
    py = Y1 + Radius * std::sin(a);
    return true;
}

bool TGCircle::GetParamFromCoords(double px, double py, double& param) const
{
    // The centre has no direction: a point there (on a circle of radius 0) keeps its parameter.
    if (!(std::hypot(px - X1, py - Y1) > Eps))
        return false;
    const double a0 = ParamOriginAngle();
    param = AngleFromTo(std::cos(a0), std::sin(a0), px - X1, py - Y1) / TwoPi;
    // A full turn is the same point as none, so a result of 1 is folded to 0 and the range stays
    // below 1.
    if (param >= 1.0)
        param = 0.0;
    return true;
}

QRegion TGCircle::GetFillHandle(bool /*Ori*/)
{
    if (ObjList == nullptr)
        return {};
    int l = 0, t = 0, r = 0, b = 0;
    // World y points up, so the upper left corner on screen has the larger y.
    ObjList->GetWinCoords(X1 - Radius, Y1 + Radius, l, t);
    ObjList->GetWinCoords(X1 + Radius, Y1 - Radius, r, b);
    // Left and top move in by one pixel; a circle too small to keep an interior then gives an
    // empty region.
    ++l;
    ++t;
    if (r <= l || b <= t)
        return {};
    return QRegion(l, t, r - l, b - t, QRegion::Ellipse);
}

bool TGCircle::IsClosedLine() const
{
    return true;
}

bool TGCircle::Includes(double xp, double yp) const
{
    return std::abs(std::hypot(xp - X1, yp - Y1) - Radius) < Settings().DistEps;
}

bool TGCircle::GetTangentIn(double bx, double by, TVector3& tanCoeff) const
{
    double dx = bx - X1, dy = by - Y1;
    const double d = std::hypot(dx, dy);
    // A point off the rim is first moved radially onto it; the centre has no such foot and fails.
    if (std::abs(d - Radius) > Settings().DistEps) {
        if (d <= Eps)
            return false;
        dx *= Radius / d;
        dy *= Radius / d;
    }
    const double n = std::hypot(dx, dy);
    if (!(n > Eps))
        return false;
    const double nx = dx / n, ny = dy / n;
    // The line is stored as unit normal and constant. About the origin with radius 5, the point
    // (3, 4) gives 0.6, 0.8 and -5.
    tanCoeff.Assign(nx, ny, -((X1 + dx) * nx + (Y1 + dy) * ny), 0);
    return true;
}

bool TGCircle::GetPolOf(const TVector3& polare, double& px, double& py) const
{
    TCoeff6 k;
    GetConicCoeff(k);
    return ConicPoleOfLine(polare, k, px, py);
}

bool TGCircle::GetPolareOf(double bx, double by, TVector3& polCoeff) const
{
    TCoeff6 k;
    GetConicCoeff(k);
    // Worked out on a copy, so polCoeff keeps its content when there is no polar.
    TVector3 g = polCoeff;
    if (!ConicPolarOfPoint(k, bx, by, g))
        return false;
    g.tag = 0;
    polCoeff = g;
    return true;
}

TGPoint* TGCircle::GetParentPointOnSelf(int nr) const
{
    // Restricted to the plain circle, because in derived classes the second parent need not be a
    // rim point.
    if (nr != 1 || !IsExactly<TGCircle>() || Parent.Count() < 2 || !IsPointObj(Parent[1]))
        return nullptr;
    return static_cast<TGPoint*>(Parent[1]);
}

bool TGCircle::IsFilled(TGeoObj*& FO) const
{
    FO = SoleFillingArea();
    return FO != nullptr;
}

bool TGCircle::GetLinePtWithMinMouseDist(double xm, double ym, double /*quant*/, double& px, double& py)
{
    const double dx = xm - X1, dy = ym - Y1;
    const double d = std::hypot(dx, dy);
    // Near the centre no rim point is closer than another, so the call fails and leaves px and py
    // alone.
    if (!(d > Settings().DistEps))
        return false;
    px = X1 + dx * Radius / d;
    py = Y1 + dy * Radius / d;
    return true;
}

bool TGCircle::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    return PickCirclePtWithDistFrom(EP, r, false, px, py);
}

bool TGCircle::PickCirclePtWithDistFrom(const TGeoObj* EP, double r, bool onlyIncluded, double& px, double& py)
{
    if (EP == nullptr)
        return false;
    double ax = 0, ay = 0, bx = 0, by = 0;
    bool okA = false, okB = false;
    // The points at distance r from EP form a circle about it, so the candidates are its
    // intersections with this one.
    IntersectCircles(X1, Y1, Radius, EP->X, EP->Y, r, ax, ay, bx, by, okA, okB);
    if (onlyIncluded) {
        // Includes is virtual, so an arc applies its angle test here as well.
        okA = okA && Includes(ax, ay);
        okB = okB && Includes(bx, by);
    }
    return PickNearer(ax, ay, okA, bx, by, okB, px, py);
}

void TGCircle::GetDataVector(TVector3& v) const
{
    v.Assign(X1, Y1, Radius, 1);
}

// ================================================================ TGBaseCircle

void TGBaseCircle::Show(bool iis_visible)
{
    // Only ever switches visibility on; the Init methods have started with it off.
    if (iis_visible)
        SetBit(gsShowsAlways, true);
    UpdateScreenCoords();
    DrawIt();
}

void TGBaseCircle::Init(TGeoObjListe* iObjList, int ix1, int iy1, int ix2, int iy2, bool iis_visible)
{
    InitCircleBase(iObjList, false);
    if (ObjList) {
        ObjList->GetLogCoords(ix1, iy1, X1, Y1);
        ObjList->GetLogCoords(ix2, iy2, X2, Y2);
    }
    // Measured between the converted points, so the radius is in world units although the input
    // was in pixels.
    Radius = std::hypot(X2 - X1, Y2 - Y1);
    Show(iis_visible);
}

void TGBaseCircle::InitPtRad(TGeoObjListe* iObjList, const TVector3& iPt, double iRad, bool iis_visible)
{
    InitCircleBase(iObjList, false);
    X1 = iPt.X;
    Y1 = iPt.Y;
    Radius = iRad;
    PlaceRimAtAngleZero();
    Show(iis_visible);
}

void TGBaseCircle::InitFromMat(TGeoObjListe* iObjList, const std::array<double, 9>& m, bool iis_visible)
{
    InitCircleBase(iObjList, false);
    double cx = 0, cy = 0, r = 0;
    // A matrix that yields no circle leaves the object invalid and undrawn.
    if (!CircleFromMatrix(m, cx, cy, r)) {
        WriteDataValid(false);
        return;
    }
    X1 = cx;
    Y1 = cy;
    Radius = r;
    // Assigns the whole status, so bits set earlier do not survive.
    FStatus = gsDataValid | (iis_visible ? gsShowsAlways : 0);
    UpdateScreenCoords();
    DrawIt();
}

bool TGBaseCircle::HasSameDataAs(const TGeoObj* /*GO*/) const
{
    // A free circle has no parents to compare, so it is never taken for a duplicate.
    return false;
}

void TGBaseCircle::VirtualizeCoords()
{
    const double r = Radius;
    // Skips the circle's version, which would take the radius from the points. The stored radius
    // is rescaled instead, or left as it was when the scale is practically zero.
    TGLine::VirtualizeCoords();
    if (ObjList && std::abs(ObjList->e1x()) > Eps)
        Radius = r * Settings().LegacyScreenScale / ObjList->e1x();
}

void TGBaseCircle::UpdateParams()
{
    // Moves only while it is itself dragged, by the last mouse step; otherwise the world data
    // stays and just the screen position is renewed.
    if (ObjList && ObjList->DraggedObj() == this) {
        X1 += ObjList->LastLogMouseDX();
        Y1 += ObjList->LastLogMouseDY();
        PlaceRimAtAngleZero();
    }
    UpdateScreenCoords();
}

bool TGBaseCircle::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_DRAGGABLE || TGCircle::IsCompatibleWith(ClassGroupId);
}

int TGBaseCircle::GetMatchingCursor(TPoint /*mpt*/) const
{
    return crPliers;
}

QString TGBaseCircle::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_BaseCircle), {this});
}

double TGBaseCircle::ParamOriginAngle() const
{
    // Independent of the rim point, which Init may put at another angle and a drag moves to angle
    // 0. Points on the circle thus keep their parameters.
    return 0.0;
}

// ================================================================= TGFixCircle

void TGFixCircle::Init(TGeoObjListe* iObjList, TGeoObj* iP, double iRadius, bool iis_visible)
{
    InitCircleBase(iObjList, false);
    BecomesChildOf(iP);
    Radius = iRadius;
    X2 = Y2 = 0.0;
    if (iis_visible)
        SetBit(gsShowsAlways, true);
    UpdateParams();
    DrawIt();
}

bool TGFixCircle::HasSameDataAs(const TGeoObj* GO) const
{
    return GO != nullptr && GO->IsExactly<TGFixCircle>() && IsExactly<TGFixCircle>() && Parent.Count() == 1 &&
           GO->Parent.Count() == 1 && GO->Parent[0] == Parent[0] && GO->HasSameValueAs(QVariant(Radius));
}

bool TGFixCircle::HasSameValueAs(const QVariant& Value) const
{
    bool ok = false;
    const double r = Value.toDouble(&ok);
    // Equal within DistEps; a value that is not a number never matches.
    return ok && std::abs(r - Radius) < Settings().DistEps;
}

void TGFixCircle::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGCircle::GetSpecialDataFrom(BluePrint, MakNum);
    // A blueprint of another kind carries no radius, so 1.0 stands in.
    Radius = BluePrint && BluePrint->IsA<TGFixCircle>() ? static_cast<const TGFixCircle*>(BluePrint)->Radius : 1.0;
}

void TGFixCircle::UpdateParams()
{
    const TGeoObj* c = ParentAt(0);
    if (c == nullptr || !c->DataValid()) {
        WriteDataValid(false);
        return;
    }
    X1 = c->X;
    Y1 = c->Y;
    // The radius is given, not derived: the rim point follows from it, the reverse of the plain
    // circle.
    PlaceRimAtAngleZero();
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGFixCircle::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_FixCircle), {this, ParentAt(0)}, FloatToStrTrim(Radius, 3));
}

double TGFixCircle::ParamOriginAngle() const
{
    return 0.0;
}

// ================================================================== TGOLCircle

void TGOLCircle::Init(TGeoObjListe* iObjList, TGeoObj* iOL, bool iis_visible)
{
    InitCircleBase(iObjList, iis_visible);
    if (iOL) {
        BecomesChildOf(iOL);
        // The number outlives the parent link, so Locus still finds the object after Invalidate
        // has cut that link.
        m_locusNum = iOL->GeoNum();
        FMyColour = iOL->MyColour();
        FMyPenStyle = iOL->MyPenStyle();
        FMyLineWidth = iOL->MyLineWidth();
    }
    UpdateParams();
}

TGeoObj* TGOLCircle::Locus() const
{
    if (ObjList == nullptr)
        return Parent.Count() > 0 ? Parent[0] : nullptr;
    return m_locusNum > 0 ? ObjList->GetObj(m_locusNum) : nullptr;
}

bool TGOLCircle::HasSameDataAs(const TGeoObj* GO) const
{
    return GO != nullptr && GO->IsExactly<TGOLCircle>() && static_cast<const TGOLCircle*>(GO)->Locus() == Locus();
}

void TGOLCircle::Invalidate()
{
    // Both sides of the link go; the locus stays known by its number for the undo.
    if (TGeoObj* L = Locus())
        Stops2BeChildOf(L);
    TGCircle::Invalidate();
}

void TGOLCircle::Revalidate()
{
    // The link has to be back before the base runs, since UpdateParams accepts only a locus found
    // among the parents.
    if (TGeoObj* L = Locus())
        BecomesChildOf(L);
    TGCircle::Revalidate();
}

void TGOLCircle::RebuildPointers()
{
    TGCircle::RebuildPointers();
    // Read after the base has restored the parent pointers, because the number comes from the
    // first of them.
    if (Parent.Count() > 0 && Parent[0])
        m_locusNum = Parent[0]->GeoNum();
}

void TGOLCircle::UpdateParams()
{
    WriteDataValid(false);
    TGeoObj* L = Locus();
    // The number alone is not enough: after Invalidate the locus can still be found but is no
    // longer a parent, and the circle must stay invalid.
    if (L == nullptr || !Parent.Contains(L) || !L->DataValid())
        return;
    const auto* samples = dynamic_cast<const TSampleSource*>(L);
    if (const TVector3List* pts = samples ? samples->SamplePoints() : nullptr) {
        double quality = 0, r = 0;
        TVector3 centre;
        // A fit counts only above CircleFitQuality; otherwise the circle stays invalid and keeps
        // its old values.
        if (FitCircle(*pts, quality, centre, r) && quality > CircleFitQuality) {
            X1 = centre.X;
            Y1 = centre.Y;
            Radius = r;
            PlaceRimAtAngleZero();
            WriteDataValid(true);
            UpdateScreenCoords();
        }
    }
    // Circle and locus take turns: a successful fit hides the locus, a failed one shows it again.
    L->WriteShowsAlways(!DataValid());
}

void TGOLCircle::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGCircle::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, 0, 0);
    AddObjMenuItem(Menu, this, RS_MenuStandardCurve, CMD_STANDARD_CURVE);
}

QString TGOLCircle::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(DataValid() ? OI_LocusCircle : OI_LocusCircleInvalid),
                            {this, Locus()});
}

double TGOLCircle::ParamOriginAngle() const
{
    return 0.0;
}

// ===================================================================== legacy records

void TGCircle::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGLine::Load(S, iObjList);
    // The radius directly follows the line's part of the record, so the order of these reads is
    // fixed by the format.
    Radius = S.ReadDouble();
    SetMyBrushStyle(bsClear);
}

void TGCircle::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGLine::Load32(R, iObjList);
    Radius = R.ReadFloat();
}

// A circle binds its centre; free and locus-bound circles have no defining points to bind.
void TGCircle::RegisterAsMacroStartObject()
{
    RegisterParentsAsBound(1);
    TGLine::RegisterAsMacroStartObject();
}

void TGBaseCircle::RegisterAsMacroStartObject() { TGLine::RegisterAsMacroStartObject(); }

void TGOLCircle::RegisterAsMacroStartObject() { TGLine::RegisterAsMacroStartObject(); }

void TGFixCircle::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGCircle::InitBlueprintOf(GO, iGeoNum);
    // The radius follows from no parent, so a blueprint has to carry it along.
    if (GO && GO->IsA<TGFixCircle>())
        Radius = static_cast<const TGFixCircle*>(GO)->Radius;
}

} // namespace planora
