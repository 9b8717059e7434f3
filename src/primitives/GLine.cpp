/*
 * Implements the shared behaviour of lines and the geometry of straight ones. UpdateParams copies
 * two parent points into X1..Y2, derives the line equation FHesseEq from them, and then maps the
 * pair to screen pixels when the line can be shown. Incidence, parallel tests and directions read
 * that equation, while feet, circle crossings and label positions work from the coordinate pair,
 * so both must change together. Undo data goes through a stack that must be popped in exactly the
 * reverse order of pushing. Points bound to a straight line are released when it is invalidated,
 * and Revalidate binds the noted ones again.
 */
#include "primitives/GLine.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/LegacyStream.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"
#include "support/TextHelpers.h"

#include <cmath>
#include <limits>

namespace planora {

bool IsPointObj(const TGeoObj* GO) noexcept
{
    return GO != nullptr && GO->IsA<TGPoint>();
}

// True for the exact class alone: an intersection point derives from TGPoint and passes IsPointObj
// but fails here. The code below uses this to recognise points that can be free or bound to a
// line.
bool IsPlainPoint(const TGeoObj* GO) noexcept
{
    return GO != nullptr && GO->IsExactly<TGPoint>();
}

// A caption of 0 stands for a separator. The callback keeps the bare object pointer, so the object
// must outlive the menu entry.
void AddObjMenuItem(TPopupMenu& Menu, TGeoObj* GO, int captionId, int tag)
{
    if (captionId == 0) {
        Menu.Add(QStringLiteral("-"), 0, nullptr);
        return;
    }
    Menu.Add(ResStr(captionId), tag, [GO](int t) { GO->PopupItemClick(t); });
}

// Returns the length of the stick between the two points in either order, or -1 when there is
// none.
double GetFixLineLength(const TGeoObj* P1, const TGeoObj* P2)
{
    // Sticks are children of both of their ends, so the ends' child lists hold every candidate.
    if (P1 == nullptr || P2 == nullptr)
        return -1.0;
    const TGFixLine* best = nullptr;
    for (int i = 0; i < P1->Children.Count(); ++i) {
        const TGeoObj* c = P1->Children[i];
        if (c == nullptr || !c->IsExactly<TGFixLine>() || c->Parent.Count() < 2)
            continue;
        if (!IsSameUnorderedPair(c->Parent[0], c->Parent[1], P1, P2))
            continue;
        // When several sticks join the same pair, the one standing first in the drawing's list
        // decides, so the result does not depend on the order of the children.
        if (best == nullptr || c->ListIndex() < best->ListIndex())
            best = static_cast<const TGFixLine*>(c);
    }
    return best ? best->MyLength : -1.0;
}

// ===================================================================== TGLine

void TGLine::Set_CBDI()
{
    F_CBDI = CollectFreeParents(nullptr);
}

// Yields two points far out on both sides of a base point on the line, which is also stored in X
// and Y. On failure the line is marked invalid and A and B stay untouched.
bool TGLine::GetFarPoints(TFloatPoint& A, TFloatPoint& B)
{
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double len = std::hypot(dx, dy);
    // Written as a negated comparison so that a length that is not a number is rejected too; the
    // division by len below depends on this.
    if (!(len >= Settings().DistEps) || ObjList == nullptr) {
        WriteDataValid(false);
        return false;
    }
    if (ObjList->LogWinKnows(X1, Y1) == 1) {
        X = X1;
        Y = Y1;
    } else if (ObjList->LogWinKnows(X2, Y2) == 1) {
        X = X2;
        Y = Y2;
    } else {
        // With neither defining point usable as the base, the point of the line nearest to the
        // window centre takes its place.
        double fx = 0, fy = 0;
        if (!FootOfPerpendicular(X1, Y1, X2, Y2, ObjList->xCenter(), ObjList->yCenter(), fx, fy)) {
            WriteDataValid(false);
            return false;
        }
        X = fx;
        Y = fy;
    }
    // Dividing by len makes the reach independent of how far apart the defining points are. With
    // radius 10 and len 5, k is 4.4, so each end lies 4.4 * 5 = 22 units from the base, which is
    // 2.2 radii.
    const double k = 2.2 * ObjList->LogWinRadius() / len;
    A = TFloatPoint{X - k * dx, Y - k * dy};
    B = TFloatPoint{X + k * dx, Y + k * dy};
    return true;
}

QRegion TGLine::GetFillHandle(bool /*Ori*/)
{
    return {};
}

// All or nothing: the answer is true when every parent is a plain point without parents of its
// own. A line without parents also answers true. A null list asks for the answer alone, as
// Set_CBDI does.
bool TGLine::CollectFreeParents(TObjPtrList* list)
{
    bool result = true;
    for (int i = 0; i < Parent.Count() && result; ++i) {
        TGeoObj* p = Parent[i];
        if (IsPlainPoint(p) && p->Parent.IsEmpty()) {
            if (list)
                list->Add(p);
        } else {
            result = false;
        }
    }
    // One unsuitable parent empties the whole list, including entries the caller had put there
    // before.
    if (!result && list)
        list->Clear();
    return result;
}

bool TGLine::Includes(double /*xp*/, double /*yp*/) const
{
    return false;
}

bool TGLine::GetTangentIn(double /*bx*/, double /*by*/, TVector3& /*tanCoeff*/) const
{
    return false;
}

bool TGLine::GetPolOf(const TVector3& /*polare*/, double& /*px*/, double& /*py*/) const
{
    return false;
}

bool TGLine::GetPolareOf(double /*bx*/, double /*by*/, TVector3& /*polCoeff*/) const
{
    return false;
}

TGPoint* TGLine::GetParentPointOnSelf(int /*nr*/) const
{
    return nullptr;
}

bool TGLine::IsFilled(TGeoObj*& FO) const
{
    // Cleared even though the answer is false, so the caller never keeps an old pointer.
    FO = nullptr;
    return false;
}

// Looks for an area whose single parent is this line; areas with further boundary parts do not
// count. If several children qualify, the last one is returned.
TGeoObj* TGLine::SoleFillingArea() const
{
    TGeoObj* found = nullptr;
    for (int i = 0; i < Children.Count(); ++i)
        if (TGeoObj* c = Children[i];
            c && c->IsKindOf("TGArea") && c->Parent.Count() == 1 && (ObjList == nullptr || ObjList->IsValidMember(c)))
            found = c;
    return found;
}

bool TGLine::GetLinePtWithMinMouseDist(double, double, double, double&, double&)
{
    AbstractCall("GetLinePtWithMinMouseDist");
}

bool TGLine::GetLinePtWithDistFrom(const TGeoObj*, double, double&, double&)
{
    AbstractCall("GetLinePtWithDistFrom");
}

void TGLine::GetDataVector(TVector3& /*v*/) const
{
    AbstractCall("GetDataVector");
}

// Turns the loaded coordinates into whole pixels by the legacy scale and reads them back through
// the drawing's mapping, so X1..Y2 end up as the logical position of the rounded pixel.
void TGLine::VirtualizeCoords()
{
    TGParentObj::VirtualizeCoords();
    if (ObjList == nullptr)
        return;
    const double f = Settings().LegacyScreenScale;
    sx1 = ClampedRound(X1 * f);
    sy1 = ClampedRound(Y1 * f);
    ObjList->GetLogCoords(sx1, sy1, X1, Y1);
    sx2 = ClampedRound(X2 * f);
    sy2 = ClampedRound(Y2 * f);
    ObjList->GetLogCoords(sx2, sy2, X2, Y2);
}

void TGLine::PrepareDrawing(bool Own)
{
    TGParentObj::PrepareDrawing(Own);
    // Set after the inherited preparation, so that the clear brush is what remains in force for
    // drawing the line.
    if (ObjList && ObjList->TargetCanvas())
        ObjList->TargetCanvas()->SetBrushStyle(bsClear);
}

bool TGLine::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_MAPPABLE || ClassGroupId == CG_POINT_OR_LINE || ClassGroupId == CG_LINE ||
           TGParentObj::IsCompatibleWith(ClassGroupId);
}

