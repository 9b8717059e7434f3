/*
 * Turns numbers into text and text into numbers, and fills in printf-like format strings.
 * Floating-point output goes through FloatToStrF, where a value becomes decimal digits with an
 * exponent that the layout functions then place around the separator. Input takes the opposite
 * way: text is reduced to plain ASCII, its syntax is checked, and std::from_chars does the
 * conversion. The separators are globals shared by all callers that do not pass their own. The
 * guard classes change them for a scope and put them back in their destructors, so guards must end
 * in the reverse order of their creation.
 */
#include "platform/NumberText.h"

#include "platform/Errors.h"
#include "platform/PlatformTexts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace planora {

namespace {

QChar g_decimalSeparator = QLatin1Char('.');
// A null character means that digits are not grouped.
QChar g_thousandSeparator;

constexpr int MaxPrecision = 18;   // digits of the decimal form that rounding works on
constexpr int MaxDecimals = 18;
// Not a real limit but a marker that ToDecimal compares with, so that only the significant digits
// count.
constexpr int Unlimited = 9999;

// A finite value as 0.d1d2d3... * 10^exponent; digits without trailing zeros, empty for zero.
struct DecimalForm {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// The value rounded to at most `precision` significant digits and, when decimals is not
// Unlimited, to that many digits after the point; halves away from zero on the 18-digit form.
DecimalForm ToDecimal(double x, int precision, int decimals)
{
    DecimalForm d;
    // Also true for -0.0, which therefore loses its sign.
    if (x == 0.0)
        return d;
    char buf[64];
    // One digit before the point and 17 after it make the 18 digits, in the form "d.ddde+XX".
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific,
                                   MaxPrecision - 1);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    // The added 1 accounts for moving the point from behind the first digit to before it.
    int exponent = std::stoi(text.substr(ePos + 1)) + 1;

