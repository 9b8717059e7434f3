// Loci computed through the drawing: the samples of a driver on its carrier, refinement, gap
// markers and validity; the parents given back exactly; recognition and companions; recording; the
// carrier protocol of a point bound to a locus.
#include "LocTestDrawing.h"

#include "constructions/GConic.h"
#include "constructions/GLocLineKinds.h"

#include "math/CurveFit.h"
#include "platform/Canvas.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GIntersection.h"

#include <cmath>
#include <limits>

namespace loctest {

namespace {

struct PointState {
    double x, y, dx, dy, param;
    int status;
    std::vector<TGeoObj*> parents;
    std::vector<TGeoObj*> children;
    friend bool operator==(const PointState&, const PointState&) = default;
};

PointState StateOf(const TGPoint* P)
{
    PointState s{P->X, P->Y, P->Lastdx(), P->Lastdy(), P->BoundParam(), P->Status(), {}, {}};
    for (int i = 0; i < P->Parent.Count(); ++i)
        s.parents.push_back(P->Parent[i]);
    for (int i = 0; i < P->Children.Count(); ++i)
        s.children.push_back(P->Children[i]);
    return s;
}

double DistFrom(const TVector3& p, double cx, double cy)
{
    return std::hypot(p.X - cx, p.Y - cy);
}

} // namespace

using LocusComputation = LocTest;

TEST_F(LocusComputation, MidpointOfFixedAndCirclePointTracesACircleOpenAtTheSeam)
{
    const MidpointCircle m = MakeMidpointCircle();
    const PointState before = StateOf(m.onCircle);
    TGLocLine* L = Locus(m.onCircle, m.mid, false);
    ASSERT_TRUE(L->ReadIsDynamic());
    EXPECT_EQ(L->Driver(), m.onCircle);
    EXPECT_EQ(L->Generator(), m.mid);
    EXPECT_EQ(L->ParentInitData.size(), size_t(L->Parent.Count()));
    // A series of points: the circle's 42 start parameters, from just behind the seam to just before it.
    ASSERT_EQ(L->points.Count(), 42);
    EXPECT_DOUBLE_EQ(L->points.GetItem(0)->Z, ParamEps);
    EXPECT_DOUBLE_EQ(L->points.GetItem(41)->Z, 1 - ParamEps);
    for (const auto& p : L->points)
        EXPECT_NEAR(DistFrom(p, 0, 0), 0.5, 1e-9) << p.Z;
    EXPECT_TRUE(L->DataValid());
    EXPECT_EQ(StateOf(m.onCircle), before);   // the driver is back where it was, bit for bit

    // As a curve the samples are refined; the run stays open across the seam.
    L->WriteIsSpline(true);
    L->UpdateParams();
    EXPECT_GT(L->points.Count(), 42);
    for (const auto& p : L->points)
        EXPECT_NEAR(DistFrom(p, 0, 0), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(L->points.GetItem(0)->Z, ParamEps);
    EXPECT_DOUBLE_EQ(L->points.GetItem(L->points.Count() - 1)->Z, 1 - ParamEps);
    EXPECT_EQ(L->IntPointLists.size(), 1u);
    EXPECT_EQ(StateOf(m.onCircle), before);
}

TEST_F(LocusComputation, DraggingTheFixedPointMovesTheLocus)
{
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    Drag(m.fixed, {{-1.0, 0.0}, {-2.0, 1.0}});
    EndDrag();
    ASSERT_TRUE(L->DataValid());
    for (const auto& p : L->points)
        EXPECT_NEAR(DistFrom(p, -0.5, 0.5), 0.5, 1e-9);
    EXPECT_NEAR(m.onCircle->X, 2.0, 1e-12);   // the driver did not move
}

TEST_F(LocusComputation, ValidOnlyWithMoreThanThreeValidSamples)
{
    struct Case {
        int valid;
        bool expected;
    };
    for (const Case c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.valid);
        TestDriver* D = Driver(Evenly(10));
        const double limit = (c.valid - 0.5) / 9.0;
        TestGenerator* G = Generator(D, [limit](double z, double& x, double& y) {
            x = z;
            y = 0;
            return z < limit;
        });
        TGLocLine* L = Locus(D, G, false);
        EXPECT_EQ(ValidSamples(L), c.valid);
        EXPECT_EQ(L->DataValid(), c.expected);
    }
}

TEST_F(LocusComputation, GapMarkerOnlyWhereTheJumpOutrunsTheParameterStep)
{
    struct Case {
        double dz;
        bool gap;
    };
    for (const Case c : {Case{1e-5, true}, Case{1e-3, false}}) {
        SCOPED_TRACE(c.dz);
        TestDriver* D = Driver({0.0, 0.1, 0.2, 0.3, 0.3 + c.dz, 0.4, 0.5});
        // Straight along the x axis, 1 cm further on behind 0.3.
        TestGenerator* G = Generator(D, [](double z, double& x, double& y) {
            x = 4 * z + (z > 0.3 ? 1.0 : 0.0);
            y = 0;
            return true;
        });
        TGLocLine* L = Locus(D, G, true);
        ASSERT_TRUE(L->DataValid());
        int markers = 0;
        for (const auto& p : L->points)
            if (!p.IsValid()) {
                ++markers;
                EXPECT_EQ(p.X, LocusGapCoord);
                EXPECT_EQ(p.Y, LocusGapCoord);
                EXPECT_DOUBLE_EQ(p.Z, 0.3 + c.dz / 2);
            }
        EXPECT_EQ(markers, c.gap ? 1 : 0);
        // Drawing never connects across the marker.
        EXPECT_EQ(L->IntPointLists.size(), c.gap ? 2u : 1u);
    }
}

TEST_F(LocusComputation, FaultySamplesAreInvalidAndTheStateIsGivenBack)
{
    TestDriver* D = Driver(Evenly(11));
    TestGenerator* G = Generator(D, [](double z, double& x, double& y) {
        if (std::abs(z - 0.3) < 1e-9)
            throw std::runtime_error("broken construction");
        x = std::abs(z - 0.6) < 1e-9 ? std::numeric_limits<double>::quiet_NaN() : z;
        y = z * z;
        return true;
    });
    TGLocLine* L = Locus(D, G, false);
    list->MouseGoes = TMouseDir::BackMove;
    L->UpdateParams();
    EXPECT_EQ(ValidSamples(L), 9);
    for (const auto& p : L->points)
        if (p.IsValid()) {
            EXPECT_TRUE(std::isfinite(p.X));
            EXPECT_TRUE(std::isfinite(p.Y));
        }
    EXPECT_EQ(list->MouseGoes, TMouseDir::BackMove);
    EXPECT_EQ(list->UpdatingLocLine(), nullptr);
    EXPECT_EQ(list->DraggedObj(), nullptr);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("objects");
    L->CreateObjNode(root);
    const std::string text = root.first_child().child("points").text().get();
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("NAN"), std::string::npos);
}

