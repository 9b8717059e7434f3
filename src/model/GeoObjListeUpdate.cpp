// Dependency updates of the drawing: everything in list order, or exactly the descendants of one
// object in one walk on an explicit stack (chains of any length stay off the call stack).
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "platform/LongWork.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace planora {

void TGeoObjListe::LeaveUncomputedFrom(int first)
{
    for (int i = std::max(first, 0); i <= LastValidObjIndex; ++i)
        if (TGeoObj* GO = Items(i); GO->DataValid()) {
            GO->WriteDataValid(false);
            m_leftByStop.emplace_back(GO->GeoNum(), GO);
        }
}

void TGeoObjListe::TakeBackUncomputed()
{
    // Through the number index: an object freed since is passed over.
    for (const auto& [number, GO] : m_leftByStop)
        if (GetObj(number) == GO)
            GO->WriteDataValid(true);
    m_leftByStop.clear();
}

void TGeoObjListe::UpdateAllObjects()
{
    const RefreshScope refresh(*this);
    const TLongWorkScope work(LongWorkKind::Update);
    const TermWorkScope update(&Terms());
    TakeBackUncomputed();
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        if (!LongWorkStep(i, LastValidObjIndex + 1)) {
            LeaveUncomputedFrom(i);
            break;
        }
        UpdateWithinBudget(Items(i));
    }
    if (GroupList)
        GroupList->UpdateConditions();
}

void TGeoObjListe::ComputeBackFromOutput()
{
    const RefreshScope refresh(*this);
    const TermWorkScope update(&Terms());
    TakeBackUncomputed();
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        // Polled so that the progress window lives on; a stop now ends the output only.
        (void)LongWorkStep(i, LastValidObjIndex + 1);
        if (TGeoObj* GO = Items(i); !GO->TakeBackScreenView())
            UpdateWithinBudget(GO);
    }
    if (GroupList)
        GroupList->UpdateConditions();
}

namespace {

// Recomputes the descendants of GO in list order, each once: a parent stands before its
// children, so the discovered descendant of the lowest list place has none of its parents still
// to come. Each object is touched once, recomputed and asked for its children in one go. False
// (some recomputed, the flags cleared) when a child link points to an earlier place, which only a
// temporary or damaged link makes; the caller then goes the depth-first way.
bool UpdateDescendantsInListOrder(TGeoObjListe& D, TGeoObj* GO)
{
    using Item = std::pair<int, TGeoObj*>;
    std::vector<Item> heap;   // the lowest list place on top
    const auto later = [](const Item& a, const Item& b) { return a.first > b.first; };
    bool ordered = true;
    const auto discover = [&](const TGeoObj* o) {
        for (int i = 0; i < o->Children.Count(); ++i) {
            TGeoObj* c = o->Children[i];
            if (c == nullptr || (c->Status() & gsFlagged) != 0)
                continue;
            ordered = ordered && c->ListIndex() > o->ListIndex();
            c->SetStatusBits(gsFlagged, true);
            heap.emplace_back(c->ListIndex(), c);
            std::push_heap(heap.begin(), heap.end(), later);
        }
    };
    GO->SetStatusBits(gsFlagged, true);
    discover(GO);
    while (ordered && !heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        TGeoObj* C = heap.back().second;
        heap.pop_back();
        D.UpdateWithinBudget(C);
        C->SetStatusBits(gsFlagged, false);
        discover(C);
    }
    for (const Item& left : heap)
        left.second->SetStatusBits(gsFlagged, false);
    GO->SetStatusBits(gsFlagged, false);
    return ordered;
}

// The same in any order of the list: one depth-first walk over the child links, the flag marking
// what it has reached; the reverse of the finishing order puts every descendant after each of
// its parents that descends from GO.
void UpdateDescendantsDepthFirst(TGeoObjListe& D, TGeoObj* GO)
{
    struct Frame {
        TGeoObj* obj;
        int next;
    };
    std::vector<TGeoObj*> finished;
    std::vector<Frame> path{{GO, 0}};
    GO->SetStatusBits(gsFlagged, true);
    while (!path.empty()) {
        Frame& f = path.back();
        if (f.next < f.obj->Children.Count()) {
            if (TGeoObj* c = f.obj->Children[f.next++]; c && (c->Status() & gsFlagged) == 0) {
                c->SetStatusBits(gsFlagged, true);
                path.push_back(Frame{c, 0});
            }
            continue;
        }
        finished.push_back(f.obj);
        path.pop_back();
    }
    GO->SetStatusBits(gsFlagged, false);
    finished.pop_back();   // GO itself
    for (auto it = finished.rbegin(); it != finished.rend(); ++it) {
        D.UpdateWithinBudget(*it);
        (*it)->SetStatusBits(gsFlagged, false);
    }
}

} // namespace

void TGeoObjListe::UpdateAllDescendentsOf(TGeoObj* GO)
{
    if (GO == nullptr)
        return;
    const TermWorkScope update(&Terms());
    if (!UpdateDescendantsInListOrder(*this, GO))
        UpdateDescendantsDepthFirst(*this, GO);
}

void TGeoObjListe::UpdateAllLongLines()
{
    // Deleted lines too, so that an undone line knows its orientation.
    const TermWorkScope update(&Terms());
    for (const auto& item : Store()) {
        ILongLine* line = AsLongLine(item.get());
        if (line == nullptr)
            continue;
        double dx0 = 0.0, dy0 = 0.0, dx1 = 0.0, dy1 = 0.0;
        line->GetDirection(dx0, dy0);
        UpdateWithinBudget(item.get());
        line->GetDirection(dx1, dy1);
        line->SetReversed27(dx0 * dx1 + dy0 * dy1 < 0);
    }
}

void TGeoObjListe::AutoUpdateLocLines(bool paint)
{
    const TermWorkScope update(&Terms());
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        ILocusLine* locus = GO->IsKindOf("TGLocLine") ? AsLocusLine(GO) : nullptr;
        if (locus == nullptr || !locus->ReadIsDynamic())
            continue;
        const bool shown = paint && GO->IsVisible();
        if (shown)
            GO->EraseIt();
        SetUpdatingLocLine(GO);
        {
            const TermWorkScope one(&Terms(), GO);
            locus->AutoUpdate();
        }
        TGeoObj* label = nullptr;
        if (GO->HasNameObj(label) && label) {
            locus->SetNameRefPtCoords();
            GO->UpdateNameCoordsIn(label);
        }
        SetUpdatingLocLine(nullptr);
        if (shown)
            GO->DrawIt();
    }
}

int TGeoObjListe::UpdateGroupVisibility()
{
    int mask = 0;
    if (!GroupList || !GroupList->VisMaskChanged(LastGroupVisMask, mask))
        return 0;
    DrawFirstObjects(LastValidObjIndex, true);
    LastGroupVisMask = mask;
    return mask;
}

void TGeoObjListe::EraseFlags()
{
    for (int i = 0; i <= LastValidObjIndex; ++i)
        Items(i)->WriteIsFlagged(false);
}

} // namespace planora
