#pragma once
// The real main window offscreen, driven as a person drives it: tool buttons, and mouse events
// on the drawing area at positions from the drawing's world-to-screen transform.
#include "MainWinTestEnv.h"

#include "mainwin/DrawingArea.h"
#include "mainwin/ToolPages.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"

#include <QMouseEvent>
#include <QToolButton>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace mainwintest {

struct World {
    double x, y;
};

inline double Dist(World a, World b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline World Mid(World a, World b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
inline World Along(World a, World b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

class ByMouseTest : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        THauptfenster& w = Start();
        w.resize(900, 700);
        w.show();
        QApplication::processEvents();
    }
    TGeoObjListe& D() const { return *window->Drawing(); }
    QPoint Pixel(World p) const
    {
        int px = 0, py = 0;
        D().GetWinCoords(p.x, p.y, px, py);
        return {px, py};
    }
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TDrawingArea& area = window->PaintBox1();
        QMouseEvent event(type, QPointF(at), area.mapToGlobal(QPointF(at)), button, held, modifiers);
        QApplication::sendEvent(&area, &event);
    }
    void Click(World p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = Pixel(p);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void DoubleClick(World p)
    {
        const QPoint at = Pixel(p);
        Click(p);
        Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    void RightClick(World p)
    {
        const QPoint at = Pixel(p);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    }
    void Drag(World from, World to)
    {
        Send(QEvent::MouseMove, Pixel(from), Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, Pixel(from), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            Send(QEvent::MouseMove, Pixel(Along(from, to, i / 4.0)), Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, Pixel(to), Qt::LeftButton, Qt::NoButton);
    }
    // Null for a command that has no tool button (a menu command).
    QToolButton* Button(int cmd) const
    {
        THauptfenster& w = *window;
        const TSpBtn btn = w.SpBtnDataList().GetSpeedBtnFromCommand(cmd);
        return btn == TSpBtn::None ? nullptr : w.ToolPages().Button(btn);
    }
    // Presses the tool button of cmd on its page; the command waits for its inputs.
    void Tool(int cmd)
    {
        THauptfenster& w = *window;
        w.ToolPages().ShowPage(w.SpBtnDataList().GetToolPageFromCommand(cmd));
        QToolButton* button = Button(cmd);
        ASSERT_NE(button, nullptr) << cmd;
        ASSERT_TRUE(button->isEnabled()) << cmd;
        button->click();
        ASSERT_EQ(w.Mode().Modus(), cmd);
    }
    // The object the last command made (the end of the valid part).
    TGeoObj* Made(const char* cls) const
    {
        TGeoObj* GO = D().Items(D().LastValidObjIndex);
        EXPECT_TRUE(GO->IsKindOf(cls)) << GO->GetClassInfo().name << " instead of " << cls;
        return GO;
    }
    static World At(const TGeoObj* P) { return {P->X, P->Y}; }
    // The valid objects of exactly class T, in list order.
    template <class T>
    [[nodiscard]] std::vector<T*> ValidOf() const
    {
        std::vector<T*> found;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            if (D().Items(i)->IsExactly<T>())
                found.push_back(static_cast<T*>(D().Items(i)));
        return found;
    }
    // Presses the tool button of cmd, then clicks the points.
    void Clicks(int cmd, std::initializer_list<World> points)
    {
        Tool(cmd);
        for (World p : points)
            Click(p);
    }
};

} // namespace mainwintest
