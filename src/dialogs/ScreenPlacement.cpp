/*
 * Computes where windows go and moves them so that their frames fit the screen. CentreOnOwner
 * picks an area, CentreIn turns it into a top-left corner, and PlaceOnScreen limits that corner
 * and moves the window. Since a window has no frame of its own before the window system adds one,
 * the size helpers borrow the owner's margins. ReopenWhereItWas attaches a filter that uses the
 * same path at each showing.
 */
#include "dialogs/ScreenPlacement.h"

#include "support/URLRoutines.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <optional>

#include <algorithm>

namespace planora {

// On a screen from 0 to 1920, a window 400 wide asked for at 1700 goes to 1520. One 2000 wide
// would go to -80 and is raised to 0, so the top-left corner of an oversized window stays visible;
// this is why the maximum comes last.
QPoint KeptOnScreen(QPoint pos, QSize size, const QRect& screen)
{
    int x = std::min(pos.x(), screen.left() + screen.width() - size.width());
    int y = std::min(pos.y(), screen.top() + screen.height() - size.height());
    return QPoint(std::max(x, screen.left()), std::max(y, screen.top()));
}

QPoint KeptOnWorkArea(QPoint pos, QSize size, const QRect& workArea)
{
    int left = pos.x(), top = pos.y();
    KeepInWorkArea(size.width(), size.height(), left, top, workArea);
    return QPoint(left, top);
}

QRect ScreenRectAt(QPoint P, bool workArea)
{
    const QScreen* screen = QGuiApplication::screenAt(P);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return workArea ? screen->availableGeometry() : screen->geometry();
}

QSize FrameSizeOf(const QWidget& window)
{
    return FrameSizeLike(window, window.parentWidget());
}

QSize FrameSizeLike(const QWidget& window, const QWidget* framed)
{
    const QSize frame = window.frameGeometry().size();
    const QWidget* reference = framed ? framed->window() : nullptr;
    // A frame no larger than the client area counts as not framed yet. A 300 x 200 window then
    // borrows the margins of the reference: 808 x 634 around 800 x 600 gives 308 x 234.
    if (frame != window.size() || !reference)
        return frame;
    return window.size() + (reference->frameGeometry().size() - reference->size());
}

QPoint ClientOffsetOf(const QWidget& window)
{
    const QPoint offset = window.geometry().topLeft() - window.frameGeometry().topLeft();
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (window.frameGeometry().size() != window.size() || !owner)
        return offset;
    return owner->geometry().topLeft() - owner->frameGeometry().topLeft();
}

void PlaceOnScreen(QWidget& window, QPoint topLeft)
{
    const QSize frame = FrameSizeOf(window);
    // The screen is chosen by the centre of the frame, so a window that lies mostly on a
    // neighbouring screen is kept on that one.
    window.move(KeptOnScreen(topLeft, frame, ScreenRectAt(QRect(topLeft, frame).center(), true)));
}

void CentreIn(QWidget& window, const QRect& area)
{
    const QSize frame = FrameSizeOf(window);
    PlaceOnScreen(window, area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void CentreOnOwner(QWidget& window)
{
    const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    CentreIn(window, owner && owner->isVisible() ? owner->frameGeometry() : ScreenRectAt(window.pos(), true));
}

namespace {

class TPlaceKeeper : public QObject {
public:
    explicit TPlaceKeeper(QWidget& window) : QObject(&window), m_window(window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        // Spontaneous events come from the window system, as when minimising and restoring, and
        // must neither record nor change the place.
        if (event->type() == QEvent::Hide && !event->spontaneous())
            m_place = m_window.pos();
        else if (event->type() == QEvent::Show && !event->spontaneous())
            FirstOrLastPlace();
        return false;
    }

private:
    void FirstOrLastPlace()
    {
        if (m_place)
            PlaceOnScreen(m_window, *m_place);
        else if (m_window.testAttribute(Qt::WA_Moved))
            PlaceOnScreen(m_window, m_window.pos());   // a place given before the first showing
        else
            CentreOnOwner(m_window);   // the dialog would centre itself only after this
    }

    QWidget& m_window;
    std::optional<QPoint> m_place;   // the frame's top-left when last hidden
};

} // namespace

// The keeper is a child of window and is deleted with it, so nobody has to hold the pointer.
void ReopenWhereItWas(QWidget& window) { new TPlaceKeeper(window); }

} // namespace planora
