#pragma once
// Undo and redo of a naming. A name label cannot go into the undo area: undoing a naming frees
// the label. The window keeps what the label showed (its text and format, colour, place and the
// owner's label flags) so that redo gives the owner its label back, in its turn among the
// objects of the undo area: before those undone earlier, after those undone later.
#include <QObject>

namespace planora {

class TGeoObj;
class TGeoObjListe;

// Before undo takes GO: keeps what it showed when GO is a name label (a child of window).
void KeepUndoneNaming(QObject& window, const TGeoObjListe& drawing, const TGeoObj& GO);
// Whether the next redo is a naming that undo took (its owner still there, without a label).
[[nodiscard]] bool HasUndoneNaming(QObject& window, const TGeoObjListe& drawing);
// Gives the owner of the naming undone last its label back, when no deletion was undone after
// it; false when there is none, and redo takes the undo area's first object.
bool RedoUndoneNaming(QObject& window, TGeoObjListe& drawing);

} // namespace planora
