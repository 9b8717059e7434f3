// Recording and replaying macros through the drawing's API: steps, statuses, the coordinate
// system, shared ancestors, failures with and without roll-back, polygons and areas.
#include "MacroTestDrawing.h"

#include "figures/GMeasurement.h"
#include "platform/Errors.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GTermLine.h"

#include <gtest/gtest.h>

#include <cmath>

namespace macrotest {
namespace {

class MacroReplay : public MacroDrawing {
protected:
    // Points A and B and the circle about A whose radius term is their distance.
    struct DistanceCircle {
        TGPoint* A;
        TGPoint* B;
        TGXCircle* K;
    };
    DistanceCircle MakeDistanceCircle()
    {
        RegisterMeasurementClasses();
        DistanceCircle d{Pt(-2, 0), Pt(-1, 0), nullptr};
        d.A->PatchName(QStringLiteral("A"));
        d.B->PatchName(QStringLiteral("B"));
        d.K = Add<TGXCircle>(d.A, QStringLiteral("d(A;B)"), true);
        return d;
    }
};

TEST_F(MacroReplay, MidpointOfTwoStartsIsMadeOnTwoOtherPoints)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(0, 2);
    auto* M = Add<TGMiddlePt>(A, B, true);
    TMakro* macro = Record({A, B}, {M});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    ASSERT_EQ(macro->Count(), 3);

    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(3, -1);
    const int L = list->LastValidObjIndex;
    Replay(macro, {P, Q});
    EXPECT_EQ(macro->MakroStatus, 0);
    const auto made = MadeSince<TGMiddlePt>(L);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->X, (P->X + Q->X) / 2, 1e-9);
    EXPECT_NEAR(made[0]->Y, (P->Y + Q->Y) / 2, 1e-9);
    EXPECT_TRUE(made[0]->ShowsAlways());
    EXPECT_EQ(made[0]->Parent[0], P);

    QStringList lines;
    macro->GetCmdList(lines);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], QString::asprintf("OldNum=%3d;  NewObjNum= %3d;  CmdType=   2;  ObjektTyp= TGMiddlePt;  "
                                          "Eltern: %2d %2d ",
                                          M->GeoNum(), made[0]->GeoNum(), A->GeoNum(), B->GeoNum()));
    EXPECT_EQ(lines[0], QString::asprintf("OldNum=%3d;  NewObjNum= %3d;  CmdType=   0;  ObjektTyp= TGPoint",
                                          A->GeoNum(), P->GeoNum()));
    // Once the run's objects are gone the list names none of them.
    list->FreeObject(P);
    lines.clear();
    macro->GetCmdList(lines);
    EXPECT_EQ(lines[0], QString::asprintf("OldNum=%3d;  NewObjNum= (keine);  CmdType=   0;  ObjektTyp= TGPoint",
                                          A->GeoNum()));
}