    int keep = std::min(precision, MaxPrecision);
    // The digits before the point plus the wanted decimals: 12.625 with 2 decimals has exponent 2
    // and keeps 4 digits. The fifth is a 5, so the result is 12.63.
    if (decimals != Unlimited)
        keep = std::min(keep, exponent + decimals);
    // The first digit lies at least two places beyond the last one shown, so the value rounds to
    // zero: 0.004 with one decimal gives -2 + 1 = -1. A keep of 0 goes on, since 0.06 must still
    // become 0.1.
    if (keep < 0)
        return d;
    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            // The carry runs to the left through nines, turning each into a zero.
            while (i >= 0 && digits[i] == '9')
                digits[i--] = '0';
            if (i >= 0)
                ++digits[i];
            else {
                // The carry has passed the first digit, or none was kept. 9.99 with one decimal
                // becomes "00", then "10" with exponent 2, which is 10.
                digits.insert(digits.begin(), '1');
                digits.resize(std::max(keep, 1));
                ++exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Returns the untouched zero without a sign, so -0.001 with two decimals reads "0.00" and not
    // "-0.00".
    if (digits.empty())
        return d;
    d.negative = x < 0;
    d.digits = std::move(digits);
    d.exponent = exponent;
    return d;
}

QString NonFinite(double x)
{
    // Has to come first, as a NaN is not below zero and would otherwise be reported as INF.
    if (std::isnan(x))
        return QStringLiteral("NAN");
    return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString ExponentText(int exponent, bool alwaysSigned, int minDigits)
{
    QString s = QString::number(std::abs(exponent));
    // Zeros are added before the sign is, so they end up between sign and digits, as in "E+005".
    if (s.size() < minDigits)
        s.prepend(QString(minDigits - s.size(), QLatin1Char('0')));
    if (exponent < 0)
        s.prepend(QLatin1Char('-'));
    else if (alwaysSigned)
        s.prepend(QLatin1Char('+'));
    return QLatin1Char('E') + s;
}

QString Sign(const DecimalForm& d) { return d.negative ? QStringLiteral("-") : QString(); }

// "d.ddd" from the digits, padded with zeros to `count` digits when count > digits.
QString Mantissa(const DecimalForm& d, int count, QChar sep)
{
    // Zero has no digits in the decimal form, but the text needs at least one. A count of 0 means
    // no padding.
    std::string digits = d.digits.empty() ? std::string("0") : d.digits;
    if (static_cast<int>(digits.size()) < count)
        digits.append(count - digits.size(), '0');
    QString s = QString::fromLatin1(digits.data(), 1);
    if (digits.size() > 1)
        s += sep + QString::fromLatin1(digits.data() + 1, static_cast<int>(digits.size()) - 1);
    return s;
}

QString FormatScientificGeneral(const DecimalForm& d, int expDigits, QChar sep)
{
    // The decimal form puts the point before the first digit and the text puts it after, hence the
    // exponent less 1: 1e20 has exponent 21 and reads "1E20".
    return Sign(d) + Mantissa(d, 0, sep) + ExponentText(d.exponent - 1, false, expDigits);
}

// The digit at position i of 0.d1d2... (0-based from the point's right), zero outside.
char DigitAt(const DecimalForm& d, int i)
{
    // For 1234.5 with exponent 4, i = -4 gives the leading 1 and i = 0 the 5 after the point.
    const int index = i + d.exponent;   // index into digits of the digit i places right of the point
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

QString IntegerPart(const DecimalForm& d, QChar thousands)
{
    QString s;
    for (int i = -d.exponent; i < 0; ++i) {
        // -i counts the digits still to come, this one included. In 1234567 separators go in at 6
        // and 3, giving 1,234,567; the test for an empty text keeps 123456 from starting with one.
        if (!thousands.isNull() && !s.isEmpty() && (-i) % 3 == 0)
            s += thousands;
        s += QLatin1Char(DigitAt(d, i));
    }
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// The form ToDecimal gives for `precision` significant digits and no limit of decimals, taken from
// the shortest digits that read back as x when there are no more of them than `precision` <= 15:
// a normal double lies well within half a unit of the 15th digit of that shortest form, so rounding
// the 18-digit form gives the same digits, and the shortest form costs far less. False
// when the shortest form does not settle it.
bool ShortestDecimal(double x, int precision, DecimalForm& d)
{
    const double a = std::fabs(x);
    // Written as a negation so that a NaN is refused too, along with zero, subnormal and infinite
    // values.
    if (precision > 15 || !(a >= std::numeric_limits<double>::min()) || a > std::numeric_limits<double>::max())
        return false;
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    const char* const e = std::find(buf, res.ptr, 'e');
    std::string digits(1, buf[0]);
    // A single digit comes without a point, as in "1e+20", and then there is nothing more to copy.
    if (e - buf > 2)
        digits.append(buf + 2, static_cast<size_t>(e - buf - 2));
    // 0.1 + 0.2 needs 17 digits to read back, more than the 15 allowed, so it is left to
    // ToDecimal.
    if (static_cast<int>(digits.size()) > precision)
        return false;
    int exponent = 0;
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over.
    std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exponent);
    d.negative = x < 0;
    d.digits = std::move(digits);
    d.exponent = exponent + 1;
    return true;
}

QString FormatGeneral(double x, int precision, int expDigits, QChar sep)
{
    DecimalForm d;
    if (x != 0.0 && !ShortestDecimal(x, precision, d))
        d = ToDecimal(x, precision, Unlimited);
    if (d.digits.empty())
        return QStringLiteral("0");
    // At precision 15, 1e14 is written out in full while 1e15 has exponent 16 and becomes "1E15".
    // At the small end 0.0001 is written out and 0.00001 becomes "1E-5".
    if (d.exponent > precision || d.exponent < -3)
        return FormatScientificGeneral(d, expDigits, sep);
    // At most a sign, 18 digits before the point, the point and 3 + 18 digits after it.
    char16_t text[48];
    int n = 0;
    if (d.negative)
        text[n++] = u'-';
    if (d.exponent <= 0)
        text[n++] = u'0';
    for (int i = -d.exponent; i < 0; ++i)
        text[n++] = static_cast<char16_t>(DigitAt(d, i));
    // The digits that remain after the point: "5" with exponent -1 gives 1 + 1 = 2, so DigitAt
    // supplies the zero in 0.05.
    const int decimals = static_cast<int>(d.digits.size()) - d.exponent;
    if (decimals > 0) {
        text[n++] = sep.unicode();
        for (int i = 0; i < decimals; ++i)
            text[n++] = static_cast<char16_t>(DigitAt(d, i));
    }
    return QString(reinterpret_cast<const QChar*>(text), n);
}

QString FormatExponent(double x, int precision, int expDigits, QChar sep)
{
    const DecimalForm d = ToDecimal(x, precision, Unlimited);
    // The mantissa is filled up to the full precision: 1234.5 with 7 digits and a three-digit
    // exponent reads "1.234500E+003". Zero needs its own case, since its exponent of 0 would
    // otherwise be shown as -1.
    return Sign(d) + Mantissa(d, precision, sep) +
           ExponentText(d.digits.empty() ? 0 : d.exponent - 1, true, expDigits);
}

QString FormatFixed(double x, int precision, int decimals, QChar sep, QChar thousands)
{
    // Rounded to the significant digits alone, just to see whether the whole part fits into them.
    // If not, the number is written in scientific form and the wanted decimals are ignored.
    const DecimalForm whole = ToDecimal(x, precision, Unlimited);
    if (whole.exponent > precision)
        return FormatScientificGeneral(whole, 0, sep);
    // Starts from x again and not from the rounded form, so the value is not rounded twice.
    const DecimalForm d = ToDecimal(x, precision, decimals);
    QString s = Sign(d) + IntegerPart(d, thousands);
    if (decimals > 0) {
        s += sep;
        for (int i = 0; i < decimals; ++i)
            s += QLatin1Char(DigitAt(d, i));
    }
    return s;
}

[[noreturn]] void ThrowConvert(PlatformTextId id, const QString& text)
{
    throw EConvertError(PlatformText(id).replace(QStringLiteral("%s"), text));
}

// ---- text to number ----

// The text without surrounding blanks as ASCII with '.' for sep; empty when it holds anything
// that cannot be part of a number.
std::string NumberChars(const QString& text, QChar sep)
{
    const QString t = text.trimmed();
    std::string out;
    out.reserve(t.size());
    for (QChar c : t) {
        // The separator is tested before the point. With a comma as separator "1,5" becomes "1.5",
        // while the text "1.5" is refused.
        if (c == sep)
            out += '.';
        else if (c.unicode() < 128 && c != QLatin1Char('.'))
            out += static_cast<char>(c.unicode());
        else
            return {};
    }
    return out;
}

// sign? digits* ('.' digits*)? (e sign? digits+)? with at least one mantissa digit.
bool IsFloatSyntax(std::string_view s, int& decimalExponentEstimate)
{
    // This check must come before std::from_chars, which would also accept words such as "inf" and
    // "nan".
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    int mantissaDigits = 0, leadingPosition = 0, intDigits = 0;
    bool seenNonZero = false, afterPoint = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            ++mantissaDigits;
            if (!afterPoint)
                ++intDigits;
            if (c != '0' && !seenNonZero) {
                seenNonZero = true;
                leadingPosition = afterPoint ? -(mantissaDigits - intDigits) : intDigits;
            }
        } else if (c == '.' && !afterPoint)
            afterPoint = true;
        else
            break;
    }
    // A sign or a point alone is not a number, but "5." and ".5" are.
    if (mantissaDigits == 0)
        return false;
    long exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E')
            return false;
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            negative = s[i++] == '-';
        // An exponent sign needs at least one digit after it, so "1e" and "1e+" are refused.
        if (i >= s.size())
            return false;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            // Capped so that an exponent of any length cannot overflow. 100000 is already far
            // outside the range of a double.
            exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
        }
        if (negative)
            exponent = -exponent;
    }
    decimalExponentEstimate = static_cast<int>(leadingPosition + exponent);
    return true;
}

