// Integral areas and Riemann sums: the signed integral, borders at the window edge, the interval
// count and its bounds, lower and upper sums, siblings and their order, menus and texts, files.
#include "GraphTestDrawing.h"
#include "model/GNumber.h"
#include "platform/RecordingCanvas.h"

#include "primitives/FileTestDrawing.h"

#include <cmath>

namespace graphtest {

namespace {

// Builds the menu anew on each call, so a caption check made after a change sees the entries that
// hold at that moment.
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

using IntAreaValue = GraphDrawing<primtest::PrimTest>;

// The integral runs from the first border to the second and keeps its sign: for f = 1 from 3 to 1
// it is -2. A null second graph stands for the x-axis.
TEST_F(IntAreaValue, SignedIntegralUnderOneGraphAndBetweenTwo)
{
    TGFunktion* one = Graph(QStringLiteral("1"));
    auto* A = Add<TGIntArea>(one, nullptr, Pt(3, 0), Pt(1, 0));
    ASSERT_TRUE(A->DataValid());
    EXPECT_NEAR(A->Integral(), -2, 1e-9);
    EXPECT_NEAR(A->GetValue(gvArea), -2, 1e-9);
    EXPECT_FALSE(A->IsCompatibleWith(CG_DRAGGABLE));

    TGFunktion* sq = Graph(QStringLiteral("x^2"));
    TGFunktion* id = Graph(QStringLiteral("x"));
    // The second graph is subtracted from the first: the integral of x² - x over [0, 1] is 1/3 -
    // 1/2 = -1/6.
    auto* B = Add<TGIntArea>(sq, id, Pt(0, 0), Pt(1, 0));
    ASSERT_TRUE(B->DataValid());
    EXPECT_TRUE(B->IsDoubleBordered());
    EXPECT_NEAR(B->Integral(), -1.0 / 6, 1e-9);
    EXPECT_FALSE(B->Region().isEmpty());

    sq->SetNewName(QStringLiteral("f"));
    id->SetNewName(QStringLiteral("g"));
    B->SetNewName(QStringLiteral("I"));
    EXPECT_EQ(B->GetInfo(), QStringLiteral("I  ist eine Fläche zwischen den Kurven f und g."));
    A->SetNewName(QStringLiteral("J"));
    one->SetNewName(QStringLiteral("h"));
    EXPECT_EQ(A->GetInfo(), QStringLiteral("J  ist eine Fläche zwischen der Kurve h und der x-Achse."));
}

// The value and the picture use different borders. The integral still starts at -10, where x²/2 +
// 5x is 50 - 50 = 0, and ends at 5.5, while the painted region begins at the window's left edge, x
// = -4.
TEST_F(IntAreaValue, BorderLeftOfTheWindowStandsAtItsEdge)
{
    TGFunktion* F = Graph(QStringLiteral("x + 5"));
    auto* A = Add<TGIntArea>(F, nullptr, Pt(-10, 0), Pt(1, 0));
    ASSERT_TRUE(A->DataValid());
    EXPECT_NEAR(A->Integral(), (0.5 + 5) - (50 - 50), 1e-9);
    const QRect box = A->Region().boundingRect();
    EXPECT_EQ(box.left(), ScreenX(list->xMin()));
    // The upper edge at the window's left is f(-4) = 1, not f(-10).
    int wx = 0, wy = 0;
    list->GetWinCoords(-4, 1, wx, wy);
    // Screen y grows downwards, so wy + 2 lies just below the graph and wy - 3 just above it. The
    // graph climbs about one pixel per pixel here, which the three pixels leave room for. A region
    // that used f(-10) = -5 would lie below the axis and fail the first check.
    EXPECT_TRUE(A->Region().contains(QPoint(wx + 1, wy + 2)));
    EXPECT_FALSE(A->Region().contains(QPoint(wx + 1, wy - 3)));
}

// For the second graph f(-5) = -1 and f(-4.5) = -2 are fine, but both borders are left of the
// window and move to x = -4, where the term divides by zero.
TEST_F(IntAreaValue, GraphThatFailsAtABorderMakesNoArea)
{
    TGFunktion* F = Graph(QStringLiteral("sqrt(x)"));
    EXPECT_FALSE(Add<TGIntArea>(F, nullptr, Pt(-1, 0), Pt(1, 0))->DataValid());
    // Valid at A and B, but the window edge where the border is moved lies where f fails.
    TGFunktion* G = Graph(QStringLiteral("1/(x + 4)"));
    EXPECT_FALSE(Add<TGIntArea>(G, nullptr, Pt(-5, 0), Pt(-4.5, 0))->DataValid());
}

// The borders of an integral area and of a Riemann sum are drawn with a pen of width 1, the
// screen's width; an output at six times the screen's resolution draws them six pixels wide, as
// it draws every other pen, and its hatches at six times their size.
TEST_F(IntAreaValue, BordersAndHatchesGrowWithTheOutputAsEveryPenDoes)
{
    TGFunktion* F = Graph(QStringLiteral("x*x/4 + 0.5"));
    auto* area = Add<TGIntArea>(F, nullptr, Pt(-3, 0), Pt(-1, 0));
    auto* sum = Add<TGRiemannArea>(F, Pt(1, 0), Pt(3, 0), TGRiemannArea::UpperSum, QStringLiteral("4"));
    // Two colours of their own let the recorded strokes of these objects be told apart from those
    // of the graph and the rest of the drawing.
    const TColor colours[] = {0x00123456, 0x00654321};
    area->WriteMyColour(colours[0]);
    sum->WriteMyColour(colours[1]);
    ASSERT_TRUE(area->DataValid());
    ASSERT_TRUE(sum->DataValid());
    for (const double scale : {1.0, 6.25}) {
        SCOPED_TRACE(scale);
        const TRect rect{0, 0, int(400 * scale), int(300 * scale)};
        TRecordingCanvas rec(rect);
        list->Export_To(rec, rect, scale);
        // The pen width is a whole number, so 6.25 gives 6, while the brush below keeps the
        // unrounded scale.
        const int width = scale == 1.0 ? 1 : 6;
        int lines = 0, hatches = 0;
        for (const TCanvasCall& c : rec.Calls()) {
            const bool ours = c.Pen.Color == colours[0] || c.Pen.Color == colours[1];
            if (ours && (c.Op == TCanvasOp::LineTo || c.Op == TCanvasOp::Polyline)) {
                ++lines;
                EXPECT_EQ(c.Pen.Width, width);
            }
            if (c.Op == TCanvasOp::SetBrush && c.Brush.Style == bsDiagCross) {
                ++hatches;
                EXPECT_EQ(c.Brush.Scale, scale);
            }
        }
        // Without these minimum counts the loop would also pass if nothing had been drawn at all.
        // They ask for two strokes and one hatch per object on average.
        EXPECT_GE(lines, 4);
        EXPECT_GE(hatches, 2);
    }
}

using RiemannSum = GraphDrawing<primtest::PrimTest>;

// The count is held between 1 and 256. A value such as 10^20 does not fit an int, and converting
// it in C++ before limiting it would be undefined, so the order of the two steps matters.
TEST_F(RiemannSum, CountIsClampedBeforeItBecomesAnInteger)
{
    TGFunktion* F = Graph(QStringLiteral("x"));
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    const struct {
        const char* term;
        int n;
    } cases[] = {{"0", 1}, {"-2.9", 1}, {"2.9", 2}, {"300", 256}, {"10^20", 256}};
    for (const auto& c : cases) {
        auto* R = Add<TGRiemannArea>(F, A, B, TGRiemannArea::LowerSum, QString::fromLatin1(c.term));
        EXPECT_TRUE(R->DataValid()) << c.term;
        EXPECT_EQ(R->Intervals(), c.n) << c.term;
        // Two corners for each step and two more to close the shape: 2 intervals make 6 points,
        // 256 make 514.
        EXPECT_EQ(R->StairPolygon().size(), 2u * c.n + 2) << c.term;
    }
    // A term that fails to evaluate or to compile makes the sum invalid; it does not fall back to
    // one interval.
    for (const char* bad : {"1/0", "sqrt(-1)", "x^^"})
        EXPECT_FALSE(Add<TGRiemannArea>(F, A, B, TGRiemannArea::UpperSum, QString::fromLatin1(bad))->DataValid())
            << bad;
}

// A slider at 15.997 (step 0.001) reads "16": the sum counts 16 intervals, as the user reads it; a
// count that does not read as the next whole number is cut down.
TEST_F(RiemannSum, CountOfASliderIsTheNumberItShows)
{
    TGFunktion* F = Graph(QStringLiteral("x"));
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    auto* Z = Add<TGNumberObj>(250, 1.0, 10.0, 20.0, true);
    Z->SetNewName(QStringLiteral("Z1"));
    Z->SetAllValues(1.0, 10.0, 20.0, 0.001);
    auto* R = Add<TGRiemannArea>(F, A, B, TGRiemannArea::LowerSum, QStringLiteral("Z1"));
    // The rows fit a reading at three significant digits: 15.99 reads 16.0 and counts 16, 14.994
    // reads 15.0 and counts 15, while 14.94 reads 14.9 and is cut down to 14.
    const struct {
        double value;
        int n;
    } cases[] = {{15.997, 16}, {15.999, 16}, {16.0, 16}, {15.9, 15}, {15.99, 16}, {14.94, 14}, {14.994, 15}, {1.999, 2}};
    for (const auto& c : cases) {
        // The test updates nothing itself after this, so the sum has to follow the slider's new
        // value on its own.
        Z->WriteValue(c.value);
        ASSERT_NEAR(Z->Value(), c.value, 1e-12);
        EXPECT_EQ(R->Intervals(), c.n) << c.value;
        EXPECT_EQ(R->StairPolygon().size(), 2u * c.n + 2) << c.value;
        // The lower sum of x over [0, 1] with n intervals: (n - 1) / (2 n).
        EXPECT_NEAR(R->Integral(), (c.n - 1) / (2.0 * c.n), 1e-12) << c.value;
    }
    // A typed count that reads as the next whole number at a slider's digits counts as it too.
    auto* typed = Add<TGRiemannArea>(F, A, B, TGRiemannArea::UpperSum, QStringLiteral("255.8"));
    // Cutting down would give 255; read at three digits it is 256, which is also the largest count
    // allowed.
    EXPECT_EQ(typed->Intervals(), 256);
}

// Four strips of width 0.25: the lower sum is (0 + 0.25 + 0.5 + 0.75) / 4 = 0.375 and the upper
// one (0.25 + 0.5 + 0.75 + 1) / 4 = 0.625.
TEST_F(RiemannSum, LowerAndUpperSumsOfTheIdentity)
{
    TGFunktion* F = Graph(QStringLiteral("x"));
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    auto* lower = Add<TGRiemannArea>(F, A, B, TGRiemannArea::LowerSum, QStringLiteral("4"));
    auto* upper = Add<TGRiemannArea>(F, A, B, TGRiemannArea::UpperSum, QStringLiteral("4"));
    EXPECT_NEAR(lower->Integral(), 0.375, 1e-12);
    EXPECT_NEAR(upper->Integral(), 0.625, 1e-12);
    EXPECT_NEAR(upper->GetValue(gvArea), 0.625, 1e-12);
    // Switching the type on an existing sum must give the new value at once, without building the
    // object again.
    lower->WriteRiemannType(TGRiemannArea::UpperSum);
    EXPECT_NEAR(lower->Integral(), 0.625, 1e-12);
}

// Each strip is about 125000 wide, so even the first step rises to roughly 1.6e10. At 50 pixels
// per unit that is far beyond a 32-bit int, so the corners must be limited to the window plus its
// margin before they become screen points.
TEST_F(RiemannSum, StaircaseFarOutsideStaysNearTheWindow)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    auto* R = Add<TGRiemannArea>(F, Pt(-1, 0), Pt(1e6, 0), TGRiemannArea::UpperSum, QStringLiteral("8"));
    ASSERT_TRUE(R->DataValid());
    const TRect& W = list->WindowRect();
    for (const TPoint& p : R->StairPolygon()) {
        EXPECT_GE(p.x, W.Left - AreaClipMargin);
        EXPECT_LE(p.x, W.Right + AreaClipMargin);
        EXPECT_GE(p.y, W.Top - AreaClipMargin);
        EXPECT_LE(p.y, W.Bottom + AreaClipMargin);
    }
}

// Siblings are a lower and an upper sum over the same graph, borders and count. Converting one of
// them would produce a second copy of the other, so the menu entry disappears from both while the
// pair exists.
TEST_F(RiemannSum, SiblingsOfferNoConversionAndTheUpperStandsFirst)
{
    TGFunktion* F = Graph(QStringLiteral("x"));
    TGPoint* A = Pt(0, 0);
    TGPoint* B = Pt(1, 0);
    auto* lower = Add<TGRiemannArea>(F, A, B, TGRiemannArea::LowerSum, QStringLiteral("4"));
    const QString convert = QStringLiteral("In Obersumme verwandeln");
    EXPECT_TRUE(Captions(lower).contains(convert));
    EXPECT_TRUE(Captions(lower).contains(QStringLiteral("Anzahl der Teilintervalle ändern...")));
    auto* upper = Add<TGRiemannArea>(F, A, B, TGRiemannArea::UpperSum, QStringLiteral("4"));
    TGeoObj* s = nullptr;
    ASSERT_TRUE(lower->HasSibling(s));
    EXPECT_EQ(s, upper);
    EXPECT_FALSE(Captions(lower).contains(convert));
    EXPECT_FALSE(Captions(upper).contains(QStringLiteral("In Untersumme verwandeln")));
    // Makes sure that the upper sum really starts behind the lower one; otherwise the check after
    // sorting would prove nothing.
    ASSERT_LT(list->IndexOf(lower), list->IndexOf(upper));
    lower->SortSiblings();
    EXPECT_LT(list->IndexOf(upper), list->IndexOf(lower));
    // A different count is no sibling.
    auto* other = Add<TGRiemannArea>(F, A, B, TGRiemannArea::UpperSum, QStringLiteral("5"));
    // This sum differs from the lower one in type, as a sibling would, so the count of 5 against 4
    // is what rules it out.
    EXPECT_FALSE(other->HasSibling(s));
    F->SetNewName(QStringLiteral("f"));
    upper->SetNewName(QStringLiteral("O"));
    EXPECT_EQ(upper->GetInfo(), QStringLiteral("O  ist die Obersumme einer Fläche unter der Kurve f."));
}

using RiemannFile = GraphDrawing<primtest::FileDrawing>;

// The saved sum is an upper one, so a result of LowerSum shows that a missing or unknown type
// falls back to the default and is not carried over from the original.
TEST_F(RiemannFile, TypeIsReadInAnyLetterCase)
{
    TGFunktion* F = Graph(QStringLiteral("x"));
    auto* R = Add<TGRiemannArea>(F, Pt(0, 0), Pt(1, 0), TGRiemannArea::UpperSum, QStringLiteral("4"));
    ASSERT_TRUE(R->DataValid());
    QByteArray bytes = Bytes(*list);
    // The replacement below searches for exactly this text. If it were written differently,
    // nothing would be replaced and the first case would pass without testing anything.
    ASSERT_TRUE(bytes.contains("type=\"uppersum\"")) << bytes.constData();
    const struct {
        QByteArray type;
        int expected;
    } cases[] = {{"type=\"UpperSum\"", TGRiemannArea::UpperSum}, {"", TGRiemannArea::LowerSum},
                 {"type=\"sideways\"", TGRiemannArea::LowerSum}};
    for (const auto& c : cases) {
        // Replacing edits the array in place, so each case starts from a fresh copy of the saved
        // bytes.
        QByteArray edited = bytes;
        edited.replace("type=\"uppersum\"", c.type);
        ASSERT_EQ(Read(edited).Code(), 0);
        TGRiemannArea* got = nullptr;
        for (int i = 0; i < read->Count(); ++i)
            if (read->Items(i)->IsExactly<TGRiemannArea>())
                got = static_cast<TGRiemannArea*>(read->Items(i));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->RiemannType(), c.expected) << c.type.constData();
        // A type that cannot be read must not disturb the rest of the element: the interval count
        // still arrives.
        EXPECT_EQ(got->Intervals(), 4);
    }
}

} // namespace graphtest
