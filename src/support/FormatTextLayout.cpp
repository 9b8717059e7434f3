// Measuring, wrapping, scaling, painting and hit tests of formatted text. Italic glyphs that reach
// beyond their cells get room at the ends of italic runs (the overhangs); where no room was
// reserved, an opaque painting paints them again over the neighbouring cell (whose background
// covered them), a transparent one paints them once across both cells. So italic runs are
// neither clipped nor overlapped.
#include "support/FormatText.h"

#include "platform/NumberText.h"
#include "support/TextHelpers.h"

#include <algorithm>

namespace planora {

namespace {

// Characters of the Symbol face are measured and painted as their Unicode letters in a face
// that has them.
const QString kSymbolSubstituteFace = QStringLiteral("DejaVu Sans");
// Both are bounds of the search in NewDisplayFactor; the lower one is also the answer when not
// even the smallest text is low enough.
constexpr double kMinDisplayFactor = 0.1;
constexpr double kMaxDisplayFactor = 100.0;
// Each round halves the range from 0.1 to 100, so after 20 rounds it is about 0.0001 wide.
constexpr int kFitRounds = 20;
// Sizes from files are not bounded; fonts are made at most this large (the stored size stays).
constexpr int kMaxFontSize = 1600;

bool IsSymbolFace(const QString& name) { return name.compare(u"Symbol", Qt::CaseInsensitive) == 0; }

// The horizontal rule: a silver line 3 pixels wide across its cell, 20 pixels short on the right.
void DrawRuleLine(TCanvas& canvas, const TRect& cell, int middle, const TTextPlacement& place = {})
{
    // The pen is put back at the end, so a rule leaves the caller's canvas state alone apart from
    // the pen position.
    const TPen old = canvas.Pen();
    // The width scales with the placement but stays at least 1; a scale of 0.1 would otherwise
    // round 0.3 down to a width of 0.
    canvas.SetPen(TPen{clSilver, std::max(1, Round(3 * place.Scale)), psSolid});
    canvas.MoveTo(place.X(cell.Left + 2), place.Y(middle));
    canvas.LineTo(place.X(cell.Right - 20), place.Y(middle));
    canvas.SetPen(old);
}

// Whether inner lies wholly inside outer.
bool Encloses(const TRect& outer, const TRect& inner)
{
    // Touching edges count as inside, so a glyph that exactly fills its cell needs no clipping.
    return inner.Left >= outer.Left && inner.Right <= outer.Right && inner.Top >= outer.Top &&
           inner.Bottom <= outer.Bottom;
}

} // namespace

// Maps an absolute layout coordinate and rounds once. Callers get scaled distances by subtracting
// two mapped positions, so that rounding errors do not add up along a row.
int TTextPlacement::X(int x) const
{
    return Origin.x + Round(x * Scale);
}

int TTextPlacement::Y(int y) const
{
    return Origin.y + Round(y * Scale);
}

// ---------------------------------------------------------------------------------------------
// TCharacter: measuring and painting

int TCharacter::FontSize(double scale) const
{
    // The lower bound of 2 also keeps the later reduction to two thirds above zero: 2 * 2 / 3 is 1
    // in integers.
    return std::clamp(Round(FDisplayFactor * scale * FFont.Size), 2, kMaxFontSize);
}

// The key stands for the glyph as it is drawn, with the substitute face and the reduced size.
// Underlining is not part of it, because DrawUnderline draws that separately.
TFontKey TCharacter::GlyphKey(double scale) const
{
    TFontKey key;
    key.Name = IsSymbolFace(FFont.Name) ? kSymbolSubstituteFace : FFont.Name;
    key.Size = FontSize(scale);
    // The reduction applies after clamping and truncates: size 10 becomes 6 for both subscript and
    // superscript.
    if (FFont.Position != fpNormal)
        key.Size = key.Size * 2 / 3;
    key.Bold = FFont.IsBold();
    key.Italic = FFont.IsItalic();
    return key;
}

// Only codes up to 0xFF in the Symbol face are translated; larger ones are taken as Unicode
// already. Measure, DrawGlyph and PaintRun all use this code, so the measured glyph is the painted
// one.
char32_t TCharacter::DisplayCode() const
{
    if (!IsSymbolFace(FFont.Name) || FUnicode > 0xFF)
        return FUnicode;
    const QChar u = SymbolCharToUnicode(QChar(static_cast<char16_t>(FUnicode)));
    // A translation result of 21 or less is not used as a character; the stored code is kept
    // instead.
    return u.unicode() <= 21 ? FUnicode : u.unicode();
}

// Fills the cached metrics on which layout and painting rely. It has to run again after a change
// of the canvas or display factor, and the owning line must then rebuild its rows, because this
// method does not do so.
void TCharacter::Measure()
{
    // Everything is cleared first, so a character without canvas or with code 0 ends up with no
    // width and no height instead of stale values.
    FWidth = FHeight = FBottom = FFontAscent = FFontHeight = 0;
    FABCSize = TGlyphMetrics{};
    FFont.Translation = 0;
    if (!FCanvas || FUnicode == 0)
        return;
    // Ascent and height come from the font at full size, without the two-thirds reduction. A
    // subscript or superscript therefore claims the same height as the normal letters beside it
    // and does not change the row.
    TFontKey full = GlyphKey();
    full.Size = FontSize();
    const TFontInfo info = FCanvas->FontInfo(full);
    FFontAscent = info.Ascent;
    FFontHeight = info.Height;
    // A blank keeps height and bottom at 0, so it never sets the height of a row; a row of blanks
    // alone gets EmptyRowHeight. Its real font values stay in FFontAscent and FFontHeight for
    // drawing.
    if (!IsBlank()) {
        FHeight = info.Height;
        FBottom = info.Ascent;
    }
    const TFontKey key = GlyphKey();
    // A subscript moves down by as much as its font shrank.
    if (FFont.Position == fpSub)
        FFont.Translation = info.PixelSize - FCanvas->FontInfo(key).PixelSize;
    // The width, unlike the height, belongs to the reduced glyph that is really drawn.
    FABCSize = FCanvas->Glyph(key, DisplayCode());
    FWidth = FABCSize.Width;
}

void TCharacter::SetCanvas(TFontMetricsProvider* canvas)
{
    FCanvas = canvas;
    Measure();
}

void TCharacter::SetDisplayFactor(double f)
{
    FDisplayFactor = f;
    Measure();
}

// Turns a baseline point into the top point that TextOut expects. With a baseline at 100, an
// ascent of 12 and a translation of 4 the top is 92. A superscript has translation 0 and the
// full-size ascent, so its smaller glyph hangs from the top of the normal letters.
TPoint TCharacter::TextTop(TPoint baseline) const
{
    // A blank is measured without height; it is drawn on the baseline of the letters around it.
    const int ascent = IsBlank() ? FFontAscent : FBottom;
    return TPoint{baseline.x, baseline.y + FFont.Translation - ascent};
}

// Tells whether the glyph can be drawn without a clip. The baseline is in layout coordinates and
// is mapped here, while clip must already be in canvas coordinates. A character of height 0 never
// fits.
bool TCharacter::FitsIn(TPoint baseline, const TRect& clip, const TTextPlacement& place) const
{
    const TPoint top = TextTop(baseline);
    const int height = IsBlank() ? FFontHeight : FHeight;
    // A side where the glyph reaches beyond its advance keeps a pixel of room for its edge.
    const int inkLeft = top.x + std::min(0, FABCSize.A) - (FABCSize.A < 0 ? 1 : 0);
    // With width 10, A 0, B 13 and C -3 the ink ends at 13, beyond the advance, and the extra
    // pixel makes it 14.
    const int inkRight = top.x + std::max(FWidth, FABCSize.A + FABCSize.B) + (FABCSize.C < 0 ? 1 : 0);
    return height > 0 && Encloses(clip, place.Map(TRect{inkLeft, top.y, inkRight, top.y + height}));
}

// Only bold and italic are passed on, since underlines are drawn as lines. The font is set only if
// it differs from the current one, and it is not restored afterwards, so callers must not count on
// the old font.
void TCharacter::ApplyGlyphFont(TCanvas& canvas, TColor color, double scale) const
{
    const TFontKey key = GlyphKey(scale);
    TFont font = canvas.Font();
    font.Name = key.Name;
    font.Size = key.Size;
    font.Style = FFont.Style & (fsBold | fsItalic);
    font.Color = color;
    if (!(font == canvas.Font()))
        canvas.SetFont(font);
}

void TCharacter::DrawUnderline(TCanvas& canvas, TPoint baseline, const TRect& cell, TColor color,
                               const TTextPlacement& place) const
{
    if (!FFont.IsUnderlined() || FFont.Position == fpSub)
        return;
    const TPen oldPen = canvas.Pen();
    canvas.SetPen(TPen{color, 1, psSolid});
    // One line up to a total factor just below 1.5, then one more for each further whole step: 1.5
    // gives 2 lines and 2.5 gives 3.
    const int lines = 1 + std::max(0, static_cast<int>(FDisplayFactor * place.Scale - 0.5));
    // Only the start is scaled; the lines of a thick underline then follow at steps of one canvas
    // pixel and leave no gaps.
    const int y = place.Y(baseline.y + 2);
    for (int i = 0; i < lines; ++i) {
        canvas.MoveTo(place.X(cell.Left), y + i);
        canvas.LineTo(place.X(cell.Right), y + i);
    }
    canvas.SetPen(oldPen);
}

TColor TCharacter::TransparentColour(TColor col) const
{
    // Links keep their own colour on a drawing; every other character takes the object's colour.
    return FFont.Tag != 0 ? ColorToRGB(FFont.Color) : col;
}

// Shared by all single-glyph painting. Here cell is the area the glyph may touch, which for an
// overhang is the neighbour's cell and not its own. Brush and clip are put back before returning;
// the font is left set.
void TCharacter::DrawGlyph(TCanvas& canvas, TPoint baseline, const TRect& cell, TColor color, bool underline,
                           const TTextPlacement& place) const
{
    const TRect placed = place.Map(cell);
    // The cell only narrows a clip that is already set and never widens it, so painting stays
    // within what the caller allowed.
    const TRect clip = canvas.HasClip() ? placed.Intersected(canvas.ClipRect()) : placed;
    if (clip.IsEmpty())
        return;
    ApplyGlyphFont(canvas, color, place.Scale);
    const TPoint top = place.Map(TextTop(baseline));
    // The glyph is clipped to its cell only where it could leave it.
    const bool inside = FABCSize.A >= 0 && FABCSize.C >= 0 && FitsIn(baseline, clip, place);
    const bool hadClip = canvas.HasClip();
    const TRect oldClip = canvas.ClipRect();
    const TBrush oldBrush = canvas.Brush();
    if (!inside)
        canvas.SetClipRect(clip);
    // A clear brush keeps the text output from filling its own background, which would wipe out
    // neighbouring ink.
    if (oldBrush.Style != bsClear)
        canvas.SetBrushStyle(bsClear);
    const char32_t code = DisplayCode();
    canvas.TextOut(top.x, top.y, QString::fromUcs4(&code, 1));
    if (oldBrush.Style != bsClear)
        canvas.SetBrush(oldBrush);
    // The underline is drawn while the cell clip is still active, so it ends with the cell as
    // well.
    if (underline)
        DrawUnderline(canvas, baseline, cell, color, place);
    // The clip was not touched in this case, so there is nothing to restore.
    if (inside)
        return;
    if (hadClip)
        canvas.SetClipRect(oldClip);
    else
        canvas.ResetClip();
}

void TCharacter::PaintAt(TCanvas& canvas, TPoint baseline, const TRect& cell, bool inverted) const
{
    // The background is filled with the current brush, which TLine::Paint has already inverted for
    // selected characters. The fill wipes out whatever a neighbour drew into this cell, so
    // WalkCells calls for overhangs only after it.
    const TRect fill = canvas.HasClip() ? cell.Intersected(canvas.ClipRect()) : cell;
    if (!fill.IsEmpty())
        canvas.FillRect(fill);
    const TColor color = ColorToRGB(FFont.Color);
    // XOR with white inverts the text colour to match the inverted brush: black text becomes
    // white.
    DrawGlyph(canvas, baseline, cell, inverted ? color ^ clWhite : color, true);
}

// Fills no background and draws no underline, since both were done when the cell was painted; only
// the ink reaching into the neighbour's cell is added.
void TCharacter::PaintOverhangAt(TCanvas& canvas, TPoint baseline, const TRect& cell,
                                 bool inverted) const
{
    const TColor color = ColorToRGB(FFont.Color);
    DrawGlyph(canvas, baseline, cell, inverted ? color ^ clWhite : color, false);
}

void TCharacter::PaintTransparentAt(TCanvas& canvas, TPoint baseline, const TRect& cell, const TRect& reach,
                                    TColor col, const TTextPlacement& place) const
{
    const TColor color = TransparentColour(col);
    DrawGlyph(canvas, baseline, reach, color, false, place);
    // The glyph may spread over the whole reach, but the underline keeps to the character's own
    // cell; otherwise it would run on under the neighbours.
    DrawUnderline(canvas, baseline, cell, color, place);
}

// ---------------------------------------------------------------------------------------------
// TLine: overhangs, wrapping, measures

int TLine::LeftOverhang(int k, int first) const
{
    const TCharacter& c = *FCharacters[k];
    if (!c.Font().IsItalic())
        return 0;
    const bool runStart = k == first || !FCharacters[k - 1]->Font().IsItalic() ||
                          (c.Font().Position == fpNormal && FCharacters[k - 1]->Font().Position == fpSub);
    return runStart ? std::max(0, -c.ABC().A) : 0;
}

// Room needed behind glyph k. The argument last decides how the row is seen: k itself asks for the
// room if the row ended here, n - 1 for the room if the row went on. AdjustRowInfos needs both
// answers.
int TLine::RightOverhang(int k, int last) const
{
    const TCharacter& c = *FCharacters[k];
    if (!c.Font().IsItalic())
        return 0;
    const bool runEnd = k == last || !FCharacters[k + 1]->Font().IsItalic() ||
                        (c.Font().Position == fpNormal && FCharacters[k + 1]->Font().Position == fpSup);
    return runEnd ? std::max(0, -c.ABC().C) : 0;
}

// Hit tests and character positions add up these cells, so their sum has to agree with the row
// widths from AdjustRowInfos and the steps of WalkCells.
int TLine::CellWidth(int k, const TRowInfo& row) const
{
    return LeftOverhang(k, row.first) + FCharacters[k]->Width() + RightOverhang(k, row.last);
}

void TLine::SetCanvas(TFontMetricsProvider* canvas)
{
    FCanvas = canvas;
    // The characters must be measured before the rows are built, because wrapping reads their
    // cached widths and heights.
    for (auto& c : FCharacters)
        c->SetCanvas(canvas);
    AdjustRowInfos();
}

void TLine::SetMaxWidth(int w)
{
    if (w == FMaxWidth)
        return;
    FMaxWidth = w;
    AdjustRowInfos();
}

void TLine::SetDisplayFactor(double f)
{
    for (auto& c : FCharacters)
        c->SetDisplayFactor(f);
    AdjustRowInfos();
}

// Breaks behind blanks (a blank belongs to the word in front of it); a word moves to the next row
// as a whole; a word wider than the wrap width is cut where it overflows.
void TLine::AdjustRowInfos()
{
    // At least one row always results, even for an empty line, where last is -1 and thus lies
    // before first. The other methods read FRowInfos[0] without asking and depend on this.
    FRowInfos.clear();
    const int n = Characters();
    if (!FCanvas) {
        FRowInfos.push_back(TRowInfo{0, n - 1, EmptyRowHeight, 0, 0});
        return;
    }
    // r collects the finished words of the current row, w the word still being read. A word joins
    // r only when it is complete, so it can still move to the next row as a whole.
    TRowInfo r;
    TRowInfo w;
    for (int i = 0; i < n; ++i) {
        const TCharacter& c = *FCharacters[i];
        const int cw = c.Width();
        // The character is tested as if it ended the row, including its right overhang. With a
        // wrap width of 50, a row of 30 and a word of 15, a character of width 10 makes 55: the
        // row closes at 30 and the word goes on in the next row with 25.
        const bool overflow =
            (!c.IsBlank() && w.width + r.width > FMaxWidth) ||
            LeftOverhang(i, r.first) + w.width + r.width + cw + RightOverhang(i, i) > FMaxWidth;
        if (overflow) {
            // No finished word is in the row, so the current word itself is cut and its characters
            // so far become the row.
            if (r.width == 0) {
                r.last = i - 1;
                r.width = w.width;
                r.height = w.height;
                r.bottom = w.bottom;
                w = TRowInfo{};
            }
            // The width is still 0 if the very first character is too wide. No row is closed then,
            // so the character stays here and no empty row comes before it.
            if (r.width > 0) {
                if (r.height == 0)
                    r.height = EmptyRowHeight;
                // The last character was counted as if the row continued. Now it ends the row, so
                // the old overhang is swapped for the one at a row end: inside an italic run with
                // C = -2 the row grows by 2.
                r.width += -RightOverhang(r.last, n - 1) + RightOverhang(r.last, r.last);
                FRowInfos.push_back(r);
                const int oldFirst = r.first;
                r = TRowInfo{};
                // Rows follow each other without gap or overlap; RowOf and WalkCells find the row
                // of a character by last alone.
                r.first = FRowInfos.back().last + 1;
                // The moved word now starts a row, so its first character may need left room that
                // it did not need behind the old row. If r.first is i, the word is empty and the
                // character gets its room when it is added below.
                if (r.first != i)
                    w.width += -LeftOverhang(r.first, oldFirst) + LeftOverhang(r.first, r.first);
            }
        }
        // Height and bottom are taken together from the tallest character, and the first one wins
        // a tie.
        if (c.Height() > w.height) {
            w.height = c.Height();
            w.bottom = c.Bottom();
        }
        // The right overhang is provisional here, reckoned as if the row went on to the end of the
        // line; closing the row corrects it.
        w.width += LeftOverhang(i, r.first) + cw + RightOverhang(i, n - 1);
        // The last character also completes its word, so nothing is left in w after the loop.
        if (c.IsBlank() || c.IsRule() || i == n - 1) {
            r.last = i;
            r.width += w.width;
            if (w.height > r.height) {
                r.height = w.height;
                r.bottom = w.bottom;
            }
            w = TRowInfo{};
        }
        // A rule reaches to the right edge, so nothing can follow it in its row.
        if (c.IsRule() && i < n - 1) {
            if (r.height == 0)
                r.height = EmptyRowHeight;
            FRowInfos.push_back(r);
            r = TRowInfo{};
            r.first = i + 1;
        }
    }
    // Holds the last row, a rule at the very end of the line, or the single row of an empty line.
    r.last = n - 1;
    if (r.height == 0)
        r.height = EmptyRowHeight;
    FRowInfos.push_back(r);
}

int TLine::Width() const
{
    int w = 0;
    for (const TRowInfo& r : FRowInfos)
        w = std::max(w, r.width);
    return w;
}

int TLine::Height() const
{
    int h = 0;
    for (const TRowInfo& r : FRowInfos)
        h += r.height;
    return h;
}

// The first row that reaches up to nr. A position at a wrap belongs to the row that starts with
// it, and the position behind the last character belongs to the last row.
int TLine::RowOf(int nr) const
{
    for (int r = 0; r < static_cast<int>(FRowInfos.size()); ++r)
        if (FRowInfos[r].last >= nr)
            return r;
    return static_cast<int>(FRowInfos.size()) - 1;
}

// Distance from the top of the line to the baseline of the row with character nr. Each step adds
// the rest below one baseline and the part above the next: two rows of height 20 and bottom 16
// give 16 + 4 + 16 = 36.
int TLine::GetCharBottom(int nr) const
{
    const int row = RowOf(std::max(nr, 0));
    int baseline = FRowInfos[0].bottom;
    for (int r = 1; r <= row; ++r)
        baseline += FRowInfos[r - 1].height - FRowInfos[r - 1].bottom + FRowInfos[r].bottom;
    return baseline;
}

int TLine::GetCharInPos(TPoint p) const
{
    if (!FCanvas)
        return 0;
    int r = 0;
    int bottom = FRowInfos[0].height;
    // A point exactly on the border belongs to the upper row, and a point below all rows to the
    // last one.
    while (r + 1 < static_cast<int>(FRowInfos.size()) && bottom < p.y)
        bottom += FRowInfos[++r].height;
    const TRowInfo& row = FRowInfos[r];
    // Only an empty line has such a row; there is no character whose width could be read.
    if (row.last < row.first)
        return row.first;
    int k = row.first;
    int x = 0;
    // The walk stops at the last character at the latest, so a point far to the right still yields
    // a valid k.
    while (k < row.last && x + CellWidth(k, row) < p.x)
        x += CellWidth(k++, row);
    const int right = x + CellWidth(k, row);
    // Returns the nearer edge as a position between characters. In a cell from 20 to 30, a point
    // at 27 gives k + 1, while the exact middle at 25 gives k.
    return p.x - x > right - p.x ? k + 1 : k;
}

// The rectangle is relative to the top left of the line. For a position behind the last character
// it has no width but the full row height, which is enough to place a caret.
TRect TLine::GetCharPosition(int nr) const
{
    const int r = RowOf(nr);
    const TRowInfo& row = FRowInfos[r];
    int top = 0;
    for (int j = 0; j < r; ++j)
        top += FRowInfos[j].height;
    int left = 0;
    for (int k = row.first; k < nr && k < Characters(); ++k)
        left += CellWidth(k, row);
    int right = left;
    if (nr >= 0 && nr < Characters())
        right += FCharacters[nr]->Width() + RightOverhang(nr, row.last);
    return TRect{left, top, right, top + row.height};
}

// ---------------------------------------------------------------------------------------------
// TLine: painting

// One walk over the cells of a line for both painting modes. The painter gets: Fill(rect) for
// background, Char(k, baseline, cell), Overhang(k, baseline, cell) for the repaint of an italic
// glyph over a neighbour's cell, Rule(cell, middle) for a horizontal rule and At(k) before
// character k (selection state).
template <class Painter>
void TLine::WalkCells(TPoint topLeft, const TRect& clipRect, Painter&& p) const
{
    const int n = Characters();
    const int rightEdge = topLeft.x + FMaxWidth;
    int rowIdx = 0;
    int rowTop = topLeft.y;
    int baseline = rowTop + FRowInfos[0].bottom;
    int x = topLeft.x;
    // Fills from the current x to the wrap width. It reads x and rowTop by reference, so it must
    // be called before they move on to the next row.
    const auto fillRest = [&](const TRowInfo& row) {
        p.Fill(TRect{x, rowTop, rightEdge, rowTop + row.height}.Intersected(clipRect));
    };
    int prevX = 0;
    bool prevOverhangs = false;  // previous glyph reaches into this cell without own room
    for (int k = 0; k < n; ++k) {
        // The rest of the old row is filled before At(k) is called, thus still in the selection
        // state of the character before.
        while (k > FRowInfos[rowIdx].last && rowIdx + 1 < static_cast<int>(FRowInfos.size())) {
            const TRowInfo& old = FRowInfos[rowIdx];
            fillRest(old);
            x = topLeft.x;
            rowTop += old.height;
            ++rowIdx;
            baseline += old.height - old.bottom + FRowInfos[rowIdx].bottom;
            prevOverhangs = false;
        }
        const TRowInfo& row = FRowInfos[rowIdx];
        const TCharacter& c = *FCharacters[k];
        // Must come before the cell is painted, because it switches the brush with which the
        // background of this cell is filled.
        p.At(k);
        const int left = LeftOverhang(k, row.first);
        const int right = RightOverhang(k, row.last);
        if (c.ABC().A < 0 && left > 0)
            x += left;
        TRect cell{x, rowTop, x + c.Width(), rowTop + row.height};
        // The reserved room belongs to the cell, so its background is filled and the glyph may
        // spread into it.
        if (c.ABC().C < 0 && right > 0)
            cell.Right += right;
        if (c.IsRule()) {
            // The rule takes up everything to the clip edge, so nothing remains for the fill at
            // the end of the row.
            cell.Right = clipRect.Right;
            p.Rule(cell, (rowTop + rowTop + row.height) / 2);
        } else {
            p.Char(k, TPoint{x, baseline}, cell.Intersected(clipRect));
        }
        // Only now has the background of this cell been filled; drawn earlier, the part of the
        // previous glyph in it would be covered.
        if (prevOverhangs)
            p.Overhang(k - 1, TPoint{prevX, baseline}, cell.Intersected(clipRect));
        // Neighbours are looked up within the row only, as the first glyph of the next row does
        // not reach into this one.
        const TCharacter* next = k < row.last ? FCharacters[k + 1].get() : nullptr;
        // The next glyph leans back into this cell, but its own painting is clipped to its own
        // cell. Without reserved room its base point is exactly cell.Right.
        if (next && !next->IsRule() && next->ABC().A < 0 && LeftOverhang(k + 1, row.first) == 0)
            p.Overhang(k + 1, TPoint{cell.Right, baseline}, cell.Intersected(clipRect));
        // A rule is a line, not a glyph: nothing of it reaches into a neighbour.
        prevOverhangs = !c.IsRule() && c.ABC().C < 0 && right == 0;
        prevX = x;
        x = cell.Right;
    }
    if (n > 0 && prevOverhangs) {
        const TCharacter& c = *FCharacters[n - 1];
        const TRowInfo& row = FRowInfos[rowIdx];
        p.Overhang(n - 1, TPoint{prevX, baseline},
                   TRect{prevX, rowTop, prevX + 2 * c.Width(), rowTop + row.height}.Intersected(clipRect));
    }
    // A selection that ends in this line is switched off first, so that the rest of the row gets
    // the normal background. One that continues in the next line stays on and colours the rest
    // too.
    p.AtEnd();
    fillRest(FRowInfos[rowIdx]);
}

void TLine::Paint(TCanvas& canvas, TPoint topLeft, const TRect& clipRect, const TSelection& sel) const
{
    if (!FCanvas)
        return;
    // Paints cells with background. The selection is relative to this line: y of 0 means the start
    // or end lies in it, a negative y in an earlier line and a positive y in a later one.
    struct Opaque {
        const TLine& line;
        TCanvas& canvas;
        const TSelection& sel;
        const TRect& clip;
        bool entered = false;
        void Toggle()
        {
            // XOR with white undoes itself on the second call, so each switch on needs a switch
            // off, or the brush stays inverted for the caller.
            entered = !entered;
            canvas.SetBrushColor(canvas.Brush().Color ^ clWhite);
        }
        void At(int k)
        {
            // With a start of 2 and an end of 5 the characters 2, 3 and 4 are inverted. If start
            // and end are equal, both switches happen at once and nothing is shown as selected.
            if (sel.Start.y == 0 && sel.Start.x == k && !entered)
                Toggle();
            if (sel.Ende.y == 0 && sel.Ende.x == k && entered)
                Toggle();
        }
        void AtEnd()
        {
            // An end behind the last character is never met by At, so it is handled here.
            if (entered && sel.Ende.y == 0)
                Toggle();
        }
        void Fill(const TRect& r)
        {
            if (!r.IsEmpty())
                canvas.FillRect(r);
        }
        void Char(int k, TPoint base, const TRect& cell)
        {
            line.FCharacters[k]->PaintAt(canvas, base, cell, entered);
        }
        void Overhang(int k, TPoint base, const TRect& cell)
        {
            // The overhang takes the selection state of the cell it reaches into, not that of its
            // own glyph, so a glyph across the selection border changes colour at the border.
            line.FCharacters[k]->PaintOverhangAt(canvas, base, cell, entered);
        }
        void Rule(const TRect& cell, int middle)
        {
            Fill(cell.Intersected(clip));
            DrawRuleLine(canvas, cell, middle);
        }
    } painter{*this, canvas, sel, clipRect};
    // The selection began in an earlier line and reaches this one, so the line starts out
    // inverted.
    if (sel.Start.y < 0 && sel.Ende.y >= 0)
        painter.Toggle();
    WalkCells(topLeft, clipRect, painter);
    // A selection going on in later lines is still on here. The brush is turned back because every
    // line works out its own state from the start.
    if (painter.entered)
        painter.Toggle();
}

namespace {

// A glyph of a transparent walk: its baseline point, its own cell and the cells it reaches into.
struct TPlacedGlyph {
    int k = 0;
    TPoint base;
    TRect cell;
    TRect reach;
};

TRect United(const TRect& a, const TRect& b)
{
    // An empty rectangle adds nothing. Without this, the initially empty reach at 0, 0 would
    // stretch the union to the origin.
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return TRect{std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom)};
}

// Whether glyph b goes on the text of glyph a: same font, colour and text top, further right.
bool JoinsRun(const TCharacter& a, const TPlacedGlyph& ga, const TCharacter& b, const TPlacedGlyph& gb, TColor col)
{
    // Underlining is not compared, because PaintRun draws it per character; underlined and plain
    // letters can share a run. The last test keeps the advances from becoming negative.
    return a.GlyphKey() == b.GlyphKey() && a.TransparentColour(col) == b.TransparentColour(col) &&
           a.TextTop(ga.base).y == b.TextTop(gb.base).y && gb.base.x >= ga.base.x;
}

// Glyphs first..end (one run) as one text whose characters advance from cell to cell.
void PaintRun(TCanvas& canvas, const TLine& line, const TPlacedGlyph* first, const TPlacedGlyph* end, TColor col,
              const TTextPlacement& place)
{
    QString text;
    std::vector<int> advances;
    for (const TPlacedGlyph* g = first; g != end; ++g) {
        const TCharacter& c = *line.GetCharacter(g->k);
        const char32_t code = c.DisplayCode();
        const QString unit = QString::fromUcs4(&code, 1);
        text += unit;
        const int next = g + 1 != end ? g[1].base.x : g->base.x + c.Width();
        // The advance is the difference of two mapped positions, so rounding does not build up. At
        // scale 0.4 with origin 0, bases at 0, 4 and 8 map to 0, 2 and 3 and give advances of 2
        // and 1; rounding each width by itself would give 2 and 2.
        advances.push_back(place.X(next) - place.X(g->base.x));
        // A character of two UTF-16 units needs two entries; the second gets 0, so that there are
        // as many advances as units in the text.
        advances.resize(advances.size() + std::size_t(unit.size() - 1), 0);
    }
    const TCharacter& c = *line.GetCharacter(first->k);
    const TColor color = c.TransparentColour(col);
    c.ApplyGlyphFont(canvas, color, place.Scale);
    const TBrush oldBrush = canvas.Brush();
    if (oldBrush.Style != bsClear)
        canvas.SetBrushStyle(bsClear);
    const TPoint top = place.Map(c.TextTop(first->base));
    canvas.TextOutSpaced(top.x, top.y, text, advances);
    if (oldBrush.Style != bsClear)
        canvas.SetBrush(oldBrush);
    for (const TPlacedGlyph* g = first; g != end; ++g)
        line.GetCharacter(g->k)->DrawUnderline(canvas, g->base, g->cell, color, place);
}

} // namespace

