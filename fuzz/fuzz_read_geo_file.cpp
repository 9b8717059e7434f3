// fuzz-entry: ReadGeoFile
// Reads arbitrary bytes as a construction file from memory: plain XML, the compressed form and
// every head in between, with every class registered as the editor registers them, so that each
// element reaches its own reader. Each input must end in a result code, never in a crash, a hang
// or an allocation beyond the declared caps; what was read has sound links, is written back and
// freed.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "files/FileIO.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"  // TValTabData

#include <cstdio>
#include <cstdlib>

namespace planora::fuzz {

int ReadGeoFile(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    const UiServiceGuard guard(ui);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto drawing = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    std::unique_ptr<TValTabData> valTab;
    (void)ReadGeoData(bytes, drawing, valTab).Code();
    if (drawing) {
        // Whatever the file said, the links of what was read are sound, or releasing it could
        // touch a freed object.
        const QStringList faults = drawing->CheckLinks();
        if (!faults.isEmpty()) {
            std::fprintf(stderr, "unsound links after reading: %s\n", qPrintable(faults.join(QStringLiteral("; "))));
            std::abort();
        }
        QByteArray out;
        (void)BuildGeoFileBytes(*drawing, valTab.get(), false, 0, out);
    }
    drawing.reset();
    return 0;
}

} // namespace planora::fuzz
