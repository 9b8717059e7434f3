#pragma once
// The bit of NC_REFRESH (GeoConstants.h) that a drawing posts to its host window when an object
// erased itself from the screen: the host flushes the drawing (FlushBackBuffer) once the command
// that erased is done, so that no erase stays on screen until some later repaint.
#include "platform/HostMessages.h"

namespace planora {

inline constexpr MsgParam RF_DRAWING_ERASED = 8;

} // namespace planora
