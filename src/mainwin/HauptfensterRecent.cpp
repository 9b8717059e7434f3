// The recent-file list of the main window, mirrored in the menu "&Datei", and the file-dialog
// filters.
#include "mainwin/Hauptfenster.h"
#include "support/FileHelpers.h"
#include "support/RecentFiles.h"

#include <QMenu>

namespace planora {

namespace {
constexpr int RecentFileCount = 4;
}

QString FilterExtension(const QString& filter, int index, const QString& defaultExt)
{
    return GetFilterExt(filter, index, defaultExt);
}

void THauptfenster::CreateRecentList()
{
    m_lruList = std::make_shared<TLRUList>(RecentFileCount);
    // The menu follows the list through this callback, which is why AddRecentFile does not touch
    // the menu itself.
    m_lruList->SetOnChanged([this] { RebuildRecentMenu(); });
}

void THauptfenster::AddRecentFile(const QString& path) { m_lruList->AddItem(path); }

QStringList THauptfenster::RecentFiles() const { return m_lruList->Paths(); }

void THauptfenster::RebuildRecentMenu()
{
    QMenu* menu = m_menu.Menu(TMenuKey::Datei);
    // The separator is the anchor the entries are inserted before; without it nothing is removed
    // or added.
    if (!menu || !m_menu.RecentSeparator)
        return;
    // deleteLater keeps an action alive until control is back in the event loop, so a rebuild
    // started from an action's own triggered handler does not destroy the sender.
    for (QAction* a : m_recentActions)
        menu->removeAction(a), a->deleteLater();
    m_recentActions.clear();
    for (const TPopupMenuItem& item : m_lruList->MenuItems({}).items) {
        QAction* a = new QAction(menu);
        if (item.IsSeparator()) {
            a->setSeparator(true);
        } else {
            a->setText(item.caption);
            // The lambda keeps its own copy of the path, since the click comes long after the
            // loop's item is gone.
            const QString path = item.data;
            connect(a, &QAction::triggered, this, [this, path] { LoadLRUFile(path); });
        }
        // Inserting before the same separator keeps the list's order: A, then B gives A, B,
        // separator.
        menu->insertAction(m_menu.RecentSeparator, a);
        m_recentActions.push_back(a);
    }
}

} // namespace planora
