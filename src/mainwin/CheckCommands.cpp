// The correctness check of an exercise (30): its variables are picked one by one, the check runs
// on them and its result window may lead to the linked drawing. The links of a drawing (the
// check's and the text boxes') open through the link policy: a construction file beside the
// drawing opens in this window, a web page in the browser after asking, anything else is refused.
#include "mainwin/CommandExecutor.h"
#include "mainwin/shared/CommonTexts.h"

#include "constructions/GCheckControl.h"
#include "constructions/Makro.h"
#include "dialogs/ValidationResultWin.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/MainWinTexts.h"
#include "model/GeoObjListe.h"
#include "model/LinkPolicy.h"
#include "model/TextObjTexts.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace planora {

namespace {

enum : int {
    TxtLinkSearchYourself = 25205,
};

constexpr ResourceText checkCommandTexts[] = {
    {TxtLinkSearchYourself, u"\r\n\nWollen Sie selbst nach ihr suchen?"},
};

constexpr int HelpCheck = 30;
constexpr int CheckCorrect = 0;
constexpr int CheckNotSetUp = 1;
constexpr int CheckWrong = 2;
constexpr int SimBackToStart = 1;

// The file links are resolved beside; a drawing never saved has only a placeholder name and no
// folder.
QString LinkBase(const QString& actFile) { return QFileInfo(actFile).isAbsolute() ? actFile : QString(); }

void RegisterCheckCommandTexts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    ResourceStrings::RegisterDefaults(checkCommandTexts);
}

// The type name of a "name=type" variable line.
QString VarType(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
}

void ReportResult(TCommandExecutor& ex, int result)
{
    TGeoObjListe& D = ex.Drawing();
    TCommandExecutorHost& host = ex.Host();
    switch (result) {
    case CheckCorrect:
        if (host.ExecCheckResultWindow(true, !D.LinkForward.isEmpty()))
            host.ExecOpenLinkedDrawing(D.LinkForward);
        return;
    case CheckWrong: {
        const bool goBack = host.ExecCheckResultWindow(false, !D.LinkBack.isEmpty());
        // The window let messages run: the drawing is asked for again.
        TGeoObjListe* drawing = host.ExecDrawing();
        if (!drawing)
            return;
        if (goBack) {
            drawing->SimClose();
            host.ExecOpenLinkedDrawing(drawing->LinkBack);
            return;
        }
        drawing->SimDrag(true, SimBackToStart);
        drawing->SimClose();
        host.ExecRepaintDrawing();
        return;
    }
    default:
        // Nothing of the drawing moved; the simulation is closed in case one was opened.
        D.SimClose();
        Ui().ShowError(CommonText(CT_CheckNotInitialised), HelpCheck);
        host.ExecRepaintDrawing();
        return;
    }
}

void CheckSolution(TCommandExecutor& ex)
{
    TGeoObjListe& D = ex.Drawing();
    TCommandMode& mode = ex.Mode();
    const auto* check = dynamic_cast<const TGCheckControl*>(D.CheckControl());
    if (!check) {
        mode.MacroState = 0;
        return;
    }
    const QStringList vars = check->VarLines();
    TObjPtrList& inputs = mode.Start;
    if (inputs.Count() < vars.size()) {
        // The row holds three inputs; each further variable is asked for in turn.
        if (!ex.Host().TimerRunning())
            ex.Host().ExecStartObjBlinking();
        inputs.ExpectedType = CheckVarTypeCode(VarType(vars[inputs.Count()]));
        ++inputs.ExpectedCount;
        mode.MacroState = 1;
        return;
    }
    mode.MacroState = 0;
    int result = CheckNotSetUp;
    {
        BusyCursor busy;
        ex.Host().ExecResetTimer();
        ex.Host().ExecRepaintDrawing();
        std::vector<TGeoObj*> objects;
        for (int i = 0; i < inputs.Count(); ++i)
            objects.push_back(inputs[i]);
        result = D.CheckSolution(objects);
    }
    ReportResult(ex, result == CheckCorrect || result == CheckWrong ? result : CheckNotSetUp);
}

} // namespace

