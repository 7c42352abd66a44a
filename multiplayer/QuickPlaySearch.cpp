/*
 * Searches for an online room with two routines, QuickPlay and CreateRoom, and lets the room
 * service's callbacks decide what follows. QuickPlay reaches the lobby, then joins a fitting
 * local-network room by name or, with none, asks for a random join. A failure starts another run,
 * stops the search or moves on to CreateRoom, depending on connectionTryCount and the entry's
 * rules. The callbacks that do work first check Mine(), because NetworkLobby::guiState is shared
 * by the flows; StartSearch must claim it before they react. Failed rooms are kept in the lobby
 * object's ignore list, so later runs pass them over.
 */
#include "multiplayer/QuickPlaySearch.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "garage/CarInformations.h"
#include "menus/TrackListData.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/GamesPlatform.h"
#include "platform/RoomHost.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "startup/Manager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingMultiLevel.h"

namespace {

constexpr const char* kQuickPlay = "QuickPlay";
constexpr const char* kCreateRoom = "CreateRoom";

float OwnRank() {
    // Without game data the rank counts as 0, which also puts the player in bucket 0 of a rank
    // filter.
    const GameData* data = GameData::Current();
    return static_cast<float>(data ? data->rank : 0);
}

// A local-network room's type passes the filter the random join sends: the expected type
// when the filter has one, else the rule on free-roam rooms.
bool RoomTypeFits(const QuickPlayRules& rules, const std::optional<std::string>& type) {
    const auto& keys = rules.expectedKeys;
    if (std::any_of(keys.begin(), keys.end(), [](const char* k) { return std::string_view(k) == "RoomType"; }))
        return type && *type == rules.expectedRoomType;
    // A room without a type counts as not "Free": it is refused when freeRoomsOnly is set and
    // accepted when it is not.
    return (type && *type == "Free") == rules.freeRoomsOnly;
}

bool RoomHasPassword(const platform::RoomClient& client) {
    return !PropertyOr<std::string>(client.RoomProperties(), "room_password", "").empty();
}

} // namespace

void QuickPlaySearch::OnCreate() {
    // Registering by name lets a run be stopped or restarted from a callback that holds no handle
    // to it; ReachLobby is given the same names for its restart.
    RegisterRoutine(kQuickPlay, &QuickPlaySearch::QuickPlay);
    RegisterRoutine(kCreateRoom, &QuickPlaySearch::CreateRoom);
    RegisterMessage("OnClick", &QuickPlaySearch::EntryClick);
}

void QuickPlaySearch::OnActivated() {
    auto& client = GameRoomService::Client();
    client.AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    client.AddCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
}

void QuickPlaySearch::OnDeactivated() {
    if (auto* client = platform::RoomClient::Game()) {
        client->RemoveCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
        client->RemoveCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
    }
}

// Another flow that claims guiState silences this one's callbacks without stopping its routines.
bool QuickPlaySearch::Mine() const { return NetworkLobby::guiState == Rules().guiState; }

void QuickPlaySearch::EntryClick() {
    // Both checks return before guiState or the screens change, so a refused press leaves a
    // running search as it was.
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowDriftOnlineIsNotAvailableForOffline("");
        return;
    }
    if (!platform::GamesPlatform::IsSignedIn() && !ConfigFile::iOSUnderReview) {
        if (auto* checker = NetworkChecker::Instance()) checker->AskSignIn();
        return;
    }
    AdManager::ShowPlayGameAd();
    GuiManager::ClearGui();
    StartSearch();
}

void QuickPlaySearch::StartSearch() {
    NetworkLobby::guiState = Rules().guiState;
    BeginSearch();
}

void QuickPlaySearch::BeginSearch() {
    connectionTryCount = 0;
    StopRoutine(kQuickPlay);
    StartRoutine(kQuickPlay);
}

// Unlike BeginSearch this keeps connectionTryCount, which QuickPlay raises on each counted run;
// the retry limits and the choice of rank filter depend on it.
void QuickPlaySearch::Retry() {
    StopRoutine(kQuickPlay);
    StartRoutine(kQuickPlay);
}

