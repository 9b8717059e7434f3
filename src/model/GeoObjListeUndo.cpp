// Undo by invalidation, final deletion and the clean-ups. Deleted objects wait behind
// LastValidObjIndex with their links; FreeObject removes an object and its dependants for good
// and leaves no list of any member, the undo area included, naming a freed object.
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "model/GTextObj.h"
#include "model/TermCycles.h"

#include "platform/Errors.h"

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

void TGeoObjListe::InvalidateTree(TGeoObj* GO)
{
    // Children before their parent, from the last child to the first; an explicit stack keeps
    // deep dependency chains off the call stack. The invalidated objects change places in one
    // pass at the end, and the kinds that cannot be restored are freed together after that:
    // moving or freeing each on its own would renumber or sweep the whole list every time.
    struct Frame {
        TGeoObj* obj;
        int next;   // next child index to look at, counting down
    };
    std::vector<TGeoObj*> invalidated;
    std::vector<TGeoObj*> undeletable;
    struct LabelFlags {
        TGeoObj* owner;
        bool showName;
        bool showData;
    };
    std::vector<LabelFlags> ownerFlags;
    std::unordered_set<const TGeoObj*> done;
    std::vector<Frame> stack{{GO, GO->Children.Count() - 1}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        TGeoObj* obj = f.obj;
        f.next = std::min(f.next, obj->Children.Count() - 1);
        if (f.next >= 0) {
            ++m_workTally.linksFollowed;
            TGeoObj* c = obj->Children[f.next--];
            if (c == nullptr || !IsValidMember(c) || done.contains(c))
                continue;
            if (c->IsExactlyNamed("TGPoint")) {
                c->Stops2BeChildOf(obj);   // a plain point stays as a free point
                continue;
            }
            stack.push_back(Frame{c, c->Children.Count() - 1});
            continue;
        }
        stack.pop_back();
        ++m_workTally.objectsVisited;
        if (!IsValidMember(obj) || !done.insert(obj).second)
            continue;
        if (IsUndeletable(obj)) {
            if (obj != GO && obj->IsKindOf("TGName") && !obj->Parent.IsEmpty() && obj->Parent[0]) {
                // The owner goes into the undo area after its label and comes back named: it
                // keeps the label flags that freeing the label clears.
                TGeoObj* owner = obj->Parent[0];
                ownerFlags.push_back({owner, owner->FShowNameInNameObj, owner->FShowDataInNameObj});
                KeepLabelOf(*obj);
            }
            undeletable.push_back(obj);
            continue;
        }
        obj->Invalidate();
        invalidated.push_back(obj);
    }
    // Behind the valid part in one pass: the last invalidated first, then the others back to the
    // first, then the undo area as it was; the valid part keeps its order.
    if (!invalidated.empty()) {
        const int last = LastValidObjIndex;
        int first = last;
        for (const TGeoObj* o : invalidated)
            first = std::min(first, o->m_listIndex);
        const auto span = static_cast<size_t>(last - first + 1);
        std::vector<char> leaving(span, 0);
        for (const TGeoObj* o : invalidated)
            leaving[static_cast<size_t>(o->m_listIndex - first)] = 1;
        std::vector<std::unique_ptr<TGeoObj>> stretch;
        stretch.reserve(span);
        for (size_t k = 0; k < span; ++k)
            if (!leaving[k])
                stretch.push_back(std::move(m_items[static_cast<size_t>(first) + k]));
        for (auto it = invalidated.rbegin(); it != invalidated.rend(); ++it)
            stretch.push_back(std::move(m_items[static_cast<size_t>((*it)->m_listIndex)]));
        std::move(stretch.begin(), stretch.end(), m_items.begin() + first);
        LastValidObjIndex -= static_cast<int>(invalidated.size());
        Reindex(first, last);
    }
    if (!undeletable.empty())
        FreeObjects(undeletable);
    for (const LabelFlags& f : ownerFlags)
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
    for (TGeoObj* GO : roots) {
        if (!IsMember(GO) || doomed.contains(GO))
            continue;
        const QString className = GO->ClassName();
        const QString objName = GO->Name();
        try {
            FreeTree(GO, doomed, orphans);
        } catch (const std::exception&) {
            Log(QStringLiteral("Error in \"TGeoObjListe.FreeObject()\" while deleting %1 %2.").arg(className, objName));
        }
    }
    // Every list of every member, doomed ones included, loses the doomed objects, whether or not
    // they name it back: no destructor below then reaches a freed object. A survivor that loses
    // a parent has no construction any more.
    m_workTally.objectsVisited += Count();
    for (const auto& item : m_items) {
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
    for (int i = std::min(LastValidObjIndex, Count() - 1); i >= 1; --i)
        if (Items(i)->IsExactlyNamed("TGCheckControl")) {
            FreeObject(Items(i));
            return;
        }
}

void TGeoObjListe::KillLocLineDoubles()
{
    for (int i = LastValidObjIndex; i >= 0; --i) {
        if (i >= Count())
            continue;
        TGeoObj* locus = Items(i);
        if (!locus->IsKindOf("TGLocLine"))
            continue;
        for (int j = Count() - 1; j >= 5; --j) {
            if (j >= Count())
                continue;
            TGeoObj* other = Items(j);
            if (other != locus && other->HasSameDataAs(locus))
                FreeObject(other);
        }
        // Frees may have moved the locus; the walk goes on before its present place.
        i = std::min(i, locus->m_listIndex);
    }
}

int TGeoObjListe::KillUnknownObjects()
{
    int result = 0;
    for (int i = Count() - 1; i >= 0; --i) {
        if (i >= Count() || !Items(i)->IsKindOf("TGUnknown"))
            continue;
        result = std::max(result, Items(i)->Children.IsEmpty() ? 1 : 2);
        FreeObject(Items(i));
    }
    return result;
}

QString TGeoObjListe::CollectBuggyTermObjs() const
{
    QStringList names;
    for (const auto& item : m_items)
        if (item->HasBuggyTerm())
            names << item->Name();
    return names.join(QStringLiteral(", "));
}

void TGeoObjListe::KillBuggyTermObjs()
{
    // The undo area is no part of a drawing just read.
    std::vector<TGeoObj*> batch = ObjectsFallingWithFaultyTerms(*this);
    std::erase_if(batch, [this](const TGeoObj* GO) { return GO->ListIndex() > LastValidObjIndex; });
    FreeObjects(batch);
}

} // namespace planora
