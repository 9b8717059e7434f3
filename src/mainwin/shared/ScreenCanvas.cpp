/*
 * Keeps the visible picture in an image and forwards drawing calls to a painter canvas over it.
 * The setters store pen, brush, font, raster operation, clip and position in the base class as
 * well as in the inner canvas, because Resize throws the inner canvas away and Rebuild restores
 * the new one from the base. Calls that paint end in Changed, which runs the owner's callback.
 * Resizes that arrive during long work are put off and merged into one.
 */
#include "mainwin/shared/ScreenCanvas.h"

#include "platform/LongWork.h"

#include <QPainter>

#include <algorithm>

namespace planora {

// Resize ends in Changed, so the callback already runs during construction and must not rely on
// the owner holding this canvas yet.
TScreenCanvas::TScreenCanvas(int width, int height, std::function<void()> changed)
    : m_changed(std::move(changed))
{
    Resize(width, height);
}

TScreenCanvas::~TScreenCanvas() = default;

void TScreenCanvas::ResizeWhenNoLongWork(QObject& area, std::function<void()> resize)
{
    // The resize passed here is dropped; the waiting one serves for both. It should therefore look
    // up the area's size when it runs, not carry a size fixed at the call.
    if (m_resizePending)
        return;
    if (!LongWorkRunning()) {
        resize();
        return;
    }
    m_resizePending = true;
    TakeResizeLater(area, std::move(resize));
}

void TScreenCanvas::TakeResizeLater(QObject& area, std::function<void()> resize)
{
    // The area is the context: the canvas it holds lives as long.
    WhenNoLongWork(&area, [this, &area, resize = std::move(resize)]() mutable {
        if (LongWorkRunning()) {   // work that began after the post: after it, then
            TakeResizeLater(area, std::move(resize));
            return;
        }
        // Cleared before the call, so that a request made during resize is not dropped as already
        // pending.
        m_resizePending = false;
        resize();
    });
}

void TScreenCanvas::Resize(int width, int height)
{
    // A QImage with no width or height is null and cannot be painted on, so a collapsed area still
    // gets one pixel.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The test of m_inner lets the first call through, when no painter canvas exists yet.
    if (m_inner && m_image.width() == width && m_image.height() == height)
        return;
    m_inner.reset();   // the painter ends before its image is replaced
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(Qt::white);
    // The last picture stays until the drawing paints at the new size: the recomputation for that
    // size may run long, and the area is painted meanwhile.
    QPainter(&resized).drawImage(0, 0, m_image);
    m_image = std::move(resized);
    Rebuild();
    Changed();
}

void TScreenCanvas::Rebuild()
{
    // A fresh painter canvas knows nothing of the former state, so all of it is replayed from the
    // base class, the pen position last.
    m_inner = std::make_unique<TPainterCanvas>(m_image);
    m_inner->SetPen(Pen());
    m_inner->SetBrush(Brush());
    m_inner->SetFont(Font());
    m_inner->SetRasterOp(RasterOp());
    if (HasClip())
        m_inner->SetClipRect(StoredClip());
    m_inner->MoveTo(PenPos().x, PenPos().y);
}

void TScreenCanvas::Changed()
{
    if (m_changed)
        m_changed();
}

void TScreenCanvas::SetPen(const TPen& pen)
{
    // The base keeps the copy that Rebuild reads; without it the pen would be lost at the next
    // resize. The other setters follow the same pattern.
    TCanvas::SetPen(pen);
    m_inner->SetPen(pen);
}

void TScreenCanvas::SetBrush(const TBrush& brush)
{
    TCanvas::SetBrush(brush);
    m_inner->SetBrush(brush);
}

void TScreenCanvas::SetFont(const TFont& font)
{
    TCanvas::SetFont(font);
    m_inner->SetFont(font);
}

void TScreenCanvas::SetRasterOp(TRasterOp rop)
{
    TCanvas::SetRasterOp(rop);
    m_inner->SetRasterOp(rop);
}

TRect TScreenCanvas::DeviceRect() const { return m_inner->DeviceRect(); }

void TScreenCanvas::SetClipRect(const TRect& r)
{
    TCanvas::SetClipRect(r);
    m_inner->SetClipRect(r);
}

void TScreenCanvas::ResetClip()
{
    TCanvas::ResetClip();
    m_inner->ResetClip();
}

void TScreenCanvas::MoveTo(int x, int y)
{
    TCanvas::MoveTo(x, y);
    m_inner->MoveTo(x, y);
}

void TScreenCanvas::LineTo(int x, int y)
{
    m_inner->LineTo(x, y);
    // Drawing moved the inner pen; copying its position back lets the next LineTo go on from there
    // even after a resize.
    SetPenPosition(m_inner->PenPos());
    Changed();
}

void TScreenCanvas::Polyline(const std::vector<TPoint>& pts)
{
    m_inner->Polyline(pts);
    Changed();
}

void TScreenCanvas::Polygon(const std::vector<TPoint>& pts)
{
    m_inner->Polygon(pts);
    Changed();
}

void TScreenCanvas::PolyBezier(const std::vector<TPoint>& pts)
{
    m_inner->PolyBezier(pts);
    Changed();
}

void TScreenCanvas::PolyBezierF(const std::vector<QPointF>& pts)
{
    m_inner->PolyBezierF(pts);
    Changed();
}

void TScreenCanvas::Ellipse(int left, int top, int right, int bottom)
{
    m_inner->Ellipse(left, top, right, bottom);
    Changed();
}

void TScreenCanvas::Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    m_inner->Arc(left, top, right, bottom, x3, y3, x4, y4);
    Changed();
}

void TScreenCanvas::Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4)
{
    m_inner->Pie(left, top, right, bottom, x3, y3, x4, y4);
    Changed();
}

void TScreenCanvas::Rectangle(int left, int top, int right, int bottom)
{
    m_inner->Rectangle(left, top, right, bottom);
    Changed();
}

void TScreenCanvas::FillRect(const TRect& r)
{
    m_inner->FillRect(r);
    Changed();
}

void TScreenCanvas::TextOut(int x, int y, const QString& text)
{
    m_inner->TextOut(x, y, text);
    // The inner canvas decides where the pen stands after the text, so its position is taken over.
    SetPenPosition(m_inner->PenPos());
    Changed();
}

// Measuring and reading pixels paint nothing, so they do not report a change.
int TScreenCanvas::TextWidth(const QString& text) { return m_inner->TextWidth(text); }
int TScreenCanvas::TextHeight(const QString& text) { return m_inner->TextHeight(text); }
TTextMetrics TScreenCanvas::TextMetrics() { return m_inner->TextMetrics(); }

void TScreenCanvas::Draw(int x, int y, const QImage& image)
{
    m_inner->Draw(x, y, image);
    Changed();
}

void TScreenCanvas::StretchDraw(const TRect& r, const QImage& image)
{
    m_inner->StretchDraw(r, image);
    Changed();
}

void TScreenCanvas::DrawParallelogram(const QImage& image, TPoint upperLeft, TPoint upperRight, TPoint lowerLeft)
{
    m_inner->DrawParallelogram(image, upperLeft, upperRight, lowerLeft);
    Changed();
}

TColor TScreenCanvas::Pixel(int x, int y) const { return m_inner->Pixel(x, y); }

void TScreenCanvas::SetPixel(int x, int y, TColor c)
{
    m_inner->SetPixel(x, y, c);
    Changed();
}

} // namespace planora