TEST_F(LocusComputation, FastOscillationStopsRefiningAtTheCap)
{
    TestDriver* D = Driver(Evenly(40));
    TestGenerator* G = Generator(D, [](double z, double& x, double& y) {
        x = 3 * z - 1.5;
        y = std::sin(20000 * z);
        return true;
    });
    TGLocLine* L = Locus(D, G, true);
    // The path is steep enough for gap markers between most samples; they come on top of the cap.
    EXPECT_GE(L->points.Count(), MaxLocusSamples);
    EXPECT_LE(ValidSamples(L), MaxLocusSamples + 2);
}

TEST_F(LocusComputation, StickPartnersFollowForTheWhileAndTheLinksGoAgain)
{
    // D on a circle, E joined to D by a stick and free otherwise, the generator the midpoint of E
    // and a fixed point: while the locus computes, E follows D at the stick's length.
    TGPoint* F = Pt(-2, 0);
    auto c = std::make_unique<TGBaseCircle>();
    c->InitPtRad(list.get(), TVector3(1, 0, 0, 1), 1.0, true);
    auto* C = static_cast<TGBaseCircle*>(list->InsertObject(std::move(c)));
    TGPoint* D = BoundPt(C, 2, 0);
    TGPoint* E = Pt(2, 1);
    Stick(D, E);
    TGMiddlePt* G = Add<TGMiddlePt>(E, F, true);
    auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), G)));
    // The driver and the partner before the generator, as a drag of D lists them.
    L->Parent.Insert(0, E);
    L->Parent.Insert(0, D);
    L->ParentInitData.insert(L->ParentInitData.begin(), 2, TPointParams{});
    L->WriteIsDynamic(true);
    const PointState d0 = StateOf(D), e0 = StateOf(E);
    L->UpdateParams();
    ASSERT_TRUE(L->DataValid());
    EXPECT_EQ(StateOf(D), d0);
    EXPECT_EQ(StateOf(E), e0);
    EXPECT_TRUE(list->CheckLinks().isEmpty());
    // E kept its distance 1 from D, so the midpoints stay within 0.5 of the midpoints of D and F.
    for (const auto& p : L->points) {
        double dx = 0, dy = 0;
        ASSERT_TRUE(C->GetCoordsFromParam(p.Z, dx, dy));
        EXPECT_NEAR(std::hypot(2 * p.X - F->X - dx, 2 * p.Y - F->Y - dy), 1.0, 1e-6);
    }

    // A locus whose generator does not hang on the partner: freeing the partner cuts it out of
    // the parent list, and its record goes with it.
    TGMiddlePt* G2 = Add<TGMiddlePt>(D, F, true);
    auto* L2 = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), G2)));
    L2->Parent.Insert(0, E);
    L2->Parent.Insert(0, D);
    L2->ParentInitData.insert(L2->ParentInitData.begin(), 2, TPointParams{});
    L2->WriteIsDynamic(true);
    ASSERT_TRUE(L2->DataValid());
    list->FreeObject(E);   // takes G and the first locus with it
    ASSERT_EQ(L2->Parent.Count(), 2);
    L2->UpdateParams();
    ASSERT_EQ(L2->ParentInitData.size(), 2u);
    EXPECT_EQ(L2->ParentInitData.back().ppX, G2->X);
    EXPECT_TRUE(L2->DataValid());
}