void QuickPlaySearch::stopQuickPlay() {
    Debug::LogError("stopQuickPlay");
    StopRoutine(kQuickPlay);
    ProgressLoadingMultiLevel::DoDestroy();
}

void QuickPlaySearch::addToIgnoreList(const std::string& roomName) {
    if (!NetworkLobby::Instance) return;
    auto& ignore = NetworkLobby::Instance->IgnoreRooms;
    // A name is stored once however often its room fails.
    if (std::find(ignore.begin(), ignore.end(), roomName) == ignore.end()) ignore.push_back(roomName);
}

engine::Routine QuickPlaySearch::AwaitRegionSearch() {
    const float started = engine::Time::time();
    while (NetworkLobby::FindingBestRegion) {
        if (engine::Time::time() - started >= kRegionSearchLimit) {
            // A search held by a dead inbox would outlast the loader's limit.
            if (NetworkLobby::Instance) NetworkLobby::Instance->StopRoutine("FindBestRegion");
            // With the flag left up, the next attempt would sit through the whole limit again.
            NetworkLobby::FindingBestRegion = false;
            Debug::LogWarning(std::string(Rules().guiState) + ": region search given up, connecting to the saved region");
            break;
        }
        co_await engine::NextFrame();
    }
}

// The outcome comes back through the references: `reached` turns true on the last line alone, so a
// restart or a lost connection leaves it false and the caller must return. `routine` has to be the
// name the caller itself runs under, since a restart stops and starts that name.
engine::Routine QuickPlaySearch::ReachLobby(const char* routine, bool& reached, bool& restarted) {
    const QuickPlayRules& rules = Rules();
    auto& client = GameRoomService::Client();
    co_await AwaitRegionSearch();
    NetworkLobby::Connect();
    while (!client.IsConnected()) {
        if (rules.restartBeforeMaster)
            Debug::Log(std::string("============== ") + rules.guiState + " not connected state == " +
                       platform::StateName(client.State()));
        co_await engine::WaitForSeconds(1.0f);
        if (rules.restartBeforeMaster && NetworkLobby::RequireConnection()) {
            Debug::Log(std::string("============== ") + rules.guiState + " require reconnect state == " +
                       platform::StateName(client.State()));
            // The new run begins from the top, so a restarted QuickPlay counts as another try:
            // stuck on try 1, it comes back as try 2, waits a second first and, when ranks are
            // used, filters by "rank1".
            restarted = true;
            StopRoutine(routine);
            StartRoutine(routine);
            co_return;
        }
    }
    // A connection lost from here to the lobby ends the attempt with a banner, not a retry.
    awaitingLobby_ = true;
    while (client.IsConnected() && client.State() != platform::ClientState::ConnectedToMasterServer &&
           !client.InLobby())
        co_await engine::WaitForSeconds(0.2f);
    // The wait above ends when the connection is lost, the master server is reached or the lobby
    // is already entered; the request is needed in the second case alone.
    if (!client.InLobby() && client.IsConnected()) client.JoinLobby();
    while (!client.InLobby()) {
        if (!client.IsConnected()) {
            awaitingLobby_ = false;
            GuiManager::DestroyLastProgress();
            GuiManager::ShowProblemInConnectingServer();
            co_return;
        }
        co_await engine::WaitForSeconds(0.2f);
    }
    // From here on a lost connection is OnDisconnected's to handle again, so the flag has to drop
    // before the caller goes on.
    awaitingLobby_ = false;
    if (rules.closeProgressAtLobby) GuiManager::DestroyLastProgress();
    reached = true;
}

// Fills the local player's table just before a join is requested, by name or at random; QuickPlay
// has set "version" there already.
void QuickPlaySearch::PutPlayerProperties() {
    PropertyTable& local = GameRoomService::Client().LocalPlayer().customProperties;
    local.Set(std::string("CarID"), CarInformations::GetSelectedCarID().value_or(""));
    local.Set(std::string("ID"), ConfigFile::UserId());
    local.Set(std::string("rank"), OwnRank());
    local.Set(std::string("bundle"), GameConfig::bundleIdentifier());
    if (!NetworkLobby::PlayerTeam.empty()) local.Set(std::string("TeamName"), NetworkLobby::PlayerTeam);
}

