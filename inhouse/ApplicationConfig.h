#pragma once
// The in-house library's application settings, read from the resource "ApplicationConfig"
// (JSON, keys the field names, markingModel by name). A missing resource gives the built-in
// defaults; a value of the wrong type keeps its default. Both are logged.
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace QVStandardExt {

class ApplicationConfig : public engine::Asset {
public:
    enum class MarkingModels { ChatGPT = 0, Gemini = 1 };

    std::string applicationName;
    std::string serverUrl = "https://localhost:8443/Tessarine/";
    bool useLocalServer = false;
    bool enableDebug = true;
    bool showTestResult = false;
    std::string localServer = "http://192.168.1.2:8080/Tessarine/";
    std::string offlineTitle = "Offline Title";
    std::vector<std::string> offlineLessons{"Offline 1", "Offline 2", "Offline 9"};
    std::vector<std::string> offlineTests{"Main Test"};
    std::vector<std::string> allMenus{"pretest", "posttest", "guidelines", "videos"};
    bool showInGameHelp = false;
    MarkingModels markingModel = MarkingModels::Gemini;
    std::string voiceId = "BrimhaltVoiceId00001";
    std::string voiceModelName = "DefaultVoice";
    std::string currentPrompt;

    static constexpr const char* kResourceName = "ApplicationConfig";

    // Loads and caches the asset when none is cached (or the cached one was unloaded).
    static ApplicationConfig* Instance();
    // Fields from JSON text; unknown keys are ignored, problems logged.
    static void ReadJson(const std::string& text, ApplicationConfig& config);
    static const char* MarkingModelName(MarkingModels model);

    static const std::string& ApplicationName();
    static const std::string& LocalServer();
    static const std::string& OfflineTitle();
    static const std::vector<std::string>& OfflineLessons();
    static const std::vector<std::string>& OfflineTests();
    static const std::vector<std::string>& AllMenus();
    static MarkingModels MarkingModel();
    static const std::string& VoiceId();
    static const std::string& VoiceModelName();
    static const std::string& CurrentPrompt();

    static bool EnableDebug();
    static void SetEnableDebug(bool value);
    static bool ShowTestResult();
    static void SetShowTestResult(bool value);
    // localServer while useLocalServer is set, else serverUrl; the writer always sets serverUrl.
    static const std::string& ServerUrl();
    static void SetServerUrl(const std::string& url);
    // The asset's switch, which the server list can only turn off once it is ready.
    static bool ShowInGameHelp();

    static void ResetForTests();
};

} // namespace QVStandardExt
