#pragma once
// TWorkTally: the steps that searches and walks take, each of constant cost, so that a test tells
// linear growth from a search per item by the same figures on any machine. A drawing keeps one
// (TGeoObjListe::WorkTally()): a walk adds to the tally of the drawing it walks; an object list
// adds to the tally it was given (TObjPtrList::CountWorkIn: a member's parent and child lists and
// the drag list count in their drawing's), never to one found through the object it is asked
// about. Below the drawing the code that counts is given a tally by its caller (an INI file, the
// menu configurations, a term printer, the searches of a page scan) and counts nothing without
// one, so that the program, which gives none, pays a test per call at most. Nothing in the program
// reads a tally.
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
    std::int64_t charsScanned = 0;         // characters of a page's lines a scan looked at (a line counts its end too)
    std::int64_t textPlacesSearched = 0;   // places a search of a text without regard to case tried
    std::int64_t iniEntriesVisited = 0;    // entries of an INI file that reads, look-ups and writes looked at
    std::int64_t menuKeysCompared = 0;     // menu-configuration keys compared with each other (sorting, finding a name or a free key)
    std::int64_t charsPrinted = 0;         // characters of the texts a term printer gave back (also those it printed for itself)

    void Reset() noexcept { *this = TWorkTally{}; }
};

// Adds n to a count of tally, when there is one.
inline void CountWork(TWorkTally* tally, std::int64_t TWorkTally::*count, std::int64_t n) noexcept
{
    if (tally != nullptr)
        tally->*count += n;
}

} // namespace planora
