#pragma once
// German texts of the window's own commands: the flashback, the background picture and the group
// menu (resource ids 25250-25299).
#include <QString>

namespace planora {

enum TWindowCmdText : int {
    WT_FlashbackNotNeeded = 25250,
    WT_PictureFormat,
    WT_PictureFilter,
    WT_GroupNotFound,
};

void RegisterWindowCmdTexts();
[[nodiscard]] QString WindowCmdText(TWindowCmdText id);

} // namespace planora
