// NetworkLobby: the start handshake, the level load, the restart and the small per-player
// facts kept in each receiver's copy of the players' tables.
#include <charconv>
#include <cmath>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomArgs.h"
#include "multiplayer/ServerCountStart.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "social/ChatManager.h"
#include "ui/ProgressLoadingMultiLevel.h"

namespace {

using platform::ActorRef;
using platform::KindOf;
using platform::RoomArray;
using Target = platform::RoomClient::Target;

// The group whose traffic is cut while a scene is replaced. LoadLevel stops receiving it and
// OnLevelLoaded resumes it; RestartLevelRPC switches sending off and on as well.
constexpr std::uint8_t kSessionGroup = 10;

using room_args::ActorAt;
using room_args::At;

} // namespace

// Binds each call name to a method of this lobby. The flag makes repeated calls harmless, so the
// handlers are bound once per lobby. The list of kinds beside each name gives the argument types
// in the order in which the handler reads them by index.
void NetworkLobby::ListenToCalls() {
    if (listening_) return;
    listening_ = true;
    platform::RoomView& v = View().view;
    engine::Ref<NetworkLobby> self(this);
    auto on = [&](const char* name, std::vector<std::size_t> kinds,
                  std::function<void(NetworkLobby&, const RoomArray&)> run) {
        // The handler holds a Ref rather than a bare pointer, so a call that arrives after the
        // lobby is gone finds null and does nothing.
        v.On(name, std::move(kinds), [self, run](const platform::CallInfo&, const RoomArray& args) {
            if (NetworkLobby* lobby = self.get()) run(*lobby, args);
        });
    };
    on("playerIsReadyToStart", {KindOf<ActorRef>(), KindOf<std::string>()},
       [](NetworkLobby& l, const RoomArray& a) { l.playerIsReadyToStart(ActorAt(a, 0), At<std::string>(a, 1)); });
    on("ServerCountToStart", {KindOf<std::int32_t>()},
       [](NetworkLobby& l, const RoomArray& a) { l.ServerCountToStart(At<std::int32_t>(a, 0)); });
    on("LoadLevel", {KindOf<std::string>(), KindOf<std::int16_t>(), KindOf<float>()},
       [](NetworkLobby& l, const RoomArray& a) {
           // The values come in over the network, so the start time and the level name are checked
           // before any routine starts. A start time that is NaN or infinite would otherwise end
           // up in timeAtServerStart.
           const std::string level = At<std::string>(a, 0);
           const float start = At<float>(a, 2);
           if (!std::isfinite(start)) {
               Debug::LogError("LoadLevel refused: the start time is not a number");
               return;
           }
           if (!engine::SceneRegistry::Has(level)) {
               Debug::LogError("LoadLevel refused: no level named " + level);
               return;
           }
           l.StartRoutine(l.LoadLevel(level, At<std::int16_t>(a, 1), start));
       });
    on("setPlayerInfo", {KindOf<ActorRef>(), KindOf<std::string>(), KindOf<std::string>()},
       [](NetworkLobby& l, const RoomArray& a) {
           l.setPlayerInfo(ActorAt(a, 0), At<std::string>(a, 1), At<std::string>(a, 2));
       });
    on("setPlayerPing", {KindOf<ActorRef>(), KindOf<std::string>(), KindOf<std::int32_t>()},
       [](NetworkLobby& l, const RoomArray& a) {
           l.setPlayerPing(ActorAt(a, 0), At<std::string>(a, 1), At<std::int32_t>(a, 2));
       });
    on("RestartLevelRPC", {}, [](NetworkLobby& l, const RoomArray&) { l.RestartLevelRPC(); });
    on("changeSendRate", {KindOf<std::int32_t>()},
       [](NetworkLobby& l, const RoomArray& a) { l.changeSendRate(At<std::int32_t>(a, 0)); });
    on("addPlayer", {}, [](NetworkLobby&, const RoomArray&) {});   // no receiver acts on it
    on("setPlayerTeamForOthersRPC", {KindOf<ActorRef>(), KindOf<std::int32_t>()}, [](NetworkLobby& l, const RoomArray& a) {
        l.setPlayerTeamForOthersRPC(ActorAt(a, 0), At<std::int32_t>(a, 1));
    });
}

