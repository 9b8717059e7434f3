// F1 in the real main window's menus, with real key and mouse events: over an item highlighted by
// the keys or by the mouse the item's page opens, over a submenu its page, over a menu title (open
// with nothing highlighted, or only under the mouse) the menu's page; the menu closes for the help.
#include "MenuKeysTestEnv.h"

#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <functional>

namespace mainwintest {
namespace {

class MenuHelpKey : public ActiveWindowTest {
protected:
    QMenuBar& Bar() const { return *window->menuBar(); }
    static QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    static void MoveTo(QWidget& widget, QPoint at)
    {
        // A menu takes a move as the user's only when the mouse has travelled: several steps.
        for (int step = 6; step >= 0; --step) {
            const QPoint p = at + QPoint(step * 3, 0);
            QMouseEvent move(QEvent::MouseMove, QPointF(p), widget.mapToGlobal(QPointF(p)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&widget, &move);
        }
    }
    QPoint TitleCentre(const QString& title) const
    {
        QAction* a = ActionTitled(Bar(), title);
        EXPECT_NE(a, nullptr) << title.toStdString();
        return a ? Bar().actionGeometry(a).center() : QPoint();
    }
    // Opens the menu by a click on its title; the open menu.
    QMenu* ClickTitle(const QString& title)
    {
        QTest::mouseClick(&Bar(), Qt::LeftButton, Qt::NoModifier, TitleCentre(title));
        if (!QTest::qWaitFor([] { return OpenMenu() != nullptr; }, 5000))
            return nullptr;
        return OpenMenu();
    }
    // The mouse on the item of the open menu.
    static void Hover(QMenu& menu, const QString& item)
    {
        QAction* a = ActionTitled(menu, item);
        ASSERT_NE(a, nullptr) << item.toStdString();
        MoveTo(menu, menu.actionGeometry(a).center());
        ASSERT_EQ(menu.activeAction(), a);
    }
    std::vector<int> HelpShown() const
    {
        std::vector<int> contexts;
        for (const auto& call : ui.CallsOf(ScriptedUiService::CallKind::Help))
            contexts.push_back(call.helpContext);
        return contexts;
    }
};

TEST_F(MenuHelpKey, F1OverAHighlightedItemSubmenuOrTitleShowsItsPage)
{
    struct Case {
        const char* what;
        std::function<QWidget*()> highlight;   // the widget that gets F1
        int page;
    };
    const Case cases[] = {
        {"Alt+K, Down three times",
         [&]() -> QWidget* {
             QTest::keyClick(window.get(), Qt::Key_K, Qt::AltModifier);
             QMenu* menu = OpenMenu();
             if (!menu)
                 return nullptr;
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(menu, Qt::Key_Down);
             EXPECT_EQ(menu->activeAction() ? menu->activeAction()->text() : QString(),
                       QStringLiteral("Schni&ttpunkt(e) zweier Linien"));
             return menu;
         },
         132},
        {"Konstruieren > Reguläres N-Eck by mouse",
         [&]() -> QWidget* {
             QMenu* menu = ClickTitle(QStringLiteral("&Konstruieren"));
             if (menu)
                 Hover(*menu, QStringLiteral("&Reguläres N-Eck"));
             return menu;
         },
         33},
        {"Kurven > Kegelschnitte... (a submenu)",
         [&]() -> QWidget* {
             QMenu* menu = ClickTitle(QStringLiteral("K&urven"));
             if (menu)
                 Hover(*menu, QStringLiteral("&Kegelschnitte..."));
             return menu;
         },
         1290},
        {"Abbilden open, nothing highlighted",
         [&]() -> QWidget* {
             QMenu* menu = ClickTitle(QStringLiteral("Abb&ilden"));
             EXPECT_TRUE(menu && menu->activeAction() == nullptr);
             return menu;
         },
         1285},
        {"the mouse on the title Messen",
         [&]() -> QWidget* {
             MoveTo(Bar(), TitleCentre(QStringLiteral("&Messen")));
             return window.get();
         },
         1286},
        {"Ansicht > Ansicht aktualisieren (no page of item or menu)",
         [&]() -> QWidget* {
             QMenu* menu = ClickTitle(QStringLiteral("&Ansicht"));
             if (menu)
                 Hover(*menu, QStringLiteral("Ansicht &aktualisieren"));
             return menu;
         },
         HelpContentsContext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Reset();
        QWidget* target = c.highlight();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_F1);
        EXPECT_EQ(HelpShown(), std::vector<int>{c.page});
        EXPECT_EQ(OpenMenu(), nullptr);
        // The next case starts with every menu closed and the mouse away from the bar.
        for (int i = 0; i < 4 && OpenMenu(); ++i)
            OpenMenu()->close();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&Bar(), &leave);
    }
}

} // namespace
} // namespace mainwintest
