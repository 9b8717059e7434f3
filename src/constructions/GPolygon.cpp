/*
 * Implements a closed polygon whose corners are other drawing objects, held as its parents.
 * UpdateParams turns the corner positions into signed area and centroid, then UpdateScreenCoords
 * copies the corners' screen positions into a closed outline, so the corners have to be up to date
 * first. A place on the border is one number: its whole part picks the side, its fraction the
 * position along it. Static helpers do this geometry on a plain list of corners, and the virtual
 * methods supply that list. Sides are separate segment objects, looked up among a corner's
 * children whenever colour, flags or redrawing must reach them.
 */
#include "constructions/GPolygon.h"

#include "figures/GArea.h"
#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/LegacyObjRecords.h"
#include "model/ObjCast.h"
#include "platform/LegacyStream.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GSegment.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"

#include <QPolygon>
#include <algorithm>
#include <cmath>

namespace planora {

// ===================================================================== creation

void TGPolygon::Init(TGeoObjListe* iObjList, const std::vector<TGeoObj*>* iVertexList, bool iis_visible)
{
    TGeoObj::Init(iObjList, iis_visible);
    F_CCTP = false;
    if (iVertexList == nullptr)
        return;
    // The last list entry is not taken: A, B, C, A makes the parents A, B, C. Writing i + 1 <
    // size() instead of i < size() - 1 keeps an empty list from wrapping around.
    for (size_t i = 0; i + 1 < iVertexList->size(); ++i)
        BecomesChildOf((*iVertexList)[i]);
    // A negative turning sense is handled in one of two ways. With signed areas the corner order
    // stays and the polygon is marked as reversed; otherwise the corners are put into the opposite
    // order.
    if (BorderOrientation() < 0) {
        if (Settings().AllAreasSigned) {
            SetIsReversed(true);
        } else {
            const int n = Parent.Count();
            // The reversed order is collected first, since writing straight into Parent would
            // overwrite entries that are still to be read.
            std::vector<TGeoObj*> order;
            for (int i = n - 1; i >= 0; --i)
                order.push_back(Parent[i]);
            for (int i = 0; i < n; ++i)
                Parent.Put(i, order[static_cast<size_t>(i)]);
        }
    }
    SizeScreenPoints(VCount(), true);
    UpdateParams();
    DrawIt();
    Set_CBDI();
}

void TGPolygon::SizeScreenPoints(int n, bool closed)
{
    // There is exactly one point list. A closed outline has one extra entry for the repeated first
    // corner, so a triangle takes 4; a negative n counts as 0.
    IntPointLists.assign(1, std::vector<QPoint>(static_cast<size_t>(std::max(n, 0) + (closed ? 1 : 0))));
}

int TGPolygon::ReadVCount() const
{
    return Parent.Count();
}

TGeoObj* TGPolygon::VertexObj(int i) const
{
    return i >= 0 && i < Parent.Count() ? Parent[i] : nullptr;
}

bool TGPolygon::VertexPos(int i, double& x, double& y) const
{
    const TGeoObj* V = VertexObj(i);
    if (V == nullptr)
        return false;
    x = V->X;
    y = V->Y;
    return true;
}

bool TGPolygon::CollectVertices(TFloatPointList& pts) const
{
    pts.clear();
    const int n = VertexCount();
    for (int i = 0; i < n; ++i) {
        double x = 0, y = 0;
        // On failure pts keeps the corners collected so far, so the caller must go by the return
        // value.
        if (!VertexPos(i, x, y))
            return false;
        pts.push_back({x, y});
    }
    return true;
}

// ===================================================================== orientation and values

int TGPolygon::BorderOrientation() const
{
    TFloatPointList p;
    if (!CollectVertices(p) || p.size() < 3)
        return 0;
    const size_t n = p.size();
    // The turning angles at the corners are added up and divided by a full turn. A square run
    // counterclockwise has four turns of 90 degrees and gives 1, run clockwise -1, and a figure of
    // eight gives 0.
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before the remainder keeps the unsigned index from wrapping at i = 0.
        const TFloatPoint& U = p[(i + n - 1) % n];
        const TFloatPoint& V = p[i];
        const TFloatPoint& W = p[(i + 1) % n];
        sum += SignedAngleFromTo(V.x - U.x, V.y - U.y, W.x - V.x, W.y - V.y);
    }
    return static_cast<int>(std::lround(sum / (2 * M_PI)));
}

