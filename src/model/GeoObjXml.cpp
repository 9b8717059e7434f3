// The common part of every object element: number, name, appearance and parents.
#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"

#include <QByteArray>
#include <array>
#include <cstdint>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace planora {

namespace {
// Compares a name from the document with a literal without a library call: reading an object
// names each attribute and child once against a few literals.
inline bool NameIs(const char* name, const char* literal) noexcept
{
    while (*literal != '\0' && *name == *literal) {
        ++name;
        ++literal;
    }
    return *name == *literal;
}

// For points the shapes n and n - 4 draw alike; files keep the lower one.
int ShapeForFile(int shape) { return shape >= 6 ? shape - 4 : shape; }

} // namespace

// The element name of a class from the class table, indexed once by the class name's bytes, so
// that creating, reading and writing an object neither builds its class name nor scans the
// table. The first row of a class wins, as in the table's own lookup.
const QString& TGeoObj::ElementNameOf(const ClassInfo& info)
{
    static const std::unordered_map<std::string_view, QString> names = [] {
        std::unordered_map<std::string_view, QString> m;
        for (const TClassXMLType& row : TGeoObjListe::ClassXMLTypeTable())
            m.emplace(row.className, QString::fromLatin1(row.xmlName));
        return m;
    }();
    static const QString none;
    // Readers ask once per object: the answer is kept per class information, in a small table
    // indexed by the information's address in front of a map of every class asked for.
    struct Slot {
        const ClassInfo* info = nullptr;
        const QString* name = nullptr;
    };
    static std::array<Slot, 64> recent;
    static std::unordered_map<const ClassInfo*, const QString*> byInfo;
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(&info) / alignof(ClassInfo)) % recent.size()];
    if (slot.info == &info)
        return *slot.name;
    const QString* result = nullptr;
    if (const auto known = byInfo.find(&info); known != byInfo.end()) {
        result = known->second;
    } else {
        const auto it = names.find(std::string_view(info.name));
        result = it != names.end() ? &it->second : &none;
        byInfo.emplace(&info, result);
    }
    slot = Slot{&info, result};
    return *result;
}

namespace {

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
    const QString& element = ElementNameOf(GetClassInfo());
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
    // Group 31 is the sign bit: a negative mask is a membership like any other.
    if (FGroups != 0)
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
    FXMLTypeName = &ElementNameOf(GetClassInfo());
    // One pass over the element's attributes and children finds the first of each name, as a
    // search per name would.
    pugi::xml_attribute idAttr, nameAttr;
    bool haveId = false, haveName = false;
    // The attributes after both are found (a class's own ones) need not be named here.
    for (pugi::xml_attribute a = DE.first_attribute(); !(haveId && haveName) && a; a = a.next_attribute()) {
        const char* n = a.name();
        if (!haveId && NameIs(n, "id")) {
            idAttr = a;
            haveId = true;
        } else if (!haveName && NameIs(n, "name")) {
            nameAttr = a;
            haveName = true;
        }
    }
    pugi::xml_node look, parents;
    bool haveLook = false, haveParents = false;
    for (pugi::xml_node c = DE.first_child(); !(haveLook && haveParents) && c; c = c.next_sibling()) {
        const char* n = c.name();
        if (!haveLook && NameIs(n, "appearance")) {
            look = c;
            haveLook = true;
        } else if (!haveParents && NameIs(n, "parents")) {
            parents = c;
            haveParents = true;
        }
    }
    FGeoNum = xml::AttrInt(idAttr, 0);
    FName = QString::fromUtf8(nameAttr.value());
    Parent.Clear();
    Children.Clear();
    Old_Data.Clear();
    FMyColour = 0;
    FMyPenStyle = psSolid;
    FMyLineWidth = 1;
    FMyShape = 1;
    FMyBrushStyle = bsClear;
    FStatus = gsNewVisible;
    FShowDataInNameObj = false;
    FShowNameInNameObj = false;
    FGroups = 0;

    if (haveLook) {
        // Styles are bytes in the model; out-of-range values from a file are clamped, not wrapped.
        auto byteValue = [](const pugi::xml_attribute& a, int def) {
            return static_cast<std::uint8_t>(std::clamp(xml::AttrInt(a, def), 0, 255));
        };
        // One pass over the attributes: each is named once instead of being searched for per field.
        for (const pugi::xml_attribute a : look.attributes()) {
            const char* n = a.name();
            if (NameIs(n, "color"))
                FMyColour = ColourValue(a.value());
            else if (NameIs(n, "pen_style"))
                FMyPenStyle = byteValue(a, psSolid);
            else if (NameIs(n, "line_width"))
                FMyLineWidth = xml::AttrInt(a, 1);
            else if (NameIs(n, "shape"))
                FMyShape = xml::AttrInt(a, 1);
            else if (NameIs(n, "brush_style"))
                FMyBrushStyle = byteValue(a, bsClear);
            else if (NameIs(n, "visible")) {
                if (qstricmp(a.value(), "false") == 0)
                    SetBit(gsShowsAlways, false);
            } else if (NameIs(n, "groups"))
                FGroups = xml::AttrInt(a, 0);
            else if (NameIs(n, "add_name2name"))
                FShowNameInNameObj = qstricmp(a.value(), "true") == 0;
            else if (NameIs(n, "add_data2name"))
                FShowDataInNameObj = qstricmp(a.value(), "true") == 0;
        }
    }
    if (haveParents)
        Parent.SetGeoNumText(parents.child_value());
}

} // namespace planora
