// The elements of the line kinds in construction files and their Intergeo forms.
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"
#include "support/TextHelpers.h"

namespace planora {

namespace {

// The constraints of the constructed lines: the line itself, then parent 0 and parent 1 under
// the given tags.
pugi::xml_node LineConstraint(const TGeoObj& line, pugi::xml_node& ConstraintsNode, const QStringList& ObjNames,
                              const char* element, const char* tag0, const char* tag1)
{
    if (line.Parent.Count() < 2 || !line.AllParentsNamedIn(ObjNames))
        return {};
    pugi::xml_node node = ConstraintsNode.append_child(element);
    AppendI2GChild(node, "line", line.Name(), true);
    AppendI2GChild(node, tag0, line.Parent[0]->Name());
    AppendI2GChild(node, tag1, line.Parent[1]->Name());
    return node;
}

} // namespace

// ===================================================================== TGLine

void TGLine::WriteLinePart(pugi::xml_node node) const
{
    pugi::xml_node pos = node.append_child("position");
    xml::SetAttrFloat(pos, "x1", X1);
    xml::SetAttrFloat(pos, "y1", Y1);
    xml::SetAttrFloat(pos, "x2", X2);
    xml::SetAttrFloat(pos, "y2", Y2);
}

void TGLine::ReadLinePart(const pugi::xml_node& DE)
{
    X1 = Y1 = X2 = Y2 = 0.0;
    if (const pugi::xml_node pos = DE.child("position")) {
        X1 = RequiredFloatAttr(pos, "x1");
        Y1 = RequiredFloatAttr(pos, "y1");
        X2 = xml::AttrFloat(pos, "x2", 0.0);
        Y2 = xml::AttrFloat(pos, "y2", 0.0);
    }
    F_CBDI = false;
    F_CCTP = false;
}

pugi::xml_node TGLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGParentObj::CreateObjNode(ListNode);
    WriteLinePart(node);
    return node;
}

void TGLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGParentObj::CreateFromDomData(iObjList, DE);
    ReadLinePart(DE);
}

void TGStraightLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGLine::CreateFromDomData(iObjList, DE);
    FHesseEq = TVector3();
}

// ===================================================================== sticks

pugi::xml_node TGFixLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGShortLine::CreateObjNode(ListNode);
    node.append_child("length").text().set(FloatToStr(MyLength, u'.').toUtf8().constData());
    return node;
}

void TGFixLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGShortLine::CreateFromDomData(iObjList, DE);
    const pugi::xml_node len = DE.child("length");
    QString text = xml::Text(len);
    RemoveChars(QStringLiteral("\t\n\r"), text);
    MyLength = 0.0;
    // A missing "length" is as unreadable as a bad number; an empty one reads as 0.
    if (!len || (!text.isEmpty() && !TryStrToFloat(text, MyLength, u'.')))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
}

// ===================================================================== free lines

void TGBaseLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGLongLine::CreateFromDomData(iObjList, DE);
    dx = X2 - X1;
    dy = Y2 - Y1;
    // Two equal points give no direction: such a line is not valid (and no stale direction is
    // left in the Hesse form).
    if (!SetHesseFrom(X1, Y1, dx, dy))
        SetStatusBits(gsDataValid, false);
}

// ===================================================================== Intergeo

pugi::xml_node TGLongLine::CreateI2GElementNode(pugi::xml_node& ElementsNode) const
{
    if (FHesseEq.tag != 0)
        return {};
    pugi::xml_node node = ElementsNode.append_child("line");
    xml::SetAttr(node, "id", Name());
    pugi::xml_node coords = node.append_child("homogeneous_coordinates");
    AppendI2GChild(coords, "double", FloatToStr(FHesseEq.X, u'.'));
    AppendI2GChild(coords, "double", FloatToStr(FHesseEq.Y, u'.'));
    AppendI2GChild(coords, "double", FloatToStr(FHesseEq.Z, u'.'));
    return node;
}

pugi::xml_node TGLongLine::CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const
{
    // Only the line through its two points is that line: a kind built otherwise from its parents
    // (a tangent, a mapped line) has no constraint rather than one that puts it elsewhere.
    if (!IsExactly<TGLongLine>())
        return {};
    return LineConstraint(*this, ConstraintsNode, ObjNames, "line_through_two_points", "point", "point");
}

pugi::xml_node TGBaseLine::CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const
{
    if (!IsExactly<TGBaseLine>() || !Parent.IsEmpty())
        return TGLongLine::CreateI2GConstraintNode(ConstraintsNode, ObjNames);
    pugi::xml_node node = ConstraintsNode.append_child("free_line");
    AppendI2GChild(node, "line", Name(), true);
    return node;
}

pugi::xml_node TGSenkr::CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const
{
    return LineConstraint(*this, ConstraintsNode, ObjNames, "line_perpendicular_to_line_through_point", "point",
                          "line");
}

pugi::xml_node TGWHalb::CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const
{
    if (Parent.Count() < 3 || !AllParentsNamedIn(ObjNames))
        return {};
    pugi::xml_node node = ConstraintsNode.append_child("line_angular_bisector_of_three_points");
    AppendI2GChild(node, "line", Name(), true);
    for (int i = 0; i < 3; ++i)
        AppendI2GChild(node, "point", Parent[i]->Name());
    return node;
}

pugi::xml_node TGParall::CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode, const QStringList& ObjNames) const
{
    return LineConstraint(*this, ConstraintsNode, ObjNames, "line_parallel_to_line_through_point", "point", "line");
}

} // namespace planora
