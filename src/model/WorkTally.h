#pragma once
// TWorkTally: counts of the work a drawing's operations did, so that a test can tell work that
// grows with what an operation touches from work that grows with the whole drawing.
#include <cstdint>

namespace planora {

struct TWorkTally {
    // Objects looked at while objects are deleted and brought back: the walk over the deleted
    // tree, the children a carrier looks through for its bound points, the valid objects a name
    // check looks through.
    std::int64_t eraseVisits = 0;
    // List places renumbered because objects changed places (moves within the list and objects
    // taken out of it).
    std::int64_t placesMoved = 0;

    void Reset() noexcept { *this = TWorkTally(); }
};

} // namespace planora