// A macro recorded on a line through two points (or a circle about its centre) runs on an image
// of such a line (or circle): the image provides the images of the points the pre-image has.
TEST_F(MacroReplay, AnImageStartProvidesTheImagesOfItsPreImagesPoints)
{
    TGPoint* A = Pt(1, 1);
    TGPoint* B = Pt(3, 1);
    auto* g = Add<TGLongLine>(A, B, true);
    auto* M = Add<TGMiddlePt>(A, B, true);
    TMakro* onLine = Record({g}, {M});
    ASSERT_TRUE(onLine->NewMakroIsOkay());
    TGPoint* X = Pt(-1, -2);
    auto* k = Add<TGCircle>(A, B, true);
    auto* N = Add<TGMiddlePt>(A, X, true);
    TMakro* onCircle = Record({k, X}, {N});
    ASSERT_TRUE(onCircle->NewMakroIsOkay());

    TGPoint* C = Pt(-4, 3);
    TGPoint* E = Pt(-1, 3);
    TGTransformation* mirror = Sim(1, list->Items(1));   // in the x axis: (x, y) -> (x, -y)
    TGTransformation* shift = Sim(3, Add<TGVector>(Pt(0, 0), Pt(1, 2), true));
    auto* h1 = Add<TGMappedLine>(Add<TGLongLine>(C, E, true), mirror, true);
    auto* h2 = Add<TGMappedLine>(h1, shift, true);
    auto* k1 = Add<TGMappedCircle>(Add<TGCircle>(C, E, true), mirror, true);
    struct Case {
        const char* name;
        TMakro* macro;
        std::vector<TGeoObj*> starts;
        double x, y;   // the new midpoint
    };
    const Case cases[] = {
        {"line through two points", onLine, {Add<TGLongLine>(C, E, true)}, -2.5, 3},
        {"mapped line", onLine, {h1}, -2.5, -3},
        {"image of a mapped line", onLine, {h2}, -1.5, -1},
        {"mapped circle", onCircle, {k1, X}, -2.5, -2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int L = list->LastValidObjIndex;
        const int makNum = IndexOf(c.macro);
        c.macro->Reset(list.get());
        for (TGeoObj* S : c.starts) {
            int cmd = -1;
            ASSERT_NE(c.macro->GetMakroCmd4Input(&cmd), nullptr);
            S->SetAsStartObject4MacroRun(makNum, cmd);
        }
        c.macro->RunIt(makNum);
        ASSERT_EQ(c.macro->MakroStatus, 0);
        const auto made = MadeSince<TGMiddlePt>(L);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(made[0]->X, c.x, 1e-9);
        EXPECT_NEAR(made[0]->Y, c.y, 1e-9);
        EXPECT_TRUE(made[0]->ShowsAlways());
    }
}

// A circle whose radius term measures the distance of the two starts: the replayed term refers
// to the replay's own start objects.
TEST_F(MacroReplay, ATermIsRecompiledOnTheNewStartObjects)
{
    const auto [A, B, K] = MakeDistanceCircle();
    ASSERT_NEAR(K->Radius, 1.0, 1e-9);
    TMakro* macro = Record({A, B}, {K});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(1, 3);
    const int L = list->LastValidObjIndex;
    Replay(macro, {P, Q});
    EXPECT_EQ(macro->MakroStatus, 0);
    const auto made = MadeSince<TGXCircle>(L);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0]->Radius, 2.0, 1e-9);
    Q->X = 4;
    Q->Y = 1;
    list->UpdateAllObjects();
    EXPECT_NEAR(made[0]->Radius, 3.0, 1e-9);
}

// A step's term is kept by the run's objects, whatever their names: names that are no term names
// (a blank, a separator, the variable, a constant) give the same circle as plain ones. A step
// whose term cannot be made on the run's objects fails the run with the term's status.
TEST_F(MacroReplay, AStepsTermIsKeptByTheObjectsNotByTheirNames)
{
    RegisterMeasurementClasses();
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(-1, 0);
    A->PatchName(QStringLiteral("A"));
    B->PatchName(QStringLiteral("B"));
    auto* K = Add<TGXCircle>(A, QStringLiteral("d(A;B)+x(B)"), true);
    TMakro* macro = Record({A, B}, {K});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    const std::pair<const char*, const char*> names[] = {{"P 1", "Q;R"}, {"x", "pi"}, {"B2", "B 2"}, {"P", "Q"}};
    for (const auto& [p, q] : names) {
        SCOPED_TRACE(std::string(p) + " / " + q);
        TGPoint* P = Pt(1, 1);
        TGPoint* Q = Pt(1, 3);
        P->PatchName(QString::fromUtf8(p));
        Q->PatchName(QString::fromUtf8(q));
        const int L = list->LastValidObjIndex;
        Replay(macro, {P, Q});
        EXPECT_EQ(macro->MakroStatus, 0);
        const auto made = MadeSince<TGXCircle>(L);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(made[0]->Radius, 3.0, 1e-9);
        EXPECT_TRUE(P->IsAncestorOf(made[0]) && Q->IsAncestorOf(made[0]));
    }
    // The angle of the run's points names one of them twice: no term, and the run says so. It
    // stops at that step and keeps what it made, as a run stopped by a step does: undefined.
    TGPoint* C = Pt(0, 2);
    C->PatchName(QStringLiteral("C"));
    auto* W = Add<TGXCircle>(A, QStringLiteral("w(A;B;C)"), true);
    TMakro* angle = Record({A, B, C}, {W});
    ASSERT_TRUE(angle->NewMakroIsOkay());
    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(2, 2);
    const int count = list->Count();
    Replay(angle, {P, Q, P});
    EXPECT_EQ(angle->MakroStatus, MacroTermFailed);
    for (int i = count; i < list->Count(); ++i)
        EXPECT_FALSE(list->Items(i)->DataValid()) << list->Items(i)->Name().toStdString();
}

