/*
 * Checks tagged points and the lists made of them: text and stream forms, item access, sorted
 * insertion, searches, evenly spaced Z lists, and the Bezier points laid through the samples. Tag
 * -2 marks a point as invalid, and both the text and the stream form carry that state as huge X
 * and Y values. Search by Z is tested on ascending lists, the order that sorted insertion keeps.
 * Small helpers build lists from bare numbers and read the Z values back. Tests that need the
 * decimal comma, the debug log or repeatable random numbers set these up themselves.
 */
#include "math/Vector3.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/DebugLog.h"
#include "support/DebugLogSetup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace planora;

namespace {

// Adds the values in the order given, without sorting, so a test of the search by Z has to pass
// them ascending.
TVector3List ListOfZ(std::initializer_list<double> zs)
{
    TVector3List list;
    for (double z : zs)
        list.Add(0, 0, z, 0);
    return list;
}

// Returns all Z values in list order, so that one comparison covers count, order and values.
std::vector<double> ZOf(const TVector3List& list)
{
    std::vector<double> zs;
    for (const auto& v : list)
        zs.push_back(v.Z);
    return zs;
}

// Z is the index of the sample and the tag is 1 throughout, so the points stay in input order by Z
// as well.
TVector3List ListOfXY(const std::vector<std::pair<double, double>>& pts)
{
    TVector3List list;
    for (std::size_t i = 0; i < pts.size(); ++i)
        list.Add(pts[i].first, pts[i].second, double(i), 1);
    return list;
}

} // namespace

TEST(Vector3Test, TextFormParses)
{
    struct Case { const char* text; double x, y, z; int tag; };
    // A point reads as invalid, with tag -2, when X and Y are both huge, whatever their signs. One
    // huge coordinate alone leaves the tag at 0, and Z is kept in either case.
    const Case cases[] = {
        {"1;2;3", 1, 2, 3, 0},
        {"1e101;1e101;0", 1e101, 1e101, 0, -2},
        {"-1e101;1e101;4", -1e101, 1e101, 4, -2},
        {"1e101;0;0", 1e101, 0, 0, 0},
        {"1.5;-2;0.25", 1.5, -2, 0.25, 0},
    };
    for (const Case& c : cases) {
        const TVector3 v = TVector3::CreateFromString(QString::fromLatin1(c.text));
        EXPECT_EQ(v, TVector3(c.x, c.y, c.z, c.tag)) << c.text;
    }
    // The form takes exactly three numbers, so a missing, empty, extra or non-numeric part throws.
    // 1,5 throws too, as no guard has made the comma the decimal separator here.
    for (const char* bad : {"1;2", "", "1;;3", "1;2;3;4", "a;2;3", "1,5;2;3"})
        EXPECT_THROW((void)TVector3::CreateFromString(QString::fromLatin1(bad)), EConvertError) << bad;
}

TEST(Vector3Test, TextFormRoundTripsAndKeepsInvalidity)
{
    EXPECT_EQ(TVector3(1.5, -2, 0.25, 0).GetContentsString(), QStringLiteral("1.5;-2;0.25"));

    TVector3 invalid(3, 4, 5, 0);
    // The text has no place for the tag. An invalid point is therefore written with 1.1E100 for X
    // and Y, which reading recognises; the 3 and 4 are lost, while Z = 5 survives.
    invalid.SetValid(false);
    const QString text = invalid.GetContentsString();
    EXPECT_EQ(text, QStringLiteral("1.1E100;1.1E100;5"));
    const TVector3 back = TVector3::CreateFromString(text);
    EXPECT_FALSE(back.IsValid());
    EXPECT_EQ(back.Z, 5);

    // Writing and reading both use the comma from here to the end of the test. The semicolon
    // separates the parts, so 0,1 remains one number.
    DecimalSeparatorGuard guard(QLatin1Char(','));
    const TVector3 v(0.1, -1e-7, 123456.75, 0);
    const QString local = v.GetContentsString();
    EXPECT_EQ(local, QStringLiteral("0,1;-1E-7;123456,75"));
    EXPECT_EQ(TVector3::CreateFromString(local), v);
}

