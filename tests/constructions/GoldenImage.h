#pragma once
// The golden-image comparison of the construction tests: the shared one, with their usual tolerance.
#include "support_main/GoldenImage.h"

namespace goldentest {

inline void ExpectGoldenImage(const QImage& screen, const char* name, double tolerance = 0.005)
{
    ExpectMatchesGoldenImage(screen, name, tolerance);
}

} // namespace goldentest
