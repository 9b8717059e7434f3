// Filled areas: regions combined by their operators, the side a cut keeps, sizes, cuts that are not
// valid, merging, whole-area dragging, printing rules, the dotted pattern, links through deletion
// and undo, the description and the stored operators.
#include "primitives/PrimTestUtil.h"

#include "figures/GAngle.h"
#include "figures/GArea.h"
#include "platform/Random.h"
#include "primitives/GCircle.h"

#include <cmath>
#include <numbers>

namespace primtest {
namespace {

constexpr double Pi = std::numbers::pi;

// The lens shared by two circles of radius r whose centres are d apart.
double Lens(double r, double d)
{
    return 2.0 * r * r * std::acos(d / (2.0 * r)) - d / 2.0 * std::sqrt(4.0 * r * r - d * d);
}

class AreaTest : public PrimTest {
protected:
    void SetUp() override
    {
        PrimTest::SetUp();
        RegisterCircleClasses();
        RegisterAngleAreaClasses();
        GlobalRandom().Seed(7);
    }
    TGCircle* Circle(double x, double y, double r)
    {
        TGPoint* M = Pt(x, y);
        return Add<TGCircle>(M, Pt(x + r, y), true);
    }
    TGLongLine* Line(double x1, double y1, double x2, double y2)
    {
        return Add<TGLongLine>(Pt(x1, y1), Pt(x2, y2), true);
    }
    TGArea* Fill(TGeoObj* boundary, bool orientation = true)
    {
        return Add<TGArea>(boundary, true, orientation);
    }
    TPoint Screen(double x, double y) const
    {
        TPoint P;
        list->GetWinCoords(x, y, P.x, P.y);
        return P;
    }
};

TEST_F(AreaTest, OperatorsCombineTheFillRegions)
{
    const double r = 1.5, d = 1.0;
    struct Case {
        QChar op;
        double expected;
    };
    const Case cases[] = {
        {u'*', Lens(r, d)},
        {u'+', 2.0 * Pi * r * r - Lens(r, d)},
        {u'-', Pi * r * r - Lens(r, d)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.op).toStdString());
        TGArea* F = Fill(Circle(-0.5, 0.0, r));
        F->AddCutLine(Circle(0.5, 0.0, r), c.op);
        ASSERT_TRUE(F->DataValid());
        EXPECT_EQ(F->ops, QString(c.op));
        // Pixel counting: within 4 % at 50 pixels per centimetre (the regions lie inside their rims).
        EXPECT_NEAR(F->GetValue(gvArea), c.expected, 0.04 * c.expected);
        auto inside = [&](double x) { return F->Region().contains(QPoint(Screen(x, 0.0).x, Screen(x, 0.0).y)); };
        EXPECT_EQ(inside(-1.5), c.op != u'*');   // only in the first circle
        EXPECT_EQ(inside(0.0), c.op != u'-');    // in both
        EXPECT_EQ(inside(1.5), c.op == u'+');    // only in the second
    }
    // An unknown operator makes the area not valid.
    TGArea* bad = Fill(Circle(-0.5, 0.0, r));
    bad->AddCutLine(Circle(0.5, 0.0, r), u'&');
    EXPECT_FALSE(bad->DataValid());
    EXPECT_FALSE(bad->IsVisible());
}

TEST_F(AreaTest, CutKeepsTheSideOfTheClick)
{
    QStringList operators;
    for (double side : {-1.0, 1.0}) {
        SCOPED_TRACE(side);
        TGArea* F = Fill(Circle(0.0, 0.0, 2.0));
        const TPoint click = Screen(side, 0.0);
        F->CutAtLine(Line(0.0, -1.0, 0.0, 1.0), click);
        ASSERT_TRUE(F->DataValid());
        EXPECT_TRUE(F->Region().contains(QPoint(click.x, click.y)));
        const TPoint mirror = Screen(-side, 0.0);
        EXPECT_FALSE(F->Region().contains(QPoint(mirror.x, mirror.y)));
        EXPECT_NEAR(F->GetValue(gvArea), Pi * 2.0, 0.04 * Pi * 2.0);
        operators << F->ops;
    }
    // One side is the line's own fill region, the other its complement.
    operators.sort();
    EXPECT_EQ(operators, QStringList({QStringLiteral("*"), QStringLiteral("-")}));
}

TEST_F(AreaTest, OneClosedLineGivesItsExactAreaAndACutGivesPixels)
{
    TGCircle* k = Circle(0.0, 0.0, 1.5);
    TGArea* F = Fill(k);
    EXPECT_DOUBLE_EQ(F->GetValue(gvArea), Pi * 2.25);
    Settings().AllAreasSigned = true;
    k->SetIsReversed(true);
    EXPECT_DOUBLE_EQ(F->GetValue(gvArea), -Pi * 2.25);   // signed as the circle gives it
    k->SetIsReversed(false);

    F->AddCutLine(Circle(5.0, 5.0, 0.5), u'+');   // a union with a circle outside the window
    const double pixels = F->GetValue(gvArea);
    EXPECT_NE(pixels, Pi * 2.25);
    EXPECT_NEAR(pixels, Pi * 2.25, 0.04 * Pi * 2.25);
    // The pixel count changes with the zoom.
    ASSERT_TRUE(list->RescaleDrawing(1.37));
    list->UpdateAllObjects();
    EXPECT_NE(F->GetValue(gvArea), pixels);
}

TEST_F(AreaTest, CutThatIsNotValidIsLeftOut)
{
    TGPoint* P = Pt(0.0, -1.0);
    TGPoint* Q = Pt(0.0, 1.0);
    auto* g = Add<TGLongLine>(P, Q, true);
    TGArea* F = Fill(Circle(0.0, 0.0, 2.0));
    F->CutAtLine(g, Screen(1.0, 0.0));
    const double half = F->GetValue(gvArea);
    Q->X = P->X;
    Q->Y = P->Y;
    list->UpdateAllDescendentsOf(Q);
    ASSERT_FALSE(g->DataValid());
    ASSERT_TRUE(F->DataValid());
    EXPECT_NEAR(F->GetValue(gvArea), 2.0 * half, 0.04 * half);
    // A first boundary that is not valid takes the area with it.
    TGArea* G = Fill(g);
    EXPECT_FALSE(G->DataValid());
}

TEST_F(AreaTest, SameBoundaryOrientationAndCutsMerge)
{
    TGCircle* k = Circle(0.0, 0.0, 2.0);
    TGLongLine* g = Line(0.0, -1.0, 0.0, 1.0);
    TGLongLine* h = Line(-1.0, 0.5, 1.0, 0.5);
    TGArea* F = Fill(k);
    F->AddCutLine(g, u'*');
    F->AddCutLine(h, u'-');

    auto twin = NewGeoObj<TGArea>(list.get(), k, true, true);
    twin->AddCutLine(h, u'-');   // the same cuts in another order
    twin->AddCutLine(g, u'*');
    int err = 0;
    EXPECT_EQ(list->InsertObject(std::move(twin), err), F);
    EXPECT_EQ(err, ioExists);

    auto otherOp = NewGeoObj<TGArea>(list.get(), k, true, true);
    otherOp->AddCutLine(g, u'-');
    otherOp->AddCutLine(h, u'-');
    EXPECT_NE(list->InsertObject(std::move(otherOp), err), F);

    auto otherSide = NewGeoObj<TGArea>(list.get(), k, true, false);
    otherSide->AddCutLine(g, u'*');
    otherSide->AddCutLine(h, u'-');
    EXPECT_NE(list->InsertObject(std::move(otherSide), err), F);
    EXPECT_EQ(err, ioInserted);
}

TEST_F(AreaTest, WholeAreaDragNeedsOneQuantum)
{
    TGPoint* M = Pt(0.0, 0.0);
    TGPoint* R = Pt(1.0, 0.0);
    M->SetQuant(0.5);
    R->SetQuant(0.5);
    auto* k = Add<TGCircle>(M, R, true);
    TGArea* F = Fill(k);
    EXPECT_TRUE(F->IsCompatibleWith(CG_DRAGGABLE));
    EXPECT_DOUBLE_EQ(F->Quant(), 0.5);
    R->SetQuant(1.0);
    EXPECT_FALSE(F->IsCompatibleWith(CG_DRAGGABLE));
    R->SetQuant(0.5);

    // The drag list holds the free points and everything on them, the area included.
    list->FillDragList(F);
    EXPECT_TRUE(list->DragList.Contains(M));
    EXPECT_TRUE(list->DragList.Contains(R));
    EXPECT_TRUE(list->DragList.Contains(k));
    EXPECT_TRUE(list->DragList.Contains(F));
    list->ResetDragList(true);

    // A half plane is never dragged as a whole; a circle on a constructed centre cannot be.
    EXPECT_FALSE(Fill(Line(0.0, -1.0, 0.0, 1.0))->IsCompatibleWith(CG_DRAGGABLE));
    auto* onCircle = BoundPt(k, 0.0, 1.0);
    EXPECT_FALSE(Fill(Add<TGCircle>(onCircle, Pt(2.0, 2.0), true))->IsCompatibleWith(CG_DRAGGABLE));
}

TEST_F(AreaTest, PrintOutputFillsSolidUnlessAskedOtherwise)
{
    TGArea* F = Fill(Circle(0.0, 0.0, 1.0));
    struct Case {
        TOutputStatus out;
        int fill;   // fill-style number
        bool userDef, hatched;
        int brush;
    };
    const Case cases[] = {
        {TOutputStatus::outScreen, bsCross, false, false, bsCross},
        {TOutputStatus::outPrinter, bsCross, false, false, bsSolid},
        {TOutputStatus::outPreview, bsCross, false, true, bsCross},
        {TOutputStatus::outPrinter, TGArea::PatternStyleNum, false, false, bsSolid},
        {TOutputStatus::outPrinter, TGArea::PatternStyleNum, false, true, bsDiagCross},
        {TOutputStatus::outPrinter, bsSolid, false, false, bsSolid},
        {TOutputStatus::outScreen, bsClear, false, false, bsClear},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.out) << " fill " << c.fill << " user " << c.userDef << " hatched "
                                        << c.hatched);
        list->WriteOutputStatus(TOutputStatus::outScreen);
        F->SetGraphTools(0, 0, c.fill, clBlue);
        Settings().UserDefBrushPrn = c.userDef;
        Settings().HatchedFillPrn = c.hatched;
        list->WriteOutputStatus(c.out);
        F->PrepareDrawing(true);
        EXPECT_EQ(list->TargetCanvas()->Brush().Style, c.brush);
        EXPECT_EQ(list->TargetCanvas()->Brush().Color, clBlue);
        int line = 0, point = 0, fill = 0;
        TColor colour = 0;
        F->GetGraphTools(line, point, fill, colour);
        EXPECT_EQ(fill, c.fill);
    }
    list->WriteOutputStatus(TOutputStatus::outScreen);
}