PropertyTable QuickPlaySearch::ExpectedProperties(std::int32_t pingClass) const {
    const QuickPlayRules& rules = Rules();
    PropertyTable expected;
    // A key with no branch below is left out without a word, so a new name in a rules table needs
    // a branch here too.
    for (const std::string key : rules.expectedKeys) {
        if (key == "sessionIsBlocked") expected.Set(key, false);
        else if (key == "gameIsPlaying") expected.Set(key, true);
        else if (key == "version") expected.Set(key, NetworkLobby::version);
        else if (key == "RoomType") expected.Set(key, std::string(rules.expectedRoomType));
        else if (key == "Full") expected.Set(key, false);
        else if (key == "pingClass") expected.Set(key, pingClass);
        else if (key == "room_password") expected.Set(key, std::string());
    }
    if (NetworkLobby::UseRankToJoin) {
        const float rank = OwnRank();
        auto bucket = [&](const char* key, float range, const char* line) {
            // The division is cut to a whole number: a rank of 1250 with a range of 500 gives 2.5
            // and so 2, and the join then asks for rooms holding 2 under that key.
            expected.Set(std::string(key), static_cast<std::int32_t>(rank / range));
            Debug::Log(line);
        };
        // Tries 2, 3 and 4 add one rank key each. The table is built anew on each call, so the
        // bucket of an earlier try does not linger and the fifth try is free of rank again.
        switch (connectionTryCount) {
        case 1: Debug::Log("try join hasClub"); break;
        case 2: bucket("rank1", NetworkLobby::Range1, "try join rank1"); break;
        case 3: bucket("rank2", NetworkLobby::Range2, "try join rank2"); break;
        case 4: bucket("rank3", NetworkLobby::Range3, "try join rank3"); break;
        default: Debug::Log("try join any"); break;
        }
    }
    return expected;
}

engine::Routine QuickPlaySearch::QuickPlay() {
    const QuickPlayRules& rules = Rules();
    // A run stopped while it waited for the lobby leaves this flag up, and OnDisconnected would
    // then ignore real losses.
    awaitingLobby_ = false;
    // Leaving here, before the count and the scene load, means a refused run uses up no try.
    if (NetworkLobby::version == -1) {
        if (rules.offlineBannerIsOnline)
            GuiManager::ShowDriftOnlineIsNotAvailableForOffline("");
        else
            GuiManager::ShowDriftClubIsNotAvailableInOffline();
        co_return;
    }
    quickRoomJoined = false;
    joiningByName_ = false;
    tryingQuickPlay = true;
    ++connectionTryCount;
    // The first try starts at once; later ones pause so that quick failures do not follow each
    // other without a break.
    if (connectionTryCount >= 2) co_await engine::WaitForSeconds(1.0f);

    auto& client = GameRoomService::Client();
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    if (client.InRoom()) client.LeaveRoom();
    bool reached = false, restarted = false;
    co_await ReachLobby(kQuickPlay, reached, restarted);
    if (!reached) co_return;

    client.SetNickname(PlayerPrefsWrapper::GetString("playerName", "guest" + std::to_string(engine::Random::Range(0, 999))));
    client.LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
    PlayerPrefsWrapper::SetInt("gameTime", 420);

    std::vector<NetworkLobby::Room> candidates;
    if (NetworkLobby::Instance) {
        const auto lanRooms = NetworkLobby::Instance->LanRooms;
        // A reference is enough because nothing in this block suspends, so the lobby object cannot
        // go away between two rooms.
        const auto& ignore = NetworkLobby::Instance->IgnoreRooms;
        for (const auto& room : lanRooms) {
            if (std::find(ignore.begin(), ignore.end(), room.Name) != ignore.end()) continue;
            if (room.SessionIsBlocked || room.Version != NetworkLobby::version) continue;
            if (!RoomTypeFits(rules, room.RoomType)) continue;
            // The match must be running with a place free: 7 of 8 players passes, 8 of 8 does not,
            // nor does a room still waiting to start.
            if (room.PlayersCount >= room.MaxPlayers || !room.GameIsPlaying) continue;
            candidates.push_back(room);
        }
    }

    if (!candidates.empty()) {
        // One room is tried per run. If A and B both fit and A fails, A goes on the ignore list
        // and the retry finds B in front.
        quickRoomName = candidates.front().Name;
        PutPlayerProperties();
        if (NetworkLobby::Instance) NetworkLobby::Instance->state = "DoConnect";
        // Set before the request so that the callbacks can tell an answer to this join from one to
        // a random join.
        joiningByName_ = true;
        client.JoinRoom(quickRoomName);
        // OnJoinedRoom ends this wait by setting quickRoomJoined; a refusal that goes through
        // GiveUpOrRetry ends it by stopping the routine.
        for (int second = 0; second <= 10; ++second) {
            if (quickRoomJoined) co_return;
            co_await engine::WaitForSeconds(1.0f);
        }
        // Our own disconnect is this failure; its callback must not count again.
        ignoreOwnDisconnect_ = true;
        client.Disconnect();
        JoinByNameFailed();
        co_return;
    }

    // Stays 0 when the rules do not measure, and reaches the filter only if expectedKeys names
    // "pingClass".
    std::int32_t pingClass = 0;
    if (rules.measurePing) {
        const int ping = client.RoundTripTime();
        pingClass = QuickPlaySearch::PingClass(ping);
        Debug::Log("Rundom room search, ping: " + std::to_string(ping) + "; pingClass: " + std::to_string(pingClass));
    }
    const PropertyTable expected = ExpectedProperties(pingClass);
    PutPlayerProperties();
    // The routine ends with the request; OnJoinedRoom or OnJoinRandomFailed carries the search on.
    client.JoinRandomRoom(expected, rules.expectedCapacity,
                          rules.randomMatching ? platform::MatchmakingMode::RandomMatching
                                               : platform::MatchmakingMode::FillRoom);
}

