// Dependency updates of the drawing: everything in list order, or exactly the descendants of one
// object by a flag walk on an explicit stack (chains of any length stay off the call stack).
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"

namespace planora {

void TGeoObjListe::UpdateAllObjects()
{
    for (int i = 0; i <= LastValidObjIndex; ++i)
        Items(i)->UpdateParams();
    if (GroupList)
        GroupList->UpdateConditions();
}

void TGeoObjListe::UpdateAllDescendentsOf(TGeoObj* GO)
{
    if (GO == nullptr)
        return;
    // Flag every descendant, then recompute depth-first: a child is recomputed on the visit that
    // finds none of its parents flagged any more, so each descendant is computed once, after all
    // of its parents that descend from GO.
    GO->WriteIsFlagged(true);
    GO->SetBit(gsFlagged, false);
    std::vector<TGeoObj*> stack;
    auto pushChildren = [&stack](TGeoObj* o) {
        for (int i = o->Children.Count() - 1; i >= 0; --i)
            if (TGeoObj* c = o->Children[i])
                stack.push_back(c);
    };
    pushChildren(GO);
    while (!stack.empty()) {
        TGeoObj* C = stack.back();
        stack.pop_back();
        if (!C->HasBit(gsFlagged) || !C->NoParentIsFlagged())
            continue;
        C->UpdateParams();
        C->SetBit(gsFlagged, false);
        pushChildren(C);
    }
}

void TGeoObjListe::UpdateAllLongLines()
{
    // Deleted lines too, so that an undone line knows its orientation.
    for (const auto& item : m_items) {
        ILongLine* line = AsLongLine(item.get());
        if (line == nullptr)
            continue;
        double dx0 = 0.0, dy0 = 0.0, dx1 = 0.0, dy1 = 0.0;
        line->GetDirection(dx0, dy0);
        item->UpdateParams();
        line->GetDirection(dx1, dy1);
        line->SetReversed27(dx0 * dx1 + dy0 * dy1 < 0);
    }
}

void TGeoObjListe::AutoUpdateLocLines(bool paint)
{
    for (int i = 0; i <= LastValidObjIndex; ++i) {
        TGeoObj* GO = Items(i);
        ILocusLine* locus = GO->IsKindOf("TGLocLine") ? AsLocusLine(GO) : nullptr;
        if (locus == nullptr || !locus->ReadIsDynamic())
            continue;
        const bool shown = paint && GO->IsVisible();
        if (shown)
            GO->EraseIt();
        SetUpdatingLocLine(GO);
        locus->AutoUpdate();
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
