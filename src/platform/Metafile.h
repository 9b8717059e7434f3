#pragma once
// Enhanced (EMF) and placeable Windows (WMF) metafiles written by this program itself.
//
// TMetafileCanvas is a TCanvas: the drawing code paints into it as into any canvas, and each call
// becomes one record (the canvas's semantics are those of the metafile's own graphics device, so
// lines, boxes, arcs and text need no translation). A canvas rather than a QPaintEngine: a paint
// engine would only see Qt's paths and pixmaps after the canvas had already turned arcs, pies and
// text into them, and would have to guess them back.
//
// The canvas keeps the calls as a list of operations with the pen, brush and font changes only
// where they change; EnhancedBytes and PlaceableBytes write that one list in either format, so both
// formats share the object handling (create, select, delete) and differ only in their records.
#include "platform/Canvas.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace planora {

enum class TMetaOpKind {
    Pen,
    Brush,
    Font,
    RasterOp,
    TextColor,
    TextBack,    // Args: opaque (0 or 1), colour
    Clip,        // Args: the clip rectangle (replaces an earlier one within the base clip)
    Unclip,      // back to the base clip
    MoveTo,
    LineTo,
    Polyline,
    Polygon,
    PolyBezier,
    Ellipse,
    Rectangle,
    Arc,
    Pie,
    Pixel,       // Args: x, y, colour
    Text,        // Args: x, y, then the advance of each UTF-16 unit
    Bitmap,      // Args: the destination rectangle; Image in ARGB32 (transparent parts kept)
};

struct TMetaOp {
    TMetaOpKind Kind = TMetaOpKind::MoveTo;
    std::vector<int> Args;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    int FontPixels = 0;   // the font's character height in device pixels
    QString Text;
    QImage Image;
};

class TMetafileCanvas : public TCanvas {
public:
    // The steps per Bezier section where a format or a cut turns the curve into a line.
    static constexpr int BezierSteps = 16;

    // A metafile whose device is width x height pixels of a screen with ppcmX x ppcmY pixels per
    // cm; the logical point origin lands on device (0, 0), and drawing is clipped to the device.
    TMetafileCanvas(int width, int height, TPoint origin, double ppcmX, double ppcmY);

    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] TPoint Origin() const { return m_origin; }
    [[nodiscard]] double PixPerCmX() const { return m_ppcmX; }
    [[nodiscard]] double PixPerCmY() const { return m_ppcmY; }
    [[nodiscard]] const std::vector<TMetaOp>& Ops() const { return m_ops; }

    // The enhanced metafile; its header's description is creator, NUL, description, NUL, NUL.
    [[nodiscard]] QByteArray EnhancedBytes(const QString& creator, const QString& description) const;
    // The placeable Windows metafile: 16-bit records, Beziers flattened, text in Windows-1252.
    [[nodiscard]] QByteArray PlaceableBytes() const;

    void SetClipRect(const TRect& r) override;
    void ResetClip() override;
    [[nodiscard]] TRect DeviceRect() const override;

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void Polyline(const std::vector<TPoint>& pts) override;
    void Polygon(const std::vector<TPoint>& pts) override;
    void PolyBezier(const std::vector<TPoint>& pts) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void Arc(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
    void Pie(int left, int top, int right, int bottom, int x3, int y3, int x4, int y4) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    using TCanvas::Rectangle;
    void FillRect(const TRect& r) override;
    void TextOut(int x, int y, const QString& text) override;
    void TextOutSpaced(int x, int y, const QString& text, const std::vector<int>& advances) override;
    [[nodiscard]] int TextWidth(const QString& text) override;
    [[nodiscard]] int TextHeight(const QString& text) override;
    [[nodiscard]] TTextMetrics TextMetrics() override;
    void Draw(int x, int y, const QImage& image) override;
    void StretchDraw(const TRect& r, const QImage& image) override;
    void DrawParallelogram(const QImage& image, TPoint upperLeft, TPoint upperRight, TPoint lowerLeft) override;
    [[nodiscard]] TColor Pixel(int x, int y) const override { return clNone; }
    void SetPixel(int x, int y, TColor c) override;

private:
    [[nodiscard]] int Dpi() const;
    // Whether a call painting into box (logical, right and bottom exclusive) can show at all: what
    // lies wholly outside the clip is left out of the file.
    [[nodiscard]] bool Shows(const TRect& box) const;
    void Push(TMetaOpKind kind, std::vector<int> args);
    // Brings the file's pen, brush and raster mode to the canvas's (only where they differ).
    void SyncPen(const TPen& pen);
    void SyncShapeState(const TPen& pen);
    void SyncTextState();
    void Shape(TMetaOpKind kind, std::vector<int> args, const TRect& box);
    // The pixels the file may draw on: the clip's, right and bottom included. Nothing written
    // lies outside it (readers that fit the drawn content would distort the picture).
    [[nodiscard]] TRect DrawArea() const;
    void ClippedPolyline(const std::vector<TPoint>& pts);
    void ClippedPolygon(const std::vector<TPoint>& pts);
    void Bitmap(const TRect& dest, const QImage& image);

    int m_width;
    int m_height;
    TPoint m_origin;
    double m_ppcmX;
    double m_ppcmY;
    std::vector<TMetaOp> m_ops;
    // What the file holds so far (valid once written).
    TPen m_filePen;
    TBrush m_fileBrush;
    TFont m_fileFont;
    TRasterOp m_fileRop = TRasterOp::Copy;
    TColor m_fileTextColor = clBlack;
    std::vector<int> m_fileTextBack;
    bool m_penValid = false, m_brushValid = false, m_fontValid = false, m_textColorValid = false;
    TPoint m_filePos;   // the file's current position (MoveTo and LineTo only)
};

