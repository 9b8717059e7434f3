/*
 * Drives a list of recently used files through adding, deleting and resizing, and looks at the
 * stored paths, the menu made from them and the number of change reports. The newest path stands
 * first, and a limit drops entries from the end. Menus are asked for anew after a change, since
 * they are made from the list as it is at that moment.
 */
#include "support/RecentFiles.h"

#include <gtest/gtest.h>

using namespace planora;

namespace {

QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* n : names)
        list.append(QString::fromUtf8(n));
    return list;
}

// Captions of the menu entries, the separator as "-".
QStringList Captions(const TLRUList& list)
{
    QStringList captions;
    for (const TPopupMenuItem& item : list.MenuItems(nullptr).items)
        captions.append(item.caption);
    return captions;
}

} // namespace

TEST(RecentFilesTest, CountControlsEntriesAndSeparator)
{
    // A new list has the limit 0 and is switched off, so its menu lacks even the separator.
    TLRUList list;
    EXPECT_TRUE(list.MenuItems(nullptr).items.empty());
    list.AddItem(QStringLiteral("/d/ignored.geo"));  // the list is off
    EXPECT_EQ(list.Count(), 0);

    list.SetLRUCount(4);
    // With a limit above 0 the separator is there before the first path is.
    EXPECT_EQ(Captions(list), Names({"-"}));
    for (const char* n : {"/d/1.geo", "/d/2.geo", "/d/3.geo", "/d/4.geo", "/d/5.geo"})
        list.AddItem(QString::fromUtf8(n));
    EXPECT_EQ(list.Paths(), Names({"/d/5.geo", "/d/4.geo", "/d/3.geo", "/d/2.geo"}));
    EXPECT_EQ(Captions(list), Names({"/d/5.geo", "/d/4.geo", "/d/3.geo", "/d/2.geo", "-"}));

    // A negative limit is ignored and the old one stays.
    list.SetLRUCount(-1);
    EXPECT_EQ(list.LRUCount(), 4);
    list.SetLRUCount(2);
    EXPECT_EQ(list.Paths(), Names({"/d/5.geo", "/d/4.geo"}));
    list.SetLRUCount(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.MenuItems(nullptr).items.empty());
}

TEST(RecentFilesTest, AddMovesToTheTopAndReportsChanges)
{
    TLRUList list(4);
    int changes = 0;
    list.SetOnChanged([&changes] { ++changes; });
    list.AddItem(QStringLiteral("/d/a.geo"));
    list.AddItem(QStringLiteral("/d/b.geo"));
    EXPECT_EQ(changes, 2);

    list.AddItem(QStringLiteral("/d/b.geo"));  // already first
    EXPECT_EQ(changes, 2);
    list.AddItem(QStringLiteral("/d/./a.geo"));  // the same file, moved up
    EXPECT_EQ(list.Paths(), Names({"/d/a.geo", "/d/b.geo"}));
    EXPECT_EQ(changes, 3);

    // Linux file names differ in case.
    list.AddItem(QStringLiteral("/d/A.geo"));
    EXPECT_EQ(list.Paths(), Names({"/d/A.geo", "/d/a.geo", "/d/b.geo"}));

    // The count is 4 because adding A.geo was reported; deleting a path that is not in the list
    // reports nothing.
    list.DeleteItem(QStringLiteral("/d/missing.geo"));
    EXPECT_EQ(changes, 4);
    list.DeleteItem(QStringLiteral("/d/a.geo"));
    EXPECT_EQ(list.Paths(), Names({"/d/A.geo", "/d/b.geo"}));
    EXPECT_EQ(changes, 5);
}

TEST(RecentFilesTest, EntriesCarryThePathAsData)
{
    TLRUList list(3);
    list.AddItem(QStringLiteral("/d/Tom & Jerry.geo"));
    QString opened;
    const TPopupMenu menu = list.MenuItems([&opened](const QString& path) { opened = path; });
    ASSERT_EQ(menu.items.size(), 2u);
    // A single ampersand in a caption would mark a shortcut letter, so it is doubled there. The
    // data field keeps the real path, and that is what the click has to deliver.
    EXPECT_EQ(menu.items[0].caption, QStringLiteral("/d/Tom && Jerry.geo"));
    EXPECT_EQ(menu.items[0].data, QStringLiteral("/d/Tom & Jerry.geo"));
    menu.items[0].onClick(menu.items[0].tag);
    EXPECT_EQ(opened, QStringLiteral("/d/Tom & Jerry.geo"));
    EXPECT_TRUE(menu.items[1].IsSeparator());
}
