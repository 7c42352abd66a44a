// The online controller against an in-process room hub: copies and states, connecting, the
// region search, room events, room creation and the start handshake.
#include <gtest/gtest.h>

#include <regex>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "platform/RoomView.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "support/SceneFlowFixture.h"

using platform::ActorRef;
using platform::ClientState;
using platform::RoomArray;
using Target = platform::RoomClient::Target;

namespace {

// Holds the connected client and the controller under test. The controller is not made in SetUp:
// each test calls MakeLobby when its static hooks and stored preferences are ready, because the
// controller may read them as it starts.
class LobbyTest : public SceneFlowFixture {
protected:
    NetworkLobby* lobby = nullptr;
    platform::RoomClient* game = nullptr;

    void SetUp() override {
        SceneFlowFixture::SetUp();
        NetworkLobby::ResetForTests();
        NetworkLobby::version = 1.0;
        // A "BestRegion" left by an earlier test would otherwise change what the region search
        // starts with.
        engine::PlayerPrefs::DeleteAll();
        // The scenes have empty loaders, but they must be registered: LoadLevel refuses a name
        // that is no scene.
        engine::SceneRegistry::Add("gameTrack", [] {});
        engine::SceneRegistry::Add("CTF_Arena", [] {});
        game = &ConnectGameClient();
    }
    void TearDown() override {
        // The hooks are static and often capture locals of a test body by reference, so they must
        // not outlive the test.
        NetworkLobby::ResetForTests();
        GameManager::IsFullReplay = false;
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        SceneFlowFixture::TearDown();
    }
    // The controller on its own object; with its start duties unless told otherwise.
    NetworkLobby* MakeLobby(bool duties = false) {
        // Set before the component is added, since the controller looks at it when it starts.
        NetworkLobby::startDuties = duties;
        auto* go = engine::GameObject::Create("NetworkLobby");
        lobby = go->AddComponent<NetworkLobby>();
        StepRoom(1);
        return lobby;
    }
    // A peer's view of the controller's calls, recording what it hears.
    struct Ear {
        // Sharing the controller's view id is what makes its calls arrive here. The handlers
        // capture `this`, so an Ear must stay where it was built and outlive the last room step
        // that can deliver a call.
        platform::RoomView view;
        std::vector<std::string> heard;
        explicit Ear(platform::RoomClient& c) {
            view.viewId = NetworkLobby::kViewId;
            for (const char* name : {"ServerCountToStart", "LoadLevel", "changeSendRate", "playerIsReadyToStart"})
                view.On(name, {}, [this, name](const platform::CallInfo&, const RoomArray& a) {
                    // The line is the call's name, then a first argument that is an int32 or a
                    // string, then an int16 second argument as the prefix. LoadLevel with
                    // "gameTrack" and 1 becomes "LoadLevel gameTrack prefix 1". An ActorRef adds
                    // nothing, so a ready call is its bare name.
                    std::string line = name;
                    if (!a.empty()) {
                        if (const auto* n = a[0].Get<std::int32_t>()) line += " " + std::to_string(*n);
                        if (const auto* t = a[0].Get<std::string>()) line += " " + *t;
                    }
                    if (a.size() > 1)
                        if (const auto* prefix = a[1].Get<std::int16_t>()) line += " prefix " + std::to_string(*prefix);
                    heard.push_back(line);
                });
            c.RegisterView(&view);
        }
    };
    // A peer of the same version (the master removes others).
    platform::RoomClient& Peer(const std::string& nick) {
        auto& p = AddRoomPeer(nick);
        // Set before the peer joins, because the master compares versions on entry.
        p.LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
        return p;
    }
    void CreateGameRoom(const std::string& track = "gameTrack") {
        game->JoinLobby();
        StepRoom();
        lobby->track_name_to_load = track;
        lobby->CreateRoomWithProperties();
        StepRoom();
        // A fatal assertion leaves only this helper, not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(game->InRoom());
    }
};

// ---- copies, states and connecting

TEST_F(LobbyTest, ALaterCopyIsDestroyedAndTheFirstKeepsItsState) {
    NetworkLobby* first = MakeLobby();
    EXPECT_TRUE(first->dontDestroy);
    first->IgnoreRooms = {"old"};
    auto* second = engine::GameObject::Create("NetworkLobby")->AddComponent<NetworkLobby>();
    (void)second;
    // Destruction is not immediate; the steps give the second object time to start, find the first
    // and go.
    StepRoom(2);
    EXPECT_EQ(engine::FindObjectsOfType<NetworkLobby>().size(), 1u);
    EXPECT_EQ(NetworkLobby::Instance.get(), first);
    EXPECT_EQ(first->IgnoreRooms, std::vector<std::string>{"old"});
}

// The two waits bracket the delay: still connected at 0.4 seconds, disconnected by 0.6. Entering
// the state it is already in logs a warning, runs the exit hook and starts the routine over. An
// unknown state name is only logged.
TEST_F(LobbyTest, StatesRestartWarnAndInitDisconnectsAfterHalfASecond) {
    MakeLobby();
    lobby->NextState("InitState");
    RunSeconds(0.4);
    EXPECT_TRUE(game->IsConnected());
    RunSeconds(0.2);
    EXPECT_EQ(game->State(), ClientState::Disconnected);
    lobby->NextState("InitState");
    EXPECT_TRUE(log.Has("Object NetworkLobby is already in InitState state "));
    EXPECT_TRUE(log.Has("InitState_onExit"));
    EXPECT_EQ(log.CountExact("InitState"), 2u) << "the routine starts again";
    lobby->NextState("CreateHostState");
    EXPECT_TRUE(log.Has("state CreateHostState for object NetworkLobby is not found "));

    // Connect() at the name server only disconnects.
    game->ConnectToNameServer();
    StepRoom();
    ASSERT_EQ(game->State(), ClientState::ConnectedToNameServer);
    NetworkLobby::Connect();
    StepRoom();
    EXPECT_EQ(game->State(), ClientState::Disconnected);
}

TEST_F(LobbyTest, SignalStrengthIsTheRankByPingAtMostFour) {
    // All pings are equal, so only the position in the list can decide the result.
    for (const char* code : {"us", "eu", "asia", "jp", "au", "sa", "in"}) NetworkLobby::regions_without_none.push_back({code, 10});
    // The result is the index in the list, capped at 4: "sa" is at 5 and "in" at 6, yet both give
    // 4. Case does not matter. An unknown code gives 0, the same as the first region, so 0 does
    // not prove that a region was found.
    const std::pair<const char*, int> cases[] = {{"us", 0}, {"EU", 1}, {"au", 4}, {"sa", 4}, {"in", 4}, {"xx", 0}};
    for (const auto& [code, strength] : cases) EXPECT_EQ(NetworkLobby::GetSignalStrength(code), strength) << code;
}

// ---- the region search

TEST_F(LobbyTest, TheSearchSortsInjectedPingsStoresTheBestAndUsesAStoredOneFirst) {
    engine::PlayerPrefs::SetString("BestRegion", "asia");
    // The pings put us (30) before asia (50) and eu (80), so the best region differs from the
    // stored one and the change can be seen.
    NetworkLobby::regionPings = [](const std::string& code) { return code == "us" ? 30 : code == "asia" ? 50 : 80; };
    bool alive = false;
    NetworkLobby::inboxAlive = [&] { return alive; };
    MakeLobby();
    // The search makes its own connection to the name server, so the fixture's connection is
    // closed first.
    game->Disconnect();
    StepRoom();
    lobby->StartRoutine("FindBestRegion");
    // Checked without a step in between: the routine takes the stored region in its first run,
    // before any ping is known.
    EXPECT_EQ(NetworkLobby::bestRegion, "asia") << "the stored one before the first search ends";
    RunSeconds(3.0);
    EXPECT_TRUE(NetworkLobby::FindingBestRegion) << "held while the inbox is not alive";
    EXPECT_EQ(NetworkLobby::findingState, "wait till become alive");
    EXPECT_TRUE(log.Contains("FindBestRegion Wait till alive"));
    // The hook reads this local by reference, so the waiting search goes on at its next check.
    alive = true;
    StepRoom(200);
    EXPECT_EQ(NetworkLobby::findingState, "done");
    EXPECT_FALSE(NetworkLobby::FindingBestRegion);
    ASSERT_EQ(NetworkLobby::regions.size(), 3u);
    EXPECT_EQ(NetworkLobby::regions[0].code, "us");
    EXPECT_EQ(NetworkLobby::regions[2].code, "eu");
    EXPECT_EQ(NetworkLobby::bestRegion, "us");
    EXPECT_EQ(engine::PlayerPrefs::GetString("BestRegion"), "us");
    EXPECT_EQ(game->State(), ClientState::Disconnected) << "the name server is left when no screen owns online play";
}

TEST_F(LobbyTest, NoInternetEndsTheSearchAndAFailingConnectionGivesUpOnTheSixteenthRun) {
    NetworkLobby::inboxAlive = [] { return true; };
    MakeLobby();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    // Set by hand to show that the early exit clears it. The routine ends within StartRoutine, so
    // no step is needed before the checks.
    NetworkLobby::FindingBestRegion = true;
    lobby->StartRoutine("FindBestRegion");
    EXPECT_FALSE(NetworkLobby::FindingBestRegion);
    EXPECT_EQ(NetworkLobby::findingState, "check connection");

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    game->Disconnect();
    // A null link with an error text stands for a refused connection, so no run can reach the name
    // server.
    game->SetConnector([](std::string& error) -> std::unique_ptr<platform::RoomLink> {
        error = "refused";
        return nullptr;
    });
    lobby->bestRegionRetries = 0;
    lobby->StartRoutine("FindBestRegion");
    // Each of the first fifteen runs logs that it was canceled and leads to another. The sixteenth
    // gives up without that line, clears the flag and sets the retry count back to 0, so a later
    // search has all its tries again.
    RunSeconds(60.0, 0.05);
    EXPECT_EQ(log.CountExact("===================== FindBestRegion is Canceled"), 15u);
    EXPECT_FALSE(NetworkLobby::FindingBestRegion);
    EXPECT_EQ(lobby->bestRegionRetries, 0);
}

// ---- events

TEST_F(LobbyTest, EventsOfDisconnectingLeavingAndGarageLoads) {
    MakeLobby();
    auto& host = Peer("ann");
    platform::RoomOptions options;
    // Needed because the controller leaves a room of no capacity, which would end the join below.
    options.maxPlayers = 4;
    host.CreateRoom("r", options);
    StepRoom();
    // Leaving a room outside a garage remembers it.
    LoadNow("gameTrack");
    game->JoinRoom("r");
    StepRoom();
    ASSERT_TRUE(lobby->MyRoom);
    game->LeaveRoom();
    StepRoom();
    EXPECT_EQ(lobby->IgnoreRooms, std::vector<std::string>{"r"});
    EXPECT_FALSE(lobby->MyRoom);

    // A disconnect in a garage stops the state routine.
    LoadNow("MainmenuGarage");
    // InitState would disconnect after half a second. That makes it a probe: if the routine
    // survived the disconnect event, the call count would rise within the following second.
    lobby->NextState("InitState");
    game->Disconnect();
    StepRoom();
    EXPECT_TRUE(log.Has("OnDisconnected"));
    const int before = lobby->disconnectCalls;
    RunSeconds(1.0);
    EXPECT_EQ(lobby->disconnectCalls, before) << "InitState was stopped";

    // In a full replay nothing happens.
    log.Clear();
    // From here the controller ignores connection events, so the same disconnect that was logged
    // above must leave no line.
    GameManager::IsFullReplay = true;
    game->ConnectToRegion("eu");
    StepRoom();
    game->Disconnect();
    StepRoom();
    EXPECT_FALSE(log.Has("OnDisconnected"));
    GameManager::IsFullReplay = false;

    // A garage load empties guiState and starts the search again.
    NetworkLobby::guiState = "MultiplayerQuickPlay";
    lobby->dontDestroy = true;
    // The count ends at 1, not 8: the garage load starts it over and the new search is its first
    // run.
    lobby->bestRegionRetries = 7;
    LoadNow("MainmenuGarage");
    EXPECT_EQ(NetworkLobby::guiState, "");
    EXPECT_EQ(lobby->bestRegionRetries, 1);
    EXPECT_NE(NetworkLobby::findingState, "");
}

// ---- room creation

TEST_F(LobbyTest, CreationWritesTheKeysInOrderAndTheModeFollowsTheTrack) {
    MakeLobby();
    // A negative version means offline, and creation then stops before a room is made. The steps
    // are written out because CreateGameRoom asserts that a room exists.
    NetworkLobby::version = -1;
    game->JoinLobby();
    StepRoom();
    lobby->track_name_to_load = "gameTrack";
    lobby->CreateRoomWithProperties();
    StepRoom();
    EXPECT_FALSE(game->InRoom()) << "offline: the banner only";

    NetworkLobby::version = 1.0;
    // The rank is written at three scales with the remainder dropped: 2550 gives 25 in hundreds, 2
    // in thousands and 0 for the coarsest.
    NetworkLobby::playerRank = [] { return 2550.0f; };
    NetworkLobby::password = "pw";
    // A third party in the lobby, needed to see what the room list shows to clients outside the
    // room.
    auto& watcher = Peer("lis");
    watcher.JoinLobby();
    StepRoom();
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom("CTF_Arena"));
    EXPECT_EQ(NetworkLobby::mode, 3);
    // The room holds two more than the "MaxPlayers" property of 6 checked below, so the two
    // numbers must not be swapped.
    EXPECT_EQ(game->RoomCapacity(), 8);
    const auto& props = game->RoomProperties();
    const std::vector<std::string> order = {
        "gameTrack", "Difficulty", "gameMode", "Full", "PlayersCount", "RedPlayersCount", "BluePlayersCount", "Ping",
        "pingClass", "playerName", "gameIsPlaying", "sessionIsBlocked", "sessionTime", "Country", "photonVersion",
        "version", "platform", "bundle", "withAI", "MaxPlayers", "rank1", "rank2", "rank3",
        "room_password", "RoomType"};   // a room without club teams writes no team names
    std::vector<std::string> keys;
    // The std::get throws if a key is not a string, so this loop checks the key types as well as
    // collecting their order.
    for (const auto& e : props) keys.push_back(std::get<std::string>(e.key));
    EXPECT_EQ(keys, order);
    EXPECT_EQ(PropertyOr<std::string>(props, "gameMode", ""), "captureTheField");
    EXPECT_EQ(PropertyOr<std::int32_t>(props, "MaxPlayers", 0), 6);
    EXPECT_EQ(PropertyOr<std::int32_t>(props, "rank1", -1), 25);
    EXPECT_EQ(PropertyOr<std::int32_t>(props, "rank2", -1), 2);
    EXPECT_EQ(PropertyOr<std::int32_t>(props, "rank3", -1), 0);
    // These three check the stored type, not the value: the ping is text, while the session time
    // and version are doubles.
    EXPECT_TRUE(std::holds_alternative<std::string>(*props.Find("Ping")));
    EXPECT_TRUE(std::holds_alternative<double>(*props.Find("sessionTime")));
    EXPECT_TRUE(std::holds_alternative<double>(*props.Find("version")));
    EXPECT_EQ(PropertyOr<std::string>(props, "room_password", ""), "pw");
    // The password is used up by one creation, so the next room does not get it by accident.
    EXPECT_EQ(NetworkLobby::password, "");
    // The name is the first 16 characters of an id: 8, a dash, 4, a dash and 2. The fixed id set
    // further down is cut to "12345678-abcd-ef" in the same way.
    EXPECT_TRUE(std::regex_match(game->RoomName(), std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{2}")))
        << game->RoomName();
    // The list has 27 names while this room wrote 25 properties, one of them not listed, so it
    // also names keys that a room may lack.
    EXPECT_EQ(NetworkLobby::LobbyKeys().size(), 27u);
    EXPECT_EQ(NetworkLobby::LobbyKeys().front(), "playerName");
    EXPECT_EQ(NetworkLobby::LobbyKeys().back(), "withAI");
    // The lobby shows the visible keys only; the creator's table travelled with the create.
    ASSERT_FALSE(watcher.RoomList().empty());
    EXPECT_FALSE(watcher.RoomList().front().customProperties.Contains("Difficulty"));
    EXPECT_TRUE(watcher.RoomList().front().customProperties.Contains("pingClass"));
    // The lobby tells only that the room has a password; joining takes it.
    EXPECT_EQ(PropertyOr<std::string>(watcher.RoomList().front().customProperties, "room_password", ""), "*");
    watcher.JoinRoom(game->RoomName(), "pw");
    StepRoom();
    // Stops the test if the join failed; the next line would otherwise use a player that is not
    // there.
    ASSERT_TRUE(watcher.Player(game->LocalPlayer().actor));
    const auto& creator = watcher.Player(game->LocalPlayer().actor)->customProperties;
    for (const char* key : {"ID", "rank", "bundle"}) EXPECT_TRUE(creator.Contains(key)) << key;

    game->LeaveRoom();
    StepRoom();
    NetworkLobby::newRoomId = [] { return std::string("12345678-abcd-ef01-2345-6789abcdef01"); };
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom("gameTrack"));
    EXPECT_EQ(NetworkLobby::mode, 2) << "a plain track after capture the field";
    EXPECT_EQ(game->RoomName(), "12345678-abcd-ef");
    EXPECT_EQ(NetworkLobby::PingClass(99), 0);
    EXPECT_EQ(NetworkLobby::PingClass(100), 1);
}

TEST_F(LobbyTest, JoinedRoomsAndTheMastersCountsAndVersionCheck) {
    MakeLobby();
    // A room of no capacity is left.
    auto& other = Peer("oli");
    // Default options leave the capacity at zero. The controller answers by disconnecting
    // altogether, so the client has to connect again before the rest of the test.
    other.CreateRoom("zero", {});
    StepRoom();
    game->JoinRoom("zero");
    StepRoom();
    EXPECT_EQ(lobby->disconnectCalls, 1);
    EXPECT_EQ(game->State(), ClientState::Disconnected);
    game->ConnectToRegion("eu");
    StepRoom();

    NetworkLobby::mode = 0;   // "MaxPlayers" 2
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom());
    auto& a = Peer("ann");
    a.LocalPlayer().customProperties.Set(std::string("version"), 1.0);
    a.JoinRoom(game->RoomName());
    StepRoom();
    auto& w = Peer("wat");
    w.LocalPlayer().customProperties.Set(std::string("version"), 1.0);
    // A watcher is in the room but does not count as a player. With the master and ann the count
    // is 2 of 2, so the room is full although three clients are in it.
    w.LocalPlayer().customProperties.Set(std::string("watcher"), true);
    w.JoinRoom(game->RoomName());
    StepRoom();
    // Read from ann's copy, which shows that the master's counts reach the other clients.
    EXPECT_EQ(PropertyOr<std::int32_t>(a.RoomProperties(), "PlayersCount", -1), 2);
    EXPECT_TRUE(PropertyOr<bool>(a.RoomProperties(), "Full", false));

