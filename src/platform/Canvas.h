#pragma once
// A canvas with fixed integer semantics, so that the drawing code keeps its pixel arithmetic: integer device coordinates, a pen and a brush as state, MoveTo/LineTo that leave
// out the last pixel, ellipse and rectangle boxes with exclusive right and bottom edges, arcs given
// by two radial points (counter-clockwise on the screen), text whose top-left corner is the given
// point and that moves the pen position to its end, a clip box and raster operations.
//
// TCanvas is the interface; TPainterCanvas draws through a QPainter on any paint device (a QImage
// for bitmaps, a widget, a printer); TRecordingCanvas (RecordingCanvas.h) records every call.
#include "platform/Color.h"
#include "platform/Rect.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class QPainterPath;
class QPolygon;
class QPaintDevice;

namespace planora {

// Pen style codes of the platform.
enum TPenStyle : int {
    psSolid = 0,
    psDash = 1,
    psDot = 2,
    psDashDot = 3,
    psDashDotDot = 4,
    psClear = 5,
};

enum TBrushStyle : int {
    bsSolid = 0,
    bsClear = 1,
    bsHorizontal = 2,
    bsVertical = 3,
    bsFDiagonal = 4,
    bsBDiagonal = 5,
    bsCross = 6,
    bsDiagCross = 7,
};

// Raster operations of the pen (the platform's binary raster modes that the code uses).
enum class TRasterOp : int {
    Copy,    // pen colour replaces the pixel
    Xor,     // pixel xor pen colour
    NotXor,  // not (pixel xor pen colour): drawing twice restores the picture
    Not,     // pixel inverted, pen colour ignored
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;   // pixels; 0 counts as 1
    int Style = psSolid;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    int Style = bsSolid;
    // The size of a hatch against the screen's: an output at a higher resolution scales its
    // hatches as it scales its pens, where a device pattern would stay a few device pixels.
    double Scale = 1.0;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

enum TFontStyle : unsigned {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct TFont {
    QString Name = QStringLiteral("DejaVu Sans");
    int Size = 10;          // points; the pixel height follows from the device's resolution
    unsigned Style = 0;     // TFontStyle bits
    TColor Color = clBlack; // text colour
    int Charset = 1;        // the platform's character-set code (1 = default), kept for files
    friend bool operator==(const TFont&, const TFont&) = default;
};

struct TTextMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;   // Ascent + Descent
};

// The QFont for a TFont on a device of dpi dots per inch (pixel height = Size * dpi / 72, rounded).
[[nodiscard]] QFont ToQFont(const TFont& font, int dpi);

class TCanvas {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    // --- state ---
    [[nodiscard]] const TPen& Pen() const { return m_pen; }
    virtual void SetPen(const TPen& pen) { m_pen = pen; }
    void SetPenColor(TColor c);
    void SetPenWidth(int w);
    void SetPenStyle(int style);

    [[nodiscard]] const TBrush& Brush() const { return m_brush; }
    virtual void SetBrush(const TBrush& brush) { m_brush = brush; }
    void SetBrushColor(TColor c);
    void SetBrushStyle(int style);

    [[nodiscard]] const TFont& Font() const { return m_font; }
    virtual void SetFont(const TFont& font) { m_font = font; }

    [[nodiscard]] TRasterOp RasterOp() const { return m_rop; }
    virtual void SetRasterOp(TRasterOp rop) { m_rop = rop; }

    [[nodiscard]] TPoint PenPos() const { return m_penPos; }

    // The device's bounds and the clip box (the current clip rectangle within those bounds).
    [[nodiscard]] virtual TRect DeviceRect() const = 0;
    [[nodiscard]] TRect ClipRect() const;
    // Restricts drawing to r (within the device); ResetClip lifts it.
    virtual void SetClipRect(const TRect& r);
    virtual void ResetClip();
    [[nodiscard]] bool HasClip() const { return m_hasClip; }

