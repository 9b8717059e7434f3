// Object groups and the group list.
#include "model/GeoGroup.h"

#include "math/BoolTerm.h"
#include "model/GeoObjListeXml.h"
#include "support/TextHelpers.h"

#include <limits>

namespace planora {

namespace {
constexpr MsgParam kNcRefresh = 259;          // NC_REFRESH of the main window's messages
// The sum of RF_GROUP_MENU (1) and RF_STATUSBAR_SIZE (2), sent as one lParam.
constexpr MsgParam kRefreshGroupsChanged = 3; // mapping menus and status-bar size
constexpr MsgParam kRefreshStatusPaint = 4;   // status-bar repaint
} // namespace

// ===== TGeoGroup =====
TGeoGroup::TGeoGroup(TGeoObjListe* iGeoListe, int iId, TermDrawing* iCondDrawing)
    : FGeoListe(iGeoListe), FCondDrawing(iCondDrawing), FId(iId), FMask(static_cast<int>(1u << (iId & 31)))
{
}

TGeoGroup::~TGeoGroup()
{
    // Runs up to Count, not just to LastValidObjIndex as the member loops below do, so objects
    // past that index lose the bit too. After Detach the pointer is null and the masks stay as
    // they are.
    if (FGeoListe)
        for (int i = 0; i < FGeoListe->Count(); ++i)
            FGeoListe->Items(i)->RevokeFromGroup(FMask);
}

bool TGeoGroup::IsVisible()
{
    if (FIsStatic)
        return FIsVisible;
    // The tree is built on first need and kept. Without a drawing or a condition text there is
    // nothing to evaluate, and the group counts as hidden.
    if (!FCondTree) {
        if (FCondDrawing == nullptr || FCondition.isEmpty())
            return FIsVisible = false;
        FCondTree = std::make_unique<TBoolBaum>(FCondDrawing, Deg, FCondition);
    }
    // A true result counts only if the tree is also okay after the calculation. The outcome is
    // kept in FIsVisible, so that field holds the last evaluation for a condition group.
    FIsVisible = FCondTree->Calculate(0.0) && FCondTree->IsOkay();
    return FIsVisible;
}

void TGeoGroup::SetCondition(const QString& Value)
{
    // Cleared first, so each failing path leaves an empty text. LoadGroupsFromXML relies on that
    // to detect a condition that did not compile.
    FCondition.clear();
    if (FCondDrawing == nullptr)
        return;
    if (!FCondTree)
        FCondTree = std::make_unique<TBoolBaum>(FCondDrawing, Deg);
    QString text = Value;
    if (FCondTree->BuildTreeAndReturn(text)) {
        // The stored text is printed from the tree, not taken from Value, so it matches what will
        // be evaluated.
        FCondTree->RebuildSourceStr();
        FCondition = FCondTree->SourceStr();
    }
}

void TGeoGroup::CollectNamedObjects(std::vector<TGeoObj*>& named) const
{
    if (FCondTree && FCondTree->IsOkay())
        FCondTree->CollectTermParents(named);
}

void TGeoGroupList::CollectNamedObjects(std::vector<TGeoObj*>& named) const
{
    for (const auto& group : m_groups)
        if (group)
            group->CollectNamedObjects(named);
}

void TGeoGroup::RebuildTermStrings()
{
    if (FIsStatic || !FCondTree || !FCondTree->IsOkay())
        return;
    FCondTree->RebuildSourceStr();
    // An empty reprint is ignored and the earlier text stays, since CreateGroupListNode writes
    // FCondition to the file.
    if (!FCondTree->SourceStr().isEmpty())
        FCondition = FCondTree->SourceStr();
}

TColor TGeoGroup::IconColour()
{
    // Returns before IsVisible, so asking for the colour does not evaluate a condition.
    if (!FIsStatic)
        return 0xC0C0C0;
    return IsVisible() ? 0x000000 : 0xFFFFFF;
}

QString TGeoGroup::NameBoxText() const { return QStringLiteral(" Gruppe \"%1\" ").arg(FComment); }

int TGeoGroup::MemberCount() const
{
    int n = 0;
    // LastValidObjIndex is itself a valid index, hence <=; the test against Count guards the
    // access if the list is shorter. A detached group counts 0.
    for (int i = 0; FGeoListe && i <= FGeoListe->LastValidObjIndex && i < FGeoListe->Count(); ++i)
        if (FGeoListe->Items(i)->Groups() & FMask)
            ++n;
    return n;
}

int TGeoGroup::ShowMembers()
{
    if (!FGeoListe)
        return 0;
    // Hidden objects are made temporarily visible before the marks are set, so members that are
    // hidden can be shown too.
    FGeoListe->MakeHiddenObjectsTempVisible();
    int n = 0;
    for (int i = 0; i <= FGeoListe->LastValidObjIndex && i < FGeoListe->Count(); ++i) {
        TGeoObj* GO = FGeoListe->Items(i);
        const bool member = (GO->Groups() & FMask) != 0;
        // Written for members and non-members alike, so marks left from another group are
        // replaced. RegisterAllGroupMembers turns these marks back into membership.
        GO->WriteIsGrouped(member);
        n += member ? 1 : 0;
    }
    return n;
}

void TGeoGroup::MarkAllObjects()
{
    for (int i = 0; FGeoListe && i <= FGeoListe->LastValidObjIndex && i < FGeoListe->Count(); ++i)
        FGeoListe->Items(i)->WriteIsGrouped(true);
}

void TGeoGroup::RevokeAllMarks()
{
    if (FGeoListe)
        FGeoListe->EraseGroupMarks();
}

// Makes the current marks the membership: marked objects gain the group's bit, unmarked ones lose
// it. The result counts the marked objects, including those that were members before.
int TGeoGroup::RegisterAllGroupMembers()
{
    int n = 0;
    for (int i = 0; FGeoListe && i <= FGeoListe->LastValidObjIndex && i < FGeoListe->Count(); ++i) {
        TGeoObj* GO = FGeoListe->Items(i);
        if (GO->IsGrouped()) {
            GO->AddToGroup(FMask);
            ++n;
        } else {
            GO->RevokeFromGroup(FMask);
        }
    }
    // Only after the loop, which reads the marks; erasing them earlier would empty the group.
    RevokeAllMarks();
    return n;
}

pugi::xml_node TGeoGroup::CreateGroupListNode(pugi::xml_node parent) const
{
    pugi::xml_node g = parent.append_child("group");
    xml::SetAttrInt(g, "id", FId);
    xml::SetAttr(g, "comment", EscapeXMLText(FComment));
    // Exactly one of the two attributes is written. On reading, the presence of "condition"
    // decides the kind of group, so a static group must not carry it.
    if (!FIsStatic)
        xml::SetAttr(g, "condition", EscapeXMLText(FCondition));
    else
        xml::SetAttr(g, "visible", FIsVisible ? QStringLiteral("true") : QStringLiteral("false"));
    return g;
}

// ===== TGeoGroupList =====
TGeoGroupList::~TGeoGroupList()
{
    // Set before the groups go, so that Notify sends nothing to the window from here on.
    IsDestroying = true;
    Clear();
}

void TGeoGroupList::Initialize(HostWindow* iHandle, std::function<void(int)> iOnClick, int iItemSpace,
                               TermDrawing* iCondDrawing)
{
    FHandle = iHandle;
    FOnClick = std::move(iOnClick);
    FItemSpace = iItemSpace;
    FCondDrawing = iCondDrawing;
    IsLoading = false;
}

void TGeoGroupList::Notify(int code) const
{
    if (!IsLoading && !IsDestroying)
        SendHostMessage(FHandle, MSG_GEO_COMMAND, kNcRefresh, code);
}

bool TGeoGroupList::Add(std::unique_ptr<TGeoGroup> Item)
{
    if (!Item || Count() >= MaxGroupCount || Item->Id() < 0 || Item->Id() >= MaxGroupCount)
        return false;
    for (const auto& g : m_groups)
        if (g->Id() == Item->Id())
            return false;
    m_groups.push_back(std::move(Item));
    Notify(kRefreshGroupsChanged);
    return true;
}

void TGeoGroupList::Delete(int n)
{
    if (n < 0 || n >= Count())
        return;
    // The erased group is still attached, so its destructor takes its bit out of the objects,
    // unlike in Clear.
    m_groups.erase(m_groups.begin() + n);
    Notify(kRefreshGroupsChanged);
}

void TGeoGroupList::Clear()
{
    // All groups are detached before the first is freed; otherwise their destructors would strip
    // the bits from the objects' masks.
    for (auto& g : m_groups)
        g->Detach();
    while (!m_groups.empty())
        m_groups.pop_back();
}

int TGeoGroupList::ComputeVisMask()
{
    // Asks IsVisible of each group, which evaluates the conditions anew. With groups 0 and 3
    // visible the mask is 1 + 8 = 9.
    int mask = 0;
    for (const auto& g : m_groups)
        if (g->IsVisible())
            mask |= g->Mask();
    return mask;
}

void TGeoGroupList::UpdateConditions() { FVisMask = ComputeVisMask(); }

int TGeoGroupList::VisMaskChanged(int ovm)
{
    FVisMask = ComputeVisMask();
    // The set bits are the groups whose visibility differs: old mask 5 (groups 0 and 2) and new
    // mask 6 (groups 1 and 2) give 3, so groups 0 and 1 changed.
    return ovm ^ FVisMask;
}

bool TGeoGroupList::VisMaskChanged(int lastMask, int& newMask) const
{
    // Compares with the stored mask and evaluates nothing, so UpdateConditions has to run first
    // for changed conditions to show up here.
    newMask = FVisMask;
    return lastMask != FVisMask;
}

void TGeoGroupList::ToggleGroupVis(int nr)
{
    // Condition groups are left out, as their state comes from evaluation and SetIsVisible ignores
    // them.
    if (nr < 0 || nr >= Count() || !Items(nr)->IsStatic())
        return;
    Items(nr)->SetIsVisible(!Items(nr)->IsVisible());
    Notify(kRefreshStatusPaint);
    FVisMask = ComputeVisMask();
}

QString TGeoGroupList::GetCommentFrom(int Mask) const
{
    if (Mask == 0)
        return QString();
    const auto bits = static_cast<unsigned>(Mask);   // group 31 is the sign bit
    // Isolates the lowest set bit: for 12 (binary 1100) it gives 4, so an object in groups 2 and 3
    // gets the comment of group 2. The unsigned type keeps the negation defined when only the sign
    // bit is set.
    const int lowest = static_cast<int>(bits & (0u - bits));
    for (const auto& g : m_groups)
        if (g->Mask() & lowest)
            return g->comment();
    return QString();
}

bool TGeoGroupList::BitInUse(long long id) const
{
    // Id 35 gives 35 & 31 = 3 and so mask 8, the same as id 3. Masks are compared, not ids, since
    // two groups sharing a bit would share their members.
    const int bit = static_cast<int>(1u << (id & 31));
    for (const auto& g : m_groups)
        if (g->Mask() == bit)
            return true;
    return false;
}

int TGeoGroupList::GetFreeGroupId() const
{
    // A group read with an id of 32 or more holds the bit of its id mod 32: that id is not free.
    for (int id = 0; id < MaxGroupCount; ++id)
        if (!BitInUse(id))
            return id;
    return -1;
}

void TGeoGroupList::RebuildTermStrings()
{
    for (const auto& g : m_groups)
        g->RebuildTermStrings();
}

pugi::xml_node TGeoGroupList::CreateGroupListNode(pugi::xml_node parent) const
{
    if (m_groups.empty())
        return {};
    pugi::xml_node list = parent.append_child("grouplist");
    for (const auto& g : m_groups)
        g->CreateGroupListNode(list);
    return list;
}

TGroupReadLoss TGeoGroupList::LoadGroupsFromXML(TGeoObjListe& GeoListe, const pugi::xml_node& DOMGroups)
{
    IsLoading = true;
    // Clear detaches the old groups, so group bits that the objects already carry survive the
    // replacement.
    Clear();
    TGroupReadLoss loss;
    for (pugi::xml_node el = DOMGroups.first_child(); el; el = el.next_sibling()) {
        if (el.type() != pugi::node_element)
            continue;
        // An id that is missing or not a number becomes -1 and is renumbered below like a negative
        // one.
        long long id = -1;
        if (!xml::TryParseIntText(xml::Attr(el, "id"), id))
            id = -1;
        // An id of 32 or more holds the bit of its id mod 32, which its members carry: it is kept.
        // Only an id whose bit another group holds already is given a free one.
        if (id < 0 || id > std::numeric_limits<int>::max() || BitInUse(id))
            id = GetFreeGroupId();
        // Read before the refusal test, because a refused group is reported by its comment.
        const QString comment = UnescapeXMLText(xml::Attr(el, "comment"));
        if (id < 0) {   // all 32 bits are in use
            loss.refused << comment;
            continue;
        }
        auto group = std::make_unique<TGeoGroup>(&GeoListe, static_cast<int>(id), FCondDrawing);
        group->SetComment(comment);
        if (!xml::HasAttr(el, "condition")) {
            group->SetIsStatic(true);
            group->SetIsVisible(xml::IsTrueText(xml::Attr(el, "visible")));
        } else {
            group->SetIsStatic(false);
            group->SetCondition(UnescapeXMLText(xml::Attr(el, "condition")));
            if (group->condition().isEmpty()) {
                // A condition that does not compile must not hide its objects for good; it is
                // lost, and the reader names the group.
                loss.lostConditions << comment;
                // Static must come first: SetIsVisible has no effect on a condition group.
                group->SetIsStatic(true);
                group->SetIsVisible(true);
            }
        }
        // Appended directly, since Add would refuse an id of 32 or more and notify the window for
        // each group.
        m_groups.push_back(std::move(group));
    }
    // Computed once all groups are in, so the stored mask covers the whole new list.
    FVisMask = ComputeVisMask();
    IsLoading = false;
    return loss;
}

std::unique_ptr<TGeoGroupList> GroupListReplacing(const TGeoObjListe* old, TGeoObjListe& D)
{
    auto groups = std::make_unique<TGeoGroupList>();
    // Gives null if there is no old drawing or its list is of another class; the new list then
    // starts without window, click handler and spacing.
    const auto* og = old ? dynamic_cast<const TGeoGroupList*>(old->GroupList.get()) : nullptr;
    groups->Initialize(og ? og->WinHandle() : nullptr, og ? og->OnClick() : std::function<void(int)>(),
                       og ? og->ItemSpace() : 0, &D.Terms());
    return groups;
}

} // namespace planora