    // An entrant without "version" counts as 0.1.
    for (double own : {1.0, 0.1}) {
        NetworkLobby::version = own;
        // Made without the Peer helper on purpose, so that no version is set. Taken as 0.1, the
        // entrant is removed while the master has 1.0 and stays once the master has 0.1 too.
        auto& late = AddRoomPeer("late");
        late.JoinRoom(game->RoomName());
        StepRoom();
        EXPECT_EQ(late.InRoom(), own == 0.1) << own;
        if (late.InRoom()) late.LeaveRoom();
        StepRoom();
    }
}

// ---- the start handshake

TEST_F(LobbyTest, AloneTheMasterLoadsAtOnce) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom());
    lobby->NextState("DoStartGame");
    // A single step is enough: with nobody to wait for there is no countdown. The queue is paused
    // because the level load has begun.
    StepRoom(1);
    EXPECT_TRUE(lobby->serverStarted);
    EXPECT_TRUE(game->QueuePaused());
    EXPECT_TRUE(PropertyOr<bool>(game->LocalPlayer().customProperties, "gameStarted", false));
}

TEST_F(LobbyTest, TheCountdownWaitsForEveryoneAtMost15Seconds) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom());
    auto& a = Peer("ann");
    // Registered before ann joins, so that no call of the handshake can arrive unheard.
    Ear ear(a);
    a.JoinRoom(game->RoomName());
    StepRoom();
    // ann's ready call in the first second: 15 then the start.
    lobby->NextState("DoStartGame");
    StepRoom(2);
    // The actor and the name must belong together, or the call is ignored. It comes after the
    // countdown has sent its 15, so the start follows at the next one-second tick, and 1.1 seconds
    // is enough to reach it.
    a.Call(ear.view, "playerIsReadyToStart", Target::All, {ActorRef{a.LocalPlayer().actor}, std::string("ann")});
    RunSeconds(1.1);
    StepRoom(2);
    // The master's ready call, its 15, ann's own ready call (run at once on her), the start.
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"playerIsReadyToStart", "ServerCountToStart 15",
                                                   "playerIsReadyToStart", "LoadLevel gameTrack prefix 1"}));
}