// Adds up the angles under which the sides are seen from (sx, sy), in full turns. A point inside a
// simple polygon gives 1 or -1, one outside gives 0, and the centre of a five-pointed star drawn
// in one stroke gives 2 or -2. On the border itself the result means nothing definite.
int TGPolygon::WindingNumber(double sx, double sy) const
{
    TFloatPointList p;
    if (!BorderVertices(p) || p.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const TFloatPoint& A = p[i];
        const TFloatPoint& B = p[(i + 1) % p.size()];
        sum += SignedAngleFromTo(A.x - sx, A.y - sy, B.x - sx, B.y - sy);
    }
    return static_cast<int>(std::lround(sum / (2 * M_PI)));
}

void TGPolygon::UpdateParams()
{
    for (int i = 0; i < Parent.Count(); ++i)
        if (!Parent[i]->DataValid()) {
            // Area, centre and screen outline keep their last values; only the valid flag tells
            // that they are out of date.
            WriteDataValid(false);
            return;
        }
    TFloatPointList p;
    CollectVertices(p);
    // The centroid routine gets a closed list, hence the repeated first corner and the count
    // VCount() + 1. An empty list gets a dummy point so that front() is not called on it.
    p.push_back(p.empty() ? TFloatPoint{} : p.front());
    // cx and cy start at the old centre, which therefore stands if PolygonCentroid leaves them
    // alone.
    double cx = X, cy = Y, a = 0;
    PolygonCentroid(VCount() + 1, p, cx, cy, a);
    area = a;
    X = cx;
    Y = cy;
    SetBit(gsDataValid, true);
    UpdateScreenCoords();
}

void TGPolygon::UpdateScreenCoords()
{
    if (ObjList == nullptr)
        return;
    const int n = VertexCount();
    // The outline is resized whenever it does not hold n + 1 points, so the writes below stay
    // within the array.
    if (IntPointLists.size() != 1 || static_cast<int>(IntPointLists[0].size()) != n + 1)
        SizeScreenPoints(n, true);
    auto& pts = IntPointLists[0];
    for (int i = 0; i < n; ++i) {
        const TGeoObj* V = VertexObj(i);
        // The corner's own screen position is used and nothing is converted here, so a corner that
        // has not been updated yet would leave the outline behind.
        pts[static_cast<size_t>(i)] = V ? QPoint(V->scrx, V->scry) : QPoint();
    }
    pts[static_cast<size_t>(n)] = n > 0 ? pts[0] : QPoint();
    ObjList->GetWinCoords(X, Y, scrx, scry);
    SetDataCanShow(true);
}

double TGPolygon::GetValue(int selector) const
{
    if (!DataValid())
        return 0.0;
    if (selector == gvLength) {
        TFloatPointList p;
        BorderVertices(p);
        double len = 0;
        // The index wraps around, so the closing side is included: a 3-4-5 triangle gives 12.
        for (size_t i = 0; i < p.size(); ++i) {
            const TFloatPoint& B = p[(i + 1) % p.size()];
            len += std::hypot(B.x - p[i].x, B.y - p[i].y);
        }
        return len;
    }
    // The stored area keeps its sign in either case; the setting decides only whether the sign is
    // shown.
    if (selector == gvArea)
        return Settings().AllAreasSigned ? area : std::abs(area);
    return TGCurve::GetValue(selector);
}

// ===================================================================== border geometry

