// fuzz-entry: LoadMakroFile
// Reads arbitrary bytes as a macro file from memory into a drawing with a coordinate system, with
// every class registered as the editor registers them. Each input ends in a result code or a
// reported syntax error, never in a crash; a macro that was read is written back, replayed on
// new points where its start steps ask for points, and freed with the drawing.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "constructions/Makro.h"
#include "files/MakroFile.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"

namespace planora::fuzz {

namespace {

// Binds every start step that expects a point to a new point, then runs the macro.
void ReplayOnPoints(TGeoObjListe& drawing, TMakro& M)
{
    M.Reset(&drawing);
    int cmd = -1;
    for (int guard = 0; guard < M.Count() && M.GetMakroCmd4Input(&cmd) != nullptr; ++guard) {
        if (M.Cmd(cmd)->ExpType() != 29)
            return;
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&drawing, guard * 0.7 - 2.0, 1.0 - guard * 0.3, true);
        drawing.InsertObject(std::move(P))->SetAsStartObject4MacroRun(0, cmd);
    }
    M.RunIt(0);
}

} // namespace

int LoadMakroFile(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    const UiServiceGuard guard(ui);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto drawing = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    drawing->InitCoordSys(300, 200, TRect(0, 0, 600, 400), 0, true);
    try {
        if (LoadMakroData(bytes, QStringLiteral("fuzz.mak"), *drawing) == mfLoaded) {
            QByteArray out;
            (void)BuildMakroFileBytes(*drawing, 0, QDateTime(), out);
            ReplayOnPoints(*drawing, *MakroListOf(*drawing).Items(0));
        }
    } catch (const PlanoraError&) {
        // a syntax error of the document
    }
    drawing.reset();
    return 0;
}

} // namespace planora::fuzz
