#pragma once
// A drag of local files onto a window as the desktop sends it: enter, one move and the drop at
// one point of the window; whether each was accepted and with which effect. The source offers copy,
// move and link, and with Shift held it proposes the move, as a file manager does.
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace mainwintest {

struct DropOutcome {
    bool entered, moved, dropped;
    Qt::DropAction enterEffect = Qt::IgnoreAction, moveEffect = Qt::IgnoreAction,
                   dropEffect = Qt::IgnoreAction;
};

inline DropOutcome DragFilesOnto(QWidget& window, const QStringList& files, QPoint at,
                                 Qt::KeyboardModifiers keys = Qt::NoModifier)
{
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&window, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, keys);
    QApplication::sendEvent(&window, &drop);
    return {enter.isAccepted(), move.isAccepted(), drop.isAccepted(),
            enter.dropAction(), move.dropAction(), drop.dropAction()};
}

} // namespace mainwintest
