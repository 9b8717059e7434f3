/*
 * Computes the image of a conic or circle by sending the coefficients of the curve through a
 * mapping, not by mapping single points. Parent 0 is the pre-image and parent 1 the mapping, and
 * the other methods rely on that order. Each update reads the pre-image's coefficients, maps them,
 * takes the orientation and hands the result to the conic base. Bound points use the parameter of
 * the pre-image, so both conversions go through it and the mapping.
 */
#include "constructions/GMappedConic.h"

#include "constructions/GMappings.h"
#include "platform/ResourceStrings.h"
#include "primitives/GCircle.h"
#include "primitives/GMappedCircle.h"

#include <cmath>

namespace planora {

void TGMappedConic::Init(TGeoObjListe* iObjList, TGeoObj* iPO, TGeoObj* iMapObj, bool iis_visible)
{
    InitConicBase(iObjList, {iPO, iMapObj});
    TCoeff6 k{};
    // Stays the type when the pre-image yields no coefficients. A circle counts as an ellipse too.
    int type = ConicEllipse;
    if (PreImageCoefficients(k, type))
        FConicType = type;
    TakeOrientation();
    UpdateParams();
    if (iis_visible)
        WriteShowsAlways(true);
}

TGTransformation* TGMappedConic::Mapping() const
{
    return Parent.Count() > 1 ? AsTransformation(Parent[1]) : nullptr;
}

bool TGMappedConic::PreImageCoefficients(TCoeff6& k, int& type) const
{
    const TGeoObj* pre = ParentAt(0);
    if (pre == nullptr)
        return false;
    if (pre->IsA<TGConic>()) {
        const auto* c = static_cast<const TGConic*>(pre);
        k = c->coeff();
        type = c->FConicType;
        return true;
    }
    if (pre->IsA<TGCircle>()) {
        static_cast<const TGCircle*>(pre)->GetConicCoeff(k);
        type = ConicEllipse;
        return true;
    }
    return false;
}

void TGMappedConic::TakeOrientation()
{
    const TGeoObj* pre = ParentAt(0);
    // Two reversals cancel out: a reversing mapping of a reversed curve gives one that is not
    // reversed.
    if (const TGTransformation* map = Mapping())
        SetIsReversed(map->IsReversing() != (pre != nullptr && pre->IsReversed()));
}

void TGMappedConic::UpdateParams()
{
    // Set first, so that each early return below leaves the conic not valid.
    MarkNotValid();
    const TGTransformation* map = Mapping();
    TCoeff6 k{}, image{};
    int type = ConicNone;
    if (Parent.Count() != 2 || !AllParentsValid() || map == nullptr || !PreImageCoefficients(k, type) ||
        !map->GetMappedConic(k, image))
        return;
    TakeOrientation();
    TakeCoefficients(image, false, -1);
}

void TGMappedConic::AfterLoading(bool FromXML)
{
    TGConic::AfterLoading(FromXML);
    TakeOrientation();
}

bool TGMappedConic::IsClosedLine() const
{
    const TGeoObj* pre = ParentAt(0);
    return pre != nullptr && pre->IsA<TGParentObj>() && static_cast<const TGParentObj*>(pre)->IsClosedLine();
}

TGPoint* TGMappedConic::GetParentPointOnSelf(int /*nr*/) const
{
    return nullptr;
}

QString TGMappedConic::GetInfo() const
{
    QString s = ResourceStrings::Get(RS_InfoMappedConic);
    InsertNameOf(this, s);
    InsertNameOf(ParentAt(0), s);
    if (const TGTransformation* map = Mapping())
        s += map->GetLinkableInfo();
    return s;
}

bool TGMappedConic::GetCoordsFromParam(double param, double& px, double& py) const
{
    return MappedPointAtParam(ParentAt(0), Mapping(), param, px, py);
}

bool TGMappedConic::GetParamFromCoords(double px, double py, double& param) const
{
    return PreImageParamOf(ParentAt(0), Mapping(), px, py, param);
}

void RegisterMappedConicClass()
{
    // GetInfo appends the mapping's own text, so those texts are registered along with the class.
    RegisterTransformationTexts();
    GeoClassRegistry().Register<TGMappedConic>();
}

} // namespace planora
