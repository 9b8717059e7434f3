#pragma once
// Compares bytes with a golden file under the one golden policy (support_main/Golden.h).
#include "support_main/Golden.h"

namespace planora::test {

inline void ExpectMatchesGoldenText(const QString& relPath, const QByteArray& actual) { ExpectGoldenText(relPath, actual); }

} // namespace planora::test