struct StatusCase {
    const char* name;
    int status;
    const char16_t* text;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class MacroStatus : public MacroDrawing, public ::testing::WithParamInterface<StatusCase> {};

// Each case records (or replays) a construction that fails in its own way.
TEST_P(MacroStatus, IsSetAndShownWithItsText)
{
    const StatusCase& c = GetParam();
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(0, 2);
    TGPoint* C = Pt(2, 0);
    auto* M = Add<TGMiddlePt>(A, B, true);
    TMakro* macro = nullptr;
    int cmd = 0;
    switch (c.status) {
    case -1: macro = Record({A}, {M}); break;   // B is free and no start
    case -2: macro = Record({A, B}, {A}); break;
    case -6: macro = Record({}, {M}); (void)macro->NewMakroIsOkay(); break;
    case -7: macro = Record({A, B}, {}); (void)macro->NewMakroIsOkay(); break;
    case -5: {
        TGPolygon* T = Poly({A, B, C});
        auto* area = Fill(T);
        macro = Record({T}, {area});
        ASSERT_TRUE(macro->NewMakroIsOkay());
        TGPolygon* quad = Poly({{-3, -2}, {-1, -2}, {-1, -1}, {-3, -1}});
        Replay(macro, {quad});
        (void)macro->GetMakroCmd4Input(&cmd);
        for (int i = 0; i < macro->Count(); ++i)
            if (macro->Cmd(i)->pNewObj() == quad)
                cmd = i;
        break;
    }
    case -8: {
        auto* locus = Add<TGLocLine>(M);
        macro = Record({locus}, {});
        break;
    }
    default: FAIL();
    }
    EXPECT_EQ(macro->MakroStatus, c.status);
    ui.Reset();
    ui.ExpectMessage(ModalResult::OK);
    macro->ShowErrorMsg(cmd);
    const auto shown = ui.Messages();
    ASSERT_EQ(shown.size(), 1u);
    QString expected = QString::fromUtf16(c.text);
    if (c.status == -5) {
        expected.replace(expected.indexOf(QStringLiteral("%d")), 2, QStringLiteral("4"));
        expected.replace(expected.indexOf(QStringLiteral("%d")), 2, QStringLiteral("3"));
    }
    EXPECT_EQ(shown[0].text, expected);
    EXPECT_EQ(shown[0].type, MsgDlgType::Error);
}

const StatusCase kStatusCases[] = {
    {"TargetFromAFreePoint", -1,
     u"Dieses Zielobjekt lässt sich nicht aus den Startobjekten ableiten !\r\nDie Makro-Aufzeichnung wird abgebrochen."},
    {"StartAlsoTarget", -2, u"Ein Objekt kann nicht gleichzeitig Start- und Zielobjekt sein !"},
    {"QuadrilateralForTriangle", -5,
     u"Die Eckenzahl dieses Polygons (%d) stimmt nicht mit\r\nder erwarteten Eckenzahl (%d) überein.\r\n\nDie "
     u"Makro-Ausführung wird abgebrochen."},
    {"NoStart", -6, u"Das Makro ist ungültig, weil es keine Startobjekte enthält."},
    {"NoTarget", -7, u"Das Makro ist ungültig, weil es keine Zielobjekte enthält."},
    {"LocusAsStart", -8, u"Dieses Startobjekt kann nicht in einem Makro verwendet werden."},
};
INSTANTIATE_TEST_SUITE_P(Cases, MacroStatus, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroReplay, AnAxisGetsAFrontStepAndTheReplayUsesTheDrawingsAxis)
{
    TGeoObj* xAxis = list->Items(1);
    ASSERT_TRUE(xAxis->IsKindOf("TGAxis"));
    TGPoint* A = Pt(1, 2);
    auto* perp = Add<TGLot>(A, xAxis, true);
    TMakro* macro = Record({A}, {perp});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    ASSERT_EQ(macro->Count(), 3);
    EXPECT_EQ(macro->Cmd(0)->CmdType(), -1);
    EXPECT_EQ(macro->Cmd(0)->OldNum(), xAxis->GeoNum());

    TGPoint* P = Pt(-2, 1);
    const int L = list->LastValidObjIndex;
    Replay(macro, {P});
    EXPECT_EQ(macro->MakroStatus, 0);
    const auto made = MadeSince<TGLot>(L);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Parent[1], xAxis);
    EXPECT_EQ(made[0]->Parent[0], P);
}

