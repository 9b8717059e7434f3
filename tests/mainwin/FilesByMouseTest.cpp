// A construction made by mouse goes through every output of the file and edit menus: saved with
// each filter of Save as, as both HTML pages, printed into a PDF file, shown in the preview,
// copied, undone and redone, a new drawing with each coordinate-system choice, and dropped back.
#include "ByMouseTestEnv.h"
#include "DropEvents.h"

#include "dialogs/HtmlDataForm.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrinterCfgDlg.h"
#include "figures/CoordSys.h"
#include "mainwin/ClipboardCopy.h"
#include "mainwin/MainWinTexts.h"
#include "platform/NumberText.h"
#include "support/FileHelpers.h"

#include "../support_main/SvgReaders.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>

namespace mainwintest {

class FilesByMouse : public ByMouseTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        TMainWindowSetup setup;
        setup.Places = m_places;
        setup.Printers = QStringList{};
        setup.PrintFile = Path(QStringLiteral("druck.pdf"));
        window = std::make_unique<THauptfenster>(setup);
        window->OnTerminate = [] {};
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
        window->Windows().PrinterCfgDlg->Printer().setResolution(150);
        Settings().ExportBitmapDpi = 0;   // pictures at the screen's resolution: its own pixels
        // The triangle, side by side as a person draws it.
        Tool(CMD_SEGMENT);
        Click(a);
        Click(b);
        Tool(CMD_SEGMENT);
        Click(b);
        Click(c);
        Tool(CMD_SEGMENT);
        Click(c);
        Click(a);
        ASSERT_EQ(D().LastValidObjIndex, 10);
    }
    void SaveAs(const QString& name, int filter, std::vector<ModalResult> answers = {})
    {
        ui.ExpectSaveFile(Path(name), filter);
        for (ModalResult r : answers)
            ui.ExpectMessage(r);
        window->RunMenuCommand(104);
    }
    // The drawing area as the drawing paints it (without the mouse's highlight).
    QImage Screen() const
    {
        window->RepaintDrawing();
        return window->PaintBox1().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Runs a page export with the page path typed into its dialog and Save pressed.
    void ExportPage(int cmd, const QString& page)
    {
        int shown = 0;
        window->PrepareHtmlDialog = [&](THTMLDataForm& d) {
            d.ProgramDir = Path(QStringLiteral("programm"));
            d.ScreenSize = [] { return QSize(1920, 1200); };
            d.RunModal = [&](QDialog& dialog) {
                ++shown;
                dialog.show();
                d.EditTargetPath->setText(page);
                d.BtnSave->click();
                return dialog.result();
            };
        };
        window->RunMenuCommand(cmd);
        window->PrepareHtmlDialog = nullptr;
        EXPECT_EQ(shown, 1) << cmd;
    }
    static int Shapes(const QByteArray& svg)
    {
        int n = 0;
        for (const auto& e : svgtest::ParseSvg(svg))
            n += e.name == QLatin1String("line") || e.name == QLatin1String("path") ||
                 e.name == QLatin1String("polyline") || e.name == QLatin1String("polygon");
        return n;
    }
    // A drag that enters, moves over the drawing area and drops there.
    bool Drop(const QString& file)
    {
        const DropOutcome o = DragFilesOnto(*window, {file}, window->PaintBox1().mapTo(window.get(), QPoint(40, 40)));
        return o.entered && o.moved && o.dropped;
    }

    const World a{-3.0, -2.0}, b{3.0, -2.0}, c{0.5, 3.0};
};

