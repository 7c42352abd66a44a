// The quick match against rooms of scripted peers on an in-process hub.
#include <gtest/gtest.h>

#include "QuickPlayFixture.h"
#include "content/DialogTemplates.h"
#include "engine/SceneManager.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/ui/UIButton.h"
#include "multiplayer/MultiplayerFreePlay.h"
#include "multiplayer/MultiplayerQuickPlay.h"
#include "ui/ProgressLoadingMultiLevel.h"

namespace {

using QuickPlayTest = QuickPlayFixture;

std::vector<std::string> Keys(const PropertyTable& table) {
    std::vector<std::string> keys;
    // Keys come out in table order, so comparing the result checks their order as well as their
    // presence.
    for (const auto& e : table) keys.push_back(std::get<std::string>(e.key));
    return keys;
}

} // namespace

// The press is refused before any connection or progress bar, yet it still claims guiState for
// this entry.
TEST_F(QuickPlayTest, WithoutAConfiguredVersionOnlyTheBannerShows) {
    NetworkLobby::version = -1;
    auto* quick = Entry<MultiplayerQuickPlay>();
    quick->OnClick();
    Step(30);
    EXPECT_TRUE(BannerIs("DriftClubIsNotAvailableInOffline"));
    EXPECT_FALSE(ProgressLoadingMultiLevel::progressBar);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(NetworkLobby::guiState, "MultiplayerQuickPlay");
}

TEST_F(QuickPlayTest, AnEmptyLocalListGoesToTheRandomJoinOfTheOldestSixSeatRoom) {
    // Each unsuitable room fails on one point: this one has eight seats, the next is not playing
    // and the third has another room type. The last two both fit, so only their age decides.
    HostRoom("eight", 8, PlayingRoom());
    auto notPlaying = PlayingRoom();
    notPlaying.Set(std::string("gameIsPlaying"), false);
    HostRoom("waiting", 6, notPlaying);
    HostRoom("free", 6, PlayingRoom("Free"));
    platform::RoomClient& old = HostRoom("old", 6, PlayingRoom());
    HostRoom("new", 6, PlayingRoom());
    auto* quick = Entry<MultiplayerQuickPlay>();
    quick->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(client->RoomName(), "old");
    EXPECT_EQ(quick->connectionTryCount, 1);
    EXPECT_TRUE(quick->quickRoomJoined);
    EXPECT_TRUE(log.Has("Rundom room search, ping: " + std::to_string(client->RoundTripTime()) + "; pingClass: 0"));
    // UseRankToJoin is off in the fixture, so no rank key follows these six.
    EXPECT_EQ(Keys(quick->ExpectedProperties(0)),
              (std::vector<std::string>{"sessionIsBlocked", "gameIsPlaying", "version", "RoomType", "Full", "pingClass"}));
    // The player's table travelled with the join.
    Step(3);
    // The host's view of the joiner is read, not the client's own copy, so the table must really
    // have crossed the hub.
    const platform::RoomPlayer* me = old.Player(client->LocalPlayer().actor);
    ASSERT_TRUE(me);
    for (const char* key : {"version", "CarID", "ID", "rank", "bundle"})
        EXPECT_TRUE(me->customProperties.Contains(key)) << key;
    EXPECT_FALSE(me->customProperties.Contains("TeamName"));
    // Comparing variant indexes checks the stored type alone: the rank must travel as a float,
    // whatever its value.
    EXPECT_EQ(me->customProperties.Find("rank")->index(), PropertyValue(0.0f).index());
    const std::string nick = client->Nickname();
    ASSERT_EQ(nick.rfind("guest", 0), 0u) << nick;
    // The five letters of "guest" are cut off, so "guest42" gives 42.
    const int number = std::stoi(nick.substr(5));
    EXPECT_GE(number, 0);
    EXPECT_LE(number, 998);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime", 0), 420);
}

