#pragma once
// The drawing's fonts for the dialogs' formatted edits.
#include "platform/Canvas.h"

#include <QFont>

namespace planora {

// Name and point size of f (10 points when f has a pixel size only).
[[nodiscard]] TFont TFontOf(const QFont& f);

} // namespace planora