TEST_F(LocusComputation, ALocusOnAnotherLocusPathKeepsItsSamplesMeanwhile)
{
    // Outer driver Q on a circle moves A; the inner locus of the midpoint of A and a circle point P
    // lies on the path to the outer generator, a point bound to the inner locus. While the outer
    // locus computes, the inner one is not recomputed: its samples stay those of the old A.
    auto c1 = std::make_unique<TGBaseCircle>();
    c1->InitPtRad(list.get(), TVector3(1, 0, 0, 1), 1.0, true);
    auto* C1 = static_cast<TGBaseCircle*>(list->InsertObject(std::move(c1)));
    auto c2 = std::make_unique<TGBaseCircle>();
    c2->InitPtRad(list.get(), TVector3(-2, 0, 0, 1), 0.5, true);
    auto* C2 = static_cast<TGBaseCircle*>(list->InsertObject(std::move(c2)));
    TGPoint* P = BoundPt(C1, 2, 0);
    TGPoint* Q = BoundPt(C2, -1.5, 0);
    TGPoint* F = Pt(-2, 2);
    TGMiddlePt* A = Add<TGMiddlePt>(Q, F, true);
    TGMiddlePt* G1 = Add<TGMiddlePt>(A, P, true);
    TGLocLine* inner = Locus(P, G1, false);
    ASSERT_TRUE(inner->DataValid());
    TGPoint* B = BoundPt(inner, G1->X, G1->Y);
    TGLocLine* outer = Locus(Q, B, false);
    ASSERT_TRUE(outer->Parent.Contains(inner));
    const QString innerBefore = inner->points.GetContentsString();
    outer->UpdateParams();
    EXPECT_EQ(inner->points.GetContentsString(), innerBefore);
    EXPECT_TRUE(outer->DataValid());
}

using LocusRecognition = LocTest;

TEST_F(LocusRecognition, LineBeforeCircleBeforeConicAndStrictThresholds)
{
    struct Case {
        const char* name;
        TestGenerator::Path path;
        int expected;
    };
    const double pi = std::acos(-1.0);
    const std::vector<Case> cases = {
        {"line", [](double z, double& x, double& y) { x = z; y = 2 * z - 1; return true; }, olsStraightLine},
        {"circle", [pi](double z, double& x, double& y) { x = std::cos(2 * pi * z); y = std::sin(2 * pi * z); return true; },
         olsCircle},
        {"ellipse", [pi](double z, double& x, double& y) { x = 2 * std::cos(2 * pi * z); y = std::sin(2 * pi * z); return true; },
         olsConic},
        // A circle whose radius wobbles: quality near 0.998 on either side.
        {"circle within the quality", [pi](double z, double& x, double& y) {
             const double r = 1 + 0.0015 * std::cos(14 * pi * z);
             x = r * std::cos(2 * pi * z); y = r * std::sin(2 * pi * z); return true; }, olsCircle},
        {"circle beyond the quality", [pi](double z, double& x, double& y) {
             const double r = 1 + 0.004 * std::cos(14 * pi * z);
             x = r * std::cos(2 * pi * z); y = r * std::sin(2 * pi * z); return true; }, -olsCircle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDriver* D = Driver(Evenly(40));
        TGLocLine* L = Locus(D, Generator(D, c.path), false);
        int typ = -1;
        const bool found = L->Check4StandardLine(typ);
        if (c.expected > 0) {
            EXPECT_TRUE(found);
            EXPECT_EQ(typ, c.expected);
        } else {
            EXPECT_NE(typ, -c.expected);
        }
    }
    // Only a dynamic locus is recognised.
    TestDriver* D = Driver(Evenly(40));
    TGLocLine* L = Locus(D, Generator(D, cases[0].path), false);
    L->WriteIsDynamic(false);
    int typ = -1;
    EXPECT_FALSE(L->Check4StandardLine(typ));
    EXPECT_EQ(typ, -1);
}

namespace {
std::unique_ptr<TGeoObj> TestConicCompanion(TGeoObjListe* list, TGeoObj* locus)
{
    return NewGeoObj<TGOLCircle>(list, locus, true);
}
} // namespace

TEST_F(LocusRecognition, CompanionsComeAndGoWithTheirBits)
{
    struct Case {
        const char* name;
        int bit;
        void (TGLocLine::*write)(bool);
        bool (TGLocLine::*read)() const;
    };
    const Case cases[] = {
        {"line", olsStraightLine, &TGLocLine::WriteIsStraightLine, &TGLocLine::ReadIsStraightLine},
        {"circle", olsCircle, &TGLocLine::WriteIsCircle, &TGLocLine::ReadIsCircle},
        {"conic", olsConic, &TGLocLine::WriteIsConic, &TGLocLine::ReadIsConic},
    };
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    const int options = L->OLStatus();
    // Without a conic companion factory no conic companion can be made.
    TGLocLine::SetConicCompanionFactory(nullptr);
    L->WriteIsConic(true);
    EXPECT_FALSE(L->ReadIsConic());
    EXPECT_EQ(L->GetStandardLineChild(), nullptr);
    TGLocLine::SetConicCompanionFactory(&TestConicCompanion);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = list->Count();
        (L->*c.write)(true);
        EXPECT_TRUE((L->*c.read)());
        EXPECT_TRUE(L->ReadIsStandardLine());
        EXPECT_EQ(L->OLStatus(), options | c.bit);
        ASSERT_NE(L->GetStandardLineChild(), nullptr);
        EXPECT_EQ(list->Count(), before + 1);
        EXPECT_EQ(L->SLChildrenCount(), 0);
        // Switching the locus static takes the companion away.
        L->WriteIsDynamic(false);
        EXPECT_FALSE((L->*c.read)());
        EXPECT_EQ(L->GetStandardLineChild(), nullptr);
        EXPECT_EQ(list->Count(), before);
        EXPECT_TRUE(L->ShowsAlways());
        EXPECT_EQ(L->SLChildrenCount(), -1);
        // A static locus gets none.
        (L->*c.write)(true);
        EXPECT_FALSE((L->*c.read)());
        L->WriteIsDynamic(true);
    }
    TGLocLine::SetConicCompanionFactory(nullptr);
}

