// The double intersection object: which points it finds for each pair of curves, the known common
// point, the orientation check against old points, the missing point after a lost common point,
// the parameter distance, undo state, and its file element.
#include "support_main/TestPaths.h"
#include "IntersectionTestDrawing.h"

#include "platform/NumberText.h"
#include "primitives/GArc.h"
#include "primitives/GCircle3P.h"
#include "primitives/GSegment.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace conictest {
namespace {

// Builds pairs of curves from free points, cuts them with a TGDoubleIntersection and compares its
// child points with coordinates worked out by hand. Cut fills a vector in which the position is
// the slot number, so most tests check which slot holds a point as well as where it lies. The
// tests then move a defining point, update the list and look at the same children again, since
// identity across updates is what matters. The derived file fixture adds the way through saved
// bytes: it writes `list`, reads it into `read` and finds objects again by their GeoNum.
class DoubleIntersectionTest : public IntersectionDrawing {
public:
    TGCircle* UnitCircle() { return Add<TGCircle>(Pt(0, 0), Pt(1, 0), true); }
    TGLongLine* Line(double x1, double y1, double x2, double y2) { return Add<TGLongLine>(Pt(x1, y1), Pt(x2, y2), true); }
    // Focus (0, 1) and directrix y = -1. The point (2, 1) has distance 2 from both, so it lies on
    // the curve; the rows with the vertical line x = 2 rely on it.
    TGParabelF* Parabola()   // y = x^2 / 4
    {
        return Add<TGParabelF>(Pt(0, 1), Line(-1, -1, 1, -1), true);
    }
    // Reads X and Y without asking whether P is valid, so callers check DataValid first.
    static double D(const TGeoObj* P, TFloatPoint q) { return std::hypot(P->X - q.x, P->Y - q.y); }
};

// One pair of curves. `build` adds them to the test's list, returns the intersection object and
// leaves its two children in the vector.
struct ComputeRow {
    const char* name;
    std::function<TGDoubleIntersection*(DoubleIntersectionTest&, std::vector<TGIntersectPt*>&)> build;
    // Indexed by slot; nullopt demands that this slot is invalid. A lone point therefore has to
    // sit in the right slot, not just exist.
    std::array<std::optional<TFloatPoint>, 2> want;
    // The formula's order is not part of the answer for two circles.
    bool ordered = true;
};

TEST_F(DoubleIntersectionTest, EachPairOfCurvesGivesItsPointsWithinBothExtents)
{
    using P2 = std::array<std::optional<TFloatPoint>, 2>;
    // The lambdas take `auto&`, which makes `t` a dependent type; without the `template` keyword
    // the `<` after Cut or Add would be parsed as a comparison.
    const std::vector<ComputeRow> rows = {
        {"tangent line: the touching point twice",
         [](auto& t, auto& pts) { return t.template Cut<TGDoubleIntersection>(t.Line(1, -1, 1, 1), t.UnitCircle(), 2, pts); },
         P2{TFloatPoint{1, 0}, TFloatPoint{1, 0}}},
        {"line along its direction",
         [](auto& t, auto& pts) { return t.template Cut<TGDoubleIntersection>(t.Line(0, -2, 0, 2), t.UnitCircle(), 2, pts); },
         P2{TFloatPoint{0, -1}, TFloatPoint{0, 1}}},
        {"segment crossing once",
         [](auto& t, auto& pts) {
             // The line x = 0 meets the circle at y = -1 and y = 1. The segment starts at y =
             // -0.5, so the first point is cut off, and the second stays in slot 1 instead of
             // moving up.
             auto* S = t.template Add<TGShortLine>(t.Pt(0, -0.5), t.Pt(0, 3), true);
             return t.template Cut<TGDoubleIntersection>(S, t.UnitCircle(), 2, pts);
         },
         P2{std::nullopt, TFloatPoint{0, 1}}},
        {"circles apart",
         [](auto& t, auto& pts) { return t.template Cut<TGDoubleIntersection>(t.FixCircle(t.Pt(5, 0), 1), t.UnitCircle(), 2, pts); },
         P2{}},
        {"two circles",
         [](auto& t, auto& pts) { return t.template Cut<TGDoubleIntersection>(t.FixCircle(t.Pt(1, 0), 1), t.UnitCircle(), 2, pts); },
         P2{TFloatPoint{0.5, std::sqrt(0.75)}, TFloatPoint{0.5, -std::sqrt(0.75)}}, false},
        {"three-point circle on collinear points with a line: one point",
         [](auto& t, auto& pts) {
             // Collinear points turn the circle into the line y = 1. The crossing at x = 3 lies
             // outside the span of the three points, from -1 to 2, and still counts: the
             // degenerate circle is unbounded.
             auto* K = t.template Add<TGCircle3P>(t.Pt(-1, 1), t.Pt(0, 1), t.Pt(2, 1), true);
             return t.template Cut<TGDoubleIntersection>(t.Line(3, 0, 3, 2), K, 2, pts);
         },
         P2{TFloatPoint{3, 1}, std::nullopt}},
        {"three-point circle on collinear points with a circle",
         [](auto& t, auto& pts) {
             // Here the degenerate circle is the x-axis, so the unit circle is cut at (-1, 0) and
             // (1, 0), in either order.
             auto* K = t.template Add<TGCircle3P>(t.Pt(-2, 0), t.Pt(0, 0), t.Pt(2, 0), true);
             return t.template Cut<TGDoubleIntersection>(t.UnitCircle(), K, 2, pts);
         },
         P2{TFloatPoint{-1, 0}, TFloatPoint{1, 0}}, false},
        {"line reversed along a conic: first in the line's direction",
         [](auto& t, auto& pts) { return t.template Cut<TGDoubleIntersection>(t.Line(2, 4, 2, 0), t.Parabola(), 2, pts); },
         P2{TFloatPoint{2, 1}, std::nullopt}},
        {"segment parallel to the parabola's axis, beside the curve",
         [](auto& t, auto& pts) {
             // x = 2 meets the parabola at (2, 1) alone, below the segment's lower end at y = 2,
             // so both slots stay empty.
             auto* S = t.template Add<TGShortLine>(t.Pt(2, 2), t.Pt(2, 3), true);
             return t.template Cut<TGDoubleIntersection>(S, t.Parabola(), 2, pts);
         },
         P2{}},
        {"segment parallel to the parabola's axis, through the curve",
         [](auto& t, auto& pts) {
             // The same line, but the segment now starts at y = 0 and contains (2, 1), which takes
             // slot 0.
             auto* S = t.template Add<TGShortLine>(t.Pt(2, 0), t.Pt(2, 3), true);
             return t.template Cut<TGDoubleIntersection>(S, t.Parabola(), 2, pts);
         },
         P2{TFloatPoint{2, 1}, std::nullopt}},
        {"ellipse and a line ordered along it",
         [](auto& t, auto& pts) {
             // The distances from (2, 0) to the foci add up to 3 + 1 = 4, so the vertices are at x
             // = 2 and x = -2. The line runs from x = 3 towards x = -3 and reaches (2, 0) first.
             auto* E = t.template Add<TGEllipseF>(t.Pt(-1, 0), t.Pt(1, 0), t.Pt(2, 0), true);
             return t.template Cut<TGDoubleIntersection>(t.Line(3, 0, -3, 0), E, 2, pts);
         },
         P2{TFloatPoint{2, 0}, TFloatPoint{-2, 0}}},
    };
    // Nothing is removed between rows: the curves of earlier rows stay in the list and are updated
    // along with the new ones.
    for (const ComputeRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<TGIntersectPt*> pts;
        TGDoubleIntersection* DI = row.build(*this, pts);
        list->UpdateAllObjects();
        // Holds for the circles that lie apart as well: having no common point does not invalidate
        // the intersection object, only its slots.
        EXPECT_TRUE(DI->DataValid());
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // The child and the intersection object must agree on validity. ASSERT ends the test
            // here, before a distance is taken from an invalid point.
            ASSERT_EQ(pts[size_t(i)]->DataValid(), row.want[size_t(i)].has_value());
            EXPECT_EQ(DI->IsPointValid(i), row.want[size_t(i)].has_value());
            if (row.want[size_t(i)] && row.ordered) {
                EXPECT_LT(D(pts[size_t(i)], *row.want[size_t(i)]), 1e-7);
            }
            // Both entries of `want` are dereferenced unchecked, so a row with `ordered` false has
            // to name two points.
            if (!row.ordered) {
                EXPECT_LT(std::min(D(pts[size_t(i)], *row.want[0]), D(pts[size_t(i)], *row.want[1])), 1e-7);
            }
        }
        if (!row.ordered) {
            // The nearest-point check above would also pass with both children on the same point;
            // this one demands that they are apart. The unordered rows expect distances of about
            // 1.73 and 2.
            EXPECT_GT(D(pts[0], {pts[1]->X, pts[1]->Y}), 0.5);
        }
        EXPECT_FALSE(DI->IsPointValid(-1));
        EXPECT_FALSE(DI->IsPointValid(2));
    }
}

