// Print: the drawing on the window's printer (PDF output at a fixed resolution), turned into
// pictures by pdftoppm; what is printed stays inside the page's clip region, the two layouts
// match their golden images, and a job that cannot begin is reported with the screen state back.
#include "PrintToPdfEnv.h"
#include "ThrowingPoint.h"
#include "support_main/HangLimit.h"
#include "support_main/PdfPage.h"

#include "dialogs/PrintPage.h"
#include "dialogs/PrinterCfgDlg.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/FileCommandTexts.h"
#include "model/GeoObjListe.h"
#include "platform/LongWork.h"
#include "support_main/ScriptedProgress.h"
#include "figures/GArea.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GPoint.h"

#include "../support_main/GoldenImage.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QLineEdit>

#include <vector>

namespace mainwintest {

namespace {

constexpr int PrintDpi = 150;
constexpr int RasterDpi = 30;

// Which of the drawing's objects are valid, in list order.
std::vector<bool> Validity(const TGeoObjListe& D)
{
    std::vector<bool> valid;
    for (int i = 0; i <= D.LastValidObjIndex; ++i)
        valid.push_back(D.Items(i)->DataValid());
    return valid;
}

// The box of the pixels that are not white.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class PrintCommand : public PrintToPdfTest {
protected:
    void StartPrinting(const QString& pdf)
    {
        window = std::make_unique<THauptfenster>(PrintToPdfSetup(pdf));
        window->OnTerminate = [] {};
        Settings().CoordSysType = 1;
        window->Neu1Click();
        window->resize(640, 480);
        window->show();
        QApplication::processEvents();
        QPrinter& printer = window->Windows().PrinterCfgDlg->Printer();
        printer.setResolution(PrintDpi);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        // A circle, a point and the axes: something to see in every part of the page.
        auto M = std::make_unique<TGPoint>();
        M->InitAtWorld(window->Drawing(), 0.0, 0.0, true);
        TGeoObj* centre = window->Drawing()->InsertObject(std::move(M));
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), 3.0, 0.0, true);
        TGeoObj* onCircle = window->Drawing()->InsertObject(std::move(P));
        auto k = std::make_unique<TGCircle>();
        k->Init(window->Drawing(), centre, onCircle, true);
        window->Drawing()->InsertObject(std::move(k));
        window->RepaintDrawing();
    }
};

TEST_F(PrintCommand, BothLayoutsPrintInsideTheirClipAndMatchTheirPictures)
{
    struct Case {
        int format;
        const char* golden;
    };
    const QString pdf = Path(QStringLiteral("druck.pdf"));
    StartPrinting(pdf);
    GlobalSettings& set = Settings();
    set.PrinterBorderWidth = 10.0;
    set.PrinterScale = 1.0;
    for (const Case c : {Case{0, "print_upper_half.png"}, Case{1, "print_whole_page.png"}}) {
        SCOPED_TRACE(c.format);
        set.PrintFormat = c.format;
        QFile::remove(pdf);
        window->RunMenuCommand(CMD_FILE_PRINT);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        EXPECT_TRUE(ui.Messages().empty());
        const QImage page = planora::test::PdfPage(pdf, Path(QStringLiteral("seite%1").arg(c.format)), RasterDpi);
        ASSERT_FALSE(page.isNull());
        // The clip region of the page routine, from printer pixels to the raster's.
        QPrinter& printer = window->Windows().PrinterCfgDlg->Printer();
        const TPrintPage geometry = PrinterPageGeometry(printer, set.PrinterBorderWidth, c.format, set.PrinterScale);
        const QRect paper = printer.pageLayout().paintRectPixels(PrintDpi);
        const double f = double(RasterDpi) / PrintDpi;
        const QRect clip(qFloor((paper.left() + geometry.Clip.Left) * f) - 1, qFloor((paper.top() + geometry.Clip.Top) * f) - 1,
                         qCeil(geometry.Clip.Width() * f) + 3, qCeil(geometry.Clip.Height() * f) + 3);
        const QRect ink = InkBox(page);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(clip.contains(ink)) << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x"
                                        << ink.height() << " clip " << clip.x() << "," << clip.y() << " "
                                        << clip.width() << "x" << clip.height();
        ExpectMatchesGoldenImage(page, c.golden, 0.01);
    }
    // Printing gave the screen its state back.
    EXPECT_EQ(window->Drawing()->OutputStatus(), TOutputStatus::outScreen);
    EXPECT_EQ(window->Drawing()->WindowRect(), window->PaintBox1().ClientRect());
    EXPECT_EQ(window->Mode().Modus(), 0);
}

