// The inbox's HTTP pages: the user search and, unless another group serves it, the profile
// lookup, both answered from the players the inbox has seen (its players' rows).
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "rankings/ProfileInfo.h"
#include "social/IMJson.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/InboxNews.h"
#include "tools/devserver/InboxProfile.h"
#include "tools/devserver/InboxTables.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

const std::string kSearchBase = "/BrimhaltSearch/";
const std::string kIdSeparator = "_#$_";
constexpr std::size_t kSearchResults = 50;

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Players whose name holds the text (letter case aside) or whose id is the text.
DevResponse Search(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"name"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string text = Lower(request.form.Get("name"));
    ordered users = ordered::array();
    if (!text.empty()) {
        for (const auto& [id, u] : InboxUsers(db)) {
            if (id != request.form.Get("name") && Lower(u.name).find(text) == std::string::npos) continue;
            users.push_back({{"id", id}, {"name", u.name}, {"country", u.country}, {"imageUrl", u.imageUrl}});
            if (users.size() >= kSearchResults) break;
        }
    }
    ordered reply;
    reply["users"] = users;
    return DevResponse::Json(reply.dump());
}

DevResponse Profile(Database& db, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "myID"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string withBundle = request.form.Get("userID");
    auto reply = InboxProfile(db, withBundle.substr(0, withBundle.find(kIdSeparator)));
    return reply ? *reply : ErrorReply("error", "no such player");
}

} // namespace

std::optional<DevResponse> InboxProfile(Database& db, const std::string& id) {
    const auto user = FindInboxUser(db, id);
    if (!user) return std::nullopt;
    ProfileInfo info;
    info.name = user->name;
    info.country = user->country;
    info.avatar_url = user->imageUrl;
    info.level = user->level;
    return DevResponse::Json(WriteIMRecord(info));
}

void RegisterInboxEndpoints(Router& router, ServerState& state) {
    Database& db = state.db;
    router.Add(kSearchBase + "search.jsp", [&db](const DevRequest& r) { return Search(db, r); });
    // The leaderboards' group serves the full profile when it is there.
    if (!router.Has(kServerBase + "profile_info_jq.jsp"))
        router.Add(kServerBase + "profile_info_jq.jsp", [&db](const DevRequest& r) { return Profile(db, r); });
    // The welcome news item's pictures.
    for (const auto& [path, png] : {std::pair{kWelcomeIconPath, &WelcomeIconPng()}, std::pair{kWelcomeImagePath, &WelcomeImagePng()}})
        router.Add("/" + path, [body = png](const DevRequest&) {
            DevResponse r;
            r.body = *body;
            r.contentType = "image/png";
            return r;
        });
}

} // namespace devserver
