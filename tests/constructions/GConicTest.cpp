// The general conic: parametrisation and its inverse per type, bound points, the carrier answers,
// values, state around simulated drags, equation texts and descriptions.
#include "ConicTestDrawing.h"

#include "platform/NumberText.h"
#include "primitives/GTermPoint.h"

#include <numbers>

namespace conictest {
namespace {

// Checks the general conic as other objects use it: mapping parameters to curve points and back,
// carrying bound points, answering tangent, pole and distance questions, and giving values and
// texts. The fixtures build conics with known equations, either through five points or straight
// from six coefficients, and the expected numbers follow from those equations by hand or by a
// numerical scan. In coefficient form, k0 to k5 mean k0·x² + 2·k1·xy + k2·y² + 2·k3·x + 2·k4·y +
// k5 = 0, so mixed and linear terms are entered at half their size. Most tests build new conics
// and leave them in one drawing.
constexpr double Pi = std::numbers::pi;

class GConicTest : public ConicDrawing {
protected:
    TGConic* Ellipse() { return Conic5({{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1.8, 1.6}}); }   // x²/9 + y²/4 = 1
    // The points satisfy x² - y² = 1, for example 5 - 4 = 1 for the last one. They are spread over
    // both branches: two of them have negative x.
    TGConic* Hyperbola()
    {
        return Conic5({{1, 0}, {-1, 0}, {std::sqrt(2.0), 1}, {std::sqrt(2.0), -1}, {-std::sqrt(5.0), 2}});
    }
    TGConic* Parabola() { return Conic5({{0, -1}, {1, -0.5}, {-1, -0.5}, {2, 1}, {-2, 1}}); }   // y = x²/2 - 1
};

// Holds a function instead of a finished conic, so that each conic is built inside the loop, under
// the trace that names its case.
struct TypeCase {
    const char* what;
    std::function<TGConic*()> make;
    int type;
};

class GConicTypes : public GConicTest {
protected:
    // The line cases are y = 0 with y = 2x, then y = 1 with y = -1, and finally y² - 2y + 1 = (y -
    // 1)² = 0, one line counted twice. The functions capture the fixture and must not outlive it.
    std::vector<TypeCase> Cases()
    {
        return {
            {"ellipse", [this] { return Ellipse(); }, ConicEllipse},
            {"hyperbola", [this] { return Hyperbola(); }, ConicHyperbola},
            {"parabola", [this] { return Parabola(); }, ConicParabola},
            {"crossing lines", [this] { return Conic5({{1, 0}, {2, 0}, {-1, 0}, {0.5, 1}, {1, 2}}); },
             ConicCrossingLines},
            {"parallel lines", [this] { return Conic5({{0, 1}, {1, 1}, {2, 1}, {0, -1}, {1, -1}}); },
             ConicParallelLines},
            {"one line", [this] { return FromMat({0, 0, 1, 0, -1, 1}); }, ConicDoubleLine},
        };
    }
};

TEST_F(GConicTypes, ParametersRoundTripAndTheEndsAreFinitePoints)
{
    // These values keep away from 0, 0.25, 0.5, 0.75 and 1. At those five the second loop asks
    // only for finite coordinates of moderate size, not for the same parameter back.
    const double params[] = {0.03, 0.2, 0.3, 0.45, 0.55, 0.7, 0.8, 0.97};
    for (const TypeCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        TGConic* K = c.make();
        ASSERT_TRUE(K->DataValid());
        ASSERT_EQ(K->FConicType, c.type);
        for (double p : params) {
            double x = 0, y = 0, q = -1;
            ASSERT_TRUE(K->GetCoordsFromParam(p, x, y)) << p;
            EXPECT_TRUE(K->Includes(x, y)) << p;
            ASSERT_TRUE(K->GetParamFromCoords(x, y, q)) << p;
            EXPECT_NEAR(q, p, 1e-9);
        }
        for (double p : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            // Starting from NAN makes the check fail if the call reports success without writing
            // the coordinates.
            double x = NAN, y = NAN;
            EXPECT_TRUE(K->GetCoordsFromParam(p, x, y)) << p;
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e7 && std::abs(y) < 1e7) << p;
        }
        // The standard parameters handed to loci keep away from the ends of the lines.
        TVector3List pl;
        K->ResetOLCPList(pl);
        // Guards the loop below, which would pass without checking anything on an empty list.
        ASSERT_GT(pl.Count(), 40);
        for (const auto& v : pl) {
            EXPECT_GT(v.Z, 0.0);
            EXPECT_LT(v.Z, 1.0);
            double x = NAN, y = NAN;
            ASSERT_TRUE(K->GetCoordsFromParam(v.Z, x, y));
            EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << v.Z;
            // On the lines the ends lie at most some 10^5 cm out, never at infinity.
            if (c.type == ConicCrossingLines || c.type == ConicParallelLines || c.type == ConicDoubleLine) {
                EXPECT_LT(std::hypot(x, y), 1e7) << v.Z;
            }
        }
    }
}

TEST_F(GConicTest, APointOffTheCurveGetsTheParameterOfTheNearestCurvePoint)
{
    TGConic* K = Ellipse();
    struct Case {
        double x, y;
    };
    // The first and third points lie outside the ellipse and the second inside: 0.16/9 + 1.44/4 is
    // about 0.38, less than 1.
    for (const Case c : {Case{3.5, 0.3}, Case{0.4, 1.2}, Case{-2.2, -2.1}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        double p = -1;
        ASSERT_TRUE(K->GetParamFromCoords(c.x, c.y, p));
        double px = 0, py = 0;
        ASSERT_TRUE(K->GetCoordsFromParam(p, px, py));
        // The nearest point by a fine scan of the curve.
        double best = 1e300;
        // Neighbouring scan points are less than 1e-4 apart. Near the minimum the distance changes
        // only with the square of the offset, so the scan is accurate well within the tolerance of
        // 1e-5.
        for (int i = 0; i <= 200000; ++i) {
            const double t = 2 * Pi * i / 200000;
            best = std::min(best, std::hypot(3 * std::cos(t) - c.x, 2 * std::sin(t) - c.y));
        }
        // Compares distances and not positions, because near the minimum the distance is far less
        // sensitive to the scan step.
        EXPECT_NEAR(std::hypot(px - c.x, py - c.y), best, 1e-5);
    }
    // A point between the branches of a hyperbola is taken to a branch, never to NaN.
    TGConic* H = Hyperbola();
    double p = -1;
    ASSERT_TRUE(H->GetParamFromCoords(0.2, 0.1, p));
    EXPECT_TRUE(std::isfinite(p));
}

TEST_F(GConicTest, ABoundPointStaysOnTheConicThroughADrag)
{
    std::vector<TGPoint*> P;
    for (auto [x, y] : {std::pair{3.0, 0.0}, {-3.0, 0.0}, {0.0, 2.0}, {0.0, -2.0}, {1.8, 1.6}})
        P.push_back(Pt(x, y));
    auto* K = Add<TGConic>(P[0], P[1], P[2], P[3], P[4], true);
    // The given position is only close to the curve: at x = -1.5 the ellipse has y = 2·√0.75,
    // about 1.732. The next check makes sure that the point was put on it.
    TGPoint* B = BoundPt(K, -1.5, 1.7);
    ASSERT_TRUE(K->Includes(B->X, B->Y));
    const double before = B->BoundParam();
    for (auto [x, y] : {std::pair{3.5, 0.5}, {2.5, -1.0}, {3.2, 0.1}}) {
        Drag(P[0], {{x, y}});
        EndDrag();
        ASSERT_TRUE(K->DataValid());
        EXPECT_TRUE(K->Includes(B->X, B->Y)) << x << ", " << y;
        // The bound point is held by its parameter: the coordinates follow the changed conic while
        // the parameter stays as it was before the first drag.
        EXPECT_NEAR(B->BoundParam(), before, 1e-12);
    }
}

TEST_F(GConicTest, EmptyAndParentlessConics)
{
    // All coefficients zero: no conic, no nearest point, no distance, no values.
    TGConic* Z = FromMat({0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(Z->DataValid());
    EXPECT_EQ(Z->FConicType, ConicNone);
    EXPECT_FALSE(Z->NearestCurvePoint(1, 1).has_value());
    // 1e300 is the distance reported when there is no curve, so in a search for the nearest object
    // such a conic loses to any real one.
    EXPECT_EQ(Z->Dist(1, 1), 1e300);
    EXPECT_EQ(Z->GetValue(gvX), 0.0);
    // Imported conics are the same only when their equations agree up to a factor.
    std::vector<std::unique_ptr<TGConic>> keep;
    auto loose = [&](const TCoeff6& k) {
        keep.push_back(std::make_unique<TGConic>());
        // Spreads the six coefficients into the nine entries of a symmetric 3x3 matrix. For A the
        // rows are 1 0 0, 0 2 0 and 0 0 -4.
        keep.back()->InitFromMat(list.get(), {k[0], k[1], k[3], k[1], k[2], k[4], k[3], k[4], k[5]}, true);
        return keep.back().get();
    };
    TGConic* A = loose({1, 0, 2, 0, 0, -4});
    // Every coefficient is multiplied by -2.5, so even a change of sign leaves the conic the same.
    EXPECT_TRUE(A->HasSameDataAs(loose({-2.5, 0, -5, 0, 0, 10})));
    EXPECT_FALSE(A->HasSameDataAs(loose({1, 0, 2, 0, 0, -5})));
    EXPECT_FALSE(A->HasSameDataAs(loose({1, 0, -1, 0, 0, -1})));
    EXPECT_FALSE(A->HasSameDataAs(Ellipse()));
}

TEST_F(GConicTest, IncidenceDoesNotDependOnTheScaleOfTheEquation)
{
    for (double s : {1e-9, 1.0, 1e9}) {
        SCOPED_TRACE(s);
        // This is the circle x² + y² = 4 times s. At (2.0001, 0) the left side is about 4e-4·s,
        // which is 4e-13 for the smallest s and 4e5 for the largest, so no fixed limit on the bare
        // equation value could pass all three rounds.
        TGConic* K = FromMat({s, 0, s, 0, 0, -4 * s});
        ASSERT_TRUE(K->DataValid());
        EXPECT_TRUE(K->Includes(std::sqrt(2.0), -std::sqrt(2.0)));
        EXPECT_FALSE(K->Includes(2.0001, 0));
        EXPECT_FALSE(K->Includes(0, 1.9999));
    }
}

TEST_F(GConicTest, ValuesByType)
{
    // Five points on the circle about (1, 0) with radius 2.
    std::vector<std::pair<double, double>> pts;
    for (double t : {0.1, 1.3, 2.2, 3.9, 5.0})
        pts.push_back({1 + 2 * std::cos(t), 2 * std::sin(t)});
    TGConic* C = Conic5({pts[0], pts[1], pts[2], pts[3], pts[4]});
    ASSERT_EQ(C->FConicType, ConicEllipse);
    EXPECT_NEAR(C->a, C->b, 1e-9);
    EXPECT_NEAR(C->GetValue(gvLength), 4 * Pi, 1e-9);
    // With radius 2, perimeter 2πr and area πr² are both 4π, so the circle cannot show the two
    // being mixed up. The ellipse below can, with its area of 6π.
    EXPECT_NEAR(C->GetValue(gvArea), 4 * Pi, 1e-9);
    EXPECT_NEAR(C->GetValue(gvRadius), 2, 1e-9);
    EXPECT_NEAR(C->GetValue(gvX), 1, 1e-9);
    // The sign of the area is checked with both this setting on and the conic reversed. The
    // setting stays on for the ellipse below, whose area is positive because it is not reversed.
    Settings().AllAreasSigned = true;
    C->SetIsReversed(true);
    EXPECT_NEAR(C->GetValue(gvArea), -4 * Pi, 1e-9);
    TGConic* E = Ellipse();
    EXPECT_NEAR(E->GetValue(gvArea), 6 * Pi, 1e-9);
    double perimeter = 0;
    // An ellipse has no elementary formula for its perimeter, so the reference is a midpoint sum
    // of speed times step for the point (3·cos t, 2·sin t).
    for (int i = 0; i < 100000; ++i) {
        const double t = 2 * Pi * (i + 0.5) / 100000;
        perimeter += std::hypot(3 * std::sin(t), 2 * std::cos(t)) * 2 * Pi / 100000;
    }
    EXPECT_NEAR(E->GetValue(gvLength), perimeter, 1e-6);
    // Only the ellipse encloses an area or has a perimeter.
    for (TGConic* K : {Hyperbola(), Parabola()}) {
        EXPECT_EQ(K->GetValue(gvArea), 0.0);
        EXPECT_EQ(K->GetValue(gvLength), 0.0);
    }
}

TEST_F(GConicTest, TheMidpointOfAConicIsItsCentreForEllipsesAndHyperbolasOnly)
{
    // The half axes are 3 and 2. The last point is the centre plus (3·0.6, 2·0.8), which lies on
    // the curve since 0.36 + 0.64 = 1.
    TGConic* E = Conic5({{4, 1}, {-2, 1}, {1, 3}, {1, -1}, {1 + 3 * 0.6, 1 + 2 * 0.8}});   // centre (1, 1)
    auto* M = Add<TGMiddlePt>(E, nullptr, true);
    ASSERT_TRUE(M->DataValid());
    EXPECT_NEAR(M->X, 1, 1e-9);
    EXPECT_NEAR(M->Y, 1, 1e-9);
    TGConic* H = FromMat({1, 0, -1, -2, 0, 2});   // (x - 2)² - y² = 2
    auto* N = Add<TGMiddlePt>(H, nullptr, true);
    ASSERT_TRUE(N->DataValid());
    EXPECT_NEAR(N->X, 2, 1e-9);
    EXPECT_NEAR(N->Y, 0, 1e-9);
    EXPECT_FALSE(Add<TGMiddlePt>(Parabola(), nullptr, true)->DataValid());
}

TEST_F(GConicTest, ClassGroupsFollowTheType)
{
    struct Case {
        TGConic* conic;
        bool tangentCurve, boundary;
    };
    const Case cases[] = {
        {Ellipse(), true, true},
        {Hyperbola(), true, false},
        {Parabola(), true, false},
        {Conic5({{1, 0}, {2, 0}, {-1, 0}, {0.5, 1}, {1, 2}}), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.conic->IsCompatibleWith(CG_TANGENT_CURVE), c.tangentCurve) << c.conic->FConicType;
        EXPECT_EQ(c.conic->IsCompatibleWith(CG_AREA_BOUNDARY), c.boundary) << c.conic->FConicType;
        // Shares the expected value with the boundary group: among these four, the ellipse alone
        // may serve as a cutting line.
        EXPECT_EQ(c.conic->IsCompatibleWith(CG_CUTTING_LINE), c.boundary) << c.conic->FConicType;
        EXPECT_TRUE(c.conic->IsCompatibleWith(CG_CONIC));
        EXPECT_TRUE(c.conic->IsCompatibleWith(CG_INTERSECTABLE));
    }
}

TEST_F(GConicTest, CarrierAnswersTangentPolePolarAndPointsAtADistance)
{
    TGConic* E = Ellipse();
    // Tangent at (0, 2): y = 2.
    TVector3 t;
    ASSERT_TRUE(E->GetTangentIn(0, 2, t));
    // A line is held as X·x + Y·y + Z = 0 with a normal of length 1 here. Its sign is open, so the
    // test takes |Y| and the quotient Z / Y = -2, which means y = 2.
    EXPECT_NEAR(std::abs(t.Y), 1, 1e-12);
    EXPECT_NEAR(t.Z / t.Y, -2, 1e-12);
    double px = 0, py = 0;
    // The pole of a tangent is its point of contact, so this leads back to (0, 2).
    ASSERT_TRUE(E->GetPolOf(t, px, py));
    EXPECT_NEAR(px, 0, 1e-12);
    EXPECT_NEAR(py, 2, 1e-12);
    // The x axis meets the ellipse at (+-3, 0).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool ok1 = false, ok2 = false;
    E->IntersectWithLine(TVector3(0, 1, 0, 0), x1, y1, x2, y2, ok1, ok2);
    ASSERT_TRUE(ok1 && ok2);
    EXPECT_NEAR(std::abs(x1), 3, 1e-12);
    // The order of the two intersections is left open; a sum of 0 only says that they lie opposite
    // each other.
    EXPECT_NEAR(x1 + x2, 0, 1e-12);
    // The point at distance 1 from (3, 0) nearest to the previous position.
    TGPoint* C = Pt(3, 0);
    // px and py go in as the previous position and come out as the result. The circle meets the
    // ellipse once above and once below the x axis, and the start at y = 0.9 selects the upper
    // point.
    px = 2.8, py = 0.9;
    ASSERT_TRUE(E->GetLinePtWithDistFrom(C, 1, px, py));
    EXPECT_NEAR(std::hypot(px - 3, py), 1, 1e-9);
    EXPECT_TRUE(E->Includes(px, py));
    EXPECT_GT(py, 0);
    px = 0, py = 0;
    // The point of the ellipse farthest from (3, 0) is (-3, 0), at distance 6, so nothing lies at
    // distance 10.01.
    EXPECT_FALSE(E->GetLinePtWithDistFrom(C, 0.01 + 10, px, py));
    // The parents all lie on the curve.
    for (int nr = 1; nr <= 5; ++nr)
        EXPECT_EQ(E->GetParentPointOnSelf(nr), E->Parent[nr - 1]);
    // Parent numbers count from 1, while the Parent array counts from 0. Numbers on either side of
    // 1 to 5 give a null pointer.
    EXPECT_EQ(E->GetParentPointOnSelf(6), nullptr);
    EXPECT_EQ(E->GetParentPointOnSelf(0), nullptr);
}

TEST_F(GConicTest, RestoredStateGivesBackAxesAndSamples)
{
    std::vector<TGPoint*> P;
    for (auto [x, y] : {std::pair{3.0, 0.0}, {-3.0, 0.0}, {0.0, 2.0}, {0.0, -2.0}, {1.8, 1.6}})
        P.push_back(Pt(x, y));
    auto* K = Add<TGConic>(P[0], P[1], P[2], P[3], P[4], true);
    const TVector3 g1 = K->g1, g2 = K->g2;
    const QString samples = K->points.GetContentsString();
    const TCoeff6 coeff = K->coeff();
    const auto pieces = K->IntPointLists;
    K->SaveState();
    // The coordinates are written directly, without a drag, so the conic has to be recomputed by
    // hand.
    P[0]->X = 3.6;
    P[2]->Y = 2.5;
    K->UpdateParams();
    // Makes sure that the move really changed the samples; otherwise the comparisons after
    // restoring would prove nothing.
    ASSERT_NE(K->points.GetContentsString(), samples);
    K->RestoreState();
    // The test does not move the points back, and a conic recomputed from the moved points would
    // differ. The comparisons are exact because saved values are expected, not newly calculated
    // ones.
    EXPECT_EQ(K->coeff(), coeff);
    EXPECT_EQ(K->g1, g1);
    EXPECT_EQ(K->g2, g2);
    EXPECT_EQ(K->points.GetContentsString(), samples);
    EXPECT_EQ(K->IntPointLists, pieces);
}

TEST_F(GConicTest, EquationTexts)
{
    struct Case {
        TCoeff6 k;
        QChar sep;
        const char* text;
    };
    // Numbers are rounded to two decimals after doubling: 2·1.25 prints as 2.5xy, 2·0.4999 =
    // 0.9998 as plain xy, and 1e-9 vanishes. Only the constant term keeps a printed 1.
    const Case cases[] = {
        {{1, 0, 2, 0, 0, -4}, u'.', " { x² + 2y² - 4 = 0 }"},
        {{1, 0, -1, 0, 0, -1}, u'.', " { x² - y² - 1 = 0 }"},
        {{-1, 0.5, 0, 1.5, 0, 0}, u'.', " { - x² + xy + 3x = 0 }"},
        {{0, 1.25, 0, 0, -0.5, 1}, u'.', " { 2.5xy - y + 1 = 0 }"},
        {{2.345, 0, 1, 0, 0, -1}, u',', " { 2,35x² + y² - 1 = 0 }"},
        {{0, 0, 0, 0, 0, 0}, u'.', " { = 0 }"},
        {{1e-9, 0, 0, 0, 0, 0}, u'.', " { = 0 }"},
        // A coefficient that prints as 1 goes without its number, as one that is 1.
        {{1 + 1e-9, 0, 2, -4, -2, 16}, u'.', " { x² + 2y² - 8x - 4y + 16 = 0 }"},
        {{0.999, 0, 0.9951, 0, 0, -4}, u'.', " { x² + y² - 4 = 0 }"},
        {{-1.004, 0.4999, 0, 0, 0.50001, 1.001}, u',', " { - x² + xy + y + 1 = 0 }"},
    };
    for (const Case& c : cases) {
        const DecimalSeparatorGuard guard(c.sep);
        EXPECT_EQ(TGConic::EquationText(c.k).toStdString(), c.text);
    }
    // No decimal separator is set here; the equation has whole coefficients, so none appears in
    // the text.
    EXPECT_EQ(FromMat({1, 0, -1, 0, 0, -1})->GetDataStr().toStdString(), " { x² - y² - 1 = 0 }");
}

TEST_F(GConicTest, FivePointDescriptionsByType)
{
    const char* names[] = {"A", "B", "C", "D", "E"};
    struct Case {
        TGConic* conic;
        const char* kind;
    };
    // A pair of lines has no word of its own and is described by the general "ein Kegelschnitt".
    const Case cases[] = {
        {Ellipse(), "eine Ellipse"},
        {Hyperbola(), "eine Hyperbel"},
        {Parabola(), "eine Parabel"},
        {Conic5({{1, 0}, {2, 0}, {-1, 0}, {0.5, 1}, {1, 2}}), "ein Kegelschnitt"},
    };
    for (const Case& c : cases) {
        c.conic->PatchName(QStringLiteral("KS"));
        for (int i = 0; i < 5; ++i)
            c.conic->Parent[i]->PatchName(QString::fromLatin1(names[i]));
        EXPECT_EQ(c.conic->GetInfo().toStdString(),
                  std::string("KS  ist ") + c.kind + " durch die 5 Punkte A, B, C, D und E.");
    }
    // Only the two leading letters are compared, so the test does not depend on what follows them
    // in the name.
    EXPECT_EQ(Ellipse()->GetDefaultName().left(2), QStringLiteral("KS"));
}

} // namespace
} // namespace conictest