// Announces the local player as ready, then lets the master count down. The master checks once a
// second and starts when all players are ready or the counter has run out. With players still
// missing it sends 15, 14 and so on to 1, and on the sixteenth pass, after fifteen waits of a
// second, it starts the game and sends 0. Other players skip the loop.
engine::Routine NetworkLobby::DoStartGame() {
    auto& client = Client();
    const std::string nickname =
        PlayerPrefsWrapper::GetString("playerName", "guest" + std::to_string(engine::Random::Range(0, 999)));
    // The nickname has to be set before the ready call goes out. Receivers look the sender up by
    // actor and nickname together, so a differing name would leave the player without the ready
    // mark.
    client.SetNickname(nickname);
    client.LocalPlayer().customProperties.Set(std::string("version"), version);
    const platform::RoomView& view = View().view;
    client.Call(view, "playerIsReadyToStart", Target::All, {ActorRef{client.LocalPlayer().actor}, nickname});
    bool gameStarted = false;
    std::int32_t serverCounter = 15;
    // The level name comes from the creation options of WebRoom when there is one, otherwise from
    // the joined room's properties. Receivers check it against the scene registry before they
    // load.
    const std::string levelToLoad =
        WebRoom ? PropertyOr<std::string>(WebRoom->CreateOptions.CustomProperties, "gameTrack", "")
                : PropertyOr<std::string>(client.RoomProperties(), "gameTrack", "");
    // Raising gameStarted ends the loop, so the level is sent once from here. The call goes to
    // all, so the master loads through the same handler as the others.
    auto start = [&] {
        gameStarted = true;
        client.Call(view, "LoadLevel", Target::All,
                    {levelToLoad, static_cast<std::int16_t>(lastLevelPrefix + 1), static_cast<float>(client.ServerTime())});
    };
    // Mastership is tested on each pass, so a player who loses it during the countdown stops
    // counting and sends no start.
    while (client.IsMasterClient() && !gameStarted) {
        if (allPlayersAreReadyToStart()) {
            start();
        } else {
            // The count is still sent in the pass that starts the game, so the labels get to 0.
            if (serverCounter <= 0) start();
            client.Call(view, "ServerCountToStart", Target::All, {serverCounter});
            --serverCounter;
        }
        if (!gameStarted) co_await engine::WaitForSeconds(1.0f);
    }
    co_await engine::NextFrame();
}

// Loads the level over several frames: it marks the player as started, pauses the queue, lets two
// frames end, cuts the session group, loads, and polls until the loader reports the level. The
// queue and the group are not restored here; OnLevelLoaded does that, so it has to run after each
// online load.
engine::Routine NetworkLobby::LoadLevel(std::string level, std::int16_t, float startTime) {
    auto& client = Client();
    // Tested here as well as in the call handler, so that a routine started directly also stops
    // before it changes any state.
    if (!engine::SceneRegistry::Has(level)) {
        // Nothing is loaded; a waiting online loader's time limit takes the player back to the garage.
        Debug::LogError("LoadLevel refused: no level named " + level);
        co_return;
    }
    if (client.InRoom())
        client.SetPlayerProperties(client.LocalPlayer().actor, {{std::string("gameStarted"), true}});
    serverStarted = true;
    timeAtServerStart = startTime;
    // Paused before the first wait, so that queued calls are not run against a scene that is about
    // to go. Moving this below the waits would leave two frames in which they could be.
    client.SetQueuePaused(true);
    isLoading = true;
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    client.SetReceiving(kSessionGroup, false);
    ProgressLoadingMultiLevel::loadLevel(level, nullptr);
    while (!ProgressLoadingMultiLevel::levelLoaded) co_await engine::WaitForEndOfFrame();
    // Set only once the loader has reported the level, so the flag does not cover the time spent
    // loading.
    onlineLevel_ = true;
    // The status carries the room's name, so it needs both a chat client and a room.
    if (ChatManager::HasClient() && client.InRoom()) ChatManager::SetOnlineStatus(6, client.RoomName());
    MarkGameIsPlaying();
}