// R defines both curves, once as the line's first point and once as its second. Reversing the line
// would exchange points ordered along it, yet R has to stay in slot 1 and the computed point in
// slot 0.
TEST_F(DoubleIntersectionTest, AKnownCommonPointIsAlwaysPointOneWhateverTheLineDirection)
{
    for (bool fromRim : {true, false}) {
        SCOPED_TRACE(fromRim);
        TGPoint* M = Pt(0, 0);
        TGPoint* R = Pt(1, 0);
        TGPoint* Q = Pt(-1, 2);
        auto* K = Add<TGCircle>(M, R, true);
        auto* L = fromRim ? Add<TGLongLine>(R, Q, true) : Add<TGLongLine>(Q, R, true);
        std::vector<TGIntersectPt*> pts;
        TGDoubleIntersection* DI = Cut<TGDoubleIntersection>(L, K, 2, pts);
        // The third parent records the known common point, next to the two curves.
        ASSERT_EQ(DI->Parent.Count(), 3);
        EXPECT_EQ(DI->Parent[2], R);
        // Q stays away from x = 1, where the line would be the tangent at R and both points would
        // coincide. The shortest chord, for qx = 0.4, is about 0.57 long, well above the 0.1
        // demanded below.
        for (double qx : {-1.0, -0.3, 0.4}) {
            MoveTo(Q, qx, 2);
            ASSERT_TRUE(pts[1]->DataValid());
            EXPECT_LT(std::hypot(pts[1]->X - R->X, pts[1]->Y - R->Y), 1e-9);
            EXPECT_GT(std::hypot(pts[0]->X - R->X, pts[0]->Y - R->Y), 0.1);
        }
    }
}

