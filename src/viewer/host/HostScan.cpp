/*
 * Collects a page's object elements with a script, turns the JSON answer into a THostScan and
 * works out where a control goes over an element. The script reports boxes in document
 * coordinates, so PlaceHostControl can apply the current scroll position and zoom to a box without
 * another scan.
 */
#include "viewer/host/HostScan.h"

#include "viewer/host/HostUrls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace planora {

const QString& HostScanScript()
{
    // The rectangle is relative to the viewport and includes the border; clientLeft and scrollX
    // turn it into a document position inside the border. With left 20, a border of 2 and a scroll
    // of 100, x is 122. Only direct param children are read.
    static const QString script = QStringLiteral(R"((function () {
  // The viewport without scroll bars: the scrolling element's client size (the body in quirks mode).
  var port = document.scrollingElement || document.documentElement;
  var out = {vw: port.clientWidth, vh: port.clientHeight, objects: []};
  var list = document.getElementsByTagName('object');
  for (var i = 0; i < list.length; i++) {
    var o = list[i], r = o.getBoundingClientRect(), p = [];
    for (var c = o.firstElementChild; c; c = c.nextElementSibling)
      if (c.tagName.toLowerCase() === 'param')
        p.push([c.getAttribute('name') || '', c.getAttribute('value') || '']);
    out.objects.push({classid: o.getAttribute('classid') || '', params: p,
                      x: r.left + o.clientLeft + window.scrollX, y: r.top + o.clientTop + window.scrollY,
                      w: o.clientWidth, h: o.clientHeight});
  }
  return JSON.stringify(out);
})())");
    return script;
}

THostScan ParseHostScan(const QString& json)
{
    THostScan scan;
    // Text that is not JSON gives an empty object here; missing numbers then read as 0 and a
    // missing list as empty, so no error path is needed.
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    scan.viewport = QSizeF(root.value(QLatin1String("vw")).toDouble(), root.value(QLatin1String("vh")).toDouble());
    for (const QJsonValue& v : root.value(QLatin1String("objects")).toArray()) {
        const QJsonObject o = v.toObject();
        if (!IsViewerClassId(o.value(QLatin1String("classid")).toString()))
            continue;
        THostObject obj;
        obj.box = QRectF(o.value(QLatin1String("x")).toDouble(), o.value(QLatin1String("y")).toDouble(),
                         o.value(QLatin1String("w")).toDouble(), o.value(QLatin1String("h")).toDouble());
        for (const QJsonValue& p : o.value(QLatin1String("params")).toArray()) {
            const QJsonArray pair = p.toArray();
            if (pair.size() == 2)
                obj.params.append({pair[0].toString(), pair[1].toString()});
        }
        scan.objects.append(obj);
    }
    return scan;
}

THostPlacement PlaceHostControl(const QRectF& box, const QPointF& scroll, double zoom, const QSizeF& viewport)
{
    THostPlacement p;
    // With x 300, a scroll of 100 and zoom 1.5 the control starts at 300, and a width of 200
    // becomes 300.
    const QRectF shown((box.topLeft() - scroll) * zoom, box.size() * zoom);
    p.geometry = QRect(int(std::lround(shown.x())), int(std::lround(shown.y())), int(std::lround(shown.width())),
                       int(std::lround(shown.height())));
    const QRect port(0, 0, int(std::lround(viewport.width() * zoom)), int(std::lround(viewport.height() * zoom)));
    const QRect seen = p.geometry.intersected(port);
    p.visible = !seen.isEmpty();
    // The mask counts from the control's own corner: a control at x -30 with width 100 shows its
    // last 70 pixels, so its mask starts at 30.
    p.mask = QRegion(seen.translated(-p.geometry.topLeft()));
    return p;
}

} // namespace planora