void TGLine::SaveState()
{
    TGParentObj::SaveState();
    for (double v : {X1, Y1, X2, Y2})
        Old_Data.push(v);
    // The element type matters as well as the order: RestoreState pops 32-bit integers, so they
    // are pushed as such.
    for (int v : {sx1, sy1, sx2, sy2})
        Old_Data.push(static_cast<std::int32_t>(v));
}

void TGLine::RestoreState()
{
    // The stack gives back the last value first: sy2 comes out into v[3] and sx1 into v[0], then
    // Y2 down to X1, and the inherited state at the very end. A value added to SaveState needs its
    // counterpart at the mirrored place here.
    std::int32_t v[4] = {};
    for (int i = 3; i >= 0; --i)
        Old_Data.pop(v[i]);
    sx1 = v[0];
    sy1 = v[1];
    sx2 = v[2];
    sy2 = v[3];
    Old_Data.pop(Y2);
    Old_Data.pop(X2);
    Old_Data.pop(Y1);
    Old_Data.pop(X1);
    TGParentObj::RestoreState();
}

void TGLine::GetGraphTools(int& LineStyleNum, int& /*PointStyleNum*/, int& /*FillStyleNum*/, TColor& iColor) const
{
    iColor = FMyColour;
    // Solid lines map width 1 to style 0, width 3 to style 1 and other widths to style 2. A pen
    // style not listed leaves the caller's number unchanged, as the point and fill numbers are.
    switch (FMyPenStyle) {
    case psSolid: LineStyleNum = FMyLineWidth == 1 ? 0 : FMyLineWidth == 3 ? 1 : 2; break;
    case psDash: LineStyleNum = 3; break;
    case psDot: LineStyleNum = 4; break;
    case psDashDot: LineStyleNum = 5; break;
    default: break;
    }
}

void TGLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGParentObj::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, RS_MenuLineStyle, CMD_LINE_STYLE_MENU);
    const bool vector = IsA<TGVector>();
    if (FShowDataInNameObj)
        AddObjMenuItem(Menu, this, vector ? RS_MenuHideCoords : RS_MenuHideEquation, CMD_HIDE_DATA);
    else
        AddObjMenuItem(Menu, this, vector ? RS_MenuShowCoords : RS_MenuShowEquation, CMD_SHOW_DATA);
}

// Stores the object number rather than a pointer, so a point that has disappeared by the time of
// Revalidate is simply not found. A number is held once at most.
void TGLine::NoteReleasedPoint(const TGeoObj* Point)
{
    if (Point && std::find(m_releasedPoints.begin(), m_releasedPoints.end(), Point->GeoNum()) == m_releasedPoints.end())
        m_releasedPoints.push_back(Point->GeoNum());
}

void TGLine::ForgetReleasedPoint(const TGeoObj* Point)
{
    if (Point)
        std::erase(m_releasedPoints, Point->GeoNum());
}

void TGLine::Revalidate()
{
    // Points that lost this carrier by the deletion are bound again, unless they were bound to
    // another carrier meanwhile. The line moves in front of the first of them (behind all of its
    // own parents), so that every parent keeps standing before its children.
    std::vector<int> nums;
    // Taking the numbers out first leaves the member empty, so a later Revalidate does not handle
    // the same release again.
    nums.swap(m_releasedPoints);
    TGParentObj::Revalidate();
    if (ObjList == nullptr)
        return;
    int parentMax = -1;
    for (int i = 0; i < Parent.Count(); ++i)
        if (Parent[i])
            parentMax = std::max(parentMax, Parent[i]->ListIndex());
    std::vector<TGeoObj*> points;
    for (int num : nums) {
        TGeoObj* P = ObjList->GetObj(num);
        TGeoObj* carrier = nullptr;
        // A point at or before the last parent is left out, because the line would have to stand
        // in front of its own parent to precede it. Points bound to some carrier in the meantime
        // are left out too.
        if (!IsPlainPoint(P) || !ObjList->IsMember(P) || P->ListIndex() <= parentMax ||
            static_cast<TGPoint*>(P)->IsLineBound(carrier))
            continue;
        points.push_back(P);
    }
    // With parents at 2 and 5, the line at 12 and points at 7 and 9, the line moves to 7. Points
    // that already stand behind the line cause no move.
    int first = ListIndex();
    for (TGeoObj* P : points)
        first = std::min(first, P->ListIndex());
    if (first < ListIndex())
        ObjList->MoveObject(ListIndex(), first);
    // Binding waits until the line has been moved, so each point becomes the child of a line that
    // already precedes it.
    for (TGeoObj* P : points) {
        P->BecomesChildOf(this);
        static_cast<TGPoint*>(P)->SetIsWaiting(true);
        P->UpdateParams();
    }
    Set_CBDI();
}

// On entry px and py hold the reference position, on success the chosen solution; when neither
// solution exists they stay unchanged. From (0, 0) with candidates (3, 0) and (0, 2) the squared
// distances are 9 and 4, so the second wins. A tie goes to the first.
bool TGLine::PickNearer(double ax, double ay, bool okA, double bx, double by, bool okB, double& px, double& py)
{
    if (!okA && !okB)
        return false;
    const double dA = okA ? (ax - px) * (ax - px) + (ay - py) * (ay - py) : 0.0;
    const double dB = (bx - px) * (bx - px) + (by - py) * (by - py);
    if (okB && (!okA || dA > dB)) {
        px = bx;
        py = by;
    } else {
        px = ax;
        py = ay;
    }
    return true;
}

// ============================================================= TGStraightLine

void TGStraightLine::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, bool iis_visible)
{
    // The line starts hidden and is shown at the end, once its coordinates are computed. With a
    // missing parent Init stops early, leaving the line hidden and its equation unset.
    TGParentObj::Init(iObjList, false);
    SetGraphTools(Settings().DefNormalLineStyle, 0, 0, clBlack);
    FMyBrushStyle = bsClear;
    FHesseEq = TVector3{};
    if (iP1 == nullptr)
        return;
    BecomesChildOf(iP1);
    if (iP2 == nullptr)
        return;
    BecomesChildOf(iP2);
    Set_CBDI();
    UpdateParams();
    if (iis_visible)
        WriteShowsAlways(true);
}

// Gives the zero vector when the equation yields no direction, so callers need no separate error
// path.
TFloatPoint TGStraightLine::GetNormalizedDirection() const
{
    TFloatPoint d{0.0, 0.0};
    if (!HesseLineDir(FHesseEq, d))
        d = TFloatPoint{0.0, 0.0};
    return d;
}

