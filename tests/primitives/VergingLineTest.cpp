// Verging lines: the solutions of the insertion problem against a brute-force oracle, the choice
// of the solution nearest the previous one while P is dragged through the place where two
// solutions meet, a length that depends on a segment, a text that does not compile, painting
// (golden image) and the file round trip.
#include "PrimTestUtil.h"
#include "support_main/Golden.h"

#include "constructions/Placeholder.h"
#include "files/FileIO.h"
#include "model/GeoObjListeXml.h"
#include "support/GlobVars.h"
#include "platform/UiService.h"
#include "primitives/GIntersection.h"
#include "primitives/GVergingLine.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <numbers>

namespace primtest {
namespace {

constexpr double kPi = std::numbers::pi;

// Every line through P that cuts a piece of length len out of the x axis and the y axis, found by
// scanning the direction and bisecting sign changes of |A - B| - len.
std::vector<TVergingCandidate> AxesOracle(TFloatPoint P, double len)
{
    auto ends = [&](double th, TFloatPoint& A, TFloatPoint& B) {
        const double c = std::cos(th), s = std::sin(th);
        A = {P.x - P.y * c / s, 0.0};
        B = {0.0, P.y - P.x * s / c};
    };
    auto f = [&](double th) {
        TFloatPoint A, B;
        ends(th, A, B);
        return std::hypot(A.x - B.x, A.y - B.y) - len;
    };
    std::vector<TVergingCandidate> out;
    const int n = 200000;
    const double h = kPi / n;
    for (int i = 1; i < n - 1; ++i) {
        double a = i * h, b = a + h;
        if (std::abs(a - kPi / 2) < 2 * h || std::abs(b - kPi / 2) < 2 * h)
            continue;   // the line parallel to an axis has an end at infinity
        double fa = f(a);
        if ((fa < 0) == (f(b) < 0))
            continue;
        for (int k = 0; k < 80; ++k) {
            const double m = 0.5 * (a + b);
            if ((f(m) < 0) == (fa < 0)) {
                a = m;
                fa = f(m);
            } else {
                b = m;
            }
        }
        TVergingCandidate c;
        ends(0.5 * (a + b), c.A, c.B);
        out.push_back(c);
    }
    return out;
}

double Cost(const TVergingCandidate& c, TFloatPoint E1, TFloatPoint E2)
{
    auto d = [](TFloatPoint p, TFloatPoint q) { return std::hypot(p.x - q.x, p.y - q.y); };
    return std::min(d(c.A, E1) + d(c.B, E2), d(c.A, E2) + d(c.B, E1));
}

bool SameEnds(const TVergingCandidate& c, TFloatPoint E1, TFloatPoint E2, double tol)
{
    auto near = [tol](TFloatPoint p, TFloatPoint q) { return std::hypot(p.x - q.x, p.y - q.y) < tol; };
    return (near(c.A, E1) && near(c.B, E2)) || (near(c.A, E2) && near(c.B, E1));
}

// Whether (A, B) solves the problem: A and B on the two lines, collinear with P, |A - B| = len.
void ExpectSolves(const TVergingCandidate& c, TFloatPoint P, TFloatPoint a1, TFloatPoint a2, TFloatPoint b1,
                  TFloatPoint b2, double len)
{
    auto onLine = [](TFloatPoint p, TFloatPoint q1, TFloatPoint q2) {
        return std::abs((q2.x - q1.x) * (p.y - q1.y) - (q2.y - q1.y) * (p.x - q1.x)) /
               std::hypot(q2.x - q1.x, q2.y - q1.y);
    };
    EXPECT_NEAR(std::hypot(c.A.x - c.B.x, c.A.y - c.B.y), len, 1e-9);
    EXPECT_NEAR(std::min(onLine(c.A, a1, a2) + onLine(c.B, b1, b2), onLine(c.A, b1, b2) + onLine(c.B, a1, a2)), 0.0,
                1e-9);
    EXPECT_NEAR((c.A.x - P.x) * (c.B.y - P.y) - (c.A.y - P.y) * (c.B.x - P.x), 0.0, 1e-9);
}

TEST(VergingCandidates, ParallelMeetingAndThroughPointCases)
{
    const double eps = 1e-8;
    // Parallel lines y = 1 and y = 3, P at the origin, length 4: A = (+-sqrt 27, 3), B = A / 3.
    auto par = VergingCandidates({0, 0}, {0, 1}, {1, 1}, {0, 3}, {1, 3}, 4.0, eps);
    ASSERT_EQ(par.size(), 2u);
    for (const auto& c : par) {
        EXPECT_NEAR(std::abs(c.A.x), std::sqrt(27.0), 1e-12);
        EXPECT_NEAR(c.A.y, 3.0, 1e-12);
        EXPECT_NEAR(c.B.x, c.A.x / 3.0, 1e-12);
        EXPECT_NEAR(c.B.y, 1.0, 1e-12);
    }
    EXPECT_NE(par[0].A.x, par[1].A.x);
    // Shorter than the distance of the lines: no line.
    EXPECT_TRUE(VergingCandidates({0, 0}, {0, 1}, {1, 1}, {0, 3}, {1, 3}, 1.5, eps).empty());

    // Meeting lines (the axes) with P = (1, 1) and length 3: four lines, each a true solution.
    auto meet = VergingCandidates({1, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, 3.0, eps);
    EXPECT_EQ(meet.size(), AxesOracle({1, 1}, 3.0).size());
    ASSERT_EQ(meet.size(), 4u);
    for (const auto& c : meet) {
        ExpectSolves(c, {1, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, 3.0);
        bool inOracle = false;
        for (const auto& o : AxesOracle({1, 1}, 3.0))
            inOracle = inOracle || SameEnds(o, c.A, c.B, 1e-7);
        EXPECT_TRUE(inOracle);
    }
    // Beyond the envelope of the sliding segment only two lines remain.
    EXPECT_EQ(VergingCandidates({1.5, 1.5}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, 3.0, eps).size(), 2u);

    // P on L1: B is P itself and A lies on L2 at distance len.
    auto on = VergingCandidates({2, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, 2.5, eps);
    ASSERT_EQ(on.size(), 2u);
    for (const auto& c : on) {
        EXPECT_EQ(c.B.x, 2.0);
        EXPECT_EQ(c.B.y, 0.0);
        EXPECT_NEAR(c.A.x, 0.0, 1e-12);
        EXPECT_NEAR(std::abs(c.A.y), 1.5, 1e-12);
    }
    // A non-finite length has no intercept.
    EXPECT_TRUE(VergingCandidates({1, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, std::nan(""), eps).empty());
    EXPECT_TRUE(VergingCandidates({1, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, INFINITY, eps).empty());
}

// A piece of length 0 is the meeting point of the two lines: one line, through P and that point,
// whichever line is the nearer one; below DistEps counts as 0.
TEST(VergingCandidates, ALengthOfZeroGivesTheLineThroughTheMeetingPoint)
{
    const double eps = 1e-8;
    struct Case {
        const char* name;
        TFloatPoint P, a1, a2, b1, b2;
        double len;
        TFloatPoint M;
    } cases[] = {
        {"the axes", {1, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, 0.0, {0, 0}},
        {"nearer to the second line", {1.8, -1}, {0, 1}, {1, 1}, {2, 0}, {2, 1}, 0.0, {2, 1}},
        {"slanted, length below DistEps", {-2, 0.5}, {0, 0}, {1, 1}, {0, 4}, {1, 2}, eps / 2, {4.0 / 3, 4.0 / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = VergingCandidates(c.P, c.a1, c.a2, c.b1, c.b2, c.len, eps);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_NEAR(got[0].A.x, c.M.x, 1e-12);
        EXPECT_NEAR(got[0].A.y, c.M.y, 1e-12);
        EXPECT_EQ(got[0].A.x, got[0].B.x);
        EXPECT_EQ(got[0].A.y, got[0].B.y);
    }
}

// The equations square the length: a negative length cuts out the piece of its magnitude, for
// meeting and parallel lines and for P on a line alike.
TEST(VergingCandidates, ANegativeLengthGivesTheLinesOfItsMagnitude)
{
    const double eps = 1e-8;
    struct Case {
        TFloatPoint P, a1, a2, b1, b2;
        double len;
        size_t count;
    };
    const Case cases[] = {
        {{1, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, 3.0, 4},   // meeting lines
        {{0, 0}, {0, 1}, {1, 1}, {0, 3}, {1, 3}, 4.0, 2},   // parallel lines
        {{2, 0}, {0, 0}, {1, 0}, {0, 0}, {0, 1}, 2.5, 2},   // P on L1
    };
    for (const Case& c : cases) {
        const auto plus = VergingCandidates(c.P, c.a1, c.a2, c.b1, c.b2, c.len, eps);
        const auto minus = VergingCandidates(c.P, c.a1, c.a2, c.b1, c.b2, -c.len, eps);
        ASSERT_EQ(plus.size(), c.count);
        ASSERT_EQ(minus.size(), plus.size());
        for (size_t i = 0; i < plus.size(); ++i) {
            EXPECT_TRUE(SameEnds(minus[i], plus[i].A, plus[i].B, 1e-12));
            ExpectSolves(minus[i], c.P, c.a1, c.a2, c.b1, c.b2, c.len);
        }
    }
}

class VergingLine : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterVergingLineClass();
        list->DragStrategy = 0;   // the deterministic update strategy
    }
    TGVergingLine* Verging(const QString& len, TGPoint* P, TGeoObj* L1, TGeoObj* L2, bool* compiled = nullptr)
    {
        auto V = std::make_unique<TGVergingLine>();
        const bool ok = V->Init(list.get(), len, P, L1, L2, true);
        if (compiled)
            *compiled = ok;
        return static_cast<TGVergingLine*>(list->InsertObject(std::move(V)));
    }
    // Puts a free point at the world position (x, y) exactly (a mouse drag snaps to pixels) and
    // recomputes its descendants.
    void MoveTo(TGPoint* P, double x, double y)
    {
        P->X = x;
        P->Y = y;
        P->UpdateScreenCoords();
        list->UpdateAllDescendentsOf(P);
    }
    static TFloatPoint E1(const TGVergingLine* v) { return {v->X1, v->Y1}; }
    static TFloatPoint E2(const TGVergingLine* v) { return {v->X2, v->Y2}; }
};

TEST_F(VergingLine, DraggedThroughTheMeetingOfTwoSolutionsKeepsTheNearestOne)
{
    TGBaseLine* xAxis = FreeLine(0, 0, 1, 0);
    TGBaseLine* yAxis = FreeLine(0, 0, 0, 1);
    TGPoint* P = Pt(1, 1);
    TGVergingLine* v = Verging(QStringLiteral("3"), P, xAxis, yAxis);
    ASSERT_TRUE(v->DataValid());
    // A new line chooses as if its previous ends were at the origin (the solutions come in
    // mirror pairs of equal cost here, so only the cost is compared).
    {
        const auto oracle = AxesOracle({1, 1}, 3.0);
        double best = 1e300;
        for (const auto& c : oracle)
            best = std::min(best, Cost(c, {0, 0}, {0, 0}));
        EXPECT_NEAR(Cost({E1(v), E2(v)}, {0, 0}, {0, 0}), best, 1e-7);
    }
    // Along the tangent of the envelope of the sliding segment (touching it at P = (t0, t0)) the
    // two solutions through the first quadrant touch and part again; then P leaves the envelope
    // (that pair vanishes) and comes back.
    const double t0 = 3.0 / std::pow(2.0, 1.5);
    std::vector<TFloatPoint> path;
    for (int k = -8; k < 8; ++k) {
        const double e = (k + 0.5) * 0.01 / std::sqrt(2.0);
        path.push_back({t0 + e, t0 - e});
    }
    for (double t : {t0 + 0.05, t0 + 0.1, t0 + 0.05, t0 - 0.05})
        path.push_back({t, t});
    // Start on that pair: previous ends at the intercepts of their meeting line.
    MoveTo(P, path[0].x, path[0].y);
    v->X1 = 2 * t0;
    v->Y1 = 0;
    v->X2 = 0;
    v->Y2 = 2 * t0;
    v->UpdateParams();
    ASSERT_GT(v->X1 + v->Y1, 1.5);
    ASSERT_GT(v->X2 + v->Y2, 1.5);
    double maxJump = 0.0;
    int jumps = 0;
    for (const TFloatPoint& p : path) {
        const TFloatPoint e1 = E1(v), e2 = E2(v);
        MoveTo(P, p.x, p.y);
        ASSERT_TRUE(v->DataValid());
        const auto oracle = AxesOracle(p, 3.0);
        ASSERT_FALSE(oracle.empty());
        const auto best = std::min_element(oracle.begin(), oracle.end(), [&](const auto& a, const auto& b) {
            return Cost(a, e1, e2) < Cost(b, e1, e2);
        });
        EXPECT_TRUE(SameEnds(*best, E1(v), E2(v), 1e-7)) << "P = (" << p.x << ", " << p.y << ")";
        const double jump = Cost({E1(v), E2(v)}, e1, e2);
        maxJump = std::max(maxJump, jump);
        jumps += jump > 0.5;
    }
    EXPECT_EQ(jumps, 1);   // only where the branch the line was on vanished
    EXPECT_GT(maxJump, 0.5);
}

// A piece of length 0 is cut out where the lines meet: the line runs through P and the meeting
// point. Parallel lines never cut out a piece of length 0, and with P at the meeting point the
// line is not determined.
TEST_F(VergingLine, LengthZeroRunsThroughThePointAndTheMeetingOfTheLines)
{
    TGBaseLine* L1 = FreeLine(-1, 2, 3, 0);    // meets L2 at (1, 1)
    TGBaseLine* L2 = FreeLine(1, -2, 1, 4);
    TGPoint* P = Pt(4, 3);
    TGVergingLine* v = Verging(QStringLiteral("0"), P, L1, L2);
    ASSERT_TRUE(v->DataValid());
    EXPECT_TRUE(v->InterceptIsAPoint());
    EXPECT_NEAR(v->X1, 1.0, 1e-12);
    EXPECT_NEAR(v->Y1, 1.0, 1e-12);
    EXPECT_EQ(v->ScreenA(), v->ScreenB());
    // Every point of the intercept is the meeting point.
    double px = 0, py = 0;
    ASSERT_TRUE(v->GetCoordsFromParam(0.5, px, py));
    EXPECT_NEAR(px, 1.0, 1e-12);
    EXPECT_NEAR(py, 1.0, 1e-12);
    const TVector3& h = v->HesseEq();
    auto offLine = [&h](double x, double y) { return std::abs(h.X * x + h.Y * y + h.Z) / std::hypot(h.X, h.Y); };
    EXPECT_NEAR(offLine(4, 3), 0.0, 1e-12);
    EXPECT_NEAR(offLine(1, 1), 0.0, 1e-12);
    EXPECT_GT(offLine(1, 3), 0.5);
    // It is a line as every other: it shows and meets other lines.
    EXPECT_TRUE(v->DataCanShow());
    auto* S = Add<TGLxLPt>(v, FreeLine(-2, 0, -2, 1), true);
    ASSERT_TRUE(S->DataValid());
    EXPECT_NEAR(S->X, -2.0, 1e-9);
    EXPECT_NEAR(S->Y, -1.0, 1e-9);
    // The line follows P.
    MoveTo(P, -2, 1);
    ASSERT_TRUE(v->DataValid());
    EXPECT_NEAR(offLine(-2, 1), 0.0, 1e-12);
    EXPECT_NEAR(offLine(1, 1), 0.0, 1e-12);
    // P at the meeting point: no line.
    MoveTo(P, 1, 1);
    EXPECT_FALSE(v->DataValid());
    MoveTo(P, 4, 3);
    EXPECT_TRUE(v->DataValid());

    // Parallel lines: no piece of length 0.
    TGVergingLine* par = Verging(QStringLiteral("0"), Pt(0, 0), FreeLine(0, 1, 1, 1), FreeLine(0, 3, 1, 3));
    EXPECT_FALSE(par->DataValid());

    // A negative length gives the line of its magnitude.
    TGVergingLine* neg = Verging(QStringLiteral("-2"), P, L1, L2);
    TGVergingLine* pos = Verging(QStringLiteral("2"), P, L1, L2);
    ASSERT_TRUE(neg->DataValid());
    ASSERT_TRUE(pos->DataValid());
    EXPECT_NEAR(std::hypot(neg->X2 - neg->X1, neg->Y2 - neg->Y1), 2.0, 1e-9);
    EXPECT_TRUE(SameEnds({E1(neg), E2(neg)}, E1(pos), E2(pos), 1e-12));
}

TEST_F(VergingLine, LengthTermFollowsASegmentAndABoundPointSitsOnTheIntercept)
{
    TGPoint* A = Pt(-3, -2);
    TGPoint* B = Pt(-1, -2);
    auto* s = Add<TGShortLine>(A, B, true);
    s->PatchName(QStringLiteral("s"));
    TGBaseLine* L1 = FreeLine(-3, 1, 3, 1);
    TGBaseLine* L2 = FreeLine(-3, 3, 3, 3);
    TGPoint* P = Pt(0, 0);
    TGVergingLine* v = Verging(QStringLiteral("2*len(s)"), P, L1, L2);
    ASSERT_TRUE(v->DataValid());
    EXPECT_TRUE(v->Parent.Contains(s));   // the term's object is a parent, after P, L1, L2
    EXPECT_EQ(v->Parent[2], L2);
    EXPECT_NEAR(std::hypot(v->X2 - v->X1, v->Y2 - v->Y1), 4.0, 1e-9);
    TGPoint* M = BoundPt(v, 0, 2);
    M->SetBoundParam(0.5);
    M->UpdateParams();
    EXPECT_NEAR(M->X, (v->X1 + v->X2) / 2, 1e-12);
    EXPECT_NEAR(M->Y, 2.0, 1e-12);
    Drag(B, {{0, -2}});   // the segment grows to 3: the intercept to 6
    EXPECT_NEAR(std::hypot(v->X2 - v->X1, v->Y2 - v->Y1), 6.0, 1e-9);
    EndDrag();
    Drag(B, {{-2.5, -2}});   // 0.5: shorter than the distance of the lines, no solution
    EXPECT_FALSE(v->DataValid());
    EndDrag();
    EXPECT_TRUE(v->GetInfo().contains(QStringLiteral("eine Strecke der Länge 2*len(s) ausschneiden")));
}

TEST_F(VergingLine, LengthThatDoesNotCompileGivesALineThatIsNotValid)
{
    TGBaseLine* L1 = FreeLine(-3, 1, 3, 1);
    TGBaseLine* L2 = FreeLine(-3, 3, 3, 3);
    TGPoint* P = Pt(0, 0);
    bool compiled = true;
    TGVergingLine* v = Verging(QStringLiteral("2*(3"), P, L1, L2, &compiled);
    EXPECT_FALSE(compiled);
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->DataValid());
    EXPECT_TRUE(v->HasBuggyTerm());
    Drag(P, {{0.5, 0}});
    EXPECT_FALSE(v->DataValid());
    EndDrag();
}

TEST_F(VergingLine, PaintsTheLineAndAThickerInterceptAsTheGoldenImage)
{
    TGBaseLine* L1 = FreeLine(-3, -1, 3, 0);
    TGBaseLine* L2 = FreeLine(-3, 2, 3, 1.5);
    TGPoint* P = Pt(-1, -2);
    TGVergingLine* v = Verging(QStringLiteral("2.5"), P, L1, L2);
    v->WriteMyColour(0x0000C0);
    ASSERT_TRUE(v->DataValid());
    list->StartFont.Name = QStringLiteral("DejaVu Sans");
    list->Repaint();
    list->DrawTempText({QStringLiteral("Einschiebung der Länge 2,5")}, 9, 5, 5);
    // The intercept is drawn three pixels wide: the pixel beside its middle is in the colour too.
    const int mx = (v->ScreenA().x + v->ScreenB().x) / 2, my = (v->ScreenA().y + v->ScreenB().y) / 2;
    int coloured = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            coloured += screen.pixelColor(mx + dx, my + dy) == QColor(0xC0, 0, 0);
    EXPECT_GE(coloured, 8);

    planora::test::ExpectGoldenImage(QStringLiteral("verging_line.png"), screen, 0.005);
}

TEST_F(VergingLine, RoundTripsThroughTheFileByteForByte)
{
    RegisterDrawingXmlTexts();
    RegisterFileTexts();
    RegisterPlaceholderClasses();
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7));
    list->CreationProg = QStringLiteral("TARVIK Planora");
    list->CreationVers = QStringLiteral("3.8.0.0");
    list->CreationDate = QStringLiteral("2026-01-02T03:04:05");
    TGPoint* A = Pt(-3, -2);
    TGPoint* B = Pt(-1.75, -2);
    auto* s = Add<TGShortLine>(A, B, true);
    s->PatchName(QStringLiteral("s"));
    TGVergingLine* v = Verging(QStringLiteral("2*len(s)"), Pt(0.25, -0.5), FreeLine(-3, 1, 3, 1.5),
                               FreeLine(-3, 3, 3, 2.5));
    ASSERT_TRUE(v->DataValid());
    QByteArray first;
    ASSERT_TRUE(BuildGeoFileBytes(*list, nullptr, false, 0, first, now));
    EXPECT_TRUE(first.contains("<term>2*len(s)</term>"));

    std::unique_ptr<TValTabData> vt;
    auto read = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    read->InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    const TGeoReadResult r = ReadGeoData(first, read, vt);
    ASSERT_TRUE(r.Succeeded()) << r.error.toStdString();
    TGeoObj* back = read->GetObj(v->GeoNum());
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->IsExactly<TGVergingLine>());
    auto* w = static_cast<TGVergingLine*>(back);
    EXPECT_TRUE(w->DataValid());
    EXPECT_EQ(w->Parent.Count(), v->Parent.Count());
    EXPECT_NEAR(w->X1, v->X1, 1e-12);
    EXPECT_NEAR(w->Y2, v->Y2, 1e-12);
    QByteArray second;
    ASSERT_TRUE(BuildGeoFileBytes(*read, nullptr, false, 0, second, now));
    // Every object element behind the coordinate system comes back byte for byte.
    auto objects = [](const QByteArray& file) {
        const qsizetype from = file.indexOf("<Point id=\"6\"");
        return file.mid(from, file.indexOf("</objlist>") - from).toStdString();
    };
    EXPECT_NE(objects(first).find("<VergingLine"), std::string::npos);
    EXPECT_EQ(objects(second), objects(first));
    EXPECT_TRUE(read->CheckLinks().isEmpty());

    pugi::xml_document i2g;
    pugi::xml_node constraints = i2g.append_child("constraints");
    EXPECT_FALSE(v->CreateI2GConstraintNode(constraints, {v->Name(), v->Parent[0]->Name(), v->Parent[1]->Name(),
                                                          v->Parent[2]->Name(), s->Name()}));
    EXPECT_FALSE(constraints.first_child());

    // An element without its term is not restored as a verging line.
    QByteArray broken = first;
    broken.replace("<term>2*len(s)</term>", "");
    auto again = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    again->InitScale(50.0, 50.0, TPoint(200, 150), TRect{0, 0, 400, 300});
    ReadGeoData(broken, again, vt);
    TGeoObj* lost = again ? again->GetObj(v->GeoNum()) : nullptr;
    EXPECT_TRUE(lost == nullptr || !lost->IsExactly<TGVergingLine>());
}

} // namespace
} // namespace primtest
