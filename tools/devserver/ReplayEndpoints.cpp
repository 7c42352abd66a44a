// The shared replays of the main server: "get_replay.jsp" answers the session image a player
// shared, chosen by the posted user id and crc. The stand-in keeps the images under
// "replays/" with names of its own, listed in an index by user id and crc; a name never comes
// from the request.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/AtomicFile.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

const std::string kIndexFile = "shared_replays.json";   // {"user id": {"crc": "file name"}}
const std::string kFolder = "replays/";

bool PlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

DevResponse GetReplay(const StateStore& state, const DevRequest& request) {
    const std::string user = request.form.Get("userID");
    const std::string crc = request.form.Get("crc");
    if (user.empty() || crc.empty()) return DevResponse::Status(404, "no such replay");
    const auto index = ordered::parse(state.Load(kIndexFile, "{}\n", &StateStore::IsJsonObject), nullptr, false);
    if (!index.is_object()) return DevResponse::Status(404, "no such replay");
    const auto mine = index.find(user);
    if (mine == index.end() || !mine->is_object()) return DevResponse::Status(404, "no such replay");
    const auto entry = mine->find(crc);
    if (entry == mine->end() || !entry->is_string() || !PlainName(entry->get<std::string>()))
        return DevResponse::Status(404, "no such replay");
    std::string bytes;
    if (!engine::AtomicFile::ReadAll(state.PathOf(kFolder + entry->get<std::string>()), bytes))
        return DevResponse::Status(404, "no such replay");
    DevResponse reply;
    reply.body = std::move(bytes);
    reply.contentType = "application/octet-stream";
    return reply;
}

} // namespace

void RegisterReplayEndpoints(Router& router, StateStore& state) {
    state.EnsureDefault(kIndexFile, "{}\n");
    router.Add(kServerBase + "get_replay.jsp", [&state](const DevRequest& r) { return GetReplay(state, r); });
}

} // namespace devserver
