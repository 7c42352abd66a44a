// Install runs, statistics, log events and crash reports: each post is one row of the
// database, stored in one transaction; a post missing a field gets the page's error and
// stores nothing.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "tools/devserver/Database.h"
#include "tools/devserver/DeviceTables.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"

namespace devserver {

namespace {

// 262,144 bytes; a text of exactly this size is still accepted.
constexpr std::size_t kMaxCrashText = 256 * 1024;

// A statistics page: "OK" once stored, else the reason as text with status 400.
Handler StatsPage(Database& db, std::string page, std::vector<const char*> required) {
    // The handler outlives this call, so it owns the page name and the field list; the database is
    // held by reference and must outlive the router.
    return [&db, page = std::move(page), required = std::move(required)](const DevRequest& request) {
        const std::string missing = MissingField(request.form, required);
        if (!missing.empty()) return DevResponse::Status(400, "missing field " + missing);
        // AddStatistic's result is the callback's result, so a row that cannot be added makes the
        // write fail and the page answer 500.
        if (!db.Write([&] { return AddStatistic(db, page, request.form.fields); })) return DevResponse::Status(500, "not stored");
        return DevResponse::Text("OK");
    };
}

// Failures are told in the JSON "error" text, which is empty on success; no status code is set
// here, unlike on the statistics pages.
DevResponse NewRun(Database& db, const DevRequest& request) {
    const std::string missing =
        MissingField(request.form, {"bundle", "android_ifa", "isLimitAdTrackingEnabled", "udid", "guid"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string tracking = request.form.Get("isLimitAdTrackingEnabled");
    // The comparison is exact: "true" or "1" is refused.
    if (tracking != "True" && tracking != "False") return ErrorReply("error", "bad field isLimitAdTrackingEnabled");
    if (!db.Write([&] { return AddInstallRun(db, request.form.fields); })) return ErrorReply("error", "not stored");
    return DevResponse::Json(R"({"error": ""})");
}

DevResponse PostCrash(Database& db, const DevRequest& request) {
    // This page spells its keys "Error" and "Message" with capitals, and both are present in
    // failures and successes alike, so ErrorReply with its single key does not fit.
    const auto failed = [](const std::string& why) {
        return DevResponse::Json(nlohmann::json{{"Error", why}, {"Message", ""}}.dump());
    };
    const std::string missing = MissingField(
        request.form, {"userID", "device_type", "text", "time", "platform", "buildVersion", "engineVersion", "bundle"});
    if (!missing.empty()) return failed("missing field " + missing);
    const std::string text = request.form.Get("text");
    // The field check above asks only whether the form has the field, so an empty text has to be
    // caught here, before the write.
    if (text.empty() || text.size() > kMaxCrashText) return failed("bad field text");
    if (!db.Write([&] { return AddCrashReport(db, request.form.fields); })) return failed("not stored");
    return DevResponse::Json(R"({"Error": "", "Message": "stored"})");
}

// The three markers the game reads, and the country behind the settings' flag tag.
std::string LocationPage() {
    // The flag tag comes from ConfigFile, the same source the settings use, so the heading follows
    // if that tag changes.
    return "<html><body>\n<h3>Your IP address is: 127.0.0.1</h3>\n"
           "<h3>Your IP Address Location: Loopback in Devland</h3>\n<h3>" +
           ConfigFile::LocationFlagTag() + " Devland</h3>\n</body></html>\n";
}

} // namespace

void RegisterReportEndpoints(Router& router, ServerState& state) {
    // A reference to the state's own database, so handlers capturing it stay valid after this
    // function returns, as long as the state lives.
    Database& db = state.db;
    router.Add("/ZantharDriftAds/new_run.jsp", [&db](const DevRequest& r) { return NewRun(db, r); });
    // The first text is the route and the second the page name stored with each row; the list
    // holds the fields without which nothing is stored.
    router.Add("/gamestats/", StatsPage(db, "gamestats", {"game", "platform", "device_model", "device_name", "device_type"}));
    router.Add("/multistats/", StatsPage(db, "multistats",
                                         {"server_name", "no_of_players", "play_time", "control_type", "language", "platform"}));
    router.Add("/packagestats/", StatsPage(db, "packagestats", {"player", "package", "type", "required_xp"}));
    router.Add("/gamelogs/", StatsPage(db, "gamelogs", {"AppEngineLogs", "platform"}));
    // The reply starts as plain text and is relabelled, so that a client treats the body as HTML.
    router.Add("/ip_location.html", [](const DevRequest&) {
        DevResponse page = DevResponse::Text(LocationPage());
        page.contentType = "text/html";
        return page;
    });
    router.Add(kInformationBase + "post_crash.jsp", [&db](const DevRequest& r) { return PostCrash(db, r); });
}

} // namespace devserver
