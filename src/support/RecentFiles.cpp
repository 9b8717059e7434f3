#include "support/RecentFiles.h"

#include <QDir>

namespace planora {

namespace {
QString NormalizedPath(const QString& path) { return QDir::cleanPath(ToNativePath(path)); }
} // namespace

TLRUList::TLRUList(int lruCount) { SetLRUCount(lruCount); }

void TLRUList::SetLRUCount(int count)
{
    if (count < 0 || count == m_lruCount)
        return;
    m_lruCount = count;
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

TPopupMenu TLRUList::MenuItems(const std::function<void(const TMenuItem&)>& onClick) const
{
    TPopupMenu items;
    if (m_lruCount == 0)
        return items;
    for (const QString& p : m_paths)
        AddPopupMenuItem(items, PathMenuCaption(p), 0, false, onClick).Data = p;
    TMenuItem separator;
    separator.Caption = QStringLiteral("-");
    separator.Separator = true;
    items.push_back(std::move(separator));
    return items;
}

void TLRUList::Changed() const
{
    if (m_onChanged)
        m_onChanged();
}

QString PathMenuCaption(const QString& path)
{
    return QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace planora
