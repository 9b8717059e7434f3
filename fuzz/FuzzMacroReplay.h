#pragma once
// What the macro targets share: the drawing they read into, and a replay of what was read on new
// points where its start steps ask for points.
#include "constructions/Makro.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"

namespace planora::fuzz {

// An empty drawing with its coordinate system, as a macro file is read into.
inline std::unique_ptr<TGeoObjListe> MacroTargetDrawing()
{
    auto drawing = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    drawing->InitCoordSys(300, 200, TRect(0, 0, 600, 400), 0, true);
    return drawing;
}

// Binds every start step that expects a point to a new point, then runs macro makNum.
inline void ReplayOnPoints(TGeoObjListe& drawing, TMakro& M, int makNum)
{
    M.Reset(&drawing);
    int cmd = -1;
    for (int guard = 0; guard < M.Count() && M.GetMakroCmd4Input(&cmd) != nullptr; ++guard) {
        if (M.Cmd(cmd)->ExpType() != 29)
            return;
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&drawing, guard * 0.7 - 2.0, 1.0 - guard * 0.3, true);
        drawing.InsertObject(std::move(P))->SetAsStartObject4MacroRun(makNum, cmd);
    }
    M.RunIt(makNum);
}

} // namespace planora::fuzz