engine::Routine QuickPlaySearch::CreateRoom() {
    const QuickPlayRules& rules = Rules();
    auto& client = GameRoomService::Client();
    ProgressLoadingMultiLevel::loadLevel("EmptyScene", nullptr);
    if (client.InRoom()) client.LeaveRoom();
    bool reached = false, restarted = false;
    co_await ReachLobby(kCreateRoom, reached, restarted);
    if (!reached) co_return;

    const std::string track = rules.freeTracks ? TrackListData::GetRandomFreeTracks() : TrackListData::GetRandom();
    PlayerPrefsWrapper::SetString("RoomType", rules.roomTypePreference);
    NetworkLobby::mode = rules.createMode;
    NetworkLobby* lobby = NetworkLobby::Instance.get();
    if (!lobby) {
        Debug::LogError(std::string(rules.guiState) + ": no online controller to create the room");
        co_return;
    }
    // The level is loaded only after the client is in the room, so the server time handed to
    // LoadLevel is read after entry.
    co_await lobby->StartRoutine(lobby->Create_Room(track));
    while (!client.InRoom()) co_await engine::WaitForSeconds(0.2f);
    if (rules.storeGameTypeOnCreate) {
        PlayerPrefsWrapper::SetString("gameType", "multiplayer");
        GuiManager::DestroyLastProgress();
    }
    // Instance is read again because the lobby object may have gone during the waits since `lobby`
    // was taken.
    if (NetworkLobby::Instance) NetworkLobby::Instance->StartRoutine(NetworkLobby::Instance->LoadLevel(track, 1, static_cast<float>(client.ServerTime())));
}

// Feeds the failure to a callback as if the service had sent it, so the same limits apply. As a
// random failure the search can end in creating a room; as a failed join it ends in stopQuickPlay.
void QuickPlaySearch::JoinByNameFailed() {
    if (Rules().lanTimeoutIsRandomFailure)
        OnJoinRandomFailed(0, "");
    else
        OnJoinRoomFailed(0, "");
}