bool TGStraightLine::LiesParallel(const TGStraightLine* GO) const
{
    if (GO == nullptr)
        return false;
    const TFloatPoint u = GO->GetNormalizedDirection();
    // The first two parts of the equation are the line's normal; a parallel direction has no
    // component along it. For a horizontal line with normal (0, 1) and direction (1, 0) the
    // product is 0.
    return std::abs(FHesseEq.X * u.x + FHesseEq.Y * u.y) < Eps;
}

bool TGStraightLine::LiesParallel(const TGeoObj* P1, const TGeoObj* P2) const
{
    if (P1 == nullptr || P2 == nullptr)
        return false;
    // The difference of the points is not normalised, so the tolerance applies to their offset
    // across the line and not to an angle.
    return std::abs(FHesseEq.X * (P2->X - P1->X) + FHesseEq.Y * (P2->Y - P1->Y)) < Eps;
}

bool TGStraightLine::LiesOrthogonal(const TGStraightLine* GO) const
{
    if (GO == nullptr)
        return false;
    const TFloatPoint u = GetNormalizedDirection();
    const TFloatPoint v = GO->GetNormalizedDirection();
    return std::abs(u.x * v.x + u.y * v.y) < Eps;
}

bool TGStraightLine::LiesOrthogonal(const TGeoObj* P1, const TGeoObj* P2) const
{
    if (P1 == nullptr || P2 == nullptr)
        return false;
    const TFloatPoint u = GetNormalizedDirection();
    return std::abs((P2->X - P1->X) * u.x + (P2->Y - P1->Y) * u.y) < Eps;
}

namespace {
// Whether L is a perpendicular (of either class) on SL, or a perpendicular bisector of two points
// that both lie on SL. Perpendiculars are defined in the constructed-lines unit, so the test goes
// by class name.
bool IsPerpendicularOn(const TGStraightLine* L, const TGStraightLine* SL)
{
    if (L->IsKindOf("TGLot") && L->Parent.Count() > 1 && L->Parent[1] == SL)
        return true;
    if (L->IsKindOf("TGMSenkr") && L->Parent.Count() > 1) {
        const TGeoObj* a = L->Parent[0];
        const TGeoObj* b = L->Parent[1];
        auto on = [SL](const TGeoObj* p) {
            return IsPointObj(p) && static_cast<const TGPoint*>(p)->IsIncidentWith(SL);
        };
        return on(a) && on(b);
    }
    return false;
}
} // namespace

// Decided by how the lines were constructed, not by their coordinates: two lines that merely
// happen to meet at a right angle answer false. The relation is checked both ways round.
bool TGStraightLine::IsPerpendicularTo(const TGStraightLine* SL) const
{
    if (SL == nullptr)
        return false;
    return IsPerpendicularOn(this, SL) || IsPerpendicularOn(SL, this);
}

// Like IsPerpendicularTo this goes by construction: one line was made as the parallel of the
// other, or a third line is perpendicular to both. Lines that are parallel by coincidence answer
// false.
bool TGStraightLine::IsParallelTo(const TGStraightLine* SL) const
{
    if (SL == nullptr)
        return false;
    if (IsKindOf("TGParall") && Parent.Count() > 1 && Parent[1] == SL)
        return true;
    if (SL->IsKindOf("TGParall") && SL->Parent.Count() > 1 && SL->Parent[1] == this)
        return true;
    if (ObjList == nullptr)
        return false;
    for (int i = 0; i < ObjList->LastValidObjIndex; ++i) {
        TGeoObj* GO = ObjList->Items(i);
        if (!GO->IsA<TGStraightLine>() || GO == this || GO == SL)
            continue;
        const auto* L = static_cast<const TGStraightLine*>(GO);
        if (L->IsPerpendicularTo(this) && L->IsPerpendicularTo(SL))
            return true;
    }
    return false;
}

bool TGStraightLine::IsInLogWindow() const
{
    if (!DataValid() || ObjList == nullptr)
        return false;
    if (ObjList->LogWinContains(X1, Y1) || ObjList->LogWinContains(X2, Y2))
        return true;
    // Both defining points can lie outside while the line still crosses the window, so the point
    // of the line nearest to the window centre is tested as well.
    double fx = 0, fy = 0;
    if (!FootOfPerpendicular(X1, Y1, X2, Y2, ObjList->xCenter(), ObjList->yCenter(), fx, fy))
        return false;
    return ObjList->LogWinContains(fx, fy) && Includes(fx, fy);
}

void TGStraightLine::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGLine::GetSpecialDataFrom(BluePrint, MakNum);
    // The equation is not taken over from the blueprint; UpdateParams derives it from this
    // object's own parents.
    FHesseEq = TVector3{};
}

void TGStraightLine::SetScreenPairFromPoints()
{
    ObjList->GetWinCoords(X1, Y1, sx1, sy1);
    ObjList->GetWinCoords(X2, Y2, sx2, sy2);
}

