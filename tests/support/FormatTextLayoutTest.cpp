// Measuring, wrapping, fitting, painting and hit tests of formatted text on the fake metrics:
// at size 12 a character is 6 pixels wide (bold 7, "W" 12), 15 high with ascent 12; superscripts
// and subscripts are measured at size 8 (4 wide); italic glyphs have A = -1 and C = -3.
#include "support/FormatText.h"

#include "platform/NumberText.h"
#include "platform/RecordingCanvas.h"
#include "support_main/CasePrinters.h"

#include <gtest/gtest.h>

namespace planora {
namespace {

using test::PrintTo;

struct Rows {
    std::vector<std::pair<int, int>> ranges;
    friend bool operator==(const Rows&, const Rows&) = default;
};

Rows RowsOf(const TLine& line)
{
    Rows r;
    for (const TRowInfo& row : line.Rows())
        r.ranges.emplace_back(row.first, row.last);
    return r;
}

void PrintTo(const Rows& r, std::ostream* os)
{
    for (auto [a, b] : r.ranges)
        *os << '[' << a << ".." << b << ']';
}

class FormatTextLayout : public ::testing::Test {
protected:
    TFakeFontMetrics fake;
    std::unique_ptr<TFormatText> Text(const QString& stored, TRect client = {0, 0, 100, 100})
    {
        return std::make_unique<TFormatText>(QStringList{stored}, client, &fake);
    }
};

TEST_F(FormatTextLayout, TextWithoutCanvasIsNeverMeasured)
{
    TFormatText t(QStringList{u"abc<br><br>"_qs});
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_EQ(t.GetHeight(), 24);
    EXPECT_EQ(t.GetCharPosition({1, 0}), (TRect{0, 0, 10, 20}));
    EXPECT_EQ(t.GetCharInPos({5, 5}), TPoint(0, 0));
    TRecordingCanvas canvas;
    t.Paint(canvas, false);
    t.PaintTransparent(canvas, TRect{0, 0, 100, 100}, clBlack, true);
    EXPECT_TRUE(canvas.Calls().empty());
}

TEST_F(FormatTextLayout, EmptyLinesAreTwelvePixelsHigh)
{
    auto t = Text(u"<br><br>x<br>"_qs);
    ASSERT_EQ(t->Lines(), 3);
    EXPECT_EQ(t->GetHeight(), 12 + 12 + 15);
}

struct WrapCase {
    const char* name;
    QString stored;
    int width;
    Rows rows;
};

class FormatTextWrap : public FormatTextLayout, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(FormatTextWrap, BreaksIntoRows)
{
    auto t = Text(GetParam().stored, TRect{0, 0, GetParam().width, 100});
    EXPECT_EQ(RowsOf(*t->GetLine(0)), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextWrap,
    ::testing::Values(
        WrapCase{"fits", "aaa bbb", 100, {{{0, 6}}}},
        WrapCase{"wordMovesWhole", "aaa bbb ccc", 50, {{{0, 7}, {8, 10}}}},
        WrapCase{"blankStaysAtRowEnd", "ab cd", 18, {{{0, 2}, {3, 4}}}},
        WrapCase{"longWordIsCut", "abcdefghij", 25, {{{0, 3}, {4, 7}, {8, 9}}}},
        WrapCase{"cutThenWord", "abcdefgh ij", 30, {{{0, 4}, {5, 8}, {9, 10}}}},
        WrapCase{"empty", "", 10, {{{0, -1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatTextLayout, RowHeightsAndBaselines)
{
    // "aa " at size 12, then "BB" at size 24 (12 wide, 30 high, ascent 24) in the next row.
    auto t = Text(u"aa <font size=24>BB</font>"_qs, TRect{0, 0, 30, 100});
    const TLine& line = *t->GetLine(0);
    ASSERT_EQ(RowsOf(line), (Rows{{{0, 2}, {3, 4}}}));
    EXPECT_EQ(line.Rows()[0].height, 15);
    EXPECT_EQ(line.Rows()[1].height, 30);
    EXPECT_EQ(line.Height(), 45);
    EXPECT_EQ(line.GetCharBottom(-1), 12);
    EXPECT_EQ(line.GetCharBottom(1), 12);
    EXPECT_EQ(line.GetCharBottom(4), 15 + 24);
    EXPECT_EQ(t->GetCharPosition({4, 0}), (TRect{12, 15, 24, 45}));
}

TEST_F(FormatTextLayout, SuperAndSubscriptsAreNarrowButKeepTheirHeight)
{
    auto t = Text(u"x<sup>2</sup><sub>3</sub>"_qs);
    const TCharacter& sup = *t->GetCharacter({1, 0});
    const TCharacter& sub = *t->GetCharacter({2, 0});
    EXPECT_EQ(sup.Width(), 4);
    EXPECT_EQ(sup.Height(), 15);
    EXPECT_EQ(sup.Bottom(), 12);
    EXPECT_EQ(sup.Font().Translation, 0);
    EXPECT_EQ(sub.Width(), 4);
    EXPECT_EQ(sub.Font().Translation, 12 - 8);
    EXPECT_EQ(t->GetWidth(), 6 + 4 + 4);
}

TEST_F(FormatTextLayout, ItalicRunsGetRoomAtTheirEnds)
{
    // b and c italic: room of 1 left of b (A = -1) and of 3 right of c (C = -3).
    auto t = Text(u"a<i>bc</i>d"_qs);
    const TLine& line = *t->GetLine(0);
    EXPECT_EQ(line.LeftOverhang(1, 0), 1);
    EXPECT_EQ(line.LeftOverhang(2, 0), 0);
    EXPECT_EQ(line.RightOverhang(1, 3), 0);
    EXPECT_EQ(line.RightOverhang(2, 3), 3);
    EXPECT_EQ(line.Width(), 6 + 7 + 9 + 6);
    EXPECT_EQ(t->GetCharPosition({3, 0}).Left, 22);
    // A superscript behind italic text in normal position also ends the run on the right.
    auto s = Text(u"<i>x<sup>2</sup></i>"_qs);
    EXPECT_EQ(s->GetLine(0)->RightOverhang(0, 1), 3);
}

TEST_F(FormatTextLayout, DisplayFactorScalesFontsNotTheWrapWidth)
{
    auto t = Text(u"abcd"_qs, TRect{0, 0, 30, 100});
    EXPECT_EQ(t->GetWidth(), 24);
    t->SetDisplayFactor(2.0);
    EXPECT_EQ(t->GetCharacter({0, 0})->Width(), 12);
    EXPECT_EQ(RowsOf(*t->GetLine(0)), (Rows{{{0, 1}, {2, 3}}}));
    t->SetDisplayFactor(1.0);
    EXPECT_EQ(t->GetWidth(), 24);
    t->SetDisplayFactor(0.01);  // sizes never drop below 2
    EXPECT_EQ(t->GetCharacter({0, 0})->Width(), 1);
}

TEST_F(FormatTextLayout, HugeStoredSizesAreMeasuredBounded)
{
    auto t = Text(u"<font size=2000000000>x</font>"_qs);
    EXPECT_EQ(t->GetCharacter({0, 0})->Height(), 1600 + 400);
    const TFormatFont arial12;
    EXPECT_EQ(t->GetHTMLText(&arial12).value(0), u"<font size=2000000000>x</font>"_qs);
}

TEST_F(FormatTextLayout, NewDisplayFactorFindsTheLargestFittingSize)
{
    // Height s + s / 4 fits 40 pixels up to size 32; four characters of 16 fit the width.
    auto t = Text(u"aaaa"_qs, TRect{0, 0, 100, 40});
    const double f = t->NewDisplayFactor();
    EXPECT_EQ(Round(12 * f), 32);
    t->SetDisplayFactor(f);
    EXPECT_LE(t->GetHeight(), 40);
    // The width bounds too: a wide single character.
    auto w = Text(u"W"_qs, TRect{0, 0, 24, 400});
    w->SetDisplayFactor(w->NewDisplayFactor());
    EXPECT_LE(w->GetWidth(), 24);
    EXPECT_GE(w->GetWidth(), 22);
}

TEST_F(FormatTextLayout, TextThatNeverFitsGetsTheSmallestFactor)
{
    auto t = Text(u"a<br>b<br>c<br>d<br>e"_qs, TRect{0, 0, 100, 5});
    EXPECT_DOUBLE_EQ(t->NewDisplayFactor(), 0.1);
}

TEST_F(FormatTextLayout, HitTestsFindCharactersAndLinks)
{
    auto t = Text(u"ab<a href=\"x.geo\">cd</a><br>ef"_qs);
    struct HitCase {
        TPoint at;
        TPoint pos;
    };
    const HitCase cases[] = {
        {{8, 5}, {1, 0}},    // left half of b
        {{9, 5}, {1, 0}},    // exactly the middle of b: in front of it
        {{10, 5}, {2, 0}},   // right of the middle: behind it
        {{100, 5}, {4, 0}},  // behind the end of the line
        {{1, 20}, {0, 1}},   // second line
        {{7, 99}, {2, 1}},   // below the last line: its end
        {{5, 0}, {0, 0}},    // on or above the top
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(t->GetCharInPos(c.at), c.pos) << c.at.x << "," << c.at.y;
    const TPoint onLink = t->GetCharInPos({14, 5});
    EXPECT_EQ(t->GetLinkAddress(t->GetCharacter(onLink)->Font().Tag), u"x.geo"_qs);
    EXPECT_EQ(t->GetLinkAddress(t->GetCharacter({1, 0})->Font().Tag), QString());
}

TEST_F(FormatTextLayout, CharacterRectanglesAreInClientCoordinates)
{
    auto t = Text(u"ab<br>cd"_qs, TRect{10, 20, 110, 120});
    EXPECT_EQ(t->GetCharPosition({1, 0}), (TRect{16, 20, 22, 35}));
    EXPECT_EQ(t->GetCharPosition({2, 1}), (TRect{22, 35, 22, 50}));
}

TEST_F(FormatTextLayout, EditsRewrapTheirLine)
{
    auto t = Text(u"aaa bbb"_qs, TRect{0, 0, 50, 100});
    EXPECT_EQ(t->GetLine(0)->Rows().size(), 1u);
    t->InsertPlainText({7, 0}, u" ccc"_qs);
    EXPECT_EQ(RowsOf(*t->GetLine(0)), (Rows{{{0, 7}, {8, 10}}}));
    t->SetClientRect(TRect{0, 0, 200, 100});
    EXPECT_EQ(t->GetLine(0)->Rows().size(), 1u);
    t->Separate({4, 0});
    EXPECT_EQ(t->GetHeight(), 30);
    EXPECT_EQ(t->GetCharacter({0, 1})->Width(), 6);
}

TEST_F(FormatTextLayout, SymbolFaceIsMeasuredAsGreekAndStoredAsSymbol)
{
    auto t = Text(u"<font face=\"Symbol\">abF</font>"_qs);
    EXPECT_EQ(t->GetCharacter({0, 0})->DisplayCode(), U'\u03B1');
    EXPECT_EQ(t->GetCharacter({1, 0})->DisplayCode(), U'\u03B2');
    EXPECT_EQ(t->GetCharacter({2, 0})->DisplayCode(), U'\u03A6');
    EXPECT_EQ(t->GetCharacter({0, 0})->Code(), U'a');
    const TFormatFont arial12;
    EXPECT_EQ(t->GetHTMLText(&arial12).join(QString()), u"<font face=\"Symbol\">abF</font>"_qs);
}

// --- painting, checked on the recording canvas ---

int UnderlineCount(const TRecordingCanvas& canvas)
{
    int n = 0;
    for (const TCanvasCall& c : canvas.CallsOf(TCanvasOp::LineTo))
        n += c.Pen.Width == 1 && c.From.y == c.Args[1] ? 1 : 0;
    return n;
}

TEST_F(FormatTextLayout, UnderlinesGrowWithTheFactorAndSkipSubscripts)
{
    TRecordingCanvas canvas;
    auto t = Text(u"<u>a<sub>b</sub></u>"_qs);
    t->Paint(canvas, false);
    EXPECT_EQ(UnderlineCount(canvas), 1);
    const auto lines = canvas.CallsOf(TCanvasOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].From, TPoint(0, 14));  // two pixels below the baseline at 12
    EXPECT_EQ(lines[0].Args[0], 6);
    canvas.Clear();
    t->SetDisplayFactor(2.0);
    t->Paint(canvas, false);
    EXPECT_EQ(UnderlineCount(canvas), 2);
}

TEST_F(FormatTextLayout, OpaquePaintInvertsTheSelection)
{
    TRecordingCanvas canvas;
    canvas.SetBrush(TBrush{clWhite, bsSolid});
    auto t = Text(u"abc"_qs);
    t->Paint(canvas, TSelection{{1, 0}, {2, 0}}, t->ClientRect(), false);
    const auto texts = canvas.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].Font.Color, clBlack);
    EXPECT_EQ(texts[1].Font.Color, clWhite);
    EXPECT_EQ(texts[2].Font.Color, clBlack);
    EXPECT_EQ(texts[1].Args, (std::vector<int>{6, 0}));
    // The selected cell is filled in the inverted brush colour, the rest of the client in white.
    bool selectedFill = false;
    for (const TCanvasCall& c : canvas.CallsOf(TCanvasOp::FillRect))
        selectedFill |= c.Brush.Color == clBlack && c.Args == std::vector<int>{6, 0, 12, 15};
    EXPECT_TRUE(selectedFill);
    EXPECT_EQ(canvas.Brush().Color, clWhite);
}

TEST_F(FormatTextLayout, TransparentPaintUsesOneColourButKeepsLinksBlue)
{
    TRecordingCanvas canvas;
    auto t = Text(u"a<a href=\"x\">b</a><br><hr>"_qs, TRect{0, 0, 100, 100});
    t->PaintTransparent(canvas, TRect{0, 0, 100, 100}, clRed, false);
    const auto texts = canvas.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Font.Color, clRed);
    EXPECT_EQ(texts[1].Font.Color, LinkColor);
    EXPECT_TRUE(canvas.CallsOf(TCanvasOp::FillRect).empty());
    // The rule is only its silver line.
    const auto lines = canvas.CallsOf(TCanvasOp::LineTo);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().Pen.Color, clSilver);
    EXPECT_EQ(lines.back().Pen.Width, 3);
    EXPECT_EQ(lines.back().Args[0], 100 - 20);
}

TEST_F(FormatTextLayout, RuleIsNeverPaintedAsGlyph)
{
    // Metrics on which the rule character's glyph reaches beyond its cell on the right.
    struct OverhangingRule : TFakeFontMetrics {
        TGlyphMetrics MeasureGlyph(const TFontKey& key, char32_t code) override
        {
            TGlyphMetrics g = TFakeFontMetrics::MeasureGlyph(key, code);
            if (code == RuleCharacter)
                g.C = -2;
            return g;
        }
    } metrics;
    TFormatText t(QStringList{u"a<br><hr><br>b"_qs}, TRect{0, 0, 100, 100}, &metrics);
    TRecordingCanvas canvas;
    t.Paint(canvas, false);
    t.PaintTransparent(canvas, t.ClientRect(), clBlack, false);
    for (const TCanvasCall& c : canvas.CallsOf(TCanvasOp::TextOut))
        EXPECT_NE(c.Text, QString(QChar(RuleCharacter)));
    EXPECT_EQ(canvas.CallsOf(TCanvasOp::TextOut).size(), 4u);
}

// Painted in both modes, the text holds "cd" below its first rule.
void ExpectCdPaintedBelowTheRule(TFormatText& t)
{
    for (bool opaque : {true, false}) {
        TRecordingCanvas canvas;
        if (opaque)
            t.Paint(canvas, false);
        else
            t.PaintTransparent(canvas, t.ClientRect(), clBlack, false);
        QString painted;
        int cTop = -1;
        int ruleY = -1;
        for (const TCanvasCall& c : canvas.Calls()) {
            if (c.Op == TCanvasOp::TextOut) {
                painted += c.Text;
                if (c.Text.startsWith(u'c') && cTop < 0)
                    cTop = c.Args[1];
            }
            if (c.Op == TCanvasOp::LineTo && c.Pen.Color == clSilver && ruleY < 0)
                ruleY = c.Args[1];
        }
        EXPECT_TRUE(painted.contains(u"cd"_qs)) << painted.toStdString();
        EXPECT_GT(cTop, ruleY) << (opaque ? "opaque" : "transparent");
    }
}

// A stored rule between words ("A<hr>B") stands in a line of its own, as an inserted one does;
// a rule typed into a line ends its row. What follows a rule is painted below it, not behind it.
TEST_F(FormatTextLayout, TextBehindARuleIsPaintedBelowIt)
{
    for (const QString& stored : {u"ab<hr>cd"_qs, u"ab<HR>cd<br><hr><br>"_qs, u"<hr>cd"_qs}) {
        SCOPED_TRACE(stored.toStdString());
        auto t = Text(stored, TRect{0, 0, 100, 100});
        QStringList lines;
        for (int i = 0; i < t->Lines(); ++i)
            lines << t->GetLine(i)->Text();
        EXPECT_EQ(lines.count(QString(QChar(RuleCharacter))), stored.count(u"hr>"_qs, Qt::CaseInsensitive));
        ExpectCdPaintedBelowTheRule(*t);
    }
    auto typed = Text(QString(), TRect{0, 0, 100, 100});
    typed->InsertPlainText({0, 0}, u"ab"_qs + QChar(RuleCharacter) + u"cd"_qs);
    ASSERT_EQ(typed->Lines(), 1);
    EXPECT_EQ(RowsOf(*typed->GetLine(0)), (Rows{{{0, 2}, {3, 4}}}));
    ExpectCdPaintedBelowTheRule(*typed);
}

TEST_F(FormatTextLayout, TransparentPaintLeavesTheFactorAtOne)
{
    TRecordingCanvas canvas;
    auto t = Text(u"aaaa"_qs, TRect{0, 0, 100, 40});
    t->SetDisplayFactor(3.0);
    t->PaintTransparent(canvas, t->ClientRect(), clBlack, false);
    EXPECT_EQ(t->DisplayFactor(), 1.0);
    t->PaintTransparent(canvas, t->ClientRect(), clBlack, true);
    EXPECT_EQ(t->DisplayFactor(), 1.0);
    // The fitted paint drew at the fitted size.
    EXPECT_EQ(canvas.CallsOf(TCanvasOp::TextOut).back().Font.Size, 32);
}

TEST_F(FormatTextLayout, ItalicOverhangIsPaintedOverTheNeighbour)
{
    TRecordingCanvas canvas;
    auto t = Text(u"<i>ab</i>"_qs);
    t->Paint(canvas, false);
    // a (moved right by its left room), b's left overhang into a's cell, b, then a's right
    // overhang into b's cell: neither glyph has room of its own on the inner side.
    const auto texts = canvas.CallsOf(TCanvasOp::TextOut);
    ASSERT_EQ(texts.size(), 4u);
    const std::pair<QString, int> expected[] = {{u"a"_qs, 1}, {u"b"_qs, 7}, {u"b"_qs, 7}, {u"a"_qs, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].Text, expected[i].first) << i;
        EXPECT_EQ(texts[i].Args[0], expected[i].second) << i;
    }
}

// A fitted paint of an unchanged text measures no glyph again and runs at most two
// whole-text measuring passes (to the fitted factor and back).
TEST_F(FormatTextLayout, FittedPaintReusesTheMetrics)
{
    QString label;
    for (int i = 0; i < 40; ++i)
        label += i % 3 ? u"ab<b>c</b>d "_qs : u"<i>x</i><sup>2</sup>y "_qs;
    auto t = Text(label, TRect{0, 0, 200, 60});
    TRecordingCanvas canvas;
    t->Paint(canvas, true);
    fake.ResetCounters();
    t->SetDisplayFactor(2.0);
    const auto onePass = fake.Queries();
    t->SetDisplayFactor(1.0);
    fake.ResetCounters();
    const int passes = t->MeasurePasses();
    t->Paint(canvas, true);
    EXPECT_EQ(fake.Measurements(), 0);
    EXPECT_LE(t->MeasurePasses() - passes, 2);
    EXPECT_LE(fake.Queries(), 2 * onePass);
    // An edit invalidates the fit.
    t->InsertPlainText({0, 0}, u"z"_qs);
    const int before = t->MeasurePasses();
    t->Paint(canvas, true);
    EXPECT_GT(t->MeasurePasses() - before, 2);
}

} // namespace
} // namespace planora
