#include "dialogs/DialogTitle.h"

#include "dialogs/ScreenPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace planora {

namespace {

// Title bars differ between window managers; this room (icon, three buttons, the label's margins
// and spacing) in lines of the title font holds for the common ones, openbox's included.
constexpr int TitleBarRoomLines = 9;

// Widens its window before it appears and whenever its title changes. It never sets a minimum
// width, so that the dialogs' own minimum sizes stay theirs.
class TTitleWidthKeeper : public QObject {
public:
    explicit TTitleWidthKeeper(QWidget& window) : QObject(&window), m_window(window)
    {
        setObjectName(KeeperName());
        window.installEventFilter(this);
        // At once as well: a window placed before it is shown is placed with its final width.
        Widen();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange))
            Widen();
        return false;
    }

    void Widen()
    {
        // Never beyond the screen: there the title bar cuts a title, as it must.
        const int room = ScreenRectAt(m_window.geometry().center(), true).width();
        const int needed = std::min(TitleBarWidth(m_window, m_window.windowTitle()), room);
        if (m_window.width() < needed)
            m_window.resize(needed, m_window.height());
    }

    static QString KeeperName() { return QStringLiteral("titleWidthKeeper"); }

private:
    QWidget& m_window;
};

// Gives every window of the program the title keeper when it is first shown.
class TEveryTitleKeeper : public QObject {
public:
    explicit TEveryTitleKeeper(QObject& application) { application.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        // A main window's title names its document (a file's whole path, a page's title), which
        // the title bar shortens: the window keeps the size the user gave it.
        if (window->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
            !window->inherits("QMainWindow"))
            KeepTitleVisible(*window);
        return false;
    }
};

} // namespace

std::unique_ptr<QObject> KeepEveryTitleVisible()
{
    QCoreApplication* application = QCoreApplication::instance();
    return application ? std::make_unique<TEveryTitleKeeper>(*application) : nullptr;
}

int TitleBarWidth(const QWidget& window, const QString& title)
{
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics fm(font);
    return fm.horizontalAdvance(title.trimmed()) + TitleBarRoomLines * fm.height();
}

void KeepTitleVisible(QWidget& window)
{
    // Found by name: without a meta-object of its own, a cast would take any child for it.
    if (!window.findChild<QObject*>(TTitleWidthKeeper::KeeperName(), Qt::FindDirectChildrenOnly))
        new TTitleWidthKeeper(window);
}

} // namespace planora
