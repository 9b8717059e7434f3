#pragma once
// Hit tests of the editor: which objects under the mouse fit the input a command waits for,
// ranked by the parent-order table, and which object stands in when none fits.
#include "model/GeoObjListe.h"

#include <vector>

namespace planora {

// Fills selected with the visible objects near the pixel (x, y) that fit kind, the best first
// (an object goes ahead of every entry it outranks; equal ranks keep the topmost first). The
// object excluded (the term object of an open context menu) is never a candidate. Returns the
// first entry, or, when nothing fits, the best object under the mouse that does not fit (the
// first met unless a later one outranks it), or null.
TGeoObj* FindObjectsAt(TGeoObjListe& Drawing, int x, int y, int kind, const TGeoObj* excluded,
                       std::vector<TGeoObj*>& selected);

// Removes dominated neighbours from a hit list (edit-look and hide commands): first every entry
// outranked by its successor, from the end, then every entry outranked by its predecessor.
void DropDominatedHits(std::vector<TGeoObj*>& selected);

// The inputs a chosen hit gives for the expected kind: a segment (vectors included) where a
// segment or point is expected gives its two end points, an angle where an angle or point is
// expected its three points (first leg, vertex, second leg); otherwise the hit itself. Rows
// is how many input rows that uses up (the table advances the row once per input).
std::vector<TGeoObj*> InputsOfHit(TGeoObj* hit, int kind, int& rows);

} // namespace planora