bool TGPolygon::CoordsOnBorder(const TFloatPointList& pts, double param, double& px, double& py)
{
    // The sign of param is ignored. On a triangle 2.25 means side 2, a quarter of the way from
    // pts[2] back to pts[0], while 3 is already out of range. An empty list fails the same test,
    // so the remainder by n is never taken with n = 0.
    const double a = std::abs(param);
    const int n = static_cast<int>(pts.size());
    if (!std::isfinite(a) || a >= n)
        return false;
    const int k = static_cast<int>(std::floor(a));
    const double t = a - k;
    const TFloatPoint& A = pts[static_cast<size_t>(k)];
    const TFloatPoint& B = pts[static_cast<size_t>((k + 1) % n)];
    px = A.x + t * (B.x - A.x);
    py = A.y + t * (B.y - A.y);
    return true;
}

// The reverse of CoordsOnBorder: finds the border place nearest to (px, py). On the square (0,0),
// (4,0), (4,4), (0,4) the point (3, 1) is 1 away from both side 0 and side 1; the comparison is
// strict, so the first one stays and the result is 0.75. An empty list gives -0.5.
double TGPolygon::ParamOnBorder(const TFloatPointList& pts, double px, double py)
{
    double param = -0.5, best = 1e20;
    const size_t n = pts.size();
    for (size_t k = 0; k < n; ++k) {
        const TFloatPoint& A = pts[k];
        const TFloatPoint& B = pts[(k + 1) % n];
        double fx = 0, fy = 0, t = 0;
        // The foot is taken on the endless line through A and B, so it counts only when it falls
        // between them.
        if (!FootOfPerpendicular(A.x, A.y, B.x, B.y, px, py, fx, fy) || !ParamOnSegment(A.x, A.y, B.x, B.y, fx, fy, t) ||
            t < 0 || t > 1)
            continue;
        if (const double d = std::hypot(fx - px, fy - py); d < best) {
            best = d;
            param = static_cast<double>(k) + t;
        }
    }
    // A vertex nearer than every foot wins; the best distance follows it, so the nearest one does.
    for (size_t k = 0; k < n; ++k)
        if (const double d = std::hypot(pts[k].x - px, pts[k].y - py); d < best) {
            best = d;
            param = static_cast<double>(k);
        }
    return param;
}

double TGPolygon::DistToBorder(const TFloatPointList& pts, double xm, double ym)
{
    // Every side counts: on a flat polygon the nearest vertex need not touch the nearest side.
    double best = 1e300;
    // An empty list skips the loop and returns 1e300, so that nothing counts as near.
    const size_t n = pts.size();
    for (size_t k = 0; k < n; ++k) {
        const TFloatPoint& A = pts[k];
        const TFloatPoint& B = pts[(k + 1) % n];
        best = std::min({best, std::hypot(A.x - xm, A.y - ym), DistPt2Segment(A.x, A.y, B.x, B.y, xm, ym)});
    }
    return best;
}

bool TGPolygon::BorderPtWithDistFrom(const TFloatPointList& pts, double ex, double ey, double r, double& px,
                                     double& py)
{
    // px and py are input as well as output: of all border points at distance r from (ex, ey) the
    // one nearest to the given (px, py) is chosen. The best candidate is kept in bx and by until
    // the loops end, because changing px early would shift the point the later candidates are
    // measured from. Without a hit both stay unchanged.
    double best = 1e20, bx = 0, by = 0;
    bool found = false;
    const size_t n = pts.size();
    for (size_t k = 0; k < n; ++k) {
        const TFloatPoint& A = pts[k];
        const TFloatPoint& B = pts[(k + 1) % n];
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        bool ok1 = false, ok2 = false;
        IntersectLineCircle(ex, ey, r, A.x, A.y, B.x, B.y, x1, y1, x2, y2, ok1, ok2);
        for (auto [ok, x, y] : {std::tuple{ok1, x1, y1}, std::tuple{ok2, x2, y2}}) {
            double t = 0;
            // The circle was cut with the endless line, so hits beyond the ends of the side are
            // dropped here.
            if (!ok || !ParamOnSegment(A.x, A.y, B.x, B.y, x, y, t) || t < 0 || t > 1)
                continue;
            if (const double d = std::hypot(x - px, y - py); d < best) {
                best = d;
                bx = x;
                by = y;
                found = true;
            }
        }
    }
    if (found) {
        px = bx;
        py = by;
    }
    return found;
}

