// The soccer quick match and the free-roam join: what differs from the quick match.
#include <gtest/gtest.h>

#include "QuickPlayFixture.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/Random.h"
#include "multiplayer/MultiplayerFreePlay.h"
#include "multiplayer/MultiplayerSoccerPlay.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "support/AdvertStandIn.h"
#include "ui/GuiManager.h"

namespace {

// Every draw gives the same raw number.
class FixedRandom : public engine::RandomStream {
public:
    // With a constant stream, the drawn scene does not depend on how many draws were made before
    // it.
    explicit FixedRandom(std::uint32_t value) : value_(value) {}
    std::uint32_t NextUInt() override { return value_; }

private:
    std::uint32_t value_;
};

class SoccerAndFreePlayTest : public QuickPlayFixture {
protected:
    // Five units of fuel let a click get past the fuel check; the refill test lowers the amount
    // itself. The base set-up runs first, and the game data may still be absent after it.
    void SetUp() override {
        QuickPlayFixture::SetUp();
        if (GameData* data = GameData::Current()) data->Fuel = 5;
    }
    // The stream may still point at a FixedRandom on a test's stack if an assertion ended that
    // test early, so it is dropped here before the base clean-up.
    void TearDown() override {
        engine::Random::SetStream(nullptr);
        QuickPlayFixture::TearDown();
    }
    // Looks for a part of the name, so a copy with a suffix such as "(Clone)" is found too.
    // Objects already waiting to be destroyed do not count as showing.
    static bool Showing(const std::string& part) {
        for (auto* go : engine::AllGameObjects(false))
            if (go->name().find(part) != std::string::npos && !go->destroyPending()) return true;
        return false;
    }
    // Fills all three names, so that TeamsCleared can tell a click that emptied them from one that
    // left them alone.
    static void SetTeams() {
        NetworkLobby::RedTeamName = "Red";
        NetworkLobby::BlueTeamName = "Blue";
        NetworkLobby::PlayerTeam = "Mine";
    }
    static bool TeamsCleared() {
        return NetworkLobby::RedTeamName.value_or("").empty() && NetworkLobby::BlueTeamName.value_or("").empty() &&
               NetworkLobby::PlayerTeam.empty();
    }
};

// Keeps the table's order, so the comparisons below fix the order of the keys as well as their
// names. A key that is not text would make std::get throw.
std::vector<std::string> Keys(const PropertyTable& table) {
    std::vector<std::string> keys;
    for (const auto& e : table) keys.push_back(std::get<std::string>(e.key));
    return keys;
}

} // namespace

TEST_F(SoccerAndFreePlayTest, SoccerClearsTheTeamsAndWithoutFuelShowsOnlyTheRefill) {
    auto* soccer = Entry<MultiplayerSoccerPlay>();
    GameData::Current()->Fuel = 0.5f;
    StartAdverts();
    // The number of videos is compared with its value before the click, so adverts shown earlier
    // do not matter.
    const int ads = platform::RewardedVideo::shownVideos();
    SetTeams();
    soccer->OnClick();
    // Checked before any step: the names are emptied within the click itself, even though the
    // click then ends at the refill.
    EXPECT_TRUE(TeamsCleared());
    Step(30);
    EXPECT_TRUE(Showing("FuelRefill"));
    EXPECT_FALSE(Showing("warningonline"));
    EXPECT_TRUE(NetworkLobby::guiState.empty());
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(platform::RewardedVideo::shownVideos(), ads);
}

TEST_F(SoccerAndFreePlayTest, SoccerWithMultiplayerOffGoesThroughTheWarningThenSignInAndAdvert) {
    auto* soccer = Entry<MultiplayerSoccerPlay>();
    EncryptedPlayerPrefs::SetInt("AllowMultiplayer", 0);
    for (bool reviewed : {false, true}) {
        SCOPED_TRACE(reviewed);
        ConfigFile::iOSUnderReview = reviewed;
        SetTeams();
        StartAdverts();
        const int ads = platform::RewardedVideo::shownVideos();
        soccer->OnClick();
        EXPECT_TRUE(TeamsCleared());
        Step(30);
        // Has to be an assertion that stops the test, because the next check reads the message's
        // name through this pointer.
        ASSERT_TRUE(GuiManager::lastMsg);
        EXPECT_TRUE(Showing("warningonline")) << GuiManager::lastMsg->name();
        EXPECT_TRUE(NetworkLobby::guiState.empty());
        soccer->OnlineWarningOKPressed();
        // The first pass adds no video and leaves guiState empty. The second adds exactly one and
        // stores the entry's name there, and both have happened by the time the call returns.
        EXPECT_EQ(platform::RewardedVideo::shownVideos(), ads + (reviewed ? 1 : 0));
        EXPECT_EQ(NetworkLobby::guiState, reviewed ? "MultiplayerSoccerPlay" : "");
    }
}

