#pragma once
// The German texts of the platform layer (conversion errors, help, reported exceptions), as
// resource strings in the id range 61000..61099.
#include <QString>

namespace planora {

enum PlatformTextId : int {
    PT_INVALID_FLOAT = 61000,      // "'%s' ist kein gültiger Gleitkommawert."
    PT_INVALID_INTEGER = 61001,    // "'%s' ist kein gültiger Integerwert."
    PT_INVALID_FORMAT = 61002,     // "Format '%s' ungültig oder nicht kompatibel mit Argument."
    PT_HELP_MISSING = 61003,       // help page not found
    PT_UNEXPECTED_ERROR = 61004,   // an exception caught at an event handler
};

// Registers the texts above (idempotent); called at start-up with the other subsystems' tables.
void RegisterPlatformTexts();
// The text of a platform id, also before RegisterPlatformTexts ran (the built-in default).
[[nodiscard]] QString PlatformText(PlatformTextId id);

} // namespace planora
