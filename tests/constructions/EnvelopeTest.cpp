// Envelopes and mapped loci: the envelope of a circle's tangents, a parallel family, the family
// lines of the dynamic computation, static recording that leaves the driver where it was, the
// option bits, menus and texts; a mapped locus under an inversion whose centre is a sample.
#include "LocTestDrawing.h"

#include "constructions/DerivedClasses.h"
#include "constructions/GLocLineKinds.h"
#include "platform/RecordingCanvas.h"
#include "support/DrawPrimitives.h"
#include "primitives/GConstructedLine.h"

#include <map>

#include <cmath>

namespace loctest {

namespace {

// Stand-in for the inversion in the circle of radius 2 about the parent point.
class StandInInversion : public TGTransformation {
    PLANORA_CLASS(StandInInversion, TGTransformation)

public:
    void Init(TGeoObjListe* l, TGeoObj* centre)
    {
        TGeoObj::Init(l, false);
        fType = 20;
        BecomesChildOf(centre);
        UpdateParams();
    }
    bool ReadIsReversing() const override { return true; }
    bool GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override
    {
        const double dx = pt.x - Parent[0]->X, dy = pt.y - Parent[0]->Y, n = dx * dx + dy * dy;
        if (n < 1e-24)
            return false;
        bpt = TFloatPoint{Parent[0]->X + 4 * dx / n, Parent[0]->Y + 4 * dy / n};
        return true;
    }
    bool GetInvMapPoint(const TFloatPoint& pt, TFloatPoint& bpt) const override { return GetMappedPoint(pt, bpt); }
    bool GetMappedLine(const TVector3&, TVector3&) const override { return false; }
    bool GetMappedCircle(const TVector3&, TVector3&) const override { return false; }
    QString GetLinkableInfo() const override { return QStringLiteral("Inversion am Kreis"); }
    void UpdateParams() override { WriteDataValid(Parent.Count() > 0 && Parent[0]->DataValid()); }
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    bool IsNearMouse() override { return false; }
    double Dist(double, double) override { return 1e300; }
    QString GetInfo() const override { return {}; }
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
};

QStringList Captions(TGeoObj* GO)
{
    TPopupMenu menu;
    GO->LoadContextMenuEntriesInto(menu);
    QStringList c;
    for (const auto& item : menu.items)
        c << item.caption;
    return c;
}

} // namespace

class EnvelopeTest : public LocTest {
protected:
    void SetUp() override
    {
        LocTest::SetUp();
        RegisterDerivedClasses();
    }
    // The tangent of the circle of radius 2 about the origin at a point bound to it.
    struct Tangents {
        TGBaseCircle* circle;
        TGPoint* P;
        TGTangent* tangent;
    };
    Tangents MakeTangents()
    {
        auto c = std::make_unique<TGBaseCircle>();
        c->InitPtRad(list.get(), TVector3(0, 0, 0, 1), 2.0, true);
        Tangents t{};
        t.circle = static_cast<TGBaseCircle*>(list->InsertObject(std::move(c)));
        t.P = BoundPt(t.circle, 2, 0);
        t.tangent = Add<TGTangent>(t.P, t.circle, true);
        return t;
    }
    // The envelope as the recording command makes it, set up from the drag list of driver.
    TGEnvelopLine* Envelope(TGeoObj* driver, TGeoObj* generator)
    {
        auto* E = static_cast<TGEnvelopLine*>(list->InsertObject(NewGeoObj<TGEnvelopLine>(list.get(), generator)));
        list->FillDragList(driver);
        E->UpdateParams();
        list->ResetDragList(true);
        return E;
    }
    void MakeDynamic(TGEnvelopLine* E)
    {
        E->WriteShowCurve(true);
        E->WriteShowLines(true);
        E->WriteIsSpline(true);
        E->WriteIsDynamic(true);
        E->UpdateParams();
    }
};

TEST_F(EnvelopeTest, TangentsOfACircleEnvelopeIt)
{
    const Tangents t = MakeTangents();
    TGEnvelopLine* E = Envelope(t.P, t.tangent);
    EXPECT_EQ(E->OLStatus(), olsStatic);
    MakeDynamic(E);
    ASSERT_TRUE(E->DataValid());
    int valid = 0;
    for (const auto& p : E->points)
        if (p.IsValid()) {
            ++valid;
            EXPECT_NEAR(std::hypot(p.X, p.Y), 2.0, 1e-6);
        }
    EXPECT_GT(valid, 3);
    // One family line per start parameter of the circle; refinement adds samples only.
    TVector3List starts;
    t.circle->ResetOLCPList(starts);
    EXPECT_EQ(E->Lines().Count(), starts.Count());
    EXPECT_EQ(E->Lines().Count(), 42);
    EXPECT_GE(E->points.Count(), E->Lines().Count());
    // The drive left everything as it was.
    EXPECT_NEAR(t.P->X, 2, 1e-9);
    EXPECT_NEAR(t.P->Y, 0, 1e-9);
    // Carrier protocol: the envelope point at a parameter lies on the circle too.
    double px = 0, py = 0;
    ASSERT_TRUE(E->GetCoordsFromParam(starts.GetItem(5)->Z, px, py));
    EXPECT_NEAR(std::hypot(px, py), 2.0, 1e-6);
}

// The family lines are drawn with a pen of width 1, the screen's width: an output at six times the
// screen's resolution draws them six pixels wide, as it draws every other pen.
TEST_F(EnvelopeTest, FamilyLinesGrowWithTheOutputAsEveryPenDoes)
{
    const Tangents t = MakeTangents();
    TGEnvelopLine* E = Envelope(t.P, t.tangent);
    MakeDynamic(E);
    ASSERT_TRUE(E->DataValid());
    for (const double scale : {1.0, 6.25}) {
        SCOPED_TRACE(scale);
        const TRect rect{0, 0, int(400 * scale), int(300 * scale)};
        TRecordingCanvas rec(rect);
        list->Export_To(rec, rect, scale);
        std::map<int, int> linesByWidth;
        for (const TCanvasCall& c : rec.CallsOf(TCanvasOp::LineTo))
            ++linesByWidth[c.Pen.Width];
        // Every straight piece (a family line, the tangent, a tick of the axes) has the output's width.
        ASSERT_EQ(linesByWidth.size(), 1u);
        EXPECT_EQ(linesByWidth.begin()->first, scale == 1.0 ? 1 : 6);
        EXPECT_GE(linesByWidth.begin()->second, E->Lines().Count());
    }
}

// The generator line is drawn again over its family, in its own colour, so that it is not lost
// among the pale family lines.
TEST_F(EnvelopeTest, TheGeneratorLineIsDrawnOverTheFamily)
{
    const Tangents t = MakeTangents();
    t.tangent->WriteMyColour(0x0000FF);
    TGEnvelopLine* E = Envelope(t.P, t.tangent);
    MakeDynamic(E);
    ASSERT_TRUE(E->DataValid());
    ASSERT_LT(t.tangent->ListIndex(), E->ListIndex());
    const TRect rect{0, 0, 400, 300};
    TRecordingCanvas rec(rect);
    list->Export_To(rec, rect, 1.0);
    const TColor family = LightenColor(E->MyColour(), 0.5);
    int lastFamily = -1, lastGenerator = -1, familyLines = 0;
    const std::vector<TCanvasCall> lines = rec.CallsOf(TCanvasOp::LineTo);
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[size_t(i)].Pen.Color == family) {
            lastFamily = i;
            ++familyLines;
        } else if (lines[size_t(i)].Pen.Color == t.tangent->MyColour()) {
            lastGenerator = i;
        }
    }
    ASSERT_GE(familyLines, E->Lines().Count() / 2);
    EXPECT_GT(lastGenerator, lastFamily);
}