TEST_F(FilesByMouse, AfterAMetafileExportTheSaveQuestionsOfNewAndEndWriteTheDrawing)
{
    SaveAs(QStringLiteral("bild.wmf"), 6);
    ASSERT_TRUE(QFileInfo::exists(Path(QStringLiteral("bild.wmf"))));
    const struct {
        int cmd;
        const char* file;
    } leaving[] = {{CMD_FILE_NEW, "neu"}, {CMD_EXIT, "ende"}};
    for (const auto& l : leaving) {
        SCOPED_TRACE(l.cmd);
        Clicks(CMD_SEGMENT, {a, World{0.0, 0.0}});   // a change since the export
        ASSERT_TRUE(D().IsDirty);
        const std::size_t before = ui.CallsOf(ScriptedUiService::CallKind::SaveFile).size();
        ui.ExpectMessage(ModalResult::Yes);
        ui.ExpectSaveFile(Path(QString::fromLatin1(l.file)));   // the filter the dialog preselects
        QAction* item = window->Menu().ActionOf(l.cmd);
        ASSERT_NE(item, nullptr);
        item->trigger();
        const auto dialogs = ui.CallsOf(ScriptedUiService::CallKind::SaveFile);
        ASSERT_EQ(dialogs.size(), before + 1);
        const FileDialogRequest& asked = dialogs.back().file;
        EXPECT_EQ(GetFilterExt(asked.filter, asked.filterIndex, QString()), QStringLiteral(".geo"));
        for (const char* picture : {"*.bmp", "*.png", "*.jpg", "*.emf", "*.wmf"})
            EXPECT_FALSE(asked.filter.contains(QLatin1String(picture))) << asked.filter.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Path(QString::fromLatin1(l.file) + QStringLiteral(".geo"))));
        EXPECT_FALSE(QFileInfo::exists(Path(QString::fromLatin1(l.file) + QStringLiteral(".wmf"))));
        EXPECT_EQ(MessageTexts().size(), 1);   // the question alone
        ui.Reset();
        if (l.cmd == CMD_FILE_NEW) {
            // The drawing was saved, so the new one replaced it.
            EXPECT_EQ(D().LastValidObjIndex, 4);
            EXPECT_EQ(window->ActGeoFileName(), QStringLiteral("KEINNAME.GEO"));
        } else {
            EXPECT_FALSE(window->isVisible());
        }
    }
}

