#pragma once
// Conic sections as six coefficients: the conic through five points, the analysis of a conic into
// kind, centre, axes, foci and characteristic lines, pole and polar, the intersections of a line
// or a second conic with a conic, and the affine map given by three point pairs. Failure is
// reported by the result; coordinate outputs are then left unwritten.
#include "math/MathBasics.h"
#include "math/Vector3.h"

#include <array>

namespace planora {

// (a, b, c, d, e, f) of a x^2 + 2 b x y + c y^2 + 2 d x + 2 e y + f = 0; the symmetric matrix is
// [[a, b, d], [b, c, e], [d, e, f]].
using TCoeff6 = std::array<double, 6>;

// (a11, a12, a21, a22, a31, a32) of x' = a11 x + a21 y + a31, y' = a12 x + a22 y + a32.
using TMatrix32 = std::array<double, 6>;

// Kind codes of AnalyzeConic (and of the conic objects).
enum ConicKind : int {
    ConicNone = 0,          // no real curve, or the analysis failed
    ConicParabola = 1,
    ConicParallelLines = 2,
    ConicDoubleLine = 3,
    ConicCrossingLines = 4,
    ConicHyperbola = 5,
    ConicPoint = 6,
    ConicEllipse = 7,
};

// The value of the conic's quadratic form at (x, y).
[[nodiscard]] double ConicValue(const TCoeff6& k, double x, double y);

// The conic through five points, scaled so that a >= 0 and (a, b, c) is small and whole when it can
// be (divided by the gcd of whole values), else of unit length. false without quadratic part.
[[nodiscard]] bool ConicThrough5Points(const TFloatPointList& pts, TCoeff6& coeff);

// Kind and shape of a conic (see ConicKind); true when the kind is not ConicNone. alpha is read
// as the previous angle, which steers the choice of the frame, and is always written. Which other
// outputs a kind writes: ellipse and hyperbola centre (x_m, y_m), a focus (x_n, y_n), the centre
// in the frame (hdx, hdy), the semi-axes a, b, the eccentricity and the axes (ellipse) or the
// asymptotes (hyperbola) as g1, g2; parabola the vertex (x_m, y_m), the axis direction (x_n, y_n),
// (hdx, hdy) = the vertex in the frame, a = 0, b = +-1, excen = the signed parameter p, g1 the
// directrix, g2 the axis; the line pairs their lines and points on them; a single point its
// position. Non-finite intermediate results make the kind ConicNone.
[[nodiscard]] bool AnalyzeConic(const TCoeff6& coeff, int& ConicType, double& x_m, double& y_m,
                                double& x_n, double& y_n, double& hdx, double& hdy, double& alpha,
                                double& a, double& b, double& excen, TVector3& g1, TVector3& g2);

// The pole of the line g with respect to the conic.
[[nodiscard]] bool ConicPoleOfLine(const TVector3& g, const TCoeff6& coeff, double& px, double& py);
// The polar of (x, y) as a line with unit normal (g's tag is not touched).
[[nodiscard]] bool ConicPolarOfPoint(const TCoeff6& coeff, double x, double y, TVector3& g);

// Intersections of a line (X x + Y y + Z = 0) with a conic: ok1 with at least one point, ok2 with
// two; a tangent gives only point 1.
void IntersectLineConic(const TCoeff6& coeff, const TVector3& g, double& x1, double& y1,
                        double& x2, double& y2, bool& ok1, bool& ok2);

// Up to four intersections of two conics; ok[i] tells whether pts[i] holds one.
void IntersectConics(const TCoeff6& coeff1, const TCoeff6& coeff2, std::array<TFloatPoint, 4>& pts,
                     std::array<bool, 4>& ok);

// The affine map taking src[i] to dst[i] (three pairs); false when the source points are
// collinear.
[[nodiscard]] bool AffineMapFrom3Pairs(const TFloatPointList& src, const TFloatPointList& dst,
                                       TMatrix32& m);

} // namespace planora
