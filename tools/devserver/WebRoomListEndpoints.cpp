// The web room list: the room service's visible rooms of one application version as the
// game's web room records. Read from the room service only; nothing is stored.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/RoomServer.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Router.h"

namespace devserver {

namespace {

using Json = nlohmann::ordered_json;

// Turns a room property into JSON. Empty values and byte arrays become null, which Record takes as
// the sign to leave the property out. Floats are widened to double, so 0.1f is written as
// 0.10000000149011612.
Json ValueOf(const PropertyValue& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) return nullptr;
            else if constexpr (std::is_same_v<T, float>) return static_cast<double>(x);
            else return x;
        },
        v);
}

// Fills one record from the room's listing, with constants for the fields that are not taken from
// the room. The ordered JSON type writes fields in the order they are assigned here, so moving a
// line changes the output text.
Json Record(const platform::RoomHost::VisibleRoom& room) {
    Json props = Json::object();
    for (const auto& e : room.listing.customProperties) {
        // JSON object keys are strings, so properties under other key types are skipped.
        const auto* key = std::get_if<std::string>(&e.key);
        Json value = ValueOf(e.value);
        if (key && !value.is_null()) props[*key] = std::move(value);
    }
    Json options;
    options["MaxPlayers"] = room.listing.maxPlayers;
    options["LobbyId"] = "";
    options["LobbyType"] = 0;
    options["CustomProperties"] = std::move(props);
    options["EmptyRoomTTL"] = 0;
    options["PlayerTTL"] = 0;
    options["CheckUserOnJoin"] = false;
    options["DeleteCacheOnLeave"] = true;
    options["SuppressRoomEvents"] = false;
    Json j;
    // Carries the number of players in the room.
    j["ActorNr"] = room.listing.playerCount;
    j["AppVersion"] = room.version;
    j["AppId"] = room.app;
    j["CreateOptions"] = std::move(options);
    j["GameId"] = room.listing.name;
    j["Region"] = room.region;
    j["Type"] = "Create";
    j["UserId"] = "";
    j["Nickname"] = room.masterNick;
    return j;
}

// Versions must match exactly. Without a room service, or with no matching room, the reply is an
// empty array and not an error.
DevResponse GameList(const ServerState& state, const DevRequest& request) {
    if (!request.form.Has("photonVersion")) return DevResponse::Status(400, "missing field photonVersion");
    const std::string version = request.form.Get("photonVersion");
    Json list = Json::array();
    if (state.rooms)
        for (const auto& room : state.rooms->Rooms())
            if (room.version == version) list.push_back(Record(room));
    return DevResponse::Json(list.dump());
}

} // namespace

// The handler looks at the state on each request, so a room service set after registration is
// still used; the state must outlive the router's handlers.
void RegisterWebRoomListEndpoints(Router& router, ServerState& state) {
    router.Add("/ZantharDriftPhoton/photon/get_game_list.jsp",
               [&state](const DevRequest& request) { return GameList(state, request); });
}

} // namespace devserver