bool TGPolygon::GetCoordsFromParam(double param, double& px, double& py) const
{
    TFloatPointList p;
    // During loading the corners may not have their positions yet, so no border point is given
    // out.
    if ((ObjList && ObjList->IsLoading()) || !BorderVertices(p))
        return false;
    return CoordsOnBorder(p, param, px, py);
}

bool TGPolygon::GetParamFromCoords(double px, double py, double& param) const
{
    TFloatPointList p;
    BorderVertices(p);
    param = ParamOnBorder(p, px, py);
    return true;
}

double TGPolygon::GetRandomParam()
{
    // The inherited value is stretched by the corner count, because border parameters run from 0
    // up to that count.
    return TGCurve::GetRandomParam() * VCount();
}

bool TGPolygon::GetLinePtWithMinMouseDist(double xm, double ym, double /*quant*/, double& px, double& py)
{
    double t = 0;
    // Going to the parameter and back moves the mouse position onto the nearest border point.
    GetParamFromCoords(xm, ym, t);
    return GetCoordsFromParam(t, px, py);
}

bool TGPolygon::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    TFloatPointList p;
    if (EP == nullptr || !BorderVertices(p))
        return false;
    return BorderPtWithDistFrom(p, EP->X, EP->Y, r, px, py);
}

double TGPolygon::Dist(double xm, double ym)
{
    TFloatPointList p;
    BorderVertices(p);
    return DistToBorder(p, xm, ym);
}

bool TGPolygon::Includes(double xp, double yp) const
{
    TFloatPointList p;
    BorderVertices(p);
    // Only the border counts: a point well inside the polygon is not included.
    return DistToBorder(p, xp, yp) < Settings().DistEps;
}

bool TGPolygon::IsNearMouse()
{
    if (!DataValid() || ObjList == nullptr)
        return false;
    return Settings().CatchDistance > PolylineDistance(ObjList->LastMousePos());
}

void TGPolygon::ResetOLCPList(TVector3List& PointList) const
{
    // The upper end stays just below VCount(), since CoordsOnBorder refuses the count itself. The
    // third argument grows with the corners and is 24 for a triangle.
    PointList.Reset2StandardList(ParamEps, VCount() - ParamEps, 8 * VCount());
}

TGPoint* TGPolygon::GetParentPointOnSelf(int nr) const
{
    // nr counts from 1, so nr = 1 is the corner with index 0.
    TGeoObj* V = nr >= 1 && nr <= VertexCount() ? VertexObj(nr - 1) : nullptr;
    return AsA<TGPoint>(V);
}

// ===================================================================== fill

QRegion TGPolygon::RegionOf(const std::vector<TPoint>& screenPts, int n)
{
    QPolygon poly;
    for (int i = 0; i < n && i < static_cast<int>(screenPts.size()); ++i)
        poly << QPoint(screenPts[static_cast<size_t>(i)].x, screenPts[static_cast<size_t>(i)].y);
    // The two rules differ where the border crosses itself: odd-even leaves the centre of a
    // five-pointed star empty, winding fills it.
    return QRegion(poly, PolyFillMode == 1 ? Qt::OddEvenFill : Qt::WindingFill);
}

QRegion TGPolygon::GetFillHandle(bool /*Ori*/)
{
    std::vector<TPoint> pts;
    if (!IntPointLists.empty())
        for (const QPoint& q : IntPointLists[0])
            pts.push_back(TPoint(q.x(), q.y()));
    // Passing VCount() leaves out the repeated closing point, which a filled region does not need.
    return RegionOf(pts, VCount());
}

bool TGPolygon::IsFilled(TGeoObj*& FO) const
{
    FO = FillingArea();
    return FO != nullptr;
}

