#pragma once
// Pictures of the editor: the tool-button icons and the mouse cursors. All are drawn by this program
// (no image is taken from elsewhere); icons are cached per button and size.
#include "mainwin/shared/ToolButtonTable.h"

#include <QCursor>
#include <QIcon>

namespace planora {

// Cursor ids by which the main window registers and selects its cursors.
enum TCursorId : short {
    crHand = 1, crHelpArrow = 2, crCross = 3, crCrossCircle = 4, crPliers = 5, crPipette = 6,
    crHandFat = 7, crCrossFat = 8, crCrossCircleFat = 9
};

// The icon of a tool button (36 x 36 design size; the icon scales).
[[nodiscard]] QIcon ToolButtonIcon(TSpBtn button);
// The cursor of an id; the fat variants when fat is set (crHand -> crHandFat and so on).
[[nodiscard]] QCursor EditorCursor(TCursorId id, bool fat);

} // namespace planora
