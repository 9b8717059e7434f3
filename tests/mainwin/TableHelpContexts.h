/*
 * Gathers the help numbers of menus, menu items, tool pages, tool buttons and command rows into
 * one ordered set, so a number that several tables share appears once.
 */
#pragma once
// Every help context the editor's menus, tool pages, tool buttons and command table give.
#include "mainwin/HelpPages.h"
#include "mainwin/MainMenu.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/ToolButtonTable.h"

#include <set>

namespace planora {

inline std::set<int> TableHelpContexts()
{
    std::set<int> contexts;
    for (const TMenuDef& m : MainMenuDefs())
        if (m.HelpContext > 0)
            contexts.insert(m.HelpContext);
    // An item's Id doubles as its help context; items with an Id of zero or less add nothing.
    for (const TMenuItemDef& item : MainMenuItems())
        if (item.Id > 0)
            contexts.insert(item.Id);
    for (int page = 0; page < ToolPageCount; ++page)
        contexts.insert(ToolPageHelpContext(page));
    for (const TSpBtnData& b : SpBtnEntries)
        contexts.insert(b.HelpId);
    for (const TCmdRow& row : StandardCommandRows)
        contexts.insert(row.Cmd);
    return contexts;
}

} // namespace planora
