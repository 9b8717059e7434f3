// The mapping commands in the executor: each image checked as a geometric fact, the mapping
// found again or made once, trace lines, what cannot be mapped, the current mapping as a checked
// handle and the matrix edit's result.
#include "ExecutorTestEnv.h"

#include "constructions/GMappings.h"
#include "constructions/GPolygon.h"
#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "mainwin/ConstructionCommands.h"
#include "model/GTermObj.h"
#include "primitives/GArc.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GMappedCircle.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

#include <algorithm>
#include <cmath>

namespace exectest {
namespace {

// Each test builds a small drawing from points with known coordinates, runs mapping commands
// through the executor and compares the results with values worked out by hand. The object to be
// mapped is fed first, then the objects that define the mapping. The image becomes a new drawing
// object whose parents are the pre-image and the mapping, and mode.LastMappingNum carries the
// current mapping from one command to the next. Tests that expect a message box announce its
// answer before the command runs.
class MappingCommands : public ExecutorTest {
protected:
    // LastValidObjIndex is itself a valid index, hence the <=. The result keeps the drawing's
    // order, which LastImage and the tests that index images or polygons rely on.
    template <class T>
    [[nodiscard]] std::vector<T*> ValidOf() const
    {
        std::vector<T*> found;
        for (int i = 0; i <= drawing->LastValidObjIndex; ++i)
            if (drawing->Items(i)->IsA<T>())
                found.push_back(static_cast<T*>(drawing->Items(i)));
        return found;
    }
    // A null P ends only this helper, not the calling test, so callers that go on to use the
    // pointer check it themselves.
    static void ExpectAt(const TGeoObj* P, double x, double y)
    {
        ASSERT_NE(P, nullptr);
        EXPECT_NEAR(P->X, x, 1e-9);
        EXPECT_NEAR(P->Y, y, 1e-9);
    }
    // The mapped point made last.
    [[nodiscard]] TGMappedPoint* LastImage() const
    {
        const auto images = ValidOf<TGMappedPoint>();
        return images.empty() ? nullptr : images.back();
    }
};

TEST_F(MappingCommands, PointImagesWithTheirTraceLines)
{
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    TGPoint* C = AddPoint(0, 0);
    TGeoObj* v = Add<TGVector>(AddPoint(0, 0), AddPoint(2, 1));
    // A right angle from (1, 0) round C to (0, 1), counterclockwise: it takes (x, y) to (-y, x),
    // so (1, 2) goes to (-2, 1).
    TGeoObj* right = Add<TGAngle>(AddPoint(1, 0), C, AddPoint(0, 1));
    TGeoObj* two = drawing->InsertObject(NewGeoObj<TGTermObj>(drawing.get(), QStringLiteral("2"), QString(), false, true));
    // The expected images follow by hand: the x-axis negates y, C negates both coordinates, the
    // vector adds (2, 1) and gives (3, 3), and the factor 2 gives (2, 4).
    struct Row {
        int cmd;
        std::vector<TGeoObj*> defining;
        double x, y;   // image of (1, 2)
        const char* traceClass;
    } rows[] = {
        {CMD_REFLECT_AXIS, {axis}, 1, -2, "TGShortLine"},
        {CMD_REFLECT_POINT, {C}, -1, -2, "TGShortLine"},
        {CMD_TRANSLATE, {v}, 3, 3, "TGVector"},
        {CMD_ROTATE, {C, right}, -2, 1, "TGArc"},
        {CMD_STRETCH, {C, two}, 2, 4, "TGShortLine"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cmd);
        // A fresh point at the same place for each row, so that the parent check below ties the
        // image to this row and not to an earlier one.
        TGPoint* P = AddPoint(1, 2);
        std::vector<TGeoObj*> inputs{P};
        inputs.insert(inputs.end(), r.defining.begin(), r.defining.end());
        ASSERT_TRUE(Enter(r.cmd));
        for (TGeoObj* in : inputs)
            Feed(in);
        ex.ExecuteCommand();
        TGMappedPoint* Q = LastImage();
        ASSERT_NE(Q, nullptr);
        EXPECT_EQ(Q->Parent[0], P);
        ExpectAt(Q, r.x, r.y);
        // The trace joins P and its image, dotted and shown.
        TGeoObj* trace = LastValid();
        EXPECT_EQ(trace->ClassName(), QString::fromLatin1(r.traceClass));
        EXPECT_TRUE(trace->Parent.Contains(P) && trace->Parent.Contains(Q));
        EXPECT_TRUE(trace->ShowsAlways());
        int ls = 0, ps = 0, fs = 0;
        TColor colour = 0;
        // Only the line style is compared; the other variables are there because the call fills
        // them too.
        trace->GetGraphTools(ls, ps, fs, colour);
        EXPECT_EQ(ls, 4);
        // The command must leave its mapping as the current one: the number has to lead to the
        // very object the image depends on.
        const TGeoObj* map = drawing->GetValidObj(mode.LastMappingNum);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map, Q->Parent[1]);
        // For rotation and stretching the first defining object is the centre C; the angle and the
        // factor are tested only through the image's position.
        EXPECT_EQ(map->Parent[0], r.defining[0]);
    }
    EXPECT_EQ(ValidOf<TGSimiliarity>().size(), 5u);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MappingCommands, TraceSettingOffGivesNoTrace)
{
    Settings().AutoTraceReflections = false;
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    Run(CMD_REFLECT_AXIS, {AddPoint(1, 2), axis});
    // With no trace inserted after it, the image itself is the last valid object.
    EXPECT_TRUE(LastValid()->IsA<TGMappedPoint>());
    EXPECT_FALSE(mode.LastAutoTrace);
}

TEST_F(MappingCommands, SameReflectionTwiceReusesTheMappingAndReportsTheImage)
{
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    TGPoint* P = AddPoint(1, 2);
    Run(CMD_REFLECT_AXIS, {P, axis});
    // Counted after the first run, so the number already includes mapping, image and trace; an
    // unchanged count shows that none of them was made twice.
    const int count = ValidCount();
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_REFLECT_AXIS, {P, axis});
    EXPECT_EQ(MessageTexts().back(), "Ein solches Objekt existiert schon und wird daher nicht nochmals erzeugt.");
    EXPECT_EQ(ValidCount(), count);
    EXPECT_EQ(ValidOf<TGSimiliarity>().size(), 1u);
}

