#pragma once
// The engine's view of a menu: a list of items whose tag is a command number (context menus) and
// whose data may carry a text of the caller's (the file of a recent-file entry). The window layer
// turns it into a real menu; a click calls the item's handler with the tag.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace planora {

// A caption that shows text as it is: an "&" of a name or a path is no access key.
[[nodiscard]] inline QString LiteralMenuCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

struct TPopupMenuItem {
    QString caption;   // "-" is a separator
    int tag = 0;
    std::function<void(int tag)> onClick;
    bool checked = false;
    QString data;
    [[nodiscard]] bool IsSeparator() const { return caption == QStringLiteral("-"); }
};

struct TPopupMenu {
    std::vector<TPopupMenuItem> items;
    void Clear() { items.clear(); }
    TPopupMenuItem& Add(const QString& caption, int tag, std::function<void(int)> onClick)
    {
        TPopupMenuItem& item = items.emplace_back();
        item.caption = caption;
        item.tag = tag;
        item.onClick = std::move(onClick);
        return item;
    }
};

} // namespace planora