// Decides whether the line can be shown and maps its points only then; otherwise the old screen
// pair stays as it was.
void TGStraightLine::UpdateScreenCoords()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    double fx = 0, fy = 0;
    const bool ok = FootOfPerpendicular(X1, Y1, X2, Y2, ObjList->xCenter(), ObjList->yCenter(), fx, fy);
    SetDataCanShow(ok && ObjList->LogWinKnows(fx, fy) == 1);
    if (DataCanShow())
        SetScreenPairFromPoints();
}

void TGStraightLine::VirtualizeCoords()
{
    TGLine::VirtualizeCoords();
    // The inherited step has just shifted the coordinates to pixel positions, so the equation has
    // to be derived again from the new values.
    SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1);
}

bool TGStraightLine::SetHesseFrom(double x, double y, double dx, double dy)
{
    if (HesseLineByPointDir(x, y, dx, dy, FHesseEq))
        return true;
    // Without a usable direction the equation gets the invalid tag. Includes requires tag 0, so
    // such a line contains no point.
    FHesseEq.Assign(0.0, 0.0, 0.0, InvalidVectorTag);
    return false;
}

bool TGStraightLine::FootAndParam(double x, double y, double& fx, double& fy, double& t) const
{
    if (!FootOfPerpendicular(X1, Y1, X2, Y2, x, y, fx, fy))
        return false;
    return ParamOnSegment(X1, Y1, X2, Y2, fx, fy, t);
}

void TGStraightLine::UpdateNameCoordsIn(TGeoObj* Label) { PlaceLabelFrom(Label, X1, Y1); }

// Places the label at distance s along the line from the anchor and r to the right of its
// direction. With direction (1, 0), anchor (0, 0), s = 3 and r = 1 the label lands at (3, -1). The
// label's validity follows the line's, and one without an offset is not moved.
void TGStraightLine::PlaceLabelFrom(TGeoObj* Label, double ax, double ay)
{
    if (Label == nullptr)
        return;
    Label->WriteDataValid(DataValid());
    double r = 0, s = 0;
    if (!DataValid() || !Label->GetNameOffset(r, s))
        return;
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double l = std::hypot(dx, dy);
    if (l > Settings().DistEps) {
        const double ux = dx / l, uy = dy / l;
        Label->X = ax + s * ux + r * uy;
        Label->Y = ay + s * uy - r * ux;
    } else {
        // Coinciding points give no direction, so the label is put just beside the first point.
        Label->X = X1 + 0.2;
        Label->Y = Y1 + 0.2;
    }
}

void TGStraightLine::SetNewNameParamsIn(TGeoObj* Label) { StoreLabelOffsetFrom(Label, X1, Y1); }

// The inverse of PlaceLabelFrom: turns the label's present position into r and s. Both must use
// the same anchor, or the label jumps at the next update. A degenerate line keeps the old offset.
void TGStraightLine::StoreLabelOffsetFrom(TGeoObj* Label, double ax, double ay)
{
    if (Label == nullptr)
        return;
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double l = std::hypot(dx, dy);
    if (!(l > Settings().DistEps))
        return;
    const double ux = dx / l, uy = dy / l;
    double fx = 0, fy = 0;
    if (!FootOfPerpendicular(X1, Y1, X2, Y2, Label->X, Label->Y, fx, fy))
        return;
    // Dividing by the larger component avoids a quotient with almost 0 on steep or flat lines.
    // With direction (0.6, 0.8) and a foot (3, 4) away from the anchor, s = 4 / 0.8 = 5.
    const double s = std::abs(ux) > std::abs(uy) ? (fx - ax) / ux : (fy - ay) / uy;
    const double r = uy * (Label->X - X1) - ux * (Label->Y - Y1);
    Label->SetNameOffset(r, s);
}

// Here s is a curve parameter and not a length, so the label keeps its relative place when the
// points move apart; r remains an absolute distance. Labels stored by StoreLabelSegmentParam
// belong to this method, not to PlaceLabelFrom.
void TGStraightLine::PlaceLabelBySegmentParam(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    Label->WriteDataValid(DataValid());
    double r = 0, s = 0;
    if (!DataValid() || !Label->GetNameOffset(r, s))
        return;
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double l = std::hypot(dx, dy);
    if (l > Settings().DistEps) {
        double px = 0, py = 0;
        if (!GetCoordsFromParam(s, px, py))
            return;   // while loading the label stays where it is
        Label->X = px + r * dy / l;
        Label->Y = py - r * dx / l;
    } else {
        Label->X = X1 + 0.2;
        Label->Y = Y1 + 0.2;
    }
}

void TGStraightLine::StoreLabelSegmentParam(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    const double dx = X2 - X1, dy = Y2 - Y1;
    const double l = std::hypot(dx, dy);
    if (!(l > Settings().DistEps))
        return;
    double fx = 0, fy = 0, t = 0;
    if (!FootAndParam(Label->X, Label->Y, fx, fy, t))
        return;
    const double r = dy / l * (Label->X - X1) - dx / l * (Label->Y - Y1);
    Label->SetNameOffset(r, t);
}

