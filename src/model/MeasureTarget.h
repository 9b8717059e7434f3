#pragma once
// What a drawing object writes its term reference into when it is clicked while a term is typed:
// an edit field that takes HTML-subset text at its caret. The model knows no widget; the term
// fields of the dialogs implement it.
#include <QString>

namespace planora {

class TMeasureTarget {
public:
    virtual ~TMeasureTarget() = default;
    // Inserts html at the caret and leaves the caret behind it.
    virtual void PasteHTMLAtCaret(const QString& html) = 0;
};

} // namespace planora
