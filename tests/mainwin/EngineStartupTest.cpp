#include "mainwin/shared/EngineStartup.h"

#include "math/TermTree.h"
#include "model/GeoObj.h"
#include "platform/ResourceStrings.h"

#include <gtest/gtest.h>

using namespace planora;

TEST(EngineStartup, RegistersEveryClassFamilyOnceAndTheTexts)
{
    InitEngine();
    const ClassRegistry<TGeoObj>& reg = GeoClassRegistry();
    const int count = reg.Count();
    // One class of each unit that registers: model, coordinate system, points and lines, circles,
    // constructed lines, placeholders, term primitives, verging lines, numbers, angles and areas,
    // measurements.
    for (const char* name : {"TGeoObj", "TGOrigin", "TGPoint", "TGStraightLine", "TGCircle", "TGLot", "TGUnknown",
                             "TGCoordPt", "TGXCircle", "TGVergingLine", "TGNumberObj", "TGTermObj", "TGAngle",
                             "TGArea", "TGDistLine", "TGAngleWidth", "TGAreaSize", "TGArc", "TGCircle3P", "TGMappedCircle"})
        EXPECT_NE(reg.Create(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_FALSE(ResStr(RS_SyntaxError).isEmpty());

    InitEngine();
    EXPECT_EQ(reg.Count(), count);
}
