#pragma once
// Numbers as text, independent of the C locale. Files always use '.', the user interface uses the
// process decimal separator (one global, switched by DecimalSeparatorGuard). The general format
// is the one every drawing file and dialog uses: 15 significant digits, shortest form, upper-case "E".

#include <QChar>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace planora {

// The process decimal separator used by the user-interface conversions ('.' until set).
[[nodiscard]] QChar DecimalSeparator();
void SetDecimalSeparator(QChar sep);
// The process thousands separator, used only by the number format (%n); a null QChar means none
// (the start value).
[[nodiscard]] QChar ThousandSeparator();
void SetThousandSeparator(QChar sep);

// Sets the number format for one scope (a file reader or writer): the given decimal separator and
// no thousands separator; the previous values come back at the end of the scope, also on errors.
class DecimalSeparatorGuard {
public:
    explicit DecimalSeparatorGuard(QChar sep);
    ~DecimalSeparatorGuard();
    DecimalSeparatorGuard(const DecimalSeparatorGuard&) = delete;
    DecimalSeparatorGuard& operator=(const DecimalSeparatorGuard&) = delete;

private:
    QChar m_previous;
    QChar m_previousThousands;
};

// A file reader's number format for its run: "." and no thousands separator, as
// DecimalSeparatorGuard; a reader inside another (the drawing inside an Intergeo archive) keeps
// the format the outermost one found, which ShownNumberFormat gives back.
class FileNumberFormat {
public:
    FileNumberFormat();
    ~FileNumberFormat();
    FileNumberFormat(const FileNumberFormat&) = delete;
    FileNumberFormat& operator=(const FileNumberFormat&) = delete;

private:
    DecimalSeparatorGuard m_guard;
};

// Inside a file reader's run, the number format the user interface had before it for one scope:
// the texts that reading's first update computes (measurements, sliders, term values) are shown,
// not written. Outside a reader nothing changes.
class ShownNumberFormat {
public:
    ShownNumberFormat();
    ~ShownNumberFormat();
    ShownNumberFormat(const ShownNumberFormat&) = delete;
    ShownNumberFormat& operator=(const ShownNumberFormat&) = delete;

private:
    QChar m_previous;
    QChar m_previousThousands;
};

// The float formats of files and dialogs (FloatToStrF). Precision is the number of
// significant digits (1..18), Digits means:
//   General:  shortest form with at most Precision digits, trailing zeros dropped; scientific when
//             the value needs more than Precision digits before the point or is below 1E-4
//             (0.0001 stays, 0.00001 gives 1E-5); Digits is the minimum count of exponent digits
//             and the exponent has a sign only when negative ("1E15", "1.5E-7").
//   Exponent: "d.dddE+ddd" with Precision digits in all (zeros kept), exponent always signed with
//             at least Digits (0..4) digits.
//   Fixed:    Digits decimals (0..18), the value first rounded to Precision significant digits;
//             scientific as General when the integer part has more than Precision digits.
//   Number:   Fixed with the thousands separator in the integer part.
// Rounding is half away from zero on the value's 18-digit decimal form, so that files written
// before read back to the same text; a result that rounds to zero carries no sign. Non-finite values give "INF",
// "-INF" and "NAN".
enum class FloatFormat { General, Exponent, Fixed, Number };
[[nodiscard]] QString FloatToStrF(double x, FloatFormat format, int precision, int digits);  // process sep
[[nodiscard]] QString FloatToStrF(double x, FloatFormat format, int precision, int digits, QChar sep);

// General format with 15 significant digits (FloatToStrF(x, General, 15, 0)): "0.1", "1E15",
// "123456789012345", "1.23456789012346E17", "1E-5"; -0 gives "0".
[[nodiscard]] QString FloatToStr(double x);                 // process separator
[[nodiscard]] QString FloatToStr(double x, QChar sep);      // explicit separator ('.' for files)

// Fixed notation with the given number of decimals (FloatToStrF(x, Fixed, 15, decimals)).
[[nodiscard]] QString FloatToStrFixed(double x, int decimals);
[[nodiscard]] QString FloatToStrFixed(double x, int decimals, QChar sep);

// Shortest text that reads back to the same double, '.' separator ("0.1", "3.141592653589793").
[[nodiscard]] QString FloatToStrRoundTrip(double x);

// Format with the directives the program's texts use: %s %d %u %f %g %x %e %n %% with optional
// "index:", "-", width and ".precision", "*" taking width or precision from the arguments
// ("%.2f", "%5d", "%-8s", "%0:s"). %d and %u pad to the precision with zeros, %x is upper-case
// hex of the 32- or 64-bit pattern, %s cuts at the precision, %f and %n default to 2 decimals,
// %e and %g to 15 digits (%g is the general format). Integer formats take integer arguments, float
// formats float arguments, %s texts and characters; a mismatch, a missing argument or a bad format
// throws EConvertError. The format text is never user text.
[[nodiscard]] QString Format(const QString& fmt, std::initializer_list<QVariant> args);

// Strict conversions: the whole text (surrounding blanks allowed) must be a number. The float
// reader accepts the given separator only, digits, sign, one exponent ("e"/"E").
[[nodiscard]] bool TryStrToFloat(const QString& text, double& out);              // process sep
[[nodiscard]] bool TryStrToFloat(const QString& text, double& out, QChar sep);
// The same strict syntax on ASCII text with '.' as separator, without blanks around it.
[[nodiscard]] bool TryCharsToFloat(std::string_view text, double& out);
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
