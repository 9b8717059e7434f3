#pragma once
// The empty drawing that an Intergeo import fills.
#include "model/GeoObjListe.h"

#include <memory>

namespace planora {

// A new drawing with the coordinate system (hidden kind) at oldDrawing's window origin; it takes
// over host window, window rectangle, scale, start font, background, group-list settings and
// canvas of oldDrawing (which may be null: then a default window).
std::unique_ptr<TGeoObjListe> CreateFromI2GData(const TGeoObjListe* oldDrawing);

} // namespace planora