TEST_F(LobbyTest, NobodyReadyCountsDownThenStartsWithZero) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom());
    auto& a = Peer("ann");
    Ear ear(a);
    a.JoinRoom(game->RoomName());
    StepRoom();
    lobby->NextState("DoStartGame");
    // The numbers 15 to 1 go out one second apart, with 15 at the beginning, so the start comes
    // about 15 seconds in. The remaining time leaves room for it to arrive.
    RunSeconds(16.5, 0.05);
    StepRoom(2);
    std::vector<std::string> want = {"playerIsReadyToStart"};
    for (int n = 15; n >= 1; --n) want.push_back("ServerCountToStart " + std::to_string(n));
    // The start goes out before the final 0. A peer therefore hears the 0 when it already has its
    // order to load.
    want.push_back("LoadLevel gameTrack prefix 1");
    want.push_back("ServerCountToStart 0");
    EXPECT_EQ(ear.heard, want);
}

TEST_F(LobbyTest, CallsDuringTheLoadWaitAndWrongNamesAreIgnored) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom());
    auto& a = Peer("ann");
    // This view has no handlers; it only gives ann something to call the controller through.
    platform::RoomView view;
    view.viewId = NetworkLobby::kViewId;
    a.RegisterView(&view);
    a.JoinRoom(game->RoomName());
    StepRoom();
    const std::int32_t ann = a.LocalPlayer().actor;
    // Actor and name disagree, so the master does not mark ann as ready and her properties stay as
    // they were.
    a.Call(view, "playerIsReadyToStart", Target::Others, {ActorRef{ann}, std::string("wrong")});
    StepRoom();
    EXPECT_FALSE(game->Player(ann)->customProperties.Contains("readyToStart"));

    // Starts the load directly, without the handshake. From here until OnLevelLoaded the message
    // queue is held, and calls wait in it instead of being lost.
    lobby->StartRoutine(lobby->LoadLevel("gameTrack", 1, 0.0f));
    a.Call(view, "setPlayerPing", Target::Others, {ActorRef{ann}, std::string("ann"), std::int32_t{77}});
    StepRoom(2);
    EXPECT_FALSE(game->Player(ann)->customProperties.Contains("ping")) << "held while the level loads";
    // Ends the hold: the waiting ping call is now applied, and sending in group 10 is on again.
    lobby->OnLevelLoaded();
    StepRoom(2);
    EXPECT_EQ(PropertyOr<std::int32_t>(game->Player(ann)->customProperties, "ping", 0), 77);
    EXPECT_TRUE(game->IsSending(10));

    // A level that is no scene is refused.
    game->SetQueuePaused(false);
    StepRoom();
    game->Call(lobby->View().view, "LoadLevel", Target::All, {std::string("NoSuchLevel"), std::int16_t{1}, 0.0f});
    EXPECT_TRUE(log.Contains("LoadLevel refused: no level named NoSuchLevel"));
}

