/*
 * Starts the configuration fetch and, beside it, a routine that polls two saved flags until both
 * are 1. Then the profile is selected, the garage scene loaded and the time event started. If the
 * flags are still missing after about eleven seconds, game time stops and an alert appears, whose
 * answer restarts the wait and any fetch that ended early. Fuel numbers and scene questions are
 * static, so they can be asked without a controller object.
 */
#include "startup/NetworkChecker.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "platform/NativeAlert.h"
#include "rankings/AdInfo.h"
#include "rankings/AdSplash.h"
#include "session/GameSession.h"
#include "startup/QualityManager.h"

namespace {

// Written only by the setters and the reset below, which keeps both values above 0.
int totalFuelSlots = NetworkChecker::kDefaultTotalFuelSlots;
int fuelSlotRefillTime = NetworkChecker::kDefaultFuelSlotRefillTime;

// Falls back to the built-in default, not to the value in force: 15 slots followed by 0 gives 10
// again, with a warning. The lowest accepted value is 1.
int Checked(int value, int fallback, const char* name) {
    if (value > 0) return value;
    Debug::LogWarning(std::string("NetworkChecker : ") + name + " = " + std::to_string(value) + " is out of range, keeping " +
                      std::to_string(fallback));
    return fallback;
}

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast to unsigned char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

// ---- fuel

int NetworkChecker::TotalFuelSlots() { return totalFuelSlots; }
int NetworkChecker::FuelSlotRefillTime() { return fuelSlotRefillTime; }

void NetworkChecker::SetTotalFuelSlots(int slots) {
    totalFuelSlots = Checked(slots, kDefaultTotalFuelSlots, "TotalFuelSlots");
}

void NetworkChecker::SetFuelSlotRefillTime(int minutes) {
    fuelSlotRefillTime = Checked(minutes, kDefaultFuelSlotRefillTime, "FuelSlotRefillTime");
}

// True also covers names that are not fuel variables, which are left alone here. For a fuel
// variable, "abc" gives false and changes nothing, while "0" parses, gives true and sets the
// default.
bool NetworkChecker::ApplyServerVariable(const std::string& name, const std::string& text) {
    if (name != "TotalFuelSlots" && name != "FuelSlotRefillTime") return true;
    int value = 0;
    if (!engine::NumberText::TryParse(text, value)) return false;   // does not parse: the default stays
    if (name == "TotalFuelSlots") SetTotalFuelSlots(value);
    else SetFuelSlotRefillTime(value);
    return true;
}

void NetworkChecker::ResetFuelToDefaults() {
    totalFuelSlots = kDefaultTotalFuelSlots;
    fuelSlotRefillTime = kDefaultFuelSlotRefillTime;
}

// ---- scenes and readiness

engine::Ref<NetworkChecker> NetworkChecker::instance;

NetworkChecker* NetworkChecker::Instance() {
    if (!instance) instance = engine::FindObjectOfType<NetworkChecker>();
    return instance.get();
}

std::string NetworkChecker::sceneToLoad() {
    const std::string last = PlayerPrefsWrapper::GetString("Last_Garage", "MainmenuGarage");
    struct Garage {
        const char* scene;
        const char* unlockKey;
    };
    // A garage other than the default needs a row here; without one it is not opened at start even
    // when saved as the last garage.
    static const Garage garages[] = {
        {"MainMenuCorvanne", "Corvanne_Garage_Unlocked"},
        {"MainmenuAirplane", "MainmenuAirplane_Unlocked"},
        {"MainmenuSoccer", "MainmenuSoccer_Unlocked"},
    };
    // The name must match exactly and its unlock flag must be 1. A saved "MainmenuSoccer" with
    // flag 0 ends in "MainmenuGarage".
    for (const auto& g : garages)
        if (last == g.scene && PlayerPrefsWrapper::GetInt(g.unlockKey, 0) == 1) return g.scene;
    return "MainmenuGarage";
}

void NetworkChecker::SetSceneToLoad(const std::string& name) {
    PlayerPrefsWrapper::SetString("Last_Garage", name);
    PlayerPrefsWrapper::Save();
}

// The garage names differ in case ("MainMenuCorvanne", "MainmenuSoccer"), so the comparison is
// made in lower case.
bool NetworkChecker::IsGarage(const std::string& sceneName) { return Lower(sceneName).find("mainmenu") != std::string::npos; }

bool NetworkChecker::IsGameScene(const std::string& sceneName) {
    return Lower(sceneName).find("soccerdrift") != std::string::npos;
}

// The flags are saved, so a player who once received both replies can start later without a
// network.
bool NetworkChecker::ReadyToPlayOffline() {
    return engine::PlayerPrefs::GetInt("QualityManager", 0) == 1 && engine::PlayerPrefs::GetInt("GetConfigVariables", 0) == 1;
}

// Tells only that a network is reachable, not that the server answers.
bool NetworkChecker::CheckInternetConnection() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// ---- lifecycle

void NetworkChecker::OnCreate() {
    engine::DontDestroyOnLoad(gameObject());
    instance = this;
    // StartRoutine, StopRoutine and Invoke use these names as strings, so a renamed entry must be
    // changed at its callers too.
    RegisterRoutine("_Start", &NetworkChecker::_Start);
    RegisterMessage("LoadScene", &NetworkChecker::LoadScene);
    RegisterMessage("repositionCarsIcons", &NetworkChecker::repositionCarsIcons);
    RegisterMessage("SignIn", &NetworkChecker::SignIn);
    RegisterMessage("DoSignOut", &NetworkChecker::DoSignOut);
    RegisterRoutine("loginSucceed", &NetworkChecker::loginSucceed);
}

void NetworkChecker::OnStart() {
    Debug::Log("Network Checker start...");
    ConfigFile::underDebugging = false;
    if (engine::SceneManager::GetActiveScene().name() == "SplashScene") SetUpSignIn();
    // Subscribed before _Start runs, because that routine can show the alert whose answer arrives
    // here.
    buttonToken_ = platform::NativeAlert::OnButton.Subscribe([this](const std::string& button) { OnTryAgain(button); });
    cancelToken_ = platform::NativeAlert::OnCancelled.Subscribe([this] { OnTryAgainCancelled(); });
    StartConfigFetch();
    StartRoutine("_Start");
}

void NetworkChecker::OnDestroyed() {
    buttonToken_ = {};
    cancelToken_ = {};
    if (instance.get() == this) instance = nullptr;
    Debug::Log("Network Checker destroyed");
}

// With both flags already saved it goes straight to FinishStart. Otherwise it checks after 3
// seconds, then once a second seven times, and a last time after 11 seconds in all before showing
// the alert.
engine::Routine NetworkChecker::_Start() {
    bool ready = ReadyToPlayOffline();
    if (!ready) {
        co_await engine::WaitForSeconds(3.0f);
        ready = ReadyToPlayOffline();
    }
    for (int i = 0; i < 7 && !ready; ++i) {
        co_await engine::WaitForSeconds(1.0f);
        ready = ReadyToPlayOffline();
    }
    if (!ready) {
        co_await engine::WaitForSeconds(1.0f);
        ready = ReadyToPlayOffline();
    }
    if (!ready) {
        Debug::Log("Ready to play : 0");
        platform::NativeAlert::Show("Connection error", connectionErrorMsg, "Try again");
        // Both alert handlers set the scale back to 1 and start this routine afresh.
        GameSession::SetTimeScale(0.0f);
        while (!ReadyToPlayOffline()) {
            Debug::Log("Wait till ReadyToPlayOffline");
            co_await engine::WaitForSeconds(2.0f);
        }
    }
    FinishStart();
}

void NetworkChecker::FinishStart() {
    // The profile comes first, because the garage choice in LoadScene is read through
    // PlayerPrefsWrapper.
    PlayerPrefsWrapper::SelectProfile(ConfigFile::UserId());
    LoadScene();
    StartTimeEvent();
    Debug::Log("Network Checker start ended...");
}

void NetworkChecker::OnTryAgain(const std::string& button) {
    Debug::Log("Native button clicked : " + button);
    GameSession::SetTimeScale(1.0f);
    // The old wait must stop first, or two routines would run and each could load the garage.
    StopRoutine("_Start");
    StartRoutine("_Start");
    RestartEndedFetches();
}

void NetworkChecker::OnTryAgainCancelled() {
    Debug::Log("Native button Cancelled : ");
    GameSession::SetTimeScale(1.0f);
    StopRoutine("_Start");
    StartRoutine("_Start");
    RestartEndedFetches();
}

// A fetch that ended without its flag is never retried by itself; answering the alert is
// the player's retry.
void NetworkChecker::RestartEndedFetches() {
    // Fetched variables are not requested again, and StartConfigFetch leaves a running fetch
    // alone.
    if (!variablesFetched) StartConfigFetch();
    if (auto* quality = QualityManager::instance.get()) quality->RestartDownloadIfEnded();
}

void NetworkChecker::OnOfflineOk() { engine::Application::Quit(); }

void NetworkChecker::LoadScene() { StartRoutine(LoadRoutine()); }

engine::Routine NetworkChecker::LoadRoutine() {
    if (!CheckInternetConnection()) {
        // The next usable configuration reply sees this flag and starts the ad manager and,
        // without a user token, the token sign-in. LoadScene can also be called without
        // FinishStart, so the profile is selected here as well.
        StartedOffline = true;
        PlayerPrefsWrapper::SelectProfile(ConfigFile::UserId());
    }
    const float started = engine::Time::realtimeSinceStartup();
    const std::string name = sceneToLoad();
    engine::SceneManager::LoadScene(name);
    Debug::Log("Loading level " + name + " tooks " +
               engine::NumberText::FormatFixed(engine::Time::realtimeSinceStartup() - started, 2));
    co_return;
}

// A missing "Ad" template ends this quietly; a missing "AdGui" child or AdSplash leaves the ad
// object in place without its data.
void NetworkChecker::SetupAdGui(const std::shared_ptr<AdInfo>& adInfo) {
    if (!adInfo) {
        Debug::LogException("ArgumentNullException: adInfo");
        return;
    }
    engine::GameObject* prefab = engine::Resources::LoadTemplate("Ad");
    if (!prefab) return;
    engine::GameObject* ad = engine::Instantiate(prefab);
    ad->SetName("Ad");
    ad->transform()->SetLocalScale(prefab->transform()->localScale());
    if (auto* child = ad->transform()->Find("AdGui"))
        if (auto* splash = child->gameObject()->GetComponent<AdSplash>()) splash->Setup(adInfo);
}