void QuickPlaySearch::OnJoinedRoom() {
    if (!Mine()) return;
    auto& client = GameRoomService::Client();
    // The player who created the room is its master, and CreateRoom loads the level for that case.
    if (client.IsMasterClient()) return;
    // Set before the password check so that QuickPlay's wait ends without a disconnect even when
    // the room is left again below.
    quickRoomJoined = true;
    if (joiningByName_ && client.RoomName() == quickRoomName && RoomHasPassword(client)) {
        joiningByName_ = false;
        // A room behind a password is not for a quick match, whatever the network says of it.
        Debug::LogWarning(std::string(Rules().guiState) + ": " + quickRoomName + " is behind a password, leaving it");
        client.LeaveRoom();
        JoinByNameFailed();
        return;
    }
    bool started = false;
    // Whether the match runs is read from the master player's own properties; if that player is
    // not found it counts as not started and no level is loaded here.
    if (auto* master = client.Player(client.MasterActor()))
        started = PropertyOr<bool>(master->customProperties, "gameStarted", false);
    if (started) {
        client.LocalPlayer().customProperties.Set(std::string("gameStarted"), true);
        const std::string track = PropertyOr<std::string>(client.RoomProperties(), "gameTrack", "");
        if (NetworkLobby::Instance)
            NetworkLobby::Instance->StartRoutine(NetworkLobby::Instance->LoadLevel(track, 1, static_cast<float>(client.ServerTime())));
        return;
    }
    m = Manager::Instance();
    if (m) m->RemoveAllCommandsAfterScene(engine::SceneManager::GetActiveScene().name());
}

void QuickPlaySearch::OnJoinRandomFailed(int, const std::string&) {
    if (!Mine()) return;
    // With a retry count of 5, failures on tries 1 to 4 search again and the fifth goes on to
    // create a room.
    if (connectionTryCount < NetworkLobby::FindMatchRangRetryCount) {
        addToIgnoreList(quickRoomName);
        Retry();
        return;
    }
    GuiManager::ClearGui();
    StartRoutine(kCreateRoom);
}

// A failed step: the room that failed is skipped from now on, if named; after more than
// `tries` attempts the search ends, else it starts again.
void QuickPlaySearch::GiveUpOrRetry(int tries, bool ignoreRoom) {
    GuiManager::ClearGui();
    if (ignoreRoom) addToIgnoreList(quickRoomName);
    // With `tries` at 3, failures on runs 1 to 3 start again and the one on run 4 stops; with 1,
    // the second run's failure stops.
    if (connectionTryCount > tries)
        stopQuickPlay();
    else
        Retry();
}

void QuickPlaySearch::OnJoinRoomFailed(int code, const std::string&) {
    if (!Mine()) return;
    if (joiningByName_ && code == static_cast<int>(platform::RoomError::WrongPassword)) {
        // Cleared first, so a nested call to this handler passes the password branch and reaches
        // GiveUpOrRetry.
        joiningByName_ = false;
        Debug::LogWarning(std::string(Rules().guiState) + ": " + quickRoomName + " is behind a password, left alone");
        JoinByNameFailed();
        return;
    }
    GiveUpOrRetry(3, true);
}

void QuickPlaySearch::OnDisconnected(platform::DisconnectCause) {
    if (!Mine() || !tryingQuickPlay) return;
    if (ignoreOwnDisconnect_) {
        // Covers a single disconnect; the next one counts as a failure again.
        ignoreOwnDisconnect_ = false;
        return;
    }
    if (awaitingLobby_) return;   // the waiting attempt reports it
    GiveUpOrRetry(1, true);
}

void QuickPlaySearch::OnCustomAuthenticationFailed(const std::string&) {
    if (!Mine()) return;
    GiveUpOrRetry(1, true);
}

void QuickPlaySearch::OnCreateRoomFailed(int, const std::string&) {
    if (!Mine()) return;
    // The refused creation's own wait ends here: it would load that track once in any room.
    StopRoutine(kCreateRoom);
    // The count carries over from the search, so a creation refused after two or more tries ends
    // it, while one reached on the first try allows another search. No existing room failed, so
    // none is ignored.
    GiveUpOrRetry(1, false);
}