TEST_F(LocusRecognition, ConicClassesGiveTheLocusItsConicCompanion)
{
    RegisterConicClasses();
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    L->WriteIsConic(true);
    ASSERT_TRUE(L->ReadIsConic());
    TGeoObj* companion = L->GetStandardLineChild();
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(companion->IsExactly<TGOLConic>());
    EXPECT_EQ(static_cast<TGOLConic*>(companion)->Locus(), L);
    TGLocLine::SetConicCompanionFactory(nullptr);
}

using LocusRecording = LocTest;

TEST_F(LocusRecording, SamplesKeepMoreThanTheMinimalDistance)
{
    // 6.25 pixels at 50 pixels per cm: 0.125 cm exactly.
    Settings().LocusPointDist = 6.25;
    struct Case {
        std::vector<double> moves;
        int kept;
    };
    const Case cases[] = {{{0.125}, 1}, {{0.125 + 1e-9}, 2}, {{0.01, 0.02, 0.03}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.back());
        TGPoint* P = Pt(0, 0);
        auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), P)));
        Settings().LocusRecState = 4;
        list->FillDragList(P);
        L->UpdateParams();   // set-up: the generator alone, nothing dragged before it
        EXPECT_EQ(L->OLStatus(), olsStatic);
        for (double x : c.moves) {
            P->X = x;
            L->UpdateParams();
        }
        list->ResetDragList(true);
        Settings().LocusRecState = 0;
        P->X = 3;
        L->UpdateParams();   // outside a recording nothing is added
        EXPECT_EQ(L->points.Count(), c.kept);
    }
}

TEST_F(LocusRecording, ARecordedTraceBecomesDynamic)
{
    const MidpointCircle m = MakeMidpointCircle();
    auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), m.mid)));
    Settings().LocusRecState = 4;
    Drag(m.onCircle, {{2.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}, {1.0, -1.0}});
    EndDrag();
    Settings().LocusRecState = 0;
    EXPECT_EQ(L->OLStatus(), olsStatic);
    EXPECT_EQ(L->Driver(), m.onCircle);
    EXPECT_EQ(L->Generator(), m.mid);
    EXPECT_GE(L->points.Count(), 3);
    EXPECT_EQ(L->GetInfo(), QStringLiteral("Eine Spur des Punktes ") + m.mid->GetFormattedName());
    L->WriteIsSpline(true);
    L->WriteIsDynamic(true);
    EXPECT_EQ(L->points.Count() > 42, true);
    for (const auto& p : L->points)
        EXPECT_NEAR(DistFrom(p, 0, 0), 0.5, 1e-9);
    EXPECT_EQ(L->GetInfo(), L->GetFormattedName() + QStringLiteral("  ist eine Ortslinie des Punktes ") +
                                m.mid->GetFormattedName() + QStringLiteral(", wenn ") + m.onCircle->GetFormattedName() +
                                QStringLiteral(" gezogen wird"));
}

using LocusCarrier = LocTest;

