#pragma once
// Pictures of the editor: the tool-button icons and the mouse cursors. All are drawn by this program
// (no image is taken from elsewhere); icons are cached per button and size.
#include "mainwin/shared/ToolButtonTable.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

namespace planora {

// Cursor ids by which the main window registers and selects its cursors.
enum TCursorId : short {
    crHand = 1, crHelpArrow = 2, crCross = 3, crCrossCircle = 4, crPliers = 5, crPipette = 6,
    crHandFat = 7, crCrossFat = 8, crCrossCircleFat = 9,
    // the system's move and size cursors (pictures)
    crSizeAll = 10, crSizeNESW = 11, crSizeNWSE = 12, crSizeNS = 13, crSizeWE = 14
};

// The icon of a tool button (36 x 36 design size; the icon scales).
[[nodiscard]] QIcon ToolButtonIcon(TSpBtn button);
// The 32 x 32 glyphs of the style buttons and their popups: line style 0-5 (thin, thick, bold, dash,
// dot, dash-dot), point shape 0-9 (in the order of the shape menu), fill pattern 0-8 (in the order of
// the pattern menu), colour pot 0-2 (0 pot for light colours, 1 plain pot, 2 black pot); white pixels
// of the pots are the ones a colour replaces. An index out of range gives an empty pixmap.
enum class TStyleGlyph { LineStyle, PointShape, FillPattern, ColourPot };
[[nodiscard]] QPixmap StyleGlyph(TStyleGlyph kind, int index);

// The cursor of an id; the fat variants when fat is set (crHand -> crHandFat and so on).
[[nodiscard]] QCursor EditorCursor(TCursorId id, bool fat);

} // namespace planora
