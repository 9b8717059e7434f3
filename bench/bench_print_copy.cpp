// Printing and copying a drawing of 1,000 objects. Printing on a 300-dpi PDF page (the page
// routine, the job begun and ended) against painting the same page into an image of the page's
// pixel size; copying (the picture and the enhanced metafile of the whole area on the clipboard)
// against one full repaint of the drawing. Both as ratios measured in the same run.
#include "BenchScene.h"

#include "dialogs/PrintPage.h"
#include "mainwin/ClipboardCopy.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace planora;

namespace {

// Shared by the screen image, the drawing's window, the coordinate system and the copied area, so
// that all of them cover the same 800 x 600 pixels.
constexpr int ScreenW = 800;
constexpr int ScreenH = 600;

struct Scene {
    QImage screen{ScreenW, ScreenH, QImage::Format_RGB32};
    // The drawing gets this canvas as a raw pointer, so the canvas is declared first: members are
    // destroyed in reverse order and the drawing goes before it.
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> drawing;
    // Declared before the printer, so that the directory, which deletes its contents when
    // destroyed, outlives the printer that writes into it.
    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};

    Scene()
    {
        GlobalSettings& set = Settings();
        set.ScreenPixPerCmX = set.ScreenPixPerCmY = set.PixPerCmX = set.PixPerCmY = 37.795;
        canvas = std::make_unique<TPainterCanvas>(screen);
        drawing = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, ScreenW, ScreenH});
        drawing->InitCoordSys(ScreenW / 2, ScreenH / 2, TRect{0, 0, ScreenW, ScreenH}, 1, true);
        drawing->WriteOutputStatus(TOutputStatus::outScreen);
        drawing->WriteIsDoubleBuffered(true);
        // With the coordinate system's five objects: 1,000 objects, every fifth a circle.
        TGeoObj* previous = nullptr;
        // Each pass adds a point, and from i = 4 on every fourth pass a circle as well. Starting
        // from 5 objects, pass 795 ends at 999; the point of pass 796 is the 1,000th, so the
        // second check of Count leaves out its circle and the total is exactly 1,000.
        for (int i = 0; drawing->Count() < 1000; ++i) {
            auto P = std::make_unique<TGPoint>();
            // 40 points to a row, the integer division choosing the row: i = 41 gives (-9.5,
            // -6.45).
            P->InitAtWorld(drawing.get(), -10.0 + (i % 40) * 0.5, -7.0 + (i / 40) * 0.55, true);
            TGeoObj* point = drawing->InsertObject(std::move(P));
            if (previous && i % 4 == 0 && drawing->Count() < 1000) {
                auto k = std::make_unique<TGCircle>();
                k->Init(drawing.get(), previous, point, true);
                drawing->InsertObject(std::move(k));
            }
            previous = point;
        }
        drawing->Repaint();
        printer.setOutputFormat(QPrinter::PdfFormat);
        // HighResolution alone would give a PDF printer 1200 dpi. The page's pixel size, and with
        // it the image in BM_PageIntoImage, follows from the value set here.
        printer.setResolution(300);
        printer.setOutputFileName(dir.filePath(QStringLiteral("druck.pdf")));
        // The benchmarks pass the same format, border and scale as literals; change them together.
        set.PrintFormat = PrintPortrait;
        set.PrinterBorderWidth = 10.0;
        set.PrinterScale = 1.0;
    }
};

Scene& TheScene()
{
    // The benchmark library may call a function several times to settle its iteration count. The
    // scene is built once, outside the timed loops, on the first call, when main has already made
    // its BenchApp.
    static Scene scene;
    return scene;
}

void BM_PageIntoImage(benchmark::State& state)
{
    Scene& s = TheScene();
    const TPrintPage page = PrinterPageGeometry(s.printer, 10.0, PrintPortrait, 1.0);
    // The printable area in pixels at the printer's own resolution, so the image has as many
    // pixels to paint as the printed page.
    const QRect pixels = s.printer.pageLayout().paintRectPixels(s.printer.resolution());
    QImage image(pixels.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // The image is reused, so the previous pass must be wiped; the fill is part of the
        // measured time. The painter is local to the pass and ends before the next fill.
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPrintPage(*s.drawing, painter, page, TOutputStatus::outPrinter);
    }
}
BENCHMARK(BM_PageIntoImage)->Unit(benchmark::kMillisecond);

void BM_PrintPdfPage(benchmark::State& state)
{
    Scene& s = TheScene();
    const QString file = s.printer.outputFileName();
    // A file left by an earlier call of this function would pass the size check below even if this
    // job wrote nothing.
    QFile::remove(file);
    if (!Premise(state,
                 PrintDrawing(*s.drawing, s.printer, 10.0, PrintPortrait, 1.0, TOutputStatus::outPrinter) ==
                         TPrintResult::Printed &&
                     QFileInfo(file).size() > 10000,
                 "the PDF page is written"))
        return;
    for (auto _ : state)
        if (PrintDrawing(*s.drawing, s.printer, 10.0, PrintPortrait, 1.0, TOutputStatus::outPrinter) !=
            TPrintResult::Printed)
            state.SkipWithError("the print job did not begin");
}
BENCHMARK(BM_PrintPdfPage)->Unit(benchmark::kMillisecond);

void BM_FullRepaint(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state)
        s.drawing->Repaint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_Copy(benchmark::State& state)
{
    Scene& s = TheScene();
    const TCopyArea area = CopyAreaOf(false, {}, ScreenW, ScreenH);
    const std::unique_ptr<QMimeData> first = BuildCopyData(*s.drawing, area, QStringLiteral("Planora / bench.geo"));
    if (!Premise(state, first && first->data(QString::fromLatin1(EmfMimeType)).size() > 10000,
                 "the copy holds the drawing's metafile"))
        return;
    qsizetype metafileBytes = 0;
    for (auto _ : state) {
        std::unique_ptr<QMimeData> data = BuildCopyData(*s.drawing, area, QStringLiteral("Planora / bench.geo"));
        // SkipWithError does not leave a range-based loop by itself; without the break the null
        // pointer would be used below.
        if (!data) {
            state.SkipWithError("nothing to copy");
            break;
        }
        // Read before the next line gives the data away: the clipboard takes ownership, hence
        // release() instead of get().
        metafileBytes = data->data(QString::fromLatin1(EmfMimeType)).size();
        QGuiApplication::clipboard()->setMimeData(data.release());
    }
    state.counters["metafile_bytes"] = double(metafileBytes);
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_FullRepaint");
    app.Run(report);
    report.PrintRatios();
    // Floors: the page painted into an image; one full repaint of the drawing.
    report.Ratio("printing a 300-dpi PDF page / painting the page into an image", "BM_PrintPdfPage",
                 {"BM_PageIntoImage"}, 2.0);
    // Results are looked up by registered name. Unit() adds nothing to a name, so the plain
    // function names match.
    report.Ratio("copying / one full repaint", "BM_Copy", {"BM_FullRepaint"}, 3.0);
    return report.Finish();
}
