#pragma once
// The file drawing for the tests of arcs, three-point and mapped circles, with a helper that
// places the mouse.
#include "FileTestDrawing.h"

#include "primitives/GArc.h"
#include "primitives/GCircle3P.h"
#include "primitives/GMappedCircle.h"

namespace arctest {

using namespace planora;

class ArcDrawing : public primtest::FileDrawing {
protected:
    // Moves the mouse to the world point (x, y) as the drawing sees it.
    void MouseAt(double x, double y)
    {
        int wx = 0, wy = 0;
        list->GetWinCoords(x, y, wx, wy);
        list->WriteLastMousePos(TPoint{wx, wy});
    }
};

} // namespace arctest
