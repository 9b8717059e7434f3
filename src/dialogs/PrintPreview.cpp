/*
 * Shows a reduced picture of the printed page in a window fitted to the screen. The constructor
 * puts a QPrintPreviewWidget on the caller's printer and ties its paint request to PaintPage,
 * which paints the drawing into a small image and stretches that over the page. showEvent sets the
 * window size and, with it, the pixel limit PaintPage works to. Margin and scale stay as given to
 * the constructor, while the layout is read from Settings at each paint.
 */
#include "dialogs/PrintPreview.h"

#include "dialogs/PrintPage.h"
#include "platform/Errors.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace planora {


// On a 1920 x 1080 screen a landscape page of 2970 x 2100 gives W = 1860 * 4 / 5 = 1488 and a
// height of 1052. A portrait page of 2100 x 2970 gives H = 1030 * 5 / 6 = 858 and a width of 606.
// The products are formed in 64 bits, and each division rounds down.
QSize PreviewPageSize(QSize screen, int pageWidth, int pageHeight, bool landscape)
{
    // An empty page would divide by zero below. The QSize returned instead is invalid, -1 by -1.
    if (pageWidth <= 0 || pageHeight <= 0)
        return {};
    if (landscape) {
        const int W = (screen.width() - 60) * 4 / 5;
        return {W, static_cast<int>(qint64(pageHeight) * W / pageWidth)};
    }
    const int H = (screen.height() - 50) * 5 / 6;
    return {static_cast<int>(qint64(pageWidth) * H / pageHeight), H};
}

// The printer is held by reference and the drawing by pointer, so both must outlive the dialog.
TPrintPreview::TPrintPreview(QWidget* owner, double margin, double scaleFactor, TGeoObjListe* drawing,
                             QPrinter& printer)
    : QDialog(owner), m_drawing(drawing), m_printer(printer), m_userScaleF(scaleFactor), m_userBorder(margin)
{
    setWindowTitle(QStringLiteral("Druckbild-Vorschau"));
    setProperty("helpContext", HelpContext);   // F1
    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setZoomMode(QPrintPreviewWidget::FitInView);
    // The page lies on green, as the preview has always shown it (the widget's own is grey).
    if (auto* view = m_view->findChild<QGraphicsView*>(); view && view->scene())
        view->scene()->setBackgroundBrush(QColor(0, 128, 0));
    m_view->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { PaintPage(p); });
}

void TPrintPreview::showEvent(QShowEvent* event)
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect page = m_printer.pageLayout().paintRectPixels(m_printer.resolution());
    const bool landscape = m_printer.pageLayout().orientation() == QPageLayout::Landscape;
    const QSize size = PreviewPageSize(screen ? screen->size() : QSize(1024, 768), page.width(), page.height(),
                                       landscape);
    // A page of 606 x 858 gets a window of 669 x 921, as 3 * 21 = 63 is added each way.
    resize(3 * w_rf + size.width(), 3 * w_rf + size.height());
    // The miniature needs no more pixels than the window shows of the page.
    m_miniaturePixels = std::max(MinMiniaturePixels, std::max(size.width(), size.height()));
    QDialog::showEvent(event);
}

void TPrintPreview::PaintPage(QPrinter* printer)
{
    if (!m_drawing || !printer)
        return;
    // Counted before the page is looked at, so a paint that gives up further down counts as well.
    ++m_pagesPainted;
    try {
        // The miniature is painted into an image of the size the window shows and drawn as a whole:
        // recording every object into the preview costs several times painting it, and an image
        // of a whole 1200 dpi page would take half a gigabyte.
        const QPageLayout layout = printer->pageLayout();
        const QRect pixels = layout.paintRectPixels(printer->resolution());
        const double widthMm = layout.paintRect(QPageLayout::Millimeter).width();
        if (pixels.isEmpty() || widthMm <= 0.0)
            return;
        // The longer side is brought down to the limit and never enlarged: 9600 x 13600 pixels at
        // a limit of 850 give f = 0.0625 and an image of 600 x 850.
        const double f = std::min(1.0, double(m_miniaturePixels) / std::max(pixels.width(), pixels.height()));
        QImage image(std::max(1, int(pixels.width() * f)), std::max(1, int(pixels.height() * f)), QImage::Format_RGB32);
        image.fill(Qt::white);
        // The image stands in for the page, so its own density counts: 600 pixels across 200 mm
        // are 30 per cm.
        const TPrintPage page = PrintPageGeometry(image.width(), image.height(), m_userBorder, Settings().PrintFormat,
                                                  image.width() * 10.0 / widthMm, m_userScaleF,
                                                  Settings().ScreenPixPerCmX);
        {
            // The block ends this painter before the image is drawn onto the page.
            QPainter painter(&image);
            PaintPrintPage(*m_drawing, painter, page, TOutputStatus::outPreview);
        }
        QPainter painter(printer);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), pixels.size()), image);
    } catch (const PlanoraError& e) {
        // The error is shown here because an exception must not pass through Qt's signal delivery.
        Ui().ShowError(e.message());
    }
}

void TPrintPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        done(int(ModalResult::OK));
        return;
    case Qt::Key_Escape:
        done(int(ModalResult::Abort));
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The page view would take Enter and Esc for itself.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Handled here and reported as consumed, so the watched widget never gets these three
            // keys.
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace planora
