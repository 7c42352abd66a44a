// The scheduled-events reply: any text is refused or gives at most one running event per
// listed event, the same for the same time.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "startup/RamadanManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::int64_t now = 0;
    std::memcpy(&now, data, sizeof now);
    const std::string text(reinterpret_cast<const char*>(data) + 8, size - 8);
    auto running = RamadanManager::RunningEvents(text, now);
    if (!running) return 0;
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("Events") || !j["Events"].is_array()) std::abort();
    if (running->Events.size() > j["Events"].size()) std::abort();
    auto again = RamadanManager::RunningEvents(text, now);
    if (!again || again->Events.size() != running->Events.size()) std::abort();
    return 0;
}
