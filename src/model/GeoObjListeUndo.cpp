// Undo by invalidation, final deletion and the clean-ups. Deleted objects wait behind
// LastValidObjIndex with their links; FreeObject removes an object and its dependants for good
// and leaves no list of any member, the undo area included, naming a freed object.
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "model/GTextObj.h"
#include "model/TermCycles.h"

#include "platform/Errors.h"
#include "platform/LongWork.h"

#include <map>
#include <tuple>
#include <unordered_set>

namespace planora {

namespace {
// Kinds that cannot be restored: deleting them frees them at once.
bool IsUndeletable(const TGeoObj* GO)
{
    return GO->IsKindOf("TGFunktion") || GO->IsKindOf("TGSetsquare") || GO->IsKindOf("TGFixLine") ||
           GO->IsKindOf("TGName");
}
} // namespace

void TGeoObjListe::InvalidateObject(TGeoObj* GO)
{
    if (!IsValidMember(GO))
        return;
    EndSimulation();
    InvalidateTree(GO);
    IsDirty = true;
}

// What deleting a tree does to its objects, sorted by the walk: those that go into the undo area
// (children before their parents), the kinds that cannot be restored, which are freed, and the
// label flags of owners whose labels are freed with the tree.
struct TGeoObjListe::TDeletedTree {
    struct LabelFlags {
        TGeoObj* owner;
        bool showName;
        bool showData;
    };
    std::vector<TGeoObj*> invalidated;
    std::vector<TGeoObj*> undeletable;
    std::vector<LabelFlags> ownerFlags;
};

void TGeoObjListe::InvalidateTree(TGeoObj* GO)
{
    // The invalidated objects change places in one pass at the end, and the kinds that cannot be
    // restored are freed together after that: moving or freeing each on its own would renumber
    // or sweep the whole list every time.
    TDeletedTree tree;
    WalkDeletedTree(GO, tree);
    MoveBehindValidPart(tree.invalidated);
    FreeUndeletable(tree);
}

void TGeoObjListe::WalkDeletedTree(TGeoObj* GO, TDeletedTree& tree)
{
    // Children before their parent, from the last child to the first; an explicit stack keeps
    // deep dependency chains off the call stack. An object is taken when it is first met, so that
    // a damaged file's parent cycle is walked once and the walk ends.
    struct Frame {
        TGeoObj* obj;
        int next;   // next child index to look at, counting down
    };
    std::unordered_set<const TGeoObj*> met{GO};
    std::vector<Frame> stack{{GO, GO->Children.Count() - 1}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        TGeoObj* obj = f.obj;
        f.next = std::min(f.next, obj->Children.Count() - 1);
        if (f.next >= 0) {
            ++m_workTally.linksFollowed;
            TGeoObj* c = obj->Children[f.next--];
            if (c == nullptr || !IsValidMember(c) || met.contains(c))
                continue;
            if (c->IsExactlyNamed("TGPoint")) {
                c->Stops2BeChildOf(obj);   // a plain point stays as a free point
            } else {
                met.insert(c);
                stack.push_back(Frame{c, c->Children.Count() - 1});
            }
            continue;
        }
        stack.pop_back();
        ++m_workTally.objectsVisited;
        if (IsValidMember(obj))
            SortDeleted(obj, GO, tree);
    }
}

void TGeoObjListe::SortDeleted(TGeoObj* obj, const TGeoObj* root, TDeletedTree& tree)
{
    if (!IsUndeletable(obj)) {
        obj->Invalidate();
        tree.invalidated.push_back(obj);
        return;
    }
    if (obj != root && obj->IsKindOf("TGName") && !obj->Parent.IsEmpty() && obj->Parent[0]) {
        // The owner goes into the undo area after its label and comes back named: it keeps the
        // label flags that freeing the label clears.
        TGeoObj* owner = obj->Parent[0];
        tree.ownerFlags.push_back({owner, owner->FShowNameInNameObj, owner->FShowDataInNameObj});
        KeepLabelOf(*obj);
    }
    tree.undeletable.push_back(obj);
}

void TGeoObjListe::MoveBehindValidPart(const std::vector<TGeoObj*>& invalidated)
{
    // Only marked here: the list closes up on its next read of places (CloseUpLeaving), so that
    // deleting objects one by one costs what each deletion touches. The order it gives is that
    // of moving at once: the last invalidated first, then the others back to the first, then the
    // undo area as it was; the valid part keeps its order.
    if (invalidated.empty())
        return;
    if (m_leaving.empty()) {
        m_leavingFrom = LastValidObjIndex + 1;
        m_leavingEnd = LastValidObjIndex + 1;
    }
    for (TGeoObj* o : invalidated) {
        m_leavingFrom = std::min(m_leavingFrom, o->m_listIndex);
        o->m_listIndex = ~o->m_listIndex;
        m_leaving.push_back(o);
    }
    m_workTally.listItemsShifted += static_cast<std::int64_t>(invalidated.size());
    LastValidObjIndex -= static_cast<int>(invalidated.size());
}

void TGeoObjListe::FreeUndeletable(const TDeletedTree& tree)
{
    if (!tree.undeletable.empty())
        FreeObjects(tree.undeletable);
    for (const TDeletedTree::LabelFlags& f : tree.ownerFlags)
        if (IsMember(f.owner)) {
            f.owner->FShowNameInNameObj = f.showName;
            f.owner->FShowDataInNameObj = f.showData;
        }
}

void TGeoObjListe::RevalidateObject(TGeoObj* GO)
{
    if (!IsMember(GO))
        return;
    EndSimulation();
    SettleOrder();
    if (GO->m_listIndex > LastValidObjIndex) {
        // A locus recognised as a standard curve was deleted together with that curve, which
        // follows it in the undo area; both come back.
        const ILocusLine* locus = AsLocusLine(GO);
        TGeoObj* companion = locus && locus->ReadIsStandardLine() && GO->m_listIndex + 1 < Count()
                                 ? Items(GO->m_listIndex + 1)
                                 : nullptr;
        MoveObject(GO->m_listIndex, LastValidObjIndex + 1);
        // GO still stands behind the valid part while it revalidates: it is invisible there and
        // does not see its own name as taken.
        GO->Revalidate();
        ++LastValidObjIndex;
        RemakeKeptLabel(*GO);
        if (companion && IsMember(companion) && companion->m_listIndex > LastValidObjIndex)
            RevalidateObject(companion);
    } else {
        GO->WriteShowsAlways(true);
    }
    IsDirty = true;
}

void TGeoObjListe::KeepLabelOf(TGeoObj& label)
{
    TGeoObj* owner = label.Parent.IsEmpty() ? nullptr : label.Parent[0];
    auto* text = dynamic_cast<TGTextObj*>(&label);
    if (!owner || !text)
        return;
    TKeptLabel kept;
    kept.hadOffset = label.GetNameOffset(kept.r, kept.s);
    kept.html = text->HTMLText();
    kept.colour = label.MyColour();
    kept.renderWin = text->RenderWin;
    m_keptLabels[owner->GeoNum()] = kept;
}

void TGeoObjListe::RemakeKeptLabel(TGeoObj& owner)
{
    const auto found = m_keptLabels.find(owner.GeoNum());
    if (found == m_keptLabels.end())
        return;
    const TKeptLabel kept = found->second;
    m_keptLabels.erase(found);
    TGeoObj* label = nullptr;
    if (!(owner.ShowNameInNameObj() || owner.ShowDataInNameObj()) || (owner.HasNameObj(label) && label))
        return;
    // The flag of the freed label is still set: the owner makes a new one.
    owner.SetStatusBits(gsHasNameObj, false);
    owner.SetNewName(owner.Name());
    auto* text = owner.HasNameObj(label) ? dynamic_cast<TGTextObj*>(label) : nullptr;
    if (!text)
        return;
    if (kept.hadOffset) {
        label->SetNameOffset(kept.r, kept.s);
        owner.UpdateNameCoordsIn(label);
    }
    label->WriteMyColour(kept.colour);
    text->OutRect.Right = text->OutRect.Left + kept.renderWin.x;
    text->OutRect.Bottom = text->OutRect.Top + kept.renderWin.y;
    text->GetDataFrom(kept.html, kept.renderWin);
}

void TGeoObjListe::FreeTree(TGeoObj* GO, std::unordered_set<const TGeoObj*>& doomed, std::vector<TGeoObj*>& orphans)
{
    // Collects GO and its dependants. Plain point children survive as free points; a child that
    // is an ancestor of GO (a cycle) only loses the link.
    std::vector<TGeoObj*> stack{GO};
    doomed.insert(GO);
    while (!stack.empty()) {
        TGeoObj* F = stack.back();
        stack.pop_back();
        ++m_workTally.objectsVisited;
        m_workTally.linksFollowed += F->Children.Count();
        for (int k = F->Children.Count() - 1; k >= 0; --k) {
            TGeoObj* c = F->Children[k];
            if (c == nullptr || !IsMember(c)) {
                F->Children.Delete(k);
                continue;
            }
            if (doomed.contains(c))
                continue;
            if (c->IsExactlyNamed("TGPoint")) {
                c->Stops2BeChildOf(F);   // survives as a free point
                continue;
            }
            if (c->IsAncestorOf(GO)) {
                c->Stops2BeChildOf(F);   // a cycle: the ancestor stays, without its construction
                orphans.push_back(c);
                continue;
            }
            doomed.insert(c);
            stack.push_back(c);
        }
    }
}

void TGeoObjListe::FreeObject(TGeoObj* GO)
{
    if (GO == nullptr || !IsMember(GO)) {
        DragList.Clear();
        return;
    }
    FreeObjects({GO});
}

void TGeoObjListe::FreeObjects(const std::vector<TGeoObj*>& roots)
{
    std::unordered_set<const TGeoObj*> doomed;
    std::vector<TGeoObj*> orphans;
    for (TGeoObj* GO : roots)
        CollectDoomed(GO, doomed, orphans);
    FreeDoomed(doomed, orphans);
}

void TGeoObjListe::CollectDoomed(TGeoObj* GO, std::unordered_set<const TGeoObj*>& doomed, std::vector<TGeoObj*>& orphans)
{
    if (!IsMember(GO) || doomed.contains(GO))
        return;
    const QString className = GO->ClassName();
    const QString objName = GO->Name();
    try {
        FreeTree(GO, doomed, orphans);
    } catch (const std::exception&) {
        Log(QStringLiteral("Error in \"TGeoObjListe.FreeObject()\" while deleting %1 %2.").arg(className, objName));
    }
}

void TGeoObjListe::FreeDoomed(const std::unordered_set<const TGeoObj*>& doomed, const std::vector<TGeoObj*>& orphans)
{
    // Every list of every member, doomed ones included, loses the doomed objects, whether or not
    // they name it back: no destructor below then reaches a freed object. A survivor that loses
    // a parent has no construction any more.
    m_workTally.objectsVisited += Count();
    for (const auto& item : Store()) {
        TGeoObj* o = item.get();
        if (o->ForgetLinksTo(&doomed) && !doomed.contains(o))
            o->WriteDataValid(false);
    }
    for (TGeoObj* o : orphans)
        if (!doomed.contains(o))
            o->WriteDataValid(false);
    // Erased children first (highest list index first), then taken out of the list together.
    std::vector<TGeoObj*> order(doomed.size());
    std::transform(doomed.begin(), doomed.end(), order.begin(), [](const TGeoObj* o) { return const_cast<TGeoObj*>(o); });
    std::sort(order.begin(), order.end(), [](const TGeoObj* a, const TGeoObj* b) { return a->m_listIndex > b->m_listIndex; });
    for (TGeoObj* o : order) {
        if (o->IsVisible())
            o->EraseIt();
        // A label that goes alone leaves its owner unnamed, so that the owner offers to be named
        // again (its links are cut below, before the label's destructor could tell the owner).
        if (o->IsKindOf("TGName") && !o->Parent.IsEmpty() && o->Parent[0] && !doomed.contains(o->Parent[0])) {
            TGeoObj* owner = o->Parent[0];
            owner->SetBit(gsHasNameObj, false);
            owner->FShowNameInNameObj = false;
            owner->FShowDataInNameObj = false;
        }
        o->Parent.Clear();
        o->Children.Clear();
        if (m_draggedNum == o->GeoNum())
            m_draggedNum = 0;
        m_keptLabels.erase(o->GeoNum());
    }
    std::vector<std::unique_ptr<TGeoObj>> gone = TakeOut(doomed);
    while (!gone.empty())
        gone.pop_back();   // freed in the order they were erased
    DragList.Clear();
}

void TGeoObjListe::KillInvalidObjects()
{
    for (int i = LastValidObjIndex; i >= 0 && i < Count(); --i) {
        TGeoObj* GO = Items(i);
        if (GO->IsKindOf("TGTransformation") && GO->Children.IsEmpty())
            InvalidateObject(GO);
    }
    // The whole undo area goes in one pass, so that every list is swept once.
    std::vector<TGeoObj*> undoArea;
    for (int i = Count() - 1; i > LastValidObjIndex; --i) {
        TGeoObj* GO = Items(i);
        GO->PatchStatus(GO->Status() & (gsDataValid | gsDataCanShow | gsHasNameObj));
        undoArea.push_back(GO);
    }
    FreeObjects(undoArea);
    LastValidObjIndex = Count() - 1;
}

void TGeoObjListe::KillAllObjects()
{
    EndSimulation();
    KillInvalidObjects();
    ReleaseAll();
}

void TGeoObjListe::ReleaseAll() noexcept
{
    // Everything goes, so nothing is erased. Every object drops all its links and its flag before
    // the first one is freed: no destructor then reaches another member, whatever the links said
    // (the name label's owner, a fixed line's points, a point's friends, the unlinking itself),
    // nor walks a friend's descendants to clear a flag.
    DragList.Clear();
    m_leaving.clear();   // their places still own them: they go with the rest
    for (const auto& item : m_items) {
        item->ForgetLinksTo(nullptr);
        item->SetStatusBits(gsFlagged, false);
    }
    while (!m_items.empty())
        m_items.pop_back();
    m_members.clear();
    m_byNum.clear();
    ++IndexGeneration;
    m_sharedNumbers = 0;
    m_names.clear();
    m_namesBuilt = false;
    LastValidObjIndex = -1;
    m_draggedNum = 0;
    m_updatingLocLineNum = 0;
    m_animationSourceNum = 0;
}

void TGeoObjListe::DeleteCorrectnessCheck()
{
    // Down to the first object: in a drawing without a coordinate system it is the user's.
    for (int i = std::min(LastValidObjIndex, Count() - 1); i >= 0; --i)
        if (Items(i)->IsExactlyNamed("TGCheckControl")) {
            FreeObject(Items(i));
            return;
        }
}

namespace {
// What a locus's equality needs to hold: its class and number of parents and, but for a graph
// (equal by its term), its first and last parent. Loci of different keys are never equal.
using TLocusKey = std::tuple<const ClassInfo*, int, const TGeoObj*, const TGeoObj*>;
TLocusKey LocusKey(const TGeoObj* L)
{
    const bool byEnds = !L->Parent.IsEmpty() && !L->IsKindOf("TGFunktion");
    return {&L->GetClassInfo(), L->Parent.Count(), byEnds ? L->Parent.First() : nullptr,
            byEnds ? L->Parent.Last() : nullptr};
}
} // namespace

void TGeoObjListe::KillLocLineDoubles()
{
    // Each valid locus, from the last to the first, takes its doubles along: the loci it may equal
    // (behind the coordinate system, in the undo area too) are those of its key, and each is
    // compared until it falls or has been the locus compared with (equality is mutual). A locus
    // falling with a double as its dependant takes no doubles along.
    std::map<TLocusKey, std::vector<TGeoObj*>> alike;
    for (int j = CoSysCount(); j < Count(); ++j)
        if (TGeoObj* L = Items(j); L->IsKindOf("TGLocLine"))
            alike[LocusKey(L)].push_back(L);
    std::unordered_set<const TGeoObj*> doomed;
    std::vector<TGeoObj*> orphans;
    for (int i = std::min(LastValidObjIndex, Count() - 1); i >= 0; --i) {
        TGeoObj* locus = Items(i);
        if (!locus->IsKindOf("TGLocLine") || doomed.contains(locus))
            continue;
        const auto found = alike.find(LocusKey(locus));
        if (found == alike.end())
            continue;
        std::erase_if(found->second, [&](TGeoObj* other) {
            if (other == locus || doomed.contains(other))
                return true;
            ++m_workTally.mergeCandidates;
            if (!other->HasSameDataAs(locus))
                return false;
            CollectDoomed(other, doomed, orphans);
            return true;
        });
    }
    if (!doomed.empty())
        FreeDoomed(doomed, orphans);
}

int TGeoObjListe::KillUnknownObjects()
{
    // All in one sweep; other objects hung on them when one has a child that is no placeholder.
    std::vector<TGeoObj*> placeholders;
    int result = 0;
    for (const auto& item : Store()) {
        TGeoObj* GO = item.get();
        if (!GO->IsKindOf("TGUnknown"))
            continue;
        placeholders.push_back(GO);
        result = std::max(result, 1);
        m_workTally.linksFollowed += GO->Children.Count();
        for (int k = 0; k < GO->Children.Count(); ++k)
            if (const TGeoObj* c = GO->Children[k]; c != nullptr && !c->IsKindOf("TGUnknown"))
                result = 2;
    }
    if (!placeholders.empty())
        FreeObjects(placeholders);
    return result;
}

QStringList TGeoObjListe::CollectBuggyTermObjs() const
{
    QStringList names;
    // Parents stand before their children: one pass finds what hangs on a placeholder.
    std::unordered_set<const TGeoObj*> onPlaceholder;
    for (int i = 0; i <= LastValidObjIndex && i < Count() && LongWorkStep(i, Count()); ++i) {
        ++m_workTally.objectsVisited;
        const TGeoObj* GO = Items(i);
        bool hangs = GO->IsKindOf("TGUnknown");
        for (int k = 0; k < GO->Parent.Count() && !hangs; ++k)
            hangs = onPlaceholder.contains(GO->Parent[k]);
        if (hangs)
            onPlaceholder.insert(GO);
        else if (GO->HasBuggyTerm())
            names << GO->Name();
    }
    return names;
}

int TGeoObjListe::KillBuggyTermObjs(const std::vector<TGeoObj*>& faulty)
{
    // The undo area is no part of a drawing just read.
    std::vector<TGeoObj*> batch = ObjectsFallingWith(*this, faulty);
    std::erase_if(batch, [this](const TGeoObj* GO) { return GO->ListIndex() > LastValidObjIndex; });
    // What goes is counted by the objects of the file: a measurement that asking a faulty term
    // made is none.
    const std::vector<int>& record = Terms().HiddenRecord();
    const std::unordered_set<int> made(record.begin(), record.end());
    const int before = Count();
    int madeGoing = 0;
    for (const TGeoObj* GO : batch)
        madeGoing += made.contains(GO->GeoNum()) ? 1 : 0;
    FreeObjects(batch);
    return std::max(before - Count() - madeGoing, 0);
}

} // namespace planora
