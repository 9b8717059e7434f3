// Regular polygons and their images: vertices, values, sides, equality, visibility, and the
// elements in drawing files (round trips, damaged counts, labels and missing vertex points).
#include "PolygonTestDrawing.h"

#include "model/GName.h"

namespace polytest {
namespace {

// With name labels, which are always their owner's first child.
class LabelledDrawing : public PolygonDrawing {
protected:
    // Registration goes after the base set-up, so the label support is added on top of a drawing
    // that already knows the angle, area and polygon classes.
    void SetUp() override
    {
        PolygonDrawing::SetUp();
        RegisterNameLabels();
    }
    // The label factory is static state of TGeoObj and would outlive this fixture, so it is
    // cleared once the base has torn the drawing down. Without that, later tests in the same
    // process would still have it installed.
    void TearDown() override
    {
        PolygonDrawing::TearDown();
        TGeoObj::SetNameLabelFactory(nullptr);
    }
};

class RegPolyTest : public LabelledDrawing {
protected:
    // Compares the vertices in order and then asks for the indices just outside the range, n and
    // -1, which GetVertice must refuse. A failing ASSERT leaves only this helper; the calling test
    // goes on.
    void ExpectVertices(const TGRegPoly* R, const std::vector<std::pair<double, double>>& want)
    {
        ASSERT_EQ(R->VertexCount(), static_cast<int>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            double x = 0, y = 0;
            ASSERT_TRUE(R->GetVertice(static_cast<int>(i), x, y)) << i;
            EXPECT_NEAR(x, want[i].first, 1e-12) << "vertex " << i;
            EXPECT_NEAR(y, want[i].second, 1e-12) << "vertex " << i;
        }
        double x = 0, y = 0;
        EXPECT_FALSE(R->GetVertice(static_cast<int>(want.size()), x, y));
        EXPECT_FALSE(R->GetVertice(-1, x, y));
    }
};

TEST_F(RegPolyTest, VerticesAndValues)
{
    // The height of an equilateral triangle of side 1, so the third vertex is (0.5, h) and the
    // area is 1 * h / 2, about 0.433.
    const double h = std::sqrt(3.0) / 2;
    TGRegPoly* T = Reg(Pt(0, 0), Pt(1, 0), 3);
    ExpectVertices(T, {{0, 0}, {1, 0}, {0.5, h}});
    EXPECT_NEAR(T->GetValue(gvArea), h / 2, 1e-12);
    EXPECT_NEAR(T->GetValue(gvLength), 3, 1e-12);
    // The reversed flag puts the polygon on the other side of P1 P2: the square continues to (1,
    // -1) below the base, while the triangle above it was built without the flag. The area stays
    // positive all the same.
    TGRegPoly* Q = Reg(Pt(0, 0), Pt(1, 0), 4, true);
    ExpectVertices(Q, {{0, 0}, {1, 0}, {1, -1}, {0, -1}});
    EXPECT_NEAR(Q->GetValue(gvArea), 1, 1e-12);
    EXPECT_TRUE(Q->IsReversed());
    EXPECT_FALSE(T->IsReversed());
    // The vertex points read their positions from it.
    const TGVertexPt* V = Q->VertexPoint(3);
    ASSERT_NE(V, nullptr);
    EXPECT_NEAR(V->X, 0, 1e-12);
    EXPECT_NEAR(V->Y, -1, 1e-12);
    // Border queries answer from the computed vertices.
    double x = 0, y = 0;
    // Parameter 2.5 is halfway along the side from vertex 2 (1, -1) to vertex 3 (0, -1), hence
    // (0.5, -1). No side segments were created here, so none can supply the answer.
    ASSERT_TRUE(Q->GetCoordsFromParam(2.5, x, y));
    EXPECT_NEAR(x, 0.5, 1e-12);
    EXPECT_NEAR(y, -1, 1e-12);
    EXPECT_TRUE(Q->Includes(1, -0.5));
    // The centre is inside the square, yet its distance is that to the nearest side, 0.5, and not
    // 0.
    EXPECT_NEAR(Q->Dist(0.5, -0.5), 0.5, 1e-12);
}

TEST_F(RegPolyTest, HexagonWhosePointsMeetTurnsInvalidAndComesBack)
{
    TGPoint* P1 = Pt(0, 0);
    TGPoint* P2 = Pt(1, 0);
    TGRegPoly* R = Reg(P1, P2, 6);
    TGVertexPt* V4 = R->VertexPoint(4);
    ASSERT_NE(V4, nullptr);
    EXPECT_TRUE(R->DataValid());
    // P2 lands on P1, so the side length is zero and no hexagon is defined. EndDrag comes only
    // after the next move, so the polygon collapses and recovers within one drag, and V4 has to be
    // the same object afterwards.
    Drag(P2, {{0, 0}});
    EXPECT_FALSE(R->DataValid());
    EXPECT_FALSE(V4->DataValid());
    Drag(P2, {{0, 1}});
    EndDrag();
    EXPECT_TRUE(R->DataValid());
    ASSERT_TRUE(V4->DataValid());
    // Vertex 4 lies opposite P2 across the centre (-sqrt(3)/2, 1/2).
    EXPECT_NEAR(V4->X, -std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(V4->Y, 0, 1e-9);
}

// The mirror is the y axis, so each point (x, y) must appear at (-x, y) with the vertex numbering
// kept.
TEST_F(RegPolyTest, ImageUnderAReflectionIsMirroredAndReversed)
{
    TGRegPoly* R = Reg(Pt(0, 0), Pt(1, 0), 5);
    auto* mirror = Sim(1, Add<TGLongLine>(Pt(0, 0), Pt(0, 1), true));
    TGMappedRegPoly* M = Image(R, mirror);
    ASSERT_TRUE(M->DataValid());
    // R was made unreversed. A reflection swaps the sense of rotation, so the image has to report
    // the opposite.
    EXPECT_TRUE(M->FReversed);
    EXPECT_TRUE(M->IsReversed());
    for (int i = 0; i < 5; ++i) {
        double x = 0, y = 0, mx = 0, my = 0;
        ASSERT_TRUE(R->GetVertice(i, x, y));
        ASSERT_TRUE(M->GetVertice(i, mx, my));
        EXPECT_NEAR(mx, -x, 1e-12);
        EXPECT_NEAR(my, y, 1e-12);
        EXPECT_NEAR(M->VertexPoint(i)->X, -x, 1e-12);
    }
    // Centre, perimeter and area come from its own vertices.
    EXPECT_NEAR(M->GetValue(gvLength), R->GetValue(gvLength), 1e-9);
    EXPECT_NEAR(M->GetValue(gvArea), R->GetValue(gvArea), 1e-9);
    EXPECT_NEAR(M->X, -R->X, 1e-9);
    EXPECT_NEAR(M->Y, R->Y, 1e-9);
    // Not valid while the pre-image is not.
    Drag(R->Parent[1], {{0, 0}});
    // The second defining point now lies on the first one at the origin. R becomes invalid, and
    // this must pass on through the image to the image's own vertex points.
    EXPECT_FALSE(M->DataValid());
    EXPECT_FALSE(M->VertexPoint(2)->DataValid());
}

TEST_F(RegPolyTest, SidesOfAPentagonAndOfItsImage)
{
    TGPoint* P1 = Pt(0, 0);
    TGPoint* P2 = Pt(1, 0);
    TGRegPoly* R = Reg(P1, P2, 5);
    std::vector<TGShortLine*> S;
    // S[i] joins vertex i to vertex i + 1, and the modulo closes the ring from 4 back to 0.
    // GetSide must find them under the same numbers.
    for (int i = 0; i < 5; ++i)
        S.push_back(Add<TGShortLine>(R->VertexObj(i), R->VertexObj((i + 1) % 5), true));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(R->GetSide(i), S[static_cast<size_t>(i)]) << i;
    // The first two vertices are the defining points themselves, which is why Reg creates vertex
    // points only from index 2 on.
    EXPECT_EQ(R->VertexObj(0), P1);
    EXPECT_EQ(R->VertexObj(1), P2);
    EXPECT_EQ(R->GetSide(5), nullptr);

    auto* turn = Sim(4, Pt(0, 0), Value(M_PI / 2));
    TGMappedRegPoly* M = Image(R, turn);
    // Only the closing side of the image is drawn, the one whose end index wraps round to 0.
    TGShortLine* imageSide = Add<TGShortLine>(M->VertexObj(4), M->VertexObj(0), true);
    EXPECT_EQ(M->GetSide(4), imageSide);
    // Colour reaches the sides of the image only.
    M->WriteMyColour(0xFF0000);
    EXPECT_EQ(imageSide->MyColour(), 0xFF0000u);
    EXPECT_NE(S[4]->MyColour(), 0xFF0000u);
}

TEST_F(RegPolyTest, VisibilityReachesItsOwnVertexPointsWithALabelFirst)
{
    TGPoint* P1 = Pt(0, 0);
    TGPoint* P2 = Pt(1, 0);
    TGRegPoly* R = Reg(P1, P2, 4);
    // Naming comes before the image and the hiding, so the label already takes the first child
    // position. Code that took children by position for vertex points would meet the label here.
    R->SetNewName(QStringLiteral("N1"));
    TGeoObj* label = nullptr;
    ASSERT_TRUE(R->HasNameObj(label));
    ASSERT_EQ(R->Children[0], label);
    TGShortLine* side = Add<TGShortLine>(R->VertexObj(2), R->VertexObj(3), true);
    TGMappedRegPoly* M = Image(R, Sim(2, Pt(3, 0)));
    // The image has vertex points of its own for all four corners. Hiding it may change those but
    // nothing belonging to R.
    M->WriteShowsAlways(false);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(M->VertexPoint(i)->ShowsAlways()) << i;
        EXPECT_TRUE(R->VertexObj(i)->ShowsAlways()) << "pre-image vertex " << i;
    }
    // VertexObj also covers P1 and P2, so hiding R must reach the two free defining points as well
    // as the computed vertices and the side between them.
    R->WriteShowsAlways(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(R->VertexObj(i)->ShowsAlways()) << i;
    EXPECT_FALSE(side->ShowsAlways());
    EXPECT_FALSE(R->DataCanShow());
}

TEST_F(RegPolyTest, EqualityUsesVertexPointsNotOtherChildren)
{
    TGPoint* P1 = Pt(0, 0);
    TGPoint* P2 = Pt(1, 0);
    TGRegPoly* R = Reg(P1, P2, 4);
    // Over a later side of R: the same square.
    EXPECT_EQ(Add<TGRegPoly>(R->VertexObj(2), R->VertexObj(3), 4, false), R);
    // From vertex 3 at (0, 1) towards P1 at (0, 0), the unreversed square is again the unit square
    // over P1 P2. Add then hands back the existing polygon instead of a second one.
    EXPECT_EQ(Add<TGRegPoly>(R->VertexObj(3), P1, 4, false), R);
    // A point bound to the side P2 V2 is a child of R but no vertex.
    TGShortLine* side = Add<TGShortLine>(P2, R->VertexObj(2), true);
    // The point is the middle of the side, (1, 0.5). A square over P2 and this point has side 0.5
    // and must count as a new object.
    TGPoint* onSide = BoundPt(side, 1, 0.5);
    EXPECT_NE(Add<TGRegPoly>(P2, onSide, 4, false), R);
    EXPECT_NE(Add<TGRegPoly>(P1, P2, 5, false), R);
}

TEST_F(RegPolyTest, FilledPolygonsAndAHexagonWithItsImageDrawAsTheGoldenImage)
{
    TGPolygon* convex = Poly({{-3.5, 0.5}, {-1.5, 0.3}, {-1.2, 2.5}, {-3, 2.6}});
    // The fourth vertex (-2.2, -1.6) dents the upper edge inwards, so the filling must leave that
    // notch free.
    TGPolygon* concave = Poly({{-3.5, -2.5}, {-1, -2.5}, {-1, -0.5}, {-2.2, -1.6}, {-3.5, -0.5}});
    for (TGPolygon* N : {convex, concave}) {
        SidesOf(N);
        Fill(N);
        N->WriteMyColour(0x0080C0);
    }
    TGRegPoly* R = Reg(Pt(0.5, -2), Pt(1.5, -2), 6);
    for (int i = 0; i < 6; ++i)
        Add<TGShortLine>(R->VertexObj(i), R->VertexObj((i + 1) % 6), true);
    // The hexagon's centre is (1, -1.134). The quarter turn about (1, 0) takes it to (2.134, 0),
    // so the image is drawn apart from its pre-image.
    TGMappedRegPoly* M = Image(R, Sim(4, Pt(1, 0), Value(M_PI / 2)));
    for (int i = 0; i < 6; ++i)
        Add<TGShortLine>(M->VertexObj(i), M->VertexObj((i + 1) % 6), true);
    M->WriteMyColour(0xC04000);
    // Clearing first removes whatever was painted during the construction, so the comparison sees
    // a single complete repaint.
    screen.fill(Qt::white);
    list->Repaint();
    ExpectGoldenImage(QStringLiteral("polygons_figure.png"));
}

class RegPolyFileTest : public LabelledDrawing {};

TEST_F(RegPolyFileTest, ThreeClassesReadBackToTheSameBytes)
{
    auto V = Pts({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TGPolygon* N = Poly(V);
    SidesOf(N);
    Fill(N);
    TGRegPoly* R = Reg(Pt(-2, 0), Pt(-1, 0), 6, true);
    R->SetNewName(QStringLiteral("H"));
    R->WriteShowNameInNameObj(true);
    Image(R, Sim(2, Pt(0, -1)));
    ExpectSameBytesAfterReading();
    // The helper leaves the drawing it read in this member; without one the loop below would
    // dereference null.
    ASSERT_TRUE(read);
    int polys = 0;
    for (int i = 0; i <= read->LastValidObjIndex; ++i)
        if (const TGeoObj* GO = read->Items(i); GO->IsA<TGPolygon>()) {
            ++polys;
            EXPECT_TRUE(GO->DataValid()) << GO->Name().toStdString();
        }
    // The plain polygon, the regular one and its image all pass IsA for TGPolygon, since the two
    // regular classes count as kinds of it.
    EXPECT_EQ(polys, 3);
}

TEST_F(RegPolyFileTest, DamagedElementsBecomePlaceholdersOrInvalid)
{
    auto* R = Reg(Pt(0, 0), Pt(1, 0), 5);
    R->SetNewName(QStringLiteral("F"));
    R->WriteShowNameInNameObj(true);
    const QByteArray good = Bytes(*list);
    // If the count were written differently, the replacements below would change nothing and the
    // loop would test undamaged data.
    ASSERT_TRUE(good.contains("vcount=\"5\""));
    for (const char* bad : {"0", "2", "101", "2000000000", "abc"}) {
        QByteArray data = good;
        data.replace("vcount=\"5\"", QByteArray("vcount=\"") + bad + "\"");
        const TGeoReadResult r = Read(data);
        // Only one placeholder may result, whether the count is too small, too large or not a
        // number.
        EXPECT_EQ(r.placeholders, 1) << bad;
    }
    // A file without two of the vertex points: read, but the polygon has no corners there.
    QByteArray data = good;
    const int cut = data.lastIndexOf("<Vertex");
    ASSERT_GT(cut, 0) << good.toStdString();
    const QByteArray close = "</Vertex>";
    const int end = data.indexOf(close, cut);
    // The last vertex element, that of vertex 4, is removed together with its closing tag, so the
    // document stays well formed and only the object is gone.
    data.remove(cut, end + close.size() - cut);
    const TGeoReadResult r = Read(data);
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    const TGeoObj* got = nullptr;
    for (int i = 0; i <= read->LastValidObjIndex; ++i)
        if (read->Items(i)->IsA<TGRegPoly>())
            got = read->Items(i);
    ASSERT_NE(got, nullptr);
    EXPECT_FALSE(got->DataValid());
    // Hiding it reaches the vertex points that exist and looks for no other child.
    auto* damaged = const_cast<TGRegPoly*>(static_cast<const TGRegPoly*>(got));
    ASSERT_EQ(damaged->VertexPoint(4), nullptr);
    ASSERT_NE(damaged->VertexPoint(3), nullptr);
    damaged->WriteShowsAlways(false);
    EXPECT_FALSE(damaged->VertexPoint(3)->ShowsAlways());
    // Side 3 runs from vertex 3 to vertex 4, and without the latter there is nothing to look up.
    EXPECT_EQ(damaged->GetSide(3), nullptr);
    // The label stays the first child after the reordering.
    TGeoObj* label = nullptr;
    EXPECT_TRUE(got->HasNameObj(label));
    EXPECT_EQ(got->Children[0], label);
}

} // namespace
} // namespace polytest
