/*
 * Answers distance, hit and position questions for curves known by samples, and carries their
 * screen polylines across a temporary change of state. World-space questions walk `points`, where
 * an invalid entry breaks the curve, while the hit test measures `IntPointLists` in pixels.
 * SaveState and RestoreState share the Old_Data stack with TGLine, so their pushes and pops must
 * mirror each other.
 */
#include "primitives/GCurve.h"

#include "math/LineCircle.h"
#include "model/GeoObjListe.h"
#include "platform/LegacyStream.h"
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {
constexpr double Far = 1e300;

bool Usable(const TVector3* v)
{
    return v != nullptr && v->IsValid();
}
} // namespace

// The list stands by itself: a group not named here gets false without TGLine being asked, so a
// group that TGLine accepts has to be repeated to reach curves.
bool TGCurve::IsCompatibleWith(int ClassGroupId) const
{
    switch (ClassGroupId) {
    case CG_NAMEABLE:
    case CG_MAPPABLE:
    case CG_LINE:
    case CG_PARENT_OBJ:
    case CG_STYLED:
    case CG_TANGENT_CURVE:   // a tangent or normal can be laid to every curve
    case CG_ANY: return true;
    default: return false;
    }
}

double TGCurve::PolylineDistance(TPoint M) const
{
    double best = Far;
    for (const auto& line : IntPointLists) {
        if (line.size() < 2)
            continue;
        for (size_t j = 1; j < line.size(); ++j)
            best = std::min(best, DistPt2Segment(line[j - 1].x(), line[j - 1].y(), line[j].x(), line[j].y(), M.x, M.y));
    }
    return best;
}

bool TGCurve::IsNearMouse()
{
    // Every segment is measured: a walk that looks only at local minima of the vertex distance
    // misses the ends of open curves and long segments next to a minimum.
    if (ObjList == nullptr || IntPointLists.empty())
        return false;
    return PolylineDistance(ObjList->LastMousePos()) < Settings().CatchDistance;
}

void TGCurve::SaveState()
{
    TGLine::SaveState();
    // Counts are pushed after what they count, because the stack is read backwards. Polylines of 3
    // and 2 points push 6 coordinates, 3, 4 coordinates, 2, and finally 2 for the number of lines.
    for (const auto& line : IntPointLists) {
        for (const QPoint& p : line) {
            Old_Data.push(static_cast<std::int32_t>(p.x()));
            Old_Data.push(static_cast<std::int32_t>(p.y()));
        }
        Old_Data.push(static_cast<std::int32_t>(line.size()));
    }
    Old_Data.push(static_cast<std::int32_t>(IntPointLists.size()));
}

void TGCurve::RestoreState()
{
    IntPointLists.clear();
    std::int32_t lines = 0;
    Old_Data.pop(lines);
    IntPointLists.resize(static_cast<size_t>(std::max(lines, 0)));
    for (auto it = IntPointLists.rbegin(); it != IntPointLists.rend(); ++it) {
        std::int32_t n = 0;
        Old_Data.pop(n);
        it->resize(static_cast<size_t>(std::max(n, 0)));
        for (auto p = it->rbegin(); p != it->rend(); ++p) {
            std::int32_t x = 0, y = 0;
            Old_Data.pop(y);
            Old_Data.pop(x);
            *p = QPoint(x, y);
        }
    }
    TGLine::RestoreState();
}

double TGCurve::Dist(double xm, double ym)
{
    LastDist = Far;
    // The nearest sample picks the place, then the segments to its two neighbours refine the
    // distance. A nearest sample outside the window ends the search with 1e300.
    const int a = points.GetPtIndexNextToXY(xm, ym);
    const TVector3* A = points.GetItem(a);
    if (A == nullptr || ObjList == nullptr || !ObjList->LogWinContains(A->X, A->Y))
        return LastDist;
    double b = std::hypot(xm - A->X, ym - A->Y);
    for (int n : {a - 1, a + 1}) {
        const TVector3* N = points.GetItem(n);
        if (Usable(N) && ObjList->LogWinContains(N->X, N->Y))
            b = std::min(b, DistPt2Segment(A->X, A->Y, N->X, N->Y, xm, ym));
    }
    LastDist = std::min(LastDist, b);
    return LastDist;
}

