#pragma once
// The drawing area of the main window: a widget that shows the drawing's picture (its back
// buffer while double-buffered, else the screen canvas the drawing paints on) and, on top of it,
// the overlays that come and go without touching the drawing: rubber bands, the selection
// rectangle and a group's name.
#include "mainwin/ScreenCanvas.h"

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

    // Overlays.
    void SetRubberBand(std::vector<QLine> lines);
    void ClearRubberBand();
    void SetSelRect(const QRect& r);
    void ClearSelRect();
    [[nodiscard]] bool HasSelRect() const noexcept { return m_hasSelRect; }
    // Shows text at the bottom-left corner; returns the area it covers.
    QRect ShowGroupName(const QString& text);
    // Removes a shown name and repaints only the area it covered (empty when none was shown).
    QRect HideGroupName();
    [[nodiscard]] const QRect& GroupNameRect() const noexcept { return m_groupNameRect; }

    // Event hooks of the window.
    std::function<void()> OnPaint;
    std::function<void(int width, int height)> OnResize;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintOverlays(QPainter& painter) const;

    TScreenCanvas m_canvas;
    const TGeoObjListe* m_drawing = nullptr;
    std::vector<QLine> m_rubberBand;
    QRect m_selRect;
    bool m_hasSelRect = false;
    QString m_groupName;
    QRect m_groupNameRect;
};

} // namespace planora
