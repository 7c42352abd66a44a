// Reads arbitrary text as a customisation snapshot; whatever reads writes a stream that reads
// back and writes the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "paint/TextureProjectorSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Logger::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TextureProjectorSnapshot first;
    if (!first.SetFromString(text)) return 0;
    const std::string written = first.GetString();
    TextureProjectorSnapshot second;
    if (!second.SetFromString(written)) __builtin_trap();
    if (second.GetString() != written) __builtin_trap();
    return 0;
}
