// Object groups of older drawings.
#include "constructions/GObjGroup.h"

#include "model/GName.h"
#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "support/GlobVars.h"

#include <algorithm>

namespace planora {

void TGObjGroup::Init(TGeoObjListe* iObjList, const std::vector<TGeoObj*>& members)
{
    TGeoObj::Init(iObjList, false);
    for (const TGeoObj* GO : members)
        AddMember(GO);
    WriteShowsAlways(true);
}

void TGObjGroup::AddMember(const TGeoObj* GO)
{
    // The group itself must stay out, because Dist and IsNearMouse call the same method on each
    // member and would recurse without end.
    if (GO == nullptr || GO == this || GO->IsA<TGName>())
        return;
    // A repeated object keeps its first place: adding 4, 7, 4 gives 4, 7. Storing the number
    // instead of the pointer leaves nothing dangling when the member is deleted.
    if (std::find(m_members.begin(), m_members.end(), GO->GeoNum()) == m_members.end())
        m_members.push_back(GO->GeoNum());
}

std::vector<TGeoObj*> TGObjGroup::Members() const
{
    std::vector<TGeoObj*> out;
    if (ObjList == nullptr)
        return out;
    out.reserve(m_members.size());
    // The numbers are looked up anew on each call. One without a valid object is passed over here
    // but stays in m_members.
    for (int num : m_members)
        if (TGeoObj* GO = ObjList->GetValidObj(num))
            out.push_back(GO);
    return out;
}

bool TGObjGroup::HasSameDataAs(const TGeoObj* GO) const
{
    // The vectors are compared in order, so the lists 4, 7 and 7, 4 count as different.
    return TGeoObj::HasSameDataAs(GO) && static_cast<const TGObjGroup*>(GO)->m_members == m_members;
}

double TGObjGroup::Dist(double xm, double ym)
{
    const std::vector<TGeoObj*> members = Members();
    if (members.empty())
        return 1e10;
    double best = 1e300;
    // A negative distance from a member is raised to 0, so it cannot beat a member that is hit
    // exactly.
    for (TGeoObj* GO : members)
        best = std::min(best, std::max(GO->Dist(xm, ym), 0.0));
    return best;
}

bool TGObjGroup::IsNearMouse()
{
    // Every member is asked: each keeps its own hover state up to date.
    bool near = false;
    // The call has to stand left of the ||, otherwise the members after the first hit would be
    // skipped.
    for (TGeoObj* GO : Members())
        near = GO->IsNearMouse() || near;
    return near;
}

QString TGObjGroup::GetInfo() const
{
    const std::vector<TGeoObj*> members = Members();
    QString text;
    if (members.size() >= 5) {
        text = Format(ObjInfoTexts(OI_GroupByCount), {QString::number(members.size())});
    } else {
        QStringList names;
        for (const TGeoObj* GO : members)
            names << GO->GetFormattedName();
        text = ObjInfoTexts(OI_GroupByNames) + names.join(QStringLiteral(", ")) + u'.';
    }
    // Both templates start with a ? for the group's own name, so one insertion after the branches
    // serves either text.
    InsertNameOf(this, text);
    return text;
}

pugi::xml_node TGObjGroup::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    QStringList numbers;
    // Only live members are written, so numbers of deleted objects disappear from the drawing on
    // saving.
    for (const TGeoObj* GO : Members())
        numbers << QString::number(GO->GeoNum());
    node.append_child("members").text().set(numbers.join(u';').toUtf8().constData());
    return node;
}

void TGObjGroup::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    m_members.clear();
    const pugi::xml_node members = DE.child("members");
    if (!members)
        return;
    for (const QString& part : xml::Text(members).split(u';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int num = part.trimmed().toInt(&ok);
        // Empty parts were already skipped and spaces trimmed, so "4; 7;;4" reads as 4, 7. A part
        // that is no positive whole number ends the whole read with an exception.
        if (!ok || num <= 0)
            throw EConvertError(QStringLiteral("'%1' ist kein gültiger ganzzahliger Wert").arg(part));
        if (std::find(m_members.begin(), m_members.end(), num) == m_members.end())
            m_members.push_back(num);
    }
}

void TGObjGroup::AfterLoading(bool FromXML)
{
    TGeoObj::AfterLoading(FromXML);
    // An older writer made the group the parent of its members.
    std::vector<TGeoObj*> children;
    // The children are copied first, because detaching them in the next loop can change Children
    // while it is being walked.
    for (int i = 0; i < Children.Count(); ++i)
        children.push_back(Children.Items(i));
    for (TGeoObj* GO : children) {
        if (GO->IsA<TGName>())
            continue;
        // The number is recorded before the parent link is cut. Name labels are skipped above and
        // remain children of the group.
        AddMember(GO);
        GO->Stops2BeChildOf(this);
    }
}

namespace {
constexpr TextTableDefault GroupInfoTable[] = {
    {OI_GroupByCount, u"?  ist eine Gruppe aus %s einzelnen Objekten."},
    {OI_GroupByNames, u"?  ist die Gruppe aus den Objekten "},
};
} // namespace

void RegisterObjGroupClasses()
{
    static bool textsRegistered = false;
    // The texts are registered on the first call only, the class on each call.
    if (!textsRegistered) {
        textsRegistered = true;
        RegisterTextTableDefaults(TextTable::ObjInfo, GroupInfoTable);
    }
    GeoClassRegistry().Register<TGObjGroup>();
}

} // namespace planora
