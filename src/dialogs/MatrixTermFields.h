#pragma once
// The matrix equation (x', y') = [[a11, a21], [a12, a22]]·(x, y) + (a31, a32) with its six
// coefficient fields, shared by the mapping edit dialog and the assistant's matrix page: the
// active field, the validity check in the order of the form and the six answers.
#include "dialogs/TermForm.h"

#include <array>

class QGridLayout;

namespace planora {

class TMatrixTermFields {
public:
    // The fields are made in form; check decides on leaving a field whether the terms are valid.
    TMatrixTermFields(TTermForm& form, TTermFormHost& host);

    [[nodiscard]] QGridLayout* Layout() const { return m_layout; }
    // Fields by matrix entry: column c (0, 1 linear part, 2 translation), row r.
    [[nodiscard]] TTermEdit& At(int c, int r) const;

    // The field becomes the active one, its line selected and the cursor at its end.
    void Enter(TTermEdit& field);
    // Every term compiles (and, with an edited object, names nothing that depends on it); at the
    // first one that does not, that field becomes active with the cursor at the error and the
    // warning is shown.
    bool AllValid(TGeoObj* edited);
    // The six plain texts go to the answers 0..5 in the order a11, a12, a21, a22, a31, a32.
    void HandOver();
    void SetEnabled(bool on);

    TTermEdit* FormatEdit1 = nullptr;   // a11
    TTermEdit* FormatEdit2 = nullptr;   // a12
    TTermEdit* FormatEdit3 = nullptr;   // a21
    TTermEdit* FormatEdit4 = nullptr;   // a22
    TTermEdit* FormatEdit5 = nullptr;   // a31
    TTermEdit* FormatEdit6 = nullptr;   // a32
    TTermEdit* ActEdit = nullptr;
    // Runs when a field is left, after its selection is removed.
    std::function<void()> OnExit;

private:
    // The plain text of the field's first line.
    [[nodiscard]] static QString PlainLine(TTermEdit& field);
    // In the order of the form: a11, a21, a22, a12, a31, a32.
    [[nodiscard]] std::array<TTermEdit*, 6> CheckOrder() const;

    TTermForm& m_form;
    TTermFormHost& m_host;
    QGridLayout* m_layout = nullptr;
    bool m_checking = false;
};

} // namespace planora