TEST_F(AreaTest, DottedPatternIsDrawnInTheAreaColour)
{
    TGArea* F = Fill(Circle(0.0, 0.0, 1.0));
    F->SetGraphTools(0, 0, TGArea::PatternStyleNum, clRed);
    ASSERT_EQ(F->MyShape(), TGArea::FillPattern);
    auto count = [&](QRgb c) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                n += F->BrushBMP.pixel(x, y) == c;
        return n;
    };
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), blue = qRgb(0, 0, 255);
    EXPECT_EQ(count(red) + count(white), 64);
    EXPECT_GT(count(red), 0);
    EXPECT_LT(count(red), 24);
    EXPECT_EQ(F->BrushBMP.pixel(0, 7), white);
    // Painting a marked area recolours the dots to the marking pen; its own colour comes back after.
    const int dots = count(red);
    F->WriteIsMarked(true);
    F->DrawIt();
    EXPECT_EQ(count(red), 0);
    EXPECT_EQ(count(qRgb(0, 204, 0)), dots);   // the marking pen's green
    F->WriteIsMarked(false);
    F->DrawIt();
    EXPECT_EQ(count(red), dots);
    F->WriteMyColour(clBlue);
    EXPECT_EQ(count(blue) + count(white), 64);
}

TEST_F(AreaTest, DeletionKeepsTheLinksSymmetric)
{
    TGCircle* k = Circle(0.0, 0.0, 2.0);
    TGPoint* S1 = Pt(-1.0, -2.5);
    TGPoint* S2 = Pt(1.0, 2.5);
    TGFixLine* stick = Stick(S1, S2);
    TGArea* F = Fill(k);
    F->CutAtLine(stick, Screen(1.0, 0.0));
    const int areaNum = F->GeoNum();
    auto expectClean = [&](const char* step) {
        const QStringList faults = list->CheckLinks();
        EXPECT_TRUE(faults.isEmpty()) << step << ": " << faults.join(QStringLiteral("\n")).toStdString();
    };

    list->InvalidateObject(F);
    expectClean("area deleted");
    list->InvalidateObject(stick);   // a stick is freed at once, with what depends on it
    expectClean("stick deleted");
    list->RevalidateObject(list->GetObj(areaNum));
    expectClean("area undone");
    EXPECT_EQ(list->GetObj(areaNum), nullptr);
    for (int i = 0; i < k->Children.Count(); ++i)
        EXPECT_TRUE(list->IsMember(k->Children[i]));

    // Without the stick's deletion the area comes back with its cut in place.
    TGLongLine* g = Line(0.0, -1.0, 0.0, 1.0);
    TGArea* G = Fill(k);
    G->CutAtLine(g, Screen(1.0, 0.0));
    const QRegion before = G->Region();
    list->InvalidateObject(G);
    expectClean("second area deleted");
    list->RevalidateObject(G);
    expectClean("second area undone");
    EXPECT_TRUE(G->DataValid());
    EXPECT_EQ(G->Parent.Count(), 2);
    EXPECT_TRUE(g->Children.Contains(G));
    EXPECT_EQ(G->Region(), before);
}

