#pragma once
// The conversion of the older mirrored, moved, rotated and stretched points, lines and circles
// into mapped objects of a shared mapping (a similarity, or an inversion for a circle mirror).
namespace planora {

class TGeoObj;
class TGeoObjListe;

// The index of the last mapping of mapType standing behind refObj in the valid part whose first
// parent is refObj and whose second is measureObj (or that has no second when measureObj is
// null); -1 when there is none.
[[nodiscard]] int FindMappingIndex(const TGeoObjListe& D, int mapType, const TGeoObj* refObj,
                                   const TGeoObj* measureObj);
// Replaces obj by the mapped object of its shape, which takes its number, name, style, children,
// its place in every parent list that names it and its list place; false (obj left as it is) when
// obj is of no older mapped class, has fewer than two parents or its mirror is neither a straight
// line, a point nor a circle.
bool ConvertOldMappedObject(TGeoObj* obj);
// Every older mapped object of the drawing converted, to the drawing that ConvertOldMappedObject
// makes one object after the other in list order, but in one pass; the number that could not be
// (those are made not valid and keep their elements).
int ConvertOldMappedObjects(TGeoObjListe& D);
// Installs ConvertOldMappedObjects as the drawing reader's step after loading.
void RegisterOldMappedConversion();

} // namespace planora