TEST_F(QuickPlayTest, PingClassAndRankBuckets) {
    // The boundary is at 100: 99 is still class 0, and 100 is the first value of class 1.
    EXPECT_EQ(QuickPlaySearch::PingClass(99), 0);
    EXPECT_EQ(QuickPlaySearch::PingClass(100), 1);
    auto* quick = Entry<MultiplayerQuickPlay>();
    NetworkLobby::UseRankToJoin = true;
    // The profile's rank is 10000 by default: 10000 / 100, / 1000, / 10000 in float, truncated.
    struct Case {
        int tryCount;
        const char* key;
        std::int32_t value;
        const char* line;
    };
    for (const Case& c : {Case{1, nullptr, 0, "try join hasClub"}, Case{2, "rank1", 100, "try join rank1"},
                          Case{3, "rank2", 10, "try join rank2"}, Case{4, "rank3", 1, "try join rank3"},
                          Case{5, nullptr, 0, "try join any"}}) {
        log.Clear();
        quick->connectionTryCount = c.tryCount;
        // The argument is the ping class and goes into the table unchanged. The try count picks
        // the rank key: tries 2 to 4 add one to the six fixed keys, while tries 1 and 5 leave it
        // out and differ only in the logged line.
        const PropertyTable expected = quick->ExpectedProperties(1);
        EXPECT_TRUE(log.Has(c.line)) << c.tryCount;
        EXPECT_EQ(PropertyOr<std::int32_t>(expected, "pingClass", -1), 1);
        EXPECT_EQ(expected.Count(), c.key ? 7u : 6u) << c.tryCount;
        if (c.key) {
            EXPECT_EQ(PropertyOr<std::int32_t>(expected, c.key, -1), c.value);
        }
    }
    // An uneven divisor shows the truncation: 10000 / 3 is 3333.33, stored as 3333. The range is
    // static, so it is put back straight after the check.
    NetworkLobby::Range1 = 3.0f;
    quick->connectionTryCount = 2;
    EXPECT_EQ(PropertyOr<std::int32_t>(quick->ExpectedProperties(0), "rank1", -1), 3333);
    NetworkLobby::Range1 = 100.0f;
    NetworkLobby::UseRankToJoin = false;
    log.Clear();
    EXPECT_EQ(quick->ExpectedProperties(0).Count(), 6u);
    EXPECT_FALSE(log.HasPrefix("try join"));
}

TEST_F(QuickPlayTest, TheFirstPassingLocalRoomIsJoinedByName) {
    // Every name also exists on the hub with suitable properties, so only the local list below can
    // explain why one is passed over.
    for (const char* name : {"ignored", "blocked", "offVersion", "free", "full", "idle", "good", "second"})
        HostRoom(name, 6, PlayingRoom());
    std::vector<NetworkLobby::Room> rooms;
    for (const char* name : {"ignored", "blocked", "offVersion", "free", "full", "idle", "good", "second"})
        rooms.push_back(Lan(name));
    rooms[1].SessionIsBlocked = true;
    // The difference survives in a double but would round away in a float, so this room is skipped
    // only if versions are compared exactly and in double precision.
    rooms[2].Version = 1.0 + 1e-9;
    rooms[3].RoomType = "Free";
    // Four players on the four seats that Lan gives make the room full, although the hub's room
    // has six.
    rooms[4].PlayersCount = 4;
    rooms[5].GameIsPlaying = false;
    lobby->LanRooms = rooms;
    lobby->IgnoreRooms = {"ignored"};
    auto* quick = Entry<MultiplayerQuickPlay>();
    quick->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(client->RoomName(), "good");
    EXPECT_EQ(quick->quickRoomName, "good");
    EXPECT_EQ(lobby->state, "DoConnect");
    // The random join logs this line when it runs, so its absence shows that the room came from
    // the local list alone.
    EXPECT_FALSE(log.HasPrefix("Rundom room search"));
}

