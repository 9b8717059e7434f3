#pragma once
// A drawing of tests/fixtures/repro shown on a screen of 800 x 600 pixels at 96 dpi, and what reads
// its outputs back as a person would: the ink of a picture, an outside reader's output, a print to
// a PDF.
#include "support_main/HangLimit.h"
#include "support_main/TestPaths.h"

#include "dialogs/PrintPage.h"
#include "files/FileIO.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"   // the value table a reader gives back

#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

namespace planora::test {

struct TReproScreen {
    static constexpr int Width = 800, Height = 600;

    // Reads the fixture into list on fresh settings, the world origin in the middle of the screen;
    // nothing is painted yet.
    void Load(const char* fixture)
    {
        ResetSettings();
        InitEngine();
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 96.0 / 2.54;
        Settings().PixPerCmX = Settings().PixPerCmY = 96.0 / 2.54;
        screen.fill(Qt::white);
        const TRect whole{0, 0, Width, Height};
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), whole);
        QFile f(FixturesDir() + QStringLiteral("/repro/") + QLatin1String(fixture));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fixture;
        std::unique_ptr<TValTabData> vt;
        ASSERT_EQ(ReadGeoData(f.readAll(), list, vt).Code(), 0);
        list->WriteIsDoubleBuffered(false);
        list->WriteOutputStatus(TOutputStatus::outScreen);
        list->InitScale(list->e1x(), list->e2y(), TPoint{Width / 2, Height / 2}, whole);
    }

    QImage screen{Width, Height, QImage::Format_RGB32};
    std::unique_ptr<TPainterCanvas> canvas = std::make_unique<TPainterCanvas>(screen);
    std::unique_ptr<TGeoObjListe> list;
};

// The box of the pixels darker than the axes' grey.
inline QRect InkBox(const QImage& image, const QRect& within)
{
    QRect box;
    const QRect r = within.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                box |= QRect(x, y, 1, 1);
    return box;
}

// What a reader on the path writes to its standard output.
inline QByteArray RunReader(const char* tool, const QStringList& args)
{
    const QString exe = QStandardPaths::findExecutable(QLatin1String(tool));
    EXPECT_FALSE(exe.isEmpty()) << tool << " is missing (./dev setup installs poppler-utils)";
    QProcess p;
    p.start(exe, args);
    EXPECT_TRUE(p.waitForFinished(kHangLimitMs));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The drawing printed to a PDF of 300 dpi: an A4 page in landscape, margins of 5 %, user scale 1.
inline void PrintToPdf(TGeoObjListe& list, const QString& pdf)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setOutputFileName(pdf);
    ASSERT_EQ(PrintDrawing(list, printer, 5.0, PrintPortrait, 1.0, TOutputStatus::outPrinter), TPrintResult::Printed);
}

} // namespace planora::test
