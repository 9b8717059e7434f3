#include "dialogs/PrintPage.h"

#include "math/MathBasics.h"
#include "platform/Canvas.h"
#include "platform/LongWork.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace planora {

TPrintPage PrintPageGeometry(int W, int H, double borderPercent, int printFormat, double printerPixPerCm,
                             double userScale, double screenPixPerCmX)
{
    TPrintPage page;
    page.bx = ClampedRound(W * borderPercent / 100.0);
    page.by = ClampedRound(H * borderPercent / 100.0);
    // The upper half of a portrait page keeps half the vertical margin on each side of its half.
    const int usable = printFormat == PrintUpperHalf ? H / 2 : H;
    if (printFormat == PrintUpperHalf)
        page.by /= 2;
    page.Clip = TRect(page.bx, page.by, W - page.bx, usable - page.by);
    page.Output = TRect(0, 0, W - 2 * page.bx, usable - 2 * page.by);
    page.ScaleF = screenPixPerCmX > 0.0 ? userScale * printerPixPerCm / screenPixPerCmX : userScale;
    return page;
}

TPrintOutputGuard::TPrintOutputGuard(TGeoObjListe& drawing, TOutputStatus status)
    : m_drawing(drawing), m_lineStyle(Settings().IntLineStyleActive), m_curveStyle(Settings().IntCurveStyleActive),
      m_status(drawing.OutputStatus()), m_buffered(drawing.IsDoubleBuffered())
{
    GlobalSettings& set = Settings();
    set.IntLineStyleActive = set.IntLineStylePrn;
    set.IntCurveStyleActive = set.IntCurveStylePrn;
    drawing.WriteOutputStatus(status);
}

TPrintOutputGuard::~TPrintOutputGuard()
{
    GlobalSettings& set = Settings();
    set.IntLineStyleActive = m_lineStyle;
    set.IntCurveStyleActive = m_curveStyle;
    m_drawing.WriteOutputStatus(m_status);
    // The status alone would switch the back buffer on for the screen, fresh and unpainted.
    m_drawing.WriteIsDoubleBuffered(m_buffered);
}

void PaintPrintPage(TGeoObjListe& drawing, QPainter& painter, const TPrintPage& page, TOutputStatus status)
{
    const TPrintOutputGuard guard(drawing, status);
    painter.save();
    painter.setClipRect(QRect(page.Clip.Left, page.Clip.Top, page.Clip.Width(), page.Clip.Height()));
    painter.translate(page.bx, page.by);
    painter.setBackgroundMode(Qt::TransparentMode);
    try {
        // The drawing is scaled from screen to page pixels already: its fonts are sized as on the screen.
        const double screenPpcm = Settings().ScreenPixPerCmY;
        const int fontDpi = screenPpcm > 0.0 ? ClampedRound(screenPpcm * 2.54) : 96;
        TPainterCanvas canvas(painter, page.Output, fontDpi);
        // The page is a view of its own: computed for it and, afterwards, for the screen again.
        drawing.Export_To(canvas, page.Output, page.ScaleF, true);
    } catch (...) {
        painter.restore();
        throw;
    }
    painter.restore();
}

TPrintPage PrinterPageGeometry(const QPrinter& printer, double borderPercent, int printFormat, double userScale)
{
    const QPageLayout layout = printer.pageLayout();
    const QRect pixels = layout.paintRectPixels(printer.resolution());
    const double widthMm = layout.paintRect(QPageLayout::Millimeter).width();
    const double pixPerCm = widthMm > 0.0 ? pixels.width() * 10.0 / widthMm : printer.resolution() / 2.54;
    return PrintPageGeometry(pixels.width(), pixels.height(), borderPercent, printFormat, pixPerCm, userScale,
                             Settings().ScreenPixPerCmX);
}

TPrintResult PrintDrawing(TGeoObjListe& drawing, QPrinter& printer, double borderPercent, int printFormat,
                          double userScale, TOutputStatus status)
{
    const TPrintPage page = PrinterPageGeometry(printer, borderPercent, printFormat, userScale);
    const TLongWorkScope work(LongWorkKind::Print);
    QPainter painter;
    if (!painter.begin(&printer))
        return TPrintResult::NotBegun;
    PaintPrintPage(drawing, painter, page, status);
    if (!LongWorkStopped())
        return painter.end() ? TPrintResult::Printed : TPrintResult::NotBegun;
    // The file engine cannot abort; its empty page is not left behind as if printed.
    const bool aborted = printer.abort();
    painter.end();
    if (!aborted && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    return TPrintResult::Stopped;
}

} // namespace planora
