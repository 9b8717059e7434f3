#pragma once
// F1 in the menu bar: the page of the highlighted item of an open menu (a submenu's, or the menu's
// when nothing or an item without a page of its own is highlighted), or of the menu whose title is
// highlighted (under the mouse or chosen by Alt).
#include <functional>

class QMenu;
class QAction;
class QMenuBar;

namespace planora {

struct TBuiltMenu;

// The help context of menu with highlighted in it: the item's command id, a submenu's context,
// else the menu's own; a menu without one takes its parent's, a top menu without one the
// contents. 0 when menu is none of built's.
[[nodiscard]] int MenuHelpContextIn(const TBuiltMenu& built, const QMenu* menu, const QAction* highlighted);
// The help context of the open menu of built, else of bar's highlighted title; 0 for neither.
[[nodiscard]] int MenuHelpContext(const TBuiltMenu& built, const QMenuBar& bar);

// F1 in an open menu of built runs help: an open menu has the keyboard and lets no shortcut of the
// window see the key.
void WatchHelpKey(QMenuBar& bar, const TBuiltMenu& built, std::function<void()> help);

// Closes the open menus (the help window opens for a menu's item as a click elsewhere would close it).
void CloseOpenMenus();

} // namespace planora