TGeoObj* TGPolygon::FillingArea() const
{
    return SoleFillingArea();
}

// ===================================================================== sides and passing state on

TGShortLine* TGPolygon::FindSegment(const TGeoObj* A, const TGeoObj* B, int firstIndex, bool orDerived,
                                    bool visibleOnly) const
{
    if (ObjList == nullptr || A == nullptr || B == nullptr)
        return nullptr;
    // Only children of A can join A and B.
    TGShortLine* best = nullptr;
    for (int i = 0; i < A->Children.Count(); ++i) {
        TGeoObj* S = A->Children[i];
        if (S == nullptr || !(orDerived ? S->IsA<TGShortLine>() : S->IsExactly<TGShortLine>()))
            continue;
        // A segment must be a child of both corners, so B is looked for among its parents.
        // Candidates listed before firstIndex are passed over.
        if (!S->IsInValidPart() || S->ListIndex() < firstIndex || !S->Parent.Contains(B) ||
            (visibleOnly && !S->IsVisible()))
            continue;
        // Several segments may join the same corners; the one with the smallest list index wins,
        // whatever the order of A's children.
        if (best == nullptr || S->ListIndex() < best->ListIndex())
            best = static_cast<TGShortLine*>(S);
    }
    return best;
}

TGShortLine* TGPolygon::GetSide(int index) const
{
    const int n = VertexCount();
    if (index < 0 || index >= n)
        return nullptr;
    // Side i runs from corner i to the next one, the last side back to corner 0. Only plain
    // TGShortLine objects qualify, and the result is null where no such segment joins the two
    // corners.
    return FindSegment(VertexObj(index), VertexObj((index + 1) % n), 0, false, false);
}

void TGPolygon::ForEachSide(const std::function<void(TGeoObj*)>& f) const
{
    for (int i = 0; i < VertexCount(); ++i)
        if (TGShortLine* S = GetSide(i))
            f(S);
}

void TGPolygon::WriteMyColour(TColor Value)
{
    TGCurve::WriteMyColour(Value);
    ForEachSide([&](TGeoObj* S) { S->WriteMyColour(Value); });
    // The filling gets a lightened colour instead of the border colour. The corners keep their
    // own, unlike in WriteShowsAlways and WriteIsGrouped, which reach them too.
    if (TGeoObj* A = FillingArea())
        A->WriteMyColour(LightenColor(Value, 0.5));
}

void TGPolygon::ForEachVertexSideAndFilling(const std::function<void(TGeoObj*)>& f) const
{
    for (int i = 0; i < VertexCount(); ++i)
        if (TGeoObj* V = VertexObj(i))
            f(V);
    ForEachSide(f);
    if (TGeoObj* A = FillingArea())
        f(A);
}

void TGPolygon::WriteShowsAlways(bool Value)
{
    TGCurve::WriteShowsAlways(Value);
    ForEachVertexSideAndFilling([&](TGeoObj* GO) { GO->WriteShowsAlways(Value); });
}

void TGPolygon::WriteIsGrouped(bool Value)
{
    TGCurve::WriteIsGrouped(Value);
    ForEachVertexSideAndFilling([&](TGeoObj* GO) { GO->WriteIsGrouped(Value); });
}

void TGPolygon::WriteIsFlagged(bool Value)
{
    // Dragging the filling drags the polygon's free vertices with it.
    const TGeoObj* dragged = ObjList ? ObjList->DraggedObj() : nullptr;
    if (dragged && dragged->IsA<TGArea>() && dragged->Parent.Count() > 0 && dragged->Parent[0] == this)
        for (int i = 0; i < VertexCount(); ++i) {
            TGeoObj* V = VertexObj(i);
            // Only corners without parents are flagged, and ends of a fixed line are left out even
            // when they have none.
            if (V && V->Parent.IsEmpty() && !(V->IsA<TGPoint>() && static_cast<TGPoint*>(V)->IsEndOfFixLine()))
                V->WriteIsFlagged(Value);
        }
    TGCurve::WriteIsFlagged(Value);
}

