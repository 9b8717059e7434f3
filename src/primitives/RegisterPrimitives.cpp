#include "primitives/RegisterPrimitives.h"

#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/PrimitiveTexts.h"

namespace planora {

void RegisterPrimitiveClasses()
{
    RegisterPrimitiveTexts();
    ClassRegistry<TGeoObj>& reg = GeoClassRegistry();
    // The start-up order of the drawing classes, as far as they are primitives of this unit.
    reg.Register<TGPoint>();
    reg.Register<TGLine>();
    reg.Register<TGStraightLine>();
    reg.Register<TGShortLine>();
    reg.Register<TGHalfLine>();
    reg.Register<TGLongLine>();
    reg.Register<TGBaseLine>();
    reg.Register<TGFixLine>();
    reg.Register<TGVector>();
    reg.Register<TGMirrorLine>();
    reg.Register<TGMirrorLongLine>();
    reg.Register<TGMovedLongLine>();
    reg.Register<TGRotatedLongLine>();
    reg.Register<TGStretchedLongLine>();
    reg.Register<TGOLLongLine>();
    reg.Register<TGMappedLine>();
    InstallTermLinePredicates();
}

} // namespace planora
