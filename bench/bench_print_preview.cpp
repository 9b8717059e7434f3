// The print preview of a drawing of 1,000 points: showing it anew (the page painted by the page
// routine into the preview and the preview shown) against painting the same page with the page
// routine into an image of the page's pixel size, as a ratio measured in the same run.
#include "BenchScene.h"

#include "dialogs/PrintPage.h"
#include "dialogs/PrintPreview.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <memory>

using namespace planora;

namespace {

struct Scene {
    QImage screen{800, 600, QImage::Format_RGB32};
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> drawing;
    QPrinter printer{QPrinter::ScreenResolution};

    Scene()
    {
        GlobalSettings& set = Settings();
        set.ScreenPixPerCmX = set.ScreenPixPerCmY = set.PixPerCmX = set.PixPerCmY = 37.795;
        canvas = std::make_unique<TPainterCanvas>(screen);
        drawing = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 800, 600});
        drawing->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 1, true);
        drawing->WriteOutputStatus(TOutputStatus::outScreen);
        // 995 points over the window: with the coordinate system's five objects 1,000 objects.
        for (int i = 0; i < 995; ++i) {
            auto P = std::make_unique<TGPoint>();
            P->InitAtWorld(drawing.get(), -10.0 + (i % 40) * 0.5, -7.0 + (i / 40) * 0.55, true);
            drawing->InsertObject(std::move(P));
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        set.PrintFormat = PrintPortrait;
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void BM_PageIntoImage(benchmark::State& state)
{
    Scene& s = TheScene();
    const TPrintPage page = PrinterPageGeometry(s.printer, 10.0, PrintPortrait, 1.0);
    const QRect pixels = s.printer.pageLayout().paintRectPixels(s.printer.resolution());
    QImage image(pixels.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPrintPage(*s.drawing, painter, page, TOutputStatus::outPreview);
    }
}
BENCHMARK(BM_PageIntoImage);

void BM_ShowPreview(benchmark::State& state)
{
    Scene& s = TheScene();
    TPrintPreview preview(nullptr, 10.0, 1.0, s.drawing.get(), s.printer);
    preview.resize(600, 800);
    preview.show();
    QApplication::processEvents();
    const int before = preview.PagesPainted();
    for (auto _ : state) {
        preview.PaintBox1()->updatePreview();
        QApplication::processEvents();
    }
    if (preview.PagesPainted() <= before)
        state.SkipWithError("the preview painted no page");
    state.counters["pages"] = double(preview.PagesPainted() - before) / double(state.iterations());
}
BENCHMARK(BM_ShowPreview);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_PageIntoImage");
    app.Run(report);
    report.PrintRatios();
    // The floor: painting the page into an image.
    report.Ratio("showing the preview / painting its page into an image", "BM_ShowPreview", {"BM_PageIntoImage"}, 2.0);
    return report.Finish();
}
