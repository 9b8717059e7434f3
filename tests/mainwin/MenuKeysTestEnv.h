#pragma once
// The real main window shown and active, as a user meets it: keys go to it and open its menus.
#include "MainWinTestEnv.h"

#include <QAction>
#include <QMenu>
#include <QTest>

namespace mainwintest {

// The item of a menu or menu bar by its text (with its "&"), else null.
inline QAction* ActionTitled(const QWidget& owner, const QString& text)
{
    for (QAction* a : owner.actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

class ActiveWindowTest : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        Start();
        window->resize(900, 700);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

} // namespace mainwintest