bool TGCurve::GetLinePtWithMinMouseDist(double xm, double ym, double /*quant*/, double& px, double& py)
{
    double t = 0;
    if (!GetParamFromCoords(xm, ym, t))
        return false;
    return GetCoordsFromParam(t, px, py);
}

// px, py go in as the reference position and come out as the crossing nearest to it; without a
// crossing they stay unchanged and the result is false.
bool TGCurve::GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py)
{
    if (EP == nullptr)
        return false;
    double bx = 1e10, by = 1e10;
    auto nearer = [&](double x, double y) {
        return std::hypot(x - px, y - py) < std::hypot(bx - px, by - py);
    };
    int i = 0;
    while (i < points.Count() && !Usable(points.GetItem(i)))
        ++i;
    if (i < points.Count()) {
        const TVector3* S = points.GetItem(i);
        double dist = std::hypot(S->X - EP->X, S->Y - EP->Y);
        for (;;) {
            const bool outside = r < dist;
            ++i;
            while (i < points.Count() && !(Usable(points.GetItem(i)) && Usable(points.GetItem(i - 1))))
                ++i;
            if (i >= points.Count())
                break;
            const TVector3* P = points.GetItem(i - 1);
            const TVector3* Q = points.GetItem(i);
            // A segment that starts outside the circle may cut it and end outside again, so its
            // closest approach counts; from inside, the far end decides. With r = 5 around the
            // origin, (-10, 3) to (10, 3) passes at distance 3 and crosses at x = 4 and x = -4.
            dist = outside ? DistPt2Segment(P->X, P->Y, Q->X, Q->Y, EP->X, EP->Y) : std::hypot(Q->X - EP->X, Q->Y - EP->Y);
            const double len = std::hypot(Q->X - P->X, Q->Y - P->Y);
            if ((r < dist) != outside && len > Eps) {
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                bool ok1 = false, ok2 = false;
                IntersectLineCircle(EP->X, EP->Y, r, P->X, P->Y, Q->X, Q->Y, x1, y1, x2, y2, ok1, ok2);
                const std::pair<double, double> sols[2] = {{x1, y1}, {x2, y2}};
                const bool oks[2] = {ok1, ok2};
                for (int k = 0; k < 2; ++k) {
                    // P + Q - 2s is twice the offset of the solution from the midpoint, so on the
                    // segment it is at most len long.
                    const auto [sx, sy] = sols[k];
                    // A crossing exactly at a sample counts: a strict test would lose it on both
                    // segments that meet there.
                    const bool onSegment = std::hypot(P->X + Q->X - 2 * sx, P->Y + Q->Y - 2 * sy) <= len * (1 + 1e-9);
                    if (oks[k] && onSegment && nearer(sx, sy)) {
                        bx = sx;
                        by = sy;
                    }
                }
            }
            // dist held the closest approach of this segment; the next one starts at Q and needs
            // the distance of that end.
            if (!outside)
                dist = std::hypot(Q->X - EP->X, Q->Y - EP->Y);
        }
    }
    // The start value (1e10, 1e10) lies beyond the limit and so means no crossing; the negated
    // comparison also turns a NaN away.
    if (!(std::hypot(bx, by) < 1e10))
        return false;
    px = bx;
    py = by;
    return true;
}

void TGCurve::GetDataVector(TVector3& /*v*/) const
{
}

// ===================================================================== legacy records

TOLPoint TOLPoint::Load(TLegacyReader& S)
{
    TOLPoint p;
    p.x = S.ReadDouble();
    p.y = S.ReadDouble();
    return p;
}

TOLPoint TOLPoint::Load32(TValueReader& R)
{
    TOLPoint p;
    p.x = R.ReadFloat();
    p.y = R.ReadFloat();
    return p;
}

} // namespace planora
