// The conversion of older mapped objects after loading: a fixture drawing with mirrored, moved,
// rotated and stretched points, lines and circles (mirrors: a line, a point, a circle and a
// number, which no mapping can use).
#include "MappingTestDrawing.h"

#include "constructions/GAffinMapping.h"
#include "constructions/OldMappedConversion.h"
#include "primitives/GLongLine.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GTermPoint.h"

#include <QFile>

namespace conictest {
namespace {

class OldMappedConversionTest : public MappingDrawing {
protected:
    void SetUp() override
    {
        MappingDrawing::SetUp();
        RegisterOldMappedConversion();
    }
    void TearDown() override
    {
        SetOldMappedConverter(nullptr);
        MappingDrawing::TearDown();
    }
    static QByteArray Fixture()
    {
        QFile f(QStringLiteral(PLANORA_FIXTURES_DIR "/old_mapped_objects.geo"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    TGeoObj* Obj(int num) const { return read->GetObj(num); }
    static bool IsOlderClass(const TGeoObj* GO)
    {
        return GO->IsA<TGLegacyMappedPt>() || GO->IsA<TGMirrorLine>() || GO->IsA<TGLegacyMappedLine>() ||
               GO->IsA<TGLegacyMappedCircle>();
    }
    // Every object stands behind its parents.
    void ExpectDependencyOrder() const
    {
        for (int i = 0; i <= read->LastValidObjIndex; ++i)
            for (int k = 0; k < read->Items(i)->Parent.Count(); ++k)
                EXPECT_LT(read->IndexOf(read->Items(i)->Parent[k]), i) << read->Items(i)->Name().toStdString();
    }
};

TEST_F(OldMappedConversionTest, OlderObjectsBecomeMappedObjectsOfSharedMappings)
{
    const TGeoReadResult r = Read(Fixture());
    ASSERT_EQ(r.status, TGeoReadResult::Status::Loaded) << r.error.toStdString();
    EXPECT_EQ(r.dropped, 2);   // the mirror that is a number, the mirror without parents

    struct Case {
        int num;
        const char* name;
        const char* cls;
        int mapType;
        int shares;   // the number of another object whose mapping this one shares, or 0
        double x, y;  // a point's image (or a line's / circle's first defining point)
    } const cases[] = {
        {16, "A1", "TGMappedPoint", MapLineReflection, 34, 0, -1},
        {17, "B1", "TGMappedPoint", MapLineReflection, 16, 1, -2},
        {18, "A2", "TGMappedPoint", MapPointReflection, 0, -2, -1},
        {19, "B3", "TGMappedPoint", MapInversion, 0, 0.8, 1.6},
        {20, "B4", "TGMappedPoint", MapTranslation, 0, 1, 3},
        {21, "g1", "TGMappedLine", MapLineReflection, 16, 0, 0},
        {22, "c1", "TGMappedCircle", MapLineReflection, 16, 1, -2},
        {23, "c2", "TGMappedCircle", MapTranslation, 20, 1, 3},
        {29, "B5", "TGMappedPoint", MapRotation, 30, -2, 1},
        {31, "A7", "TGMappedPoint", MapRotation, 0, -std::sin(2.0), std::cos(2.0)},
        {32, "A8", "TGMappedPoint", MapDilation, 0, 0, 2},
    };
    auto mappingOf = [&](int num) { return static_cast<TGTransformation*>(Obj(num)->Parent[1]); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGeoObj* GO = Obj(c.num);
        ASSERT_NE(GO, nullptr);
        EXPECT_EQ(GO->ClassName(), QLatin1String(c.cls));
        EXPECT_EQ(GO->Name(), QLatin1String(c.name));
        EXPECT_TRUE(GO->DataValid());
        ASSERT_EQ(GO->Parent.Count(), 2);
        ASSERT_TRUE(GO->Parent[1]->IsA<TGTransformation>());
        EXPECT_EQ(mappingOf(c.num)->MapType(), c.mapType);
        if (c.shares)
            EXPECT_EQ(mappingOf(c.num), mappingOf(c.shares));
        if (std::string_view(c.cls) == "TGMappedPoint") {
            EXPECT_NEAR(GO->X, c.x, 1e-9);
            EXPECT_NEAR(GO->Y, c.y, 1e-9);
        }
    }
    // Rotations about one centre by different angle objects keep their own mappings.
    EXPECT_NE(mappingOf(29), mappingOf(31));
    // Style kept; the segment now hangs on the new points.
    EXPECT_EQ(Obj(16)->MyColour(), TColor(0x0000FF));
    EXPECT_EQ(Obj(21)->MyPenStyle(), 2);
    EXPECT_EQ(Obj(24)->Parent[0], Obj(16));
    EXPECT_TRUE(Obj(16)->Children.Contains(Obj(24)));
    ExpectDependencyOrder();

    const int count = read->Count();
    EXPECT_EQ(ConvertOldMappedObjects(*read), 2);   // a second run changes nothing
    EXPECT_EQ(read->Count(), count);
    int older = 0;
    for (int i = 0; i < read->Count(); ++i)
        older += IsOlderClass(read->Items(i)) ? 1 : 0;
    EXPECT_EQ(older, 2);
    EXPECT_FALSE(Obj(25)->DataValid());

    const QByteArray saved = Bytes(*read);
    for (const char* element : {"<MovedPoint", "<RotatedPoint", "<StretchedPoint", "<MirroredLine", "<MirroredCircle",
                                "<MovedCircle"})
        EXPECT_FALSE(saved.contains(element)) << element;
    EXPECT_EQ(saved.count("<MirroredPoint"), 2);
}

TEST_F(OldMappedConversionTest, FindMappingIndexLooksBehindTheReferenceObject)
{
    TGPoint* C = Pt(0, 0);
    TGNumberObj* angle = Value(1);
    TGSimiliarity* rot = Sim(MapRotation, C, angle);
    TGSimiliarity* mirror = Sim(MapPointReflection, C);
    EXPECT_EQ(FindMappingIndex(*list, MapRotation, C, angle), list->IndexOf(rot));
    EXPECT_EQ(FindMappingIndex(*list, MapPointReflection, C, nullptr), list->IndexOf(mirror));
    EXPECT_EQ(FindMappingIndex(*list, MapRotation, C, nullptr), -1);
    EXPECT_EQ(FindMappingIndex(*list, MapRotation, angle, C), -1);
    EXPECT_EQ(FindMappingIndex(*list, MapTranslation, C, nullptr), -1);
}

} // namespace
} // namespace conictest