TEST_F(QuickPlayTest, AHeldJoinByNameCarriesOnWithinTenSecondsAndFailsOnceAtEleven) {
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered);
        HostRoom(answered ? "quick" : "slow", 6, PlayingRoom());
        lobby->LanRooms = {Lan(answered ? "quick" : "slow")};
        log.Clear();
        auto* quick = Entry<MultiplayerQuickPlay>();
        quick->OnClick();
        ASSERT_TRUE(StepUntil([&] { return client->IsConnected(); }));
        const int connection = GameConnection();
        // The hold needs the connection's number, so it can only be set once connected, and it
        // must be in place before the join is answered.
        hub->Hold(connection, platform::RoomOp::Joined);
        ASSERT_TRUE(StepUntil([&] { return !quick->quickRoomName.empty(); }));
        if (answered) {
            // 9.5 s stays inside the limit. The 3 s after the join carry the attempt past 11 s, to
            // show that the time limit no longer acts on a join that was answered.
            RunGameSeconds(9.5);
            hub->Release(connection, platform::RoomOp::Joined);
            ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }, 2.0));
            RunGameSeconds(3);
            EXPECT_TRUE(client->InRoom());
            EXPECT_EQ(quick->connectionTryCount, 1);
            // The name is cleared before leaving, because the entry ignores callbacks while
            // guiState is not its own; otherwise this disconnect could count as a failed attempt.
            NetworkLobby::guiState.clear();
            client->LeaveRoom();
            client->Disconnect();
            Step(5);
            engine::DestroyImmediate(quick->gameObject());
            continue;
        }
        // 10.8 s is just short of the limit, and the further 0.4 s make 11.2 s, just past it, so
        // the two checks enclose the moment of failure.
        RunGameSeconds(10.8);
        EXPECT_TRUE(client->IsConnected());
        EXPECT_EQ(quick->connectionTryCount, 1);
        RunGameSeconds(0.4);
        // Disconnected at 11 s, counted as one failed join by name: a retry, never a stop.
        EXPECT_EQ(quick->connectionTryCount, 2);
        EXPECT_EQ(lobby->IgnoreRooms, std::vector<std::string>{"slow"});
        // Two more seconds leave time for the same failure to be reported again; the count staying
        // at 2 shows it was taken once.
        Step(120);
        EXPECT_FALSE(log.Has("stopQuickPlay"));
        EXPECT_EQ(quick->connectionTryCount, 2);
    }
}

TEST_F(QuickPlayTest, ALocalRoomBehindAPasswordIsLeft) {
    auto props = PlayingRoom();
    props.Set(std::string("room_password"), std::string("1234"));
    props.Set(std::string("version"), 2.0);   // out of the random join's reach
    HostRoom("private", 6, props);
    // The heard entry has version 1.0 and says nothing of a password, so it passes the local
    // filter although the hub's room has version 2.0.
    lobby->LanRooms = {Lan("private")};
    auto* quick = Entry<MultiplayerQuickPlay>();
    quick->OnClick();
    ASSERT_TRUE(StepUntil([&] { return !lobby->IgnoreRooms.empty(); }));
    EXPECT_TRUE(log.HasPrefix("MultiplayerQuickPlay: private is behind a password"));
    Step(10);
    EXPECT_FALSE(client->InRoom());
    EXPECT_EQ(lobby->IgnoreRooms, std::vector<std::string>{"private"});
    // Leaving the room counts as a failed attempt: its name is ignored from then on and the count
    // goes from 1 to 2.
    EXPECT_EQ(quick->connectionTryCount, 2);
}

TEST_F(QuickPlayTest, TheRetryCountDecidesWhenARoomIsCreated) {
    // The hub has no rooms, so each random join fails. With 4 the fourth failure creates a room;
    // with 1 the first does, and 0 behaves the same as 1.
    for (int retries : {4, 1, 0}) {
        SCOPED_TRACE(retries);
        NetworkLobby::FindMatchRangRetryCount = retries;
        loadedScenes.clear();
        auto* quick = Entry<MultiplayerQuickPlay>();
        // The entry must survive the track load, since it is used again to destroy it at the end
        // of the round.
        engine::DontDestroyOnLoad(quick->gameObject());
        quick->OnClick();
        ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
        EXPECT_EQ(quick->connectionTryCount, retries == 4 ? 4 : 1);
        EXPECT_TRUE(client->IsMasterClient());
        EXPECT_FALSE(quick->quickRoomJoined);
        // The room's real capacity and its "MaxPlayers" property are separate numbers, 6 and 4,
        // and both are checked.
        EXPECT_EQ(client->RoomCapacity(), 6);
        EXPECT_EQ(PropertyOr<std::string>(client->RoomProperties(), "RoomType", "none"), "");
        EXPECT_EQ(PropertyOr<std::int32_t>(client->RoomProperties(), "MaxPlayers", 0), 4);
        const std::string track = PropertyOr<std::string>(client->RoomProperties(), "gameTrack", "");
        // Either track may be drawn, the one marked "Free" included, so the test reads the choice
        // from the room and waits for that scene.
        EXPECT_TRUE(track == "TrackOne" || track == "FreeOne") << track;
        ASSERT_TRUE(StepUntil([&] { return !loadedScenes.empty() && loadedScenes.back() == track; }, 5))
            << testing::PrintToString(loadedScenes);
        LoadNow("MainmenuTest");   // back in a garage, where leaving the room loads nothing
        client->LeaveRoom();
        Step(5);
        engine::DestroyImmediate(quick->gameObject());
    }
}

