// Affine mappings: the axial kinds and their announcement while B moves, the matrices of the
// Euler affinity, the three-pair affinity and the affine rotation with a repeated parent, the
// coefficient terms and their dependency cycles, and the file element.
#include "MappingTestDrawing.h"

#include "constructions/GAffinMapping.h"
#include "model/GeoConstants.h"
#include "platform/HostMessages.h"

namespace conictest {
namespace {

// Records what the mappings post to the drawing's host window.
class RecordingHost : public HostWindow {
public:
    MsgResult send(unsigned, MsgParam, MsgParam) override { return 0; }
    bool post(unsigned msg, MsgParam wParam, MsgParam lParam) override
    {
        // Only the announcement of a changed mapping kind counts; other posts are accepted without
        // being counted.
        if (msg == MSG_GEO_COMMAND && wParam == NC_MAPPINGS_CHANGED && lParam == 0)
            ++kindChanges;
        return true;
    }
    int kindChanges = 0;
};

// Fixture for affine mappings in the base fixture's drawing. Its helpers build a mapping from
// parents at known coordinates, so that each test can state the expected matrix or image as plain
// numbers.
class AffinMappingTest : public MappingDrawing {
protected:
    void SetUp() override
    {
        MappingDrawing::SetUp();
        RegisterAffinMappingClass();
    }
    // Lets init set up a new mapping and hands it to the list. The list may answer with an equal
    // mapping it already holds, so tests must use the returned pointer.
    template <class InitFn>
    TGAffinMapping* Affin(InitFn init)
    {
        auto M = std::make_unique<TGAffinMapping>();
        init(*M);
        return static_cast<TGAffinMapping*>(list->InsertObject(std::move(M)));
    }
    // The axis through (-1, 0) and (1, 0), P = (0, 1), B at (bx, by).
    struct Axial {
        TGeoObj* axis;
        TGPoint* P;
        TGPoint* B;
        TGAffinMapping* map;
    };
    Axial AxialAt(int type, double bx, double by)
    {
        // Braces are evaluated from left to right, so the axis, P and B are in the list before the
        // mapping that needs them.
        Axial a{Add<TGLongLine>(Pt(-1, 0), Pt(1, 0), true), Pt(0, 1), Pt(bx, by), nullptr};
        a.map = Affin([&](TGAffinMapping& M) { M.InitAxAff(list.get(), type, a.axis, a.P, a.B); });
        return a;
    }
    static void ExpectMaps(const TGTransformation* M, TFloatPoint p, TFloatPoint q)
    {
        TFloatPoint r;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(M->GetMappedPoint(p, r));
        EXPECT_NEAR(r.x, q.x, 1e-9);
        EXPECT_NEAR(r.y, q.y, 1e-9);
    }
    // x' = 2 x + x(A), y' = y, with the point named A.
    TGAffinMapping* ShiftedByXOf(TGPoint* A)
    {
        // The point must bear its name before the term x(A) is set, since the term finds it by
        // that name.
        A->SetNewName(QStringLiteral("A"));
        return Affin([&](TGAffinMapping& m) {
            m.InitGenTerms(list.get(), {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"),
                                        QStringLiteral("1"), QStringLiteral("x(A)"), QStringLiteral("0")});
        });
    }
    static TFloatPoint At(const TGeoObj* P) { return {P->GetValue(gvX), P->GetValue(gvY)}; }
    void MoveTo(TGPoint* P, double x, double y)
    {
        // A complete drag with a single stop, so the next move starts a drag of its own.
        Drag(P, {{x, y}});
        EndDrag();
    }
};

// With the axis on y = 0 and P = (0, 1), the mapping is x' = x + bx y, y' = by y. So by = 1 gives
// a shear, by = -1 with bx not 0 an oblique reflection, bx = 0 with by = 3 an axial stretch, and
// (1, 2) the general axial affinity. The determinant is by, so the cases with by = -1 reverse
// orientation.
TEST_F(AffinMappingTest, AxialKindFollowsTheImagePoint)
{
    struct Case {
        int start;
        double bx, by;
        int kind;
        bool reversing;
    } const cases[] = {
        {MapAxialAffinity, 2, 1, MapShear, false},        {MapAxialAffinity, 0, 3, MapAxialStretch, false},
        {MapAxialAffinity, 1, -1, MapObliqueReflection, true}, {MapAxialAffinity, 1, 2, MapAxialAffinity, false},
        {MapShear, 2, -1, MapObliqueReflection, true},     {MapObliqueReflection, 2, 1, MapShear, false},
        {MapAxialStretch, 1, 3, MapAxialAffinity, false},  {MapShear, 3, 1, MapShear, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", B (" << c.bx << ", " << c.by << ")");
        // Built as the start kind at B (2, 1) (every kind's own position is not needed), then B moves.
        Axial a = AxialAt(c.start, c.bx, c.by);
        // Inserting the mapping may already have settled its kind. Writing the start kind back
        // makes UpdateParams derive the kind from that start and the position of B.
        a.map->fType = c.start;
        a.map->UpdateParams();
        ASSERT_TRUE(a.map->DataValid());
        EXPECT_EQ(a.map->MapType(), c.kind);
        EXPECT_EQ(a.map->IsReversing(), c.reversing);
        // P and two points of the axis, one of them not used to build it, are three points off a
        // common line, so these checks fix the whole mapping.
        ExpectMaps(a.map, At(a.P), At(a.B));
        ExpectMaps(a.map, {-1, 0}, {-1, 0});
        ExpectMaps(a.map, {5, 0}, {5, 0});
    }
    Axial shear = AxialAt(MapAxialAffinity, 2, 1);
    // The first index is the source (x, y, constant) and the second the target coordinate: x' = x
    // + 2 y puts the 2 at (1, 0).
    EXPECT_EQ(shear.map->GetMatrixStr(1, 0), QStringLiteral("2"));
    EXPECT_EQ(shear.map->GetMatrixStr(0, 0), QStringLiteral("1"));
}

// Moves B along a path that both keeps and changes the kind, and expects one post for each change
// and none for a move within a kind.
TEST_F(AffinMappingTest, EachChangeOfKindIsAnnouncedOnce)
{
    auto host = std::make_unique<RecordingHost>();   // on the heap: the drawing keeps its address
    Axial a = AxialAt(MapAxialAffinity, 2, 1);
    ASSERT_EQ(a.map->MapType(), MapShear);
    // Attached only now, so that nothing posted while the mapping was built is counted.
    list->HostWinHandle = host.get();
    struct Step {
        double x, y;
        int kind;
    } const path[] = {{3, 1, MapShear},         {1, 2, MapAxialAffinity}, {0, 3, MapAxialStretch},
                      {0, 2, MapAxialStretch},  {1, -1, MapObliqueReflection}, {-1, -1, MapObliqueReflection},
                      {2, 1, MapShear},         {2, -1, MapObliqueReflection}};
    int changes = 0, kind = a.map->MapType();
    for (const Step& s : path) {
        SCOPED_TRACE(testing::Message() << "B (" << s.x << ", " << s.y << ")");
        MoveTo(a.B, s.x, s.y);
        EXPECT_EQ(a.map->MapType(), s.kind);
        changes += s.kind != kind ? 1 : 0;
        kind = s.kind;
        // Compared after each step, so a missing post and a doubled one cannot cancel out. The
        // path ends at five changes.
        EXPECT_EQ(host->kindChanges, changes);
    }
    // The host dies with this test body, before the fixture's drawing, which must not keep its
    // address.
    list->HostWinHandle = nullptr;
}

TEST_F(AffinMappingTest, EulerAffinityAndThreePairsMapTheirPairs)
{
    TGPoint* O = Pt(0, 0);
    auto* gx = Add<TGLongLine>(O, Pt(1, 0), true);
    auto* gy = Add<TGLongLine>(O, Pt(0, 1), true);
    TGPoint* P = Pt(1, 1);
    TGPoint* B = Pt(2, 3);
    auto* euler = Affin([&](TGAffinMapping& M) { M.InitEuler(list.get(), gx, gy, P, B); });
    ASSERT_TRUE(euler->DataValid());
    // The two fixed lines are the coordinate axes, so P = (1, 1) going to (2, 3) stretches x by 2
    // and y by 3, without a shift.
    const TMatrix32 diag{2, 0, 0, 3, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(euler->Mat[i], diag[i], 1e-12) << i;

    // The same fixed lines in the other order are the same mapping, though its first parent differs.
    EXPECT_EQ(Affin([&](TGAffinMapping& M) { M.InitEuler(list.get(), gy, gx, P, B); }), euler);

    TGPoint* P1 = Pt(0, 0);
    TGPoint* B1 = Pt(1, 1);
    TGPoint* P2 = Pt(1, 0);
    TGPoint* B2 = Pt(3, 1);
    TGPoint* P3 = Pt(0, 1);
    TGPoint* B3 = Pt(1, 2.5);
    // The pairs give x' = 2 x + 1 and y' = 1.5 y + 1: (1, 0) goes to (3, 1) and (0, 1) to (1,
    // 2.5).
    auto* gen = Affin([&](TGAffinMapping& M) { M.InitGen3PP(list.get(), P1, B1, P2, B2, P3, B3); });
    ASSERT_TRUE(gen->DataValid());
    for (auto [p, q] : {std::pair{P1, B1}, {P2, B2}, {P3, B3}})
        ExpectMaps(gen, At(p), At(q));
    auto* image = Add<TGMappedPoint>(Pt(1, 1), gen, true);
    ASSERT_TRUE(image->DataValid());
    // Three points on one line no longer determine an affine mapping. It must become invalid and
    // take its mapped point along.
    MoveTo(P3, 2, 0);   // P1, P2, P3 on one line
    EXPECT_FALSE(gen->DataValid());
    EXPECT_FALSE(image->DataValid());
}

// Two three-pair mappings have the same parents when they hold the same pairs equally often, in
// any order.
TEST_F(AffinMappingTest, ThreePairsCompareAsMultisets)
{
    TGPoint* P[3] = {Pt(0, 0), Pt(1, 0), Pt(0, 1)};
    TGPoint* B[3] = {Pt(1, 1), Pt(3, 1), Pt(1, 2)};
    auto make = [&](std::array<int, 3> pairs) {
        // These mappings are not inserted, so the list cannot replace one by an equal one before
        // they are compared.
        auto M = std::make_unique<TGAffinMapping>();
        M->InitGen3PP(list.get(), P[pairs[0]], B[pairs[0]], P[pairs[1]], B[pairs[1]], P[pairs[2]], B[pairs[2]]);
        return M;
    };
    const auto all = make({0, 1, 2});
    EXPECT_TRUE(all->HasSameParents(make({2, 0, 1}).get()));
    EXPECT_FALSE(all->HasSameParents(make({0, 0, 1}).get()));
    // Both directions are needed: each pair of {0, 0, 1} also occurs in {0, 1, 2}, so a check for
    // mere containment would accept this one.
    EXPECT_FALSE(make({0, 0, 1})->HasSameParents(all.get()));
    EXPECT_TRUE(make({0, 1, 0})->HasSameParents(make({0, 0, 1}).get()));
}

// P1 is both the source of the first pair and the image of the second. The parent list must keep
// both entries, while P1 lists the mapping as its child only once.
TEST_F(AffinMappingTest, AffineRotationKeepsARepeatedParentThroughFilesDeletionAndUndo)
{
    TGPoint* F = Pt(0, 0);
    TGPoint* P1 = Pt(1, 0);
    TGPoint* B1 = Pt(0, 1);
    TGPoint* P2 = Pt(0, -1);
    auto* rot = Affin([&](TGAffinMapping& M) { M.InitAffRot(list.get(), F, P1, B1, P2, P1); });
    ASSERT_TRUE(rot->DataValid());
    // F stays, (1, 0) goes to (0, 1) and (0, -1) to (1, 0): a quarter turn, which takes (2, 0) to
    // (0, 2).
    ExpectMaps(rot, {2, 0}, {0, 2});
    auto expectRepeated = [](const TGAffinMapping* M) {
        ASSERT_EQ(M->Parent.Count(), 5);
        EXPECT_EQ(M->Parent[1], M->Parent[4]);
        int links = 0;
        for (int i = 0; i < M->Parent[1]->Children.Count(); ++i)
            links += M->Parent[1]->Children[i] == M ? 1 : 0;
        EXPECT_EQ(links, 1);
    };
    expectRepeated(rot);

    Add<TGMappedPoint>(Pt(2, 0), rot, true);   // a saved drawing keeps only mappings in use
    const TGeoReadResult r = Read(Bytes(*list));
    ASSERT_EQ(r.Code(), 0);
    // The mapping keeps its number in the file, which is how it is found in the list read back.
    auto* loaded = static_cast<TGAffinMapping*>(read->GetObj(rot->GeoNum()));
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->IsA<TGAffinMapping>());
    expectRepeated(loaded);
    EXPECT_TRUE(loaded->DataValid());
    ExpectSameBytesAfterReading();

    // Taking out P1 must take out the mapping that depends on it. Both come back parent first, and
    // the repeated entry must be there again with a single child link.
    list->InvalidateObject(P1);
    EXPECT_FALSE(list->IsValidMember(rot));
    list->RevalidateObject(P1);
    list->RevalidateObject(rot);
    expectRepeated(rot);
    EXPECT_TRUE(rot->DataValid());
}

TEST_F(AffinMappingTest, CoefficientTermsFollowTheirObjectsAndRefuseCycles)
{
    TGPoint* A = Pt(1, 2);
    TGAffinMapping* M = ShiftedByXOf(A);
    ASSERT_TRUE(M->DataValid());
    EXPECT_TRUE(M->Parent.Contains(A));
    auto* image = Add<TGMappedPoint>(Pt(1, 1), M, true);
    image->SetNewName(QStringLiteral("Q"));
    // 2 * 1 + x(A) = 3 with A at x = 1; moving A to x = -2 below gives 2 - 2 = 0.
    EXPECT_NEAR(image->X, 3, 1e-12);
    MoveTo(A, -2, 0);
    EXPECT_NEAR(image->X, 0, 1e-12);
    // The entry keeps the term as text, not the number it last gave.
    EXPECT_EQ(M->GetMatrixStr(2, 0), QStringLiteral("x(A)"));

    // A second term naming A: A stays a parent while either term names it.
    M->SetMatrixStr(2, 1, QStringLiteral("y(A)"));
    // The shift in x no longer names A, but y(A) in the other entry still does. A goes only with
    // the last term that names it.
    M->SetMatrixStr(2, 0, QStringLiteral("1"));
    EXPECT_TRUE(M->Parent.Contains(A));
    M->SetMatrixStr(2, 1, QStringLiteral("0"));
    EXPECT_FALSE(M->Parent.Contains(A));

    // A term that cannot be parsed keeps its text for the user to correct, while the mapping and
    // its image become invalid.
    M->SetMatrixStr(0, 0, QStringLiteral("2*("));
    list->UpdateAllObjects();
    EXPECT_FALSE(M->DataValid());
    EXPECT_FALSE(image->DataValid());
    EXPECT_EQ(M->GetMatrixStr(0, 0), QStringLiteral("2*("));

    // Q is the image under this very mapping, so the term would make the mapping depend on itself.
    // It is refused by leaving Q out of the parents.
    M->SetMatrixStr(0, 0, QStringLiteral("x(Q)"));
    EXPECT_FALSE(M->DataValid());
    EXPECT_FALSE(M->Parent.Contains(image));
    // A usable term makes the mapping valid again; the update then brings the image back as well.
    M->SetMatrixStr(0, 0, QStringLiteral("x(A)"));
    list->UpdateAllObjects();
    EXPECT_TRUE(M->DataValid());
    EXPECT_TRUE(image->DataValid());
    ExpectSameBytesAfterReading();
}

// Alters the saved text of one drawing and reads it again. A damaged matrix must leave a mapping
// of the right class that is merely invalid, not fail the whole file.
TEST_F(AffinMappingTest, CoefficientTermsFromAFile)
{
    TGPoint* A = Pt(1, 2);
    TGAffinMapping* M = ShiftedByXOf(A);
    auto* image = Add<TGMappedPoint>(Pt(1, 1), M, true);
    image->SetNewName(QStringLiteral("Q"));
    const QByteArray bytes = Bytes(*list);
    // The cases below replace this very text, so a different spelling in the file should show here
    // first.
    ASSERT_TRUE(bytes.contains("a31=\"x(A)\""));

    struct Case {
        const char* what;
        QByteArray from, to;
        bool valid;
    } const cases[] = {
        {"as saved", "", "", true},
        {"a term naming the image", "a31=\"x(A)\"", "a31=\"x(Q)\"", false},
        {"a missing entry", "a22=\"1\"", "", false},
        {"no matrix", "<matrix ", "<nomatrix ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray doc = bytes;
        // The empty search text stands for the unaltered document.
        if (!c.from.isEmpty())
            doc.replace(c.from, c.to);
        const TGeoReadResult r = Read(doc);
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        // No placeholder means that the element was still read as a mapping, even with its matrix
        // missing.
        EXPECT_EQ(r.placeholders, 0);
        auto* loaded = static_cast<TGAffinMapping*>(read->GetObj(M->GeoNum()));
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->IsA<TGAffinMapping>());
        EXPECT_EQ(loaded->DataValid(), c.valid);
        // Holds in each case, also where a31 names the image: a file cannot bring in the cycle
        // that editing refuses.
        EXPECT_FALSE(loaded->Parent.Contains(read->GetObj(image->GeoNum())));
        if (c.valid) {
            EXPECT_NEAR(read->GetObj(image->GeoNum())->X, 3, 1e-12);
        }
    }

    QByteArray other = bytes;
    // Unlike a damaged matrix, this other map_type on the same element makes the reader put a
    // placeholder in its place.
    other.replace("map_type=\"19\"", "map_type=\"16\"");
    const TGeoReadResult r = Read(other);
    EXPECT_EQ(r.placeholders, 1);
}

} // namespace
} // namespace conictest
