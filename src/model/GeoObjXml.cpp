// The common part of every object element: number, name, appearance and parents.
#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace planora {

namespace {
// For points the shapes n and n - 4 draw alike; files keep the lower one.
int ShapeForFile(int shape) { return shape >= 6 ? shape - 4 : shape; }

// The element name of a class from the class table, indexed once by the class name's bytes, so
// that reading and writing an object neither builds its class name nor scans the table. The
// first row of a class wins, as in the table's own lookup.
const QString& XmlTypeNameOf(const ClassInfo& info)
{
    static const std::unordered_map<std::string_view, QString> names = [] {
        std::unordered_map<std::string_view, QString> m;
        for (const TClassXMLType& row : TGeoObjListe::ClassXMLTypeTable())
            m.emplace(row.className, QString::fromLatin1(row.xmlName));
        return m;
    }();
    static const QString none;
    // Readers ask once per object: the answer is kept per class information as well.
    static std::unordered_map<const ClassInfo*, const QString*> byInfo;
    const auto known = byInfo.find(&info);
    if (known != byInfo.end())
        return *known->second;
    const auto it = names.find(std::string_view(info.name));
    const QString& result = it != names.end() ? it->second : none;
    byInfo.emplace(&info, &result);
    return result;
}

// "$" and up to eight hexadecimal digits, as colours are written; anything else goes through the
// general integer text.
TColor ColourValue(const char* v)
{
    if (v[0] == '$') {
        const std::string_view digits(v + 1);
        std::uint32_t c = 0;
        const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), c, 16);
        if (!digits.empty() && digits.size() <= 8 && res.ec == std::errc() && res.ptr == digits.data() + digits.size())
            return static_cast<TColor>(c & 0xFFFFFFu);
    }
    const QString text = QString::fromUtf8(v);
    long long c = 0;
    if (!xml::TryParseIntText(text, c))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    return static_cast<TColor>(static_cast<unsigned long long>(c) & 0xFFFFFFu);
}
} // namespace

pugi::xml_node TGeoObj::CreateObjNode(pugi::xml_node& ListNode) const
{
    const QString& element = XmlTypeNameOf(GetClassInfo());
    if (element.isEmpty())
        throw EConsistencyError("GeoTypes", __LINE__,
                                QStringLiteral("Unknown xml class name of ") + ClassName() + QLatin1Char('"'));
    pugi::xml_node node = ListNode.append_child(element.toUtf8().constData());
    xml::SetAttrInt(node, "id", FGeoNum);
    xml::SetAttr(node, "name", FName);

    pugi::xml_node look;
    auto appearance = [&]() {
        if (!look)
            look = node.append_child("appearance");
        return look;
    };
    if (FMyColour != 0)
        xml::SetAttr(appearance(), "color", xml::HexColour(FMyColour));
    if (FMyPenStyle != 0)
        xml::SetAttrInt(appearance(), "pen_style", FMyPenStyle);
    if (FMyLineWidth != 1)
        xml::SetAttrInt(appearance(), "line_width", FMyLineWidth);
    if (FMyShape != 1)
        xml::SetAttrInt(appearance(), "shape", ShapeForFile(FMyShape));
    if (FMyBrushStyle != 1)
        xml::SetAttrInt(appearance(), "brush_style", FMyBrushStyle);
    const bool member = ObjList != nullptr && ObjList->IsMember(this);
    if (member && (!ShowsAlways() || !IsInValidPart()))
        xml::SetAttr(appearance(), "visible", QStringLiteral("false"));
    if (FGroups > 0)
        xml::SetAttrInt(appearance(), "groups", FGroups);
    if (FShowDataInNameObj)
        xml::SetAttr(appearance(), "add_data2name", QStringLiteral("true"));
    if (FShowNameInNameObj)
        xml::SetAttr(appearance(), "add_name2name", QStringLiteral("true"));

    if (Parent.Count() > 0)
        node.append_child("parents").text().set(Parent.GetGeoNumString().toUtf8().constData());
    return node;
}

void TGeoObj::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    ObjList = iObjList;
    FXMLTypeName = XmlTypeNameOf(GetClassInfo());
    FGeoNum = xml::AttrInt(DE, "id", 0);
    FName = xml::Attr(DE, "name");
    Parent.Clear();
    Children.Clear();
    Old_Data = TDataStack();
    FMyColour = 0;
    FMyPenStyle = psSolid;
    FMyLineWidth = 1;
    FMyShape = 1;
    FMyBrushStyle = bsClear;
    FStatus = gsNewVisible;
    FShowDataInNameObj = false;
    FShowNameInNameObj = false;
    FGroups = 0;

    if (const pugi::xml_node look = DE.child("appearance")) {
        // Styles are bytes in the model; out-of-range values from a file are clamped, not wrapped.
        auto byteValue = [](const pugi::xml_attribute& a, int def) {
            return static_cast<std::uint8_t>(std::clamp(xml::AttrInt(a, def), 0, 255));
        };
        // One pass over the attributes: each is named once instead of being searched for per field.
        for (const pugi::xml_attribute a : look.attributes()) {
            const std::string_view n(a.name());
            if (n == "color")
                FMyColour = ColourValue(a.value());
            else if (n == "pen_style")
                FMyPenStyle = byteValue(a, psSolid);
            else if (n == "line_width")
                FMyLineWidth = xml::AttrInt(a, 1);
            else if (n == "shape")
                FMyShape = xml::AttrInt(a, 1);
            else if (n == "brush_style")
                FMyBrushStyle = byteValue(a, bsClear);
            else if (n == "visible") {
                if (qstricmp(a.value(), "false") == 0)
                    SetBit(gsShowsAlways, false);
            } else if (n == "groups")
                FGroups = xml::AttrInt(a, 0);
            else if (n == "add_name2name")
                FShowNameInNameObj = qstricmp(a.value(), "true") == 0;
            else if (n == "add_data2name")
                FShowDataInNameObj = qstricmp(a.value(), "true") == 0;
        }
    }
    if (const pugi::xml_node parents = DE.child("parents"))
        Parent.SetGeoNumText(parents.child_value());
}

} // namespace planora
