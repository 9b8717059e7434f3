#pragma once
// Finding the viewer's object elements in a shown page and placing a control over each: the
// script that runs in the isolated world (page scripts stay off), its answer read back, and the
// geometry of a control from its box, the page's scroll position, zoom and viewport.
#include <QList>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <utility>

namespace planora {

struct THostObject {
    QRectF box;                                     // content box in document coordinates (CSS px)
    QList<std::pair<QString, QString>> params;      // the param elements, in page order
};

struct THostScan {
    QSizeF viewport;                                // the visible part without scroll bars (CSS px)
    QList<THostObject> objects;                     // the viewer's object elements only
};

// The script: a JSON text with the viewport and every object element's classid, box and params.
[[nodiscard]] const QString& HostScanScript();
// The script's answer; objects with another classid are left out. Broken answers give no objects.
[[nodiscard]] THostScan ParseHostScan(const QString& json);

struct THostPlacement {
    QRect geometry;                                 // in the view's coordinates
    QRegion mask;                                   // the visible part in the control's coordinates
    bool visible = false;
};
// Where a control with box goes when the page is scrolled to scroll and zoomed by zoom.
[[nodiscard]] THostPlacement PlaceHostControl(const QRectF& box, const QPointF& scroll, double zoom,
                                              const QSizeF& viewport);

} // namespace planora
