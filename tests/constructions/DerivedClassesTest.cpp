// The start-up registration of the derived-construction classes: every class a drawing file can
// name is found by its name once the classes are registered, and a second registration adds none.
#include "constructions/DerivedClasses.h"
#include "model/GeoObj.h"

#include <gtest/gtest.h>

using namespace planora;

TEST(DerivedClasses, EveryClassIsFoundByItsNameAfterStartUp)
{
    RegisterDerivedClasses();
    const auto& reg = GeoClassRegistry();
    const int count = reg.Count();
    for (const char* name :
         {"TGSimiliarity", "TGAffinMapping", "TGInversion", "TGLocLine", "TGEnvelopLine", "TGFunktion",
          "TGMappedLocLine", "TGIntArea", "TGRiemannArea", "TGConic", "TGOLConic", "TGEllipseF", "TGEllipseS",
          "TGEllipseK", "TGParabelF", "TGParabelT", "TGHyperbelF", "TGHyperbelA", "TGMappedConic",
          "TGDoubleIntersection", "TGQuadIntersection", "TGCheckControl", "TGPolygon", "TGRegPoly", "TGMappedRegPoly",
          "TGUnknown", "TGObjGroup", "TGImage", "TGMappedImage", "TGSetsquare"}) {
        EXPECT_NE(reg.Find(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_NE(reg.Create(QString::fromLatin1(name)), nullptr) << name;
    }
    RegisterDerivedClasses();
    EXPECT_EQ(reg.Count(), count);
}
