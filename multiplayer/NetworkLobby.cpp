// NetworkLobby: life cycle, the shared settings and the room service's connection events.
#include "multiplayer/NetworkLobby.h"

#include <charconv>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "multiplayer/GameRoomService.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingMultiLevel.h"

// Every copy claims this in OnCreate; OnStart settles it on the persistent copy, and OnDestroyed
// clears it only when it still points to the copy being destroyed.
engine::Ref<NetworkLobby> NetworkLobby::Instance;

namespace {

std::string PropertyText(const PropertyValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // The branch is picked at compile time, so to_string is compiled only for the types no
            // earlier branch takes. Booleans need their own branch, or they would print as 1 and
            // 0.
            if constexpr (std::is_same_v<T, std::monostate>) return "";
            else if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) return "System.Byte[]";
            else return std::to_string(x);
        },
        v);
}

} // namespace

NetworkLobby* NetworkLobby::Get() {
    if (Instance) return Instance.get();
    // Covers calls made before a copy's OnCreate has set Instance.
    return engine::FindObjectOfType<NetworkLobby>();
}

platform::RoomClient& NetworkLobby::Client() {
    if (platform::RoomClient* game = platform::RoomClient::Game()) return *game;
    return GameRoomService::Client();
}

std::string NetworkLobby::photonVersion() { return ConfigFile::underDebugging ? "24.0" : "23.0"; }