TEST_F(LocusCarrier, ABoundPointRunsAlongTheLocus)
{
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    TGPoint* B = BoundPt(L, 0.5, 0.0);
    ASSERT_TRUE(B->DataValid());
    EXPECT_EQ(B->Carrier(), L);
    const PointState driver = StateOf(m.onCircle);
    Drag(B, {{0.5, 0.0}, {0.1, 0.8}, {-0.6, 0.1}});
    EndDrag();
    EXPECT_NEAR(std::hypot(B->X, B->Y), 0.5, 1e-9);
    EXPECT_LT(std::hypot(B->X - (-0.5), B->Y - 0.0833), 0.05);   // near the mouse's last place
    EXPECT_EQ(StateOf(m.onCircle), driver);
    EXPECT_TRUE(L->Includes(B->X, B->Y));
    TVector3 t;
    ASSERT_TRUE(L->GetTangentIn(B->X, B->Y, t));
    EXPECT_NEAR(std::abs(t.X * B->X + t.Y * B->Y), 0.5, 0.01);   // its normal runs along the radius
    EXPECT_NEAR(t.X * B->X + t.Y * B->Y + t.Z, 0.0, 1e-12);
}

TEST_F(LocusCarrier, ParameterFromCoordinatesAlongTheNearestSegment)
{
    // Samples by hand: (0,0) z=0, (1,0) z=1, (1,1) z=2, then an invalid one.
    auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), nullptr)));
    struct Case {
        const char* name;
        double x, y;
        double expected;
    };
    auto fill = [L] {
        L->points.Clear();
        L->points.Add(0, 0, 0, 0);
        L->points.Add(1, 0, 1, 0);
        L->points.Add(1, 1, 2, 0);
    };
    fill();
    const Case cases[] = {
        {"first sample", -0.2, 0.1, 0.0},
        {"last sample", 1.1, 1.3, 2.0},
        {"both feet on their segments, the nearer", 0.8, 0.1, 0.8},
        {"both feet, the other nearer", 0.9, 0.3, 1.3},
        {"equally near: the later segment", 0.75, 0.25, 1.25},
        {"only the first segment", 0.6, -0.4, 0.6},
        {"neither foot: the inner sample", 1.3, -0.3, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double t = -99;
        ASSERT_TRUE(L->GetParamFromCoords(c.x, c.y, t));
        EXPECT_NEAR(t, c.expected, 1e-12);
    }
    for (TVector3& p : L->points)
        p.SetValid(false);
    double t = -99;
    EXPECT_FALSE(L->GetParamFromCoords(0, 0, t));
    EXPECT_EQ(t, -99);
}

using LocusObject = LocTest;

TEST_F(LocusObject, NameReferencePointIsTheMeanInsideTheWindow)
{
    auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), nullptr)));
    L->points.Add(1, 1, 0, 0);
    L->points.Add(2, -1, 1, 0);
    L->points.Add(100, 100, 2, 0);   // outside
    L->SetNameRefPtCoords();
    EXPECT_DOUBLE_EQ(L->X, 1.5);
    EXPECT_DOUBLE_EQ(L->Y, 0.0);
    L->points.Clear();
    L->points.Add(100, 100, 2, 0);
    L->X = L->Y = 7;
    L->SetNameRefPtCoords();
    EXPECT_EQ(L->X, 0.0);
    EXPECT_EQ(L->Y, 0.0);
}

TEST_F(LocusObject, UndoKeepsTheGeneratorAndDescriptionsDoNotDropIt)
{
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    list->InvalidateObject(m.mid);
    EXPECT_FALSE(list->IsValidMember(L));
    EXPECT_EQ(L->Generator(), m.mid);
    EXPECT_FALSE(m.mid->Children.Contains(L));
    EXPECT_EQ(L->GetInfo(), QStringLiteral("Eine Spur eines Punktes."));
    EXPECT_EQ(L->Generator(), m.mid);
    list->RevalidateObject(m.mid);
    list->RevalidateObject(L);
    EXPECT_EQ(L->Generator(), m.mid);
    EXPECT_TRUE(m.mid->Children.Contains(L));
    EXPECT_EQ(L->ParentInitData.size(), size_t(L->Parent.Count()));
    L->UpdateParams();
    EXPECT_TRUE(L->DataValid());
}

TEST_F(LocusObject, ContextMenuFollowsTheState)
{
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    auto captions = [L] {
        TPopupMenu menu;
        L->LoadContextMenuEntriesInto(menu);
        QStringList c;
        for (const auto& item : menu.items)
            c << item.caption + (item.checked ? QStringLiteral("*") : QString());
        return c.join(QLatin1Char('|'));
    };
    EXPECT_EQ(captions(), QStringLiteral("Verbergen|Benennen...|-|Farbe...|Dünne Linie|Als Punkte-Serie zeigen|-|"
                                         "Dynamisch*|Standard-Kurve"));
    L->WriteIsDynamic(false);
    L->WriteIsSpline(false);
    EXPECT_EQ(captions(), QStringLiteral("Verbergen|Benennen...|-|Farbe...|Dünne Linie|Als Kurve zeigen|-|Dynamisch"));
    auto* lone = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), nullptr)));
    lone->SetMyLineWidth(1);
    TPopupMenu menu;
    lone->LoadContextMenuEntriesInto(menu);
    EXPECT_EQ(menu.items.size(), 5u);
    EXPECT_EQ(menu.items.back().caption, QStringLiteral("Dicke Linie"));
}

} // namespace loctest