// A hatched filling prints hatched where the settings allow hatched fillings for printing, and
// solid where they do not, as the print preview shows it.
TEST_F(PrintCommand, AHatchedFillingPrintsAsTheSettingsSay)
{
    const QString pdf = Path(QStringLiteral("schraffur.pdf"));
    StartPrinting(pdf);
    TGeoObj* circle = window->Drawing()->Items(window->Drawing()->LastValidObjIndex);
    ASSERT_TRUE(circle->IsKindOf("TGCircle"));
    window->Drawing()->InsertObject(NewGeoObj<TGArea>(window->Drawing(), circle, true, true, TColor(0x0000FF), bsFDiagonal));
    window->RepaintDrawing();
    GlobalSettings& set = Settings();
    set.PrinterScale = 1.0;
    const auto reddish = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 120 && qBlue(c) < 120; };
    for (const bool hatchedAllowed : {false, true}) {
        SCOPED_TRACE(hatchedAllowed);
        set.HatchedFillPrn = hatchedAllowed;
        QFile::remove(pdf);
        window->RunMenuCommand(CMD_FILE_PRINT);
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QImage page = planora::test::PdfPage(pdf, Path(QStringLiteral("schraffur%1").arg(int(hatchedAllowed))), 100);
        ASSERT_FALSE(page.isNull());
        QRect fill;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (reddish(page.pixel(x, y)))
                    fill |= QRect(x, y, 1, 1);
        ASSERT_GT(fill.width(), 40);
        // The middle of the disc: all red when solid, red lines on white when hatched.
        const QRect middle(fill.center() - QPoint(fill.width() / 6, fill.height() / 6),
                           QSize(fill.width() / 3, fill.height() / 3));
        int red = 0, white = 0;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) {
                const QRgb c = page.pixel(x, y);
                red += reddish(c);
                white += qGray(c) > 230;
            }
        const int all = middle.width() * middle.height();
        if (hatchedAllowed) {
            EXPECT_GT(white, all / 5) << red << " red of " << all;
            EXPECT_GT(red, all / 20) << white << " white of " << all;
        } else {
            EXPECT_GT(red, all * 9 / 10) << white << " white of " << all;
        }
    }
}

// For the time of a test the process has another home folder with no configuration in it.
class FreshHome {
public:
    explicit FreshHome(const QString& home) : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME"))
    {
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    }
    ~FreshHome()
    {
        qputenv("HOME", m_home);
        if (m_config.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_config);
    }
    FreshHome(const FreshHome&) = delete;
    FreshHome& operator=(const FreshHome&) = delete;

private:
    QByteArray m_home, m_config;
};

TEST_F(PrintCommand, CtrlPOnAFreshAccountWithoutPrinterWritesThePdfIntoTheHomeFolder)
{
    const QString home = Path(QStringLiteral("neu"));
    const FreshHome fresh(home);
    ASSERT_FALSE(QFileInfo::exists(home + QStringLiteral("/Documents")));
    StartPrinting(QString());   // the printer dialog's own default file
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), planora::test::kHangLimitMs));
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(MessageTexts(), QStringList{});
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Planora.pdf")).size() > 0);
    EXPECT_EQ(window->Windows().PrinterCfgDlg->ActPrinter()->text(),
              QStringLiteral("PDF-Datei %1/Planora.pdf").arg(home));
    // The user is told where the drawing went, and the next job says it again.
    const QString told =
        QStringLiteral("  Kein Drucker eingerichtet: Die Zeichnung wurde in die PDF-Datei \"%1/Planora.pdf\" geschrieben.")
            .arg(home);
    EXPECT_EQ(window->StatusText(1).toStdString(), told.toStdString());
    window->ShowMyHint(0);
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(window->StatusText(1).toStdString(), told.toStdString());
    EXPECT_EQ(MessageTexts(), QStringList{});
}

