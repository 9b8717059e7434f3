#pragma once
// Liang-Barsky line clipping, shared by the screen's line drawing and the metafile's cuts.
#include <algorithm>

namespace planora {

// Narrows [t0, t1] to the parameters of p + t d that lie in the box [x0, x1] x [y0, y1]; false
// when nothing is left.
inline bool ClipLineParams(double px, double py, double dx, double dy, double x0, double y0, double x1, double y1,
                           double& t0, double& t1)
{
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {px - x0, x1 - px, py - y0, y1 - py};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace planora
