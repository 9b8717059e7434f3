#include "dialogs/HtmlExportCommands.h"

#include "dialogs/HtmlDataForm.h"
#include "dialogs/HtmlExportHost.h"
#include "dialogs/SelectXCmdForm.h"
#include "files/FileIO.h"
#include "files/HtmlPage.h"
#include "files/HtmlPageTexts.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"

#include <QFileInfo>
#include <QLineEdit>

namespace planora {

namespace {

bool ReadyForExport(THtmlExportHost& host, THTMLDataForm& dialog)
{
    if (!ConfirmSavedForHTMLExport(host.DrawingFileName(), host.DrawingChanged(), host.NoNameText()))
        return false;
    if (dialog.Kind() == THtmlPageKind::Applet && !CheckAppletSupport(host.ExportDrawing()))
        return false;
    return dialog.Execute();
}

bool WritePage(THTMLDataForm& dialog, THtmlPageSettings& settings, bool hasViewerCommands)
{
    try {
        const int result = dialog.Kind() == THtmlPageKind::Control
                               ? WriteControlHTMLPage(settings.HTMLFilePath, settings, hasViewerCommands)
                               : WriteAppletHTMLPage(dialog.EditTargetPath->text(), settings, hasViewerCommands);
        return result == 0;
    } catch (const EHtmlPageError& e) {
        Ui().ShowError(e.message());
        return false;
    }
}

// The drawing file written beside the page replaces what stands there unless it is the drawing's own
// file: asked before anything is written. (A page is replaced whole only after the dialog's own
// question; otherwise the writer edits it.)
bool MayWriteDrawingBesidePage(THtmlExportHost& host, const QString& geoPath)
{
    const QString target = QFileInfo(geoPath).canonicalFilePath();
    const bool ownFile = !target.isEmpty() && target == QFileInfo(host.DrawingFileName()).canonicalFilePath();
    return ownFile || MayReplaceFile(geoPath);
}

} // namespace

bool RunHtmlPageExport(THtmlExportHost& host, THTMLDataForm& dialog)
{
    // A changed drawing goes on only when the user chose to export it as last saved: the page
    // then gets the saved file, and the drawing's own file keeps that state.
    const bool savedState = host.DrawingChanged();
    if (!ReadyForExport(host, dialog))
        return false;
    THtmlPageSettings settings = dialog.PageSettings();
    const QString page =
        dialog.Kind() == THtmlPageKind::Control ? settings.HTMLFilePath : dialog.EditTargetPath->text();
    if (!MayWriteDrawingBesidePage(host, dialog.GEOFilePath))
        return false;
    bool written = false;
    int saveFailure = 0;
    {
        BusyCursor busy;
        host.ShowStatusText(QStringLiteral("  ") + Format(HtmlPageText(HT_WritingFile), {page}));
        written = WritePage(dialog, settings, !host.ExportDrawing().CmdString.isEmpty());
        if (written && savedState) {
            saveFailure = CopyDrawingFile(host.DrawingFileName(), dialog.GEOFilePath);
        } else if (written) {
            const QString geoPath = dialog.GEOFilePath;
            if (host.HasSelectionRect())
                host.MoveSelectionToUpperLeft();
            const int code = host.SaveDrawingFile(geoPath, dialog.Kind() == THtmlPageKind::Applet);
            if (code == 0)
                host.MakeCurrentFile(geoPath);
            else
                saveFailure = code;
        }
        host.ShowStatusText(QString());
    }
    // A page whose drawing is missing beside it is no success.
    if (saveFailure != 0)
        host.ReportSaveFailure(saveFailure, dialog.GEOFilePath);
    return written;
}

void RunViewerCommandsChoice(THtmlExportHost& host, QWidget* parent, const std::function<bool(QString& cmdStr)>& pick)
{
    TGeoObjListe& drawing = host.ExportDrawing();
    QString commands = drawing.CmdString;
    const bool confirmed = pick ? pick(commands) : RunSelectXCmdForm(parent, commands);
    if (!confirmed || commands == drawing.CmdString)
        return;
    if (commands.size() > drawing.CmdString.size())
        Ui().ShowWarning(HtmlPageText(HT_ViewerWindowTooSmall));
    drawing.CmdString = commands;
    host.SetDrawingChanged();
}

} // namespace planora
