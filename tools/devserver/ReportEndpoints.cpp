// Install runs, statistics, log events and crash reports: each post is one record in the
// data folder; a post missing a field gets the page's error and stores nothing.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ConfigFile.h"
#include "tools/devserver/DeviceRecords.h"
#include "tools/devserver/Endpoints.h"
#include "tools/devserver/Replies.h"
#include "tools/devserver/Router.h"
#include "tools/devserver/StateStore.h"

namespace devserver {

namespace {

constexpr std::size_t kMaxCrashText = 256 * 1024;

nlohmann::json Record(const Form& form) {
    nlohmann::json record = nlohmann::json::array();
    for (const auto& [name, value] : form.fields) record.push_back({name, value});
    return record;
}

// A statistics page: "OK" once stored, else the reason as text with status 400.
Handler StatsPage(const StateStore& files, std::string page, std::vector<const char*> required) {
    return [&files, page = std::move(page), required = std::move(required)](const DevRequest& request) {
        const std::string missing = MissingField(request.form, required);
        if (!missing.empty()) return DevResponse::Status(400, "missing field " + missing);
        nlohmann::json record = {{"page", page}, {"fields", Record(request.form)}};
        if (!DeviceRecords(files, "statistics.json").Append(std::move(record))) return DevResponse::Status(500, "not stored");
        return DevResponse::Text("OK");
    };
}

DevResponse NewRun(const StateStore& files, const DevRequest& request) {
    const std::string missing =
        MissingField(request.form, {"bundle", "android_ifa", "isLimitAdTrackingEnabled", "udid", "guid"});
    if (!missing.empty()) return ErrorReply("error", "missing field " + missing);
    const std::string tracking = request.form.Get("isLimitAdTrackingEnabled");
    if (tracking != "True" && tracking != "False") return ErrorReply("error", "bad field isLimitAdTrackingEnabled");
    if (!DeviceRecords(files, "install_runs.json").Append(Record(request.form))) return ErrorReply("error", "not stored");
    return DevResponse::Json(R"({"error": ""})");
}

DevResponse PostCrash(const StateStore& files, const DevRequest& request) {
    const auto failed = [](const std::string& why) {
        return DevResponse::Json(nlohmann::json{{"Error", why}, {"Message", ""}}.dump());
    };
    const std::string missing = MissingField(
        request.form, {"userID", "device_type", "text", "time", "platform", "buildVersion", "engineVersion", "bundle"});
    if (!missing.empty()) return failed("missing field " + missing);
    const std::string text = request.form.Get("text");
    if (text.empty() || text.size() > kMaxCrashText) return failed("bad field text");
    if (!DeviceRecords(files, "crash_reports.json").Append(Record(request.form))) return failed("not stored");
    return DevResponse::Json(R"({"Error": "", "Message": "stored"})");
}

// The three markers the game reads, and the country behind the settings' flag tag.
std::string LocationPage() {
    return "<html><body>\n<h3>Your IP address is: 127.0.0.1</h3>\n"
           "<h3>Your IP Address Location: Loopback in Devland</h3>\n<h3>" +
           ConfigFile::LocationFlagTag() + " Devland</h3>\n</body></html>\n";
}

} // namespace

void RegisterReportEndpoints(Router& router, ServerState& state) {
    const StateStore& files = state.files;
    router.Add("/ZantharDriftAds/new_run.jsp", [&files](const DevRequest& r) { return NewRun(files, r); });
    router.Add("/gamestats/", StatsPage(files, "gamestats", {"game", "platform", "device_model", "device_name", "device_type"}));
    router.Add("/multistats/", StatsPage(files, "multistats",
                                         {"server_name", "no_of_players", "play_time", "control_type", "language", "platform"}));
    router.Add("/packagestats/", StatsPage(files, "packagestats", {"player", "package", "type", "required_xp"}));
    router.Add("/gamelogs/", StatsPage(files, "gamelogs", {"AppEngineLogs", "platform"}));
    router.Add("/ip_location.html", [](const DevRequest&) {
        DevResponse page = DevResponse::Text(LocationPage());
        page.contentType = "text/html";
        return page;
    });
    router.Add(kInformationBase + "post_crash.jsp", [&files](const DevRequest& r) { return PostCrash(files, r); });
}

} // namespace devserver
