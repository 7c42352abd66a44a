// Reads colour arrays as they arrive from other players.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/ZDUtiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto colours = ZDUtiles::DeserializeColor(std::span<const std::uint8_t>(data, size));
    if (colours) {
        const auto again = ZDUtiles::Serialize(&*colours);
        if (!again || again->size() != 2 + 16 * colours->size()) __builtin_trap();
    }
    return 0;
}