// The callbacks are called directly, without a service. With the fixture's retry count of 4,
// failed joins are retried up to the third try, while a disconnect, a refused sign-in or a failed
// creation is retried once.
TEST_F(QuickPlayTest, FailureTableRowByRow) {
    auto* quick = Entry<MultiplayerQuickPlay>();
    NetworkLobby::guiState = "MultiplayerQuickPlay";
    enum Outcome { Retry, Stop, Create, Nothing };
    struct Row {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // can be a constant array.
        void (*call)(MultiplayerQuickPlay&);
        int tryCount;
        Outcome outcome;
        bool ignores;
    };
    const Row rows[] = {
        {"random 3", [](MultiplayerQuickPlay& q) { q.OnRandomJoinFailed(0, ""); }, 3, Retry, true},
        {"random 4", [](MultiplayerQuickPlay& q) { q.OnRandomJoinFailed(0, ""); }, 4, Create, false},
        {"by name 3", [](MultiplayerQuickPlay& q) { q.OnRoomJoinFailed(0, ""); }, 3, Retry, true},
        {"by name 4", [](MultiplayerQuickPlay& q) { q.OnRoomJoinFailed(0, ""); }, 4, Stop, true},
        {"disconnect 1", [](MultiplayerQuickPlay& q) { q.OnServiceDisconnected({}); }, 1, Retry, true},
        {"disconnect 2", [](MultiplayerQuickPlay& q) { q.OnServiceDisconnected({}); }, 2, Stop, true},
        {"auth 1", [](MultiplayerQuickPlay& q) { q.OnAuthenticationFailed(""); }, 1, Retry, true},
        {"auth 2", [](MultiplayerQuickPlay& q) { q.OnAuthenticationFailed(""); }, 2, Stop, true},
        {"create 1", [](MultiplayerQuickPlay& q) { q.OnRoomCreateFailed(0, ""); }, 1, Retry, false},
        {"create 2", [](MultiplayerQuickPlay& q) { q.OnRoomCreateFailed(0, ""); }, 2, Stop, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A retry started by the previous row may still be pending; it is stopped so that it
        // cannot change this row's count or log.
        quick->StopAllRoutines();
        lobby->IgnoreRooms.clear();
        log.Clear();
        quick->tryingQuickPlay = true;
        quick->quickRoomName = "tried";
        quick->connectionTryCount = row.tryCount;
        row.call(*quick);
        // Only a retry raises the count; stopping and creating leave it where the row set it.
        EXPECT_EQ(quick->connectionTryCount, row.tryCount + (row.outcome == Retry ? 1 : 0));
        EXPECT_EQ(log.Has("stopQuickPlay"), row.outcome == Stop);
        // A failed creation names no room to avoid, and neither does the random failure that turns
        // into a creation; the other rows put the tried name on the list.
        EXPECT_EQ(lobby->IgnoreRooms == std::vector<std::string>{"tried"}, row.ignores);
        if (row.outcome == Create) {
            // Creating needs a connection, so the client being connected after 30 frames shows
            // that the attempt went on.
            Step(30);
            EXPECT_TRUE(client->IsConnected());
        }
    }
    // Another flow's name: nothing at all, and a disconnect before any attempt is ignored too.
    quick->StopAllRoutines();
    log.Clear();
    quick->connectionTryCount = 1;
    // With another name in guiState each of the five callbacks must return before it counts or
    // logs anything.
    NetworkLobby::guiState = "RoomsList";
    quick->OnRandomJoinFailed(0, "");
    quick->OnRoomJoinFailed(0, "");
    quick->OnServiceDisconnected({});
    quick->OnAuthenticationFailed("");
    quick->OnRoomCreateFailed(0, "");
    NetworkLobby::guiState = "MultiplayerQuickPlay";
    // Here the name is right again but no attempt is under way, so the disconnect must be ignored
    // for that reason alone.
    quick->tryingQuickPlay = false;
    quick->OnServiceDisconnected({});
    EXPECT_EQ(quick->connectionTryCount, 1);
    EXPECT_EQ(log.Total(), 0);
}

TEST_F(QuickPlayTest, AJoinerOfAStartedRoomLoadsItsTrackAndOfAWaitingOneStaysInTheMenus) {
    for (bool started : {true, false}) {
        SCOPED_TRACE(started);
        const std::string name = started ? "running" : "waiting";
        auto props = PlayingRoom();
        props.Set(std::string("gameTrack"), std::string(started ? "TrackOne" : "FreeOne"));
        platform::RoomClient& host = HostRoom(name, 6, props);
        // The start is marked on the master's player, not on the room; both rooms already say
        // "gameIsPlaying", so this flag alone separates the two rounds.
        if (started) host.SetPlayerProperties(host.LocalPlayer().actor, {{std::string("gameStarted"), true}});
        Step(3);
        lobby->LanRooms = {Lan(name)};
        loadedScenes.clear();
        auto* quick = Entry<MultiplayerQuickPlay>();
        engine::DontDestroyOnLoad(quick->gameObject());
        quick->OnClick();
        ASSERT_TRUE(StepUntil([&] { return quick->quickRoomJoined; }));
        // The joiner takes the flag over into its own properties only when the master has it.
        EXPECT_EQ(PropertyOr<bool>(client->LocalPlayer().customProperties, "gameStarted", false), started);
        // The result is left unchecked on purpose: for a started room this ends at the second
        // scene, while for a waiting one it runs the full 3 s so that an unwanted load would show.
        StepUntil([&] { return loadedScenes.size() == 2; }, 3);
        const std::vector<std::string> expected =
            started ? std::vector<std::string>{"EmptyScene", "TrackOne"} : std::vector<std::string>{};
        EXPECT_EQ(loadedScenes, expected);
        LoadNow("MainmenuTest");
        client->LeaveRoom();
        Step(5);
        engine::DestroyImmediate(quick->gameObject());
        ProgressLoadingMultiLevel::DoDestroy();
    }
}

TEST_F(QuickPlayTest, AConnectionLostBeforeTheLobbyShowsTheBannerWithoutARetry) {
    auto* quick = Entry<MultiplayerQuickPlay>();
    quick->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->IsConnected(); }));
    // Holding this answer keeps the client connected but outside the lobby, the stage at which the
    // drop has to happen.
    hub->Hold(GameConnection(), platform::RoomOp::LobbyJoined);
    Step(120);   // past the connection wait, waiting for the lobby
    hub->DropConnection(GameConnection());
    Step(30);
    EXPECT_TRUE(BannerIs("ProblemInConnectingServer"));
    RunGameSeconds(3);
    // A loss at this stage bypasses the retry counting of the failure table: three seconds later
    // there is neither a second attempt nor a stop.
    EXPECT_EQ(quick->connectionTryCount, 1);
    EXPECT_FALSE(log.Has("stopQuickPlay"));
}

