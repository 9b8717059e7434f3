// libFuzzer's entry of one target; the build names the target's function in PLANORA_FUZZ_ENTRY.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return planora::fuzz::PLANORA_FUZZ_ENTRY(data, size);
}
