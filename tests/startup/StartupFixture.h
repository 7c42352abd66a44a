/*
 * Puts the process-wide start-up state into a known condition around each test and lets tests
 * drive the engine frame by frame. The reply builders make the JSON bodies that are scripted on
 * the loopback server. Frame is where the engine is stepped: Play, SecondsUntil and StartChecker
 * go through it, so waitForReplies governs them too. Values changed by a test are static and
 * outlive it, which is why the same reset runs in SetUp and in TearDown.
 */
#pragma once
// Start-up tests: the loopback server behind every host, fresh preferences, and every
// class-wide value the start-up touches back at its built-in default.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/WebClientFixture.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/WebRequest.h"
#include "engine/render/QualitySettings.h"
#include "menus/Tolmek_controllerDetector.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/GamesPlatform.h"
#include "platform/NativeAlert.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "profile/GoogleAvatar.h"
#include "profile/OfferManager.h"
#include "race_view/hud/EveryplayManager.h"
#include "rankings/AdManager.h"
#include "social/InvitePage.h"
#include "social/ShareButton.h"
#include "startup/AINamesConfig.h"
#include "startup/DownloadAdInfo.h"
#include "startup/GetTimeEvent.h"
#include "startup/GVariable.h"
#include "startup/NetworkChecker.h"
#include "startup/PlayerConfig.h"
#include "startup/QualityManager.h"
#include "startup/ScoreConfig.h"

inline const char* kConfigPath = "/BrimhaltInfo/get_config.jsp";
inline const char* kDevicePath = "/BrimhaltInfo/get_device_info.jsp";

// {"MultiVersion": 1, "Variables": [...], "Error": ""}.
inline std::string ConfigReply(const std::vector<std::pair<std::string, std::string>>& variables, const std::string& error = "") {
    nlohmann::json j;
    j["MultiVersion"] = 1;
    // The explicit array keeps an empty list as [] in the reply; without it the member would be
    // null when no variables are given.
    j["Variables"] = nlohmann::json::array();
    // The braces become one object per pair, such as {"key": "TotalFuelSlots", "value": "11"}.
    // Values stay strings even when they hold numbers.
    for (const auto& [key, value] : variables) j["Variables"].push_back({{"key", key}, {"value", value}});
    j["Error"] = error;
    return j.dump();
}

// Quality and the multiplayer number sit inside Details, the error and the message beside it. The
// message is sent whatever the multiplayer number is.
inline std::string DeviceReply(int quality, int multiplayer = -1, const std::string& error = "") {
    nlohmann::json j;
    j["Details"] = {{"DeviceQuality", quality}, {"Multiplayer", multiplayer}};
    j["Error"] = error;
    j["MultiplayerMessage"] = "not on this device";
    return j.dump();
}

class StartupFixture : public WebClientFixture {
protected:
    void SetUp() override {
        // The base goes first because the server scripted below is inherited from it.
        WebClientFixture::SetUp();
        ResetStartupState();
        EncryptedPlayerPrefs::ResetForTests();
        // Set after the reset, so that each test starts with the same fixed keys.
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        PlayerPrefsWrapper::ResetForTests();
        SetBuild("1.0.0", 1);
        // A test that scripts nothing for this path gets quality 100 and multiplayer -1.
        server.On(kDevicePath, LoopbackReply::Ok(DeviceReply(100)));
    }
    void TearDown() override {
        // Stopped first, so that the server answers nothing while the shared values are being put
        // back.
        server.Stop();
        ResetStartupState();
        PlayerPrefsWrapper::ResetForTests();
        EncryptedPlayerPrefs::ResetForTests();
        GameConfig::Reset();
        // ResetStartupState does not cover the wall clock, so a time source or zone set by a test
        // is undone here.
        engine::WallClock::ResetTimeSource();
        engine::WallClock::SetTimeZoneOffset(std::nullopt);
        WebClientFixture::TearDown();
    }

    // The defaults are written out here as literals, so a changed built-in default has to be
    // changed here as well, and a new static that the start-up touches needs its own line.
    // Otherwise the outcome of a test could depend on which one ran before it.
    static void ResetStartupState() {
        NetworkChecker::ResetFuelToDefaults();
        NetworkChecker::StartedOffline = false;
        NetworkChecker::ChatInterval = 5;
        // Clears the static pointer alone; the component it pointed to is not destroyed here.
        NetworkChecker::instance = nullptr;
        GVariable::reply.reset();
        QualityManager::ResetForTests();
        engine::QualitySettings::ResetForTests();
        platform::NativeAlert::ResetForTests();
        NetworkLobby::version = -1;
        NetworkLobby::Range1 = 100.0f;
        NetworkLobby::Range2 = 1000.0f;
        NetworkLobby::Range3 = 10000.0f;
        NetworkLobby::FindMatchRangRetryCount = 4;
        NetworkLobby::UseWebRooms = NetworkLobby::EnableSwitchMasterServer = NetworkLobby::EnableMultiplayerFixV0 = true;
        AdManager::CoinsPerVideoAd = 25;
        AdManager::MaxCoinAdsPerDay = 5;
        EveryplayManager::EnableEveryplay = EveryplayManager::EnableInSolo = EveryplayManager::EnableInMultiplayer = true;
        OfferManager::offerIntervalInHours = 4;
        Tolmek_controllerDetector::DefaultSteeringSensitivity = 1.0f;
        Tolmek_controllerDetector::DefaultAccelerometerSensitivity = 1.0f;
        Tolmek_controllerDetector::DefaultJoypadSensitivity = 1.0f;
        Tolmek_controllerDetector::DefaultJoystickSensitivity = 0.5f;
        Tolmek_controllerDetector::DefaultControlType = "Joypad";
        InvitePage::url = "invite-default";
        ShareButton::url = "share-default";
        ConfigFile::underDebugging = false;
        ConfigFile::iOSUnderReview = false;
        GameData::Enable = false;
        ScoreConfig::ResetForTests();
        AINamesConfig::AINames = AINamesConfig::BuiltInNames();
        ResetSignInState();
    }

