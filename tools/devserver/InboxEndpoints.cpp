// The inbox's HTTP pages: the user search and, unless another group serves it, the profile
// lookup, both answered from the players the inbox has seen (its players file).
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "rankings/ProfileInfo.h"
#include "social/IMJson.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/InboxProfile.h"
#include "tools/devserver/InboxService.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

const std::string kSearchBase = "/BrimhaltSearch/";
const std::string kIdSeparator = "_#$_";
constexpr std::size_t kSearchResults = 50;

nlohmann::json Users(const StateStore& state) {
    auto j = nlohmann::json::parse(state.Load(kInboxUsersFile, "{}\n", &StateStore::IsJsonObject), nullptr, false);
    return j.is_object() ? j : nlohmann::json::object();
}

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : "";
}

// Players whose name holds the text (letter case aside) or whose id is the text.
DevResponse Search(const StateStore& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"name"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string text = Lower(request.form.Get("name"));
    ordered users = ordered::array();
    if (!text.empty()) {
        const auto all = Users(state);
        for (auto& [id, u] : all.items()) {
            if (!u.is_object()) continue;
            const std::string name = Str(u, "name");
            if (id != request.form.Get("name") && Lower(name).find(text) == std::string::npos) continue;
            users.push_back({{"id", id}, {"name", name}, {"country", Str(u, "country")}, {"imageUrl", Str(u, "imageUrl")}});
            if (users.size() >= kSearchResults) break;
        }
    }
    ordered reply;
    reply["users"] = users;
    return DevResponse::Json(reply.dump());
}

DevResponse Profile(const StateStore& state, const DevRequest& request) {
    const std::string missing = MissingField(request.form, {"userID", "myID"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string withBundle = request.form.Get("userID");
    auto reply = InboxProfile(state, withBundle.substr(0, withBundle.find(kIdSeparator)));
    return reply ? *reply : ErrorReply("error", "no such player");
}

} // namespace

std::optional<DevResponse> InboxProfile(const StateStore& state, const std::string& id) {
    const auto users = Users(state);
    auto it = users.find(id);
    if (it == users.end() || !it->is_object()) return std::nullopt;
    ProfileInfo info;
    info.name = Str(*it, "name");
    info.country = Str(*it, "country");
    info.avatar_url = Str(*it, "imageUrl");
    if (auto level = it->find("level"); level != it->end() && level->is_number_integer()) info.level = level->get<int>();
    return DevResponse::Json(WriteIMRecord(info));
}

void RegisterInboxEndpoints(Router& router, StateStore& state) {
    state.EnsureDefault(kInboxUsersFile, "{}\n");
    router.Add(kSearchBase + "search.jsp", [&state](const DevRequest& r) { return Search(state, r); });
    // The leaderboards' group serves the full profile when it is there.
    if (!router.Has(kServerBase + "profile_info_jq.jsp"))
        router.Add(kServerBase + "profile_info_jq.jsp", [&state](const DevRequest& r) { return Profile(state, r); });
}

} // namespace devserver
