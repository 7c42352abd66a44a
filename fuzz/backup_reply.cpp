// Reads arbitrary text as the "get.jsp" reply of the customisation backup; a reply that reads
// writes back as one that reads to the same error and pairs.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "paint/ServerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Logger::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto reply = ServerPrefs::ReadReply(text, why);
    std::string accepted;
    ServerPrefs::SaveAccepted(text, accepted);
    if (!reply) return 0;
    std::vector<ServerPrefsPair> pairs;
    for (const auto& [key, value] : reply->Data) pairs.push_back({key, value});
    nlohmann::ordered_json j;
    j["Error"] = reply->Error;
    j["Data"] = nlohmann::ordered_json::parse(ServerPrefs::DataField(pairs));
    const auto back = ServerPrefs::ReadReply(j.dump(), why);
    if (!back || back->Error != reply->Error || back->Data != reply->Data) __builtin_trap();
    return 0;
}
