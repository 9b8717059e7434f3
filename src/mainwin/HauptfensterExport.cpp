// The main window's output commands: pictures and metafiles of Save as, the two HTML page exports,
// printing, copying to the clipboard, the set square, the coordinate-system command's group check
// and a dropped drawing file.
#include "mainwin/Hauptfenster.h"

#include "constructions/GImage.h"
#include "dialogs/CoordDlg.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/HtmlDataForm.h"
#include "dialogs/HtmlExportCommands.h"
#include "dialogs/HtmlExportHost.h"
#include "dialogs/PrintPage.h"
#include "dialogs/PrinterCfgDlg.h"
#include "files/FileIO.h"
#include "files/PictureExport.h"
#include "mainwin/ClipboardCopy.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/FileCommandTexts.h"
#include "mainwin/MainWinTexts.h"
#include "mainwin/shared/CommonTexts.h"
#include "mainwin/ToolPages.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/DebugLog.h"
#include "platform/Errors.h"
#include "platform/LongWork.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QToolButton>

#include <cmath>

namespace planora {

// The HTML exports' view of the window.
class TWindowHtmlHost final : public THtmlExportHost {
public:
    // The host borrows the window, which owns it through m_htmlHost. It reads the window's members
    // at each call, so a drawing loaded later is seen without making a new host.
    explicit TWindowHtmlHost(THauptfenster& window) : w(window) {}

