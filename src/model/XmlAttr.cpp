// Attribute helpers of object elements.
#include "model/XmlAttr.h"

#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace planora {

namespace xml {

void SetAttr(pugi::xml_node node, const char* name, const QString& value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

void SetAttrInt(pugi::xml_node node, const char* name, long long value)
{
    node.append_attribute(name).set_value(QByteArray::number(value).constData());
}

void SetAttrFloat(pugi::xml_node node, const char* name, double value)
{
    SetAttr(node, name, FloatToStr(value, QLatin1Char('.')));
}

QString HexColour(std::uint32_t colour)
{
    return QStringLiteral("$%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

bool HasAttr(const pugi::xml_node& node, const char* name) { return !node.attribute(name).empty(); }

QString Attr(const pugi::xml_node& node, const char* name)
{
    return QString::fromUtf8(node.attribute(name).value());
}

QString Text(const pugi::xml_node& node) { return QString::fromUtf8(node.child_value()); }

bool TryParseIntText(const QString& text, long long& out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    if (t.startsWith(QLatin1Char('$'))) {
        const unsigned long long v = t.mid(1).toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull)
            return false;
        out = static_cast<long long>(v);
        return true;
    }
    std::int64_t v = 0;
    if (!TryStrToInt64(t, v))
        return false;
    out = v;
    return true;
}

static EConvertError NotANumber(const QString& text)
{
    return EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Plain decimal integers ("-12", "7"), the form this program writes, read straight from the
// element's bytes; anything else takes the general text path.
bool TryPlainInt(const char* s, long long& out)
{
    const bool negative = *s == '-';
    const char* p = s + (negative ? 1 : 0);
    if (!IsDigit(*p))
        return false;
    // Up to 18 digits cannot overflow; longer texts are rare enough for the library reader.
    long long v = 0;
    const char* end = p;
    for (; IsDigit(*end) && end - p < 18; ++end)
        v = v * 10 + (*end - '0');
    if (*end == '\0') {
        out = negative ? -v : v;
        return true;
    }
    while (IsDigit(*end))
        ++end;
    if (*end != '\0')
        return false;
    const auto res = std::from_chars(s, end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t{1} << 53;

// Plain decimal floats as FloatToStr writes them ("-1.25", "3", "1.5E-7"). When the digits form
// an integer of at most 2^53 and the decimal exponent is at most 22 either way, both the integer and
// the power of ten are exact doubles, so the one multiplication or division is rounded exactly
// as the full conversion would round; other texts of this form go through from_chars.
bool TryPlainFloat(const char* s, double& out)
{
    const bool negative = *s == '-';
    const char* p = s + (negative ? 1 : 0);
    if (!IsDigit(*p))
        return false;
    std::uint64_t mantissa = 0;
    int significant = 0;   // digits in mantissa from the first non-zero one
    int scale = 0;         // power of ten the mantissa stands for
    bool exact = true;     // false when a digit did not fit
    auto takeDigit = [&](char c, bool fraction) {
        if (significant >= 19) {
            exact = false;
            return;
        }
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
        significant += mantissa != 0 ? 1 : 0;
        scale -= fraction ? 1 : 0;
    };
    for (; IsDigit(*p); ++p)
        takeDigit(*p, false);
    if (*p == '.') {
        if (!IsDigit(*++p))
            return false;
        for (; IsDigit(*p); ++p)
            takeDigit(*p, true);
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        if (!IsDigit(*p))
            return false;
        int exponent = 0;
        for (; IsDigit(*p); ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 100000);
        scale += negativeExponent ? -exponent : exponent;
    }
    if (*p != '\0')
        return false;
    if (exact && mantissa <= kExactMantissaLimit && scale >= -kMaxExactPower && scale <= kMaxExactPower) {
        const auto m = static_cast<double>(mantissa);
        const double v = scale < 0 ? m / kExactPowersOfTen[-scale] : m * kExactPowersOfTen[scale];
        out = negative ? -v : v;
        return true;
    }
    const auto res = std::from_chars(s, p, out, std::chars_format::general);
    return res.ec == std::errc() && res.ptr == p && std::isfinite(out);
}
} // namespace

int AttrInt(const pugi::xml_node& node, const char* name, int def) { return AttrInt(node.attribute(name), def); }

int AttrInt(const pugi::xml_attribute& a, int def)
{
    if (a.empty())
        return def;
    long long v = 0;
    if (TryPlainInt(a.value(), v) && v >= INT32_MIN && v <= INT32_MAX)
        return static_cast<int>(v);
    const QString text = QString::fromUtf8(a.value());
    if (!TryParseIntText(text, v))
        throw NotANumber(text);
    if (text.trimmed().startsWith(QLatin1Char('$')))   // 32-bit pattern
        return static_cast<int>(static_cast<std::uint32_t>(v));
    if (v < INT32_MIN || v > INT32_MAX)
        throw NotANumber(text);
    return static_cast<int>(v);
}

double AttrFloat(const pugi::xml_node& node, const char* name, double def)
{
    return AttrFloat(node.attribute(name), def);
}

double AttrFloat(const pugi::xml_attribute& a, double def)
{
    if (a.empty())
        return def;
    double v = 0.0;
    if (TryPlainFloat(a.value(), v))
        return v;
    const QString text = QString::fromUtf8(a.value());
    if (!TryStrToFloat(text, v, QLatin1Char('.')))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return v;
}

bool AttrIs(const pugi::xml_node& node, const char* name, const char* value)
{
    return qstricmp(node.attribute(name).value(), value) == 0;
}

bool IsTrueText(const QString& text) { return text.toLower() == QLatin1String("true"); }

} // namespace xml

} // namespace planora