void TGStraightLine::DrawIt()
{
    if (!IsVisible() || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    DrawStyledSegment(*ObjList->TargetCanvas(), DrawnPenStyle(), Settings().PixPerCmX, sx1, sy1, sx2, sy2);
}

void TGStraightLine::EraseIt()
{
    if (!IsVisible() || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(false);
    DrawStyledSegment(*ObjList->TargetCanvas(), FMyPenStyle, Settings().PixPerCmX, sx1, sy1, sx2, sy2);
}

void TGStraightLine::Invalidate()
{
    // Plain points bound to this line stay as free points: both link sides are dropped (the
    // point's side records the binding for the undo). A bound point is a child of its line, so
    // only the children are looked at, from the last.
    if (ObjList) {
        for (int i = Children.Count() - 1; i >= 0; --i) {
            // Releasing a child shortens the list, possibly by more than one entry, so the index
            // is checked again before use.
            if (i >= Children.Count())
                continue;
            TGeoObj* GO = Children[i];
            ++ObjList->WorkTally().linksFollowed;
            if (GO && IsPlainPoint(GO) && GO->Parent.Count() > 0 && GO->Parent[0] == this)
                GO->Stops2BeChildOf(this);
        }
    }
    TGLine::Invalidate();
}

// Validity is withdrawn first, so every early return leaves the line invalid. Coinciding points
// end the same way, because SetHesseFrom finds no direction; UpdateScreenCoords then does nothing.
void TGStraightLine::UpdateParams()
{
    WriteDataValid(false);
    TGeoObj* P = Parent.Count() > 0 ? Parent[0] : nullptr;
    if (P == nullptr || !P->DataValid())
        return;
    X1 = P->X;
    Y1 = P->Y;
    TGeoObj* Q = Parent.Count() > 1 ? Parent[1] : nullptr;
    if (Q == nullptr || !Q->DataValid())
        return;
    X2 = Q->X;
    Y2 = Q->Y;
    WriteDataValid(SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1));
    UpdateScreenCoords();
}

bool TGStraightLine::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_POINT_OR_STRAIGHT || ClassGroupId == CG_STRAIGHT_LINE || ClassGroupId == CG_MACRO_START ||
           ClassGroupId == CG_INTERSECTABLE || (ClassGroupId == CG_DRAGGABLE && DragsItsFreePoints()) ||
           TGLine::IsCompatibleWith(ClassGroupId);
}

bool TGStraightLine::DragsItsFreePoints() const
{
    // The count is tested because a line without parents has no points that could carry it along.
    return Parent.Count() > 0 && CanBeDraggedIndirectly();
}

void TGStraightLine::FillDragList(TObjPtrList& List)
{
    if (ObjList && ObjList->DraggedObj() == this && DragsItsFreePoints()) {
        // The line stands in the list while its points collect their dependants, so that they
        // do not collect it as well; it follows them.
        List.Add(this);
        for (int i = 0; i < Parent.Count(); ++i)
            if (TGeoObj* p = Parent[i])
                p->FillDragList(List);
        // The temporary entry is taken out so that the inherited call can enter the line behind
        // its points, which must be updated before it.
        List.RemoveAll(this);
    }
    TGLine::FillDragList(List);
}

void TGStraightLine::SaveState()
{
    TGLine::SaveState();
    Old_Data.push(FHesseEq.X);
    Old_Data.push(FHesseEq.Y);
    Old_Data.push(FHesseEq.Z);
    Old_Data.push(static_cast<std::int32_t>(FHesseEq.tag));
}

void TGStraightLine::RestoreState()
{
    // The equation was pushed on top of the inherited values, so it is popped before them, tag
    // first. The local variable gives the pop the same 32-bit type that was pushed.
    std::int32_t tag = 0;
    Old_Data.pop(tag);
    Old_Data.pop(FHesseEq.Z);
    Old_Data.pop(FHesseEq.Y);
    Old_Data.pop(FHesseEq.X);
    FHesseEq.tag = tag;
    TGLine::RestoreState();
}

double TGStraightLine::GetValue(int selector) const
{
    if (selector != gvSlope)
        return TGLine::GetValue(selector);
    const TFloatPoint u = GetNormalizedDirection();
    // A vertical line has no slope and answers with not a number, as does a line without a
    // direction.
    if (std::abs(u.x) <= Eps)
        return std::numeric_limits<double>::quiet_NaN();
    return u.y / u.x;
}

