// The commands of the window itself that enter no construction: the start of the flashback, the
// background picture, the learner's check and its button, and the viewer commands of the
// drawing's page. The animation and the groups are window commands too (their own files).
#include "constructions/GCheckControl.h"
#include "constructions/GImage.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/MainWinTexts.h"
#include "mainwin/ToolPages.h"
#include "mainwin/WindowCmdTexts.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"
#include "support/FileHelpers.h"

#include <QAction>
#include <QFileInfo>

#include <algorithm>

namespace planora {

namespace {

// The coordinate system (0 to 4) is always drawn; a flashback needs more than one further object.
constexpr int FlashbackStartIndex = 4;
// With last index 5 there is one object beyond the coordinate system and the flashback is refused;
// with 6 there are two and it runs.
constexpr int FlashbackMinLastIndex = 6;

} // namespace

// A command not listed here is ignored. The sender matters to CMD_ANI_FAST alone; backward and
// forward share a handler that gets the command itself to tell them apart.
void THauptfenster::WindowCommand(int cmd, TSpBtn sender)
{
    switch (cmd) {
    case CMD_FLASHBACK:
        Rckblende1Click();
        return;
    case CMD_IMAGE:
        ImportPictureClick();
        return;
    case CMD_CHECK_SOLUTION:
        SB_CheckSolutionClick();
        return;
    case CMD_VIEWER_COMMANDS:
        ViewerCommandsClick();
        return;
    case CMD_GROUP_MEMBERS:   // the item "Neue Gruppe einrichten"
        NeueGruppeClick();
        return;
    case CMD_ANI_FAST:
        SB_AniFastFDBKClick(sender);
        return;
    case CMD_ANI_BACKWARD:
    case CMD_ANI_FORWARD:
        SB_AnimateClick(cmd);
        return;
    case CMD_ANI_STOP:
        SB_AniStopClick();
        return;
    default:
        return;
    }
}

// --- flashback ---

void THauptfenster::Rckblende1Click()
{
    if (!m_drawing || !m_mode.MayLeaveActCommand(CMD_FLASHBACK))
        return;
    if (m_drawing->LastValidObjIndex < FlashbackMinLastIndex) {
        Ui().ShowInfo(WindowCmdText(WT_FlashbackNotNeeded));
        return;
    }
    m_mode.Reset2DragMode();
    m_mode.EnterPlainMode(CMD_FLASHBACK);
    // AdvanceFlashback steps on before it looks, so starting at 4 makes object 5 the first
    // candidate.
    m_mode.Last2Show = FlashbackStartIndex;
    ShowFlashbackText(AdvanceFlashback());
    RepaintDrawing();
}

// The position lives in m_mode.Last2Show and carries over from call to call. Hidden objects and
// those without an info text are passed over: from 4, with object 5 hidden and 6 having a text,
// the call returns the text of 6 and leaves the position at 6. An empty result means the end is
// reached, with the position beyond LastValidObjIndex.
QString THauptfenster::AdvanceFlashback()
{
    int& next = m_mode.Last2Show;
    for (++next; next <= m_drawing->LastValidObjIndex; ++next) {
        const TGeoObj* GO = m_drawing->Items(next);
        if (!GO->IsVisible())
            continue;
        QString info = GO->GetInfo();
        if (!info.isEmpty())
            return info;
    }
    return {};
}

// --- background picture ---

void THauptfenster::ImportPictureClick()
{
    // The mode is entered before the dialog opens, and the reset at the end is reached on every
    // path: picture inserted, format refused, dialog cancelled or no drawing.
    m_mode.EnterPlainMode(CMD_IMAGE);
    m_openPicture.filter = WindowCmdText(WT_PictureFilter);
    m_openPicture.options = FileDialogOption::FileMustExist | FileDialogOption::HideReadOnly;
    if (m_drawing && Ui().OpenFileDialog(m_openPicture)) {
        // The folder is remembered as soon as a file is chosen, even if its picture then cannot be
        // used.
        m_openPicture.initialDir = QFileInfo(m_openPicture.fileName).absolutePath();
        auto picture = NewGeoObj<TGImage>(m_drawing.get(), m_openPicture.fileName);
        // Only an object that really holds a picture enters the drawing; otherwise it goes out of
        // scope here and the message names the file's extension.
        if (picture->HasPic()) {
            m_drawing->InsertObject(std::move(picture));
            RepaintDrawing();
        } else {
            Ui().ShowError(
                Format(WindowCmdText(WT_PictureFormat), {UpperFileExt(m_openPicture.fileName)}));
        }
    }
    m_mode.Reset2DragMode();
}

// --- the learner's check ---

void THauptfenster::SB_CheckSolutionClick()
{
    // A missing drawing and a drawing without a check are treated alike: the command ends by
    // resetting the mode.
    auto* check = m_drawing ? dynamic_cast<TGCheckControl*>(m_drawing->CheckControl()) : nullptr;
    if (!check) {
        m_mode.Reset2DragMode();
        return;
    }
    // The hint appears only if the mode change succeeded, and an empty hint leaves the status text
    // alone.
    if (m_mode.SetNewModus(CMD_CHECK_SOLUTION, TSpBtn::SB_CheckSolution, true, true) && !check->VHint().isEmpty())
        ShowStatusText(check->VHint());
}

void THauptfenster::RefreshCheckButtons()
{
    const auto* check = m_drawing ? dynamic_cast<const TGCheckControl*>(m_drawing->CheckControl()) : nullptr;
    // A check with an empty term does not count as usable. The tool button is then hidden and
    // disabled, while the menu item stays in place and is only disabled.
    const bool usable = check && !check->VTermStr().isEmpty();
    m_toolPages->SetButtonShown(TSpBtn::SB_CheckSolution, usable);
    m_toolPages->SetButtonEnabled(TSpBtn::SB_CheckSolution, usable);
    if (QAction* item = m_menu.ActionOf(CMD_CHECK_SOLUTION))
        item->setEnabled(usable);
}

} // namespace planora
