#pragma once
// TPrintPreview: a miniature of the printed page, the drawing laid out by the page routine of the
// print. Its size follows the screen and the page's aspect; Enter closes it with OK, Esc with Abort.
#include "model/CommandNumbers.h"

#include <QDialog>
#include <QSize>

#include <memory>

class QPrinter;
class QPrintPreviewWidget;

namespace planora {

class TGeoObjListe;

// The page in preview pixels (W x H) for a screen and a printer page of pageWidth x pageHeight
// pixels: landscape pages take four fifths of the screen's width less 60, portrait ones five
// sixths of its height less 50.
[[nodiscard]] QSize PreviewPageSize(QSize screen, int pageWidth, int pageHeight, bool landscape);

class TPrintPreview : public QDialog {
public:
    static constexpr int HelpContext = CMD_PRINT_PREVIEW;
    static constexpr int w_rf = 21;   // the frame around the page

    // The preview of drawing on printer's page with the margin (percent) and scale factor given.
    TPrintPreview(QWidget* owner, double margin, double scaleFactor, TGeoObjListe* drawing, QPrinter& printer);
    static std::unique_ptr<TPrintPreview> CreateWithParams(QWidget* owner, double margin, double scaleFactor,
                                                           TGeoObjListe* drawing, QPrinter& printer)
    {
        return std::make_unique<TPrintPreview>(owner, margin, scaleFactor, drawing, printer);
    }

    [[nodiscard]] QPrintPreviewWidget* PaintBox1() const noexcept { return m_view; }
    [[nodiscard]] double UserScaleF() const noexcept { return m_userScaleF; }
    [[nodiscard]] double UserBorder() const noexcept { return m_userBorder; }
    // How often the page was painted.
    [[nodiscard]] int PagesPainted() const noexcept { return m_pagesPainted; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintPage(QPrinter* printer);

    QPrintPreviewWidget* m_view = nullptr;
    TGeoObjListe* m_drawing = nullptr;
    QPrinter& m_printer;
    double m_userScaleF = 1.0;
    double m_userBorder = 0.0;
    int m_pagesPainted = 0;
    // The longer side of the page's image (set by the window's size when shown).
    static constexpr int MinMiniaturePixels = 200;
    int m_miniaturePixels = 1600;
};

} // namespace planora