TEST_F(MappingCommands, CopyOfAVectorTranslatesWithTheVectorsOwnMapping)
{
    TGeoObj* v = Add<TGVector>(AddPoint(0, 0), AddPoint(2, 1));
    TGeoObj* copy = Add<TGVector>(AddPoint(5, 5), v);
    Run(CMD_TRANSLATE, {AddPoint(1, 2), v});
    TGPoint* P = AddPoint(-1, -1);
    Run(CMD_TRANSLATE, {P, copy});
    // The copy starts at (5, 5) but has the direction (2, 1) of v, so (-1, -1) goes to (1, 0).
    ExpectAt(LastImage(), 1, 0);
    EXPECT_EQ(ValidOf<TGSimiliarity>().size(), 1u);
    // The copy itself has no two points to map.
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_REFLECT_POINT, {copy, AddPoint(0, 0)});
    EXPECT_EQ(MessageTexts().back(), "Die aktuelle Abbildung ist auf dieses Objekt nicht anwendbar.");
}

TEST_F(MappingCommands, LinesAndSegmentsUnderReflectionAndInversion)
{
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    TGPoint* A = AddPoint(1, 1);
    TGPoint* B = AddPoint(3, 2);
    TGeoObj* seg = Add<TGShortLine>(A, B);
    Run(CMD_REFLECT_AXIS, {seg, axis});
    const auto images = ValidOf<TGMappedPoint>();
    ASSERT_EQ(images.size(), 2u);
    ExpectAt(images[0], 1, -1);
    ExpectAt(images[1], 3, -2);
    // The original segment is a TGShortLine as well, so the image is recognised by its parents,
    // the two mapped end points in the order A, B.
    bool imageSegment = false;
    for (TGShortLine* s : ValidOf<TGShortLine>())
        imageSegment = imageSegment || (s->Parent[0] == images[0] && s->Parent[1] == images[1] && s->ShowsAlways());
    EXPECT_TRUE(imageSegment);

    // The line x = 2 inverted in the unit circle: the circle through the centre with diameter 1/2.
    TGeoObj* unit = Add<TGCircle>(AddPoint(0, 0), AddPoint(1, 0));
    TGeoObj* line = Add<TGLongLine>(AddPoint(2, -1), AddPoint(2, 1));
    // The line's nearest point to the centre, (2, 0), goes to (1/2, 0), and its far ends tend to
    // (0, 0). These two points span the diameter, hence centre (0.25, 0) and radius 0.25.
    Run(CMD_REFLECT_CIRCLE, {line, unit});
    ASSERT_TRUE(LastValid()->IsExactly<TGMappedCircle>());
    const auto* image = static_cast<const TGCircle*>(LastValid());
    EXPECT_NEAR(image->X1, 0.25, 1e-9);
    EXPECT_NEAR(image->Y1, 0.0, 1e-9);
    EXPECT_NEAR(image->Radius, 0.25, 1e-9);
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_REFLECT_CIRCLE, {seg, unit});
    EXPECT_EQ(MessageTexts().back(), "Die aktuelle Abbildung ist auf dieses Objekt nicht anwendbar.");
    EXPECT_EQ(ValidOf<TGInversion>().size(), 1u);
}

