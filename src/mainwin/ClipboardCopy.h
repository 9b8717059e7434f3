#pragma once
// What Copy puts on the clipboard: the visible picture of an area of the drawing and the same area
// as an enhanced metafile, scaled by the clipboard factors. Linux has no system metafile format,
// so the metafile's bytes go under the two names programs look for.
#include "platform/Rect.h"

#include <QRect>
#include <QString>

#include <memory>

class QMimeData;

namespace planora {

class TGeoObjListe;

inline constexpr char EmfMimeType[] = "image/emf";
inline constexpr char XEmfMimeType[] = "image/x-emf";

struct TCopyArea {
    TPoint Origin;
    int Width = 0;
    int Height = 0;
};

// The inside of a drawn selection rectangle (its corners in any order), or the drawing area less
// its last pixel column and row.
[[nodiscard]] TCopyArea CopyAreaOf(bool hasSelection, const QRect& selection, int clientWidth, int clientHeight);

// The metafile's pixel size: the area scaled by scaleX, and vertically also by yxAspect.
[[nodiscard]] QSize ClipboardMetafileSize(const TCopyArea& area, double scaleX, double yxAspect);

// The image and the metafile of the area; null when the area is empty or the factors are unusable.
// description: the metafile header's description (the creator is the program).
[[nodiscard]] std::unique_ptr<QMimeData> BuildCopyData(TGeoObjListe& drawing, const TCopyArea& area,
                                                       const QString& description);

} // namespace planora
