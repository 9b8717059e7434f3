#include "model/ParentNeeds.h"

#include "model/GeoObj.h"

namespace planora {

namespace {

// The numbers come from each class's creation and update: what they read of their parents.
constexpr TParentNeed kParentNeeds[] = {
    {"TGShortLine", 2, 2}, {"TGHalfLine", 2, 2},   {"TGLongLine", 2, 2},   {"TGFixLine", 2, 2},
    {"TGVector", 2, 2},    {"TGCircle", 2, 2},     {"TGArc", 3, 3},        {"TGCircle3P", 3, 3},
    {"TGMSenkr", 2, 2},    {"TGSenkr", 2, 2},      {"TGParall", 2, 2},     {"TGWHalb", 3, 3},
    {"TGTangent", 2, 2},   {"TGNormal", 2, 2},     {"TGPolare", 2, 2},     {"TGChordal", 2, 2},
    {"TGLxLPt", 2, 2},     {"TGPol", 2, 2},        {"TGMiddlePt", 1, 2},   {"TGAngle", 3, 3},
    {"TGEllipseF", 3, 3},  {"TGEllipseS", 3, 3},   {"TGEllipseK", 3, 3},   {"TGParabelF", 2, 2},
    {"TGParabelT", 4, 4},  {"TGHyperbelF", 3, 3},  {"TGHyperbelA", 3, 3},  {"TGMappedPoint", 2, 2},
    {"TGMappedLine", 2, 2}, {"TGMappedCircle", 2, 2}, {"TGMappedConic", 2, 2}, {"TGMappedLocLine", 2, 2},
    {"TGMappedRegPoly", 2, 2}, {"TGMappedImage", 2, 2},
    // A measurement measures its parents: a distance at least one point, an angle's width its angle.
    {"TGDistLine", 1, 1},  {"TGAngleWidth", 1, 1}, {"TGAreaSize", 1, 1},
};

} // namespace

const TParentNeed* ParentNeedOf(const QString& className)
{
    for (const TParentNeed& need : kParentNeeds)
        if (className == QLatin1String(need.className))
            return &need;
    return nullptr;
}

const TParentNeed* ParentNeedOf(const TGeoObj& GO)
{
    for (const TParentNeed& need : kParentNeeds)
        if (GO.IsExactlyNamed(need.className))
            return &need;
    return nullptr;
}

int ParentsNeeded(const TParentNeed* need, const TGeoObj* first)
{
    if (need == nullptr)
        return 0;
    return first != nullptr && first->IsKindOf("TGPoint") ? need->afterPoint : need->parents;
}

} // namespace planora