TEST_F(QuickPlayTest, ARegionSearchHeldByADeadInboxGivesWayAfterTenSeconds) {
    // With a count of 1 the first failed random join on the empty hub creates a room, so each
    // round ends in a room soon after the region search is over.
    NetworkLobby::FindMatchRangRetryCount = 1;
    for (bool alive : {false, true}) {
        SCOPED_TRACE(alive);
        log.Clear();
        if (alive) {
            NetworkLobby::FindingBestRegion = true;   // a search that ends on its own at 3 s
        } else {
            // The controller's own search, held by an inbox that never comes alive.
            NetworkLobby::inboxAlive = [] { return false; };
            lobby->StartRoutine("FindBestRegion");
            // No frame has run since the routine was started, so it must raise the flag before its
            // first wait.
            ASSERT_TRUE(NetworkLobby::FindingBestRegion);
        }
        auto* quick = Entry<MultiplayerQuickPlay>();
        engine::DontDestroyOnLoad(quick->gameObject());
        quick->OnClick();
        // Both times end just before the wait does, 2.9 s ahead of the test's own end at about 3 s
        // and 9.9 s ahead of the ten-second limit, so the client must still be unconnected.
        RunGameSeconds(alive ? 2.9 : 9.9);
        EXPECT_FALSE(client->IsConnected());
        if (alive) NetworkLobby::FindingBestRegion = false;   // the search ends on its own
        ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }, 8));
        EXPECT_FALSE(NetworkLobby::FindingBestRegion);
        // Only the dead search is given up by the entry; the one that ends by itself must not
        // leave this line.
        EXPECT_EQ(log.HasPrefix("MultiplayerQuickPlay: region search given up"), !alive);
        EXPECT_EQ(log.Has("FindBestRegion Wait till alive"), !alive);
        client->LeaveRoom();
        client->Disconnect();
        Step(5);
        engine::DestroyImmediate(quick->gameObject());
    }
}