TEST_F(LobbyTest, RestartReloadsWithGroupTenOnAndSendRateReachesALaterJoiner) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom());
    std::vector<std::string> reloaded;
    // Takes the place of the real reload and looks at the client in the middle of it: group 10
    // must be off and the queue paused. The checks after RestartLevel show that both are undone
    // once it returns.
    NetworkLobby::reloadScene = [&](const std::string& name) {
        reloaded.push_back(name);
        EXPECT_FALSE(game->IsSending(10));
        EXPECT_TRUE(game->QueuePaused());
    };
    lobby->RestartLevel();
    EXPECT_EQ(reloaded.size(), 1u);
    EXPECT_TRUE(game->IsSending(10));
    EXPECT_FALSE(game->QueuePaused());

    // The number is read from after "send rate:". The first text ends before that point and the
    // second has a letter there; each is logged and changes nothing.
    lobby->OnSendRateChanged("send rate");
    lobby->OnSendRateChanged("send rate:x5");
    EXPECT_TRUE(log.Contains("send rate text too short"));
    EXPECT_TRUE(log.Contains("send rate is not a number"));
    lobby->OnSendRateChanged("send rate:15");
    EXPECT_EQ(lobby->SendRate(), 15);
    EXPECT_EQ(game->sendRate, 15);
    auto& late = Peer("late");
    Ear ear(late);
    // The rate was set before this peer came in, so hearing it proves that the controller passes
    // the current rate on to a later entrant.
    late.JoinRoom(game->RoomName());
    StepRoom();
    EXPECT_EQ(ear.heard, std::vector<std::string>{"changeSendRate 15"});
}

} // namespace