// Reads decimal numbers and hexadecimal ones marked by $ or 0x, with an optional sign before the
// mark. out is written only on success.
template <class Int>
bool ParseInteger(const QString& text, Int& out)
{
    // U+FFFF stands in for a separator, so an ordinary point in the text is refused rather than
    // taken as a decimal one.
    const std::string s = NumberChars(text, QChar(0xFFFF));
    if (s.empty())
        return false;
    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-')
        negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Reached by texts that end after the sign or the mark, such as "-", "$" or "0x".
    if (i >= s.size())
        return false;
    using U = std::make_unsigned_t<Int>;
    // Parsing into the unsigned type makes std::from_chars refuse a second sign, as in "--5", and
    // leaves room for the magnitude of the smallest negative number.
    U magnitude = 0;
    const auto res = std::from_chars(s.data() + i, s.data() + s.size(), magnitude, base);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size())
        return false;
    if (base == 16) {
        // Hex texts are bit patterns: $FFFFFFFF is -1, so colours and masks in files read back as written.
        Int value = static_cast<Int>(magnitude);
        out = negative ? static_cast<Int>(U(0) - static_cast<U>(value)) : value;
        return true;
    }
    // For int the limit is 2147483647, or 2147483648 after a minus sign.
    const U limit = static_cast<U>(std::numeric_limits<Int>::max()) + (negative ? 1u : 0u);
    if (magnitude > limit)
        return false;
    // Negated as unsigned, because the magnitude of the smallest number has no positive
    // counterpart in Int.
    out = negative ? static_cast<Int>(U(0) - magnitude) : static_cast<Int>(magnitude);
    return true;
}

