// The sign-in and player endpoints: id verification, ban information, the player's name,
// the heartbeat, the weekly time event and the splash advert with its picture.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/AtomicFile.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/PlayerTables.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

const std::string kAdvertFile = "advert.json";         // the advert reply served as it is
const std::string kAdvertPicture = "advert_picture.jpg";
const std::string kIdSeparator = "_#$_";

DevResponse VerifyId(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"token", "userID", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    if (request.form.Get("token").empty()) return ErrorReply("error", "no token");
    const std::string id = request.form.Get("userID");
    std::string granted = id;
    if (auto mapped = FindVerifiedId(db, id); mapped && !mapped->empty()) granted = *mapped;
    ordered j;
    j["userID"] = granted;
    j["error"] = "";
    return DevResponse::Json(j.dump());
}

DevResponse PlayerInfo(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "bundle", "myID"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string withBundle = request.form.Get("userID");
    const std::string plain = withBundle.substr(0, withBundle.find(kIdSeparator));
    for (const std::string& key : {withBundle, plain}) {
        if (auto name = FindPlayerName(db, key); name && !name->empty()) {
            ordered j;
            j["name"] = *name;
            j["avatar_url"] = "";
            j["country_code"] = "";
            j["replay_thumbnail"] = "";
            j["replay_hash"] = 0;
            j["replay_like"] = 0;
            j["error"] = "";
            return DevResponse::Json(j.dump());
        }
    }
    return ErrorReply("error", "no name stored for this player");
}

// Milliseconds from now to the next Monday 00:00 UTC.
long long MillisecondsToNextMonday() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const auto today = floor<days>(now);
    const weekday day{sys_days(today)};
    const int ahead = (8 - static_cast<int>(day.iso_encoding())) % 7;
    const auto next = sys_days(today) + days(ahead == 0 ? 7 : ahead);
    return duration_cast<milliseconds>(next - now).count();
}

DevResponse TimeEvent(const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "accessToken", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    ordered j;
    j["now"] = "";
    j["nextDay"] = "";
    j["nextWeek"] = std::to_string(MillisecondsToNextMonday());
    j["nextMonth"] = "";
    j["last_score"] = 0;
    j["last_friend_rank"] = 0;
    j["last_country_rank"] = 0;
    j["last_overall_rank"] = 0;
    j["lastWeekOverall"] = ordered::array();
    j["lastWeekCountry"] = ordered::array();
    j["lastWeekFriends"] = ordered::array();
    return DevResponse::Json(j.dump());
}

} // namespace

void RegisterPlayerEndpoints(Router& router, ServerState& server) {
    StateStore& state = server.files;
    Database& db = server.db;
    state.EnsureDefault(kAdvertFile, "{\n  \"error\": \"no advert\"\n}\n");
    router.Add(kStoreVerificationBase + "verify_id.jsp", [&db](const DevRequest& r) { return VerifyId(db, r); });
    router.Add(kMessagingBase + "get_ban_info.jsp", [](const DevRequest& request) {
        const std::string missing = MissingField(request.form, {"userID", "bundle"});
        if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
        return DevResponse::Json(R"({"banned":false,"message":"","timeRemain":"0"})");
    });
    router.Add(kServerBase + "get_player_info.jsp", [&db](const DevRequest& r) { return PlayerInfo(db, r); });
    router.Add(kInformationBase + "heart_beat.jsp", [](const DevRequest&) {
        return DevResponse::Json(R"({"refresh":60,"error":""})");
    });
    router.Add(kServerBase + "get_time_event.jsp", [](const DevRequest& r) { return TimeEvent(r); });
    router.Add(kServerBase + "get_hybrid_info.jsp", [&state](const DevRequest&) {
        return DevResponse::Json(state.Load(kAdvertFile, "{\"error\": \"no advert\"}", &StateStore::IsJsonObject));
    });
    // The advert's picture; an advert names it as serverImageUrl.
    router.Add(kServerBase + kAdvertPicture, [&state](const DevRequest&) {
        std::string bytes;
        if (!engine::AtomicFile::ReadAll(state.PathOf(kAdvertPicture), bytes) || bytes.empty()) return DevResponse::Status(404);
        DevResponse response = DevResponse::Text(bytes);
        response.contentType = "image/jpeg";
        return response;
    });
}

} // namespace devserver
