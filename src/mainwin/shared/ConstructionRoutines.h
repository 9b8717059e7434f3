#pragma once
// Construction routines whose rules the editor's and the viewer's executors share: the
// intersection objects of two lines, binding a point to a line, the trace point, and the German
// texts of these routines and of the mapping and erase commands (ids of the editor's tables).
#include <QString>

#include <memory>

namespace planora {

class TGeoObj;
class TGeoObjListe;
class TGPoint;

enum TCommandRoutineText : int {
    CR_BindTooClose = 23105,
    CR_BindFixedSegment = 23106,
    CR_CoordSysOnlyHidden = 23300,
    CR_EraseMarked = 23303,
    CR_InputsNotDistinct = 25100,
    CR_NoMappingFound = 25104,
    CR_MappingNotApplicable = 25105,
};
// Registers the texts (idempotent).
void RegisterCommandRoutineTexts();
[[nodiscard]] QString CommandRoutineText(TCommandRoutineText id);

// Inserts the intersection of A and B: one point of two straight lines (parents B, A); a
// double intersection and its points with a circle (the circle second); with a conic (first)
// a double intersection and two points for a straight line, a quadruple one and four points for
// a circle or conic. Points the curves already share stand for intersection points and are
// shown. Answers the insertion result of the points.
int InsertIntersections(TGeoObjListe& drawing, TGeoObj* A, TGeoObj* B);

// Why a point cannot be bound to a line.
enum class TBindRefusal { None, Related, FixedSegment };
// L depends on P, or P hangs on a derived point by a segment of fixed length.
[[nodiscard]] TBindRefusal CheckPointBinding(TGPoint& P, TGeoObj& L);
// P (released from its carrier by the caller) becomes a child of L and is dragged to the window
// position (x, y), so that it lands on L.
void AttachPointToLine(TGeoObjListe& drawing, TGPoint& P, TGeoObj& L, int x, int y);

// A plain angle opens towards the side of O: the angle term's sign follows the orientation of
// (P - S) x (O - S); term is replaced by the source of the changed term.
void OrientAngleTerm(TGeoObjListe& drawing, QString& term, const TGeoObj& P, const TGeoObj& S, const TGeoObj& O);

// The origin, the gauge point and the axes.
[[nodiscard]] bool IsCoordSysObject(const TGeoObj& GO);
// The coordinate system is hidden (objects 0 to 2) and every coordinate point becomes a base
// point.
void ReleaseCoordSystem(TGeoObjListe& drawing);

// The trace point of P: a coordinate point whose terms are P's coordinates as C-locale decimals,
// clear brush, red.
[[nodiscard]] std::unique_ptr<TGeoObj> NewTracePoint(TGeoObjListe& drawing, const TGeoObj& P);

} // namespace planora