// A segment from the origin given as start object: its end points are bound by the segment the
// user gives, the origin's number included.
TEST_F(MacroReplay, ADefiningPointAtTheOriginIsBoundByTheStartObject)
{
    TGeoObj* O = list->Items(0);
    TGPoint* A = Pt(2, 2);
    auto* S = Add<TGShortLine>(O, A, true);
    auto* M = Add<TGMiddlePt>(O, A, true);
    TMakro* macro = Record({S}, {M});
    ASSERT_TRUE(macro->NewMakroIsOkay());

    TGPoint* P = Pt(-3, 1);
    TGPoint* Q = Pt(-1, -1);
    auto* PQ = Add<TGShortLine>(P, Q, true);
    const int L = list->LastValidObjIndex;
    Replay(macro, {PQ});
    EXPECT_EQ(macro->MakroStatus, 0);
    const auto made = MadeSince<TGMiddlePt>(L);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->Parent[0], P);
    EXPECT_NEAR(made[0]->X, -2.0, 1e-9);
}

// P(k) = midpoint(P(k-1), P(k-2)): every object of the chain once, the last as target; an
// auxiliary object chosen later as target keeps its one step, raised.
TEST_F(MacroReplay, SharedAncestorsGiveOneStepEach)
{
    std::vector<TGeoObj*> P{Pt(-3, 0), Pt(3, 1)};
    for (int k = 2; k < 12; ++k)
        P.push_back(Add<TGMiddlePt>(P[k - 1], P[k - 2], false));
    TMakro* macro = Record({P[0], P[1]}, {P.back(), P[5]});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    EXPECT_EQ(macro->Count(), static_cast<int>(P.size()));
    for (size_t k = 0; k < P.size(); ++k) {
        const TMakroCmd* c = macro->CmdOfNum(P[k]->GeoNum());
        ASSERT_NE(c, nullptr) << k;
        EXPECT_EQ(c->CmdType(), k < 2 ? 0 : (k == 5 || k + 1 == P.size()) ? 2 : 1) << k;
    }
    // Every step after its parents.
    for (int i = 0; i < macro->Count(); ++i)
        for (int p = 0; p < macro->Cmd(i)->ProtoTyp()->Parent.Count(); ++p) {
            const int num = macro->Cmd(i)->ProtoTyp()->Parent.SafeGetGeoNum(p);
            for (int j = i; j < macro->Count(); ++j)
                EXPECT_NE(macro->Cmd(j)->OldNum(), num);
        }
}

