// The conic kinds: their equations from their classical data, the positions that give no curve of
// their own type, which of their parents lie on the curve while they move, and equality.
#include "ConicTestDrawing.h"

#include "math/LineCircle.h"

#include <functional>
#include <map>

namespace conictest {
namespace {

// Builds conics from points and lines in a drawing and checks their equation, validity,
// visibility, incidence with parent points, equality and description text. The static makers turn
// a plain list of coordinate pairs into parent objects and then a conic, so a table row can hold a
// maker next to its data and expected result. They take the running test as a parameter because a
// static function has no drawing of its own. The tests on dragging and equality build their
// parents directly instead, since they need to keep hold of single points and lines.
class ConicKindTest : public ConicDrawing {
protected:
    using Maker = std::function<TGConic*(ConicKindTest&, const std::vector<std::pair<double, double>>&)>;

    // The two points become parents of the line and stay in the drawing with it, so a conic built
    // on such a line depends on them indirectly.
    TGLongLine* LineThrough(double x1, double y1, double x2, double y2)
    {
        return Add<TGLongLine>(Pt(x1, y1), Pt(x2, y2), true);
    }
    // Returns a maker for one of the three-point kinds; it reads p[0] to p[2] without a check, so
    // a row must supply at least three pairs. The number is captured by value because the maker
    // outlives this call.
    static Maker Three(int kind)
    {
        return [kind](ConicKindTest& t, const std::vector<std::pair<double, double>>& p) -> TGConic* {
            TGPoint* A = t.Pt(p[0].first, p[0].second);
            TGPoint* B = t.Pt(p[1].first, p[1].second);
            TGPoint* C = t.Pt(p[2].first, p[2].second);
            switch (kind) {
            case 0: return t.Add<TGEllipseF>(A, B, C, true);
            case 1: return t.AddAs<TGEllipseS>(A, B, C);
            case 2: return t.AddAs<TGEllipseK>(A, B, C);
            // Number 3 in the table lands here, as would any number other than 0, 1 and 2.
            default: return t.Add<TGHyperbelF>(A, B, C, true);
            }
        };
    }
    // Focus p[0] and the directrix through p[1], p[2].
    static TGConic* ParabolaByFocus(ConicKindTest& t, const std::vector<std::pair<double, double>>& p)
    {
        TGPoint* F = t.Pt(p[0].first, p[0].second);
        return t.Add<TGParabelF>(F, t.LineThrough(p[1].first, p[1].second, p[2].first, p[2].second), true);
    }
    // Points p[0], p[1]; tangent directions p[2] and p[3] (lines from the origin's neighbour).
    static TGConic* ParabolaByTangents(ConicKindTest& t, const std::vector<std::pair<double, double>>& p)
    {
        TGPoint* P1 = t.Pt(p[0].first, p[0].second);
        TGPoint* P2 = t.Pt(p[1].first, p[1].second);
        // Only the direction of this line matters to the expected result, not its position. With
        // p[2] = (1, -1) it runs through (-3, -2.5) and (-2, -3.5) and misses the contact point
        // (-2, 1). The expected y = x²/4 has slope -1 at that point, which is the direction of the
        // line.
        auto* L1 = t.LineThrough(-3, -2.5, -3 + p[2].first, -2.5 + p[2].second);
        auto* L2 = t.LineThrough(3, -2.5, 3 + p[3].first, -2.5 + p[3].second);
        return t.Add<TGParabelT>(P1, P2, L1, L2, true);
    }
    // Asymptotes through the origin with directions p[0], p[1]; curve point p[2].
    static TGConic* HyperbolaByAsymptotes(ConicKindTest& t, const std::vector<std::pair<double, double>>& p)
    {
        // The second point of each line is the direction itself, so (0, 0) as a direction would
        // put both points of the line on one place.
        auto* A1 = t.LineThrough(0, 0, p[0].first, p[0].second);
        auto* A2 = t.LineThrough(0, 0, p[1].first, p[1].second);
        return t.Add<TGHyperbelA>(A1, A2, t.Pt(p[2].first, p[2].second), true);
    }
    // The ellipse kinds that share the three-point creation of the ellipse by foci.
    template <class T>
    T* AddAs(TGeoObj* A, TGeoObj* B, TGeoObj* C)
    {
        auto obj = std::make_unique<T>();
        // The qualified call picks the base class's Init even if T declares its own. T must derive
        // from TGEllipseF for this and for the cast of the inserted object below.
        obj->TGEllipseF::Init(list.get(), A, B, C, true);
        int err = 0;
        return static_cast<T*>(list->InsertObject(std::move(obj), err));
    }
};

TEST_F(ConicKindTest, EachKindGivesTheEquationOfItsFiguresAndOnlyItsOwnType)
{
    const double t = 0.5;
    // Conjugate points of 9x² + 25y² = 225, a quarter turn of the parameter apart: about (4.39,
    // 1.44) and (-2.40, 2.63). Their dot product is -16 sin t cos t, so they are oblique unless t
    // is a multiple of 90 degrees.
    const std::pair<double, double> K1{5 * std::cos(t), 3 * std::sin(t)}, K2{-5 * std::sin(t), 3 * std::cos(t)};
    // The six numbers in want stand for k0 x² + 2 k1 xy + k2 y² + 2 k3 x + 2 k4 y + k5 = 0, so the
    // mixed and linear terms are entered halved. The circle about (1, 0) with radius 2, x² + y² -
    // 2x - 3 = 0, is therefore {1, 0, 1, -1, 0, -3}. For a row that is not valid, want and type
    // are fillers that are not read.
    struct Case {
        const char* what;
        Maker make;
        std::vector<std::pair<double, double>> data;
        bool valid;
        TCoeff6 want;
        int type;
    };
    // The expected equations follow from the defining distances. Foci (±3, 0) and P = (0, 4) give
    // the sum 5 + 5 = 10, so a = 5, c = 3, b = 4 and 16x² + 25y² = 400. Foci (±5, 0) and P = (5,
    // 2.25) give the difference 10.25 - 2.25 = 8, so a = 4, b = 3 and 9x² - 16y² = 144. The rows
    // without a curve are limits of the same rules: a sum equal to the focal distance, or a
    // difference of 0.
    const Case cases[] = {
        {"ellipse by foci", Three(0), {{-3, 0}, {3, 0}, {0, 4}}, true, {16, 0, 25, 0, 0, -400}, ConicEllipse},
        {"ellipse by foci, P between them", Three(0), {{-3, 0}, {3, 0}, {1, 0}}, false, {}, 0},
        {"ellipse by vertices", Three(1), {{0, 0}, {5, 0}, {0, 3}}, true, {9, 0, 25, 0, 0, -225}, ConicEllipse},
        {"ellipse by vertices, minor circle larger", Three(1), {{0, 0}, {0, 2}, {4, 0}}, true, {1, 0, 4, 0, 0, -16},
         ConicEllipse},
        {"ellipse by vertices, A on M", Three(1), {{1, 1}, {1, 1}, {3, 0}}, false, {}, 0},
        {"ellipse by oblique conjugate points", Three(2), {{0, 0}, K1, K2}, true, {9, 0, 25, 0, 0, -225}, ConicEllipse},
        {"ellipse by perpendicular conjugate points", Three(2), {{0, 0}, {0, 3}, {5, 0}}, true, {9, 0, 25, 0, 0, -225},
         ConicEllipse},
        {"circle by equal perpendicular conjugate points", Three(2), {{1, 0}, {1, 2}, {3, 0}}, true,
         {1, 0, 1, -1, 0, -3}, ConicEllipse},
        {"hyperbola by foci", Three(3), {{-5, 0}, {5, 0}, {5, 2.25}}, true, {9, 0, -16, 0, 0, -144}, ConicHyperbola},
        {"hyperbola by foci, P on the bisector", Three(3), {{-5, 0}, {5, 0}, {0, 2}}, false, {}, 0},
        {"parabola by focus and directrix", ParabolaByFocus, {{0, 1}, {-1, -1}, {1, -1}}, true, {1, 0, 0, 0, -2, 0},
         ConicParabola},
        {"parabola, focus on the directrix", ParabolaByFocus, {{0, -1}, {-1, -1}, {1, -1}}, false, {}, 0},
        {"parabola by tangents", ParabolaByTangents, {{-2, 1}, {2, 1}, {1, -1}, {1, 1}}, true, {1, 0, 0, 0, -2, 0},
         ConicParabola},
        {"parabola by parallel tangents", ParabolaByTangents, {{-2, 1}, {2, 1}, {1, 1}, {1, 1}}, false, {}, 0},
        {"parabola by tangents, P1 = P2", ParabolaByTangents, {{1, 1}, {1, 1}, {1, -1}, {1, 1}}, false, {}, 0},
        {"hyperbola by asymptotes", HyperbolaByAsymptotes, {{4, 3}, {4, -3}, {4, 0}}, true, {9, 0, -16, 0, 0, -144},
         ConicHyperbola},
        {"hyperbola by asymptotes, P on one", HyperbolaByAsymptotes, {{4, 3}, {4, -3}, {-4, -3}}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGConic* K = c.make(*this, c.data);
        ASSERT_NE(K, nullptr);
        EXPECT_EQ(K->DataValid(), c.valid);
        // Made visible: shown as soon as it is valid, so also when it is made not valid.
        EXPECT_TRUE(K->ShowsAlways());
        EXPECT_EQ(K->IsVisible(), c.valid);
        // Without a curve there are no coefficients, type or incidences to compare, so such a row
        // ends here.
        if (!c.valid) {
            EXPECT_FALSE(K->DataCanShow());
            continue;
        }
        EXPECT_EQ(K->FConicType, c.type);
        EXPECT_TRUE(SameConic(K->coeff(), c.want));
        // Parent points on the curve are numbered from 1, and the first null ends the loop.
        for (int nr = 1; TGPoint* P = K->GetParentPointOnSelf(nr); ++nr)
            EXPECT_TRUE(K->Includes(P->X, P->Y)) << "parent point " << nr;
        EXPECT_TRUE(K->F_CCTP);
        // Grabbing the curve drags its parents only when all of them are free points.
        bool allFree = true;
        // A line among the parents makes this false, so the parabolas and the hyperbola by
        // asymptotes are expected to refuse the indirect drag. IsExactly also turns down classes
        // derived from TGPoint.
        for (int i = 0; i < K->Parent.Count(); ++i)
            allFree = allFree && K->Parent[i]->IsExactly<TGPoint>();
        EXPECT_EQ(K->CanBeDraggedIndirectly(), allFree);
    }
    // The figure of the issue, exactly (whole, smallest coefficients).
    TGConic* E = Three(0)(*this, {{-3, 0}, {3, 0}, {0, 4}});
    // Scale and sign count here: the multiple {32, 0, 50, 0, 0, -800} describes the same curve but
    // would fail.
    const TCoeff6 want{16, 0, 25, 0, 0, -400};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(E->coeff()[i], want[i], 1e-9) << i;
}

// An ellipse made with its point between the foci has no curve yet; it appears once the point
// is dragged to where the ellipse exists.
TEST_F(ConicKindTest, AConicMadeWithoutACurveAppearsWhenItGetsOne)
{
    TGPoint* P = Pt(1, 0);
    // The distances from (1, 0) to the foci are 4 and 2, and their sum 6 is just the focal
    // distance. The object is still inserted and asked to be visible, which is why no further call
    // is needed to show it later.
    auto* E = Add<TGEllipseF>(Pt(-3, 0), Pt(3, 0), P, true);
    ASSERT_NE(E, nullptr);
    EXPECT_FALSE(E->IsVisible());
    // The first step already gives an ellipse, with a sum of about 4.12 + 2.24 = 6.36. The last
    // one gives 5 + 5 = 10 and so the equation checked below.
    Drag(P, {{1, 1}, {0, 4}});
    EndDrag();
    EXPECT_TRUE(E->DataValid());
    EXPECT_TRUE(E->IsVisible());
    EXPECT_TRUE(SameConic(E->coeff(), {16, 0, 25, 0, 0, -400}));

    // The conic through five points, two of them on one place at first.
    std::vector<TGPoint*> five{Pt(3, 0), Pt(-3, 0), Pt(0, 2), Pt(0, 2), Pt(1.8, 1.6)};
    // With (0, 2) given twice only four different points remain, and these do not determine one
    // conic.
    auto* C5 = Add<TGConic>(five[0], five[1], five[2], five[3], five[4], true);
    ASSERT_NE(C5, nullptr);
    EXPECT_FALSE(C5->IsVisible());
    // At (0, -2) the five points lie on x²/9 + y²/4 = 1; for (1.8, 1.6) the terms are 0.36 + 0.64.
    Drag(five[3], {{0, -1}, {0, -2}});
    EndDrag();
    EXPECT_TRUE(C5->DataValid());
    EXPECT_TRUE(C5->IsVisible());
}

// Moves one defining point of each conic along a common path and checks at each stop that the
// parent points still lie on the curve. The last part takes one ellipse out of its valid range and
// back.
TEST_F(ConicKindTest, ParentPointsStayOnTheCurveWhileTheyAreDraggedAndAWrongTypeComesBack)
{
    TGPoint* F1 = Pt(-2, 0);
    TGPoint* F2 = Pt(2, 0);
    TGPoint* P = Pt(0, 2);
    auto* E = Add<TGEllipseF>(F1, F2, P, true);
    TGPoint* M = Pt(0, 0);
    TGPoint* K1 = Pt(2, 0.5);
    TGPoint* K2 = Pt(-0.5, 1.5);
    auto* R = Add<TGEllipseK>(M, K1, K2, true);
    TGPoint* V = Pt(2.5, -0.5);
    auto* S = Add<TGEllipseS>(M, V, Pt(0.5, 1.2), true);
    auto* L1 = LineThrough(-3, -2.5, -2, -3.5);
    auto* L2 = LineThrough(3, -2.5, 4, -1.5);
    TGPoint* T1 = Pt(-2, 1);
    TGPoint* T2 = Pt(2, 1);
    auto* Q = Add<TGParabelT>(T1, T2, L1, L2, true);
    TGPoint* H = Pt(1.5, 0.5);
    auto* HF = Add<TGHyperbelF>(F1, F2, H, true);
    TGPoint* HP = Pt(2, 0.8);
    auto* HA = Add<TGHyperbelA>(LineThrough(0, 0, 4, 3), LineThrough(0, 0, 4, -3), HP, true);
    std::vector<TGPoint*> five{Pt(3, 0), Pt(-3, 0), Pt(0, 2), Pt(0, -2), Pt(1.8, 1.6)};
    auto* C5 = Add<TGConic>(five[0], five[1], five[2], five[3], five[4], true);
    // Some parents are shared, such as F1 and F2 by E and HF, or M by R and S. The points listed
    // here each belong to a single conic, so one drag does not disturb the others.
    const std::vector<std::pair<TGConic*, TGPoint*>> dragged{{E, P},  {R, K2},  {S, V},        {Q, T2},
                                                             {HF, H}, {HA, HP}, {C5, five[4]}};
    // The conic through five points changes its type along this path. (0.5, 2.5) and (1, 1) give
    // hyperbolas, and the last two stops give ellipses. At (-1.5, -1) the dragged point is in line
    // with (-3, 0) and (0, -2), so the five points lie on a pair of parallel lines.
    const std::pair<double, double> path[] = {{0.5, 2.5}, {1, 1}, {-1.5, -1}, {3, 0.2}, {2.2, -1.3}};
    std::map<const TGConic*, int> validAt;
    for (auto [x, y] : path) {
        // All points are moved to the stop before anything is checked, so the checks below also
        // see that a conic is still right after the later drags.
        for (auto [C, D] : dragged) {
            Drag(D, {{x, y}});
            EndDrag();
        }
        for (auto [C, D] : dragged) {
            SCOPED_TRACE(C->ClassName().toStdString() + " at " + std::to_string(x) + ", " + std::to_string(y));
            if (!C->DataValid())
                continue;
            // The count keeps the test from passing on skipped stops alone. A conic that was never
            // valid gets the entry 0 when it is looked up below, and fails there.
            ++validAt[C];
            for (int nr = 1; TGPoint* O = C->GetParentPointOnSelf(nr); ++nr)
                EXPECT_TRUE(C->Includes(O->X, O->Y)) << "parent point " << nr;
        }
    }
    // Most positions give each kind its own type.
    for (auto [C, D] : dragged)
        EXPECT_GE(validAt[C], 3) << C->ClassName().toStdString();
    // The path ends at (2.2, -1.3), which is off the segment between the foci and not in line with
    // M and K1, so these ellipses must exist whatever happened at earlier stops.
    EXPECT_TRUE(E->DataValid());
    EXPECT_TRUE(R->DataValid());
    EXPECT_TRUE(S->DataValid());
    // A point between the foci gives no ellipse; moved off again, the ellipse is back.
    Drag(P, {{1, 0}});
    EndDrag();
    EXPECT_FALSE(E->DataValid());
    // The sum of the distances is now about 3.16 + 1.41 = 4.58, above the focal distance 4; at (1,
    // 0) it was 3 + 1 = 4.
    Drag(P, {{1, 1}});
    EndDrag();
    EXPECT_TRUE(E->DataValid());
    EXPECT_TRUE(E->Includes(P->X, P->Y));
}

// Compares pairs of conics built on the same few parents, so that a difference can come only from
// the order of the parents, their choice or the class.
TEST_F(ConicKindTest, EqualityFollowsEachKindsOwnRule)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(2, 0);
    TGPoint* C = Pt(0, 2.5);
    TGPoint* D = Pt(1, 1);
    auto* l1 = LineThrough(-3, -2.5, -2, -3.5);
    auto* l2 = LineThrough(3, -2.5, 4, -1.5);
    auto* a1 = LineThrough(0, 0, 4, 3);
    auto* a2 = LineThrough(0, 0, 4, -3);
    // Not inserted: the drawing would merge equal objects into one.
    std::vector<std::unique_ptr<TGeoObj>> keep;
    // The vector owns the objects and the caller gets a plain pointer. That pointer stays good
    // while the vector grows, because only the owning pointers move, not the objects.
    auto make = [&]<class T>(std::unique_ptr<T> obj) {
        keep.push_back(std::move(obj));
        return static_cast<TGConic*>(keep.back().get());
    };
    auto EF = [&](TGeoObj* p, TGeoObj* q, TGeoObj* r) { return make(NewGeoObj<TGEllipseF>(list.get(), p, q, r, true)); };
    auto ES = [&](TGeoObj* p, TGeoObj* q, TGeoObj* r) { return make(NewGeoObj<TGEllipseS>(list.get(), p, q, r, true)); };
    auto EK = [&](TGeoObj* p, TGeoObj* q, TGeoObj* r) { return make(NewGeoObj<TGEllipseK>(list.get(), p, q, r, true)); };
    auto PF = [&](TGeoObj* p, TGeoObj* l) { return make(NewGeoObj<TGParabelF>(list.get(), p, l, true)); };
    auto PT = [&](TGeoObj* p, TGeoObj* q, TGeoObj* l, TGeoObj* m) {
        return make(NewGeoObj<TGParabelT>(list.get(), p, q, l, m, true));
    };
    auto HF = [&](TGeoObj* p, TGeoObj* q, TGeoObj* r) { return make(NewGeoObj<TGHyperbelF>(list.get(), p, q, r, true)); };
    auto HA = [&](TGeoObj* p, TGeoObj* q, TGeoObj* r) { return make(NewGeoObj<TGHyperbelA>(list.get(), p, q, r, true)); };
    TGPoint* F = Pt(-1, 1.5);
    auto C5 = [&](TGeoObj* p, TGeoObj* q, TGeoObj* r, TGeoObj* u, TGeoObj* v) {
        return make(NewGeoObj<TGConic>(list.get(), p, q, r, u, v, true));
    };
    struct Case {
        const char* what;
        TGConic* first;
        TGConic* second;
        bool same;
    };
    // Parents with the same role may be swapped: two foci, two conjugate points, two asymptotes,
    // or the five points in any order. Centre, main vertex and minor circle point have separate
    // roles. For the parabola by tangents a contact point belongs to its line, so swapping only
    // the points pairs B with l1 and gives another curve.
    const Case cases[] = {
        {"ellipse, foci swapped", EF(A, B, C), EF(B, A, C), true},
        {"ellipse, other point", EF(A, B, C), EF(A, C, B), false},
        {"ellipse by vertices, in order", ES(D, B, C), ES(D, B, C), true},
        {"ellipse by vertices, swapped", ES(D, B, C), ES(D, C, B), false},
        {"ellipse by conjugates, swapped", EK(D, B, C), EK(D, C, B), true},
        {"ellipse by conjugates, other centre", EK(D, B, C), EK(B, D, C), false},
        {"ellipse by foci against by vertices", EF(A, B, C), ES(A, B, C), false},
        {"parabola by focus", PF(C, l1), PF(C, l1), true},
        {"parabola by focus, other line", PF(C, l1), PF(C, l2), false},
        {"parabola by tangents, both swapped", PT(A, B, l1, l2), PT(B, A, l2, l1), true},
        {"parabola by tangents, points only", PT(A, B, l1, l2), PT(B, A, l1, l2), false},
        {"hyperbola, foci swapped", HF(A, B, D), HF(B, A, D), true},
        {"hyperbola by asymptotes, swapped", HA(a1, a2, D), HA(a2, a1, D), true},
        {"hyperbola by asymptotes, other point", HA(a1, a2, D), HA(a1, a2, C), false},
        {"five points in another order", C5(A, B, C, D, F), C5(F, C, A, D, B), true},
        {"five points, one other", C5(A, B, C, D, F), C5(A, B, C, D, Pt(0.5, -1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asked both ways round, since each object applies the rule of its own class and the two
        // answers have to agree.
        EXPECT_EQ(c.first->HasSameDataAs(c.second), c.same);
        EXPECT_EQ(c.second->HasSameDataAs(c.first), c.same);
    }
}

TEST_F(ConicKindTest, DescriptionsNameTheKindAndItsParentsInOrder)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(2, 0);
    TGPoint* C = Pt(0, 2.5);
    // D is off the line x = 0 midway between A and B and off both l1 and l2, so the two hyperbolas
    // below have a curve.
    TGPoint* D = Pt(1, -0.5);
    auto* l1 = LineThrough(-3, -2.5, -2, -3.5);
    auto* l2 = LineThrough(3, -2.5, 4, -1.5);
    // The first pair spells out its type because the element type of the list cannot be deduced
    // from bare braces; the other entries are converted to it.
    for (auto [obj, name] : {std::pair<TGeoObj*, const char*>{A, "A"}, {B, "B"}, {C, "C"}, {D, "D"}, {l1, "g"},
                             {l2, "h"}})
        obj->PatchName(QString::fromLatin1(name));
    struct Case {
        TGConic* conic;
        const char* text;
    };
    // The texts are compared whole, including the two blanks after the name. QString's toStdString
    // gives UTF-8, so the umlaut in the literal has to be stored as UTF-8 too.
    const Case cases[] = {
        {Add<TGEllipseF>(A, B, C, true), "KS  ist eine Ellipse mit den Brennpunkten A und B durch den Punkt C."},
        {AddAs<TGEllipseS>(D, B, C),
         "KS  ist eine Ellipse mit Mittelpunkt D, Hauptscheitel B und einem Nebenkreis durch C."},
        {AddAs<TGEllipseK>(D, B, C),
         "KS  ist eine Ellipse mit Mittelpunkt D durch die beiden konjugierten Punkte B und C."},
        {Add<TGParabelF>(C, l1, true), "KS  ist eine Parabel mit Brennpunkt C und Leitgerade g."},
        {Add<TGParabelT>(A, B, l1, l2, true),
         "KS  ist eine Parabel mit den Berührpunkten A und B und den Tangenten(richtungen) g und h."},
        {Add<TGHyperbelF>(A, B, D, true), "KS  ist eine Hyperbel mit den Brennpunkten A und B durch den Punkt D."},
        {Add<TGHyperbelA>(l1, l2, D, true), "KS  ist eine Hyperbel mit den Asymptoten g und h durch den Punkt D."},
    };
    for (const Case& c : cases) {
        // Replaces whatever name the conic got on insertion, so that the text does not depend on
        // how many objects were made before.
        c.conic->PatchName(QStringLiteral("KS"));
        EXPECT_EQ(c.conic->GetInfo().toStdString(), c.text);
    }
}

} // namespace
} // namespace conictest
