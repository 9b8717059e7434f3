// The line predicates of conditions (parall, ortho, incid) answered by the straight-line classes.
// The term engine only sees opaque objects; the drawing's term view calls these through the hooks
// installed here.
#include "model/GeoTermDrawing.h"
#include "model/ObjCast.h"
#include "primitives/GLine.h"
#include "primitives/RegisterPrimitives.h"

namespace planora {

namespace {

bool Parallel(const TGeoObj* line, const TGeoObj* other)
{
    const TGStraightLine* a = AsA<TGStraightLine>(line);
    const TGStraightLine* b = AsA<TGStraightLine>(other);
    return a && b && a->LiesParallel(b);
}

bool ParallelTo(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2)
{
    const TGStraightLine* a = AsA<TGStraightLine>(line);
    return a && p1 && p2 && a->LiesParallel(p1, p2);
}

bool Orthogonal(const TGeoObj* line, const TGeoObj* other)
{
    const TGStraightLine* a = AsA<TGStraightLine>(line);
    const TGStraightLine* b = AsA<TGStraightLine>(other);
    return a && b && a->LiesOrthogonal(b);
}

bool OrthogonalTo(const TGeoObj* line, const TGeoObj* p1, const TGeoObj* p2)
{
    const TGStraightLine* a = AsA<TGStraightLine>(line);
    return a && p1 && p2 && a->LiesOrthogonal(p1, p2);
}

bool Includes(const TGeoObj* line, double x, double y)
{
    return line && line->IsA<TGLine>() && static_cast<const TGLine*>(line)->Includes(x, y);
}

} // namespace

void InstallTermLinePredicates()
{
    SetTermLinePredicates({Parallel, ParallelTo, Orthogonal, OrthogonalTo, Includes});
}

} // namespace planora
