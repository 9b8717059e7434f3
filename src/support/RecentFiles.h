#pragma once
// The list of recently used files, newest first, as a model: the File menu shows its entries and
// a separator behind them (the window layer builds them from MenuItems and rebuilds them when the
// list reports a change). File names compare exactly (Linux file names are case-sensitive); the
// path travels as the entry's data, so a caption can be shown in any form.
#include "platform/Settings.h"
#include "support/FileHelpers.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace planora {

// The longest list the options dialog offers; a longer count from an INI file is cut to it.
inline constexpr int kMaxLRUCount = OptionRanges.LRUCount.High;
// The count clamped to 0 .. kMaxLRUCount.
[[nodiscard]] constexpr int ClampedLRUCount(int count) noexcept
{
    return OptionRanges.LRUCount.Clamp(count);
}

class TLRUList {
public:
    explicit TLRUList(int lruCount = 0);

    // The largest number of entries; 0 switches the list off (no entries, no separator).
    [[nodiscard]] int LRUCount() const noexcept { return m_lruCount; }
    // A negative or unchanged count does nothing; a smaller one drops the oldest entries; one
    // above kMaxLRUCount is taken as kMaxLRUCount.
    void SetLRUCount(int count);

    // Puts path first (moving it when it is further down, dropping the oldest entry when full);
    // nothing while the list is off or when path is first already.
    void AddItem(const QString& path);
    // Removes path; nothing when it is not in the list.
    void DeleteItem(const QString& path);
    // Replaces the entries with paths (newest first; repeats and what is beyond the count left
    // out), with one change report for all.
    void SetPaths(const QStringList& paths);

    [[nodiscard]] int Count() const noexcept { return int(m_paths.size()); }
    [[nodiscard]] const QStringList& Paths() const noexcept { return m_paths; }

    // The menu entries: one per file, newest first (caption: the path as menu text, data: the
    // path; a click hands the path to onOpen), then a separator; empty while the list is off.
    [[nodiscard]] TPopupMenu MenuItems(const std::function<void(const QString& path)>& onOpen) const;

    // Runs after every change of the entries or of the separator.
    void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    void Changed() const;

    QStringList m_paths;
    int m_lruCount = 0;
    std::function<void()> m_onChanged;
};

// A path as menu text: "&" doubled, so that it is not taken for a mnemonic.
[[nodiscard]] QString PathMenuCaption(const QString& path);

} // namespace planora
