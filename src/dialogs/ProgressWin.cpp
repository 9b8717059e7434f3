#include "dialogs/ProgressWin.h"

#include "platform/PlatformTexts.h"

#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace planora {

namespace {
// The bar's steps: a count of millions does not fit its int range.
constexpr int BarSteps = 1000;
}

TProgressWin::TProgressWin(const QString& label, QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    // Not modal in Qt's sense: a modal window would let no close request of another window
    // through, so the window drops the other windows' input itself (eventFilter).
    setWindowModality(Qt::NonModal);
    QCoreApplication::instance()->installEventFilter(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    Label = new QLabel(label, this);
    Bar = new QProgressBar(this);
    Bar->setRange(0, BarSteps);
    Bar->setValue(0);
    Bar->setMinimumWidth(320);
    CancelBtn = new QPushButton(PlatformText(PT_BUTTON_CANCEL), this);
    CancelBtn->setDefault(true);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { m_stopped = true; });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    layout->addWidget(Label);
    layout->addWidget(Bar);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void TProgressWin::SetProgress(long long done, long long total)
{
    if (total <= 0) {
        Bar->setRange(0, 0);
        return;
    }
    Bar->setRange(0, BarSteps);
    const long long part = std::clamp(done, 0LL, total) * BarSteps / total;
    Bar->setValue(int(part));
}

void TProgressWin::reject() { m_stopped = true; }

bool TProgressWin::IsOwn(const QObject* watched) const
{
    for (const QObject* o = watched; o != nullptr; o = o->parent())
        if (o == this)
            return true;
    return watched == windowHandle();
}

bool TProgressWin::eventFilter(QObject* watched, QEvent* event)
{
    if (!isVisible() || IsOwn(watched))
        return false;
    // A box the work opens while this window shows is modal over every window: it takes its own
    // input (else it could never be answered), and Qt keeps that input from the others.
    if (const QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this)
        return false;
    switch (event->type()) {
    case QEvent::Close:
        // A close request from outside comes to the native window; the program's own closes of
        // its widgets go to the widgets and pass.
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            m_stopped = true;
            m_closeRequests.emplace_back(window);
            event->ignore();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: case QEvent::Wheel: case QEvent::KeyPress: case QEvent::KeyRelease:
    case QEvent::Shortcut: case QEvent::ShortcutOverride: case QEvent::ContextMenu: case QEvent::TouchBegin:
    case QEvent::TouchUpdate: case QEvent::TouchEnd: case QEvent::TabletPress: case QEvent::TabletMove:
    case QEvent::TabletRelease: case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop:
    case QEvent::NonClientAreaMouseButtonPress: case QEvent::NonClientAreaMouseButtonDblClick:
        return true;   // input for the other windows is dropped, not replayed after the work
    default:
        return false;
    }
}

void TProgressWin::closeEvent(QCloseEvent* event)
{
    m_stopped = true;
    event->ignore();
}

} // namespace planora