TEST_F(EnvelopeTest, ParallelFamilyHasNoValidSample)
{
    TGBaseLine* g = FreeLine(-3, -1, 3, -1);
    TGPoint* P = BoundPt(g, 0, -1);
    auto* perp = Add<TGSenkr>(P, g, true);
    TGEnvelopLine* E = Envelope(P, perp);
    MakeDynamic(E);
    EXPECT_EQ(E->points.ValidPointCount(), 0);
    EXPECT_FALSE(E->DataValid());
}

TEST_F(EnvelopeTest, StaticRecordingKeepsAFamilyLinePerSampleAndTheDriverInPlace)
{
    const Tangents t = MakeTangents();
    TGEnvelopLine* E = Envelope(t.P, t.tangent);
    Settings().LocusRecState = 4;
    list->FillDragList(t.P);
    TVector3List starts;
    t.circle->ResetOLCPList(starts);
    for (int i : {0, 5, 10, 15, 20}) {
        const double z = starts.GetItem(i)->Z;
        ASSERT_TRUE(t.P->SetLinePosition(z));
        t.tangent->UpdateParams();
        const double x = t.P->X, y = t.P->Y;
        E->UpdateParams();
        // The driver and its path stand where the user put them, not a step further.
        EXPECT_EQ(t.P->BoundParam(), z);
        EXPECT_NEAR(t.P->X, x, 1e-12);
        EXPECT_NEAR(t.P->Y, y, 1e-12);
        TVector3 h;
        t.tangent->GetDataVector(h);
        EXPECT_NEAR(h.X * x + h.Y * y + h.Z, 0, 1e-9);
    }
    list->ResetDragList(true);
    Settings().LocusRecState = 0;
    EXPECT_EQ(E->points.Count(), 5);
    EXPECT_EQ(E->Lines().Count(), 5);
    for (const auto& p : E->points)
        EXPECT_NEAR(std::hypot(p.X, p.Y), 2.0, 1e-6);
    // Without options the family is drawn and the curve is not.
    EXPECT_FALSE(E->ReadShowLines());
    EXPECT_FALSE(E->ReadShowCurve());
    EXPECT_TRUE(E->IsVisible());
}

