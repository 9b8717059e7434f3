/*
 * Finds the help page for what is highlighted in the menus and lets F1 reach the help while a menu
 * is open. A filter on each built menu catches the key and runs the callback with the menu still
 * open, so the callback can ask MenuHelpContext for the page and must do so before it calls
 * CloseOpenMenus.
 */
#include "mainwin/MenuHelpKey.h"

#include "mainwin/MainMenu.h"
#include "platform/UiService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace planora {

int MenuHelpContextIn(const TBuiltMenu& built, const QMenu* menu, const QAction* highlighted)
{
    const auto menus = MainMenuDefs();
    const auto items = MainMenuItems();
    const auto found = std::find(built.Menus.begin(), built.Menus.end(), menu);
    if (menu == nullptr || found == built.Menus.end())
        return 0;
    // Positions in built.Menus equal those in MainMenuDefs, so this index also serves the table.
    auto index = std::size_t(found - built.Menus.begin());
    if (highlighted) {
        const auto sub = std::find(built.Menus.begin(), built.Menus.end(), highlighted->menu());
        if (highlighted->menu() && sub != built.Menus.end())
            index = std::size_t(sub - built.Menus.begin());
        const auto item = std::find(built.Actions.begin(), built.Actions.end(), highlighted);
        if (item != built.Actions.end() && items[std::size_t(item - built.Actions.begin())].Id > 0)
            return items[std::size_t(item - built.Actions.begin())].Id;
    }
    // Climbs by Parent until a menu has a context; the -1 of a top menu ends the loop.
    for (int i = int(index); i >= 0; i = menus[std::size_t(i)].Parent)
        if (menus[std::size_t(i)].HelpContext > 0)
            return menus[std::size_t(i)].HelpContext;
    return HelpContentsContext;
}

int MenuHelpContext(const TBuiltMenu& built, const QMenuBar& bar)
{
    // A popup that is no QMenu fails the cast, and the menu bar decides.
    if (const auto* open = qobject_cast<const QMenu*>(QApplication::activePopupWidget()))
        return MenuHelpContextIn(built, open, open->activeAction());
    const QAction* title = bar.activeAction();
    return title ? MenuHelpContextIn(built, title->menu(), nullptr) : 0;
}

namespace {

class TMenuHelpKey : public QObject {
public:
    TMenuHelpKey(QObject* parent, std::function<void()> help) : QObject(parent), m_help(std::move(help)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        // Returning true afterwards keeps the key from the menu.
        m_help();
        return true;
    }

private:
    std::function<void()> m_help;
};

} // namespace

void WatchHelpKey(QMenuBar& bar, const TBuiltMenu& built, std::function<void()> help)
{
    // Owned by the bar and deleted with it.
    auto* watcher = new TMenuHelpKey(&bar, std::move(help));
    for (QMenu* menu : built.Menus)
        menu->installEventFilter(watcher);
}

void CloseOpenMenus()
{
    // The bound ends the loop even if a menu stays open after close.
    for (int depth = 0; depth < 8; ++depth) {
        auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!open)
            return;
        open->close();
    }
}

} // namespace planora