TEST_F(PrintCommand, AMissingFolderIsMadeAndAJobThatCannotBeginSaysWhyWithTheScreenStateBack)
{
    // A missing folder of the PDF file is made.
    const QString deep = Path(QStringLiteral("fehlt/noch/druck.pdf"));
    StartPrinting(deep);
    window->SB_FilePrintClick();
    EXPECT_EQ(MessageTexts(), QStringList{});
    EXPECT_TRUE(QFileInfo(deep).size() > 0);

    // Below a file no folder can be made: the message names the folder.
    QFile blocker(Path(QStringLiteral("datei")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder under the PDF file's name cannot be written: the message names the file and the reason.
    const QString folderAsFile = Path(QStringLiteral("ordner.pdf"));
    ASSERT_TRUE(QDir().mkpath(folderAsFile));
    const struct {
        QString pdf;
        QString said;
    } cases[] = {
        {Path(QStringLiteral("datei/druck.pdf")),
         QStringLiteral("Der Ordner \"%1\"\r\nfür die PDF-Datei fehlt und kann nicht angelegt werden.").arg(Path(QStringLiteral("datei")))},
        {folderAsFile, QStringLiteral("Die PDF-Datei \"%1\"\r\nkann nicht geschrieben werden: ").arg(folderAsFile)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf.toStdString());
        ui.Reset();
        StartPrinting(c.pdf);
        GlobalSettings& set = Settings();
        set.IntLineStylePrn = true;
        set.IntLineStyleActive = false;
        const TRect rect = window->Drawing()->WindowRect();
        ui.ExpectMessage(ModalResult::OK);
        window->SB_FilePrintClick();
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Error);
        const QString text = ui.Messages()[0].text;
        EXPECT_TRUE(text.startsWith(FileCommandText(FC_PrintNotBegun) + QStringLiteral("\r\n\n") + c.said))
            << text.toStdString();
        EXPECT_FALSE(text.endsWith(QStringLiteral(": "))) << "a reason follows";
        EXPECT_FALSE(set.IntLineStyleActive);
        EXPECT_EQ(window->Drawing()->WindowRect(), rect);
        EXPECT_EQ(window->Drawing()->OutputStatus(), TOutputStatus::outScreen);
        EXPECT_EQ(window->Mode().Modus(), 0);
    }
}

TEST_F(PrintCommand, AnExceptionWhilePrintingLeavesTheWindowUsable)
{
    StartPrinting(Path(QStringLiteral("druck.pdf")));
    GlobalSettings& set = Settings();
    set.IntLineStylePrn = set.IntCurveStylePrn = true;
    set.IntLineStyleActive = set.IntCurveStyleActive = false;
    auto P = std::make_unique<TThrowingPoint>();
    P->InitAtWorld(window->Drawing(), 1.0, 1.0, true);
    window->Drawing()->InsertObject(std::move(P));
    const TRect rect = window->Drawing()->WindowRect();
    ui.ExpectMessage(ModalResult::OK);
    {
        const ArmedPoints armed;
        window->RunMenuCommand(CMD_FILE_PRINT);
    }
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Zeichenfehler"));
    EXPECT_FALSE(set.IntLineStyleActive);
    EXPECT_FALSE(set.IntCurveStyleActive);
    EXPECT_EQ(window->Drawing()->WindowRect(), rect);
    EXPECT_EQ(window->Drawing()->OutputStatus(), TOutputStatus::outScreen);
    EXPECT_EQ(window->Mode().Modus(), 0);
    window->RepaintDrawing();   // painting works again
}

// A print the user stops while its page is computed sends nothing: no PDF file is left, the user
// is told, the screen's drawing is whole again, and the next print goes out.
TEST_F(PrintCommand, AStoppedPrintLeavesNoFileAndTheScreenWhole)
{
    const QString pdf = Path(QStringLiteral("abgebrochen.pdf"));
    StartPrinting(pdf);
    const TRect rect = window->Drawing()->WindowRect();
    const std::vector<bool> valid = Validity(*window->Drawing());
    ScriptedProgress progress;
    const ProgressServiceGuard guard(progress);
    progress.ExpectStop(2);
    ui.ExpectMessage(ModalResult::OK);
    window->SB_FilePrintClick();
    ASSERT_FALSE(progress.Runs().empty());
    EXPECT_EQ(progress.Runs()[0].label, QStringLiteral("Zeichnung wird gedruckt ..."));
    EXPECT_TRUE(progress.Runs()[0].stopped);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, QStringLiteral("Das Drucken wurde abgebrochen."));
    EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Information);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(window->Drawing()->WindowRect(), rect);
    EXPECT_EQ(window->Drawing()->OutputStatus(), TOutputStatus::outScreen);
    EXPECT_EQ(Validity(*window->Drawing()), valid);
    EXPECT_EQ(window->Mode().Modus(), 0);

    window->SB_FilePrintClick();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

} // namespace mainwintest
