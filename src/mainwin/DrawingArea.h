#pragma once
// The drawing area of the main window: a widget that shows the screen canvas the drawing paints
// on (a double-buffered drawing copies its back buffer there after every paint) and, on top of
// it, a group's name. Rubber bands and the selection rectangle are drawn on the canvas itself in
// not-XOR pen mode, so that drawing them a second time erases them.
#include "mainwin/shared/ScreenCanvas.h"

#include <QLine>
#include <QWidget>

#include <functional>
#include <vector>

namespace planora {

class TGeoObjListe;

class TDrawingArea : public QWidget {
public:
    explicit TDrawingArea(QWidget* parent = nullptr);

    // The canvas the drawing is bound to (it lives as long as the area).
    [[nodiscard]] TScreenCanvas& Canvas() noexcept { return m_canvas; }
    // The drawing whose back buffer is shown; may be null.
    void SetDrawing(const TGeoObjListe* drawing) { m_drawing = drawing; update(); }
    // The client rectangle as the drawing takes it (right and bottom exclusive).
    [[nodiscard]] TRect ClientRect() const;
    // The picture as it is shown now, overlays included.
    [[nodiscard]] QImage Picture();

    // The canvas's pen mode: not-XOR while a preview is drawn, else copy.
    void SetXorPenMode(bool on);
    // Shows a group's name box near the bottom edge, from x on (moved left where it would not fit),
    // with its shadow; returns the area it covers.
    QRect ShowGroupName(const QString& text, int x = 0);
    // Removes a shown name and repaints only the area it covered (empty when none was shown).
    QRect HideGroupName();
    [[nodiscard]] const QRect& GroupNameRect() const noexcept { return m_groupNameRect; }
    [[nodiscard]] const QString& GroupNameText() const noexcept { return m_groupName; }

    // Event hooks of the window.
    std::function<void()> OnPaint;
    std::function<void(int width, int height)> OnResize;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseUp;
    // A double click; the press that follows it reaches OnMouseDown as a second press.
    std::function<void(QMouseEvent*)> OnDoubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void PaintOverlays(QPainter& painter) const;

    TScreenCanvas m_canvas;
    const TGeoObjListe* m_drawing = nullptr;
    QString m_groupName;
    QRect m_groupNameRect;
    bool m_resizePosted = false;   // a new size waits for the event loop
};

} // namespace planora