// The whole text must be a number: "2" gives 2, while "2a", "+2", an empty text and a value too
// large for an int all give 0.
int NetworkLobby::PlayerTeamInt() {
    int value = 0;
    const char* end = PlayerTeam.data() + PlayerTeam.size();
    auto [ptr, ec] = std::from_chars(PlayerTeam.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

// Sets the field and the client's rate together so that the two stay in step.
void NetworkLobby::SetSendRate(int rate) {
    sendRate = rate;
    Client().sendRate = rate;
}

void NetworkLobby::OnCreate() {
    Instance = this;
    RegisterStates();
    Client().sendRate = sendRate;
}

// Settles which copy lives on. A lone copy marks itself persistent; when a later scene brings a
// second one, the marked copy is kept and the unmarked one destroyed. The newcomer's OnCreate had
// already taken Instance, so Instance is handed back to the kept copy.
void NetworkLobby::OnStart() {
    const auto all = engine::FindObjectsOfType<NetworkLobby>(true);
    if (all.size() == 1) dontDestroy = true;
    NetworkLobby* kept = nullptr;
    for (NetworkLobby* copy : all) {
        if (copy->dontDestroy)
            kept = copy;
        else
            engine::Destroy(copy->gameObject());
    }
    // A copy marked for destruction still runs the rest of this method, so it has to leave here,
    // before it would take the lobby's view id and start the duties a second time.
    if (!dontDestroy) {
        if (kept) Instance = kept;
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    platform::NetworkView& view = View();
    view.view.viewId = kViewId;
    view.view.group = 0;
    ListenToCalls();
    if (!startDuties) return;
    engine::Application::SetRunInBackground(true);
    NextState("InitState");
    // The lambda must capture nothing: the temporary closure is gone by the time the routine
    // resumes after its wait.
    StartRoutine([]() -> engine::Routine {
        co_await engine::WaitForSeconds(1.0f);
        Debug::Log("lobby Start ");
    }());
    gui = engine::FindObjectOfType<GuiManager>();
    StartBroadcastRoomName();
    StartServerTimeAndCountry();
    bestRegionRetries = 0;
    StartRoutine("FindBestRegion");
}

void NetworkLobby::OnActivated() {
    sceneToken_ = engine::SceneManager::sceneLoaded.Subscribe(
        [this](engine::Scene scene, engine::LoadSceneMode loadMode) { OnSceneLoaded(scene, loadMode); });
    // The flag pairs this with the removal in OnDeactivated, so the targets are not added twice.
    // Each cast selects one of the four callback interfaces this class inherits.
    if (!registeredCallbacks_) {
        auto& client = Client();
        client.AddCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
        client.AddCallbackTarget(static_cast<platform::LobbyCallbacks*>(this));
        client.AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
        client.AddCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
        registeredCallbacks_ = true;
    }
}

void NetworkLobby::OnDeactivated() {
    sceneToken_.Reset();
    if (registeredCallbacks_) {
        if (platform::RoomClient* client = platform::RoomClient::Game()) {
            client->RemoveCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
            client->RemoveCallbackTarget(static_cast<platform::LobbyCallbacks*>(this));
            client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
            client->RemoveCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
        }
        registeredCallbacks_ = false;
    }
}

void NetworkLobby::OnDestroyed() {
    // A spare copy returned from OnStart before starting a broadcast, so only the persistent one
    // has its broadcast stopped here.
    if (dontDestroy) StopBroadcastRoomName();
    if (Instance.get() == this) Instance = nullptr;
}

void NetworkLobby::OnAppQuit() { Client().Disconnect(); }

void NetworkLobby::OnPlayerCreated() { Debug::Log("OnPlayerCreated"); }

void NetworkLobby::LogPlayerProperties(const platform::RoomPlayer& player, const PropertyTable& table) {
    for (const auto& e : table) {
        const std::string key = PropertyText(e.key);
        // Null values get a line of their own, since PropertyText would turn them into empty text.
        if (std::holds_alternative<std::monostate>(e.value))
            Debug::LogError("============ object of key " + key + " is null");
        else
            Debug::LogError(player.nickname + " : =================" + key + " : " + PropertyText(e.value));
    }
}

// Losing the connection or leaving a room stops the broadcast, so each new connection starts it
// again.
void NetworkLobby::OnServiceConnected() {
    if (!DisableLanRooms) StartBroadcastRoomName();
}

namespace {
bool InGarage() { return NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name()); }
} // namespace

void NetworkLobby::OnServiceDisconnected(platform::DisconnectCause) {
    // A full replay is left undisturbed by a lost connection: no property is cleared and no scene
    // is loaded.
    if (GameManager::IsFullReplay) return;
    Debug::Log("OnDisconnected");
    Client().LocalPlayer().customProperties.Clear();
    StopBroadcastRoomName();
    Debug::Log("you disccont from server");
    // In the garage there is no level to leave, so only the routine of the current named state is
    // stopped.
    if (InGarage()) {
        if (!state.empty()) StopRoutine(state);
        return;
    }
    // A level the room's start loaded is an online match too, with or without its session.
    const bool onlineSession =
        GameSession::Instance && GameSession::Instance->gameType == GameSession::GameType::Multiplayer;
    if (onlineSession || onlineLevel_) {
        onlineLevel_ = false;
        // Set before the load and kept through it, as this object outlives the scene;
        // ReportLostMatch reads it once the garage is active.
        connectionLostInMatch_ = true;
        ProgressLoadingMultiLevel::loadLevel(NetworkChecker::sceneToLoad(), nullptr);
    }
}

void NetworkLobby::ReportLostMatch() {
    // The flag stays set until the garage is active and its interface exists, so early calls lose
    // nothing. Clearing it before the message is shown gives one message for each lost match.
    if (!connectionLostInMatch_ || !InGarage() || !GuiManager::instance()) return;
    connectionLostInMatch_ = false;
    GuiManager::ShowProblemInConnectingServer();
}

void NetworkLobby::OnRoomLeft() {
    Debug::Log("OnLeftRoom");
    // Only a room left from a level goes on the ignore list; one left while still in the garage
    // does not.
    if (!InGarage() && MyRoom) IgnoreRooms.push_back(MyRoom->Name);
    Client().LocalPlayer().customProperties.Clear();
    StopBroadcastRoomName();
    // Unlike in OnServiceDisconnected, the properties are cleared and the broadcast stopped before
    // this test, so a replay skips only the scene load.
    if (GameManager::IsFullReplay) return;
    Debug::Log("you disccont from server");
    if (InGarage()) {
        if (!state.empty()) StopRoutine(state);
        return;
    }
    ProgressLoadingMultiLevel::loadLevel(NetworkChecker::sceneToLoad(), nullptr);
}

void NetworkLobby::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    (void)scene;
    StopChallenge();   // a challenge waits only while the player stays in its scene
    // The active scene decides, not the one just loaded, so an additive load is judged by the
    // scene it was added to.
    const std::string active = engine::SceneManager::GetActiveScene().name();
    if (NetworkChecker::IsGarage(active)) {
        guiState.clear();
        onlineLevel_ = false;
        if (UseWebRooms && dontDestroy) {
            // The counter and flag are reset and a search still running is stopped first, so two
            // region searches never run side by side from here.
            bestRegionRetries = 0;
            FindingBestRegion = false;
            StopRoutine("FindBestRegion");
            StartRoutine("FindBestRegion");
        }
        return;
    }
    auto& client = Client();
    // Any scene other than the garage counts as the level here. The property is written only
    // inside a room, where other players can read it.
    if (client.InRoom())
        client.SetPlayerProperties(client.LocalPlayer().actor, {{std::string("levelIsLoaded"), true}});
}

// Statics outlive a single test, so those listed here go back to the values they are declared
// with. The room lists and the server time have resets of their own. A new shared setting has to
// be added here too, or its value carries over into the next test.
void NetworkLobby::ResetForTests() {
    Instance = nullptr;
    WebRoom.reset();
    RedTeamName.reset();
    BlueTeamName.reset();
    PlayerTeam.clear();
    guiState.clear();
    UseRankToJoin = false;
    regions.clear();
    regions_without_none.clear();
    bestRegion = "eu";
    userRegion = "none";
    mode = 0;
    withAI = true;
    findingState.clear();
    regionPings = nullptr;
    playerRank = nullptr;
    inboxAlive = nullptr;
    newRoomId = nullptr;
    reloadScene = nullptr;
    password.clear();
    FindingBestRegion = false;
    version = -1;
    UseWebRooms = true;
    startDuties = true;
    roomJoinerJoin = false;
}
