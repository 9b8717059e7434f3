// Attribute helpers of object elements.
#include "model/XmlAttr.h"

#include "platform/Errors.h"
#include "platform/NumberText.h"

#include <QByteArray>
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
    const char* p = s + (*s == '-' ? 1 : 0);
    if (!IsDigit(*p))
        return false;
    const char* end = p;
    while (IsDigit(*end))
        ++end;
    if (*end != '\0')
        return false;
    const auto res = std::from_chars(s, end, out);
    return res.ec == std::errc() && res.ptr == end;
}

// Plain decimal floats as FloatToStr writes them ("-1.25", "3", "1.5E-7").
bool TryPlainFloat(const char* s, double& out)
{
    const char* p = s + (*s == '-' ? 1 : 0);
    if (!IsDigit(*p))
        return false;
    while (IsDigit(*p))
        ++p;
    if (*p == '.') {
        if (!IsDigit(*++p))
            return false;
        while (IsDigit(*p))
            ++p;
    }
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!IsDigit(*p))
            return false;
        while (IsDigit(*p))
            ++p;
    }
    if (*p != '\0')
        return false;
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
    const pugi::xml_attribute a = node.attribute(name);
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
