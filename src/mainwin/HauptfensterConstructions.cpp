// The main window's part of the construction commands: the free fill style the fill command
// proposes, the dialog answers the families read, and the dialog openers of their commands.
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"

namespace planora {

void THauptfenster::ExecSetCurrentFill(std::uint32_t colour, int pattern)
{
    m_style.FillColour = colour;
    m_style.FillPattern = pattern;
    UpdateStyleButtons();
}

QString THauptfenster::ExecValueText(int index) const
{
    return m_termDialogs ? m_termDialogs->LastValueWStr(index) : QString();
}

void THauptfenster::ExecOpenRiemannDialog(const QString& count)
{
    if (OpenRiemannDialog) {
        OpenRiemannDialog(count);
        return;
    }
    // Without the dialog the command cannot get its count: it ends at once.
    m_executor.ReportNotAvailable();
    m_mode.Reset2DragMode();
}

} // namespace planora
