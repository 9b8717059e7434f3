#pragma once
// A window manager cuts a title that is wider than its window ("Objekt a…ählen…"). Every dialog
// keeps itself at least as wide as its title, also when the title is set later.
#include <QString>

class QRect;
class QWidget;

namespace planora {

// The width a title needs in a title bar: its text in the bold title font and the room of the
// window icon and the buttons beside it.
[[nodiscard]] int TitleBarWidth(const QWidget& window, const QString& title);

// Widens window to TitleBarWidth of its title when it is shown and when its title changes (a
// narrower title leaves the width as it is).
void KeepTitleVisible(QWidget& window);

// Moves window so that its frame's centre is the centre of area (a screen's or the owner window's
// frame), kept on the screen (PlaceOnScreen).
void CentreIn(QWidget& window, const QRect& area);
// Centred on the owner's window, when there is one.
void CentreOnOwner(QWidget& window);

} // namespace planora