bool ExecuteCheckCommand(TCommandExecutor& ex, int cmd)
{
    RegisterCheckCommandTexts();
    if (cmd != CMD_CHECK_SOLUTION)
        return false;
    CheckSolution(ex);
    return true;
}

// --- the window's side ---

void THauptfenster::PrepareCommandRow(int cmd)
{
    if (!m_drawing)
        return;
    if (cmd == CMD_CHECK_SOLUTION) {
        const auto* check = dynamic_cast<const TGCheckControl*>(m_drawing->CheckControl());
        m_mode.CommandTable().RewriteCheckSolutionRow(check ? check->VarLines() : QStringList());
    } else if (cmd == CMD_RUN_MACRO) {
        PrepareRunMacroRow(m_mode.CommandTable(), *m_drawing, MakroNum, MaCmdNum);
    }
}

bool THauptfenster::ExecCheckResultWindow(bool success, bool linkOffered)
{
    TValidationResultWin window(this, success, linkOffered, false);
    RunModal ? RunModal(window) : window.exec();
    return linkOffered && window.CB_GoToNext->isChecked();
}

void THauptfenster::ExecOpenLinkedDrawing(const QString& link)
{
    // The check is done with its inputs; the drawing they belong to may now be replaced.
    m_mode.Start.Clear();
    OpenLinkedDrawing(link);
}

void THauptfenster::OpenLinkedDrawing(const QString& link)
{
    RegisterCheckCommandTexts();
    m_mode.Reset2DragMode();
    const TLinkDecision d = ClassifyLinkAddress(link, LinkBase(m_actGeoFileName));
    switch (d.Kind) {
    case TLinkKind::Construction:
        OpenConstructionFile(d.Target);
        return;
    case TLinkKind::WebPage:
        FollowLink(link);
        return;
    case TLinkKind::Refused:
        RegisterTextObjTexts();
        Ui().ShowError(Format(ResStr(RS_LinkRefused), {link}));
        return;
    }
}

void THauptfenster::OpenConstructionFile(const QString& path)
{
    // The drawing stays marked changed until another one has taken its place: a link that leads
    // nowhere must not lose its changes.
    if (!m_mode.QuerySaveChanges())
        return;
    if (QFileInfo(path).isFile()) {
        DoLoadGeoFile(path);
        return;
    }
    const QString question = Format(MainWinText(MW_LoadNotFound), {path}) + ResStr(TxtLinkSearchYourself);
    if (!Ui().Confirm(question))
        return;
    m_loadGeoFile.title = MainWinText(MW_OpenTitle);
    m_loadGeoFile.filter = MainWinText(MW_OpenFilter);
    m_loadGeoFile.options = FileDialogOption::HideReadOnly | FileDialogOption::PathMustExist |
                            FileDialogOption::FileMustExist | FileDialogOption::EnableSizing;
    m_loadGeoFile.fileName = QFileInfo(path).fileName();
    m_loadGeoFile.initialDir = QFileInfo(path).absolutePath();
    if (Ui().OpenFileDialog(m_loadGeoFile))
        DoLoadGeoFile(m_loadGeoFile.fileName);
    m_loadGeoFile.initialDir = m_saveGeoFile.initialDir = FolderOfActFile();
}

void THauptfenster::FollowLink(const QString& address)
{
    TLinkHost host;
    host.Confirm = [](const QString& question) { return Ui().Confirm(question); };
    host.Open = [this](const TLinkDecision& d) {
        if (d.Kind == TLinkKind::WebPage)
            OpenWebPage ? OpenWebPage(d.Target) : void(QDesktopServices::openUrl(QUrl(d.Target)));
        else
            OpenConstructionFile(d.Target);
    };
    if (ClassifyLinkAddress(address, LinkBase(m_actGeoFileName)).Kind == TLinkKind::Refused) {
        RegisterTextObjTexts();
        Ui().ShowError(Format(ResStr(RS_LinkRefused), {address}));
        return;
    }
    OpenLink(address, LinkBase(m_actGeoFileName), host);
}

} // namespace planora