TEST_F(DoubleIntersectionTest, OrientationCheckMovesTheChildrenOntoTheOldPoints)
{
    auto* K1 = UnitCircle();
    TGPoint* M2 = Pt(1, 0);
    auto* K2 = FixCircle(M2, 1);
    const TFloatPoint up{0.5, std::sqrt(0.75)}, down{0.5, -std::sqrt(0.75)};
    {
        SCOPED_TRACE("without children nothing happens");
        auto* lone = Add<TGDoubleIntersection>(FixCircle(Pt(1, 0), 1.2), K1, true);
        // Six values are handed over and six are still stored after the check: without children
        // the old data are not used up.
        lone->StoreOldPoints(down.x, down.y, up.x, up.y, true, true);
        lone->CheckOrientation();
        ASSERT_TRUE(lone->imp_Data);
        EXPECT_EQ(lone->imp_Data->Count(), 6);
    }
    // The old first point lies where the formula puts the second: the children trade indices.
    std::vector<TGIntersectPt*> pts;
    TGDoubleIntersection* DI = Cut<TGDoubleIntersection>(K2, K1, 2, pts);
    TFloatPoint first{};
    DI->GetPoint(0, first);
    // Picks whichever point the formula did not put first, so the test holds for either order of
    // the formula.
    const TFloatPoint other = std::hypot(first.x - up.x, first.y - up.y) < 1e-9 ? down : up;
    DI->StoreOldPoints(other.x, other.y, first.x, first.y, true, true);
    DI->UpdateParams();
    DI->CheckOrientation();
    list->UpdateAllObjects();
    // The child objects stay the same and only their indices change: pts[0] now reads slot 1 and
    // so lies on the old first point. The stored data are released once used.
    EXPECT_EQ(pts[0]->PtIndex, 1);
    EXPECT_LT(D(pts[0], other), 1e-9);
    EXPECT_FALSE(DI->imp_Data);
}