    // --- drawing ---
    virtual void MoveTo(int x, int y) { m_penPos = {x, y}; }
    // Line from the pen position to (x, y) without its last pixel; the pen position moves there.
    virtual void LineTo(int x, int y) = 0;
    // One continuous stroke through the points; only the very last pixel is left out.
    virtual void Polyline(const std::vector<TPoint>& pts) = 0;
    // Filled with the brush (alternate fill) and outlined with the pen.
    virtual void Polygon(const std::vector<TPoint>& pts) = 0;
    // 3n + 1 points: a start point and n cubic sections of three points each; pen only.
    virtual void PolyBezier(const std::vector<TPoint>& pts) = 0;
    // The same with sub-pixel points, for curves that have to lie on their true course; a device
    // of whole pixels gets the rounded points.
    virtual void PolyBezierF(const std::vector<QPointF>& pts);
    // Ellipse inscribed in the box (left, top) - (right, bottom), right and bottom exclusive.
    virtual void Ellipse(int left, int top, int right, int bottom) = 0;
    // Arc of the ellipse in the box, counter-clockwise from the ray towards (x3, y3) to the ray
    // towards (x4, y4); equal rays give the whole ellipse. Pen only.
    virtual void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) = 0;
    // As Arc, closed by two radii to the centre and filled with the brush.
    virtual void Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) = 0;
    // Outline with the pen, inside with the brush; right and bottom exclusive.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fills r with the brush, no outline.
    virtual void FillRect(const TRect& r) = 0;
    // Text with its top-left corner at (x, y) in the font's colour, on the brush colour unless the
    // brush is clear; the pen position moves to (x + TextWidth(text), y).
    virtual void TextOut(int x, int y, const QString& text) = 0;
    // Text laid out elsewhere: its UTF-16 units advance by the given widths instead of the font's
    // own (a device that keeps text as text keeps it as one piece); the pen position moves by their
    // sum. Drawn here unit by unit.
    virtual void TextOutSpaced(int x, int y, const QString& text, const std::vector<int>& advances);
    [[nodiscard]] virtual int TextWidth(const QString& text) = 0;
    [[nodiscard]] virtual int TextHeight(const QString& text) = 0;
    [[nodiscard]] virtual TTextMetrics TextMetrics() = 0;
    // Copies the picture with its top-left corner at (x, y), or scaled into r.
    virtual void Draw(int x, int y, const QImage& image) = 0;
    virtual void StretchDraw(const TRect& r, const QImage& image) = 0;
    // The whole picture copied into the parallelogram whose upper-left, upper-right and lower-left
    // corners are given (an affine map of the picture's rectangle).
    virtual void DrawParallelogram(const QImage& image, TPoint upperLeft, TPoint upperRight, TPoint lowerLeft) = 0;

    // Pixel access; Pixel gives clNone outside the device or where the device cannot be read.
    [[nodiscard]] virtual TColor Pixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, TColor c) = 0;

protected:
    void SetPenPosition(TPoint p) { m_penPos = p; }
    [[nodiscard]] const TRect& StoredClip() const { return m_clip; }

private:
    TPen m_pen;
    TBrush m_brush;
    TFont m_font;
    TRasterOp m_rop = TRasterOp::Copy;
    TPoint m_penPos;
    TRect m_clip;
    bool m_hasClip = false;
};

// The canvas over a QPainter. Either it paints on a device it opens itself (a QImage: then pixel
// access works), or on a painter that the caller has begun (a widget's paint event, a printer).
// It paints antialiased, lines and text alike, except under a raster operation (XOR rubber bands
// must undo themselves exactly) and for single pixels.
class TPainterCanvas : public TCanvas {
public:
    explicit TPainterCanvas(QImage& image);
    TPainterCanvas(QPainter& painter, const TRect& deviceRect);
    // Fonts sized for dpi instead of the device's resolution: a printout whose drawing is already
    // scaled from screen to printer pixels keeps its text in proportion.
    TPainterCanvas(QPainter& painter, const TRect& deviceRect, int dpi);
    ~TPainterCanvas() override;

    [[nodiscard]] QPainter& Painter() { return *m_painter; }

    void SetPen(const TPen& pen) override;
    void SetBrush(const TBrush& brush) override;
    void SetFont(const TFont& font) override;
    void SetRasterOp(TRasterOp rop) override;
    [[nodiscard]] TRect DeviceRect() const override { return m_device; }
    void SetClipRect(const TRect& r) override;
    void ResetClip() override;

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
    void StrokeBezierPath(const QPainterPath& path);
    void StrokeWidePolyline(const QPolygon& poly);
    void ApplyPen();
    void ApplyBrush();
    void ApplyRasterOp();
    [[nodiscard]] int Dpi() const;
    // Runs a stroking call with the painter moved so that an antialiased outline of odd width
    // lies on pixel centres and covers the same whole pixels an aliased one would.
    template <class StrokeCall>
    void Stroke(StrokeCall draw);

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;
    QImage* m_image = nullptr;
    TRect m_device;
    int m_dpi = 0;   // 0: the device's
};

} // namespace planora
