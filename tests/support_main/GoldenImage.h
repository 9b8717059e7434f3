#pragma once
// Compares an offscreen image with a golden image under the one golden policy (support_main/Golden.h).
#include "support_main/Golden.h"

inline void ExpectMatchesGoldenImage(const QImage& image, const char* name, double maxDifferingShare)
{
    planora::test::ExpectGoldenImage(QString::fromUtf8(name), image, maxDifferingShare);
}