void TGPolygon::WriteIsBlinking(bool Value)
{
    // An unchanged value ends here, so the sides are not notified again.
    if (Value == IsBlinking())
        return;
    SetBit(gsBlinking, Value);
    const int n = VertexCount();
    // Unlike GetSide, this search also accepts classes derived from TGShortLine.
    for (int i = 0; i < n; ++i)
        if (TGShortLine* S = FindSegment(VertexObj(i), VertexObj((i + 1) % n), 5, true, false))
            S->WriteIsBlinking(Value);
}

void TGPolygon::SetGraphTools(int LineStyleNum, int PointStyleNum, int FillStyleNum, TColor iColor)
{
    // The style goes to the side segments only; the polygon itself stores nothing here.
    ForEachSide([&](TGeoObj* S) { S->SetGraphTools(LineStyleNum, PointStyleNum, FillStyleNum, iColor); });
}

void TGPolygon::DrawIt()
{
    // Recording a locus by dragging a point on the border repaints only the side that carries it.
    if (ObjList == nullptr || Settings().LocusRecState != 4)
        return;
    TGeoObj* P = ObjList->DraggedObj();
    // The dragged object must be a plain point whose only parent is this polygon, because its
    // parameter is read below as a border position.
    if (P == nullptr || !P->IsExactly<TGPoint>() || P->Parent.Count() != 1 || P->Parent[0] != this)
        return;
    const int n = VertexCount();
    // The whole part of the parameter is the side, as in CoordsOnBorder: 2.25 lies on side 2.
    const int k = static_cast<int>(std::floor(std::abs(static_cast<TGPoint*>(P)->BoundParam())));
    if (k < 0 || k >= n)
        return;
    TGeoObj* A = VertexObj(k);
    TGeoObj* B = VertexObj((k + 1) % n);
    if (TGShortLine* S = FindSegment(A, B, 5, true, true)) {
        // The corners are drawn after the side so that it does not cover them.
        S->DrawIt();
        A->DrawIt();
        B->DrawIt();
    }
}

// ===================================================================== equality, texts, menu

bool TGPolygon::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || !GO->IsExactly<TGPolygon>() || GO == this)
        return false;
    const auto* other = static_cast<const TGPolygon*>(GO);
    const int n = VertexCount();
    if (other->VertexCount() != n || n == 0)
        return false;
    // The same corners may start elsewhere and run the other way. The search finds this polygon's
    // first corner in the other one, then both directions are compared from there. A, B, C, D
    // against C, B, A, D gives start = 2, and going backwards matches.
    int start = -1;
    for (int i = 0; i < n && start < 0; ++i)
        if (other->VertexObj(i) == VertexObj(0))
            start = i;
    if (start < 0)
        return false;
    bool forwards = true, backwards = true;
    for (int i = 0; i < n; ++i) {
        forwards = forwards && other->VertexObj((start + i) % n) == VertexObj(i);
        // Adding n keeps the index from going negative: start = 2, i = 3, n = 4 gives 3.
        backwards = backwards && other->VertexObj((start - i + n) % n) == VertexObj(i);
    }
    return forwards || backwards;
}

QString TGPolygon::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("N"));
}

bool TGPolygon::IsCompatibleWith(int ClassGroupId) const
{
    switch (ClassGroupId) {
    case CG_MAPPABLE:
    case CG_MACRO_START:
    case CG_POLYGON:
    case CG_CUTTING_LINE:
    case CG_AREA_BOUNDARY: return true;
    default: return TGCurve::IsCompatibleWith(ClassGroupId);
    }
}

void TGPolygon::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    // The line entries without the equation: a polygon has none.
    TGLine::LoadContextMenuEntriesInto(Menu);
    // This relies on the equation entry being the last one that TGLine adds.
    if (!Menu.items.empty())
        Menu.items.pop_back();
}

