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
    PT_REPLACE_FILE = 61005,       // the question before a file is replaced
    // message box captions by kind
    PT_CAPTION_WARNING = 61010,
    PT_CAPTION_ERROR = 61011,
    PT_CAPTION_INFORMATION = 61012,
    PT_CAPTION_CONFIRMATION = 61013,
    // message box buttons, in the order of MsgDlgBtn
    PT_BUTTON_YES = 61020,
    PT_BUTTON_NO = 61021,
    PT_BUTTON_OK = 61022,
    PT_BUTTON_CANCEL = 61023,
    PT_BUTTON_ABORT = 61024,
    PT_BUTTON_RETRY = 61025,
    PT_BUTTON_IGNORE = 61026,
    PT_BUTTON_ALL = 61027,
    PT_BUTTON_NO_TO_ALL = 61028,
    PT_BUTTON_YES_TO_ALL = 61029,
    PT_BUTTON_HELP = 61030,
    // the progress window of long work, by its kind
    PT_PROGRESS_LOAD = 61040,
    PT_PROGRESS_UPDATE = 61041,
    PT_PROGRESS_EXPORT = 61042,
    PT_PROGRESS_PRINT = 61043,
    PT_PROGRESS_COPY = 61044,
};

// Registers the texts above (idempotent); called at start-up with the other subsystems' tables.
void RegisterPlatformTexts();
// The text of a platform id, also before RegisterPlatformTexts ran (the built-in default).
[[nodiscard]] QString PlatformText(PlatformTextId id);

} // namespace planora
