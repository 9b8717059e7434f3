#pragma once
// The visible parts of the viewer control: the drawing area that shows the drawing's screen
// canvas, the tool-bar column with its small icon, the large logo, and the pictures drawn for
// them (logo, small icon, tool-button images, line-style items).
#include "mainwin/shared/ScreenCanvas.h"

#include <QIcon>
#include <QImage>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPainter;

namespace planora {

// The drawing area. Its paint handler draws on the screen canvas, which the widget then shows; a
// change of the canvas outside a paint only shows the canvas again.
class TViewerDrawWin : public QWidget {
public:
    explicit TViewerDrawWin(QWidget* parent = nullptr);

    [[nodiscard]] TScreenCanvas& Canvas() noexcept { return m_canvas; }
    // Right and bottom exclusive, as the drawing takes it.
    [[nodiscard]] TRect ClientRect() const { return TRect{0, 0, width(), height()}; }
    // The next paint runs the paint handler.
    void Invalidate();
    // Runs the paint handler now and shows the result.
    void PaintNow();

    // -1 while the control goes away.
    int Tag = 0;
    std::function<void()> OnPaint;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnMouseMove;
    std::function<void(QMouseEvent*)> OnMouseUp;
    std::function<void()> OnDblClick;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void RunPaintHandler();

    // Before the canvas: its constructor reports a change already.
    bool m_painting = false;
    bool m_invalid = true;
    TScreenCanvas m_canvas;
};

// The tool-bar column: button face with a border at the right edge; the control draws on it.
class TViewerToolBar : public QWidget {
public:
    explicit TViewerToolBar(QWidget* parent = nullptr);
    std::function<void(QPainter&)> OnCustomDraw;
    std::function<void(QMouseEvent*)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// A picture that reports mouse releases (the large logo).
class TViewerImage : public QWidget {
public:
    explicit TViewerImage(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);
    [[nodiscard]] const QImage& Picture() const noexcept { return m_picture; }
    std::function<void(QMouseEvent*)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage m_picture;
};

inline constexpr int ToolBarWidth = 50;
inline constexpr int ToolButtonWidth = 39;
inline constexpr int ToolButtonHeight = 38;
inline constexpr int ToolBarBorder = 2;
inline constexpr int ViewerButtonCount = 12;
inline constexpr int LogoWidth = 50;
inline constexpr int LogoHeight = 64;
inline constexpr int SmallIconSize = 32;
inline constexpr int AnimStartImage = 24;
inline constexpr int AnimStopImage = 25;

// The large logo, 50 x 64, on a ground of pure yellow that the control replaces by the tool bar's
// colour; white is its transparent colour.
[[nodiscard]] QImage PlanoraXLogoPicture();
// The small icon the tool bar draws at its foot, 32 x 32, transparent ground.
[[nodiscard]] QImage PlanoraXSmallIcon();
// Picture index of the tool buttons (the tool-command table's, 24 and 25 the animation's start
// and stop): the editor's icon of that command at 32 x 32; null for an index without one.
[[nodiscard]] QIcon ViewerButtonImage(int imageIndex);
// A line-style item, 80 x 20: the band in the highlight or button-face colour, the line in
// highlight-text colour or black, by style index 0..5.
[[nodiscard]] QImage LineStyleItemPicture(int index, bool selected);

} // namespace planora
