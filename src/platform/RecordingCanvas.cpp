/*
 * Records canvas calls as a list instead of painting them. Every recording method goes through
 * Record, which adds the pen, brush, font and pen position of that moment to the arguments. State
 * setters update the base class first, so their entry already shows the new state, while moves and
 * lines are recorded before the pen moves, so From is their starting point. Text is measured with
 * real font metrics, which lets the pen advance after a text.
 */
#include "platform/RecordingCanvas.h"

#include <QFontMetrics>
#include <cmath>

namespace planora {

namespace {

// Points become alternating x and y values: (1,2), (3,4) gives 1, 2, 3, 4.
std::vector<int> Flatten(const std::vector<TPoint>& pts)
{
    std::vector<int> args;
    args.reserve(pts.size() * 2);
    for (const TPoint& p : pts) {
        args.push_back(p.x);
        args.push_back(p.y);
    }
    return args;
}

} // namespace

TRecordingCanvas::TRecordingCanvas(const TRect& deviceRect) : m_device(deviceRect) {}

// Returns copies in recording order, so they stay valid when further calls are recorded.
std::vector<TCanvasCall> TRecordingCanvas::CallsOf(TCanvasOp op) const
{
    std::vector<TCanvasCall> out;
    for (const TCanvasCall& c : m_calls)
        if (c.Op == op)
            out.push_back(c);
    return out;
}

// The reference points into m_calls and lasts only until the next Record, which may reallocate the
// vector. Callers use it at once to add Text or Reals.
TCanvasCall& TRecordingCanvas::Record(TCanvasOp op, std::vector<int> args)
{
    TCanvasCall call;
    call.Op = op;
    call.Args = std::move(args);
    call.Pen = Pen();
    call.Brush = Brush();
    call.Font = Font();
    call.From = PenPos();
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

void TRecordingCanvas::SetPen(const TPen& pen)
{
    TCanvas::SetPen(pen);
    Record(TCanvasOp::SetPen, {int(pen.Color), pen.Width, pen.Style});
}

void TRecordingCanvas::SetBrush(const TBrush& brush)
{
    TCanvas::SetBrush(brush);
    Record(TCanvasOp::SetBrush, {int(brush.Color), brush.Style});
}

void TRecordingCanvas::SetFont(const TFont& font)
{
    TCanvas::SetFont(font);
    // Args holds size and style only; the font name travels in Text.
    Record(TCanvasOp::SetFont, {font.Size, int(font.Style)}).Text = font.Name;
}

void TRecordingCanvas::SetRasterOp(TRasterOp rop)
{
    TCanvas::SetRasterOp(rop);
    Record(TCanvasOp::SetRasterOp, {int(rop)});
}

void TRecordingCanvas::SetClipRect(const TRect& r)
{
    TCanvas::SetClipRect(r);
    Record(TCanvasOp::SetClipRect, {r.Left, r.Top, r.Right, r.Bottom});
}

void TRecordingCanvas::ResetClip()
{
    TCanvas::ResetClip();
    Record(TCanvasOp::ResetClip, {});
}

void TRecordingCanvas::MoveTo(int x, int y)
{
    Record(TCanvasOp::MoveTo, {x, y});
    TCanvas::MoveTo(x, y);
}

void TRecordingCanvas::LineTo(int x, int y)
{
    Record(TCanvasOp::LineTo, {x, y});
    // Moves the pen without a MoveTo entry, so the next line's From is this end point.
    SetPenPosition({x, y});
}

void TRecordingCanvas::Polyline(const std::vector<TPoint>& pts)
{
    Record(TCanvasOp::Polyline, Flatten(pts));
}

void TRecordingCanvas::Polygon(const std::vector<TPoint>& pts)
{
    Record(TCanvasOp::Polygon, Flatten(pts));
}

void TRecordingCanvas::PolyBezier(const std::vector<TPoint>& pts)
{
    Record(TCanvasOp::PolyBezier, Flatten(pts));
}

// Recorded under the same op as PolyBezier, with rounded integers in Args and the exact
// coordinates in Reals. std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
void TRecordingCanvas::PolyBezierF(const std::vector<QPointF>& pts)
{
    std::vector<int> args;
    std::vector<double> reals;
    for (const QPointF& p : pts) {
        args.push_back(int(std::lround(p.x())));
        args.push_back(int(std::lround(p.y())));
        reals.push_back(p.x());
        reals.push_back(p.y());
    }
    Record(TCanvasOp::PolyBezier, std::move(args)).Reals = std::move(reals);
}

void TRecordingCanvas::Ellipse(int left, int top, int right, int bottom)
{
    Record(TCanvasOp::Ellipse, {left, top, right, bottom});
}

void TRecordingCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    Record(TCanvasOp::Arc, {left, top, right, bottom, x3, y3, x4, y4});
}

void TRecordingCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    Record(TCanvasOp::Pie, {left, top, right, bottom, x3, y3, x4, y4});
}

void TRecordingCanvas::Rectangle(int left, int top, int right, int bottom)
{
    Record(TCanvasOp::Rectangle, {left, top, right, bottom});
}

void TRecordingCanvas::FillRect(const TRect& r)
{
    Record(TCanvasOp::FillRect, {r.Left, r.Top, r.Right, r.Bottom});
}

void TRecordingCanvas::TextOut(int x, int y, const QString& text)
{
    Record(TCanvasOp::TextOut, {x, y}).Text = text;
    // The pen ends at the right edge of the text with y unchanged: a text 40 wide at x = 10 leaves
    // it at 50.
    SetPenPosition({x + TextWidth(text), y});
}

int TRecordingCanvas::TextWidth(const QString& text)
{
    return QFontMetrics(ToQFont(Font(), Dpi)).horizontalAdvance(text);
}

// The height comes from the font alone, so an empty or multi-line text gives the same value.
int TRecordingCanvas::TextHeight(const QString& text)
{
    return QFontMetrics(ToQFont(Font(), Dpi)).height();
}

TTextMetrics TRecordingCanvas::TextMetrics()
{
    const QFontMetrics fm(ToQFont(Font(), Dpi));
    // The third value is ascent plus descent, without the font's leading.
    return TTextMetrics{fm.ascent(), fm.descent(), fm.ascent() + fm.descent()};
}

void TRecordingCanvas::Draw(int x, int y, const QImage& image)
{
    // Keeps the image's size, not its pixels.
    Record(TCanvasOp::Draw, {x, y, image.width(), image.height()});
}

void TRecordingCanvas::DrawParallelogram(const QImage&, TPoint upperLeft, TPoint upperRight, TPoint lowerLeft)
{
    Record(TCanvasOp::DrawParallelogram, {upperLeft.x, upperLeft.y, upperRight.x, upperRight.y, lowerLeft.x, lowerLeft.y});
}

// Records the target rectangle only; the image leaves no trace in the entry.
void TRecordingCanvas::StretchDraw(const TRect& r, const QImage& image)
{
    Record(TCanvasOp::StretchDraw, {r.Left, r.Top, r.Right, r.Bottom});
}

// No pixels are kept, so the answer is clNone at every position, even after SetPixel.
TColor TRecordingCanvas::Pixel(int x, int y) const
{
    return clNone;
}

void TRecordingCanvas::SetPixel(int x, int y, TColor c)
{
    Record(TCanvasOp::SetPixel, {x, y, int(c)});
}

} // namespace planora
