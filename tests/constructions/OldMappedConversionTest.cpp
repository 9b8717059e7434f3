// The conversion of older mapped objects after loading: a fixture drawing with mirrored, moved,
// rotated and stretched points, lines and circles (mirrors: a line, a point, a circle and a
// number, which no mapping can use).
#include "support_main/TestPaths.h"
#include "MappingTestDrawing.h"

#include "constructions/GAffinMapping.h"
#include "constructions/GLocLine.h"
#include "constructions/OldMappedConversion.h"
#include "primitives/GLongLine.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GTermPoint.h"

#include <QFile>

namespace conictest {
namespace {

// Loads drawings that hold older mapped objects and checks what the conversion makes of them.
// Registering the conversion installs a converter that runs during Read, so the tests look at the
// finished drawing in read. An older object becomes an image with two parents, pre-image and
// mapping, under its old number and name, and alike mappings are shared. The derived fixture reads
// the same text once with a converter that goes object by object and once with the one for the
// whole drawing, and compares the saved results.
class OldMappedConversionTest : public MappingDrawing {
protected:
    void SetUp() override
    {
        // The classes have to be registered before the converter, which creates objects of them.
        MappingDrawing::SetUp();
        RegisterOldMappedConversion();
    }
    void TearDown() override
    {
        // The converter is set globally, not per drawing; left in place, it would act on the
        // drawings read by later tests.
        SetOldMappedConverter(nullptr);
        MappingDrawing::TearDown();
    }
    static QByteArray Fixture()
    {
        QFile f((planora::test::FixturesDir() + QStringLiteral("/old_mapped_objects.geo")));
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
        // Parents are updated before their children when the list is run through in order, so a
        // mapping inserted by the conversion has to stand in front of its images.
        for (int i = 0; i <= read->LastValidObjIndex; ++i)
            for (int k = 0; k < read->Items(i)->Parent.Count(); ++k)
                EXPECT_LT(read->IndexOf(read->Items(i)->Parent[k]), i) << read->Items(i)->Name().toStdString();
    }
};

TEST_F(OldMappedConversionTest, OlderObjectsBecomeMappedObjectsOfSharedMappings)
{
    const TGeoReadResult r = Read(Fixture());
    ASSERT_EQ(r.status, TGeoReadResult::Status::Loaded) << r.error.toStdString();
    // The count is of objects left unconverted; they stay in the drawing, as the checks further
    // down show.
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
    // Parent[0] is the pre-image and Parent[1] the mapping. The cast is unchecked, so the loop
    // asserts two parents and the mapping class before it asks for the type.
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
        if (c.shares) {
            // Compares pointers, not data: the two images must hang on the very same mapping
            // object.
            EXPECT_EQ(mappingOf(c.num), mappingOf(c.shares));
        }
        // The coordinates are compared for points alone; lines and circles are checked by class,
        // name, validity and mapping. For A7, (0, 1) turned by 2 about the origin gives (-sin 2,
        // cos 2).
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
    // Both directions of the link are checked, since a replaced parent has to appear in the
    // child's Parent list and the child in its Children.
    EXPECT_EQ(Obj(24)->Parent[0], Obj(16));
    EXPECT_TRUE(Obj(16)->Children.Contains(Obj(24)));
    ExpectDependencyOrder();

    const int count = read->Count();
    // Returns the number of objects it could not convert, so the same two are reported again while
    // the list keeps its length.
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
    // The two that stay are written in their older form and not lost. The search text starts with
    // the opening bracket, so closing tags do not count.
    EXPECT_EQ(saved.count("<MirroredPoint"), 2);
}

// The drawing's conversion against the conversion of one object after the other in list order:
// the same saved drawing (numbers, names, order, links, styles), the same next number.
class OldMappedConversionPathsTest : public OldMappedConversionTest {
protected:
    void SetUp() override
    {
        // The base set-up installs the converter; the affine mapping class is added because one
        // drawing below is saved with such a mapping and read again.
        OldMappedConversionTest::SetUp();
        RegisterAffinMappingClass();
    }
    static int ConvertOneAtATime(TGeoObjListe& D)
    {
        // Collected before anything is converted, because the conversion inserts and replaces
        // objects in the list and would upset a running index. List order puts an older pre-image
        // before the objects that depend on it.
        std::vector<TGeoObj*> older;
        for (int i = 0; i < D.Count(); ++i)
            if (IsOlderClass(D.Items(i)))
                older.push_back(D.Items(i));
        int failed = 0;
        for (TGeoObj* obj : older)
            if (!ConvertOldMappedObject(obj)) {
                // A failed object remains in the drawing, so it may still be used here; after a
                // success the pointer is not touched again.
                obj->WriteDataValid(false);
                ++failed;
            }
        // New mappings have lengthened the list, so the index of the last valid object is moved to
        // the new end.
        D.LastValidObjIndex = D.Count() - 1;
        return failed;
    }
    struct Outcome {
        QByteArray saved;
        int next = 0;
        int dropped = 0;
    };
    Outcome ReadWith(OldMappedConverter converter, const QByteArray& doc)
    {
        // Replaces the converter installed by SetUp; the choice holds until the next call or
        // TearDown.
        SetOldMappedConverter(converter);
        const TGeoReadResult r = Read(doc);
        EXPECT_EQ(r.status, TGeoReadResult::Status::Loaded) << r.error.toStdString();
        // Checked before saving, so a broken link between parents and children is reported by
        // itself and not just as a difference in the bytes.
        EXPECT_TRUE(read->CheckLinks().isEmpty()) << read->CheckLinks().join(u'\n').toStdString();
        // The outcome keeps its own bytes and counts, because the next Read fills read anew.
        return {Bytes(*read), read->NextGeoNum(), r.dropped};
    }
    // Both paths on doc; unconverted: the older objects that stay.
    void ExpectSamePaths(const QByteArray& doc, int unconverted)
    {
        const Outcome single = ReadWith(&ConvertOneAtATime, doc);
        // Runs second on purpose: afterwards read holds the drawing from the whole conversion, and
        // the tests below inspect it there.
        const Outcome whole = ReadWith(&ConvertOldMappedObjects, doc);
        EXPECT_EQ(whole.saved.toStdString(), single.saved.toStdString());
        EXPECT_EQ(whole.next, single.next);
        EXPECT_EQ(whole.dropped, single.dropped);
        EXPECT_EQ(whole.dropped, unconverted);
        // Each unconverted object must be saved as one older element. With two of them and two
        // elements found, 2 - 2 leaves 0; a positive rest means a lost object, a negative one an
        // older object too many.
        for (const char* element : {"Mirrored", "Moved", "Rotated", "Stretched"})
            unconverted -= int(whole.saved.count(QByteArray("<") + element));
        EXPECT_EQ(unconverted, 0) << "older elements saved";
    }
    static QByteArray Named(const char* cls, long long id, const char* name)
    {
        // The start tag is left open so that the caller can add attributes before closing it. An
        // empty name leaves the attribute out, which gives an unnamed object.
        QByteArray e = QByteArray("<") + cls + " id=\"" + QByteArray::number(id) + "\"";
        if (*name != '\0')
            e += QByteArray(" name=\"") + name + "\"";
        return e;
    }
    static QByteArray Point(long long id, const char* name, double x, double y)
    {
        return Named("Point", id, name) + "><position x=\"" + QByteArray::number(x) + "\" y=\"" +
               QByteArray::number(y) + "\" /></Point>";
    }
    static QByteArray Value(int id, const char* name, double v)
    {
        // Inside this class the function hides the fixture's Value(double) and returns text
        // instead of an object. Values have to lie between -10 and 10, the limits written here.
        return Named("Number", id, name) +
               "><appearance visible=\"false\" /><position x=\"-3.6\" y=\"2\" width=\"250\" height=\"33\" "
               "/><value min=\"-10\" actual=\"" +
               QByteArray::number(v) + "\" max=\"10\" quant=\"0.001\" ani_step=\"0.001\" /></Number>";
    }
    // An element with its parents; the stored position only fills the element (the reader
    // recomputes it). A similarity is a line reflection.
    static QByteArray El(const char* cls, int id, const char* name, const char* parents)
    {
        const QByteArray c(cls);
        // The form for points; the branches below swap it by the ending of the class name, so
        // MirroredLine and RotatedLine get two points like Line, and MirroredCircle gets a radius
        // like Circle.
        QByteArray body = "<position x=\"0.5\" y=\"0.25\" />";
        if (c == "Similiarity")
            body.clear();
        else if (c.endsWith("Line") || c == "Segment" || c == "Vector")
            body = "<position x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0.5\" />";
        else if (c.endsWith("Circle"))
            body = "<position x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" /><radius>1</radius>";
        // The parents are numbers joined by semicolons in the order pre-image, reference, measure:
        // 7;6;27 turns object 7 about point 6 by the value of number 27.
        return Named(cls, id, name) + (c == "Similiarity" ? " map_type=\"1\">" : ">") + "<parents>" + parents +
               "</parents>" + body + "</" + c + ">";
    }
    static QByteArray Axes()
    {
        QByteArray objs;
        // The five hidden points take the numbers 1 to 5, so the objects of the cases start at 6.
        for (int id = 1; id <= 5; ++id)
            objs += "<Point id=\"" + QByteArray::number(id) + "\"><appearance visible=\"false\" /><position x=\"0\" "
                                                              "y=\"0\" /></Point>";
        return objs;
    }
};

// Each case is a small drawing as text, read once by each converter. Elements stand in dependency
// order, since an object refers to its parents by number.
TEST_F(OldMappedConversionPathsTest, TheWholeDrawingConvertsAsObjectAfterObject)
{
    // g runs through C and D, so it is the line y = -1; h runs through A and B. Most cases mirror
    // in these two lines, which makes images share a mapping.
    const QByteArray pts = Point(6, "A", 0, 1) + Point(7, "B", 1, 0) + Point(8, "C", -1, -1) + Point(9, "D", 1, -1) +
                           El("Line", 10, "g", "8;9") + El("Line", 11, "h", "6;7");
    // The value f serves as an angle and as a factor. R1 and R2 turn about point 6 by w, while R3
    // turns about the same point by f and needs a mapping of its own.
    const QByteArray measures = Value(27, "w", 1.5) + Value(28, "f", 2) + El("Circle", 29, "k", "6;7") +
                                El("Vector", 30, "v", "8;6");
    // The unconverted count is 2 in one case: X1 is mirrored in a number and X2 has no mirror,
    // while the segment hangs on one converted and one unconverted point. In the last case
    // 2147483647 is the largest 32-bit integer, so a new number cannot be found by adding one to
    // the highest.
    struct Case {
        const char* what;
        QByteArray objects;
        int unconverted;
    } const cases[] = {
        {"unnamed images over two shared mirrors",
         pts + El("MirroredPoint", 12, "", "6;10") + El("MirroredPoint", 13, "", "7;11") +
             El("MirroredPoint", 14, "", "8;10") + El("MirroredPoint", 15, "", "9;11") +
             El("MirroredPoint", 16, "", "6;11") + Point(17, "", 2, 2),
         0},
        {"an older image as mirror, centre, pre-image and parent",
         pts + El("MirroredPoint", 12, "A1", "6;10") + El("MirroredPoint", 13, "B1", "7;12") +
             El("MirroredPoint", 14, "A2", "12;11") + El("MirroredLine", 15, "g1", "10;12") +
             El("Segment", 16, "s", "12;14") + El("MirroredPoint", 17, "B2", "13;15"),
         0},
        {"two alike mappings behind the image: the last one is moved in front",
         pts + El("MirroredPoint", 12, "A1", "6;10") + El("Similiarity", 13, "S1", "10") +
             El("Similiarity", 14, "S2", "10") + El("MappedPoint", 15, "B1", "7;13") +
             El("MappedPoint", 16, "C1", "9;14") + El("MirroredPoint", 17, "D1", "9;10"),
         0},
        {"the default names of new mappings pass over the names in use",
         pts + Point(12, "Abb1", 3, 0) + Point(13, "Abb3", 3, 1) + El("MirroredPoint", 14, "P1", "6;10") +
             El("MirroredPoint", 15, "", "7;6") + El("MirroredPoint", 16, "P2", "8;11"),
         0},
        {"rotations, dilations, translations and inversions of points, lines and circles",
         pts + measures + El("RotatedPoint", 31, "R1", "7;6;27") + El("RotatedPoint", 32, "R2", "8;6;27") +
             El("RotatedPoint", 33, "R3", "7;6;28") + El("StretchedPoint", 34, "S1", "8;6;28") +
             El("RotatedLine", 35, "r", "10;6;27") + El("StretchedLine", 36, "t", "10;6;28") +
             El("MovedLine", 37, "u", "11;30") + El("MovedPoint", 38, "V1", "9;30") +
             El("RotatedCircle", 39, "k1", "29;6;27") + El("StretchedCircle", 40, "k2", "29;6;28") +
             El("MovedCircle", 41, "k3", "29;30") + El("MirroredCircle", 42, "k4", "29;10") +
             El("MirroredPoint", 43, "I1", "9;29") + El("MirroredPoint", 44, "I2", "8;29"),
         0},
        {"objects that cannot be converted between ones that can",
         pts + measures + El("MirroredPoint", 31, "A1", "6;10") + El("MirroredPoint", 32, "X1", "7;27") +
             El("MirroredPoint", 33, "X2", "7") + El("MirroredPoint", 34, "A2", "7;10") +
             El("Segment", 35, "s", "31;32"),
         2},
        {"the largest number: new numbers come from the bottom",
         pts + Point(2147483647, "E", 2, 1) + El("MirroredPoint", 20, "A1", "6;10") +
             El("MirroredPoint", 21, "B1", "2147483647;11") + El("MirroredPoint", 22, "C1", "7;10"),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSamePaths(Doc(Axes() + c.objects), c.unconverted);
    }
    {
        SCOPED_TRACE("fixture");
        // Expects the same two unconverted objects as the test that loads the fixture directly.
        ExpectSamePaths(Fixture(), 2);
    }
}

// A mapping that names an older point twice (an affine rotation with B2 = P1) keeps both entries
// on the new point, which holds the mapping once among its children.
TEST_F(OldMappedConversionPathsTest, ARepeatedOlderParentPassesWhole)
{
    TGPoint* F = Pt(0, 0);
    TGLongLine* g = Add<TGLongLine>(Pt(-1, 1), Pt(1, 1), true);
    auto older = std::make_unique<TGMirrorPt>();
    // (1, 2) mirrored in the line y = 1 gives P1 = (1, 0), built as an older class so that the
    // saved text needs converting.
    older->Init(list.get(), {Pt(1, 2), g}, true);
    TGeoObj* P1 = list->InsertObject(std::move(older));
    auto M = std::make_unique<TGAffinMapping>();
    // P1 is handed over twice, as the second and the last of the five points, which become
    // Parent[1] and Parent[4].
    M->InitAffRot(list.get(), F, P1, Pt(0, 1), Pt(0, -1), P1);
    TGeoObj* rot = list->InsertObject(std::move(M));
    ASSERT_TRUE(rot->DataValid());
    Add<TGMappedPoint>(Pt(2, 0), rot, true);
    const QByteArray doc = Bytes(*list);
    // The drawing in list is still unconverted; saving it supplies the older text for both runs.
    ExpectSamePaths(doc, 0);

    TGeoObj* loaded = read->GetObj(rot->GeoNum());
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Parent.Count(), 5);
    TGeoObj* P = loaded->Parent[1];
    EXPECT_TRUE(P->IsExactly<TGMappedPoint>());
    // Replacing just the first entry that names the older point would leave Parent[4] pointing to
    // an object that is gone.
    EXPECT_EQ(loaded->Parent[4], P);
    // The new point takes over the number, so references by number keep their meaning.
    EXPECT_EQ(P->GeoNum(), P1->GeoNum());
    int links = 0;
    for (int i = 0; i < P->Children.Count(); ++i)
        links += P->Children[i] == loaded ? 1 : 0;
    // Two entries in Parent stand against a single one in Children: adding the child once per
    // entry would give 2 here.
    EXPECT_EQ(links, 1);
    EXPECT_TRUE(loaded->DataValid());
}

// A locus names the points of its path, which do not list it back: its path runs on through the
// new point, no link names the older one freed.
TEST_F(OldMappedConversionPathsTest, ALocusThroughAnOlderPointKeepsItsPath)
{
    // Needed before the locus is made, and again when the saved drawing is read back.
    RegisterLocusClasses();
    TGShortLine* S = Add<TGShortLine>(Pt(-1, -1), Pt(1, -1), true);
    // Moving this point along the segment drives the chain: Q is its mirror image in y = 1, here
    // (0.5, 3), and mid lies halfway between (0, 2) and Q, here (0.25, 2.5).
    TGPoint* onS = BoundPt(S, 0.5, -1);
    TGLongLine* g = Add<TGLongLine>(Pt(-1, 1), Pt(1, 1), true);
    auto older = std::make_unique<TGMirrorPt>();
    older->Init(list.get(), {onS, g}, true);
    TGeoObj* Q = list->InsertObject(std::move(older));
    TGeoObj* mid = Add<TGMiddlePt>(Pt(0, 2), Q, true);
    // The locus as the recording command makes it, along the dependency path.
    auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), mid)));
    // The order counts: the first UpdateParams runs while the drag list of onS is filled. After
    // the list is reset the locus is made dynamic, gets its parent list and is computed once more
    // from it.
    list->FillDragList(onS);
    L->UpdateParams();
    list->ResetDragList(true);
    L->WriteIsDynamic(true);
    L->ResetParentList();
    L->UpdateParams();
    ASSERT_TRUE(L->Parent.Contains(Q));
    // The link runs one way. A conversion that followed just the Children of Q would miss the
    // locus and leave its Parent entry naming a freed object.
    ASSERT_FALSE(Q->Children.Contains(L));
    ExpectSamePaths(Bytes(*list), 0);

    const TGeoObj* loaded = read->GetObj(L->GeoNum());

    const TGeoObj* successor = read->GetObj(Q->GeoNum());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(successor, nullptr);
    EXPECT_TRUE(successor->IsExactly<TGMappedPoint>());
    ASSERT_EQ(loaded->Parent.Count(), L->Parent.Count());
    for (int k = 0; k < loaded->Parent.Count(); ++k) {
        // Membership shows that the entry names an object of the loaded drawing; the equal number
        // at the same place shows that the path kept its order.
        EXPECT_TRUE(read->IsMember(loaded->Parent[k])) << k;
        EXPECT_EQ(loaded->Parent[k]->GeoNum(), L->Parent[k]->GeoNum()) << k;
    }
    EXPECT_TRUE(loaded->DataValid());
}

// A mapping is found when type, reference object and measure all agree, and the result is its
// index in the list. The last three calls each break one condition (no angle, reference and
// measure swapped, another type) and yield -1.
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