TEST_F(DoubleIntersectionTest, OldPointsWithoutValidityWaitUntilTheCirclesMeet)
{
    auto* K1 = UnitCircle();
    TGPoint* M2 = Pt(5, 0);
    auto* K2 = FixCircle(M2, 1);
    std::vector<TGIntersectPt*> pts;
    TGDoubleIntersection* DI = Cut<TGDoubleIntersection>(K2, K1, 2, pts);
    // Which of the two the formula calls first, found on a second object that is not checked.
    std::vector<TGIntersectPt*> probe;
    // Cuts the same two curves but gets no old points, so its children keep showing the plain
    // order of the formula.
    Cut<TGDoubleIntersection>(K2, K1, 2, probe);
    MoveTo(M2, 1, 0);
    const TFloatPoint formulaFirst{probe[0]->X, probe[0]->Y};
    const TFloatPoint formulaSecond{probe[1]->X, probe[1]->Y};
    // Back apart before the old points are stored, so that the check below finds no current points
    // to compare with.
    MoveTo(M2, 5, 0);
    // The old points were invalid: stored where the formula will not put them.
    DI->StoreOldPoints(formulaSecond.x, formulaSecond.y, formulaFirst.x, formulaFirst.y, false, false);
    DI->CheckOrientation();
    // With nothing to compare, the check is put off and the flag keeps it pending.
    EXPECT_TRUE(DI->CheckLater);
    MoveTo(M2, 4, 0);   // still apart: the data wait
    EXPECT_TRUE(DI->CheckLater);
    ASSERT_TRUE(DI->imp_Data);
    MoveTo(M2, 1, 0);
    // With centres 1 apart the circles meet again, and the update itself carries out the pending
    // check. The children end up in the stored order, the reverse of the formula's.
    EXPECT_FALSE(DI->CheckLater);
    EXPECT_LT(D(pts[0], formulaSecond), 1e-9);
    EXPECT_LT(D(pts[1], formulaFirst), 1e-9);
}

TEST_F(DoubleIntersectionTest, ALostCommonPointGetsItsIntersectionPointAfterTheUpdatePass)
{
    TGPoint* M = Pt(0, 0);
    auto* K = Add<TGCircle>(M, Pt(1, 0), true);
    TGPoint* S = Pt(0, 1);
    // Binding S to the circle makes it a point of both curves, as the line starts at S. That is
    // why Cut is asked for one child only and S becomes the third parent.
    S->BecomesChildOf(K);
    S->UpdateParams();
    auto* L = Add<TGLongLine>(S, Pt(2, -1), true);
    std::vector<TGIntersectPt*> pts;
    TGDoubleIntersection* DI = Cut<TGDoubleIntersection>(L, K, 1, pts);
    ASSERT_EQ(DI->Parent.Count(), 3);
    EXPECT_EQ(DI->Parent[2], S);
    // Releasing S does not move it. It still lies at (0, 1) on both curves, so the common point is
    // kept until S really leaves the circle.
    S->ReleaseFromCarrier();
    list->UpdateAllObjects();
    EXPECT_EQ(DI->Parent.Count(), 3) << "still where both curves meet";
    const int before = list->LastValidObjIndex;
    // The line from (0, 1.5) to (2, -1) passes the centre at a distance of about 0.94, so it still
    // cuts the circle twice while S is on neither point. Slot 1 is then left without a point.
    MoveTo(S, 0, 1.5);
    EXPECT_EQ(DI->Parent.Count(), 2);
    EXPECT_EQ(list->LastValidObjIndex, before) << "nothing is inserted during the update";
    EXPECT_TRUE(DI->NeedsIntersectPt());
    // Insertion is a separate step after the update, because the list must not grow while it is
    // being updated. The new child takes index 1, the slot S had stood for, and a second call
    // finds nothing left to insert.
    EXPECT_EQ(InsertPendingIntersectionPoints(*list), 1);
    auto* added = dynamic_cast<TGIntersectPt*>(list->Items(list->LastValidObjIndex));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->PtIndex, 1);
    EXPECT_EQ(added->Parent[0], DI);
    EXPECT_TRUE(added->DataValid());
    EXPECT_EQ(InsertPendingIntersectionPoints(*list), 0);
}