// Works from a x + b y = e. The points (0, 1) and (2, 5) give a = -4, b = 2 and e = 2, so the
// explicit form has slope 4 / 2 = 2 and intercept 2 / 2 = 1: y = 2 x + 1.
QString LineEquationText(double x1, double y1, double x2, double y2, bool explicitForm)
{
    double a = y1 - y2, b = x2 - x1, e = y1 * x2 - x1 * y2;
    auto T = [](double v) { return FloatToStrTrim(v, 2); };
    QString s;
    if (explicitForm) {
        if (std::abs(b) > Eps) {
            const double m = -a / b;
            double n = e / b;
            QString sign = QStringLiteral("+");
            if (n < 0) {
                sign = QStringLiteral("-");
                n = -n;
            }
            s = QStringLiteral("{ y = ");
            if (std::abs(m) > Eps) {
                s += T(m) + QStringLiteral(" x ");
                if (std::abs(n) > Eps)
                    s += sign + QStringLiteral(" ") + T(n) + QStringLiteral(" }");
                else
                    s += QStringLiteral("}");
            } else {
                // Without an x term there is no operator to carry the sign, so a minus is set
                // directly before the number and a plus is dropped.
                if (sign == QStringLiteral("-"))
                    s += sign;
                s += T(n) + QStringLiteral(" }");
            }
        } else if (std::abs(a) > Eps) {
            // A vertical line has no explicit form in y. The points (3, 0) and (3, 2) give a = -2
            // and e = -6, hence x = 3.
            s = QStringLiteral("{ x = ") + T(e / a) + QStringLiteral(" }");
        }
    }
    // The text is still empty when the general form was asked for, or when the points coincide and
    // neither coefficient is usable.
    if (!s.isEmpty())
        return s;
    // Reversing all three signs keeps the equation and leaves fewer minus signs. The points (2, 1)
    // and (0, 5) give -4, -2 and -10, which become 4 x + 2 y = 10.
    if (int(a < 0) + int(b < 0) + int(e < 0) > 1) {
        a = -a;
        b = -b;
        e = -e;
    }
    QString sign = QStringLiteral("+");
    if (b < 0) {
        sign = QStringLiteral("-");
        b = -b;
    }
    return QStringLiteral("{ ") + T(a) + QStringLiteral(" x ") + sign + QStringLiteral(" ") + T(b) +
           QStringLiteral(" y = ") + T(e) + QStringLiteral(" }");
}

QString TGStraightLine::EquationText(bool explicitForm) const
{
    return LineEquationText(X1, Y1, X2, Y2, explicitForm);
}

QString TGStraightLine::GetDataStr() const
{
    return EquationText(IsKindOf("TGLongLine") && Settings().LineEquationType == 0);
}

// Tries the foot of the given position, then the foot of the origin, and falls back to the given
// position itself when neither lies on the object.
TPoint TGStraightLine::GetAnchorPos(double x, double y)
{
    double fx = 0, fy = 0;
    double wx = x, wy = y;
    if (FootOfPerpendicular(X1, Y1, X2, Y2, x, y, fx, fy) && Includes(fx, fy)) {
        wx = fx;
        wy = fy;
    } else if (FootOfPerpendicular(X1, Y1, X2, Y2, 0.0, 0.0, fx, fy) && Includes(fx, fy)) {
        wx = fx;
        wy = fy;
    }
    TPoint p;
    if (ObjList)
        ObjList->GetWinCoords(wx, wy, p.x, p.y);
    return p;
}

// Parameter 0 is the first defining point and 1 the second; values outside that range lie beyond
// them. With X1 = 2 and X2 = 6 a parameter of 0.25 gives x = 3. While the drawing is loading there
// is no answer.
bool TGStraightLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    if ((ObjList && ObjList->IsLoading()) || !DataValid())
        return false;
    px = X1 + param * (X2 - X1);
    py = Y1 + param * (Y2 - Y1);
    return true;
}

bool TGStraightLine::GetParamFromCoords(double px, double py, double& param) const
{
    return ParamOnSegment(X1, Y1, X2, Y2, px, py, param);
}

void TGStraightLine::ResetOLCPList(TVector3List& PointList) const
{
    // The crossings with the circle round the window, as parameters of this kind's own measure
    // along the line (a free line from its foot, a bisector from the midpoint, ...).
    double s1 = 0, s2 = 0, t1 = -1, t2 = 2;
    if (ObjList == nullptr ||
        !LineCircleCrossingParams(X1, Y1, X2 - X1, Y2 - Y1, ObjList->xCenter(), ObjList->yCenter(),
                                  ObjList->LogWinRadius(), s1, s2) ||
        !GetParamFromCoords(X1 + s1 * (X2 - X1), Y1 + s1 * (Y2 - Y1), t1) ||
        !GetParamFromCoords(X1 + s2 * (X2 - X1), Y1 + s2 * (Y2 - Y1), t2)) {
        // Both limits are set again because a failure in the second conversion comes after t1 has
        // been overwritten.
        t1 = -1;
        t2 = 2;
    }
    PointList.Reset2StandardList(t1, t2, 50);
}

