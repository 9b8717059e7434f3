// The main window's small windows: their creation, their commands and what the macro windows ask
// of the window.
#include "mainwin/Hauptfenster.h"

#include "dialogs/AboutBox.h"
#include "dialogs/CoordSysDlg.h"
#include "dialogs/FileProps.h"
#include "dialogs/MakHelp.h"
#include "constructions/Makro.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/MainWinTexts.h"
#include "dialogs/PrintPage.h"
#include "dialogs/PrintPreview.h"
#include "dialogs/PrinterCfgDlg.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace planora {

// Runs the main window's small dialogs from command numbers and answers what the macro windows ask
// about the drawing. A dialog goes through the RunModal hook when one is set and through its own
// exec() otherwise. Commands that work on the drawing first ask m_mode whether the active command
// may be left, and return to drag mode at the end. ConnectDialogRunners has to run before other
// code can reach the okay button, the dialog openers or the macro description through the window's
// callable members.
void THauptfenster::RunDialogCommand(int cmd)
{
    switch (cmd) {
    case CMD_PRINTER_OPTIONS:
        Druckeroptionen1Click();
        return;
    case CMD_PRINT_PREVIEW:
        DruckbildVorschau1Click();
        return;
    case CMD_COORD_SYSTEM:
        CoordSystemClick();
        return;
    case CMD_ABOUT:
        m_windows.AboutBox->Button1->setText(QStringLiteral("Okay"));
        RunModal ? RunModal(*m_windows.AboutBox) : m_windows.AboutBox->exec();
        return;
    case CMD_COPYRIGHT_NOTE:
        if (m_mode.MayLeaveActCommand(CMD_COPYRIGHT_NOTE)) {
            // A drawing never saved has the placeholder name, no file.
            const bool unnamed = QFileInfo(m_actGeoFileName).completeBaseName().compare(MainWinText(MW_NoName),
                                                                                      Qt::CaseInsensitive) == 0;
            // Neu1Click names a new drawing MW_NoName plus ".GEO"; completeBaseName drops that
            // extension, so the comparison matches in either case and the dialog gets an empty
            // name instead of a path without a file.
            m_windows.FileProps->SetDrawing(m_drawing.get(), unnamed ? QString() : m_actGeoFileName);
            RunModal ? RunModal(*m_windows.FileProps) : m_windows.FileProps->exec();
            m_mode.Reset2DragMode();
        }
        return;
    default:
        return;
    }
}

void THauptfenster::Druckeroptionen1Click()
{
    if (!m_mode.MayLeaveActCommand(CMD_PRINTER_OPTIONS))
        return;
    m_mode.EnterPlainMode(CMD_PRINTER_OPTIONS);
    TPrinterCfgDlg& dialog = *m_windows.PrinterCfgDlg;
    dialog.SetDrawing(m_drawing.get());
    const int result = RunModal ? RunModal(dialog) : dialog.exec();
    // Only the Yes result prints. SB_FilePrintClick asks MayLeaveActCommand again and enters its
    // own plain mode, so the mode of this command is ended before it starts.
    if (result == int(ModalResult::Yes) && m_drawing) {
        m_mode.Reset2DragMode();
        SB_FilePrintClick();
        RepaintDrawing();
    }
    m_mode.Reset2DragMode();
}

void THauptfenster::DruckbildVorschau1Click()
{
    if (!m_mode.MayLeaveActCommand(CMD_PRINT_PREVIEW))
        return;
    m_mode.EnterPlainMode(CMD_PRINT_PREVIEW);
    const GlobalSettings& set = Settings();
    // Border width, scale and printer are the ones SB_FilePrintClick hands to PrintDrawing, so the
    // preview has to change together with the print call.
    const auto preview = TPrintPreview::CreateWithParams(this, set.PrinterBorderWidth, set.PrinterScale,
                                                         m_drawing.get(), m_windows.PrinterCfgDlg->Printer());
    RunModal ? RunModal(*preview) : preview->exec();
    m_mode.Reset2DragMode();
}

