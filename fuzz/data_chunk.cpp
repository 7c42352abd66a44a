// Reads arbitrary text as a data-chunk dump, then its own dump again (values are not
// escaped, so a value ending in "-key" does not read back whole).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/DataChunk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DataChunk chunk("fuzz", DataChunk::SaveType::SaveMemory);
    chunk.Set(text);
    const std::string dump = chunk.Dump();
    DataChunk copy("copy", DataChunk::SaveType::SaveMemory);
    copy.Set(dump);
    if (copy.Count() > chunk.Count()) __builtin_trap();
    return 0;
}