// Two circles that do not meet: the run completes and its result is not valid. What it made
// stays, undefined, with the status; once the start circles move so that they meet, the
// intersection point is there.
TEST_F(MacroReplay, AMissingIntersectionKeepsItsObjectsUndefinedUntilTheStartsMeet)
{
    auto* c1 = Circle(-1, 0, 1.5);
    auto* c2 = Circle(1, 0, 1.5);
    auto* DI = Add<TGDoubleIntersection>(c1, c2, true);
    auto* X = Add<TGIntersectPt>(DI, 0, true);
    TMakro* macro = Record({c1, c2}, {X});
    ASSERT_TRUE(macro->NewMakroIsOkay());

    auto* d1 = Circle(-3, 2, 0.5);
    auto* d2 = Circle(3, -2, 0.5);
    const int L = list->LastValidObjIndex;
    Replay(macro, {d1, d2});
    EXPECT_EQ(macro->MakroStatus, -3);
    EXPECT_EQ(macro->ErrorText(0), QStringLiteral("Das Makro konnte nicht korrekt ausgeführt werden !"));
    EXPECT_EQ(list->LastValidObjIndex, L + 2);   // the intersection pair and its point
    TGeoObj* made = macro->GetNewObj(X->GeoNum());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(list->IsMember(made));
    EXPECT_TRUE(made->IsA<TGIntersectPt>());
    EXPECT_FALSE(made->DataValid());
    EXPECT_TRUE(made->ShowsAlways());

    // The second circle grows through the centre of the first: the circles meet, the point is
    // defined and lies on both.
    TGeoObj* rim = d2->Parent[1];
    rim->X = -3;
    rim->Y = 2;
    rim->UpdateScreenCoords();
    list->UpdateAllDescendentsOf(rim);
    ASSERT_TRUE(made->DataValid());
    EXPECT_NEAR(std::hypot(made->X + 3, made->Y - 2), 0.5, 1e-9);
    EXPECT_NEAR(std::hypot(made->X - 3, made->Y + 2), std::hypot(6.0, 4.0), 1e-9);
}

// A midpoint whose replay is stopped as a term that cannot be rebound stops it.
class StoppingMidpoint : public TGMiddlePt {
    PLANORA_CLASS(StoppingMidpoint, TGMiddlePt)

public:
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override
    {
        TGMiddlePt::GetSpecialDataFrom(BluePrint, MakNum);
        ObjList->Terms().SetMacroStatus(MakNum, -4);
    }
};

// A run stopped by a step keeps what it made so far, with the status and its message; the steps
// after the stop are not made.
TEST_F(MacroReplay, ARunStoppedByAStepKeepsWhatItMade)
{
    GeoClassRegistry().Register<StoppingMidpoint>();
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(0, 2);
    auto* M = Add<StoppingMidpoint>(A, B, false);
    auto* S = Add<TGShortLine>(A, M, true);
    TMakro* macro = Record({A, B}, {S});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(3, -1);
    const int L = list->LastValidObjIndex;
    Replay(macro, {P, Q});
    EXPECT_EQ(macro->MakroStatus, -4);
    EXPECT_EQ(macro->ErrorText(0), QStringLiteral("Ein Term in diesem Makro konnte nicht berechnet werden."));
    ASSERT_EQ(list->LastValidObjIndex, L + 1);
    TGeoObj* made = macro->GetNewObj(M->GeoNum());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(list->Items(L + 1), made);
    EXPECT_TRUE(made->DataValid());
    EXPECT_NEAR(made->X, 2.0, 1e-12);
    EXPECT_NEAR(made->Y, 0.0, 1e-12);
    EXPECT_EQ(macro->GetNewObj(S->GeoNum()), nullptr);
}

// A run that fails after making several objects takes them back together: the drawing's lists
// are swept once, not once per object.
TEST_F(MacroReplay, AFailedRunTakesItsObjectsBackInOneSweep)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(0, 2);
    auto* M1 = Add<TGMiddlePt>(A, B, false);
    auto* M2 = Add<TGMiddlePt>(A, M1, false);
    auto* M3 = Add<TGMiddlePt>(B, M2, false);
    auto* S = Add<TGShortLine>(M3, M1, true);
    TMakro* broken = BreakLastStep(Record({A, B}, {S}));
    for (int i = 0; i < 500; ++i)
        Pt(i % 7 - 3, i % 5 - 2);
    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(3, -1);
    const int count = list->Count();
    list->WorkTally().Reset();
    Replay(broken, {P, Q});
    EXPECT_EQ(broken->MakroStatus, -3);
    EXPECT_EQ(list->Count(), count);
    EXPECT_LT(list->WorkTally().objectsVisited, 2 * count) << "objects looked at to take back three";
}

