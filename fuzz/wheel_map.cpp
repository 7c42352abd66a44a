// A wheel's mapping file is outside bytes: any of them read as a whole map or as a failure
// with an empty one, never past the end; a map that loads writes back to bytes that load to
// the same map.
#include <cstdint>
#include <cstdlib>

#include "car/wheel_device/SaveLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const SaveData read = SaveLoad::Deserialize(data, size);
    if (read.error) {
        if (!read.inputMap.empty()) std::abort();
        return 0;
    }
    if (read.inputMap.size() != static_cast<std::size_t>(GameOptions::kInputTypeCount)) std::abort();
    const auto bytes = SaveLoad::Serialize(read);
    const SaveData again = SaveLoad::Deserialize(bytes.data(), bytes.size());
    if (again.error || again.inputMap != read.inputMap) std::abort();
    return 0;
}
