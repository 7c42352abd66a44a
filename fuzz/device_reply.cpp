// The device-information reply: any text reads as none or as a record with its details.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "startup/QualityManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto reply = QualityManager::ReadQualityReplay(text);
    if (!reply) return 0;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("Details") || j["Details"].is_null()) std::abort();
    const int level = QualityManager::LevelFor(reply->Details.DeviceQuality);
    if (level < 0 || level > 3) std::abort();
    return 0;
}