TEST_F(SoccerAndFreePlayTest, SoccerOfflinePlaysASoloMatchOnADrawnScene) {
    for (const auto& drawn : std::vector<std::pair<std::uint32_t, std::string>>{
             {50, "SoccerDrift"}, {51, "SoccerDrift_Night"}}) {
        const std::uint32_t draw = drawn.first;
        const std::string scene = drawn.second;
        SCOPED_TRACE(scene);
        // The first pass leaves the network unreachable, so it is made reachable again before
        // connecting. Reachability is lost only after the client is connected, which gives the
        // click a live connection to drop.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        client->ConnectToRegion("eu");
        Step(3);
        ASSERT_TRUE(client->IsConnected());
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
        FixedRandom fixed(draw);
        engine::Random::SetStream(&fixed);
        // Set on purpose, so the later check shows that going offline resets it.
        NetworkLobby::FindingBestRegion = true;
        loadedScenes.clear();
        auto* soccer = Entry<MultiplayerSoccerPlay>();
        SetTeams();
        soccer->OnClick();
        EXPECT_TRUE(TeamsCleared());
        ASSERT_TRUE(StepUntil([&] { return !loadedScenes.empty() && loadedScenes.back() == scene; }, 5))
            << testing::PrintToString(loadedScenes);
        // The stream is a local of this pass and must be taken out before the pass ends, or the
        // next draw would go through a dangling pointer.
        engine::Random::SetStream(nullptr);
        EXPECT_EQ(PlayerPrefsWrapper::GetString("gameLogicType"), "time");
        EXPECT_EQ(PlayerPrefsWrapper::GetString("gameTrack"), scene);
        EXPECT_TRUE(log.Has("Go is called "));
        EXPECT_FALSE(NetworkLobby::FindingBestRegion);
        EXPECT_FALSE(client->IsConnected());
    }
}

TEST_F(SoccerAndFreePlayTest, SoccerFindsRoomsOfAnyCapacityWithoutAPassword) {
    auto* soccer = Entry<MultiplayerSoccerPlay>();
    // The seats are not among the keys, so a room of eight can match. The password key is, which
    // keeps the "locked" room out.
    EXPECT_EQ(Keys(soccer->ExpectedProperties(0)),
              (std::vector<std::string>{"sessionIsBlocked", "gameIsPlaying", "version", "RoomType", "Full", "pingClass",
                                        "room_password"}));
    // Rooms of the type the soccer quick match makes (the empty text), never free-roam ones.
    auto locked = PlayingRoom("");
    locked.Set(std::string("room_password"), std::string("1234"));
    HostRoom("locked", 8, locked);
    HostRoom("eight", 8, PlayingRoom(""));
    lobby->LanRooms = {Lan("free-lan", "Free")};
    HostRoom("free-lan", 6, PlayingRoom("Free"));
    soccer->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    // Of the three hosted rooms, one fails on its password and one on its type, although the
    // latter is also offered in the local list.
    EXPECT_EQ(client->RoomName(), "eight");
}

TEST_F(SoccerAndFreePlayTest, SoccerStuckBeforeTheMasterServerStartsItsAttemptAgain) {
    auto* soccer = Entry<MultiplayerSoccerPlay>();
    // The hold is for the connection about to be made, hence LastConnection() + 1, and must be
    // placed before ConnectToNameServer. Without its welcome the client stays in
    // ConnectingToNameServer.
    hub->Hold(hub->LastConnection() + 1, platform::RoomOp::Welcome);
    client->ConnectToNameServer();
    Step(3);
    ASSERT_EQ(client->State(), platform::ClientState::ConnectingToNameServer);
    soccer->OnClick();
    RunGameSeconds(4.5);
    EXPECT_TRUE(log.HasPrefix("============== MultiplayerSoccerPlay not connected state == ConnectingToNameServer"));
    EXPECT_TRUE(log.HasPrefix("============== MultiplayerSoccerPlay require reconnect state == ConnectingToNameServer"));
    // The first attempt and at least one restart; a lower bound leaves room for further restarts
    // in the same time.
    EXPECT_GE(soccer->connectionTryCount, 2);
    // Room creation starts over the same way.
    log.Clear();
    // Stops the attempt started by the click, so that what follows comes from the room creation
    // routine alone.
    soccer->StopAllRoutines();
    soccer->StartRoutine("CreateRoom");
    RunGameSeconds(2.5);
    EXPECT_FALSE(client->InRoom());
    EXPECT_FALSE(log.Has("stopQuickPlay"));
}

