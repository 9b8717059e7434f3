// What the small windows look like: each one offscreen in DejaVu Sans against its golden picture
// (the preview with a small drawing).
#include "TermFormTestHost.h"

#include "dialogs/AboutBox.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/FileProps.h"
#include "dialogs/MakHelp.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrinterCfgDlg.h"
#include "dialogs/SysMemWin.h"
#include "platform/NumberText.h"

#include "../support_main/GoldenImage.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QStyle>

#include <functional>

namespace termformtest {
namespace {

// Renders each small window at a fixed size and compares it with a stored picture. Whatever could
// vary between machines or runs is pinned first: the fixture sets the font and the pixel scale,
// the host below answers with constant macro texts, and the memory figures come from a replaced
// reader. Each window then goes through the same show, adjust, grab and hide sequence. A second
// test measures text room in the printer dialog instead of comparing a picture.
struct FixedHost : TMakHelpHost {
    int MakLocusRecState() const override { return 0; }
    int MakMacroState() const override { return 0; }
    void MakRecordTraceClick() override {}
    void MakSetNewMakroMode(int) override {}
    void MakFormKeyDown(int, int) override {}
    QString MakCurrentMacroName() const override { return QStringLiteral("Mittelsenkrechte"); }
    QString MakCurrentMacroHelpText() const override
    {
        return QStringLiteral("Wähle zwei Punkte.\nDas Makro zeichnet ihre Mittelsenkrechte.");
    }
    QPoint MakWindowTopLeft() const override { return {}; }
};

class SmallWindowsLook : public TermFormTest {
protected:
    void SetUp() override
    {
        TermFormTest::SetUp();
        // The font is a setting of the whole application, so the old one is kept here and put back
        // in TearDown; otherwise later tests in the same process would run with this one.
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        Settings().ScreenPixPerCmX = Settings().ScreenPixPerCmY = 37.795;
        Settings().PixPerCmX = Settings().PixPerCmY = 37.795;
        // The drawing is rescaled to the same 37.795 pixels per cm as the settings, so that both
        // agree when the preview draws it.
        list->RescaleCoordSys(37.795, 37.795);
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        TermFormTest::TearDown();
    }
    // Shows the window at a fixed size, handles the pending layout and paint events, runs the
    // optional hook and grabs the result. The hook comes after showing, so what it sets overrides
    // any text the window fills in when it is shown.
    static void Check(QWidget& window, QSize size, const char* name, const std::function<void()>& shown = {})
    {
        window.setFixedSize(size);
        window.show();
        QApplication::processEvents();
        if (shown)
            shown();
        ExpectMatchesGoldenImage(window.grab().toImage(), name, 0.01);
        window.hide();
    }
    QFont m_font;
};

TEST_F(SmallWindowsLook, EachWindowMatchesItsPicture)
{
    // The guard holds for the whole test, so numbers appear with a comma whatever the machine's
    // locale.
    DecimalSeparatorGuard comma(QLatin1Char(','));
    Pt(1, 1, QStringLiteral("A"));
    Pt(3, 2, QStringLiteral("B"));
    FixedHost host;
    TSysMemWin memory;
    // Replaced before the window is shown, because showing is what reads the figures; the live
    // system's values would differ at each run.
    memory.ReadStatus = [] {
        TMemoryStatus s;
        s.MemoryLoad = 39;
        s.TotalPhys = 16318412ull * 1024;
        s.AvailPhys = 9791048ull * 1024;
        s.TotalPageFile = 2097148ull * 1024;
        s.AvailPageFile = 1982716ull * 1024;
        s.UsedVirtual = 1363056ull * 1024;
        return s;
    };
    // The picture does not follow the program's version.
    Check(memory, {380, 260}, "dialogs/sysmemwin.png",
          [&memory] { memory.GroupBox2->setTitle(QStringLiteral(" TARVIK Planora - 3.8.0.0 ")); });
    // The about box gets a pointer to the memory window, which is declared earlier and therefore
    // destroyed later.
    TAboutBox about(nullptr, &memory);
    about.Label2->setText(QStringLiteral("Version 3.8.0.0"));   // the picture does not follow the version
    Check(about, {320, 300}, "dialogs/aboutbox.png");
    TMakHelpDlg describe;
    describe.Edit1()->setText(QStringLiteral("Mittelsenkrechte"));
    Check(describe, {384, 210}, "dialogs/makhelpdlg.png");
    TMakHelpWin help(host);
    Check(help, {313, 200}, "dialogs/makhelpwin.png");
    TOkayButton done(host);
    Check(done, {219, 48}, "dialogs/okaybutton.png");
    TCoordDlg coords;
    coords.SetDrawing(list.get());
    Check(coords, {460, 520}, "dialogs/coordsysdlg.png");
    TFileProps props;
    list->CRText = {QStringLiteral("© Schule am Berg")};
    props.SetDrawing(list.get(), QString());
    Check(props, {420, 360}, "dialogs/fileprops.png");
    // An empty printer list and a fixed PDF path keep the machine's own printers out of the
    // picture.
    TPrinterCfgDlg printer(nullptr, QStringList{}, QStringLiteral("/tmp/planora-druck.pdf"));
    Check(printer, {560, 300}, "dialogs/printercfgdlg.png");
    Settings().PrintFormat = 1;
    // The preview works with the printer owned by the dialog above, so that dialog has to stay
    // alive, though hidden, until the preview is gone.
    TPrintPreview preview(nullptr, 10.0, 1.0, list.get(), printer.Printer());
    Check(preview, {300, 400}, "dialogs/printpreview.png");
}

// At the smallest size its layout allows, as a window manager may give it, the printer dialog
// shows the widest values of its two fields whole ("10,000" as the scale factor), not their last
// digits.
TEST_F(SmallWindowsLook, PrinterFieldsShowTheirWidestValueWhole)
{
    DecimalSeparatorGuard comma(QLatin1Char(','));
    TPrinterCfgDlg printer(nullptr, QStringList{}, QStringLiteral("/tmp/planora-druck.pdf"));
    printer.show();
    printer.resize(printer.minimumSizeHint());
    // The layout must have handled the resize before the field widths are read; without this the
    // old, wider values could be measured.
    QApplication::processEvents();
    for (QLineEdit* field : {printer.SkalFaktor(), printer.RandBreite()}) {
        field->setText(QStringLiteral("10,000"));
        const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
        const QMargins margins = field->textMargins();
        // What is left for text after the frame on both sides, the text margins and 2 pixels of
        // inner margin left and right: a field 60 wide with a frame of 2 and no text margins has
        // 60 - 4 - 4 = 52.
        const int room = field->width() - 2 * frame - margins.left() - margins.right() - 2 * 2;   // Qt's inner margin
        EXPECT_GE(room, field->fontMetrics().horizontalAdvance(field->text())) << field->width();
    }
}

} // namespace
} // namespace termformtest