TEST(Vector3Test, ValidityAssignAndDivBy)
{
    // A tag of -1 is valid as well. SetValid(true) does not restore it after SetValid(false) but
    // sets 0.
    TVector3 v(2, 4, 6, -1);
    EXPECT_TRUE(v.IsValid());
    v.SetValid(false);
    EXPECT_EQ(v.tag, -2);
    EXPECT_FALSE(v.IsValid());
    v.SetValid(true);
    EXPECT_EQ(v.tag, 0);

    v.DivBy(2);
    EXPECT_EQ(v, TVector3(1, 2, 3, 0));
    // A divisor this close to zero leaves the vector as it was; dividing would give values around
    // 1e13.
    v.DivBy(1e-13);
    EXPECT_EQ(v, TVector3(1, 2, 3, 0));

    TVector3 w;
    w.CopyFrom(TVector3(7, 8, 9, 1));
    EXPECT_EQ(w, TVector3(7, 8, 9, 1));
    // Assign takes the tag as given and leaves X and Y at 1 even for -2; the huge values appear
    // only in the stored forms.
    w.Assign(1, 1, 1, -2);
    EXPECT_EQ(w, TVector3(1, 1, 1, -2));
}

TEST(Vector3Test, ListTextSkipsBadEntries)
{
    // Blanks separate the entries. The double blank makes an empty entry and bad is no vector, so
    // both are dropped, while the tab inside 4;5;6 and the line break after it do no harm.
    const TVector3List list =
        TVector3List::CreateFromString(QStringLiteral("1;2;3  4;5;\t6\r\n bad 7;8;9"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(*list.GetItem(0), TVector3(1, 2, 3, 0));
    EXPECT_EQ(*list.GetItem(1), TVector3(4, 5, 6, 0));
    EXPECT_EQ(*list.GetItem(2), TVector3(7, 8, 9, 0));
    EXPECT_EQ(list.GetContentsString(), QStringLiteral("1;2;3 4;5;6 7;8;9"));

    EXPECT_EQ(TVector3List().GetContentsString(), QString());
    EXPECT_EQ(TVector3List::CreateFromString(QString()).Count(), 0);
}

TEST(Vector3Test, ListTextLogsEachSkippedEntry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("planora"));
    // dir has to outlive the reading below, because QTemporaryDir deletes its folder when it is
    // destroyed.
    InitDebugLog({program, {program, QStringLiteral("-debug")}, {dir.path()}});
    ASSERT_TRUE(DebugLogOn());
    const QString logFile = DebugLogFile();

    const TVector3List list = TVector3List::CreateFromString(QStringLiteral("1;2;3  4;5;6 7;8"));
    // Closed before the file is opened for reading, so that the entries are written out and can be
    // counted.
    CloseDebugLog();
    EXPECT_EQ(list.Count(), 2);

    QFile f(logFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    EXPECT_EQ(log.count(QStringLiteral("Invalid Vector3List entry: \"\" ")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Invalid Vector3List entry: \"7;8\" ")), 1);
    // The total shows that nothing else was logged: one line for the empty entry between the two
    // blanks, one for 7;8 with its missing part, and none for the valid vectors.
    EXPECT_EQ(log.count(QStringLiteral("Invalid Vector3List entry")), 2);
}

TEST(Vector3Test, LegacyStreamRoundTrip)
{
    TLegacyWriter bytes;
    TValueWriter w(bytes);
    w.WriteListBegin();
    TVector3(1.25, -3, 0.5, 0).Store32(w);
    // An invalid point goes into the stream with X and Y as 1.1e100, so its 9s are lost and only Z
    // = 7 comes back.
    TVector3(9, 9, 7, -2).Store32(w);
    w.WriteListEnd();

    TLegacyReader in(bytes.Data());
    TValueReader r(in);
    const TVector3List list = TVector3List::Load32(r);
    // Loading must also consume the end mark of the list, or whatever follows it in a stream would
    // be read from the wrong place.
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(*list.GetItem(0), TVector3(1.25, -3, 0.5, 0));
    EXPECT_FALSE(list.GetItem(1)->IsValid());
    EXPECT_EQ(list.GetItem(1)->X, 1.1e100);
    EXPECT_EQ(list.GetItem(1)->Z, 7);

    // A stream cut inside a vector is a stream error, not a short list.
    TLegacyReader cut(bytes.Data().left(bytes.Size() - 4));
    TValueReader rc(cut);
    EXPECT_THROW((void)TVector3List::Load32(rc), EStreamError);
}

TEST(Vector3Test, ItemAccessAndOwnership)
{
    TVector3List list = ListOfZ({1, 2, 3});
    EXPECT_EQ(list.GetItem(3), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
    // The index wraps past the end: 4 modulo 3 is 1, the item with Z = 2. Negative indexes do not
    // wrap, and an empty list gives nullptr, so callers must check the result.
    EXPECT_EQ(list.GetItemCyclic(4)->Z, 2);
    EXPECT_EQ(list.GetItemCyclic(-1), nullptr);
    EXPECT_EQ(TVector3List().GetItemCyclic(0), nullptr);

    list.DeleteItem(0);
    // An index outside the list is ignored, so only the item with Z = 1 is gone.
    list.DeleteItem(7);
    EXPECT_EQ(ZOf(list), (std::vector<double>{2, 3}));

    // WipeOut hands the items to the caller and leaves the list empty but usable.
    auto taken = list.WipeOut();
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].Z, 3);
}

