// The shared replays of the main server: "get_replay.jsp" answers the session image a player
// shared, chosen by the posted user id and crc, and "get_top_replays.jsp" the favourites most
// liked. The stand-in keeps the images under "replays/" with names of its own, listed in the
// database by user id and crc; a name never comes from the request.
#include <string>

#include "engine/AtomicFile.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/ReplayReplies.h"
#include "tools/devserver/ReplayTables.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

const std::string kFolder = "replays/";
constexpr int kTopReplays = 50;
constexpr std::size_t kMaxJournalBody = 4u * 1024u * 1024u;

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

// The favourites most liked, with whether the asking player liked each.
DevResponse TopReplays(const StateStore& state, Database& db, const DevRequest& request) {
    const std::string asker = request.form.Get("userID");
    if (asker.empty()) return DevResponse::Json(R"({"replaies":[],"error":"missing field userID"})");
    std::string body;
    if (!db.Read([&] {
            body = TopReplaysReply(db, state, asker, kTopReplays);
            return true;
        }))
        return DevResponse::Json(R"({"replaies":[],"error":"cannot read the replays"})");
    return DevResponse::Json(body);
}

} // namespace

void RegisterReplayEndpoints(Router& router, ServerState& state) {
    router.Add(kServerBase + "get_replay.jsp", [&state](const DevRequest& r) { return GetReplay(state.files, state.db, r); });
    // A journal may carry a favourite of up to 1,024 KB with its thumbnail.
    router.LimitBody(kServerBase + "PostGameData", kMaxJournalBody);
    router.Add(kServerBase + "get_top_replays.jsp", [&state](const DevRequest& r) { return TopReplays(state.files, state.db, r); });
}

} // namespace devserver
