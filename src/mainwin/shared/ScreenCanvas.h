#pragma once
// The canvas the drawing takes for the visible window. Qt paints a widget only from its paint
// event, so the drawing's "screen" is an image that the drawing area shows; the drawing keeps
// one canvas pointer for its whole life, so this canvas forwards to a painter canvas over the
// image and re-creates it when the area is resized, keeping pen, brush, font, raster operation
// and clip. Every drawing call reports that the picture changed, so the area repaints.
#include "platform/Canvas.h"

#include <QObject>

#include <functional>
#include <memory>

namespace planora {

class TScreenCanvas : public TCanvas {
public:
    TScreenCanvas(int width, int height, std::function<void()> changed);
    ~TScreenCanvas() override;

    // New size; the picture stays in the top-left corner, white beyond it, until the drawing
    // paints anew.
    void Resize(int width, int height);
    // A new size of the area that shows the canvas: resize (which resizes the canvas) runs at
    // once, or, while long work runs (platform/LongWork.h), once it is over and no other has
    // begun, the area keeping its last picture meanwhile; the resizes that come meanwhile are
    // taken as one.
    void ResizeWhenNoLongWork(QObject& area, std::function<void()> resize);
    [[nodiscard]] const QImage& Image() const noexcept { return m_image; }

    void SetPen(const TPen& pen) override;
    void SetBrush(const TBrush& brush) override;
    void SetFont(const TFont& font) override;
    void SetRasterOp(TRasterOp rop) override;
    [[nodiscard]] TRect DeviceRect() const override;
    void SetClipRect(const TRect& r) override;
    void ResetClip() override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const std::vector<TPoint>& pts) override;
    void Polygon(const std::vector<TPoint>& pts) override;
    void PolyBezier(const std::vector<TPoint>& pts) override;
    void PolyBezierF(const std::vector<QPointF>& pts) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
    void Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    using TCanvas::Rectangle;
    void FillRect(const TRect& r) override;
    void TextOut(int x, int y, const QString& text) override;
    [[nodiscard]] int TextWidth(const QString& text) override;
    [[nodiscard]] int TextHeight(const QString& text) override;
    [[nodiscard]] TTextMetrics TextMetrics() override;
    void Draw(int x, int y, const QImage& image) override;
    void StretchDraw(const TRect& r, const QImage& image) override;
    void DrawParallelogram(const QImage& image, TPoint upperLeft, TPoint upperRight, TPoint lowerLeft) override;
    [[nodiscard]] TColor Pixel(int x, int y) const override;
    void SetPixel(int x, int y, TColor c) override;

private:
    void Rebuild();
    void Changed();
    void TakeResizeLater(QObject& area, std::function<void()> resize);

    QImage m_image;
    std::unique_ptr<TPainterCanvas> m_inner;
    std::function<void()> m_changed;
    bool m_resizePending = false;
};

} // namespace planora
