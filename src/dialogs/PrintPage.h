#pragma once
// The page routine of printing and of the print preview: where the drawing goes on a page (a pure
// function of the page's pixel size, the margin, the layout and the scales) and the painting of the
// drawing into it, with the screen state of the drawing given back afterwards on every path.
#include "model/GeoObjListe.h"
#include "platform/Rect.h"

class QPainter;
class QPrinter;

namespace planora {

// The three layouts of the printer settings.
enum TPrintFormat : int { PrintUpperHalf = 0, PrintPortrait = 1, PrintLandscape = 2 };

struct TPrintPage {
    int bx = 0, by = 0;     // the drawing's origin on the page (page pixels)
    TRect Clip;             // the region painted, in page pixels
    TRect Output;           // the drawing's rectangle, from the origin
    double ScaleF = 1.0;    // drawing pixels to page pixels
};

// W, H: the printable page in pixels; borderPercent: the margin in percent of the page size;
// printerPixPerCm: page pixels per centimetre of paper (horizontal).
[[nodiscard]] TPrintPage PrintPageGeometry(int W, int H, double borderPercent, int printFormat,
                                           double printerPixPerCm, double userScale, double screenPixPerCmX);

// For the time of one printout: the internal-dash flags take their printing values and the output
// status the given one; the flags, the output status and the back buffer come back when it ends
// (the page's view comes and goes with the page's paint, Export_To).
class TPrintOutputGuard {
public:
    TPrintOutputGuard(TGeoObjListe& drawing, TOutputStatus status);
    ~TPrintOutputGuard();
    TPrintOutputGuard(const TPrintOutputGuard&) = delete;
    TPrintOutputGuard& operator=(const TPrintOutputGuard&) = delete;

private:
    TGeoObjListe& m_drawing;
    bool m_lineStyle, m_curveStyle;
    TOutputStatus m_status;
    bool m_buffered;   // the screen's back buffer: back in the screen's status it is as it was
};

// Paints the drawing on a painter begun on a page device of W x H pixels.
void PaintPrintPage(TGeoObjListe& drawing, QPainter& painter, const TPrintPage& page, TOutputStatus status);

// The page of a printer (or of the preview's printer): its geometry from the printer's paint
// rectangle and the settings given.
[[nodiscard]] TPrintPage PrinterPageGeometry(const QPrinter& printer, double borderPercent, int printFormat,
                                             double userScale);

enum class TPrintResult { Printed, NotBegun, Stopped };

// Paints the drawing on the printer's page (status outPrinter or outPreview). NotBegun when the
// printer could not be opened; Stopped when the user stopped the page's recomputation: a job
// cannot be taken back once begun, so the page is left empty, and a PDF file is removed again.
[[nodiscard]] TPrintResult PrintDrawing(TGeoObjListe& drawing, QPrinter& printer, double borderPercent,
                                        int printFormat, double userScale, TOutputStatus status);

} // namespace planora
