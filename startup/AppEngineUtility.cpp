/*
 * Sends statistics forms to the service and reads the player's location from a web page. The
 * uploads build a form and hand it to Post, which does the request and the logging. Log events
 * take a longer path: logEvent gathers them in the player preferences, UploadLogEvents sends the
 * stored text, and StoreAfterUpload decides what remains. The location lookup stands apart, with
 * its own request and parser, and leaves its result in the static ip, city and country.
 */
#include "startup/AppEngineUtility.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/Application.h"
#include "engine/SystemInfo.h"

namespace {

// Posts the form, logs its address and the reply (or the error); whether it succeeded.
engine::Routine Post(std::string path, engine::WebForm form, bool* succeeded) {
    auto request = RequestManager::Get(AppEngineUtility::BaseUrl() + path, form);
    Debug::Log("URL : " + request->url());
    co_await request->Send();
    if (request->error().empty()) {
        Debug::Log(request->text());
        // Written on success only, so the caller has to set the flag to false beforehand.
        if (succeeded) *succeeded = true;
    } else {
        Debug::Log("Error: " + request->error());
    }
}

} // namespace

std::string AppEngineUtility::BaseUrl() {
    // Read again for each post, so a changed "ServerUrl" takes effect with the next upload.
    const std::string profile = PlayerPrefsWrapper::GetString(kServerUrlKey, "");
    return profile.empty() ? ConfigFile::StatsServer() : profile;
}

void AppEngineUtility::AddDeviceFields(engine::WebForm& form) {
    form.AddField("platform", engine::RuntimePlatformName(engine::Application::platform()));
    form.AddField("device_model", engine::SystemInfo::deviceModel());
    form.AddField("device_name", engine::SystemInfo::deviceName());
    form.AddField("device_type", engine::DeviceTypeName(engine::SystemInfo::deviceType()));
}

void AppEngineUtility::logEvent(const std::string& eventName) {
    const std::string stored = PlayerPrefsWrapper::GetString(kLogsKey, "");
    std::string next = stored;
    // Events are joined by commas: "start" and then "finish" are stored as "start,finish".
    // StoreAfterUpload relies on this separator.
    if (stored.empty()) next = eventName;
    else if (stored.find(eventName) == std::string::npos) next = stored + "," + eventName;
    PlayerPrefsWrapper::SetString(kLogsKey, next);
    PlayerPrefsWrapper::Save();
}

// With "a,b,c" stored and "a,b" sent, the prefix matches and a comma follows at index 3, so "c"
// remains. With "a,bc" stored the character there is "c", so the sent text does not end at an
// event boundary and the store is kept whole.
std::string AppEngineUtility::StoreAfterUpload(const std::string& stored, const std::string& sent) {
    if (stored == sent) return "";
    if (stored.size() > sent.size() && stored.compare(0, sent.size(), sent) == 0 && stored[sent.size()] == ',')
        return stored.substr(sent.size() + 1);
    return stored;
}

engine::Routine AppEngineUtility::UploadLogEvents() {
    const std::string sent = PlayerPrefsWrapper::GetString(kLogsKey, "");
    if (sent.empty()) {
        Debug::Log("AppEngine : No Log events to upload");
        co_return;
    }
    engine::WebForm form;
    form.AddField(kLogsKey, sent);
    AddDeviceFields(form);
    bool succeeded = false;
    co_await Post("/gamelogs/", form, &succeeded);
    // The store is read afresh, because logEvent may have added to it while the upload was
    // waiting. After a failed upload it is left alone, and the events go out with the next one.
    if (succeeded) PlayerPrefsWrapper::SetString(kLogsKey, StoreAfterUpload(PlayerPrefsWrapper::GetString(kLogsKey, ""), sent));
}

