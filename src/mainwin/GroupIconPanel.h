#pragma once
// The third panel of the status bar: one icon per object group of the drawing, black while a
// static group is shown, white while it is hidden, silver for a condition group. Hovering an icon
// asks for the group's name, a click toggles the group.
#include <QWidget>

#include <functional>

namespace planora {

class TGeoGroupList;

class TGroupIconPanel : public QWidget {
public:
    explicit TGroupIconPanel(QWidget* parent = nullptr);

    void SetGroups(TGeoGroupList* groups);
    // Width of the icons (0 without groups) and the index of the last icon under x, or -1.
    [[nodiscard]] int IconsWidth() const;
    [[nodiscard]] int IconAt(int x) const;
    // The left edge of icon index in the panel, and the square it is drawn in.
    [[nodiscard]] int IconLeft(int index) const { return index * Spacing() + 2; }
    [[nodiscard]] QRect IconRect(int index) const;

    std::function<void(int index)> OnHover;
    std::function<void(int index)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    [[nodiscard]] int Spacing() const;
    TGeoGroupList* m_groups = nullptr;
    int m_hover = -1;
};

} // namespace planora
