/*
 * Draws a row of group icons and turns mouse positions into group indexes for OnHover and OnClick.
 * The panel only borrows the group list, so SetGroups must be called again when the list is
 * replaced.
 */
#include "mainwin/GroupIconPanel.h"

#include "model/GeoGroup.h"
#include "platform/Color.h"

#include <QMouseEvent>
#include <QPainter>

namespace planora {

TGroupIconPanel::TGroupIconPanel(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFixedWidth(0);
}

void TGroupIconPanel::SetGroups(TGeoGroupList* groups)
{
    m_groups = groups;
    m_hover = -1;
    const int w = IconsWidth();
    setFixedWidth(w > 0 ? w + 6 : 0);
    update();
}

// At least 1, because IconAt divides by it. An ItemSpace of 19 gives 16, so x = 35 falls on icon
// 2, whose left edge is 34.
int TGroupIconPanel::Spacing() const { return m_groups ? std::max(m_groups->ItemSpace() - 3, 1) : 1; }

int TGroupIconPanel::IconsWidth() const { return m_groups ? m_groups->GetIconsWidth() : 0; }

int TGroupIconPanel::IconAt(int x) const
{
    if (!m_groups || x < 0)
        return -1;
    const int index = x / Spacing();
    return index < m_groups->Count() ? index : -1;
}

QRect TGroupIconPanel::IconRect(int index) const
{
    const int side = std::min(Spacing() - 4, height() - 4);
    return {IconLeft(index), (height() - side) / 2, side, side};
}

QSize TGroupIconPanel::sizeHint() const { return {width(), 16}; }

void TGroupIconPanel::paintEvent(QPaintEvent*)
{
    if (!m_groups)
        return;
    QPainter painter(this);
    for (int i = 0; i < m_groups->Count(); ++i) {
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(ToQColor(m_groups->Items(i)->IconColour()));
        // The pen is 2 wide and centred on the outline; the inset of 1 keeps the frame inside the
        // icon's square.
        painter.drawRect(IconRect(i).adjusted(1, 1, -1, -1));
    }
}

void TGroupIconPanel::mouseMoveEvent(QMouseEvent* event)
{
    const int index = IconAt(int(event->position().x()));
    // Only a change of icon is reported, including the change to -1 beside the icons.
    if (index == m_hover)
        return;
    m_hover = index;
    setToolTip(index >= 0 ? m_groups->Items(index)->comment() : QString());
    if (OnHover)
        OnHover(index);
}

void TGroupIconPanel::mousePressEvent(QMouseEvent* event)
{
    const int index = IconAt(int(event->position().x()));
    if (index >= 0 && OnClick)
        OnClick(index);
}

} // namespace planora