// The arguments are taken by value so that the routine owns them while it is suspended; references
// could outlive what the caller passed.
engine::Routine AppEngineUtility::UploadStats(std::vector<std::pair<std::string, std::string>> stats) {
    Debug::Log("UploadStats started");
    engine::WebForm form;
    for (const auto& [key, value] : stats) {
        Debug::Log(key + " : " + value);
        form.AddField(key, value);
    }
    form.AddField("game", "Racing Quorvel");
    AddDeviceFields(form);
    co_await Post("/gamestats/", form, nullptr);
    Debug::Log("UploadStats finished");
}

engine::Routine AppEngineUtility::UploadMultiplayerStats(std::string serverName, int noOfPlayers, int playTime,
                                                         std::string controlType, std::string language) {
    Debug::Log("UploadMultiplayerStats started");
    engine::WebForm form;
    form.AddField("server_name", serverName);
    form.AddField("no_of_players", noOfPlayers);
    form.AddField("play_time", playTime);
    form.AddField("control_type", controlType);
    form.AddField("language", language);
    AddDeviceFields(form);
    co_await Post("/multistats/", form, nullptr);
    Debug::Log("UploadMultiplayerStats finished");
}

engine::Routine AppEngineUtility::UploadPackageInfo(std::string player, std::string package, std::string type,
                                                    std::string reqXP) {
    engine::WebForm form;
    form.AddField("player", player);
    form.AddField("package", package);
    form.AddField("type", type);
    form.AddField("required_xp", reqXP);
    co_await Post("/packagestats/", form, nullptr);
}

// The results are gathered in locals and assigned only after the last check, which keeps a
// half-read page from changing the outputs.
bool AppEngineUtility::ParseLocation(const std::string& page, const std::string& flagTag, std::string& ipOut,
                                     std::string& cityOut, std::string& countryOut) {
    // Takes the text between a marker and the next "<", spaces included; it fails if either is
    // absent.
    const auto after = [&](const std::string& marker, std::string& out) {
        const std::size_t at = page.find(marker);
        if (at == std::string::npos) return false;
        const std::size_t from = at + marker.size();
        const std::size_t end = page.find('<', from);
        if (end == std::string::npos) return false;
        out = page.substr(from, end - from);
        return true;
    };
    std::string foundIp, foundCity;
    if (!after("Your IP address is:", foundIp) || !after("Your IP Address Location:", foundCity)) return false;
    // The city ends at the first " in": " Paris in " becomes " Paris", with its leading space.
    const std::size_t in = foundCity.find(" in");
    if (in == std::string::npos) return false;
    foundCity.resize(in);
    // An empty tag would be found at position 0 of any page, so it is refused.
    if (flagTag.empty()) return false;
    const std::size_t tag = page.find(flagTag);
    if (tag == std::string::npos) return false;
    const std::size_t h3 = page.find("</h3>", tag);
    if (h3 == std::string::npos) return false;
    const std::string segment = page.substr(tag, h3 - tag);
    const std::size_t close = segment.find('>');
    // The country starts two characters behind the ">", which skips the bracket and one more
    // character: "> France" gives "France". The length test keeps substr from throwing when the
    // segment ends right after the bracket.
    if (close == std::string::npos || close + 2 > segment.size()) return false;
    ipOut = foundIp;
    cityOut = foundCity;
    countryOut = segment.substr(close + 2);
    return true;
}

engine::Routine AppEngineUtility::getLocation() {
    auto request = RequestManager::Get(ConfigFile::IpLocationPage());
    if (!request) co_return;
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::Log("get locations : " + request->error());
        co_return;
    }
    // The statics are passed as outputs, so a page that cannot be read leaves the values of an
    // earlier lookup.
    if (ParseLocation(request->text(), ConfigFile::LocationFlagTag(), ip, city, country))
        Debug::Log("get locations : ip" + ip);
    else
        Debug::Log("get locations : the page does not hold the location");
}

void AppEngineUtility::ResetForTests() {
    ip.clear();
    city.clear();
    country.clear();
}
