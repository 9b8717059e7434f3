// The elements of the point kinds in construction files and their Intergeo forms.
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "primitives/GIntersection.h"
#include "primitives/GLine.h"

namespace planora {

namespace {

// Sets present from the node itself, so a caller can tell an attribute that is missing from one
// that is there but empty; the returned text is empty in both cases.
QString OptionalAttr(const pugi::xml_node& node, const char* name, bool& present)
{
    present = xml::HasAttr(node, name);
    return present ? xml::Attr(node, name) : QString();
}

} // namespace

// Tests for the attribute first because AttrFloat would quietly hand back its default of 0.0 for a
// missing one. Throwing EConvertError instead keeps a point without an x or y from landing at the
// origin unnoticed.
double RequiredFloatAttr(const pugi::xml_node& node, const char* name)
{
    if (!xml::HasAttr(node, name))
        throw EConvertError(QStringLiteral("'' ist kein gültiger Gleitkommawert"));
    return xml::AttrFloat(node, name, 0.0);
}

// With out set, the child carries out="true"; the constraint writers pass it for the object the
// constraint defines and leave it off for the parents it depends on. Returns the new child.
pugi::xml_node AppendI2GChild(pugi::xml_node node, const char* tag, const QString& text, bool out)
{
    pugi::xml_node child = node.append_child(tag);
    if (out)
        child.append_attribute("out").set_value("true");
    // The UTF-8 buffer is a temporary that lives until the end of this statement, which is long
    // enough because pugixml copies the string.
    child.text().set(text.toUtf8().constData());
    return child;
}

// ===================================================================== TGPoint

void TGPoint::WritePointPart(pugi::xml_node node) const
{
    // A quant up to Eps is left out and reads back as 0.0, the default in ReadPointPart.
    if (FQuant > Eps)
        xml::SetAttrFloat(node, "quant", FQuant);
    // Only the point that currently drives the animation stores its step; any other point reads
    // back a step of 0.0.
    if (ObjList != nullptr && ObjList->AnimationSource() == this)
        xml::SetAttrFloat(node, "ani_step", FAniStep);
    pugi::xml_node pos = node.append_child("position");
    xml::SetAttrFloat(pos, "x", X);
    xml::SetAttrFloat(pos, "y", Y);
    if (!friends.IsEmpty())
        node.append_child("friends").text().set(friends.GetGeoNumString().toUtf8().constData());
}

// Needs Parent to be filled already, because the parents decide whether a missing position is
// acceptable. A point without parents must have one: its place can come from nowhere else, so
// RequiredFloatAttr throws.
void TGPoint::ReadPointPart(const pugi::xml_node& DE)
{
    FQuant = xml::AttrFloat(DE, "quant", 0.0);
    FAniStep = xml::AttrFloat(DE, "ani_step", 0.0);
    const pugi::xml_node pos = DE.child("position");
    if (!pos && !Parent.IsEmpty()) {
        // Other programs leave out what a dependent point's parents give it once read.
        X = Y = 0.0;
    } else {
        X = RequiredFloatAttr(pos, "x");
        Y = RequiredFloatAttr(pos, "y");
    }
    // Emptied first, so an element without a friends child leaves no earlier entries behind.
    friends.Clear();
    if (const pugi::xml_node f = DE.child("friends"))
        friends.SetGeoNumString(xml::Text(f));
}

pugi::xml_node TGPoint::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGParentObj::CreateObjNode(ListNode);
    WritePointPart(node);
    return node;
}

void TGPoint::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    // The base part runs first because ReadPointPart looks at Parent.
    TGParentObj::CreateFromDomData(iObjList, DE);
    ReadPointPart(DE);
}

pugi::xml_node TGPoint::CreateI2GElementNode(pugi::xml_node& ElementsNode) const
{
    pugi::xml_node node = ElementsNode.append_child("point");
    xml::SetAttr(node, "id", Name());
    pugi::xml_node coords = node.append_child("euclidean_coordinates");
    AppendI2GChild(coords, "double", FloatToStr(X, u'.'));
    AppendI2GChild(coords, "double", FloatToStr(Y, u'.'));
    return node;
}

// Tries the cases in turn: no parents gives free_point, a point bound to a line gives
// point_on_line, anything else gives an empty node. The names are checked before anything is
// appended, so a refusal leaves ConstraintsNode unchanged.
pugi::xml_node TGPoint::CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const
{
    if (!AllParentsNamedIn(ObjNames))
        return {};
    TGeoObj* carrier = nullptr;
    if (Parent.IsEmpty()) {
        pugi::xml_node node = ConstraintsNode.append_child("free_point");
        AppendI2GChild(node, "point", Name(), true);
        return node;
    }
    // IsLineBound fills carrier, so the call has to stand left of the null test.
    if (IsLineBound(carrier) && carrier != nullptr) {
        pugi::xml_node node = ConstraintsNode.append_child("point_on_line");
        AppendI2GChild(node, "point", Name(), true);
        AppendI2GChild(node, "line", Parent[0]->Name());
        return node;
    }
    return {};
}

// ===================================================================== intersection kinds

pugi::xml_node TGLxLPt::CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const
{
    if (Parent.Count() < 2 || !AllParentsNamedIn(ObjNames))
        return {};
    pugi::xml_node node = ConstraintsNode.append_child("point_intersection_of_two_lines");
    AppendI2GChild(node, "point", Name(), true);
    AppendI2GChild(node, "line", Parent[0]->Name());
    AppendI2GChild(node, "line", Parent[1]->Name());
    return node;
}

// A plain TGSecondPt writes no element and returns an empty node; kinds derived from it are
// written like other points.
pugi::xml_node TGSecondPt::CreateObjNode(pugi::xml_node& ListNode) const
{
    if (IsExactly<TGSecondPt>())
        return {};
    return TGPoint::CreateObjNode(ListNode);
}

pugi::xml_node TGDoublePt::CreateObjNode(pugi::xml_node& /*ListNode*/) const { return {}; }

pugi::xml_node TGIntersectPt::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGPoint::CreateObjNode(ListNode);
    xml::SetAttrInt(node, "plist_index", PtIndex);
    // The position child exists here because TGPoint::CreateObjNode has just appended it. Age goes
    // there as z, and only above Eps.
    if (Age > Eps)
        xml::SetAttrFloat(node.child("position"), "z", Age);
    return node;
}

// Passes a null pointer for a missing attribute, so ReadIndexAndAge can tell it from an empty
// text. The strings are locals, so the pointers are good only during that call.
void TGIntersectPt::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGPoint::CreateFromDomData(iObjList, DE);
    bool hasIndex = false, hasAge = false;
    const QString index = OptionalAttr(DE, "plist_index", hasIndex);
    const QString age = OptionalAttr(DE.child("position"), "z", hasAge);
    ReadIndexAndAge(hasIndex ? &index : nullptr, hasAge ? &age : nullptr);
}

pugi::xml_node TGVertexPt::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGPoint::CreateObjNode(ListNode);
    xml::SetAttrInt(node, "plist_index", FPtIndex);
    return node;
}

void TGVertexPt::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGPoint::CreateFromDomData(iObjList, DE);
    bool hasIndex = false;
    const QString index = OptionalAttr(DE, "plist_index", hasIndex);
    // As in TGIntersectPt, null stands for a missing index.
    FPtIndex = ReadPlistIndexText(hasIndex ? &index : nullptr);
}

} // namespace planora
