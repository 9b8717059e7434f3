// Conic elements in construction files, and the conic that stands for a locus (with a stand-in
// locus: a curve whose samples the test sets).
#include "ConicTestDrawing.h"

namespace conictest {
namespace {

// Takes conics through the construction file and back, loads damaged conic elements, copies a
// conic's type through a macro prototype, and fits a conic to the samples of a locus. Tests add
// objects to the fixture's drawing; a document that is read lands in `read`, whose items are then
// looked up by position in file order. The locus test drives its conic by hand: it sets new
// samples on the curve and then calls UpdateParams on the conic, because setting samples notifies
// nobody.
class GConicFileTest : public ConicDrawing {
protected:
    // Adds three objects to the drawing, the two points first and then the line that has them as
    // parents, so it also shifts the positions of whatever is added later.
    TGLongLine* LineThrough(double x1, double y1, double x2, double y2)
    {
        return Add<TGLongLine>(Pt(x1, y1), Pt(x2, y2), true);
    }
    // Points 1 .. 5 of the element texts below.
    static QByteArray FivePoints()
    {
        // The ids 1 to 5 match the parents list "1;2;3;4;5" below. All five points lie on x²/9 +
        // y²/4 = 1; for the last one, 3.24/9 + 2.56/4 = 0.36 + 0.64 = 1.
        QByteArray s;
        const char* pos[] = {R"(x="3" y="0")", R"(x="-3" y="0")", R"(x="0" y="2")", R"(x="0" y="-2")",
                             R"(x="1.8" y="1.6")"};
        for (int i = 0; i < 5; ++i)
            s += QByteArray("<Point id=\"") + QByteArray::number(i + 1) + "\" name=\"P" + QByteArray::number(i + 1) +
                 "\"><position " + pos[i] + "/></Point>";
        return s;
    }
};

TEST_F(GConicFileTest, EveryKindSavesAndReopensToTheSameBytes)
{
    Conic5({{3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1.8, 1.6}});
    // Positions that the file holds exactly, so that the re-read conic is the same to the last bit.
    Conic5({{1, 0}, {-1, 0}, {1.25, 0.75}, {1.25, -0.75}, {-1.25, 0.75}});
    // The first three points lie on y = 0 and the last two on y = 2x, so this conic is a pair of
    // crossing lines.
    Conic5({{1, 0}, {2, 0}, {-1, 0}, {0.5, 1}, {1, 2}});
    Add<TGEllipseF>(Pt(-2, 0), Pt(2, 0), Pt(0, 1.5), true);
    Add<TGEllipseS>(Pt(0, 0.5), Pt(2.5, 0.5), Pt(0, 1.5), true);
    Add<TGEllipseK>(Pt(0, 0), Pt(2, 0.5), Pt(-0.5, 1.5), true);
    Add<TGParabelF>(Pt(0, 1), LineThrough(-1, -1, 1, -1), true);
    Add<TGParabelT>(Pt(-2, 1), Pt(2, 1), LineThrough(-3, -2.5, -2, -3.5), LineThrough(3, -2.5, 4, -1.5), true);
    Add<TGHyperbelF>(Pt(-2, 0), Pt(2, 0), Pt(1.5, 1), true);
    Add<TGHyperbelA>(LineThrough(0, 0, 4, 3), LineThrough(0, 0, 4, -3), Pt(3, 0.5), true);
    // The second, fourth and fifth coefficients count double: x² + 0.4xy + 2y² - x + 0.2y - 3 = 0.
    // This conic has an equation but no parent points.
    FromMat({1, 0.2, 2, -0.5, 0.1, -3});
    ExpectSameBytesAfterReading();
    int conics = 0;
    for (int i = 0; i < read->Count(); ++i)
        if (const TGeoObj* GO = read->Items(i); GO->IsA<TGConic>()) {
            ++conics;
            EXPECT_TRUE(GO->DataValid()) << GO->ClassName().toStdString();
        }
    // Three conics through five points, three ellipses, two parabolas, two hyperbolas and the one
    // from the matrix make 11. Adding a conic above means raising this number.
    EXPECT_EQ(conics, 11);
}

TEST_F(GConicFileTest, DamagedElementsBecomePlaceholdersAndMissingSamplesAreRebuilt)
{
    struct Case {
        const char* element;
        bool placeholder;
    };
    // The placeholders come from an element without params, a coefficient that is no number, a
    // params node without f, and 1e999, which overflows a double. The last two hold 4x² + 9y² =
    // 36, once with parents and once without.
    const Case cases[] = {
        {R"(<Conic id="6" name="KS1"><parents>1;2;3;4;5</parents></Conic>)", true},
        {R"(<Conic id="6" name="KS1"><parents>1;2;3;4;5</parents><params a="1" b="0" c="x" d="0" e="0" f="-4"/></Conic>)",
         true},
        {R"(<Conic id="6" name="KS1"><parents>1;2;3;4;5</parents><params a="1" b="0" c="2" d="0" e="0"/></Conic>)",
         true},
        {R"(<Conic id="6" name="KS1"><params a="1" b="0" c="2" d="0" e="0" f="1e999"/></Conic>)", true},
        {R"(<Conic id="6" name="KS1"><parents>1;2;3;4;5</parents><params a="4" b="0" c="9" d="0" e="0" f="-36"/></Conic>)",
         false},
        {R"(<Conic id="6" name="KS1"><params a="4" b="0" c="9" d="0" e="0" f="-36"/></Conic>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        // The message has to be announced before the read, as it comes up while the document
        // loads.
        if (c.placeholder)
            ui.ExpectMessage(ModalResult::OK);
        const TGeoReadResult r = Read(Doc(FivePoints() + c.element));
        ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
        // The five points and the conic element make six, so a damaged element still takes its
        // place in the list and the conic is item 5.
        ASSERT_EQ(read->Count(), 6);
        EXPECT_EQ(read->Items(5)->IsA<TGUnknown>(), c.placeholder);
        if (c.placeholder)
            continue;
        // Without "points" the conic samples itself again.
        const auto* K = static_cast<const TGConic*>(read->Items(5));
        EXPECT_TRUE(K->DataValid());
        EXPECT_EQ(K->FConicType, ConicEllipse);
        // The sample count follows max(50, a + b rounded) + 2. With half axes 3 and 2 the sum is
        // only 5, so the lower bound gives 50 + 2 = 52.
        EXPECT_EQ(K->points.Count(), 52);
        EXPECT_TRUE(K->DataCanShow());
    }
    // Unusable samples are skipped or stay not valid; an empty equation loads as a conic that is not valid.
    const TGeoReadResult r = Read(Doc(R"(<Conic id="1" name="KS1"><params a="0" b="0" c="1" d="0" e="-3" f="5"/>)"
                                      R"(<points>1E300;1E300;0.5 -4;1;0 x;y</points></Conic>)"
                                      R"(<Conic id="2" name="KS2"><params a="0" b="0" c="0" d="0" e="0" f="0"/></Conic>)"));
    ASSERT_EQ(r.Code(), 0) << r.error.toStdString();
    ASSERT_EQ(read->Count(), 2);
    const auto* pair = static_cast<const TGConic*>(read->Items(0));
    // The equation reads y² - 6y + 5 = 0, which splits into the lines y = 1 and y = 5.
    EXPECT_EQ(pair->FConicType, ConicParallelLines);
    for (const auto& v : pair->points)
        EXPECT_TRUE(!v.IsValid() || (std::isfinite(v.X) && std::isfinite(v.Y)));
    EXPECT_FALSE(read->Items(1)->DataValid());
}

TEST_F(GConicFileTest, MacroPrototypesCarryTheCommonPartAndTheType)
{
    auto* E = Add<TGEllipseF>(Pt(-2, 0), Pt(2, 0), Pt(0, 1.5), true);
    TGEllipseF proto;
    proto.InitBlueprintOf(E, 7);
    EXPECT_EQ(proto.FConicType, ConicEllipse);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("objlist");
    const pugi::xml_node node = proto.CreateProtoTypNode(root);
    EXPECT_FALSE(node.child("params"));
    EXPECT_FALSE(node.child("points"));
    // An object made from the prototype is a carrier of tangent points of the prototype's type
    // with no samples until it computes itself.
    auto made = std::make_unique<TGEllipseF>();
    // The qualified call runs the base Init, which takes only the list and the flag, so the object
    // gets no parent points here.
    made->TGParentObj::Init(list.get(), true);
    // One leftover sample is put in on purpose; without it the check for an empty list below would
    // pass even if nothing were cleared.
    made->points.Add(1, 1, 0.5, 0);
    made->GetSpecialDataFrom(&proto, 1);
    EXPECT_EQ(made->FConicType, ConicEllipse);
    EXPECT_TRUE(made->F_CCTP);
    EXPECT_TRUE(made->points.IsEmpty());
    proto.FreeBluePrint();
}

// A locus for the tests: a curve whose samples are set directly.
class StandInLocus : public TGCurve, public ILocusLine {
    PLANORA_CLASS(StandInLocus, TGCurve)

public:
    void Init(TGeoObjListe* iObjList) { TGParentObj::Init(iObjList, true); }
    void SetSamples(const std::function<std::pair<double, double>(double)>& f)
    {
        // Clearing first lets a test swap the whole curve. The 61 new samples carry the parameters
        // 0, 1/60, .. 1 in rising order.
        points.Clear();
        for (int i = 0; i <= 60; ++i) {
            const auto [x, y] = f(i / 60.0);
            points.Add(x, y, i / 60.0, 1);
        }
    }
    // Stays empty so that an update of the drawing cannot overwrite the samples a test has set.
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    QString GetInfo() const override { return {}; }
    bool ReadIsDynamic() const override { return false; }
    bool ReadIsStandardLine() const override { return true; }
    int OLStatus() const override { return 0; }
    void AutoUpdate() override {}
    void SetNameRefPtCoords() override {}
    void WriteIsStraightLine(bool) override {}
    void WriteIsCircle(bool) override {}
};

TEST_F(GConicFileTest, ALocusIsHiddenExactlyWhileItsConicIsValid)
{
    auto* L = Add<StandInLocus>();
    L->PatchName(QStringLiteral("OL"));
    // The angle stops at 6.2, just short of 2π (about 6.283), so the sampled ellipse stays
    // slightly open.
    auto onEllipse = [](double t) { return std::pair{3 * std::cos(6.2 * t), 2 * std::sin(6.2 * t)}; };
    L->SetSamples(onEllipse);
    auto* K = Add<TGOLConic>(L, true);
    K->PatchName(QStringLiteral("KS"));
    EXPECT_TRUE(K->DataValid());
    EXPECT_TRUE(SameConic(K->coeff(), {4, 0, 9, 0, 0, -36}, 1e-6));
    EXPECT_FALSE(L->ShowsAlways());
    // The only parent is the locus, so there is no parent point to report on the curve.
    EXPECT_EQ(K->GetParentPointOnSelf(1), nullptr);
    EXPECT_EQ(K->GetInfo().toStdString(),
              "KS  ist ein Kegelschnitt, auf dem alle Punkte der Ortslinie OL liegen sollten.");
    // Samples that no conic fits: the locus shows again.
    L->SetSamples([](double t) { return std::pair{4 * t - 2, std::sin(9 * t) + (t > 0.5 ? 1.5 : 0)}; });
    K->UpdateParams();
    EXPECT_FALSE(K->DataValid());
    EXPECT_TRUE(L->ShowsAlways());
    L->SetSamples(onEllipse);
    K->UpdateParams();
    EXPECT_TRUE(K->DataValid());
    EXPECT_FALSE(L->ShowsAlways());
    // Its context menu ends with the checked standard-curve entry.
    TPopupMenu menu;
    K->LoadContextMenuEntriesInto(menu);
    ASSERT_GE(menu.items.size(), 2u);
    // The index size() - 2 is unsigned and would wrap around on a shorter menu, hence the ASSERT
    // before it.
    EXPECT_TRUE(menu.items[menu.items.size() - 2].IsSeparator());
    EXPECT_EQ(menu.items.back().tag, CMD_STANDARD_CURVE);
    EXPECT_TRUE(menu.items.back().checked);
    EXPECT_EQ(menu.items.back().caption, QStringLiteral("Standard-Kurve"));
}

} // namespace
} // namespace conictest
