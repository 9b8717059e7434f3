/*
 * Keeps a capped list of cleaned paths without repeats, newest first, and turns it into menu
 * entries. Paths given to the add, delete and replace methods pass through NormalizedPath before
 * they are compared or stored, so spellings that clean to the same path count as one entry. The
 * change callback runs after the new state is in place and can read the list.
 */
#include "support/RecentFiles.h"
#include "platform/PopupMenu.h"

#include <QDir>

namespace planora {

namespace {
QString NormalizedPath(const QString& path) { return QDir::cleanPath(ToNativePath(path)); }
} // namespace

TLRUList::TLRUList(int lruCount) { SetLRUCount(lruCount); }

void TLRUList::SetLRUCount(int count)
{
    if (count < 0 || ClampedLRUCount(count) == m_lruCount)
        return;
    m_lruCount = ClampedLRUCount(count);
    // The callback runs even when no entry is dropped, because going to or from 0 also changes the
    // separator.
    while (m_paths.size() > m_lruCount)
        m_paths.removeLast();
    Changed();
}

void TLRUList::AddItem(const QString& path)
{
    const QString p = NormalizedPath(path);
    if (m_lruCount == 0 || p.isEmpty() || (!m_paths.isEmpty() && m_paths.first() == p))
        return;
    m_paths.removeAll(p);
    // The old copy is already gone, so moving an entry up costs no other its place.
    while (m_paths.size() >= m_lruCount)
        m_paths.removeLast();
    m_paths.prepend(p);
    Changed();
}

void TLRUList::DeleteItem(const QString& path)
{
    if (m_paths.removeAll(NormalizedPath(path)) > 0)
        Changed();
}

void TLRUList::SetPaths(const QStringList& paths)
{
    QStringList kept;
    for (const QString& path : paths) {
        if (kept.size() >= m_lruCount)
            break;
        const QString p = NormalizedPath(path);
        if (!p.isEmpty() && !kept.contains(p))
            kept.append(p);
    }
    if (kept == m_paths)
        return;
    m_paths = std::move(kept);
    Changed();
}

TPopupMenu TLRUList::MenuItems(const std::function<void(const QString& path)>& onOpen) const
{
    TPopupMenu menu;
    if (m_lruCount == 0)
        return menu;
    for (const QString& p : m_paths) {
        std::function<void(int)> click;
        if (onOpen)
            click = [onOpen, p](int) { onOpen(p); };
        AddPopupMenuItem(menu, PathMenuCaption(p), 0, false, std::move(click)).data = p;
    }
    menu.Add(QStringLiteral("-"), 0, nullptr);
    return menu;
}

void TLRUList::Changed() const
{
    if (m_onChanged)
        m_onChanged();
}

QString PathMenuCaption(const QString& path) { return LiteralMenuCaption(path); }

} // namespace planora