void THauptfenster::CoordSystemClick()
{
    // The order matters: CoordSysGroupCheck may ask the user and take objects out of their group,
    // so it comes last, once an origin exists and the mode may be left.
    if (!TCoordDlg::OriginOf(m_drawing.get()) || !m_mode.MayLeaveActCommand(CMD_COORD_SYSTEM) ||
        !CoordSysGroupCheck())
        return;
    m_windows.CoordDlg->SetDrawing(m_drawing.get());
    RunModal ? RunModal(*m_windows.CoordDlg) : m_windows.CoordDlg->exec();
    RepaintDrawing();
    m_mode.Reset2DragMode();
}

int THauptfenster::MakLocusRecState() const { return Settings().LocusRecState; }

int THauptfenster::MakMacroState() const { return m_mode.MacroState; }

void THauptfenster::MakRecordTraceClick() { RecordTraceClick(); }

void THauptfenster::MakSetNewMakroMode(int state) { SetNewMakroMode(state); }

namespace {
// Gives null without a drawing and for an index outside the list: with 3 macros, 0 to 2 are valid,
// while -1 and 3 give null. The callers turn null into an empty string.
const TMakro* CurrentMacro(TGeoObjListe* drawing, int index)
{
    if (!drawing)
        return nullptr;
    const TMakroList& macros = MakroListOf(*drawing);
    return index >= 0 && index < macros.Count() ? macros.Items(index) : nullptr;
}
} // namespace

QString THauptfenster::MakCurrentMacroName() const
{
    const TMakro* M = CurrentMacro(m_drawing.get(), MakroNum);
    return M ? M->Name : QString();
}

QString THauptfenster::MakCurrentMacroHelpText() const
{
    const TMakro* M = CurrentMacro(m_drawing.get(), MakroNum);
    return M ? M->HelpText : QString();
}

void THauptfenster::ShowOkayButtonWith(const QString& caption)
{
    // Caption and shown flag are recorded before the button is looked at, so they hold even while
    // there is no button.
    m_okayCaption = caption;
    m_okayShown = true;
    if (TOkayButton* button = m_windows.OkayButton) {
        button->OkayBtn()->setText(caption);
        button->show();
        button->raise();
    }
}

void THauptfenster::HideOkayButtonNow()
{
    m_okayShown = false;
    if (m_windows.OkayButton)
        m_windows.OkayButton->hide();
}

void THauptfenster::ConnectDialogRunners()
{
    ShowOkayButton = [this](const QString& caption) { ShowOkayButtonWith(caption); };
    HideOkayButton = [this] { HideOkayButtonNow(); };
    OpenRiemannDialog = [this](const QString& count) { m_dialogOpeners->OpenRiemannDialog(count); };
    OpenMappingEditDialog = [this](int mappingNum) { m_dialogOpeners->OpenMappingEditDialog(mappingNum); };
    // m_dialogOpeners must exist by now, because this line uses it at once; the lambdas above need
    // it only when called. The window's RunModal is looked up at each call, so a hook set later
    // still counts.
    m_dialogOpeners->RunModal = [this](QDialog& d) { return RunModal ? RunModal(d) : d.exec(); };
    // The description of a new or edited macro: name and help text in the description dialog.
    RunMakHelpDialog = [this](QString& name, QString& help) {
        TMakHelpDlg& dialog = *m_windows.MakHelpDlg;
        dialog.Edit1()->setText(name);
        dialog.Memo1()->setPlainText(help);
        const int result = RunModal ? RunModal(dialog) : dialog.exec();
        // Both strings are input and output: any result but Accepted leaves them as the caller
        // passed them.
        if (result != QDialog::Accepted)
            return false;
        // A blank name keeps the old one: "  Circle " becomes "Circle", but "   " changes nothing.
        // The help text has no such rule and may become empty.
        name = dialog.Edit1()->text().trimmed().isEmpty() ? name : dialog.Edit1()->text().trimmed();
        help = dialog.Memo1()->toPlainText();
        return true;
    };
}

} // namespace planora
