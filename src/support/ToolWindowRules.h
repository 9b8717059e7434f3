#pragma once
// The text and number rules under the value table and the check configuration, apart from their
// windows (the fuzz targets feed them text as a file or the author gives it): the saved "marked"
// list and window bounds of a value table, the variables of a check condition and where a check's
// link points.
#include "platform/Rect.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <vector>

namespace planora {

// --- value table ---
// At most this many graph numbers are read from a saved "marked" list.
inline constexpr int MaxMarkedGraphs = 10000;

// The object numbers of a saved "marked" list (numbers separated by blanks); anything that is no
// positive number is skipped, a repeated one counts once, and at most MaxMarkedGraphs are kept.
[[nodiscard]] std::vector<int> ParseMarkedNumbers(const QString& marked);

// A saved window rectangle (exclusive right and bottom) as geometry inside the work area: the size
// is cut to the area less a margin of 5 on each side (and kept at least minimum), then an edge
// beyond the area moves the window back inside with that margin.
[[nodiscard]] QRect FitIntoWorkArea(const TRect& saved, const QRect& work, QSize minimum);

// --- check configuration ---
// The variable lines "@k=type" of a condition text, k increasing (gaps allowed): the type of @k
// is its value in oldVars ("@k=type" lines), else newType. False, with no lines, when an "@" is
// not followed by a digit 1..9.
bool ScanCheckVariables(const QString& text, const QStringList& oldVars, const QString& newType, QStringList& lines);

// Where a link of a drawing in the file drawingFile points: the link's text without leading
// backslashes, "\" and "/" both taken as separators, in the drawing's folder.
[[nodiscard]] QString ResolveCheckLink(const QString& drawingFile, const QString& link);

} // namespace planora
