// A locus started from the menu bar by the keys (Alt+U, then O, with Alt let go inside the open
// menu) and by the mouse: both are dynamic loci that follow the free point of their generator.
#include "ByMouseTestEnv.h"
#include "MenuKeysTestEnv.h"
#include "support_main/TestPaths.h"

#include "constructions/GLocLine.h"
#include "platform/Settings.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cmath>
#include <functional>
#include <numbers>

namespace mainwintest {
namespace {

QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

class LocusByKeys : public ByMouseTest {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        Settings().LocLinesToStdCurves = false;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/locus-keyboard-start.geo"));
    }

public:
    // The locus tool from the menu as the user reaches it with the keys: Alt goes down on the
    // window, U opens "Kurven", Alt comes up while the menu has the keyboard, then O.
    void StartByKeys()
    {
        // Through the window system's key path, as the keys of a keyboard come.
        QTest::keyPress(window->windowHandle(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyPress(window->windowHandle(), Qt::Key_U, Qt::AltModifier);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr);
        QTest::keyRelease(menu->windowHandle(), Qt::Key_U, Qt::AltModifier);
        QTest::keyClick(menu->windowHandle(), Qt::Key_O);
    }
    void StartByMouse()
    {
        QMenuBar& bar = *window->menuBar();
        QAction* title = ActionTitled(bar, QStringLiteral("K&urven"));
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, bar.actionGeometry(title).center());
        ASSERT_TRUE(QTest::qWaitFor([] { return OpenMenu() != nullptr; }, 5000));
        QMenu* menu = OpenMenu();
        QAction* item = ActionTitled(*menu, QStringLiteral("&Ortslinie eines Punktes aufzeichnen"));
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
    }
protected:
    // P dragged once round its circle about c with radius r.
    void DragRound(TGeoObj* P, World c, double r)
    {
        const double a0 = std::atan2(P->Y - c.y, P->X - c.x);
        Send(QEvent::MouseMove, Pixel(At(P)), Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, Pixel(At(P)), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 36; ++i) {
            const double a = a0 + i * 2 * std::numbers::pi / 36;
            Send(QEvent::MouseMove, Pixel({c.x + r * std::cos(a), c.y + r * std::sin(a)}), Qt::NoButton,
                 Qt::LeftButton);
        }
        Send(QEvent::MouseButtonRelease, Pixel(At(P)), Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(LocusByKeys, LocusFromTheKeysIsDynamicAsFromTheMouse)
{
    struct Case {
        const char* what;
        void (LocusByKeys::*start)();
    };
    for (const Case& c : {Case{"Alt+U, then O", &LocusByKeys::StartByKeys},
                          Case{"Kurven clicked, then the item", &LocusByKeys::StartByMouse}}) {
        SCOPED_TRACE(c.what);
        TGeoObj* P = D().GetGeoObjByName(QStringLiteral("P3"));
        TGeoObj* Q = D().GetGeoObjByName(QStringLiteral("P4"));
        TGeoObj* M = D().GetGeoObjByName(QStringLiteral("P5"));
        const auto* circle = D().GetGeoObjByName(QStringLiteral("k1"));
        ASSERT_TRUE(P && Q && M && circle);
        const World centre = At(circle->Parent[0]);
        const double r = Dist(centre, At(circle->Parent[1]));
        (this->*c.start)();
        ASSERT_EQ(window->Mode().Modus(), CMD_LOCUS);
        EXPECT_FALSE(window->Mode().LocusAltStart);
        Click(At(M));
        DragRound(P, centre, r);
        const auto loci = ValidOf<TGLocLine>();
        ASSERT_EQ(loci.size(), 1u);
        EXPECT_TRUE(loci[0]->ReadIsDynamic());
        // Q moved: the locus is the circle about the midpoint of the centre and Q, half as wide.
        Drag(At(Q), {At(Q).x - 3, At(Q).y - 1});
        const World locusCentre = Mid(centre, At(Q));
        int checked = 0;
        for (int i = 0; i < loci[0]->points.Count(); ++i)
            if (const TVector3* s = loci[0]->points.GetItem(i); s->X < LocusGapCoord) {
                EXPECT_NEAR(Dist({s->X, s->Y}, locusCentre), r / 2, 1e-6) << i;
                ++checked;
            }
        EXPECT_GT(checked, 3);
        window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/locus-keyboard-start.geo"));
    }
}

} // namespace
} // namespace mainwintest
