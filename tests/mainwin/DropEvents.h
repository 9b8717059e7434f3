#pragma once
// A drag of local files onto a window as the desktop sends it: enter, one move and the drop at
// one point of the window; whether each was accepted.
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace mainwintest {

struct DropOutcome {
    bool entered, moved, dropped;
};

inline DropOutcome DragFilesOnto(QWidget& window, const QStringList& files, QPoint at)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& f : files)
        urls << QUrl::fromLocalFile(f);
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return {enter.isAccepted(), move.isAccepted(), drop.isAccepted()};
}

} // namespace mainwintest
