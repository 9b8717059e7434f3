/*
 * Works out the circle through three parent points, or a straight line when they are collinear.
 * UpdateParams reads the parents and sets either centre, radius and rim point or the line image,
 * and Init links the parents before running it. The parameter methods build on the base circle's
 * and refuse the straight form.
 */
#include "primitives/GCircle3P.h"

#include "math/LineCircle.h"
#include "support/GlobVars.h"

#include <cmath>

namespace planora {

void TGCircle3P::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, TGeoObj* iP3, bool iis_visible)
{
    InitMappedBase(iObjList);
    BecomesChildOf(iP1);
    BecomesChildOf(iP2);
    BecomesChildOf(iP3);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

bool TGCircle3P::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || &GO->GetClassInfo() != &GetClassInfo() || Parent.Count() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!GO->Parent.Contains(Parent[i]))
            return false;
    return true;
}

void TGCircle3P::AfterLoading(bool FromXML)
{
    // No mapping: the orientation stays as loaded.
    TGCircle::AfterLoading(FromXML);
    dv = TVector3(0, 0, 0, 1);
}

void TGCircle3P::UpdateParams()
{
    // Cleared first, so that each early return below leaves the object invalid.
    WriteDataValid(false);
    const TGeoObj* P1 = ParentAt(0);
    const TGeoObj* P2 = ParentAt(1);
    const TGeoObj* P3 = ParentAt(2);
    if (P1 == nullptr || P2 == nullptr || P3 == nullptr || !P1->DataValid() || !P2->DataValid() || !P3->DataValid())
        return;
    double cx = 0, cy = 0;
    // For (0, 0), (2, 0) and (0, 2) the centre is (1, 1) and the radius, its distance from P1,
    // about 1.414. A centre that is not finite takes the straight-line branch.
    if (Circumcenter(P1->X, P1->Y, P2->X, P2->Y, P3->X, P3->Y, cx, cy) && std::isfinite(cx) && std::isfinite(cy)) {
        dv = TVector3(cx, cy, std::hypot(P1->X - cx, P1->Y - cy), 1);
        X1 = dv.X;
        Y1 = dv.Y;
        Radius = dv.Z;
        PlaceRimAtAngleZero();
    } else {
        double ux = 0, uy = 0;
        TVector3 g;
        if (!LongestSideDir(P1->X, P1->Y, P2->X, P2->Y, P3->X, P3->Y, ux, uy) ||
            !HesseLineByPointDir(P2->X, P2->Y, ux, uy, g))
            return;
        SetLineImage(g, P2->X, P2->Y, ux, uy);
    }
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGCircle3P::GetInfo() const
{
    return FillInfoTemplate(this, ObjInfoTexts(OI_Circle3P), {this, ParentAt(0), ParentAt(1), ParentAt(2)});
}

bool TGCircle3P::GetCoordsFromParam(double param, double& px, double& py) const
{
    return !IsDegenerated() && TGCircle::GetCoordsFromParam(param, px, py);
}

bool TGCircle3P::GetParamFromCoords(double px, double py, double& param) const
{
    return !IsDegenerated() && TGCircle::GetParamFromCoords(px, py, param);
}

TGPoint* TGCircle3P::GetParentPointOnSelf(int nr) const
{
    // nr counts from 1, so nr = 2 means Parent[1]. A parent that is not a point gives null.
    if (nr < 1 || nr > 3 || nr > Parent.Count() || !IsPointObj(Parent[nr - 1]))
        return nullptr;
    return static_cast<TGPoint*>(Parent[nr - 1]);
}

double TGCircle3P::ParamOriginAngle() const
{
    return 0.0;
}

} // namespace planora
