// The small windows of the main window, driven through its menu with scripted answers: printer
// settings, print preview, coordinate system, file properties, about box and memory window.
#include "MainWinTestEnv.h"

#include "dialogs/AboutBox.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/SysMemWin.h"
#include "dialogs/FileProps.h"
#include "dialogs/PrintPreview.h"
#include "figures/CoordSys.h"
#include "dialogs/PrinterCfgDlg.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"
#include "primitives/GPoint.h"

#include "../support_main/GoldenImage.h"
#include "support_main/TestPaths.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>

namespace mainwintest {

// Tests the main window's small dialogs by triggering their real menu items. StartWith must come
// first in a test, since it builds the window and a new drawing with axes. RunFromMenu then swaps
// the window's modal execution for a callback that inspects the dialog's widgets and presses its
// buttons while the menu command is still on the stack. Answers for message boxes and printer
// set-ups are queued in the scripted ui before the step that asks for them. What a dialog left
// behind is checked afterwards in Settings(), in the drawing or in a written file. The aliases
// below give this one fixture a suite name per dialog.
class SmallWindowsTest : public MainWinTest {
protected:
    // An empty printer list is the PDF case: the printer dialog then shows "PDF-Datei" with the
    // path of druck.pdf, and printing writes that file.
    THauptfenster& StartWith(const QStringList& printers)
    {
        TMainWindowSetup setup;
        setup.Places = m_places;
        setup.Printers = printers;
        setup.PrintFile = Path(QStringLiteral("druck.pdf"));
        window = std::make_unique<THauptfenster>(setup);
        window->OnTerminate = [] {};
        // A new drawing that shows its axes.
        Settings().CoordSysType = 1;
        window->Neu1Click();
        window->resize(640, 480);
        window->show();
        // Handles the pending show, resize and paint events, so a test starts with a window that
        // has already been laid out.
        QApplication::processEvents();
        return *window;
    }
    // Triggers the menu item of cmd; act runs on the modal window it shows (shown, not executed).
    template <class Dialog>
    int RunFromMenu(int cmd, const std::function<void(Dialog&)>& act)
    {
        // Counts the modal windows, so a caller can tell "one dialog opened" from "none opened".
        int shown = 0;
        // Runs inside trigger(). The dialog is only shown, so act has to press the closing button
        // itself; the command then receives the result that button set.
        window->RunModal = [&](QDialog& d) {
            ++shown;
            d.show();
            // A dialog of another type fails the test, but act is skipped, so no null reference
            // reaches the caller's lambda.
            auto* dialog = dynamic_cast<Dialog*>(&d);
            EXPECT_NE(dialog, nullptr);
            if (dialog)
                act(*dialog);
            return d.result();
        };
        // The item must exist and be enabled, because a disabled QAction ignores trigger() and act
        // would silently never run.
        QAction* item = window->Menu().ActionOf(cmd);
        EXPECT_TRUE(item && item->isEnabled()) << cmd;
        if (item)
            item->trigger();
        // The hook holds references to act and to the local count, so it must be removed before
        // this function returns.
        window->RunModal = nullptr;
        return shown;
    }
    // x and y are world coordinates, not pixels. The drawing's list receives the point by move, so
    // the test keeps no pointer to it.
    void AddPoint(double x, double y)
    {
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(window->Drawing(), x, y, true);
        window->Drawing()->InsertObject(std::move(P));
    }
    // setText alone does not count as user input. The Return key, sent synchronously to the edit,
    // is what makes the dialog take or refuse the text.
    static void Enter(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }
    // Held by the fixture for the whole test, because the expected texts, such as "1.000", are
    // written with a point as decimal separator.
    DecimalSeparatorGuard point{QLatin1Char('.')};
};

using PrinterCfg = SmallWindowsTest;
using PrintPreview = SmallWindowsTest;
using CoordSysDlg = SmallWindowsTest;
using FileProps = SmallWindowsTest;
using AboutBox = SmallWindowsTest;

// Changes every printer setting once, then checks that "Abbrechen" restores the values set before
// the dialog opened, although the dialog writes each change into the settings at once.
TEST_F(PrinterCfg, CancelRestoresLayoutScaleMarginPrinterAndOrientation)
{
    StartWith({QStringLiteral("Laser1"), QStringLiteral("Laser2")});
    GlobalSettings& set = Settings();
    set.PrintFormat = 1;
    set.PrinterScale = 1.0;
    set.PrinterBorderWidth = 0.0;
    // Both answers are queued before the dialog opens: OK for the message that refuses 0.05, and
    // printer index 1 in landscape for the set-up dialog.
    ui.ExpectMessage(ModalResult::OK);
    ui.ExpectPrinterSetup(1, true);
    const int shown = RunFromMenu<TPrinterCfgDlg>(105, [&](TPrinterCfgDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Drucker-Einstellungen"));
        EXPECT_TRUE(d.PaperOutFormat(1)->isChecked());
        EXPECT_EQ(d.SkalFaktor()->text(), QStringLiteral("1.000"));
        EXPECT_EQ(d.ActPrinter()->text(), QStringLiteral("Laser1"));
        // The choice reaches the settings immediately, without a closing button, which is why
        // cancelling has something to undo.
        d.PaperOutFormat(0)->click();
        EXPECT_EQ(set.PrintFormat, 0);
        EXPECT_FALSE(d.Landscape());
        Enter(d.SkalFaktor(), QStringLiteral("0.05"));
        EXPECT_EQ(d.SkalFaktor()->text(), QStringLiteral("1.000"));   // the old value back
        EXPECT_EQ(set.PrinterScale, 1.0);
        Enter(d.SkalFaktor(), QStringLiteral("2.5"));
        EXPECT_EQ(set.PrinterScale, 2.5);
        Enter(d.RandBreite(), QStringLiteral("10"));
        EXPECT_EQ(set.PrinterBorderWidth, 10.0);
        d.BtnEditPrinter()->click();   // the set-up dialog answers Laser2, landscape
        // The landscape answer also moves the paper format, from 0 to 2, both in the radio buttons
        // and in the settings.
        EXPECT_TRUE(d.PaperOutFormat(2)->isChecked());
        EXPECT_EQ(set.PrintFormat, 2);
        EXPECT_TRUE(d.Landscape());
        EXPECT_EQ(d.ActPrinter()->text(), QStringLiteral("Laser2"));
        d.BtnCancel()->click();
        EXPECT_EQ(d.PrinterIndex(), 0);
        EXPECT_FALSE(d.Landscape());
    });
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(MessageTexts().size(), 1);
    // The refused number is padded to six characters, so "0.050" gets one leading blank. The
    // bounds are fixed text with a decimal comma and do not follow the separator guard.
    EXPECT_EQ(MessageTexts()[0], QStringLiteral(" 0.050 liegt nicht im Bereich 0,1 ... 10"));
    const auto setups = ui.CallsOf(ScriptedUiService::CallKind::PrinterSetup);
    ASSERT_EQ(setups.size(), 1u);
    // The recorded request holds what the dialog passed in, which is the state before the answer:
    // first printer, portrait.
    EXPECT_EQ(setups[0].printer.printerIndex, 0);
    EXPECT_FALSE(setups[0].printer.landscape);
    // All three are back at their starting values, after the format went 1, 0, 2, the scale went
    // to 2.5 and the margin to 10.
    EXPECT_EQ(set.PrintFormat, 1);
    EXPECT_EQ(set.PrinterScale, 1.0);
    EXPECT_EQ(set.PrinterBorderWidth, 0.0);
    EXPECT_EQ(window->Mode().Modus(), 0);
}

// An output file chosen in the set-up dialog is where the PDF output goes; "Abbrechen" takes it back.
TEST_F(PrinterCfg, AnOutputFileChosenInTheSetUpIsTheOneWritten)
{
    StartWith({});
    const QString chosen = Path(QStringLiteral("anderswo.pdf"));
    // Cancel has to run first: it puts the old file back, so the second pass starts from the same
    // name. After a kept choice, the check that the current file differs from the chosen one would
    // fail.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        const QString before = window->Windows().PrinterCfgDlg->Printer().outputFileName();
        ASSERT_NE(before, chosen);
        ui.ExpectPrinterSetup(-1, false, chosen);
        RunFromMenu<TPrinterCfgDlg>(105, [&](TPrinterCfgDlg& d) {
            d.BtnEditPrinter()->click();
            EXPECT_EQ(d.Printer().outputFileName(), chosen);
            EXPECT_TRUE(d.ActPrinter()->text().contains(chosen)) << d.ActPrinter()->text().toStdString();
            (keep ? d.BtnClose() : d.BtnCancel())->click();
        });
        // The recorded calls add up over both passes, so the last one belongs to this pass.
        const auto setups = ui.CallsOf(ScriptedUiService::CallKind::PrinterSetup);
        ASSERT_FALSE(setups.empty());
        EXPECT_EQ(setups.back().printer.outputFile, before);   // the set-up starts at the current file
        EXPECT_EQ(window->Windows().PrinterCfgDlg->Printer().outputFileName(), keep ? chosen : before);
    }
}

