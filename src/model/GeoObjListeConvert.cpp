// Point conversions in place: the new point is made by the installed hooks and takes the old
// point's list position; the old object stays behind it, hidden, until the caller frees it.
#include "model/GeoObjListe.h"
#include "model/GeoObjListeConvert.h"

namespace planora {

namespace {
TPointConversionHooks g_hooks;
} // namespace

void SetPointConversionHooks(const TPointConversionHooks& hooks) noexcept
{
    g_hooks = hooks;
}

// The point that make builds for GO takes GO's list position; GO stays (with its reserved
// number) for the caller to free.
TGeoObj* TGeoObjListe::ReplacePointInPlace(TGeoObj* GO, TPointFactory make)
{
    const int at = IndexOf(GO);
    if (at < 0 || make == nullptr)
        return nullptr;
    ResetDragList(true);
    std::unique_ptr<TGeoObj> fresh = make(GO);
    if (!fresh)
        return nullptr;
    TGeoObj* P = fresh.get();
    PlaceAt(std::move(fresh), at);
    if (at <= LastValidObjIndex)
        ++LastValidObjIndex;
    IsDirty = true;
    return P;
}

TGeoObj* TGeoObjListe::ConvertBase2CoordPt(TGeoObj* GO) { return ReplacePointInPlace(GO, g_hooks.FixBasePoint); }

TGeoObj* TGeoObjListe::ConvertCoord2BasePt(TGeoObj* GO)
{
    TGeoObj* P = ReplacePointInPlace(GO, g_hooks.ReleaseCoordPoint);
    // The sticks of the point become partnerships again. The drag list stays empty: filled, it
    // would hold the partners as temporary children, which a save would write as real parents.
    if (P && g_hooks.AdjustSticksOf)
        g_hooks.AdjustSticksOf(P);
    return P;
}

} // namespace planora
