// The shared replays of the main server: "get_replay.jsp" answers the session image a player
// shared, chosen by the posted user id and crc. The stand-in keeps the images under
// "replays/" with names of its own, listed in the database by user id and crc; a name never
// comes from the request.
#include <string>

#include "engine/AtomicFile.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/ReplayTables.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {


const std::string kFolder = "replays/";

bool PlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}

DevResponse GetReplay(const StateStore& state, Database& db, const DevRequest& request) {
    const std::string user = request.form.Get("userID");
    const std::string crc = request.form.Get("crc");
    if (user.empty() || crc.empty()) return DevResponse::Status(404, "no such replay");
    const auto file = FindSharedReplay(db, user, crc);
    if (!file || !PlainName(*file)) return DevResponse::Status(404, "no such replay");
    std::string bytes;
    if (!engine::AtomicFile::ReadAll(state.PathOf(kFolder + *file), bytes))
        return DevResponse::Status(404, "no such replay");
    DevResponse reply;
    reply.body = std::move(bytes);
    reply.contentType = "application/octet-stream";
    return reply;
}

} // namespace

void RegisterReplayEndpoints(Router& router, ServerState& state) {
    router.Add(kServerBase + "get_replay.jsp", [&state](const DevRequest& r) { return GetReplay(state.files, state.db, r); });
}

} // namespace devserver
