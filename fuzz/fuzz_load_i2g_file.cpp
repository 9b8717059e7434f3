// fuzz-entry: IntergeoArchive
// Reads arbitrary bytes as an Intergeo archive: the zip wrapper with its entry caps, then the
// private entry or the construction. Each input ends in a result code with sound links.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "FuzzI2GCheck.h"
#include "files/IntergeoImport.h"

namespace planora::fuzz {

int IntergeoArchive(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    return CheckI2GRead([&](std::unique_ptr<TGeoObjListe>& drawing) {
        std::unique_ptr<TValTabData> valTab;
        return LoadI2GData(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), drawing,
                           valTab);
    });
}

} // namespace planora::fuzz
