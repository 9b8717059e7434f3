#pragma once
// The fewest parents an object of a kind needs to be the object it stands for, one table for the
// drawing reader and the macro reader. A kind that is not listed stands with any number (a point
// whose curve is gone is a free point; a conic given by its coefficients has none). A midpoint is
// that of a segment, a circle or a conic, or of two points.
#include <QString>

namespace planora {

class TGeoObj;

struct TParentNeed {
    const char* className;
    int parents;
    int afterPoint;   // when the first parent is a point
};

[[nodiscard]] const TParentNeed* ParentNeedOf(const QString& className);
[[nodiscard]] const TParentNeed* ParentNeedOf(const TGeoObj& GO);
// What need asks of an object whose first parent is first (null: it has none); 0 without a need.
[[nodiscard]] int ParentsNeeded(const TParentNeed* need, const TGeoObj* first);

} // namespace planora
