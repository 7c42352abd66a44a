// The sign-in and player endpoints: id verification, ban information, the player's name,
// the heartbeat, the weekly time event and the splash advert with its picture.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/AtomicFile.h"
#include "engine/ImageCodec.h"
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
// Serves as the file name in the store, the last part of the picture's route and the end of the
// address Advert builds, so the three change together.
const std::string kAdvertPicture = "advert_picture.jpg";
const std::string kIdSeparator = "_#$_";

// The id asked for is granted unchanged unless a non-empty game id is stored for it; an empty
// mapping counts as none.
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

// A stored name or an avatar is enough for a reply, and an error is given when both are absent.
// The country and replay fields are fixed values.
DevResponse PlayerInfo(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "bundle", "myID"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string withBundle = request.form.Get("userID");
    // "p7_#$_app" gives "p7". Without the separator find returns npos, so plain is the whole text
    // and both lookup keys are the same.
    const std::string plain = withBundle.substr(0, withBundle.find(kIdSeparator));
    std::optional<std::string> name;
    std::string avatar;
    // A name under the full id wins over one under the plain id, and an empty name is passed over.
    // The avatar is looked up by the plain id.
    db.Read([&] {
        for (const std::string& key : {withBundle, plain})
            if (auto stored = FindPlayerName(db, key); stored && !stored->empty()) {
                name = stored;
                break;
            }
        avatar = AvatarAddress(db, request, plain);
        return true;
    });
    if (!name && avatar.empty()) return ErrorReply("error", "no name stored for this player");
    ordered j;
    j["name"] = name.value_or("");
    j["avatar_url"] = avatar;
    j["country_code"] = "";
    j["replay_thumbnail"] = "";
    j["replay_hash"] = 0;
    j["replay_like"] = 0;
    j["error"] = "";
    return DevResponse::Json(j.dump());
}

// Milliseconds from now to the next Monday 00:00 UTC.
long long MillisecondsToNextMonday() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const auto today = floor<days>(now);
    const weekday day{sys_days(today)};
    // iso_encoding runs from 1 for Monday to 7 for Sunday: Wednesday gives (8 - 3) % 7 = 5 days,
    // Sunday gives 1 and Monday gives 0.
    const int ahead = (8 - static_cast<int>(day.iso_encoding())) % 7;
    // On a Monday, even at 00:00 exactly, the target is the Monday after, so the result stays
    // above 0 and is at most 604800000.
    const auto next = sys_days(today) + days(ahead == 0 ? 7 : ahead);
    return duration_cast<milliseconds>(next - now).count();
}

// Of the values in the reply just nextWeek is computed, and it is sent as text; the scores, ranks
// and lists are fixed at zero or empty.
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

// The stand-in's own advert: its picture is the picture page of the host asked.
std::string DefaultAdvert() {
    nlohmann::ordered_json j;
    j["name"] = "Brimhalt Rally Weekend";
    j["release"] = true;
    j["version"] = "1";
    j["url"] = "https://example.com/brimhalt/rally-weekend";
    j["text"] = "Double coins all weekend";
    // Empty text here makes Advert fill in the address; an address written in the file is served
    // as it stands.
    j["serverImageUrl"] = "";
    j["width"] = 512;
    j["height"] = 256;
    j["displayTime"] = 4;
    j["error"] = "";
    return j.dump(2) + "\n";
}

// A generated 512 x 256 picture: dusk bands behind an orange road stripe, written once.
void EnsureAdvertPicture(StateStore& state) {
    const std::string path = state.PathOf(kAdvertPicture);
    // An existing file is kept, so a picture put there by hand survives a restart.
    if (std::filesystem::exists(path)) return;
    engine::Picture picture;
    picture.width = 512;
    picture.height = 256;
    picture.rgba.resize(static_cast<std::size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
            // The stripe's middle row is 180 at x = 256 and moves one row per six columns: 180 -
            // 42 = 138 at x = 0, 222 at the right edge. Rows less than 14 away belong to it, 27 in
            // a column.
            const bool stripe = std::abs((y - 180) - (x - 256) / 6) < 14;
            // With y at most 255 the bands run from 30 to 93, from 40 to 82 and from 90 down to
            // 59, so the casts lose nothing.
            p[0] = stripe ? 242 : static_cast<std::uint8_t>(30 + y / 4);
            p[1] = stripe ? 140 : static_cast<std::uint8_t>(40 + y / 6);
            p[2] = stripe ? 26 : static_cast<std::uint8_t>(90 - y / 8);
            p[3] = 255;
        }
    const auto jpeg = engine::ImageCodec::EncodeJPG(picture, 85);
    engine::AtomicFile::Write(path, std::span<const std::uint8_t>(jpeg.data(), jpeg.size()));
}

DevResponse Advert(StateStore& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"name", "version", "language", "bundle"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    // The fallback is itself an object whose error says "no advert"; the check after the parse
    // covers text that is not an object.
    auto advert = nlohmann::json::parse(state.Load(kAdvertFile, "{\"error\": \"no advert\"}", &StateStore::IsJsonObject),
                                        nullptr, false);
    if (!advert.is_object()) return ErrorReply("error", "no advert");
    // The address is built from the host the client asked for, so it works under whichever name
    // reached the server. Without a host the field stays empty.
    if (advert.value("serverImageUrl", "").empty() && !request.host.empty())
        advert["serverImageUrl"] = "http://" + request.host + kServerBase + kAdvertPicture;
    return DevResponse::Json(advert.dump());
}

} // namespace

// The handlers hold references into server, so it must outlive them.
void RegisterPlayerEndpoints(Router& router, ServerState& server) {
    StateStore& state = server.files;
    Database& db = server.db;
    state.EnsureDefault(kAdvertFile, DefaultAdvert());
    EnsureAdvertPicture(state);
    router.Add(kStoreVerificationBase + "verify_id.jsp", [&db](const DevRequest& r) { return VerifyId(db, r); });
    router.Add(kMessagingBase + "get_ban_info.jsp", [](const DevRequest& request) {
        const std::string missing = MissingField(request.form, {"userID", "bundle"});
        if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
        // No ban is looked up: with both fields present the answer is this constant, with
        // timeRemain sent as text.
        return DevResponse::Json(R"({"banned":false,"message":"","timeRemain":"0"})");
    });
    router.Add(kServerBase + "get_player_info.jsp", [&db](const DevRequest& r) { return PlayerInfo(db, r); });
    router.Add(kInformationBase + "heart_beat.jsp", [](const DevRequest&) {
        return DevResponse::Json(R"({"refresh":60,"error":""})");
    });
    router.Add(kServerBase + "get_time_event.jsp", [](const DevRequest& r) { return TimeEvent(r); });
    router.Add(kServerBase + "get_hybrid_info.jsp", [&state](const DevRequest& r) { return Advert(state, r); });
    // The advert's picture; an advert names it as serverImageUrl.
    router.Add(kServerBase + kAdvertPicture, [&state](const DevRequest&) {
        std::string bytes;
        // Read on each request, so a replaced picture shows without a restart. An unreadable or
        // empty file gives a 404.
        if (!engine::AtomicFile::ReadAll(state.PathOf(kAdvertPicture), bytes) || bytes.empty()) return DevResponse::Status(404);
        DevResponse response = DevResponse::Text(bytes);
        response.contentType = "image/jpeg";
        return response;
    });
}

} // namespace devserver
