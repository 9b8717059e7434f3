// Hit tests of the editor.
#include "mainwin/Picking.h"

#include "model/GAngle.h"
#include "model/GeoConstants.h"
#include "primitives/GSegment.h"

namespace planora {

namespace {

[[nodiscard]] bool Outranks(const TGeoObj* a, const TGeoObj* b) { return a->IsPriorTo(b->GetClassInfo()); }

} // namespace

TGeoObj* FindObjectsAt(TGeoObjListe& Drawing, int x, int y, int kind, const TGeoObj* excluded,
                       std::vector<TGeoObj*>& selected)
{
    selected.clear();
    Drawing.WriteLastMousePos(TPoint{x, y});
    TGeoObj* fallback = nullptr;
    for (int i = Drawing.LastValidObjIndex; i >= 0; --i) {
        TGeoObj* GO = Drawing.Items(i);
        if (!GO || !GO->IsVisible() || !GO->IsNearMouse())
            continue;
        if (GO != excluded && GO->IsCompatibleWith(kind)) {
            auto at = selected.end();
            while (at != selected.begin() && Outranks(GO, *(at - 1)))
                --at;
            selected.insert(at, GO);
        } else if (!fallback || Outranks(GO, fallback)) {
            fallback = GO;
        }
    }
    return selected.empty() ? fallback : selected.front();
}

void DropDominatedHits(std::vector<TGeoObj*>& selected)
{
    for (size_t i = selected.size(); i-- > 1;)
        if (Outranks(selected[i], selected[i - 1]))
            selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i - 1));
    for (size_t i = 1; i < selected.size();) {
        if (Outranks(selected[i - 1], selected[i]))
            selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

std::vector<TGeoObj*> InputsOfHit(TGeoObj* hit, int kind, int& rows)
{
    const auto firstParents = [hit, &rows](int n) {
        std::vector<TGeoObj*> inputs;
        for (int i = 0; i < n; ++i)
            inputs.push_back(hit->Parent.Items(i));
        rows = n;
        return inputs;
    };
    if (kind == CG_SEGMENT_OR_POINT && hit->IsA<TGShortLine>() && hit->Parent.Count() >= 2)
        return firstParents(2);
    if (kind == CG_ANGLE_OR_POINT && hit->IsA<TGAngle>() && hit->Parent.Count() >= 3)
        return firstParents(3);
    rows = 1;
    return {hit};
}

} // namespace planora