template <class Int>
Int RoundClamped(double x)
{
    if (std::isnan(x))
        return 0;
    // The largest 64-bit integer has no exact double and rounds up to 2^63. The comparison below
    // must therefore be >=, or casting 2^63 would overflow.
    constexpr double upper = static_cast<double>(std::numeric_limits<Int>::max());
    constexpr double lower = static_cast<double>(std::numeric_limits<Int>::min());
    // Follows the current rounding mode. In the default one halves go to the even neighbour: 2.5
    // gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(x);
    if (r >= upper)
        return std::numeric_limits<Int>::max();
    if (r <= lower)
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(r);
}

// ---- Format ----

class Formatter {
public:
    Formatter(const QString& fmt, std::initializer_list<QVariant> args)
        : m_fmt(fmt), m_args(args.begin(), args.end()) {}

    QString Run()
    {
        QString out;
        for (m_pos = 0; m_pos < m_fmt.size();) {
            const qsizetype next = m_fmt.indexOf(QLatin1Char('%'), m_pos);
            if (next < 0) {
                out += QStringView(m_fmt).mid(m_pos);
                break;
            }
            out += QStringView(m_fmt).mid(m_pos, next - m_pos);
            // Spec starts just behind the percent sign and leaves m_pos behind the specifier, from
            // where the search goes on.
            m_pos = next + 1;
            out += Spec();
        }
        return out;
    }

private:
    // A reference, so the format string has to outlive the formatter.
    const QString& m_fmt;
    std::vector<QVariant> m_args;
    qsizetype m_pos = 0;
    std::size_t m_nextArg = 0;

    [[noreturn]] void Bad() const { ThrowConvert(PT_INVALID_FORMAT, m_fmt); }

    // Gives a null character at the end, so callers can test the next character without checking
    // the length first.
    QChar Peek() const { return m_pos < m_fmt.size() ? m_fmt[m_pos] : QChar(); }

    // digits, or "*" taking an integer argument; -1 when neither
    int Number()
    {
        if (Peek() == QLatin1Char('*')) {
            ++m_pos;
            bool ok = false;
            const qlonglong v = IntArg(ok);
            if (!ok)
                Bad();
            // A negative width or precision from an argument becomes 0, and the upper limit of
            // 1048576 bounds the padding that can be asked for.
            return static_cast<int>(std::clamp<qlonglong>(v, 0, 1 << 20));
        }
        int value = -1;
        // isDigit also accepts the digits of other scripts, hence the second test.
        while (Peek().isDigit() && Peek().unicode() < 128) {
            value = std::min((value < 0 ? 0 : value) * 10 + Peek().digitValue(), 1 << 20);
            ++m_pos;
        }
        return value;
    }

