// The settings server's reply: any body reads as absent, as not a record, or as a reply
// that written back as JSON reads again to the same reply. Applying it never throws.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "inhouse/ServerAppConfig.h"

using QVStandardExt::ServerAppConfig;

namespace {

std::string WriteBack(const ServerAppConfig::Reply& reply) {
    nlohmann::json j;
    j["Error"] = reply.Error;
    j["Configs"] = nlohmann::json::array();
    for (const auto& c : reply.Configs) j["Configs"].push_back({{"Name", c.Name}, {"Value", c.Value}});
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Same(const ServerAppConfig::Reply& a, const ServerAppConfig::Reply& b) {
    if (a.Error != b.Error || a.Configs.size() != b.Configs.size()) return false;
    for (std::size_t i = 0; i < a.Configs.size(); ++i)
        if (a.Configs[i].Name != b.Configs[i].Name || a.Configs[i].Value != b.Configs[i].Value) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Logger::SetConsoleEnabled(false), true);
    (void)quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    ServerAppConfig::Reply reply;
    if (ServerAppConfig::ReadReply(body, reply) == ServerAppConfig::ReplyRead::Read) {
        const std::string back = WriteBack(reply);
        ServerAppConfig::Reply again;
        if (ServerAppConfig::ReadReply(back, again) != ServerAppConfig::ReplyRead::Read) std::abort();
        if (!Same(reply, again)) std::abort();
    }
    ServerAppConfig::ApplyReply(body);
    if (!ServerAppConfig::IsReady && !ServerAppConfig::Configs.empty()) std::abort();
    ServerAppConfig::ResetForTests();
    return 0;
}
