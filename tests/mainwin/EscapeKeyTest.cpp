// Esc as the keyboard sends it, through the window system to the widget that has the keys, in a
// window just started: it ends a waiting command (its tool button comes up, its prompt gives way
// to the drag mode's), the flashback and a running animation.
#include "ByMouseTestEnv.h"
#include "MenuKeysTestEnv.h"

#include "model/GNumber.h"
#include "primitives/GPoint.h"

#include <QMenu>
#include <QTest>

namespace mainwintest {
namespace {

class EscapeKey : public ByMouseTest {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        dragHint = window->StatusText(1);
    }
    void Esc() { QTest::keyClick(window->windowHandle(), Qt::Key_Escape); }
    // The command ended: drag mode, no tool button down, the drag mode's prompt.
    void ExpectDragMode(QToolButton* button)
    {
        EXPECT_EQ(window->Mode().Modus(), CMD_DRAG_MODE);
        if (button) {
            EXPECT_FALSE(button->isChecked());
        }
        for (QToolButton* b : window->ToolPages().findChildren<QToolButton*>())
            EXPECT_FALSE(b->isChecked()) << b->toolTip().toStdString();
        EXPECT_EQ(window->StatusText(1), dragHint);
    }
    QString dragHint;
};

TEST_F(EscapeKey, EndsACommandStartedByItsToolButton)
{
    for (int cmd : {CMD_CIRCLE, CMD_STRETCH}) {
        SCOPED_TRACE(cmd);
        Tool(cmd);
        QToolButton* button = Button(cmd);
        ASSERT_TRUE(button->isChecked());
        ASSERT_NE(window->StatusText(1), dragHint);
        Esc();
        ExpectDragMode(button);
    }
}

TEST_F(EscapeKey, EndsACommandStartedFromTheMenuByTheKeysAndEveryCommandAfterIt)
{
    const struct {
        Qt::Key menu, item;
        int cmd;
    } cases[] = {
        {Qt::Key_K, Qt::Key_K, CMD_CIRCLE},    // Alt+K "Konstruieren", K "Kreis ..."
        {Qt::Key_I, Qt::Key_Z, CMD_STRETCH},   // Alt+I "Abbilden", Z "Objekt zentrisch strecken"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cmd);
        auto fromMenu = [&] {
            QTest::keyClick(window->windowHandle(), c.menu, Qt::AltModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu->windowHandle(), c.item);
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
            ASSERT_EQ(window->Mode().Modus(), c.cmd);
            ASSERT_TRUE(Button(c.cmd)->isChecked());
        };
        fromMenu();
        Esc();
        ExpectDragMode(Button(c.cmd));
        // Ended by a right click instead, then started by its button: Esc ends it as well.
        fromMenu();
        RightClick({5.0, 5.0});
        ExpectDragMode(Button(c.cmd));
        Tool(c.cmd);
        Esc();
        ExpectDragMode(Button(c.cmd));
    }
}

TEST_F(EscapeKey, EndsTheFlashbackAndARunningAnimation)
{
    for (double x : {1.0, 2.0, 3.0}) {
        auto P = std::make_unique<TGPoint>();
        P->Init(&D(), x, 1.0, true);
        D().InsertObject(std::move(P));
    }
    window->RunMenuCommand(CMD_FLASHBACK);
    ASSERT_EQ(window->Mode().Modus(), CMD_FLASHBACK);
    Esc();
    ExpectDragMode(nullptr);

    auto* N = static_cast<TGNumberObj*>(D().InsertObject(NewGeoObj<TGNumberObj>(&D(), 250, 0.0, 0.0, 5.0, true)));
    N->SetAniParams(0.0, 1.0, 5.0, 0.01);
    D().WriteAnimationSource(N);
    QApplication::processEvents();
    window->RefreshAnimationButtons();
    window->ToolPages().ShowPage(6);
    QToolButton* forward = window->ToolPages().Button(TSpBtn::SB_AniGoFD);
    forward->click();
    ASSERT_EQ(window->Mode().Modus(), CMD_ANI_FORWARD);
    ASSERT_TRUE(window->AnimationLoopActive());
    Esc();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->AnimationLoopActive(); }, 10000));
    const double stopped = N->AniValue();
    QApplication::processEvents();
    EXPECT_EQ(N->AniValue(), stopped);
    EXPECT_FALSE(D().AnimationRunning);
    ExpectDragMode(forward);
    D().IsDirty = false;
}

} // namespace
} // namespace mainwintest
