// Matrix maps: the image formula (an asymmetric matrix catches a transposition), the inverse, a
// singular linear part, the pull-back of conics over random regular maps, the matrix from three
// point pairs, the entries as text and the state.
#include "MappingTestDrawing.h"

#include "math/LineCircle.h"
#include "platform/NumberText.h"
#include "platform/Random.h"

#include <numbers>

namespace conictest {
namespace {

// Checks the arithmetic of TGMatrixMap against values worked out by hand, and its conic images
// against random maps with a fixed seed. The fixture's Matrix() hands every test a bare map that
// stands outside the drawing's list and has its determinant computed. The six numbers run column
// by column: the image of the x direction, the image of the y direction, then the translation.
// Results that need a non-zero determinant, such as the inverse and conic images, are tested
// beside point images, which do without it.
class MatrixMapTest : public MappingDrawing {};

TEST_F(MatrixMapTest, AnAsymmetricMatrixMapsByColumnsAndItsInverseUndoesIt)
{
    // Read by columns, x' = 2x + y + 5 and y' = 3y - 1, so (1, 1) goes to (8, 2); read by rows the
    // same numbers would give (7, 3).
    TGMatrixMap* M = Matrix({2, 0, 1, 3, 5, -1});
    TFloatPoint q, back;
    ASSERT_TRUE(M->GetMappedPoint({1, 1}, q));
    EXPECT_EQ(q.x, 8.0);
    EXPECT_EQ(q.y, 2.0);
    EXPECT_DOUBLE_EQ(M->detM, 6.0);
    EXPECT_FALSE(M->IsReversing());
    ASSERT_TRUE(M->GetInvMapPoint(q, back));
    EXPECT_NEAR(back.x, 1, 1e-15);
    EXPECT_NEAR(back.y, 1, 1e-15);
    TFloatPoint d;
    ASSERT_TRUE(M->MapDirection({1, 1}, d));
    EXPECT_EQ(d.x, 3.0) << "no translation in a direction";
    EXPECT_EQ(d.y, 3.0);
    EXPECT_TRUE(Matrix({0, 1, 1, 0, 0, 0})->IsReversing()) << "negative determinant";
    // The numbers stay intact here; the validity flag alone makes the map refuse points and
    // directions.
    M->WriteDataValid(false);
    EXPECT_FALSE(M->GetMappedPoint({1, 1}, q));
    EXPECT_FALSE(M->MapDirection({1, 1}, d));
}

TEST_F(MatrixMapTest, ASingularLinearPartMapsPointsButHasNoInverseAndNoConicImages)
{
    // x' = x + 2y and y' = 2x + 4y with determinant 1 * 4 - 2 * 2 = 0: the whole plane lands on
    // the line y = 2x, so an image point has no single pre-image.
    TGMatrixMap* M = Matrix({1, 2, 2, 4, 0, 0});   // kernel direction (2, -1)
    TFloatPoint q;
    ASSERT_TRUE(M->GetMappedPoint({1, 1}, q));
    EXPECT_EQ(q.x, 3.0);
    EXPECT_EQ(q.y, 6.0);
    EXPECT_FALSE(M->GetInvMapPoint(q, q));
    TCoeff6 k{};
    EXPECT_FALSE(M->GetMappedConic({1, 0, 1, 0, 0, -1}, k));
    TVector3 g, h;
    // This line runs through (0, 1) and (2, 0), and both go to (2, 4); no image direction is left
    // to build a line from.
    ASSERT_TRUE(HesseLineByPointDir(0, 1, 2, -1, g));   // along the kernel: squeezed to a point
    EXPECT_FALSE(M->GetMappedLine(g, h));
    ASSERT_TRUE(HesseLineByPointDir(0, 1, 1, 0, g));
    ASSERT_TRUE(M->GetMappedLine(g, h));
    EXPECT_NEAR(h.X * 3 + h.Y * 6 + h.Z, 0, 1e-12) << "(1, 1) lies on y = 1, its image on the image";
}

TEST_F(MatrixMapTest, ACirclesCoefficientsUnderARotationGiveTheImageCircle)
{
    const double a = 0.7;
    TGMatrixMap* M = Matrix({std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 1, -2});
    auto* k = Circle(1, 0.5, 1.5);
    TCoeff6 c{}, img{};
    k->GetConicCoeff(c);
    ASSERT_TRUE(M->GetMappedConic(c, img));
    TFloatPoint m;
    ASSERT_TRUE(M->GetMappedPoint({1, 0.5}, m));
    // The linear terms are stored halved: (x - m.x)² + (y - m.y)² = 1.5² has -2 * m.x before x,
    // kept as -m.x. The constant subtracts 1.5² = 2.25.
    const TCoeff6 want{1, 0, 1, -m.x, -m.y, m.x * m.x + m.y * m.y - 2.25};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(img[i], want[i], 1e-12) << i;
}

// Random regular maps and random conics: mapped points of the conic lie on the pulled-back conic
// and the inverse brings them back.
TEST_F(MatrixMapTest, PulledBackConicsHoldTheImagesOfTheirPoints)
{
    // The fixed seed makes each run draw the same maps and points, so a round number in a failure
    // message can be found again.
    GlobalRandom().Seed(29);
    auto rnd = [](double lo, double hi) { return lo + (hi - lo) * GlobalRandom().Random(); };
    int checked = 0;
    for (int round = 0; round < 200; ++round) {
        const TMatrix32 m{rnd(-3, 3), rnd(-3, 3), rnd(-3, 3), rnd(-3, 3), rnd(-5, 5), rnd(-5, 5)};
        // Near a zero determinant the inverse magnifies rounding errors beyond the tolerances
        // below, so such maps are left out.
        if (std::abs(m[0] * m[3] - m[1] * m[2]) < 0.05)
            continue;
        TGMatrixMap* M = Matrix(m);
        TFloatPointList five;
        for (int i = 0; i < 5; ++i)
            five.push_back({rnd(-4, 4), rnd(-4, 4)});
        TCoeff6 k{}, img{};
        if (!ConicThrough5Points(five, k))
            continue;
        // More points of the conic: where lines through the five points meet it again.
        TFloatPointList pts = five;
        for (const TFloatPoint& p : five) {
            TVector3 g;
            // The second component is fixed at 1, so the random direction is never the zero
            // vector.
            ASSERT_TRUE(HesseLineByPointDir(p.x, p.y, rnd(-1, 1), 1, g));
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            bool ok1 = false, ok2 = false;
            IntersectLineConic(k, g, x1, y1, x2, y2, ok1, ok2);
            if (ok2) {
                pts.push_back({x1, y1});
                pts.push_back({x2, y2});
            }
        }
        ASSERT_TRUE(M->GetMappedConic(k, img));
        // Conic coefficients are fixed only up to a common factor, and the value grows with the
        // square of the distance. Dividing by the largest coefficient and by 1 + |q|² makes one
        // bound fit all rounds.
        double norm = 0;
        for (double c : img)
            norm = std::max(norm, std::abs(c));
        for (const TFloatPoint& p : pts) {
            TFloatPoint q, back;
            ASSERT_TRUE(M->GetMappedPoint(p, q));
            const double scale = norm * (1 + q.x * q.x + q.y * q.y);
            EXPECT_LT(std::abs(ConicValue(img, q.x, q.y)) / scale, 1e-9) << "round " << round;
            ASSERT_TRUE(M->GetInvMapPoint(q, back));
            EXPECT_NEAR(back.x, p.x, 1e-9 * (1 + std::abs(p.x)));
            EXPECT_NEAR(back.y, p.y, 1e-9 * (1 + std::abs(p.y)));
            ++checked;
        }
    }
    // Rounds can be skipped above; a round that counts adds 5 to 15 points, so this keeps the test
    // from passing with hardly anything checked.
    EXPECT_GT(checked, 500);
}

TEST_F(MatrixMapTest, ThreePointPairsDetermineTheMatrixUnlessTheyAreCollinear)
{
    // Starting from the identity shows that the entries come from the call. Its two lists, x then
    // y, alternate pre-image and image: 0, 5 and 0, -1 say (0, 0) -> (5, -1).
    TGMatrixMap* M = Matrix({1, 0, 0, 1, 0, 0});
    // (0, 0) -> (5, -1), (1, 0) -> (7, -1), (0, 1) -> (6, 2): the asymmetric matrix again.
    ASSERT_TRUE(M->SetFrom3PointPairs({0, 5, 1, 7, 0, 6}, {0, -1, 0, -1, 1, 2}));
    const TMatrix32 want{2, 0, 1, 3, 5, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(M->Mat[i], want[i], 1e-12) << i;
    EXPECT_NEAR(M->detM, 6, 1e-12);
    // (0, 0), (1, 1) and (2, 2) lie on one line, so many matrices fit the pairs; the call must
    // fail and keep the old entries.
    EXPECT_FALSE(M->SetFrom3PointPairs({0, 1, 1, 2, 2, 3}, {0, 0, 1, 1, 2, 2})) << "collinear";
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(M->Mat[i], want[i], 1e-12) << "unchanged " << i;
}

TEST_F(MatrixMapTest, EntriesAsTextInTheUsersFormat)
{
    TGMatrixMap* M = Matrix({2, 0, 1, 3, 5, -1.23456});
    struct Entry {
        int c, r;
        const char* dot;
        const char* comma;
    };
    // Column c and row r address Mat[2c + r]: (2, 1) is Mat[5] = -1.23456, rounded to four places.
    const Entry entries[] = {{0, 0, "2.0000", "2,0000"}, {0, 1, "0.0000", "0,0000"}, {1, 0, "1.0000", "1,0000"},
                             {1, 1, "3.0000", "3,0000"}, {2, 0, "5.0000", "5,0000"}, {2, 1, "-1.2346", "-1,2346"}};
    for (const Entry& e : entries) {
        EXPECT_EQ(M->GetMatrixStr(e.c, e.r), QString::fromLatin1(e.dot)) << e.c << e.r;
        // Lives to the end of the loop body, so the next entry is read with the dot again.
        const DecimalSeparatorGuard comma(u',');
        EXPECT_EQ(M->GetMatrixStr(e.c, e.r), QString::fromLatin1(e.comma)) << e.c << e.r;
    }
    EXPECT_TRUE(M->GetMatrixStr(3, 0).isEmpty());
    M->SetMatrixStr(0, 1, QStringLiteral("abc"));
    EXPECT_EQ(M->Mat[1], 0.0) << "no number: unchanged";
    // The comma is accepted as input although the guard is gone, and blanks around a number do no
    // harm further down.
    M->SetMatrixStr(0, 1, QStringLiteral("0,5"));
    EXPECT_EQ(M->Mat[1], 0.5);
    M->SetMatrixStr(1, 0, QStringLiteral(" 2.5 "));
    EXPECT_EQ(M->Mat[2], 2.5);
    EXPECT_DOUBLE_EQ(M->detM, 2 * 3 - 0.5 * 2.5) << "the determinant follows";
    M->SetMatrixStr(2, 2, QStringLiteral("7"));
    for (double v : M->Mat)
        EXPECT_NE(v, 7.0) << "no place outside the matrix";
}

TEST_F(MatrixMapTest, StateComesBackAndTheMappingStaysInvisible)
{
    TGMatrixMap* M = Matrix({2, 0, 1, 3, 5, -1});
    M->SaveState();
    // Written straight into the fields, without UpdateDetM, so the saved state has to bring back
    // both the matrix and its determinant.
    M->Mat = {1, 1, 1, 1, 1, 1};
    M->detM = 0;
    M->RestoreState();
    const TMatrix32 want{2, 0, 1, 3, 5, -1};
    EXPECT_EQ(M->Mat, want);
    EXPECT_EQ(M->detM, 6.0);
    EXPECT_EQ(M->Dist(0, 0), 1e4);
    EXPECT_EQ(M->Dist(123, -4), 1e4);
    EXPECT_FALSE(M->IsNearMouse());
    EXPECT_TRUE(M->GetInfo().isEmpty());
    TPopupMenu menu;
    M->LoadContextMenuEntriesInto(menu);
    EXPECT_TRUE(menu.items.empty());
    // Default names: "Abb" and the smallest free number.
    TGPoint* Z = Pt(1, 1);
    EXPECT_EQ(Sim(2, Z)->Name(), QStringLiteral("Abb1"));
    EXPECT_EQ(Sim(3, Add<TGVector>(Z, Pt(2, 2), true))->Name(), QStringLiteral("Abb2"));
}

} // namespace
} // namespace conictest
