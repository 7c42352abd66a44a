/*
 * Keeps the application settings in one cached object that the static getters and setters reach
 * through Config. When the slot needs the object, its loader creates one with the built-in
 * defaults, and ReadJson overwrites those fields for which the JSON holds a usable value. The
 * setters change the cached object in memory. Two getters derive their result: ServerUrl chooses
 * between two fields, and ShowInGameHelp also consults the server's configuration.
 */
#include "inhouse/ApplicationConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "inhouse/InhouseAssetSlot.h"
#include "inhouse/ServerAppConfig.h"

namespace QVStandardExt {
namespace {

// A function-local static is constructed on the first call, so the slot exists even if a static
// initialiser asks for a setting.
InhouseAssetSlot<ApplicationConfig>& Slot() {
    static InhouseAssetSlot<ApplicationConfig> slot;
    return slot;
}

void WrongType(const char* key) {
    engine::Logger::LogWarning(std::string("ApplicationConfig : ") + key + " has the wrong type, the default is kept");
}

// A missing key leaves the field as it is without a warning; the other overloads keep to the same
// rule.
void Read(const nlohmann::json& j, const char* key, std::string& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_string()) field = it->get<std::string>();
    else WrongType(key);
}

void Read(const nlohmann::json& j, const char* key, bool& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_boolean()) field = it->get<bool>();
    else WrongType(key);
}

void Read(const nlohmann::json& j, const char* key, std::vector<std::string>& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // Items are gathered in a temporary list, so one of another type, as in ["a", 3], keeps the
    // whole default instead of leaving a partial list.
    std::vector<std::string> list;
    bool ok = it->is_array();
    if (ok)
        for (const auto& item : *it) {
            if (!item.is_string()) { ok = false; break; }
            list.push_back(item.get<std::string>());
        }
    if (ok) field = std::move(list);
    else WrongType(key);
}

void Read(const nlohmann::json& j, const char* key, ApplicationConfig::MarkingModels& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    // The text must match a name exactly, so "gemini" ends in the warning. The string test comes
    // first because get_ref throws on a value of another type.
    for (auto model : {ApplicationConfig::MarkingModels::ChatGPT, ApplicationConfig::MarkingModels::Gemini})
        if (it->is_string() && it->get_ref<const std::string&>() == ApplicationConfig::MarkingModelName(model)) {
            field = model;
            return;
        }
    WrongType(key);
}

// Dereferencing relies on the loader in Instance, which returns an object whether or not the asset
// was found.
ApplicationConfig& Config() { return *ApplicationConfig::Instance(); }

} // namespace

ApplicationConfig* ApplicationConfig::Instance() {
    return Slot().Get(kResourceName, [](engine::Asset* source) {
        auto config = std::make_shared<ApplicationConfig>();
        config->SetName(kResourceName);
        // The cast gives null for a missing asset and also for one that is not a text asset, so
        // both end with the defaults.
        if (auto* text = dynamic_cast<engine::TextAsset*>(source)) ReadJson(text->text(), *config);
        else engine::Logger::LogWarning("ApplicationConfig : no asset \"ApplicationConfig\", using the defaults");
        return config;
    });
}

void ApplicationConfig::ReadJson(const std::string& text, ApplicationConfig& config) {
    // With exceptions switched off, a syntax error yields a discarded value. That is not an
    // object, so it takes the same exit as valid JSON that holds an array or a number.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::Logger::LogError("ApplicationConfig : the asset is not a JSON object, using the defaults");
        return;
    }
    // Each field is read on its own, so a bad value does not keep the others from being read.
    Read(j, "applicationName", config.applicationName);
    Read(j, "serverUrl", config.serverUrl);
    Read(j, "useLocalServer", config.useLocalServer);
    Read(j, "enableDebug", config.enableDebug);
    Read(j, "showTestResult", config.showTestResult);
    Read(j, "localServer", config.localServer);
    Read(j, "offlineTitle", config.offlineTitle);
    Read(j, "offlineLessons", config.offlineLessons);
    Read(j, "offlineTests", config.offlineTests);
    Read(j, "allMenus", config.allMenus);
    Read(j, "showInGameHelp", config.showInGameHelp);
    Read(j, "markingModel", config.markingModel);
    Read(j, "voiceId", config.voiceId);
    Read(j, "voiceModelName", config.voiceModelName);
    Read(j, "currentPrompt", config.currentPrompt);
}

const char* ApplicationConfig::MarkingModelName(MarkingModels model) {
    // Read compares the JSON value with these names, so renaming one changes what the asset must
    // contain.
    return model == MarkingModels::ChatGPT ? "ChatGPT" : "Gemini";
}

// The string and list getters return references into the cached object, not copies, so a reference
// is valid only as long as that object lives.
const std::string& ApplicationConfig::ApplicationName() { return Config().applicationName; }
const std::string& ApplicationConfig::LocalServer() { return Config().localServer; }
const std::string& ApplicationConfig::OfflineTitle() { return Config().offlineTitle; }
const std::vector<std::string>& ApplicationConfig::OfflineLessons() { return Config().offlineLessons; }
const std::vector<std::string>& ApplicationConfig::OfflineTests() { return Config().offlineTests; }
const std::vector<std::string>& ApplicationConfig::AllMenus() { return Config().allMenus; }
ApplicationConfig::MarkingModels ApplicationConfig::MarkingModel() { return Config().markingModel; }
const std::string& ApplicationConfig::VoiceId() { return Config().voiceId; }
const std::string& ApplicationConfig::VoiceModelName() { return Config().voiceModelName; }
const std::string& ApplicationConfig::CurrentPrompt() { return Config().currentPrompt; }

bool ApplicationConfig::EnableDebug() { return Config().enableDebug; }
void ApplicationConfig::SetEnableDebug(bool value) { Config().enableDebug = value; }
bool ApplicationConfig::ShowTestResult() { return Config().showTestResult; }
void ApplicationConfig::SetShowTestResult(bool value) { Config().showTestResult = value; }

const std::string& ApplicationConfig::ServerUrl() {
    const ApplicationConfig& c = Config();
    return c.useLocalServer ? c.localServer : c.serverUrl;
}

void ApplicationConfig::SetServerUrl(const std::string& url) { Config().serverUrl = url; }

bool ApplicationConfig::ShowInGameHelp() {
    // Until the server's values are ready the local switch decides alone. After that both must be
    // on, and the comparison is exact: local true with a server value of "True" gives false.
    const bool local = Config().showInGameHelp;
    if (!ServerAppConfig::IsReady) return local;
    return local && ServerAppConfig::Get("ShowInGameHelp", "false") == "true";
}

void ApplicationConfig::ResetForTests() { Slot().Reset(); }

} // namespace QVStandardExt
