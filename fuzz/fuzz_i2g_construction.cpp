// fuzz-entry: IntergeoConstruction
// Reads arbitrary text as an Intergeo construction document: elements, coordinates and every
// constraint of the table, with the faults of hand-written files (cycles, ids given twice,
// missing inputs). Each input ends in a result code with sound links.
#include "FuzzEngine.h"
#include "FuzzEntries.h"
#include "FuzzI2GCheck.h"
#include "files/IntergeoImport.h"

namespace planora::fuzz {

int IntergeoConstruction(const std::uint8_t* data, std::size_t size)
{
    StartEngineOnce();
    return CheckI2GRead([&](std::unique_ptr<TGeoObjListe>& drawing) {
        return ReadI2GConstruction(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                                   drawing);
    });
}

} // namespace planora::fuzz