// The level is there: the local player's game plays, and the master's room says so (the
// random joins of the quick matches only offer playing rooms). The match set-up writes the
// same values again when it starts its session.
void NetworkLobby::MarkGameIsPlaying() {
    auto& client = Client();
    if (!client.InRoom()) return;
    // One value is taken for both tables, so the player's and the room's sessionTime agree when
    // the master writes them.
    const double seconds = static_cast<double>(ServerTime() / 1000);
    client.SetPlayerProperties(client.LocalPlayer().actor,
                               {{std::string("gameIsPlaying"), true},
                                {std::string("sessionTime"), seconds},
                                {std::string("Country"), EncryptedPlayerPrefs::GetString("Country", ConfigFile::defaultFlag)}});
    // Only the master writes room properties, and only while the room is not yet marked as
    // playing. Without the second test a later load would set extraTimeAdded back to 0 and move
    // sessionTime in a running match.
    if (!client.IsMasterClient() || PropertyOr<bool>(client.RoomProperties(), "gameIsPlaying", false)) return;
    client.SetRoomProperties({{std::string("gameIsPlaying"), true},
                              {std::string("extraTimeAdded"), std::int32_t{0}},
                              {std::string("sessionIsBlocked"), false},
                              {std::string("sessionTime"), seconds}},
                             wf);
}

// The first argument is ignored: the state goes out under the local player's actor. The name must
// be that player's nickname, or GetPlayer finds nobody on the receiving side.
void NetworkLobby::SetPlayerInfo(int, const std::string& name, const std::string& playerState) {
    auto& client = Client();
    const platform::ActorRef local{client.LocalPlayer().actor};
    client.Call(View().view, "setPlayerInfo", Target::AllBuffered, {local, name, playerState});
}

// The second half of LoadLevel. The counter rises even without a connection, while the network
// switches are touched only when connected. The group is opened before the queue resumes.
void NetworkLobby::OnLevelLoaded() {
    ++levelLoadedCalls;
    auto& client = Client();
    if (!client.IsConnected()) return;
    client.SetReceiving(kSessionGroup, true);
    client.SetQueuePaused(false);
}

// Sent to all, the caller included, so the local reload also happens through RestartLevelRPC.
void NetworkLobby::RestartLevel() { Client().Call(View().view, "RestartLevelRPC", Target::All, {}); }

// Reloads the active scene with the session group closed both ways and the queue paused, then
// undoes all three. A reloadScene hook, when set, replaces the plain scene load.
void NetworkLobby::RestartLevelRPC() {
    auto& client = Client();
    client.SetReceiving(kSessionGroup, false);
    client.SetSending(kSessionGroup, false);
    client.SetQueuePaused(true);
    const std::string active = engine::SceneManager::GetActiveScene().name();
    if (reloadScene)
        reloadScene(active);
    else
        engine::SceneManager::LoadScene(active);
    client.SetQueuePaused(false);
    client.SetReceiving(kSessionGroup, true);
    client.SetSending(kSessionGroup, true);
}

// Marks the player in this receiver's own table, which allPlayersAreReadyToStart reads on the
// master. An unknown actor and name pair is ignored.
void NetworkLobby::playerIsReadyToStart(std::int32_t actor, const std::string& name) {
    if (platform::RoomPlayer* p = GetPlayer(actor, name)) p->customProperties.Set(std::string("readyToStart"), true);
}