TEST(Vector3Test, ZSortedInsertion)
{
    // X numbers the points by time of insertion, and each call returns the index where its point
    // landed. The fifth point, Z = 1, goes behind points 3, 1 and 2, so it gets index 3 and pushes
    // point 4 to the end.
    TVector3List list;
    EXPECT_EQ(list.InsertZSorted(1, 0, 1.0, 0), 0);
    EXPECT_EQ(list.InsertZSorted(2, 0, 1.0, 0), 1); // equal Z goes behind
    EXPECT_EQ(list.InsertZSorted(3, 0, 0.5, 0), 0);
    EXPECT_EQ(list.InsertZSorted(TVector3(4, 0, 9.0, 0)), 3);
    EXPECT_EQ(list.InsertZSorted(5, 0, 1.0, 0), 3);
    std::vector<double> xs;
    for (const auto& v : list)
        xs.push_back(v.X);
    EXPECT_EQ(xs, (std::vector<double>{3, 1, 2, 5, 4}));
}

TEST(Vector3Test, InsertWithXYDistRefusesNearNeighbours)
{
    // The first argument is the minimum distance in the XY plane, followed by x, y, z and tag. A
    // refused point returns -1 and leaves the list unchanged.
    TVector3List list;
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, 0, 0, 0, 0), 0);
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, 3, 0, 1, 0), 1);
    // Exactly minDist from the neighbour before, or after, is refused.
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, 1, 0, 0.5, 0), -1);
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, 2, 0, 0.5, 0), -1);
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, 4, 0, 2, 0), -1);
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, -1, 0, -1, 0), -1);
    EXPECT_EQ(list.Count(), 2);
    // Z = 0.5 puts this point between x = 0 and x = 3, 1.5 away from both, so it is accepted at
    // index 1.
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, 1.5, 0, 0.5, 0), 1);
    EXPECT_EQ(list.InsertZSortedWithXYDist(1, -1.01, 0, -1, 0), 0);
    EXPECT_EQ(ZOf(list), (std::vector<double>{-1, 0, 0.5, 1}));
}