TEST_F(EnvelopeTest, OptionBitsOnlyAfterSetUpAndMenusByCase)
{
    const Tangents t = MakeTangents();
    auto* fresh = static_cast<TGEnvelopLine*>(list->InsertObject(NewGeoObj<TGEnvelopLine>(list.get(), t.tangent)));
    ASSERT_EQ(fresh->OLStatus(), olsSettingUp);
    fresh->WriteShowLines(true);
    fresh->WriteShowCurve(true);
    EXPECT_EQ(fresh->OLStatus(), olsSettingUp);

    TGEnvelopLine* E = Envelope(t.P, t.tangent);
    EXPECT_EQ(Captions(E), QStringList({"Verbergen", "Benennen...", "-", "Farbe...", "Hüllkurve zeigen"}));
    MakeDynamic(E);
    E->SetMyLineWidth(1);
    EXPECT_EQ(Captions(E), QStringList({"Verbergen", "Benennen...", "-", "Farbe...", "Dicke Linie",
                                        "Als Punkte-Serie zeigen", "Geradenschar verbergen", "Hüllkurve verbergen"}));
    E->WriteShowLines(false);
    EXPECT_EQ(Captions(E), QStringList({"Verbergen", "Benennen...", "-", "Farbe...", "Dicke Linie",
                                        "Als Punkte-Serie zeigen", "Geradenschar zeigen"}));
    t.tangent->SetNewName(QStringLiteral("t"));
    t.P->SetNewName(QStringLiteral("P"));
    E->SetNewName(QStringLiteral("E"));
    EXPECT_EQ(E->GetInfo(), QStringLiteral("E  ist eine Einhüllende der geraden Linie t, wenn P gezogen wird."));
    const int parents = E->Parent.Count();
    E->WriteIsDynamic(false);
    EXPECT_EQ(E->GetInfo(), QStringLiteral("Eine Spur der Geraden t."));
    EXPECT_EQ(E->Parent.Count(), parents);
}

TEST_F(EnvelopeTest, MappedLocusUnderAnInversionAboutASample)
{
    std::vector<double> zs;
    for (int i = -16; i <= 16; ++i)
        zs.push_back(i * 0.25);
    TestDriver* D = Driver(zs);
    TestGenerator* G = Generator(D, [](double z, double& x, double& y) {
        x = z;
        y = 0;
        return true;
    });
    TGLocLine* L = Locus(D, G, true);
    ASSERT_TRUE(L->DataValid());
    auto* M = Add<StandInInversion>(Pt(0, 0));
    auto* ML = Add<TGMappedLocLine>(L, M);
    ASSERT_TRUE(ML->DataValid());
    ASSERT_EQ(ML->points.Count(), L->points.Count());
    int invalid = 0;
    for (int i = 0; i < ML->points.Count(); ++i) {
        const TVector3* p = ML->points.GetItem(i);
        EXPECT_EQ(p->Z, L->points.GetItem(i)->Z);
        if (!p->IsValid()) {
            ++invalid;
            EXPECT_NEAR(p->Z, 0, 1e-12);
        } else {
            EXPECT_NEAR(p->X, 4 / p->Z, 1e-9);
        }
    }
    EXPECT_EQ(invalid, 1);
    EXPECT_EQ(ML->IntPointLists.size(), 2u);
    // Carrier protocol through the mapping and back.
    double px = 0, py = 0, param = 0;
    ASSERT_TRUE(ML->GetCoordsFromParam(2, px, py));
    EXPECT_NEAR(px, 2, 1e-9);
    ASSERT_TRUE(ML->GetParamFromCoords(1, 0, param));
    EXPECT_NEAR(param, 4, 1e-6);
    L->SetNewName(QStringLiteral("k"));
    ML->SetNewName(QStringLiteral("k'"));
    EXPECT_EQ(ML->GetInfo(), QStringLiteral("k'  ist das Bild der Ortslinie k bei der Inversion am Kreis"));
    EXPECT_FALSE(ML->HasSameDataAs(ML));
}

} // namespace loctest
