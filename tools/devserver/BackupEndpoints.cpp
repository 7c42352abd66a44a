// The customisation backup's endpoints on the store server: "save.jsp" merges the posted
// pairs into the player's stored ones (one transaction), "get.jsp" answers them all.
#include <nlohmann/json.hpp>
#include <string>

#include "tools/devserver/BackupTables.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"

namespace devserver {

namespace {

using ordered = nlohmann::ordered_json;

// Returns the first problem found, or an empty text when the request may go on. The token and the
// user id must also hold some text.
std::string CheckRequest(const DevRequest& request, std::initializer_list<const char*> fields) {
    const std::string missing = MissingField(request.form, fields);
    if (!missing.empty()) return "missing field " + missing;
    if (request.form.Get("token").empty()) return "no token";
    if (request.form.Get("userID").empty()) return "no user id";
    return "";
}

DevResponse Save(Database& db, const DevRequest& request) {
    const std::string problem = CheckRequest(request, {"userID", "token", "version", "bundle", "store", "data"});
    if (!problem.empty()) return ErrorReply("Error", problem);
    // The false turns parse exceptions off, so broken JSON comes back as a discarded value that
    // the next line tests.
    const auto data = ordered::parse(request.form.Get("data"), nullptr, false);
    if (data.is_discarded() || !data.is_object()) return ErrorReply("Error", "data is not a JSON object");
    // All values are checked before the transaction starts, so one that is not a text refuses the
    // whole post and the get<std::string> below cannot throw.
    for (const auto& [key, value] : data.items())
        if (!value.is_string()) return ErrorReply("Error", "the value of " + key + " is not a text");
    const std::string user = request.form.Get("userID");
    const bool stored = db.Write([&] {
        bool ok = true;
        // Once a pair fails, the short-circuit skips the remaining ones, and the false result
        // tells Write that the batch failed.
        for (const auto& [key, value] : data.items()) ok = ok && PutBackupPair(db, user, key, value.get<std::string>());
        return ok;
    });
    if (!stored) return ErrorReply("Error", "cannot store the pairs");
    // Success has the same shape as a failure, with an empty error text.
    return ErrorReply("Error", "");
}

DevResponse Get(Database& db, const DevRequest& request) {
    const std::string problem = CheckRequest(request, {"userID", "token", "version", "bundle", "store"});
    if (!problem.empty()) return ErrorReply("Error", problem);
    ordered reply;
    reply["Error"] = "";
    // Set before the loop, so a player without pairs gets an empty object. The ordered JSON type
    // keeps the pairs in the order BackupPairs lists them.
    reply["Data"] = ordered::object();
    for (const auto& [key, value] : BackupPairs(db, request.form.Get("userID"))) reply["Data"][key] = value;
    return DevResponse::Json(reply.dump());
}

} // namespace

// The handlers hold a reference to the database, which must live as long as they can be called.
void RegisterBackupEndpoints(Router& router, ServerState& state) {
    Database& db = state.db;
    router.Add(kStoreDataBase + "save.jsp", [&db](const DevRequest& r) { return Save(db, r); });
    router.Add(kStoreDataBase + "get.jsp", [&db](const DevRequest& r) { return Get(db, r); });
}

} // namespace devserver
