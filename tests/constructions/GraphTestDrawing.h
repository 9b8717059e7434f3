#pragma once
// The drawing of the graph and area tests: the primitives' drawing (window 400 x 300 at 50 pixels
// per cm, x from -4 to 4, y from -3 to 3) with the derived classes registered.
#include "constructions/DerivedClasses.h"
#include "constructions/GFunktion.h"
#include "constructions/GIntArea.h"
#include "model/GTermObj.h"
#include "primitives/PrimTestUtil.h"
#include "primitives/GTermPoint.h"
#include "primitives/RegisterPrimitives.h"

namespace graphtest {

using namespace planora;

template <class Base>
class GraphDrawing : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        RegisterTermPrimitiveClasses();
        RegisterDerivedClasses();
    }
    TGFunktion* Graph(const QString& term)
    {
        auto* F = this->template Add<TGFunktion>(term);
        F->WriteShowsAlways(true);
        return F;
    }
    // Screen x of the world x.
    int ScreenX(double x) const
    {
        int wx = 0, wy = 0;
        this->list->GetWinCoords(x, 0, wx, wy);
        return wx;
    }
};

} // namespace graphtest
