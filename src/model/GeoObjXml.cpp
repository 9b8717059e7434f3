// The common part of every object element: number, name, appearance and parents.
#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"

namespace planora {

namespace {
// For points the shapes n and n - 4 draw alike; files keep the lower one.
int ShapeForFile(int shape) { return shape >= 6 ? shape - 4 : shape; }
} // namespace

pugi::xml_node TGeoObj::CreateObjNode(pugi::xml_node& ListNode) const
{
    const QString element = TGeoObjListe::Get_XMLTypeName(ClassName());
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
    FXMLTypeName = TGeoObjListe::Get_XMLTypeName(ClassName());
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
        if (xml::HasAttr(look, "color")) {
            long long c = 0;
            if (!xml::TryParseIntText(xml::Attr(look, "color"), c))
                throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(xml::Attr(look, "color")));
            FMyColour = static_cast<TColor>(static_cast<unsigned long long>(c) & 0xFFFFFFu);
        }
        // Styles are bytes in the model; out-of-range values from a file are clamped, not wrapped.
        auto byteAttr = [&](const char* name, int def) {
            return static_cast<std::uint8_t>(std::clamp(xml::AttrInt(look, name, def), 0, 255));
        };
        FMyPenStyle = byteAttr("pen_style", psSolid);
        FMyLineWidth = xml::AttrInt(look, "line_width", 1);
        FMyShape = xml::AttrInt(look, "shape", 1);
        FMyBrushStyle = byteAttr("brush_style", bsClear);
        if (xml::Attr(look, "visible").toLower() == QLatin1String("false"))
            SetBit(gsShowsAlways, false);
        FGroups = xml::AttrInt(look, "groups", 0);
        FShowNameInNameObj = xml::IsTrueText(xml::Attr(look, "add_name2name"));
        FShowDataInNameObj = xml::IsTrueText(xml::Attr(look, "add_data2name"));
    }
    if (const pugi::xml_node parents = DE.child("parents")) {
        QString text = xml::Text(parents);
        text.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        Parent.SetGeoNumString(text);
    }
}

} // namespace planora