// Feeds both edits with values inside, on and outside their ranges. Both the lower bound 0.1 of
// the scale and the upper bound 50 of the margin are accepted.
TEST_F(PrinterCfg, RefusesOutOfRangeAndUnreadableNumbers)
{
    StartWith({});
    GlobalSettings& set = Settings();
    set.PrinterScale = 1.5;
    set.PrinterBorderWidth = 5.0;
    const struct {
        bool scale;
        const char* text;
        const char* message;   // empty: taken
    } cases[] = {
        {true, "10.5", "10.500 liegt nicht im Bereich 0,1 ... 10"},
        {true, "0.1", ""},
        {true, "abc", "'abc' ist kein gültiger Gleitkommawert."},
        {false, "51", "    51 liegt nicht im Bereich 0 ... 50"},
        {false, "-1", "    -1 liegt nicht im Bereich 0 ... 50"},
        {false, "50", ""},
    };
    // Queues one OK for each refused entry, here four of the six: 10.5, abc, 51 and -1.
    for (const auto& c : cases)
        if (*c.message)
            ui.ExpectMessage(ModalResult::OK);
    RunFromMenu<TPrinterCfgDlg>(105, [&](TPrinterCfgDlg& d) {
        EXPECT_EQ(d.ActPrinter()->text(), QStringLiteral("PDF-Datei ") + Path(QStringLiteral("druck.pdf")));
        for (const auto& c : cases) {
            QLineEdit* edit = c.scale ? d.SkalFaktor() : d.RandBreite();
            // A reference to the setting itself, so the same variable shows the value before and
            // after Enter.
            double& value = c.scale ? set.PrinterScale : set.PrinterBorderWidth;
            const double before = value;
            const qsizetype messages = MessageTexts().size();
            Enter(edit, QString::fromLatin1(c.text));
            if (*c.message) {
                // Inside a lambda a failed ASSERT leaves only the lambda: the remaining cases and
                // the closing click are skipped, while the test goes on after RunFromMenu.
                ASSERT_EQ(MessageTexts().size(), messages + 1) << c.text;
                EXPECT_EQ(MessageTexts().back(), QString::fromUtf8(c.message));
                // A refused entry leaves the last accepted value in place: after "0.1" was taken,
                // "abc" keeps the scale at 0.1.
                EXPECT_EQ(value, before) << c.text;
            } else {
                EXPECT_EQ(value, QString::fromLatin1(c.text).toDouble()) << c.text;
            }
        }
        d.BtnClose()->click();
    });
    EXPECT_EQ(set.PrinterScale, 0.1);   // "Schließen" keeps what was taken
    EXPECT_EQ(set.PrinterBorderWidth, 50.0);
}

