#pragma once
// What the drawing's point conversions (fixing a free point, releasing a fixed one) need of the
// point classes, which the model does not know: the primitives install these at start-up.
#include <memory>

namespace planora {

class TGeoObj;

struct TPointConversionHooks {
    // The coordinate point that takes the free base point GO's place (number, name, label,
    // children, friends); null when GO is no free base point. GO is left hidden.
    std::unique_ptr<TGeoObj> (*FixBasePoint)(TGeoObj* GO) = nullptr;
    // The free base point that takes the coordinate point GO's place; null when GO is none.
    std::unique_ptr<TGeoObj> (*ReleaseCoordPoint)(TGeoObj* GO) = nullptr;
    // Every fixed-length segment that joins the point adjusts its links (after a release).
    void (*AdjustSticksOf)(TGeoObj* P) = nullptr;
};

void SetPointConversionHooks(const TPointConversionHooks& hooks) noexcept;

} // namespace planora
