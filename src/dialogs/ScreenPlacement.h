#pragma once
// Where windows open: a window is kept wholly on the screen it opens on (or on the desktop's work
// area with a margin): a remembered place may lie on a screen that is gone or smaller, a computed
// one beside an owner at the screen's edge, and the viewer's control may sit anywhere on a page.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace planora {

// pos lowered so that a window of size fits into screen, then raised to the screen's top-left.
[[nodiscard]] QPoint KeptOnScreen(QPoint pos, QSize size, const QRect& screen);
// pos moved by the work-area rule of KeepInWorkArea: an edge crossed moves the window 5 pixels inside.
[[nodiscard]] QPoint KeptOnWorkArea(QPoint pos, QSize size, const QRect& workArea);
// The screen (or work area) at P; the primary screen's when P lies on none.
[[nodiscard]] QRect ScreenRectAt(QPoint P, bool workArea);

// The size of window's frame: its own once the window system has framed the window, else its
// size with the frame its owner's window has (the title bar a window manager adds).
[[nodiscard]] QSize FrameSizeOf(const QWidget& window);
// The same with the frame that the window of framed has, for a window that has no owner.
[[nodiscard]] QSize FrameSizeLike(const QWidget& window, const QWidget* framed);
// Where window's client area lies within its frame: its own once the window system has framed
// the window, else where its owner's lies in the owner's frame (the title bar and border).
[[nodiscard]] QPoint ClientOffsetOf(const QWidget& window);
// Moves window's frame to topLeft, moved in so far that the frame lies within the available
// geometry (the screen less panels) of the screen it opens on; every window the program places
// goes through here.
void PlaceOnScreen(QWidget& window, QPoint topLeft);

// Moves window so that its frame's centre is the centre of area (a screen's or the owner window's
// frame), kept on the screen (PlaceOnScreen).
void CentreIn(QWidget& window, const QRect& area);
// Centred on the owner's window when it is shown, else on the work area of the screen.
void CentreOnOwner(QWidget& window);

// A window kept between its openings opens again where it was closed; the first time over its
// owner, unless it was given a place before. The window system is told
// the frame's place before the window is mapped again: left alone, the client area's last place
// is taken for the frame's, and the window comes back a title bar lower each time.
void ReopenWhereItWas(QWidget& window);

} // namespace planora
