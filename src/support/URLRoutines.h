#pragma once
// State-free helpers of the viewer control and the editor's name dialog: taking URLs apart and
// joining a relative link onto a folder URL, keeping a window inside the desktop, and recolouring
// a bitmap. The URL delimiters are "/", ":" and "\" (either slash inside a path; the colon ends a
// scheme or a drive letter).
#include "platform/Color.h"

#include <QImage>
#include <QRect>
#include <QString>

namespace planora {

// The text up to and including the last delimiter; "" when there is none.
[[nodiscard]] QString ExtractURLPath(const QString& url);
// The text after the last delimiter; the whole text when there is none.
[[nodiscard]] QString ExtractURLName(const QString& url);

// Joins the relative link rel onto the folder URL base, resolving leading "./" and "../".
// Climbing never leaves the base's root (the first "/" after "scheme://host", or the first "/" of
// a local path): one "../" beyond it gives "". An empty rel, or one holding only prefixes and
// slashes, gives "". A rel starting with "." but neither "./" nor "../" (a hidden folder) is
// taken as it is.
[[nodiscard]] QString CombineURL(const QString& base, const QString& rel);
// The index of the base's root "/" (see CombineURL); -1 when the base has none.
[[nodiscard]] int URLRootSlash(const QString& base);

// Moves a w x h window at (x, y) 5 pixels inside desktop when it sticks out; a window inside,
// even flush with an edge, stays. The far edges are tested second and win for a window larger
// than the desktop.
void KeepInWorkArea(int w, int h, int& x, int& y, const QRect& desktop);
// The same over the virtual desktop of all screens.
void KeepInWorkArea(int w, int h, int& x, int& y);

// Sets every pixel that equals oldColor exactly to newColor (colours 0x00BBGGRR, alpha ignored on
// comparison, kept on replacement).
void ReplaceBitmapColor(QImage& bitmap, TColor oldColor, TColor newColor);

} // namespace planora