TEST_F(DoubleIntersectionTest, ParametersWrapOnlyOnCurvesThatCloseOnThemselves)
{
    auto* arc = Add<TGArc>(Pt(0, 0), Pt(1, 0), Pt(0, 1), false, true);
    // Collinear points again: this circle is a line and its parameter has no wrap, unlike that of
    // a real circle.
    auto* line3 = Add<TGCircle3P>(Pt(-1, 3), Pt(0, 3), Pt(1, 3), true);
    const std::vector<std::pair<TGeoObj*, bool>> curves = {
        {UnitCircle(), true},
        {Add<TGEllipseF>(Pt(-1, 0), Pt(1, 0), Pt(2, 0), true), true},
        {Add<TGHyperbelF>(Pt(-2, 0), Pt(2, 0), Pt(1, 0), true), true},
        {Parabola(), false},
        {arc, false},
        {line3, false},
    };
    for (const auto& [curve, periodic] : curves) {
        SCOPED_TRACE(curve->GetClassInfo().name);
        EXPECT_EQ(HasPeriodicParam(curve), periodic);
        // Parameters have period 1. From 0.05 to 0.95 the direct way is 0.9, the way across the
        // end 1 - 0.9 = 0.1, which counts only on periodic curves.
        EXPECT_NEAR(ParamDist(0.05, 0.95, HasPeriodicParam(curve)), periodic ? 0.1 : 0.9, 1e-12);
    }
}

// A line through the centre turned by 150 degrees moves each point along the circle: restoring
// the states (undo, the end of a simulated drag) must restore the parameters too, or the next
// update would take the points for exchanged.
TEST_F(DoubleIntersectionTest, RestoredStateKeepsThePointsIdentity)
{
    list->DragStrategy = 1;
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(2, 0);
    auto* L = Add<TGLongLine>(A, B, true);
    std::vector<TGIntersectPt*> pts;
    Cut<TGDoubleIntersection>(L, FixCircle(Pt(0, 0), 1), 2, pts);
    const TFloatPoint start0{pts[0]->X, pts[0]->Y};
    // Saved before the first move, so the states hold the points' parameters at the start
    // position.
    for (int i = 0; i <= list->LastValidObjIndex; ++i)
        list->Items(i)->SaveState();
    // Steps of 5 degrees are small against the 180 degrees between the two points, so each is
    // followed without doubt. B is kept opposite A, which holds the line on the centre.
    for (int k = 1; k <= 30; ++k) {
        const double phi = k * 5.0 * std::numbers::pi / 180;
        A->X = -2 * std::cos(phi);
        A->Y = -2 * std::sin(phi);
        B->X = -A->X;
        B->Y = -A->Y;
        list->UpdateAllObjects();
    }
    for (int i = list->LastValidObjIndex; i >= 0; --i)
        list->Items(i)->RestoreState();
    // The points start at 0 and 180 degrees; after the turn, the one from 0 is at 150, just 30
    // from the other's start but 150 from its own. Measured from parameters left at the turned
    // position, this update would exchange them.
    list->UpdateAllObjects();
    EXPECT_LT(D(pts[0], start0), 1e-9);
}

class DoubleIntersectionFile : public DoubleIntersectionTest {};

