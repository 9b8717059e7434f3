#pragma once
// Single-line edit controls for numbers: TIntEdit (32-bit integers) and TFloatEdit (reals). They
// filter typed characters so only a plausible number can be entered and keep the last valid value.
// The text is the truth; Value follows it whenever it is a number. Keys that type no character
// (arrows, Delete, Return, Tab, shortcuts) are left to the line edit unfiltered, so Return still
// reaches a dialog's default button.
#include <QLineEdit>

namespace planora {

// The strict number grammars of both controls. A float text may use "," for "."; it must be
// finite. Hexadecimal, "inf" and "nan" are no numbers; integers must fit 32 bits.
[[nodiscard]] bool ParseIntEditText(const QString& text, int& out);
[[nodiscard]] bool ParseFloatEditText(const QString& text, double& out);

class TIntEdit : public QLineEdit {
public:
    explicit TIntEdit(QWidget* parent = nullptr, const QString& text = {});

    // The number of the text; for a text that is no number the last valid value, after the German
    // complaint, and the control takes the focus.
    [[nodiscard]] int Value();
    void SetValue(int v);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FValue = 0;
};

class TFloatEdit : public QLineEdit {
public:
    explicit TFloatEdit(QWidget* parent = nullptr, const QString& text = {});

    [[nodiscard]] double Value();
    // The general form with 15 significant digits.
    void SetValue(double v);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double FValue = 0;
};

} // namespace planora
