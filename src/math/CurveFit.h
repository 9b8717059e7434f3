#pragma once
// Least-squares recognition of standard curves in a sample list: a straight line, a circle or a
// conic fitted to the samples' X, Y. Each returns false when the samples do not allow a fit and
// then leaves its out parameters unwritten.
#include "math/Conic.h"
#include "math/Vector3.h"

namespace planora {

// Line through samples with tag >= 0 (needs at least 7 entries in the list). r is the correlation
// quality (1 for a perfect line), dir the unit direction, foot the foot of the perpendicular from
// the origin on the line; both with Z = 0 and tag 0.
[[nodiscard]] bool FitLine(const TVector3List& list, double& r, TVector3& foot, TVector3& dir);

// Circle through the valid samples (needs more than 7 entries): the centre is the mean of the
// circumcentres of spread sample triples, the radius the mean distance; quality is 1 minus the
// standard deviation of the distances (at least 0). Only X and Y of centre are written.
[[nodiscard]] bool FitCircle(const TVector3List& list, double& quality, TVector3& centre, double& radius);

// Conic through five valid samples spread along the list; quality is 1 minus the mean absolute
// value of the scaled conic at the valid samples (at least 0).
[[nodiscard]] bool FitConic(const TVector3List& list, double& quality, TCoeff6& coeff);

} // namespace planora