QString TGPolygon::GetInfo() const
{
    QString s = ObjInfoTexts(OI_Polygon);
    QString list;
    for (int i = 0; i < VertexCount(); ++i)
        list += QStringLiteral(" ? ;");
    // Drops the semicolon after the last placeholder, so a triangle lists three question marks
    // with two separators.
    list.chop(1);
    s += list + QStringLiteral("].");
    // The polygon's name goes in first and the corners follow in order, matching the sequence of
    // the question marks in the text.
    InsertNameOf(this, s);
    for (int i = 0; i < VertexCount(); ++i)
        InsertNameOf(VertexObj(i), s);
    return s;
}

// ===================================================================== loading and state

void TGPolygon::AfterLoading(bool FromXML)
{
    TGCurve::AfterLoading(FromXML);
    // Area, centre and outline are derived from the corners, so they are computed afresh after the
    // inherited loading step.
    UpdateParams();
    if (!ShowsAlways())
        return;
    // All bits are set at the start, and each grouped side removes the groups it is not in: sides
    // with 6 and 3 leave 2. Sides without a group are skipped, as a single one would clear the
    // mask.
    int mask = -1;
    bool any = false;
    ForEachSide([&](TGeoObj* S) {
        if (S->Groups() != 0) {
            mask &= S->Groups();
            any = true;
        }
    });
    if (any)
        AddToGroup(mask);
}

void TGPolygon::SaveState()
{
    TGCurve::SaveState();
    Old_Data.push(area);
}

void TGPolygon::RestoreState()
{
    // area was pushed last, so it has to come off before the inherited state.
    Old_Data.pop(area);
    TGCurve::RestoreState();
}

void TGPolygon::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGCurve::CreateFromDomData(iObjList, DE);
    F_CCTP = false;
    // Derived classes are left out, since their corner count need not equal their number of
    // parents.
    if (IsExactly<TGPolygon>())
        SizeScreenPoints(Parent.Count(), true);
}

void TGPolygon::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    F_CCTP = false;
    // Clamping comes before the narrowing, which would otherwise turn 256 into 0.
    SetMyBrushStyle(static_cast<std::uint8_t>(std::clamp(R.ReadInteger(), 0, 255)));
    // The stored screen points are read past, not trusted: the array is sized from the vertices.
    R.ReadListBegin();
    // The list has to be read to its end even though its values are dropped, or the next read
    // would start in the middle of it.
    while (!R.EndOfList()) {
        (void)R.ReadInteger();
        (void)R.ReadInteger();
    }
    R.ReadListEnd();
    SizeScreenPoints(Parent.Count(), true);
}

void TGPolygon::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    // The size comes from the parents of the source object, not from the blueprint's own; without
    // a source only the closing point remains.
    SizeScreenPoints(GO ? GO->Parent.Count() : 0, true);
}

void TGPolygon::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGCurve::GetSpecialDataFrom(BluePrint, MakNum);
    SizeScreenPoints(BluePrint ? BluePrint->Parent.Count() : Parent.Count(), true);
}

void TGPolygon::RegisterAsMacroStartObject()
{
    // The corners are registered before the polygon itself.
    RegisterParentsAsBound(Parent.Count());
    TGCurve::RegisterAsMacroStartObject();
}

// A polygon with another vertex count than the recorded one cannot stand for it.
void TGPolygon::SetAsStartObject4MacroRun(int MakroNum, int CmdNum)
{
    IMacroSteps* macro = ObjList && ObjList->MakroList ? ObjList->MakroList->MacroSteps(MakroNum) : nullptr;
    const TGeoObj* proto = macro ? macro->StepProtoTyp(CmdNum) : nullptr;
    // proto can be set only when macro is, so macro needs no test of its own inside the branch.
    if (proto && proto->Parent.Count() != Parent.Count()) {
        // The step is still bound to this polygon, but the status is set to -5 and the inherited
        // binding is not run.
        macro->BindStep(CmdNum, this);
        macro->SetStatus(-5);
        return;
    }
    TGCurve::SetAsStartObject4MacroRun(MakroNum, CmdNum);
}

} // namespace planora
