#include "constructions/DerivedClasses.h"

#include "constructions/GAffinMapping.h"
#include "constructions/GConic.h"
#include "constructions/GLocLine.h"
#include "constructions/GMappedConic.h"
#include "constructions/GMappings.h"
#include "constructions/OldMappedConversion.h"
#include "constructions/Placeholder.h"

namespace planora {

namespace {

// Each module's registration is one row; a module whose classes do not exist yet registers nothing.

void RegisterTransformationModule()
{
    // similarities, affine mappings, inversions
    RegisterTransformationClasses();
    RegisterAffinMappingClass();
    RegisterOldMappedConversion();
}

void RegisterLocusModule()
{
    // loci, envelopes, function graphs, mapped loci, integral and Riemann areas
    RegisterLocusClasses();
}

void RegisterConicModule()
{
    // general conics and the conic kinds
    RegisterConicClasses();
    RegisterMappedConicClass();
}

void RegisterHelperModule()
{
    // double and quadruple intersections, the exercise check, polygons, groups
    RegisterPlaceholderClasses();
}

void RegisterPictureTextModule()
{
    // the decoding table of the picture-text encoding
}

void RegisterPictureModule()
{
    // pictures, mapped pictures, the set square
}

} // namespace

void RegisterDerivedClasses()
{
    RegisterTransformationModule();
    RegisterLocusModule();
    RegisterConicModule();
    RegisterHelperModule();
    RegisterPictureTextModule();
    RegisterPictureModule();
}

} // namespace planora