TEST_F(DoubleIntersectionFile, SavedAndReadWithItsPointsAlsoUnderAGermanSeparator)
{
    auto* L = Line(-2, 0.5, 2, 0.5);
    std::vector<TGIntersectPt*> pts;
    TGDoubleIntersection* DI = Cut<TGDoubleIntersection>(L, UnitCircle(), 2, pts);
    // Lives to the end of the test, so writing and reading both run with a decimal comma.
    const DecimalSeparatorGuard german(u',');
    ExpectSameBytesAfterReading();
    const QByteArray bytes = Bytes(*list);
    EXPECT_TRUE(bytes.contains("<pointlist>")) << bytes.constData();
    // The points lie at x = ±0.866..., so a separator that leaked into the file would show up as
    // this text.
    EXPECT_FALSE(bytes.contains("0,866")) << bytes.constData();
    auto* back = dynamic_cast<TGDoubleIntersection*>(read->GetObj(DI->GeoNum()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Name(), QStringLiteral("DI_1"));
    EXPECT_FALSE(back->IsVisible());
    for (int i = 0; i < 2; ++i) {
        TFloatPoint p{}, q{};
        back->GetPoint(i, p);
        DI->GetPoint(i, q);
        EXPECT_DOUBLE_EQ(p.x, q.x);
        EXPECT_DOUBLE_EQ(p.y, q.y);
    }
}

TEST_F(DoubleIntersectionFile, PointListsWithBreaksMissingPairsAndStrayIndicesAreRead)
{
    std::vector<TGIntersectPt*> pts;
    Cut<TGDoubleIntersection>(Line(-2, 0.5, 2, 0.5), UnitCircle(), 2, pts);
    const QByteArray bytes = Bytes(*list);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    pugi::xml_node element = doc.find_node([](const pugi::xml_node& n) { return std::string(n.name()) == "DoubleIntersection"; });
    ASSERT_TRUE(element);
    struct Row {
        const char* text;
        TFloatPoint p0, p1;
    };
    // Pairs may be separated by blanks, tabs or line breaks. A missing pair reads as (0, 0), a
    // third pair is ignored, and exponents are accepted.
    const Row rows[] = {
        {"1.5;\t2\r\n 3;4", {1.5, 2}, {3, 4}},
        {"1.5;2", {1.5, 2}, {0, 0}},
        {"", {0, 0}, {0, 0}},
        {"-0.25;1e-3 7;8 9;10", {-0.25, 0.001}, {7, 8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The same element is reused, its text replaced for each row; the other attributes stay as
        // saved.
        element.child("pointlist").text().set(row.text);
        TGDoubleIntersection back;
        back.CreateFromDomData(nullptr, element);
        TFloatPoint p0{}, p1{};
        back.GetPoint(0, p0);
        back.GetPoint(1, p1);
        EXPECT_DOUBLE_EQ(p0.x, row.p0.x);
        EXPECT_DOUBLE_EQ(p0.y, row.p0.y);
        EXPECT_DOUBLE_EQ(p1.x, row.p1.x);
        EXPECT_DOUBLE_EQ(p1.y, row.p1.y);
        // Read points are not valid before the first update.
        EXPECT_FALSE(back.IsPointValid(0));
        EXPECT_FALSE(back.IsPointValid(1));
        back.Parent.Clear();
    }
    // An index beyond the slots is left alone by the loading check.
    QByteArray stray = bytes;
    // Only slots 0 and 1 exist. The file is still accepted and the index kept as 7, but the point
    // stays invalid even after an update.
    stray.replace("plist_index=\"1\"", "plist_index=\"7\"");
    ASSERT_EQ(Read(stray).Code(), 0);
    read->UpdateAllObjects();
    auto* P = dynamic_cast<TGIntersectPt*>(read->GetObj(pts[1]->GeoNum()));
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->PtIndex, 7);
    EXPECT_FALSE(P->DataValid());
}

// The damaged intersection lists of the fuzz corpus: read or refused, never harmful; what is read
// updates and saves.
TEST_F(DoubleIntersectionFile, DamagedListsOfTheFuzzCorpusAreHarmless)
{
    const QDir seeds((planora::test::FixturesDir() + QStringLiteral("/fuzz/fuzz_read_geo_file")));
    const QStringList files = seeds.entryList({QStringLiteral("intersection_*.geo")}, QDir::Files);
    // Without this, a missing or empty directory would let the loop below run zero times and the
    // test pass.
    ASSERT_GE(files.size(), 3);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(seeds.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ui.SetFailureHandler([](const QString&) {});   // a refusal may show its message
        const TGeoReadResult r = Read(f.readAll());
        // A refused file is an accepted outcome; the checks below apply to what was read.
        if (!r.Succeeded() || !read)
            continue;
        read->UpdateAllObjects();
        EXPECT_TRUE(read->CheckLinks().isEmpty());
        for (int i = 0; i < read->Count(); ++i)
            if (auto* P = dynamic_cast<TGIntersectPt*>(read->Items(i)); P && P->DataValid()) {
                // A valid point must have finite coordinates and an index that is not negative; no
                // upper bound is checked here.
                EXPECT_TRUE(std::isfinite(P->X) && std::isfinite(P->Y));
                EXPECT_GE(P->PtIndex, 0);
            }
        QByteArray out;
        // Saving must succeed with no more than the update above; the fixed time keeps the output
        // independent of the clock.
        EXPECT_TRUE(BuildGeoFileBytes(*read, nullptr, false, 0, out, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))));
    }
}

} // namespace
} // namespace conictest
