#pragma once
// Shapes cut to the pixels a metafile may draw on. Readers that size their picture from the drawn
// content instead of the file's frame (libwmf's among them) distort the whole picture when a curve
// reaches outside, however the file clips: so what lies outside is never written.
//
// An area is a rectangle of pixels with its right and bottom edges included; every point these
// functions return lies within it.
#include "platform/Rect.h"

#include <vector>

namespace planora {

// Whether every point lies within the area.
[[nodiscard]] bool WithinArea(const std::vector<TPoint>& pts, const TRect& area);
// The segment from a to b cut to the area; false when nothing of it lies within.
[[nodiscard]] bool ClipSegmentToArea(TPoint& a, TPoint& b, const TRect& area);
// The runs of a polyline within the area, each cut where it leaves and enters it (the polyline
// itself when it lies within).
[[nodiscard]] std::vector<std::vector<TPoint>> ClipPolylineToArea(const std::vector<TPoint>& pts, const TRect& area);
// The part of a filled polygon within the area (its outline follows the area's edge there).
[[nodiscard]] std::vector<TPoint> ClipPolygonToArea(const std::vector<TPoint>& pts, const TRect& area);

// A chain of cubic Bezier sections (1 + 3n points) as a polyline of steps points per section.
[[nodiscard]] std::vector<TPoint> FlattenBeziers(const std::vector<TPoint>& pts, int steps);
// The outline of the ellipse in the box (right and bottom exclusive, as the device draws it), or
// of its arc counter-clockwise on the screen from the ray through from to the ray through to,
// as a polyline; the whole ellipse when both rays are one.
[[nodiscard]] std::vector<TPoint> EllipseOutline(const TRect& box, bool whole, TPoint from, TPoint to);

} // namespace planora
