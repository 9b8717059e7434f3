#pragma once
// Plain routines on lines, circles, polygons and rectangles: Hesse normal forms, feet of
// perpendiculars, parameters, distances, intersections, circumcentre, centroid and clipping.
// Coordinates are world centimetres unless pixels are named. Degenerate input gives a false result
// or false flags and leaves the coordinate outputs unwritten; nothing throws except the two
// consistency checks of ProjectAlongLines and DistPt2OriArc, which catch a caller's error.
//
// A Hesse line is a TVector3 (X, Y, Z) meaning X x + Y y + Z = 0 with (X, Y) normally a unit
// normal. "Left of P1 -> P2" is the side of the normal (-(y2 - y1), x2 - x1) (world y points up).
#include "math/MathBasics.h"
#include "math/Vector3.h"
#include "platform/Rect.h"

#include <array>

namespace planora {

// --- Hesse lines ---

// The line through (x, y) with direction (dx, dy), its normal pointing left of the direction.
[[nodiscard]] bool HesseLineByPointDir(double x, double y, double dx, double dy, TVector3& g);
[[nodiscard]] bool HesseLineByPointNormal(double x, double y, double nx, double ny, TVector3& g);
// d := (Y, -X); false when X and Y are both exactly 0.
[[nodiscard]] bool HesseLineDir(const TVector3& g, TFloatPoint& d);
// Two points one unit apart on g (tag 0 lines only).
[[nodiscard]] bool TwoPointsOfHesseLine(const TVector3& g, TFloatPoint& p, TFloatPoint& q);
[[nodiscard]] bool FootOnHesseLine(const TVector3& g, double x, double y, double& fx, double& fy);
// The parameter of (x, y) from (x0, y0) along (Y, -X), taken from the coordinate that moves more;
// false only for a line without normal.
[[nodiscard]] bool ParamOnHesseLine(const TVector3& g, double x0, double y0, double x, double y,
                                    double& t);
// (x0 + t Y, y0 - t X), the inverse of ParamOnHesseLine.
void PointOnHesseLine(const TVector3& g, double t, double x0, double y0, double& x, double& y);
[[nodiscard]] double DistPt2HesseLine(const TVector3& g, double x, double y);
void IntersectHesseLines(const TVector3& g1, const TVector3& g2, double& x, double& y, bool& ok);
// Splits (x, y) along two axes: A on g1 reached parallel to g2, B on g2 reached parallel to g1.
// Both lines must have unit normals (EConsistencyError otherwise).
[[nodiscard]] bool ProjectAlongLines(const TVector3& g1, const TVector3& g2, double x, double y,
                                     double& ax, double& ay, double& bx, double& by);
// The end points of the piece of g inside the world rectangle; a line that only touches a
// corner gives that corner twice.
void ClipHesseLineToRect(const TVector3& g, double xmin, double xmax, double ymin, double ymax,
                         double& x1, double& y1, double& x2, double& y2, bool& ok);

// --- lines through two points P1, P2 ---

// t with P = P1 + t (P2 - P1), from the coordinate of larger extent; false when that is <= Eps.
[[nodiscard]] bool ParamOnSegment(double x1, double y1, double x2, double y2, double px, double py,
                                  double& t);
// Foot of P on the line P1 P2; false unless abs(P2 - P1)^2 > DistEps.
[[nodiscard]] bool FootOfPerpendicular(double x1, double y1, double x2, double y2, double px,
                                       double py, double& fx, double& fy);
// Mirror image of P at the perpendicular bisector of P1 P2.
[[nodiscard]] bool MirrorAtPerpBisector(double x1, double y1, double x2, double y2, double px,
                                        double py, double& rx, double& ry);
// Distance of P from the line P1 P2; 10000 when P1 and P2 are within DistEps.
[[nodiscard]] double DistPt2Line(double x1, double y1, double x2, double y2, double px, double py);
[[nodiscard]] double DistPt2Segment(double x1, double y1, double x2, double y2, double px,
                                    double py);
[[nodiscard]] bool AreParallel(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4);
void IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                    double y4, double& x, double& y, bool& ok);

// --- triangles and circles ---

// Midpoint M and (unnormalised) direction (y2 - y1, x1 - x2); false when P1 = P2 within Eps.
[[nodiscard]] bool PerpBisector(double x1, double y1, double x2, double y2, double& mx, double& my,
                                double& dx, double& dy);
[[nodiscard]] bool Circumcenter(double x1, double y1, double x2, double y2, double x3, double y3,
                                double& cx, double& cy);
// Unit direction of the longest side of the triangle.
[[nodiscard]] bool LongestSideDir(double x1, double y1, double x2, double y2, double x3, double y3,
                                  double& ux, double& uy);
// len := hypot(dx, dy); (nx, ny) := (-dy, dx), divided by len when len > Eps.
void UnitNormal(double dx, double dy, double& len, double& nx, double& ny);
// The circle of a conic matrix (row by row) that is exactly a circle's: m[0] = m[4] = 1,
// m[1] = m[3] = 0.
[[nodiscard]] bool CircleFromMatrix(const std::array<double, 9>& m, double& cx, double& cy,
                                    double& r);
// Distance of P from the arc running counter-clockwise about the origin from S to E (all relative
// to the centre; abs(S) and abs(E) must agree within 1e-6, EConsistencyError otherwise).
[[nodiscard]] double DistPt2OriArc(double sx, double sy, double ex, double ey, double px,
                                   double py);
// Intersections of the line P1 P2 with the circle (M, r): point 1 comes first along P1 -> P2; a
// tangent gives the touching point twice. Both flags are true whenever points were delivered.
void IntersectLineCircle(double mx, double my, double r, double x1, double y1, double x2,
                         double y2, double& X1, double& Y1, double& X2, double& Y2, bool& ok1,
                         bool& ok2);
void IntersectCircles(double m1x, double m1y, double r1, double m2x, double m2y, double r2,
                      double& X1, double& Y1, double& X2, double& Y2, bool& ok1, bool& ok2);

// --- polygons and rectangles ---

// Centroid and signed area (positive counter-clockwise) of the first n points; the centroid is
// left unwritten for a polygon without area.
void PolygonCentroid(int n, const TFloatPointList& pts, double& cx, double& cy, double& area);
// The polygon of the part of the world rectangle left of the directed line P1 -> P2
// (counter-clockwise; empty when nothing of the rectangle is left of it).
void HalfPlaneInRect(TFloatPointList& poly, double x1, double y1, double x2, double y2, double xmin,
                     double ymin, double xmax, double ymax);
void NormalizeRect(const TRect& r, TRect& n);

// Outcodes of a pixel point (the border counts as outside).
inline constexpr int OutRight = 1;
inline constexpr int OutTop = 2;
inline constexpr int OutLeft = 4;
inline constexpr int OutBottom = 8;
// The sides of r beyond which (x, y) lies; with both false a point beyond a corner gets the one
// side it lies farther beyond (top or bottom on a tie).
[[nodiscard]] int RectOutcode(const TRect& r, int x, int y, bool both);
// The visible piece of the pixel segment P1 P2 in r: A to B with both flags, P1 to B with okB
// only, A to P2 with okA only; no flag when the segment lies wholly inside or wholly outside.
void ClipLineToRect(const TRect& r, double x1, double y1, double x2, double y2, double& ax,
                    double& ay, double& bx, double& by, bool& okA, bool& okB);
// Moves the inner pixel point (x, y) towards (ox, oy) until it lies just outside r.
void ApproachRectBorder(const TRect& r, double& x, double& y, double ox, double oy);

} // namespace planora
