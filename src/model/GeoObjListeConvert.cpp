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

TGeoObj* TGeoObjListe::ConvertBase2CoordPt(TGeoObj* GO)
{
    const int at = IndexOf(GO);
    if (at < 0 || g_hooks.FixBasePoint == nullptr)
        return nullptr;
    ResetDragList(true);
    std::unique_ptr<TGeoObj> fresh = g_hooks.FixBasePoint(GO);
    if (!fresh)
        return nullptr;
    TGeoObj* P = fresh.get();
    PlaceAt(std::move(fresh), at);
    if (at <= LastValidObjIndex)
        ++LastValidObjIndex;
    IsDirty = true;
    return P;
}

TGeoObj* TGeoObjListe::ConvertCoord2BasePt(TGeoObj* GO)
{
    const int at = IndexOf(GO);
    if (at < 0 || g_hooks.ReleaseCoordPoint == nullptr)
        return nullptr;
    ResetDragList(true);
    std::unique_ptr<TGeoObj> fresh = g_hooks.ReleaseCoordPoint(GO);
    if (!fresh)
        return nullptr;
    TGeoObj* P = fresh.get();
    PlaceAt(std::move(fresh), at);
    if (at <= LastValidObjIndex)
        ++LastValidObjIndex;
    // The sticks of the point become partnerships again. The drag list stays empty: filled, it
    // would hold the partners as temporary children, which a save would write as real parents.
    if (g_hooks.AdjustSticksOf)
        g_hooks.AdjustSticksOf(P);
    IsDirty = true;
    return P;
}

} // namespace planora