namespace {

// The countdown belongs to the master. When the role moves to ann, the old master must stop
// without sending another number or a start.
TEST_F(LobbyTest, AMasterLosingItsRoleMidCountdownEndsIt) {
    MakeLobby();
    ASSERT_NO_FATAL_FAILURE(CreateGameRoom());
    auto& a = Peer("ann");
    Ear ear(a);
    a.JoinRoom(game->RoomName());
    StepRoom();
    lobby->NextState("DoStartGame");
    // Long enough for 15 at the beginning and 14 a second later, but not for 13.
    RunSeconds(1.5, 0.05);
    StepRoom(2);
    game->SetMasterClient(a.LocalPlayer().actor);
    // Longer than a whole countdown, so one that was still running would have sent its other
    // numbers and the start by now.
    RunSeconds(20.0, 0.05);
    StepRoom(2);
    EXPECT_EQ(ear.heard, (std::vector<std::string>{"playerIsReadyToStart", "ServerCountToStart 15",
                                                   "ServerCountToStart 14"}));
    EXPECT_FALSE(lobby->serverStarted);
}

} // namespace

namespace {

// The way back needs an online session: the disconnect happens on a track, with a GameSession
// whose type is Multiplayer.
TEST_F(LobbyTest, ADisconnectInAnOnlineMatchReturnsToTheGarage) {
    MakeLobby();
    LoadNow("gameTrack");
    auto* session = engine::GameObject::Create("MAIN")->AddComponent<GameSession>();
    session->gameType = GameSession::GameType::Multiplayer;
    game->Disconnect();
    // Polled rather than checked at once, because the scene change takes some frames after the
    // disconnect.
    EXPECT_TRUE(RunUntil([] { return ActiveScene() == "MainmenuGarage"; }));
}

} // namespace