    // Also usable by itself, to return to the signed-out state in the middle of a test without
    // touching fuel, lobby or advert values.
    static void ResetSignInState() {
        platform::GamesPlatform::ResetForTests();
        // Handlers left by an earlier test may refer to objects that ended with it, so both lists
        // are emptied.
        NetworkChecker::SignInCallBack.Clear();
        NetworkChecker::OnGetTimeEvent.Clear();
        ConfigFile::SetUserToken("");
        ConfigFile::SetUserEmail("");
        ConfigFile::SetUserName("");
        ConfigFile::SetSocialIdSource(nullptr);
        AchievementsHandler::ResetToDefaults();
        PlayerConfig::ResetForTests();
        GetTimeEvent::ResetForTests();
        DownloadAdInfo::ResetForTests();
        GoogleAvatar::image.reset();
    }

    // Installs a new GameConfig instead of editing the current one, so fields other than these
    // three return to their defaults. A test can call it again after SetUp to pose as a different
    // build.
    static void SetBuild(const std::string& version, int code, const std::string& bundle = "com.tavrosk.brimhalt") {
        auto config = std::make_shared<GameConfig>();
        config->mBundleVersion = version;
        config->mAndroidBundleVersionCode = code;
        config->mBundleIdentifier = bundle;
        GameConfig::instance = config;
    }

    // Writes the two preferences directly, so neither a reply nor a manager has to run first. Call
    // it before starting the component that is to read them.
    static void SetReady() {
        engine::PlayerPrefs::SetInt("GetConfigVariables", 1);
        engine::PlayerPrefs::SetInt("QualityManager", 1);
    }

    template <class T>
    T* Make(const char* name) {
        // The game object owns the component; the returned pointer is borrowed and ends with that
        // object.
        return engine::GameObject::Create(name)->AddComponent<T>();
    }

    // The controller, after its first frame.
    NetworkChecker* StartChecker() {
        auto* checker = Make<NetworkChecker>("NetworkChecker");
        // A frame of zero length: the component gets its first step without the clock moving.
        Frame();
        return checker;
    }

    // One frame of dt game-time seconds (real time too); first waits for a reply that is on
    // its way unless replies are held.
    void Frame(double dt = 0.0) {
        // Waiting before the step ties a reply to a frame instead of to the speed of the network.
        // A test that holds replies back sets waitForReplies to false, or each frame would wait
        // here for up to the limit of 10.
        if (waitForReplies && engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(10.0);
        // The clock moves before the step, so this very frame sees the new time.
        clock->Advance(dt);
        engine::Engine::Step();
    }

    // Game time in frames of 1/60 s (the time scale must be above 0).
    void Play(double seconds) {
        // Dividing by the time scale keeps each frame at 1/60 s of game time: at a scale of 0.5
        // the clock advances 1/30 s, which counts as half. The scale is read once, so a change
        // during the call does not alter the step.
        const double dt = 1.0 / 60.0 / static_cast<double>(engine::Time::timeScale());
        // Rounded to the nearest frame: 0.5 s gives 30 frames, and 0.01 s (0.6 of a frame) gives
        // 1.
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) Frame(dt);
    }

    // Game seconds from now until done holds; -1 when it does not within limit.
    double SecondsUntil(const std::function<bool()>& done, double limit = 30.0) {
        // The condition is tested before the first frame, so one that already holds returns 0. The
        // limit is measured in game time and therefore needs a time scale above 0.
        const double start = engine::Time::timeAsDouble();
        while (!done()) {
            if (engine::Time::timeAsDouble() - start > limit) return -1.0;
            Frame(1.0 / 60.0);
        }
        return engine::Time::timeAsDouble() - start;
    }

    // Judged by the log, so it turns true when the load is announced, and clearing the log makes
    // it forget an earlier request.
    bool GarageRequested() const { return log.Contains("Loading level MainmenuGarage"); }

    // Set to false to let frames run on while a reply is still on its way.
    bool waitForReplies = true;
};
