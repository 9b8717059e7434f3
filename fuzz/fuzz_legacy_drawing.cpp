// fuzz-entry: LegacyDrawing
// Reads arbitrary bytes as a drawing of the old binary generations. Each input ends in a result
// code with sound links, and the drawing can be recomputed, written and freed.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "FuzzI2GCheck.h"
#include "files/LegacyGeoFile.h"

namespace planora::fuzz {

int LegacyDrawing(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    return CheckI2GRead([&](std::unique_ptr<TGeoObjListe>& drawing) {
        return LoadLegacyGeoData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                                 drawing);
    });
}

} // namespace planora::fuzz
