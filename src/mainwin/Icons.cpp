#include "mainwin/Icons.h"

#include <QPainter>
#include <QPixmap>

namespace planora {

// First drawing: a framed button face. Each button gets its own picture in the icon set.
QIcon ToolButtonIcon(TSpBtn button)
{
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::darkGray, 1.5));
    p.drawRoundedRect(QRectF(4.5, 4.5, 27, 27), 4, 4);
    p.drawText(QRectF(4, 4, 28, 28), Qt::AlignCenter, QString::number(int(button)));
    return QIcon(pm);
}

QCursor EditorCursor(TCursorId id, bool /*fat*/)
{
    switch (id) {
    case crHand:
    case crHandFat:
        return QCursor(Qt::PointingHandCursor);
    case crHelpArrow:
        return QCursor(Qt::WhatsThisCursor);
    default:
        return QCursor(Qt::CrossCursor);
    }
}

} // namespace planora