    const QVariant& NextArg()
    {
        if (m_nextArg >= m_args.size())
            Bad();
        return m_args[m_nextArg++];
    }

    qlonglong IntArg(bool& ok, bool* is64 = nullptr)
    {
        // The argument counts as used even when its type does not fit.
        const QVariant& v = NextArg();
        ok = true;
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
            return v.toLongLong();
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
            return static_cast<qlonglong>(v.toUInt());
        case QMetaType::Long:
        case QMetaType::LongLong:
            if (is64)
                *is64 = true;
            return v.toLongLong();
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            if (is64)
                *is64 = true;
            return static_cast<qlonglong>(v.toULongLong());
        default:
            ok = false;
            return 0;
        }
    }

    static QString Pad(QString s, int width, bool left)
    {
        // Text longer than the width stays whole; a width never cuts.
        if (width > s.size()) {
            const QString fill(width - s.size(), QLatin1Char(' '));
            s = left ? s + fill : fill + s;
        }
        return s;
    }

    QString Spec()
    {
        if (Peek() == QLatin1Char('%')) {
            ++m_pos;
            return QStringLiteral("%");
        }
        // optional "index:"
        const qsizetype start = m_pos;
        // The number may be an argument index or a width, which only the next character tells.
        int n = Number();
        if (Peek() == QLatin1Char(':')) {
            ++m_pos;
            if (n < 0)
                n = 0;
            // Later specifiers go on from here: after "%1:s" a plain "%s" takes argument 2,
            // counted from 0.
            m_nextArg = static_cast<std::size_t>(n);
            n = -1;
        } else if (n >= 0 && m_fmt[start] != QLatin1Char('*')) {
            // In "%5d" the 5 is read here, given back, and read again as the width below.
            m_pos = start;   // it was the width
            n = -1;
        } else if (n >= 0) {
            // A "*" cannot be given back in the same way, as reading it again would take a second
            // argument.
            return Convert(false, n);   // "*" width already consumed
        }
        const bool left = Peek() == QLatin1Char('-');
        if (left)
            ++m_pos;
        return Convert(left, Number());
    }

    QString Convert(bool left, int width)
    {
        int precision = -1;
        if (Peek() == QLatin1Char('.')) {
            ++m_pos;
            // A point without digits means precision 0, not the default.
            precision = std::max(Number(), 0);
        }
        if (m_pos >= m_fmt.size())
            Bad();
        const char kind = static_cast<char>(m_fmt[m_pos++].toUpper().unicode());
        return Pad(Value(kind, precision), width, left);
    }

    QString Value(char kind, int precision)
    {
        switch (kind) {
        case 'D':
        case 'U':
        case 'X':
            return IntegerValue(kind, precision);
        case 'E':
        case 'F':
        case 'G':
        case 'N':
            return FloatValue(kind, precision);
        case 'S':
            return StringValue(precision);
        default:
            Bad();
        }
    }

    QString IntegerValue(char kind, int precision)
    {
        bool ok = false, is64 = false;
        const qlonglong v = IntArg(ok, &is64);
        if (!ok)
            Bad();
        QString digits;
        bool negative = false;
        // 32-bit and narrower values are cut to 32 bits, so an int of -1 gives FFFFFFFF and not
        // sixteen F's.
        if (kind == 'X')
            digits = QString::number(is64 ? static_cast<qulonglong>(v)
                                          : static_cast<qulonglong>(static_cast<quint32>(v)),
                                     16).toUpper();
        else if (kind == 'U')
            digits = QString::number(is64 ? static_cast<qulonglong>(v)
                                          : static_cast<qulonglong>(static_cast<quint32>(v)));
        else {
            negative = v < 0;
            // Negated as unsigned, so that the smallest 64-bit value also gets its right
            // magnitude.
            digits = QString::number(static_cast<qulonglong>(negative ? 0ull - static_cast<qulonglong>(v)
                                                                      : static_cast<qulonglong>(v)));
        }
        // The precision is a least number of digits and does not count the sign: "%.3d" with -5
        // gives "-005".
        if (precision > digits.size())
            digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
        return negative ? QLatin1Char('-') + digits : digits;
    }

    QString FloatValue(char kind, int precision)
    {
        const QVariant& v = NextArg();
        const int id = v.metaType().id();
        // Integers are not converted silently; a whole number for a float specifier has to be
        // passed as a double.
        if (id != QMetaType::Double && id != QMetaType::Float)
            Bad();
        const double x = v.toDouble();
        switch (kind) {
        case 'E':
            return FloatToStrF(x, FloatFormat::Exponent, precision < 0 ? 15 : precision, 3);
        case 'G':
            return FloatToStrF(x, FloatFormat::General, precision < 0 ? 15 : precision, 0);
        case 'F':
            // For F and N the precision means decimals, while E and G above take it as significant
            // digits.
            return FloatToStrF(x, FloatFormat::Fixed, 15, precision < 0 ? 2 : precision);
        default:
            return FloatToStrF(x, FloatFormat::Number, 15, precision < 0 ? 2 : precision);
        }
    }

    QString StringValue(int precision)
    {
        const QVariant& v = NextArg();
        QString s;
        switch (v.metaType().id()) {
        case QMetaType::QString:
        case QMetaType::QChar:
            s = v.toString();
            break;
        case QMetaType::QByteArray:
            s = QString::fromUtf8(v.toByteArray());
            break;
        default:
            Bad();
        }
        // Here the precision is a greatest length: "%.3s" keeps the first three characters.
        return precision >= 0 ? s.left(precision) : s;
    }
};

} // namespace