// The label exists only in some moments, so a count that finds none is dropped.
void NetworkLobby::ServerCountToStart(std::int32_t count) {
    if (ServerCountStart* label = ServerCountStart::instance.get()) label->Count(count);
}

void NetworkLobby::setPlayerInfo(std::int32_t actor, const std::string& name, const std::string& playerState) {
    if (platform::RoomPlayer* p = GetPlayer(actor, name)) p->customProperties.Set(std::string("state"), playerState);
}

void NetworkLobby::setPlayerPing(std::int32_t actor, const std::string& name, std::int32_t ping) {
    if (platform::RoomPlayer* p = GetPlayer(actor, name)) p->customProperties.Set(std::string("ping"), ping);
}

void NetworkLobby::changeSendRate(std::int32_t rate) {
    SetSendRate(rate);
    Debug::Log("send rate changed to : " + std::to_string(rate));
}

// Takes the number that follows a prefix of ten characters and sends it to all players; only the
// master may. A text such as "send rate 25" has ten characters before the digits, so "25" is
// parsed and 25 is sent.
void NetworkLobby::OnSendRateChanged(const std::string& text) {
    auto& client = Client();
    if (!client.IsMasterClient()) return;
    // Eleven is the ten-character prefix plus at least one digit; it also keeps substr(10) within
    // the text.
    if (text.size() < 11) {
        Debug::LogError("send rate text too short: " + text);
        return;
    }
    const std::string digits = text.substr(10);
    int rate = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, rate);
    // from_chars stops at the first character that is not part of the number, so the end is
    // compared too: "25x" is refused. A number too large for an int is refused through ec.
    if (digits.empty() || ec != std::errc() || ptr != end) {
        Debug::LogError("send rate is not a number: " + digits);
        return;
    }
    client.Call(View().view, "changeSendRate", Target::AllBuffered, {static_cast<std::int32_t>(rate)});
}

// Runs through all players without an early return, because it also writes a false entry for each
// player who has none. An empty player list gives true.
bool NetworkLobby::allPlayersAreReadyToStart() {
    bool all = true;
    for (platform::RoomPlayer* p : Client().Players()) {
        if (!p->customProperties.Contains("readyToStart")) {
            p->customProperties.Set(std::string("readyToStart"), false);
            all = false;
            continue;
        }
        if (!PropertyOr<bool>(p->customProperties, "readyToStart", false)) all = false;
    }
    return all;
}

// A player without the entry counts as not loaded. With no players the answer is true.
bool NetworkLobby::allPlayersLevelAreLoaded() {
    for (platform::RoomPlayer* p : Client().Players())
        if (!PropertyOr<bool>(p->customProperties, "levelIsLoaded", false)) return false;
    return true;
}

// Answers for the local player only: another player's name gives false even when that player is
// ready.
bool NetworkLobby::AmIReady(const std::string& name) {
    const auto& local = Client().LocalPlayer();
    return local.nickname == name && PropertyOr<bool>(local.customProperties, "readyToStart", false);
}

// Gives -1 for an unknown player and 0 for a known one whose ping has not been reported; in that
// case the 0 is also stored in the table.
std::int32_t NetworkLobby::GetPlayerPing(std::int32_t actor, const std::string& name) {
    platform::RoomPlayer* p = GetPlayer(actor, name);
    if (!p) return -1;
    if (!p->customProperties.Contains("ping")) p->customProperties.Set(std::string("ping"), std::int32_t{0});
    return PropertyOr<std::int32_t>(p->customProperties, "ping", 0);
}

// Compares the actor number alone, unlike GetPlayer, so a changed nickname does not make a player
// look gone.
bool NetworkLobby::playerHasNoPlayersAnyMore(std::int32_t actor) {
    for (platform::RoomPlayer* p : Client().Players())
        if (p->actor == actor) return false;
    return true;
}
