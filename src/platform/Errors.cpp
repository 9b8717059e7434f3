#include "platform/Errors.h"
// The hierarchy is header-only; this unit anchors the platform library until its other files land.
