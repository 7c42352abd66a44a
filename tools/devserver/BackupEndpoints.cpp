// The customisation backup's endpoints on the store server: "save.jsp" merges the posted
// pairs into the player's stored ones, "get.jsp" answers them all. Pairs are kept per user
// id in the state file.
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

const std::string kBackupFile = "customisation_backup.json";   // {"user id": {"key": "value"}}

ordered LoadBackups(const StateStore& state) {
    auto j = ordered::parse(state.Load(kBackupFile, "{}\n", &StateStore::IsJsonObject), nullptr, false);
    return j.is_object() ? j : ordered::object();
}

std::string CheckRequest(const DevRequest& request, std::initializer_list<const char*> fields) {
    const std::string missing = MissingField(request.form, fields);
    if (!missing.empty()) return "missing field " + missing;
    if (request.form.Get("token").empty()) return "no token";
    if (request.form.Get("userID").empty()) return "no user id";
    return "";
}

DevResponse Save(const StateStore& state, const DevRequest& request) {
    const std::string problem = CheckRequest(request, {"userID", "token", "version", "bundle", "store", "data"});
    if (!problem.empty()) return ErrorReply("Error", problem);
    const auto data = ordered::parse(request.form.Get("data"), nullptr, false);
    if (data.is_discarded() || !data.is_object()) return ErrorReply("Error", "data is not a JSON object");
    for (const auto& [key, value] : data.items())
        if (!value.is_string()) return ErrorReply("Error", "the value of " + key + " is not a text");
    auto backups = LoadBackups(state);
    auto& mine = backups[request.form.Get("userID")];
    if (!mine.is_object()) mine = ordered::object();
    for (const auto& [key, value] : data.items()) mine[key] = value;
    if (!state.Save(kBackupFile, backups.dump(2) + "\n")) return ErrorReply("Error", "cannot store the pairs");
    return ErrorReply("Error", "");
}

DevResponse Get(const StateStore& state, const DevRequest& request) {
    const std::string problem = CheckRequest(request, {"userID", "token", "version", "bundle", "store"});
    if (!problem.empty()) return ErrorReply("Error", problem);
    const auto backups = LoadBackups(state);
    ordered reply;
    reply["Error"] = "";
    reply["Data"] = ordered::object();
    if (auto it = backups.find(request.form.Get("userID")); it != backups.end() && it->is_object())
        for (const auto& [key, value] : it->items())
            if (value.is_string()) reply["Data"][key] = value;
    return DevResponse::Json(reply.dump());
}

} // namespace

void RegisterBackupEndpoints(Router& router, StateStore& state) {
    state.EnsureDefault(kBackupFile, "{}\n");
    router.Add(kStoreDataBase + "save.jsp", [&state](const DevRequest& r) { return Save(state, r); });
    router.Add(kStoreDataBase + "get.jsp", [&state](const DevRequest& r) { return Get(state, r); });
}

} // namespace devserver
