#pragma once
// The small attribute helpers that every object class uses for its element: numbers always with
// "." and strict on reading.
#include <QString>
#include <cstdint>
#include <pugixml.hpp>

namespace planora {

namespace xml {
// Appends an attribute (UTF-8) in call order; the order of calls is the order in the file.
void SetAttr(pugi::xml_node node, const char* name, const QString& value);
void SetAttrInt(pugi::xml_node node, const char* name, long long value);
void SetAttrFloat(pugi::xml_node node, const char* name, double value);
// "$" and 8 upper-case hexadecimal digits.
[[nodiscard]] QString HexColour(std::uint32_t colour);
[[nodiscard]] bool HasAttr(const pugi::xml_node& node, const char* name);
[[nodiscard]] QString Attr(const pugi::xml_node& node, const char* name);
[[nodiscard]] QString Text(const pugi::xml_node& node);
// Strict readers: a present attribute that is no number throws EConvertError; an absent one
// gives the default.
[[nodiscard]] int AttrInt(const pugi::xml_node& node, const char* name, int def);
[[nodiscard]] int AttrInt(const pugi::xml_attribute& attr, int def);
[[nodiscard]] double AttrFloat(const pugi::xml_node& node, const char* name, double def);
[[nodiscard]] double AttrFloat(const pugi::xml_attribute& attr, double def);
// Decimal or "$" hexadecimal text as 64-bit integer (colours: the caller masks).
[[nodiscard]] bool TryParseIntText(const QString& text, long long& out);
// "true" (any case) is true; everything else false.
[[nodiscard]] bool IsTrueText(const QString& text);
// Whether the attribute's text equals value ignoring ASCII case (an absent attribute is empty).
[[nodiscard]] bool AttrIs(const pugi::xml_node& node, const char* name, const char* value);
} // namespace xml

} // namespace planora
