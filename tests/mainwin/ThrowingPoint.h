#pragma once
// A point whose painting fails while armed, on every output but the screen: it shows how an
// output command leaves the window when the drawing throws in the middle of it.
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"

#include <stdexcept>

namespace mainwintest {

class TThrowingPoint : public planora::TGPoint {
public:
    static inline bool armed = false;
    void DrawIt() override
    {
        if (armed && ObjList && ObjList->OutputStatus() != planora::TOutputStatus::outScreen)
            throw std::runtime_error("Zeichenfehler");
        TGPoint::DrawIt();
    }
};

// Arms the points for one scope.
struct ArmedPoints {
    ArmedPoints() { TThrowingPoint::armed = true; }
    ~ArmedPoints() { TThrowingPoint::armed = false; }
};

} // namespace mainwintest
