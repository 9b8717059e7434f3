#pragma once
// TWorkTally: the steps that the drawing's searches and walks take, each of constant cost, counted
// per drawing, so that a test tells linear growth from a search per object by the same figures on
// any machine. Each path adds to the tally of the drawing whose objects it works on (an object list
// to that of the object it looks for or moves); nothing in the program reads it.
#include <cstdint>

namespace planora {

struct TWorkTally {
    std::int64_t objectsVisited = 0;       // objects a walk over parent or child links stepped onto
    std::int64_t linksFollowed = 0;        // parent or child links such walks and the dependency sort looked at
    std::int64_t listItemsSearched = 0;    // items of an object list compared, or put in its index, to find one object
    std::int64_t listItemsShifted = 0;     // items moved aside by an insertion, a removal or a move inside an object list
    std::int64_t mergeCandidates = 0;      // members compared with a new object to find an equal one to merge it into
    std::int64_t macroStepsSearched = 0;   // macro steps looked at to find the next input to bind or a recorded number's step
    // Objects looked at while objects are deleted and brought back: the walk over the deleted
    // tree, the children a carrier looks through for its bound points, the valid objects a name
    // check looks through.
    std::int64_t eraseVisits = 0;
    // List places renumbered because objects changed places (moves within the list and objects
    // taken out of it).
    std::int64_t placesMoved = 0;

    void Reset() noexcept { *this = TWorkTally{}; }
};

} // namespace planora
