#include "mainwin/DrawingArea.h"

#include "model/GeoObjListe.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace planora {

namespace {
// The group name box: its distance from the bottom and from the right edge, and its shadow's offset.
constexpr int GroupNameBottom = 6;
constexpr int GroupNameEdge = 8;
constexpr int GroupNameShadow = 4;

QFont GroupNameFont()
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    return f;
}

// The box with its shadow and the outlines' last pixels.
QRect Covered(const QRect& box) { return box.adjusted(0, 0, GroupNameShadow + 2, GroupNameShadow + 2); }
}

TDrawingArea::TDrawingArea(QWidget* parent)
    : QWidget(parent), m_canvas(1, 1, [this] { update(); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAutoFillBackground(false);
    setMinimumSize(20, 20);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(16);
    setFont(font);
}

TRect TDrawingArea::ClientRect() const { return TRect{0, 0, width(), height()}; }

void TDrawingArea::paintEvent(QPaintEvent* event)
{
    if (OnPaint)
        OnPaint();
    QPainter painter(this);
    // Only the area asked for; white only where the picture does not reach (it is opaque).
    const QRect area = event->rect();
    const QImage& picture = m_canvas.Image();
    if (!picture.rect().contains(area))
        painter.fillRect(area, Qt::white);
    painter.drawImage(area.topLeft(), picture, area);
    PaintOverlays(painter);
}

void TDrawingArea::PaintOverlays(QPainter& painter) const
{
    if (!m_groupName.isEmpty()) {
        painter.save();
        painter.setPen(QColor(0xA0, 0xA0, 0xA4));
        painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        painter.drawRect(m_groupNameRect.translated(GroupNameShadow, GroupNameShadow));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(Qt::yellow);
        painter.drawRect(m_groupNameRect);
        painter.setPen(Qt::black);
        painter.setFont(GroupNameFont());
        painter.drawText(m_groupNameRect, Qt::AlignLeft | Qt::AlignTop, m_groupName);
        painter.restore();
    }
}

QImage TDrawingArea::Picture()
{
    QImage picture(size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, m_canvas.Image());
    PaintOverlays(painter);
    return picture;
}

void TDrawingArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size clears the canvas and recomputes the drawing, which may run long and show the
    // progress window: never inside the resize event, whose layout that window's events would
    // resize again while it is still at work, and not while long work runs.
    if (m_resizePosted)
        return;
    m_resizePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_resizePosted = false;
            m_canvas.ResizeWhenNoLongWork(*this, [this] {
                m_canvas.Resize(width(), height());
                if (OnResize)
                    OnResize(width(), height());
            });
        },
        Qt::QueuedConnection);
}

void TDrawingArea::mousePressEvent(QMouseEvent* event)
{
    if (OnMouseDown)
        OnMouseDown(event);
}

void TDrawingArea::mouseMoveEvent(QMouseEvent* event)
{
    if (OnMouseMove)
        OnMouseMove(event);
}

void TDrawingArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (OnMouseUp)
        OnMouseUp(event);
}

void TDrawingArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double click first, then its press: the handlers rely on that order.
    if (OnDoubleClick)
        OnDoubleClick(event);
    if (OnMouseDown)
        OnMouseDown(event);
}

void TDrawingArea::SetXorPenMode(bool on) { m_canvas.SetRasterOp(on ? TRasterOp::NotXor : TRasterOp::Copy); }

QRect TDrawingArea::ShowGroupName(const QString& text, int x)
{
    HideGroupName();
    m_groupName = text;
    const QFontMetrics fm(GroupNameFont());
    const int w = fm.horizontalAdvance(text), h = fm.height();
    const int left = x + w + GroupNameEdge < width() ? x : width() - w - GroupNameEdge;
    m_groupNameRect = QRect(QPoint(left, height() - h - GroupNameBottom), QSize(w, h));
    update(Covered(m_groupNameRect));
    return Covered(m_groupNameRect);
}

QRect TDrawingArea::HideGroupName()
{
    if (m_groupName.isEmpty())
        return {};
    const QRect covered = Covered(m_groupNameRect);
    m_groupName.clear();
    m_groupNameRect = QRect();
    update(covered);
    return covered;
}

} // namespace planora