TEST_F(MappingCommands, FilledPolygonReflectedWithItsFilling)
{
    std::vector<TGeoObj*> v{AddPoint(0, 1), AddPoint(2, 1), AddPoint(1, 3)};
    // The vertex list is closed by repeating its first corner: four entries for a polygon whose
    // VCount is 3.
    v.push_back(v.front());
    TGeoObj* poly = drawing->InsertObject(NewGeoObj<TGPolygon>(drawing.get(), &v, true));
    TGeoObj* area = drawing->InsertObject(NewGeoObj<TGArea>(drawing.get(), poly, true, true));
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    Run(CMD_REFLECT_AXIS, {area, axis});   // the filling stands for its polygon
    const auto polygons = ValidOf<TGPolygon>();
    ASSERT_EQ(polygons.size(), 2u);
    TGPolygon* image = polygons[1];
    ASSERT_EQ(image->VCount(), 3);
    // The same corners as the pre-image's reflections (the image may list them the other way).
    std::vector<std::pair<double, double>> expected, got;
    for (int i = 0; i < 3; ++i) {
        double x = 0, y = 0, ix = 0, iy = 0;
        ASSERT_TRUE(polygons[0]->VertexPos(i, x, y));
        ASSERT_TRUE(image->VertexPos(i, ix, iy));
        expected.emplace_back(x, -y);
        got.emplace_back(ix, iy);
    }
    // Sorting makes the comparison independent of the corner order. The x values 0, 1 and 2 lie
    // far apart, so rounding cannot change the sorted order.
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-9);
    }
    // A reflection turns the orientation round, so the flags must differ, and the areas are
    // compared without their sign.
    EXPECT_NE(image->IsReversed(), polygons[0]->IsReversed());
    EXPECT_NEAR(std::fabs(image->area), std::fabs(polygons[0]->area), 1e-9);
    TGeoObj* filling = nullptr;
    EXPECT_TRUE(image->IsFilled(filling));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(MappingCommands, CurrentMappingIsACheckedHandle)
{
    TGeoObj* axis = Add<TGLongLine>(AddPoint(-1, 0), AddPoint(1, 0));
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_REPEAT_MAPPING, {AddPoint(1, 1)});
    EXPECT_EQ(MessageTexts().back(), "Kein Abbildungsobjekt gefunden!");

    Run(CMD_REFLECT_AXIS, {AddPoint(1, 2), axis});
    TGPoint* P = AddPoint(4, 1);
    Run(CMD_APPLY_MAPPING, {P});
    ExpectAt(LastImage(), 4, -1);
    // The mode's number is not reset here, so the next command starts with a number whose object
    // is gone and must report that instead of using it.
    drawing->FreeObject(drawing->GetValidObj(mode.LastMappingNum));
    ui.ExpectMessage(ModalResult::OK);
    Run(CMD_REPEAT_MAPPING, {AddPoint(5, 1)});
    EXPECT_EQ(MessageTexts().back(), "Kein Abbildungsobjekt gefunden!");
}

TEST_F(MappingCommands, MatrixEditChangesTheCurrentMatrixMapping)
{
    auto* M = static_cast<TGMatrixMap*>(drawing->InsertObject(NewGeoObj<TGMatrixMap>(drawing.get(), 19)));
    // No command made this mapping, so the test makes it the current one by hand.
    mode.LastMappingNum = M->GeoNum();
    TGPoint* P = AddPoint(1, 2);
    Run(CMD_APPLY_MAPPING, {P});
    TGMappedPoint* Q = LastImage();
    // The new matrix mapping leaves the point where it is until its entries are edited.
    ExpectAt(Q, 1, 2);
    ex.LastValueWStr = "2";
    host.valueTexts = {"2", "0", "0", "3", "1", "-1"};
    Run(CMD_EDIT_MAPPING, {});
    EXPECT_EQ(M->Mat, (TMatrix32{2, 0, 0, 3, 1, -1}));
    // Q is the same object as before the edit and has followed the matrix: 2*1 + 1 = 3 and 3*2 - 1
    // = 5.
    ExpectAt(Q, 3, 5);

    // The mapping erased while its dialog was open: the answer changes nothing.
    drawing->FreeObject(M);
    host.valueTexts = {"5", "5", "5", "5", "5", "5"};
    ex.LastValueWStr = "5";
    Run(CMD_EDIT_MAPPING, {});
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
} // namespace exectest