// Without background nothing needs repairing: each glyph is painted once into all the cells it
// reaches, and the glyphs of one format in a row go out as one text, each at its cell, so that
// other programs read words (a metafile gets one text record, a PDF no doubled letters).
void TLine::PaintTransparent(TCanvas& canvas, TPoint topLeft, const TRect& clipRect, TColor col,
                             const TTextPlacement& place) const
{
    if (!FCanvas)
        return;
    // Collects glyphs instead of painting them, because the reach of a glyph is complete only
    // after its right neighbour has been walked. Rules are not collected but drawn during the
    // walk.
    struct Transparent {
        TCanvas& canvas;
        const TTextPlacement& place;
        std::vector<TPlacedGlyph> glyphs;
        void At(int) {}
        void AtEnd() {}
        void Fill(const TRect&) {}
        // The glyph's entry: a glyph is met again only while its neighbours are walked.
        TPlacedGlyph& Entry(int k, TPoint base)
        {
            // Two entries back suffice: WalkCells calls for k, then k - 1, then k + 1, so a known
            // glyph is either the last entry or the one before it.
            for (std::size_t back = 1; back <= std::min<std::size_t>(2, glyphs.size()); ++back)
                if (glyphs[glyphs.size() - back].k == k)
                    return glyphs[glyphs.size() - back];
            return glyphs.emplace_back(TPlacedGlyph{k, base, TRect{}, TRect{}});
        }
        void Char(int k, TPoint base, const TRect& cell)
        {
            TPlacedGlyph& g = Entry(k, base);
            g.cell = cell;
            g.reach = United(g.reach, cell);
        }
        void Overhang(int k, TPoint base, const TRect& cell)
        {
            TPlacedGlyph& g = Entry(k, base);
            g.reach = United(g.reach, cell);
        }
        void Rule(const TRect& cell, int middle) { DrawRuleLine(canvas, cell, middle, place); }
    } painter{canvas, place, {}};
    WalkCells(topLeft, clipRect, painter);

    const std::vector<TPlacedGlyph>& glyphs = painter.glyphs;
    // Whether the glyph can be painted without a clip of its own. Only such glyphs may join a run,
    // as a run is put out as one text without clipping.
    const auto fits = [&](const TPlacedGlyph& g) {
        const TRect reach = place.Map(g.reach);
        const TRect clip = canvas.HasClip() ? reach.Intersected(canvas.ClipRect()) : reach;
        return !clip.IsEmpty() && FCharacters[g.k]->FitsIn(g.base, clip, place);
    };
    for (std::size_t i = 0; i < glyphs.size();) {
        // Such a glyph is painted alone and clipped to its reach, and it also ends the run before
        // it.
        if (!fits(glyphs[i])) {
            FCharacters[glyphs[i].k]->PaintTransparentAt(canvas, glyphs[i].base, glyphs[i].cell, glyphs[i].reach, col,
                                                         place);
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // Each glyph is compared with the one just before it, so the run grows until format,
        // colour, height or direction changes.
        while (end < glyphs.size() && fits(glyphs[end]) &&
               JoinsRun(*FCharacters[glyphs[end - 1].k], glyphs[end - 1], *FCharacters[glyphs[end].k], glyphs[end], col))
            ++end;
        // The end is formed from the first element because end may equal the size, where
        // glyphs[end] would not be an element.
        PaintRun(canvas, *this, &glyphs[i], &glyphs[0] + end, col, place);
        i = end;
    }
}

// ---------------------------------------------------------------------------------------------
// TFormatText: layout, painting, hit tests

void TFormatText::SetCanvas(TFontMetricsProvider* canvas)
{
    FCanvas = canvas;
    for (auto& line : Zeilen) {
        // Without a canvas there are no widths to wrap by, so a fixed width applies instead of the
        // client width.
        line->SetMaxWidth(canvas ? FClientRect.Width() : NoCanvasWrapWidth);
        line->SetCanvas(canvas);
    }
    Changed();
}

void TFormatText::SetClientRect(const TRect& r)
{
    // Moving the rectangle without resizing it changes neither the wrapping nor the fit, so only
    // the new position is stored.
    const bool resized = r.Width() != FClientRect.Width() || r.Height() != FClientRect.Height();
    if (r.Width() != FClientRect.Width() && FCanvas)
        for (auto& line : Zeilen)
            line->SetMaxWidth(r.Width());
    FClientRect = r;
    if (resized)
        Changed();
}

// Only this edge moves and the bottom stays, so the height changes too. The same goes for the left
// and right setters, where the new width wraps the lines again.
void TFormatText::SetClientTop(int v)
{
    TRect r = FClientRect;
    r.Top = v;
    SetClientRect(r);
}

void TFormatText::SetClientLeft(int v)
{
    TRect r = FClientRect;
    r.Left = v;
    SetClientRect(r);
}

void TFormatText::SetClientRight(int v)
{
    TRect r = FClientRect;
    r.Right = v;
    SetClientRect(r);
}

int TFormatText::GetWidth() const
{
    int w = 0;
    for (const auto& line : Zeilen)
        w = std::max(w, line->Width());
    return w;
}

int TFormatText::GetHeight() const
{
    int h = 0;
    for (const auto& line : Zeilen)
        h += line->Height();
    return h;
}

void TFormatText::SetDisplayFactor(double f)
{
    // A change measures every character again and rebuilds all rows, so an equal factor is worth
    // skipping.
    if (f == FDisplayFactor)
        return;
    FDisplayFactor = f;
    ++FMeasurePasses;
    for (auto& line : Zeilen)
        line->SetDisplayFactor(f);
}

// Finds by bisection a factor at which the wrapped text fits the client rectangle. The search
// leaves the text at the last factor tried, while a cached answer changes nothing, so callers must
// apply the result with SetDisplayFactor.
double TFormatText::NewDisplayFactor()
{
    if (FFitValid)
        return FFitFactor;
    const int clientH = FClientRect.Height();
    const int clientW = FClientRect.Width();
    double lo = kMinDisplayFactor;
    double hi = kMaxDisplayFactor;
    SetDisplayFactor(lo);
    int hLo = GetHeight();
    SetDisplayFactor(hi);
    int hHi = GetHeight();
    // The search ends early when both bounds give the same height, or at once when even the
    // smallest factor is too high for the rectangle; the result is then 0.1.
    for (int round = 0; round < kFitRounds && hLo != hHi && hLo <= clientH; ++round) {
        const double mid = (lo + hi) / 2;
        SetDisplayFactor(mid);
        const int h = GetHeight();
        // The width counts as well, since a character or an unbreakable piece may be wider than
        // the rectangle although the height fits.
        if (h > clientH || GetWidth() > clientW) {
            hi = mid;
            hHi = h;
        } else {
            lo = mid;
            hLo = h;
        }
    }
    // lo is taken rather than the middle, because the middle of the last range was not measured.
    FFitFactor = lo;
    FFitValid = true;
    return lo;
}

void TFormatText::Paint(TCanvas& canvas, const TSelection& sel, const TRect& clipRect,
                        bool fitToClientRect)
{
    if (!FCanvas)
        return;
    if (fitToClientRect)
        SetDisplayFactor(NewDisplayFactor());
    // The selection inverts the brush colour by XOR, which needs a real RGB value instead of a
    // system colour constant.
    canvas.SetBrushColor(ColorToRGB(canvas.Brush().Color));
    int y = FClientRect.Top;
    for (int i = 0; i < Lines(); ++i) {
        const int h = Zeilen[i]->Height();
        // Each line keeps its own selection state, so lines outside the clip can be left out.
        if (y + h > clipRect.Top && y < clipRect.Bottom) {
            TSelection shifted = sel;
            shifted.Start.y -= i;
            shifted.Ende.y -= i;
            Zeilen[i]->Paint(canvas, TPoint{FClientRect.Left, y}, clipRect, shifted);
        }
        y += h;
    }
    // Covers the area below the last line; if the text is higher than the client rectangle, this
    // is empty.
    const TRect rest =
        TRect{FClientRect.Left, y, FClientRect.Right, FClientRect.Bottom}.Intersected(clipRect);
    if (!rest.IsEmpty())
        canvas.FillRect(rest);
    // Layout and hit tests outside painting work at factor 1, so the fitted size must not remain.
    if (fitToClientRect)
        SetDisplayFactor(1.0);
}

void TFormatText::Paint(TCanvas& canvas, bool fitToClientRect)
{
    Paint(canvas, FClientRect, fitToClientRect);
}

void TFormatText::Paint(TCanvas& canvas, const TRect& clipRect, bool fitToClientRect)
{
    // With both y at -1, the values only become more negative when shifted, so no line ever
    // switches its selection on.
    const TSelection none{{-1, -1}, {-1, -1}};
    Paint(canvas, none, clipRect, fitToClientRect);
}

void TFormatText::PaintTransparent(TCanvas& canvas, const TRect& clipRect, TColor col,
                                   bool fitToClientRect)
{
    if (!FCanvas)
        return;
    if (fitToClientRect)
        SetDisplayFactor(NewDisplayFactor());
    PaintTransparent(canvas, clipRect, col, TTextPlacement{});
    SetDisplayFactor(1.0);
}

// Paints at the current display factor without wrapping again; place only scales and shifts the
// finished layout, so the row breaks stay the same at every scale.
void TFormatText::PaintTransparent(TCanvas& canvas, const TRect& clipRect, TColor col, const TTextPlacement& place)
{
    if (!FCanvas)
        return;
    const TBrush oldBrush = canvas.Brush();
    // Set once for the whole text, so the glyph painting below finds a clear brush and need not
    // switch it for each character.
    canvas.SetBrushStyle(bsClear);
    int y = FClientRect.Top;
    for (const auto& line : Zeilen) {
        line->PaintTransparent(canvas, TPoint{FClientRect.Left, y}, clipRect, col, place);
        y += line->Height();
    }
    canvas.SetBrush(oldBrush);
}

// Returns the character position in x and the line in y. The point counts from the top left of the
// text, without the offset of the client rectangle, whereas GetCharPosition adds that offset.
// Points at or above the top give the start of the text.
TPoint TFormatText::GetCharInPos(TPoint p) const
{
    if (!FCanvas || p.y <= 0)
        return {0, 0};
    int above = 0;
    for (int i = 0; i < Lines(); ++i) {
        const int h = Zeilen[i]->Height();
        if (above + h >= p.y)
            return {Zeilen[i]->GetCharInPos(TPoint{p.x, p.y - above}), i};
        above += h;
    }
    // Below the last line the answer is the end of the text. This needs at least one line to
    // exist.
    return {Zeilen.back()->Characters(), Lines() - 1};
}

TRect TFormatText::GetCharPosition(TPoint pos) const
{
    const TLine* line = GetLine(pos.y);
    // Without layout or line there is nothing to measure, so a small fixed rectangle stands in as
    // the caret position.
    if (!FCanvas || !line)
        return TRect{0, 0, 10, 20};
    int top = FClientRect.Top;
    for (int i = 0; i < pos.y; ++i)
        top += Zeilen[i]->Height();
    TRect r = line->GetCharPosition(pos.x);
    r.Left += FClientRect.Left;
    r.Right += FClientRect.Left;
    r.Top += top;
    r.Bottom += top;
    return r;
}

} // namespace planora