namespace loctest {

TEST_F(LocusCarrier, StartParametersOfTheCarriers)
{
    const double R = list->LogWinRadius();
    auto onWindowCircle = [&](const TGLine* L, double t) {
        double x = 0, y = 0;
        EXPECT_TRUE(L->GetCoordsFromParam(t, x, y));
        return std::hypot(x - list->xCenter(), y - list->yCenter());
    };
    struct Case {
        const char* name;
        TGLine* carrier;
        int count;
        double first, last;   // NaN: a crossing of the circle round the window
    };
    const double crossing = std::numeric_limits<double>::quiet_NaN();
    auto c = std::make_unique<TGBaseCircle>();
    c->InitPtRad(list.get(), TVector3(0, 0, 0, 1), 1.0, true);
    auto* circle = static_cast<TGLine*>(list->InsertObject(std::move(c)));
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* locus = Locus(m.onCircle, m.mid, true);
    // Each kind of infinite line measures its own parameter: the free line and the locus line from
    // the foot of the origin's perpendicular, the bisector from the midpoint, the angle bisector
    // from the vertex, perpendicular and parallel from their point.
    TGLine* base = Add<TGLongLine>(Pt(-3, -1), Pt(2, 0.5), true);
    TGPoint* onSegment = BoundPt(Add<TGShortLine>(Pt(-2, -1), Pt(2, 1), true), 0, 0);
    TGLocLine* straightLocus = Locus(onSegment, Add<TGMiddlePt>(Pt(0, 2), onSegment, true), false);
    auto* locusLine = Add<TGOLLongLine>(straightLocus, true);
    ASSERT_TRUE(locusLine->DataValid());
    const Case cases[] = {
        {"segment", Add<TGShortLine>(Pt(0, 0), Pt(1, 1), true), 27, 0.0001, 0.9999},
        {"ray", Add<TGHalfLine>(Pt(0, 0), Pt(1, 1), true), 42, 0.0001, crossing},
        {"ray far outside, pointing away", Add<TGHalfLine>(Pt(30, 30), Pt(31, 31), true), 42, 0.0001, 3.0},
        {"line", Add<TGLongLine>(Pt(-1, 0.5), Pt(1, 1), true), 52, crossing, crossing},
        {"line missing the window", Add<TGLongLine>(Pt(-100, 30), Pt(100, 30), true), 52, -1.0, 2.0},
        {"free line", FreeLine(-4, -3, 4, -3), 52, crossing, crossing},
        {"free line, steep", FreeLine(1, -2, 1.5, 3), 52, crossing, crossing},
        {"perpendicular bisector", Add<TGMSenkr>(Pt(-1, -2), Pt(3, 1), true), 52, crossing, crossing},
        {"angle bisector", Add<TGWHalb>(Pt(4, 1), Pt(1, 2), Pt(2, 5), true), 52, crossing, crossing},
        {"perpendicular", Add<TGSenkr>(Pt(3, 2), base, true), 52, crossing, crossing},
        {"parallel", Add<TGParall>(Pt(-2, 3), base, true), 52, crossing, crossing},
        {"locus line", locusLine, 52, crossing, crossing},
        {"circle", circle, 42, ParamEps, 1 - ParamEps},
        {"locus: its driver's carrier", locus, 42, ParamEps, 1 - ParamEps},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TVector3List starts;
        k.carrier->ResetOLCPList(starts);
        ASSERT_EQ(starts.Count(), k.count);
        const double first = starts.GetItem(0)->Z, last = starts.GetItem(k.count - 1)->Z;
        if (std::isnan(k.first))
            EXPECT_NEAR(onWindowCircle(k.carrier, first), R, 1e-9);
        else
            EXPECT_DOUBLE_EQ(first, k.first);
        if (std::isnan(k.last))
            EXPECT_NEAR(onWindowCircle(k.carrier, last), R, 1e-9);
        else
            EXPECT_DOUBLE_EQ(last, k.last);
        for (int i = 1; i < k.count; ++i)
            EXPECT_LT(starts.GetItem(i - 1)->Z, starts.GetItem(i)->Z);
    }
}

} // namespace loctest

namespace loctest {

TEST_F(LocusObject, StaticAgainWhenTheDriverIsDraggedOrIsTheGenerator)
{
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    L->CheckOLState(m.fixed);   // not the driver: nothing changes
    EXPECT_TRUE(L->ReadIsDynamic());
    L->CheckOLState(m.onCircle);
    EXPECT_FALSE(L->ReadIsDynamic());
    EXPECT_TRUE(L->ReadIsSpline());

    // A locus whose driver is its generator keeps only the curve bit.
    TGPoint* B = BoundPt(m.circle, 1, 1);
    auto* self = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), B)));
    list->FillDragList(B);
    self->UpdateParams();
    list->ResetDragList(true);
    self->WriteIsSpline(true);
    self->WriteIsDynamic(true);
    self->ResetParentList();
    EXPECT_EQ(self->OLStatus(), olsSpline);
}

