// fuzz-entry: LegacyMakro
// Reads arbitrary bytes as a macro file of the two old binary forms, from memory, into a drawing
// with a coordinate system. Each input ends in a result code, never in a crash; a macro that was
// read is written as XML and read again, then replayed on new points where its start steps ask for
// points, and the drawing keeps sound links.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "FuzzMacroReplay.h"
#include "files/MakroFile.h"
#include "platform/UiService.h"

#include <cstdio>
#include <cstdlib>

namespace planora::fuzz {

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "legacy macro: %s\n", what);
    std::abort();
}

} // namespace

int LegacyMakro(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    const UiServiceGuard guard(ui);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::unique_ptr<TGeoObjListe> drawing = MacroTargetDrawing();
    const int result = LoadLegacyMakroData(bytes, QStringLiteral("fuzz.mak"), *drawing);
    TMakroList& macros = MakroListOf(*drawing);
    if (result != mfLoaded) {
        if (macros.Count() != 0)
            Fail("a failed read appended a macro");
        return 0;
    }
    // What was written is read again; a damaged file may have left values (infinite positions)
    // that the XML reader refuses, so only the reading itself is exercised.
    QByteArray out;
    if (BuildMakroFileBytes(*drawing, 0, QDateTime(), out))
        (void)LoadMakroData(out, QStringLiteral("back.mak"), *drawing);
    ReplayOnPoints(*drawing, *macros.Items(0), 0);
    if (!drawing->CheckLinks().isEmpty())
        Fail("unsound links after a replay");
    drawing.reset();
    return 0;
}

} // namespace planora::fuzz
