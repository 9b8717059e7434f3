// Start-up registration of the circle, arc, curve, intersection and constructed-line classes.
#include "primitives/GArc.h"
#include "primitives/GCircle.h"
#include "primitives/GCircle3P.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GCurve.h"
#include "primitives/GIntersection.h"
#include "primitives/GMappedCircle.h"

namespace planora {

// Texts come first, then each class enters one shared registry. The intersection and
// constructed-line classes are entered by helpers of their own, which receive that same registry.
void RegisterCircleClasses()
{
    RegisterCircleTexts();
    // Bound by reference, so all registrations below reach the shared registry and not a copy.
    auto& reg = GeoClassRegistry();
    reg.Register<TGCircle>();
    reg.Register<TGBaseCircle>();
    reg.Register<TGFixCircle>();
    reg.Register<TGOLCircle>();
    reg.Register<TGMappedCircle>();
    reg.Register<TGCircle3P>();
    reg.Register<TGArc>();
    reg.Register<TGMirrorCircle>();
    reg.Register<TGMovedCircle>();
    reg.Register<TGRotatedCircle>();
    reg.Register<TGStretchedCircle>();
    RegisterIntersectionClasses(reg);
    RegisterConstructedLineClasses(reg);
}

} // namespace planora
