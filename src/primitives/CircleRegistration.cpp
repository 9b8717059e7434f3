// Start-up registration of the circle, curve, intersection and constructed-line classes.
#include "primitives/GCircle.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GCurve.h"
#include "primitives/GIntersection.h"

namespace planora {

void RegisterCircleClasses()
{
    RegisterCircleTexts();
    auto& reg = GeoClassRegistry();
    reg.Register<TGCircle>();
    reg.Register<TGBaseCircle>();
    reg.Register<TGFixCircle>();
    reg.Register<TGOLCircle>();
    RegisterIntersectionClasses(reg);
    RegisterConstructedLineClasses(reg);
}

} // namespace planora