// A hand-made macro whose last step names a parent without step: the step throws after an
// earlier one made its object; every object of the run goes, the undo history stays.
TEST_F(MacroReplay, AThrowingStepRollsBackToTheDrawingBeforeTheRun)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(0, 2);
    auto* M = Add<TGMiddlePt>(A, B, false);
    auto* S = Add<TGShortLine>(A, M, true);
    TMakro* broken = BreakLastStep(Record({A, B}, {S}));

    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(3, -1);
    auto* gone = Pt(2, 2);
    list->InvalidateObject(gone);   // the undo history holds it
    const int L = list->LastValidObjIndex;
    const int count = list->Count();
    Replay(broken, {P, Q});
    EXPECT_EQ(broken->MakroStatus, -3);
    EXPECT_EQ(list->LastValidObjIndex, L);
    EXPECT_EQ(list->Count(), count);
    EXPECT_TRUE(list->IsMember(gone));
    EXPECT_EQ(broken->GetNewObj(M->GeoNum()), nullptr);
    // Refused while the status is negative.
    broken->RunIt(0);
    EXPECT_EQ(list->Count(), count);
}

// A run that throws after a step whose term measured the distance of the new starts: the
// measurement that the term's compile inserted goes with the rest, and the drawing is as before.
TEST_F(MacroReplay, ARunTakenBackLeavesNoMeasurementOfItsTerms)
{
    const auto [A, B, K] = MakeDistanceCircle();
    auto* S = Add<TGShortLine>(A, B, true);
    TMakro* broken = BreakLastStep(Record({A, B}, {K, S}));

    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(1, 3);
    // Once with no measurement of P and Q, once with one that the user deleted: the term's
    // compile brings that one back, and the roll-back returns it to the undo history.
    for (const bool deletedBefore : {false, true}) {
        SCOPED_TRACE(deletedBefore);
        TGeoObj* deleted = nullptr;
        if (deletedBefore) {
            deleted = Add<TGDistLine>(P, Q, true);
            list->InvalidateObject(deleted);
        }
        const int L = list->LastValidObjIndex;
        std::vector<TGeoObj*> objects;
        for (int i = 0; i < list->Count(); ++i)
            objects.push_back(list->Items(i));
        Replay(broken, {P, Q});
        EXPECT_EQ(broken->MakroStatus, -3);
        EXPECT_EQ(list->LastValidObjIndex, L);
        ASSERT_EQ(list->Count(), static_cast<int>(objects.size()));
        for (int i = 0; i < list->Count(); ++i)
            EXPECT_EQ(list->Items(i), objects[size_t(i)]) << i;
        if (deleted) {
            EXPECT_TRUE(list->IsMember(deleted));
        }
    }
}

// A hand-made step whose prototype has fewer parents than its kind needs is refused when the
// macro is read, so no run can make an object without them.
TEST_F(MacroReplay, AStepWithTooFewParentsIsRefusedByTheReader)
{
    const char* xml = "<macro><name>m</name><cmd_list>"
                      "<cmd cmd_type=\"0\"><Point id=\"6\"><position x=\"0\" y=\"0\"/></Point></cmd>"
                      "<cmd cmd_type=\"2\"><Segment id=\"9\"><parents>6</parents>"
                      "<position x1=\"0\" y1=\"0\" x2=\"0\" y2=\"0\"/></Segment></cmd></cmd_list></macro>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml));
    EXPECT_THROW((void)TMakro::CreateFromDomData(list.get(), doc.document_element()), EStreamError);
}

TEST_F(MacroReplay, AMacroWithoutStepsToMakeMakesNothing)
{
    TGPoint* A = Pt(-2, 0);
    TMakro* macro = Record({A}, {});
    const int count = list->Count();
    Replay(macro, {Pt(1, 1)});
    EXPECT_EQ(macro->MakroStatus, -3);
    EXPECT_EQ(list->Count(), count + 1);
}