TEST_F(SoccerAndFreePlayTest, SoccerCreatesAThreeAgainstThreeRoom) {
    NetworkLobby::FindMatchRangRetryCount = 1;
    auto* soccer = Entry<MultiplayerSoccerPlay>();
    // Entering a room can load another scene, which would destroy the entry's object and its
    // running routines with it.
    engine::DontDestroyOnLoad(soccer->gameObject());
    soccer->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(NetworkLobby::mode, 2);
    EXPECT_EQ(client->RoomCapacity(), 8);
    // Six playing seats give three a side, while the room itself admits eight.
    EXPECT_EQ(PropertyOr<std::int32_t>(client->RoomProperties(), "MaxPlayers", 0), 6);
    Step(30);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameType"), "multiplayer");
}

TEST_F(SoccerAndFreePlayTest, FreeRoamOfflineVersionAndItsFilter) {
    NetworkLobby::version = -1;
    auto* free = Entry<MultiplayerFreePlay>();
    free->OnClick();
    Step(10);
    EXPECT_TRUE(BannerIs("DriftOnlineIsNotAvailableForOffline"));
    EXPECT_FALSE(client->IsConnected());
    // Back to the version of the hosted rooms, since the version is one of the keys a room has to
    // match.
    NetworkLobby::version = 1.0;
    EXPECT_EQ(Keys(free->ExpectedProperties(1)),
              (std::vector<std::string>{"sessionIsBlocked", "gameIsPlaying", "version", "RoomType"}));
    // Fullness flag and latency class are not asked: a room marked full with class 1 is found.
    auto props = PlayingRoom("Free");
    props.Set(std::string("Full"), true);
    props.Set(std::string("pingClass"), std::int32_t{1});
    HostRoom("roam", 6, props);
    HostRoom("race", 6, PlayingRoom());
    log.Clear();
    free->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(client->RoomName(), "roam");
    EXPECT_FALSE(log.HasPrefix("Rundom room search"));
}

TEST_F(SoccerAndFreePlayTest, FreeRoamTakesOnlyFreeLocalRooms) {
    std::vector<NetworkLobby::Room> rooms;
    for (const char* name : {"race", "full", "old", "blocked", "idle", "good"}) {
        rooms.push_back(Lan(name, "Free"));
        HostRoom(name, 6, PlayingRoom("Free"));
    }
    // The hosted rooms are all alike; what differs is the local list's record of them. Each of the
    // first five records breaks one rule, in the order of the names above, so "good" is the one
    // left to join.
    rooms[0].RoomType = "";
    rooms[1].PlayersCount = 4;
    rooms[2].Version = 0.5;
    rooms[3].SessionIsBlocked = true;
    rooms[4].GameIsPlaying = false;
    lobby->LanRooms = rooms;
    auto* free = Entry<MultiplayerFreePlay>();
    free->OnClick();
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }));
    EXPECT_EQ(client->RoomName(), "good");
}

TEST_F(SoccerAndFreePlayTest, FreeRoamCreatesAFreeRoomAtTheFourthUnansweredLocalJoin) {
    std::vector<NetworkLobby::Room> rooms;
    for (const char* name : {"l1", "l2", "l3", "l4"}) {
        rooms.push_back(Lan(name, "Free"));
        HostRoom(name, 6, PlayingRoom("Free"));
    }
    lobby->LanRooms = rooms;
    // Each attempt connects anew after its own disconnect: the next four connections' joins go unanswered.
    for (int i = 1; i <= 4; ++i) hub->Hold(hub->LastConnection() + i, platform::RoomOp::Joined);
    auto* free = Entry<MultiplayerFreePlay>();
    engine::DontDestroyOnLoad(free->gameObject());
    free->OnClick();
    // The long limit covers four joins that each have to run out before the room is made.
    ASSERT_TRUE(StepUntil([&] { return client->InRoom(); }, 70));
    EXPECT_TRUE(client->IsMasterClient());
    EXPECT_EQ(free->connectionTryCount, 4);
    // The first three rooms are put aside one after another. The fourth failure leads to creating
    // a room instead, so "l4" is not in the list.
    EXPECT_EQ(lobby->IgnoreRooms, (std::vector<std::string>{"l1", "l2", "l3"}));
    EXPECT_EQ(PropertyOr<std::string>(client->RoomProperties(), "RoomType", ""), "Free");
    EXPECT_EQ(PropertyOr<std::string>(client->RoomProperties(), "gameTrack", ""), "FreeOne");
    EXPECT_EQ(client->RoomCapacity(), 6);
    EXPECT_FALSE(log.Has("stopQuickPlay"));
}
