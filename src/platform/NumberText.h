#pragma once
// Numbers as text, independent of the C locale. Files always use '.', the user interface uses the
// process decimal separator (one global, switched by DecimalSeparatorGuard). The general format
// reproduces the original class library: 15 significant digits, shortest form, upper-case "E".

#include <QChar>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <initializer_list>

namespace planora {

// The process decimal separator used by the user-interface conversions ('.' until set).
[[nodiscard]] QChar DecimalSeparator();
void SetDecimalSeparator(QChar sep);

// Switches the process decimal separator for one scope (a reader or writer that needs '.').
class DecimalSeparatorGuard {
public:
    explicit DecimalSeparatorGuard(QChar sep);
    ~DecimalSeparatorGuard();
    DecimalSeparatorGuard(const DecimalSeparatorGuard&) = delete;
    DecimalSeparatorGuard& operator=(const DecimalSeparatorGuard&) = delete;

private:
    QChar m_previous;
};

// General format: 15 significant digits, trailing zeros dropped; scientific ("1.5E20", "1E-5")
// when the decimal exponent is below -5 or above 14; "INF", "-INF", "NAN" for the non-finite.
[[nodiscard]] QString FloatToStr(double x);                 // process separator
[[nodiscard]] QString FloatToStr(double x, QChar sep);      // explicit separator ('.' for files)

// Fixed notation with the given number of decimals (rounded half away from zero on the
// 15-significant-digit decimal form, as the original library does).
[[nodiscard]] QString FloatToStrFixed(double x, int decimals);
[[nodiscard]] QString FloatToStrFixed(double x, int decimals, QChar sep);

// Shortest text that reads back to the same double, '.' separator ("0.1", "3.141592653589793").
[[nodiscard]] QString FloatToStrRoundTrip(double x);

// Format with the original library's semantics: %s %d %f %g %x %e %n %% with optional
// "-", width and ".precision" ("%.2f", "%5d", "%-8s"); %f without precision means 2 decimals,
// %g is the general format above, %x is upper-case hex. Arguments are type-checked at run time:
// a mismatch throws EConvertError. The format text is never user text.
[[nodiscard]] QString Format(const QString& fmt, std::initializer_list<QVariant> args);

// Strict conversions: the whole text (surrounding blanks allowed) must be a number. The float
// reader accepts the given separator only, digits, sign, one exponent ("e"/"E").
[[nodiscard]] bool TryStrToFloat(const QString& text, double& out);              // process sep
[[nodiscard]] bool TryStrToFloat(const QString& text, double& out, QChar sep);
[[nodiscard]] bool TryStrToInt(const QString& text, int& out);                   // decimal or $hex
[[nodiscard]] bool TryStrToInt64(const QString& text, std::int64_t& out);
// Throwing forms (EConvertError with a German message naming the text).
[[nodiscard]] double StrToFloat(const QString& text);
[[nodiscard]] int StrToInt(const QString& text);

// Rounding to integers: Round halves to even (the platform rounding); both are clamped to the
// int range and give 0 for NaN, never undefined behaviour.
[[nodiscard]] int Round(double x);
[[nodiscard]] std::int64_t Round64(double x);

} // namespace planora