TEST_F(LocusObject, DuplicatesAndTheIntergeoForm)
{
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    auto twin = std::make_unique<TGLocLine>();
    twin->InitFromI2G(list.get(), m.mid, m.onCircle, false);
    EXPECT_EQ(twin->OLStatus(), olsDynamic | olsSpline);
    EXPECT_EQ(twin->Driver(), m.onCircle);
    EXPECT_EQ(twin->Generator(), m.mid);
    EXPECT_TRUE(m.onCircle->Children.Contains(twin.get()));   // linked both ways
    ASSERT_EQ(twin->ParentInitData.size(), 2u);
    EXPECT_EQ(twin->ParentInitData[0].ppX, m.onCircle->X);
    EXPECT_TRUE(twin->HasSameDataAs(L));
    int err = -1;
    EXPECT_EQ(list->InsertObject(std::move(twin), err), L);   // refused as a duplicate
    EXPECT_EQ(err, ioExists);
    L->WriteIsDynamic(false);
    auto other = std::make_unique<TGLocLine>();
    other->InitFromI2G(list.get(), m.mid, m.onCircle, true);
    EXPECT_FALSE(other->HasSameDataAs(L));   // a static trace is no duplicate
}

TEST_F(LocusObject, CurveDrawnAsItsCompanionWhileThatIsValid)
{
    TestDriver* D = Driver(Evenly(40));
    TGLocLine* L = Locus(D, Generator(D, [](double z, double& x, double& y) { x = z; y = 0.5 * z; return true; }), false);
    EXPECT_FALSE(L->IsDrawnAsCurve());
    L->WriteIsStraightLine(true);
    ASSERT_NE(L->GetStandardLineChild(), nullptr);
    ASSERT_TRUE(L->GetStandardLineChild()->DataValid());
    EXPECT_TRUE(L->IsDrawnAsCurve());
    EXPECT_EQ(L->GetStandardLineChild()->GetInfo().contains(L->GetFormattedName()), true);
}

TEST_F(LocusObject, ViewChangesRecomputeDynamicLoci)
{
    const MidpointCircle m = MakeMidpointCircle();
    TGLocLine* L = Locus(m.onCircle, m.mid, true);
    ASSERT_EQ(L->points.GetItem(0)->tag, 1);
    // Slid far away, the circle lies beyond twice the window radius: the samples say so.
    list->Slide(-2000, 0);
    list->AutoUpdateLocLines();
    EXPECT_EQ(L->points.GetItem(0)->tag, -1);
    EXPECT_TRUE(L->IntPointLists.empty());
    EXPECT_FALSE(L->IsVisible());
}

TEST_F(LocusObject, LegacyScreenCoordinatesBecomeWorldPoints)
{
    const MidpointCircle m = MakeMidpointCircle();
    // A static trace of screen points and a dynamic locus of two parents, as an old file holds them.
    TGPoint* P = Pt(0, 0);
    auto* trace = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), P)));
    int wx = 0, wy = 0;
    list->GetWinCoords(1.0, 0.5, wx, wy);
    trace->points.Add(wx, wy, 7, 0);
    trace->points.Add(LocusGapCoord, LocusGapCoord, 8, InvalidVectorTag);
    trace->VirtualizeCoords();
    EXPECT_TRUE(trace->Parent.IsEmpty());
    EXPECT_FALSE(P->Children.Contains(trace));
    EXPECT_NEAR(trace->points.GetItem(0)->X, 1.0, 1e-9);
    EXPECT_NEAR(trace->points.GetItem(0)->Y, 0.5, 1e-9);
    EXPECT_EQ(trace->points.GetItem(0)->Z, 0.0);
    EXPECT_FALSE(trace->points.GetItem(1)->IsValid());

    TGMiddlePt* G = Add<TGMiddlePt>(m.mid, Pt(1, 1), true);
    auto* L = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), G)));
    L->Parent.Insert(0, m.onCircle);
    L->WriteIsDynamic(true);
    ASSERT_TRUE(L->ReadIsDynamic());
    L->VirtualizeCoords();
    ASSERT_EQ(L->Parent.Count(), 3);   // the path between the two comes in
    EXPECT_EQ(L->Parent[1], m.mid);
    EXPECT_EQ(L->ParentInitData.size(), 3u);
    // A driver that is no carrier's point makes the locus static.
    auto* loose = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), G)));
    loose->Parent.Insert(0, m.fixed);
    loose->WriteIsDynamic(true);
    loose->VirtualizeCoords();
    EXPECT_FALSE(loose->ReadIsDynamic());
}

} // namespace loctest