TEST_F(QuickPlayTest, TwoPlayersMeetInTheRoomOneOfThemMade) {
    // A's search on an empty hub makes a room after four failed joins.
    auto* quick = Entry<MultiplayerQuickPlay>();
    engine::DontDestroyOnLoad(quick->gameObject());
    quick->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(quick->connectionTryCount, 4);
    // This entry is never pressed; it only supplies the free roam's filter for one of B's
    // attempts.
    auto* free = Entry<MultiplayerFreePlay>();
    engine::DontDestroyOnLoad(free->gameObject());
    platform::RoomClient& b = Peer("B");
    // B's own version travels with its join, as the entries put it; the master keeps only equal ones.
    b.LocalPlayer().customProperties.Set(std::string("version"), 1.0);
    b.JoinLobby();
    Step(3);
    // Before the match runs nobody finds it; once A's match writes "gameIsPlaying", B's
    // first attempt with the quick match's filter does, and the free roam's never.
    b.JoinRandomRoom(quick->ExpectedProperties(0), 6);
    Step(3);
    EXPECT_FALSE(b.InRoom());
    // The game's client sets the flag by hand here, in place of a running match, which makes the
    // room findable without loading a level.
    client->SetRoomProperties({{std::string("gameIsPlaying"), true}});
    Step(3);
    b.JoinLobby();
    Step(3);
    // The room type is the empty text, which the free roam's filter does not accept, so this
    // attempt fails although the room is now playing.
    b.JoinRandomRoom(free->ExpectedProperties(0), 6, platform::MatchmakingMode::RandomMatching);
    Step(3);
    EXPECT_FALSE(b.InRoom());
    b.JoinLobby();
    Step(3);
    b.JoinRandomRoom(quick->ExpectedProperties(0), 6);
    Step(3);
    ASSERT_TRUE(b.InRoom());
    EXPECT_EQ(b.RoomName(), client->RoomName());
    // The extra frames give the master time to turn away a joiner of another version; B, with an
    // equal one, must still be there.
    Step(10);
    EXPECT_TRUE(b.InRoom());
}

