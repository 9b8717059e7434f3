#pragma once
// Hit tests of the editor: which objects under the mouse fit the input a command waits for,
// ranked by the parent-order table, and which object stands in when none fits.
#include "model/GeoObjListe.h"

#include <QPoint>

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

class TCommandMode;

// The next input kind of the command's table row after rows more inputs (IL_Row advances by
// rows; past the third input, or on a row entry that is not positive, the kind is 0).
void AdvanceExpectedKind(TCommandMode& mode, int rows = 1);

// The choice among the hits in mode.Selected for the running command: the edit-look and hide
// commands first drop dominated neighbours; two or more remaining hits open the picker at the
// screen point (the window's mouse moved by (6, 6)) unless a highlighting command's first hit
// outranks the second and no hit is a polygon. OK moves the chosen entry to the front; Cancel
// empties Selected.
void ChooseAmongHits(TCommandMode& mode, QPoint pickerAt);

// Opens the picker over the hits' names at the screen point; the chosen index, or -1.
[[nodiscard]] int PickAmongHits(const std::vector<TGeoObj*>& selected, QPoint pickerAt);

// What taking an input needs besides the mode.
struct TInputPick {
    TGeoObjListe& Drawing;
    TPoint Mouse;       // Last_XM, Last_YM in pixels: a new free point goes there
    QPoint PickerAt;    // screen point for the picker
    bool Blink;         // the timer runs: appended inputs blink
};

// Takes the next input of the running command from mode.Selected (after the choice above): a
// segment where a segment or point is expected gives its end points, an angle where an angle or
// point is expected its three points, else the hit; with no hit, a command that allows it gets
// a new free point at the mouse where a point may come. True when an input was taken.
bool AcceptSelectedInput(TCommandMode& mode, const TInputPick& pick);

// The cursor the mode asks for: a cursor id of Icons.h, or 0 for the arrow. shiftState holds
// Shift 1, Alt 2, Ctrl 4.
[[nodiscard]] int CursorForMode(int modus, const std::vector<TGeoObj*>& selected, const TGeoObj* lastSelected,
                                int shiftState, bool smartPointCmd, TPoint mouse);

// The candidate highlight of the commands that highlight (the macro mark serves): every valid
// object other than lastSelected loses it; lastSelected gets it while a command runs and has a
// candidate, and in the intersection command with the extended point command the second
// candidate too. True when a mark changed (the caller repaints).
bool UpdateCandidateHighlight(TGeoObjListe& drawing, int modus, const std::vector<TGeoObj*>& selected,
                              TGeoObj* lastSelected, bool smartPointCmd);

} // namespace planora