TEST_F(AreaTest, DescriptionNamesEveryBoundary)
{
    TGCircle* k = Circle(0.0, 0.0, 2.0);
    k->PatchName(QStringLiteral("k"));
    TGArea* F = Fill(k);
    EXPECT_EQ(F->Name(), QStringLiteral("F_1"));
    EXPECT_EQ(F->GetInfo().toStdString(), (F->GetFormattedName() + QStringLiteral("  ist die Füllung einer von  k  berandeten Fläche.")).toStdString());
    TGLongLine* g = Line(0.0, -1.0, 0.0, 1.0);
    g->PatchName(QStringLiteral("g"));
    TGLongLine* h = Line(-1.0, 0.5, 1.0, 0.5);
    h->PatchName(QStringLiteral("h"));
    F->AddCutLine(g, u'*');
    F->AddCutLine(h, u'-');
    EXPECT_EQ(F->GetInfo().toStdString(), (F->GetFormattedName() + QStringLiteral("  ist die Füllung einer von  k, g und h  berandeten Fläche.")).toStdString());
}

TEST_F(AreaTest, StoredOperatorsAndOrientationReadWithoutLayoutCharacters)
{
    TGCircle* k = Circle(0.0, 0.0, 2.0);
    TGLongLine* g = Line(0.0, -1.0, 0.0, 1.0);
    pugi::xml_document doc;
    const QString text = QStringLiteral(
                             "<Area id=\"90\" name=\"F_9\"><parents>%1 %2</parents>"
                             "<orientation>\n\tTRUE\r\n</orientation><operators>\n-\t</operators></Area>")
                             .arg(k->GeoNum())
                             .arg(g->GeoNum());
    ASSERT_TRUE(doc.load_string(text.toUtf8().constData()));
    TGArea F;
    F.CreateFromDomData(list.get(), doc.first_child());
    EXPECT_TRUE(F.Orientation);
    EXPECT_EQ(F.ops, QStringLiteral("-"));
    // Operators that are no text are ignored.
    ASSERT_TRUE(doc.load_string("<Area id=\"91\"><operators><x/></operators></Area>"));
    TGArea E;
    E.CreateFromDomData(list.get(), doc.first_child());
    EXPECT_FALSE(E.Orientation);
    EXPECT_TRUE(E.ops.isEmpty());
}

// A new area starts with the colour and hatch the fill command proposes: the first pair no area or
// polygon of the drawing uses, from the first colour on, the hatch advancing first.
TEST_F(AreaTest, ANewAreaStartsWithTheFreeFillPatternOfTheDrawing)
{
    std::vector<std::pair<TColor, int>> made;
    for (int n = 0; n < 7; ++n) {
        TColor proposed = 0;
        int hatch = 0;
        list->GetFreeFillPattern(proposed, hatch);
        TGArea* F = Fill(Circle(-2.0 + 0.5 * n, 0.0, 1.0));
        EXPECT_EQ(F->MyColour(), proposed) << n;
        EXPECT_EQ(F->MyBrushStyle(), hatch) << n;
        made.emplace_back(F->MyColour(), F->MyBrushStyle());
    }
    EXPECT_EQ(made[0], std::make_pair(StdColours[2], 2));
    EXPECT_EQ(made[5], std::make_pair(StdColours[2], 7));
    EXPECT_EQ(made[6], std::make_pair(StdColours[3], 2));   // every hatch of the first colour taken
}

} // namespace
} // namespace primtest