// A run whose every step merges into an object the drawing has keeps nothing of itself: no object,
// and no object number used up, however often it runs; the next object made gets the number it
// would have got without the runs.
TEST_F(MacroReplay, ARunThatMakesNothingNewKeepsNothing)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(0, 2);
    auto* M = Add<TGMiddlePt>(A, B, true);
    auto* S = Add<TGShortLine>(A, M, true);
    TMakro* macro = Record({A, B}, {S});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    for (const int runs : {1, 50}) {
        const int count = list->Count();
        const int next = list->NextGeoNum();
        for (int i = 0; i < runs; ++i) {
            Replay(macro, {A, B});
            ASSERT_EQ(macro->MakroStatus, 0);
            ASSERT_EQ(macro->GetNewObj(S->GeoNum()), S);
        }
        EXPECT_EQ(list->Count(), count) << runs;
        EXPECT_EQ(list->NextGeoNum(), next) << runs;
        EXPECT_EQ(Pt(1, 1)->GeoNum(), next) << runs;
    }
}

// An auxiliary step that merges into an object the user shows leaves it shown; a target step
// that merges into a hidden one shows it, and a run that fails afterwards hides it again.
TEST_F(MacroReplay, MergedObjectsKeepTheirVisibilityAndARollBackRestoresIt)
{
    TGPoint* A = Pt(-2, 0);
    TGPoint* B = Pt(0, 2);
    auto* M = Add<TGMiddlePt>(A, B, false);
    auto* S = Add<TGShortLine>(A, M, true);
    TMakro* macro = Record({A, B}, {S});
    TGPoint* P = Pt(1, 1);
    TGPoint* Q = Pt(3, -1);
    auto* shownMid = Add<TGMiddlePt>(P, Q, true);
    Replay(macro, {P, Q});
    EXPECT_EQ(macro->MakroStatus, 0);
    EXPECT_TRUE(shownMid->ShowsAlways());
    EXPECT_EQ(macro->GetNewObj(M->GeoNum()), shownMid);

    Macros().Clear();
    TMakro* broken = BreakLastStep(Record({A, B}, {M, S}));
    TGPoint* U = Pt(-1, -2);
    TGPoint* V = Pt(1, -2);
    auto* hiddenMid = Add<TGMiddlePt>(U, V, false);
    Replay(broken, {U, V});
    EXPECT_EQ(broken->MakroStatus, -3);
    EXPECT_TRUE(list->IsValidMember(hiddenMid));
    EXPECT_FALSE(hiddenMid->ShowsAlways());
}

struct PolygonCase {
    const char* name;
    int vertices;   // 0: a regular hexagon from two points
    bool target;    // the polygon itself, or the filling of it as target
    int sides;
};
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class MacroPolygon : public MacroDrawing, public ::testing::WithParamInterface<PolygonCase> {};

TEST_P(MacroPolygon, ReplayMakesTheSidesWithTheirVisibility)
{
    const PolygonCase& c = GetParam();
    std::vector<TGPoint*> V = Pts({{-3, -1}, {-1, -1}, {-1, 1}, {-3, 1}});
    TGeoObj* poly = c.vertices == 0 ? static_cast<TGeoObj*>(Reg(V[0], V[1], 6)) : Poly(V);
    TGeoObj* target = c.target ? poly : Fill(static_cast<TGPolygon*>(poly));
    TMakro* macro = c.vertices == 0 ? Record({V[0], V[1]}, {target}) : Record({V[0], V[1], V[2], V[3]}, {target});
    ASSERT_TRUE(macro->NewMakroIsOkay());

    std::vector<TGPoint*> W = Pts({{1, -1}, {2, -1}, {3, 1}, {1, 2}});
    const int L = list->LastValidObjIndex;
    if (c.vertices == 0)
        Replay(macro, {W[0], W[1]});
    else
        Replay(macro, {W[0], W[1], W[2], W[3]});
    ASSERT_EQ(macro->MakroStatus, 0);
    const auto* newPoly = static_cast<const TGPolygon*>(macro->GetNewObj(poly->GeoNum()));
    ASSERT_NE(newPoly, nullptr);
    EXPECT_EQ(newPoly->ShowsAlways(), c.target);
    const auto sides = MadeSince<TGShortLine>(L);
    ASSERT_EQ(static_cast<int>(sides.size()), c.sides);
    const int n = newPoly->VertexCount();
    for (int i = 0; i < n; ++i) {
        const TGeoObj* a = newPoly->VertexObj(i);
        const TGeoObj* b = newPoly->VertexObj((i + 1) % n);
        ASSERT_NE(a, nullptr) << i;
        const auto side = std::find_if(sides.begin(), sides.end(), [&](const TGShortLine* s) {
            return s->Parent.Contains(a) && s->Parent.Contains(b);
        });
        ASSERT_NE(side, sides.end()) << "side " << i;
        EXPECT_TRUE((*side)->ShowsAlways()) << i;
    }
    if (c.vertices == 0) {
        EXPECT_EQ(MadeSince<TGVertexPt>(L).size(), 4u);
    }
}