QChar DecimalSeparator() { return g_decimalSeparator; }
void SetDecimalSeparator(QChar sep) { g_decimalSeparator = sep; }
QChar ThousandSeparator() { return g_thousandSeparator; }
void SetThousandSeparator(QChar sep) { g_thousandSeparator = sep; }

// The initializers save both separators before the body replaces them. Grouping is switched off
// while the guard lives.
DecimalSeparatorGuard::DecimalSeparatorGuard(QChar sep)
    : m_previous(g_decimalSeparator), m_previousThousands(g_thousandSeparator)
{
    g_decimalSeparator = sep;
    g_thousandSeparator = QChar();
}

DecimalSeparatorGuard::~DecimalSeparatorGuard()
{
    g_decimalSeparator = m_previous;
    g_thousandSeparator = m_previousThousands;
}

namespace {

// The file readers running now, and the format the outermost one found.
int g_fileFormatDepth = 0;
QChar g_shownDecimalSeparator = QLatin1Char('.');
QChar g_shownThousandSeparator;

// Captured before the guard member sets the file's format.
QChar EnterFileFormat()
{
    // Only the outermost reader saves the format. A nested one would find the file's point already
    // set and store that as the shown format.
    if (g_fileFormatDepth++ == 0) {
        g_shownDecimalSeparator = g_decimalSeparator;
        g_shownThousandSeparator = g_thousandSeparator;
    }
    return QLatin1Char('.');
}

} // namespace

// The argument is evaluated before the guard is constructed, so EnterFileFormat still sees the
// separators in use outside.
FileNumberFormat::FileNumberFormat() : m_guard(EnterFileFormat()) {}

// The guard member is destroyed after this body and puts the separators back.
FileNumberFormat::~FileNumberFormat() { --g_fileFormatDepth; }

ShownNumberFormat::ShownNumberFormat() : m_previous(g_decimalSeparator), m_previousThousands(g_thousandSeparator)
{
    // While a file is being read, this brings back the user's separators for text meant for
    // display. Outside a reader it changes nothing.
    if (g_fileFormatDepth > 0) {
        g_decimalSeparator = g_shownDecimalSeparator;
        g_thousandSeparator = g_shownThousandSeparator;
    }
}

ShownNumberFormat::~ShownNumberFormat()
{
    g_decimalSeparator = m_previous;
    g_thousandSeparator = m_previousThousands;
}

