#pragma once
// TWorkTally: the steps that the drawing's searches and walks take, each of constant cost, counted
// per drawing, so that a test tells linear growth from a search per object by the same figures on
// any machine. A walk adds to the tally of the drawing it walks; an object list adds to the tally
// it was given (TObjPtrList::CountWorkIn: a member's parent and child lists and the drag list
// count in their drawing's), never to one found through the object it is asked about. Nothing in
// the program reads it.
#include <cstdint>

namespace planora {

struct TWorkTally {
    // Objects a walk stepped onto: over parent or child links (dragging, reading loci, deleting
    // and freeing a tree) or over the whole drawing (the sweep that frees objects).
    std::int64_t objectsVisited = 0;
    // Parent or child links such walks and the dependency sort looked at.
    std::int64_t linksFollowed = 0;
    // Items of an object list, or of the drawing, compared or put in an index to find one object
    // or name.
    std::int64_t listItemsSearched = 0;
    // Items moved aside or renumbered by an insertion, a removal or a move inside an object list
    // or the drawing.
    std::int64_t listItemsShifted = 0;
    std::int64_t mergeCandidates = 0;      // members compared with an object to find an equal one (to merge a new object into, or a locus's doubles)
    std::int64_t macroStepsSearched = 0;   // macro steps looked at to find the next input to bind or a recorded number's step
    std::int64_t objectsDrawn = 0;         // objects a paint or an export drew
    std::int64_t paintsRefused = 0;        // paints, flushes and redraws asked for while a paint drew

    void Reset() noexcept { *this = TWorkTally{}; }
};

} // namespace planora
