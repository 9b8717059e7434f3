#pragma once
// The conversions of old drawings that replace objects of their time: the double point with its
// second point, and the measurement nodes of the terms of the oldest versions; and putting the
// objects they append in their places.

#include <unordered_map>
#include <vector>

namespace planora {

class TGeoObj;
class TGeoObjListe;

// Objects appended while converting and the places they take: the objects listed for an object of
// the drawing stand where it stands, in that order (it may list itself); an object listed for
// none stays in its place, and one that does not list itself goes to the end.
using TListPlaces = std::unordered_map<const TGeoObj*, std::vector<TGeoObj*>>;

// The drawing put in the order places gives, in one pass.
void PlaceInOrder(TGeoObjListe& D, const TListPlaces& places);

// A double point needs two curves and a second point its double point: those without are freed
// with their dependants before any conversion looks at them. Returns how many went.
int DropBrokenDoublePoints(TGeoObjListe& D);

// Oldest drawings: a second point whose double point knows a common point of its two curves is
// that point; its dependants pass over to the common point and the second point goes. Then the
// view is set up again from the stored window origin.
void ReplaceSecondPointsByCommonPoints(TGeoObjListe& D);

// Terms of circles with term radius and lines at a term angle from the version that named a
// measurement only by its object: each distance node gets the numbers of the two measured points,
// each angle node those of the angle's three points.
void CompleteMeasurementTerms(TGeoObjListe& D);

// Every double point becomes an intersection object with an intersection point in its place,
// and its second point, when it has one, the object's other intersection point.
void ConvertDoublePoints(TGeoObjListe& D);

} // namespace planora
