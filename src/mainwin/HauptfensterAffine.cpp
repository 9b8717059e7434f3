// The main window's side of the affine-map assistant: the kind page starts the command, the
// input page follows each accepted input, the closing pages answer the step machine.
#include "dialogs/AffAbbPages.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"
#include "mainwin/shared/CommandTable.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"

namespace planora {

namespace {

// Kinds 6 and 7 start with a point, the others with a line.
constexpr int AffineRotationTag = 6;
constexpr int ThreePairsTag = 7;

} // namespace

void THauptfenster::StartAffineAssistant()
{
    if (!m_mode.MayLeaveActCommand(CMD_DEFINE_AFFINE_MAP))
        return;
    m_mode.LastMappingNum = 0;
    m_mode.LastLVOIndex = m_drawing ? m_drawing->LastValidObjIndex : 0;
    const int tag = m_dialogOpeners->RunAffAbbKindPage();
    if (tag < 0 || !m_mode.SetNewModus(CMD_DEFINE_AFFINE_MAP, TSpBtn::SB_DefineAffinMap, true, true))
        return;
    TAffAbb_2_Dlg* page = m_dialogOpeners->OpenAffAbbInputPage(tag);
    if (!page) {
        m_mode.Reset2DragMode();
        return;
    }
    m_termDialogs->SetActiveTermWin(page);
    m_mode.AffinMapSubVers = tag * 10;
    if (tag == AffineRotationTag || tag == ThreePairsTag)
        m_mode.Start.ExpectedType = CG_POINT;
}

void THauptfenster::ContinueAffineAssistant()
{
    // A result that arrives after the assistant was left has nothing to continue.
    if (m_mode.Modus() != CMD_DEFINE_AFFINE_MAP || !m_drawing)
        return;
    ++m_mode.AffinMapSubVers;
    m_executor.ExecuteCommand();
}

void THauptfenster::ExecAdvanceAffinePage()
{
    if (TAffAbb_2_Dlg* page = m_dialogOpeners->AffAbbInputPage())
        page->SetVisState(page->VisState() + 1);
}

QString THauptfenster::ExecCloseAffinePage()
{
    TAffAbb_2_Dlg* page = m_dialogOpeners->AffAbbInputPage();
    const QString name = page ? page->PatchStr() : QString();
    if (page)
        page->hide();
    m_termDialogs->SetActiveTermWin(nullptr);
    return name;
}

int THauptfenster::ExecAskImagePoint(const QString& point, const QString& line)
{
    return m_dialogOpeners->RunAskUser1(point, line);
}

bool THauptfenster::ExecAffineSuccessPage(const QString& kindName)
{
    return m_dialogOpeners->RunAffAbbSuccessPage(kindName);
}

bool THauptfenster::ExecAffineFailurePage(const QString& kindName)
{
    return m_dialogOpeners->RunAffAbbFailurePage(kindName);
}

void THauptfenster::ExecAffineExistsPage(const QString& kindName) { m_dialogOpeners->RunAffAbbExistsPage(kindName); }

} // namespace planora