const PolygonCase kPolygonCases[] = {
    {"QuadrilateralAsTarget", 4, true, 4},
    {"FillingOfAQuadrilateral", 4, false, 4},
    // Six sides: the one between the two defining points too, which the macro has no step for.
    {"RegularHexagon", 0, true, 6},
};
INSTANTIATE_TEST_SUITE_P(Cases, MacroPolygon, ::testing::ValuesIn(kPolygonCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The image of a regular hexagon under a point reflection: its own six vertex points and the six
// sides between them; no side hangs on the mapping.
TEST_F(MacroReplay, AMappedRegularPolygonGetsItsOwnVertexPointsAndSides)
{
    TGPoint* A = Pt(-3, -1);
    TGPoint* B = Pt(-2, -1);
    TGPoint* C = Pt(-1, 0);
    TGMappedRegPoly* image = Image(Reg(A, B, 6), Sim(2, C));
    TMakro* macro = Record({A, B, C}, {image});
    ASSERT_TRUE(macro->NewMakroIsOkay());
    const int L = list->LastValidObjIndex;
    Replay(macro, {Pt(1, -1), Pt(2, -1), Pt(1, 1)});
    ASSERT_EQ(macro->MakroStatus, 0);
    const auto* newImage = static_cast<const TGMappedRegPoly*>(macro->GetNewObj(image->GeoNum()));
    ASSERT_NE(newImage, nullptr);
    int imageCorners = 0;
    for (const TGVertexPt* v : MadeSince<TGVertexPt>(L))
        imageCorners += v->Parent[0] == newImage ? 1 : 0;
    EXPECT_EQ(imageCorners, 6);
    for (const TGShortLine* s : MadeSince<TGShortLine>(L))
        for (int i = 0; i < s->Parent.Count(); ++i)
            EXPECT_TRUE(s->Parent[i]->IsKindOf("TGPoint")) << s->Parent[i]->ClassName().toStdString();
    for (int i = 0; i < 6; ++i) {
        const TGeoObj* a = newImage->VertexObj(i);
        const TGeoObj* b = newImage->VertexObj((i + 1) % 6);
        ASSERT_NE(a, nullptr);
        const auto sides = MadeSince<TGShortLine>(L);
        EXPECT_TRUE(std::any_of(sides.begin(), sides.end(), [&](const TGShortLine* s) {
            return s->Parent.Contains(a) && s->Parent.Contains(b) && s->ShowsAlways();
        })) << i;
    }
}

// A stick's prototype takes the length of the stick it is made from; without one the unit length
// (a length of 0 could hold no ends).
TEST_F(MacroReplay, AStickPrototypeTakesItsSourcesLengthOrAUnitLength)
{
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(2.5, 0);
    const TGeoObj* stick = Add<TGFixLine>(A, B, 2.5, true);
    const TGeoObj* segment = Add<TGShortLine>(A, B, true);
    const struct {
        const char* source;
        const TGeoObj* GO;
        double length;
    } cases[] = {{"none", nullptr, 1.0}, {"a segment", segment, 1.0}, {"a stick", stick, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto proto = TGeoObj::CreateBlueprintOf(TGFixLine::StaticClassInfo(), c.GO, 9);
        ASSERT_NE(proto, nullptr);
        EXPECT_DOUBLE_EQ(static_cast<const TGFixLine&>(*proto).MyLength, c.length);
        proto->FreeBluePrint();   // a prototype holds parent numbers, never objects
    }
}

} // namespace
} // namespace macrotest