// The made room is offered to others once its level is there; a connection lost in that level
// (no online session runs it yet) ends in the garage with the connection message, not in a
// level nobody can leave.
TEST_F(QuickPlayTest, AMadeRoomPlaysOnceItsLevelIsLoadedAndALostConnectionThereEndsInTheGarage) {
    // A garage that is already registered is kept; the plain one only fills the gap so that the
    // return has a scene to load.
    if (!engine::SceneRegistry::Has("MainmenuGarage"))
        engine::SceneRegistry::Add("MainmenuGarage", [] { content::BuildSceneGuiManager(); });
    // The entry lives in the garage scene, as the garage builds it.
    auto* quick = Entry<MultiplayerQuickPlay>();
    quick->OnClick();
    // The track is read afresh at each call, because the property may not be there yet when the
    // room is first joined.
    auto track = [&] { return PropertyOr<std::string>(client->RoomProperties(), "gameTrack", ""); };
    ASSERT_TRUE(StepUntil([&] { return client->InRoom() && !track().empty(); }));
    // The fallback is true, so a missing property fails here: the room must say explicitly that it
    // is not playing yet.
    EXPECT_FALSE(PropertyOr<bool>(client->RoomProperties(), "gameIsPlaying", true));
    ASSERT_TRUE(StepUntil([&] { return engine::SceneManager::GetActiveScene().name() == track(); }, 5));
    // The flag may only turn true after the track is the active scene, which is why this wait
    // follows the one for the scene.
    ASSERT_TRUE(StepUntil([&] { return PropertyOr<bool>(client->RoomProperties(), "gameIsPlaying", false); }, 2));
    EXPECT_FALSE(PropertyOr<bool>(client->RoomProperties(), "sessionIsBlocked", true));
    EXPECT_TRUE(PropertyOr<bool>(client->LocalPlayer().customProperties, "gameIsPlaying", false));

    hub->DropConnection(GameConnection());
    // Scene and banner are tested together, so the message has to be showing once the garage is
    // active, not just at some moment on the way.
    EXPECT_TRUE(StepUntil([&] {
        return engine::SceneManager::GetActiveScene().name() == "MainmenuGarage" && BannerIs("ProblemInConnectingServer");
    }, 10)) << engine::SceneManager::GetActiveScene().name();
    ProgressLoadingMultiLevel::DoDestroy();
}

TEST_F(QuickPlayTest, AStartedRoomOnAnUnknownTrackLoadsNothingAndTheLoaderReturnsToTheGarage) {
    auto props = PlayingRoom();
    props.Set(std::string("gameTrack"), std::string("NoSuchTrack"));
    platform::RoomClient& host = HostRoom("odd", 6, props);
    host.SetPlayerProperties(host.LocalPlayer().actor, {{std::string("gameStarted"), true}});
    Step(3);
    lobby->LanRooms = {Lan("odd")};
    loadedScenes.clear();
    auto* quick = Entry<MultiplayerQuickPlay>();
    quick->OnClick();
    ASSERT_TRUE(StepUntil([&] { return quick->quickRoomJoined; }));
    // The join itself succeeds; it is the level load that is refused, because no scene is
    // registered under that name.
    EXPECT_TRUE(log.Has("LoadLevel refused: no level named NoSuchTrack"));
    // Nothing loads until the loader's limit of 20 s from the attempt's request.
    RunGameSeconds(18);
    EXPECT_TRUE(loadedScenes.empty()) << testing::PrintToString(loadedScenes);
    ASSERT_TRUE(StepUntil([&] { return !loadedScenes.empty() && loadedScenes.back() == "MainmenuGarage"; }, 4))
        << testing::PrintToString(loadedScenes);
}

TEST_F(QuickPlayTest, TheGarageCarriesTheThreeEntriesWithTheirButtons) {
    LoadNow("MainmenuGarage");
    Step(2);
    for (const char* name : {"MultiplayerQuickPlay", "MultiplayerFreePlay", "MultiplayerSoccerPlay"})
        EXPECT_TRUE(engine::GameObject::Find(name)) << name;
    // The version is cleared only after the garage has loaded, so the first two buttons exist but
    // their entries refuse with a banner.
    NetworkLobby::version = -1;
    auto* button = engine::GameObject::Find("QuickPlayButton");
    ASSERT_TRUE(button);
    button->GetComponent<engine::UIButtonMessage>()->OnClick();
    Step(2);
    EXPECT_TRUE(BannerIs("DriftClubIsNotAvailableInOffline"));
    // Free play names a different key than the quick match, so this check cannot pass on the
    // banner left by the press before.
    engine::GameObject::Find("FreePlayButton")->GetComponent<engine::UIButtonMessage>()->OnClick();
    Step(2);
    EXPECT_TRUE(BannerIs("DriftOnlineIsNotAvailableForOffline"));
    // This button is checked by the preference it writes, with no step in between, so the write
    // has to happen within the click.
    engine::GameObject::Find("SoccerTracksButton")->GetComponent<engine::UIButtonMessage>()->OnClick();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameLogicType"), "free");
}
