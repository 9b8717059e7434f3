#pragma once
// The plain drawing routines every drawing object paints with: lines across the view, clipped and
// styled segments, circles and arcs with the system's own dash patterns, rectangles, point marks
// and short tagged labels, plus colour, bitmap and rectangle helpers. Coordinates are screen
// pixels as reals, rounded at the last moment; nothing beyond MaxGDICoord reaches the device.
// Dash patterns are drawn by these routines themselves where the device cannot be trusted (wide
// pens, printers, the clipboard: IntLineStyleActive, IntCurveStyleActive); dash lengths are
// fractions of UnitLen, the pixels per world centimetre, so they keep their size on every device.
// Nothing here throws or keeps state.
#include "math/MathBasics.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QRegion>

namespace planora {

// The device width of a pen of the given screen width on an output drawn at scale times the
// screen's size (a width of 1 is the screen's width, so it grows with the output), at least 1.
[[nodiscard]] int ScaledPenWidth(int width, double scale);

// The straight line through two points, across the canvas's clip rectangle.
void DrawLongLine(TCanvas& canvas, double x1, double y1, double x2, double y2);
// The segment cut to the clip rectangle, drawn with the current pen.
void DrawClippedSegment(TCanvas& canvas, double x1, double y1, double x2, double y2);
// A segment in pen style penStyle (0 solid .. 4 dash-dot-dot).
void DrawStyledSegment(TCanvas& canvas, int penStyle, double unitLen, double x1, double y1,
                       double x2, double y2);
// A circle or axis-parallel ellipse with centre (cx, cy); ry carries the sign of the view's y scale.
// samples (may be null) are points of the circle in screen coordinates.
void DrawCircle(TCanvas& canvas, int penStyle, const TFloatPointList* samples, double unitLen,
                double cx, double cy, double rx, double ry);
// The arc from startAngle to endAngle (radians, counter-clockwise on the screen).
void DrawArc(TCanvas& canvas, int penStyle, double unitLen, double scaleY, double cx, double cy,
             double rx, double ry, double startAngle, double endAngle);
// The screen direction of a world direction when the y axis is scaled by 1 / k against x.
[[nodiscard]] double ScreenAngle(double angle, double k);
void DrawStyledRect(TCanvas& canvas, int penStyle, double unitLen, double left, double top,
                    double right, double bottom);
// "+" and "x" marks of half size s in the pen's current style.
void DrawPlusMark(TCanvas& canvas, double unitLen, double x, double y, double s);
void DrawCrossMark(TCanvas& canvas, double unitLen, double x, double y, double s);
// A short text with the tags sub, sup, b, i, u and font (face, size), top-left corner at (x, y);
// returns the x where the text ends.
int DrawHTMLText(TCanvas& canvas, int x, int y, const QString& text);

// Colour helpers (system colours are turned into RGB first).
[[nodiscard]] TColor LightenColor(TColor c, double factor);
[[nodiscard]] TColor DarkenColor(TColor c, double factor);
[[nodiscard]] int ColorDistance(TColor c1, TColor c2);
[[nodiscard]] TColor EnsureContrastMin(TColor c, TColor background, int threshold);
[[nodiscard]] TColor EnsureContrast(TColor c, TColor background);
// 0, 1, 4, 8, 15, 16, 24, 32 bits per pixel give 0..7, anything else 8.
[[nodiscard]] int ColorDepthIndexOfBits(int bitsPerPixel);
// The index of the primary screen's colour depth.
[[nodiscard]] int GetColorDepthIndex();

// Bitmap helpers; a null pointer or a null image does nothing.
void FillBitmap(QImage* bitmap, TColor colour);
void RecolorBitmap(QImage* bitmap, TColor background, TColor oldColour, TColor newColour);
// Crops to the content: transparent is the colour that counts as empty; the overload without it
// takes the bottom-left pixel, as the platform's bitmaps do.
void CropToContent(const QImage* source, QImage& dest, TColor transparent);
void CropToContent(const QImage* source, QImage& dest);

void ShrinkRect(const TRect& source, int d, TRect& dest);
void KeepRectInside(const TRect& bounds, const TRect& inner, TPoint& topLeft);
[[nodiscard]] int RegionArea(const QRegion* region);

} // namespace planora
