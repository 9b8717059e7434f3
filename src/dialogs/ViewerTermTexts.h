#pragma once
// The captions the viewer's value dialog takes by its mode besides the shared ones of the term
// dialogs (resource ids 24280-24299).
#include <QString>

namespace planora {

enum TViewerTermText : int {
    VT_FunctionTitle = 24280,   // " Funktions-Term f(x) = "
    VT_TermTitle,               // " Term : "
};

[[nodiscard]] QString ViewerTermText(int id);

} // namespace planora
