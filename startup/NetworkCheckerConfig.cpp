// The start-up controller's server configuration: the fetch of "get_config.jsp", the hidden
// cars, the product limits and the update prompt.
#include <sstream>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "garage/InstantiateCars.h"
#include "garage/SelectCarGrid.h"
#include "multiplayer/NetworkLobby.h"
#include "rankings/AdManager.h"
#include "startup/GVariable.h"
#include "startup/NetworkChecker.h"
#include "startup/GetToken.h"
#include "startup/ServerVariables.h"

namespace {

// Text made only of blanks gives an empty string; the early return also keeps npos from reaching
// substr, which would throw.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Splits at commas and drops blank entries: " a, ,b," gives "a" and "b".
std::vector<std::string> Entries(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

void ActivateChildren(engine::GameObject* parent) {
    if (!parent) return;
    for (int i = 0; i < parent->transform()->childCount(); ++i) parent->transform()->GetChild(i)->gameObject()->SetActive(true);
}

} // namespace

void NetworkChecker::StartConfigFetch() {
    // Allows one fetch at a time, since both OnStart and an answered alert come through here.
    if (ConfigFetchRunning()) return;
    configFetch_ = StartRoutine(GetConfigVariables());
}

bool NetworkChecker::ConfigFetchRunning() const { return configFetch_.IsRunning(); }

// Repeats until the server sends a reply, waiting out a missing network and retrying failed
// requests. A reply that arrives but cannot be used ends the routine with variablesFetched still
// false, and then only an answered alert starts it again.
engine::Routine NetworkChecker::GetConfigVariables() {
    for (;;) {
        while (!CheckInternetConnection()) co_await engine::WaitForSeconds(kNoNetworkDelay);
        Debug::Log("GetConfigVariables");
        if (variablesFetched) {
            SignIn();
            co_return;
        }
        engine::WebForm form;
        form.AddField("bundle", GameConfig::bundleIdentifier());
        form.AddField("platform", "android");
        form.AddField("bundle_version", GameConfig::bundleVersion());
        form.AddField("version", 5);
        auto request = RequestManager::Get(ConfigFile::InformationServer() + "get_config.jsp", form);
        request->Send();
        // Each attempt has its own budget, so a slow server is still heard after a failure.
        timeLimit = kTimeLimit;
        // Each round takes 1 off the budget and waits a second, so 10 allows ten waits. A reply
        // that lands during the last wait is still used, because isDone() is asked again below.
        while (!request->isDone()) {
            timeLimit -= 1.0f;
            co_await engine::WaitForSeconds(1.0f);
            if (timeLimit <= 0.0f) break;
        }
        // An empty text means success; the time limit is turned into an error text so that both
        // failures share one path.
        const std::string result = request->isDone() ? request->error() : "time limit";
        if (!result.empty()) {
            // A request that ran out of time is ended before the next attempt sends a new one.
            if (!request->isDone()) request->Abort();
            Debug::Log("Network Checker Error " + result);
            StartedOffline = true;
            if (engine::SceneManager::GetActiveScene().name() == "SplashScene")
                PlayerPrefsWrapper::SelectProfile(ConfigFile::UserId());
            co_await engine::WaitForSeconds(kRetryDelay);
            continue;
        }
        ApplyReplyText(request->text());
        co_return;
    }
}

// The failure exits leave variablesFetched false, so a later StartConfigFetch asks the server
// again. A reply carrying an Error is still stored in GVariable::reply.
void NetworkChecker::ApplyReplyText(const std::string& text) {
    auto reply = ReadReplyText<ConfigVariableReply>(text);   // unreadable: logged as an exception
    if (!reply) return ConfigEndStep();
    GVariable::reply = *reply;
    if (!reply->Error.empty()) {
        Debug::LogError(reply->Error);
        return ConfigEndStep();
    }
    Debug::Log("Network Checker reply : " + text);
    NetworkLobby::version = reply->MultiVersion;
    productConfigurations = reply->ProductConfig;
    std::string failure;
    if (!ServerVariables::Apply(*this, failure)) {
        Debug::LogException(failure);
        return ConfigEndStep();
    }
    if (StartedOffline) {
        if (AdManager::Instance) AdManager::Instance->Init();
        if (ConfigFile::UserToken().empty())
            if (auto* token = gameObject()->GetComponent<GetToken>()) token->OnSignIn();
    }
    // Cleared before ConfigEndStep, which skips the sign-in while it is set.
    StartedOffline = false;
    variablesFetched = true;
    // Set only once the variables are applied: this saved flag is half of what _Start waits for,
    // now and on later runs.
    engine::PlayerPrefs::SetInt("GetConfigVariables", 1);
    engine::PlayerPrefs::Save();
    Debug::Log("Got GetConfigVariables");
    auto android = GVariable::Get("AndroidVersion");
    // An outdated build gets the update prompt and returns before the sign-in; without an
    // "AndroidVersion" variable the start goes on.
    if (android && ServerVariables::VersionIsLower(GameConfig::bundleVersion(), *android)) {
        CreateGUI(false);
        return;
    }
    ConfigEndStep();
}

void NetworkChecker::ConfigEndStep() {
    if (!StartedOffline) SignIn();
}


// Under one bundle identifier the ids carry a prefix, so "coins" is looked up as "HVN_coins"; an
// id that already contains the prefix is left as it is. The id is taken by value because it may be
// changed here, and the first match wins.
std::optional<ProductConfiguration> NetworkChecker::GetProductConfigById(std::string id) const {
    if (GameConfig::bundleIdentifier() == "com.tavrosk.helvane" && id.find("HVN_") == std::string::npos) id = "HVN_" + id;
    if (productConfigurations.empty()) {
        Debug::LogError("GetProductConfigById + id - " + id + " is not found bcz productConfiguration value is null");
        return std::nullopt;
    }
    for (const auto& p : productConfigurations)
        if (p.id == id) return p;
    return std::nullopt;
}

void NetworkChecker::checkHideCars() {
    auto list = GVariable::Get(ConfigFile::underDebugging ? "DebugHideCars" : "HideCars");
    // A missing variable counts as an empty list.
    ApplyHiddenList(list.value_or(""));
}

void NetworkChecker::setHidden(const std::string& hidden) { ApplyHiddenList(hidden); }

// All cars are activated first, so one that has left the list can reappear. The list is saved
// before the line-up runs its checks, so preferences already hold the new one by then.
void NetworkChecker::ApplyHiddenList(const std::string& list) {
    SelectCarGrid* grid = SelectCarGrid::instance.get();
    InstantiateCars* lineup = InstantiateCars::Instance.get();
    if (grid && grid->carsList) ActivateChildren(grid->carsList->gameObject());
    if (lineup) ActivateChildren(lineup->theCars.get());
    SaveHiddenCars(list);
    if (lineup) {
        lineup->CheckHiddenCars();
        lineup->SelectNewCarAvailable();
    }
    if (grid && grid->carsList) {
        grid->carsList->repositionNow = true;
        // Asks for a second layout 0.1 seconds later, through the name registered in OnCreate.
        // That call looks the grid up anew, as it may be gone by then.
        Invoke("repositionCarsIcons", 0.1f);
    }
}

// Finds cars that were hidden and no longer are: previous "a, b,c" and list "b" give "a,c". Whole
// entries are compared, so "car10" in the list does not cover "car1".
std::string NetworkChecker::NewCarsBetween(const std::string& previous, const std::string& list) {
    const auto now = Entries(list);
    std::string out;
    for (const auto& car : Entries(previous)) {
        if (std::find(now.begin(), now.end(), car) != now.end()) continue;
        if (!out.empty()) out += ",";
        out += car;
    }
    return out;
}

void NetworkChecker::SaveHiddenCars(const std::string& list) {
    // Must be read before "HideCars" is overwritten below. Saving the same list twice leaves
    // "NewCars" empty the second time, as nothing differs any more.
    const std::string previous = EncryptedPlayerPrefs::GetString("HideCars", "");
    const std::string newCars = NewCarsBetween(previous, list);
    EncryptedPlayerPrefs::SetString("NewCars", newCars);
    EncryptedPlayerPrefs::SetString("HideCars", list);
    EncryptedPlayerPrefs::Save();
    Debug::Log("Hide cars list from server : " + list);
    Debug::Log("New cars : " + newCars);
}

void NetworkChecker::repositionCarsIcons() {
    if (auto* grid = SelectCarGrid::instance.get(); grid && grid->carsList) grid->carsList->repositionNow = true;
}

void NetworkChecker::CreateGUI(bool sigin) {
    engine::GameObject* prefab = engine::Resources::LoadTemplate("UpdateGUI");
    if (!prefab) return;
    engine::GameObject* gui = engine::Instantiate(prefab);
    // DestroyGUI finds the prompt by this name.
    gui->SetName("UpdateGUI");
    gui->transform()->SetLocalPosition(engine::Vector3::zero());
    gui->transform()->SetLocalScale(prefab->transform()->localScale());
    // The template holds both panels, and sigin picks one: true shows the sign-in panel, false the
    // update panel.
    if (auto* check = gui->transform()->Find("CheckUpdateGUI")) check->gameObject()->SetActive(!sigin);
    if (auto* signin = gui->transform()->Find("SigninRequired")) signin->gameObject()->SetActive(sigin);
}

void NetworkChecker::AskForUpdate() { CreateGUI(false); }

void NetworkChecker::DestroyGUI() {
    if (auto* gui = engine::GameObject::Find("UpdateGUI")) engine::Destroy(gui);
}