// Solves |P + t D - C| = r as a quadratic in t, with t1 < t2. From (-5, 0) in direction (1, 0) and
// a circle of radius 3 round the origin, a = 1, b = -10 and c = 16; the discriminant is 36, so t
// is 2 and 8, at x = -3 and x = 3. A line that only touches the circle counts as no crossing.
bool LineCircleCrossingParams(double x, double y, double dx, double dy, double cx, double cy, double r, double& t1,
                              double& t2)
{
    const double a = dx * dx + dy * dy;
    const double b = 2 * (dx * (x - cx) + dy * (y - cy));
    const double c = (x - cx) * (x - cx) + (y - cy) * (y - cy) - r * r;
    const double disc = b * b - 4 * a * c;
    if (!(a > Eps) || !(disc > 0) || !std::isfinite(disc))
        return false;
    const double w = std::sqrt(disc);
    t1 = (-b - w) / (2 * a);
    t2 = (-b + w) / (2 * a);
    return true;
}

bool TGStraightLine::Includes(double xp, double yp) const
{
    return FHesseEq.tag == 0 && std::abs(FHesseEq.X * xp + FHesseEq.Y * yp + FHesseEq.Z) < Settings().DistEps;
}

bool TGStraightLine::GetLinePtWithMinMouseDist(double xm, double ym, double /*quant*/, double& px, double& py)
{
    return FootOfPerpendicular(X1, Y1, X2, Y2, xm, ym, px, py);
}

// The caller passes the wanted position in px and py, and the solution nearer to it replaces them.
// They stay unchanged when the circle round EP misses the line.
bool TGStraightLine::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    if (EP == nullptr)
        return false;
    double ax = 0, ay = 0, bx = 0, by = 0;
    bool okA = false, okB = false;
    IntersectLineCircle(EP->X, EP->Y, r, X1, Y1, X2, Y2, ax, ay, bx, by, okA, okB);
    return PickNearer(ax, ay, okA, bx, by, okB, px, py);
}

bool TGStraightLine::GetIncludedLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    if (EP == nullptr)
        return false;
    double ax = 0, ay = 0, bx = 0, by = 0;
    bool okA = false, okB = false;
    IntersectLineCircle(EP->X, EP->Y, r, X1, Y1, X2, Y2, ax, ay, bx, by, okA, okB);
    // Solutions outside the object are dropped before choosing, so the farther one can win when
    // the nearer is not included.
    okA = okA && Includes(ax, ay);
    okB = okB && Includes(bx, by);
    return PickNearer(ax, ay, okA, bx, by, okB, px, py);
}

void TGStraightLine::GetDataVector(TVector3& v) const
{
    v = FHesseEq;
}

// ===================================================================== legacy records

void TGLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord(*this, S, iObjList);
    X1 = S.ReadDouble();
    Y1 = S.ReadDouble();
    X2 = S.ReadDouble();
    Y2 = S.ReadDouble();
    F_CCTP = false;
    F_CBDI = false;
}

void TGStraightLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGLine::Load(S, iObjList);
    // The record holds no equation; it stays unset until VirtualizeCoords or UpdateParams derives
    // it from the coordinates.
    FHesseEq = TVector3();
}

void TGLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    X1 = R.ReadFloat();
    Y1 = R.ReadFloat();
    X2 = R.ReadFloat();
    Y2 = R.ReadFloat();
    F_CCTP = false;
    F_CBDI = false;
}

void TGStraightLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGLine::Load32(R, iObjList);
    FHesseEq = TVector3();
}

// Prepares the screen pair of a ray: from the first defining point to a point three window radii
// beyond the base, so with radius 10 the end lies 30 units past it. The base is also stored in X
// and Y. If the ray cannot be shown the old screen pair stays.
void TGStraightLine::SetRayScreenPair()
{
    if (!DataValid() || ObjList == nullptr)
        return;
    double bx = 0, by = 0;
    if (ObjList->LogWinKnows(X1, Y1) == 1) {
        bx = X1;
        by = Y1;
    } else if (ObjList->LogWinKnows(X2, Y2) == 1) {
        bx = X2;
        by = Y2;
    } else if (!FootOfPerpendicular(X1, Y1, X2, Y2, ObjList->xCenter(), ObjList->yCenter(), bx, by)) {
        WriteDataValid(false);
        return;
    }
    X = bx;
    Y = by;
    const TFloatPoint u = GetNormalizedDirection();
    const double ex = bx + 3.0 * ObjList->LogWinRadius() * u.x;
    const double ey = by + 3.0 * ObjList->LogWinRadius() * u.y;
    SetDataCanShow(IsInLogWindow());
    if (DataCanShow()) {
        ObjList->GetWinCoords(X1, Y1, sx1, sy1);
        ObjList->GetWinCoords(ex, ey, sx2, sy2);
    }
}

// A straight line starts a macro with its defining points bound to the given line's points.
void TGStraightLine::RegisterAsMacroStartObject()
{
    RegisterParentsAsBound(Parent.Count());
    TGLine::RegisterAsMacroStartObject();
}

} // namespace planora
