// Reads arbitrary bytes as a construction file from memory: plain XML, the compressed form and
// every head in between. Each input must end in a result code, never in a crash, a hang or an
// allocation beyond the declared caps.
#include "constructions/Placeholder.h"
#include "files/FileIO.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

using namespace planora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static ScriptedUiService ui;
    static bool once = [] {
        ui.SetFailureHandler([](const QString&) {});
        SetUi(&ui);
        RegisterGeoClasses();
        RegisterPlaceholderClasses();
        RegisterFileTexts();
        return true;
    }();
    (void)once;
    ui.Reset();
    ui.SetFailureHandler([](const QString&) {});
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    auto drawing = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    std::unique_ptr<TValTabData> valTab;
    const TGeoReadResult r = ReadGeoData(bytes, drawing, valTab);
    (void)r.Code();
    if (r.Succeeded() && drawing) {
        QByteArray out;
        (void)BuildGeoFileBytes(*drawing, valTab.get(), false, 0, out);
    }
    return 0;
}