TEST_F(PrinterCfg, PrintButtonPrintsTheDrawing)
{
    StartWith({});
    AddPoint(1.0, 1.0);
    RunFromMenu<TPrinterCfgDlg>(105, [](TPrinterCfgDlg& d) { d.BtnPrint()->click(); });
    QFile pdf(Path(QStringLiteral("druck.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The PDF signature is enough to show that the print button really wrote a document to the
    // path given in StartWith.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // Printing must hand the drawing back in its screen state, or later painting would still be
    // treated as printer output.
    EXPECT_EQ(window->Drawing()->OutputStatus(), TOutputStatus::outScreen);
    EXPECT_EQ(window->Mode().Modus(), 0);
}

TEST_F(PrintPreview, ShowsTheDrawingsPageAndClosesByKeys)
{
    StartWith({});
    AddPoint(0.0, 0.0);
    AddPoint(2.0, 1.0);
    // Taken before the preview opens, to compare with the window rectangle once both previews are
    // closed.
    const TRect screenRect = window->Drawing()->WindowRect();
    const struct {
        int key;
        ModalResult result;
    } cases[] = {{Qt::Key_Return, ModalResult::OK}, {Qt::Key_Escape, ModalResult::Abort}};
    for (const auto& c : cases) {
        // Stays at -1 if the dialog never opens, which matches neither expected result.
        int result = -1;
        RunFromMenu<TPrintPreview>(205, [&](TPrintPreview& p) {
            // The preview paints its page through events, so these must run before the painted
            // pages are counted.
            QApplication::processEvents();
            EXPECT_EQ(p.windowTitle(), QStringLiteral("Druckbild-Vorschau"));
            EXPECT_GE(p.PagesPainted(), 1);
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            // The key goes to the preview's paint area rather than to the dialog, so this also
            // covers the path by which that area passes keys on to close the window.
            QApplication::sendEvent(p.PaintBox1(), &press);
            result = p.result();
        });
        EXPECT_EQ(result, int(c.result));
    }
    // The screen state of the drawing is back.
    EXPECT_EQ(window->Drawing()->OutputStatus(), TOutputStatus::outScreen);
    EXPECT_EQ(window->Drawing()->WindowRect().Right, screenRect.Right);
    EXPECT_EQ(window->Drawing()->WindowRect().Bottom, screenRect.Bottom);
}

TEST_F(CoordSysDlg, NearlyEqualScalesOpenAsEqualUnitsAndTheOriginBoxRulesTheAxesBox)
{
    StartWith({});
    // The scales differ by 0.0000001, close enough for the dialog to open with equal units and
    // show the single value 37.795.
    window->Drawing()->RescaleCoordSys(37.795, 37.7950001);
    RunFromMenu<TCoordDlg>(CMD_COORD_SYSTEM, [](TCoordDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Koordinatensystem ändern"));
        EXPECT_TRUE(d.RB_Isotrop->isChecked());
        EXPECT_FALSE(d.RB_Anisotrop->isChecked());
        EXPECT_TRUE(d.Ed_Unit->isEnabled());
        EXPECT_FALSE(d.Ed_UnitX->isEnabled());
        EXPECT_EQ(d.Ed_Unit->text(), QStringLiteral("37.795"));
        ASSERT_TRUE(d.CB_OriginVisible->isChecked());
        ASSERT_TRUE(d.CB_CoordSysVisible->isChecked());
        // Unchecking the origin also unchecks and disables the axes box and disables both grid
        // controls. Checking it again restores the axes box to checked, not merely to enabled.
        d.CB_OriginVisible->click();
        EXPECT_FALSE(d.CB_CoordSysVisible->isChecked());
        EXPECT_FALSE(d.CB_CoordSysVisible->isEnabled());
        EXPECT_FALSE(d.CB_MarkGridPoints->isEnabled());
        EXPECT_FALSE(d.GridSpacing->isEnabled());
        d.CB_OriginVisible->click();
        EXPECT_TRUE(d.CB_CoordSysVisible->isEnabled());
        EXPECT_TRUE(d.CB_CoordSysVisible->isChecked());
        // The scales apart: different units.
        d.RB_Anisotrop->click();
        EXPECT_FALSE(d.Ed_Unit->isEnabled());
        EXPECT_TRUE(d.Ed_UnitY->isEnabled());
        d.Btn_Reset->click();
        EXPECT_TRUE(d.RB_Isotrop->isChecked());
        // After a reset the y unit shows the screen's horizontal resolution, the same source as
        // for x, which fits the return to equal units.
        EXPECT_EQ(d.Ed_UnitY->text(), FloatToStrTrim(Settings().ScreenPixPerCmX, 4));
        d.Abbrechen->click();
    });
    // Treating the scales as equal was only a matter of display: after cancelling, the y scale
    // still has its last digits and was not rounded to the x scale.
    EXPECT_DOUBLE_EQ(Settings().PixPerCmY, 37.7950001);
}

TEST_F(CoordSysDlg, OkayWritesGridAndLabelsIntoTheDrawingAndItsFile)
{
    StartWith({});
    RunFromMenu<TCoordDlg>(CMD_COORD_SYSTEM, [](TCoordDlg& d) {
        // click() toggles, so an already checked box must be left alone or the grid would be
        // switched off.
        if (!d.CB_MarkGridPoints->isChecked())
            d.CB_MarkGridPoints->click();
        EXPECT_TRUE(d.GridSpacing->isEnabled());
        d.GridSpacingItems->button(2)->click();   // " weit"
        d.GridMarksItems->button(1)->click();     // "Linien"
        d.Ed_xName->setText(QStringLiteral("t"));
        // Must be chosen for the separate x and y units to count; with equal units only the single
        // unit field is enabled.
        d.RB_Anisotrop->click();
        d.Ed_UnitX->setText(QStringLiteral("50"));
        d.Ed_UnitY->setText(QStringLiteral("25.5"));
        d.Okay->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    TGeoObjListe& drawing = *window->Drawing();
    auto* origin = static_cast<TGOrigin*>(drawing.Items(0));
    // The grid choices end up as two numbers in the origin object, 5 and 1, and the same numbers
    // are expected in the saved file as cosys_type and grid_marks.
    EXPECT_EQ(origin->CSType(), 5);
    EXPECT_EQ(origin->GridType(), 1);
    EXPECT_EQ(static_cast<TGAxis*>(drawing.Items(1))->caption, QStringLiteral("t"));
    EXPECT_DOUBLE_EQ(Settings().PixPerCmX, 50.0);
    EXPECT_DOUBLE_EQ(Settings().PixPerCmY, 25.5);
    const QString file = Path(QStringLiteral("gitter.geo"));
    ASSERT_EQ(window->DoSaveGeoFile(file), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("cosys_type=\"5\"")) << bytes.left(600).toStdString();
    EXPECT_TRUE(bytes.contains("grid_marks=\"1\""));
}

// A drawing whose list starts with an origin but holds points where the axes stand: the dialog
// asks each object whether it is an axis before it reads or writes an axis name, and leaves the
// points as they are.
TEST_F(CoordSysDlg, ObjectsInTheAxesPlacesThatAreNoAxesAreLeftAlone)
{
    StartWith({});
    window->DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/repro/origin-without-axes.geo"));
    TGeoObjListe& drawing = *window->Drawing();
    // Items 0 to 2 are accessed below, so a shorter list has to stop the test here.
    ASSERT_GE(drawing.Count(), 3);
    ASSERT_TRUE(drawing.Items(0)->IsA<TGOrigin>());
    const struct {
        int index;
        const char* name;
        double x, y;
    } points[] = {{1, "A", 1.0, 1.0}, {2, "B", 2.0, 1.0}};
    for (const auto& p : points) {
        ASSERT_TRUE(drawing.Items(p.index)->IsExactly<TGPoint>()) << p.name;
        ASSERT_TRUE(drawing.Items(p.index)->ShowsAlways()) << p.name;
    }
    RunFromMenu<TCoordDlg>(CMD_COORD_SYSTEM, [](TCoordDlg& d) {
        for (QLineEdit* edit : {d.Ed_xName, d.Ed_yName}) {
            EXPECT_TRUE(edit->text().isEmpty());
            EXPECT_FALSE(edit->isEnabled());
        }
        // setText and setChecked also work on disabled widgets. This pushes values past the
        // disabled state, so that only the check made by "Okay" keeps them away from the points.
        d.Ed_xName->setText(QStringLiteral("t"));
        d.CB_CoordSysVisible->setChecked(false);
        d.Okay->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    for (const auto& p : points) {
        const TGeoObj* P = drawing.Items(p.index);
        // Hiding the axes was requested in the dialog; a point standing in an axis's place must
        // stay visible all the same.
        EXPECT_TRUE(P->ShowsAlways()) << p.name;
        EXPECT_EQ(P->Name(), QString::fromLatin1(p.name));
        EXPECT_DOUBLE_EQ(P->X, p.x) << p.name;
        EXPECT_DOUBLE_EQ(P->Y, p.y) << p.name;
    }
}

// A drawing made without a coordinate system has none to change: the drawing's menu leaves the
// command out, the main menu's entry is disabled and the command opens no dialog that could only
// refuse its "Okay".
TEST_F(CoordSysDlg, ADrawingWithoutACoordinateSystemOffersNone)
{
    StartWith({});
    window->DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/golden/locus_drawing.geo"));
    ASSERT_FALSE(window->Drawing()->Items(0)->IsA<TGOrigin>());
    for (const TPopupMenuItem& item : window->DrawingContextMenu())
        EXPECT_NE(item.tag, CMD_COORD_SYSTEM) << item.caption.toStdString();
    EXPECT_FALSE(window->Menu().ActionOf(CMD_COORD_SYSTEM)->isEnabled());
    int shown = 0;
    // Only counts and shows nothing; the result 0 equals a rejected dialog.
    window->RunModal = [&](QDialog&) {
        ++shown;
        return 0;
    };
    // Runs the command directly, because the disabled menu entry would not let it through. The
    // command itself has to decline.
    window->RunMenuCommand(CMD_COORD_SYSTEM);
    window->RunModal = nullptr;
    EXPECT_EQ(shown, 0);
    // With one the command is there.
    window->Neu1Click();
    int offered = 0;
    for (const TPopupMenuItem& item : window->DrawingContextMenu())
        offered += item.tag == CMD_COORD_SYSTEM;
    // Exactly one, so neither a missing nor a doubled entry passes.
    EXPECT_EQ(offered, 1);
}

// Checks that "Okay" is all or nothing: one bad unit keeps the valid changes in the other fields
// from reaching the drawing.
TEST_F(CoordSysDlg, AScaleThatIsNoNumberChangesNothing)
{
    StartWith({});
    TGeoObjListe& drawing = *window->Drawing();
    auto* origin = static_cast<TGOrigin*>(drawing.Items(0));
    const int typeBefore = origin->CSType();
    const bool numbersBefore = origin->AxisNoNumbers();
    const double scaleBefore = Settings().PixPerCmX;
    const QString captionBefore = static_cast<TGAxis*>(drawing.Items(1))->caption;
    const struct {
        // Text, zero, a negative number and an empty field are all refused as a unit.
        const char* unit;
    } cases[] = {{"abc"}, {"0"}, {"-3"}, {""}};
    for (const auto& c : cases) {
        ui.ExpectMessage(ModalResult::OK);
        RunFromMenu<TCoordDlg>(CMD_COORD_SYSTEM, [&](TCoordDlg& d) {
            // The grid, number and name changes are valid on their own, so writing them before the
            // unit is checked would show up in the comparisons below.
            d.CB_MarkGridPoints->click();
            d.CB_ScaleAxis->click();
            d.Ed_xName->setText(QStringLiteral("neu"));
            d.Ed_Unit->setText(QString::fromLatin1(c.unit));
            d.Okay->click();
            EXPECT_TRUE(d.isVisible()) << c.unit;   // the dialog stays open
            d.Abbrechen->click();
        });
        EXPECT_EQ(MessageTexts().back(), QStringLiteral("Ein Eingabefeld enthält falsche Daten."));
        EXPECT_EQ(origin->CSType(), typeBefore) << c.unit;
        EXPECT_EQ(origin->AxisNoNumbers(), numbersBefore) << c.unit;
        EXPECT_EQ(static_cast<TGAxis*>(drawing.Items(1))->caption, captionBefore) << c.unit;
        EXPECT_EQ(Settings().PixPerCmX, scaleBefore) << c.unit;
        // A refused "Okay" followed by cancel must not mark the drawing as changed either.
        EXPECT_FALSE(drawing.IsDirty);
    }
}

// A saved drawing read back as it was written, and the same file without its header dates.
static void WriteWithHeader(const QString& from, const QString& to, bool withDates)
{
    QFile in(from);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    // The replaced range runs from the opening tag up to, but not including, the closing tag. That
    // is why the new text brings its own opening tag and no closing one.
    const qsizetype start = bytes.indexOf("<header>"), end = bytes.indexOf("</header>");
    ASSERT_TRUE(start >= 0 && end > start);
    // The created and edited entries name different programs and versions, so a test can tell
    // which of the two the dialog shows.
    const QByteArray header = withDates ? QByteArray("<header>\r\n\t\t<created prog_name=\"TARVIK Planora\" prog_version=\"3.7.0.0\" "
                                                     "date=\"2025-01-02T03:04:05\" />\r\n\t\t<edited prog_name=\"Planora Web\" "
                                                     "prog_version=\"3.8.1.0\" date=\"2026-03-04T05:06:07\" />\r\n\t")
                                        : QByteArray("<header>\r\n\t\t<created prog_name=\"TARVIK Planora\" "
                                                     "prog_version=\"3.8.0.0\" />\r\n\t");
    bytes.replace(start, end - start, header);
    QFile out(to);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The file is flushed and closed when out goes out of scope, so callers can load it as soon as
    // this function returns.
    out.write(bytes);
}

TEST_F(FileProps, NewSavedAndHeaderDrawingsShowTheirAttributes)
{
    StartWith({});
    // Matches, for example, "02.01.2025,  03:04 Uhr", with two blanks after the comma.
    const QRegularExpression dateForm(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4},  \\d\\d:\\d\\d Uhr$"));
    RunFromMenu<TFileProps>(108, [](TFileProps& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Copyright-Vermerk editieren"));
        EXPECT_EQ(d.DName->text(), QStringLiteral(" < noch nicht gespeichert > "));
        EXPECT_EQ(d.DCreateDat->text(), QString());
        EXPECT_EQ(d.DChangeDat->text(), QString());
        EXPECT_EQ(d.DSize->text(), QString());
        EXPECT_EQ(d.DProgVersion->text(), Settings().DrawingProgVersion);
        EXPECT_EQ(d.ShowEditCaps->text(), QStringLiteral("(editierbar)"));
        d.BtnOkay->click();
    });
    // "Okay" without an edit must leave the drawing unchanged, or merely looking at its properties
    // would mark it for saving.
    EXPECT_FALSE(window->Drawing()->IsDirty);

    const QString saved = Path(QStringLiteral("gespeichert.geo"));
    ASSERT_EQ(window->DoSaveGeoFile(saved), 0);
    const QString plain = Path(QStringLiteral("ohne.geo")), dated = Path(QStringLiteral("datiert.geo"));
    WriteWithHeader(saved, plain, false);
    WriteWithHeader(saved, dated, true);

    window->DoLoadGeoFile(plain);   // no header dates: the file system's
    RunFromMenu<TFileProps>(108, [&](TFileProps& d) {
        EXPECT_EQ(d.DName->text(), QStringLiteral("ohne.geo"));
        EXPECT_EQ(d.DProgVersion->text(), QStringLiteral("TARVIK Planora ") + Settings().DrawingProgVersion);
        EXPECT_TRUE(dateForm.match(d.DChangeDat->text()).hasMatch()) << d.DChangeDat->text().toStdString();
        // Where the file system keeps no creation time it is unknown.
        const bool birth = QFileInfo(plain).birthTime().isValid();
        EXPECT_TRUE(birth ? dateForm.match(d.DCreateDat->text()).hasMatch()
                          : d.DCreateDat->text() == QStringLiteral(" < unbekannt > "));
        // Without header dates the size carries the unit " Bytes"; with header dates, further
        // below, it is the bare number.
        EXPECT_EQ(d.DSize->text(), QStringLiteral("%1 Bytes").arg(QFileInfo(plain).size()));
        d.BtnCancel->click();
    });

    window->DoLoadGeoFile(dated);
    RunFromMenu<TFileProps>(108, [&](TFileProps& d) {
        EXPECT_EQ(d.DName->text(), QStringLiteral("datiert.geo"));
        // Dates from the header appear exactly as written there, not in the day.month.year form
        // used for file system dates.
        EXPECT_EQ(d.DCreateDat->text(), QStringLiteral("2025-01-02T03:04:05"));
        EXPECT_EQ(d.DChangeDat->text(), QStringLiteral("2026-03-04T05:06:07"));
        // The program comes from the edited entry, not from the created one, which names version
        // 3.7.0.0.
        EXPECT_EQ(d.DProgVersion->text(), QStringLiteral("Planora Web 3.8.1.0"));
        EXPECT_EQ(d.DSize->text(), QString::number(QFileInfo(dated).size()));   // the number only
        d.BtnOkay->click();
    });
    EXPECT_FALSE(window->Drawing()->IsDirty);
}

// A drawing whose file was deleted since it was read still has its name and its header's dates;
// only the size is unknown. A save gives the drawing the date and program it wrote.
TEST_F(FileProps, ADeletedFileKeepsTheHeadersAttributesAndASaveShowsItsOwn)
{
    StartWith({});
    const QString saved = Path(QStringLiteral("gespeichert.geo")), dated = Path(QStringLiteral("datiert.geo"));
    ASSERT_EQ(window->DoSaveGeoFile(saved), 0);
    WriteWithHeader(saved, dated, true);
    window->DoLoadGeoFile(dated);
    // Removed only after loading, so name, dates and program must come from what the drawing
    // remembers. The size is the one value that needs the file.
    ASSERT_TRUE(QFile::remove(dated));
    RunFromMenu<TFileProps>(108, [&](TFileProps& d) {
        EXPECT_EQ(d.DName->text(), QStringLiteral("datiert.geo"));
        EXPECT_EQ(d.DCreateDat->text(), QStringLiteral("2025-01-02T03:04:05"));
        EXPECT_EQ(d.DChangeDat->text(), QStringLiteral("2026-03-04T05:06:07"));
        EXPECT_EQ(d.DProgVersion->text(), QStringLiteral("Planora Web 3.8.1.0"));
        EXPECT_EQ(d.DSize->text(), QStringLiteral(" < unbekannt > "));
        d.BtnCancel->click();
    });
    // Marked as changed by hand, because nothing in this test edits the drawing before the save
    // command.
    window->Drawing()->IsDirty = true;
    window->Speichern1Click();
    ASSERT_TRUE(QFileInfo(dated).isFile());
    QFile file(dated);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Captures program name, version and date of the edited entry just written. The dialog is
    // compared with these, since the time of saving is not known in advance.
    const QRegularExpression edited(QStringLiteral("<edited prog_name=\"([^\"]*)\" prog_version=\"([^\"]*)\" date=\"([^\"]*)\""));
    const QRegularExpressionMatch m = edited.match(QString::fromUtf8(bytes));
    ASSERT_TRUE(m.hasMatch());
    RunFromMenu<TFileProps>(108, [&](TFileProps& d) {
        EXPECT_EQ(d.DCreateDat->text(), QStringLiteral("2025-01-02T03:04:05"));
        EXPECT_EQ(d.DChangeDat->text(), m.captured(3));
        EXPECT_EQ(d.DProgVersion->text(), m.captured(1) + QLatin1Char(' ') + m.captured(2));
        EXPECT_EQ(d.DSize->text(), QString::number(QFileInfo(dated).size()));
        d.BtnCancel->click();
    });
    // Shows that the save wrote its own date rather than copying the one that was loaded.
    EXPECT_NE(m.captured(3), QStringLiteral("2026-03-04T05:06:07"));
}

TEST_F(FileProps, AnEditedNoticeIsStoredAndSaved)
{
    StartWith({});
    // Set directly in the drawing, so both passes below must open with this text; the cancelled
    // first pass may not have altered it.
    window->Drawing()->CRText = {QStringLiteral("alt")};
    // Cancel keeps the old notice even after editing.
    for (const bool okay : {false, true}) {
        RunFromMenu<TFileProps>(108, [okay](TFileProps& d) {
            EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("alt"));
            EXPECT_FALSE(d.CR_changed);
            d.Memo1->setPlainText(QStringLiteral("© Schule am Berg\nnur für den Unterricht"));
            // Changing the text in the memo sets the flag, while filling the memo on opening did
            // not.
            EXPECT_TRUE(d.CR_changed);
            (okay ? d.BtnOkay : d.BtnCancel)->click();
        });
        // Only the pass closed with "Okay" marks the drawing as changed.
        EXPECT_EQ(window->Drawing()->IsDirty, okay);
    }
    const QStringList notice{QStringLiteral("© Schule am Berg"), QStringLiteral("nur für den Unterricht")};
    EXPECT_EQ(window->Drawing()->CRText, notice);
    EXPECT_NE(window->Drawing()->CRNr, 0);
    const QString file = Path(QStringLiteral("vermerk.geo"));
    ASSERT_EQ(window->DoSaveGeoFile(file), 0);
    window->Drawing()->IsDirty = false;
    // A new drawing in between, so that the notice checked below can only come from the file.
    window->Neu1Click();
    window->DoLoadGeoFile(file);
    EXPECT_EQ(window->Drawing()->CRText, notice);
    EXPECT_NE(window->Drawing()->CRNr, 0);
}

TEST_F(AboutBox, OpensFromTheMenuAndItsLowerPictureShowsTheMemoryWindow)
{
    StartWith({});
    ASSERT_NE(window->Windows().SysMemWin, nullptr);
    // Replaces the system query with fixed numbers. 8 << 30 bytes divided by 1024 gives the
    // 8388608 kB expected below.
    window->Windows().SysMemWin->ReadStatus = [] {
        TMemoryStatus s;
        s.TotalPhys = 8ull << 30;
        s.AvailPhys = 2ull << 30;
        s.MemoryLoad = 75;
        return s;
    };
    std::vector<QString> shown;
    int result = -1;
    RunFromMenu<TAboutBox>(169, [&](TAboutBox& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Über..."));
        EXPECT_EQ(box.Label1->text(), QStringLiteral("Geometrie (wie) mit Zirkel und Lineal "));
        EXPECT_TRUE(box.Label2->text().contains(ProgramVersion().ToString()));
        EXPECT_EQ(box.Button1->text(), QStringLiteral("Okay"));
        // The memory window runs inside the about box's modal state.
        box.RunModal = [&](QDialog& d) {
            d.show();
            if (auto* mem = dynamic_cast<TSysMemWin*>(&d))
                shown.push_back(mem->LblMemoryLoad->text() + QLatin1Char('|') + mem->LblTotalPhys->text());
            d.accept();
            return d.result();
        };
        // The press alone opens the memory window; no release is sent.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(box.Image3, &click);
        box.Button1->click();
        result = box.result();
    });
    // One entry means the memory window opened exactly once and had the expected type, since
    // another dialog would have added nothing.
    EXPECT_EQ(shown, std::vector<QString>{QStringLiteral("75 %|8388608 kB")});
    EXPECT_EQ(result, QDialog::Accepted);
}

} // namespace mainwintest
