// fuzz-entry: LoadMakroFile
// Reads arbitrary bytes as a macro file from memory into a drawing with a coordinate system, with
// every class registered as the editor registers them. Each input ends in a result code or a
// reported syntax error, never in a crash; a macro that was read is written back, replayed on
// new points where its start steps ask for points, and freed with the drawing.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "FuzzMacroReplay.h"
#include "constructions/Makro.h"
#include "files/MakroFile.h"
#include "model/GeoObjListe.h"
#include "platform/Errors.h"
#include "platform/UiService.h"

namespace planora::fuzz {

int LoadMakroFile(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    const UiServiceGuard guard(ui);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::unique_ptr<TGeoObjListe> drawing = MacroTargetDrawing();
    try {
        if (LoadMakroData(bytes, QStringLiteral("fuzz.mak"), *drawing) == mfLoaded) {
            QByteArray out;
            (void)BuildMakroFileBytes(*drawing, 0, QDateTime(), out);
            ReplayOnPoints(*drawing, *MakroListOf(*drawing).Items(0), 0);
        }
    } catch (const PlanoraError&) {
        // a syntax error of the document
    }
    drawing.reset();
    return 0;
}

} // namespace planora::fuzz