// The writer side: one record kind per function. TMetafileCanvas walks its operations over one
// of these (the enhanced or the placeable one) and handles the object slots itself.
class TMetaRecordSink {
public:
    virtual ~TMetaRecordSink() = default;
    virtual void Setup(int width, int height, TPoint origin) = 0;   // mapping, clip, window
    virtual void SaveDC() = 0;
    virtual void RestoreDC() = 0;
    virtual void IntersectClip(const TRect& r) = 0;
    virtual void CreatePen(int slot, const TPen& pen) = 0;
    virtual void CreateBrush(int slot, const TBrush& brush) = 0;
    // Selects the format's stock null brush, which every reader leaves unfilled; false when the
    // format has none (a null brush is created then).
    [[nodiscard]] virtual bool SelectNullBrush() = 0;
    virtual void CreateFont(int slot, const TFont& font, int pixels) = 0;
    virtual void Select(int slot) = 0;
    virtual void Delete(int slot) = 0;
    virtual void RasterOp(int rop2) = 0;
    virtual void TextColor(TColor c) = 0;
    virtual void TextBack(bool opaque, TColor c) = 0;
    virtual void MoveTo(TPoint p) = 0;
    virtual void LineTo(TPoint p) = 0;
    virtual void Poly(TMetaOpKind kind, const std::vector<TPoint>& pts) = 0;
    virtual void Box(TMetaOpKind kind, const TRect& r) = 0;   // ellipse or rectangle
    virtual void ArcPie(TMetaOpKind kind, const TRect& r, TPoint from, TPoint to) = 0;
    virtual void Pixel(TPoint p, TColor c) = 0;
    virtual void Text(TPoint p, const QString& text, const std::vector<int>& dx) = 0;
    virtual void Bitmap(const TRect& dest, const QImage& argb) = 0;
    [[nodiscard]] virtual QByteArray Finish(int handles) = 0;
};

// 16-bit and 32-bit record fields: a value out of range is clamped, never wrapped.
[[nodiscard]] std::int16_t ClampToInt16(long long v);
[[nodiscard]] std::int32_t ClampToInt32(long long v);

// The BITMAPINFOHEADER and bottom-up rows of a picture: 32 bits premultiplied (alpha kept) or 24 bits.
[[nodiscard]] qsizetype DibRowBytes(int width, int bits);
[[nodiscard]] QByteArray DibHeader(const QImage& image, int bits);
[[nodiscard]] QByteArray DibRows(const QImage& image, int bits);

} // namespace planora
