// Server time and country: the server's clock in epoch milliseconds, and the player's
// country record, whose code comes from the state file "country.json".
#include <nlohmann/json.hpp>
#include <string>

#include "engine/WallClock.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

std::string DefaultCountry() { return "{\n  \"cc\": \"GB\"\n}\n"; }

DevResponse CountryReply(const StateStore& state) {
    // With exceptions turned off, malformed text parses to a discarded value instead of throwing;
    // is_object() is false for it, so cc stays empty.
    const auto stored = nlohmann::json::parse(state.Load("country.json", DefaultCountry(), &StateStore::IsJsonObject),
                                              nullptr, false);
    std::string cc;
    // The order matters: contains() guards the const lookup, which must not be given a missing
    // key, and is_string() guards get(), which would throw on another type. {"cc": 44} therefore
    // replies with an empty cc.
    if (stored.is_object() && stored.contains("cc") && stored["cc"].is_string()) cc = stored["cc"].get<std::string>();
    // ordered_json writes keys in insertion order; plain json would sort them.
    nlohmann::ordered_json j;
    j["start_ip"] = "127.0.0.0";
    j["end_ip"] = "127.255.255.255";
    j["rr"] = "";
    j["assigned"] = "";
    j["cc"] = cc;
    j["ccc"] = "";
    j["name"] = "";
    return DevResponse::Json(j.dump() + "\n");
}

} // namespace

void RegisterRoomEndpoints(Router& router, ServerState& server) {
    StateStore& state = server.files;
    router.Add(kServerBase + "get_time.jsp", [](const DevRequest&) {
        return DevResponse::Text(std::to_string(engine::WallClock::EpochMilliseconds()));
    });
    // The handler keeps a reference, so the ServerState must outlive the router's use of it.
    router.Add(kServerBase + "get_country.jsp", [&state](const DevRequest&) { return CountryReply(state); });
}

} // namespace devserver
