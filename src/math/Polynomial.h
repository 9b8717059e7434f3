#pragma once
// Real roots of polynomials of degree 2, 3 and 4, refined by Newton steps. Unused root outputs are
// left unwritten; the count says how many of x1.. hold roots.
namespace planora {

// Roots of a x^2 + b x + c = 0: 2, 1 or 0 roots; -1 when every coefficient vanishes (every x
// solves). With two roots x1 comes from the cancellation-free form; a vanishing constant term makes
// the root of smaller magnitude exactly 0.
[[nodiscard]] int SolveQuadratic(double a, double b, double c, double& x1, double& x2);

// Roots of c3 x^3 + c2 x^2 + c1 x + c0 = 0 (0..3, or -1 as from SolveQuadratic when c3 vanishes).
// Three roots come in the order of the trigonometric formula, not sorted.
[[nodiscard]] int SolveCubic(double c3, double c2, double c1, double c0, double& x1, double& x2,
                             double& x3);

// Roots of the quartic in ascending order, duplicates merged (0..4; -1 as from SolveQuadratic when
// the quartic degenerates to the zero polynomial).
[[nodiscard]] int SolveQuartic(double c4, double c3, double c2, double c1, double c0, double& x1,
                               double& x2, double& x3, double& x4);

} // namespace planora