TEST(Vector3Test, NearestValidPoint)
{
    TVector3List list;
    // Invalid points are passed over even when the query hits them exactly, so a list of nothing
    // else gives -1.
    list.Add(5, 5, 0, -2);
    list.Add(1e100, 1e100, 0, -2);
    EXPECT_EQ(list.GetPtIndexNextToXY(5, 5), -1);
    list.Add(1, 0, 0, -1);
    list.Add(-1, 0, 0, 0);
    list.Add(0, 0.5, 0, 0);
    // Point 4 is 0.5 away, points 2 and 3 are 1 away. Seen from (0, -1) the distances are 1.5 for
    // point 4 and about 1.41 for the other two, so the tie decides there.
    EXPECT_EQ(list.GetPtIndexNextToXY(0, 0), 4);
    EXPECT_EQ(list.GetPtIndexNextToXY(0, -1), 2); // equally near 2 and 3: the first wins
    EXPECT_EQ(list.GetPtIndexNextToXY(1e11, 0), -1); // farther than the start value
    // Tags -1 and 0 count as valid; the two points with tag -2 do not.
    EXPECT_EQ(list.ValidPointCount(), 3);
}

TEST(Vector3Test, SearchByZ)
{
    // The spacing is very uneven: 0.003 is at index 3 of 7 although it lies only 0.3 percent into
    // the range, so a position estimated from the value alone would miss it.
    const TVector3List uneven = ListOfZ({0, 0.001, 0.002, 0.003, 0.5, 0.9, 1});
    // First and last Z are equal, so a search that divides by their difference would divide by
    // zero. Among equal values the first index is expected.
    const TVector3List flat = ListOfZ({5, 5, 5});
    const TVector3List one = ListOfZ({2});
    const TVector3List empty;
    struct Case { const TVector3List* list; double z; int expected; };
    // A match allows a small difference: 5e-14 off still finds the item, 2e-13 off does not.
    // Values between items, outside the range or not a number give -1.
    const Case cases[] = {
        {&uneven, 0, 0}, {&uneven, 0.003, 3}, {&uneven, 0.003 + 5e-14, 3}, {&uneven, 0.9, 5},
        {&uneven, 1, 6}, {&uneven, 0.0025, -1}, {&uneven, -0.1, -1}, {&uneven, 1.1, -1},
        {&uneven, 0.003 + 2e-13, -1},
        {&flat, 5, 0}, {&flat, 6, -1}, {&flat, 4, -1},
        {&one, 2, 0}, {&one, 3, -1},
        {&empty, 0, -1},
        {&uneven, std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.list->GetPtIndexWithZequals(c.z), c.expected) << c.z;
}

TEST(Vector3Test, StandardListAndExtraEndPoints)
{
    TVector3List list = ListOfZ({7, 8});
    // The old items 7 and 8 are replaced. The last argument counts the inner points: 3 of them
    // make four steps of 0.25 between 0 and 1.
    list.Reset2StandardList(0, 1, 3);
    EXPECT_EQ(ZOf(list), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    for (const auto& v : list) {
        EXPECT_EQ(v.X, 0);
        EXPECT_EQ(v.tag, 0);
    }
    // Each end gains two points: one 1e-6 inside the end, and one halfway to the next point, here
    // 0.125 and 0.875.
    list.AddExtraEndPoints();
    EXPECT_EQ(ZOf(list), (std::vector<double>{0, 1e-6, 0.125, 0.25, 0.5, 0.75, 0.875, 1 - 1e-6, 1}));

    TVector3List small;
    small.Reset2StandardList(-2, 2, 1);
    EXPECT_EQ(ZOf(small), (std::vector<double>{-2, 0, 2}));
    // A list of three points is left as it is.
    small.AddExtraEndPoints();
    EXPECT_EQ(small.Count(), 3);
    // Unlike the reset, this merges the new points into the list by Z. With no inner points only 0
    // and 1 are added, and the 0 already there is not replaced, so it appears twice.
    small.Add2StandardList(0, 1, 0);
    EXPECT_EQ(ZOf(small), (std::vector<double>{-2, 0, 0, 1, 2}));
}

TEST(Vector3Test, BezierPointsForFewSamples)
{
    const std::vector<QPoint> sentinel{QPoint(-7, -7)};
    // Fewer than two points give no curve, and the output vector must keep its old content. The
    // loop owns both lists, so a check that returns early would leak them.
    for (const TVector3List* list : {new TVector3List(), new TVector3List(ListOfXY({{3, 4}}))}) {
        std::vector<QPoint> pts = sentinel;
        list->GetBezierPoints(pts);
        EXPECT_EQ(pts, sentinel);
        delete list;
    }
    std::vector<QPoint> pts;
    // Two points give a straight segment with its controls at the thirds: a step of (30, 60) puts
    // them at (10, 20) and (20, 40).
    ListOfXY({{0, 0}, {30, 60}}).GetBezierPoints(pts);
    EXPECT_EQ(pts, (std::vector<QPoint>{{0, 0}, {10, 20}, {20, 40}, {30, 60}}));
}

TEST(Vector3Test, BezierControlsFollowCircleAndChords)
{
    // Samples on a circle of radius 1000 about (2000, 1500), every 20 degrees.
    const double r = 1000, cx = 2000, cy = 1500, step = 20 * std::numbers::pi / 180;
    std::vector<std::pair<double, double>> arc;
    for (int k = 0; k < 6; ++k)
        arc.push_back({cx + r * std::cos(k * step), cy + r * std::sin(k * step)});
    std::vector<QPoint> pts;
    ListOfXY(arc).GetBezierPoints(pts);
    ASSERT_EQ(pts.size(), 16u);
    // The control length with which a cubic curve approximates an arc: for 20 degrees and radius
    // 1000 it is 4/3 * tan(5 degrees) * 1000, about 116.7 pixels.
    const double expectedLen = 4.0 / 3 * std::tan(step / 4) * r;
    for (int k = 0; k < 6; ++k) {
        const QPoint p = pts[3 * k];
        EXPECT_EQ(p, QPoint(ClampedRound(arc[k].first), ClampedRound(arc[k].second)));
        for (int side : {-1, 1}) {
            const int i = 3 * k + side;
            // Sample k sits at index 3k with its controls on either side. The first sample has
            // none before it and the last none after it, which would be indexes -1 and 16.
            if (i < 0 || i >= 16)
                continue;
            const double ex = pts[i].x() - p.x(), ey = pts[i].y() - p.y();
            // Tangent to the circle, with the classic arc-approximation length (pixel rounding aside).
            EXPECT_NEAR(std::hypot(ex, ey), expectedLen, 1.5) << i;
            const double rx = p.x() - cx, ry = p.y() - cy;
            // The scalar product of radius and control vector, divided by both lengths, is the
            // cosine of the angle between them; 0 means a right angle, so the control lies on the
            // tangent.
            EXPECT_NEAR((ex * rx + ey * ry) / (r * expectedLen), 0, 0.01) << i;
        }
    }

    // Collinear samples: controls at 0.7 c + 0.3 p and 0.7 c + 0.3 q; the end controls mirror them.
    ListOfXY({{0, 0}, {100, 0}, {200, 0}}).GetBezierPoints(pts);
    // At the middle sample 0.7 * 100 + 0.3 * 0 = 70 and 0.7 * 100 + 0.3 * 200 = 130. The end
    // controls keep the same 30 pixels from their own samples, at 30 and 170.
    EXPECT_EQ(pts, (std::vector<QPoint>{{0, 0}, {30, 0}, {70, 0}, {100, 0}, {130, 0}, {170, 0}, {200, 0}}));

    // Coincident first samples: the first control is the first sample.
    ListOfXY({{5, 5}, {5, 5}, {50, 20}, {90, 0}}).GetBezierPoints(pts);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_EQ(pts[1], QPoint(5, 5));
}

TEST(Vector3Test, BezierOfNoisyStraightSamplesHasNoSpikes)
{
    // World samples of a straight line mapped to pixels carry rounding noise far above Eps.
    std::vector<std::pair<double, double>> line;
    for (int k = 0; k < 20; ++k) {
        const double t = 0.1 * k;
        // One step moves only a third of a pixel in x and two thirds in y, so rounding to pixels
        // is as large as the distance between samples.
        line.push_back({1000.0 / 3 + t * 10.0 / 3, 500.0 / 7 + t * 20.0 / 3});
    }
    std::vector<QPoint> pts;
    ListOfXY(line).GetBezierPoints(pts);
    ASSERT_EQ(pts.size(), 58u);
    for (const QPoint& p : pts) {
        // Distance from the line through the first sample with direction (1, 2): within a pixel.
        const double dx = p.x() - line[0].first, dy = p.y() - line[0].second;
        EXPECT_LT(std::abs(2 * dx - dy) / std::sqrt(5.0), 1.5) << p.x() << "," << p.y();
    }

    // A bend of a few 1e-18 rad still passes the Eps test on the cross product: the circle through
    // the samples has a radius near 1e20, and its controls must still lie on the line.
    ListOfXY({{0, 0}, {1000, 0}, {2000, 4e-15}, {3000, 1e-14}}).GetBezierPoints(pts);
    ASSERT_EQ(pts.size(), 10u);
    for (const QPoint& p : pts)
        EXPECT_EQ(p.y(), 0) << p.x();
}

TEST(Vector3Test, BezierOfRandomAndDegenerateSamples)
{
    ResetSettings();
    // A fixed seed makes all 300 rounds repeatable, so a reported round number leads back to the
    // same samples.
    GlobalRandom().Seed(11);
    const double specials[] = {0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(), 1e-300};
    for (int round = 0; round < 300; ++round) {
        TVector3List list;
        // Between 2 and 10 samples, so there is always at least one segment and 3n - 2 output
        // points.
        const int n = 2 + round % 9;
        for (int i = 0; i < n; ++i) {
            double x = GlobalRandom().Random() * 800, y = GlobalRandom().Random() * 600;
            // An even i repeats the sample before it and an odd i moves 10 to the right at the
            // same height, which gives coincident and collinear neighbours. The first sample is
            // left out because it has no predecessor to read.
            if (round % 3 == 0 && i > 0) { // repeats and collinear runs
                x = list.GetItem(i - 1)->X + (i % 2) * 10;
                y = list.GetItem(i - 1)->Y;
            }
            // Every fifth round puts one special value into one sample. As 5 and 6 share no
            // factor, these rounds go through all six values; in rounds that also repeat samples,
            // the later ones carry the value on.
            if (round % 5 == 0 && i == round % n)
                x = specials[round % 6];
            list.Add(x, y, i, 0);
        }
        std::vector<QPoint> pts;
        list.GetBezierPoints(pts);
        ASSERT_EQ(pts.size(), std::size_t(3 * n - 2)) << round;
        for (const QPoint& p : pts) {
            // Infinite, undefined and huge input must still come out as bounded pixel coordinates.
            EXPECT_LE(std::abs(p.x()), MaxRoundValue);
            EXPECT_LE(std::abs(p.y()), MaxRoundValue);
        }
    }
}

TEST(Vector3Test, DirectionChanges)
{
    struct Case { TVector3 prev, cur, next; bool expected; const char* name; };
    // With tag 1 on all three points only a clear bend counts, and a step of 0.001 over a length
    // of 1 does not. A neighbour with another tag counts as a change even on a straight line.
    // Points that all have tag 0 report none even at a right angle, and neither does a middle
    // point that coincides with the one before it in X and Y, where no direction exists.
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}, false, "straight"},
        {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0.001, 2, 1}, false, "slight bend"},
        {{0, 0, 0, 1}, {1, 0, 1, 1}, {1, 1, 2, 1}, true, "right angle"},
        {{0, 0, 0, 1}, {1, 0, 1, 1}, {0, 0, 2, 1}, true, "reversal"},
        {{0, 0, 0, 0}, {1, 0, 1, 1}, {2, 0, 2, 1}, true, "tag before differs"},
        {{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 2}, true, "tag after differs"},
        {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 2, 0}, false, "tags not 1"},
        {{1, 0, 0, 1}, {1, 0, 1, 1}, {1, 1, 2, 1}, false, "zero length"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionChangesAt(c.prev, c.cur, c.next), c.expected) << c.name;
}
