#pragma once
// A canvas that draws nothing and records every call with its arguments and the pen, brush and
// font in force at that moment, so tests can check what a routine drew. Text is measured with the
// real font metrics of a fixed 96-dpi device, so text layout matches a TPainterCanvas on a QImage.
#include "platform/Canvas.h"

#include <vector>

namespace planora {

enum class TCanvasOp {
    SetPen,
    SetBrush,
    SetFont,
    SetRasterOp,
    SetClipRect,
    ResetClip,
    MoveTo,
    LineTo,
    Polyline,
    Polygon,
    PolyBezier,
    Ellipse,
    Arc,
    Pie,
    Rectangle,
    FillRect,
    TextOut,
    Draw,
    StretchDraw,
    DrawParallelogram,
    SetPixel,
};

struct TCanvasCall {
    TCanvasOp Op = TCanvasOp::MoveTo;
    // Integer arguments in call order; point lists are flattened to x0, y0, x1, y1, ...
    std::vector<int> Args;
    // PolyBezierF: the exact points (x0, y0, x1, y1, ...); Args then holds them rounded.
    std::vector<double> Reals;
    QString Text;    // TextOut's text
    TPen Pen;        // state after the call (for state setters: the new state)
    TBrush Brush;
    TFont Font;
    TPoint From;     // LineTo: the pen position before the call
};

class TRecordingCanvas : public TCanvas {
public:
    explicit TRecordingCanvas(const TRect& deviceRect = TRect{0, 0, 640, 480});

    [[nodiscard]] const std::vector<TCanvasCall>& Calls() const { return m_calls; }
    // The calls of one kind, in order.
    [[nodiscard]] std::vector<TCanvasCall> CallsOf(TCanvasOp op) const;
    void Clear() { m_calls.clear(); }

    void SetPen(const TPen& pen) override;
    void SetBrush(const TBrush& brush) override;
    void SetFont(const TFont& font) override;
    void SetRasterOp(TRasterOp rop) override;
    [[nodiscard]] TRect DeviceRect() const override { return m_device; }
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

    static constexpr int Dpi = 96;

private:
    TCanvasCall& Record(TCanvasOp op, std::vector<int> args);

    TRect m_device;
    std::vector<TCanvasCall> m_calls;
};

} // namespace planora