namespace loctest {

namespace {
// What a locus shows on the screen: samples, family of lines (envelopes), screen form, name place.
struct Shown {
    std::vector<TVector3> samples, family;
    TPointArrays screen;
    double x, y;
    bool valid;
    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown ShownBy(const TGLocLine* L, const TVector3List* family)
{
    return Shown{{L->points.begin(), L->points.end()},
                 family ? std::vector<TVector3>(family->begin(), family->end()) : std::vector<TVector3>{},
                 L->IntPointLists,
                 L->X,
                 L->Y,
                 L->DataValid()};
}
} // namespace

// The context menu offers to make a trace dynamic only while no dynamic locus of the same driver
// and generator stands in the drawing, wherever that one stands: also among the first objects of a
// drawing without a coordinate system.
TEST_F(LocusObject, NoDynamicEntryBesideADynamicTwinWithOrWithoutCoordinateSystem)
{
    for (const bool coordinateSystem : {true, false}) {
        SCOPED_TRACE(coordinateSystem ? "with a coordinate system" : "without");
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 400, 300});
        if (coordinateSystem)
            list->InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
        else
            list->InitScale(50.0, 50.0, TPoint{200, 150}, TRect{0, 0, 400, 300});
        ASSERT_EQ(list->CoSysCount() > 0, coordinateSystem);
        const MidpointCircle m = MakeMidpointCircle();
        TGLocLine* dynamic = Locus(m.onCircle, m.mid, true);
        auto* trace = static_cast<TGLocLine*>(list->InsertObject(NewGeoObj<TGLocLine>(list.get(), m.mid)));
        list->FillDragList(m.onCircle);
        trace->UpdateParams();
        list->ResetDragList(true);
        ASSERT_FALSE(trace->ReadIsDynamic());
        ASSERT_EQ(trace->Driver(), dynamic->Driver());
        ASSERT_EQ(trace->Parent.Count(), dynamic->Parent.Count());
        TPopupMenu menu;
        trace->LoadContextMenuEntriesInto(menu);
        for (const auto& item : menu.items)
            EXPECT_NE(item.caption, QStringLiteral("Dynamisch"));
    }
}

// An output at a view of its own computes a dynamic locus and an envelope there once; the way back
// to the screen takes back what the screen showed (samples, family of lines, screen form) and
// computes neither again.
TEST_F(LocusObject, AnOutputComputesLociAndEnvelopesOnceAndTheWayBackTakesTheScreensBack)
{
    constexpr int Starts = 60;
    int locusCalls = 0, envelopeCalls = 0;
    auto counted = [](int& calls) {
        return [&calls](double z, double& x, double& y) {
            ++calls;
            x = std::cos(3 * z);
            y = std::sin(3 * z);
            return true;
        };
    };
    TestDriver* D1 = Driver(Evenly(Starts));
    TGLocLine* locus = Locus(D1, Generator(D1, counted(locusCalls)), false);
    TestDriver* D2 = Driver(Evenly(Starts));
    TestGenerator* G2 = Generator(D2, counted(envelopeCalls));
    TGPoint* fixed = Pt(0.5, 2);
    auto* line = Add<TGLongLine>(fixed, G2, true);
    auto* envelope = static_cast<TGEnvelopLine*>(list->InsertObject(NewGeoObj<TGEnvelopLine>(list.get(), line)));
    list->FillDragList(D2);
    envelope->UpdateParams();
    list->ResetDragList(true);
    envelope->WriteShowCurve(true);
    envelope->WriteShowLines(true);
    envelope->WriteIsDynamic(true);
    envelope->UpdateParams();
    list->UpdateAllObjects();
    ASSERT_TRUE(locus->DataValid());
    ASSERT_TRUE(envelope->DataValid());
    ASSERT_FALSE(envelope->Lines().IsEmpty());

    const Shown locusBefore = ShownBy(locus, nullptr), envelopeBefore = ShownBy(envelope, &envelope->Lines());
    // One computation at the screen: each start sample once, an envelope point from three lines.
    locusCalls = envelopeCalls = 0;
    locus->UpdateParams();
    envelope->UpdateParams();
    const int locusOnce = locusCalls, envelopeOnce = envelopeCalls;
    ASSERT_GE(locusOnce, Starts);
    ASSERT_GE(envelopeOnce, 3 * Starts);

    QImage out(800, 600, QImage::Format_RGB32);
    TPainterCanvas outCanvas(out);
    locusCalls = envelopeCalls = 0;
    list->Export_To(outCanvas, TRect{0, 0, 800, 600}, 2.0, true);
    EXPECT_GE(locusCalls, locusOnce) << "the output did not compute the locus at its own view";
    EXPECT_LT(locusCalls, locusOnce + locusOnce / 2) << "the way back computed the locus again";
    EXPECT_GE(envelopeCalls, envelopeOnce) << "the output did not compute the envelope at its own view";
    EXPECT_LT(envelopeCalls, envelopeOnce + envelopeOnce / 2) << "the way back computed the envelope again";
    EXPECT_EQ(ShownBy(locus, nullptr), locusBefore);
    EXPECT_EQ(ShownBy(envelope, &envelope->Lines()), envelopeBefore);
}

} // namespace loctest