QString FloatToStrF(double x, FloatFormat format, int precision, int digits)
{
    return FloatToStrF(x, format, precision, digits, g_decimalSeparator);
}

QString FloatToStrF(double x, FloatFormat format, int precision, int digits, QChar sep)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    // At least one digit is needed, and more than 18 are not available from the decimal form.
    precision = std::clamp(precision, 1, MaxPrecision);
    switch (format) {
    case FloatFormat::General:
        // For General and Exponent, digits is the least number of exponent digits; for the two
        // formats below it is the number of decimals.
        return FormatGeneral(x, precision, std::clamp(digits, 0, 4), sep);
    case FloatFormat::Exponent:
        return FormatExponent(x, precision, std::clamp(digits, 0, 4), sep);
    case FloatFormat::Fixed:
        return FormatFixed(x, precision, std::clamp(digits, 0, MaxDecimals), sep, QChar());
    case FloatFormat::Number:
        return FormatFixed(x, precision, std::clamp(digits, 0, MaxDecimals), sep, g_thousandSeparator);
    }
    return {};
}

QString FloatToStr(double x) { return FloatToStrF(x, FloatFormat::General, 15, 0, g_decimalSeparator); }
QString FloatToStr(double x, QChar sep) { return FloatToStrF(x, FloatFormat::General, 15, 0, sep); }

QString FloatToStrFixed(double x, int decimals)
{
    return FloatToStrF(x, FloatFormat::Fixed, 15, decimals, g_decimalSeparator);
}
QString FloatToStrFixed(double x, int decimals, QChar sep)
{
    return FloatToStrF(x, FloatFormat::Fixed, 15, decimals, sep);
}

QString FloatToStrRoundTrip(double x)
{
    if (!std::isfinite(x))
        return NonFinite(x);
    // Catches -0.0 as well, which would otherwise be written as "-0".
    if (x == 0.0)
        return QStringLiteral("0");
    char buf[64];
    // Without a precision std::to_chars gives the shortest text that reads back as the same
    // double. It uses a point whatever separator is set.
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    return QString::fromLatin1(buf, static_cast<qsizetype>(res.ptr - buf));
}

QString Format(const QString& fmt, std::initializer_list<QVariant> args)
{
    return Formatter(fmt, args).Run();
}

bool TryStrToFloat(const QString& text, double& out) { return TryStrToFloat(text, out, g_decimalSeparator); }

bool TryStrToFloat(const QString& text, double& out, QChar sep)
{
    // Text that cannot be a number arrives as an empty string, which the check there refuses.
    return TryCharsToFloat(NumberChars(text, sep), out);
}

bool TryCharsToFloat(std::string_view s, double& out)
{
    int magnitude = 0;
    if (s.empty() || !IsFloatSyntax(s, magnitude))
        return false;
    // std::from_chars does not accept a leading plus sign, though the syntax check allows one.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    double value = 0;
    const auto res = std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
    if (res.ptr != s.data() + s.size())
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return false;                      // overflow
        value = s[0] == '-' ? -0.0 : 0.0;      // underflow reads as zero
    } else if (res.ec != std::errc())
        return false;
    // Reached only on success, so after a failure the caller's value is unchanged.
    out = value;
    return true;
}

bool TryStrToInt(const QString& text, int& out) { return ParseInteger(text, out); }
bool TryStrToInt64(const QString& text, std::int64_t& out) { return ParseInteger(text, out); }

double StrToFloat(const QString& text)
{
    double v = 0;
    // The throwing variants share the parser with the Try functions and differ only in reporting
    // failure as an EConvertError that quotes the text.
    if (!TryStrToFloat(text, v))
        ThrowConvert(PT_INVALID_FLOAT, text);
    return v;
}

int StrToInt(const QString& text)
{
    int v = 0;
    if (!TryStrToInt(text, v))
        ThrowConvert(PT_INVALID_INTEGER, text);
    return v;
}

// Values out of range give the nearest limit and a NaN gives 0, so the conversion never fails.
int Round(double x) { return RoundClamped<int>(x); }
std::int64_t Round64(double x) { return RoundClamped<std::int64_t>(x); }

} // namespace planora
