#pragma once
// The engine's view of a context menu: a list of items whose tag is a command number. The main
// window turns it into a real menu; a click calls the item's handler.
#include <QString>
#include <functional>
#include <vector>

namespace planora {

struct TPopupMenuItem {
    QString caption;   // "-" is a separator
    int tag = 0;
    std::function<void(int tag)> onClick;
};

struct TPopupMenu {
    std::vector<TPopupMenuItem> items;
    void Clear() { items.clear(); }
    void Add(const QString& caption, int tag, std::function<void(int)> onClick)
    {
        items.push_back(TPopupMenuItem{caption, tag, std::move(onClick)});
    }
};

} // namespace planora