TEST_F(FilesByMouse, ATriangleGoesThroughEveryOutputAndComesBack)
{
    // A drawing file: the drawing takes its name.
    SaveAs(QStringLiteral("dreieck"), 1);
    const QString geo = Path(QStringLiteral("dreieck.geo"));
    EXPECT_EQ(window->ActGeoFileName(), geo);
    EXPECT_FALSE(D().IsDirty);

    // Pictures equal to the screen; metafiles the readers draw with the triangle's sides.
    const QImage screen = Screen();
    const QRect out(0, 0, window->PaintBox1().width() - 2, window->PaintBox1().height() - 2);
    for (const auto& [name, filter] : {std::pair{"bild.png", 3}, std::pair{"bild.bmp", 2}}) {
        SaveAs(QString::fromLatin1(name), filter);
        EXPECT_EQ(QImage(Path(QString::fromLatin1(name))).convertToFormat(QImage::Format_RGB32), screen.copy(out))
            << name;
    }
    SaveAs(QStringLiteral("bild"), 4);
    EXPECT_EQ(QImage(Path(QStringLiteral("bild.jpg"))).size(), out.size());
    for (const auto& [name, filter] : {std::pair{"bild.emf", 5}, std::pair{"bild.wmf", 6}}) {
        SaveAs(QString::fromLatin1(name), filter);
        EXPECT_GE(Shapes(svgtest::ConvertToSvg(Path(QString::fromLatin1(name)))), 3) << name;
    }
    SaveAs(QStringLiteral("bild.jpeg"), 3, {ModalResult::No, ModalResult::OK});
    EXPECT_EQ(ui.Messages().back().text, Format(MainWinText(MW_SaveUnknownType), {Path(QStringLiteral("bild.jpeg"))}));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("bild.jpeg"))));

    // The inside of a drawn selection.
    const QImage beforeSelection = Screen();
    Drag({-4.0, 4.0}, {1.0, -3.0});
    ASSERT_EQ(window->Mode().FSelStatus, 3);
    const QRect sel = window->SelRect();
    SaveAs(QStringLiteral("teil.png"), 3);
    // The output rectangle one pixel in from each edge; the picture holds its inside.
    const QRect inside(sel.left() + 1, sel.top() + 1, sel.right() - sel.left() - 3, sel.bottom() - sel.top() - 3);
    EXPECT_EQ(QImage(Path(QStringLiteral("teil.png"))).convertToFormat(QImage::Format_RGB32), beforeSelection.copy(inside));
    EXPECT_EQ(window->ActGeoFileName(), geo);

    // Both HTML pages, each with the drawing saved beside it.
    ExportPage(39, Path(QStringLiteral("steuerung.html")));
    ExportPage(38, Path(QStringLiteral("applet.html")));
    for (const char* page : {"steuerung.html", "applet.html"})
        EXPECT_TRUE(QFileInfo(Path(QString::fromLatin1(page))).size() > 0) << page;
    EXPECT_TRUE(QFileInfo::exists(geo));
    EXPECT_EQ(window->Mode().FSelStatus, 0);

    // Printed into the PDF file, and the preview opened.
    window->RunMenuCommand(CMD_FILE_PRINT);
    QFile pdf(Path(QStringLiteral("druck.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    int previews = 0;
    window->RunModal = [&](QDialog& d) {
        previews += dynamic_cast<TPrintPreview*>(&d) != nullptr;
        return int(QDialog::Rejected);
    };
    window->RunMenuCommand(205);
    window->RunModal = nullptr;
    EXPECT_EQ(previews, 1);

    // Copied: the picture one pixel smaller each way, the metafile a reader can draw.
    QGuiApplication::clipboard()->clear();
    window->RunMenuCommand(201);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(qvariant_cast<QImage>(copied->imageData()).size(),
              QSize(window->PaintBox1().width() - 1, window->PaintBox1().height() - 1));
    {
        QFile emf(Path(QStringLiteral("kopie.emf")));
        ASSERT_TRUE(emf.open(QIODevice::WriteOnly));
        emf.write(copied->data(QString::fromLatin1(EmfMimeType)));
    }
    EXPECT_GE(Shapes(svgtest::ConvertToSvg(Path(QStringLiteral("kopie.emf")))), 3);

    // Undone and redone from the menu.
    window->RunMenuCommand(203);
    EXPECT_EQ(D().LastValidObjIndex, 9);
    window->RunMenuCommand(204);
    EXPECT_EQ(D().LastValidObjIndex, 10);

    // New with each coordinate-system choice (a changed drawing is not saved).
    struct NewCase {
        int setting;
        int oldType;
        int type;
        bool visible;
    };
    for (const NewCase n : {NewCase{0, 0, -1, false}, NewCase{1, 3, 0, true}, NewCase{2, 0, 1, true},
                            NewCase{2, 2, 2, true}}) {
        SCOPED_TRACE(n.setting);
        static_cast<TGOrigin*>(D().Items(0))->SetCSType(n.oldType);
        D().IsDirty = false;
        Settings().CoordSysType = n.setting;
        window->RunMenuCommand(CMD_FILE_NEW);
        EXPECT_EQ(static_cast<TGOrigin*>(D().Items(0))->CSType(), n.type);
        EXPECT_EQ(D().CoSysVisible(), n.visible);
        EXPECT_EQ(D().LastValidObjIndex, 4);
    }

    // The saved drawing dropped back: a changed drawing asks first, Cancel keeps it.
    Tool(CMD_SEGMENT);
    Click(a);
    Click(c);
    ui.ExpectMessage(ModalResult::Cancel);
    EXPECT_TRUE(Drop(geo));
    EXPECT_EQ(D().LastValidObjIndex, 7);
    ui.ExpectMessage(ModalResult::No);
    EXPECT_TRUE(Drop(geo));
    EXPECT_EQ(window->ActGeoFileName(), geo);
    EXPECT_EQ(D().LastValidObjIndex, 10);
}

TEST_F(FilesByMouse, APageWhoseDrawingCannotBeSavedBesideItIsReported)
{
    SaveAs(QStringLiteral("dreieck.geo"), 1);
    // A folder where the drawing beside the page would go.
    QDir().mkpath(Path(QStringLiteral("web/dreieck.geo")));
    ui.ExpectMessage(ModalResult::OK);
    ExportPage(39, Path(QStringLiteral("web/seite.html")));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_TRUE(ui.Messages()[0].text.contains(Path(QStringLiteral("web/dreieck.geo"))));
    EXPECT_EQ(window->ActGeoFileName(), Path(QStringLiteral("dreieck.geo")));
}

} // namespace mainwintest
