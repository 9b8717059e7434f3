#include "constructions/DerivedClasses.h"

#include "constructions/DerivedTexts.h"
#include "constructions/GAffinMapping.h"
#include "constructions/GCheckControl.h"
#include "constructions/GConic.h"
#include "constructions/GDoubleIntersection.h"
#include "constructions/GFunktion.h"
#include "constructions/GImage.h"
#include "constructions/GIntArea.h"
#include "constructions/GLocLineKinds.h"
#include "constructions/GLocLine.h"
#include "constructions/GMappedConic.h"
#include "constructions/GMappings.h"
#include "constructions/GObjGroup.h"
#include "constructions/GPolygon.h"
#include "constructions/Makro.h"
#include "constructions/OldMappedConversion.h"
#include "constructions/Placeholder.h"
#include "constructions/XXCode.h"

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
    RegisterDerivedCurveTexts();
    GeoClassRegistry().Register<TGFunktion>();
    RegisterAreaClasses();
    RegisterLocusKindClasses();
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
    RegisterIntersectionObjectClasses();
    RegisterCheckControlClasses();
    RegisterObjGroupClasses();
    RegisterPolygonClasses();
    RegisterMakroUnit();
}

void RegisterPictureTextModule()
{
    // the decoding table of the picture-text encoding
    BuildXXDecodeTable();
}

void RegisterPictureModule()
{
    // pictures, mapped pictures, the set square
    RegisterPictureClasses();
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