    [[nodiscard]] bool HasSelectionRect() const override { return w.m_mode.FSelStatus > 2; }
    [[nodiscard]] TRect SelectionRect() const override
    {
        // The edges are passed on unchanged, whereas ExportOutputRect draws them in by one pixel.
        return TRect(w.m_selRect.left(), w.m_selRect.top(), w.m_selRect.right(), w.m_selRect.bottom());
    }
    [[nodiscard]] TRect DrawingAreaRect() const override { return w.m_paintBox->ClientRect(); }
    [[nodiscard]] bool IsWindowNormal() const override { return !w.isMaximized() && !w.isMinimized(); }
    [[nodiscard]] TGeoObjListe& ExportDrawing() override { return *w.m_drawing; }
    [[nodiscard]] QString DrawingFileName() const override { return w.m_actGeoFileName; }
    [[nodiscard]] bool DrawingChanged() const override { return w.m_drawing->IsDirty; }
    void SetDrawingChanged() override { w.m_drawing->IsDirty = true; }
    [[nodiscard]] QString NoNameText() const override { return MainWinText(MW_NoName); }
    void MoveSelectionToUpperLeft() override { w.m_drawing->Move2UpperLeft(SelectionRect()); }
    int SaveDrawingFile(const QString& path, bool forApplet) override
    {
        // A page's ordinary drawing file takes the same way as Save, where the extension picks the
        // format and an unknown one gives 4. The applet's file skips that choice and goes straight
        // to WriteGeoFile, with true where DoSaveGeoFile passes false.
        if (!forApplet)
            return w.DoSaveGeoFile(path);
        w.RepaintDrawing();
        return WriteGeoFile(path, *w.m_drawing, w.ValueTableState().get(), true, Settings().XMLOutputFormat);
    }
    void ReportSaveFailure(int code, const QString& path) override { w.ReportSaveError(code, path); }
    void MakeCurrentFile(const QString& path) override
    {
        // Name, recent list and caption move together; the drawing's changed flag is not touched
        // here.
        w.m_actGeoFileName = path;
        w.AddRecentFile(path);
        w.UpdateCaption();
    }
    void ShowStatusText(const QString& text) override { w.ShowStatusText(text); }

private:
    THauptfenster& w;
};

namespace {

// For the time of a copy the internal-dash flags take the clipboard's values; they come back on
// every path, and the selection rectangle is gone afterwards.
class TCopyStateGuard {
public:
    // The initializer list reads the active flags before the body overwrites them; swapping the
    // two would save the clipboard's values as the old ones.
    explicit TCopyStateGuard(TCommandMode& mode)
        : m_mode(mode), m_line(Settings().IntLineStyleActive), m_curve(Settings().IntCurveStyleActive)
    {
        GlobalSettings& set = Settings();
        set.IntLineStyleActive = set.IntLineStyleClipboard;
        set.IntCurveStyleActive = set.IntCurveStyleClipboard;
    }
    ~TCopyStateGuard()
    {
        GlobalSettings& set = Settings();
        set.IntLineStyleActive = m_line;
        set.IntCurveStyleActive = m_curve;
        // Code that needs the selection status has to read it while the guard lives; after this it
        // is 0.
        m_mode.FSelStatus = 0;
    }
    // A copy would restore the flags and clear the selection a second time.
    TCopyStateGuard(const TCopyStateGuard&) = delete;
    TCopyStateGuard& operator=(const TCopyStateGuard&) = delete;

private:
    TCommandMode& m_mode;
    bool m_line, m_curve;
};


} // namespace

TRect THauptfenster::ExportOutputRect() const
{
    // A selection from 10 to 110 gives 11 to 109. Without one the whole area counts, with
    // inclusive edges: 800 by 600 pixels give 0, 0, 799, 599.
    if (m_mode.FSelStatus == 3)
        return TRect(m_selRect.left() + 1, m_selRect.top() + 1, m_selRect.right() - 1, m_selRect.bottom() - 1);
    return TRect(0, 0, m_paintBox->width() - 1, m_paintBox->height() - 1);
}

// Expects the dot and lower case: ".png" matches, ".PNG" does not. Speichernunter1Click lowers the
// suffix before it asks.
bool THauptfenster::IsPictureType(const QString& lowerExt)
{
    for (const char* ext : {".bmp", ".png", ".jpg", ".wmf", ".emf"})
        if (lowerExt == QLatin1String(ext))
            return true;
    return false;
}

int THauptfenster::SaveAsPicture(const QString& fileName, const QString& lowerExt)
{
    if (!IsPictureType(lowerExt))
        return 4;
    // A nonzero result ends the save here with that code, before any picture is written; zero
    // means go on.
    if (const int bar = WriteBarCode(fileName))
        return bar;
    const TRect out = ExportOutputRect();
    int code = 4;
    if (lowerExt == QStringLiteral(".bmp") || lowerExt == QStringLiteral(".png") || lowerExt == QStringLiteral(".jpg")) {
        RepaintDrawing();
        code = ExportBitmap(out, fileName, *m_drawing, Settings().ExportBitmapDpi);
    } else if (lowerExt == QStringLiteral(".wmf") || lowerExt == QStringLiteral(".emf")) {
        code = ExportMetafile(out, fileName, *m_drawing);
    }
    if (code == ExportOk)
        TellOutputCut();
    // Failures go back to Speichernunter1Click, whose ReportSaveError adds 200, so 4 is reported
    // as 204. A stop by the user is told here and returned as 0, so that it isn't reported as an
    // error too.
    if (code != ExportStopped)
        return code;
    // Stopped by the user: no failure to report, and no file written or replaced.
    RepaintDrawing();
    Ui().ShowInfo(CommonText(CT_ExportStopped));
    return 0;
}

// The three output commands call this only after a finished output; an empty notice shows nothing.
void THauptfenster::TellOutputCut()
{
    if (const QString note = WorkCutNotice(m_drawing->TakeOutputCutNames(), TWorkCutPlace::Output); !note.isEmpty())
        Ui().ShowWarning(note);
}

void THauptfenster::CreateHtmlDialogs()
{
    // The host comes first because both dialogs are handed a reference to it, and it must live as
    // long as they do.
    m_htmlHost = std::make_unique<TWindowHtmlHost>(*this);
    m_htmlXDlg = std::make_unique<THTMLPlanoraXDataForm>(*m_htmlHost, this);
    m_htmlJDlg = std::make_unique<THTMLPlanoraJDataForm>(*m_htmlHost, this);
}

// CreateHtmlDialogs must have run before, since the dialogs are used here without a check.
THTMLDataForm& THauptfenster::HtmlPageDialog(bool applet) const
{
    if (applet)
        return *m_htmlJDlg;
    return *m_htmlXDlg;
}

void THauptfenster::HTMLPlanoraXExportClick() { HtmlPageExport(false); }

void THauptfenster::HTMLPlanoraJExportClick() { HtmlPageExport(true); }

// The viewer-command picker changes the drawing's command string through the pages' host.
void THauptfenster::ViewerCommandsClick()
{
    if (!m_drawing)
        return;
    RunViewerCommandsChoice(*m_htmlHost, this, RunViewerCommandsPicker);
}

void THauptfenster::HtmlPageExport(bool applet)
{
    const int cmd = applet ? CMD_APPLET_PAGE : CMD_CONTROL_PAGE;
    if (!m_mode.MayLeaveActCommand(cmd))
        return;
    THTMLDataForm& dialog = HtmlPageDialog(applet);
    // The kept dialog runs as the window says now, not as a test's last preparation left it.
    dialog.RunModal = RunModal;
    if (PrepareHtmlDialog)
        PrepareHtmlDialog(dialog);
    m_mode.EnterPlainMode(cmd);
    RunHtmlPageExport(*m_htmlHost, dialog);
    ShowMyHint(0);
    // The selection has to last until the export is over, because the host reads it from the
    // window while the pages are made. Only then are rectangle and status dropped.
    DiscardSelRect();
    m_mode.FSelStatus = 0;
    m_mode.Reset2DragMode();
    RepaintDrawing();
}

void THauptfenster::SB_FilePrintClick()
{
    if (!m_mode.MayLeaveActCommand(CMD_FILE_PRINT))
        return;
    m_mode.EnterPlainMode(CMD_FILE_PRINT);
    // An exception leaves this start value standing, so Printed alone does not prove success: the
    // tests below also ask whether failure is empty.
    TPrintResult result = TPrintResult::Printed;
    QString failure;
    {
        // The inner block ends the busy cursor before a message box can open.
        BusyCursor busy;
        const GlobalSettings& set = Settings();
        try {
            // Preparing the output comes before the printer is used, and inside the try, so that
            // its exceptions also end up as a failure text.
            m_windows.PrinterCfgDlg->PrepareOutput();
            // The page routine gives the drawing its screen state back on every path.
            result = PrintDrawing(*m_drawing, m_windows.PrinterCfgDlg->Printer(), set.PrinterBorderWidth,
                                  set.PrintFormat, set.PrinterScale, TOutputStatus::outPrinter);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    RepaintDrawing();
    const bool begun = result != TPrintResult::NotBegun;
    if (result == TPrintResult::Printed && failure.isEmpty())
        TellOutputCut();
    // A stopped job ends here with its own message, so neither the error texts nor the PDF note
    // can follow.
    if (result == TPrintResult::Stopped) {
        Ui().ShowInfo(FileCommandText(FC_PrintStopped));
        m_mode.Reset2DragMode();
        return;
    }
    // A job that never began has its reason in the printer dialog; one that broke off with an
    // exception counts as begun and shows the exception's text.
    if (!begun) {
        const QString why = m_windows.PrinterCfgDlg->WhyNotBegun();
        DebugLog("Print job not begun: %s", why);
        Ui().ShowError(FileCommandText(FC_PrintNotBegun) + QStringLiteral("\r\n\n") + why);
    }
    else if (!failure.isEmpty())
        Ui().ShowError(failure);
    m_mode.Reset2DragMode();
    // Without a printer the job is a file: the user is told where it went, after the mode's hint.
    const QPrinter& printer = m_windows.PrinterCfgDlg->Printer();
    if (begun && failure.isEmpty() && printer.outputFormat() == QPrinter::PdfFormat)
        ShowStatusText(Format(FileCommandText(FC_PrintedToPdf), {QDir::toNativeSeparators(printer.outputFileName())}));
}

void THauptfenster::Kopieren1Click()
{
    if (!m_mode.MayLeaveActCommand(CMD_COPY))
        return;
    std::unique_ptr<QMimeData> data;
    QString failure;
    bool stopped = false;
    {
        const TCopyStateGuard guard(m_mode);
        // The area is worked out while the guard lives, as its destructor sets FSelStatus to 0 and
        // a selection would then no longer be seen.
        const TCopyArea area =
            CopyAreaOf(m_mode.FSelStatus == 3, m_selRect, m_paintBox->width(), m_paintBox->height());
        const TLongWorkScope work(LongWorkKind::Copy);
        try {
            data = BuildCopyData(*m_drawing, area, windowTitle() + QStringLiteral(" / ") + m_actGeoFileName);
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        // The stop is asked for while the work scope is still open, and kept in a local for use
        // after it.
        stopped = LongWorkStopped();
    }
    const bool copied = data && !stopped;   // a stopped copy leaves the clipboard as it was
    // The clipboard takes ownership of the data, hence release(): otherwise the unique_ptr would
    // delete it as well.
    if (copied)
        QGuiApplication::clipboard()->setMimeData(data.release());
    m_selShown = false;
    RepaintDrawing();
    // At most one message appears, and a stop outranks a failure. With neither, a finished copy
    // may still bring the cut notice.
    if (stopped)
        Ui().ShowInfo(FileCommandText(FC_CopyStopped));
    else if (!failure.isEmpty())
        Ui().ShowError(failure);
    else if (copied)
        TellOutputCut();
}

void THauptfenster::SetsquareClick()
{
    if (!m_drawing)
        return;
    TGeoObj* setsquare = nullptr;
    // The command is a switch: a set square already in the drawing is removed, otherwise a new one
    // is made and inserted.
    if (m_drawing->HasSetsquare(setsquare)) {
        m_drawing->FreeObject(setsquare);
    } else {
        auto square = std::make_unique<TGSetsquare>();
        square->Init(m_drawing.get(), true);
        int err = 0;
        m_drawing->InsertObject(std::move(square), err, 5);
    }
    // Comes after the change, because the button state is read from the drawing.
    RefreshSetsquareButtons();
    RepaintDrawing();
}

void THauptfenster::RefreshSetsquareButtons()
{
    const GlobalSettings& set = Settings();
    TGeoObj* setsquare = nullptr;
    const bool has = m_drawing && m_drawing->HasSetsquare(setsquare);
    // A set square is allowed only while both directions have the same scale, within Eps. With 38
    // and 40 pixels per centimetre the difference is 2, so an existing one is removed and button
    // and menu item are disabled.
    const bool anisotropic = std::abs(set.PixPerCmX - set.PixPerCmY) >= Eps;
    if (anisotropic && has)
        m_drawing->FreeObject(setsquare);
    if (m_toolPages) {
        // The flag has still holds the state before the removal above, so the scale test is needed
        // here to let the button come up.
        m_toolPages->SetButtonDown(TSpBtn::SB_SetSquare, !anisotropic && has);
        m_toolPages->SetButtonEnabled(TSpBtn::SB_SetSquare, !anisotropic);
    }
    if (QAction* item = m_menu.ActionOf(CMD_SETSQUARE))
        item->setEnabled(!anisotropic);
    // A drawing without a coordinate system has none to change; a menu configuration that took
    // the command away keeps it away.
    QAction* coSys = m_menu.ActionOf(CMD_COORD_SYSTEM);
    // Without a menu item there is no configuration to ask, and the tool button depends on the
    // origin alone.
    const bool coSysOffered = TCoordDlg::OriginOf(m_drawing.get()) != nullptr &&
                              !(coSys && coSys->property(ConfigDisabledProperty).toBool());
    if (coSys)
        coSys->setEnabled(coSysOffered);
    if (m_toolPages)
        m_toolPages->SetButtonEnabled(TSpBtn::SB_CoordSys, coSysOffered);
}

bool THauptfenster::CoordSysGroupCheck()
{
    // True lets CoordSystemClick go on to its dialog. Here there is nothing to tell or ask.
    if (!m_drawing || !m_drawing->CoSysInVisGroup())
        return true;
    auto* groups = dynamic_cast<TGeoGroupList*>(m_drawing->GroupList.get());
    // The first object's groups stand for the whole coordinate system. If they are visible, or
    // there is no group list, the user is only informed; without a list the name in the text is
    // empty.
    if (!groups || groups->IsGroupVis(m_drawing->Items(0)->Groups())) {
        const QString name = groups ? groups->GetCommentFrom(m_drawing->Items(0)->Groups()) : QString();
        Ui().ShowInfo(Format(FileCommandText(FC_CoSysGroupShown), {name}));
        return true;
    }
    // Refusing returns false, and CoordSystemClick then ends without opening the dialog or
    // changing a group.
    if (!Ui().Confirm(FileCommandText(FC_CoSysGroupHidden)))
        return false;
    // Origin and axes, as far as the drawing has them: behind them stand the user's objects.
    for (int i = 0; i < std::min(m_drawing->CoSysCount(), 3); ++i)
        m_drawing->Items(i)->RevokeFromGroup(-1);
    RepaintDrawing();
    return true;
}

void THauptfenster::LoadOLEDroppedFile(const QString& fileName)
{
    // Unsaved changes are asked about only if the active command may be left, and a refusal of
    // either keeps the present drawing. The hint and the load button are reset in both cases.
    if (m_mode.MayLeaveActCommand(0) && m_mode.QuerySaveChanges())
        DoLoadGeoFile(fileName);
    ShowMyHint(0);
    SetButtonDown(TSpBtn::SB_FileLoad, false);
}

} // namespace planora
