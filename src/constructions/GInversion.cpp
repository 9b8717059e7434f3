// The reflection in a circle: points, lines to circles through the centre and back, circles.
#include "constructions/GMappings.h"

#include "math/LineCircle.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"

#include <cmath>

namespace planora {

// Reflects points, lines and circles in the parent circle. UpdateParams copies that circle's
// centre and radius into invData, and the mapping methods read this copy, so it has to run between
// a change of the circle and the next mapping. Lines and circles share one TVector3 form, with tag
// 0 for a line and 1 for a circle, and each of the two methods hands the other kind over to its
// partner.
void TGInversion::Init(TGeoObjListe* iObjList, TGeoObj* iCircle)
{
    TGTransformation::Init(iObjList, MapInversion);
    invData = TVector3(0, 0, 0, 1);
    if (iCircle)
        BecomesChildOf(iCircle);
    UpdateParams();
}

void TGInversion::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    // The common element only: whatever "map_type" holds, even no number, the type is 20.
    TGeoObj::CreateFromDomData(iObjList, DE);
    fType = MapInversion;
    invData = TVector3(0, 0, 0, 1);
}

void TGInversion::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGTransformation::GetSpecialDataFrom(BluePrint, MakNum);
    fType = MapInversion;
    invData = TVector3(0, 0, 0, 1);
}

void TGInversion::UpdateParams()
{
    const TGeoObj* k = Parent.Count() > 0 ? Parent[0] : nullptr;
    if (k == nullptr || !k->IsA<TGCircle>() || !k->DataValid()) {
        WriteDataValid(false);
        return;
    }
    const auto* c = static_cast<const TGCircle*>(k);
    invData = TVector3(c->X1, c->Y1, c->Radius, 1);
    WriteDataValid(std::isfinite(c->X1) && std::isfinite(c->Y1) && std::isfinite(c->Radius));
}

bool TGInversion::GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const
{
    if (!DataValid())
        return false;
    const double dx = pt.x - invData.X, dy = pt.y - invData.Y, n = std::hypot(dx, dy);
    if (n < Settings().DistEps)
        return false;   // the centre has no image
    // The distances of a point and its image from the centre multiply to the squared radius: with
    // radius 2, a point 4 away gets f = (2/4)(2/4) = 0.25 and lands 1 away.
    const double f = (invData.Z / n) * (invData.Z / n);
    bpt = TFloatPoint{invData.X + f * dx, invData.Y + f * dy};
    return true;
}

bool TGInversion::GetMappedLine(const TVector3& lineEq, TVector3& res) const
{
    if (lineEq.tag == 1)
        return GetMappedCircle(lineEq, res);
    if (!DataValid())
        return false;
    // The normal must have unit length, so that s is the signed distance of the centre. Radius 2
    // round the origin and the line x = 4 give s = -4 and the foot (4, 0) with image (1, 0). The
    // circle has its diameter from the centre to that image: middle (0.5, 0), radius 0.5.
    const double s = lineEq.X * invData.X + lineEq.Y * invData.Y + lineEq.Z;
    // The same tolerance as for the centre itself: a line that close passes through it.
    if (std::abs(s) < Settings().DistEps) {
        res = lineEq;
        res.tag = 0;
        return true;
    }
    TFloatPoint F2;
    if (!GetMappedPoint({invData.X - s * lineEq.X, invData.Y - s * lineEq.Y}, F2))
        return false;
    res = TVector3((invData.X + F2.x) / 2, (invData.Y + F2.y) / 2, std::hypot(invData.X - F2.x, invData.Y - F2.y) / 2,
                   1);
    return true;
}

bool TGInversion::GetMappedCircle(const TVector3& circ, TVector3& res) const
{
    if (circ.tag == 0)
        return GetMappedLine(circ, res);
    if (!DataValid())
        return false;
    double ux = circ.X - invData.X, uy = circ.Y - invData.Y;
    // Concentric circles have no line of centres. Any direction serves then, while a zero one
    // would define no line to intersect.
    if (std::hypot(ux, uy) < Eps) {
        ux = 1;
        uy = 0;
    }
    // The diameter of the circle on the line through the two centres.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool ok1 = false, ok2 = false;
    // The middle of the image is not the image of the middle, so both ends are mapped. With radius
    // 2 round the origin, a circle of radius 1 round (3, 0) has its ends at 2 and 4; they map to 2
    // and 1, giving middle 1.5 and radius 0.5.
    IntersectLineCircle(circ.X, circ.Y, circ.Z, circ.X, circ.Y, circ.X + ux, circ.Y + uy, x1, y1, x2, y2, ok1, ok2);
    if (!ok1 || !ok2)
        return false;
    TFloatPoint S1, S2;
    const bool has1 = GetMappedPoint({x1, y1}, S1), has2 = GetMappedPoint({x2, y2}, S2);
    if (has1 && has2) {
        res = TVector3((S1.x + S2.x) / 2, (S1.y + S2.y) / 2, std::hypot(S1.x - S2.x, S1.y - S2.y) / 2, 1);
        return true;
    }
    if (!has1 && !has2)
        return false;
    // Through the centre: the line through the image of the other end of the diameter.
    const TFloatPoint S = has1 ? S1 : S2;
    TVector3 g;
    if (!HesseLineByPointNormal(S.x, S.y, ux, uy, g))
        return false;
    g.tag = 0;
    res = g;
    return true;
}

QString TGInversion::GetInfo() const
{
    return FillInfoTemplate(this, ResourceStrings::Get(RS_InfoInversion),
                            {this, Parent.Count() > 0 ? Parent[0] : nullptr});
}

void TGInversion::SaveState()
{
    TGTransformation::SaveState();
    for (double v : {invData.X, invData.Y, invData.Z})
        Old_Data.push(v);
}

void TGInversion::RestoreState()
{
    // The values come back in the reverse of the order in which SaveState pushed them, and the
    // base class, which pushed first, restores last.
    for (double* v : {&invData.Z, &invData.Y, &invData.X})
        Old_Data.pop(*v);
    TGTransformation::RestoreState();
}

} // namespace planora
